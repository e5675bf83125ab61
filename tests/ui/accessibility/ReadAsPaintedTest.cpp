// What a screen reader reads of the main window's pages is what they paint:
// the rank graph's description and its table give the ranks as its axis
// writes them; the lists' cells read the counts on their badges, "N/A" where
// no number was found, and the headings painted over blank ones.

#include "AccessFixture.h"

#include "Context.h"
#include "charts/cAxis.h"
#include "graphs/SEStatsGraph.h"
#include "runtime/Date.h"
#include "ui/main/MainWidgets.h"
#include "ui/reports/WNDReports.h"
#include "ui/reports/cPDFViewers.h"
#include "ui/results/ResultsPainting.h"
#include "ui/results/ResultsPane.h"
#include "ui/results/ResultsTable.h"
#include "widgets/charts/PlotmarkCanvas.h"
#include "widgets/controls/cListHeaders.h"
#include "widgets/lists/MegaListbox.h"

#include <QAccessible>
#include <QMap>

namespace {

class ReadAsPainted : public AccessFixture {};

// The texts a paint draws, where and how, captured as it draws them.
class PaintedTexts : public GraphicsVectorTarget {
public:
    struct Drawn {
        QString text;
        QPointF baseline;
        bool bold;
    };
    QList<Drawn> drawn;

    void FillPath(const QPainterPath&, const QColor&, const QRect&) override {}
    void StrokePath(const QPainterPath&, const QColor&, double, const QRect&) override {}
    void Text(const QString& text, const QPointF& baseline, double, const TextStyle& style, const QColor&,
              const QRect&) override {
        drawn.append({text, baseline, style.bold});
    }
    void Image(const QImage&, const QRectF&, const QRect&) override {}

    // What the list paints in its viewport now.
    static PaintedTexts Of(ListBox* list) {
        PaintedTexts texts;
        const QSize size = list->viewport()->size();
        Graphics g(&texts, size.width(), size.height());
        list->PaintContent(g, QRect(QPoint(0, 0), size));
        g.Flush();
        return texts;
    }
};

} // namespace

