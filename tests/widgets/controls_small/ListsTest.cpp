/*
 * Checks a filter popup, a grouped source list and a column header bar through their public calls,
 * simulated mouse events and rendered pixels. The popup reads the preference "Filters" when it is
 * opened, so each test stores its value before calling RaiseOpen. The source list keeps group
 * titles and items as rows of one list and tells them apart by a cell tag; its handlers write to a
 * shared event log that tests clear between steps. The header bar works on a separate list box:
 * pointer moves arm an action, and drags and releases then change that list's widths, sorted
 * column or sort direction.
 */
#include "SmallFixture.h"
#include "TestSupport.h"

#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableValues.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/controls/cLSTLibraryList.h"
#include "widgets/controls/cListHeaders.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace small;

namespace {

// ---- Saved-filters popup ---------------------------------------------------------

class FilterListTest : public ::testing::Test {
protected:
    // The first test counts on finding nothing stored under "Filters"; the others store their own
    // value after this call.
    void SetUp() override { Preferences::TestSetup(); }

    // Each call makes a new object, so two filters of the same name stay distinguishable by
    // pointer.
    static FilterDetailsPtr Filter(const QString& name) {
        auto f = std::make_shared<FilterDetails>();
        f->FIltername = name;
        return f;
    }

    static QStringList Rows(const TigerButton& b) {
        QStringList out;
        for (int i = 0; i < b.ListCount(); ++i) {
            out << b.List(i);
        }
        return out;
    }
};

TEST_F(FilterListTest, NoStoredFiltersMainWindowConfiguration) {
    TBFilterList popup;
    popup.FirstLineText = "No Filter";
    popup.RaiseOpen();
    EXPECT_EQ(Rows(popup), (QStringList{"No Filter", "-", "Add Filter..."}));
    EXPECT_EQ(popup.ListIndex(), 0);
    EXPECT_EQ(popup.height(), 18);
    EXPECT_TRUE(popup.HasMenu);
    // RowFilter gives null for the first line, the separator and the add entry alike, so a null
    // result marks a row that stands for no filter.
    for (int i = 0; i < popup.ListCount(); ++i) {
        EXPECT_EQ(popup.RowFilter(i), nullptr);
    }
}

TEST_F(FilterListTest, StoredFiltersBecomeRowsCarryingTheStoredObjects) {
    auto array = std::make_shared<TransportableArray>();
    const FilterDetailsPtr a = Filter("Top 10");
    // The shared name is deliberate test data: the row texts cannot show which object a row
    // carries, only the pointer checks on rows 2 and 3 can.
    const FilterDetailsPtr b = Filter("Same");
    const FilterDetailsPtr c = Filter("Same");
    array->Append(a);
    // A damaged file may hold other items: they are skipped.
    array->Append(std::make_shared<TransportableString>("not a filter"));
    // A null entry is skipped like the string before it. Five items go in and three are filters,
    // so the popup ends with four rows: the first line and rows 1 to 3 without a gap.
    array->Append(nullptr);
    array->Append(b);
    array->Append(c);
    Preferences::SetObjectValue("Filters", array);

    TBFilterList popup;
    popup.FirstLineText = "Add A Filter";
    popup.IncludeAddFilter = false;
    QStringList order;
    // The count is read inside the handler, which exposes the state in the middle of opening.
    // "Change 0/1" means the first line was selected while it was the only row; the filter rows
    // came later without another change, and OnOpen ran last.
    popup.OnChange = [&] { order << QString("Change %1/%2").arg(popup.ListIndex()).arg(popup.ListCount()); };
    popup.OnOpen = [&] { order << "Open"; };
    popup.RaiseOpen();
    EXPECT_EQ(order, (QStringList{"Change 0/1", "Open"}));
    EXPECT_EQ(Rows(popup), (QStringList{"Add A Filter", "Top 10", "Same", "Same"}));
    EXPECT_EQ(popup.RowFilter(1), a);
    EXPECT_EQ(popup.RowFilter(2), b);
    EXPECT_EQ(popup.RowFilter(3), c);
    EXPECT_EQ(popup.RowTag(2).value<FilterDetailsPtr>(), b);
    EXPECT_EQ(popup.text, "Add A Filter");
}

TEST_F(FilterListTest, StoredValueThatIsNotAnArrayGivesNoFilterRows) {
    // A stored object of another type counts as no filters. FirstLineText is not set here, and the
    // first row is still made, with an empty text.
    Preferences::SetObjectValue("Filters", std::make_shared<TransportableString>("x"));
    TBFilterList popup;
    popup.RaiseOpen();
    EXPECT_EQ(Rows(popup), (QStringList{"", "-", "Add Filter..."}));
    EXPECT_EQ(popup.text, "");
}

// ---- Source list -----------------------------------------------------------------

class SourceListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.resize(200, 300);
        list.SetSelectionType(ListBox::SelectionMultiple);
        list.OpenControl();
        // The handlers are attached after OpenControl, so anything raised while opening stays out
        // of the log.
        list.OnItemClicked = [this](int row) { events << QString("Clicked %1").arg(row); };
        list.OnItemDoubleClicked = [this](int row) { events << QString("Double %1").arg(row); };
        list.OnChange = [this] { events << "Change"; };
    }
    // Marks header rows with "H:" so that one comparison covers the texts, the order and the kind
    // of each row.
    QStringList Texts() const {
        QStringList out;
        for (int i = 0; i < list.ListCount(); ++i) {
            out << (list.IsHeader(i) ? "H:" : "") + list.Cell(i, 0);
        }
        return out;
    }
    cLSTLibraryList list;
    QStringList events;
};

