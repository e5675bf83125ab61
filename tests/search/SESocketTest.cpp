/*
 * Checks SESocket from the address it builds for a query to the events it raises for the answer.
 * Most tests enter an engine in the database, send a query for its id to a local fake server, and
 * turn the event loop until the Recorder has seen the query end; the recorded strings then fix
 * both the events and their order. Preferences, the CAPTCHA cookies and the solveCaptcha slot live
 * outside the socket, so a test sets them before the request that should use them. The last test
 * needs no server and moves the clock to age the cookies.
 */
#include "Context.h"
#include "FakeHttpServer.h"
#include "SearchTestSupport.h"

#include "prefs/Preferences.h"
#include "runtime/Date.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "search/CaptchaService.h"
#include "search/mOstrelle.h"

#include "runtime/Thread.h"

#include <QScopeGuard>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace searchtest;

namespace {

// Gives the suite its own name on top of the shared fixture, whose session the CAPTCHA tests use.
// The address tests need neither engine nor server, so they are plain tests that reset the
// preferences themselves.
class SESocketTest : public SearchSocketFixture {};

// The position is the zero-based rank to start from. Position 15 shows the forms side by side:
// [^4] and [^8] are 15, [^3] is 16, [^6] is 15 / 10 + 1 = 2.5 with its fraction kept, and [^9] is
// 15 / 50 rounded up, 1. Position 50 still gives 1 there and 60 gives 2. [^5] is not a placeholder
// the builder fills, so it stays as written.
TEST(SESocketAddress, Placeholders) {
    ResetPreferences();
    const QString tpl =
        QStringLiteral("http://e/s?q=[^0]&a=[^1]&b=[^2]&c=[^3]&d=[^4]&e=[^5]&f=[^6]&g=[^7]&h=[^8]&i=[^9]");
    struct Case {
        int position;
        QString expected;
    } cases[] = {
        {0, QStringLiteral("http://e/s?q=red+shoes&a=10&b=50&c=1&d=0&e=[^5]&f=1&g=50&h=0&i=0")},
        {10, QStringLiteral("http://e/s?q=red+shoes&a=10&b=50&c=11&d=10&e=[^5]&f=2&g=50&h=10&i=1")},
        {50, QStringLiteral("http://e/s?q=red+shoes&a=10&b=50&c=51&d=50&e=[^5]&f=6&g=50&h=50&i=1")},
        {60, QStringLiteral("http://e/s?q=red+shoes&a=10&b=50&c=61&d=60&e=[^5]&f=7&g=50&h=60&i=2")},
        {15, QStringLiteral("http://e/s?q=red+shoes&a=10&b=50&c=16&d=15&e=[^5]&f=2.5&g=50&h=15&i=1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const QKeywordsPtr q = Query(1, QStringLiteral("red shoes"), tpl, c.position);
        EXPECT_EQ(SESocket::BuildQueryURL(*q, QStringLiteral("Bing"), nullptr), c.expected);
    }
}

// Only the first [^0] is filled; the second one stays in the address.
TEST(SESocketAddress, ResultCapsAndKeywordEncoding) {
    ResetPreferences();
    const QString tpl = QStringLiteral("http://e/s?q=[^0]&n=[^2]&m=[^7]&again=[^0]");
    const QKeywordsPtr q = Query(1, QStringLiteral("a&b #c=d é"), tpl);
    // The keyword is form-encoded: "&", "#" and "=" cannot rewrite the query.
    EXPECT_EQ(SESocket::BuildQueryURL(*q, QStringLiteral("Bing")),
              QStringLiteral("http://e/s?q=a%26b+%23c%3Dd+%C3%A9&n=50&m=50&again=[^0]"));
    // [^2] and [^7] both follow Max_Results but have different ceilings: 30 passes through both,
    // while 200 is cut to 100 for [^2] and to 50 for [^7].
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 30);
    EXPECT_TRUE(SESocket::BuildQueryURL(*q, QStringLiteral("Bing")).endsWith(QStringLiteral("&n=30&m=30&again=[^0]")));
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 200);
    EXPECT_TRUE(SESocket::BuildQueryURL(*q, QStringLiteral("Bing")).endsWith(QStringLiteral("&n=100&m=50&again=[^0]")));

    // This switch adds a parameter at the end of the finished address, and only for a Google
    // engine, which is known by its name in any case.
    Preferences::SetBooleanValue(QStringLiteral("100_results"), true);
    EXPECT_TRUE(SESocket::BuildQueryURL(*q, QStringLiteral("google UK")).endsWith(QStringLiteral("&num=100")));
    EXPECT_FALSE(SESocket::BuildQueryURL(*q, QStringLiteral("Bing")).endsWith(QStringLiteral("&num=100")));
}

TEST(SESocketAddress, ApplicationIdentifiersComeFromPreferences) {
    ResetPreferences();
    const QKeywordsPtr q = Query(1, QStringLiteral("x"), QStringLiteral("http://e/s?q=[^0]&appid=[^YID]&b=[^BID]"));
    // An identifier that is not set gives an empty address, and the preference key that lacks a
    // value is returned through the pointer. Yahoo's is reported first when both are missing.
    QString missing;
    EXPECT_EQ(SESocket::BuildQueryURL(*q, QStringLiteral("Yahoo"), &missing), QString());
    EXPECT_EQ(missing, SESocket::YahooApplicationIdKey());
    Preferences::SetStringValue(SESocket::YahooApplicationIdKey(), QStringLiteral("Y1"));
    // Cleared so that the next check cannot pass on the key left from the first call.
    missing.clear();
    EXPECT_EQ(SESocket::BuildQueryURL(*q, QStringLiteral("Yahoo"), &missing), QString());
    EXPECT_EQ(missing, SESocket::BingApplicationIdKey());
    Preferences::SetStringValue(SESocket::BingApplicationIdKey(), QStringLiteral("B2"));
    EXPECT_EQ(SESocket::BuildQueryURL(*q, QStringLiteral("Yahoo")), QStringLiteral("http://e/s?q=x&appid=Y1&b=B2"));
}

// Pins the whole request, so a header added, dropped or changed anywhere below SESocket shows up
// here.
TEST_F(SESocketTest, RequestLineAndHeadersAreExact) {
    FakeHttpServer server;
    server.handler = [](const HttpRequest&) { return FakeHttpServer::Response(200, {}, "<html></html>"); };
    const QString tpl = server.Url(QStringLiteral("/search?q=[^0]&first=[^3]"));
    const qint64 id = AddEngine(QStringLiteral("Bing US"), tpl);
    SESocket socket;
    Recorder rec(socket);
    const QKeywordsPtr query = Query(id, QStringLiteral("red shoes"), tpl);
    socket.GetNextItem(query);
    // GetNextItem only starts the request. The socket is in use from here until its answer has
    // been handled.
    EXPECT_TRUE(socket.InUse);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    ASSERT_EQ(server.requests.size(), 1);
    const HttpRequest& r = server.requests[0];
    // The query has no position, so [^3] becomes 1.
    EXPECT_EQ(r.requestLine, QByteArray("GET /search?q=red+shoes&first=1 HTTP/1.1"));
    const QList<QPair<QByteArray, QByteArray>> expected = {
        {"Connection", "close"},
        {"Accept-Charset", "ISO-8859-1,UTF-8;q=0.7,*;q=0.7"},
        {"Cache-Control", "no"},
        {"Referer", "http://www.google.com"},
        {"Accept-Language", "en;q=0.7,en-us;q=0.3"},
        {"Accept", "*/*"},
        {"Host", QByteArray("127.0.0.1:") + QByteArray::number(server.Port())},
        // Added by the HTTP layer itself.
        {"Accept-Encoding", "gzip, deflate"},
        {"User-Agent", "Mozilla/5.0"},
    };
    for (const auto& h : expected) {
        EXPECT_EQ(r.Header(h.first), h.second) << h.first.constData();
    }
    // The loop above finds headers by name and would miss an extra one; the equal count rules that
    // out.
    EXPECT_EQ(r.headers.size(), expected.size()) << r.raw.constData();
    EXPECT_FALSE(r.HasHeader("Cookie"));
    // The [busy] mark shows that the status line comes while the socket is still in use. The page
    // follows it, and "next" comes last, when the owner can hand over another query.
    EXPECT_EQ(rec.events, (QStringList{QStringLiteral("status:Results received for 'red shoes' in Bing US [busy]"),
                                       QStringLiteral("finished"), QStringLiteral("next")}));
    EXPECT_EQ(rec.finished.value(0).text, QStringLiteral("<html></html>"));
    // The page answers the query that was sent, and a small one comes decoded.
    EXPECT_EQ(rec.finished.value(0).query, query);
    EXPECT_FALSE(rec.finished.value(0).Undecoded());
}

// Two kinds of cookie are in play: the one stored for Google after a solved CAPTCHA, and the one a
// redirect sets for the request that follows it.
TEST_F(SESocketTest, RedirectCarriesItsCookieToItsOwnHostOnly) {
    FakeHttpServer google, bing;
    google.handler = [&](const HttpRequest& r) {
        if (r.target.startsWith("/search")) {
            // The Location is relative and has to be resolved against the address that was asked.
            return FakeHttpServer::Response(302, {{"Set-Cookie", "PREF=ID=1; path=/; HttpOnly"},
                                                  {"Set-Cookie", "OTHER=2"},
                                                  {"Location", "/results?q=x"}});
        }
        return FakeHttpServer::Response(200, {}, "google page");
    };
    bing.handler = [](const HttpRequest&) { return FakeHttpServer::Response(200, {}, "bing page"); };
    const QString gTpl = google.Url(QStringLiteral("/search?q=[^0]"));
    const QString bTpl = bing.Url(QStringLiteral("/search?q=[^0]"));
    const qint64 g = AddEngine(QStringLiteral("Google Test"), gTpl);
    const qint64 b = AddEngine(QStringLiteral("Bing Test"), bTpl);
    mOstrelle::SetGoogleCookie(QStringLiteral("GDSESS=solved"));

    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(Query(g, QStringLiteral("x"), gTpl));
    // done counts finished queries, not answers, so the redirect and the page behind it make one.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done == 1; }));
    ASSERT_EQ(google.requests.size(), 2);
    EXPECT_EQ(google.requests[0].Header("Cookie"), QByteArray("GDSESS=solved"));
    EXPECT_EQ(google.requests[1].target, QByteArray("/results?q=x"));
    // The stored cookie comes first, then the redirect's first Set-Cookie, cut at its first
    // semicolon: path and HttpOnly are not sent back. The second Set-Cookie, OTHER=2, is not
    // carried along.
    EXPECT_EQ(google.requests[1].Header("Cookie"), QByteArray("GDSESS=solved; PREF=ID=1"));
    EXPECT_EQ(socket.lastCookie, QStringLiteral("PREF=ID=1"));
    EXPECT_EQ(rec.events.value(0), QStringLiteral("status:Redirect for 'x' in Google Test [busy]"));
    EXPECT_EQ(rec.finished.value(0).text, QStringLiteral("google page"));

    // The next query of the same socket goes to another engine's host: neither
    // the CAPTCHA cookie nor the redirect's cookie goes with it.
    socket.GetNextItem(Query(b, QStringLiteral("y"), bTpl));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done == 2; }));
    ASSERT_EQ(bing.requests.size(), 1);
    EXPECT_FALSE(bing.requests[0].HasHeader("Cookie"));
    // Passes when the header is absent or holds the HTTP layer's own value, so no other browser
    // identity came along from the Google query.
    EXPECT_FALSE(bing.requests[0].HasHeader("User-Agent") && bing.requests[0].Header("User-Agent") != "Mozilla/5.0");
}

