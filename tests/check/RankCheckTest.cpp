/*
 * Runs whole rank checks through the WNDCheckRank window against a local FakeEngine, then compares
 * the tally, the log, the engine's request counts and the rows in the SQLite file with worked-out
 * numbers. The fixture prepares preferences, database and engine answers; Run ticks websites and
 * engines and starts the check, which goes on in the event loop until WaitDone sees the receiver's
 * message. Window, database, preferences and socket timeout are reached through static calls, so
 * TearDown closes or resets them in a fixed order. The pacing formulas and the result page parser
 * are also tested directly, without a window.
 */
#include "FakeEngine.h"
#include "TestSupport.h"

#include "check/RankCheckPacing.h"
#include "check/ResultPage.h"
#include "check/WNDCheckRank.h"
#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "search/CaptchaService.h"
#include "search/mOstrelle.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Counts the "rank-check-done" messages. The count goes up before onDone runs, and onDone runs
// inside the sender's call, so a callback that closes the window does so while the check is still
// delivering its message.
struct Receiver : messenger {
    int done = 0;
    std::function<void()> onDone;
    bool SendMessage(const QString& message, const QVariant&) override {
        if (messenger::Is(message, "rank-check-done")) {
            ++done;
            if (onDone) {
                onDone();
            }
        }
        return false;
    }
};

class RankCheckFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::ResetForTesting();
        // With all delays at zero the checks run without pauses. Tests that need a check to last
        // longer raise Connection_Delay again before they start it.
        for (const char* key : {"Connection_Delay", "URL_Connection_Delay", "URL_Min_Connection_Delay",
                                "Random_Seconds_Connection_Delay"}) {
            Preferences::SetIntegerValue(QString::fromLatin1(key), 0);
        }
        // Fifty results make five pages of ten, so a keyword that is not listed costs five
        // requests.
        Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 50);
        // The top five results of each query are stored, whether or not the website is among them.
        Preferences::SetIntegerValue(QStringLiteral("Store_Results"), 5);
        // This is the row of the speed list, not a factor: row 2 stands for factor 1, so delays
        // are left unscaled.
        Preferences::SetIntegerValue(QStringLiteral("Query_Times"), 2);
        DBGlobals::SetColumns();
        DBGlobals::SetMyDB(std::make_unique<RankDB>());
        folder = QDir(qvtest::Home()).filePath(QStringLiteral("data"));
        QDir().mkpath(folder);
        db()->NewDB(QStringLiteral("Ostrelle"), folder);
        // Enough definitions for a check: the seeds plus engines on the fake server.
        for (const QString& name : {QStringLiteral("engineA"), QStringLiteral("engineB"), QStringLiteral("fail"),
                                    QStringLiteral("silent"), QStringLiteral("captcha"), QStringLiteral("nocode")}) {
            // An empty parse code makes the engine "nocode" fail for want of an expression, while
            // the other engines share one that fits the fake pages.
            const QString code = name == QLatin1String("nocode") ? QString() : FakeEngine::Expression();
            ASSERT_TRUE(db()->SQLExecute(
                QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                {name, engine.Template(name), QStringLiteral("Test"), code}));
            // The ids are looked up by name because the new database already holds seeded engines,
            // so they can't be assumed to start at 1.
            engineIds[name] = db()->GetSearchEngineIDForName(name);
        }
        // These rows are never ticked. They lift the number of definitions above the minimum the
        // window asks for; the test that deletes them gets the update message instead of a check.
        for (int i = 0; i < 20; ++i) {
            db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                             {QStringLiteral("Filler %1").arg(i), engine.Template(QStringLiteral("filler")),
                              QStringLiteral("Zz"), FakeEngine::Expression()});
        }
        db()->CommitDB();
        alpha = db()->AddURL(QStringLiteral("http://www.alpha.test"));
        beta = db()->AddURL(QStringLiteral("beta.test"));
        // Both websites get the same keyword texts but separate keyword ids. That lets a check
        // answer the second website from the first one's results, and lets the tests tell whose
        // rows are whose.
        for (const QString& k : keywords) {
            alphaKeywords[k] = db()->AddKeywordForURL(k, alpha);
            betaKeywords[k] = db()->AddKeywordForURL(k, beta);
        }
        // Places where alpha is listed. A missing keyword means not listed: engineA has no "green
        // socks" and engineB has no "blue hats". Beta is listed nowhere.
        engine.positions[QStringLiteral("engineA")] = {{QStringLiteral("red shoes"), 3},
                                                       {QStringLiteral("blue hats"), 23}};
        engine.positions[QStringLiteral("engineB")] = {{QStringLiteral("red shoes"), 12},
                                                       {QStringLiteral("green socks"), 1}};
        // The setting is returned by reference and lasts beyond this test, so TearDown puts 30000
        // back. With that longer value a single unanswered query could use up the whole 30 seconds
        // the failure test waits.
        WNDCheckRank::SocketTimeoutMs() = 1500;
    }
    void TearDown() override {
        // Exists is asked first because Get also hands out a window when none is open.
        if (WNDCheckRank::Exists()) {
            // Clearing the flag first keeps CloseWindowNow from asking whether to cancel the
            // check, which would leave the window open if the answer were no.
            WNDCheckRank::Get()->isChecking = false;
            WNDCheckRank::Get()->CloseWindowNow();
        }
        // Events still queued by the window get their turn here, while the database and the
        // preferences are still in place.
        qvtest::Pump(5);
        CaptchaService::SetPresenter(nullptr);
        WNDCheckRank::SocketTimeoutMs() = 30000;
        DBGlobals::SetMyDB(nullptr);
        Preferences::ResetForTesting();
    }
    RankDB* db() { return DBGlobals::MyDB(); }
    QString dbFile() const { return QDir(folder).filePath(QStringLiteral("Ostrelle")); }
    // The query goes to the file by its path, so pending rows are committed first; otherwise they
    // could be missing from the answer. Several rows come back as one string joined by line feeds.
    QString Sql(const QString& sql) {
        db()->CommitDB();
        return qvtest::SqliteQuery(dbFile(), sql);
    }
    // Returns while the check is still running, so callers wait with WaitDone or look at
    // isChecking. The pointer is good only until the window closes. An empty site list passes -1,
    // which preselects no website.
    WNDCheckRank* Run(const QList<qint64>& sites, const QStringList& engines) {
        WNDCheckRank* w = WNDCheckRank::Get();
        w->ShowMe(&receiver, sites.value(0, -1));
        for (qint64 s : sites) {
            w->SetWebsiteTicked(s, true);
        }
        // The window brings back the engines ticked last time, so they are all cleared before the
        // wanted ones are set.
        w->SelectAllEngines(false);
        for (const QString& e : engines) {
            w->SetEngineTicked(engineIds.value(e), true);
        }
        w->CheckRankings();
        return w;
    }
    // The receiver's count is never reset within a test, so count is a running total: after a
    // second check, wait for 2, not 1.
    bool WaitDone(int count = 1, int ms = 20000) {
        return qvtest::WaitUntil([&] { return receiver.done >= count; }, ms);
    }

    FakeEngine engine;
    // The window is given this object's address. TearDown closes the window before the fixture's
    // members are destroyed, so no message can reach a dead receiver.
    Receiver receiver;
    QString folder;
    QHash<QString, qint64> engineIds;
    qint64 alpha = 0, beta = 0;
    const QStringList keywords = {QStringLiteral("red shoes"), QStringLiteral("blue hats"),
                                  QStringLiteral("green socks")};
    // Keyword text to id, one table per website, since the same text has a different id under
    // each.
    QHash<QString, qint64> alphaKeywords, betaKeywords;
};

