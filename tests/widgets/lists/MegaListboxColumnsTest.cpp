// Column geometry, width memory, swapping and heading clicks.

#include "ListFixture.h"

#include "widgets/lists/MegaListboxGeometry.h"

#include <QTest>

// Checks that column positions, widths and saved widths stay consistent as columns are resized,
// renamed, swapped or clicked. The first test calls the geometry functions on a bare list of
// widths, then asks a real list the same questions. The others build a small list with MakeList,
// change it in steps and compare widths or cell text after the steps. Order matters inside a test,
// because a saved width or a sort setting from an earlier step decides a later result.
TEST(MegaListboxColumns, GeometryOfColumnsAndTheirHalves) {
    const QList<int> widths{100, 50};
    struct Case {
        int x;
        int left;
        int right;
    };
    // Column 0 spans 0 to 100 with its middle at 50, column 1 spans 100 to 150 with its middle at
    // 125. Edges and middles belong to neither half, so 0, 50, 100 and 125 give -1 both times.
    const Case cases[] = {{30, 0, -1},   {120, 1, -1}, {50, -1, -1}, {100, -1, -1},
                          {125, -1, -1}, {149, -1, 1}, {0, -1, -1},  {75, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(MegaListboxGeometry::WithinColumn(widths, c.x, true), c.left) << c.x;
        EXPECT_EQ(MegaListboxGeometry::WithinColumn(widths, c.x, false), c.right) << c.x;
    }
    EXPECT_EQ(MegaListboxGeometry::ColumnLeft(widths, 0), 0);
    EXPECT_EQ(MegaListboxGeometry::ColumnLeft(widths, 1), 100);
    // An index outside the list gives 0, not the total width of 150.
    EXPECT_EQ(MegaListboxGeometry::ColumnLeft(widths, -1), 0);
    EXPECT_EQ(MegaListboxGeometry::ColumnLeft(widths, 2), 0);

    auto l = MakeList(3, 400);
    // The star takes what is left: 400 - 100 - 50 = 250, so column 2 starts at 150.
    l->SetColumnWidths(QStringLiteral("100,50,*"));
    EXPECT_EQ(l->GetActualColumnWidths(), 400);
    EXPECT_EQ(l->ColumnLeft(2), 150);
    EXPECT_EQ(l->isWithinColumn(120, 0, true), 1);
    l->SetHeading(0, QStringLiteral("Keyword"));
    l->SetHeading(1, QStringLiteral("Rank"));
    l->SetHeading(2, QStringLiteral("rank"));
    // The lookup ignores case and the first match wins: column 1, not column 2.
    EXPECT_EQ(l->GetColumnFromHeader(QStringLiteral("RANK")), 1);
    EXPECT_FALSE(l->HorizontalScrollBarVisible()); // switched off, whatever the widths
    l->SetColumnWidths(QStringLiteral("300,300,300"));
    EXPECT_FALSE(l->HorizontalScrollBarVisible());
    l->SetScrollBarHorizontal(true);
    EXPECT_TRUE(l->HorizontalScrollBarVisible());
}

TEST(MegaListboxColumns, WidthsAreRememberedByHeading) {
    auto l = MakeList(2, 400);
    l->SetHeading(0, QStringLiteral("A"));
    l->SetHeading(1, QStringLiteral("Bbbbbbbbbbbb"));
    l->SetColumnWidths(QStringLiteral("120,80"));
    l->ColumnWidthsApply(60); // nothing saved yet: nothing changes
    EXPECT_EQ(l->ColumnWidths(), QStringLiteral("120,80"));

    l->SetColumnWidths(QStringLiteral("120,0"));
    l->ColumnWidthsSave(); // B has width 0: not remembered
    // 60 is the fallback for a column of width 0; A keeps its 120.
    l->ColumnWidthsApply(60);
    EXPECT_EQ(l->ColumnWidths(), QStringLiteral("120,60"));
    EXPECT_EQ(l->WidthActual(1), 60);

    l->SetColumnWidths(QStringLiteral("120,0"));
    l->ColumnWidthsApply(0); // the heading's own width instead
    QImage scratch(2, 2, QImage::Format_ARGB32_Premultiplied);
    Graphics g(&scratch);
    g.SetTextFont(l->TextFont());
    EXPECT_EQ(l->WidthActual(1), static_cast<int>(g.StringWidth(QStringLiteral("Bbbbbbbbbbbb"))));

    // The width follows the heading to another position.
    l->SetColumnWidths(QStringLiteral("90,70"));
    l->ColumnWidthsSave();
    l->SetHeading(0, QStringLiteral("Bbbbbbbbbbbb"));
    l->SetHeading(1, QStringLiteral("A"));
    // Both headings have saved widths, A 90 and the long one 70, so the fallback of 10 goes
    // unused.
    l->ColumnWidthsApply(10);
    EXPECT_EQ(l->ColumnWidths(), QStringLiteral("70,90"));
}

TEST(MegaListboxColumns, SwapColumnMovesContentAndSortButNotColumnSettings) {
    auto l = MakeList(3, 400);
    l->SetColumnWidths(QStringLiteral("100,150,*"));
    l->SetHeading(0, QStringLiteral("Check"));
    l->SetHeading(1, QStringLiteral("Text"));
    l->SetColumnType(0, ListBox::TypeCheckBox);
    AddRows(*l, {"a|x|1", "b|y|2"});
    l->SetCellTag(0, 1, 42);
    l->SetCellCheck(0, 0, true);
    l->SetSortedColumn(0);
    l->SetColumnSortDirection(0, ListBox::SortDescending);
    l->SetDraggingColumn(1);

    l->SwapColumn(0, 1);
    EXPECT_EQ(l->Heading(0), QStringLiteral("Text"));
    EXPECT_EQ(l->WidthActual(0), 150);
    EXPECT_EQ(l->WidthActual(1), 100);
    EXPECT_EQ(l->Cell(0, -1), QStringLiteral("x\ta\t1"));
    EXPECT_EQ(l->CellTag(0, 0).toInt(), 42);
    EXPECT_TRUE(l->CellCheck(0, 0)); // check states stay with their column
    EXPECT_EQ(l->ColumnType(0), ListBox::TypeCheckBox);
    EXPECT_EQ(l->SortedColumn(), 1);
    EXPECT_EQ(l->ColumnSortDirection(1), ListBox::SortDescending);
    // Column 1 now holds a and b, sorted descending; sorting again would have put y first.
    EXPECT_EQ(l->Cell(-1, 0), QStringLiteral("x\ry")); // not sorted again
    EXPECT_EQ(l->DraggingColumn(), 0);
    l->SwapColumn(2, 2);
    EXPECT_EQ(l->Cell(0, 2), QStringLiteral("1"));
}

TEST(MegaListboxColumns, DisabledHeadersNeverSort) {
    auto l = MakeList(1);
    l->SetHasHeading(true);
    l->SetHeading(0, QStringLiteral("Name"));
    AddRows(*l, {"b", "a"});
    int asked = 0;
    // Returning false leaves the sorting to the list, as the second click shows.
    l->OnSortColumn = [&](int) {
        ++asked;
        return false;
    };
    l->disableHeaders = true;
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(l->Cell(-1, 0), QStringLiteral("b\ra"));
    l->disableHeaders = false;
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(l->Cell(-1, 0), QStringLiteral("a\rb"));
}
