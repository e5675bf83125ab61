#include "widgets/accessibility/ListKeys.h"

#include "widgets/accessibility/FocusMark.h"
#include "widgets/accessibility/ListAccessible.h"
#include "widgets/base/ListBox.h"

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
        list->SetScrollPositionX(std::min(left, right - shown));
    }
}

} // namespace

namespace ListKeys {

int CurrentColumn(const ListBox* list) {
    if (!list || !WalksCells(list)) {
        return 0;
    }
    const QVariant v = list->property(kCurrentColumnProperty);
    return v.isValid() ? qBound(0, v.toInt(), list->ColumnCount() - 1) : 0;
}

void SetCurrentColumn(ListBox* list, int column) {
    list->setProperty(kCurrentColumnProperty, qBound(0, column, std::max(0, list->ColumnCount() - 1)));
    ScrollToColumn(list, CurrentColumn(list));
    ShowMark(list);
    AnnounceCurrent(list);
}

bool KeyPressed(ListBox* list, const QKeyEvent* key) {
    if ((key->key() != Qt::Key_Left && key->key() != Qt::Key_Right) || key->modifiers() != Qt::NoModifier ||
        !WalksCells(list) || list->ActiveCell() || list->ListIndex() < 0) {
        return false;
    }
    const int next = NextShownColumn(list, CurrentColumn(list), key->key() == Qt::Key_Left ? -1 : 1);
    if (next >= 0) {
        SetCurrentColumn(list, next);
    }
    return true;
}

void ShowMark(ListBox* list) {
    QWidget* viewport = list->viewport();
    if (!list->hasFocus()) {
        FocusMark::Place(viewport, QRect());
        return;
    }
    const int row = list->ListIndex();
    QRect shown = viewport->rect();
    shown.setTop(list->HeaderHeight());
    if (row < 0) {
        // No current row: the keyboard is on the list as a whole.
        FocusMark::Place(viewport, shown.adjusted(1, 1, -1, -1));
        return;
    }
    if (!WalksCells(list) || !list->property(kCurrentColumnProperty).isValid()) {
        // The row's highlight shows where the keyboard is.
        FocusMark::Place(viewport, QRect());
        return;
    }
    const QRect cell = list->CellRect(row, CurrentColumn(list)).translated(-viewport->pos());
    FocusMark::Place(viewport, cell.intersected(shown).adjusted(1, 1, -1, -1));
}

void AnnounceCurrent(ListBox* list) {
    const int row = list->ListIndex();
    if (!QAccessible::isActive() || !list->hasFocus() || row < 0) {
        return;
    }
    const QPoint cell(CurrentColumn(list), row);
    const QVariant announced = list->property(kAnnouncedProperty);
    if (announced.isValid() && announced.toPoint() == cell) {
        return;
    }
    auto* table = dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(list));
    if (!table) {
        return;
    }
    list->setProperty(kAnnouncedProperty, cell);
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(table->ChildIndex(cell.y(), cell.x()));
    QAccessible::updateAccessibility(&focus);
}

void Forget(ListBox* list) {
    list->setProperty(kAnnouncedProperty, QVariant());
}

} // namespace ListKeys
