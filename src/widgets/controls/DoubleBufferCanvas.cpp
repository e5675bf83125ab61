/*
 * Chooses the painting mode once in the constructor, then has every paint that is not switched off
 * compare sizes before it draws. Unbuffered, the base class raises Paint; buffered, Paint is
 * called here on the kept picture, which is then copied to the widget.
 */
#include "widgets/controls/DoubleBufferCanvas.h"

#include "runtime/Unhandled.h"
#include "widgets/platform/CarbonDeclares.h"

#include <QPainter>
#include <QPalette>

DoubleBufferCanvas::DoubleBufferCanvas(QWidget* parent) : Canvas(parent) {
    // The packed version (0x1049 for 10.4.9); 0 when the query failed.
    if (const quint32 version = CarbonDeclares::SystemVersion(); version != 0) {
        // 0x1049 is not below 0x1000 and stays unbuffered, while 0x0950 would be buffered.
        mDoubleBuffer = version < 0x1000;
    }
    if (mDoubleBuffer) {
        EraseBackground = false;
    }
}

DoubleBufferCanvas::~DoubleBufferCanvas() = default;

void DoubleBufferCanvas::Redraw() {
    Refresh(false);
}

void DoubleBufferCanvas::AboutToUpdateBufferSize() {
    if (OnAboutToUpdateBufferSize) {
        OnAboutToUpdateBufferSize();
    }
}

void DoubleBufferCanvas::BufferSizeChanged() {
    if (OnBufferSizeChanged) {
        OnBufferSizeChanged();
    }
}

void DoubleBufferCanvas::CheckBackBuffer() {
    const int w = Width();
    const int h = Height();
    if (mDoubleBuffer) {
        if (!mBackBuffer || mBackBuffer->Width() != w || mBackBuffer->Height() != h) {
            AboutToUpdateBufferSize();
            mBackBuffer = Picture::Create(qMax(1, w), qMax(1, h), 32);
            BufferSizeChanged();
        }
    } else if (w != lastWidth || h != lastHeight) {
        lastWidth = w;
        lastHeight = h;
        BufferSizeChanged();
    }
}

void DoubleBufferCanvas::paintEvent(QPaintEvent* e) {
    // The size records stay untouched, so a resize made meanwhile is reported by the first paint
    // after this is switched off.
    if (CV_NoUpdate) {
        return;
    }
    if (!mDoubleBuffer) {
        try {
            CheckBackBuffer();
        } catch (...) {
            // Exceptions must not pass into Qt's event loop. After a failing size handler the
            // control is still painted.
            Runtime::ReportUnhandled(std::current_exception());
        }
        Canvas::paintEvent(e); // raises Paint with the control's graphics
        return;
    }
    try {
        CheckBackBuffer();
        if (mBackBuffer) {
            Graphics* g = mBackBuffer->Graphics();
            if (eraseBuffer) {
                g->SetForeColor(palette().color(QPalette::Window));
                g->FillRect(0, 0, Width(), Height());
            }
            // The picture's graphics may still hold the colour of the erase or of an earlier
            // paint, so Paint is given black to start with.
            g->SetForeColor(quint32(0x000000));
            Paint(*g);
            QPainter p(this);
            p.drawImage(0, 0, mBackBuffer->Image());
        }
    } catch (...) {
        Runtime::ReportUnhandled(std::current_exception());
    }
}
