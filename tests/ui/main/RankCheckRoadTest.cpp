// From the main window to stored results: select a website, Check Rankings,
// tick an engine, run against a search engine on 127.0.0.1; the check window
// reports "rank-check-done", the main window closes it and the results are in
// the database.

#include "../../check/FakeEngine.h"
#include "MainFixture.h"

#include "graphs/SEStatsGraph.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/controls/cLSTLibraryList.h"

#include <QPushButton>

namespace {

// Nothing here closes the check window: the wait near the end passes only if the window goes away
// by itself, and the database is read after that.
TEST_F(MainFixture, ACheckStartedFromTheMainWindowFinishesClosesItsWindowAndStoresResults) {
    // With every delay at 0 the queries follow one another at once, so configured pauses cannot
    // use up the time the waits below allow.
    for (const char* key :
         {"Connection_Delay", "URL_Connection_Delay", "URL_Min_Connection_Delay", "Random_Seconds_Connection_Delay"}) {
        Preferences::SetIntegerValue(QString::fromLatin1(key), 0);
    }
    // The limit has to reach past the deepest position used here: blue hats stands at 12, so 20
    // takes it in where 10 would not.
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 20);
    Preferences::SetIntegerValue(QStringLiteral("Query_Times"), 2);
    FakeEngine engine;
    ASSERT_TRUE(
        db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                         {QStringLiteral("engineA"), engine.Template(QStringLiteral("engineA")), QStringLiteral("Test"),
                          FakeEngine::Expression()}));
    // The fillers are never ticked. With engineA they make 51 rows, so the count asserted below
    // holds whatever engines the file had before, and it also catches inserts that failed, since
    // their results are not looked at here.
    for (int i = 0; i < 50; ++i) {
        db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                         {QStringLiteral("Filler %1").arg(i), engine.Template(QStringLiteral("filler")),
                          QStringLiteral("Zz"), FakeEngine::Expression()});
    }
    db()->CommitDB();
    ASSERT_GT(db()->GetSearchEnginesCount(), 49);
    const qint64 engineA = db()->GetSearchEngineIDForName(QStringLiteral("engineA"));
    Seed();
    db()->CommitDB();
    // Two keywords get a position. The count of 3 keywords at the end therefore includes one the
    // engine does not list: a keyword that was not found is stored as a check too.
    engine.positions[QStringLiteral("engineA")] = {{QStringLiteral("red shoes"), 3}, {QStringLiteral("blue hats"), 12}};

    WNDMain* w = Open();
    Select(w, alpha);
    // The menus are brought up to date after the selection, so that the item's enabled state
    // reflects the website just chosen.
    app->UpdateMenus();
    ASSERT_TRUE(MenuBar1::Instance()->FindItem(QStringLiteral("FileCheckRankings"))->Enabled());
    ASSERT_TRUE(app->DoMenuCommand(QStringLiteral("FileCheckRankings")));
    // Asked before Get(), so that the window used below is known to be the one the menu command
    // opened.
    ASSERT_TRUE(WNDCheckRank::Exists());
    WNDCheckRank* check = WNDCheckRank::Get();
    EXPECT_EQ(check->TickedWebsites(), QList<qint64>{alpha});
    check->Checker->SocketTimeoutMs = qvtest::kHangMs;
    // Starting from no ticks leaves engineA as the one engine queried, whatever the window had
    // ticked when it opened.
    check->SelectAllEngines(false);
    check->SetEngineTicked(engineA, true);
    check->CheckRankings();

    // From here on `check` points to a window that is gone and must not be used.
    EXPECT_TRUE(qvtest::WaitUntil([] { return !WNDCheckRank::Exists(); }));
    EXPECT_FALSE(MGlobals::IsCheckingRanking);
    // Distinct keywords are counted, so several rows for one keyword would still count once.
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(DISTINCT keywordId) FROM checks WHERE urlId=%1").arg(alpha)),
              QStringLiteral("3"));
    // The rank stored must be the position handed to the fake engine above: 3 for red shoes.
    EXPECT_EQ(Sql(QStringLiteral("SELECT rank FROM checks WHERE urlId=%1 AND keywordId=%2 AND found=1")
                      .arg(alpha)
                      .arg(kw.value(QStringLiteral("red shoes")))),
              QStringLiteral("3"));
}

