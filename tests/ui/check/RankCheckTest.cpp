/*
 * Runs rank checks end to end against an engine served from the test's own event loop, then
 * compares the rows, tallies, log lines and messages they leave behind. The fixture builds a
 * scratch database with two websites that share three keywords, and the tests start a check either
 * through the window or on a bare RankCheck. A check only moves on while the event loop turns, so
 * a test starts it, waits for the receiver or a finish callback, and only then reads the results.
 * The later cases need no check: they test pause arithmetic, the reading of result pages and the
 * matching of an address to a website.
 */
#include "CheckFixture.h"
#include "Context.h"
#include "FakeEngine.h"
#include "FileSizeLimit.h"
#include "ScratchRankDB.h"
#include "TestSupport.h"

#include "check/RankCheck.h"
#include "check/RankCheckPacing.h"
#include "check/ResultPage.h"
#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "db/SeedEngines.h"
#include "db/SiteMatch.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "runtime/Localization.h"
#include "runtime/SQLiteCheckpoints.h"
#include "search/CaptchaService.h"
#include "search/mOstrelle.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/search/CaptchaWindows.h"
#include "ui/search/WNDUpdateSearchEngines.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Shared ground for the tests that run a check. The expected numbers in the tests follow from what
// SetUp stores here: three keywords per website, 50 results per pair (5 pages of 10) and the top 5
// rows kept. Changing one of these shifts row counts, request counts and tallies across the whole
// suite.
class RankCheckFixture : public CheckFixture {
protected:
    qvtest::Context context;
    // The preferences are reset first and then set one by one, since a reset after them would
    // discard the values the tests count on. Query_Times is a row of the speed list; row 2 stands
    // for the factor 1, so stored delays apply unscaled.
    void SetUp() override {
        // The CAPTCHA windows as the application installs them; the tests
        // answer them through the dialog service.
        CaptchaWindows::Install();
        ResetCheckPreferencesWithoutPauses();
        Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 50);
        Preferences::SetIntegerValue(QStringLiteral("Store_Results"), 5);
        Preferences::SetIntegerValue(QStringLiteral("Query_Times"), 2);
        CreateScratchDB(session);
        // Enough definitions for a check: the seeds plus engines on the fake server.
        for (const QString& name : {QStringLiteral("engineA"), QStringLiteral("engineB"), QStringLiteral("fail"),
                                    QStringLiteral("silent"), QStringLiteral("captcha"), QStringLiteral("nocode"),
                                    QStringLiteral("xmlE"), QStringLiteral("badcode"), QStringLiteral("onepage")}) {
            // Each special engine name gets the parse code its case needs: none at all, one that
            // captures the title before the address, and one that does not compile. The other
            // names share the expression that fits the fake server's pages.
            const QString code = name == QLatin1String("nocode")    ? QString()
                                 : name == QLatin1String("xmlE")    ? SeedEngines::Expression('E')
                                 : name == QLatin1String("badcode") ? QStringLiteral("(unclosed")
                                                                    : FakeEngine::Expression();
            ASSERT_TRUE(db()->SQLExecute(
                QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                {name, engine.Template(name), QStringLiteral("Test"), code}));
            // The same name serves as the key of this hash and as the argument of the URL
            // template, so the fake server's positions and page counts are looked up by it as
            // well.
            engineIds[name] = db()->GetSearchEngineIDForName(name);
        }
        // The fillers bring the number of definitions up to what the check window asks for.
        // Without them ShowMe opens the update window instead of the check window, which is what
        // TooFewDefinitionsSendTheUserToTheUpdate provokes by deleting them.
        for (int i = 0; i < 20; ++i) {
            db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                             {QStringLiteral("Filler %1").arg(i), engine.Template(QStringLiteral("filler")),
                              QStringLiteral("Zz"), FakeEngine::Expression()});
        }
        db()->CommitDB();
        // One address is stored with scheme and www, the other as a bare host, so both spellings
        // go through the check.
        alpha = db()->AddURL(QStringLiteral("http://www.alpha.test"));
        beta = db()->AddURL(QStringLiteral("beta.test"));
        // A keyword belongs to one website, so the same text is added twice and gets two ids. The
        // tests rely on that to tell alpha's rows from those copied to beta.
        for (const QString& k : keywords) {
            alphaKeywords[k] = db()->AddKeywordForURL(k, alpha);
            betaKeywords[k] = db()->AddKeywordForURL(k, beta);
        }
        // Places alpha's address at these ranks, counted from 1, for the given engine and keyword.
        // Pairs left out, such as "green socks" on engineA, never show alpha, and beta appears
        // nowhere. The choice mixes ranks inside the stored top five (3 and 1) with ranks below it
        // (12 and 23).
        engine.positions[QStringLiteral("engineA")] = {{QStringLiteral("red shoes"), 3},
                                                       {QStringLiteral("blue hats"), 23}};
        engine.positions[QStringLiteral("engineB")] = {{QStringLiteral("red shoes"), 12},
                                                       {QStringLiteral("green socks"), 1}};
    }
    void TearDown() override {
        // Changes a test made to the context, such as a fixed clock, stay in force during the base
        // class's teardown and are dropped last.
        CheckFixture::TearDown();
        context.Reset();
    }
    // The time-out is written on each call, so a test that wants a short one must change
    // socketTimeoutMs before it calls Window or Run.
    WNDCheckRank* Window() {
        WNDCheckRank* w = WNDCheckRank::Get();
        w->Checker->SocketTimeoutMs = socketTimeoutMs;
        return w;
    }
    // The engines are served by this test's own event loop, so an answer is
    // awaited as long as anything else; only a case whose engine never
    // answers sets a short one.
    int socketTimeoutMs = qvtest::kHangMs;
    // Opens the window, ticks exactly the given websites and engines, and starts the check. It
    // returns while the check is still running, so the caller has to wait before reading results.
    // Engine names are looked up in engineIds, which holds just the nine named engines of SetUp;
    // another name, a filler's for example, would yield id 0.
    WNDCheckRank* Run(const QList<qint64>& sites, const QStringList& engines) {
        WNDCheckRank* w = Window();
        // With an empty list the window is opened with -1, which preselects no website.
        w->ShowMe(&receiver, sites.value(0, -1));
        for (qint64 s : sites) {
            w->SetWebsiteTicked(s, true);
        }
        // The window ticks the engines remembered from an earlier use, so they are cleared before
        // the wanted ones are set.
        w->SelectAllEngines(false);
        for (const QString& e : engines) {
            w->SetEngineTicked(engineIds.value(e), true);
        }
        w->CheckRankings();
        return w;
    }
    // The receiver's counter adds up over the whole test and is not reset by a new check. The
    // second check of a test is therefore awaited with a count of 2, or the counter is set back to
    // 0 first. Returns false when the time runs out.
    bool WaitDone(int count = 1, int ms = qvtest::kHangMs) {
        return qvtest::WaitUntil([&] { return receiver.done >= count; }, ms);
    }

    FakeEngine engine;
    CheckDoneReceiver receiver;
    QHash<QString, qint64> engineIds;
    qint64 alpha = 0, beta = 0;
    // Three keywords per website: the expected query counts are this 3 times the engines times the
    // websites.
    const QStringList keywords = {QStringLiteral("red shoes"), QStringLiteral("blue hats"),
                                  QStringLiteral("green socks")};
    // Keyword text to row id, kept per website because the same text has a different id under
    // each.
    QHash<QString, qint64> alphaKeywords, betaKeywords;
};

