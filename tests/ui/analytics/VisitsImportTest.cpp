/*
 * Runs VisitsImport on a scratch rank database against a TrafficPeer, and checks the stored
 * traffic, the log lines, the requests made and that the import finishes exactly once. Each test
 * begins with three websites of two keywords each, calls Start, waits in WaitFinished and then
 * reads the results. The callbacks add to log and finished, so a test that imports again must
 * reset the counter first.
 */
#include "ScratchRankDB.h"
#include "Session.h"
#include "TestSupport.h"
#include "TrafficPeer.h"

#include "analytics/VisitsImport.h"
#include "analytics/socketGoogleAPI.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Date.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "ui/analytics/TrafficProgress.h"
#include "ui/analytics/WNDGAProgress.h"

#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

class VisitsImportFixture : public ::testing::Test, protected qvtest::ScratchRankDB {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.ok);
        Preferences::SetBinaryValue(QStringLiteral("ga_idu"), QByteArray("owner@example.test"));
        Preferences::SetBinaryValue(QStringLiteral("ga_idp"), QByteArray("s3cret"));
        // The period in days: the first test expects a start date 30 days before today.
        Preferences::SetIntegerValue(QStringLiteral("Google_Analytics_Date"), 30);
        CreateScratchDB(session);
        // The order matters: sites holds alpha, beta, gamma, and the keywords are added site by
        // site, which is the order Traffic lists them in.
        for (const char* url : {"http://alpha.test", "http://beta.test", "http://gamma.test"}) {
            const qint64 id = db()->AddURL(QString::fromLatin1(url));
            sites << id;
            for (const QString& k : {QStringLiteral("red shoes"), QStringLiteral("green socks")}) {
                db()->AddKeywordForURL(k, id);
            }
        }
        // Gamma gets no profile, so an import of all three websites asks for the visits of two.
        db()->SetgaTableIdForURLId(sites[0], QStringLiteral("ga:1001"));
        db()->SetgaTableIdForURLId(sites[1], QStringLiteral("ga:1002"));
        // Sql reads the database file by itself, so the rows have to be committed before a test
        // looks at them.
        db()->CommitDB();
        import.Socket()->TimeOutMs = peer.SocketTimeOutMs();
        import.OnLog = [this](const QString& line) { log << line;
    };
    import.OnFinished = [this] { ++finished;
};
} // namespace
// The import is stopped before the session ends, so a test that gave up halfway leaves none
// running without its session.
void TearDown() override {
    import.Stop();
    qvtest::Pump(5);
    session.End();
}
// The file as it stands, without committing first: what a cancelled or
// failed import left must show as it is.
QString Sql(const QString& sql) {
    return qvtest::SqliteQuery(dbFile(), sql);
}
// Gives six numbers by keyword id, two per website. "125,0,40,9,0,0" reads as 125 and 0 for alpha,
// 40 and 9 for beta, none for gamma. NULL is shown as 0, so a keyword never imported looks like
// one without visits.
QString Traffic() {
    return Sql(QStringLiteral("SELECT GROUP_CONCAT(IFNULL(traffic,0),',') FROM (SELECT traffic FROM keywords "
                              "WHERE urlId IN (%1,%2,%3) ORDER BY id)")
                   .arg(sites[0])
                   .arg(sites[1])
                   .arg(sites[2]));
}
// True only for exactly one finish; the extra 200 ms give a second one time to show. With finished
// left over from an earlier import the wait would end at once.
bool WaitFinished() {
    const bool ok = qvtest::WaitUntil([&] { return finished > 0; });
    qvtest::Pump(200);
    return ok && finished == 1;
}
void UseMode(const QString& mode) {
    peer.UseMode(mode);
    import.Socket()->TimeOutMs = peer.SocketTimeOutMs();
}

qvtest::Session session;
TrafficPeer peer;
QList<qint64> sites;
VisitsImport import;
// Built after the import, whose socket it takes, and therefore destroyed before it.
TrafficProgress progress{import.Socket()};
QStringList log;
int finished = 0;
}
;

} // namespace

TEST_F(VisitsImportFixture, TwoWebsitesGetTheirOwnCountsAndTheCheckTheirSources) {
    import.Start(sites);
    ASSERT_TRUE(WaitFinished()) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Traffic(), QStringLiteral("125,0,40,9,0,0"));
    // Only the websites with a profile have an entry, so gamma has none.
    ASSERT_EQ(import.Visits().size(), 2);
    EXPECT_EQ(import.Visits()[sites[1]].FromSource(QStringLiteral("green socks"), QStringLiteral("ENGINEB")), 9);
    EXPECT_EQ(progress.Window(), nullptr);
    // One sign-in, then one visits request per website with a profile, for the stored period.
    const QList<QJsonObject> records = peer.Records();
    ASSERT_EQ(records.size(), 3);
    const QDate today = Clock::NowDateTime().date();
    // Record 0 is the sign-in, so the visits requests start at 1.
    for (int i : {1, 2}) {
        const QUrlQuery q(QUrl(records[i][QStringLiteral("path")].toString()));
        // Decoded in full, so the comparison holds whether or not the colon was sent
        // percent-encoded.
        EXPECT_EQ(q.queryItemValue(QStringLiteral("ids"), QUrl::FullyDecoded),
                  i == 1 ? QStringLiteral("ga:1001") : QStringLiteral("ga:1002"));
        EXPECT_EQ(q.queryItemValue(QStringLiteral("start-date")), today.addDays(-30).toString(Qt::ISODate));
        EXPECT_EQ(q.queryItemValue(QStringLiteral("end-date")), today.toString(Qt::ISODate));
    }
    EXPECT_EQ(log.filter(QStringLiteral("skipped")).size(), 1); // the three unreadable entries of alpha
}

