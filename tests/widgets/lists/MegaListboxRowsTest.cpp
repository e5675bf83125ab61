// Row operations, lookups, check boxes and the row-from-y arithmetic.

#include "ListFixture.h"

#include "widgets/lists/MegaListboxGeometry.h"

TEST(MegaListboxRows, AddRowAndAddArray) {
    auto l = MakeList(3);
    // Two texts fill a list of three columns, so the third cell stays empty. Column -1 reads the
    // whole row with its cells joined by tabs, which is why the expected text ends in a tab.
    l->AddRow(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(l->Cell(0, -1), QStringLiteral("a\tb\t"));
    l->AddRow("a", "b", "c", "d"); // a fourth text beyond three columns is kept by the list
    EXPECT_EQ(l->Cell(1, 2), QStringLiteral("c"));
    EXPECT_EQ(l->Cell(1, 3), QStringLiteral("d"));

    auto u = MakeList();
    // With true, a text that matches an earlier one regardless of case is skipped: "X" is dropped
    // after "x", leaving two rows.
    u->AddArray({"x", "X", "y"}, true);
    EXPECT_EQ(u->Cell(-1, 0), QStringLiteral("x\ry"));
    // With false, duplicates are let in, so "x" becomes the third row. The empty array that
    // follows adds nothing, and the count ends at 3.
    u->AddArray({"x"}, false);
    u->AddArray({}, true);
    EXPECT_EQ(u->ListCount(), 3);
}

TEST(MegaListboxRows, RemoveSingleRowKeepsASingleSelectionInPlace) {
    struct Case {
        const char* name;
        QStringList rows;
        QList<int> selected;
        int remove;
        QString left;
        QList<int> selectedAfter;
    };
    // Each case gives the rows, the selection, the row to remove and what must remain. If the lone
    // selected row goes, the selection stays at its index or moves to the new last row: removing 2
    // of 3 leaves row 1 selected. With rows 0 and 3 selected, removing row 1 shifts the second
    // selection to 2.
    const Case cases[] = {
        {"last row selected", {"a", "b", "c"}, {2}, 2, "a\rb", {1}},
        {"middle row selected", {"a", "b", "c"}, {1}, 1, "a\rc", {1}},
        {"only row", {"a"}, {0}, 0, "", {}},
        {"two selected", {"a", "b", "c", "d"}, {0, 3}, 1, "a\rc\rd", {0, 2}},
        {"none selected", {"a", "b"}, {}, 0, "b", {}},
    };
    for (const Case& c : cases) {
        auto l = MakeList();
        l->SetSelectionType(ListBox::SelectionMultiple);
        AddRows(*l, c.rows);
        for (int r : c.selected) {
            l->SetSelected(r, true);
        }
        int selectionEvents = 0;
        // Attached after the selection is set up, so the counter sees events from the removal
        // alone.
        l->OnSelectionChanged = [&](int) { ++selectionEvents; };
        l->RemoveSingleRow(c.remove);
        EXPECT_EQ(l->Cell(-1, 0), c.left) << c.name;
        QList<int> after;
        for (int r = 0; r < l->ListCount(); ++r) {
            if (l->Selected(r)) {
                after << r;
            }
        }
        EXPECT_EQ(after, c.selectedAfter) << c.name;
        // The selected index is 1 before and after, but the text there changes from "b" to "c".
        // Comparing indexes alone would miss that, so an event is required here.
        if (QString::fromLatin1(c.name) == QLatin1String("middle row selected")) {
            EXPECT_GE(selectionEvents, 1) << "the row that took the place is reported as selected";
        }
    }
}

TEST(MegaListboxRows, RemoveSelectedRowsAndGetSelectedRows) {
    auto l = MakeList();
    l->SetSelectionType(ListBox::SelectionMultiple);
    AddRows(*l, {"r0", "r1", "r2", "r3", "r4", "r5"});
    l->SetSelected(2, true);
    l->SetSelected(5, true);
    QStringList texts{QStringLiteral("before")};
    // Selected rows are appended from the bottom up behind what the list already holds, hence "r5"
    // before "r2" after "before".
    l->GetSelectedRows(0, texts);
    EXPECT_EQ(texts, (QStringList{"before", "r5", "r2"}));

    // SetSelected adds to a multiple selection, so rows 2 and 5 must be cleared first or they
    // would be removed too.
    l->SetListIndex(-1);
    for (int r : {1, 3, 4}) {
        l->SetSelected(r, true);
    }
    l->RemoveSelectedRows();
    // Rows 1, 3 and 4 are not all adjacent, so the result shows that removing one row does not
    // make the next removal hit a shifted index.
    EXPECT_EQ(l->Cell(-1, 0), QStringLiteral("r0\rr2\rr5"));
    l->RemoveSelectedRows(); // nothing selected: nothing happens
    EXPECT_EQ(l->ListCount(), 3);
}

TEST(MegaListboxRows, LookupsAnswerMinusOneWhenNothingMatches) {
    auto l = MakeList(2);
    AddRows(*l, {"Alpha|1", "beta|2", "alpha|3"});
    EXPECT_EQ(l->IndexOf(QStringLiteral("ALPHA"), 0, 0), 0);
    // The search starts at the given row and includes it: from row 1 it passes "Alpha" in row 0
    // and finds "alpha" in row 2.
    EXPECT_EQ(l->IndexOf(QStringLiteral("alpha"), 0, 1), 2);
    EXPECT_EQ(l->IndexOf(QStringLiteral("alpha"), 0, 3), -1); // first row = ListCount
    EXPECT_EQ(l->IndexOf(QStringLiteral("gamma"), 0, 0), -1);
    EXPECT_EQ(l->getRowByText(QStringLiteral("BETA"), 0), 1);
    EXPECT_EQ(l->getRowByText(QStringLiteral("gamma"), 0), -1); // row 0 is a real row
    EXPECT_EQ(l->GetColumnFromHeader(QStringLiteral("none")), -1);
}

TEST(MegaListboxRows, CheckBoxesOfAColumn) {
    auto l = MakeList(2);
    l->SetColumnType(1, ListBox::TypeCheckBox);
    AddRows(*l, {"a|", "b|", "c|"});
    EXPECT_FALSE(l->HasACheckedRow(1));
    l->SetCellCheck(1, 1, true);
    EXPECT_TRUE(l->HasACheckedRow(1));
    // Column 0 is not a check box column, so the mark in column 1 must not count for it.
    EXPECT_FALSE(l->HasACheckedRow(0));
    EXPECT_EQ(l->GetNumberOfCheckedRows(1), 1);
    l->SelectAll(1, true);
    EXPECT_EQ(l->GetNumberOfCheckedRows(1), 3);
    l->DeselectAllCheckedItems(1);
    EXPECT_EQ(l->GetNumberOfCheckedRows(1), 0);
}

TEST(MegaListboxRows, RowFromYWithHeadingAndScroll) {
    struct Case {
        int y;
        int scroll;
        int row;
    };
    // Heading (21 pixels), rows 24 high; inside the heading the quotient truncates to 0.
    const Case cases[] = {{21, 0, 0}, {44, 0, 0}, {45, 0, 1},   {68, 0, 1},
                          {0, 0, 0},  {20, 0, 0}, {21, 10, 10}, {45, 10, 11}};
    for (const Case& c : cases) {
        EXPECT_EQ(MegaListboxGeometry::RowFromY(c.y, true, 24, c.scroll), c.row) << c.y << " " << c.scroll;
    }
    // No division by the row height takes place here; the scroll position alone is the answer.
    EXPECT_EQ(MegaListboxGeometry::RowFromY(30, false, 0, 3), 3); // zero row height
    EXPECT_EQ(MegaListboxGeometry::RowFromY(30, false, 24, 0), 1);

    auto l = MakeList(1, 300, 200, 24);
    l->SetHasHeading(true);
    // Forty rows of 24 pixels are far taller than the list, so scrolling to row 10 is possible and
    // is not cut back.
    for (int i = 0; i < 40; ++i) {
        l->AddRow(QString::number(i));
    }
    l->SetScrollPosition(10);
    EXPECT_EQ(l->ScrollPosition(), 10);
    EXPECT_EQ(l->GetRowFromY(21), 10);
    // 45 - 21 = 24 pixels below the heading is one full row, added to scroll position 10.
    EXPECT_EQ(l->GetRowFromY(45), 11);
    EXPECT_EQ(l->GetRowFromY(45), l->RowFromXY(5, 45)); // agrees with the drawn rows
}
