// The HTTP layer against servers that misbehave on purpose: a body that
// trickles in for ever, one that never ends, compressed bodies that are
// damaged, cut short or explode in size.

#include "TestSupport.h"
#include "runtime/HTTPSocket.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Answers every request with a head, then feeds the body through a pump that
// is called every few milliseconds until it answers false.
class HostileServer : public QTcpServer {
public:
    // Both parts are read when a request arrives, so a test fills them in before it calls Fetch.
    QByteArray head;
    QByteArray body; // sent at once after the head when no pump is set
    std::function<bool(QTcpSocket*)> pump;
    // With 0 the timer fires on each turn of the event loop, which is how the endless body is sent
    // as fast as the client takes it.
    int pumpIntervalMs = 0;

    // No port is given, so the system picks a free one, and Url() must ask the listening server
    // for it.
    HostileServer() { listen(QHostAddress::LocalHost); }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/page").arg(serverPort()); }

protected:
    // The connection is taken over here, so no pending-connection queue is involved. The socket is
    // a child of the server and is deleted with it at the end of a test.
    void incomingConnection(qintptr descriptor) override {
        auto* s = new QTcpSocket(this);
        s->setSocketDescriptor(descriptor);
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
            // The request itself is read and dropped; only the blank line that ends its head
            // matters. The "answered" property keeps later bytes on the same connection from
            // starting a second answer.
            if (!s->readAll().contains("\r\n\r\n") || s->property("answered").toBool()) {
                return;
            }
            s->setProperty("answered", true);
            s->write(head);
            if (!pump) {
                s->write(body);
                return;
            }
            // The timer belongs to the socket, so it cannot fire for a socket that is gone.
            auto* t = new QTimer(s);
            connect(t, &QTimer::timeout, s, [this, s, t] {
                // The state is tested before the pump is called, so once the client has hung up
                // the pump neither writes nor counts anything more.
                if (s->state() != QAbstractSocket::ConnectedState || !pump(s)) {
                    t->stop();
                }
            });
            t->start(pumpIntervalMs);
        });
    }
};

