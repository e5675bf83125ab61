// The rank check's core without a window: a local engine on 127.0.0.1 answers
// the search sockets, the parse thread reads its pages, and what the user gets
// is read back from the rank database's file with the sqlite3 tool. The pacing
// is fixed by the run's own seams (the settings given to Start, SetRandom), so
// every pause the check takes is known beforehand.

#include "FakeEngine.h"
#include "ScratchRankDB.h"
#include "SmallDisk.h"
#include "TestSupport.h"

#include "check/RankCheck.h"
#include "check/RankCheckPacing.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "search/CaptchaService.h"
#include "search/mOstrelle.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class RankCheckCoreFixture : public ::testing::Test, protected qvtest::ScratchRankDB {
protected:
    void SetUp() override {
        ResetCheckPreferencesWithoutPauses();
        // No test answer stands in for what the check shows.
        session.AnswerModals(nullptr);
        CreateScratchDB(session);
        for (const QString& name :
             {QStringLiteral("engineA"), QStringLiteral("engineB"), QStringLiteral("silent"), QStringLiteral("fail"),
              QStringLiteral("nocode"), QStringLiteral("badcode"), QStringLiteral("captcha")}) {
            const QString code = name == QLatin1String("nocode")    ? QString()
                                 : name == QLatin1String("badcode") ? QStringLiteral("(unclosed")
                                                                    : FakeEngine::Expression();
            // The CAPTCHA cookie goes only to an engine whose name says Google.
            const QString stored = name == QLatin1String("captcha") ? QStringLiteral("Google Blocked") : name;
            ASSERT_TRUE(db()->SQLExecute(
                QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                {stored, engine.Template(name), QStringLiteral("Test"), code}));
            engineIds[name] = db()->GetSearchEngineIDForName(stored);
        }
        db()->CommitDB();
        alpha = db()->AddURL(QStringLiteral("http://www.alpha.test"));
        beta = db()->AddURL(QStringLiteral("beta.test"));
        db()->AddKeywordForURL(QStringLiteral("red shoes"), alpha);
        db()->AddKeywordForURL(QStringLiteral("blue hats"), alpha);
        db()->AddKeywordForURL(QStringLiteral("red shoes"), beta);
        db()->CommitDB();
    }
    void TearDown() override { session.End(); }
    qvtest::Session session;

    // Three pages of ten per pair, the top three stored; every query pause
    // 5 ms, every website pause 6 ms (with the random source at one half), no
    // fixed pause.
    static RankCheckPacing::Settings Pacing(int connections = 2) {
        RankCheckPacing::Settings s;
        s.maxResults = 30;
        s.storeResults = 3;
        s.maxConnections = connections;
        s.connectionDelay = 0.005;
        s.urlMinConnectionDelay = 0.002;
        s.urlConnectionDelay = 0.010;
        s.randomSecondsDelay = 0;
        s.randomKeywordsDelay = 0;
        return s;
    }
    QList<qint64> Engines(const QStringList& names) const {
        QList<qint64> ids;
        for (const QString& n : names) {
            ids << engineIds.value(n);
        }
        return ids;
    }
    // The check's found rows: keyword|engine|rank|address, for one website.
    QString Found(qint64 site) {
        return Sql(QStringLiteral("SELECT k.keyword||'|'||s.name||'|'||c.rank||'|'||c.foundurl FROM checks c JOIN "
                                  "keywords k ON c.keywordId=k.id JOIN searchengines s ON c.seId=s.id WHERE "
                                  "c.urlId=%1 AND c.found=1 ORDER BY s.name,k.keyword")
                       .arg(site));
    }

    // How long a socket waits for an answer that does not move, where the
    // engine answers: far longer than any machine takes.
    static constexpr int kAnswerTimeoutMs = 120000;

    FakeEngine engine;
    QHash<QString, qint64> engineIds;
    qint64 alpha = 0, beta = 0;
};

