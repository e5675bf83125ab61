#include "widgets/accessibility/ListAccessible.h"

#include "runtime/Localization.h"
#include "widgets/accessibility/ListKeys.h"
#include "widgets/base/ListBox.h"
#include "widgets/controls/cListHeaders.h"
#include "widgets/lists/MegaListbox.h"

#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

//: What a screen reader adds to a list row that stands under a group heading
//: (%1, the heading's text).
QV_LOCALIZED(kInGroup, "ListAccessible", "Group: %1")

// Tells the screen reader of the new selection and, while the list has the
// keyboard, of the cell that has it (once for each move, however often the
// selection changes within it), and of a box the user ticks or clears. Connected when a client first asks about the
// list; it holds the list only, never the interface.
void ConnectSelectionEvents(ListBox* list) {
    QObject::connect(list, &ListBox::SelectionChangedSignal, list, [list] {
        ListKeys::ShowMark(list);
        if (!QAccessible::isActive()) {
            return;
        }
        QAccessibleEvent within(list, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&within);
        ListKeys::AnnounceCurrent(list);
    });
    // A box the user ticks is told, as a stock check box's is.
    QObject::connect(list, &ListBox::CellToggledSignal, list, [list](int row, int column) {
        if (!QAccessible::isActive()) {
            return;
        }
        auto* table = dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(list));
        QAccessibleInterface* cell = table ? table->child(table->ChildIndex(row, column)) : nullptr;
        if (!cell) {
            return;
        }
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(cell, changed);
        QAccessible::updateAccessibility(&event);
    });
    // A choice from a cell's options menu is told as the cell's new name and,
    // while the list has the keyboard, the cell is told again as the focus
    // goes back to it from the menu, so a reader speaks what it now shows.
    if (auto* mega = qobject_cast<MegaListbox*>(list)) {
        QObject::connect(mega, &MegaListbox::CellOptionChosenSignal, list, [list](int row, int column) {
            if (!QAccessible::isActive()) {
                return;
            }
            auto* table = dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(list));
            QAccessibleInterface* cell = table ? table->cellAt(row, column) : nullptr;
            if (!cell) {
                return;
            }
            QAccessibleEvent renamed(cell, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
            ListKeys::Forget(list);
            ListKeys::AnnounceCurrent(list);
        });
    }
}

// True when the list's first heading is shown over it: in its own heading, or
// in a heading row drawn above it.
bool HeadedByItsFirstColumn(const ListBox* list) {
    if (list->HasHeading()) {
        return true;
    }
    const QList<cListHeaders*> headings = list->window()->findChildren<cListHeaders*>();
    return std::any_of(headings.begin(), headings.end(),
                       [list](const cListHeaders* h) { return h->List() == list && h->isVisibleTo(list->window()); });
}

} // namespace

ListAccessible::ListAccessible(ListBox* list) : TableAccessible(list, QAccessible::List) {
    ConnectSelectionEvents(list);
}

ListBox* ListAccessible::List() const {
    return static_cast<ListBox*>(widget());
}

QAccessible::Role ListAccessible::role() const {
    if (List()->Hierarchical()) {
        return QAccessible::Tree;
    }
    return List()->ColumnCount() > 1 || List()->HasHeading() ? QAccessible::Table : QAccessible::List;
}

QAccessible::State ListAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.multiSelectable = List()->SelectionType() == ListBox::SelectionMultiple;
    s.extSelectable = s.multiSelectable;
    return s;
}

QString ListAccessible::text(QAccessible::Text t) const {
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && s.isEmpty()) {
        s = List()->toolTip();
    }
    if (t == QAccessible::Name && s.isEmpty() && HeadedByItsFirstColumn(List())) {
        // Named by the caption over it, as a field is by its label.
        s = Heading(0).trimmed();
    }
    return s;
}

int ListAccessible::Rows() const {
    return List()->ListCount();
}

int ListAccessible::Columns() const {
    return List()->ColumnCount();
}

bool ListAccessible::HeadingsShown() const {
    return List()->HasHeading();
}

QString ListAccessible::Heading(int column) const {
    return List()->SpokenHeadings.value(column, List()->Heading(column));
}

