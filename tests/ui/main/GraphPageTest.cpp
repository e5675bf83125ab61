// The main window's graph page: the engine popup follows the selected
// website, and the graph follows the selected keywords, the engine, period
// and rank popups, the check chosen in the history panel and the legend.
// Checks are written by the sqlite3 tool.

#include "MainFixture.h"

#include "Context.h"
#include "charts/ChartErrors.h"
#include "graphs/SEStatsGraph.h"
#include "ui/main/MainWidgets.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"
#include "widgets/charts/PlotmarkCanvas.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/controls/TigerButton.h"

#include <utility>

namespace {

class GraphPage : public MainFixture {
protected:
    qvtest::Context context;
    void SetUp() override {
        MainFixture::SetUp();
        MGlobals::GraphColors = MGlobals::DefaultGraphColors();
        Seed();
        engineA = db()->GetSearchEngineIDForName(QStringLiteral("Google NL"));
        engineB = db()->GetSearchEngineIDForName(QStringLiteral("Bing NL"));
        ASSERT_GT(engineA, 0);
        ASSERT_GT(engineB, 0);
        QString s;
        // red shoes: three checks a week apart in engine A, one in engine B.
        s += Row(kw["red shoes"], engineA, 4, "2024-01-01 09:00:00");
        s += Row(kw["red shoes"], engineA, 2, "2024-01-08 09:00:00");
        s += Row(kw["red shoes"], engineA, 1, "2024-01-15 09:00:00");
        s += Row(kw["blue hats"], engineA, 37, "2024-01-15 09:00:00");
        s += Row(kw["red shoes"], engineB, 9, "2024-01-15 09:00:00");
        Sql(s);
        context.Change(
            [&](AppContext& c) { c.now = [] { return QDateTime(QDate(2024, 1, 16), QTime(12, 0), Qt::LocalTime); }; });
        w = Open();
        Select(w, alpha);
        w->GetRidOfAnyTipsWindows();
    }
    void TearDown() override {
        MGlobals::LegendWindowVisible = false;
        MainFixture::TearDown();
    }

    QString Row(qint64 keyword, qint64 engine, int rank, const char* date) {
        return CheckRow(alpha, keyword, engine, rank, date);
    }
    void ShowGraph() {
        w->_ViewShowGraph_Action();
        ASSERT_EQ(w->PagePanel1->Value(), 1);
    }
    // "name (points)" of every curve, joined by "|".
    std::string Curves() {
        QStringList names;
        SEStatsGraph& g = w->GraphWords();
        for (int i = 1; i <= g.NumberOfCurves(); ++i) {
            names << QStringLiteral("%1 (%2)").arg(g.Curve[size_t(i)]->Text).arg(g.Curve[size_t(i)]->NodeCount());
        }
        return names.join(QLatin1Char('|')).toStdString();
    }
    void SelectKeywords(const QStringList& names) {
        w->LSTKeyWORDS->DontFireChange = true;
        for (int row = 0; row < w->LSTKeyWORDS->ListCount(); ++row) {
            w->LSTKeyWORDS->SetSelected(row, names.contains(w->LSTKeyWORDS->Cell(row, 0)));
        }
        w->LSTKeyWORDS->DontFireChange = false;
    }

