// The FTP client against servers that try to hold it or to slip it replies:
// plain-text replies in front of the TLS hand-over (a python3 peer on
// 127.0.0.1), a data trickle, endless preliminary replies. Limits are set short
// through the socket's settings; each case must end within its deadline.

#include "FtpTestSupport.h"
#include "QvPaths.h"
#include "TestSupport.h"
#include "ftp/FTPSocket.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace ftptest;

namespace {

// tests/peers/ftp_forged_tls.py in one of its modes; Lines() once it ended.
class ForgedTlsPeer {
public:
    explicit ForgedTlsPeer(const char* mode) {
        const Certificates& c = TestCertificates();
        process_.start(qvtest::Python(), {QStringLiteral(QV_TEST_PEERS "/ftp_forged_tls.py"), c.cert(), c.key(),
                                          QString::fromLatin1(mode)});
        if (process_.waitForStarted(qvtest::kHangMs)) {
            port = AnnouncedPort(process_);
        }
    }
    ~ForgedTlsPeer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    QStringList Lines() {
        qvtest::WaitUntil([&] { return process_.state() == QProcess::NotRunning; });
        QStringList lines;
        for (const QByteArray& line : process_.readAllStandardOutput().split('\n')) {
            if (!line.trimmed().isEmpty()) {
                lines << QString::fromLatin1(line.trimmed());
            }
        }
        return lines;
    }
    quint16 port = 0;

private:
    QProcess process_;
};

bool AnyContains(const QStringList& lines, const QString& word) {
    for (const QString& line : lines) {
        if (line.contains(word)) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(FTPLimits, RepliesInFrontOfTheTlsHandOverAreNeverTaken) {
    const Certificates& certs = TestCertificates();
    qvtest::Context trust;
    TrustCa(trust, certs.ca());
    const struct {
        const char* mode;
        bool loggedIn;
        const char* why; // part of the login failure's text
    } cases[] = {
        {"honest", true, ""},
        // The forged "200" sits in the buffer behind the "234".
        {"pair", false, "in the clear"},
        // It arrives once the handshake has begun: the handshake fails.
        {"split", false, "secure connection"},
        // Replies sent ahead of the command they seem to answer.
        {"before-auth", false, "in the clear"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ForgedTlsPeer peer(c.mode);
        ASSERT_NE(peer.port, 0) << "the python3 peer did not start";
        FTPSocket socket;
        socket.ConnectionType(FTPSocket::kTLS);
        socket.TimeoutMilliseconds(5000);
        Recorder rec(socket);
        socket.Login(QStringLiteral("localhost"), peer.port, QStringLiteral("user"), QStringLiteral("pw"));
        ASSERT_TRUE(qvtest::WaitUntil(
            [&] { return rec.Has(QStringLiteral("LoggedIn")) || rec.Has(QStringLiteral("LoginFailed")); }));
        EXPECT_EQ(rec.Has(QStringLiteral("LoggedIn")), c.loggedIn) << rec.events.join(QLatin1Char('|')).toStdString();
        if (!c.loggedIn) {
            ASSERT_TRUE(rec.lastError);
            EXPECT_TRUE(rec.lastError->Message().contains(QLatin1String(c.why)))
                << rec.lastError->Message().toStdString();
            EXPECT_FALSE(socket.IsConnected());
        }
        socket.Disconnect();
        const QStringList lines = peer.Lines();
        SCOPED_TRACE(lines.join(QLatin1Char('|')).toStdString());
        // Nothing ever went ahead of its reply, and nothing but AUTH in the clear.
        EXPECT_FALSE(AnyContains(lines, QStringLiteral("EARLY")));
        EXPECT_EQ(lines.filter(QStringLiteral("CLEAR")), QStringList{QStringLiteral("CLEAR AUTH TLS")});
        if (c.loggedIn) {
            EXPECT_EQ(lines.filter(QStringLiteral("TLS ")).mid(0, 6),
                      (QStringList{QStringLiteral("TLS PBSZ 0"), QStringLiteral("TLS PROT P"),
                                   QStringLiteral("TLS USER user"), QStringLiteral("TLS PASS pw"),
                                   QStringLiteral("TLS PWD"), QStringLiteral("TLS QUIT")}));
        } else {
            EXPECT_FALSE(AnyContains(lines, QStringLiteral("USER")));
            EXPECT_FALSE(AnyContains(lines, QStringLiteral("PASS")));
            EXPECT_FALSE(AnyContains(lines, QStringLiteral("PBSZ")));
        }
    }
}

TEST(FTPLimits, StallingServersEndWithinTheDeadline) {
    // Silence ends an operation after 600 ms; an operation may last 1.5 s plus
    // one second per 1000 bytes. The peer's tricks each come faster than that.
    constexpr int kSilenceMs = 600;
    constexpr int kBaseMs = 1500;
    enum Trick { kTrickle, kRepeated150, kRepeated120, kSteady };
    const struct {
        const char* name;
        Trick trick;
        const char* outcome; // the event that ends it
        const char* why;     // part of the text that goes with it ("" when none)
    } cases[] = {
        // One byte every 200 ms: never silent for long, but far too slow.
        {"trickle", kTrickle, "TimedOut", "too slowly"},
        // "150" every 80 ms and never any data.
        {"repeated 150", kRepeated150, "ProtocolError", "answer later"},
        // A greeting of "120" every 60 ms.
        {"repeated 120", kRepeated120, "LoginFailed", "answer later"},
        // 3000 bytes in 150-byte pieces every 100 ms: longer than the base time,
        // but the deadline grows with the size.
        {"steady", kSteady, "FileComplete", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataPort data;
        ScriptedPeer peer;
        QTimer drip;
        int sent = 0;
        if (c.trick == kRepeated120) {
            peer.greeting = QList<QByteArray>(200, QByteArray("120 Ready soon\r\n"));
        }
        peer.onCommand = [&](QTcpSocket*, const QByteArray& line) {
            const QByteArray size = c.trick == kSteady ? "213 3000\r\n" : "550 no size\r\n";
            if (AnswerTransferSetup(peer, data.server.serverPort(), line, size)) {
                return;
            }
            if (!line.startsWith("RETR")) {
                AnswerLogin(peer, line);
                return;
            }
            peer.Send("150 Opening\r\n");
            QObject::connect(&drip, &QTimer::timeout, &drip, [&] {
                if (c.trick == kRepeated150) {
                    peer.Send("150 Still opening\r\n");
                    return;
                }
                if (data.connections.isEmpty()) {
                    return;
                }
                QTcpSocket* d = data.connections.first();
                if (c.trick == kTrickle) {
                    d->write("x");
                    return;
                }
                d->write(QByteArray(150, 'y'));
                if ((sent += 150) >= 3000) {
                    drip.stop();
                    d->disconnectFromHost();
                    peer.Send("226 Done\r\n");
                }
            });
            drip.start(c.trick == kTrickle ? 200 : c.trick == kRepeated150 ? 80 : 100);
        };
        FTPSocket socket;
        socket.TimeoutMilliseconds(kSilenceMs);
        socket.OperationTimeLimit(kBaseMs, 1000);
        Recorder rec(socket);
        FTPResponsePtr timedOutWith;
        socket.OnTimedOut = [&](const FTPCommandPtr&, const FTPResponsePtr& r) {
            timedOutWith = r;
            rec.events << QStringLiteral("TimedOut");
        };
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("got.bin"));
        QElapsedTimer clock;
        std::optional<qvtest::LoopBeats> loop;
        if (c.trick == kRepeated120) {
            clock.start();
            loop.emplace();
            socket.Login(QStringLiteral("127.0.0.1"), peer.Port(), QStringLiteral("user"), QStringLiteral("pw"));
        } else {
            LogIn(socket, peer, rec);
            clock.start();
            loop.emplace();
            socket.DownloadFile(QStringLiteral("big.bin"), target, true, false);
        }
        ASSERT_TRUE(rec.WaitFor(QLatin1String(c.outcome))) << rec.events.join(QLatin1Char('|')).toStdString();
        const qint64 took = clock.elapsed();
        const qint64 loopMs = loop->Ms();
        if (c.trick == kSteady) {
            EXPECT_GT(took, kBaseMs);
            EXPECT_EQ(ReadFile(target), QByteArray(3000, 'y'));
            continue;
        }
        // Within the deadline, as the event loop counts it (the peer alone
        // would go on for 12 s or for ever).
        EXPECT_LT(loopMs, kBaseMs + 1500) << took << " ms of wall-clock time";
        const FTPResponsePtr why = c.trick == kTrickle ? timedOutWith : rec.lastError;
        ASSERT_TRUE(why);
        EXPECT_TRUE(why->Message().contains(QLatin1String(c.why))) << why->Message().toStdString();
        EXPECT_FALSE(socket.IsConnected());
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(CountReceived(peer, "USER"), c.trick == kRepeated120 ? 0 : 1);
    }
}
