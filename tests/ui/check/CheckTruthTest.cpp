// What a rank check stores for each website of a run, and what it records of
// itself: a local engine ranks three websites at different depths on shared and
// unshared keywords, among look-alike addresses. Each website checked in one
// run, in any order, stores exactly the rows a check of it alone stores, while
// the engine is asked once per keyword text and engine. A check cut short (Stop,
// a failure, the process killed) shows as incomplete with how many pairs it
// checked, in the history panel and the results table; a complete one does not.

#include "CheckFixture.h"
#include "FakeEngine.h"
#include "ScratchRankDB.h"
#include "TestSupport.h"

#include "check/RankCheck.h"
#include "check/RankCheckPacing.h"
#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Thread.h"
#include "search/SESocket.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/results/ResultsNotice.h"
#include "ui/results/ResultsPane.h"
#include "ui/windows/DRWHistory.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/lists/MegaListbox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class CheckTruthFixture : public CheckFixture {
protected:
    void SetUp() override {
        ResetCheckPreferencesWithoutPauses();
        Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 50);
        Preferences::SetIntegerValue(QStringLiteral("Store_Results"), 5);
        CreateScratchDB(session);
        for (const QString& name : {QStringLiteral("engineA"), QStringLiteral("engineB"), QStringLiteral("fail")}) {
            ASSERT_TRUE(db()->SQLExecute(
                QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                {name, engine.Template(name), QStringLiteral("Test"), FakeEngine::Expression()}));
            engines[name] = db()->GetSearchEngineIDForName(name);
        }
        for (int i = 0; i < 50; ++i) {
            db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                             {QStringLiteral("Spare %1").arg(i), engine.Template(QStringLiteral("spare")),
                              QStringLiteral("Zz"), FakeEngine::Expression()});
        }
        db()->CommitDB();
        alpha = db()->AddURL(QStringLiteral("http://www.alpha.test"));
        beta = db()->AddURL(QStringLiteral("beta.test"));
        gamma = db()->AddURL(QStringLiteral("http://gamma.test/shop"));
        for (const QString& k :
             {QStringLiteral("shared one"), QStringLiteral("shared two"), QStringLiteral("alpha only")}) {
            db()->AddKeywordForURL(k, alpha);
        }
        for (const QString& k :
             {QStringLiteral("shared one"), QStringLiteral("shared two"), QStringLiteral("beta only")}) {
            db()->AddKeywordForURL(k, beta);
        }
        for (const QString& k : {QStringLiteral("shared one"), QStringLiteral("gamma only")}) {
            db()->AddKeywordForURL(k, gamma);
        }
        // Each website at its own depth; look-alikes of each on the first page.
        auto& a = engine.addresses[QStringLiteral("engineA")];
        a[QStringLiteral("shared one")] = {{2, QStringLiteral("http://www.alpha.test.example/")},
                                           {3, QStringLiteral("http://www.alpha.test/one")},
                                           {7, QStringLiteral("https://beta.test/one")},
                                           {8, QStringLiteral("http://gamma.test/other")},
                                           {9, QStringLiteral("http://other.example/?u=beta.test")},
                                           {34, QStringLiteral("http://www.beta.test/deeper")},
                                           {45, QStringLiteral("http://gamma.test/shop/one")}};
        a[QStringLiteral("shared two")] = {{12, QStringLiteral("http://www.alpha.test/two")},
                                           {38, QStringLiteral("http://beta.test/two")}};
        a[QStringLiteral("alpha only")] = {{1, QStringLiteral("http://www.alpha.test/")}};
        a[QStringLiteral("beta only")] = {{22, QStringLiteral("http://beta.test/only")}};
        a[QStringLiteral("gamma only")] = {{4, QStringLiteral("http://gamma.test/shop/")}};
        auto& b = engine.addresses[QStringLiteral("engineB")];
        b[QStringLiteral("shared one")] = {{1, QStringLiteral("http://beta.test/")},
                                           {50, QStringLiteral("http://www.alpha.test/last")}};
        b[QStringLiteral("shared two")] = {{31, QStringLiteral("http://gamma.test/shop/two")}};
    }
    void TearDown() override {
        // The history drawer before the window it belongs to.
        if (DRWHistory* h = DRWHistory::Peek()) {
            h->CloseWindowNow();
        }
        CheckFixture::TearDown();
    }

    QList<qint64> Engines(const QStringList& names) const {
        QList<qint64> ids;
        for (const QString& n : names) {
            ids << engines.value(n);
        }
        return ids;
    }
    // Runs a check without the window until it ends.
    void RunCheck(const QList<qint64>& sites, const QStringList& engineNames, RankCheck::Tally* tally = nullptr) {
        RankCheck run;
        run.SocketTimeoutMs = qvtest::kHangMs;
        bool finished = false;
        run.OnFinished = [&] { finished = true; };
        ASSERT_TRUE(run.Start(sites, Engines(engineNames), RankCheckPacing::Read(1)));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return finished; }));
        if (tally) {
            *tally = run.GetTally();
        }
    }
    // A website's rows of its latest check, one line each, everything but ids and moment.
    QString Rows(qint64 site, bool withLastRank = true) {
        return Sql(QStringLiteral("SELECT k.keyword||'|'||s.name||'|'||c.rank||'|'||c.found||'|'||c.foundurl||'|'||"
                                  "c.title||'|'||%2 FROM checks c JOIN keywords k ON "
                                  "k.id=c.keywordId AND k.urlId=c.urlId JOIN searchengines s ON s.id=c.seId WHERE "
                                  "c.urlId=%1 AND c.dateChecked=(SELECT max(dateChecked) FROM checks WHERE urlId=%1) "
                                  "ORDER BY 1")
                       .arg(site)
                       .arg(withLastRank ? QStringLiteral("ifnull(c.lastRank,'')||'|'||ifnull(c.change,'')")
                                         : QStringLiteral("''")));
    }
    QString LatestDate(qint64 site) { return db()->GetMaxDateForUrl(site); }

    FakeEngine engine;
    QHash<QString, qint64> engines;
    qint64 alpha = 0, beta = 0, gamma = 0;
};