    WNDMain* w = nullptr;
    qint64 engineA = 0;
    qint64 engineB = 0;
};

TEST_F(GraphPage, EnginePopupListsTheWebsitesEnginesAndTheGraphDrawsTheFirst) {
    ASSERT_EQ(w->PopSearchEngines->ListCount(), 2);
    QList<qint64> tags;
    for (int i = 0; i < 2; ++i) {
        tags << w->PopSearchEngines->RowTag(i).toLongLong();
    }
    EXPECT_TRUE(tags.contains(engineA) && tags.contains(engineB));
    EXPECT_EQ(w->PopSearchEngines->ListIndex(), 0);
    w->PopSearchEngines->SetListIndex(tags.indexOf(engineA));
    ShowGraph();
    EXPECT_EQ(w->GraphWords().title->Text, "http://www.alpha.test");
    EXPECT_EQ(Curves(), "red shoes - http://www.alpha.test/ (3)|blue hats - http://www.alpha.test/ (1)");
    // Worst rank 37: the axis reaches 40.
    EXPECT_EQ(w->GraphWords().Yaxis->MinValue, -40);

    // A website without checks: an empty popup and a titled, empty graph.
    Select(w, beta);
    EXPECT_EQ(w->PopSearchEngines->ListCount(), 0);
    EXPECT_EQ(w->GraphWords().title->Text, "http://www.beta.test");
    EXPECT_EQ(w->GraphWords().NumberOfCurves(), 0);

    // No website selected: the graph keeps what it shows.
    Select(w, alpha);
    const int before = w->GraphWords().NumberOfCurves();
    w->LSTWebSites->SetListIndex(-1);
    w->renderGraph();
    EXPECT_EQ(w->GraphWords().NumberOfCurves(), before);
}

TEST_F(GraphPage, PopupsAndKeywordsChooseWhatIsDrawn) {
    w->PopSearchEngines->SetListIndex(w->PopSearchEngines->GetRowByRowTag(QVariant::fromValue(engineA)));
    ShowGraph();
    struct Case {
        const char* what;
        QStringList keywords;
        int period;
        int rank;
        std::string curves;
        double depth;
    };
    const QList<Case> cases = {
        {"one keyword", {"red shoes"}, 0, 0, "red shoes - http://www.alpha.test/ (3)", 10},
        {"2 weeks back from 16 January",
         {},
         8,
         0,
         "red shoes - http://www.alpha.test/ (2)|blue hats - http://www.alpha.test/ (1)",
         40},
        {"1 week", {}, 9, 0, "red shoes - http://www.alpha.test/ (1)|blue hats - http://www.alpha.test/ (1)", 40},
        {"ranks up to 10", {}, 0, 2, "red shoes - http://www.alpha.test/ (3)", 10},
        {"ranks up to 500",
         {},
         0,
         12,
         "red shoes - http://www.alpha.test/ (3)|blue hats - http://www.alpha.test/ (1)",
         500},
    };
    for (const Case& c : cases) {
        SelectKeywords(c.keywords);
        w->popMonths->SetListIndex(c.period);
        w->popRank->SetListIndex(c.rank);
        w->renderGraph();
        EXPECT_EQ(Curves(), c.curves) << c.what;
        EXPECT_EQ(w->GraphWords().Yaxis->MinValue, -c.depth) << c.what;
    }
    EXPECT_EQ(w->popMonths->List(9), "1 week");
    EXPECT_EQ(w->popRank->List(12), "500");
}

TEST_F(GraphPage, ThirtySelectedKeywordsDrawTheFirstTwentyNine) {
    QString s;
    for (int k = 0; k < 30; ++k) {
        const qint64 id = db()->AddKeywordForURL(QStringLiteral("kw %1").arg(k, 2, 10, QLatin1Char('0')), alpha);
        s += Row(id, engineB, k + 1, "2024-01-15 09:00:00");
    }
    Sql(s);
    Select(w, beta);
    Select(w, alpha);
    w->PopSearchEngines->SetListIndex(w->PopSearchEngines->GetRowByRowTag(QVariant::fromValue(engineB)));
    QStringList chosen;
    for (int k = 0; k < 30; ++k) {
        chosen << QStringLiteral("kw %1").arg(k, 2, 10, QLatin1Char('0'));
    }
    SelectKeywords(chosen);
    ShowGraph();
    const QString curves = QString::fromStdString(Curves());
    ASSERT_EQ(curves.count(QLatin1Char('|')) + 1, 29);
    // The keywords list sorts alphabetically, so the 30th chosen is "kw 29".
    EXPECT_TRUE(curves.contains(QStringLiteral("kw 28")));
    EXPECT_FALSE(curves.contains(QStringLiteral("kw 29")));
}

// A failure of a drawing the window asked for itself (outside the graph's
// own paint and pointer handling) is shown over the window after the drawing,
// and once however often the drawing is asked for again.
TEST_F(GraphPage, AFailingDrawingTheWindowAskedForIsShownOnce) {
    const QString missingRegion = QStringLiteral("Error. nilObjectException");
    ShowGraph();
    // No check of that keyword in that engine: the drawing only lays out the frame.
    w->PopSearchEngines->SetListIndex(w->PopSearchEngines->GetRowByRowTag(QVariant::fromValue(engineB)));
    SelectKeywords({QStringLiteral("blue hats")});
    SEStatsGraph& graph = w->GraphWords();
    const cGraphObjectPtr region = std::exchange(graph.GraphRegion, nullptr);
    messages.clear();
    const qsizetype before = ChartErrors::Count();
    w->renderGraph();
    EXPECT_FALSE(messages.contains(missingRegion)) << "shown from inside the drawing";
    EXPECT_TRUE(qvtest::WaitUntil([&] { return messages.contains(missingRegion); }));
    w->renderGraph();
    qvtest::Pump(20);
    graph.GraphRegion = region;
    EXPECT_EQ(messages.count(missingRegion), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ChartErrors::Since(before).count(missingRegion), 2);
    EXPECT_EQ(graph.NumberOfCurves(), 0);
}

TEST_F(GraphPage, TheHistoryPanelsCheckEndsTheGraphAndTheLegendFollows) {
    w->PopSearchEngines->SetListIndex(w->PopSearchEngines->GetRowByRowTag(QVariant::fromValue(engineA)));
    ShowGraph();
    w->_ViewShowLegend_Action();
    ASSERT_TRUE(MGlobals::LegendWindowVisible);
    DRWHistory* history = DRWHistory::Get();
    ASSERT_TRUE(MGlobals::HistoryWindowOpened);
    ASSERT_EQ(history->LSTHistory->ListCount(), 3);
    // Choosing the middle check redraws the graph up to it.
    history->LSTHistory->SetListIndex(1);
    EXPECT_EQ(Curves(), "red shoes - http://www.alpha.test/ (2)");
    EXPECT_EQ(WNDLegend::Get()->LSTCurves->ListCount(), 1);
    // A week's period from the present leaves nothing before that check.
    w->popMonths->SetListIndex(9);
    w->renderGraph();
    EXPECT_EQ(Curves(), "");
    history->CloseWindowNow();
    ASSERT_TRUE(qvtest::WaitUntil([] { return !MGlobals::HistoryWindowOpened; }));
    w->popMonths->SetListIndex(0);
    w->renderGraph();
    EXPECT_EQ(Curves(), "red shoes - http://www.alpha.test/ (3)|blue hats - http://www.alpha.test/ (1)");
}

TEST_F(GraphPage, AnotherWebsiteWhileTheHistoryShowsItsDetailsDrawsThatWebsiteToItsNewestCheck) {
    Sql(CheckRow(beta, kw["o'brien shoes"], engineA, 5, "2024-01-10 09:00:00") +
        CheckRow(beta, kw["o'brien shoes"], engineA, 8, "2024-01-12 09:00:00") +
        CheckRow(beta, kw["100% cotton"], engineA, 12, "2024-01-12 09:00:00"));
    ShowGraph();
    DRWHistory* history = DRWHistory::Get();
    history->LSTHistory->SetListIndex(1);
    ASSERT_EQ(Curves(), "red shoes - http://www.alpha.test/ (2)");
    history->FWPDetails_Action();
    ASSERT_EQ(history->PageValue(), 1);

    Select(w, beta);
    // No check is chosen in the refilled list, so the graph runs to the new
    // website's newest check; the panel stays on its details page.
    EXPECT_EQ(history->LSTHistory->ListCount(), 2);
    EXPECT_EQ(history->SelectedDate(), "");
    EXPECT_EQ(history->PageValue(), 1);
    EXPECT_EQ(history->FWKeywords->ListCount(), 1) << "the details of the earlier choice stay";
    EXPECT_EQ(Curves(), "o'brien shoes - http://www.alpha.test/ (2)|100% cotton - http://www.alpha.test/ (1)");
    history->CloseWindowNow();
}

} // namespace

// The view switch by its commands: the keyboard in the page that goes
// follows into the page that comes (it once fell on a pane grip as the table
// came back); anywhere else it stays where the user works.
TEST_F(GraphPage, TheKeyboardInThePageThatGoesFollowsIntoThePageThatComes) {
    w->raise();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(qvtest::WaitUntil([this] { return QApplication::activeWindow() == w; }));
    const struct {
        const char* what;
        QWidget* from;
        bool graph;
        QWidget* to;
    } steps[] = {
        {"results, Show Graph", w->LSTResults, true, w->cGraphWords},
        {"graph, Show Table", w->cGraphWords, false, w->LSTResults},
        {"websites, Show Graph", w->LSTWebSites, true, w->LSTWebSites},
        {"websites, Show Table", w->LSTWebSites, false, w->LSTWebSites},
    };
    for (const auto& s : steps) {
        s.from->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), s.from) << s.what;
        s.graph ? w->_ViewShowGraph_Action() : w->_ViewShowTable_Action();
        qvtest::Pump(2);
        QWidget* now = QApplication::focusWidget();
        EXPECT_EQ(now, s.to) << s.what << ": the keyboard is on " << (now ? now->metaObject()->className() : "nothing");
    }
}
