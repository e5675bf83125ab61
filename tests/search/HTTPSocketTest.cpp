/*
 * Runs the sockets against a FakeHttpServer in the same process and checks which events they raise
 * and in what order. Events turns each callback into a short string; a test starts a request,
 * waits until the list holds what it expects, then compares it. Client and server share one event
 * loop, so neither advances until the test waits or pumps. The proxy test at the end needs no
 * server, as it feeds the sockets made-up system settings.
 */
#include "FakeHttpServer.h"

#include "TestSupport.h"
#include "runtime/ProxySettings.h"
#include "search/HTTPSocketPlix.h"
#include "search/TimeOutSocket.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The callbacks hold this object's address, so it must not be copied or moved while the socket can
// still call it. `page` keeps the last content received; clearing `seen` does not reset it.
struct Events {
    QStringList seen;
    QByteArray page;
    explicit Events(HTTPSocket& s) {
        s.OnConnected = [this] { seen << QStringLiteral("connected"); };
        s.OnPageReceived = [this](const QString&, int status, const InternetHeaders&, const QByteArray& content) {
            seen << QStringLiteral("page:%1").arg(status);
            page = content;
        };
        s.OnDownloadComplete = [this](const QString&, int status, const InternetHeaders&, const QString&) {
            seen << QStringLiteral("download:%1").arg(status);
        };
        s.OnError = [this](int code) { seen << QStringLiteral("error:%1").arg(code); };
        s.OnTimedOut = [this] { seen << QStringLiteral("timedout"); };
    }
};

// The empty answer leaves the connection open, so "connected" is reported and then only the time
// limit can end the request.
TEST(TimeOutSocket, SilentServerTimesOutOnce) {
    FakeHttpServer server;
    server.handler = [](const HttpRequest&) { return QByteArray(); };
    TimeOutSocket socket;
    Events ev(socket);
    QElapsedTimer clock;
    clock.start();
    socket.Get(server.Url(QStringLiteral("/slow")), QString(), 300);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return ev.seen.contains(QStringLiteral("timedout")); }));
    // Asking for 250 of the 300 ms leaves room for a timer that fires a little early.
    EXPECT_GE(clock.elapsed(), 250);
    // Longer than the time limit, so a second timeout would have shown up by now.
    qvtest::Pump(400);
    EXPECT_EQ(ev.seen, (QStringList{QStringLiteral("connected"), QStringLiteral("timedout")}));
}

TEST(TimeOutSocket, AnswersPagesAndDownloads) {
    FakeHttpServer server;
    server.handler = [](const HttpRequest& r) {
        return r.target == "/missing" ? FakeHttpServer::Response(404, {}, "no")
                                      : FakeHttpServer::Response(200, {}, "body");
    };
    QTemporaryDir dir;
    TimeOutSocket socket;
    Events ev(socket);
    // An empty file name asks for the content in memory and ends in a page event; a path, as in
    // the second request, ends in a download event. The 404 is still a page and not an error.
    socket.Get(server.Url(QStringLiteral("/missing")), QString(), 3000);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return ev.seen.size() == 2; }));
    EXPECT_EQ(ev.seen.last(), QStringLiteral("page:404"));
    const QString file = dir.filePath(QStringLiteral("x.bin"));
    socket.Get(server.Url(QStringLiteral("/file")), file, 3000);
    // The list is not cleared between the requests and each adds two events, hence 2 and then 4.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return ev.seen.size() == 4; }));
    EXPECT_EQ(ev.seen.last(), QStringLiteral("download:200"));
    // The file must be complete and readable by the time the download event arrives.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("body"));
}

TEST(HTTPSocket, EveryAnsweredStatusIsAPageWithItsBody) {
    // Qt files these under different error groups (400 among the protocol
    // errors); all of them are answers the caller reads.
    FakeHttpServer server;
    server.handler = [](const HttpRequest& r) {
        // The path carries the status to answer with: "/404" without its slash is 404.
        const int status = QByteArray(r.target).mid(1).toInt();
        return FakeHttpServer::Response(status, {}, "Error=Reason" + QByteArray::number(status));
    };
    HTTPSocket socket;
    Events ev(socket);
    for (int status : {400, 401, 403, 404, 409, 500, 503}) {
        ev.seen.clear();
        socket.Get(server.Url(QStringLiteral("/%1").arg(status)));
        // Two events make a finished request: the connection, then its outcome.
        ASSERT_TRUE(qvtest::WaitUntil([&] { return ev.seen.size() >= 2; })) << status;
        EXPECT_EQ(ev.seen.last(), QStringLiteral("page:%1").arg(status));
        // Each body names its own status, so a page left over from the previous round could not
        // pass.
        EXPECT_EQ(ev.page, "Error=Reason" + QByteArray::number(status));
    }
}

TEST(TimeOutSocket, RefusedConnectionIsAnErrorOnly) {
    quint16 port = 0;
    {
        // Listening on port 0 finds a free port, and the end of the block closes it again. Nothing
        // listens there afterwards, so the connection is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    TimeOutSocket socket;
    Events ev(socket);
    socket.Get(QStringLiteral("http://127.0.0.1:%1/").arg(port), QString(), 3000);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !ev.seen.isEmpty(); }));
    // Gives a late extra event time to arrive; the error has to stand alone, with no "connected"
    // before it.
    qvtest::Pump(50);
    EXPECT_EQ(ev.seen, QStringList{QStringLiteral("error:22")});
}

