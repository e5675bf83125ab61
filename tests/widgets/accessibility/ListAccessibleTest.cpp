// What a screen reader is told of a list through Qt's accessibility layer:
// the role by the list's shape, rows and cells with their texts, headings,
// selection and check boxes, model rows, and rows read afresh after the list
// changed.

#include "AccessibleOf.h"
#include "TestSupport.h"

#include "widgets/accessibility/Accessibility.h"
#include "widgets/base/ListBox.h"
#include "widgets/lists/MegaListbox.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Goes through childCount and child, as a reader walking the list would. For a list with a heading
// the column headings come first in the result.
QStringList ChildNames(QAccessibleInterface* iface) {
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i) {
        names << iface->child(i)->text(QAccessible::Name);
    }
    return names;
}

// Works each text out from the row number and stores nothing, so a test can have 100000 rows
// without filling them. Row 4321 reads "country 4321" in column 0 and "43210" in column 1.
class CountryModel : public ListBoxModel {
public:
    QString CellText(qsizetype row, int column) const override {
        return column == 0 ? QStringLiteral("country %1").arg(row) : QStringLiteral("%1").arg(row * 10);
    }
};

} // namespace

TEST(ListAccessible, RoleFollowsTheListsShape) {
    // The last two rows settle which trait decides. A heading makes even a single column a table,
    // and a hierarchical list is a tree although it has two columns.
    struct Case {
        const char* what;
        int columns;
        bool heading;
        bool hierarchical;
        QAccessible::Role list, item;
    } cases[] = {
        {"one column", 1, false, false, QAccessible::List, QAccessible::ListItem},
        {"columns", 3, false, false, QAccessible::Table, QAccessible::Cell},
        {"heading", 1, true, false, QAccessible::Table, QAccessible::Cell},
        {"tree", 2, false, true, QAccessible::Tree, QAccessible::TreeItem},
    };
    for (const Case& c : cases) {
        ListBox list;
        list.SetColumnCount(c.columns);
        list.SetHasHeading(c.heading);
        list.SetHierarchical(c.hierarchical);
        // One row is needed for cellAt(0, 0) to have a cell to return. The list is never shown, so
        // its role and texts must be available without a window.
        list.AddRow(QStringLiteral("first"));
        QAccessibleInterface* iface = Of(&list);
        ASSERT_NE(iface, nullptr) << c.what;
        EXPECT_EQ(iface->role(), c.list) << c.what;
        ASSERT_NE(iface->tableInterface(), nullptr) << c.what;
        QAccessibleInterface* cell = iface->tableInterface()->cellAt(0, 0);
        ASSERT_NE(cell, nullptr) << c.what;
        EXPECT_EQ(cell->role(), c.item) << c.what;
        EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("first")) << c.what;
    }
}

TEST(ListAccessible, FiveRowsAreFiveChildrenWithTheirTexts) {
    ListBox list;
    const QStringList rows = {"alpha", "beta", "gamma", "delta", "epsilon"};
    for (const QString& r : rows) {
        list.AddRow(r);
    }
    QAccessibleInterface* iface = Of(&list);
    EXPECT_EQ(iface->childCount(), 5);
    EXPECT_EQ(ChildNames(iface), rows);
    EXPECT_EQ(iface->tableInterface()->rowCount(), 5);
    EXPECT_EQ(iface->tableInterface()->columnCount(), 1);
    for (int i = 0; i < 5; ++i) {
        QAccessibleInterface* child = iface->child(i);
        EXPECT_EQ(iface->indexOfChild(child), i);
        // Pointers are compared here, so a child has to lead back to the very interface object
        // that handed it out, and not to another one for the same list.
        EXPECT_EQ(child->parent(), iface);
        EXPECT_EQ(child->tableCellInterface()->rowIndex(), i);
    }
    // Five rows have the indexes 0 to 4. The first index past the end and a negative one both give
    // null, which a caller must check for.
    EXPECT_EQ(iface->child(5), nullptr);
    EXPECT_EQ(iface->child(-1), nullptr);
}

