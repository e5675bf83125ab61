#pragma once
// The arithmetic of a list's rows, columns, Tab order and in-cell buttons,
// kept apart from the widget so that it can be checked on its own.

#include <QList>
#include <QString>
#include <functional>

namespace MegaListboxGeometry {

// The heading height that row arithmetic assumes.
constexpr int kHeadingHeight = 21;

// The row at a y of the control: (y − heading) ÷ row height, truncated toward
// zero, plus the first visible row; not compared with the row count.
int RowFromY(int y, bool hasHeading, int rowHeight, int scrollPosition);

// A column's left edge in content pixels; 0 outside 0 … count − 1.
int ColumnLeft(const QList<int>& widths, int column);
// The column whose span holds the content x, or -1 beyond the last one.
int ColumnAt(const QList<int>& widths, int contentX);
// The first column whose left half (or right half) strictly holds x, or -1.
int WithinColumn(const QList<int>& widths, int x, bool leftHalf);

// Tab order between editable cells.
struct CellIndex {
    int row = -1;
    int column = -1;
    bool Valid() const { return row >= 0 && column >= 0; }
};
// The next editable cell after (row, column) in reading order, or with backward
// the one before it. With row -1 (nothing edited) the search starts at the first
// cell, (0, 0), or going backward at the last cell of the last row; both count.
CellIndex NextTabCell(int row, int column, bool backward, int rowCount, int columnCount,
                      const std::function<bool(int, int)>& editable);

// In-cell buttons of one row, right to left from the cell's right edge: each is
// its caption's width + 16 wide and leaves a gap of 5 pixels to its right. A
// caption "*nobutton*" takes no room.
constexpr int kButtonHeight = 16;
constexpr int kButtonPadding = 16;
constexpr int kButtonGap = 5;
struct ButtonSlot {
    int index = -1; // in the list's buttons
    int left = 0;   // in the cell
    int width = 0;
    QString caption;
};
bool IsNoButton(const QString& caption);
int ButtonWidth(double captionWidth);
QList<ButtonSlot> LayoutButtons(const QStringList& captions, int cellWidth,
                                const std::function<double(const QString&)>& measure);
// The button slot holding the cell x, or nullptr.
const ButtonSlot* ButtonAt(const QList<ButtonSlot>& slots, int x);

} // namespace MegaListboxGeometry
