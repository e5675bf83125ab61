/*
 * Draws a small rounded tip holding one text near the pointer. showText measures the text, sizes
 * the widget, has redrawBackground paint gradient and text into the picture p_, then positions and
 * shows it. Painting only copies that picture, which is kept while its size equals the widget's.
 */
#include "widgets/charts/NodeTip.h"

#include "charts/RotateModules.h"
#include "runtime/Localization.h"
#include "runtime/mGraphics.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {
//: Title of the small window that explains a point of a chart.
QV_LOCALIZED(kHelp, "NodeTip", "Help")

constexpr int kWidth = 250;

// Measuring and drawing both go through here, so the height computed matches the text painted.
void SetTipFont(Graphics& g) {
    g.SetTextSize(12);
    g.SetTextFont(QStringLiteral("System"));
    g.SetBold(true);
}
} // namespace

NodeTip::NodeTip(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The tip appears while the user works elsewhere, so it must not take activation as it shows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowTitle(kHelp());
    resize(100, 15);
    hide();
}

// Measures on a 1x1 scratch picture, since only a Graphics is needed. The wrap width, 250 - 40 =
// 210, must equal the one redrawBackground draws with.
int NodeTip::PanelHeight(const QString& text) {
    PicturePtr scratch = Picture::Create(1, 1, 32);
    Graphics& g = *scratch->Graphics();
    SetTipFont(g);
    const int h = Charts::toPixel(g.StringHeight(text, kWidth - 40)) + 10;
    return h + 10;
}

QRect NodeTip::Placement(const QPoint& pointer, const QSize& size, const QRect& available) {
    int left = pointer.x() - size.width() / 2;
    if (left < available.left()) {
        left = available.left();
    } else if (left > available.left() + available.width() - size.width() - 2) {
        left = available.left() + available.width() - size.width() - 2;
    }
    int top = pointer.y() + 20;
    // Flips above the pointer when the bottom would overrun: with pointer y 1000, height 50 and a
    // screen ending at 1040, 1020 + 50 is too low, so top becomes 940 and the tip ends 10 above
    // the pointer.
    if (top + size.height() > available.top() + available.height()) {
        top = top - size.height() - 30;
    }
    return QRect(QPoint(left, top), size);
}

void NodeTip::showText(const QString& s, const QPoint& pointer) {
    text_ = s;
    const QSize size(kWidth, PanelHeight(s));
    resize(size);
    redrawBackground();
    const int screenIndex = RotateModules::ScreenNumberAt(pointer.x() - size.width() / 2, y());
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QRect available = screenIndex < screens.size() ? screens.at(screenIndex)->availableGeometry() : QRect();
    move(Placement(pointer, size, available).topLeft());
    if (s.isEmpty()) {
        hide();
    } else {
        show();
    }
}

void NodeTip::DoRefresh() {
    // Dropped first, because redrawBackground keeps a picture of matching size.
    p_.reset();
    redrawBackground();
    update();
}

void NodeTip::redrawBackground() {
    if (p_ && p_->Width() == width() && p_->Height() == height()) {
        return;
    }
    p_ = Picture::Create(width(), height(), 32);
    if (!p_) {
        return;
    }
    PicturePtr mask = p_->Mask(true);
    Graphics& m = *mask->Graphics();
    m.SetForeColor(0xFFFFFF);
    m.FillRect(0, 0, width(), height());
    m.SetForeColor(0x0F0F0F);
    m.FillRoundRect(0, 0, width(), height(), 20, 20);
    Graphics& g = *p_->Graphics();
    g.SetForeColor(0xE1E1E1);
    mGraphics::gradient(g, 0, height(), 0xFFFFFF, 0xE1E1E1);
    SetTipFont(g);
    // White text one pixel lower goes first, leaving a light edge under the dark text.
    g.SetForeColor(0xFFFFFF);
    g.DrawString(text_, 20, 21, width() - 40);
    g.SetForeColor(0x333333);
    g.DrawString(text_, 20, 20, width() - 40);
}

void NodeTip::paintEvent(QPaintEvent*) {
    redrawBackground();
    QPainter painter(this);
    // Source mode overwrites old pixels with transparency; SourceOver would leave them unchanged.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (p_) {
        painter.drawImage(0, 0, p_->ComposedImage());
    }
}
