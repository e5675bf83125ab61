#pragma once
// Column widths of a list as the program writes them: a text of entries
// separated by commas (or blanks), one per column, each either a width in
// pixels ("173"), a share of the list's width ("50%") or a part of what the
// fixed and percentage columns leave over ("*", "2*"). Columns without an entry
// take "*". "100%" gives one column the whole width; "173,50,*" two fixed
// columns and a third that takes the rest.

#include <QList>
#include <QString>

namespace ListBoxColumns {

struct Entry {
    enum Kind { Pixels, Percent, Star };
    Kind kind = Star;
    double value = 1; // pixels, percent, or the star weight
};

// Parses one entry; a text that is none of the forms counts as "*".
Entry ParseEntry(const QString& text);
// Parses a whole widths text.
QList<Entry> Parse(const QString& text);
// The actual widths of columnCount columns in a list whose columns may take
// available pixels. Fractions are dropped; a star column gets what is left,
// shared by weight (0 when nothing is left); the last star column takes the
// pixels that rounding would lose.
QList<int> ActualWidths(const QString& text, int columnCount, int available);
// The widths shared out so that a column narrower than its content needs
// takes room from columns wider than theirs, as far as their room goes: the
// total stays the same, a column gives only what it has beyond its own need
// (in proportion to that room), and a column that is cut gets what it lacks
// (in proportion, where the room is short). A hidden (zero-wide) column stays
// hidden. needs has one entry per width.
QList<int> Shared(const QList<int>& widths, const QList<int>& needs);
// The same with a floor per column, no more than its need, that it keeps
// before any other column keeps more than its own floor: a column under its
// floor takes first what others have beyond their needs, then what they have
// beyond their floors, and where that is not enough it is widened to its
// floor all the same (the total then grows). A zero-wide column of floor 0
// stays hidden; one with a floor is shown.
QList<int> Shared(const QList<int>& widths, const QList<int>& needs, const QList<int>& floors);
// A width kept to a minimum and, when maximum is 1 or more, a maximum (the
// minimum wins where the two disagree).
int Clamped(int width, int minimum, int maximum);
// The widths text with the entry of one column replaced by a pixel width
// (entries up to that column are filled with "*" where missing).
QString WithPixelWidth(const QString& text, int column, int width);

} // namespace ListBoxColumns
