// A check holds its websites and keywords from Check to its end, its visitor
// import included, while ids are reused (the next website added after the
// newest is deleted takes its id). Through the check window, against the fake
// engine and the traffic service's stand-in on 127.0.0.1: a website or keyword
// deleted before or during the check and its id taken gets nothing of the
// check (keywords' visits, ranks, check records), the log says what was not
// stored and counts it; the window left open follows every change at once and
// runs only what the user ticked; the main window refuses a delete during the
// visitor import as during the rest of the check.

#include "CheckFixture.h"
#include "FakeEngine.h"
#include "MainFixture.h"
#include "OrphanRows.h"
#include "ScratchRankDB.h"
#include "TestSupport.h"
#include "TrafficPeer.h"

#include "analytics/VisitsImport.h"
#include "analytics/socketGoogleAPI.h"
#include "check/RankCheck.h"
#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "ui/check/WNDCheckRank.h"
#include "widgets/shell/MenuBar1.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

const QString kAlpha = QStringLiteral("http://www.alpha.test");
const QString kBeta = QStringLiteral("http://www.beta.test");
const QString kDelta = QStringLiteral("http://www.delta.test");

class CheckHoldersFixture : public CheckFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.ok);
        UseVisitsCheckPreferences();
        CreateScratchDB(session);
        db()->SQLExecute(QStringLiteral("DELETE FROM urls"));
        db()->SQLExecute(QStringLiteral("DELETE FROM keywords"));
        engineIds = AddVisitsCheckEngines(*db(), engine);
        // Alpha is the newest website and "red shoes" the newest keyword:
        // deleted, their ids go to the next ones added.
        beta = db()->AddURL(kBeta);
        db()->AddKeywordForURL(QStringLiteral("blue hats"), beta);
        alpha = db()->AddURL(kAlpha);
        db()->AddKeywordForURL(QStringLiteral("green socks"), alpha);
        redShoes = db()->AddKeywordForURL(QStringLiteral("red shoes"), alpha);
        db()->SetgaTableIdForURLId(alpha, QStringLiteral("ga:1002"));
        db()->CommitDB();
        for (const char* e : {"engineA", "engineB"}) {
            engine.positions[QString::fromLatin1(e)] = {{QStringLiteral("red shoes"), 3},
                                                        {QStringLiteral("green socks"), 2},
                                                        {QStringLiteral("cheap boots"), 1}};
        }
    }
    WNDCheckRank* Open(bool visits) {
        Preferences::SetBooleanValue(QStringLiteral("CheckRank_GetGoogle_Analytics"), visits);
        WNDCheckRank* w = WNDCheckRank::Get();
        w->Checker->SocketTimeoutMs = qvtest::kHangMs;
        w->Visits->Socket()->TimeOutMs = qvtest::kHangMs;
        w->ShowMe(&receiver, -1);
        w->SelectAllEngines(false);
        for (qint64 id : engineIds) {
            w->SetEngineTicked(id, true);
        }
        return w;
    }
    // Alpha deleted as any window but the guarded main one would delete it,
    // and a new website added that takes its id, with a keyword of alpha's
    // text (visits and ranks for it would show) and one of its own.
    void ReplaceAlpha() {
        ASSERT_FALSE(db()->LinksDb->InTransaction());
        ASSERT_TRUE(db()->DeleteURL(alpha, {}));
        ASSERT_EQ(db()->AddURL(kDelta), alpha);
        db()->AddKeywordForURL(QStringLiteral("red shoes"), alpha);
        db()->AddKeywordForURL(QStringLiteral("cheap boots"), alpha);
        ASSERT_TRUE(db()->CommitDB());
    }
    QStringList Rows(WNDCheckRank* w) {
        QStringList rows;
        for (int i = 0; i < w->LSTWebSites->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = w->LSTWebSites->topLevelItem(i);
            rows << item->text(0) + (item->checkState(0) == Qt::Checked ? QStringLiteral(" [x]") : QString());
        }
        return rows;
    }
    QString Count(const QString& table, qint64 urlId) {
        return Sql(QStringLiteral("SELECT count(*) FROM %1 WHERE urlId=%2").arg(table).arg(urlId));
    }
    void ExpectNoOrphans() {
        const QStringList orphans = qvtest::OrphanRows(dbFile());
        EXPECT_TRUE(orphans.isEmpty()) << orphans.join(' ').toStdString();
    }

    TrafficPeer peer;
    FakeEngine engine;
    CheckDoneReceiver receiver;
    QHash<QString, qint64> engineIds;
    qint64 alpha = 0, beta = 0, redShoes = 0;
};

} // namespace

