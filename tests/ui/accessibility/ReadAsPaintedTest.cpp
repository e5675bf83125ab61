// What a screen reader reads of the main window's pages is what they paint:
// the rank graph's description and its table give the ranks as its axis
// writes them.

#include "AccessFixture.h"

#include "charts/cAxis.h"
#include "graphs/SEStatsGraph.h"
#include "runtime/Date.h"
#include "widgets/charts/PlotmarkCanvas.h"

#include <QAccessible>

namespace {

class ReadAsPainted : public AccessFixture {};

} // namespace

TEST_F(ReadAsPainted, TheRankGraphReadsRanksAsItsAxisShowsThem) {
    // The seeded checks (ranks 4 and 5) lie within the graph's period.
    Clock::SetNowForTesting([] { return QDateTime(QDate(2012, 1, 3), QTime(12, 0), Qt::LocalTime); });
    WNDMain* w = OpenSeeded();
    w->_ViewShowGraph_Action();
    qvtest::Pump(5);
    SEStatsGraph& graph = w->GraphWords();
    ASSERT_EQ(graph.NumberOfCurves(), 2);

    // The axis writes its ticks without a sign: the ranks are stored negated
    // only so that rank 1 sits at the top.
    QStringList ticks;
    for (int i = 0; i <= graph.Yaxis->IntervalCount(); ++i) {
        ticks << graph.Yaxis->ValueLabel(graph.Yaxis->TickValue(i));
    }
    EXPECT_FALSE(ticks.join(QLatin1Char(' ')).contains(QLatin1Char('-'))) << ticks.join(' ').toStdString();

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w->cGraphWords);
    ASSERT_NE(iface, nullptr);
    const QString description = iface->text(QAccessible::Description);
    EXPECT_TRUE(description.contains(QStringLiteral("last 4 at"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("last 5 at"))) << description.toStdString();

    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 1);
    ASSERT_EQ(table->columnCount(), 3);
    QStringList ranks;
    for (int c = 1; c < 3; ++c) {
        ranks << table->cellAt(0, c)->text(QAccessible::Name);
    }
    ranks.sort();
    EXPECT_EQ(ranks.join(QLatin1Char(' ')).toStdString(), "4 5");
}
