/*
 * Checks the way of visit counts from the request to the database: the addresses and the sign-in
 * body, the reading of the answers, and the storing of the counts. The request tests change the
 * base address in a context and take the built addresses apart with Qt's own URL classes. The
 * reading tests use fixture files and small feeds made by Visits(). The storing tests run on a
 * scratch database and read its file separately, so they see only what was committed.
 */
#include "Context.h"
#include "HttpsPeer.h"
#include "OrphanRows.h"
#include "ScratchRankDB.h"
#include "TestSupport.h"

#include "analytics/AnalyticsFeeds.h"
#include "analytics/AnalyticsService.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/HTTPSocket.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A missing file is recorded as a failure and the test goes on with an empty text, because the
// ASSERT macros cannot be used in a function that returns a value.
QString Fixture(const QString& name) {
    QFile f(QStringLiteral(QV_ANALYTICS_TEST_DIR "/fixtures/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

// A visits answer with the given entries (keyword, source, visits as text).
QString Visits(const QList<QStringList>& entries) {
    // The texts go into the XML unescaped, so callers must not pass "&", "<" or an apostrophe.
    // Visits are given as text so that a test can also pass something that is no number. All three
    // are filled in by one arg() call, so a "%2" inside a keyword would stay as it is.
    QString xml = QStringLiteral("<feed xmlns='http://www.w3.org/2005/Atom' "
                                 "xmlns:dxp='http://schemas.google.com/analytics/2009'>");
    for (const QStringList& e : entries) {
        xml += QStringLiteral("<entry><dxp:dimension name='ga:keyword' value='%1'/>"
                              "<dxp:dimension name='ga:source' value='%2'/>"
                              "<dxp:metric name='ga:visits' type='integer' value='%3'/></entry>")
                   .arg(e[0], e[1], e[2]);
    }
    return xml + QStringLiteral("</feed>");
}

} // namespace

TEST(AnalyticsService, RequestsCarryWhatTheServiceNeedsAndThePasswordOnlyInTheBody) {
    qvtest::Context context;
    context.Change([&](AppContext& c) { c.analyticsBase = QStringLiteral("https://localhost:4443/x/"); });
    // Comparing the whole address also shows that it carries no query, and so neither account nor
    // password.
    EXPECT_EQ(AnalyticsService::SignInUrl(), QStringLiteral("https://localhost:4443/x/accounts/ClientLogin"));
    EXPECT_EQ(AnalyticsService::AccountFeedUrl(),
              QStringLiteral("https://localhost:4443/x/analytics/feeds/accounts/default"));
    // The table id holds "&" and "=". Properly escaped it stays one value of ids; left as it is,
    // it would end at "ga:12" and start a parameter x, which the hasQueryItem check below would
    // find.
    const QUrl visits(
        AnalyticsService::VisitsFeedUrl(QStringLiteral("ga:12&x=1"), QDate(2026, 11, 17), QDate(2026, 12, 17)));
    const QUrlQuery q(visits);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("ids"), QUrl::FullyDecoded), QStringLiteral("ga:12&x=1"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("dimensions"), QUrl::FullyDecoded),
              QStringLiteral("ga:keyword,ga:source"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("metrics"), QUrl::FullyDecoded), QStringLiteral("ga:visits"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("start-date")), QStringLiteral("2026-11-17"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("end-date")), QStringLiteral("2026-12-17"));
    EXPECT_FALSE(q.hasQueryItem(QStringLiteral("x")));
    context.Reset();
    // With the test's base address dropped, the one the program uses by default must pass the same
    // check.
    EXPECT_TRUE(AnalyticsService::IsSecure(AnalyticsService::BaseUrl()));
    // Two addresses with other schemes, one with the right scheme but no host, and one without a
    // scheme.
    for (const char* bad : {"http://localhost:80", "ftp://localhost", "https://", "localhost"}) {
        EXPECT_FALSE(AnalyticsService::IsSecure(QString::fromLatin1(bad))) << bad;
    }

    // These characters have a meaning in a form body: an unescaped "p&w=d %" would end the
    // password at "p" and start a field w. QUrlQuery does not read "+" as a space, so the space
    // must be sent as a percent escape to come back here.
    const QByteArray body =
        AnalyticsService::SignInBody(QStringLiteral("me+1@example.test"), QStringLiteral("p&w=d %"));
    const QUrlQuery form(QString::fromLatin1(body));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("Email"), QUrl::FullyDecoded), QStringLiteral("me+1@example.test"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("Passwd"), QUrl::FullyDecoded), QStringLiteral("p&w=d %"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("service")), QStringLiteral("analytics"));
}

