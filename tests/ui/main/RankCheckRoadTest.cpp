// From the main window to stored results: select a website, Check Rankings,
// tick an engine, run against a search engine on 127.0.0.1; the check window
// reports "rank-check-done", the main window closes it and the results are in
// the database.

#include "../../check/FakeEngine.h"
#include "MainFixture.h"

#include "ui/check/WNDCheckRank.h"

namespace {

TEST_F(MainFixture, ACheckStartedFromTheMainWindowFinishesClosesItsWindowAndStoresResults) {
    for (const char* key :
         {"Connection_Delay", "URL_Connection_Delay", "URL_Min_Connection_Delay", "Random_Seconds_Connection_Delay"}) {
        Preferences::SetIntegerValue(QString::fromLatin1(key), 0);
    }
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 20);
    Preferences::SetIntegerValue(QStringLiteral("Query_Times"), 2);
    FakeEngine engine;
    ASSERT_TRUE(
        db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                         {QStringLiteral("engineA"), engine.Template(QStringLiteral("engineA")), QStringLiteral("Test"),
                          FakeEngine::Expression()}));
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
    engine.positions[QStringLiteral("engineA")] = {{QStringLiteral("red shoes"), 3}, {QStringLiteral("blue hats"), 12}};

    WNDMain* w = Open();
    Select(w, alpha);
    app->UpdateMenus();
    ASSERT_TRUE(MenuBar1::Instance()->FindItem(QStringLiteral("FileCheckRankings"))->Enabled());
    ASSERT_TRUE(app->DoMenuCommand(QStringLiteral("FileCheckRankings")));
    ASSERT_TRUE(WNDCheckRank::Exists());
    WNDCheckRank* check = WNDCheckRank::Get();
    EXPECT_EQ(check->TickedWebsites(), QList<qint64>{alpha});
    check->Checker->SocketTimeoutMs = 1500;
    check->SelectAllEngines(false);
    check->SetEngineTicked(engineA, true);
    check->CheckRankings();

    EXPECT_TRUE(qvtest::WaitUntil([] { return !WNDCheckRank::Exists(); }));
    EXPECT_FALSE(MGlobals::IsCheckingRanking);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(DISTINCT keywordId) FROM checks WHERE urlId=%1").arg(alpha)),
              QStringLiteral("3"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT rank FROM checks WHERE urlId=%1 AND keywordId=%2 AND found=1")
                      .arg(alpha)
                      .arg(kw.value(QStringLiteral("red shoes")))),
              QStringLiteral("3"));
}

} // namespace