// Two websites, three keywords and two engines make 12 queries, but only alpha's 6 pairs go out: 6
// pairs of 5 pages are 30 requests, and beta's 6 are copied from the same answers. Alpha ends with
// 32 rows, 6 times the top five plus its own ranks 12 and 23; its ranks 1 and 3 already lie within
// the top five. Beta gets the plain 30.
TEST_F(RankCheckFixture, TwoWebsitesThreeKeywordsTwoEnginesStoreExactlyTheExpectedRows) {
    WNDCheckRank* w = Run({alpha, beta}, {QStringLiteral("engineA"), QStringLiteral("engineB")});
    ASSERT_TRUE(WaitDone());
    // Gives a surplus notification time to arrive, so that the exact count of 1 on the next line
    // means something.
    qvtest::Pump(50);
    EXPECT_EQ(receiver.done, 1);
    EXPECT_FALSE(w->isChecking);
    // Copied pairs count as queries and as done, so both numbers are 12 although only 6 pairs were
    // asked.
    EXPECT_EQ(w->Checker->GetTally().queries, 12);
    EXPECT_EQ(w->Checker->GetTally().done, 12);
    EXPECT_EQ(w->Checker->GetTally().failed, 0);

    // Depth: every pair pages on to "Max_Results" (50 = 5 pages), found or not.
    for (const QString& e : {QStringLiteral("engineA"), QStringLiteral("engineB")}) {
        for (const QString& k : keywords) {
            EXPECT_EQ(engine.pagesAsked.value({e, k}), 5) << e.toStdString() << " / " << k.toStdString();
        }
    }
    // The second website asked nothing: it shares the first one's keywords.
    EXPECT_EQ(engine.requests.size(), 30);
    EXPECT_EQ(w->Checker->GetTally().copied, 6);

    // Alpha: the top five of every pair, plus its own row where it stood lower.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1").arg(alpha)), QStringLiteral("32"));
    // Lists every found row as keyword, engine and rank. The full comparison shows both that the
    // four placed ranks were stored and that no other row was marked as found.
    EXPECT_EQ(Sql(QStringLiteral("SELECT k.keyword||'|'||s.name||'|'||c.rank FROM checks c JOIN keywords k ON "
                                 "c.keywordId=k.id JOIN searchengines s ON c.seId=s.id WHERE c.urlId=%1 AND c.found=1 "
                                 "ORDER BY s.name,k.keyword")
                      .arg(alpha)),
              QStringLiteral("blue hats|engineA|23\nred shoes|engineA|3\ngreen socks|engineB|1\nred shoes|engineB|12"));
    // A first check has no predecessor, so lastRank stays null instead of repeating the current
    // rank.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1 AND lastRank IS NOT NULL").arg(alpha)),
              QStringLiteral("0"));
    // Rank 2 is never alpha's own here, so each of the six pairs stores one such row. DISTINCT
    // folds them into one line, and a single differing title would add another.
    EXPECT_EQ(Sql(QStringLiteral("SELECT DISTINCT title FROM checks WHERE urlId=%1 AND rank=2").arg(alpha)),
              QStringLiteral("Result 2 & more"));
    // Beta: its rows from the same pages, under beta's own keyword ids, never
    // found for beta: the top five of each pair only (alpha's own deeper rows
    // are alpha's, not beta's).
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1").arg(beta)), QStringLiteral("30"));
    // QString::arg replaces both %1 markers with beta's id. A copied row that kept alpha's keyword
    // id would be counted here.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1 AND keywordId NOT IN (SELECT id FROM "
                                 "keywords WHERE urlId=%1)")
                      .arg(beta)),
              QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1 AND found=1").arg(beta)),
              QStringLiteral("0"));
    // One check moment for everything.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(DISTINCT dateChecked) FROM checks")), QStringLiteral("1"));
    // The log names each query.
    const QStringList log = w->LogLines();
    // Two engines with five pages each give 10 lines for the keyword. The copies made for beta add
    // none.
    EXPECT_EQ(log.filter(QStringLiteral("Results received for 'blue hats'")).size(), 10);
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Finished: 12 queries, 0 failed")));
}

TEST_F(RankCheckFixture, EveryQueryPagesToTheDepthAndStoresEachOwnAddress) {
    // The website at 22 behind two look-alikes, a second own address at 34.
    engine.positions[QStringLiteral("engineA")] = {};
    // The address at rank 20 merely begins with the website's host name and the one at 21 carries
    // it inside a query string, so neither counts. Rank 34 is a host below alpha's and does count,
    // as a second row of the same pair.
    engine.addresses[QStringLiteral("engineA")][QStringLiteral("red shoes")] = {
        {20, QStringLiteral("http://www.alpha.test.example/")},
        {21, QStringLiteral("http://other.example/?u=http://www.alpha.test/")},
        {22, QStringLiteral("http://www.alpha.test/shoes")},
        {34, QStringLiteral("http://shop.alpha.test/red")},
    };
    WNDCheckRank* w = Run({alpha}, {QStringLiteral("engineA")});
    ASSERT_TRUE(WaitDone());
    for (const QString& k : keywords) {
        EXPECT_EQ(engine.pagesAsked.value({QStringLiteral("engineA"), k}), 5) << k.toStdString();
    }
    // The pair ends up with seven rows: ranks 1 to 5 as the stored top, and 22 and 34 as the
    // website's own. Ranks 20 and 21 are stored by neither rule.
    const qint64 red = alphaKeywords.value(QStringLiteral("red shoes"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT rank||'|'||foundurl FROM checks WHERE found=1 AND keywordId=%1 ORDER BY rank")
                      .arg(red)),
              QStringLiteral("22|http://www.alpha.test/shoes\n34|http://shop.alpha.test/red"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT group_concat(rank) FROM (SELECT rank FROM checks WHERE found=0 AND "
                                 "keywordId=%1 ORDER BY rank)")
                      .arg(red)),
              QStringLiteral("1,2,3,4,5"));
    // Two own addresses were stored, and this log line names the better rank.
    EXPECT_TRUE(w->LogLines().contains(QStringLiteral("'red shoes' found in engineA at 22")));
}

// The engine's expression captures the title first. If the two captures were stored as they come,
// titles would land in foundurl, which the first query would count across all rows, found or not.
TEST_F(RankCheckFixture, AnEngineThatGivesTheTitleFirstStoresAddresses) {
    engine.positions[QStringLiteral("xmlE")] = {{QStringLiteral("green socks"), 7}};
    Run({alpha}, {QStringLiteral("xmlE")});
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE foundurl NOT LIKE 'http://%'")),
              QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT rank||'|'||foundurl||'|'||title FROM checks WHERE found=1")),
              QStringLiteral("7|http://www.alpha.test/landing|Result 7"));
}

// Drives RankCheck with callbacks alone. One engine, two websites and three keywords are 6
// queries, 3 of them copied from alpha's answers, and 15 requests (3 pairs of 5 pages).
TEST_F(RankCheckFixture, TheRunWorksWithoutTheWindow) {
    RankCheck run;
    run.SocketTimeoutMs = qvtest::kHangMs;
    QStringList log;
    int finished = 0;
    run.OnLog = [&](const QString& line) { log << line; };
    run.OnFinished = [&] { ++finished; };
    ASSERT_TRUE(run.Start({alpha, beta}, {engineIds.value(QStringLiteral("engineB"))}, RankCheckPacing::Read(1)));
    EXPECT_TRUE(run.IsRunning());
    // A second Start during a run is refused with false and leaves the running check as it is; the
    // tallies further down still fit the first call alone.
    EXPECT_FALSE(run.Start({alpha}, {engineIds.value(QStringLiteral("engineB"))}, RankCheckPacing::Read(1)))
        << "one check at a time";
    // The log is written back to the file by a thread of its own meanwhile.
    auto autoCheckpoint = [&] {
        // Reads the connection's own setting. SQLite returns the number of log pages that trigger
        // an automatic checkpoint, and 0 means that commits on this connection do not start one.
        // The -1 marks a failed query, so it cannot be mistaken for 0.
        std::unique_ptr<RecordSet> rs = db()->SQLSelect(QStringLiteral("PRAGMA wal_autocheckpoint"));
        return rs ? rs->IdxField(1).IntegerValue() : -1;
    };
    EXPECT_EQ(autoCheckpoint(), 0);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return finished == 1; }));
    // Nor after it: the database's own thread checkpoints for its whole life.
    EXPECT_EQ(autoCheckpoint(), 0);
    // With automatic checkpoints off, something else has to write the log back, so the checkpoint
    // thread must still be there after the run.
    EXPECT_TRUE(SQLiteCheckpoints::Running(*db()->LinksDb));
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(run.GetTally().queries, 6);
    EXPECT_EQ(run.GetTally().done, 6);
    EXPECT_EQ(run.GetTally().copied, 3);
    EXPECT_EQ(run.GetTally().requests, 15);
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Finished: 6 queries, 0 failed")));
    // Each website's rows: the top five of its three pairs, and alpha's own row
    // at 12 besides.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1").arg(beta)), QStringLiteral("15"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1").arg(alpha)), QStringLiteral("16"));
    // An empty website list is refused too, even though nothing is running any more.
    EXPECT_FALSE(run.Start({}, {engineIds.value(QStringLiteral("engineB"))}, RankCheckPacing::Read(1)));
}

TEST_F(RankCheckFixture, AnInvalidExpressionOrAddressIsOneLogLineAndNoMessage) {
    // An address without a host can never match a result. Together with an expression that does
    // not compile it covers both kinds of unusable input in one run.
    const qint64 nowhere = db()->AddURL(QStringLiteral("http://"));
    db()->AddKeywordForURL(QStringLiteral("red shoes"), nowhere);
    db()->AddKeywordForURL(QStringLiteral("blue hats"), nowhere);
    WNDCheckRank* w = Run({nowhere}, {QStringLiteral("badcode"), QStringLiteral("engineB")});
    ASSERT_TRUE(WaitDone());
    const QStringList log = w->LogLines();
    EXPECT_EQ(log.filter(QStringLiteral("The parse code of badcode is not valid")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("names no host")).size(), 1);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    // The two failures are the two keywords on badcode. The queries on engineB are not failures
    // although the website cannot match: their pages were read, and no row is marked as found.
    EXPECT_EQ(w->Checker->GetTally().failed, 2);
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE found=1")), QStringLiteral("0"));
}

