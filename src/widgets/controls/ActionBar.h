#pragma once
// The strip along the bottom edge of a window: a tiled background, picture
// buttons in a left-hand row (each overlapping the previous one by a pixel) and
// a right-hand row (running leftwards from the grip), a grey line at the right
// edge and, with IncludeResizer, a resize grip in the last 16 pixels. Dragging
// the grip changes the bar's width between Minimum and Maximum and moves or
// resizes the controls registered with AddControl; ControlsResized reports
// each step. A click on a button (released less than 6 pixels from the press in
// both directions) raises ButtonAction; a press released further away is
// cancelled and the button keeps the state it had before the press. The grip
// is a keyboard stop of its own (ActionBarGrip), whose value is the bar's
// width.

#include "runtime/Picture.h"
#include "widgets/base/Canvas.h"
#include "widgets/controls/DrawnValue.h"

#include <QPointer>
#include <QVector>
#include <functional>
#include <memory>

class ActionButton {
public:
    // Stores the pictures (over may be nullptr) and takes the width of normal;
    // NilObjectException for no normal picture.
    void SetPicture(PicturePtr normal, PicturePtr down, PicturePtr over);
    PicturePtr GetPictureNormal() const { return pPictureNormal; }
    PicturePtr GetPictureDown() const { return pPictureDown; }
    PicturePtr GetPictureOver() const { return pPictureOver; }
    int GetWidth() const { return pWidth; }
    int Left() const { return pLeft; }
    void SetLeft(int left) { pLeft = left; }
    // The normal and down pictures of a standard button: image centred on the
    // bar's background (ActionBarPic, actionbardown for down) with grey lines at
    // both ends; width below 1 gives the image's width + 10. NilObjectException
    // for no image or no background picture.
    void CreateStandardButtonWithImage(const PicturePtr& image, int width);

    bool VALUE() const { return mVALUE; }
    void SetVALUE(bool value) { mVALUE = value; }

    int Align = 0; // 0: left-hand row; else right-hand row
    int pWidth = 0;
    QString Identifier;
    bool Toggle = false;
    QString helptag;
    // What a screen reader says for the button; empty: the help tag, else the
    // Identifier. Set where the picture shows more than the Identifier says.
    QString AccessibleName;

protected:
    PicturePtr pPictureOver;
    PicturePtr pPictureNormal;

private:
    PicturePtr pPictureDown;
    int pLeft = 0;
    bool mVALUE = false;
};

using ActionButtonPtr = std::shared_ptr<ActionButton>;

class ActionBar;

// The grip of a bar that resizes, over the bar's last 16 pixels: Tab reaches
// it and the arrows widen or narrow the bar as a drag does; the mouse goes
// through to the bar.
class ActionBarGrip : public QWidget, public DrawnValue {
    Q_OBJECT
public:
    explicit ActionBarGrip(ActionBar* bar);
    ActionBar* Bar() const;

    int DrawnValueNow() const override;
    int DrawnValueMinimum() const override;
    int DrawnValueMaximum() const override;
    int DrawnValueStep() const override { return 10; }
    void SetDrawnValue(int value) override;
};

class ActionBar : public Canvas {
    Q_OBJECT
public:
    explicit ActionBar(QWidget* parent = nullptr);
    ~ActionBar() override;

    bool IncludeResizer = false;
    int Minimum = 0;
    int Maximum = 0;
    int AnchorOffset = 0;
    bool DontDrawRightBorder = false;
    PicturePtr ActionBarBackground;
    ActionButton* ButtonPressed() const { return ButtonPressed_.get(); }

    // Owner handlers.
    std::function<void(ActionButton* button)> OnButtonAction;
    std::function<void(int delta)> OnControlsResized;

    void AddButton(ActionButtonPtr button);
    // The first button (in the order added) with Left <= x <= Left + width.
    ActionButton* InTab(int x) const;
    void DrawActionBar(Graphics& g);
    // Registers the controls beside the bar (same parent, top and bottom within
    // the limits, left edge from the bar's left to 5 past its right edge).
    void CollectNearbyControls(int top, int bottom);
    void SetResizerPic(PicturePtr picture) { ResizerImage = std::move(picture); }
    // Registers a control to follow the grip.
    void AddControl(QWidget* control, bool adjustControlWidth, bool keepControlCenter);
    // Nullptr for an empty identifier or when no button has it (ignoring case).
    ActionButton* GetButtonByIdentifier(const QString& identifier) const;
    int ButtonCount() const { return int(Buttons.size()); }
    QList<QWidget*> RegisteredControls() const;
    // Widens (narrows) the bar by delta, kept between Minimum and Maximum, and
    // the registered controls with it; the step taken.
    int ResizeBy(int delta);
    // The grip's keyboard stop (nullptr without IncludeResizer or before Open).
    ActionBarGrip* Grip() const { return grip_; }

    // The handlers of the mouse, public so that a window can forward to them.
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;
    void MouseMove(int x, int y) override;
    void MouseExit() override;

protected:
    void Open() override;
    void Paint(Graphics& g) override;
    void resizeEvent(QResizeEvent* e) override;
    virtual void ButtonAction(ActionButton* button);
    virtual void ControlsResized(int delta);
    PicturePtr ResizerImage;
    int mLastX = 0;
    int mLastY = 0;

private:
    void ResizeControls(int delta);

    QVector<ActionButtonPtr> Buttons;
    ActionButtonPtr ButtonPressed_;
    bool pressValueBefore_ = false;
    QVector<QPointer<QWidget>> ResizeControls_;
    QVector<bool> AdjustControlWidth;
    QVector<bool> KeepControlCenter;
    bool DoResize = false;
    int mXAnchor = 0;
    bool splitterCursor_ = false;
    ActionBarGrip* grip_ = nullptr;
};