// Alpha deleted at each moment of the check and a website added that takes its
// id: the new website gets none of the visits read for alpha, none of the
// ranks of alpha's address, no record of the check; the log names alpha and
// the count says what was not stored.
TEST_F(CheckHoldersFixture, AWebsiteDeletedDuringTheCheckLeavesNothingOnTheWebsiteThatTakesItsId) {
    struct Case {
        const char* moment;
        // Installs the change at its moment (on the window's run and import).
        std::function<void(WNDCheckRank*, std::function<void()>)> at;
        bool visitsLine;       // the import says alpha's visits are not imported
        const char* alphaLine; // the check's line about alpha
        int notStored;
    };
    const QString notChecked = kAlpha + QStringLiteral(" was deleted or its address was changed: it is not checked.");
    const QString notStored =
        kAlpha + QStringLiteral(" was deleted or its address was changed: its results are not stored.");
    const Case cases[] = {
        {"signed in, its visits not asked for yet",
         [](WNDCheckRank* w, std::function<void()> change) {
             socketGoogleAPI* socket = w->Visits->Socket();
             auto signedIn = socket->OnAuthenticationSuccess;
             socket->OnAuthenticationSuccess = [change, signedIn] {
                 change();
                 signedIn();
             };
         },
         true, "not checked", 4},
        {"its visits read, not stored yet",
         [](WNDCheckRank* w, std::function<void()> change) {
             socketGoogleAPI* socket = w->Visits->Socket();
             auto found = socket->OnKeywordsFound;
             socket->OnKeywordsFound = [change, found](const QString& text) {
                 change();
                 found(text);
             };
         },
         true, "not checked", 4},
        {"the import over, before the first website",
         [](WNDCheckRank* w, std::function<void()> change) {
             // Set by the check as it starts the import.
             w->Checker->OnLog = [w, change, log = w->Checker->OnLog](const QString& line) {
                 log(line);
                 if (line == QLatin1String("Checking http://www.beta.test")) {
                     change();
                 }
             };
         },
         false, "not checked", 4},
        {"its turn begun: the keywords read are the new website's",
         [](WNDCheckRank* w, std::function<void()> change) {
             w->Checker->OnWebsite = [change, begun = w->Checker->OnWebsite](const QString& url) {
                 begun(url);
                 if (url == kAlpha) {
                     change();
                 }
             };
         },
         false, "stored", 4},
        {"the first page of one of its pairs stored, its other pages on their way",
         [](WNDCheckRank* w, std::function<void()> change) {
             w->Checker->OnProgress = [w, change, progress = w->Checker->OnProgress, fired = false]() mutable {
                 progress();
                 // Beta's two pairs and alpha's first, each counted once its
                 // first page's rows are committed; the rest of that pair's
                 // pages, and alpha's other pairs, are not stored.
                 if (!fired && w->Checker->GetTally().done == 3) {
                     fired = true;
                     change();
                 }
             };
         },
         false, "stored", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        receiver.done = 0;
        WNDCheckRank* w = Open(true);
        w->SetWebsiteTicked(alpha, true);
        w->SetWebsiteTicked(beta, true);
        bool changed = false;
        c.at(w, [&] {
            ASSERT_FALSE(changed);
            changed = true;
            // The main window refuses meanwhile; the database does not.
            EXPECT_TRUE(MGlobals::IsCheckingRanking);
            ReplaceAlpha();
        });
        w->CheckRankings();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return receiver.done == 1; })) << w->LogLines().join('\n').toStdString();
        ASSERT_TRUE(changed);
        const QStringList log = w->LogLines();
        SCOPED_TRACE(log.join('\n').toStdString());

        // Nothing of alpha on delta: no visits, no ranks, no record.
        EXPECT_EQ(Sql(QStringLiteral("SELECT keyword||'|'||IFNULL(traffic,0) FROM keywords WHERE urlId=%1 ORDER BY id")
                          .arg(alpha)),
                  QStringLiteral("red shoes|0\ncheap boots|0"));
        EXPECT_EQ(Count(QStringLiteral("checks"), alpha), QStringLiteral("0"));
        EXPECT_EQ(Count(QStringLiteral("checkRuns"), alpha), QStringLiteral("0"));
        EXPECT_TRUE(db()->GetCheckRuns(alpha).isEmpty());
        ExpectNoOrphans();
        // Beta was checked as ever.
        EXPECT_EQ(Sql(QStringLiteral("SELECT DISTINCT planned||'/'||done FROM checkRuns WHERE urlId=%1").arg(beta)),
                  QStringLiteral("2/2"));
        EXPECT_NE(Count(QStringLiteral("checks"), beta), QStringLiteral("0"));

        // Said, and counted.
        EXPECT_EQ(log.count(kAlpha + QStringLiteral(" was deleted or its address was changed: its visits are not "
                                                    "imported.")),
                  c.visitsLine ? 1 : 0);
        EXPECT_EQ(log.count(QLatin1String(c.alphaLine) == QLatin1String("stored") ? notStored : notChecked), 1);
        EXPECT_TRUE(log.filter(kDelta).isEmpty());
        EXPECT_EQ(w->Checker->GetTally().notStored, c.notStored);
        EXPECT_EQ(log.last(), QStringLiteral("Finished: 6 queries, %1 failed (%1 not stored: their website or keyword "
                                             "was deleted or changed).")
                                  .arg(c.notStored));
        EXPECT_EQ(w->LBLStatus->text(), QStringLiteral("Finished with %1 failed queries").arg(c.notStored));
        EXPECT_FALSE(MGlobals::IsCheckingRanking) << "the guard ends with the check";

        // The next case starts from alpha again, the newest website.
        w->CloseWindowNow();
        qvtest::Pump(5);
        ASSERT_TRUE(db()->DeleteURL(alpha, {}));
        ASSERT_EQ(db()->AddURL(kAlpha), alpha);
        db()->AddKeywordForURL(QStringLiteral("green socks"), alpha);
        db()->AddKeywordForURL(QStringLiteral("red shoes"), alpha);
        db()->SetgaTableIdForURLId(alpha, QStringLiteral("ga:1002"));
        ASSERT_TRUE(db()->CommitDB());
    }
}

