#pragma once
// The screen reader's view of a control that shows rows of cells: a list, a
// table or a tree whose children are the column headings (when shown) and then
// the cells, row by row. The control answers through the few virtual members
// below; cells are made only when a client asks for them and read the control
// afresh on every question, so a list of a million rows costs nothing until a
// screen reader looks at a part of it.

#include <QAccessibleWidget>
#include <QHash>
#include <functional>

class TableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    TableAccessible(QWidget* control, QAccessible::Role role);
    ~TableAccessible() override;

    // ---- What the control answers ---------------------------------------------------
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    virtual bool HeadingsShown() const { return false; }
    virtual QString Heading(int column) const {
        Q_UNUSED(column);
        return {};
    }
    virtual QString CellText(int row, int column) const = 0;
    // In the control's coordinates; empty for a cell out of view.
    virtual QRect CellRect(int row, int column) const {
        Q_UNUSED(row);
        Q_UNUSED(column);
        return {};
    }
    virtual bool RowSelected(int row) const {
        Q_UNUSED(row);
        return false;
    }
    // False for a row that is never selected nor a stop for the keyboard
    // (a group heading).
    virtual bool RowSelectable(int row) const {
        Q_UNUSED(row);
        return true;
    }
    virtual bool SetRowSelected(int row, bool on) {
        Q_UNUSED(row);
        Q_UNUSED(on);
        return false;
    }
    // The cell at a point of the control; false for none. By default each
    // row's cell rectangles are searched.
    virtual bool CellAtPoint(const QPoint& at, int* row, int* column) const;
    // The row that has the keyboard, or -1.
    virtual int CurrentRow() const { return -1; }
    // The column of the cell that has the keyboard within the current row.
    virtual int CurrentColumn() const { return 0; }
    // What a screen reader adds to a cell's text (what the cell's look tells,
    // such as a bold row); empty for nothing.
    virtual QString CellDescription(int row, int column) const {
        Q_UNUSED(row);
        Q_UNUSED(column);
        return {};
    }
    // -1 for a cell without a check box, else Qt::CheckState.
    virtual int CellCheck(int row, int column) const {
        Q_UNUSED(row);
        Q_UNUSED(column);
        return -1;
    }
    virtual void ToggleCell(int row, int column) {
        Q_UNUSED(row);
        Q_UNUSED(column);
    }
    // Whether the cell opens a menu of choices (a list's options column); such
    // a cell offers ShowMenu and Press, which open it.
    virtual bool CellHasMenu(int row, int column) const {
        Q_UNUSED(row);
        Q_UNUSED(column);
        return false;
    }
    // Opens the cell's menu once the action's call has been answered (the
    // menu runs until a choice, and the tool waits for no menu).
    virtual void ShowCellMenu(int row, int column) {
        Q_UNUSED(row);
        Q_UNUSED(column);
    }
    // For a tree: the row's depth, whether it can open and whether it is open.
    virtual int RowDepth(int row) const {
        Q_UNUSED(row);
        return 0;
    }
    virtual bool RowExpandable(int row) const {
        Q_UNUSED(row);
        return false;
    }
    virtual bool RowExpanded(int row) const {
        Q_UNUSED(row);
        return false;
    }

    // The child index of a cell (headings come first).
    int ChildIndex(int row, int column) const;
    // Forgets the cells made so far (the rows changed).
    void ForgetCells();

    // ---- QAccessibleInterface ------------------------------------------------------
    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override { return role_; }
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // ---- QAccessibleTableInterface ---------------------------------------------------
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override { return Heading(column); }
    int columnCount() const override { return Columns(); }
    int rowCount() const override { return Rows(); }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return RowSelected(row); }
    bool selectRow(int row) override { return SetRowSelected(row, true); }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override { return SetRowSelected(row, false); }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    QAccessibleInterface* Made(qint64 key, const std::function<QAccessibleInterface*()>& make) const;

    QAccessible::Role role_;
    mutable QHash<qint64, QAccessible::Id> made_;
};
