#pragma once
// A control that draws itself. Its events are virtual members; the default
// body of each calls the owner's handler (the On... member) when one is set,
// so a window handles an instance's events without subclassing:
//
//  - Open: once, before the canvas first shows (RaiseOpen may raise it
//    earlier; it is never raised twice).
//  - Paint(g): whenever the canvas is redrawn. g draws into the canvas's own
//    buffer, which starts transparent (the window shows through); the
//    Backdrop, when set, is drawn at (0, 0) first.
//  - MouseDown(x, y): a button went down. Answer true to take the drag:
//    MouseDrag follows for every move while the button is held and MouseUp at
//    the release. Answer false and neither comes.
//  - MouseMove (no button held), MouseEnter, MouseExit, DoubleClick,
//    MouseWheel (answer true when handled; deltas in lines, positive down and
//    right), KeyDown (answer true when handled), GotFocus, LostFocus.
//
// Coordinates are relative to the canvas. An exception escaping an event goes
// to the unhandled-exception path (Runtime::ReportUnhandled); it never reaches
// Qt.

#include "runtime/Graphics.h"
#include "runtime/Picture.h"

#include <QImage>
#include <QWidget>
#include <functional>

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    // Owner handlers, called by the default bodies of the events.
    std::function<void()> OnOpen;
    std::function<void(Graphics& g)> OnPaint;
    std::function<bool(int x, int y)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseDrag;
    std::function<void(int x, int y)> OnMouseUp;
    std::function<void(int x, int y)> OnMouseMove;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseExit;
    std::function<void(int x, int y)> OnDoubleClick;
    std::function<bool(int x, int y, int deltaX, int deltaY)> OnMouseWheel;
    std::function<bool(const QString& key)> OnKeyDown;
    std::function<void()> OnGotFocus;
    std::function<void()> OnLostFocus;

    // Raises Open unless it was raised already.
    void RaiseOpen();
    bool IsOpen() const { return opened_; }

    // Redraws soon. eraseBackground is kept for callers' sake: the buffer is
    // always cleared before Paint.
    void Refresh(bool eraseBackground = true);
    void RefreshRect(int x, int y, int width, int height, bool eraseBackground = true);
    void Invalidate(bool eraseBackground = true);
    // Redraws at once.
    void UpdateNow();

    // A picture drawn at (0, 0) under whatever Paint draws; nullptr for none.
    PicturePtr Backdrop() const { return backdrop_; }
    void SetBackdrop(PicturePtr picture);

    // Keyboard focus: a canvas takes focus only with AcceptFocus set.
    bool AcceptFocus() const { return acceptFocus_; }
    void SetAcceptFocus(bool accept);

    int Width() const { return width(); }
    int Height() const { return height(); }
    bool Enabled() const { return isEnabled(); }

    // During MouseDown: whether the press asks for a contextual menu (right
    // button, or the left one with Control held).
    bool IsContextualClick() const { return contextualClick_; }
    // The modifiers of the event being handled.
    Qt::KeyboardModifiers Modifiers() const { return modifiers_; }
    // True between a taken MouseDown and its MouseUp.
    bool IsDragging() const { return dragging_; }

    // What the last paint drew (the buffer, with alpha); for tests and for
    // callers that copy a canvas's look.
    QImage LastPaint() const { return buffer_; }

protected:
    virtual void Open();
    virtual void Paint(Graphics& g);
    virtual bool MouseDown(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseUp(int x, int y);
    virtual void MouseMove(int x, int y);
    virtual void MouseEnter();
    virtual void MouseExit();
    virtual void DoubleClick(int x, int y);
    virtual bool MouseWheel(int x, int y, int deltaX, int deltaY);
    virtual bool KeyDown(const QString& key);
    virtual void GotFocus();
    virtual void LostFocus();

    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // Runs an event body; an escaping exception is reported, not thrown on.
    template <class F> void Guard(F&& body);

    QImage buffer_;
    PicturePtr backdrop_;
    bool opened_ = false;
    bool acceptFocus_ = false;
    bool dragging_ = false;
    bool contextualClick_ = false;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    Qt::KeyboardModifiers modifiers_;
    double wheelRemainderX_ = 0;
    double wheelRemainderY_ = 0;
};