TEST_F(ReadAsPainted, TheRankGraphReadsRanksAsItsAxisShowsThem) {
    // The seeded checks (ranks 4 and 5) lie within the graph's period.
    qvtest::Context context;
    context.Change(
        [&](AppContext& c) { c.now = [] { return QDateTime(QDate(2012, 1, 3), QTime(12, 0), Qt::LocalTime); }; });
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
    EXPECT_EQ(heard.join(QLatin1Char('|')).toStdString(), "Keywords|Visitors");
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

// Every cell of the main window's lists, painted into a recording context, is
// read as it paints: the texts drawn inside it (its pill's, its badge's, a
// group's title) in the order they are drawn left to right, an elided text
// read whole.
TEST_F(ReadAsPainted, EveryCellIsReadAsItPaints) {
    Seed();
    // A gain, a loss, no change and a keyword found only now: the Change
    // column paints "+1", "-2", "-" and "N/A".
    const qint64 engine = FirstEngine();
    const struct {
        const char* keyword;
        int rank;
        QVariant lastRank;
    } checks[] = {{"red shoes", 4, 5}, {"blue hats", 5, 3}, {"green socks", 2, 2}, {"yellow boots", 7, QVariant()}};
    for (const auto& [keyword, rank, lastRank] : checks) {
        if (!kw.contains(QString::fromLatin1(keyword))) {
            kw[QString::fromLatin1(keyword)] = db()->AddKeywordForURL(QString::fromLatin1(keyword), alpha);
        }
        const QVariant change = lastRank.isValid() ? QVariant(lastRank.toInt() - rank) : QVariant();
        ASSERT_TRUE(db()->SQLExecute(
            QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,lastRank,change,foundurl,title,"
                           "dateChecked) VALUES(?,?,?,1,?,?,?,"
                           "'http://www.alpha.test/a-rather-long-address-of-the-page','T','2012-01-02 03:04:05')"),
            {alpha, kw[QString::fromLatin1(keyword)], engine, rank, lastRank, change}));
    }
    // The same keyword found by a second engine: grouped by keyword, each row
    // paints its engine's tag before its text.
    const qint64 second = db()->GetSearchEngineIDForName(db()->GetSearchEngineNameForId(2));
    ASSERT_NE(second, engine);
    ASSERT_TRUE(db()->SQLExecute(
        QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,lastRank,change,foundurl,title,"
                       "dateChecked) VALUES(?,?,?,1,9,9,0,'http://www.alpha.test/other','T','2012-01-02 03:04:05')"),
        {alpha, kw[QStringLiteral("red shoes")], second}));
    WNDMain* w = OpenOnAllResults();

    QStringList changes;
    int tagged = 0;
    // What each cell of the three lists paints, against what is read of it.
    const auto compare = [&](bool countChanges) {
        for (ListBox* list : QList<ListBox*>{w->LSTWebSites, w->LSTKeyWORDS, w->LSTResults}) {
            ASSERT_GT(list->ListCount(), 0);
            QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(list)->tableInterface();
            ASSERT_NE(table, nullptr);
            // What each cell paints: its texts left to right, each once (an
            // engraved title is drawn twice).
            QMap<QPair<int, int>, QList<PaintedTexts::Drawn>> cells;
            const QPoint origin = list->viewport()->pos();
            for (const PaintedTexts::Drawn& d : PaintedTexts::Of(list).drawn) {
                const QPoint at = d.baseline.toPoint() + origin + QPoint(1, -1);
                const int row = list->RowFromXY(at.x(), at.y());
                const int column = list->ColumnFromXY(at.x(), at.y());
                if (row >= 0 && column >= 0 && !d.text.trimmed().isEmpty()) {
                    cells[{row, column}].append(d);
                }
            }
            ASSERT_FALSE(cells.isEmpty()) << list->objectName().toStdString();
            for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
                std::stable_sort(cell->begin(), cell->end(),
                                 [](const auto& a, const auto& b) { return a.baseline.x() < b.baseline.x(); });
                QStringList texts;
                for (const PaintedTexts::Drawn& d : *cell) {
                    if (!texts.contains(d.text.trimmed())) {
                        texts << d.text.trimmed();
                    }
                }
                const auto [row, column] = cell.key();
                const QString read = table->cellAt(row, column)->text(QAccessible::Name);
                const QString painted = texts.join(QStringLiteral(", "));
                const QString where =
                    QStringLiteral("%1 row %2 column %3").arg(list->objectName()).arg(row).arg(column);
                // An elided text ends in an ellipsis and is read whole; an
                // engine's tag cut to the part that tells it apart starts
                // with one.
                QStringList readParts = read.split(QStringLiteral(", "));
                for (qsizetype i = 0; i < texts.size() && i < readParts.size(); ++i) {
                    if (texts[i].endsWith(QChar(0x2026)) && readParts[i].startsWith(texts[i].chopped(1))) {
                        readParts[i] = texts[i];
                    } else if (texts[i].startsWith(QChar(0x2026)) && readParts[i].endsWith(texts[i].mid(1))) {
                        readParts[i] = texts[i];
                    }
                }
                EXPECT_EQ(readParts.join(QStringLiteral(", ")).toStdString(), painted.toStdString())
                    << where.toStdString();
                if (list == w->LSTResults && column == 0 && !ResultsTable::EngineOfRow(*list, row).isEmpty()) {
                    ++tagged;
                    EXPECT_TRUE(read.startsWith(ResultsTable::EngineOfRow(*list, row) + QStringLiteral(", ")))
                        << where.toStdString() << ": " << read.toStdString();
                }
                if (countChanges && list == w->LSTResults && list->Heading(column) == QLatin1String("Change")) {
                    changes << read;
                }
            }
        }
    };
    {
        SCOPED_TRACE("as opened");
        compare(true);
    }
    {
        SCOPED_TRACE("grouped by keyword");
        int keyword = -1;
        for (int c = 0; c < w->LSTResults->ColumnCount(); ++c) {
            keyword = w->LSTResults->Heading(c) == QLatin1String("Keyword") ? c : keyword;
        }
        ASSERT_GE(keyword, 0);
        ASSERT_TRUE(w->Results()->SortColumn(keyword));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !w->Results()->Filling(); }));
        qvtest::Pump(5);
        compare(false);
        EXPECT_GE(tagged, 2) << "the rows of two engines paint their tags";
    }
    changes.sort();
    EXPECT_EQ(changes.join(QLatin1Char(' ')).toStdString(), "+1 - - -2 N/A") << "the Change column as read";
}