TEST_F(RankCheckCoreFixture, PagesBecomeRanksStoredInTheRankDatabase) {
    auto& a = engine.addresses[QStringLiteral("engineA")];
    a[QStringLiteral("red shoes")] = {{1, QStringLiteral("http://www.alpha.test.example/")}, // a look-alike
                                      {3, QStringLiteral("http://www.alpha.test/shoes")}};
    a[QStringLiteral("blue hats")] = {{23, QStringLiteral("http://www.alpha.test/hats")}};
    engine.addresses[QStringLiteral("engineB")][QStringLiteral("red shoes")] = {
        {5, QStringLiteral("https://beta.test/red")}, {12, QStringLiteral("http://www.alpha.test/")}};

    RankCheck run;
    run.SetRandom([] { return 0.5; });
    run.SocketTimeoutMs = kAnswerTimeoutMs;
    QStringList log;
    int finished = 0;
    run.OnLog = [&](const QString& line) { log << line; };
    run.OnFinished = [&] { ++finished; };
    ASSERT_TRUE(run.Start({alpha, beta}, Engines({QStringLiteral("engineA"), QStringLiteral("engineB")}), Pacing()));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return finished == 1; })) << log.join('\n').toStdString();

    // Each engine was asked once per keyword text, a page at a time to the depth.
    for (const QString& e : {QStringLiteral("engineA"), QStringLiteral("engineB")}) {
        for (const QString& k : {QStringLiteral("red shoes"), QStringLiteral("blue hats")}) {
            EXPECT_EQ(engine.pagesAsked.value({e, k}), 3) << e.toStdString() << " / " << k.toStdString();
        }
    }
    EXPECT_EQ(engine.requests.size(), 12);
    EXPECT_EQ(run.GetTally().queries, 6);
    EXPECT_EQ(run.GetTally().done, 6);
    EXPECT_EQ(run.GetTally().failed, 0);
    EXPECT_EQ(run.GetTally().copied, 2); // beta's "red shoes" came with alpha's pages

    // The ranks as stored: each website judged by its own address only.
    EXPECT_EQ(Found(alpha), QStringLiteral("blue hats|engineA|23|http://www.alpha.test/hats\n"
                                           "red shoes|engineA|3|http://www.alpha.test/shoes\n"
                                           "red shoes|engineB|12|http://www.alpha.test/"));
    EXPECT_EQ(Found(beta), QStringLiteral("red shoes|engineB|5|https://beta.test/red"));
    // Besides them, the top three of every pair, cleaned as the user reads them.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1").arg(alpha)), QStringLiteral("14"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1").arg(beta)), QStringLiteral("7"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT DISTINCT title FROM checks WHERE rank=2")), QStringLiteral("Result 2 & more"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(DISTINCT dateChecked) FROM checks")), QStringLiteral("1"));
    // The check records itself as complete for each website.
    for (qint64 site : {alpha, beta}) {
        const QHash<QString, RankDB::CheckRun> runs = db()->GetCheckRuns(site);
        ASSERT_EQ(runs.size(), 1);
        EXPECT_TRUE(runs.cbegin()->Complete()) << runs.cbegin()->done << " of " << runs.cbegin()->planned;
    }

    // The pacing took exactly the pauses its settings and random source give:
    // query pauses only, and one pause before the second website.
    const int query = RankCheckPacing::QueryDelayMs(Pacing(), [] { return 0.5; });
    const int website = RankCheckPacing::WebsiteDelayMs(Pacing(), [] { return 0.5; });
    ASSERT_EQ(query, 5);
    ASSERT_EQ(website, 6);
    ASSERT_FALSE(run.Pauses().isEmpty());
    EXPECT_EQ(QSet<int>(run.Pauses().cbegin(), run.Pauses().cend()), (QSet<int>{query, website}));
    EXPECT_EQ(run.Pauses().count(website), 1);
    EXPECT_EQ(log.last(), QStringLiteral("Finished: 6 queries, 0 failed."));
}