TEST_F(SourceListTest, HeadersAndItemsAreAddedWhereAsked) {
    list.AddHeader("Site one");
    list.addItem("k1", true); // single header: at the end
    list.AddHeader("Site two");
    list.addItem("k2", true); // end of the first group
    list.addItem("k3", false);
    // Items go directly below the matching header, in the order given and ahead of what the group
    // already holds: a, b and c land before k3. Titles match whatever their letter case, and are
    // shown in capitals.
    list.AddToHeader("site TWO", QStringList{"a", "b", "c"});
    list.AddToHeader("SITE ONE", "first");
    // No header has this title, so the item is dropped and does not show up in the expected rows.
    list.AddToHeader("nobody", "lost");
    EXPECT_EQ(Texts(), (QStringList{"H:SITE ONE", "first", "k1", "k2", "H:SITE TWO", "a", "b", "c", "k3"}));
    EXPECT_EQ(list.RowOffset(0), 10);
    EXPECT_EQ(list.RowOffset(1), 20);
    EXPECT_EQ(list.CellType(0, 0), ListBox::TypeNormal);

    // Two headers with one title: the first gets the item.
    list.AddHeader("site one");
    list.AddToHeader("Site One", "again");
    EXPECT_EQ(list.Cell(1, 0), "again");

    list.removeItem(100);
    list.removeItem(-1);
    // The two calls before this one name rows that do not exist and change nothing. Removing a
    // header takes away that row alone: its items stay, so "again" moves up from row 1 to row 0.
    list.removeItem(0);
    EXPECT_EQ(list.Cell(0, 0), "again");
    EXPECT_FALSE(list.IsHeader(0));
}

TEST_F(SourceListTest, IsHeaderTable) {
    list.AddHeader("h");
    list.AddRow("item");
    list.AddRow("tagged");
    // A header is recognised by the tag of its first cell, not by how it was added. This text tag
    // turns a plain row into a header, while the number 5 below does not.
    list.SetCellTag(2, 0, "HEADER");
    list.AddRow("number");
    list.SetCellTag(3, 0, 5);
    struct Case {
        int row;
        bool header;
    };
    // Rows -1 and 4 lie just outside the four existing rows and must answer false.
    for (const Case& c :
         {Case{-1, false}, Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}, Case{4, false}}) {
        EXPECT_EQ(list.IsHeader(c.row), c.header) << c.row;
    }
}

TEST_F(SourceListTest, HeadersCannotBeSelected) {
    list.AddHeader("one");
    list.AddRow("a");
    list.AddRow("b");
    list.AddHeader("two");
    list.AddRow("c");

    // A click on a header is taken and changes nothing.
    const QRect header = list.CellRect(0, 0);
    Press(list.viewport(), header.center().x(), header.center().y());
    Release(list.viewport(), header.center().x(), header.center().y());
    EXPECT_EQ(list.SelCount(), 0);
    EXPECT_TRUE(events.isEmpty());

    // Selecting by keyboard onto a header with nothing reported: no selection.
    list.SetListIndex(3);
    EXPECT_EQ(list.SelCount(), 0);
    EXPECT_EQ(list.LastSelectedIndex(), -1);

    events.clear();
    list.SetListIndex(1);
    EXPECT_EQ(events, (QStringList{"Change", "Clicked 1"}));
    // Row 3 is a header, so the selection returns to the item reported last, row 1. Earlier in
    // this test nothing had been reported yet, and the same call left no selection at all.
    list.SetListIndex(3);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.LastSelectedIndex(), 1);

    events.clear();
    // Selecting through this call raises Change but not Clicked, unlike SetListIndex above, which
    // raises both in that order.
    list.SetSelected(2, true);
    EXPECT_EQ(events, QStringList{"Change"});
}