TEST_F(SESocketTest, RedirectFailures) {
    struct Case {
        const char* name;
        QByteArray location;
        int expectedRequests;
        QString line;
    } cases[] = {
        {"loop", "/loop", 1 + SESocket::kMaxRedirects, QStringLiteral("status:Too many redirects for 'k' in Loop")},
        // A 3xx without a target is an answer like any other: a failure.
        {"empty", "", 1, QStringLiteral("status:HTTP Error 301 for 'k' in Loop")},
        {"ftp", "ftp://127.0.0.1/x", 1,
         QStringLiteral("status:Redirect to an address that is not http or https for 'k' in Loop")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server;
        server.handler = [&](const HttpRequest&) { return FakeHttpServer::Response(301, {{"Location", c.location}}); };
        const QString tpl = server.Url(QStringLiteral("/s?q=[^0]"));
        const qint64 id = AddEngine(QStringLiteral("Loop"), tpl);
        SESocket socket;
        Recorder rec(socket);
        socket.GetNextItem(Query(id, QStringLiteral("k"), tpl));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
        EXPECT_EQ(server.requests.size(), c.expectedRequests);
        EXPECT_FALSE(socket.InUse);
        EXPECT_TRUE(rec.finished.isEmpty());
        // Only the last three events are compared, because the loop also logs a line for each
        // redirect it follows. The error code is the status of the last answer, 301, even where
        // the redirect's target was the reason for the failure.
        EXPECT_EQ(
            rec.events.mid(rec.events.size() - 3),
            (QStringList{c.line + QStringLiteral(" [busy]"), QStringLiteral("error:301"), QStringLiteral("next")}));
        // Removes the engine so that the next round can add one of the same name and find only
        // that one.
        DBGlobals::MyDB()->SQLExecute(QStringLiteral("DELETE FROM searchengines WHERE name='Loop'"));
        DBGlobals::MyDB()->CommitDB();
    }
}

// A solved CAPTCHA is invisible to the socket's owner apart from the delay: the query is sent
// again and ends like any other.
TEST_F(SESocketTest, CaptchaSolvedSendsTheSameQueryAgain) {
    FakeHttpServer server;
    int served = 0;
    server.handler = [&](const HttpRequest& r) {
        // The first request is blocked and each later one gets results, so the test passes only if
        // the query is sent a second time.
        if (served++ == 0) {
            return FakeHttpServer::Response(503, {{"Content-Type", "text/html"}},
                                            "<html><img src=\"/sorry/image?id=1\"></html>");
        }
        return FakeHttpServer::Response(200, {}, "results for " + r.target);
    };
    const QString tpl = server.Url(QStringLiteral("/search?q=[^0]&start=[^4]"));
    const qint64 id = AddEngine(QStringLiteral("Google CA"), tpl);
    QList<CaptchaService::Request> asked;
    // Stands in for the CAPTCHA window. The cookie is stored before true is returned, because true
    // makes the socket repeat the query and the repeat has to carry it.
    session.Slots().solveCaptcha = [&](const CaptchaService::Request& r) {
        asked << r;
        mOstrelle::SetGoogleCookie(QStringLiteral("GDSESS=fresh"));
        return true;
    };
    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(Query(id, QStringLiteral("kw"), tpl, 20));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, CaptchaService::Kind::Google);
    EXPECT_TRUE(asked[0].page.contains(QLatin1String("/sorry/image")));
    ASSERT_EQ(server.requests.size(), 2);
    // The address must be the same to the last parameter. Position 20 has to survive the repeat,
    // or the results would be counted from the wrong rank.
    EXPECT_EQ(server.requests[1].target, server.requests[0].target);
    EXPECT_EQ(server.requests[1].target, QByteArray("/search?q=kw&start=20"));
    EXPECT_EQ(server.requests[1].Header("Cookie"), QByteArray("GDSESS=fresh"));
    // Neither the overuse event nor an error is raised for a block that was solved.
    EXPECT_EQ(rec.events, (QStringList{QStringLiteral("status:Results received for 'kw' in Google CA [busy]"),
                                       QStringLiteral("finished"), QStringLiteral("next")}));
}