// The website's own rows are drawn bold in the results; a screen reader hears
// them described as the user's own, and no other row.
TEST_F(ReadAsPainted, TheWebsitesOwnRowsAreToldAsTheirBoldShowsThem) {
    Seed();
    // Two rows of the website's own and, in the same check, a result of another site.
    const qint64 engine = db()->GetSearchEngineIDForName(db()->GetSearchEngineNameForId(1));
    const struct {
        const char* keyword;
        int found;
        int rank;
        const char* url;
    } rows[] = {{"red shoes", 1, 3, "http://www.alpha.test/a"},
                {"blue hats", 1, 7, "http://www.alpha.test/b"},
                {"red shoes", 0, 1, "http://www.other.test/"}};
    for (const auto& [keyword, found, rank, url] : rows) {
        ASSERT_TRUE(db()->SQLExecute(
            QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,foundurl,title,dateChecked) "
                           "VALUES(?,?,?,?,?,?,'T','2012-01-02 03:04:05')"),
            {alpha, kw[QString::fromLatin1(keyword)], engine, found, rank, QString::fromLatin1(url)}));
    }
    WNDMain* w = OpenOnAllResults();
    MegaListbox* results = w->LSTResults;
    ASSERT_GT(results->ListCount(), 0);
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(results)->tableInterface();
    ASSERT_NE(table, nullptr);
    const PaintedTexts painted = PaintedTexts::Of(results);
    ASSERT_FALSE(painted.drawn.isEmpty());
    const QPoint origin = results->viewport()->pos();
    int own = 0, others = 0;
    for (int r = 0; r < results->ListCount(); ++r) {
        if (results->CellTag(r, 0).toString() == QLatin1String("<h>")) {
            continue; // a group's title, bold as a heading
        }
        bool bold = false, seen = false;
        for (const PaintedTexts::Drawn& d : painted.drawn) {
            const QPoint at = d.baseline.toPoint() + origin + QPoint(1, -1);
            // The number pills are bold in every row.
            const ResultsPainting::Rule rule =
                ResultsPainting::RuleFor(results->Heading(results->ColumnFromXY(at.x(), at.y())));
            const bool pill = rule == ResultsPainting::Rule::Number || rule == ResultsPainting::Rule::SignedNumber;
            if (results->RowFromXY(at.x(), at.y()) == r && !d.text.trimmed().isEmpty() && !pill) {
                seen = true;
                bold = bold || d.bold;
            }
        }
        if (!seen) {
            continue; // scrolled out of view
        }
        for (int c = 0; c < results->ColumnCount(); ++c) {
            const QString description = table->cellAt(r, c)->text(QAccessible::Description);
            EXPECT_EQ(description.toStdString(), bold ? "Your website" : "") << "row " << r << ", column " << c;
        }
        (bold ? own : others) += 1;
    }
    EXPECT_GT(own, 0) << "no row of the website's own in the seeded results";
    EXPECT_GT(others, 0) << "every row painted bold";
}

// The report preview is named, and says what its panel shows while no
// report is shown ("Preparing the report…", or why there is none).
TEST_F(ReadAsPainted, TheReportPreviewIsNamedAndSaysItsNotice) {
    OpenSeeded();
    WNDReports::Get()->ShowMe(alpha);
    WNDReports* reports = WNDReports::Peek();
    ASSERT_NE(reports, nullptr);
    reports->TMRReDoScan->stop();
    auto* preview = reports->findChild<cPDFViewers*>();
    ASSERT_NE(preview, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(preview);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "Report Preview");
    for (bool rendering : {true, false}) {
        preview->ClosePDF();
        preview->SetRendering(rendering);
        EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), preview->NoDocumentText().toStdString());
        EXPECT_FALSE(preview->NoDocumentText().isEmpty());
    }
    reports->SetSaved();
    reports->CloseWindowNow(true);
}
