/*
 * Turns presses, drags and releases into a small state number, mButton for the bar and mState for
 * the single button, and asks for a repaint whenever a pointer event sets it. Painting reads that
 * number together with the enable flags to pick the pictures. The owner's handlers run through the
 * virtual Add, Remove and Action, reached from a release or from the Push methods, which skip the
 * enable tests.
 */
#include "widgets/controls/AddRemoveButtons.h"

#include "runtime/BundlePictures.h"

namespace {
void DrawIfAny(Graphics& g, const PicturePtr& picture, int x, int y) {
    if (picture) {
        g.DrawPicture(picture, x, y);
    }
}
} // namespace

AddRemoveButtons::AddRemoveButtons(QWidget* parent) : AddRemoveCanvas(parent) {}

void AddRemoveButtons::Open() {
    mAddEnabled = true;
    mRemoveEnabled = true;
    // At width 45 both halves take 22 columns, 1 to 22 and 23 to 44. HalfAt's fixed column numbers
    // depend on this width.
    setFixedSize(45, 20);
    Canvas::Open();
}

void AddRemoveButtons::SetAddEnabled(bool on) {
    mAddEnabled = on;
    Invalidate();
}

void AddRemoveButtons::SetRemoveEnabled(bool on) {
    mRemoveEnabled = on;
    Invalidate();
}

void AddRemoveButtons::PushAdd() {
    Add();
}
void AddRemoveButtons::PushRemove() {
    Remove();
}

// Tests x alone, so a caller that cares about the row checks y first. A disabled half answers 0: x
// = 30 gives 2 while remove is enabled, else 0.
int AddRemoveButtons::HalfAt(int x) const {
    if (x >= 1 && x <= 22 && mAddEnabled) {
        return 1;
    }
    if (x >= 23 && x < Width() && mRemoveEnabled) {
        return 2;
    }
    return 0;
}

bool AddRemoveButtons::MouseDown(int x, int y) {
    mButton = HalfAt(x);
    Invalidate();
    ButtonDown(x, y, mButton);
    return true;
}

void AddRemoveButtons::MouseDrag(int x, int y) {
    // Worked out afresh from the current point, so a press begun on add and dragged to x = 30
    // shows remove pressed.
    mButton = y >= 1 && y < Height() ? HalfAt(x) : 0;
    Invalidate();
}

void AddRemoveButtons::MouseUp(int x, int y) {
    const int half = y >= 1 && y < Height() ? HalfAt(x) : 0;
    // Cleared before the handler runs, so PressedHalf already answers 0 inside it; the choice is
    // kept in half.
    mButton = 0;
    Invalidate();
    if (half == 1) {
        Add();
    } else if (half == 2) {
        Remove();
    }
}

void AddRemoveButtons::Paint(Graphics& g) {
    Update(g);
}

void AddRemoveButtons::Update(Graphics& g) {
    const bool enabled = Enabled();
    // A pressed half skips its ordinary picture, so the pressed one is not drawn on top of it.
    if (mButton != 1) {
        DrawIfAny(g, mAddEnabled && enabled ? PicAdd() : PicAddDisabled(), 0, 0);
    }
    if (mButton != 2) {
        DrawIfAny(g, mRemoveEnabled && enabled ? PicRemove() : PicRemoveDisabled(), 23, 0);
    }
    if (mButton == 1) {
        DrawIfAny(g, PicAddPressed(), 0, 0);
    }
    if (mButton == 2) {
        DrawIfAny(g, PicRemovePressed(), 23, 0);
    }
}

void AddRemoveButtons::Add() {
    // Calling an empty std::function throws, hence the test before each handler here.
    if (OnAdd) {
        OnAdd();
    }
}
void AddRemoveButtons::Remove() {
    if (OnRemove) {
        OnRemove();
    }
}
void AddRemoveButtons::ButtonDown(int x, int y, int half) {
    if (OnButtonDown) {
        OnButtonDown(x, y, half);
    }
}

AddRemoveExtension::AddRemoveExtension(QWidget* parent) : AddRemoveCanvas(parent) {}

void AddRemoveExtension::Push() {
    Action();
}

void AddRemoveExtension::Update() {
    Invalidate();
}

bool AddRemoveExtension::Inside(int x, int y) const {
    // Enabled is part of the test, so a disabled button neither shows pressed nor raises Action on
    // a release. Row 0 and column 0 count as outside.
    return x > 0 && x < Width() && y > 0 && y < Height() && Enabled();
}

bool AddRemoveExtension::MouseDown(int x, int y) {
    mState = Inside(x, y) ? 1 : 0;
    Update();
    return true;
}

void AddRemoveExtension::MouseDrag(int x, int y) {
    mState = Inside(x, y) ? 1 : 0;
    Update();
}

void AddRemoveExtension::MouseUp(int x, int y) {
    const bool inside = Inside(x, y);
    mState = 0;
    Update();
    if (inside) {
        Action();
    }
}

void AddRemoveExtension::Paint(Graphics& g) {
    if (!Enabled()) {
        DrawIfAny(g, ImageDisabled, 0, 0);
    } else if (mState != 0) {
        DrawIfAny(g, ImagePressed, 0, 0);
    } else {
        DrawIfAny(g, ImageEnabled, 0, 0);
    }
}

void AddRemoveExtension::Action() {
    if (OnAction) {
        OnAction();
    }
}