TEST(AnalyticsService, APlainAddressGivesNoRequestAddressAndNothingIsSent) {
    qvtest::CountingListener listener;
    ASSERT_TRUE(listener.isListening());
    const QString port = listener.PortText();
    qvtest::Context context;
    // Each address points at the local listener, so a request made in spite of its scheme would
    // arrive there and be counted.
    for (const QString& base :
         {QStringLiteral("http://127.0.0.1:%1").arg(port), QStringLiteral("ftp://127.0.0.1:%1").arg(port),
          QStringLiteral("127.0.0.1:%1").arg(port)}) {
        SCOPED_TRACE(base.toStdString());
        context.Change([&](AppContext& c) { c.analyticsBase = base; });
        EXPECT_EQ(AnalyticsService::SignInUrl(), QString());
        EXPECT_EQ(AnalyticsService::AccountFeedUrl(), QString());
        EXPECT_EQ(AnalyticsService::VisitsFeedUrl(QStringLiteral("ga:1"), QDate(2026, 1, 1), QDate(2026, 1, 2)),
                  QString());
        // A caller that skipped its own check still sends nothing anywhere.
        HTTPSocket socket;
        int error = 0;
        socket.OnError = [&](int code) { error = code; };
        socket.SetPostContent(AnalyticsService::SignInBody(QStringLiteral("me"), QStringLiteral("secret")),
                              QStringLiteral("application/x-www-form-urlencoded"));
        // The address is empty here. The socket must report an error for it; the wait below ends
        // on that and fails the test if none comes.
        socket.Post(AnalyticsService::SignInUrl());
        ASSERT_TRUE(qvtest::WaitUntil([&] { return error != 0; }));
    }
    context.Reset();
    // Gives a late connection time to arrive before the count is read.
    qvtest::Pump(200);
    EXPECT_EQ(listener.connections, 0);
}

TEST(AnalyticsService, AnswerLinesErrorsAndThePeriodAskedFor) {
    // The first line ends in CR LF and the others in LF; neither may remain in a value. The value
    // of Auth contains "=" itself, so a line is split at the first one only.
    const QByteArray answer = "SID=abc\r\nLSID=def\nAuth=tok=en\n";
    EXPECT_EQ(AnalyticsService::AnswerLine(answer, QStringLiteral("Auth")), QStringLiteral("tok=en"));
    EXPECT_EQ(AnalyticsService::AnswerLine(answer, QStringLiteral("SID")), QStringLiteral("abc"));
    EXPECT_EQ(AnalyticsService::AnswerLine("SID=x\n", QStringLiteral("Auth")), QString());

    struct Case {
        QByteArray answer;
        QString text;
    };
    // An Error line wins over the other lines. Without one the first line is shown, and if the
    // answer is empty or not readable text, a general sentence with the status takes its place.
    const Case cases[] = {
        {"Url=x\nError=CaptchaRequired\n", QStringLiteral("CaptchaRequired")},
        {"Bad request: no Email\nmore", QStringLiteral("Bad request: no Email")},
        {QByteArray("\x01\x02\xff", 3), QStringLiteral("The service refused the request (status 400).")},
        {"", QStringLiteral("The service refused the request (status 400).")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnalyticsService::ErrorText(400, c.answer), c.text) << c.answer.toStdString();
    }

    // A positive number of days counts back from today and ignores the last check: 7 days before
    // 17 December is the 10th. With 0 the period starts at the last check, or today if there was
    // none or it lies in the future.
    const QDate today(2026, 12, 17);
    EXPECT_EQ(AnalyticsService::VisitsStart(7, QDate(2026, 1, 1), today), QDate(2026, 12, 10));
    EXPECT_EQ(AnalyticsService::VisitsStart(365, QDate(), today), QDate(2025, 12, 17));
    EXPECT_EQ(AnalyticsService::VisitsStart(0, QDate(2026, 11, 2), today), QDate(2026, 11, 2));
    EXPECT_EQ(AnalyticsService::VisitsStart(0, QDate(), today), today);           // never checked
    EXPECT_EQ(AnalyticsService::VisitsStart(0, QDate(2027, 1, 1), today), today); // a clock set back
}