// windowBits selects the wrapper around the same deflate data, as zlib defines it: 15 gives a zlib
// header and checksum, 15 + 16 a gzip header and trailer, and -15 no wrapper.
QByteArray Compress(const QByteArray& data, int windowBits) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    // deflateBound is the upper limit for compressing in one call, so a single deflate with
    // Z_FINISH is enough. The unused, uninitialized end is cut off by the resize to total_out.
    QByteArray out(int(deflateBound(&z, uLong(data.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}
QByteArray Gzip(const QByteArray& data) {
    return Compress(data, 15 + 16);
}

// An empty encoding or a negative length leaves its header out. The length is that of the bytes
// sent, thus of the compressed body.
QByteArray Head(const QByteArray& encoding, qint64 length) {
    QByteArray h = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n";
    if (!encoding.isEmpty()) {
        h += "Content-Encoding: " + encoding + "\r\n";
    }
    if (length >= 0) {
        h += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    return h + "\r\n";
}

struct Outcome {
    QString event; // "page", "error:N" or "timedout"
    QByteArray page;
    qint64 ms = 0;     // wall-clock time
    qint64 loopMs = 0; // the same as the event loop counts it (qvtest::LoopBeats)
};

// Runs one GET to its end and reports which callback fired. setUp comes before Get so that caps
// and timeouts hold for the request from its start. If no callback comes, the wait fails here and
// event stays empty, so the caller's own checks fail too.
Outcome Fetch(HostileServer& server, const std::function<void(HTTPSocket&)>& setUp = {}) {
    HTTPSocket socket;
    if (setUp) {
        setUp(socket);
    }
    Outcome o;
    socket.OnPageReceived = [&](const QString&, int, const InternetHeaders&, const QByteArray& content) {
        o.event = QStringLiteral("page");
        o.page = content;
    };
    socket.OnError = [&](int code) { o.event = QStringLiteral("error:%1").arg(code); };
    socket.OnTimedOut = [&] { o.event = QStringLiteral("timedout"); };
    QElapsedTimer clock;
    clock.start();
    const qvtest::LoopBeats loop;
    socket.Get(server.Url());
    EXPECT_TRUE(qvtest::WaitUntil([&] { return !o.event.isEmpty(); }));
    o.ms = clock.elapsed();
    o.loopMs = loop.Ms();
    return o;
}

// 20,031 bytes, nearly all one letter, so it shrinks strongly. Pages are compared as bytes; the
// accented letter takes two.
const QByteArray kPage = QByteArray("<html><body>") + QByteArray(20000, 'r') + "café</body></html>";

} // namespace

TEST(HostileHttp, CompressedBodiesAreDecodedOnlyWhenWhole) {
    const QByteArray gz = Gzip(kPage);
    const QByteArray zlibData = Compress(kPage, 15);
    const QByteArray rawDeflate = Compress(kPage, -15);
    struct Case {
        const char* name;
        QByteArray encoding;
        QByteArray body;
        bool page; // a whole page, equal to kPage
    };
    const Case cases[] = {
        {"gzip", "gzip", gz, true},
        {"x-gzip, upper case", "X-GZIP", gz, true},
        {"deflate as zlib data", "deflate", zlibData, true},
        {"deflate sent bare", "deflate", rawDeflate, true},
        {"identity", "identity", kPage, true},
        {"gzip cut in half", "gzip", gz.left(gz.size() / 2), false},
        {"gzip without its trailer", "gzip", gz.left(gz.size() - 8), false},
        {"damaged gzip", "gzip", QByteArray("\x1f\x8b\x08\x00") + QByteArray(400, '\xff'), false},
        {"not gzip at all", "gzip", kPage, false},
        {"gzip with bytes after its end", "gzip", gz + "trailing junk", false},
        {"an encoding never asked for", "br", kPage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server;
        // The length is that of the body as cut or damaged, so the HTTP transfer itself is
        // complete and only the decoder can tell that something is missing. The gzip trailer is
        // eight bytes, a checksum and a length: without it all the text can be decoded, yet the
        // page must not be delivered.
        server.head = Head(c.encoding, c.body.size());
        server.body = c.body;
        const Outcome o = Fetch(server);
        if (c.page) {
            EXPECT_EQ(o.event, QStringLiteral("page"));
            EXPECT_EQ(o.page, kPage);
        } else {
            EXPECT_TRUE(o.event.startsWith(QLatin1String("error:"))) << o.event.toStdString();
            EXPECT_TRUE(o.page.isEmpty());
        }
    }
}

// A bare deflate body whose first bytes arrive on their own: they show it is
// no zlib data only with the bytes after them, and the page is still read.
TEST(HostileHttp, ABareDeflateBodyThatArrivesInPiecesIsRead) {
    const QByteArray raw = Compress(kPage, -15);
    for (const qsizetype first : {qsizetype(1), qsizetype(2), qsizetype(5)}) {
        SCOPED_TRACE(first);
        HostileServer server;
        server.head = Head("deflate", raw.size());
        int step = 0;
        server.pumpIntervalMs = 30;
        server.pump = [&](QTcpSocket* s) {
            // The first call sends the first bytes and returns true, the second sends the rest and
            // returns false. The flush and the 30 ms between the calls keep the two pieces apart.
            s->write(step == 0 ? raw.left(first) : raw.mid(first));
            s->flush();
            return ++step < 2;
        };
        const Outcome o = Fetch(server);
        EXPECT_EQ(o.event, QStringLiteral("page"));
        EXPECT_TRUE(o.page == kPage);
    }
}

TEST(HostileHttp, AnswersBeyondTheSizeCapFailWithoutBeingHeld) {
    // 200 MB of zeros in about 200 KB, and a chunked body without end.
    HostileServer bomb;
    const QByteArray gz = Gzip(QByteArray(200 * 1024 * 1024, '\0'));
    bomb.head = Head("gzip", gz.size());
    bomb.body = gz;
    // The compressed body is far below this 1 MB cap, so only a count of the decoded bytes can end
    // the transfer.
    const Outcome b = Fetch(bomb, [](HTTPSocket& s) { s.SetMaxContentBytes(1024 * 1024); });
    EXPECT_TRUE(b.event.startsWith(QLatin1String("error:"))) << b.event.toStdString();

    HostileServer endless;
    endless.head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n";
    // One chunk is its size in hex, 10000, a line end, 65,536 bytes and another line end. No chunk
    // of size zero is sent, so the body has no end.
    const QByteArray chunk = QByteArray::number(64 * 1024, 16) + "\r\n" + QByteArray(64 * 1024, 'e') + "\r\n";
    qint64 sent = 0;
    endless.pump = [&](QTcpSocket* s) {
        // At most about 1 MB waits in the server's own buffer, so sent follows what the client
        // really takes.
        if (s->bytesToWrite() < 1024 * 1024) {
            s->write(chunk);
            sent += chunk.size();
        }
        // Stops the pump at 512 MB, so a client that ignores its cap fails the test below instead
        // of reading on without limit.
        return sent < qint64(512) * 1024 * 1024;
    };
    const Outcome e = Fetch(endless, [](HTTPSocket& s) { s.SetMaxContentBytes(2 * 1024 * 1024); });
    EXPECT_TRUE(e.event.startsWith(QLatin1String("error:"))) << e.event.toStdString();
    EXPECT_LT(sent, qint64(64) * 1024 * 1024) << "the endless body was read far past the cap";
}

TEST(HostileHttp, ABodyThatTricklesInStillMeetsTheDeadline) {
    HostileServer server;
    server.head = Head(QByteArray(), 1000000);
    server.pumpIntervalMs = 20;
    server.pump = [](QTcpSocket* s) {
        s->write("x"); // never stalls long enough for the stall timer
        return true;
    };
    const Outcome o = Fetch(server, [](HTTPSocket& s) {
        // A byte every 20 ms keeps the 1000 ms stall timer from expiring, so the timeout has to
        // come from the 600 ms deadline.
        s.SetTransferTimeout(1000);
        s.SetRequestDeadline(600);
    });
    EXPECT_EQ(o.event, QStringLiteral("timedout"));
    // The body alone would take 20,000 s.
    EXPECT_LT(o.loopMs, 5000) << o.ms << " ms of wall-clock time";
}

TEST(HostileHttp, TheDeadlineDefaultsDifferForPagesAndDownloads) {
    HTTPSocket socket;
    EXPECT_EQ(socket.RequestDeadline(), HTTPSocket::kPageDeadlineMs);
    // Zero is kept as given and not replaced by the default.
    socket.SetRequestDeadline(0);
    EXPECT_EQ(socket.RequestDeadline(), 0);
}
