// The node tip panel: its size from the text, its place beside the pointer
// within the screen's available area, and its look.

#include "widgets/charts/NodeTip.h"
#include "ChartTestSupport.h"

#include <gtest/gtest.h>

using namespace charttest;

// Exercises the node tip in three independent tests. Two of them call the static Placement and
// PanelHeight, so they compare plain numbers without making a tip object. The last one builds a
// real tip, gives it text, refreshes it and reads pixels from its composed image.
TEST(NodeTipTest, PlacementKeepsThePanelInsideTheAvailableArea) {
    const QSize size(250, 40);
    struct Case {
        const char* name;
        QRect available;
        QPoint pointer;
        QPoint expected;
    };
    // The panel is centred on the pointer and starts 20 pixels below it: 500 - 250 / 2 = 375 and
    // 300 + 20 = 320. On the left it stops at the area's own edge, x 1000 on the second screen. On
    // the right it ends 2 pixels short: 748 + 250 = 998.
    const Case cases[] = {
        {"beside the pointer", QRect(0, 0, 1000, 800), QPoint(500, 300), QPoint(375, 320)},
        {"near the left edge", QRect(0, 0, 1000, 800), QPoint(10, 300), QPoint(0, 320)},
        {"near the right edge", QRect(0, 0, 1000, 800), QPoint(990, 300), QPoint(748, 320)},
        {"near the bottom", QRect(0, 0, 1000, 800), QPoint(500, 770), QPoint(375, 720)},
        {"on a second screen", QRect(1000, 100, 800, 600), QPoint(1010, 200), QPoint(1000, 220)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NodeTip::Placement(c.pointer, size, c.available).topLeft(), c.expected) << c.name;
    }
    // The bottom edge then lies 10 pixels above the pointer.
    EXPECT_EQ(NodeTip::Placement(QPoint(500, 770), size, QRect(0, 0, 1000, 800)).bottom() + 1, 760);
}

TEST(NodeTipTest, HeightFollowsTheWrappedText) {
    const int one = NodeTip::PanelHeight(QStringLiteral("Rank: 3"));
    // A carriage return starts a new line, so this text needs more height than the single one.
    const int two = NodeTip::PanelHeight(QStringLiteral("Rank: 3\rDate: Monday"));
    const int wrapped = NodeTip::PanelHeight(QStringLiteral("keyword ").repeated(12));
    EXPECT_GT(one, 20);
    EXPECT_GT(two, one);
    EXPECT_GT(wrapped, one) << "a text wider than 210 pixels wraps";
}

TEST(NodeTipTest, ShowsTheTextAndHidesForAnEmptyOne) {
    NodeTip tip;
    tip.showText(QStringLiteral("Keyword: 'seo'\rRank: 4"), QPoint(300, 200));
    tip.DoRefresh();
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.width(), 250);
    ASSERT_TRUE(tip.Panel());
    // Rounded corners are see-through, the middle nearly opaque.
    const QImage composed = tip.Panel()->ComposedImage();
    EXPECT_EQ(qAlpha(composed.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(composed.pixel(125, tip.height() / 2)), 240);
    EXPECT_GT(InkOf(tip.Panel(), 0xFFFFFF, QRect(15, 5, 200, 20)).count, 0);
    tip.showText(QString(), QPoint(300, 200));
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(tip.width(), 250);
}