// A keyword deleted after the check read it, and a keyword added that takes its
// id: its results go nowhere, the new keyword has none, the website's record
// says the check did not answer those pairs.
TEST_F(CheckHoldersFixture, AKeywordDeletedDuringTheCheckLeavesNothingOnTheKeywordThatTakesItsId) {
    WNDCheckRank* w = Open(false);
    w->SetWebsiteTicked(alpha, true);
    qint64 boots = 0;
    bool begun = false;
    w->Checker->OnWebsite = [&, website = w->Checker->OnWebsite](const QString& url) {
        website(url);
        begun = true;
    };
    // Alpha's keywords are read and queued: the first progress of its turn.
    w->Checker->OnProgress = [&, progress = w->Checker->OnProgress, fired = false]() mutable {
        progress();
        if (begun && !fired) {
            fired = true;
            ASSERT_TRUE(db()->DeleteKeywordForURL(redShoes, alpha));
            boots = db()->AddKeywordForURL(QStringLiteral("cheap boots"), alpha);
            ASSERT_TRUE(db()->CommitDB());
        }
    };
    w->CheckRankings();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return receiver.done == 1; })) << w->LogLines().join('\n').toStdString();
    ASSERT_EQ(boots, redShoes);
    const QStringList log = w->LogLines();
    SCOPED_TRACE(log.join('\n').toStdString());
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks WHERE keywordId=%1").arg(boots)), QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT k.keyword||'|'||c.seId||'|'||c.rank FROM checks c JOIN keywords k ON "
                                 "k.id=c.keywordId WHERE c.found=1 ORDER BY c.seId")),
              QStringLiteral("green socks|%1|2\ngreen socks|%2|2")
                  .arg(engineIds.value(QStringLiteral("engineA")))
                  .arg(engineIds.value(QStringLiteral("engineB"))));
    EXPECT_EQ(Sql(QStringLiteral("SELECT planned||'/'||done FROM checkRuns WHERE urlId=%1").arg(alpha)),
              QStringLiteral("4/2"));
    ExpectNoOrphans();
    EXPECT_EQ(log.count(QStringLiteral("'red shoes' of http://www.alpha.test was deleted or changed: its results are "
                                       "not stored.")),
              1);
    EXPECT_EQ(log.last(), QStringLiteral("Finished: 4 queries, 2 failed (2 not stored: their website or keyword was "
                                         "deleted or changed)."));
}

