#pragma once
// A window with the desktop attributes the program switches: a hidden title
// bar, the shadow, the alpha value, an alternate title for the Dock-style
// lists, drawers docked to an edge of their parent, paused screen updates and
// the recomputed shadow of a custom-shaped window.
//
// The attribute properties answer the value last given to them, never what the
// window system reports, so a new window answers false and 0.0 until they are
// set. Appearances the desktop does not have (the metal look, the unified
// title and toolbar) are kept and answered all the same. No operation raises
// because the window system refused it: the status of the last operation is
// in LastErrorCode (0 for success).

#include "widgets/base/Window.h"

class OSXWindow : public Window {
    Q_OBJECT
public:
    explicit OSXWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~OSXWindow() override;

    // Status of the last window operation of this class (0: no error).
    int LastErrorCode = 0;
    // Status for an operation the window cannot carry out (no parent, ...).
    static constexpr int kParamErr = -50;

    // Alpha of the window: 0.0 invisible, 1.0 opaque.
    float Transparency() const { return mTransparency; }
    void SetTransparency(float value);
    // True hides the title bar (the window has no frame then).
    bool HideTitleBar() const { return mHasTitleBar; }
    void SetHideTitleBar(bool value);
    bool IsMetalWindow() const { return mIsMetalWindow; }
    void SetIsMetalWindow(bool value);
    bool IsUnified() const { return misUnified; }
    void SetIsUnified(bool value);
    bool HasShadow() const { return mHasShadow; }
    void SetHasShadow(bool value);
    bool IncludeInWindowMenu() const { return mIncludeInWindowMenu; }
    void SetIncludeInWindowMenu(bool value);

    // The title lists of minimised windows show instead of the title.
    virtual void SetAlternateTitle(const QString& text);
    // The open window this sheet or drawer belongs to; nullptr for other
    // windows and when the parent is not an open window.
    virtual Window* GetWindowParent();
    // Opens a drawer (a window whose Frame is FrameDrawer, made with its parent
    // window as parent) docked to the given edge of its parent: one of the
    // Facing values. Beeps when the drawer is attached to another edge; it is
    // opened all the same. A nullptr drawer raises NilObjectException.
    virtual void ShowDrawer(Window* drawer, int edge);
    // Pause and resume the window's drawing (no nesting count).
    virtual void DisableScreenUpdates();
    virtual void EnableScreenUpdates();
    // After the window's see-through look changed: redraws it so the window
    // server recomputes its shape and shadow.
    virtual void InvalidateShadow();
    virtual void ReshapeCustomWindow();

    // The edges of a drawer (assignable, as callers pass them to ShowDrawer).
    static int FacingDefault;
    static int FacingTop;
    static int FacingBottom;
    static int FacingRight;
    static int FacingLeft;

protected:
    // Kept for subclasses that ask for them; they change and find nothing.
    void ChangeWindowStyle(int style, bool on) {
        Q_UNUSED(style);
        Q_UNUSED(on);
    }
    void ChangeWindowStyleEx(int style, bool on) {
        Q_UNUSED(style);
        Q_UNUSED(on);
    }
    void SetAlphaWin(float value) { Q_UNUSED(value); }
    bool TestWindowStyle(int style) const {
        Q_UNUSED(style);
        return false;
    }
    bool TestWindowStyleEx(int style) const {
        Q_UNUSED(style);
        return false;
    }

private:
    float mTransparency = 0.0f;
    bool mHasTitleBar = false;
    bool mIsMetalWindow = false;
    bool misUnified = false;
    bool mHasShadow = false;
    bool mIncludeInWindowMenu = false;
};
