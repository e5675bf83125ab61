/*
 * Handles the keyboard inside a list: it moves a current column with Left and Right, opens a
 * cell's options menu, draws the focus frame and tells a screen reader which cell has the
 * keyboard. The current column and the last announced cell are kept as dynamic properties on the
 * list itself, so they live and die with it. A move stores the column, scrolls to it, places the
 * frame and then announces the cell, in that order.
 */
#include "widgets/accessibility/ListKeys.h"

#include "widgets/accessibility/FocusMark.h"
#include "widgets/accessibility/ListAccessible.h"
#include "widgets/base/ListBox.h"
#include "widgets/lists/MegaListbox.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QScrollBar>

namespace {

const char* const kCurrentColumnProperty = "qvCurrentColumn";
const char* const kAnnouncedProperty = "qvAnnouncedCell";

// Lists whose cells the keyboard walks: several columns, no tree (a tree's
// Left and Right close and open its rows).
bool WalksCells(const ListBox* list) {
    return list->ColumnCount() > 1 && !list->Hierarchical();
}

// The next column from `from` in the direction `step` that is shown (a
// column of no width is not), or -1.
int NextShownColumn(const ListBox* list, int from, int step) {
    // With widths 80, 0 and 60, a step of 1 from column 0 gives 2, and another step gives -1.
    for (int c = from + step; c >= 0 && c < list->ColumnCount(); c += step) {
        if (list->WidthActual(c) > 0) {
            return c;
        }
    }
    return -1;
}

// Scrolls the list across until the column is in view.
void ScrollToColumn(ListBox* list, int column) {
    const int left = list->ColumnContentLeft(column);
    const int right = left + list->WidthActual(column);
    const int shown = list->viewport()->width();
    const int x = list->ScrollPositionX();
    if (left < x) {
        list->SetScrollPositionX(left);
    } else if (right > x + shown) {
        // Brings the right edge into view, but never pushes the left edge out. With 300 pixels
        // shown, a column from 250 to 400 scrolls to 100; one from 250 to 650 is too wide to fit
        // and scrolls to 250.
        list->SetScrollPositionX(std::min(left, right - shown));
    }
}

// Space, Alt+Down and F4: the keys that open a stock combo box's list.
bool OpensMenu(const QKeyEvent* key) {
    // The keypad flag only says where the key sits, so it is dropped before the modifiers are
    // compared.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (mods == Qt::NoModifier && (key->key() == Qt::Key_Space || key->key() == Qt::Key_F4)) ||
           (mods == Qt::AltModifier && key->key() == Qt::Key_Down);
}

bool RowHasBox(const ListBox* list, int row) {
    for (int c = 0; c < list->ColumnCount(); ++c) {
        if (list->EffectiveCellType(row, c) == ListBox::TypeCheckBox) {
            return true;
        }
    }
    return false;
}

// The options menu a key opens in the current row, or -1 for none.
int MenuColumnForKey(const MegaListbox* list, int row, const QKeyEvent* key) {
    const int current = ListKeys::CurrentColumn(list);
    if (list->ColumnOptions(current)) {
        return current;
    }
    // In a row with a check box, Space is not taken for a menu in another column; F4 and Alt+Down
    // still open it.
    if (key->key() == Qt::Key_Space && RowHasBox(list, row)) {
        return -1;
    }
    return list->FirstOptionsColumn();
}

bool MenuKey(ListBox* list, const QKeyEvent* key) {
    auto* mega = qobject_cast<MegaListbox*>(list);
    const int row = list->ListIndex();
    // With a cell active, no current row or no options column, the key is left to others.
    if (!mega || !OpensMenu(key) || list->ActiveCell() || row < 0 || mega->FirstOptionsColumn() < 0) {
        return false;
    }
    const int column = MenuColumnForKey(mega, row, key);
    return column >= 0 && ListKeys::OpenCellMenu(list, row, column);
}

} // namespace

