// Resizing columns by dragging their boundaries in the list's own heading,
// with real mouse events on the list's viewport.

#include "ListFixture.h"

#include "widgets/base/ListBox.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// 300 pixels wide: columns 60, 100 and the rest (140), boundaries at 60, 160
// and 300 (the list's right edge).
class ColumnResize : public ::testing::Test {
protected:
    void SetUp() override {
        list = std::make_unique<ListBox>();
        list->SetColumnCount(3);
        list->SetColumnWidths(QStringLiteral("60,100,*"));
        list->SetHasHeading(true);
        list->SetDefaultRowHeight(20);
        for (const char* r : {"b", "a", "c"}) {
            list->AddRow(QStringList{QString::fromLatin1(r), QStringLiteral("x"), QStringLiteral("y")});
        }
        list->resize(300, 200);
        list->show();
        QApplication::sendPostedEvents();
        ASSERT_EQ(list->viewport()->width(), 300);
        list->SetColumnsResizable(true);
    }
    QWidget* View() const { return list->viewport(); }
    // Presses at x in the heading, drags to each of xs and releases at the last.
    void DragHeading(int x, std::initializer_list<int> xs) {
        QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(x, 10));
        int last = x;
        for (int to : xs) {
            QTest::mouseMove(View(), QPoint(to, 10));
            last = to;
        }
        QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(last, 10));
    }
    QList<int> Widths() const { return {list->WidthActual(0), list->WidthActual(1), list->WidthActual(2)}; }
    // A move with no button held (sent as such: QTest moves the system
    // pointer instead, which says nothing when it is there already).
    Qt::CursorShape HoverCursor(int x, int y) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), View()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &move);
        return View()->cursor().shape();
    }

    std::unique_ptr<ListBox> list;
};

TEST_F(ColumnResize, APressWithinThreePixelsOfABoundaryArmsTheDragInsteadOfSorting) {
    for (int x = 154; x <= 166; ++x) {
        SCOPED_TRACE(x);
        const bool near = x >= 157 && x <= 163;
        EXPECT_EQ(HoverCursor(x, 10) == Qt::SplitHCursor, near);
        QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(x, 10));
        EXPECT_EQ(list->ColumnBeingResized(), near ? 1 : -1);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(x, 10));
        EXPECT_EQ(list->ColumnBeingResized(), -1);
        // Away from a boundary the heading sorts as before; at one it does not.
        EXPECT_EQ(list->SortedColumn(), near ? -1 : list->ColumnFromXY(x, 10));
        list->SetSortedColumn(-1);
        EXPECT_EQ(Widths(), (QList<int>{60, 100, 140}));
    }
    // The other boundaries answer too, the right edge from inside the list.
    for (auto [x, column] : {std::pair{57, 0}, std::pair{63, 0}, std::pair{297, 2}, std::pair{299, 2}}) {
        QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(x, 10));
        EXPECT_EQ(list->ColumnBeingResized(), column) << x;
        QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(x, 10));
    }
    // Below the heading a boundary is only a row.
    EXPECT_NE(HoverCursor(160, 30), Qt::SplitHCursor);
    QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(160, 30));
    EXPECT_EQ(list->ColumnBeingResized(), -1);
    EXPECT_EQ(list->ListIndex(), 0);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(160, 30));
}

TEST_F(ColumnResize, DragsFollowThePointerWithinTheColumnsLimits) {
    struct Case {
        const char* what;
        int min, max, restMin; // column 1's limits, column 2's minimum
        int to;                // where the boundary at 160 is dragged
        QList<int> widths;
    };
    const Case cases[] = {
        {"free, wider", 0, 0, 0, 201, {60, 141, 99}},
        {"free, narrower, grabbed off the line", 0, 0, 0, 120, {60, 60, 180}},
        {"at the minimum", 80, 0, 0, 100, {60, 80, 160}},
        {"far past the minimum", 80, 0, 0, -500, {60, 80, 160}},
        {"no minimum still leaves 16", 0, 0, 0, 0, {60, 16, 224}},
        {"at the maximum", 0, 150, 0, 280, {60, 150, 90}},
        {"the rest keeps its minimum", 0, 0, 100, 290, {60, 140, 100}},
        {"the list's edge without a minimum", 0, 0, 0, 900, {60, 240, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->SetColumnWidths(QStringLiteral("60,100,*"));
        list->SetColumnMinWidthActual(1, c.min);
        list->SetColumnMaxWidthActual(1, c.max);
        list->SetColumnMinWidthActual(2, c.restMin);
        // Grabbed 2 pixels right of the line: the boundary keeps that offset.
        DragHeading(162, {170, c.to + 2});
        EXPECT_EQ(Widths(), c.widths);
        EXPECT_EQ(list->ColumnBeingResized(), -1);
    }
    // The drag fixes the column's width; the last column still takes the rest.
    EXPECT_EQ(list->ColumnWidths(), QStringLiteral("60,240,*"));
}

TEST_F(ColumnResize, AFixedColumnKeepsItsWidthAndItsBoundaryIsInert) {
    list->SetColumnUserResizable(0, false);
    EXPECT_FALSE(list->ColumnUserResizable(0));
    EXPECT_TRUE(list->ColumnUserResizable(1));
    EXPECT_NE(HoverCursor(60, 10), Qt::SplitHCursor);
    DragHeading(60, {90, 120});
    EXPECT_EQ(Widths(), (QList<int>{60, 100, 140}));
    // The drag was a drag on the heading: it sorts nothing; a click there is
    // an ordinary heading click on the column it falls in.
    EXPECT_EQ(list->SortedColumn(), -1);
    QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(list->SortedColumn(), 1);
    // Its neighbour's boundary still works, and the fixed column does not move.
    DragHeading(160, {130});
    EXPECT_EQ(Widths(), (QList<int>{60, 70, 170}));

    // A hidden (zero-wide) column behind a fixed one is not found either.
    list->SetColumnWidths(QStringLiteral("60,0,*"));
    QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(61, 10));
    EXPECT_EQ(list->ColumnBeingResized(), -1);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(61, 10));
    EXPECT_EQ(Widths(), (QList<int>{60, 0, 240}));
}