// The two blocks are recognised differently: Google's by status 503, Yandex's by the address the
// query was redirected to, although that page itself comes with status 200.
TEST_F(SESocketTest, UnsolvedBlocksFailTheQuery) {
    struct Case {
        const char* name;
        bool yandex;
    } cases[] = {{"google 503", false}, {"yandex page", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server;
        server.handler = [&](const HttpRequest& r) {
            if (!c.yandex) {
                return FakeHttpServer::Response(503, {}, "blocked");
            }
            if (r.target.startsWith("/yandsearch")) {
                // The path is in upper case while the engine's mark is in lower case, so the match
                // has to ignore case.
                return FakeHttpServer::Response(
                    302, {{"Set-Cookie", "spravka=abc; path=/"}, {"Location", "/YANDEX/showcaptcha?retpath=x"}});
            }
            return FakeHttpServer::Response(200, {}, "<form action=\"/checkcaptcha\"></form>");
        };
        const QString tpl =
            server.Url(c.yandex ? QStringLiteral("/yandsearch?text=[^0]") : QStringLiteral("/s?q=[^0]"));
        // The Yandex engines' definitions name their CAPTCHA page.
        const qint64 id =
            AddEngine(QString::fromLatin1(c.name), tpl, c.yandex ? QStringLiteral("yandex showcaptcha?") : QString());
        QList<CaptchaService::Request> asked;
        session.Slots().solveCaptcha = [&](const CaptchaService::Request& r) {
            asked << r;
            return false;
        };
        SESocket socket;
        Recorder rec(socket);
        socket.GetNextItem(Query(id, QStringLiteral("kw"), tpl));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].kind, c.yandex ? CaptchaService::Kind::Yandex : CaptchaService::Kind::Google);
        // The cookie set on the way to the CAPTCHA page is handed over with it, without its path
        // attribute. The Google block sets none.
        EXPECT_EQ(asked[0].cookie, c.yandex ? QStringLiteral("spravka=abc") : QString());
        EXPECT_TRUE(rec.finished.isEmpty());
        const QString engine = QString::fromLatin1(c.name);
        // The last four events are compared because the Yandex case logs its redirect first. Both
        // cases report 503, also for the page that was delivered with 200.
        EXPECT_EQ(rec.events.mid(rec.events.size() - 4),
                  (QStringList{QStringLiteral("overuse [busy]"),
                               QStringLiteral("status:Overuse error for 'kw' in ") + engine + QStringLiteral(" [busy]"),
                               QStringLiteral("error:503"), QStringLiteral("next")}));
        EXPECT_FALSE(socket.InUse);
    }
}