TEST_F(RankCheckFixture, TwoWebsitesThreeKeywordsTwoEnginesStoreExactlyTheExpectedRows) {
    WNDCheckRank* w = Run({alpha, beta}, {QStringLiteral("engineA"), QStringLiteral("engineB")});
    ASSERT_TRUE(WaitDone());
    // Leaves time for a second done message to arrive, so that the count of exactly 1 below means
    // something.
    qvtest::Pump(50);
    EXPECT_EQ(receiver.done, 1);
    EXPECT_FALSE(w->isChecking);
    // 2 websites x 3 keywords x 2 engines. Queries answered by copying count too, although only
    // six of the twelve reach the engines.
    EXPECT_EQ(w->GetTally().queries, 12);
    EXPECT_EQ(w->GetTally().done, 12);
    EXPECT_EQ(w->GetTally().failed, 0);

    // Depth: found on page 1 → 1 page; at 23 → 3 pages; not listed → 5; at 12 → 2.
    auto asked = [&](const char* e, const char* k) {
        return engine.pagesAsked.value({QString::fromLatin1(e), QString::fromLatin1(k)});
    };
    EXPECT_EQ(asked("engineA", "red shoes"), 1);
    EXPECT_EQ(asked("engineA", "blue hats"), 3);
    EXPECT_EQ(asked("engineA", "green socks"), 5);
    EXPECT_EQ(asked("engineB", "red shoes"), 2);
    EXPECT_EQ(asked("engineB", "blue hats"), 5);
    EXPECT_EQ(asked("engineB", "green socks"), 1);
    // The second website asked nothing: it shares the first one's keywords.
    EXPECT_EQ(engine.requests.size(), 17);

    // Alpha: the top five of every pair, plus its own row where it stood lower.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1").arg(alpha)), QStringLiteral("32"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT k.keyword||'|'||s.name||'|'||c.rank FROM checks c JOIN keywords k ON "
                                 "c.keywordId=k.id JOIN searchengines s ON c.seId=s.id WHERE c.urlId=%1 AND c.found=1 "
                                 "ORDER BY s.name,k.keyword")
                      .arg(alpha)),
              QStringLiteral("blue hats|engineA|23\nred shoes|engineA|3\ngreen socks|engineB|1\nred shoes|engineB|12"));
    // There is no earlier check to compare with, so lastRank stays NULL rather than 0.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1 AND lastRank IS NOT NULL").arg(alpha)),
              QStringLiteral("0"));
    // DISTINCT folds the rank 2 rows of all six pairs into one, so a single differing title would
    // add a line and fail the comparison.
    EXPECT_EQ(Sql(QStringLiteral("SELECT DISTINCT title FROM checks WHERE urlId=%1 AND rank=2").arg(alpha)),
              QStringLiteral("Result 2 & more"));
    // Beta: the copied answers, under beta's own keyword ids, never found for beta.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1").arg(beta)), QStringLiteral("32"));
    // Guards against copied rows that keep alpha's keyword ids. Both %1 markers are filled by the
    // one arg call.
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
    // One line for each page: three from engineA and five from engineB. Copied answers add no such
    // line.
    EXPECT_EQ(log.filter(QStringLiteral("Results received for 'blue hats'")).size(), 8);
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Finished: 12 queries, 0 failed")));
}

TEST_F(RankCheckFixture, ASecondCheckRecordsLastRankAndChange) {
    // The fixed clock gives the two checks different, known moments, and the query below picks out
    // the second one by its exact dateChecked.
    Clock::SetNowForTesting([] { return QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0), Qt::LocalTime); });
    Run({alpha}, {QStringLiteral("engineA")});
    ASSERT_TRUE(WaitDone());
    engine.positions[QStringLiteral("engineA")][QStringLiteral("red shoes")] = 5;
    engine.positions[QStringLiteral("engineA")][QStringLiteral("blue hats")] = 21;
    Clock::SetNowForTesting([] { return QDateTime(QDate(2026, 1, 12), QTime(10, 0, 0), Qt::LocalTime); });
    // The window is still open with its ticks, so the same choices are checked again against the
    // changed positions.
    WNDCheckRank::Get()->CheckRankings();
    ASSERT_TRUE(WaitDone(2));
    // The change is lastRank minus rank, so a positive number is a climb: 23 - 21 = 2 for "blue
    // hats", and 3 - 5 = -2 for "red shoes".
    EXPECT_EQ(Sql(QStringLiteral("SELECT k.keyword||'|'||c.rank||'|'||c.lastRank||'|'||c.change FROM checks c JOIN "
                                 "keywords k ON c.keywordId=k.id WHERE c.found=1 AND c.dateChecked='2026-01-12 "
                                 "10:00:00' ORDER BY k.keyword")),
              QStringLiteral("blue hats|21|23|2\nred shoes|5|3|-2"));
}