// Stopped once a deleted keyword's results were left out: the last line says
// how many of the queries done were not stored, as the finished check's does.
TEST_F(CheckHoldersFixture, AStopAfterResultsWereLeftOutSaysHowManyWereNotStored) {
    WNDCheckRank* w = Open(false);
    w->SetWebsiteTicked(alpha, true);
    bool begun = false;
    w->Checker->OnWebsite = [&, website = w->Checker->OnWebsite](const QString& url) {
        website(url);
        begun = true;
    };
    // Stopped from the event loop once a pair was left out while others are
    // still to be asked for: those need the engine's answers, so the Stop
    // comes before the check can finish.
    w->Checker->OnProgress = [&, progress = w->Checker->OnProgress, fired = false, stopping = false]() mutable {
        progress();
        if (begun && !fired) {
            fired = true;
            ASSERT_TRUE(db()->DeleteKeywordForURL(redShoes, alpha));
            ASSERT_TRUE(db()->CommitDB());
        }
        const RankCheck::Tally& now = w->Checker->GetTally();
        if (!stopping && now.notStored > 0 && now.done < now.queries) {
            stopping = true;
            QTimer::singleShot(0, w, [w] { w->StopCheck(); });
        }
    };
    w->CheckRankings();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return w->LogLines().last().startsWith(QLatin1String("Stopped: ")); }))
        << w->LogLines().join('\n').toStdString();
    const RankCheck::Tally tally = w->Checker->GetTally();
    ASSERT_GT(tally.notStored, 0);
    EXPECT_EQ(w->LogLines().last(), QStringLiteral("Stopped: %1 of 4 queries done (%2 not stored: their website or "
                                                   "keyword was deleted or changed).")
                                        .arg(tally.done)
                                        .arg(tally.notStored));
    ExpectNoOrphans();
}

// The window left open follows each change at once: an edited website shows
// its new address, a deleted one's row goes with its tick, the website that
// takes its id comes unticked. Check runs only the ticked rows, each confirmed
// by its address: a change the window was not told of (another program on the
// file) runs nothing.
TEST_F(CheckHoldersFixture, CheckRankingsLeftOpenFollowsEveryChangeAndRunsOnlyWhatIsTicked) {
    WNDCheckRank* w = Open(false);
    w->SetWebsiteTicked(alpha, true);
    w->SetWebsiteTicked(beta, true);
    EXPECT_EQ(Rows(w), QStringList({kBeta + QStringLiteral(" [x]"), kAlpha + QStringLiteral(" [x]")}));

    db()->EditURL(beta, QStringLiteral("http://www.beta-shop.test"));
    ASSERT_TRUE(db()->CommitDB());
    EXPECT_EQ(Rows(w), QStringList({QStringLiteral("http://www.beta-shop.test [x]"), kAlpha + QStringLiteral(" [x]")}));
    ASSERT_TRUE(db()->DeleteURL(alpha, {}));
    EXPECT_EQ(Rows(w), QStringList({QStringLiteral("http://www.beta-shop.test [x]")}));
    EXPECT_EQ(w->LBLCount->text(), QStringLiteral("1 Website, 2 Search Engines"));
    ASSERT_EQ(db()->AddURL(kDelta), alpha);
    db()->AddKeywordForURL(QStringLiteral("red shoes"), alpha);
    ASSERT_TRUE(db()->CommitDB());
    EXPECT_EQ(Rows(w), QStringList({QStringLiteral("http://www.beta-shop.test [x]"), kDelta}));

    w->CheckRankings();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return receiver.done == 1; })) << w->LogLines().join('\n').toStdString();
    EXPECT_EQ(w->LogLines().first(), QStringLiteral("Checking http://www.beta-shop.test"));
    EXPECT_TRUE(w->LogLines().filter(kDelta).isEmpty());
    EXPECT_EQ(Count(QStringLiteral("checks"), alpha), QStringLiteral("0"));
    EXPECT_EQ(w->LogLines().last(), QStringLiteral("Finished: 2 queries, 0 failed."));

    // Another program gives beta's id another address.
    const qsizetype asked = engine.requests.size();
    Sql(QStringLiteral("UPDATE urls SET url='http://www.omega.test' WHERE id=%1").arg(beta));
    EXPECT_EQ(Rows(w).first(), QStringLiteral("http://www.beta-shop.test [x]"));
    w->CheckRankings();
    qvtest::Pump(50);
    EXPECT_FALSE(w->isChecking);
    EXPECT_FALSE(MGlobals::IsCheckingRanking);
    EXPECT_EQ(w->LogLines(), QStringList({QStringLiteral("http://www.beta-shop.test was deleted or its address was "
                                                         "changed: it is not checked.")}));
    EXPECT_EQ(engine.requests.size(), asked);
    EXPECT_EQ(w->BTNCheck->text(), QStringLiteral("Check Rankings"));
    ExpectNoOrphans();
}

namespace {

// The main window beside the check window, on the same fake engine and
// traffic stand-in.
class CheckGuardFixture : public MainFixture {
protected:
    TrafficPeer peer;
    FakeEngine engine;
};

} // namespace