// Which answer is an engine's CAPTCHA page is its definition's to say: the
// marks it names, each somewhere in the address, case ignored. An engine whose
// definition names none has no such page; a 200 answer from it is a page.
TEST_F(SESocketTest, TheCaptchaPageIsTheOneTheEnginesDefinitionNames) {
    struct Case {
        const char* name;
        QString marks;      // the definition's "captcha"
        QByteArray landing; // where the engine redirects the query
        bool block;
    } cases[] = {
        {"the Yandex page", QStringLiteral("yandex showcaptcha?"), "/YANDEX/showcaptcha?retpath=x", true},
        {"no page named", QString(), "/YANDEX/showcaptcha?retpath=x", false},
        {"one mark missing", QStringLiteral("yandex showcaptcha?"), "/showcaptcha?retpath=x", false},
        {"a page of its own", QStringLiteral("/Sorry/Index"), "/sorry/index?continue=x", true},
        {"blank marks", QStringLiteral("   "), "/sorry/index?continue=x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server;
        // The query itself is redirected to the case's landing page, and any other path gets one
        // and the same body. So the cases differ in the address alone, and the form in the page
        // cannot decide the outcome.
        server.handler = [&](const HttpRequest& r) {
            if (r.target.startsWith("/search")) {
                return FakeHttpServer::Response(302, {{"Set-Cookie", "spravka=abc; path=/"}, {"Location", c.landing}});
            }
            return FakeHttpServer::Response(200, {}, "<form action=\"/checkcaptcha\"><img src=\"/c.png\"></form>");
        };
        const QString tpl = server.Url(QStringLiteral("/search?text=[^0]"));
        // A name for each case keeps the engines apart, since the rows of earlier rounds stay in
        // the table.
        const qint64 id = AddEngine(QStringLiteral("Engine ") + QString::fromLatin1(c.name), tpl, c.marks);
        QList<CaptchaService::Request> asked;
        session.Slots().solveCaptcha = [&](const CaptchaService::Request& r) {
            asked << r;
            return false;
        };
        SESocket socket;
        Recorder rec(socket);
        socket.GetNextItem(Query(id, QStringLiteral("kw"), tpl));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
        EXPECT_FALSE(socket.InUse);
        if (c.block) {
            ASSERT_EQ(asked.size(), 1);
            // The kind comes from the marks and not from the engine's name: "a page of its own"
            // names a path without Yandex in it and is reported as this kind too.
            EXPECT_EQ(asked[0].kind, CaptchaService::Kind::Yandex);
            EXPECT_EQ(asked[0].cookie, QStringLiteral("spravka=abc"));
            EXPECT_EQ(asked[0].captchaAddress, c.marks); // the window knows the page again
            EXPECT_TRUE(rec.finished.isEmpty());
            EXPECT_TRUE(rec.events.contains(QStringLiteral("error:503")));
        } else {
            // Nobody is asked, and the landing page is delivered as a normal result page, form
            // included.
            EXPECT_TRUE(asked.isEmpty());
            ASSERT_EQ(rec.finished.size(), 1);
            EXPECT_TRUE(rec.finished[0].text.contains(QLatin1String("/checkcaptcha")));
        }
    }
}

// With no solveCaptcha slot set by the test, the block counts as unsolved. The query fails with
// 503 and is not sent a second time.
TEST_F(SESocketTest, NoPresenterMeansUnsolved) {
    FakeHttpServer server;
    server.handler = [](const HttpRequest&) { return FakeHttpServer::Response(503, {}, "blocked"); };
    const QString tpl = server.Url(QStringLiteral("/s?q=[^0]"));
    const qint64 id = AddEngine(QStringLiteral("Google NP"), tpl);
    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(Query(id, QStringLiteral("kw"), tpl));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    EXPECT_TRUE(rec.events.contains(QStringLiteral("error:503")));
    EXPECT_EQ(server.requests.size(), 1);
}

// The charset is taken from the Content-Type header whether it is quoted, follows the semicolon
// without a blank, or differs in case. A missing or unknown charset falls back to UTF-8, as the
// last two cases show.
TEST_F(SESocketTest, PagesAreDecodedByTheirCharset) {
    struct Case {
        QByteArray contentType;
        QByteArray body;
        QString expected;
    } cases[] = {
        {"text/html; charset=windows-1251", QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2"), QStringLiteral("Привет")},
        {"text/html; charset=\"KOI8-R\"", QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4"), QStringLiteral("Привет")},
        {"text/html;charset=Shift_JIS", QByteArray("\x93\xfa\x96\x7b"), QStringLiteral("日本")},
        {"text/html; charset=ISO-8859-1", QByteArray("caf\xe9"), QStringLiteral("café")},
        {"text/html; charset=Windows-1252", QByteArray("\x80 caf\xe9 \x93ok\x94"), QStringLiteral("€ café “ok”")},
        {"text/html; charset=macintosh", QByteArray("caf\x8e \xa5"), QStringLiteral("café •")},
        {"text/html", QByteArray("caf\xc3\xa9"), QStringLiteral("café")},
        {"text/html; charset=no-such-set", QByteArray("caf\xc3\xa9"), QStringLiteral("café")},
    };
    FakeHttpServer server;
    // The handler reads this variable when a request arrives, so the loop below has to count with
    // this one and not with a variable of its own.
    int index = 0;
    server.handler = [&](const HttpRequest&) {
        const Case& c = cases[index];
        return FakeHttpServer::Response(200, {{"Content-Type", c.contentType}}, c.body);
    };
    const QString tpl = server.Url(QStringLiteral("/s?q=[^0]"));
    const qint64 id = AddEngine(QStringLiteral("Yandex RU"), tpl);
    for (index = 0; index < int(std::size(cases)); ++index) {
        SCOPED_TRACE(cases[index].contentType.constData());
        SESocket socket;
        Recorder rec(socket);
        socket.GetNextItem(Query(id, QStringLiteral("k"), tpl));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
        ASSERT_EQ(rec.finished.size(), 1);
        // These pages are far below the limit for decoding on the reader, so the text is filled in
        // by the time the page is delivered.
        EXPECT_EQ(rec.finished[0].text, cases[index].expected);
    }
}

// A page over the limit reaches the reader undecoded, and the reader's sliced
// decoding gives the text of a one-piece decoding: characters cut by a slice's
// end included, valid or not.
TEST_F(SESocketTest, ALargePageIsLeftForItsReaderAndDecodesAsOnePiece) {
    struct Case {
        QByteArray contentType;
        QByteArray unit;
        const char* charset;
    } cases[] = {
        {"text/html", QByteArray("\xe6\x97\xa5<a>"), "UTF-8"},
        {"text/html;charset=Shift_JIS", QByteArray("\x93\xfa\x96\x7b<b>"), "Shift_JIS"},
        {"text/html; charset=windows-1251", QByteArray("\xcf\xf0\xe8<i>"), "windows-1251"},
        // A stray lead byte ends every slice, a tag begins the next.
        {"text/html; charset=utf-8", QByteArray("<a>\xc3"), "UTF-8"},
        {"text/html; charset=EUC-JP", QByteArray("<a>\x8f\xa1"), "EUC-JP"},
    };
    FakeHttpServer server;
    QByteArray body;
    server.handler = [&](const HttpRequest&) {
        return FakeHttpServer::Response(200, {{"Content-Type", cases[0].contentType}}, body);
    };
    const QString tpl = server.Url(QStringLiteral("/s?q=[^0]"));
    const qint64 id = AddEngine(QStringLiteral("Yandex RU"), tpl);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        // The division may round down by less than one unit, and the seven extra units lift the
        // body over the limit for each unit length.
        body = c.unit.repeated(int(SESocket::kDecodeOnReaderBytes / c.unit.size()) + 7);
        // Replaced in each round because the content type belongs to the case. The body is
        // captured by reference and must not change until the answer has been sent.
        server.handler = [&](const HttpRequest&) {
            return FakeHttpServer::Response(200, {{"Content-Type", c.contentType}}, body);
        };
        SESocket socket;
        Recorder rec(socket);
        socket.GetNextItem(Query(id, QStringLiteral("k"), tpl));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
        ASSERT_EQ(rec.finished.size(), 1);
        // An undecoded page carries the raw bytes and the charset's name, which is all that
        // DecodeText needs later.
        const SearchPage page = rec.finished[0];
        EXPECT_TRUE(page.text.isEmpty());
        EXPECT_TRUE(page.Undecoded());
        EXPECT_EQ(page.bytes, body);
        // The reference result: one decoder given the whole body at once, so no character is cut.
        QStringDecoder whole(c.charset);
        const QString expected = whole.decode(body);
        QString text;
        bool done = false;
        // Declared after text and done, which its OnRun writes to, so it is destroyed before them.
        Thread reader;
        reader.OnRun = [&] {
            text = SESocket::DecodeText(page.bytes, page.charset);
            done = true;
        };
        reader.Start();
        // The wait turns the event loop, which gives the reader its chances to go on between
        // slices.
        ASSERT_TRUE(qvtest::WaitUntil([&] { return done; }));
        // The sizes are compared first for a short message. The texts are compared as a plain
        // truth value, so a failure does not print two huge strings.
        EXPECT_EQ(text.size(), expected.size());
        EXPECT_TRUE(text == expected);
    }
}

// A hostile engine's 30 MB page decoded on a cooperative thread: the event
// loop keeps its turns.
TEST(SESocketDecoding, AHugePageNeverHoldsUpTheEventLoop) {
    const QByteArray unit("\xc3\xa9<a href=\"x\">"); // 14 bytes, 13 characters
    // 31,457,280 / 14 is rounded down to 2,246,948 units, so the page ends on a whole unit and
    // must give 2,246,948 * 13 = 29,210,324 characters.
    const int units = 30 * 1024 * 1024 / 14;
    const QByteArray page = unit.repeated(units);
    bool done = false;
    qsizetype size = 0;
    Thread reader;
    reader.OnRun = [&] {
        size = SESocket::DecodeText(page, QString()).size();
        done = true;
    };
    // Made after the page is built and just before the thread starts, so the time spent filling 30
    // MB does not count as a gap.
    qvtest::EventLoopGaps gaps;
    reader.Start();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return done; }));
    EXPECT_LE(gaps.Longest(), qvtest::kTurningLoopMs) << "longest event-loop gap in ms";
    // The exact size shows that no character was lost or doubled where the decoding paused.
    EXPECT_EQ(size, qsizetype(units) * 13);
}

