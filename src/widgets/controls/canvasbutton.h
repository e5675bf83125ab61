#pragma once
// A button drawn from pictures: standby, pressed and disabled, each in a plain
// form and a "V" form shown while Value is true. It tracks the mouse itself,
// raises Action when clicked, and acts as a push button (Type 0: Value always
// false), a toggle button (1) or a sticky, radio-like button (2: a click sets
// Value, only Value = false clears it).
//
// The picture for the state:
//   EnablePress  Value  at rest  picture
//   true         false  yes      standby
//   true         false  no       pressed
//   true         true   yes      V standby
//   true         true   no       V pressed
//   false        false  either   disabled
//   false        true   either   V disabled
// "At rest" means not held down by the mouse (or held with the pointer dragged
// outside) and no Action running. A missing picture shows nothing.
//
// The picture is the canvas's backdrop, or, with UseGraphics, drawn by Paint.
// Initialize derives every picture from one picture (and its mask, made from
// the near-white pixels when none is given).
//
// Events (virtual, default bodies call the owner's handlers): ButtonOpen
// (OnOpen; where the pictures are set), Action (OnAction), CMMclick (OnCMMclick,
// true = the contextual click is handled), ButtonMouseDown (OnMouseDown),
// ButtonMouseUp (OnMouseUp). Mouse moves, enter and exit, focus and keys are
// swallowed (a key is not consumed).

#include "runtime/RGBSurface.h"
#include "widgets/base/Canvas.h"

#include <functional>

class canvasbutton : public Canvas {
    Q_OBJECT
public:
    enum Types { TypePush = 0, TypeToggle = 1, TypeSticky = 2 };

    explicit canvasbutton(QWidget* parent = nullptr);
    ~canvasbutton() override;

    std::function<void()> OnAction;
    std::function<bool()> OnCMMclick;

    // Each stores its picture, then RefreshState(true).
    void SetStandbyPicture(PicturePtr picture);
    void SetPressedPicture(PicturePtr picture);
    void SetDisabledPicture(PicturePtr picture);
    void SetVStandbyPicture(PicturePtr picture);
    void SetVPressedPicture(PicturePtr picture);
    void SetVDisabledPicture(PicturePtr picture);
    PicturePtr StandbyPicture() const { return standbypic; }
    PicturePtr PressedPicture() const { return PressedPic; }
    PicturePtr DisabledPicture() const { return disabledpic; }
    PicturePtr VStandbyPicture() const { return vstandbypic; }
    PicturePtr VPressedPicture() const { return vpressedpic; }
    PicturePtr VDisabledPicture() const { return Vdisabledpic; }

    bool EnablePress() const { return enablePress_; }
    void SetEnablePress(bool on);
    int Type() const { return type_; }
    // Values outside 0 to 2 are stored as 0.
    void SetType(int type);
    bool Value() const { return value_; }
    // Raises Action when the value changes (never for a push button's true).
    void SetValue(bool value);
    bool UseGraphics() const { return useGraphics_; }
    void SetUseGraphics(bool on);
    // Enables or disables the control and its presses together.
    void SetEnabledState(bool enabled);

    // Activates the button as a click would, the pressed picture showing while
    // Action runs.
    void Press();
    // As Press, but the button stays pressed afterwards (its Action closes its
    // window).
    void PressToClose();
    // Chooses the picture for the state and shows it (nothing before Open).
    void RefreshState(bool erase);
    // Centres the picture in the control and derives all pictures from it
    // (pressedOnly: only the pressed one). False for a missing picture or when
    // the pictures cannot be made (the control has no size).
    bool Initialize(PicturePtr picture, PicturePtr mask, bool pressedOnly);
    // Whether the picture at rest is there (standby, or V standby when presses
    // are off).
    bool HasDefaultPicture() const;
    // The picture showing now (nullptr for none).
    PicturePtr ShownPicture() const;

    // The channel maps Initialize applies.
    static RGBSurface::Map MaskFromPictureMap(); // near-white becomes transparent
    static RGBSurface::Map PressedMap();         // darker by 1.8
    static RGBSurface::Map VStandbyMap();        // darker by 1.3
    static RGBSurface::Map DisabledMaskMap();    // two thirds of the opacity

protected:
    virtual void ButtonOpen();
    virtual void Action();
    virtual bool CMMclick();
    virtual void ButtonMouseDown(int x, int y);
    virtual void ButtonMouseUp(int x, int y);

    void Open() final;
    void Paint(Graphics& g) override;
    bool MouseDown(int x, int y) final;
    void MouseDrag(int x, int y) final;
    void MouseUp(int x, int y) final;
    void MouseMove(int, int) final {}
    void MouseEnter() final {}
    void MouseExit() final {}
    void GotFocus() final {}
    void LostFocus() final {}
    bool KeyDown(const QString&) final { return false; }

private:
    PicturePtr ChosenPicture() const;
    void SetPic(const PicturePtr& picture, bool erase);
    void RaiseAction();
    // The first steps of Press: the value changes and the pressed look shows;
    // false when the press does nothing.
    bool BeginPress();
    bool Inside(int x, int y) const;

    bool standby = true;
    PicturePtr standbypic;
    bool enablePress_ = false;
    PicturePtr PressedPic;
    PicturePtr disabledpic;
    int type_ = 0;
    bool value_ = false;
    PicturePtr vstandbypic;
    PicturePtr vpressedpic;
    PicturePtr Vdisabledpic;
    bool mousein = false;
    bool ImOpen = false;
    bool ActionEvent = false;
    bool useGraphics_ = false;
    int Refreshing = 0;
    PicturePtr shown_;
    bool painting_ = false;
};