TEST_F(RankCheckCoreFixture, AStoppedCheckKeepsWhatItStoredAndShowsHowFarItGot) {
    engine.addresses[QStringLiteral("engineA")][QStringLiteral("red shoes")] = {
        {4, QStringLiteral("http://www.alpha.test/shoes")}};
    RankCheck run;
    run.SetRandom([] { return 0.5; });
    run.SocketTimeoutMs = 600000; // the silent engine holds its queries until the check stops
    QStringList log;
    int finished = 0;
    run.OnLog = [&](const QString& line) { log << line; };
    run.OnFinished = [&] { ++finished; };
    // Three sockets: the silent engine's two queries never take the last one.
    ASSERT_TRUE(run.Start({alpha}, Engines({QStringLiteral("engineA"), QStringLiteral("silent")}), Pacing(3)));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return run.GetTally().done == 2; })) << log.join('\n').toStdString();
    ASSERT_TRUE(qvtest::WaitUntil([&] {
        return engine.pagesAsked.value({QStringLiteral("silent"), QStringLiteral("blue hats")}) == 1 &&
               engine.pagesAsked.value({QStringLiteral("silent"), QStringLiteral("red shoes")}) == 1;
    }));
    ASSERT_TRUE(run.IsRunning());

    run.Stop();
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(finished, 0) << "a stopped check does not say it finished";
    EXPECT_EQ(log.last(), QStringLiteral("Stopped: 2 of 4 queries done."));
    // What was answered is on disk, and the record says the check was cut short.
    EXPECT_EQ(Found(alpha), QStringLiteral("red shoes|engineA|4|http://www.alpha.test/shoes"));
    EXPECT_EQ(
        Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE seId=%1").arg(engineIds.value(QStringLiteral("silent")))),
        QStringLiteral("0"));
    const QHash<QString, RankDB::CheckRun> runs = db()->GetCheckRuns(alpha);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.cbegin()->planned, 4);
    EXPECT_EQ(runs.cbegin()->done, 2);
    // The run takes a new check at once.
    int second = 0;
    run.OnFinished = [&] { ++second; };
    ASSERT_TRUE(run.Start({beta}, Engines({QStringLiteral("engineB")}), Pacing()));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return second == 1; }));
    EXPECT_EQ(run.GetTally().done, 1);
    EXPECT_EQ(finished, 0);
}

TEST_F(RankCheckCoreFixture, ACaptchaAnswerIsAskedOfTheUserAndTheSameQuerySentAgain) {
    struct Case {
        const char* name;
        bool solved;
        QString found;  // what is stored
        int pagesAsked; // of the first page
        int failed;
    } cases[] = {
        {"solved", true, QStringLiteral("red shoes|Google Blocked|2|http://www.alpha.test/"), 2, 0},
        {"cancelled", false, QString(), 1, 1},
    };
    engine.positions[QStringLiteral("captcha")] = {{QStringLiteral("red shoes"), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mOstrelle::SetGoogleCookie(QString());
        engine.pagesAsked.clear();
        const qint64 site = db()->AddURL(QStringLiteral("www.alpha.test/%1").arg(QLatin1String(c.name)));
        db()->AddKeywordForURL(QStringLiteral("red shoes"), site);
        db()->CommitDB();
        engine.siteUrl = QStringLiteral("http://www.alpha.test/%1").arg(QLatin1String(c.name));
        QList<CaptchaService::Request> asked;
        session.Slots().solveCaptcha = [&](const CaptchaService::Request& r) {
            asked << r;
            if (c.solved) {
                mOstrelle::SetGoogleCookie(QStringLiteral("clearance=1"));
            }
            return c.solved;
        };
        RankCheck run;
        run.SetRandom([] { return 0.5; });
        run.SocketTimeoutMs = kAnswerTimeoutMs;
        QStringList log;
        int finished = 0;
        run.OnLog = [&](const QString& line) { log << line; };
        run.OnFinished = [&] { ++finished; };
        ASSERT_TRUE(run.Start({site}, Engines({QStringLiteral("captcha")}), Pacing()));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return finished == 1; })) << log.join('\n').toStdString();

        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].kind, CaptchaService::Kind::Google);
        EXPECT_EQ(asked[0].page, QStringLiteral("<html>unusual traffic</html>"));
        EXPECT_EQ(engine.pagesAsked.value({QStringLiteral("captcha"), QStringLiteral("red shoes")}),
                  c.pagesAsked + (c.solved ? 2 : 0)); // a solved pair pages on to the depth
        EXPECT_EQ(run.GetTally().failed, c.failed);
        EXPECT_EQ(Found(site), c.found.isEmpty() ? QString()
                                                 : QString(c.found).replace(QStringLiteral("http://www.alpha.test/"),
                                                                            engine.siteUrl));
        EXPECT_EQ(log.filter(QStringLiteral("Overuse error for 'red shoes' in Google Blocked")).size(),
                  c.solved ? 0 : 1);
        if (!c.solved) {
            EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1").arg(site)), QStringLiteral("0"));
        }
    }
}