// Each of the four engines fails in its own way for all three keywords, which gives 12 queries. A
// failed query still counts as done; otherwise the check would never reach its end.
TEST_F(RankCheckFixture, FailuresAreCountedLoggedAndNeverStored) {
    bool captchaShown = false;
    Dialogs::SetModalResponder([&](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        if (kind.startsWith(QLatin1String("captcha"))) {
            captchaShown = true;
            return QVariant(false); // the user cancels
        }
        return QVariant();
    });
    WNDCheckRank* w = Run({alpha}, {QStringLiteral("fail"), QStringLiteral("nocode"), QStringLiteral("captcha"),
                                    QStringLiteral("silent")});
    // Waits longer than the default because unanswered requests first have to run into the socket
    // timeout.
    ASSERT_TRUE(WaitDone(1, 30000));
    EXPECT_TRUE(captchaShown);
    EXPECT_EQ(w->GetTally().queries, 12);
    EXPECT_EQ(w->GetTally().done, 12);
    EXPECT_EQ(w->GetTally().failed, 12);
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks")), QStringLiteral("0"));
    const QStringList log = w->LogLines();
    // The missing parse code is logged once for the engine, although three of its queries count as
    // failed.
    EXPECT_EQ(log.filter(QStringLiteral("Could not get parse code for the selected search engine")).size(), 1);
    EXPECT_FALSE(log.filter(QStringLiteral("HTTP Error 500")).isEmpty());
    EXPECT_TRUE(log.last().contains(QStringLiteral("12 failed")));
}

// The responder plays the user: it sets the cookie before it reports success, so the cookie is
// there when the query is repeated. A solved captcha must not leave a failure in the tally.
TEST_F(RankCheckFixture, ASolvedCaptchaSendsTheSameQueryAgain) {
    Dialogs::SetModalResponder([&](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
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
    // The key remains "captcha" after the row is renamed, because the engine's address was built
    // from the old name. The lookup in engineIds keeps the old name for the same reason.
    engine.positions[QStringLiteral("captcha")] = {{QStringLiteral("red shoes"), 2}};
    WNDCheckRank* w = Run({alpha}, {QStringLiteral("captcha")});
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(w->GetTally().failed, 0);
    EXPECT_EQ(Sql(QStringLiteral("SELECT rank FROM checks WHERE found=1 AND keywordId=%1")
                      .arg(alphaKeywords.value(QStringLiteral("red shoes")))),
              QStringLiteral("2"));
}

TEST_F(RankCheckFixture, StopEndsTheCheckWithWhatWasStoredCommitted) {
    // One second between requests keeps the check from finishing before Stop is called.
    Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"), 1);
    WNDCheckRank* w = Run({alpha}, {QStringLiteral("engineA"), QStringLiteral("engineB")});
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->GetTally().done >= 1; }, 20000));
    w->StopCheck();
    EXPECT_FALSE(w->isChecking);
    const int done = w->GetTally().done;
    // Longer than the one second delay, so a request still waiting for its turn would have gone
    // out and changed the tally by now.
    qvtest::Pump(1500);
    EXPECT_EQ(w->GetTally().done, done) << "nothing goes on after Stop";
    // A stopped check sends no done message; only one that runs to its end does.
    EXPECT_EQ(receiver.done, 0);
    // The rows of the answered pages are on disk.
    EXPECT_NE(Sql(QStringLiteral("SELECT COUNT(*) FROM checks")), QStringLiteral("0"));
}