// However a check ends, what it stored is offered at once: the graph's engine
// list and curves, and the competitor analysis drawn again. A check run to
// its end, then one stopped by the user while an engine still has not answered.
TEST_F(MainFixture, ACheckFinishedOrStoppedRefreshesTheGraphAndTheCompetitorAnalysis) {
    for (const char* key :
         {"Connection_Delay", "URL_Connection_Delay", "URL_Min_Connection_Delay", "Random_Seconds_Connection_Delay"}) {
        Preferences::SetIntegerValue(QString::fromLatin1(key), 0);
    }
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 10);
    Preferences::SetIntegerValue(QStringLiteral("Query_Times"), 2);
    // A socket for every query: the silent engine's never free one for engineB.
    Preferences::SetIntegerValue(QStringLiteral("Max_Connections"), 8);
    FakeEngine engine;
    // An ASSERT inside a lambda leaves only the lambda: a failed insert marks the test as failed,
    // but the lines after the call still run.
    auto addEngine = [&](const QString& name, const QString& country) {
        ASSERT_TRUE(
            db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                             {name, engine.Template(name), country, FakeEngine::Expression()}));
    };
    addEngine(QStringLiteral("engineA"), QStringLiteral("Test"));
    addEngine(QStringLiteral("engineB"), QStringLiteral("Test"));
    addEngine(QStringLiteral("silentC"), QStringLiteral("Test"));
    for (int i = 0; i < 50; ++i) {
        addEngine(QStringLiteral("Filler %1").arg(i), QStringLiteral("Zz"));
    }
    db()->CommitDB();
    const qint64 engineA = db()->GetSearchEngineIDForName(QStringLiteral("engineA"));
    const qint64 engineB = db()->GetSearchEngineIDForName(QStringLiteral("engineB"));
    const qint64 silent = db()->GetSearchEngineIDForName(QStringLiteral("silentC"));
    Seed();
    db()->CommitDB();
    // silentC gets no positions; its part is to keep the second check from finishing.
    for (const char* name : {"engineA", "engineB"}) {
        engine.positions[QString::fromLatin1(name)] = {
            {QStringLiteral("red shoes"), 3}, {QStringLiteral("blue hats"), 7}, {QStringLiteral("green socks"), 4}};
    }

    WNDMain* w = Open();
    Select(w, alpha);
    // The graph is shown before there is any check. Nothing below asks for it again, so curves
    // counted later come from the refresh at a check's end.
    w->_ViewShowGraph_Action();
    WNDCompareGraph* compare = WNDCompareGraph::Get();
    compare->Showme(alpha);
    // Red shoes is the one keyword ticked here, which is why one curve is expected after the first
    // check. The cell is set first, then the list's handler is called to act on it.
    for (int row = 0; row < compare->LSTKeywords->ListCount(); ++row) {
        if (compare->LSTKeywords->Cell(row, 0) == QLatin1String("red shoes")) {
            compare->LSTKeywords->SetCellCheck(row, 0, true);
            compare->LSTKeywords_CellAction(row, 0);
        }
    }
    // Reads the list afresh at each call, so it can be polled inside a wait.
    auto offered = [w] {
        QStringList names;
        for (int row = 0; row < w->PopSearchEngines->ListCount(); ++row) {
            names << w->PopSearchEngines->List(row);
        }
        return names;
    };
    // The checks in here are EXPECTs because ASSERT cannot be used in a function that returns a
    // value. The pointer returned is good only while the window is open, so the first caller,
    // whose window closes itself, drops it.
    auto check = [&](const QList<qint64>& engines) {
        w->CheckRankings(); // the main window's command, also with the competitor window in front
        EXPECT_TRUE(WNDCheckRank::Exists());
        WNDCheckRank* c = WNDCheckRank::Get();
        c->Checker->SocketTimeoutMs = qvtest::kHangMs; // the silent engine holds the check
        c->SelectAllEngines(false);
        for (qint64 id : engines) {
            c->SetEngineTicked(id, true);
        }
        c->CheckRankings();
        return c;
    };

    check({engineA});
    ASSERT_TRUE(qvtest::WaitUntil([] { return !WNDCheckRank::Exists(); }));
    // Of more than fifty engines just the one with stored results is offered.
    EXPECT_EQ(offered(), QStringList{"engineA"});
    EXPECT_GT(w->GraphWords().NumberOfCurves(), 0);
    EXPECT_EQ(compare->PopSearchEngines->text, "engineA") << "the engine the website has results of";
    EXPECT_EQ(compare->graph->NumberOfCurves(), 1);

    WNDCheckRank* stopped = check({engineB, silent});
    // Both conditions are needed: the tally shows three queries done, the database that engineB's
    // results are stored. A failed lookup counts as an empty list, so the wait simply goes on.
    ASSERT_TRUE(qvtest::WaitUntil([&] {
        // engineB has answered every keyword; the silent engine none.
        return stopped->Checker->GetTally().done >= 3 &&
               db()->GetSearchEnginesForDate(db()->GetMaxDateForUrl(alpha), alpha)
                   .value_or(QStringList())
                   .contains(QStringLiteral("engineB"));
    })) << stopped->Checker->GetTally().done;
    // The check must still be running, held by the silent engine, or the click below would not be
    // a stop.
    ASSERT_TRUE(stopped->isChecking);
    QTest::mouseClick(stopped->BTNCheck, Qt::LeftButton); // Stop
    ASSERT_FALSE(stopped->isChecking);
    // The check ends with the click, but the list may be filled a little later, hence the wait.
    // silentC must stay out of it, having answered nothing.
    EXPECT_TRUE(qvtest::WaitUntil([&] { return offered().contains(QStringLiteral("engineB")); }));
    EXPECT_EQ(offered(), QStringList({"engineA", "engineB"}));
    EXPECT_EQ(w->PopSearchEngines->text, "engineA") << "the engine chosen stays chosen";
    EXPECT_GT(w->GraphWords().NumberOfCurves(), 0);
    EXPECT_TRUE(WNDCheckRank::Exists()) << "a stopped check's window stays open";
    stopped->CloseWindowNow();
}

} // namespace