namespace ListKeys {

int CurrentColumn(const ListBox* list) {
    if (!list || !WalksCells(list)) {
        return 0;
    }
    const QVariant v = list->property(kCurrentColumnProperty);
    // The stored column may be out of range if the list has since lost columns: a stored 5 in a
    // list of three gives 2.
    return v.isValid() ? qBound(0, v.toInt(), list->ColumnCount() - 1) : 0;
}

void SetCurrentColumn(ListBox* list, int column) {
    list->setProperty(kCurrentColumnProperty, qBound(0, column, std::max(0, list->ColumnCount() - 1)));
    // Scrolling comes first because the frame is placed from the cell's position after it.
    ScrollToColumn(list, CurrentColumn(list));
    ShowMark(list);
    AnnounceCurrent(list);
}

bool KeyPressed(ListBox* list, const QKeyEvent* key) {
    if (MenuKey(list, key)) {
        return true;
    }
    if ((key->key() != Qt::Key_Left && key->key() != Qt::Key_Right) || key->modifiers() != Qt::NoModifier ||
        !WalksCells(list) || list->ActiveCell() || list->ListIndex() < 0) {
        return false;
    }
    const int next = NextShownColumn(list, CurrentColumn(list), key->key() == Qt::Key_Left ? -1 : 1);
    if (next >= 0) {
        SetCurrentColumn(list, next);
    }
    // The key counts as used even at the last shown column, where nothing moves.
    return true;
}

bool OpenCellMenu(ListBox* list, int row, int column) {
    auto* mega = qobject_cast<MegaListbox*>(list);
    if (!mega || row < 0 || row >= list->ListCount() || !mega->ColumnOptions(column) || !list->isEnabled()) {
        return false;
    }
    // Makes the cell current before its menu opens, so that frame and announcement are already on
    // it.
    if (WalksCells(list) && CurrentColumn(list) != column) {
        SetCurrentColumn(list, column);
    }
    return mega->OpenOptionsMenu(row, column);
}

void ShowMark(ListBox* list) {
    QWidget* viewport = list->viewport();
    if (!list->hasFocus()) {
        FocusMark::Place(viewport, QRect());
        return;
    }
    const int row = list->ListIndex();
    QRect shown = viewport->rect();
    // Leaves out the heading, so the frame never covers it.
    shown.setTop(list->HeaderHeight());
    if (row < 0) {
        // No current row: the keyboard is on the list as a whole.
        FocusMark::Place(viewport, shown.adjusted(1, 1, -1, -1));
        return;
    }
    // The property is unset until a column is first chosen, so a list used only by rows shows no
    // cell frame.
    if (!WalksCells(list) || !list->property(kCurrentColumnProperty).isValid()) {
        // The row's highlight shows where the keyboard is.
        FocusMark::Place(viewport, QRect());
        return;
    }
    // CellRect is in the list's coordinates, the frame in the viewport's. A cell scrolled out of
    // view leaves an empty rectangle, which hides the frame.
    const QRect cell = list->CellRect(row, CurrentColumn(list)).translated(-viewport->pos());
    FocusMark::Place(viewport, cell.intersected(shown).adjusted(1, 1, -1, -1));
}

void AnnounceCurrent(ListBox* list) {
    const int row = list->ListIndex();
    if (!QAccessible::isActive() || !list->hasFocus() || row < 0) {
        return;
    }
    // Column is x and row is y, so ChildIndex below takes them in reverse.
    const QPoint cell(CurrentColumn(list), row);
    const QVariant announced = list->property(kAnnouncedProperty);
    if (announced.isValid() && announced.toPoint() == cell) {
        return;
    }
    auto* table = dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(list));
    if (!table) {
        return;
    }
    // Stored only once the list's interface is found, so a failed attempt can be repeated later.
    list->setProperty(kAnnouncedProperty, cell);
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(table->ChildIndex(cell.y(), cell.x()));
    QAccessible::updateAccessibility(&focus);
}

void Forget(ListBox* list) {
    // An invalid value removes the property, so the next AnnounceCurrent speaks even if the cell
    // is the same.
    list->setProperty(kAnnouncedProperty, QVariant());
}

} // namespace ListKeys
