/*
 * Turns Qt's widget events into the virtual events of a self-drawn control. Each Qt handler
 * records the state callers may ask for (modifiers, drag, contextual click), then raises its event
 * through Guard, and the default body passes it to the owner's handler if one is set. Painting
 * goes through an off-screen buffer that is then copied to the widget. A press that is taken
 * starts a drag, which lasts until the same button is released and decides whether moves arrive as
 * MouseDrag or MouseMove.
 */
#include "widgets/base/Canvas.h"

#include "runtime/Unhandled.h"
#include "widgets/base/ListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends moves only while a button is held, and MouseMove would never be
    // raised.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

Canvas::~Canvas() = default;

// Catches everything, so a result variable set inside the body keeps its initial value when the
// event throws: a MouseDown that throws counts as not taken, a KeyDown that throws as not handled.
template <class F> void Canvas::Guard(F&& body) {
    try {
        body();
    } catch (...) {
        Runtime::ReportUnhandled(std::current_exception());
    }
}

// Default event bodies: hand the event to the owner.
void Canvas::Open() {
    if (OnOpen) {
        OnOpen();
    }
}
void Canvas::Paint(Graphics& g) {
    if (OnPaint) {
        OnPaint(g);
    }
}
bool Canvas::MouseDown(int x, int y) {
    // With no handler set the answer is false, so the press starts no drag.
    return OnMouseDown && OnMouseDown(x, y);
}
void Canvas::MouseDrag(int x, int y) {
    if (OnMouseDrag) {
        OnMouseDrag(x, y);
    }
}
void Canvas::MouseUp(int x, int y) {
    if (OnMouseUp) {
        OnMouseUp(x, y);
    }
}
void Canvas::MouseMove(int x, int y) {
    if (OnMouseMove) {
        OnMouseMove(x, y);
    }
}
void Canvas::MouseEnter() {
    if (OnMouseEnter) {
        OnMouseEnter();
    }
}
void Canvas::MouseExit() {
    if (OnMouseExit) {
        OnMouseExit();
    }
}
void Canvas::DoubleClick(int x, int y) {
    if (OnDoubleClick) {
        OnDoubleClick(x, y);
    }
}
bool Canvas::MouseWheel(int x, int y, int deltaX, int deltaY) {
    return OnMouseWheel && OnMouseWheel(x, y, deltaX, deltaY);
}
bool Canvas::KeyDown(const QString& key) {
    return OnKeyDown && OnKeyDown(key);
}
void Canvas::GotFocus() {
    if (OnGotFocus) {
        OnGotFocus();
    }
}
void Canvas::LostFocus() {
    if (OnLostFocus) {
        OnLostFocus();
    }
}

void Canvas::RaiseOpen() {
    if (opened_) {
        return;
    }
    // Set before Open runs, so an Open that shows the canvas again or throws does not raise it a
    // second time.
    opened_ = true;
    Guard([this] { Open(); });
}

void Canvas::Refresh(bool) {
    update();
}
void Canvas::RefreshRect(int x, int y, int width, int height, bool) {
    update(QRect(x, y, width, height));
}
void Canvas::Invalidate(bool) {
    update();
}
void Canvas::UpdateNow() {
    // Paints before returning, whereas update() only queues a paint and merges several requests
    // into one.
    repaint();
}

void Canvas::SetBackdrop(PicturePtr picture) {
    backdrop_ = std::move(picture);
    update();
}

void Canvas::SetAcceptFocus(bool accept) {
    acceptFocus_ = accept;
    setFocusPolicy(accept ? Qt::StrongFocus : Qt::NoFocus);
}

void Canvas::showEvent(QShowEvent* e) {
    RaiseOpen();
    QWidget::showEvent(e);
}