// From Check to its end the main window refuses to delete a website or edit
// its address, during the visitor import as during the queries; once the check
// has ended the delete goes through and the check window's row goes with it,
// leaving no row of the website (its record of the stopped check included).
TEST_F(CheckGuardFixture, ADeleteDuringTheVisitorImportIsRefusedAsDuringTheRestOfTheCheck) {
    ASSERT_TRUE(peer.ok);
    UseVisitsCheckPreferences();
    const QHash<QString, qint64> engines = AddVisitsCheckEngines(*db(), engine);
    Seed();
    db()->SetgaTableIdForURLId(alpha, QStringLiteral("ga:1002"));
    db()->CommitDB();
    peer.UseMode(QStringLiteral("feedstall"));

    WNDMain* w = Open();
    Select(w, alpha);
    app->UpdateMenus();
    ASSERT_TRUE(app->DoMenuCommand(QStringLiteral("FileCheckRankings")));
    WNDCheckRank* check = WNDCheckRank::Get();
    check->Checker->SocketTimeoutMs = qvtest::kHangMs;
    check->Visits->Socket()->TimeOutMs = qvtest::kHangMs;
    ASSERT_EQ(check->TickedWebsites(), QList<qint64>{alpha});
    check->SelectAllEngines(false);
    check->SetEngineTicked(engines.value(QStringLiteral("engineA")), true);
    check->CheckRankings();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return peer.Records().size() >= 2; }));
    ASSERT_TRUE(check->Checker->IsImporting());

    messages.clear();
    w->DeleteWebSite();
    EXPECT_EQ(messages, QStringList{QStringLiteral("You can not delete keywords or URLs while your website is being "
                                                   "checked.")});
    w->EditWebSite(w->LSTWebSites->GetWebsiteRowByID(alpha));
    EXPECT_EQ(w->LSTWebSites->ActiveCell(), nullptr) << "an address edit waits for the check too";
    EXPECT_EQ(Sql(QStringLiteral("SELECT url FROM urls WHERE id=%1").arg(alpha)),
              QStringLiteral("http://www.alpha.test"));
    EXPECT_TRUE(engine.requests.isEmpty());

    check->StopCheck();
    EXPECT_FALSE(MGlobals::IsCheckingRanking);
    messages.clear();
    Select(w, alpha);
    w->DeleteWebSite();
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM urls WHERE id=%1").arg(alpha)), QStringLiteral("0"));
    ASSERT_TRUE(WNDCheckRank::Exists());
    for (int i = 0; i < check->LSTWebSites->topLevelItemCount(); ++i) {
        EXPECT_NE(check->LSTWebSites->topLevelItem(i)->text(0), QStringLiteral("http://www.alpha.test"));
    }
    EXPECT_TRUE(check->TickedWebsites().isEmpty());
    const QStringList orphans = qvtest::OrphanRows(dbFile());
    EXPECT_TRUE(orphans.isEmpty()) << orphans.join(' ').toStdString();
    check->CloseWindowNow();
}

// While an import or a long delete has the file (a worker of the program's
// own), Check is refused before anything is written, in plain words; once the
// work has ended the check runs.
TEST_F(CheckGuardFixture, ACheckIsRefusedBeforeItStartsWhileAnotherWorkWritesTheFile) {
    UseVisitsCheckPreferences();
    const QHash<QString, qint64> engines = AddVisitsCheckEngines(*db(), engine);
    Seed();
    WNDMain* w = Open();
    Select(w, alpha);
    app->UpdateMenus();
    ASSERT_TRUE(app->DoMenuCommand(QStringLiteral("FileCheckRankings")));
    WNDCheckRank* check = WNDCheckRank::Get();
    check->SelectAllEngines(false);
    check->SetEngineTicked(engines.value(QStringLiteral("engineA")), true);
    const QString records = Sql(QStringLiteral("SELECT count(*) FROM checks"));
    {
        const cDB::Work import(db()->DataBaseFile, cDB::WorkKind::Worker);
        messages.clear();
        check->CheckRankings();
        EXPECT_EQ(messages, QStringList{QStringLiteral("Keywords are being imported or results deleted.")});
        EXPECT_FALSE(MGlobals::IsCheckingRanking);
        EXPECT_FALSE(check->Checker->IsRunning());
        EXPECT_TRUE(engine.requests.isEmpty());
        EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks")), records);
    }
    messages.clear();
    check->CheckRankings();
    EXPECT_TRUE(MGlobals::IsCheckingRanking) << "the work has ended: the check runs";
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    check->StopCheck();
    check->CloseWindowNow();
}