QString ListAccessible::CellText(int row, int column) const {
    ListBox* list = List();
    QString text = list->OnCellSpokenText ? list->OnCellSpokenText(row, column) : QString();
    if (text.isEmpty()) {
        text = list->Cell(row, column);
    }
    // A box drawn without a caption of its own is read by the text beside it
    // in its row (the keyword a report's box includes).
    if (text.trimmed().isEmpty() && list->EffectiveCellType(row, column) == ListBox::TypeCheckBox) {
        for (int c = 0; c < list->ColumnCount() && text.trimmed().isEmpty(); ++c) {
            if (c != column && list->EffectiveCellType(row, c) != ListBox::TypeCheckBox) {
                text = CellText(row, c);
            }
        }
    }
    // The badges drawn in a cell (a website's keyword count) are part of what it shows.
    if (auto* mega = dynamic_cast<MegaListbox*>(list); mega && column == mega->ButtonColumn) {
        for (const MegaListboxGeometry::ButtonSlot& slot : mega->ButtonSlots(row, mega->WidthActual(column))) {
            if (!slot.caption.trimmed().isEmpty()) {
                text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + slot.caption.trimmed();
            }
        }
    }
    return text;
}

QRect ListAccessible::CellRect(int row, int column) const {
    const ListBox* list = List();
    const QRect r = list->CellRect(row, column);
    // Rows scrolled out of the list, and those under its heading, are not shown.
    QRect shown = list->viewport()->geometry();
    shown.setTop(shown.top() + list->HeaderHeight());
    return r.intersects(shown) ? r.intersected(shown) : QRect();
}

bool ListAccessible::CellAtPoint(const QPoint& at, int* row, int* column) const {
    *row = List()->RowFromXY(at.x(), at.y());
    *column = List()->ColumnFromXY(at.x(), at.y());
    return *row >= 0 && *column >= 0;
}

bool ListAccessible::RowSelected(int row) const {
    return List()->Selected(row);
}

bool ListAccessible::RowSelectable(int row) const {
    return !List()->IsGroupHeading(row);
}

bool ListAccessible::SetRowSelected(int row, bool on) {
    if (row < 0 || row >= Rows() || (on && !RowSelectable(row))) {
        return false;
    }
    List()->SetSelected(row, on);
    return true;
}

int ListAccessible::CurrentRow() const {
    return List()->ListIndex();
}

int ListAccessible::CurrentColumn() const {
    return ListKeys::CurrentColumn(List());
}

QString ListAccessible::CellDescription(int row, int column) const {
    const QString own = List()->OnCellSpokenDescription ? List()->OnCellSpokenDescription(row, column) : QString();
    const int heading = List()->GroupHeadingOf(row);
    if (heading < 0) {
        return own;
    }
    const QString group = kInGroup().arg(CellText(heading, 0).trimmed());
    return own.isEmpty() ? group : group + QStringLiteral(", ") + own;
}

int ListAccessible::CellCheck(int row, int column) const {
    if (List()->EffectiveCellType(row, column) != ListBox::TypeCheckBox) {
        return -1;
    }
    switch (List()->CellState(row, column)) {
    case ListBox::CheckedStateChecked:
        return Qt::Checked;
    case ListBox::CheckedStateIndeterminate:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

void ListAccessible::ToggleCell(int row, int column) {
    ListBox* list = List();
    // As a click on the box: the state flips and CellAction is raised.
    list->SetCellState(row, column,
                       list->CellState(row, column) == ListBox::CheckedStateChecked ? ListBox::CheckedStateUnchecked
                                                                                    : ListBox::CheckedStateChecked);
    list->CellAction(row, column);
}

bool ListAccessible::CellHasMenu(int row, int column) const {
    const auto* mega = qobject_cast<const MegaListbox*>(List());
    return mega && row >= 0 && row < Rows() && mega->ColumnOptions(column) && mega->isEnabled();
}

void ListAccessible::ShowCellMenu(int row, int column) {
    // As the keys open it: the list takes the keyboard, on that row and cell.
    QTimer::singleShot(0, List(), [list = QPointer<ListBox>(List()), row, column] {
        if (!list || row >= list->ListCount()) {
            return;
        }
        list->setFocus(Qt::OtherFocusReason);
        if (list->ListIndex() != row) {
            list->SetListIndex(row);
        }
        ListKeys::OpenCellMenu(list, row, column);
    });
}

int ListAccessible::RowDepth(int row) const {
    return List()->RowDepth(row);
}

bool ListAccessible::RowExpandable(int row) const {
    return List()->Hierarchical() && List()->RowIsFolder(row);
}

bool ListAccessible::RowExpanded(int row) const {
    return List()->Expanded(row);
}