TEST_F(RankCheckFixture, WhyAnEngineCannotBeReadFollowsTheInstalledTranslation) {
    Localization::InstallTranslations(QString(), {{QStringLiteral("RankCheck.kCouldNotGetParseCode"),
                                                   QStringLiteral("Keine Leseregel für diese Suchmaschine")}});
    // The translation is global, so it is cleared on every way out of the test, a failed ASSERT
    // included. Otherwise later tests would compare English texts with the German one.
    auto restore = qScopeGuard([] { Localization::ClearTranslations(); });
    WNDCheckRank* w = Run({alpha}, {QStringLiteral("nocode")});
    ASSERT_TRUE(WaitDone());
    // The engine has three keywords to answer, yet the reason appears once, with the engine's name
    // in brackets.
    EXPECT_EQ(w->LogLines().filter(QStringLiteral("Keine Leseregel")),
              QStringList{QStringLiteral("Keine Leseregel für diese Suchmaschine (nocode)")});
}

// LogLines holds a line as soon as OnLog is called, while the list widget is filled only when the
// event loop runs. That is why the counts differ (500 against 0) until the first Pump. Tests that
// care about content read LogLines, since it does not depend on painting.
TEST_F(RankCheckFixture, TheWindowShowsNoCountBeforeACheckAndPaintsLogLinesOncePerFrame) {
    WNDCheckRank* w = Window();
    w->ShowMe(&receiver, alpha);
    EXPECT_FALSE(w->PRGProgress->isTextVisible()) << "no \"0 of 1 queries\" before a check";
    // A burst of lines waits for the next frame and then arrives at once.
    for (int i = 0; i < 500; ++i) {
        w->Checker->OnLog(QStringLiteral("line %1").arg(i));
    }
    EXPECT_EQ(w->LSTLog->count(), 0);
    EXPECT_EQ(w->LogLines().size(), 500);
    qvtest::Pump(40);
    EXPECT_EQ(w->LSTLog->count(), 500);
    EXPECT_EQ(w->LSTLog->item(499)->text(), QStringLiteral("line 499"));
    // A long check keeps the latest thousand lines.
    for (int i = 500; i < 2000; ++i) {
        w->Checker->OnLog(QStringLiteral("line %1").arg(i));
        // Lets the loop run at i = 600, 900, 1200, 1500 and 1800, so the list is trimmed across
        // several repaints and not just in one final batch.
        if (i % 300 == 0) {
            qvtest::Pump(20);
        }
    }
    qvtest::Pump(40);
    EXPECT_EQ(w->LSTLog->count(), 1000);
    EXPECT_EQ(w->LSTLog->item(0)->text(), QStringLiteral("line 1000"));
    EXPECT_EQ(w->LSTLog->item(999)->text(), QStringLiteral("line 1999"));

    // ShowMe has already ticked alpha, so one engine is enough to start: one website, three
    // keywords and one engine give the "3 of 3 queries" below.
    w->SetEngineTicked(engineIds.value(QStringLiteral("engineB")), true);
    w->CheckRankings();
    EXPECT_TRUE(w->PRGProgress->isTextVisible());
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(w->PRGProgress->text(), QStringLiteral("3 of 3 queries"));
}

// The change is the last rank minus the new one, so a positive number is a rise: 23 to 21 gives 2,
// and 3 to 5 gives -2. The clock is fixed a week apart for the two runs, which gives each check
// its own moment and lets the query pick the second one by its date.
TEST_F(RankCheckFixture, ASecondCheckRecordsLastRankAndChange) {
    context.Change(
        [&](AppContext& c) { c.now = [] { return QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0), Qt::LocalTime); }; });
    Run({alpha}, {QStringLiteral("engineA")});
    ASSERT_TRUE(WaitDone());
    engine.positions[QStringLiteral("engineA")][QStringLiteral("red shoes")] = 5;
    engine.positions[QStringLiteral("engineA")][QStringLiteral("blue hats")] = 21;
    context.Change(
        [&](AppContext& c) { c.now = [] { return QDateTime(QDate(2026, 1, 12), QTime(10, 0, 0), Qt::LocalTime); }; });
    // The window from the first run is still open with its ticks, so the check is started again
    // directly.
    WNDCheckRank::Get()->CheckRankings();
    ASSERT_TRUE(WaitDone(2));
    EXPECT_EQ(Sql(QStringLiteral("SELECT k.keyword||'|'||c.rank||'|'||c.lastRank||'|'||c.change FROM checks c JOIN "
                                 "keywords k ON c.keywordId=k.id WHERE c.found=1 AND c.dateChecked='2026-01-12 "
                                 "10:00:00' ORDER BY k.keyword")),
              QStringLiteral("blue hats|21|23|2\nred shoes|5|3|-2"));
}

// A check stopped while its pairs page on: the rows of their first pages
// are stored, and the window counts what the check's record counts, in its
// last line and its bar alike, as the main window then tells it
// ("3 of 6 keyword and search engine pairs were checked").
TEST_F(RankCheckFixture, AStoppedCheckCountsInTheWindowWhatItsRecordKeeps) {
    // Both websites' three keywords on the engine that answers first pages only.
    WNDCheckRank* w = Run({alpha, beta}, {QStringLiteral("onepage")});
    // Counts the pairs, not the pages, for which the engine was asked beyond page one. More than
    // zero means that at least one pair has stored rows while others are still open.
    const auto secondPagesAsked = [&] {
        int asked = 0;
        for (auto it = engine.pagesAsked.cbegin(); it != engine.pagesAsked.cend(); ++it) {
            asked += it.key().first == QLatin1String("onepage") && it.value() > 1 ? 1 : 0;
        }
        return asked;
    };
    // A second page is asked for only once the first one's rows are committed.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return secondPagesAsked() > 0; })) << w->LogLines().join('\n').toStdString();
    // The check has ended when StopCheck returns; there is no notification to wait for.
    w->StopCheck();
    ASSERT_FALSE(w->isChecking);
    // The record of each website, as the main window and the history read it.
    int recorded = 0, planned = 0;
    // Each website has a record of its own with 3 planned pairs, so the sum over both must be the
    // 6 shown in the window. How many are done depends on the moment of the stop, which is why the
    // later expectations are built from the sum instead of a fixed number.
    for (qint64 site : {alpha, beta}) {
        const QHash<QString, RankDB::CheckRun> runs = db()->GetCheckRuns(site);
        ASSERT_EQ(runs.size(), 1);
        recorded += runs.cbegin()->done;
        planned += runs.cbegin()->planned;
    }
    ASSERT_EQ(planned, 6);
    ASSERT_GT(recorded, 0);
    const RankCheck::Tally& tally = w->Checker->GetTally();
    // Pairs cut short by the stop are not failures.
    EXPECT_EQ(tally.failed, 0);
    EXPECT_EQ(w->LogLines().last().toStdString(),
              QStringLiteral("Stopped: %1 of 6 queries done.").arg(recorded).toStdString());
    // Bar, bar text and last log line are each compared with the number from the database, so a
    // count kept separately by the window would show up here.
    EXPECT_EQ(w->PRGProgress->value(), recorded);
    EXPECT_EQ(w->PRGProgress->maximum(), 6);
    EXPECT_EQ(w->PRGProgress->text().toStdString(), QStringLiteral("%1 of 6 queries").arg(recorded).toStdString());
}

// Four engines that each fail in their own way, with three keywords each, give 12 queries. A
// failed query still counts as done, so done and failed are both 12 and the check finishes
// normally without a single row.
TEST_F(RankCheckFixture, FailuresAreCountedLoggedAndNeverStored) {
    socketTimeoutMs = 1500; // the silent engine fails at its time-out
    socketTimeoutMs = 1500; // the silent engine fails at its time-out
    bool captchaShown = false;
    // The handler answers every modal window that comes up. False stands for the cancelled
    // CAPTCHA, which turns its query into a failure; other windows get an empty value.
    session.AnswerModals([&](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        if (kind.startsWith(QLatin1String("captcha"))) {
            captchaShown = true;
            return QVariant(false); // the user cancels
        }
        return QVariant();
    });
    WNDCheckRank* w = Run({alpha}, {QStringLiteral("fail"), QStringLiteral("nocode"), QStringLiteral("captcha"),
                                    QStringLiteral("silent")});
    ASSERT_TRUE(WaitDone(1));
    EXPECT_TRUE(captchaShown);
    EXPECT_EQ(w->Checker->GetTally().queries, 12);
    EXPECT_EQ(w->Checker->GetTally().done, 12);
    EXPECT_EQ(w->Checker->GetTally().failed, 12);
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks")), QStringLiteral("0"));
    const QStringList log = w->LogLines();
    // All three queries on the engine without parse code fail, but the reason is logged once.
    EXPECT_EQ(log.filter(QStringLiteral("Could not get parse code for the selected search engine")).size(), 1);
    EXPECT_FALSE(log.filter(QStringLiteral("HTTP Error 500")).isEmpty());
    EXPECT_TRUE(log.last().contains(QStringLiteral("12 failed")));
}