// The body holds a link, as a result page would, but with status 404 it must not reach the reader,
// where it could pass for real results. The keyword appears in the status line as typed, not in
// its encoded form.
TEST_F(SESocketTest, OtherStatusIsAFailureNotAPage) {
    FakeHttpServer server;
    server.handler = [](const HttpRequest&) { return FakeHttpServer::Response(404, {}, "<a href=\"x\">y</a>"); };
    const QString tpl = server.Url(QStringLiteral("/s?q=[^0]"));
    const qint64 id = AddEngine(QStringLiteral("Ask"), tpl);
    SESocket socket;
    Recorder rec(socket);
    const QKeywordsPtr q = Query(id, QStringLiteral("k w"), tpl);
    socket.GetNextItem(q);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    EXPECT_TRUE(rec.finished.isEmpty());
    EXPECT_EQ(rec.events, (QStringList{QStringLiteral("status:HTTP Error 404 for 'k w' in Ask [busy]"),
                                       QStringLiteral("error:404"), QStringLiteral("next")}));
}

// The log line of a failed query is one sentence with the keyword, the engine
// and the status as placeholders, so a translation may order them as its
// language needs.
TEST_F(SESocketTest, FailureLineFollowsTheInstalledTranslation) {
    FakeHttpServer server;
    server.handler = [](const HttpRequest&) { return FakeHttpServer::Response(404, {}, "gone"); };
    const QString tpl = server.Url(QStringLiteral("/s?q=[^0]"));
    const qint64 id = AddEngine(QStringLiteral("Ask"), tpl);
    // The keyword is %1, the engine %2 and the status %3. The translation uses them in the order
    // 3, 1, 2, which works only if the sentence is filled by number.
    Localization::InstallTranslations(
        QString(), {{QStringLiteral("SESocket.kHTTPError"), QStringLiteral("HTTP-Fehler %3 für »%1« bei %2")}});
    // Translations are shared by the whole program. The guard removes them even when an ASSERT
    // leaves the test early, so later tests see the built-in lines again.
    auto restore = qScopeGuard([] { Localization::ClearTranslations(); });
    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(Query(id, QStringLiteral("k w"), tpl));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    EXPECT_EQ(rec.events.value(0), QStringLiteral("status:HTTP-Fehler 404 für »k w« bei Ask [busy]"));
}