TEST(GoogleAccounts, TheFeedFixturesAreWellFormedForAnIndependentReader) {
    // A separate program reads the fixtures, so an error in them cannot go unnoticed because the
    // program's own reader accepts it. The two damaged fixtures are left out, as they are meant to
    // fail.
    const QString xmllint = qvtest::RequireTool(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty());
    for (const char* name : {"accounts.xml", "visits-1001.xml", "visits-1002.xml"}) {
        QByteArray err;
        EXPECT_EQ(qvtest::RunProgram(xmllint,
                                     {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                      QStringLiteral(QV_ANALYTICS_TEST_DIR "/fixtures/") + QLatin1String(name)},
                                     nullptr, &err),
                  0)
            << name << ": " << err.toStdString();
    }
}

TEST(GoogleAccounts, ProfilesInDocumentOrderAndLookUpsIgnoringCase) {
    const googleAccounts account(Fixture(QStringLiteral("accounts.xml")));
    ASSERT_EQ(account.profiles.size(), 4);
    EXPECT_EQ(account.profiles[0].title, QStringLiteral("alpha.test & shop"));
    EXPECT_EQ(account.profiles[0].tableID, QStringLiteral("ga:1001"));
    EXPECT_EQ(account.profiles[1].title, QStringLiteral("Beta.test"));
    EXPECT_EQ(account.profiles[2].tableID, QStringLiteral("ga:1003"));
    // Look-alike elements outside the service's namespace are not its table id.
    EXPECT_EQ(account.profiles[3].title, QStringLiteral("Look-alike table id"));
    EXPECT_EQ(account.profiles[3].tableID, QString());

    // The profile found here spells its id "GA:1002", as the look-up by title below returns it.
    // Ids are compared without regard to case but handed back as the feed writes them.
    const analyticsProfileInfo* p = account.getProfileByTableId(QStringLiteral("ga:1002"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->title, QStringLiteral("Beta.test"));
    EXPECT_EQ(account.getProfileByTableId(QStringLiteral("ga:4711")), nullptr);
    // Two titles equal but for case: the first one in the account's order.
    EXPECT_EQ(account.getTableIdforProfileByTitle(QStringLiteral("beta.TEST")), QStringLiteral("GA:1002"));
    EXPECT_EQ(account.getTableIdforProfileByTitle(QStringLiteral("gamma")), QString());
    // A website without a profile matches the first profile with an empty table id.
    ASSERT_NE(account.getProfileByTableId(QString()), nullptr);
    EXPECT_EQ(account.getProfileByTableId(QString())->title, QStringLiteral("Look-alike table id"));

    // A well-formed feed without entries is a valid answer with no profiles. An empty text, in
    // contrast, is an XML error, as the next test shows.
    EXPECT_TRUE(googleAccounts(QStringLiteral("<feed xmlns='http://www.w3.org/2005/Atom'/>")).profiles.isEmpty());
}

TEST(GoogleAccounts, DamagedAndHostileAnswersAreRefusedAsXmlErrors) {
    // Forty elements are opened inside the entry and none is closed.
    QString deep = QStringLiteral("<feed xmlns='http://www.w3.org/2005/Atom'><entry>");
    for (int i = 0; i < 40; ++i) {
        deep += QStringLiteral("<a>");
    }
    const QString cases[] = {
        Fixture(QStringLiteral("malformed.xml")),
        Fixture(QStringLiteral("entity-bomb.xml")), // declarations are refused, nothing is expanded
        QStringLiteral("<feed xmlns='http://www.w3.org/2005/Atom'><entry><title>&undeclared;</title></entry></feed>"),
        deep,
        QStringLiteral("Auth=not xml at all"),
        QString(),
    };
    // Both readers must refuse every one of these answers, the plain text and the empty one
    // included, rather than return an empty result that would look like an account without data.
    for (const QString& answer : cases) {
        // The braces matter: with parentheses the statement would declare a variable named answer
        // instead of reading the text.
        EXPECT_THROW(googleAccounts{answer}, XmlException) << answer.left(60).toStdString();
        EXPECT_THROW(AnalyticsFeeds::ReadVisits(answer), XmlException) << answer.left(60).toStdString();
    }
}

TEST(VisitsFeed, CountsAddUpBySourceAndUnreadableVisitsAreSkipped) {
    const KeywordVisits v = AnalyticsFeeds::ReadVisits(Fixture(QStringLiteral("visits-1001.xml")));
    EXPECT_EQ(v.Keywords(), (QStringList{QStringLiteral("red shoes"), QStringLiteral("Red Shoes"),
                                         QStringLiteral("o'brien & sons")}));
    // The total is the sum over the sources, 120 + 5 = 125. "Red Shoes" is a keyword of its own
    // with 7, and a keyword or source that does not occur gives 0.
    EXPECT_EQ(v.Total(QStringLiteral("red shoes")), 125);
    EXPECT_EQ(v.FromSource(QStringLiteral("red shoes"), QStringLiteral("Google")), 120);
    EXPECT_EQ(v.FromSource(QStringLiteral("red shoes"), QStringLiteral("bing")), 5);
    EXPECT_EQ(v.FromSource(QStringLiteral("red shoes"), QStringLiteral("yahoo")), 0);
    EXPECT_EQ(v.Total(QStringLiteral("Red Shoes")), 7);
    EXPECT_EQ(v.Total(QStringLiteral("blue hats")), 0);
    EXPECT_EQ(v.skipped, 3); // -4, 12.5, 2^32

    struct Case {
        QString value;
        bool kept;
    };
    // Kept are plain decimal digits from 0 to 2147483647, the largest 32-bit signed count. One
    // more, a sign, a space, an exponent, hexadecimal or an empty text makes the entry skipped.
    const Case cases[] = {{QStringLiteral("0"), true},           {QStringLiteral("2147483647"), true},
                          {QStringLiteral("2147483648"), false}, {QStringLiteral("+3"), false},
                          {QStringLiteral(" 3"), false},         {QStringLiteral("3e2"), false},
                          {QStringLiteral(""), false},           {QStringLiteral("0x10"), false}};
    for (const Case& c : cases) {
        const KeywordVisits one =
            AnalyticsFeeds::ReadVisits(Visits({{QStringLiteral("k"), QStringLiteral("s"), c.value}}));
        // Zero visits still list the keyword; a skipped entry leaves nothing but its count in
        // skipped.
        EXPECT_EQ(one.Keywords().size(), c.kept ? 1 : 0) << c.value.toStdString();
        EXPECT_EQ(one.skipped, c.kept ? 0 : 1) << c.value.toStdString();
    }
    // Sums stop at the largest count rather than wrapping.
    const KeywordVisits big =
        AnalyticsFeeds::ReadVisits(Visits({{QStringLiteral("k"), QStringLiteral("a"), QStringLiteral("2147483000")},
                                           {QStringLiteral("k"), QStringLiteral("a"), QStringLiteral("2147483000")}}));
    // The true sum would be 4294966000, which does not fit a 32-bit signed count.
    EXPECT_EQ(big.Total(QStringLiteral("k")), 2147483647);
    // An entry without a keyword counts as skipped.
    EXPECT_EQ(AnalyticsFeeds::ReadVisits(Visits({{QString(), QStringLiteral("a"), QStringLiteral("3")}})).skipped, 1);

    // The name of an engine is reduced to the form the feed uses for a source: lower case and
    // without the country.
    EXPECT_EQ(AnalyticsFeeds::SourceOfEngine(QStringLiteral("Google US")), QStringLiteral("google"));
    EXPECT_EQ(AnalyticsFeeds::SourceOfEngine(QStringLiteral("Bing")), QStringLiteral("bing"));
    EXPECT_EQ(AnalyticsFeeds::SourceOfEngine(QString()), QString());
}

// Gives each test two websites with the same four keywords, two of which differ only in the case
// of one letter. Counts that reach the wrong website or the wrong spelling therefore show up in a
// row that should read 0. The keywords are added in a fixed order, which the queries rely on when
// they sort by id.
class VisitsStoreFixture : public ::testing::Test, protected qvtest::ScratchRankDB {
protected:
    void SetUp() override {
        CreateScratchDB(session);
        alpha = db()->AddURL(QStringLiteral("http://alpha.test"));
        beta = db()->AddURL(QStringLiteral("http://beta.test"));
        for (const QString& k : {QStringLiteral("red shoes"), QStringLiteral("Red shoes"),
                                 QStringLiteral("o'brien & sons"), QStringLiteral("blue hats")}) {
            db()->AddKeywordForURL(k, alpha);
            db()->AddKeywordForURL(k, beta);
        }
        // Sql() reads the file and not this connection's open transaction, so the starting rows
        // must be committed to be seen.
        db()->CommitDB();
    }
    void TearDown() override { session.End(); }
    // The file as it stands, without committing first: what a cancelled or
    // failed import left must show as it is.
    QString Sql(const QString& sql) { return qvtest::SqliteQuery(dbFile(), sql); }
    qvtest::Session session;
    qint64 alpha = 0, beta = 0;
};

TEST_F(VisitsStoreFixture, CountsGoToTheWebsitesKeywordsOfExactlyThatText) {
    // No CommitDB() follows the two calls: StoreVisits has to commit by itself for the query below
    // to find the counts.
    ASSERT_EQ(AnalyticsFeeds::StoreVisits(*db(), alpha, QStringLiteral("http://alpha.test"),
                                          AnalyticsFeeds::ReadVisits(Fixture(QStringLiteral("visits-1001.xml")))),
              AnalyticsFeeds::Stored::All);
    ASSERT_EQ(AnalyticsFeeds::StoreVisits(*db(), beta, QStringLiteral("http://beta.test"),
                                          AnalyticsFeeds::ReadVisits(Fixture(QStringLiteral("visits-1002.xml")))),
              AnalyticsFeeds::Stored::All);
    // Committed: another reader of the file sees them.
    EXPECT_EQ(Sql(QStringLiteral("SELECT u.url||'|'||k.keyword||'|'||IFNULL(k.traffic,0) FROM keywords k JOIN urls u "
                                 "ON k.urlId=u.id WHERE u.id IN (%1,%2) ORDER BY u.url,k.id")
                      .arg(alpha)
                      .arg(beta)),
              QStringLiteral("http://alpha.test|red shoes|125\n"
                             "http://alpha.test|Red shoes|0\n"
                             "http://alpha.test|o'brien & sons|3\n"
                             "http://alpha.test|blue hats|0\n"
                             "http://beta.test|red shoes|40\n"
                             "http://beta.test|Red shoes|0\n"
                             "http://beta.test|o'brien & sons|0\n"
                             "http://beta.test|blue hats|0"));
}

TEST_F(VisitsStoreFixture, AFailedStoreUndoesOnlyItsOwnWebsite) {
    ASSERT_EQ(AnalyticsFeeds::StoreVisits(*db(), alpha, QStringLiteral("http://alpha.test"),
                                          AnalyticsFeeds::ReadVisits(Fixture(QStringLiteral("visits-1001.xml")))),
              AnalyticsFeeds::Stored::All);
    // Another part of the program has work pending when the store fails.
    db()->SQLExecute(QStringLiteral("UPDATE urls SET gaProfileId='ga:7' WHERE id=?"), {beta});
    // A temporary trigger exists only in this connection. RAISE(ABORT) undoes the refused
    // statement but leaves the transaction and its earlier statements in place, so taking back
    // counts already written is up to StoreVisits.
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF traffic ON keywords "
                                                "WHEN NEW.traffic=40 BEGIN SELECT RAISE(ABORT,'refused'); END")));
    // The 8 for "blue hats" can be stored, the 40 for "red shoes" is refused. If the 8 was written
    // first, it has to go again.
    KeywordVisits visits;
    visits.Add(QStringLiteral("blue hats"), QStringLiteral("google"), 8);
    visits.Add(QStringLiteral("red shoes"), QStringLiteral("google"), 40);
    EXPECT_EQ(AnalyticsFeeds::StoreVisits(*db(), beta, QStringLiteral("http://beta.test"), visits),
              AnalyticsFeeds::Stored::Failed);
    // Commits whatever the failed store left in the open transaction. Beta's four keywords must
    // still read 0, while the pending profile id must have reached the file.
    db()->CommitDB();
    EXPECT_EQ(Sql(QStringLiteral("SELECT IFNULL(traffic,0) FROM keywords WHERE urlId=%1 ORDER BY id").arg(beta)),
              QStringLiteral("0\n0\n0\n0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT gaProfileId FROM urls WHERE id=%1").arg(beta)), QStringLiteral("ga:7"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT traffic FROM keywords WHERE urlId=%1 AND keyword='red shoes'").arg(alpha)),
              QStringLiteral("125"));
}