// Answers the world sends that give no page: each pair counts as failed, the
// check goes on to its end, and nothing is stored for them.
TEST_F(RankCheckCoreFixture, AnswersWithoutAPageFailTheirPairsAndStoreNothing) {
    struct Case {
        const char* engine;
        QString logged; // a line the log holds
    } cases[] = {
        {"fail", QStringLiteral("HTTP Error 500 for 'red shoes' in fail")},
        {"silent", QStringLiteral("Error retrieving search results for 'red shoes' in silent")},
        {"nocode", QStringLiteral("Could not get parse code for the selected search engine (nocode)")},
        {"badcode", QStringLiteral("The parse code of badcode is not valid")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        RankCheck run;
        run.SetRandom([] { return 0.5; });
        // A stalled answer fails once it has not moved for this long; one that
        // comes is never cut short, however loaded the machine.
        run.SocketTimeoutMs = QLatin1String(c.engine) == QLatin1String("silent") ? 200 : kAnswerTimeoutMs;
        QStringList log;
        int finished = 0;
        run.OnLog = [&](const QString& line) { log << line; };
        run.OnFinished = [&] { ++finished; };
        ASSERT_TRUE(run.Start({beta}, Engines({QString::fromLatin1(c.engine)}), Pacing()));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return finished == 1; })) << log.join('\n').toStdString();
        EXPECT_EQ(run.GetTally().done, 1);
        EXPECT_EQ(run.GetTally().failed, 1);
        EXPECT_FALSE(log.filter(c.logged).isEmpty()) << log.join('\n').toStdString();
        EXPECT_EQ(log.last(), QStringLiteral("Finished: 1 queries, 1 failed."));
        EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE seId=%1")
                          .arg(engineIds.value(QString::fromLatin1(c.engine)))),
                  QStringLiteral("0"));
    }
}

// A page cut off in the middle of a result, and hostile look-alikes of the
// website: what can be read is stored, and nothing else counts as the website's.
TEST_F(RankCheckCoreFixture, ADamagedPageStoresWhatCanBeReadAndNoLookAlike) {
    engine.addresses[QStringLiteral("engineA")][QStringLiteral("red shoes")] = {
        {1, QStringLiteral("http://other.example/?u=http://www.alpha.test/")},
        {2, QStringLiteral("http://www.alpha.test@evil.example/")},
        {3, QStringLiteral("http://www.alpha.test/shoes")},
        {7, QStringLiteral("http://www.alpha.test/seven")}};
    engine.layout = [](const QList<QByteArray>& lines) {
        QByteArray body = "<html><body>";
        for (const QByteArray& line : lines) {
            body += line;
        }
        // The answer breaks off inside the sixth result.
        return body.left(body.indexOf(lines.value(5)) + lines.value(5).size() / 2);
    };
    RankCheck run;
    run.SetRandom([] { return 0.5; });
    run.SocketTimeoutMs = kAnswerTimeoutMs;
    int finished = 0;
    QStringList log;
    run.OnLog = [&](const QString& line) { log << line; };
    run.OnFinished = [&] { ++finished; };
    RankCheckPacing::Settings pacing = Pacing();
    pacing.maxResults = 10;
    ASSERT_TRUE(run.Start({alpha}, Engines({QStringLiteral("engineA")}), pacing));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return finished == 1; })) << log.join('\n').toStdString();
    EXPECT_EQ(run.GetTally().failed, 0);
    EXPECT_EQ(Sql(QStringLiteral("SELECT rank||'|'||found||'|'||foundurl FROM checks WHERE keywordId IN (SELECT id "
                                 "FROM keywords WHERE keyword='red shoes') ORDER BY rank")),
              QStringLiteral("1|0|http://other.example/?u=http://www.alpha.test/\n"
                             "2|0|http://www.alpha.test@evil.example/\n"
                             "3|1|http://www.alpha.test/shoes\n"
                             "7|1|http://www.alpha.test/seven"));
}

} // namespace