TEST_F(RankCheckFixture, ASearchAnswerThatStallsFailsAfterTheStoredTimeOut) {
    // "Connection_Timeout" (seconds) steers the search sockets unless a caller
    // set its own time-out; 30 s would pass the wait below by far.
    Preferences::SetIntegerValue(QStringLiteral("Connection_Timeout"), 1);
    // The speed row would double the pauses, whereas the time-out has to stay at its stored
    // second.
    EXPECT_EQ(RankCheckPacing::Read(2).connectionTimeout, 1) << "the time-out is not scaled by the speed";
    // SocketTimeoutMs is left alone on purpose: a value set there would take the place of the
    // preference under test.
    RankCheck run;
    int finished = 0;
    run.OnFinished = [&] { ++finished; };
    QElapsedTimer clock;
    clock.start();
    // The limit below is held against this measure of the event loop's time. The wall clock is
    // only printed when the expectation fails.
    const qvtest::LoopBeats loop;
    ASSERT_TRUE(run.Start({beta}, {engineIds.value(QStringLiteral("silent"))}, RankCheckPacing::Read(1)));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return finished == 1; }));
    // All queries fail and the run still finishes, so a silent engine cannot keep a check open.
    EXPECT_EQ(run.GetTally().failed, run.GetTally().queries);
    EXPECT_LT(loop.Ms(), 12000) << clock.elapsed() << " ms of wall-clock time";
}

TEST_F(RankCheckFixture, ASolvedCaptchaSendsTheSameQueryAgain) {
    // The cookie is set before the window is answered with true, so it is in place when the query
    // goes out again.
    session.AnswerModals([&](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        if (kind.startsWith(QLatin1String("captcha"))) {
            mOstrelle::SetGoogleCookie(QStringLiteral("clearance=1"));
            return QVariant(true); // solved
        }
        return QVariant();
    });
    // The engine's name must start with "Google" for the cookie to go with it.
    db()->SQLExecute(QStringLiteral("UPDATE searchengines SET name='Google Test' WHERE id=?"),
                     {engineIds.value(QStringLiteral("captcha"))});
    db()->CommitDB();
    // The fake server still knows the engine as "captcha", because its URL template was made with
    // that name and only the name in the database was changed.
    engine.positions[QStringLiteral("captcha")] = {{QStringLiteral("red shoes"), 2}};
    WNDCheckRank* w = Run({alpha}, {QStringLiteral("captcha")});
    ASSERT_TRUE(WaitDone());
    // The query that met the CAPTCHA is repeated and not counted as failed. The stored rank 2
    // shows that the repeated answer was read.
    EXPECT_EQ(w->Checker->GetTally().failed, 0);
    EXPECT_EQ(Sql(QStringLiteral("SELECT rank FROM checks WHERE found=1 AND keywordId=%1")
                      .arg(alphaKeywords.value(QStringLiteral("red shoes")))),
              QStringLiteral("2"));
}

TEST_F(RankCheckFixture, StopEndsTheCheckWithWhatWasStoredCommitted) {
    // A delay of 1 makes each pause exactly one second, since both bounds of the random pause are
    // then 1 s. That leaves the check unfinished when the first pair is done.
    Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"), 1);
    WNDCheckRank* w = Run({alpha}, {QStringLiteral("engineA"), QStringLiteral("engineB")});
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->Checker->GetTally().done >= 1; }));
    w->StopCheck();
    EXPECT_FALSE(w->isChecking);
    const int done = w->Checker->GetTally().done;
    // Longer than one pause, so a pass still waiting on its timer would fire within this time and
    // raise the count.
    qvtest::Pump(1500);
    EXPECT_EQ(w->Checker->GetTally().done, done) << "nothing goes on after Stop";
    // A stop by the user does not notify the receiver, so WaitDone must not be used after
    // StopCheck.
    EXPECT_EQ(receiver.done, 0);
    // The rows of the answered pages are on disk.
    EXPECT_NE(Sql(QStringLiteral("SELECT COUNT(*) FROM checks")), QStringLiteral("0"));
}