// Keywords and engine names are the user's own: a placeholder or percent sign
// in them is shown as it stands, never filled in.
TEST_F(SESocketTest, StatusLineShowsPlaceholdersInTheKeywordAsTheyStand) {
    FakeHttpServer server;
    server.handler = [](const HttpRequest&) { return FakeHttpServer::Response(404, {}, "gone"); };
    const QString tpl = server.Url(QStringLiteral("/s?q=[^0]"));
    // Both the engine's name and the keyword hold placeholders. Filling in one value after the
    // other would put the engine's name into the keyword's %2, so all values have to go in at
    // once.
    const qint64 id = AddEngine(QStringLiteral("Ask %1"), tpl);
    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(Query(id, QStringLiteral("50% off %1 %2 %3"), tpl));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    EXPECT_EQ(rec.events.value(0), QStringLiteral("status:HTTP Error 404 for '50% off %1 %2 %3' in Ask %1 [busy]"));
}

TEST_F(SESocketTest, ConnectionFailureOrder) {
    quint16 closedPort = 0;
    {
        // Takes a free port from the system and gives it up at the end of the block. With nobody
        // listening there, the connection is refused at once and the test need not wait for a
        // timeout.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    const QString tpl = QStringLiteral("http://127.0.0.1:%1/s?q=[^0]").arg(closedPort);
    const qint64 id = AddEngine(QStringLiteral("Nowhere"), tpl);
    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(Query(id, QStringLiteral("k"), tpl));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    // The socket is free before Error, so the owner may finish the website there.
    EXPECT_EQ(rec.events,
              (QStringList{QStringLiteral("status:Error retrieving search results for 'k' in Nowhere [busy]"),
                           QStringLiteral("error:22"), QStringLiteral("next")}));
    EXPECT_TRUE(rec.finished.isEmpty());
}

// The identifier is checked while the address is built, before any connection. The failure still
// arrives through the event loop, in the same order as one from the network.
TEST_F(SESocketTest, MissingApplicationIdFailsWithoutAsking) {
    FakeHttpServer server;
    const QString tpl = server.Url(QStringLiteral("/s?q=[^0]&appid=[^YID]"));
    const qint64 id = AddEngine(QStringLiteral("Yahoo API"), tpl);
    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(Query(id, QStringLiteral("k"), tpl));
    EXPECT_TRUE(rec.events.isEmpty()); // nothing is raised from inside GetNextItem
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    EXPECT_TRUE(server.requests.isEmpty());
    // Asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(rec.events.size(), 3);
    EXPECT_TRUE(rec.events[0].contains(SESocket::YahooApplicationIdKey()));
    EXPECT_EQ(rec.events[1], QStringLiteral("error:%1").arg(SESocket::kMissingApplicationId));
}

// A null query takes the normal way out: a status line, error 101 and "next". Without those the
// socket would stay in use and its owner would wait for an end that does not come.
TEST_F(SESocketTest, NoQueryRecordFreesTheSocket) {
    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(nullptr);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    EXPECT_FALSE(socket.InUse);
    EXPECT_EQ(rec.events.value(1), QStringLiteral("error:101"));
}

TEST_F(SESocketTest, ClosedSocketRaisesNothing) {
    FakeHttpServer server;
    server.handler = [](const HttpRequest&) { return FakeHttpServer::Response(200, {}, "late page"); };
    const QString tpl = server.Url(QStringLiteral("/s?q=[^0]"));
    const qint64 id = AddEngine(QStringLiteral("Bing"), tpl);
    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(Query(id, QStringLiteral("k"), tpl));
    // Closed before the event loop has turned, so the answer can only arrive for a query that was
    // given up.
    socket.ClosePlix();
    // There is no event to wait for when silence is expected, so the loop runs for a fixed 300 ms,
    // enough for a local server to answer.
    qvtest::Pump(300);
    EXPECT_TRUE(rec.events.isEmpty());
}

// A handler may close its socket (the check stopped from the log or the
// finished page): the events of that answer after it are left out, whichever
// event it was, and the socket asks for nothing more.
TEST_F(SESocketTest, AHandlerThatClosesTheSocketEndsItsEvents) {
    FakeHttpServer server;
    server.handler = [](const HttpRequest& r) {
        if (r.target.startsWith("/moved")) {
            return FakeHttpServer::Response(302, {{"Location", "/page?q=k"}});
        }
        if (r.target.startsWith("/gone")) {
            return FakeHttpServer::Response(404, {}, "gone");
        }
        return FakeHttpServer::Response(200, {}, "<a href=\"x\">y</a>");
    };
    // Each case names the path asked, the event on which the handler closes the socket, and all
    // events up to and including that one. Not even "next" follows, since the owner has given up
    // the socket.
    const struct {
        const char* path;
        const char* closeOn;
        QStringList events;
    } cases[] = {
        {"/page", "status", {QStringLiteral("status:Results received for 'k' in Ask [busy]")}},
        {"/page",
         "finished",
         {QStringLiteral("status:Results received for 'k' in Ask [busy]"), QStringLiteral("finished")}},
        {"/gone", "status", {QStringLiteral("status:HTTP Error 404 for 'k' in Ask [busy]")}},
        {"/gone",
         "error",
         {QStringLiteral("status:HTTP Error 404 for 'k' in Ask [busy]"), QStringLiteral("error:404")}},
        {"/moved", "status", {QStringLiteral("status:Redirect for 'k' in Ask [busy]")}},
    };
    // One engine serves all cases. The address asked comes from the query's own template, which
    // differs by case.
    const qint64 id = AddEngine(QStringLiteral("Ask"), server.Url(QStringLiteral("/page?q=[^0]")));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.closeOn);
        const QString tpl = server.Url(QString::fromLatin1(c.path) + QStringLiteral("?q=[^0]"));
        // The server is shared, so its list is emptied to let the count below cover this case
        // alone.
        server.requests.clear();
        SESocket socket;
        Recorder rec(socket);
        rec.closeOn = QString::fromLatin1(c.closeOn);
        socket.GetNextItem(Query(id, QStringLiteral("k"), tpl));
        // done cannot be waited for here, because the closing suppresses the event that ends a
        // query. The Recorder empties closeOn when it has closed the socket.
        ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.closeOn.isEmpty(); }));
        // What follows the closing event would have been raised in the same
        // call; a few turns of the loop show nothing comes later either.
        qvtest::Pump(50);
        EXPECT_EQ(rec.events, c.events);
        EXPECT_EQ(server.requests.size(), 1) << "a closed socket follows no redirect";
    }
}