TEST_F(CheckTruthFixture, EveryWebsiteOfARunStoresTheRowsOfALoneCheck) {
    const QStringList both = {QStringLiteral("engineA"), QStringLiteral("engineB")};
    // Each website checked alone, on a file without checks.
    QHash<qint64, QString> alone;
    for (qint64 site : {alpha, beta, gamma}) {
        RunCheck({site}, both);
        alone[site] = Rows(site);
        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("DELETE FROM checks")));
        db()->CommitDB();
    }
    // What the engine lists deep down is found: beta at 34 and 38 (page 4),
    // gamma at 45 under its path, not its look-alikes.
    EXPECT_TRUE(alone[beta].contains(QStringLiteral("shared one|engineA|34|1|http://www.beta.test/deeper")));
    EXPECT_TRUE(alone[beta].contains(QStringLiteral("shared two|engineA|38|1|http://beta.test/two")));
    EXPECT_TRUE(alone[gamma].contains(QStringLiteral("shared one|engineA|45|1|http://gamma.test/shop/one")));
    EXPECT_FALSE(alone[gamma].contains(QStringLiteral("http://gamma.test/other")));
    EXPECT_TRUE(alone[alpha].contains(QStringLiteral("shared one|engineA|2|0|http://www.alpha.test.example/")));
    EXPECT_TRUE(alone[alpha].contains(QStringLiteral("shared one|engineB|50|1|")));

    struct Order {
        const char* name;
        QList<qint64> sites;
    };
    const Order orders[] = {
        {"own site first", {alpha, beta, gamma}},
        {"competitor first", {beta, gamma, alpha}},
        {"deepest competitor first", {gamma, alpha, beta}},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        engine.pagesAsked.clear();
        RankCheck::Tally tally;
        RunCheck(order.sites, both, &tally);
        for (qint64 site : {alpha, beta, gamma}) {
            EXPECT_EQ(Rows(site).toStdString(), alone[site].toStdString()) << "website " << site;
        }
        // One fetch per keyword text and engine, each paged to the depth.
        EXPECT_EQ(engine.pagesAsked.size(), 10);
        for (auto it = engine.pagesAsked.cbegin(); it != engine.pagesAsked.cend(); ++it) {
            EXPECT_EQ(it.value(), 5) << it.key().first.toStdString() << " / " << it.key().second.toStdString();
        }
        EXPECT_EQ(tally.queries, 16);
        EXPECT_EQ(tally.done, 16);
        EXPECT_EQ(tally.fetches, 10);
        EXPECT_EQ(tally.requests, 50);
        EXPECT_EQ(tally.copied, 6);
        // Each website's run is recorded as complete.
        for (qint64 site : {alpha, beta, gamma}) {
            const std::optional<RankDB::CheckRun> run = db()->GetCheckRun(site, LatestDate(site));
            ASSERT_TRUE(run);
            EXPECT_EQ(run->planned, site == gamma ? 4 : 6);
            EXPECT_TRUE(run->Complete());
        }
        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("DELETE FROM checks")));
        db()->CommitDB();
    }

    // A run, then the competitor alone again on the same date (within the same
    // second, as like as not): its own moment, the same rows, nothing moved.
    RunCheck({alpha, beta}, both);
    const QString first = LatestDate(beta);
    RunCheck({beta}, both);
    EXPECT_NE(LatestDate(beta), first);
    EXPECT_EQ(Rows(beta, false).toStdString(), [&] {
        QStringList lines = alone[beta].split(QLatin1Char('\n'));
        for (QString& line : lines) {
            line = line.section(QLatin1Char('|'), 0, 5) + QStringLiteral("|");
        }
        return lines.join(QLatin1Char('\n')).toStdString();
    }());
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE urlId=%1 AND dateChecked='%2' AND found=1 AND "
                                 "(change IS NULL OR change<>0)")
                      .arg(beta)
                      .arg(LatestDate(beta))),
              QStringLiteral("0"));
}

