// Reordering rows of the run-time list by dragging them within the list: where
// a drop lands, what moves with the row, the owner's veto, Escape, scrolling
// past the shown rows and the line that marks the gap.

#include "ListDrag.h"
#include "TestSupport.h"

#include "widgets/base/ListBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kRow = 20;

std::unique_ptr<ListBox> ShownRows(int rows, int height = 200) {
    auto l = std::make_unique<ListBox>();
    l->SetColumnCount(2);
    l->SetDefaultRowHeight(kRow);
    l->resize(300, height);
    l->show();
    QApplication::sendPostedEvents();
    for (int i = 0; i < rows; ++i) {
        const QString name = QString(QChar(u'a' + i % 26)) + (i >= 26 ? QString::number(i / 26) : QString());
        l->AddRow(QStringList{name, name.toUpper()});
        l->SetCellTag(i, 0, name + QStringLiteral("-tag"));
        l->SetRowTag(i, i);
    }
    l->EnableDragReorder = true;
    return l;
}

QString Order(const ListBox& l) {
    return l.Cell(-1, 0).replace(QChar(0x0D), QLatin1Char(' '));
}

} // namespace

TEST(ListBoxReorder, DropsLandInTheGapUnderThePointer) {
    struct Case {
        int pressRow;
        int releaseY;
        const char* order;
        int newPosition; // -1: the owner is not asked
    };
    const Case cases[] = {
        {0, 3 * kRow, "b c a d e", 2},      // below the third row
        {0, 3 * kRow - 9, "b c a d e", 2},  // just past the middle of row 2 rounds to its lower edge
        {4, 2, "e a b c d", 0},             // to the top
        {1, 2 * kRow + 5, "a b c d e", -1}, // its own lower gap: nothing moves
        {1, 1 * kRow + 5, "a b c d e", -1}, // its own upper gap
        {2, 190, "a b d e c", 4},           // under the last row
        {3, -30, "d a b c e", 0},           // above the list: the first gap
        {2, 500, "a b d e c", 4},           // far below the list
    };
    for (const Case& c : cases) {
        auto l = ShownRows(5);
        QList<int> asked;
        l->OnDragReorderRows = [&asked](int to, int parent) {
            EXPECT_EQ(parent, -1);
            asked << to;
            return false;
        };
        qvtest::ListDrag(*l, c.pressRow * kRow + kRow / 2, {c.pressRow * kRow + kRow / 2 + 8, c.releaseY});
        EXPECT_EQ(Order(*l), QString::fromLatin1(c.order)) << c.pressRow << " to y " << c.releaseY;
        EXPECT_EQ(asked, c.newPosition < 0 ? QList<int>{} : QList<int>{c.newPosition}) << c.pressRow;
        EXPECT_EQ(l->DragReorderGap(), -1);
    }
}

TEST(ListBoxReorder, TheRowTakesItsCellsTagsStatesAndSelection) {
    auto l = ShownRows(5);
    l->SetCellState(1, 1, ListBox::CheckedStateChecked);
    l->SetListIndex(3);
    int changes = 0;
    l->OnChange = [&] { ++changes; };
    qvtest::ListDrag(*l, 1 * kRow + 10, {1 * kRow + 20, 4 * kRow - 2}); // row b below row d
    ASSERT_EQ(Order(*l), QStringLiteral("a c d b e"));
    EXPECT_EQ(l->Cell(3, 1), QStringLiteral("B"));
    EXPECT_EQ(l->CellTag(3, 0).toString(), QStringLiteral("b-tag"));
    EXPECT_EQ(l->RowTag(3).toInt(), 1);
    EXPECT_EQ(l->CellState(3, 1), ListBox::CheckedStateChecked);
    EXPECT_EQ(l->CellState(1, 1), ListBox::CheckedStateUnchecked);
    // The press selected b, and b stays selected where it went.
    EXPECT_EQ(l->ListIndex(), 3);
    EXPECT_EQ(l->SelCount(), 1);
    EXPECT_EQ(changes, 2); // the press, then the move of the selected row

    // Moving rows past a selection changes its index, and says so.
    l->SetListIndex(0); // a
    changes = 0;
    l->MoveRow(4, 0);
    EXPECT_EQ(Order(*l), QStringLiteral("e a c d b"));
    EXPECT_EQ(l->ListIndex(), 1);
    EXPECT_EQ(changes, 1);
    // Rows that all stay selected in place raise nothing.
    l->SetSelectionType(ListBox::SelectionMultiple);
    l->SetListIndex(1);
    l->SetSelected(2, true);
    changes = 0;
    l->MoveRow(2, 1);
    EXPECT_EQ(Order(*l), QStringLiteral("e c a d b"));
    EXPECT_EQ(changes, 0);
    EXPECT_THROW(l->MoveRow(0, 5), std::exception);
}

