#pragma once
// Drawing routines shared by the drawn controls and windows: a vertical colour
// band painted line by line, and a picture reduced to fit a box while keeping
// its proportions.

#include "runtime/Picture.h"

#include <QtGlobal>

namespace mGraphics {

// Horizontal lines from (x1, y) to (x2, y) for every row y from top to
// top + height inclusive, blending from startColor on the first row to
// endColor on the last (colours 0xRRGGBB). A negative height draws nothing;
// height 0 draws the one row in startColor. The ForeColor of g is left at the
// last line's colour.
void gradient(Graphics& g, int x1, int x2, int top, int height, quint32 startColor, quint32 endColor);
// The same across the whole width of g (lines from -1 to Width + 5).
void gradient(Graphics& g, int top, int height, quint32 startColor, quint32 endColor);

// The colour of row d (0 to height) of a band; height 0 gives startColor.
quint32 GradientColor(int d, int height, quint32 startColor, quint32 endColor);

// The picture reduced to fit maxWidth x maxHeight (a limit of 0 or below sets
// no limit on that side) with its proportions kept; neither side drops below
// 1. A picture that already fits comes back as the same object (never
// enlarged). nullptr for no picture, for limits (0, 0), or when the smaller
// picture cannot be made.
PicturePtr ScaleAspectRatio(const PicturePtr& pic, int maxWidth, int maxHeight);

} // namespace mGraphics