TEST_F(CheckTruthFixture, ACheckCutShortShowsAsIncompleteWithHowFarItGot) {
    CheckDoneReceiver receiver;
    auto history = [&](qint64 site) {
        session.Slots().selectedWebsite = [site] { return site; };
        DRWHistory* h = DRWHistory::Get();
        h->ShowHistory();
        h->LSTHistory->SetListIndex(0);
        h->getSearchDetails();
        return h;
    };
    // The results table's notice, shown the way the main window shows a date.
    MegaListbox table;
    table.resize(600, 300);
    QString remembered;
    qint64 shownSite = -1;
    ResultsPane::Controls controls;
    controls.table = &table;
    ResultsPane::Hooks hooks;
    hooks.websiteId = [&] { return shownSite; };
    ResultsPane pane(controls, hooks, remembered);
    auto notice = [&](qint64 site) {
        shownSite = site;
        remembered.clear();
        pane.ShowResults();
        QLabel* label = ResultsNotice::Label(table);
        return label && !label->isHidden() ? label->text() : QString();
    };

    // Stopped with the Stop button after two pairs.
    Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"), 1);
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 10);
    WNDCheckRank* w = WNDCheckRank::Get();
    w->Checker->SocketTimeoutMs = qvtest::kHangMs;
    w->ShowMe(&receiver, alpha);
    w->SelectAllEngines(false);
    w->SetEngineTicked(engines.value(QStringLiteral("engineA")), true);
    w->SetEngineTicked(engines.value(QStringLiteral("engineB")), true);
    w->CheckRankings();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->Checker->GetTally().done >= 2; }));
    w->StopCheck();
    const int k = w->Checker->GetTally().done;
    ASSERT_LT(k, 6);
    const QString mark = QStringLiteral("%1 of 6").arg(k);
    const QString sentence =
        QStringLiteral("This check is incomplete: %1 of 6 keyword and search engine pairs were checked.").arg(k);
    DRWHistory* h = history(alpha);
    ASSERT_EQ(h->LSTHistory->ListCount(), 1);
    EXPECT_TRUE(h->LSTHistory->Cell(0, 1).endsWith(QStringLiteral("(") + mark + QStringLiteral(")")))
        << h->LSTHistory->Cell(0, 1).toStdString();
    EXPECT_EQ(h->LSTHistory->Cell(0, 0), QStringLiteral("!"));
    EXPECT_EQ(h->LBLIncomplete->text(), sentence);
    EXPECT_EQ(notice(alpha), sentence);

    // A check whose engine fails: it ends by itself, with nothing checked.
    Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"), 0);
    qvtest::Pump(1100); // a moment of its own
    receiver.done = 0;
    w->SelectAllEngines(false);
    w->SetWebsiteTicked(alpha, false);
    w->SetWebsiteTicked(gamma, true);
    w->SetEngineTicked(engines.value(QStringLiteral("engineA")), true);
    w->SetEngineTicked(engines.value(QStringLiteral("fail")), true);
    w->CheckRankings();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return receiver.done == 1; }));
    h = history(gamma);
    EXPECT_TRUE(h->LSTHistory->Cell(0, 1).endsWith(QStringLiteral("(2 of 4)")));
    EXPECT_EQ(h->LSTHistory->Cell(0, 0), QStringLiteral("!"));
    EXPECT_EQ(notice(gamma),
              QStringLiteral("This check is incomplete: 2 of 4 keyword and search engine pairs were checked."));

    // A complete check shows nothing extra; the stopped one keeps its mark.
    qvtest::Pump(1100);
    receiver.done = 0;
    w->SetEngineTicked(engines.value(QStringLiteral("fail")), false);
    w->SetWebsiteTicked(gamma, false);
    w->SetWebsiteTicked(alpha, true);
    w->CheckRankings();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return receiver.done == 1; }));
    h = history(alpha);
    ASSERT_EQ(h->LSTHistory->ListCount(), 2);
    EXPECT_FALSE(h->LSTHistory->Cell(0, 1).contains(QStringLiteral(" of ")));
    EXPECT_EQ(h->LSTHistory->Cell(0, 0), QString());
    EXPECT_EQ(h->LBLIncomplete->text(), QString());
    EXPECT_TRUE(h->LSTHistory->Cell(1, 1).endsWith(QStringLiteral("(") + mark + QStringLiteral(")")));
    EXPECT_EQ(notice(alpha), QString());
    // A check an earlier version made (no record at all) reads as complete.
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("DROP TABLE checkRuns")));
    db()->CommitDB();
    h = history(alpha);
    EXPECT_FALSE(h->LSTHistory->Cell(1, 1).contains(QStringLiteral(" of ")));
    EXPECT_EQ(h->LSTHistory->Cell(1, 0), QString());
}

