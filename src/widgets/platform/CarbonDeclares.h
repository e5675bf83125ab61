#pragma once
// Window utilities and system-version tests: the minimise button of a window,
// the anchored resize, the colour of a selected item's background, and the two
// system tests the start-up code asks.

#include <QColor>
#include <QtGlobal>
#include <optional>

class Window;

namespace CarbonDeclares {

// Shows (true) or hides the window's minimise button. A nullptr window raises
// NilObjectException.
void SetWindowCollapseWidget(Window* window, bool show);

// Resizes the window's content to newWidth x newHeight keeping in place what
// the anchor names: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
// corner; 4 top, 5 left, 6 bottom, 7 right edge (the window grows by half the
// change on each side along that edge, the half cut to a whole pixel). Any
// other anchor keeps the top-left corner. Animated on a real display (the
// caller never waits); at once otherwise. A nullptr window raises
// NilObjectException.
void SmoothResize(Window* window, int newWidth, int newHeight, int anchor);

// The theme's background colour of a selected item (opaque).
QColor SelectedBkgColor();

// The system version in the form 0xMMmb (0x1049 for 10.4.11). This system
// answers as a current one does, unless the application context names
// another version (runtime/AppContext.h).
quint32 SystemVersion();
// True from 10.4 on.
bool IsTiger();
// True from 10.5 on.
bool IsLeopard();

} // namespace CarbonDeclares
