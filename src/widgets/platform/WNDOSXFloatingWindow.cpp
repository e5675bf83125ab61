/*
 * Draws a translucent dark panel with a rounded body, a header carrying the title, and light
 * frames around its text controls, and lets the user drag it by its background. RaiseOpen hides
 * the title bar, recolours the controls and draws the background before it calls Open. The
 * background is kept in p_ and composed into pic_, which paintEvent copies to the window; a resize
 * rebuilds it, other changes need a forced refresh. A mouse press stores the point in DownX and
 * DownY, and later moves shift the window relative to it.
 */
#include "widgets/platform/WNDOSXFloatingWindow.h"

#include "runtime/Graphics.h"
#include "widgets/base/Canvas.h"
#include "widgets/platform/WindowSupport.h"
#include "widgets/shell/WindowMenu.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

const QColor kBodyMask(38, 38, 38); // mask grey: opaque to 217/255
const QColor kBackColor(38, 38, 38);
const QColor kHeaderTop(83, 83, 83);
const QColor kHeaderBottom(66, 66, 66);
const QColor kLabelText(255, 255, 255);
const QColor kFieldText(239, 239, 239);
const QColor kFieldBase(43, 43, 43);
const QColor kFieldFrame(221, 221, 221);
constexpr int kCornerOval = 20;
constexpr int kHeaderHeight = 20;

bool IsTextControl(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// The controls placed in the panel, not the parts other controls are made of
// (the editor of a combo box or spin box, the fields of a drawn control).
QList<QWidget*> PlacedControls(QWidget* content) {
    QList<QWidget*> out;
    // The search is recursive, so controls inside plain containers are found too.
    const QList<QWidget*> all = content->findChildren<QWidget*>();
    for (QWidget* w : all) {
        bool part = false;
        // Only ancestors are tested, not the control itself: a QTextEdit is a scroll area and is
        // kept, while its viewport is dropped. Controls placed inside a scroll area are dropped as
        // well.
        for (QWidget* a = w->parentWidget(); a && a != content; a = a->parentWidget()) {
            if (qobject_cast<QComboBox*>(a) || qobject_cast<QAbstractSpinBox*>(a) ||
                qobject_cast<QAbstractScrollArea*>(a) || qobject_cast<Canvas*>(a)) {
                part = true;
                break;
            }
        }
        if (!part) {
            out.append(w);
        }
    }
    return out;
}

bool IsContextualClick(const QMouseEvent* e) {
    return e->button() == Qt::RightButton ||
           (e->button() == Qt::LeftButton && e->modifiers().testFlag(Qt::ControlModifier));
}

} // namespace

WNDOSXFloatingWindow::WNDOSXFloatingWindow(QWidget* parent) : OSXWindow(parent, Qt::Tool) {
    // Only what the panel paints with alpha shows.
    setAttribute(Qt::WA_TranslucentBackground);
    Frame = FrameFloating;
    // While the panel has the keyboard the menu bar's shortcuts work in it, as
    // in every window that is not modal (Window): Close Window closes it.
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
}

WNDOSXFloatingWindow::~WNDOSXFloatingWindow() = default;

void WNDOSXFloatingWindow::RaiseOpen() {
    SetHideTitleBar(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackColor);
    setPalette(palette);
    RecolourControls();
    DoRefresh(false);
    // Comes last, so Open runs on a panel already styled. Text controls it moves or adds at an
    // unchanged panel size get their frames only after DoRefresh(true).
    Open();
}

void WNDOSXFloatingWindow::RecolourControls() {
    for (QWidget* w : PlacedControls(Content())) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, kLabelText);
            palette.setColor(QPalette::Text, kLabelText);
            label->setPalette(palette);
            QFont font = label->font();
            font.setBold(false);
            label->setFont(font);
        } else if (IsTextControl(w)) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Text, kFieldText);
            palette.setColor(QPalette::Base, kFieldBase);
            w->setPalette(palette);
            w->setAttribute(Qt::WA_MacShowFocusRect, false);
            // The panel draws the light frame around it.
            if (auto* line = qobject_cast<QLineEdit*>(w)) {
                line->setFrame(false);
            } else if (auto* frame = qobject_cast<QFrame*>(w)) {
                frame->setFrameShape(QFrame::NoFrame);
            }
            w->setAutoFillBackground(true);
        }
    }
}

void WNDOSXFloatingWindow::DoRefresh(bool force) {
    redrawBackground(force);
    update();
    InvalidateShadow();
}

bool WNDOSXFloatingWindow::FileClose_Action() {
    CloseWindowNow(false);
    return true;
}

bool WNDOSXFloatingWindow::CancelClose(bool appQuitting) {
    // The fade is skipped when the program is quitting; the answer is false in both cases, so the
    // panel does not hold up its own closing.
    if (!appQuitting) {
        WindowSupport::FadeOut(this, kFadeMilliseconds);
    }
    return false;
}