// Ids are reused: visits taken for a website are stored only while its id
// still names its address. Beta deleted and a new website taking its id, or
// beta's address changed: nothing stored, and what others have pending stays.
TEST_F(VisitsStoreFixture, VisitsOfAWebsiteDeletedOrChangedMeanwhileAreNotStored) {
    const KeywordVisits visits = AnalyticsFeeds::ReadVisits(Fixture(QStringLiteral("visits-1002.xml")));
    // The cases run one after the other on the same database, so the second one changes the
    // address of the website that took over beta's id in the first.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"deleted, its id taken",
         [&] {
             ASSERT_TRUE(db()->DeleteURL(beta, {}));
             // Makes sure that the new website really got the old id; with another id the case
             // would not test reuse.
             ASSERT_EQ(db()->AddURL(QStringLiteral("http://delta.test")), beta);
             // The feed has a count for this keyword, so a store that went by the id alone would
             // give the new website beta's visits.
             db()->AddKeywordForURL(QStringLiteral("red shoes"), beta);
             db()->CommitDB();
         }},
        {"its address changed",
         [&] {
             db()->EditURL(beta, QStringLiteral("http://beta-renamed.test"));
             db()->CommitDB();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Pending work of another website, not yet committed. It must still be there after
        // StoreVisits has turned the visits away, which the commit and the query for alpha's
        // profile id below confirm.
        db()->SQLExecute(QStringLiteral("UPDATE urls SET gaProfileId='ga:7' WHERE id=?"), {alpha});
        EXPECT_EQ(AnalyticsFeeds::StoreVisits(*db(), beta, QStringLiteral("http://beta.test"), visits),
                  AnalyticsFeeds::Stored::WebsiteGone);
        db()->CommitDB();
        // Counts over the keywords of all websites, so visits stored under any other id would be
        // noticed too.
        EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE IFNULL(traffic,0)<>0")), QStringLiteral("0"));
        EXPECT_EQ(Sql(QStringLiteral("SELECT gaProfileId FROM urls WHERE id=%1").arg(alpha)), QStringLiteral("ga:7"));
        EXPECT_TRUE(qvtest::OrphanRows(dbFile()).isEmpty()) << qvtest::OrphanRows(dbFile()).join(' ').toStdString();
    }
}