// The child's part of the test below: a slow check of alpha on the parent's
// file, its progress printed as it is committed, until the parent kills it.
void RunCheckUntilKilled(qint64 site, const QList<qint64>& engineIds) {
    DBGlobals::SetMyDB(std::make_unique<RankDB>());
    DBGlobals::MyDB()->inHibitMsgBox = true;
    DBGlobals::MyDB()->NewDB(QStringLiteral("Ostrelle"), qEnvironmentVariable("QV_CHILD_CHECK_FOLDER"));
    Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"), 1);
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 10);
    RankCheck run;
    run.OnProgress = [&] {
        printf("done %d\n", run.GetTally().done);
        fflush(stdout);
    };
    if (!run.Start({site}, engineIds, RankCheckPacing::Read(1))) {
        printf("not started\n");
        return;
    }
    qvtest::WaitUntil([] { return false; }, qvtest::kHangMs); // until the test kills it
}

TEST_F(CheckTruthFixture, ACheckWhoseProcessIsKilledShowsAsIncomplete) {
    const QList<qint64> engineIds = Engines({QStringLiteral("engineA"), QStringLiteral("engineB")});
    if (qEnvironmentVariableIsSet("QV_CHILD_CHECK_FOLDER")) {
        RunCheckUntilKilled(qEnvironmentVariableIntValue("QV_CHILD_CHECK_SITE"), engineIds);
        return;
    }
    db()->CommitDB();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_CHILD_CHECK_FOLDER"), folder);
    env.insert(QStringLiteral("QV_CHILD_CHECK_SITE"), QString::number(alpha));
    child.setProcessEnvironment(env);
    // The child's engines are this process's (same file, same port): the
    // child's own fixture makes them in the same order, so the ids agree.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CheckTruthFixture.ACheckWhoseProcessIsKilledShowsAsIncomplete")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    int printed = 0;
    ASSERT_TRUE(qvtest::WaitUntil([&] {
        out += child.readAllStandardOutput();
        const QList<QByteArray> lines = out.split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith("done ")) {
                printed = std::max(printed, line.mid(5).toInt());
            }
        }
        return printed >= 2;
    })) << out.toStdString();
    child.kill(); // SIGKILL: no destructor, no commit, no close
    ASSERT_TRUE(child.waitForFinished(qvtest::kHangMs));
    const QHash<QString, RankDB::CheckRun> runs = db()->GetCheckRuns(alpha);
    ASSERT_EQ(runs.size(), 1);
    const RankDB::CheckRun run = runs.cbegin().value();
    EXPECT_EQ(run.planned, 6);
    EXPECT_GE(run.done, printed);
    EXPECT_LT(run.done, 6);
    session.Slots().selectedWebsite = [this] { return alpha; };
    DRWHistory* h = DRWHistory::Get();
    ASSERT_EQ(h->LSTHistory->ListCount(), 1);
    EXPECT_TRUE(h->LSTHistory->Cell(0, 1).endsWith(QStringLiteral("(%1 of 6)").arg(run.done)))
        << h->LSTHistory->Cell(0, 1).toStdString();
}