TEST_F(SourceListTest, DoubleClickReportsItemsOnly) {
    list.AddHeader("one");
    list.AddRow("a");
    const QRect item = list.CellRect(1, 0);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    // Only the presence of the entry is checked, so other events of the same gesture do not
    // matter.
    EXPECT_TRUE(events.contains("Double 1"));
    events.clear();
    // With no current row there is nothing to report, even when the double click is raised
    // directly.
    list.SetListIndex(-1);
    list.CallDoubleClick();
    EXPECT_FALSE(events.join(",").contains("Double"));
}

TEST_F(SourceListTest, PaintsItemBackgroundAndHeaderText) {
    list.AddHeader("one");
    list.AddRow("a");
    const QImage img = list.RenderViewport();
    const QRect item = list.CellRect(1, 0);
    // The sample point sits near the right end of the row, away from the text at the left, so it
    // shows the plain background.
    EXPECT_EQ(Rgb(img, item.right() - 2, item.top() + 2), 0xE6EDF7u);
    // The header's engraved title: some pixel in its colour.
    const QRect header = list.CellRect(0, 0);
    bool titleColour = false;
    for (int y = header.top(); y <= header.bottom(); ++y) {
        for (int x = header.left(); x < header.left() + 80; ++x) {
            titleColour |= Rgb(img, x, y) == 0x634351u;
        }
    }
    EXPECT_TRUE(titleColour);
}

// ---- List header bar --------------------------------------------------------------

class HeaderBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.SetColumnCount(2);
        // The column boundaries fall at x = 100 and x = 180, leaving 180 to 399 empty. The
        // coordinates in the tests below depend on these widths.
        list.SetColumnWidths("100,80");
        list.resize(400, 200);
        list.SetHeading(0, "Websites");
        list.SetHeading(1, "Keywords");
        bar.resize(400, 20);
        bar.SetList(&list, true);
    }
    // Declared before the bar, which holds on to its address: members are destroyed in reverse
    // order, so the list outlives the bar.
    ListBox list;
    cListHeaders bar;
};

TEST_F(HeaderBarTest, DrawsSeparatorsFrameAndHighlight) {
    list.SetSortedColumn(0);
    QImage img = Render(&bar);
    // A separator is two pixels wide: the dark one is the last pixel of the column at 99, the
    // light one the first pixel of the next at 100.
    EXPECT_EQ(Rgb(img, 99, 10), 0x969696u);
    EXPECT_EQ(Rgb(img, 100, 10), 0xBBBBBBu);
    EXPECT_EQ(Rgb(img, 179, 10), 0x969696u);
    EXPECT_EQ(Rgb(img, 50, 19), 0x555555u);
    EXPECT_EQ(Rgb(img, 50, 0), 0x555555u);
    EXPECT_EQ(Rgb(img, 399, 10), 0x9A9A9Au);
    // The selected heading's gradient against the plain background.
    EXPECT_EQ(Rgb(img, 150, 1), 0xD9D9D9u);
    EXPECT_EQ(Rgb(img, 60, 1), 0xBECBDAu);
    bar.noDrawTopLine = true;
    img = Render(&bar);
    EXPECT_NE(Rgb(img, 50, 0), 0x555555u);

    // Painted texts: the heading in its dark colour somewhere in column 0.
    bool dark = false;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 98; ++x) {
            dark |= Rgb(img, x, y) == 0x202020u;
        }
    }
    EXPECT_TRUE(dark);
}

TEST_F(HeaderBarTest, ScrolledColumnsShiftSeparators) {
    list.SetScrollBarHorizontal(true);
    // The list is made narrower than its 180 pixels of columns so that it can scroll. Scrolled by
    // 30, the boundary at 100 moves to 70, which puts the dark pixel at 69.
    list.resize(100, 200);
    list.show();
    list.SetScrollPositionX(30);
    ASSERT_EQ(list.ScrollPositionX(), 30);
    const QImage img = Render(&bar);
    EXPECT_EQ(Rgb(img, 69, 10), 0x969696u);
    EXPECT_EQ(Rgb(img, 70, 10), 0xBBBBBBu);
}

TEST_F(HeaderBarTest, NoListDrawsOnlyThroughPaint) {
    cListHeaders lone;
    lone.resize(100, 20);
    int paints = 0;
    lone.OnPaint = [&](Graphics&) { ++paints; };
    Render(&lone);
    EXPECT_EQ(paints, 1);
    // The mouse calls and the null list have no checks of their own: getting through them without
    // a list is the test.
    Press(&lone, 10, 10);
    Drag(&lone, 20, 10);
    Release(&lone, 20, 10);
    lone.SetList(nullptr);
}

