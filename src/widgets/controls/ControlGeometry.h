#pragma once
// Moving and resizing a window's controls from a bar or splitter, so that the
// window's edge locks keep the new place on the next resize of the window.

#include <QRect>
#include <QWidget>

namespace ControlGeometry {

// Gives the control the rectangle (in its parent's coordinates); when the
// control sits in a Window's content, the window's placement follows. Sizes
// below 0 become 0.
void SetBounds(QWidget* control, int left, int top, int width, int height);
// The controls that share the control's parent, in the parent's order, the
// control itself left out.
QList<QWidget*> Siblings(const QWidget* control);
// Width and height of the area the control's window gives its controls (the
// content of a Window, else the top-level widget).
QSize WindowSize(const QWidget* control);

} // namespace ControlGeometry