TEST_F(SESocketTest, GoesThroughTheSystemProxy) {
    FakeHttpServer engine, proxy;
    proxy.handler = [](const HttpRequest&) { return FakeHttpServer::Response(200, {}, "via proxy"); };
    // The variable must be set before the socket is made, as that is when the proxy is read.
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1/").arg(proxy.Port()).toLatin1());
    // Either spelling could exempt the local address, and the request would then go straight to
    // the engine.
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    const QString tpl = engine.Url(QStringLiteral("/s?q=[^0]"));
    const qint64 id = AddEngine(QStringLiteral("Bing Proxy"), tpl);
    SESocket socket;
    // The socket keeps the proxy it read as it was made.
    qunsetenv("http_proxy");
    EXPECT_EQ(socket.HTTPProxyAddress(), QStringLiteral("127.0.0.1"));
    Recorder rec(socket);
    socket.GetNextItem(Query(id, QStringLiteral("k"), tpl));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done > 0; }));
    EXPECT_TRUE(engine.requests.isEmpty());
    ASSERT_EQ(proxy.requests.size(), 1);
    // A proxy gets the full address in the request line, where a server asked directly gets only
    // the path.
    EXPECT_EQ(proxy.requests[0].requestLine,
              QByteArray("GET ") + engine.Url(QStringLiteral("/s?q=k")).toLatin1() + QByteArray(" HTTP/1.1"));
    ASSERT_EQ(rec.finished.size(), 1);
    EXPECT_EQ(rec.finished[0].text, QStringLiteral("via proxy"));
}

} // namespace