TEST(ListBoxReorder, VetoEscapeAndSwitchedOffLeaveTheOrder) {
    auto l = ShownRows(5);
    l->OnDragReorderRows = [](int, int) { return true; };
    qvtest::ListDrag(*l, 10, {30, 90});
    EXPECT_EQ(Order(*l), QStringLiteral("a b c d e"));

    l->OnDragReorderRows = nullptr;
    qvtest::ListDrag(*l, 10, {30, 90}, false);
    EXPECT_EQ(l->DragReorderGap(), 5);
    QTest::keyClick(l.get(), Qt::Key_Escape);
    EXPECT_EQ(l->DragReorderGap(), -1);
    qvtest::ListMouse(*l, QEvent::MouseButtonRelease, 90, Qt::NoButton);
    EXPECT_EQ(Order(*l), QStringLiteral("a b c d e"));

    l->EnableDragReorder = false;
    qvtest::ListDrag(*l, 10, {30, 90});
    EXPECT_EQ(Order(*l), QStringLiteral("a b c d e"));
    EXPECT_EQ(l->ListIndex(), 0); // a plain drag over rows moves nothing

    // An owner that empties the list while it is asked gets no move on stale rows.
    l->EnableDragReorder = true;
    l->OnDragReorderRows = [&l](int, int) {
        l->DeleteAllRows();
        return false;
    };
    qvtest::ListDrag(*l, 10, {30, 90});
    EXPECT_EQ(l->ListCount(), 0);

    // Hierarchical lists do not reorder.
    auto h = ShownRows(3);
    h->SetHierarchical(true);
    qvtest::ListDrag(*h, 10, {30, 50});
    EXPECT_EQ(Order(*h), QStringLiteral("a b c"));
}

TEST(ListBoxReorder, ScrollsPastTheShownRowsAndMarksTheGap) {
    auto l = ShownRows(30, 10 * kRow); // ten rows shown
    ASSERT_EQ(l->ScrollPosition(), 0);
    qvtest::ListDrag(*l, 10, {30, 95}, false);
    EXPECT_EQ(l->DragReorderGap(), 5);
    // The line sits on the gap's edge, two pixels high, across the list.
    const QImage shown = l->RenderViewport();
    const QRgb line = qRgb(0x38, 0x75, 0xD7);
    EXPECT_EQ(shown.pixel(5, 5 * kRow - 1), line);
    EXPECT_EQ(shown.pixel(250, 5 * kRow), line);
    EXPECT_NE(shown.pixel(5, 5 * kRow + 3), line);

    // Each move below the list scrolls one row on; the gap is the last shown.
    for (int i = 0; i < 12; ++i) {
        qvtest::ListMouse(*l, QEvent::MouseMove, 10 * kRow + 15, Qt::LeftButton);
    }
    EXPECT_EQ(l->ScrollPosition(), 12);
    EXPECT_EQ(l->DragReorderGap(), 22);
    // Held still there, the list keeps scrolling on its own, to the end.
    EXPECT_TRUE(qvtest::WaitUntil([&] { return l->ScrollPosition() == 20; }));
    EXPECT_EQ(l->DragReorderGap(), 30);
    qvtest::ListMouse(*l, QEvent::MouseMove, 5 * kRow, Qt::LeftButton); // back inside: scrolling stops
    const int at = l->ScrollPosition();
    QTest::qWait(150);
    EXPECT_EQ(l->ScrollPosition(), at);
    qvtest::ListMouse(*l, QEvent::MouseButtonRelease, 10 * kRow + 15, Qt::NoButton);
    EXPECT_EQ(l->Cell(29, 0), QStringLiteral("a"));
    EXPECT_EQ(l->Cell(0, 0), QStringLiteral("b"));
    EXPECT_EQ(l->ListIndex(), 29);
}