// The write-ahead log is emptied first, so that even the first commit has to make it grow beyond
// the limit. The check must then end by itself and notify the receiver, unlike a stop by the user.
TEST_F(RankCheckFixture, ADiskThatFillsEndsTheCheckWithOneMessage) {
    // The log holds nothing and may not grow: the first page's commit fails
    // the way a full disk fails it.
    std::unique_ptr<RecordSet> truncated = db()->SQLSelect(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    ASSERT_TRUE(truncated);
    Dialogs::ClearMessageLog();
    QStringList log;
    {
        // The limit applies until the end of this block. The log lines are copied out inside it,
        // while the queries on the database come after it, when files may grow again.
        qvtest::FileSizeLimit full(4096);
        WNDCheckRank* w = Run({alpha, beta}, {QStringLiteral("engineA"), QStringLiteral("engineB")});
        ASSERT_TRUE(WaitDone()) << "the check ends by itself";
        EXPECT_FALSE(w->isChecking);
        EXPECT_LT(w->Checker->GetTally().done, w->Checker->GetTally().queries);
        // Answers to requests that were already under way may still arrive; none of them may bring
        // up a second message.
        qvtest::Pump(300);
        log = w->LogLines();
    }
    ASSERT_EQ(Dialogs::MessageLog().size(), 1) << "one message, not one per page";
    EXPECT_EQ(Dialogs::MessageLog().first().message, cDBStrings::kWriteFailed());
    EXPECT_TRUE(log.contains(QStringLiteral("Stopped: the results could not be stored in the database.")));
    // Nothing half-written reaches the file, and the database takes writes again.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks")), QStringLiteral("0"));
    EXPECT_EQ(Dialogs::MessageLog().size(), 1);
}

// Runs the same failure at two moments: while alpha's first rows are written, and later among the
// keywords that only beta has. In both cases the check ends with one message, and whatever was
// stored consists of whole pages.
TEST_F(RankCheckFixture, ADiskThatFillsWhileRowsAreWrittenEndsTheCheckAtTheFirstRefusedRow) {
    // The file may not grow by a single page: the row that needs one is
    // refused while its statement runs ("database or disk is full"), not only
    // at the page's commit.
    struct Case {
        const char* name;
        bool fullFromTheStart; // else from the second website on
        // With 50 every result is stored, so a pair's rows must be as many as its highest rank and
        // end on a multiple of 10; a pair cut off at rank 17 would be counted by the query. With 5
        // each pair must have exactly five rows among ranks 1 to 5.
        int storeResults;
        // Counts the pairs whose rows are not whole pages.
        const char* partPages;
    };
    const Case cases[] = {
        // Every result is stored: the first website's rows need new pages.
        {"a row of the first website", true, 50,
         "SELECT count(*) FROM (SELECT count(*) AS n, max(rank) AS m FROM checks GROUP BY urlId,keywordId,seId) "
         "WHERE n<>m OR m%10<>0"},
        {"the second website's own keywords", false, 5,
         "SELECT count(*) FROM (SELECT count(*) AS n FROM checks WHERE rank<=5 GROUP BY urlId,keywordId,seId) "
         "WHERE n<>5"},
    };
    // Sets the database's largest allowed page count to its present size, so SQLite refuses the
    // next row that needs a new page. A failed ASSERT here leaves just the lambda, not the test.
    auto fillTheDisk = [this] {
        std::unique_ptr<RecordSet> pages = db()->SQLSelect(QStringLiteral("PRAGMA page_count"));
        ASSERT_TRUE(pages && !pages->EndOfFile());
        std::unique_ptr<RecordSet> limit =
            db()->SQLSelect(QStringLiteral("PRAGMA max_page_count=%1").arg(pages->IdxField(1).Int64Value()));
        ASSERT_TRUE(limit);
    };
    // Beta shares alpha's keywords (answered with alpha's pages) and has its
    // own, more than the file's last pages have room for.
    QStringList betaOwn;
    // Beta now has 3 shared and 12 own keywords. On two engines that makes 30 planned pairs: 6
    // answered from alpha's pages and 24 that beta has to ask for itself.
    for (int i = 1; i <= 12; ++i) {
        betaOwn << QStringLiteral("beta own %1").arg(i);
        db()->AddKeywordForURL(betaOwn.last(), beta);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter would still hold the previous case's notification, and WaitDone would return
        // at once.
        receiver.done = 0;
        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("DELETE FROM checks")));
        db()->CommitDB();
        // Deleting rows leaves free pages inside the file, and new rows could use them without
        // making the file larger. Vacuuming removes them, so the page limit takes effect at the
        // first page that is needed.
        ASSERT_TRUE(db()->VacuumDB()) << "no free pages left to take";
        engine.requests.clear();
        engine.pagesAsked.clear();
        Dialogs::ClearMessageLog();
        Preferences::SetIntegerValue(QStringLiteral("Store_Results"), c.storeResults);
        if (c.fullFromTheStart) {
            fillTheDisk();
        }
        WNDCheckRank* w = Run({alpha, beta}, {QStringLiteral("engineA"), QStringLiteral("engineB")});
        // Keeps the window's own handler and calls it first, so the window goes on showing the
        // website. Replacing the handler after the start is early enough, as beta is not reached
        // until alpha's pairs are through.
        const auto shown = w->Checker->OnWebsite;
        w->Checker->OnWebsite = [&, shown](const QString& url) {
            shown(url);
            if (url == QStringLiteral("beta.test")) {
                fillTheDisk();
            }
        };
        ASSERT_TRUE(WaitDone()) << "the check ends by itself";
        EXPECT_FALSE(w->isChecking);
        EXPECT_LT(w->Checker->GetTally().done, w->Checker->GetTally().queries);
        qvtest::Pump(300);
        // Lifts the limit on this connection before the results are examined and before the next
        // case deletes and vacuums.
        std::unique_ptr<RecordSet> unlimited = db()->SQLSelect(QStringLiteral("PRAGMA max_page_count=1000000000"));
        ASSERT_EQ(Dialogs::MessageLog().size(), 1) << "one message, not one per row or page";
        EXPECT_EQ(Dialogs::MessageLog().first().message, cDBStrings::kWriteFailed());
        EXPECT_TRUE(Dialogs::MessageLog().first().explanation.contains(QStringLiteral("disk")))
            << Dialogs::MessageLog().first().explanation.toStdString();
        const QStringList log = w->LogLines();
        // The failure is reported once for the whole check. The two expectations after it make
        // sure that no line for a single row or lookup appears beside it.
        EXPECT_EQ(log.filter(QStringLiteral("Stopped: the results could not be stored in the database.")).size(), 1);
        EXPECT_TRUE(log.filter(QStringLiteral("Could not store")).isEmpty())
            << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(log.filter(QStringLiteral("could not be looked up")).isEmpty());
        // No page is stored in part.
        EXPECT_EQ(Sql(QString::fromLatin1(c.partPages)), QStringLiteral("0"));
        if (c.fullFromTheStart) {
            EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks")), QStringLiteral("0"));
            EXPECT_TRUE(log.filter(QStringLiteral("Checking beta.test")).isEmpty()) << "ended with the first website";
        } else {
            // The first website's pages gave both websites their shared rows;
            // beta's own keywords were answered until the disk was full.
            EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1").arg(alpha)),
                      QStringLiteral("32"));
            // Counts beta's rows for the shared keywords alone: 6 pairs with five rows each. They
            // were written together with alpha's pages, before the limit was set.
            EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1 AND keywordId NOT IN (SELECT id "
                                         "FROM keywords WHERE keyword LIKE 'beta %')")
                              .arg(beta)),
                      QStringLiteral("30"));
            const int ownPairsWithRows =
                Sql(QStringLiteral(
                        "SELECT COUNT(DISTINCT keywordId||'/'||seId) FROM checks WHERE urlId=%1 AND keywordId "
                        "IN (SELECT id FROM keywords WHERE keyword LIKE 'beta %')")
                        .arg(beta))
                    .toInt();
            // Fewer than all 24 own pairs have rows, which proves that the limit was reached among
            // them. The exact number depends on how much room the last pages had.
            EXPECT_LT(ownPairsWithRows, 24);
            // The record says how far each website got: every shared pair, and
            // of its own those whose rows were stored.
            const std::optional<RankDB::CheckRun> alphaRun = db()->GetCheckRun(alpha, db()->GetMaxDateForUrl(alpha));
            const std::optional<RankDB::CheckRun> betaRun = db()->GetCheckRun(beta, db()->GetMaxDateForUrl(beta));
            ASSERT_TRUE(alphaRun && betaRun);
            EXPECT_TRUE(alphaRun->Complete());
            EXPECT_EQ(betaRun->planned, 30);
            // The 6 shared pairs count as done for beta as well. If 4 own pairs had been stored,
            // the record would have to say 10 of 30.
            EXPECT_EQ(betaRun->done, 6 + ownPairsWithRows);
        }
        // Closes the window so that the next case starts with a new one that lacks the handler
        // installed above.
        w->CloseWindowNow();
        qvtest::Pump(5);
    }
}

// A delay of 5 keeps the check busy while the window is closed twice. The first answer is Cancel,
// which keeps both window and check; the second is Action, which ends the check, clears the global
// flag and closes the window.
TEST_F(RankCheckFixture, ClosingDuringACheckAsksFirst) {
    Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"), 5);
    WNDCheckRank* w = Run({alpha}, {QStringLiteral("engineA")});
    ASSERT_TRUE(w->isChecking);
    EXPECT_TRUE(MGlobals::IsCheckingRanking);
    int asked = 0;
    session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
        ++asked;
        EXPECT_EQ(r.message, QStringLiteral("Quorvane is currently checking your website's search engine ranking."));
        EXPECT_EQ(r.explanation, QStringLiteral("Are you sure you want to cancel the process?"));
        return asked == 1 ? Dialogs::Button::Cancel : Dialogs::Button::Action;
    });
    EXPECT_FALSE(w->CloseWindowNow());
    EXPECT_TRUE(w->isChecking);
    EXPECT_TRUE(w->CloseWindowNow());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(MGlobals::IsCheckingRanking);
    EXPECT_FALSE(WNDCheckRank::Exists());
}

// The window is closed from inside the notification it is sending, so it must not touch itself
// afterwards. The pointer returned by Run is ignored here, because it is no longer valid once the
// check is done.
TEST_F(RankCheckFixture, TheReceiverMayCloseTheWindowWhenTheCheckIsDone) {
    receiver.onDone = [] { WNDCheckRank::Get()->CloseWindowNow(); };
    Run({alpha}, {QStringLiteral("engineB")});
    ASSERT_TRUE(WaitDone());
    qvtest::Pump(20);
    EXPECT_FALSE(WNDCheckRank::Exists());
    EXPECT_EQ(receiver.done, 1);
}

// ShowMe opens the update window and gives up the check window, so the caller cannot assume that a
// window exists after it.
TEST_F(RankCheckFixture, TooFewDefinitionsSendTheUserToTheUpdate) {
    db()->SQLExecute(QStringLiteral("DELETE FROM searchengines WHERE name LIKE 'Filler%'"));
    db()->CommitDB();
    WNDCheckRank::Get()->ShowMe(&receiver, alpha);
    EXPECT_NE(WNDUpdateSearchEngines::Peek(), nullptr);
    EXPECT_FALSE(WNDCheckRank::Exists());
    ASSERT_FALSE(Dialogs::MessageLog().isEmpty());
    EXPECT_EQ(Dialogs::MessageLog().last().message, QStringLiteral("Your search engine scripts must be updated."));
}