namespace {

// Both queries use one socket, so the cookie must be looked up for each query and not when the
// socket is made. The User-Agent changes together with the cookie: without one it is the HTTP
// layer's default, with one a browser's.
TEST_F(SESocketTest, YandexCookieComesWithItsBrowserIdentity) {
    FakeHttpServer server;
    server.handler = [](const HttpRequest&) { return FakeHttpServer::Response(200, {}, "page"); };
    const QString tpl = server.Url(QStringLiteral("/yandsearch?text=[^0]"));
    const qint64 id = AddEngine(QStringLiteral("YANDEX RU"), tpl);
    SESocket socket;
    Recorder rec(socket);
    socket.GetNextItem(Query(id, QStringLiteral("k"), tpl));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done == 1; }));
    mOstrelle::SetYandexCookie(QStringLiteral("spravka=xyz"));
    socket.GetNextItem(Query(id, QStringLiteral("k"), tpl));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return rec.done == 2; }));
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_FALSE(server.requests[0].HasHeader("Cookie"));
    EXPECT_EQ(server.requests[0].Header("User-Agent"), QByteArray("Mozilla/5.0")); // the HTTP layer's own
    EXPECT_EQ(server.requests[1].Header("Cookie"), QByteArray("spravka=xyz"));
    EXPECT_TRUE(server.requests[1].Header("User-Agent").contains("Safari/533.21.1"));
}

// Five hours are 18,000 seconds. A cookie 17,999 seconds old is still returned, and from exactly
// 18,000 on the getters return an empty string.
TEST(mOstrelle, CaptchaCookiesCountForFiveHours) {
    ResetPreferences();
    const QDateTime start(QDate(2026, 3, 1), QTime(12, 0));
    QDateTime now = start;
    qvtest::Context context;
    // The program's clock now reads the local variable by reference, so assigning to now is all it
    // takes to move time. The variable is declared before the context and outlives it.
    context.Change([&](AppContext& c) { c.now = [&] { return now; }; });
    EXPECT_EQ(mOstrelle::GetGoogleCookie(), QString());
    mOstrelle::SetGoogleCookie(QStringLiteral("GDSESS=1"));
    mOstrelle::SetYandexCookie(QStringLiteral("spravka=2"));
    // The moment of storing is kept as a number of seconds in the preferences, and the cookie's
    // age is measured from it. The half second allows for rounding in the double.
    EXPECT_NEAR(Preferences::DoubleValue(QStringLiteral("Google_Cookie_Cache"), 0), Date(2026, 3, 1, 12).TotalSeconds(),
                0.5);
    struct Case {
        int seconds;
        bool fresh;
    } cases[] = {{0, true}, {17999, true}, {18000, false}, {90000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Counted from the start in each round, so the ages do not add up from case to case.
        now = start.addSecs(c.seconds);
        EXPECT_EQ(mOstrelle::GetGoogleCookie(), c.fresh ? QStringLiteral("GDSESS=1") : QString());
        EXPECT_EQ(mOstrelle::GetYandexCookie(), c.fresh ? QStringLiteral("spravka=2") : QString());
    }
    context.Reset();
}

} // namespace