TEST_F(CheckTruthFixture, TheEstimateFollowsThePacingOfTheCheck) {
    // Fixed pauses at the fastest speed (x0.5): 0.5 s before each page, 1 s in
    // place of one after every 4 keywords, 0.5 s before the second website.
    // Alpha and beta share two of their three keywords: 4 texts x 2 pages.
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 20);
    Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"), 1);
    Preferences::SetIntegerValue(QStringLiteral("URL_Connection_Delay"), 1);
    Preferences::SetIntegerValue(QStringLiteral("URL_Min_Connection_Delay"), 1);
    Preferences::SetIntegerValue(QStringLiteral("Random_Seconds_Connection_Delay"), 2);
    Preferences::SetIntegerValue(QStringLiteral("Random_Keywords_Connection_Delay"), 2);
    CheckDoneReceiver receiver;
    WNDCheckRank* w = WNDCheckRank::Get();
    w->Checker->SocketTimeoutMs = qvtest::kHangMs;
    w->Checker->SetRandom([] { return 0.5; });
    w->ShowMe(&receiver, alpha);
    w->SetWebsiteTicked(beta, true);
    w->SelectAllEngines(false);
    w->SetEngineTicked(engines.value(QStringLiteral("engineA")), true);
    w->POPQueryTime->setCurrentIndex(0);
    const double estimate = w->EstimatedSeconds();
    EXPECT_NEAR(estimate, 8 * 0.5 + 0.5 + 0.5, 1e-9);
    QElapsedTimer clock;
    clock.start();
    w->CheckRankings();
    // Halfway, the time left is shown and follows what is left.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return clock.elapsed() >= 2500 || receiver.done > 0; }));
    const double leftThen = w->Checker->RemainingSeconds();
    const QList<int> pausesThen = w->Checker->Pauses(); // the last one is under way
    const double elapsedThen = clock.elapsed() / 1000.0;
    qvtest::Pump(10);
    EXPECT_TRUE(w->LBLEstimate->text().startsWith(QStringLiteral("Time left: approximately ")))
        << w->LBLEstimate->text().toStdString();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return receiver.done > 0; }));
    const double measured = clock.elapsed() / 1000.0;
    // The timer was given exactly the pauses the estimate counts, and the check
    // took no less (a coarse timer may fire 5% early); a busy machine only adds
    // to it.
    double paused = 0;
    for (int pause : w->Checker->Pauses()) {
        paused += pause / 1000.0;
    }
    EXPECT_NEAR(paused, estimate, 1e-9);
    EXPECT_GE(measured, estimate * 0.95 - 0.05);
    // The time left is the pauses still ahead, scaled by the pace the check
    // kept so far (never faster than its pauses; slower on a busy machine):
    // no less than the pauses not yet begun, no more than those and the one
    // under way at the pace of the time gone by (the check's own count of the
    // pauses behind may lag the list by one, of at most a second).
    double behind = 0;
    for (qsizetype i = 0; i + 1 < pausesThen.size(); ++i) {
        behind += pausesThen[i] / 1000.0;
    }
    const double current = pausesThen.isEmpty() ? 0 : pausesThen.back() / 1000.0;
    const double ahead = std::max(0.0, estimate - behind - current);
    const double pace = std::clamp(elapsedThen / std::max(2.0, behind - 1.0), 1.0, 8.0);
    EXPECT_GE(leftThen, 0.95 * ahead - 0.05) << "behind " << behind << " s, elapsed " << elapsedThen << " s";
    EXPECT_LE(leftThen, std::max((ahead + current + 1.0) * pace, estimate) + 0.05)
        << "behind " << behind << " s, elapsed " << elapsedThen << " s";
    EXPECT_TRUE(w->LBLEstimate->text().startsWith(QStringLiteral("Your search will take approximately: ")));
}

