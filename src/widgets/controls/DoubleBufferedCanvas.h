#pragma once
// A canvas whose subclass or owner draws in Paint and which repaints only when
// asked through Redraw: Refresh does nothing, and there is no drawing surface
// outside Paint (Graphics answers nullptr). Buffering through an off-screen
// picture is decided as for every DoubleBufferCanvas.

#include "widgets/controls/DoubleBufferCanvas.h"

class DoubleBufferedCanvas : public DoubleBufferCanvas {
    Q_OBJECT
public:
    explicit DoubleBufferedCanvas(QWidget* parent = nullptr) : DoubleBufferCanvas(parent) {}

    // Switched off: Redraw is the way to ask for a repaint.
    void Refresh(bool eraseBackground = true) { Q_UNUSED(eraseBackground); }
    // No graphics outside Paint.
    ::Graphics* Graphics() const { return nullptr; }
};
