#pragma once
// The look of the results table, given through the list's two paint events:
// pale blue bands for the group rows and a stripe down the left of their
// result rows, pill badges for the number columns (green for a gain, red for
// a loss, grey otherwise), a go-to arrow at the right end of found-URL and
// keyword cells, thin column lines, an own highlight for a multiple selection
// and what an empty table says (ResultsTable::EmptyText: "No Rank Data Found",
// "Sorting…" while a sorted column's rows are read). Where the group rows name no
// engine and no column shows it, each result row starts with a tag naming its
// engine: its whole name where the cell leaves room for its text, else the
// part of the name that tells it from the other engines.
//
// Reads only the list (headings, cell tags, texts, offsets, selection) and the
// go-to pictures; keeps nothing between paints. Main thread, inside the list's
// drawing.

#include <QString>
#include <QStringList>

class Graphics;
class ListBox;

namespace ResultsPainting {

constexpr quint32 kGroupBand = 0xCDDCF3;
constexpr quint32 kRowBackground = 0xE8EFFA;
constexpr quint32 kColumnLine = 0xD9D9D9;
constexpr quint32 kPillGrey = 0x4D4D4D;
constexpr quint32 kPillGreen = 0x66FF33;
constexpr quint32 kPillRed = 0xB82E00;
constexpr quint32 kEngineTag = 0x5B7BA8;
constexpr int kPillHeight = 16;
// The go-to arrow ends this far from the column's right edge.
constexpr int kArrowMargin = 10;

enum class Rule { Plain, GoTo, Number, SignedNumber };
// The text rule of a column by its heading (letter case ignored).
Rule RuleFor(const QString& heading);

// The list's CellBackgroundPaint: true only when the cell was finished here
// (the multiple-selection highlight).
bool CellBackgroundPaint(ListBox& list, Graphics& g, int row, int column);
// The list's CellTextPaint: true when the cell's text was drawn here.
bool CellTextPaint(ListBox& list, Graphics& g, int row, int column);
// The text a cell shows, which CellTextPaint draws and a screen reader reads
// alike: a group's title in its first cell and nothing in its others, "N/A"
// for a number not found, a change with its sign ("+1"; "-" for none), else
// the cell's own text.
QString ShownText(const ListBox& list, int row, int column);
// The list's OnCellWidthNeeded: the width the cell needs for CellTextPaint
// to paint it whole (its engine's whole name, its text, its go-to arrow or
// its pill); -1 where the list paints the text itself, 0 for a group row.
int CellWidthNeeded(ListBox& list, Graphics& g, int row, int column);
// The list's OnCellSpokenText: ShownText, after the engine's whole name where
// the cell paints its tag ("Bing UK, red shoes").
QString CellSpokenText(const ListBox& list, int row, int column);
// The list's OnCellSpokenDescription: what the bold of the website's own rows
// tells a sighted user, else empty.
QString CellSpokenDescription(const ListBox& list, int row, int column);

// The width of the go-to arrow (its click area is as wide).
int ArrowWidth();

// Gives each column of the list a minimum width that keeps its text readable
// (the start of an address beside a go-to arrow, a number's pill), the first
// column room for the widest of these engine tags too; and has the columns
// share the list's room, each needing its cells whole (CellWidthNeeded).
void KeepReadable(ListBox& list, const QStringList& tags);

} // namespace ResultsPainting
