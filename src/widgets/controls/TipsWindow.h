#pragma once
// A tip balloon: a small frameless, see-through tool window that looks like a
// dark speech balloon, with a rounded body (alpha 240), a pointer on its top or
// bottom edge, an optional icon at the left and a short bold white message with
// a dark shadow.
//
// The balloon is drawn once into a picture whose mask carries the transparency
// (redrawn only when there is none or the window's size changed); painting only
// puts that image down over a cleared window.
//
// Writing msg does not redraw: the new text shows with the next ShowAt,
// DoRefresh or Icon assignment. WNDTips is the balloon the main window uses:
// 283 x 82, no controls, visible from its creation.

#include "runtime/Picture.h"
#include "widgets/platform/OSXWindow.h"

#include <QColor>
#include <QImage>
#include <QVector>

class TipsWindow : public OSXWindow {
    Q_OBJECT
public:
    explicit TipsWindow(QWidget* parent = nullptr);
    ~TipsWindow() override;

    // Pointer directions: 0 top edge pointing up, 1 bottom edge pointing down;
    // 2 and 3 draw no pointer and inset the body 20 px from the left or the
    // right edge; other values draw a full-size body without pointer.
    static int ArrowUp;
    static int ArrowDown;
    int ArrowDirection = 1;
    // The balloon follows changes of its owner window's width (AdjustLeft) or
    // height (AdjustTop) (WindowGroup::MoveAllExcept).
    bool AdjustLeft = false;
    bool AdjustTop = false;
    // The text colour of text fields placed on a balloon.
    QColor EditFieldBackGroundColor = QColor(239, 239, 239);

    QString msg() const { return mmsg; }
    void SetMsg(const QString& text);
    PicturePtr Icon() const { return mIcon; }
    // Stores the icon and redraws the balloon at once.
    void SetIcon(const PicturePtr& icon);

    // Moves the window's top-left corner to x, y and redraws the balloon.
    virtual void ShowAt(int x, int y);
    // Places the balloon so that its pointer touches the control: below it for
    // an upward pointer, above it otherwise, the tip at the control's centre.
    virtual void ShowAt(QWidget* control);
    // Redraws the balloon and repaints the window.
    virtual void DoRefresh();

    // The prepared image the window paints (transparent where nothing is
    // drawn); null before the first redraw.
    QImage BalloonImage() const { return pic; }
    // The body's rectangle and the pointer's points for the current direction
    // and size.
    QRect BodyRect() const;
    QVector<QPoint> ArrowPoints() const;
    // How often the picture was drawn anew (not just re-imaged).
    int RebuildCount() const { return rebuilds_; }

protected:
    void Open() override;
    void paintEvent(QPaintEvent* e) override;

private:
    void redrawBackground();
    void Insets(int* top, int* bottom, int* left, int* right) const;

    PicturePtr mIcon;
    QString mmsg;
    PicturePtr p;
    QImage pic;
    int rebuilds_ = 0;
};

class WNDTips : public TipsWindow {
    Q_OBJECT
public:
    // A new balloon, laid out and shown.
    explicit WNDTips(QWidget* parent = nullptr);
    // The shared balloon, made (and shown) on first use.
    static WNDTips* Get();

protected:
    virtual void Layout();
    virtual void CreateControls() {}
};