TEST_F(RankCheckFixture, ClosingDuringACheckAsksFirst) {
    // The long delay keeps the check running while the window is closed twice.
    Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"), 5);
    WNDCheckRank* w = Run({alpha}, {QStringLiteral("engineA")});
    ASSERT_TRUE(w->isChecking);
    EXPECT_TRUE(MGlobals::IsCheckingRanking);
    int asked = 0;
    Dialogs::SetMessageResponder([&](const Dialogs::MessageRequest& r) {
        ++asked;
        EXPECT_EQ(r.message, QStringLiteral("Quorvane is currently checking your website's search engine ranking."));
        EXPECT_EQ(r.explanation, QStringLiteral("Are you sure you want to cancel the process?"));
        // The first answer keeps the check going and the second cancels it. CloseWindowNow returns
        // false when the user declines, and then the window and the check both remain.
        return asked == 1 ? Dialogs::Button::Cancel : Dialogs::Button::Action;
    });
    EXPECT_FALSE(w->CloseWindowNow());
    EXPECT_TRUE(w->isChecking);
    EXPECT_TRUE(w->CloseWindowNow());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(MGlobals::IsCheckingRanking);
    EXPECT_FALSE(WNDCheckRank::Exists());
}

// Here the window is closed from within its own done message, so the code that sends the message
// must cope with the window being closed when the call returns.
TEST_F(RankCheckFixture, TheReceiverMayCloseTheWindowWhenTheCheckIsDone) {
    receiver.onDone = [] { WNDCheckRank::Get()->CloseWindowNow(); };
    Run({alpha}, {QStringLiteral("engineB")});
    ASSERT_TRUE(WaitDone());
    qvtest::Pump(20);
    EXPECT_FALSE(WNDCheckRank::Exists());
    EXPECT_EQ(receiver.done, 1);
}

TEST_F(RankCheckFixture, TooFewDefinitionsSendTheUserToTheUpdate) {
    db()->SQLExecute(QStringLiteral("DELETE FROM searchengines WHERE name LIKE 'Filler%'"));
    db()->CommitDB();
    int updates = 0;
    // The callback refers to a local counter and is stored statically, so it is taken out again
    // right after ShowMe, which calls it before returning.
    WNDCheckRank::ShowDefinitionsUpdate() = [&] { ++updates; };
    WNDCheckRank::Get()->ShowMe(&receiver, alpha);
    WNDCheckRank::ShowDefinitionsUpdate() = nullptr;
    EXPECT_EQ(updates, 1);
    // ShowMe gives up the window in this case, which is why no pointer to it is kept above.
    EXPECT_FALSE(WNDCheckRank::Exists());
    ASSERT_FALSE(Dialogs::MessageLog().isEmpty());
    EXPECT_EQ(Dialogs::MessageLog().last().message, QStringLiteral("Your search engine scripts must be updated."));
}

TEST_F(RankCheckFixture, TheWindowRemembersItsChoices) {
    WNDCheckRank* w = WNDCheckRank::Get();
    w->ShowMe(&receiver, alpha);
    EXPECT_EQ(w->TickedWebsites(), QList<qint64>{alpha});
    EXPECT_FALSE(w->BTNCheck->isEnabled()) << "no engine ticked yet";
    w->SetEngineTicked(engineIds.value(QStringLiteral("engineB")), true);
    EXPECT_TRUE(w->BTNCheck->isEnabled());
    w->POPQueryTime->setCurrentIndex(4);
    // Closing is what saves the choices; the preferences are read only afterwards. The fallback of
    // 2 in the next line differs from 4, so a value that was not saved would show.
    w->CloseWindowNow();
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Query_Times"), 2), 4);
    EXPECT_EQ(Preferences::StringValue(QStringLiteral("Selected_Search_Engines"), QString()),
              QString::number(engineIds.value(QStringLiteral("engineB"))));
    qvtest::Pump(5);
    WNDCheckRank* again = WNDCheckRank::Get();
    // Engines and speed come back from the preferences, but the ticked website comes from the
    // argument: -1 leaves all of them unticked.
    again->ShowMe(&receiver, -1);
    EXPECT_EQ(again->TickedEngines(), QList<qint64>{engineIds.value(QStringLiteral("engineB"))});
    EXPECT_EQ(again->POPQueryTime->currentIndex(), 4);
    EXPECT_TRUE(again->TickedWebsites().isEmpty());
}