TEST_F(RankCheckCoreFixture, TheRecordCountsEveryPairWhoseRowsAreStoredHoweverTheCheckEnds) {
    // Five pages a pair, the top five stored from its first page, three
    // queries at a time: at any moment some pairs have rows of their first
    // pages stored and their last page still to come.
    enum class End { ByItself, Stopped, FullDisk };
    struct Case {
        const char* name;
        End end;
    };
    const Case cases[] = {{"undisturbed, read at every page", End::ByItself},
                          {"stopped after its first pair", End::Stopped},
                          {"a full disk after its first pair", End::FullDisk}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of its own on a disk of its own.
        qvtest::SmallDisk disk(QDir(qvtest::Home()).filePath(QString::fromLatin1(c.name)), 16 << 20);
        ASSERT_TRUE(disk.Mounted());
        session.UseRankDB(std::make_unique<RankDB>());
        folder = disk.Folder();
        db()->NewDB(QStringLiteral("Ostrelle"), folder);
        for (const QString& name : {QStringLiteral("engineA"), QStringLiteral("engineB")}) {
            ASSERT_TRUE(db()->SQLExecute(
                QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                {name, engine.Template(name), QStringLiteral("Test"), FakeEngine::Expression()}));
            engineIds[name] = db()->GetSearchEngineIDForName(name);
        }
        const qint64 site = db()->AddURL(QStringLiteral("http://www.alpha.test"));
        for (int i = 0; i < 8; ++i) {
            db()->AddKeywordForURL(QStringLiteral("keyword %1").arg(i), site);
        }
        db()->CommitDB();
        Dialogs::ClearMessageLog();

        const QString storedPairs = QStringLiteral("SELECT COUNT(DISTINCT keywordId||'/'||seId) FROM checks");
        const QString recorded = QStringLiteral("SELECT ifnull(sum(done),0) FROM checkRuns");
        RankCheck run;
        run.SetRandom([] { return 0.5; });
        run.SocketTimeoutMs = kAnswerTimeoutMs;
        RankCheckPacing::Settings pacing = Pacing(3);
        pacing.maxResults = 50;
        pacing.storeResults = 5;
        int finished = 0;
        int reads = 0;
        run.OnFinished = [&] { ++finished; };
        run.OnLog = [&](const QString& line) {
            // Between two pages' commits, as another program reads the file.
            if (c.end == End::ByItself && line.startsWith(QLatin1String("Results received"))) {
                ++reads;
                EXPECT_EQ(qvtest::SqliteQuery(dbFile(), recorded), qvtest::SqliteQuery(dbFile(), storedPairs))
                    << "read " << reads;
            }
        };
        bool ended = false;
        run.OnProgress = [&] {
            if (ended || run.GetTally().done < 1 || c.end == End::ByItself) {
                return;
            }
            ended = true;
            if (c.end == End::Stopped) {
                QTimer::singleShot(0, &run, [&] { run.Stop(); });
            } else {
                ASSERT_TRUE(disk.FillLeaving(0));
            }
        };
        ASSERT_TRUE(run.Start({site}, Engines({QStringLiteral("engineA"), QStringLiteral("engineB")}), pacing));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return finished == 1 || (ended && !run.IsRunning()); }));
        QFile::remove(disk.FilePath(QStringLiteral("filler")));

        const int pairs = qvtest::SqliteQuery(dbFile(), storedPairs).toInt();
        const std::optional<RankDB::CheckRun> record = db()->GetCheckRun(site, db()->GetMaxDateForUrl(site));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->planned, 16);
        EXPECT_EQ(record->done, pairs);
        if (c.end == End::ByItself) {
            EXPECT_GT(reads, 16);
            EXPECT_TRUE(record->Complete());
            EXPECT_EQ(pairs, 16);
            continue;
        }
        EXPECT_GE(pairs, 1);
        EXPECT_LT(pairs, 16);
        EXPECT_FALSE(record->Complete());
        EXPECT_EQ(RankDB::IncompleteCheckText(*record),
                  QStringLiteral("This check is incomplete: %1 of 16 keyword and search engine pairs were checked.")
                      .arg(pairs));
        if (c.end == End::FullDisk) {
            ASSERT_EQ(Dialogs::MessageLog().size(), 1);
            EXPECT_TRUE(Dialogs::MessageLog().first().explanation.contains(QStringLiteral("is full")))
                << Dialogs::MessageLog().first().explanation.toStdString();
        }
    }
}
