#pragma once
// The small dark floating panel: a window without a title bar whose whole area
// is a translucent black rounded rectangle with a grey header band and the
// title centred in white in it. Its labels and text controls are recoloured for
// the dark background when it opens, and the text controls are framed with a
// light line. The user moves it by dragging anywhere on its background (never
// above the top of the main screen's free area), and it fades out when it
// closes.
//
// Subclasses do their opening work in Open, which runs after the panel's own
// set-up; the menu item "FileClose" closes the panel. Closing is never
// refused: CancelClose belongs to the panel. The panel shows without taking
// the keyboard, unless the keyboard chose the command that opened it
// (Window::TakeKeyboardIfKeysChose); Ctrl+F6 from its owner gives it the
// keyboard. While it has
// the keyboard, the menu bar's shortcuts work in it (Ctrl+W closes it, Ctrl+Q
// quits) and Escape closes it.
//
// The look is one cached picture the size of the window with a grey mask (the
// body is opaque to 217/255). It is rebuilt when the size changed or a rebuild
// is forced (DoRefresh(true)); so a new Title shows after the next resize or
// forced refresh.

#include "runtime/Picture.h"
#include "widgets/platform/OSXWindow.h"

#include <QImage>

class WNDOSXFloatingWindow : public OSXWindow {
    Q_OBJECT
public:
    explicit WNDOSXFloatingWindow(QWidget* parent = nullptr);
    ~WNDOSXFloatingWindow() override;

    // Rebuilds the look (always when force), redraws, recomputes the shadow.
    void DoRefresh(bool force);
    // The handler of the menu item "FileClose": closes the panel; true.
    bool FileClose_Action();

    // The look as the window shows it (premultiplied alpha), for callers that
    // copy it.
    QImage BackgroundImage() const { return pic_; }

    // Height of the header band: 0 until the look is first built, then 20.
    int headerHeight = 0;

    static constexpr int kFadeMilliseconds = 300;

protected:
    // Raised for a click on the background that starts a drag (never for a
    // contextual click), in window coordinates.
    virtual void MouseDown(int x, int y) {
        Q_UNUSED(x);
        Q_UNUSED(y);
    }

    // Where the last drag was grabbed, in window coordinates.
    int DownX = 0;
    int DownY = 0;

    void RaiseOpen() override;
    bool CancelClose(bool appQuitting) final;

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void RecolourControls();
    void redrawBackground(bool force);
    void DrawTextFrames(Graphics& g);
    void MouseDrag(int x, int y);

    PicturePtr p_;
    QImage pic_;
    bool dragging_ = false;
};
