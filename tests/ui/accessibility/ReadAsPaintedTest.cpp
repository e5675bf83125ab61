// What a screen reader reads of the main window's pages is what they paint:
// the rank graph's description and its table give the ranks as its axis
// writes them; the lists' cells read the counts on their badges, "N/A" where
// no number was found, and the headings painted over blank ones.

#include "AccessFixture.h"

#include "charts/cAxis.h"
#include "graphs/SEStatsGraph.h"
#include "runtime/Date.h"
#include "ui/main/MainWidgets.h"
#include "widgets/charts/PlotmarkCanvas.h"
#include "widgets/controls/cListHeaders.h"
#include "widgets/lists/MegaListbox.h"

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

TEST_F(ReadAsPainted, ListsReadWhatTheirCellsAndHeadingsShow) {
    WNDMain* w = OpenSeeded();
    qvtest::Pump(5);

    // The websites list: each site's row ends with the count on its badge.
    QAccessibleInterface* sites = QAccessible::queryAccessibleInterface(w->LSTWebSites);
    ASSERT_NE(sites, nullptr);
    const int row = w->LSTWebSites->ListIndex();
    ASSERT_GE(row, 0);
    const QString badge = w->LSTWebSites->getButtonCaptionForRow(row);
    ASSERT_EQ(badge, QString::number(db()->GetKeywordsCountForURL(alpha)));
    EXPECT_EQ(sites->tableInterface()->cellAt(row, 0)->text(QAccessible::Name).toStdString(),
              (w->LSTWebSites->Cell(row, 0) + QStringLiteral(", ") + badge).toStdString());

    // The keywords' headings: "Visitors" is painted over the blank second one.
    QAccessibleInterface* headings = QAccessible::queryAccessibleInterface(w->cLHKeywords);
    ASSERT_NE(headings, nullptr);
    QStringList heard;
    for (int i = 0; i < headings->childCount(); ++i) {
        heard << headings->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(heard.join(QLatin1Char('|')).toStdString(), "Keywords");
    QAccessibleTableInterface* keywords = QAccessible::queryAccessibleInterface(w->LSTKeyWORDS)->tableInterface();
    ASSERT_NE(keywords, nullptr);
    ASSERT_EQ(keywords->columnCount(), 2);
    EXPECT_EQ(keywords->columnDescription(0).toStdString(), "Keywords");
    EXPECT_EQ(keywords->columnDescription(1).toStdString(), "Visitors");

    // The results: a number that was not found is painted "N/A", and so read.
    MegaListbox* results = w->LSTResults;
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(results)->tableInterface();
    ASSERT_NE(table, nullptr);
    int checked = 0;
    for (int r = 0; r < results->ListCount(); ++r) {
        for (int c = 0; c < results->ColumnCount(); ++c) {
            const QString heading = results->Heading(c);
            if (heading != QLatin1String("Change") && heading != QLatin1String("Visitors")) {
                continue;
            }
            // A group's title row paints nothing in its number cells.
            const bool group = results->CellTag(r, 0).toString() == QLatin1String("<h>");
            const QString cell = results->Cell(r, c);
            const QString read = table->cellAt(r, c)->text(QAccessible::Name);
            EXPECT_EQ(read.toStdString(), (cell.isEmpty() && !group ? QStringLiteral("N/A") : cell).toStdString())
                << heading.toStdString() << " of row " << r;
            checked += cell.isEmpty() && !group ? 1 : 0;
        }
    }
    EXPECT_GT(checked, 0) << "no cell without a number in the seeded results";
}