// ---------------------------------------------------------------- pacing

TEST(RankCheckPacing, DelaysFollowTheFormulasForEverySpeed) {
    RankCheckPacing::Settings base;
    base.connectionDelay = 5;
    base.urlConnectionDelay = 120;
    base.urlMinConnectionDelay = 60;
    base.randomSecondsDelay = 30;
    base.randomKeywordsDelay = 100;
    const double factors[] = {0.5, 0.8, 1, 1.5, 2, 3};
    for (int row = 0; row < RankCheckPacing::kSpeedRows; ++row) {
        const double f = factors[row];
        EXPECT_EQ(RankCheckPacing::FactorForRow(row), f);
        const auto s = RankCheckPacing::Scale(base, f);
        // Makes a random source that always returns v, so both ends and the middle of a delay's
        // range can be tested exactly.
        auto fixed = [](double v) { return [v] { return v; }; };
        // random 0 → the lower bound (1 s, or the bound itself when below 1); random → 1: the upper bound
        EXPECT_EQ(RankCheckPacing::QueryDelayMs(s, fixed(0)),
                  static_cast<int>(std::lround(std::min(1.0, 5 * f) * 1000)));
        // At factor 3 the range is 1 to 15 s: 1 + 0.999999 x 14 = 14.999986 s, which rounds to
        // 15000 ms.
        EXPECT_EQ(RankCheckPacing::QueryDelayMs(s, fixed(0.999999)), static_cast<int>(std::lround(5 * f * 1000)));
        EXPECT_EQ(RankCheckPacing::FixedPauseMs(s), static_cast<int>(std::lround(30 * f * 1000)));
        EXPECT_EQ(RankCheckPacing::WebsiteDelayMs(s, fixed(0)), static_cast<int>(std::lround(60 * f * 1000)));
        // Halfway between the bounds of 60 and 120 seconds, both scaled: (60 + 120) / 2 = 90.
        EXPECT_EQ(RankCheckPacing::WebsiteDelayMs(s, fixed(0.5)), static_cast<int>(std::lround(90 * f * 1000)));
        const int every = static_cast<int>(std::lround(100 / f));
        EXPECT_FALSE(RankCheckPacing::FixedPauseDue(s, every - 1));
        EXPECT_TRUE(RankCheckPacing::FixedPauseDue(s, every));
        EXPECT_TRUE(RankCheckPacing::FixedPauseDue(s, 2 * every));
    }
    RankCheckPacing::Settings none = base;
    none.connectionDelay = 0;
    none.randomSecondsDelay = 0;
    // A delay of 0 switches the pause off whatever the random value is, and a fixed pause of zero
    // length is never due, even at a multiple of 100.
    EXPECT_EQ(RankCheckPacing::QueryDelayMs(none, [] { return 0.7; }), 0);
    EXPECT_FALSE(RankCheckPacing::FixedPauseDue(none, 100));
}

TEST(RankCheckPacing, TheEstimateAddsQueriesPausesAndWebsites) {
    RankCheckPacing::Settings s;
    // Gives five pages per query. The estimate counts all five, although a real query ends at the
    // page where the website is found.
    s.maxResults = 50;
    s.maxConnections = 1;
    s.connectionDelay = 5;      // mean 3 s per page
    s.randomKeywordsDelay = 10; // a 30 s pause per 10 queries
    s.randomSecondsDelay = 30;
    s.urlMinConnectionDelay = 60; // mean 90 s per further website
    s.urlConnectionDelay = 120;
    // 20 queries x 5 pages x 3 s + 2 pauses x 30 s + 1 further website x 90 s
    EXPECT_DOUBLE_EQ(RankCheckPacing::EstimateSeconds(s, 20, 2), 300 + 60 + 90);
    // With no queries the result is 0: the 90 seconds for the second website are not added.
    EXPECT_DOUBLE_EQ(RankCheckPacing::EstimateSeconds(s, 0, 2), 0);
}

