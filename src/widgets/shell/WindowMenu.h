#pragma once
// The Window menu: one item per open window built on WindowMenuWindow, the window
// commands (zoom, minimise, bring all to front, gather, next window), and the
// base window class that puts its windows into the menu.

#include "runtime/AppContext.h"
#include "widgets/base/MenuItem.h"
#include "widgets/base/Window.h"

#include <QPointer>
#include <QRect>

class QWidget;

// An item standing for one window; it removes itself once its window is gone.
class WindowMenuItem : public MenuItem {
    Q_OBJECT
public:
    // Appends itself to the Window menu when given a window.
    explicit WindowMenuItem(Window* window);
    void ShowWindow();
    Window* GetWindow() const { return mWindow.data(); }
    void EnableMenu() override;
    bool ActionEvent() override;

private:
    QPointer<Window> mWindow;
    bool hadWindow_ = false;
};

namespace WindowMenuManager {

using ScreenInfo = AppContext::Screen;
// The screens, main screen first: the application context's, else the display's.
QList<ScreenInfo> Screens();

void Add(Window* window);
void Zoom(Window* window);
void Minimize(Window* window);
void BringAllToFront();
int FindBestScreen(Window* window);
void GatherWindows();
void NextWindow();

} // namespace WindowMenuManager

// The base of the application's ordinary windows.
class WindowMenuWindow : public Window {
    Q_OBJECT
public:
    explicit WindowMenuWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

    bool IsZoomed = false;
    int OldWidth = 0;
    int OldHeight = 0;
    int OldLeft = 0;
    int OldTop = 0;
    bool IgnoreFromWindowMenu = false;
    int TopPlix() const;

    // Animated resize by a size change keeping the corner or edge the anchor names
    // (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right; 4 top, 5 left,
    // 6 bottom, 7 right edge). Never blocks; instant without a real display.
    virtual void SmoothResize(int widthChange, int heightChange, int anchor);
    virtual void SmoothMovementPlix(int newTop, int newLeft, int newWidth, int newHeight);

    // Nudges a control's top, height and font size by its class.
    static void ProcessControl(QWidget* control);

    // The content frame SmoothResize ends at, for an anchor (pure arithmetic).
    static QRect SmoothResizeTarget(const QRect& frame, int newWidth, int newHeight, int anchor);

protected:
    void RaiseOpen() override;
    void RaiseEnableMenuItems() override;
};

namespace WindowMenuManager {
// Binds "WindowMinimize", "WindowZoom" and "WindowNextWindow" to the Window
// menu's handlers, as every window of the program does.
void AddWindowMenuHandlers(WindowMenuWindow* window);
} // namespace WindowMenuManager
