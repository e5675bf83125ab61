#pragma once
// The screen reader's view of a ListBox and every list built on it (the
// websites, keywords and results lists among them): a list of one column, a
// table of several or with headings, a tree when hierarchical. It tells the
// screen reader of a new selection and of the row that has the keyboard. A
// row under a group heading is described as in that group.

#include "widgets/accessibility/TableAccessible.h"

class ListBox;

class ListAccessible : public TableAccessible {
public:
    explicit ListAccessible(ListBox* list);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    int Rows() const override;
    int Columns() const override;
    bool HeadingsShown() const override;
    QString Heading(int column) const override;
    QString CellText(int row, int column) const override;
    QRect CellRect(int row, int column) const override;
    bool CellAtPoint(const QPoint& at, int* row, int* column) const override;
    bool RowSelected(int row) const override;
    bool RowSelectable(int row) const override;
    bool SetRowSelected(int row, bool on) override;
    int CurrentRow() const override;
    int CurrentColumn() const override;
    QString CellDescription(int row, int column) const override;
    int CellCheck(int row, int column) const override;
    void ToggleCell(int row, int column) override;
    bool CellHasMenu(int row, int column) const override;
    void ShowCellMenu(int row, int column) override;
    int RowDepth(int row) const override;
    bool RowExpandable(int row) const override;
    bool RowExpanded(int row) const override;

private:
    ListBox* List() const;
};