TEST_F(RankCheckFixture, AFreshInstallChecksWithTheDefinitionsThatCameWithIt) {
    // A new install's definitions, one local engine, and no maker's server.
    db()->SQLExecute(QStringLiteral("DELETE FROM searchengines WHERE country IN ('Zz','Test') AND name<>'engineB'"));
    db()->CommitDB();
    // Precondition of the case: with 50 or more definitions left, the update would not be what
    // makes the check possible.
    ASSERT_LT(db()->GetSearchEnginesCount(), 50);
    quint16 closedPort = 0;
    {
        // Port 0 lets the system choose a free port. The probe gives it up at the end of the
        // block, which leaves an address on this machine where nothing listens, so the update
        // fails there without reaching a real server.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    context.Change([&](AppContext& c) { c.makerBase = QStringLiteral("https://127.0.0.1:%1").arg(closedPort); });
    session.AnswerMessages([](const Dialogs::MessageRequest&) { return Dialogs::Button::Action; });

    // Same detour as with too few definitions: the update window takes the place of the check
    // window.
    Window()->ShowMe(&receiver, alpha);
    EXPECT_FALSE(WNDCheckRank::Exists());
    WNDUpdateSearchEngines* update = WNDUpdateSearchEngines::Peek();
    ASSERT_NE(update, nullptr);
    update->PushButton1->click();
    // The update window closes by itself after the click, and that is the sign that the
    // definitions are in.
    ASSERT_TRUE(qvtest::WaitUntil([] { return WNDUpdateSearchEngines::Peek() == nullptr; }));
    EXPECT_GT(db()->GetSearchEnginesCount(), 49);
    QStringList said;
    for (const Dialogs::MessageRequest& r : Dialogs::MessageLog()) {
        // Message and explanation are joined so that the sentence is found in whichever of the two
        // it stands. It must be said exactly once.
        said << r.message + QLatin1Char(' ') + r.explanation;
    }
    EXPECT_EQ(said.filter(QStringLiteral("came with Quorvane, not from the search engine server")).size(), 1);

    // Every definition that came with the program reads a page of its format.
    QStringList names;
    QList<qint64> ids;
    db()->GetSearchEngines(names, ids, QString(), QStringLiteral("name"));
    // The lambda reads the manifest once and is called on the spot. It returns a value, so it has
    // to use EXPECT: googletest's ASSERT macros only work in functions that return void.
    const QJsonObject manifest = [] {
        QFile f(qvtest::Fixture(QStringLiteral("db/engine-pages/manifest.json")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(f.readAll()).object();
    }();
    int shipped = 0;
    for (int i = 0; i < ids.size(); ++i) {
        if (names[i] == QLatin1String("engineB")) {
            continue;
        }
        ++shipped;
        // The position of the expression in the list gives its letter, 0 being A and 4 being E,
        // and the letter is the manifest key of the sample page. An unknown expression gives -1
        // and stops the test with the engine's name.
        const qsizetype label = SeedEngines::AllExpressions().indexOf(db()->GetRegExForSeID(ids[i]));
        ASSERT_GE(label, 0) << names[i].toStdString();
        const QString key(QLatin1Char(char('A' + label)));
        QFile page(qvtest::Fixture(QStringLiteral("db/engine-pages/") +
                                   manifest.value(key).toObject().value("page").toString()));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << key.toStdString();
        // The engine's expression is read from the database, so this covers what the update stored
        // and not merely what the program carries.
        const auto results = ResultPage::Parse(QString::fromUtf8(page.readAll()), db()->GetRegExForSeID(ids[i]));
        ASSERT_TRUE(results) << names[i].toStdString() << " " << results.failure().message.toStdString();
        ASSERT_FALSE(results->isEmpty()) << names[i].toStdString();
        for (const ResultPage::Result& r : *results) {
            EXPECT_TRUE(ResultPage::IsWebAddress(r.url)) << names[i].toStdString() << " " << r.url.toStdString();
        }
    }
    EXPECT_GT(shipped, 49);

    // Now the check window opens and checks.
    Run({alpha}, {QStringLiteral("engineB")});
    // The same request that led to the update window before now opens the check window, because
    // enough definitions are stored.
    ASSERT_TRUE(WNDCheckRank::Exists());
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(Sql(QStringLiteral("SELECT rank FROM checks WHERE found=1 AND keywordId=%1")
                      .arg(alphaKeywords.value(QStringLiteral("red shoes")))),
              QStringLiteral("12"));
}

// Engines and speed are written to the preferences when the window closes and come back in the
// next one. Websites are not remembered: the second window is opened with -1 and has none ticked.
TEST_F(RankCheckFixture, TheWindowRemembersItsChoices) {
    WNDCheckRank* w = WNDCheckRank::Get();
    w->ShowMe(&receiver, alpha);
    EXPECT_EQ(w->TickedWebsites(), QList<qint64>{alpha});
    // The button needs at least one website and one engine. Alpha is already ticked, so the engine
    // is what is missing.
    EXPECT_FALSE(w->BTNCheck->isEnabled()) << "no engine ticked yet";
    w->SetEngineTicked(engineIds.value(QStringLiteral("engineB")), true);
    EXPECT_TRUE(w->BTNCheck->isEnabled());
    w->POPQueryTime->setCurrentIndex(4);
    w->CloseWindowNow();
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Query_Times"), 2), 4);
    // The choice is stored as engine ids, not as names or list positions.
    EXPECT_EQ(Preferences::StringValue(QStringLiteral("Selected_Search_Engines"), QString()),
              QString::number(engineIds.value(QStringLiteral("engineB"))));
    qvtest::Pump(5);
    WNDCheckRank* again = WNDCheckRank::Get();
    again->ShowMe(&receiver, -1);
    EXPECT_EQ(again->TickedEngines(), QList<qint64>{engineIds.value(QStringLiteral("engineB"))});
    EXPECT_EQ(again->POPQueryTime->currentIndex(), 4);
    EXPECT_TRUE(again->TickedWebsites().isEmpty());
}

// ---------------------------------------------------------------- pacing

TEST(RankCheckPacing, DelaysFollowTheFormulasForEverySpeed) {
    // The base values are the delays at factor 1. Each expectation below repeats the formula on
    // them, so a change to one base value carries through.
    RankCheckPacing::Settings base;
    base.connectionDelay = 5;
    base.urlConnectionDelay = 120;
    base.urlMinConnectionDelay = 60;
    base.randomSecondsDelay = 30;
    base.randomKeywordsDelay = 100;
    // One factor for each row of the speed list, in the same order. The loop runs to kSpeedRows,
    // so a new row needs an entry here as well.
    const double factors[] = {0.5, 0.8, 1, 1.5, 2, 3};
    for (int row = 0; row < RankCheckPacing::kSpeedRows; ++row) {
        const double f = factors[row];
        EXPECT_EQ(RankCheckPacing::FactorForRow(row), f);
        const auto s = RankCheckPacing::Scale(base, f);
        auto fixed = [](double v) { return [v] { return v; }; };
        // random 0 → the lower bound (1 s, or the bound itself when below 1); random → 1: the upper bound
        EXPECT_EQ(RankCheckPacing::QueryDelayMs(s, fixed(0)),
                  static_cast<int>(std::lround(std::min(1.0, 5 * f) * 1000)));
        // With factor 3 the upper bound is 5 x 3 = 15 s. The value just below 1 comes so close
        // that rounding to milliseconds gives 15000.
        EXPECT_EQ(RankCheckPacing::QueryDelayMs(s, fixed(0.999999)), static_cast<int>(std::lround(5 * f * 1000)));
        EXPECT_EQ(RankCheckPacing::FixedPauseMs(s), static_cast<int>(std::lround(30 * f * 1000)));
        EXPECT_EQ(RankCheckPacing::WebsiteDelayMs(s, fixed(0)), static_cast<int>(std::lround(60 * f * 1000)));
        // Halfway between 60 and 120 is 90, scaled like the bounds: at factor 0.5 the pause is 45
        // s.
        EXPECT_EQ(RankCheckPacing::WebsiteDelayMs(s, fixed(0.5)), static_cast<int>(std::lround(90 * f * 1000)));
        // The factor divides here, so a slower speed pauses longer and also more often: every 200
        // queries at factor 0.5, every 33 at factor 3. The pause falls due at each multiple, which
        // the last line checks with the second one.
        const int every = static_cast<int>(std::lround(100 / f));
        EXPECT_FALSE(RankCheckPacing::FixedPauseDue(s, every - 1));
        EXPECT_TRUE(RankCheckPacing::FixedPauseDue(s, every));
        EXPECT_TRUE(RankCheckPacing::FixedPauseDue(s, 2 * every));
    }
    // Zero switches a pause off. The query delay stays 0 whatever the random source says, and no
    // fixed pause falls due at 100 although that is a multiple of the interval.
    RankCheckPacing::Settings none = base;
    none.connectionDelay = 0;
    none.randomSecondsDelay = 0;
    EXPECT_EQ(RankCheckPacing::QueryDelayMs(none, [] { return 0.7; }), 0);
    EXPECT_FALSE(RankCheckPacing::FixedPauseDue(none, 100));
}

// Checks the sum by hand. A fixed pause replaces a query pause, so it adds 30 - 3 = 27 s and not
// the full 30.
TEST(RankCheckPacing, TheEstimateAddsQueriesPausesAndWebsites) {
    RankCheckPacing::Settings s;
    s.maxResults = 50;          // 5 pages per pair
    s.connectionDelay = 5;      // mean 3 s per pause
    s.randomKeywordsDelay = 10; // a 30 s pause in place of a query pause per 10 pairs
    s.randomSecondsDelay = 30;
    s.urlMinConnectionDelay = 60; // mean 90 s per further website
    s.urlConnectionDelay = 120;
    struct Case {
        const char* name;
        int connections;
        // Holds the keyword and engine pairs to fetch, then the engines, then the websites. {20,
        // 1, 2} stands for 20 pairs on one engine across two websites.
        RankCheckPacing::Workload work;
        double seconds;
    };
    const Case cases[] = {
        // 100 pages, one per pause: 300 s; 2 fixed pauses: 2 x 27 s; 1 further website: 90 s
        {"one socket", 1, {20, 1, 2}, 300 + 54 + 90},
        // one engine: the timer never gives it two queries in a row, however many sockets
        {"one engine, three sockets", 3, {20, 1, 2}, 300 + 54 + 90},
        // two engines alternate on two sockets: two queries per pause, 50 pauses
        // (with a third socket the pass rule leaves it idle at times: the
        // check against the local engine below counts those pauses)
        {"two engines, two sockets", 2, {20, 2, 2}, 50 * 3 + 54 + 90},
        {"one website", 1, {20, 1, 1}, 300 + 54},
        {"nothing to ask", 1, {0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of sockets belongs to the settings and not to the workload, so it is changed
        // for each case. The calculation after the loop sets it back to 1.
        s.maxConnections = c.connections;
        EXPECT_DOUBLE_EQ(RankCheckPacing::EstimateSeconds(s, c.work), c.seconds);
        // Nothing asked yet: all of it is left.
        EXPECT_DOUBLE_EQ(RankCheckPacing::RemainingEstimateSeconds(s, c.work, 0, 0, 0), c.seconds);
    }
    // Half the pages of the first case asked, at the second website: 50 pages,
    // one fixed pause left (after the 20th pair), no website pause.
    s.maxConnections = 1;
    // 50 of the 100 pages are left at 3 s each. The fixed pause after the 10th pair has passed,
    // the one after the 20th is still to come, and no further website follows.
    EXPECT_DOUBLE_EQ(RankCheckPacing::RemainingEstimateSeconds(s, {20, 1, 2}, 50, 10, 1), 150 + 27);
}

// The estimate counts the pauses the dispatcher really takes. A real check
// against the local engine, each pass run by the test once every answer of
// the one before is in (as the pauses of a real check leave time for). The
// answers of a pass come back in whatever order the machine's load gives
// them; the next pages still join the queue in the order their queries
// went, so the count depends on the pass rule alone, and the estimate (one
// second per pause, no other pause) is that count.
TEST_F(RankCheckFixture, TheEstimateCountsThePausesTheDispatcherTakes) {
    // With the three keywords from SetUp alpha now has 24. That gives each engine 24 pairs, or 120
    // pages, enough for the sockets to be used in different ways.
    for (int k = 0; k < 21; ++k) {
        db()->AddKeywordForURL(QStringLiteral("extra keyword %1").arg(k), alpha);
    }
    db()->CommitDB();
    const int keywordCount = Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=%1").arg(alpha)).toInt();
    struct Case {
        const char* what;
        QStringList engines;
        int sockets;
    };
    const Case cases[] = {
        {"one engine, three sockets", {"engineA"}, 3},
        {"two engines, three sockets", {"engineA", "engineB"}, 3},
        {"two engines, one socket", {"engineA", "engineB"}, 1},
        {"two engines, two sockets", {"engineA", "engineB"}, 2},
        {"three engines, three sockets", {"engineA", "engineB", "Filler 0"}, 3},
        {"five engines, three sockets", {"engineA", "engineB", "Filler 0", "Filler 1", "Filler 2"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp reset the preferences to no pauses, so the connection delay set on the next line
        // is the only one that adds to the estimate.
        RankCheckPacing::Settings s = RankCheckPacing::Read(1);
        s.connectionDelay = 1; // a mean of 1 s: the estimate counts pauses
        s.maxConnections = c.sockets;
        QList<qint64> engines;
        for (const QString& name : c.engines) {
            // The fillers are not in engineIds, so their ids come from the database.
            engines << (engineIds.contains(name) ? engineIds.value(name) : db()->GetSearchEngineIDForName(name));
        }
        const RankCheckPacing::Workload work{keywordCount * static_cast<int>(engines.size()),
                                             static_cast<int>(engines.size()), 1};
        const double estimate = RankCheckPacing::EstimateSeconds(s, work);

        RankCheck run;
        run.SocketTimeoutMs = qvtest::kHangMs;
        std::function<void()> pass;
        // The pacer takes the place of the timer. Instead of waiting, it hands the next step to
        // the test, which decides when to run it.
        run.SetPacer([&pass](int, std::function<void()> next) { pass = std::move(next); });
        int finished = 0;
        run.OnFinished = [&] { ++finished; };
        ASSERT_TRUE(run.Start({alpha}, engines, s));
        while (finished == 0) {
            // Waits until the run has ended, or until a pass is held and no answer is outstanding.
            // Running a pass earlier would let slow answers change which queries are ready, and
            // with them the number of pauses.
            ASSERT_TRUE(qvtest::WaitUntil([&] { return finished > 0 || (pass && !run.AnswersPending()); }))
                << "the check stalled";
            if (pass) {
                // The pass is moved out before it is called, because the call may store the next
                // pass in the same variable. Called in place, the function would be overwritten
                // while it runs. The variable is emptied explicitly, since a moved-from
                // std::function need not be empty.
                std::function<void()> now = std::move(pass);
                pass = nullptr;
                now();
            }
        }
        ASSERT_EQ(run.GetTally().failed, 0);
        // The count is comparable only if all pairs paged to the end: a failed or shortened pair
        // would mean fewer pauses than estimated.
        ASSERT_EQ(run.GetTally().requests, work.fetches * 5) << "every pair paged to the depth";
        const double pauses = run.Pauses().size();
        EXPECT_EQ(estimate, pauses) << "estimated " << estimate << " pauses, the dispatcher took " << pauses;
        EXPECT_GE(estimate, pauses * 0.8) << "estimated " << estimate << " pauses, the dispatcher took " << pauses;
        EXPECT_LE(estimate, pauses * 1.2) << "estimated " << estimate << " pauses, the dispatcher took " << pauses;
    }
}

// A delay of 2 at factor 0.5 is 1 s, so the lower and the upper bound coincide at 1000 ms. Fixed
// pauses are switched off, as they would appear in the same list with another length.
TEST_F(RankCheckFixture, TheWindowPacesWithTheChosenSpeed) {
    Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"), 2);
    Preferences::SetIntegerValue(QStringLiteral("Random_Seconds_Connection_Delay"), 0);
    WNDCheckRank* w = Window();
    // Set before the check starts, so that every pause of the run draws from it.
    w->Checker->SetRandom([] { return 0.0; });
    w->ShowMe(&receiver, alpha);
    w->POPQueryTime->setCurrentIndex(0); // 0.5: pauses halved → 1 s bound
    EXPECT_TRUE(w->LBLEstimate->text().startsWith(QStringLiteral("Your search will take approximately: ")));
    w->SetEngineTicked(engineIds.value(QStringLiteral("engineB")), true);
    w->CheckRankings();
    ASSERT_TRUE(WaitDone());
    ASSERT_FALSE(w->Checker->Pauses().isEmpty());
    for (int pause : w->Checker->Pauses()) {
        EXPECT_EQ(pause, 1000);
    }
}

// ---------------------------------------------------------------- pages

TEST(ResultPage, ParsesLinksAndTitlesInOrderAndCleansThem) {
    // The first link carries an escaped ampersand followed by a ved parameter, which the expected
    // address no longer has. The second has blanks around the address and escaped quotes in the
    // title.
    const QString page = QStringLiteral("<a class=\"r\" href=\"http://a.example/?q=1&amp;ved=xyz\">A <b>one</b></a>"
                                        "<a class=\"r\" href=\" http://b.example/ \">B &quot;two&quot;</a>");
    // A failed Parse becomes an empty list here, so the size check that follows stops the test
    // before r[0] is read.
    const QList<ResultPage::Result> r = ResultPage::Parse(page, FakeEngine::Expression()).valueOr({});
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].url, QStringLiteral("http://a.example/?q=1"));
    EXPECT_EQ(r[0].title, QStringLiteral("A one"));
    EXPECT_EQ(r[1].url, QStringLiteral("http://b.example/"));
    EXPECT_EQ(r[1].title, QStringLiteral("B \"two\""));
    // An expression that does not compile, or has one capture, reads nothing and says why.
    for (const QString& expression : {QStringLiteral("(unclosed"), QStringLiteral("href=\"([^\"]+)\"")}) {
        const auto refused = ResultPage::Parse(page, expression);
        ASSERT_FALSE(refused) << expression.toStdString();
        EXPECT_FALSE(refused.failure().message.isEmpty());
        // An expression that cannot be used is a different failure from one that ran out of its
        // budget, and the two must stay distinguishable.
        EXPECT_FALSE(ResultPage::IsOverBudget(refused.failure()));
    }
}

// A result counts when its host is the website's or lies below it and its path starts with the
// website's path at a slash. In exact mode only the address itself or its main page counts.
TEST(SiteMatch, AResultIsTheWebsitesOnlyByItsHostAndPath) {
    struct Case {
        const char* site;
        bool treatWww;
        // Excludes deeper pages and hosts below the website's. Main page names such as index.html
        // still count, but only directly in the website's own folder.
        bool exact;
        const char* url;
        bool ours;
    } cases[] = {
        // The website's text elsewhere never counts.
        {"example.com", true, false, "http://myexample.com/", false},
        {"example.com", true, false, "http://other.net/go?u=http://example.com/", false},
        {"example.co", true, false, "http://www.example.com/", false},
        {"alpha.test", true, false, "http://alpha.testing.example/", false},
        {"example.com", true, false, "http://example.com.au/", false},
        {"http://www.example.com/", true, false, "http://www.example.com.evil.example/", false},
        {"example.com", true, false, "/url?q=http://example.com/", false},
        // Its host, hosts below it, letter case ignored.
        {"example.com", true, false, "http://sub.example.com/page", true},
        {"example.com", true, false, "https://EXAMPLE.com/x", true},
        {"EXAMPLE.com", true, false, "http://example.com./x", true},
        {"example.com", true, false, "www.example.com/page", true},
        // www on and off.
        {"http://www.example.com", true, false, "http://example.com/", true},
        {"example.com", true, false, "http://www.example.com/", true},
        {"http://www.example.com", false, false, "http://example.com/", false},
        {"http://www.example.com", false, false, "http://www.example.com/a", true},
        {"example.com", false, false, "http://www.example.com/", true},
        // A website with a path: at a "/" boundary.
        {"shop.test/shoes", true, false, "http://shop.test/shoes/red", true},
        {"shop.test/shoes/", true, false, "http://shop.test/shoes", true},
        {"shop.test/shoes", true, false, "http://www.shop.test/shoes/x", true},
        {"shop.test/shoes", true, false, "http://shop.test/shoestring", false},
        {"shop.test/shoes", true, false, "http://shop.test/hats/shoes", false},
        // Exact: the address itself or its main page.
        {"example.com", true, false, "http://example.com/about.html", true},
        {"example.com", true, true, "http://example.com", true},
        {"example.com", true, true, "http://example.com/", true},
        {"example.com", true, true, "http://example.com/index.html", true},
        {"example.com", true, true, "http://www.example.com/default.asp", true},
        {"example.com", true, true, "http://example.com/about.html", false},
        {"example.com", true, true, "http://example.com/docs/index.html", false},
        {"example.com", true, true, "http://sub.example.com/", false},
        {"example.com", false, true, "http://www.example.com/", false},
        {"example.com/shop", true, true, "http://example.com/shop/", true},
        {"example.com/shop", true, true, "http://example.com/shop/index.php", true},
        {"example.com/shop", true, true, "http://example.com/shop/red", false},
        {"example.com/shop", true, true, "http://example.com/", false},
        // An address given as its main page stands for its folder.
        {"http://www.example.com/index.html", true, true, "http://example.com/", true},
        {"http://www.example.com/index.html", true, false, "http://example.com/about.html", true},
        {"example.com/shop/default.aspx", true, true, "http://example.com/shop/", true},
        // International names in either form.
        {"http://b\xc3\xbc"
         "cher.example/",
         true, false, "http://xn--bcher-kva.example/x", true},
        {"xn--bcher-kva.example", true, false,
         "http://www.b\xc3\xbc"
         "cher.example/",
         true},
    };
    for (const Case& c : cases) {
        // Read as UTF-8 because of the international names. Their literals are split after \xbc,
        // since the c that follows is a hexadecimal digit and would otherwise be taken into the
        // escape.
        const SiteMatch site(QString::fromUtf8(c.site), c.treatWww, c.exact);
        EXPECT_TRUE(site.IsValid()) << c.site;
        EXPECT_EQ(RankDB::UrlIsOurs(QString::fromUtf8(c.url), site), c.ours)
            << c.site << (c.treatWww ? " www" : "") << (c.exact ? " exact" : "") << " / " << c.url;
    }
    // An address without a host matches nothing and says why.
    for (const char* address : {"", "   ", "http://", "not a host"}) {
        const SiteMatch site(QString::fromLatin1(address), true, false);
        // Without a host there is nothing to compare, so such a website must refuse every result
        // instead of accepting it.
        EXPECT_FALSE(site.IsValid()) << address;
        EXPECT_FALSE(site.Problem().isEmpty());
        EXPECT_FALSE(site.Matches(QStringLiteral("http://example.com/")));
    }
}

// This form takes the website as text and reads Exact_URL_Match and Treat_WWW at the time of the
// call. Each change of a preference therefore shows in the very next comparison, with no object to
// rebuild.
TEST(SiteMatch, TheAddressFormReadsTheSettings) {
    EXPECT_TRUE(RankDB::UrlIsOurs(QStringLiteral("http://example.com/about.html"), QStringLiteral("www.example.com")));
    Preferences::SetBooleanValue(QStringLiteral("Exact_URL_Match"), true);
    // about.html is neither the address itself nor its main page, so exact matching turns it away.
    EXPECT_FALSE(RankDB::UrlIsOurs(QStringLiteral("http://example.com/about.html"), QStringLiteral("example.com")));
    Preferences::SetBooleanValue(QStringLiteral("Exact_URL_Match"), false);
    Preferences::SetBooleanValue(QStringLiteral("Treat_WWW"), false);
    // With Treat_WWW off, a website given with www no longer covers the bare host.
    EXPECT_FALSE(RankDB::UrlIsOurs(QStringLiteral("http://example.com/"), QStringLiteral("www.example.com")));
    // Neither form ever asks the user anything.
    EXPECT_FALSE(RankDB::UrlIsOurs(QStringLiteral("http://example.com/"), QStringLiteral("(unclosed")));
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
}

// The first capture is normally the address. The two change places only when the second one is a
// web address and the first is not: "Shoes & more" before an address is swapped, an address before
// "Title" stays, and with no address at all the order is kept.
TEST(ResultPage, ReadsTitleFirstResultsTheOtherWayRound) {
    struct Case {
        const char* expression;
        const char* page;
        const char* url;
        const char* title;
    } cases[] = {
        {"<t>(.*?)</t><u>(.*?)</u>", "<t>Shoes &amp; more</t><u>http://a.example/</u>", "http://a.example/",
         "Shoes & more"},
        {"<t>(.*?)</t><u>(.*?)</u>", "<t>https://b.example/x</t><u>Title</u>", "https://b.example/x", "Title"},
        // Neither is an address: read as written.
        {"<t>(.*?)</t><u>(.*?)</u>", "<t>/relative</t><u>words</u>", "/relative", "words"},
    };
    for (const Case& c : cases) {
        const QList<ResultPage::Result> r =
            ResultPage::Parse(QString::fromLatin1(c.page), QString::fromLatin1(c.expression)).valueOr({});
        // Also catches an expression that failed, as valueOr turns that into an empty list, and
        // guards the access to r[0].
        ASSERT_EQ(r.size(), 1) << c.page;
        EXPECT_EQ(r[0].url, QString::fromLatin1(c.url));
        EXPECT_EQ(r[0].title, QString::fromLatin1(c.title));
    }
    // The seeded web-service expression captures the element around the address.
    const QString xml = QStringLiteral("<web:WebResult><web:Title>Red <b>shoes</b></web:Title><web:Description>d"
                                       "</web:Description><web:Url>http://shop.example/red</web:URL><x/>"
                                       "</web:WebResult>");
    // The sample opens the address element as web:Url and closes it as web:URL, and the address
    // still has to come out without any of the markup around it.
    const QList<ResultPage::Result> r = ResultPage::Parse(xml, SeedEngines::Expression('E')).valueOr({});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].url, QStringLiteral("http://shop.example/red"));
    EXPECT_EQ(r[0].title, QStringLiteral("Red shoes"));
    const QString rss = QStringLiteral("<result>\n<title>Blue hats</title>\n<Summary x=\"1\">s</Summary>\n"
                                       "<url>http://hats.example/</url></result>");
    // Here line breaks separate the elements and the summary tag has an attribute. The title comes
    // first again, so this format depends on the swap as well.
    const QList<ResultPage::Result> f = ResultPage::Parse(rss, SeedEngines::Expression('F')).valueOr({});
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].url, QStringLiteral("http://hats.example/"));
    EXPECT_EQ(f[0].title, QStringLiteral("Blue hats"));
}

} // namespace