void Canvas::paintEvent(QPaintEvent*) {
    // At least 1 by 1, because a QImage of zero width or height is null and cannot be painted on.
    const QSize size(qMax(1, width()), qMax(1, height()));
    if (buffer_.size() != size) {
        buffer_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    buffer_.fill(Qt::transparent);
    {
        // The inner scope ends the Graphics before the buffer is drawn to the widget. Flush stands
        // outside Guard, so whatever Paint drew before an exception still shows.
        Graphics g(&buffer_, QColor(Qt::transparent));
        Guard([&] {
            if (backdrop_) {
                g.DrawPicture(backdrop_, 0, 0);
            }
            Paint(g);
        });
        g.Flush();
    }
    QPainter p(this);
    p.drawImage(0, 0, buffer_);
}

void Canvas::mousePressEvent(QMouseEvent* e) {
    if (dragging_) {
        // The first button keeps the drag; its dragButton_ must not be replaced, or its release
        // would go unrecognised.
        return; // a second button while one is held
    }
    const QPoint at = e->position().toPoint();
    modifiers_ = e->modifiers();
    contextualClick_ = e->button() == Qt::RightButton;
    bool taken = false;
    Guard([&] { taken = MouseDown(at.x(), at.y()); });
    if (taken) {
        dragging_ = true;
        dragButton_ = e->button();
    }
    contextualClick_ = false;
    e->accept();
}

void Canvas::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    modifiers_ = e->modifiers();
    if (dragging_) {
        Guard([&] { MouseDrag(at.x(), at.y()); });
    } else if (e->buttons() == Qt::NoButton) {
        // A move with a button held after a refused press raises nothing.
        Guard([&] { MouseMove(at.x(), at.y()); });
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent* e) {
    if (!dragging_ || e->button() != dragButton_) {
        return;
    }
    const QPoint at = e->position().toPoint();
    modifiers_ = e->modifiers();
    // The drag ends before MouseUp is raised, so the handler already sees IsDragging as false and
    // may open a window of its own.
    dragging_ = false;
    dragButton_ = Qt::NoButton;
    Guard([&] { MouseUp(at.x(), at.y()); });
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click is a press like any other, followed by
    // the DoubleClick event.
    mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        const QPoint at = e->position().toPoint();
        Guard([&] { DoubleClick(at.x(), at.y()); });
    }
}

void Canvas::enterEvent(QEnterEvent*) {
    Guard([this] { MouseEnter(); });
}

void Canvas::leaveEvent(QEvent*) {
    Guard([this] { MouseExit(); });
}

void Canvas::wheelEvent(QWheelEvent* e) {
    // Whole lines (120 units of a wheel notch, positive down and right); a
    // fine-grained device's remainder is kept for its next event.
    wheelRemainderX_ -= e->angleDelta().x() / 120.0;
    wheelRemainderY_ -= e->angleDelta().y() / 120.0;
    // Truncation goes toward zero, so both directions behave alike. A delta of -60 leaves 0.5 and
    // scrolls nothing; a second -60 makes 1.0 and gives one line down. A delta of 180 makes -1.5:
    // one line up, with -0.5 kept.
    const int dx = int(std::trunc(wheelRemainderX_));
    const int dy = int(std::trunc(wheelRemainderY_));
    wheelRemainderX_ -= dx;
    wheelRemainderY_ -= dy;
    if (dx == 0 && dy == 0) {
        // Part of a line is accepted, so that a parent does not scroll on it while it is being
        // collected here.
        e->accept();
        return;
    }
    const QPoint at = e->position().toPoint();
    modifiers_ = e->modifiers();
    bool handled = false;
    Guard([&] { handled = MouseWheel(at.x(), at.y(), dx, dy); });
    e->setAccepted(handled);
}

void Canvas::keyPressEvent(QKeyEvent* e) {
    // One character, with the control characters the program has always used
    // for keys without text (arrows 28 to 31, return 13...), as the lists do.
    const QString key = ListBox::KeyText(e);
    if (key.isEmpty()) {
        // An ignored key goes on to the parent widget, as does one that KeyDown declines below.
        e->ignore();
        return;
    }
    modifiers_ = e->modifiers();
    bool handled = false;
    Guard([&] { handled = KeyDown(key); });
    e->setAccepted(handled);
}

void Canvas::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    Guard([this] { GotFocus(); });
}

void Canvas::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    Guard([this] { LostFocus(); });
}
