#pragma once
// The one table from the font names the program uses ("System", "SmallSystem",
// "Arial", "Helvetica", "Lucida Grande", "Geneva", "Monaco"...) to the faces
// installed here, and the fonts made from it. Every text the drawing layer
// measures or draws goes through it, so layouts come out the same on every
// machine that has the program's fonts (DejaVu and Liberation).
//
// Sizes are pixels (points at 72 dpi). Size 0 is the name's standard size:
// 13 for "System", 11 for "SmallSystem", 12 for every other name.

#include <QFont>
#include <QString>

namespace FontTable {

// The installed family for a font name (compared without regard to case). A
// name the table does not know is used as it stands when such a family is
// installed, else it falls back to the system face.
QString Family(const QString& name);
// The standard size of a name, for size 0.
int StandardSize(const QString& name);
// The size actually used: the standard size for 0 or less, else size.
double EffectiveSize(const QString& name, double size);
// A font for the name and size (pixel-sized, hinting off).
QFont MakeFont(const QString& name, double size, bool bold = false, bool italic = false, bool underline = false);

} // namespace FontTable
