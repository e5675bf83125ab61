/*
 * Presents a control's rows to accessibility clients as registered cell objects that hold a place
 * and no content. TableAccessible turns child indexes into rows and columns and makes a cell on
 * first request, remembering its Qt id in made_. Each cell then finds its table again through the
 * control and asks it for text, state and actions, so answers follow the control's present rows.
 * Since a cell stands for a position and not for a record, the remembered ones are dropped when
 * the model changes.
 */
#include "widgets/accessibility/TableAccessible.h"

#include <QWidget>
#include <QWindow>

namespace {

// A heading (row -1) or a cell of a TableAccessible; it keeps only its place.
class TableCellAccessible : public QAccessibleInterface,
                            public QAccessibleTableCellInterface,
                            public QAccessibleActionInterface {
public:
    TableCellAccessible(QWidget* control, int row, int column) : control_(control), row_(row), column_(column) {}

    // Looked up anew on each call instead of stored, so a cell whose control has gone gets nullptr
    // here. Callers test isValid or the pointer before using it.
    TableAccessible* Table() const {
        return control_ ? dynamic_cast<TableAccessible*>(QAccessible::queryAccessibleInterface(control_)) : nullptr;
    }
    bool IsHeading() const { return row_ < 0; }

    // A cell can outlast its row: one made for row 9 turns invalid once the table has 5 rows. A
    // heading turns invalid when the headings are hidden.
    bool isValid() const override {
        const TableAccessible* t = Table();
        return t && column_ < t->Columns() && (IsHeading() ? t->HeadingsShown() : row_ < t->Rows());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return control_ ? control_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return Table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if ((t != QAccessible::Name && t != QAccessible::Description) || !isValid()) {
            return {};
        }
        const TableAccessible* table = Table();
        if (t == QAccessible::Description) {
            return IsHeading() ? QString() : table->CellDescription(row_, column_);
        }
        QString s = IsHeading() ? table->Heading(column_) : table->CellText(row_, column_);
        // The lists keep carriage returns between lines.
        s.replace(QChar('\r'), QChar('\n'));
        return s;
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // A heading reports no place on screen; CellRect is asked about cells only, and its answer
        // is moved from the control's coordinates to the screen's.
        const QRect r = IsHeading() ? QRect() : Table()->CellRect(row_, column_);
        return r.isEmpty() ? QRect() : QRect(control_->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override {
        if (IsHeading()) {
            return QAccessible::ColumnHeader;
        }
        // A row of a list or tree stays its item whatever it shows, a box
        // included, as a stock list's checkable row does: a screen reader
        // counts the list's items and tells a box by the item's checked state.
        // A box in a table's cell is a check box of its own.
        const TableAccessible* t = Table();
        // With the table gone the role falls to the default branch and reads as a plain cell.
        switch (t ? t->role() : QAccessible::Table) {
        case QAccessible::List:
            return QAccessible::ListItem;
        case QAccessible::Tree:
            return QAccessible::TreeItem;
        default:
            return t && t->CellCheck(row_, column_) >= 0 ? QAccessible::CheckBox : QAccessible::Cell;
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (IsHeading()) {
            return s;
        }
        const TableAccessible* t = Table();
        s.selectable = t->RowSelectable(row_);
        s.selected = t->RowSelected(row_);
        s.multiSelectable = t->state().multiSelectable;
        s.focusable = s.selectable;
        // The row alone is not enough: with the keyboard on row 4, column 1, the cell at row 4,
        // column 0 is selected perhaps but not focused. The control must hold the focus too.
        s.focused = control_->hasFocus() && t->CurrentRow() == row_ && t->CurrentColumn() == column_;
        // An empty rectangle is the table's sign for a cell out of view, so a table that keeps the
        // default CellRect has all its cells read as invisible.
        s.invisible = t->CellRect(row_, column_).isEmpty();
        s.offscreen = s.invisible;
        s.hasPopup = t->CellHasMenu(row_, column_);
        const int check = t->CellCheck(row_, column_);
        // Zero is an unchecked box, not a missing one: the cell is then checkable with checked
        // false, while -1 leaves all three flags unset.
        if (check >= 0) {
            s.checkable = true;
            s.checked = check == Qt::Checked;
            s.checkStateMixed = check == Qt::PartiallyChecked;
        }
        // Only the first column carries the open or closed state, so a tree row of several columns
        // does not report it once per cell.
        if (column_ == 0 && t->RowExpandable(row_)) {
            s.expandable = true;
            s.expanded = t->RowExpanded(row_);
            s.collapsed = !s.expanded;
        }
        return s;
    }

    // The caller gets a void pointer and treats it as the interface asked for. Each base lies at
    // its own offset in the object, so the cast to that base must come before the conversion to
    // void.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    // ---- QAccessibleTableCellInterface ------------------------------------------
    bool isSelected() const override { return !IsHeading() && isValid() && Table()->RowSelected(row_); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    int columnIndex() const override { return column_; }
    // The -1 of a heading is what TableAccessible::indexOfChild tests to tell headings from cells.
    int rowIndex() const override { return IsHeading() ? -1 : row_; }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        const TableAccessible* t = Table();
        if (!t || !t->HeadingsShown() || IsHeading()) {
            return {};
        }
        // Headings are the first children, so a heading's child index equals its column; going
        // through child() returns the same object a client meets when it walks the table.
        return {t->child(column_)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    QAccessibleInterface* table() const override { return Table(); }

    // ---- QAccessibleActionInterface ---------------------------------------------------
    QStringList actionNames() const override {
        if (IsHeading() || !isValid()) {
            return {};
        }
        QStringList names;
        names << QAccessibleActionInterface::setFocusAction();
        if (Table()->CellCheck(row_, column_) >= 0) {
            names << QAccessibleActionInterface::toggleAction();
        }
        // Both names open the same menu in doAction, for clients that know just the plain press.
        if (Table()->CellHasMenu(row_, column_)) {
            names << QAccessibleActionInterface::showMenuAction() << QAccessibleActionInterface::pressAction();
        }
        return names;
    }
    void doAction(const QString& name) override {
        // The place is checked again here because rows may have gone since the client read the
        // action names. A toggle or menu action the cell does not have now is ignored.
        TableAccessible* t = isValid() ? Table() : nullptr;
        if (!t || IsHeading()) {
            return;
        }
        if (name == QAccessibleActionInterface::setFocusAction()) {
            control_->setFocus(Qt::OtherFocusReason);
            t->SetRowSelected(row_, true);
        } else if (name == QAccessibleActionInterface::toggleAction() && t->CellCheck(row_, column_) >= 0) {
            t->ToggleCell(row_, column_);
        } else if ((name == QAccessibleActionInterface::showMenuAction() ||
                    name == QAccessibleActionInterface::pressAction()) &&
                   t->CellHasMenu(row_, column_)) {
            t->ShowCellMenu(row_, column_);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == QAccessibleActionInterface::toggleAction()) {
            return {QStringLiteral("Space")};
        }
        if (name == QAccessibleActionInterface::showMenuAction()) {
            return {QStringLiteral("Alt+Down"), QStringLiteral("F4")};
        }
        return {};
    }

private:
    // Clears itself when the control is destroyed, which makes isValid false instead of leaving a
    // dangling pointer.
    QPointer<QWidget> control_;
    int row_;
    int column_;
};

} // namespace

TableAccessible::TableAccessible(QWidget* control, QAccessible::Role role)
    : QAccessibleWidget(control, role), role_(role) {}

// The cells live in Qt's accessibility cache and have no QObject whose end would remove them, so
// the table must delete them itself.
TableAccessible::~TableAccessible() {
    ForgetCells();
}

// The table is emptied before the first deletion, so made_ never holds the id of a cell already
// deleted. Interface pointers handed out earlier are dead after this call.
void TableAccessible::ForgetCells() {
    const QHash<qint64, QAccessible::Id> made = std::exchange(made_, {});
    for (QAccessible::Id id : made) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

void* TableAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

// With 3 columns and headings shown, row 2, column 1 is child 3 + 2 * 3 + 1 = 10. child() reverses
// it: (10 - 3) / 3 = 2 and (10 - 3) % 3 = 1. The two must change together.
int TableAccessible::ChildIndex(int row, int column) const {
    const int columns = Columns();
    return (HeadingsShown() ? columns : 0) + row * columns + column;
}

// Counted in 64 bits and capped, since rows times columns can pass the range of int: 1,000,000,000
// rows of 3 columns report 2,147,483,647 children, not a negative number.
int TableAccessible::childCount() const {
    const qint64 columns = Columns();
    const qint64 count = (HeadingsShown() ? columns : 0) + qint64(Rows()) * columns;
    return int(qMin<qint64>(count, std::numeric_limits<int>::max()));
}

// Returns the cell remembered under key, or makes and registers one. Registering hands the object
// to Qt's cache, so just the id is kept; if Qt no longer knows that id, a new cell replaces the
// entry.
QAccessibleInterface* TableAccessible::Made(qint64 key, const std::function<QAccessibleInterface*()>& make) const {
    if (auto found = made_.constFind(key); found != made_.constEnd()) {
        if (QAccessibleInterface* iface = QAccessible::accessibleInterface(*found)) {
            return iface;
        }
    }
    QAccessibleInterface* iface = make();
    made_.insert(key, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

QAccessibleInterface* TableAccessible::child(int index) const {
    const int columns = Columns();
    if (index < 0 || columns <= 0 || index >= childCount()) {
        return nullptr;
    }
    const int headings = HeadingsShown() ? columns : 0;
    if (index < headings) {
        // Heading keys run downwards from -1 (column 0 is -1, column 2 is -3) and cell keys start
        // at 0, so the two never meet in made_.
        return Made(-1 - index, [this, index] { return new TableCellAccessible(widget(), -1, index); });
    }
    return cellAt((index - headings) / columns, (index - headings) % columns);
}

QAccessibleInterface* TableAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns()) {
        return nullptr;
    }
    // The key depends on the column count: key 3 is row 1, column 0 with three columns but row 0,
    // column 3 with four. Cells made under another count must be forgotten before this is asked
    // again.
    const qint64 key = qint64(row) * Columns() + column;
    return Made(key, [this, row, column] { return new TableCellAccessible(widget(), row, column); });
}

int TableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    auto* cell = child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    // A cell of another table has valid-looking row and column numbers too, so its parent is
    // compared before they are used.
    if (!cell || child->parent() != this) {
        return -1;
    }
    return cell->rowIndex() < 0 ? cell->columnIndex() : ChildIndex(cell->rowIndex(), cell->columnIndex());
}

// Asks for up to rows times columns rectangles, which a control with many rows can avoid by
// overriding it. On a miss row and column are left untouched.
bool TableAccessible::CellAtPoint(const QPoint& at, int* row, int* column) const {
    const int rows = Rows(), columns = Columns();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (CellRect(r, c).contains(at)) {
                *row = r;
                *column = c;
                return true;
            }
        }
    }
    return false;
}

QAccessibleInterface* TableAccessible::childAt(int x, int y) const {
    int row = -1, column = -1;
    // Clients give screen coordinates, while the cell rectangles are in the control's own. A point
    // over a heading finds no cell.
    return CellAtPoint(widget()->mapFromGlobal(QPoint(x, y)), &row, &column) ? cellAt(row, column) : nullptr;
}

QList<int> TableAccessible::selectedRows() const {
    QList<int> rows;
    const int count = Rows();
    for (int row = 0; row < count; ++row) {
        if (RowSelected(row)) {
            rows.append(row);
        }
    }
    return rows;
}

// Selection goes by whole rows, so 2 selected rows of 3 columns count as 6 cells.
int TableAccessible::selectedCellCount() const {
    return int(selectedRows().size()) * Columns();
}

QList<QAccessibleInterface*> TableAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    const QList<int> rows = selectedRows();
    for (int row : rows) {
        for (int column = 0; column < Columns(); ++column) {
            // Makes and registers a cell object for each column of each selected row, so a large
            // selection costs memory here that selectedCellCount does not.
            cells.append(cellAt(row, column));
        }
    }
    return cells;
}

// The event's range is not looked at: an insertion or removal shifts the places of later rows, so
// all cells go and are made again on request.
void TableAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    ForgetCells();
}
