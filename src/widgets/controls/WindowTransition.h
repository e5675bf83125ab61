#pragma once
// Window effects. WindowTransition is an invisible control that plays a
// transition on a window while its owner changes the window's content: the
// window's present look is kept, ChangeApearance is raised (the owner switches
// pages there), the window is redrawn, and the kept look then fades into the
// new content over the given time. The call never waits for the animation;
// without a real display nothing is animated.
//
// SmoothWindow is the window base whose size changes are animated
// (SmoothResize, inherited from WindowMenuWindow).

#include "widgets/shell/WindowMenu.h"

#include <QByteArray>
#include <QWidget>
#include <functional>

class WindowTransition : public QWidget {
    Q_OBJECT
public:
    // The transitions the program uses: the flip, to the left or the right.
    static constexpr int kTransitionFlip = 9;
    static constexpr int kOptionLeft = 1;
    static constexpr int kOptionRight = 2;

    explicit WindowTransition(QWidget* parent = nullptr);

    // Runs the transition on w (type and option choose the look; an unknown
    // one fades). Returns at once; ChangeApearance has been raised and w
    // redrawn by then.
    void TransitionWindow(Window* w, double seconds, int type, int option);

    std::function<void()> OnChangeApearance;

protected:
    virtual void ChangeApearance();
};

class SmoothWindow : public WindowMenuWindow {
    Q_OBJECT
public:
    explicit SmoothWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

    // Eight bytes: top, left, bottom, right as signed 16-bit values in the
    // machine's byte order.
    static QByteArray MakeRect(int left, int top, int width, int height);
    // Gives the window its minimise button, or takes it away.
    void SetMinimizeButton(bool on);
};