// A page of over 2 MB is decoded by its reader in slices; bytes that are no
// UTF-8 stand just before every slice's end, and a result begins each next
// slice. The check stores what a check of the same results on small pages
// stores: alpha at 3 for "shared one", everything after it where it stands.
TEST_F(CheckTruthFixture, ALargePageWithStrayBytesAtItsSliceEdgesStoresTheRowsOfASmallOne) {
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 10);
    const QStringList one = {QStringLiteral("engineA")};
    RunCheck({alpha}, one);
    const QString small = Rows(alpha);
    ASSERT_TRUE(small.contains(QStringLiteral("shared one|engineA|3|1|http://www.alpha.test/one")))
        << small.toStdString();
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("DELETE FROM checks")));
    db()->CommitDB();

    constexpr qsizetype kSlice = SESocket::kDecodeSliceBytes;
    const QByteArray strays[] = {"\xc3", "\xe6\x97", "\xf0\x9f\x98", "\xe6", "\xff", "\x80", "\xef\xbb"};
    qsizetype largest = 0;
    engine.layout = [&](const QList<QByteArray>& results) {
        QByteArray page = "<html><body>";
        for (qsizetype i = 0; i < results.size(); ++i) {
            const QByteArray& stray = strays[i % std::size(strays)];
            const qsizetype edge = (i + 1) * kSlice;
            page += QByteArray(edge - stray.size() - page.size(), 'x');
            page += stray;
            page += results[i];
        }
        page += "</body></html>";
        largest = std::max(largest, page.size());
        return page;
    };
    RunCheck({alpha}, one);
    EXPECT_GT(largest, 2 * 1024 * 1024);
    EXPECT_EQ(Rows(alpha).toStdString(), small.toStdString());
}

} // namespace
