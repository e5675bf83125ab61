// The popup menu that tells the user's pick from the program's changes.

#include "widgets/controls/EnhancedPopup.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks which events a popup raises when the program or the user changes its row. A mouse press
// marks the next change as the user's, and that change raises UserSelected before Change and
// clears the mark. Both handlers log LastSelectedIndex, which still holds the previous row while
// they run and moves on afterwards. The tests stand in for a pick by pressing the mouse and then
// setting the index from code.
struct PopupFixture : ::testing::Test {
    EnhancedPopup popup;
    QStringList log;

    void SetUp() override {
        popup.OnChange = [this] { log << QStringLiteral("Change %1").arg(popup.LastSelectedIndex); };
        popup.OnUserSelected = [this] { log << QStringLiteral("UserSelected %1").arg(popup.LastSelectedIndex); };
        popup.OnMouseDown = [this](int, int) {
            log << "MouseDown";
            return true; // keep the list closed in the test
        };
        popup.OnMouseUp = [this](int, int) {
            log << "MouseUp";
            return false;
        };
        for (int days : {0, 7, 30, 90, 180, 365}) {
            popup.AddRow(QStringLiteral("Last %1 days").arg(days), QVariant(days));
        }
        // This row differs from row 1 only in case, and its tag needs more than 32 bits, so a
        // lookup that narrowed the value would miss it.
        popup.AddRow(QStringLiteral("last 7 days"), QVariant(qint64(1) << 40));
        popup.resize(200, 24);
        // Clearing the log and the last index after filling gives the tests a known start,
        // whatever adding rows raised.
        log.clear();
        popup.LastSelectedIndex = -1;
    }
};

TEST_F(PopupFixture, ProgramChangesRaiseOnlyChange) {
    EnhancedPopup fresh;
    EXPECT_EQ(fresh.LastSelectedIndex, -1);
    popup.SelectText(QStringLiteral("LAST 7 DAYS"));
    EXPECT_EQ(popup.ListIndex(), 1) << "the first of two equal rows";
    EXPECT_EQ(log, QStringList({"Change -1"}));
    EXPECT_EQ(popup.LastSelectedIndex, 1);
}

TEST_F(PopupFixture, UserPickRaisesMouseDownUserSelectedChange) {
    popup.SetListIndex(2);
    log.clear();
    QTest::mousePress(&popup, Qt::LeftButton, {}, QPoint(10, 10));
    popup.SetListIndex(4); // the pick
    EXPECT_EQ(log, QStringList({"MouseDown", "UserSelected 2", "Change 2"}));
    EXPECT_EQ(popup.LastSelectedIndex, 4);
    EXPECT_FALSE(popup.UserMouseDown);
    // One press gives at most one UserSelected.
    log.clear();
    // The press was used up by the change to row 4, so this one counts as the program's.
    popup.SetListIndex(5);
    EXPECT_EQ(log, QStringList({"Change 4"}));
}

TEST_F(PopupFixture, PressWithoutChangeLeavesNothingPending) {
    QTest::mousePress(&popup, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&popup, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(popup.UserMouseDown);
    popup.SetListIndex(3);
    EXPECT_EQ(log, QStringList({"MouseDown", "MouseUp", "Change -1"}));

    // A list closed without a pick does not leave the press pending either.
    popup.UserMouseDown = true;
    popup.hidePopup();
    // The event loop gets a turn before the mark is read.
    QTest::qWait(1);
    EXPECT_FALSE(popup.UserMouseDown);
}

// The cases run in order on one popup: the last three expect 5 because the lookup of 365 left it
// there. The text "none" must not count as the number 0, which is the tag of row 0.
TEST_F(PopupFixture, SelectByTag) {
    struct Case {
        std::function<void()> select;
        int expected;
    } cases[] = {
        {[this] { popup.SelectRowTag(QStringLiteral("30")); }, 2},
        {[this] { popup.SelectRowTagVariant(QVariant(90)); }, 3},
        {[this] { popup.SelectRowTagInt64(qint64(1) << 40); }, 6},
        {[this] { popup.SelectRowTagInt64(365); }, 5},
        {[this] { popup.SelectRowTag(QStringLiteral("31")); }, 5}, // no match: unchanged
        {[this] { popup.SelectText(QStringLiteral("nothing")); }, 5},
        {[this] { popup.SelectRowTagVariant(QVariant(QStringLiteral("none"))); }, 5},
    };
    for (const Case& c : cases) {
        c.select();
        EXPECT_EQ(popup.ListIndex(), c.expected);
    }
    // The four matching lookups gave one Change apiece.
    EXPECT_EQ(log.size(), 4) << "no event when nothing matches";

    EnhancedPopup empty;
    int changes = 0;
    empty.OnChange = [&] { ++changes; };
    empty.SelectText(QStringLiteral("x"));
    empty.SelectRowTagInt64(0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(empty.ListIndex(), -1);
}

} // namespace
