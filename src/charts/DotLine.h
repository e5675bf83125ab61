#pragma once
// Straight lines at any angle drawn as an on/off pattern: every "1" of the
// pattern is a drawn one-pixel step, every other character a gap ("1100": two
// drawn, two blank...). Steps are counted from the start point, which is never
// drawn itself; every call starts the pattern afresh. Drawing uses the colour
// and pen that the caller set on g.
//
// The parsed pattern lives in each call, so calls from several cooperative
// fibers (a report rendering beside the screen's chart) never disturb each
// other.

#include <QString>
#include <QVector>

class Graphics;

namespace DotLine {

// Draws the patterned line from (x1, y1) towards (x2, y2). An empty pattern,
// a pattern without "1" or a line whose ends coincide draw nothing.
void DotLine(Graphics* g, int x1, int y1, int x2, int y2, const QString& pattern);

// The runs of "1" in a pattern as 1-based (first, last) positions, in order:
// "1100" gives 1, 2; "1011" gives 1, 1, 3, 4.
QVector<int> SetPattern(const QString& pattern);

} // namespace DotLine
