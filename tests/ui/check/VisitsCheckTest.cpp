// A check with the traffic import on, against the fake engine and the traffic
// service's stand-in.
#include "CheckFixture.h"
#include "FakeEngine.h"
#include "ScratchRankDB.h"
#include "TestSupport.h"
#include "TrafficPeer.h"

#include "analytics/VisitsImport.h"
#include "analytics/socketGoogleAPI.h"
#include "check/RankCheck.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "ui/analytics/TrafficProgress.h"
#include "ui/analytics/WNDGAProgress.h"
#include "ui/check/WNDCheckRank.h"

#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Runs a whole rank check with the visits import switched on, for one website, two keywords and
// two engines. SetUp fills a scratch database and gives the fake engine its positions. Run then
// drives the check window as a user would and returns without waiting for the end. The tests steer
// the import through the peer's mode, which has to be set before the check starts. They follow
// progress through the peer's records and the receiver's count, then read the results from the
// database and the window's log.
class VisitsCheckFixture : public CheckFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.ok);
        UseVisitsCheckPreferences();
        CreateScratchDB(session);
        const QHash<QString, qint64> engines = AddVisitsCheckEngines(*db(), engine);
        engineIds << engines.value(QStringLiteral("engineA")) << engines.value(QStringLiteral("engineB"));
        alpha = db()->AddURL(QStringLiteral("http://www.alpha.test"));
        for (const QString& k : {QStringLiteral("red shoes"), QStringLiteral("green socks")}) {
            db()->AddKeywordForURL(k, alpha);
        }
        db()->SetgaTableIdForURLId(alpha, QStringLiteral("ga:1002"));
        db()->CommitDB();
        // Each keyword has a position on both engines, and the four positions differ, so a stored
        // row can be traced to its keyword and engine by its rank alone.
        engine.positions[QStringLiteral("engineA")] = {{QStringLiteral("red shoes"), 3},
                                                       {QStringLiteral("green socks"), 2}};
        engine.positions[QStringLiteral("engineB")] = {{QStringLiteral("red shoes"), 4},
                                                       {QStringLiteral("green socks"), 1}};
    }
    WNDCheckRank* Run() {
        WNDCheckRank* w = WNDCheckRank::Get();
        // Both time limits are set before CheckRankings, so they already hold for the first
        // request of the run.
        w->Checker->SocketTimeoutMs = qvtest::kHangMs;
        w->Visits->Socket()->TimeOutMs = qvtest::kHangMs;
        w->ShowMe(&receiver, alpha);
        w->SetWebsiteTicked(alpha, true);
        // Everything is unticked first, so the run covers the two engines of this fixture and no
        // others the database may hold.
        w->SelectAllEngines(false);
        for (qint64 id : engineIds) {
            w->SetEngineTicked(id, true);
        }
        w->CheckRankings();
        return w;
    }
    QString FoundVisits() {
        // A missing visit count is shown as '-', which keeps "nothing stored" apart from a stored
        // 0. The fixed order lets the whole answer be compared as one text.
        return Sql(QStringLiteral("SELECT k.keyword||'|'||s.name||'|'||c.rank||'|'||IFNULL(c.localSETraffic,'-') FROM "
                                  "checks c JOIN keywords k ON c.keywordId=k.id JOIN searchengines s ON c.seId=s.id "
                                  "WHERE c.found=1 ORDER BY k.keyword,s.name"));
    }

    TrafficPeer peer;
    FakeEngine engine;
    CheckDoneReceiver receiver;
    QList<qint64> engineIds;
    qint64 alpha = 0;
};

} // namespace

TEST_F(VisitsCheckFixture, TheCheckWaitsForTheImportAndStoresEachEnginesOwnVisits) {
    peer.UseMode(QStringLiteral("feedstall")); // held until the test lets it go
    WNDCheckRank* w = Run();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return peer.Records().size() >= 2; }));
    // The extra turn of the event loop gives a query sent too early time to arrive; without it the
    // empty request list would prove little.
    qvtest::Pump(300);
    EXPECT_TRUE(w->Checker->IsImporting());
    EXPECT_TRUE(engine.requests.isEmpty()) << "a query went out before the import ended";

    // The same check again, with a peer that answers.
    w->StopCheck();
    peer.UseMode(QStringLiteral("ok"));
    w->CheckRankings();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return receiver.done == 1; })) << w->LogLines().join('\n').toStdString();
    // The keyword's count is every source's; each found row has its engine's.
    EXPECT_EQ(Sql(QStringLiteral("SELECT keyword||'|'||traffic FROM keywords WHERE urlId=%1 ORDER BY id").arg(alpha)),
              QStringLiteral("red shoes|40\ngreen socks|9"));
    // Of the 9 visits for green socks, all belong to engineB and engineA gets 0. Red shoes has 40
    // visits in total but 0 on both engines, so those came from other sources.
    EXPECT_EQ(FoundVisits(), QStringLiteral("green socks|engineA Test|2|0\n"
                                            "green socks|engineB Test|1|9\n"
                                            "red shoes|engineA Test|3|0\n"
                                            "red shoes|engineB Test|4|0"));
    EXPECT_EQ(w->LogLines().filter(QStringLiteral("Visits of 2 keyword(s) of http://www.alpha.test imported")).size(),
              1);
}

TEST_F(VisitsCheckFixture, CancelMidImportLetsTheCheckGoOn) {
    peer.UseMode(QStringLiteral("feedstall"));
    WNDCheckRank* w = Run();
    // Two recorded requests with the peer still holding back mean that the import is under way, so
    // the click below lands in the middle of it.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return peer.Records().size() >= 2; }));
    ASSERT_NE(w->VisitsProgress->Window(), nullptr);
    w->VisitsProgress->Window()->btnCancel()->click();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return receiver.done == 1; }));
    EXPECT_EQ(w->LogLines().filter(QStringLiteral("The Google Analytics import was cancelled.")).size(), 1);
    // Two keywords on two engines give four found rows, so the cancelled import cost the check
    // none of its results.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM checks WHERE found=1")), QStringLiteral("4"));
    // IFNULL counts a keyword without a figure as 0, so the sum is 0 whether the column was left
    // empty or set to 0.
    EXPECT_EQ(Sql(QStringLiteral("SELECT SUM(IFNULL(traffic,0)) FROM keywords WHERE urlId=%1").arg(alpha)),
              QStringLiteral("0"));
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty())
        << (Dialogs::MessageLog().isEmpty() ? std::string() : Dialogs::MessageLog().first().message.toStdString());
}
