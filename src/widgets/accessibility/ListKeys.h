#pragma once
// The keyboard in a list of several columns, as in a stock table: Left and
// Right move the current cell along the current row (the row stays the one
// Up and Down choose), a dotted frame marks that cell while the list has the
// keyboard, and a screen reader is told of each new current cell once. A
// focused list without a current row frames its rows, so that the keyboard
// is always seen. A cell with an options menu (a MegaListbox column's
// options) opens it with Space, Alt+Down or F4, as a stock combo box does;
// Alt+Down and F4 on a cell without one open the row's first options cell,
// and so does Space where the row has no box for it to tick. DrawnKeys's
// filter calls these for every ListBox.

class ListBox;
class QKeyEvent;

namespace ListKeys {
// The current cell's column (0 before any move, and in a list of one column).
int CurrentColumn(const ListBox* list);
// Moves the current cell to column (kept within the list's columns).
void SetCurrentColumn(ListBox* list, int column);
// Left and Right in a table that is no tree, and the keys that open a cell's
// options menu; true when the key was taken.
bool KeyPressed(ListBox* list, const QKeyEvent* key);
// Opens the options menu of the cell (the current cell moved there first),
// as its keys do; false for a cell without options.
bool OpenCellMenu(ListBox* list, int row, int column);
// Places or hides the frame for the list's focus and current cell.
void ShowMark(ListBox* list);
// Tells a screen reader of the current cell, unless it was told of that very
// cell last; focus leaving the list forgets it.
void AnnounceCurrent(ListBox* list);
void Forget(ListBox* list);
} // namespace ListKeys
