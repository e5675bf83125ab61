#pragma once
// Colours the desktop chooses for the program.

#include <QColor>

namespace SystemColors {
// The background of a selection in a focused list, opaque.
QColor SelectedBackground();
} // namespace SystemColors