TEST_F(ColumnResize, NothingHappensWhenSwitchedOffOrTakenByTheOwner) {
    struct Case {
        const char* what;
        bool resizable, heading, ownerTakesPress;
    };
    EXPECT_FALSE(ListBox().ColumnsResizable());
    list->SetColumnsResizable(false);
    for (const Case& c : {Case{"off (the default)", false, true, false}, Case{"no heading", true, false, false},
                          Case{"MouseDown answered true", true, true, true}}) {
        SCOPED_TRACE(c.what);
        list->SetColumnsResizable(c.resizable);
        list->SetHasHeading(c.heading);
        list->OnMouseDown = [&](int, int) { return c.ownerTakesPress; };
        // Hovering is the list's alone: only a taken press stops the drag.
        EXPECT_EQ(HoverCursor(160, 10) == Qt::SplitHCursor, c.ownerTakesPress);
        DragHeading(160, {200, 220});
        EXPECT_EQ(list->ColumnBeingResized(), -1);
        EXPECT_EQ(Widths(), (QList<int>{60, 100, 140}));
    }
    // Switching it off while the pointer shows the splitter restores the arrow.
    list->OnMouseDown = nullptr;
    list->SetHasHeading(true);
    list->SetColumnsResizable(true);
    ASSERT_EQ(HoverCursor(160, 10), Qt::SplitHCursor);
    list->SetColumnsResizable(false);
    EXPECT_NE(View()->cursor().shape(), Qt::SplitHCursor);
}

TEST_F(ColumnResize, LimitsHoldHoweverTheWidthIsGiven) {
    list->SetColumnMinWidthActual(2, 180); // the rest is only 140
    list->SetColumnMaxWidthActual(0, 50);
    list->SetColumnMinWidthActual(1, 120);
    EXPECT_EQ(Widths(), (QList<int>{50, 120, 180}));
    list->SetWidthActual(1, 500);
    EXPECT_EQ(list->WidthActual(1), 500); // no maximum
    list->SetColumnMaxWidthActual(1, 200);
    EXPECT_EQ(list->WidthActual(1), 200);
    list->SetColumnMaxWidthActual(1, 0);
    list->SetColumnMinWidthActual(2, 0);
    list->SetColumnMaxWidthActual(0, -1);
    EXPECT_EQ(Widths(), (QList<int>{60, 500, 0}));
}

// Columns that share their room give way to the user: a text too long for
// its column takes room from a column with room to spare, the total held; a
// drag of its boundary then gives it exactly the width dragged to, which it
// keeps (neither giving nor taking) and which is the width remembered, until
// the widths are set anew.
TEST_F(ColumnResize, SharedRoomGivesWayToTheUsersDrag) {
    list->SetCell(0, 0, QStringLiteral("a text too long for sixty pixels"));
    list->SetScrollBarHorizontal(true); // a drag may push columns past the edge
    list->SetSharesRoom(true);
    const int shared = list->WidthActual(0);
    EXPECT_GT(shared, 100) << "the long text takes room";
    EXPECT_EQ(list->WidthGiven(0), 60);
    EXPECT_LT(list->WidthActual(2), 140) << "the last column's short texts give it";
    EXPECT_EQ(Widths()[0] + Widths()[1] + Widths()[2], 300);
    EXPECT_FALSE(list->ColumnUserSized(0));

    struct Case {
        const char* name;
        int by; // the drag, from the boundary as shown
    };
    for (const Case& c : {Case{"narrower than its text", -40}, Case{"wider than its text", 50}}) {
        SCOPED_TRACE(c.name);
        const int before = list->WidthActual(0);
        DragHeading(before, {before + c.by / 2, before + c.by});
        EXPECT_EQ(list->WidthActual(0), before + c.by);
        EXPECT_EQ(list->WidthGiven(0), before + c.by);
        EXPECT_TRUE(list->ColumnUserSized(0));
    }
    list->SetColumnWidths(QStringLiteral("60,100,*"));
    EXPECT_FALSE(list->ColumnUserSized(0));
    EXPECT_EQ(list->WidthActual(0), shared) << "shared again";
}

// The program's list class, with its in-cell buttons and its own mouse handling
// in front of the base list's.
TEST(MegaListboxColumnResize, TheProgramsListResizesThroughItsHeadingToo) {
    auto list = MakeList(3, 300, 200);
    list->SetColumnWidths(QStringLiteral("20,200,*"));
    list->SetHasHeading(true);
    list->SetColumnsResizable(true);
    list->SetColumnUserResizable(0, false);
    list->SetColumnMinWidthActual(1, 100);
    list->SetColumnMinWidthActual(2, 100);
    list->AddButton(std::make_shared<cListButton>());
    list->ButtonColumn = 1;
    AddRows(*list, {"|a|b", "|c|d"});
    QWidget* view = list->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(220, 10));
    QTest::mouseMove(view, QPoint(20, 10));
    EXPECT_EQ(list->WidthActual(1), 100);
    QTest::mouseMove(view, QPoint(290, 10));
    EXPECT_EQ(list->WidthActual(1), 300 - 20 - 100);
    EXPECT_EQ(list->WidthActual(2), 100);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(290, 10));
    EXPECT_EQ(list->ColumnBeingResized(), -1);
    EXPECT_EQ(list->WidthActual(0), 20);
}

} // namespace