TEST_F(VisitsImportFixture, FailuresAreLogLinesAndTheImportStillFinishesOnce) {
    struct Case {
        const char* mode;
        QString line;
        // How many log lines contain the text, and below it how many requests this one import
        // makes.
        int lines;
        int requests;
    };
    // A failed sign-in ends the import after one request. A failed feed does not: sign-in, alpha
    // and beta make three. The "bomb" text names no website, so it matches the lines of both; the
    // other two feed texts name one and match once.
    const Case cases[] = {
        {"403", QStringLiteral("Could not sign in to Google Analytics: please check"), 1, 1},
        {"500", QStringLiteral("Could not sign in to Google Analytics: Google Analytics answered"), 1, 1},
        {"malformed",
         QStringLiteral("Could not get the visits of http://alpha.test from Google Analytics: The answer "
                        "of Google Analytics could not be read"),
         1, 3},
        {"bomb", QStringLiteral("declares a document type"), 2, 3},
        {"feed400",
         QStringLiteral("Could not get the visits of http://beta.test from Google Analytics: "
                        "InvalidParameter"),
         1, 3},
    };
    QList<int> panes;
    session.Slots().showPreferences = [&panes](int pane) { panes << pane; };
    int before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        UseMode(QString::fromLatin1(c.mode));
        log.clear();
        finished = 0;
        import.Start(sites);
        ASSERT_TRUE(WaitFinished());
        EXPECT_EQ(log.filter(c.line).size(), c.lines) << log.join(QLatin1Char('\n')).toStdString();
        const qsizetype now = peer.Records().size();
        // The peer's records add up over the cases, to 1, 2, 5, 8 and 11, so each case is measured
        // by the difference.
        EXPECT_EQ(now - before, c.requests);
        before = static_cast<int>(now);
        // No case stores anything, so the zeros of the fresh database must still stand after each.
        EXPECT_EQ(Traffic(), QStringLiteral("0,0,0,0,0,0"));
        EXPECT_TRUE(import.Visits().isEmpty());
    }
    // A refused sign-in sends the user to the account's pane; a failing
    // service does not.
    EXPECT_EQ(panes, QList<int>{4});
    // Without an account nothing is asked of the service, and the user is sent
    // to set one up.
    Preferences::SetBinaryValue(QStringLiteral("ga_idu"), QByteArray());
    finished = 0;
    import.Start(sites);
    ASSERT_TRUE(WaitFinished());
    EXPECT_EQ(peer.Records().size(), before);
    EXPECT_EQ(panes, (QList<int>{4, 4}));
}

// A refused token ends the import at the first website, whatever language
// the socket's text and the import's comparison are read in.
TEST_F(VisitsImportFixture, ARefusedTokenEndsTheImportInTheInstalledTranslation) {
    Localization::InstallTranslations(QString(), {{QStringLiteral("AnalyticsStrings.kBadAuthenticationToken"),
                                                   QStringLiteral("Anmeldung abgelaufen")}});
    // Runs on every way out, including a failed ASSERT, so the translation does not reach later
    // tests.
    auto restore = qScopeGuard([] { Localization::ClearTranslations(); });
    UseMode(QStringLiteral("noauth")); // signed in, but every feed answers 401
    import.Start(sites);
    ASSERT_TRUE(WaitFinished());
    // The whole list is compared, so a second line for beta would fail here as well.
    EXPECT_EQ(log.filter(QStringLiteral("Could not get the visits")),
              QStringList{QStringLiteral("Could not get the visits of http://alpha.test from Google Analytics: "
                                         "Anmeldung abgelaufen")});
    EXPECT_EQ(peer.Records().size(), 2); // the sign-in and alpha's visits; beta is not asked for
}

TEST_F(VisitsImportFixture, CancelMidImportFinishesWithWhatWasStored) {
    UseMode(QStringLiteral("ok"));
    import.Start({sites[0]});
    // This first import, of alpha alone, stores the 125 that the cancelled one must leave in
    // place.
    ASSERT_TRUE(WaitFinished());
    finished = 0;
    UseMode(QStringLiteral("feedstall"));
    import.Start(sites);
    // The first import made two requests, so a third one belongs to the second import.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return peer.Records().size() >= 3; })); // asked for visits
    ASSERT_NE(progress.Window(), nullptr);
    progress.Window()->btnCancel()->click();
    ASSERT_TRUE(WaitFinished());
    // Leaves time for a late answer or time-out of the stalled exchange, which must not finish the
    // import again.
    qvtest::Pump(1600);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(log.filter(QStringLiteral("cancelled")).size(), 1);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    EXPECT_EQ(Traffic(), QStringLiteral("125,0,0,0,0,0"));
}