void WNDOSXFloatingWindow::redrawBackground(bool force) {
    const int w = width();
    const int h = height();
    // The title and the text frames are part of this picture. A new title or a moved text control
    // at the same panel size therefore shows only when force is true.
    if (!p_ || p_->Width() != w || p_->Height() != h || force) {
        p_ = Picture::Create(w, h, 32);
        if (!p_) {
            // No area to draw in.
            pic_ = QImage();
            return;
        }
        Graphics& g = *p_->Graphics();
        Graphics& mask = *p_->Mask(true)->Graphics();

        // The mask holds only the panel's shape and opacity; the colours go into g. Its single
        // grey covers the whole shape, so header, title and frames are as translucent as the body.
        mask.ClearRect(0, 0, w, h);
        mask.SetForeColor(kBodyMask);
        mask.FillRoundRect(0, 0, w, h, kCornerOval, kCornerOval);

        g.SetForeColor(QColor(0, 0, 0));
        g.FillRoundRect(0, 0, w, h, kCornerOval, kCornerOval);

        headerHeight = kHeaderHeight;
        g.SetForeColor(kHeaderTop);
        g.FillRoundRect(0, 0, w, headerHeight, kCornerOval, kCornerOval);
        g.SetForeColor(kHeaderBottom);
        // Squares off the header's lower half: with a height of 20, rows 10 to 19 are filled from
        // side to side, which leaves only the top corners round.
        g.FillRect(0, headerHeight / 2, w, headerHeight / 2);

        g.SetTextSize(0);
        g.SetTextFont(QStringLiteral("SmallSystem"));
        g.SetBold(true);
        const QString title = ShownTitle();
        // The cast cuts the fraction before halving: a panel 300 wide with a title of 100.6 gives
        // 199, then x = 99.
        const int x = static_cast<int>(w - g.StringWidth(title)) / 2;
        // Centres the line and adds the ascent to reach the baseline: in a header of 20, a text
        // height of 14 and an ascent of 11 give 3 + 11 = 14.
        const int y = (headerHeight - g.TextHeight()) / 2 + g.TextAscent();
        g.SetForeColor(QColor(0, 0, 0));
        // The black copy one pixel lower is a shadow and must be drawn before the white title.
        g.DrawString(title, x, y + 1, 0, false);
        g.SetForeColor(QColor(255, 255, 255));
        g.DrawString(title, x, y, 0, false);

        DrawTextFrames(g);
    }
    pic_ = p_->ComposedImage();
}

void WNDOSXFloatingWindow::DrawTextFrames(Graphics& g) {
    g.SetForeColor(kFieldFrame);
    for (QWidget* w : PlacedControls(Content())) {
        // Hidden controls, those in hidden containers and those on pages not
        // shown get no frame.
        if (!IsTextControl(w) || !w->isVisibleTo(this)) {
            continue;
        }
        // Maps through all containers in between, since pos() would be relative to the direct
        // parent only.
        const QPoint at = w->mapTo(this, QPoint(0, 0));
        const int l = at.x();
        const int t = at.y();
        const int r = l + w->width();
        const int b = t + w->height();
        // The lines run just outside the control, which would paint over anything beneath it. A
        // control at (50, 40) sized 100 by 20 gets lines at x 49 and 150 and at y 39 and 60.
        g.DrawLine(l - 1, t - 1, r, t - 1);
        g.DrawLine(r, t - 1, r, b);
        g.DrawLine(l - 1, t - 1, l - 1, b);
        g.DrawLine(l - 1, b, r, b);
    }
}

void WNDOSXFloatingWindow::paintEvent(QPaintEvent*) {
    redrawBackground(false);
    QPainter painter(this);
    // Source mode replaces pixels along with their alpha. With normal blending the transparent
    // fill would change nothing, and the panel would be blended over whatever was already there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    if (!pic_.isNull()) {
        painter.drawImage(0, 0, pic_);
    }
}

void WNDOSXFloatingWindow::mousePressEvent(QMouseEvent* e) {
    // Returns before dragging_ is set, so a contextual click cannot start a drag.
    if (IsContextualClick(e)) {
        e->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint at = e->position().toPoint();
    DownX = at.x();
    DownY = at.y();
    dragging_ = true;
    e->accept();
    WindowSupport::Guarded([this] { MouseDown(DownX, DownY); });
}

void WNDOSXFloatingWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_ || e->buttons() == Qt::NoButton) {
        e->ignore();
        return;
    }
    e->accept();
    const QPoint at = e->position().toPoint();
    MouseDrag(at.x(), at.y());
}

void WNDOSXFloatingWindow::mouseReleaseEvent(QMouseEvent* e) {
    dragging_ = false;
    e->ignore();
}

void WNDOSXFloatingWindow::MouseDrag(int x, int y) {
    const int left = Left();
    const int top = Top();
    // Both points are relative to the panel, which follows the pointer, so DownX and DownY stay
    // fixed during the drag. With left 200, DownX 30 and x 42, the panel moves to 212 and the
    // pointer is over 30 again.
    const int newLeft = left + x - DownX;
    int newTop = top + y - DownY;
    // The limit applies only to vertical movement, so a purely sideways drag does not change the
    // panel's height on the screen. With a free area starting at 25, a newTop of 10 becomes 25.
    if (newTop != top) {
        // Never above the top of the main screen's free area.
        const QList<WindowMenuManager::ScreenInfo> screens = WindowMenuManager::Screens();
        if (!screens.isEmpty() && newTop < screens.first().available.top()) {
            newTop = screens.first().available.top();
        }
    }
    if (newLeft != left || newTop != top) {
        SetPosition(newLeft, newTop);
    }
}
