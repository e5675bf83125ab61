// The HTTP layer decoding a compressed answer that explodes in size: the
// decoding goes in slices between which the event loop runs, so the program
// never freezes for longer than a frame or two, and the answer read is whole.
//
// The gap between two turns of the event loop is measured in the main
// thread's processor time: that is the time the program itself kept the loop
// waiting. On a machine running several times more work than it has cores,
// the wall-clock gap also holds the time the scheduler gave to others.

#include "TestSupport.h"
#include "runtime/HTTPSocket.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <ctime>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// `size` zero bytes gzip-compressed, made piece by piece.
QByteArray GzipZeros(qint64 size) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray out;
    char buffer[64 * 1024];
    for (qint64 left = size; left >= 0;) {
        const qint64 piece = qMin<qint64>(left, zeros.size());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        z.avail_in = uInt(piece);
        left -= piece;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
        if (flush == Z_FINISH) {
            break;
        }
    }
    deflateEnd(&z);
    return out;
}

// Answers every request on 127.0.0.1 with the head and the body at once.
class BombServer : public QTcpServer {
public:
    explicit BombServer(const QByteArray& gz) {
        answer_ = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Encoding: gzip\r\nConnection: close\r\n"
                  "Content-Length: " +
                  QByteArray::number(gz.size()) + "\r\n\r\n" + gz;
        listen(QHostAddress::LocalHost);
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/page").arg(serverPort()); }

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* s = new QTcpSocket(this);
        s->setSocketDescriptor(descriptor);
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
            if (s->readAll().contains("\r\n\r\n")) {
                s->write(answer_);
                s->disconnectFromHost();
            }
        });
    }

private:
    QByteArray answer_;
};

// The main thread's processor time in milliseconds.
qint64 ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

TEST(HTTPSocketSlices, DecodingABombLeavesTheEventLoopRunning) {
    constexpr qint64 kMiB = 1024 * 1024;
    const struct {
        const char* name;
        qint64 decoded; // zero bytes inside the gzip body
        bool page;      // under the cap: a whole page arrives
    } cases[] = {
        {"a bomb far past the cap", 256 * kMiB, false},
        {"just under the cap", 30 * kMiB, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BombServer server(GzipZeros(c.decoded));
        HTTPSocket socket;
        socket.SetMaxContentBytes(32 * kMiB);
        QString event;
        QByteArray page;
        socket.OnPageReceived = [&](const QString&, int, const InternetHeaders&, const QByteArray& content) {
            event = QStringLiteral("page");
            page = content;
        };
        socket.OnError = [&](int code) { event = QStringLiteral("error:%1").arg(code); };
        // The longest time between two ticks of a 5 ms timer while the answer is read.
        qint64 lastTick = ThreadMs();
        qint64 longestGap = 0;
        QElapsedTimer sinceTick;
        qint64 longestWallGap = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            const qint64 now = ThreadMs();
            longestGap = qMax(longestGap, now - lastTick);
            lastTick = now;
            longestWallGap = qMax(longestWallGap, sinceTick.restart());
        });
        sinceTick.start();
        tick.start(5);
        socket.Get(server.Url());
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !event.isEmpty(); }));
        tick.stop();
        if (c.page) {
            EXPECT_EQ(event, QStringLiteral("page"));
            EXPECT_EQ(page.size(), c.decoded);
            EXPECT_EQ(page.count('\0'), c.decoded);
        } else {
            EXPECT_TRUE(event.startsWith(QLatin1String("error:"))) << event.toStdString();
        }
        EXPECT_LE(longestGap, qvtest::kTurningLoopMs) << "wall-clock gap " << longestWallGap << " ms";
    }
}