TEST(TimeOutSocket, ClosedSocketStaysSilent) {
    FakeHttpServer server;
    server.handler = [](const HttpRequest&) { return QByteArray(); };
    TimeOutSocket socket;
    Events ev(socket);
    socket.Get(server.Url(QStringLiteral("/slow")), QString(), 100);
    // Closed before the event loop has run, so not even "connected" may be reported. The pump then
    // lasts three times the 100 ms limit, so the timeout would have fired if it were still armed.
    socket.ClosePlix();
    qvtest::Pump(300);
    EXPECT_TRUE(ev.seen.isEmpty());
    EXPECT_TRUE(socket.WillBeDestroyed());
}

// Qt's network access can read local files through file URLs, so the scheme has to be refused by
// the socket. No "connected" event comes before the error.
TEST(HTTPSocket, OnlyHttpAndHttpsAreFetched) {
    HTTPSocket socket;
    Events ev(socket);
    socket.Get(QStringLiteral("file:///etc/passwd"));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !ev.seen.isEmpty(); }));
    EXPECT_EQ(ev.seen, QStringList{QStringLiteral("error:101")});
}

TEST(HTTPSocket, OversizedAnswerFails) {
    FakeHttpServer server;
    server.handler = [](const HttpRequest&) { return FakeHttpServer::Response(200, {}, QByteArray(4096, 'x')); };
    HTTPSocket socket;
    // The limit is set before the request, at a quarter of the 4096 bytes sent. The status is 200,
    // so only the size can make this fail.
    socket.SetMaxContentBytes(1024);
    Events ev(socket);
    socket.Get(server.Url(QStringLiteral("/big")));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return ev.seen.size() >= 2; }));
    EXPECT_TRUE(ev.seen.last().startsWith(QLatin1String("error:")));
    // None of the content may reach the caller, not even the part within the limit.
    EXPECT_TRUE(ev.page.isEmpty());
}

// No handler is set, so the server gives its default answer, a 200 with "ok".
TEST(HTTPSocket, PostSendsTheFormEncoded) {
    FakeHttpServer server;
    HTTPSocket socket;
    Events ev(socket);
    socket.SetFormData(
        {{QStringLiteral("code"), QStringLiteral("a b&c")}, {QStringLiteral("id"), QStringLiteral("7")}});
    socket.Post(server.Url(QStringLiteral("/form")));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return ev.seen.contains(QStringLiteral("page:200")); }));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].method, QByteArray("POST"));
    // A blank becomes %20 and not a plus sign, and the "&" inside the value becomes %26, or it
    // would start a new field. The fields keep the order they were given in.
    EXPECT_EQ(server.requests[0].body, QByteArray("code=a%20b%26c&id=7"));
    EXPECT_EQ(server.requests[0].Header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
}

TEST(ProxySettings, OnlyTheHttpProxyIsApplied) {
    // `http` and `https` are what the system would answer for a URL of each scheme. Without a
    // usable HTTP proxy the address is empty and the port 0.
    struct Case {
        const char* name;
        QList<QNetworkProxy> http, https;
        QString address;
        int port;
    } cases[] = {
        {"none", {QNetworkProxy(QNetworkProxy::NoProxy)}, {}, QString(), 0},
        {"http on",
         {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy.lan"), 8080)},
         {},
         QStringLiteral("proxy.lan"),
         8080},
        {"https only",
         {QNetworkProxy(QNetworkProxy::NoProxy)},
         {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("secure.lan"), 3128)},
         QString(),
         0},
        {"socks is not http",
         {QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("s.lan"), 1080)},
         {},
         QString(),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument stands in for the system's proxy lookup and picks its answer by the
        // scheme asked about, so a proxy set for https alone must leave the address empty.
        HTTPSocketPlix socket(nullptr, [&](const QNetworkProxyQuery& q) {
            return q.url().scheme() == QLatin1String("http") ? c.http : c.https;
        });
        EXPECT_EQ(socket.HTTPProxyAddress(), c.address);
        EXPECT_EQ(socket.HTTPProxyPort(), c.port);
    }
    // The settings are read when a socket is made: a change of the system's
    // answer reaches only sockets made afterwards.
    QString answer = QStringLiteral("a");
    // `answer` is captured by reference, so the same source replies differently once the variable
    // changes.
    const ProxySettings::Source system = [&answer](const QNetworkProxyQuery&) {
        return QList<QNetworkProxy>{QNetworkProxy(QNetworkProxy::HttpProxy, answer, 1)};
    };
    HTTPSocketPlix first(nullptr, system);
    answer = QStringLiteral("b");
    HTTPSocketPlix second(nullptr, system);
    // Read only after the change: a socket that asked the system again at this point would say
    // "b".
    EXPECT_EQ(first.HTTPProxyAddress(), QStringLiteral("a"));
    EXPECT_EQ(second.HTTPProxyAddress(), QStringLiteral("b"));
}

} // namespace