TEST(ListAccessible, TableGivesHeadingsThenCellsByRowAndColumn) {
    MegaListbox list;
    list.SetColumnCount(3);
    list.SetHasHeading(true);
    list.SetHeading(0, QStringLiteral("Keyword"));
    list.SetHeading(1, QStringLiteral("Rank"));
    list.SetHeading(2, QStringLiteral("Page"));
    list.AddRow(QStringList{"red shoes", "3", "http://a.test/"});
    // A carriage return parts the lines within a cell of the list. The reader gets a newline in
    // its place, as the check of cell (1, 2) shows.
    list.AddRow(QStringList{"blue hats", "12", "http://b.test/\rsecond line"});
    QAccessibleInterface* iface = Of(&list);
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    // The three headings are children too and come before the cells, so two rows of three cells
    // make 9 children.
    EXPECT_EQ(iface->childCount(), 3 + 2 * 3);
    EXPECT_EQ(ChildNames(iface).mid(0, 3), QStringList({"Keyword", "Rank", "Page"}));
    EXPECT_EQ(iface->child(0)->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(table->columnDescription(1), QStringLiteral("Rank"));
    EXPECT_EQ(table->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("12"));
    // Lines of a cell reach the reader as lines.
    EXPECT_EQ(table->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral("http://b.test/\nsecond line"));
    // A cell's child index is the number of headings, plus row times columns, plus column: 3 + 1 *
    // 3 + 1 = 7. Both ways to the cell must yield the same interface object.
    EXPECT_EQ(iface->child(3 + 1 * 3 + 1), table->cellAt(1, 1));
    QAccessibleTableCellInterface* cell = table->cellAt(1, 2)->tableCellInterface();
    EXPECT_EQ(cell->rowIndex(), 1);
    EXPECT_EQ(cell->columnIndex(), 2);
    // Fatal if it fails, because first() on an empty list is not allowed in Qt.
    ASSERT_EQ(cell->columnHeaderCells().size(), 1);
    EXPECT_EQ(cell->columnHeaderCells().first()->text(QAccessible::Name), QStringLiteral("Page"));
    // Row numbers leave the heading out, so the rows are 0 and 1 and row 2 is already past the
    // end. Column 3 is past the end in the same way.
    EXPECT_EQ(table->cellAt(2, 0), nullptr);
    EXPECT_EQ(table->cellAt(0, 3), nullptr);
}

TEST(ListAccessible, SelectionAndCheckBoxesReadAndWrite) {
    ListBox list;
    // Needed for rows 0 and 2 to be selected together; the counts below rest on both staying
    // selected.
    list.SetSelectionType(ListBox::SelectionMultiple);
    list.SetColumnCount(2);
    list.SetColumnType(0, ListBox::TypeCheckBox);
    for (const char* r : {"one", "two", "three"}) {
        list.AddRow(QString::fromLatin1(r));
    }
    list.SetCellState(1, 0, ListBox::CheckedStateChecked);
    // Row 0 is left as added, so the three rows cover the three states: unchecked, checked and
    // indeterminate.
    list.SetCellState(2, 0, ListBox::CheckedStateIndeterminate);
    list.SetSelected(0, true);
    list.SetSelected(2, true);
    QAccessibleInterface* iface = Of(&list);
    QAccessibleTableInterface* table = iface->tableInterface();
    EXPECT_TRUE(iface->state().multiSelectable);
    EXPECT_EQ(table->selectedRows(), QList<int>({0, 2}));
    // Selection goes by whole rows, so two selected rows of two columns count as 4 cells, the box
    // cells among them.
    EXPECT_EQ(table->selectedCellCount(), 4);
    EXPECT_TRUE(table->cellAt(2, 1)->state().selected);
    EXPECT_FALSE(table->cellAt(1, 1)->state().selected);

    // A box in the indeterminate state reports mixed and not checked, as row 2 shows. The two
    // flags are never both set in this table.
    struct Check {
        int row;
        bool checked, mixed;
    } checks[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    for (const Check& c : checks) {
        QAccessibleInterface* box = table->cellAt(c.row, 0);
        EXPECT_EQ(box->role(), QAccessible::CheckBox) << c.row;
        EXPECT_TRUE(box->state().checkable) << c.row;
        EXPECT_EQ(box->state().checked, c.checked) << c.row;
        EXPECT_EQ(box->state().checkStateMixed, c.mixed) << c.row;
    }
    EXPECT_FALSE(table->cellAt(0, 1)->state().checkable);

    // The reader's toggle does what a click on the box does.
    QList<QPair<int, int>> actions;
    // Set only after the states above were written, so the list holds nothing but what the
    // reader's toggle causes: one call, for row 0 and column 0.
    list.OnCellAction = [&](int row, int column) { actions.append({row, column}); };
    table->cellAt(0, 0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(list.CellState(0, 0), ListBox::CheckedStateChecked);
    EXPECT_EQ(actions, (QList<QPair<int, int>>{{0, 0}}));
    EXPECT_FALSE(
        table->cellAt(0, 1)->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));

    EXPECT_TRUE(table->unselectRow(0));
    EXPECT_TRUE(table->selectRow(1));
    // The selection was {0, 2}. Taking out row 0 and adding row 1 leaves {1, 2}, so selectRow adds
    // to a multiple selection and does not replace it.
    EXPECT_EQ(table->selectedRows(), QList<int>({1, 2}));
    // The list has rows 0 to 2; a row outside them is refused with false.
    EXPECT_FALSE(table->selectRow(7));
}

namespace {
// Rows written in capitals are group headings, drawn without a box.
class GroupedList : public ListBox {
public:
    // A row is a heading if upper-casing its first cell changes nothing: "ALPHA" stays the same,
    // "red shoes" does not. Empty text would pass that comparison too, so it is ruled out first.
    // Text without letters, such as "12", counts as a heading.
    bool IsGroupHeading(int row) const override {
        const QString text = Cell(row, 0);
        return !text.isEmpty() && text == text.toUpper();
    }
};
} // namespace

// A list of one column of boxes under group headings, as a stock list of
// checkable rows is read: every row an item (a reader counts them all), a
// box's row a checkable item with its state that the reader toggles, a
// heading a row of its own that is no box, and the group named for the rows
// under it.
TEST(ListAccessible, BoxesUnderHeadingsAreCheckableItemsAndHeadingsItemsToo) {
    GroupedList list;
    list.SetColumnType(0, ListBox::TypeCheckBox);
    const QStringList rows = {"ALPHA", "red shoes", "blue hats", "BETA", "cotton"};
    for (const QString& r : rows) {
        list.AddRow(r);
    }
    for (int heading : {0, 3}) {
        // The column's type makes each of its cells a box, so the heading rows 0 and 3 are set
        // back to normal one by one. This comes after the rows are added, as the cells must exist.
        list.SetCellType(heading, 0, ListBox::TypeNormal);
    }
    list.SetCellState(1, 0, ListBox::CheckedStateChecked);
    QAccessibleInterface* iface = Of(&list);
    EXPECT_EQ(iface->role(), QAccessible::List);
    EXPECT_EQ(iface->childCount(), 5);
    EXPECT_EQ(ChildNames(iface), rows);
    // The group is the nearest heading above the row: "blue hats" at 2 belongs to ALPHA, "cotton"
    // at 4 to BETA. A heading has no group of its own and cannot be selected.
    const struct {
        int row;
        bool checkable, checked, selectable;
        const char* group;
    } cases[] = {
        {0, false, false, false, ""}, {1, true, true, true, "Group: ALPHA"}, {2, true, false, true, "Group: ALPHA"},
        {3, false, false, false, ""}, {4, true, false, true, "Group: BETA"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* item = iface->child(c.row);
        ASSERT_NE(item, nullptr) << c.row;
        EXPECT_EQ(item->role(), QAccessible::ListItem) << c.row;
        EXPECT_EQ(item->state().checkable, c.checkable) << c.row;
        EXPECT_EQ(item->state().checked, c.checked) << c.row;
        EXPECT_EQ(item->state().selectable, c.selectable) << c.row;
        EXPECT_EQ(item->text(QAccessible::Description), QString::fromLatin1(c.group)) << c.row;
        EXPECT_EQ(item->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()),
                  c.checkable)
            << c.row;
    }
    // Row 2 starts unchecked, so one toggle must leave it checked. That is read from the list and
    // again through the interface, which must not go on giving the old state.
    iface->child(2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(list.CellState(2, 0), ListBox::CheckedStateChecked);
    EXPECT_TRUE(iface->child(2)->state().checked);
}

TEST(ListAccessible, ModelRowsAndChangedRowsAreReadAfresh) {
    ListBox list;
    list.SetColumnCount(2);
    list.SetModel(std::make_shared<CountryModel>());
    // Starts at model row 0 and adds 100000 rows, so the last valid row is 99999.
    list.AddModelRows(0, 100000);
    QAccessibleInterface* iface = Of(&list);
    QAccessibleTableInterface* table = iface->tableInterface();
    EXPECT_EQ(table->rowCount(), 100000);
    EXPECT_EQ(table->cellAt(99999, 0)->text(QAccessible::Name), QStringLiteral("country 99999"));
    EXPECT_EQ(table->cellAt(4321, 1)->text(QAccessible::Name), QStringLiteral("43210"));

    // Kept across the deletion on purpose. A reader may still hold such a pointer, so the object
    // has to remain usable and answer for a row that no longer exists.
    QAccessibleInterface* last = table->cellAt(99999, 0);
    list.DeleteAllRows();
    // A cell of a row that went away says so rather than reading past the rows.
    EXPECT_FALSE(last->isValid());
    EXPECT_EQ(last->text(QAccessible::Name), QString());
    EXPECT_EQ(iface->childCount(), 0);
    // Added with texts of its own. The model would give "0" for row 0, column 1, so reading "row"
    // shows that the new row's text is used, through a table pointer taken before the change.
    list.AddRow(QStringList{"new", "row"});
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("row"));
}

TEST(ListAccessible, TreeRowsTellWhetherTheyOpen) {
    ListBox list;
    list.SetHierarchical(true);
    // The folder's contents are made only when it opens. A row added from within this callback
    // goes directly under the folder, which is why "child" comes before "leaf" below although it
    // was added later.
    list.OnExpandRow = [&](int) { list.AddRow(QStringLiteral("child")); };
    list.AddFolder(QStringLiteral("folder"));
    list.AddRow(QStringLiteral("leaf"));
    QAccessibleInterface* iface = Of(&list);
    QAccessibleTableInterface* table = iface->tableInterface();
    EXPECT_TRUE(table->cellAt(0, 0)->state().expandable);
    EXPECT_TRUE(table->cellAt(0, 0)->state().collapsed);
    EXPECT_FALSE(table->cellAt(1, 0)->state().expandable);
    list.SetExpanded(0, true);
    EXPECT_TRUE(table->cellAt(0, 0)->state().expanded);
    EXPECT_EQ(ChildNames(iface), QStringList({"folder", "child", "leaf"}));
}

TEST(ListAccessible, CellsOutOfViewAreMarkedAndCellsInViewHavePlaces) {
    // As the program does: the factory is in place before a window shows.
    Accessibility::Install();
    QWidget window;
    window.resize(300, 200);
    auto* list = new ListBox(&window);
    // At 100 pixels high the list cannot show all 50 rows, so row 0 is in view at first and row 49
    // is not.
    list->setGeometry(10, 10, 200, 100);
    for (int i = 0; i < 50; ++i) {
        list->AddRow(QStringLiteral("row %1").arg(i));
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, qvtest::kHangMs));
    QAccessibleInterface* iface = Of(list);
    QAccessibleInterface* first = iface->tableInterface()->cellAt(0, 0);
    // Both interfaces are fetched once and asked again after the scroll, so their state has to
    // follow the list's position at each reading.
    QAccessibleInterface* far = iface->tableInterface()->cellAt(49, 0);
    EXPECT_FALSE(first->state().invisible);
    EXPECT_TRUE(far->state().offscreen);
    const QRect r = first->rect();
    ASSERT_FALSE(r.isEmpty());
    // rect() and childAt() both work in screen coordinates, so the centre can be passed on as it
    // is. The rectangle was checked first, because an empty one has no point inside the cell.
    EXPECT_EQ(iface->childAt(r.center().x(), r.center().y()), first);

    list->ScrollToRow(49);
    EXPECT_FALSE(far->state().offscreen);
    EXPECT_TRUE(first->state().offscreen);
}
