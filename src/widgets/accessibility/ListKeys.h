#pragma once
// The keyboard in a list of several columns, as in a stock table: Left and
// Right move the current cell along the current row (the row stays the one
// Up and Down choose), a dotted frame marks that cell while the list has the
// keyboard, and a screen reader is told of each new current cell once. A
// focused list without a current row frames its rows, so that the keyboard
// is always seen. DrawnKeys's filter calls these for every ListBox.

class ListBox;
class QKeyEvent;

namespace ListKeys {
// The current cell's column (0 before any move, and in a list of one column).
int CurrentColumn(const ListBox* list);
// Moves the current cell to column (kept within the list's columns).
void SetCurrentColumn(ListBox* list, int column);
// Left and Right in a table that is no tree; true when the key was taken.
bool KeyPressed(ListBox* list, const QKeyEvent* key);
// Places or hides the frame for the list's focus and current cell.
void ShowMark(ListBox* list);
// Tells a screen reader of the current cell, unless it was told of that very
// cell last; focus leaving the list forgets it.
void AnnounceCurrent(ListBox* list);
void Forget(ListBox* list);
} // namespace ListKeys
