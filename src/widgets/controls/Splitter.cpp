/*
 * Turns a drag or a newly set value into one clamped step, with MoveBy as the common path: it
 * moves or resizes the siblings alongside, then the splitter itself, then calls Split and
 * TellMoved. The direction is worked out from the current size at each use rather than stored.
 * Each move or resize of the splitter also refreshes whether Tab can reach it.
 */
#include "widgets/controls/Splitter.h"

#include "runtime/mGraphics.h"
#include "widgets/controls/ControlGeometry.h"

#include <algorithm>

Splitter::Splitter(QWidget* parent) : Canvas(parent) {}

Splitter::~Splitter() = default;

bool Splitter::IsAvoidControl(const QWidget* c) const {
    for (const QPointer<QWidget>& a : AvoidControls) {
        // An entry whose widget has been destroyed reads as null through its QPointer, so it
        // matches no sibling.
        if (a.data() == c) {
            return true;
        }
    }
    return false;
}

void Splitter::PickCursor() {
    setCursor(IsVertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void Splitter::Open() {
    PickCursor();
    UpdateReach();
    Canvas::Open();
}

void Splitter::MouseEnter() {
    PickCursor();
}

bool Splitter::MouseDown(int x, int y) {
    mXAnchor = x;
    mYAnchor = y;
    return true;
}

void Splitter::Split(int delta) {
    if (OnSplit) {
        OnSplit(delta);
    }
}

namespace {
// The step along one axis, kept at or right of (below) minimum and then at
// least margin away from the window's far edge; the margin wins a conflict.
int ClampStep(int delta, int start, int size, int windowSize, int minimum, int margin) {
    // With start 100, size 8, window 400, minimum 50 and margin 60, a delta of -80 becomes -50
    // (edge at 50), and a delta of 300 becomes 400 - 60 - 100 - 8 = 232 (edge at 332).
    if (start + delta < minimum) {
        delta = minimum - start;
    }
    if (windowSize - margin < start + size + delta) {
        delta = windowSize - margin - start - size;
    }
    return delta;
}
} // namespace

void Splitter::MouseDrag(int x, int y) {
    // The anchor is the press point inside the splitter, which moves along with the drag, so the
    // difference is just the distance still to go. Pressed at 3 with the pointer now at 10 gives
    // 7; after that move the pointer is at 3 again. The anchor must therefore not be updated here.
    MoveBy(IsVertical() ? x - mXAnchor : y - mYAnchor);
}

void Splitter::MoveBy(int delta) {
    // Must be read before the split, because DrawnValueNow gives the live position.
    const int before = DrawnValueNow();
    const QSize window = ControlGeometry::WindowSize(this);
    const QRect r = geometry();
    if (IsVertical()) {
        delta = ClampStep(delta, r.x(), r.width(), window.width(), Minimum, Maximum);
        VerticalSplit(delta);
    } else {
        delta = ClampStep(delta, r.y(), r.height(), window.height(), Minimum, Maximum);
        HorizontalSplit(delta);
    }
    Split(delta);
    TellMoved(this, before);
}

int Splitter::DrawnValueNow() const {
    return IsVertical() ? x() : y();
}

int Splitter::DrawnValueMaximum() const {
    const QSize window = ControlGeometry::WindowSize(this);
    const int far = IsVertical() ? window.width() - width() : window.height() - height();
    // In a window 400 wide, a splitter 8 wide with Maximum 60 can reach 332. In a window too small
    // for that the result is Minimum, so the range never turns inside out.
    return std::max(Minimum, far - Maximum);
}

void Splitter::SetDrawnValue(int value) {
    // The target becomes a step from the present edge, so it gets the same clamping, sibling moves
    // and reports as a drag.
    MoveBy(value - DrawnValueNow());
}

void Splitter::moveEvent(QMoveEvent* e) {
    Canvas::moveEvent(e);
    UpdateReach();
}

void Splitter::resizeEvent(QResizeEvent* e) {
    Canvas::resizeEvent(e);
    UpdateReach();
}

void Splitter::UpdateReach() {
    const QWidget* parent = parentWidget();
    // Both rectangles are in the parent's coordinates. Without a parent the splitter takes no
    // focus.
    const bool shows = parent && parent->rect().intersects(geometry());
    setFocusPolicy(shows ? Qt::TabFocus : Qt::NoFocus);
}

void Splitter::VerticalSplit(int delta) {
    const QRect s = geometry();
    for (QWidget* c : ControlGeometry::Siblings(this)) {
        const QRect r = c->geometry();
        // A sibling takes part only when its whole height lies within the splitter's; one that
        // sticks out even partly is left alone.
        if (r.y() < s.y() || r.y() + r.height() > s.y() + s.height() || IsAvoidControl(c)) {
            continue;
        }
        // Controls to the right keep their right edge, the others their left edge. For a delta of
        // 10, one at 120 and 200 wide goes to 130 and 190 wide, while one at 0 and 100 wide
        // becomes 110 wide.
        if (r.x() > s.x()) {
            ControlGeometry::SetBounds(c, r.x() + delta, r.y(), r.width() - delta, r.height());
        } else {
            ControlGeometry::SetBounds(c, r.x(), r.y(), r.width() + delta, r.height());
        }
    }
    ControlGeometry::SetBounds(this, s.x() + delta, s.y(), s.width(), s.height());
}

void Splitter::HorizontalSplit(int delta) {
    const QRect s = geometry();
    for (QWidget* c : ControlGeometry::Siblings(this)) {
        const QRect r = c->geometry();
        if (r.x() < s.x() || r.x() + r.width() > s.x() + s.width() || IsAvoidControl(c)) {
            continue;
        }
        if (r.y() > s.y()) {
            // A ProgressWheel below the bar moves with it but keeps its height, where other
            // controls shrink. The test goes by class name, so its header is not needed here.
            const int height = c->inherits("ProgressWheel") ? r.height() : r.height() - delta;
            ControlGeometry::SetBounds(c, r.x(), r.y() + delta, r.width(), height);
        } else {
            ControlGeometry::SetBounds(c, r.x(), r.y(), r.width(), r.height() + delta);
        }
    }
    ControlGeometry::SetBounds(this, s.x(), s.y() + delta, s.width(), s.height());
}

void Splitter::DrawHandlePoint(Graphics& g, int x, int y) {
    g.SetPixel(x, y, QColor(0x33, 0x33, 0x33));
    g.SetPixel(x + 1, y + 1, QColor(0xFF, 0xFF, 0xFF));
}

void Splitter::Paint(Graphics& g) {
    const int w = Width();
    const int h = Height();
    if (drawAsSingleLine) {
        g.SetForeColor(quint32(0xBBBBBB));
        if (IsVertical()) {
            g.DrawLine(w / 2, 0, w / 2, g.Height());
        } else {
            g.DrawLine(0, g.Height() / 2, g.Width(), g.Height() / 2);
        }
        return;
    }
    if (!DrawTransparent) {
        const int gh = g.Height();
        mGraphics::gradient(g, 1, gh - 2, 0xFAFAFA, 0xDFDFDF);
        g.SetForeColor(quint32(0xA5A5A5));
        g.DrawLine(0, 0, g.Width(), 0);
        g.DrawLine(0, gh - 1, g.Width(), gh - 1);
    }
    // ActiveQuery, when set, replaces the window's own state altogether.
    const bool active = ActiveQuery ? ActiveQuery() : isActiveWindow();
    if (active && Enabled()) {
        const int cx = w / 2;
        const int cy = h / 2;
        DrawHandlePoint(g, cx, cy);
        if (IsVertical()) {
            for (int dy : {-4, -8, 4, 8}) {
                DrawHandlePoint(g, cx, cy + dy);
            }
        } else {
            for (int dx : {4, 8, -4, -8}) {
                DrawHandlePoint(g, cx + dx, cy);
            }
        }
    }
}
