/*
 * Draws a speech balloon into an off-screen picture and paints the window from an image composed
 * of it. Changing the message or the icon drops the picture p; redrawBackground then builds a new
 * one and composes it into pic, which is all that paintEvent reads. The insets for the pointer's
 * side fix the body rectangle, and the pointer, icon and text are placed from the same insets.
 */
#include "widgets/controls/TipsWindow.h"

#include "runtime/Localization.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
//: Title of a tips window that has none.
QV_LOCALIZED(kUntitled, "TipsWindow", "Untitled")
} // namespace

// Insets and ArrowPoints test the plain numbers 0 and 1 while ShowAt compares with ArrowUp, so
// these values must stay in step with them.
int TipsWindow::ArrowUp = 0;
int TipsWindow::ArrowDown = 1;

TipsWindow::TipsWindow(QWidget* parent)
    : OSXWindow(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    // A content widget that filled its own background would cover the balloon painted beneath it.
    Content()->setAutoFillBackground(false);
}

TipsWindow::~TipsWindow() = default;

void TipsWindow::SetMsg(const QString& text) {
    mmsg = text;
    p.reset();
}

void TipsWindow::SetIcon(const PicturePtr& icon) {
    mIcon = icon;
    p.reset();
    redrawBackground();
}

void TipsWindow::ShowAt(int x, int y) {
    SetPosition(x, y);
    redrawBackground();
}

void TipsWindow::ShowAt(QWidget* control) {
    if (!control) {
        return;
    }
    const QPoint topLeft = control->mapToGlobal(QPoint(0, 0));
    // Must match the centre used in ArrowPoints. At width 283 the tip is at 131, so a control at x
    // 400, 80 wide, puts the window at 309 and the tip at 440.
    const int tip = (Width() - 20) / 2;
    const int x = topLeft.x() + control->width() / 2 - tip;
    const int y = ArrowDirection == ArrowUp ? topLeft.y() + control->height() : topLeft.y() - Height();
    ShowAt(x, y);
}

void TipsWindow::DoRefresh() {
    redrawBackground();
    update();
}

void TipsWindow::Open() {
    SetHideTitleBar(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(38, 38, 38));
    setPalette(pal);
    // Controls placed on a balloon get its light-on-dark look.
    for (QWidget* control : Content()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QPalette lp = label->palette();
            lp.setColor(QPalette::WindowText, Qt::white);
            label->setPalette(lp);
            QFont f = label->font();
            f.setBold(false);
            label->setFont(f);
        } else if (qobject_cast<QLineEdit*>(control) || qobject_cast<QTextEdit*>(control) ||
                   qobject_cast<QPlainTextEdit*>(control)) {
            QPalette ep = control->palette();
            // The colour is read when Open runs; a later change of the field does not reach these
            // controls.
            ep.setColor(QPalette::Text, EditFieldBackGroundColor);
            ep.setColor(QPalette::Base, QColor(43, 43, 43));
            control->setPalette(ep);
            control->setAttribute(Qt::WA_MacShowFocusRect, false);
        }
    }
}

void TipsWindow::Insets(int* top, int* bottom, int* left, int* right) const {
    *top = ArrowDirection == 0 ? 20 : 0;
    *bottom = ArrowDirection == 1 ? 20 : 0;
    *left = ArrowDirection == 2 ? 20 : 0;
    *right = ArrowDirection == 3 ? 20 : 0;
}

// A 283 x 82 balloon pointing down has the body 0, 0, 283 x 62 and the pointer (121, 62), (141,
// 62), (131, 82).
QRect TipsWindow::BodyRect() const {
    int t, b, l, r;
    Insets(&t, &b, &l, &r);
    return QRect(l, t, Width() - l - r, Height() - t - b);
}

QVector<QPoint> TipsWindow::ArrowPoints() const {
    int t, b, l, r;
    Insets(&t, &b, &l, &r);
    // The tip sits 10 px left of the centre, as the balloons were always drawn.
    const int c = (Width() - 20) / 2;
    const int h = Height();
    if (ArrowDirection == 0) {
        return {QPoint(c - 10, t), QPoint(c + 10, t), QPoint(c, 0)};
    }
    if (ArrowDirection == 1) {
        return {QPoint(c - 10, h - b), QPoint(c + 10, h - b), QPoint(c, h)};
    }
    return {};
}

void TipsWindow::redrawBackground() {
    const int w = Width();
    const int h = Height();
    if (!p || p->Width() != w || p->Height() != h) {
        p = Picture::Create(w, h, 32);
        // Without a picture the image is cleared too, so the window paints empty; p stays null and
        // the next redraw tries again.
        if (!p) {
            pic = QImage();
            return;
        }
        ++rebuilds_;
        int t, b, l, r;
        Insets(&t, &b, &l, &r);
        Graphics* body = p->Graphics();
        Graphics* mask = p->Mask(true)->Graphics();
        // The mask starts white: fully transparent.
        mask->SetForeColor(QColor(255, 255, 255));
        mask->FillRect(0, 0, w, h);
        const QRect rect = BodyRect();
        // Darker mask means more opaque: 15 gives an alpha of 255 - 15 = 240.
        mask->SetForeColor(QColor(15, 15, 15));
        mask->FillRoundRect(rect.x(), rect.y(), rect.width(), rect.height(), 20, 20);
        body->SetForeColor(QColor(71, 71, 71));
        body->FillRoundRect(rect.x(), rect.y(), rect.width(), rect.height(), 20, 20);
        const QVector<QPoint> arrow = ArrowPoints();
        if (!arrow.isEmpty()) {
            // Both fills use the colours still set from the body, so the pointer matches it; keep
            // them ahead of the text colours.
            body->FillPolygon(arrow);
            mask->FillPolygon(arrow);
        }
        int f = 0;
        if (mIcon) {
            body->DrawPicture(mIcon, 14, t + 10);
            f = mIcon->Width() + 4;
        }
        body->SetTextFont(QStringLiteral("System"));
        body->SetTextSize(12);
        body->SetBold(true);
        // Leaves 20 px on either side of the text. With a 32 px icon f is 36, so at width 283 the
        // text starts at 56 and wraps at 207, ending at 263.
        const double wrap = w - l - f - 40;
        if (!mmsg.isEmpty() && wrap > 0) {
            // The shadow goes first, one pixel lower, so that the white text lies over it.
            body->SetForeColor(QColor(51, 51, 51));
            body->DrawString(mmsg, l + 20 + f, t + 21, wrap);
            body->SetForeColor(QColor(255, 255, 255));
            body->DrawString(mmsg, l + 20 + f, t + 20, wrap);
        }
    }
    pic = p->ComposedImage();
}

void TipsWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source mode replaces pixels together with their alpha; with normal blending the transparent
    // fill would leave the old content standing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    if (!pic.isNull()) {
        painter.drawImage(0, 0, pic);
    }
}

// Virtual calls made here reach WNDTips' own Layout and CreateControls, not overrides in a further
// subclass. Showing comes last, once size and controls are set.
WNDTips::WNDTips(QWidget* parent) : TipsWindow(parent) {
    Layout();
    CreateControls();
    ShowWindow();
}

void WNDTips::Layout() {
    SetTitle(kUntitled());
    Frame = FrameFloating;
    MinWidth = 64;
    MinHeight = 64;
    MaxWidth = 32000;
    MaxHeight = 32000;
    MinimizeButton = true;
    ApplySizeLimits();
    SetSize(283, 82);
}

WNDTips* WNDTips::Get() {
    return SingleInstance<WNDTips>::Instance();
}