TEST_F(RankCheckFixture, TheWindowPacesWithTheChosenSpeed) {
    Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"), 2);
    Preferences::SetIntegerValue(QStringLiteral("Random_Seconds_Connection_Delay"), 0);
    WNDCheckRank* w = WNDCheckRank::Get();
    // Set before the check starts, so that the first pause already uses it.
    w->SetRandomForTesting([] { return 0.0; });
    w->ShowMe(&receiver, alpha);
    w->POPQueryTime->setCurrentIndex(0); // 0.5: pauses halved → 1 s bound
    EXPECT_TRUE(w->LBLEstimate->text().startsWith(QStringLiteral("Your search will take approximately: ")));
    w->SetEngineTicked(engineIds.value(QStringLiteral("engineB")), true);
    w->CheckRankings();
    ASSERT_TRUE(WaitDone());
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(w->PausesForTesting().isEmpty());
    for (int pause : w->PausesForTesting()) {
        EXPECT_EQ(pause, 1000);
    }
}

// ---------------------------------------------------------------- pages

TEST(ResultPage, ParsesLinksAndTitlesInOrderAndCleansThem) {
    const QString page = QStringLiteral("<a class=\"r\" href=\"http://a.example/?q=1&amp;ved=xyz\">A <b>one</b></a>"
                                        "<a class=\"r\" href=\" http://b.example/ \">B &quot;two&quot;</a>");
    const QList<ResultPage::Result> r = ResultPage::Parse(page, FakeEngine::Expression());
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].url, QStringLiteral("http://a.example/?q=1"));
    EXPECT_EQ(r[0].title, QStringLiteral("A one"));
    EXPECT_EQ(r[1].url, QStringLiteral("http://b.example/"));
    EXPECT_EQ(r[1].title, QStringLiteral("B \"two\""));
    QString error;
    // An expression that does not compile gives an empty list and a filled error text, not an
    // exception.
    EXPECT_TRUE(ResultPage::Parse(page, QStringLiteral("(unclosed"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // This expression is valid and finds links but has a single group. A result needs a link and a
    // title, so nothing is returned.
    EXPECT_TRUE(ResultPage::Parse(page, QStringLiteral("href=\"([^\"]+)\""), &error).isEmpty());
}

TEST(ResultPage, TheSitePatternMatchesTheWebsiteAndNothingThatMerelyStartsLikeIt) {
    struct Case {
        const char* site;
        bool treatWww;
        const char* url;
        bool ours;
    } cases[] = {
        {"http://www.alpha.test", true, "http://alpha.test/page", true},
        {"http://www.alpha.test", true, "https://www.ALPHA.test/", true},
        {"alpha.test", true, "http://www.alpha.test/x", true},
        {"alpha.test", false, "http://www.alpha.test/x", true}, // literal text is still found in it
        {"www.alpha.test", false, "http://alpha.test/x", false},
        {"http://www.alpha.test/", true, "http://alpha.test.evil.example/", false},
        {"alpha.test", true, "http://alpha.testing.example/", true},
        {"a+b.test", true, "http://a+b.test/", true}, // literal, not an expression
        {"a+b.test", true, "http://aab.test/", false},
        {"shop.test/shoes", true, "http://shop.test/shoes/red", true},
        {"shop.test/shoes", true, "http://shop.test/hats", false},
    };
    for (const Case& c : cases) {
        const QString pattern = ResultPage::SitePattern(QString::fromLatin1(c.site), c.treatWww);
        // The pattern is tested together with UrlIsOurs, the function that applies it; the case
        // with ALPHA in capitals depends on the two agreeing. The message names the failing pair.
        EXPECT_EQ(RankDB::UrlIsOurs(QString::fromLatin1(c.url), pattern), c.ours) << c.site << " / " << c.url;
    }
}

} // namespace