TEST_F(HeaderBarTest, ResizeArmsWithinThreePixels) {
    for (int x = 95; x <= 105; ++x) {
        Move(&bar, x, 10);
        const bool armed = x >= 97 && x <= 103;
        EXPECT_EQ(bar.ColumnToResize, armed ? 0 : -1) << x;
    }
    // Resizing keeps the minimum and maximum.
    Move(&bar, 101, 10);
    Press(&bar, 101, 10);
    Drag(&bar, 151, 10);
    // The new width follows the pointer, not the distance dragged: from 101 to 151 is 50 pixels,
    // yet the width becomes 151, the pointer's distance from the column's left edge at 0.
    EXPECT_EQ(list.WidthActual(0), 151);
    // The limit is read during the drag, so a change between two moves applies to the next one:
    // 171 is cut to 120.
    bar.MaxColumnWidth = 120;
    Drag(&bar, 171, 10);
    EXPECT_EQ(list.WidthActual(0), 120);
    Drag(&bar, -200, 10);
    EXPECT_EQ(list.WidthActual(0), bar.MinColumnWidth);
    Release(&bar, -200, 10);
    EXPECT_EQ(bar.ColumnToResize, -1);
    EXPECT_EQ(bar.DragStartX, -1);
}

TEST_F(HeaderBarTest, ReorderThresholds) {
    bar.AllowColumnReorder = true;
    QStringList events;
    bar.OnColumnStartDrag = [&](int c) { events << QString("start %1").arg(c); };
    bar.OnColumnDragging = [&](int x, int left, int c, int orig) {
        events << QString("drag %1 %2 %3 %4").arg(x).arg(left).arg(c).arg(orig);
    };
    bar.OnColumnEndDrag = [&](int c) { events << QString("end %1").arg(c); };
    struct Case {
        int dx;
        bool starts;
    };
    // The threshold depends on the direction: 5 pixels to the right start a drag, but to the left
    // 6 do not and 7 do.
    for (const Case& c : {Case{4, false}, Case{-6, false}, Case{5, true}, Case{-7, true}}) {
        events.clear();
        Press(&bar, 140, 10);
        Drag(&bar, 140 + c.dx, 10);
        Release(&bar, 140 + c.dx, 10);
        EXPECT_EQ(!events.isEmpty(), c.starts) << c.dx;
        if (c.starts) {
            EXPECT_EQ(events.first(), "start 1");
            // The press at 140 is 40 pixels into column 1, and that grip is kept: for a move of 5
            // the event is "drag 145 105 1 99". The last number stays fixed, one less than the
            // column's left edge.
            EXPECT_EQ(events.at(1), QString("drag %1 %2 1 99").arg(140 + c.dx).arg(140 + c.dx - 40));
            EXPECT_EQ(events.last(), "end 1");
        }
        // An armed drag that never started is cleared by the next move.
        Move(&bar, 300, 10);
        EXPECT_EQ(bar.ColumnToMove, -1);
    }
    // A press on a column's left boundary arms nothing.
    events.clear();
    Press(&bar, 100, 10);
    EXPECT_EQ(bar.ColumnToMove, -1);
    // Thirty pixels is far beyond the threshold, so the missing events come from the press, not
    // from too short a drag.
    Drag(&bar, 130, 10);
    Release(&bar, 130, 10);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(HeaderBarTest, SortingClicks) {
    bar.AllowSort = true;
    list.SetSortedColumn(0);
    list.SetColumnSortDirection(0, 1);
    list.SetColumnSortDirection(1, 1);
    // The selected heading reverses its direction.
    Press(&bar, 20, 10);
    // The press only records the heading; the sort changes on release, which also sets HeaderDown
    // back to -1.
    EXPECT_EQ(bar.HeaderDown, 0);
    Release(&bar, 20, 10);
    EXPECT_EQ(list.ColumnSortDirection(0), -1);
    EXPECT_EQ(list.SortedColumn(), 0);
    EXPECT_EQ(bar.HeaderDown, -1);
    // Another heading sorts in its own direction.
    Press(&bar, 120, 10);
    Release(&bar, 120, 10);
    EXPECT_EQ(list.SortedColumn(), 1);
    EXPECT_EQ(list.ColumnSortDirection(1), 1);
    // Leaving the bar before the release cancels.
    Press(&bar, 20, 10);
    // The bar is 20 pixels high, so y = 40 is below it.
    Drag(&bar, 20, 40);
    Release(&bar, 20, 40);
    EXPECT_EQ(list.SortedColumn(), 1);
    // Right of the last column: the heading last shown pressed.
    Press(&bar, 20, 10);
    Drag(&bar, 300, 10);
    Release(&bar, 300, 10);
    EXPECT_EQ(list.SortedColumn(), 0);
}

} // namespace
