#pragma once
// The base of the canvas controls that paint their whole surface in one Paint
// event. It reports a size change since the last paint (BufferSizeChanged,
// raised within the paint, before Paint), lets a window switch painting off
// (CV_NoUpdate) and offers Redraw, a repaint that never erases first.
//
// Two painting modes are fixed when the control is made: unbuffered (Paint
// draws straight into the control's graphics) on every current system, and
// buffered (Paint draws into an off-screen 32-bit picture kept between paints,
// then copied to the control) only when the system reports a version number
// below 0x1000. The version is the platform layer's (CarbonDeclares::
// SystemVersion); one that could not be had (0) leaves the canvas unbuffered,
// as does this platform, which answers as a current system.

#include "runtime/Picture.h"
#include "widgets/base/Canvas.h"

#include <functional>

class DoubleBufferCanvas : public Canvas {
    Q_OBJECT
public:
    explicit DoubleBufferCanvas(QWidget* parent = nullptr);
    ~DoubleBufferCanvas() override;

    // When true a paint does nothing at all: no drawing, no event, no size check.
    bool CV_NoUpdate = false;
    // Kept for the layouts; the buffered mode switches it off.
    bool EraseBackground = true;

    // Asks for a repaint without erasing the background first.
    void Redraw();

    bool IsDoubleBuffered() const { return mDoubleBuffer; }

    // Owner handlers of the two size events.
    std::function<void()> OnAboutToUpdateBufferSize;
    std::function<void()> OnBufferSizeChanged;

protected:
    // Buffered mode only: fill the picture with the standard fill colour before
    // each Paint.
    bool eraseBuffer = false;

    // Just before the off-screen picture is made or remade (buffered mode).
    virtual void AboutToUpdateBufferSize();
    // A paint found the control's size changed; raised before Paint.
    virtual void BufferSizeChanged();

    void paintEvent(QPaintEvent* e) override;

private:
    void CheckBackBuffer();

    PicturePtr mBackBuffer;
    bool mDoubleBuffer = false;
    int lastWidth = 0;
    int lastHeight = 0;
};
