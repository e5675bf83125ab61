#pragma once
// The small bar of two picture buttons under a list: the add half on the left
// (presses at 1 <= x <= 22), the remove half on the right (23 <= x < width).
// The half under the pointer shows pressed while the button is held; the
// release decides: Add or Remove is raised for a working half under the
// release point. MouseDown reports every press with the half shown pressed
// (0 none, 1 add, 2 remove). The bar is 45 x 20 pixels once it has opened.

#include "widgets/base/Canvas.h"

#include <functional>

// The canvas of both buttons: pointer moves, keys and focus are taken here and
// never reach the owner.
class AddRemoveCanvas : public Canvas {
    Q_OBJECT
public:
    using Canvas::Canvas;

protected:
    void MouseMove(int, int) override {}
    void MouseEnter() override {}
    void MouseExit() override {}
    bool KeyDown(const QString&) override { return false; }
    void GotFocus() override {}
    void LostFocus() override {}
};

class AddRemoveButtons : public AddRemoveCanvas {
    Q_OBJECT
public:
    explicit AddRemoveButtons(QWidget* parent = nullptr);

    bool AddEnabled() const { return mAddEnabled; }
    void SetAddEnabled(bool on);
    bool RemoveEnabled() const { return mRemoveEnabled; }
    void SetRemoveEnabled(bool on);
    // The half shown pressed: 0 none, 1 add, 2 remove.
    int PressedHalf() const { return mButton; }

    // Raise Add or Remove whatever the enable flags.
    void PushAdd();
    void PushRemove();

    // Draws the bar into g.
    void Update(Graphics& g);

    std::function<void()> OnAdd, OnRemove;
    std::function<void(int x, int y, int half)> OnButtonDown;

protected:
    virtual void Add();
    virtual void Remove();
    // The press, with the half now shown pressed.
    virtual void ButtonDown(int x, int y, int half);

    void Open() override;
    void Paint(Graphics& g) override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;

private:
    int HalfAt(int x) const;

    int mButton = 0;
    bool mAddEnabled = true;
    bool mRemoveEnabled = true;
};

// A picture button beside the bar (the action menu): enabled, pressed and
// disabled pictures set by the owner; Action on a release inside.
class AddRemoveExtension : public AddRemoveCanvas {
    Q_OBJECT
public:
    explicit AddRemoveExtension(QWidget* parent = nullptr);

    PicturePtr ImageEnabled, ImageDisabled, ImagePressed;
    int PressedState() const { return mState; }

    // Raises Action whatever the enabled state.
    void Push();
    // Draws the button again.
    void Update();

    std::function<void()> OnAction;

protected:
    virtual void Action();
    void Paint(Graphics& g) override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;

private:
    bool Inside(int x, int y) const;
    int mState = 0;
};
