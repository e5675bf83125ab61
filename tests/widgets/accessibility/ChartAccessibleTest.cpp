// What a screen reader is told of a chart: its title, a description of its
// curves with their last values, and its data as a table by the horizontal
// value.

#include "AccessibleOf.h"
#include "TestSupport.h"

#include "charts/cCurve.h"
#include "charts/cNode.h"
#include "runtime/Date.h"
#include "widgets/accessibility/Accessibility.h"
#include "widgets/charts/PlotmarkCanvas.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The node gets 0 as its first value on each call and the day goes into DateX, so the points made
// here differ only in date and y. The order and number of table rows below therefore rest on DateX
// alone.
cNodePtr DatedNode(int year, int month, int day, double y) {
    auto node = std::make_shared<cNode>(0, y);
    node->DateX = std::make_shared<Date>(year, month, day);
    return node;
}

} // namespace

TEST(ChartAccessible, NameDescriptionAndTableOfTheCurves) {
    Accessibility::Install();
    QWidget window;
    window.resize(400, 300);
    auto* canvas = new PlotmarkCanvas(&window);
    canvas->setGeometry(0, 0, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, qvtest::kHangMs));
    cPlotmark& chart = canvas->Chart();
    chart.TitleChange(QStringLiteral("Rankings for alpha.test"));

    QAccessibleInterface* iface = Of(canvas);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Chart);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Rankings for alpha.test"));
    // The chart has a title but no curves yet. The same interface pointer is asked again after the
    // curves are added, so its answers have to come from the chart at the time of the question.
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("No data is shown."));
    EXPECT_EQ(iface->tableInterface()->rowCount(), 0);

    auto shoes = std::make_shared<cCurve>(&chart, QStringLiteral("red shoes"));
    shoes->AddNode(DatedNode(2026, 3, 2, 7));
    // The earlier day is added second. "last 7" in the description must then mean the latest date,
    // 2 March, as the point added last has the value 9.
    shoes->AddNode(DatedNode(2026, 3, 1, 9));
    chart.AddCurve(shoes);
    auto hats = std::make_shared<cCurve>(&chart, QStringLiteral("blue hats"));
    hats->AddNode(DatedNode(2026, 3, 2, 12));
    chart.AddCurve(hats);
    auto hidden = std::make_shared<cCurve>(&chart, QStringLiteral("hidden"));
    hidden->Visible = false;
    // No other curve has a point on 5 March. Were the hidden curve read, it would bring a fourth
    // curve, a fifth column and a third row.
    hidden->AddNode(DatedNode(2026, 3, 5, 1));
    chart.AddCurve(hidden);
    auto empty = std::make_shared<cCurve>(&chart, QStringLiteral("green socks"));
    chart.AddCurve(empty);

    const QString first = Date(2026, 3, 1).ShortDate(), second = Date(2026, 3, 2).ShortDate();
    EXPECT_EQ(iface->text(QAccessible::Description),
              QStringLiteral("3 curves. red shoes: 2 points, last 7 at %1. blue hats: 1 points, last 12 at %1. "
                             "green socks: no points.")
                  .arg(second));

    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_EQ(table->columnCount(), 4);
    // One column for the date and three for the visible curves make 4, the empty curve included.
    // The three visible points fall on two dates, so the points of both curves on 2 March share a
    // row.
    ASSERT_EQ(table->rowCount(), 2);
    QStringList headings, rows;
    for (int c = 0; c < 4; ++c) {
        headings << table->columnDescription(c);
    }
    for (int r = 0; r < 2; ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c) {
            cells << table->cellAt(r, c)->text(QAccessible::Name);
        }
        rows << cells.join('|');
    }
    EXPECT_EQ(headings.mid(1), QStringList({"red shoes", "blue hats", "green socks"}));
    // Rows run by date, whatever order the points came in; a curve without a
    // point on a date leaves its cell empty.
    EXPECT_EQ(rows, QStringList({first + "|9||", second + "|7|12|"}));
    EXPECT_EQ(iface->child(0)->role(), QAccessible::ColumnHeader);
}
