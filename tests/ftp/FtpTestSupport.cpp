/*
 * Gives FTP socket tests something to talk to and a way to see what happened. A scripted
 * in-process server and a loopback data listener let a test choose every reply, while two wrapper
 * classes run real FTP servers as child processes on temporary folders. The recorder hooks the
 * socket's callbacks and turns them into strings, and tests wait for those strings by prefix.
 * Scripted handlers are chained through a boolean result: a helper answers the lines it knows and
 * returns false for the rest. Set-up problems in the child-process wrappers are reported as test
 * failures, not thrown, so an object can exist without a running server.
 */
#include "FtpTestSupport.h"

#include <csignal>
#include <sys/types.h>

#include "Context.h"
#include "QvPaths.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QTimer>
#include <gtest/gtest.h>

namespace ftptest {

// Until a test replaces onCommand, only the login commands get an answer; other lines are recorded
// but left without a reply. Port 0 makes the system pick a free port.
ScriptedPeer::ScriptedPeer() {
    onCommand = [this](QTcpSocket*, const QByteArray& line) { AnswerLogin(*this, line); };
    server.listen(QHostAddress::LocalHost, 0);
    connect(&server, &QTcpServer::newConnection, this, [this] {
        QTcpSocket* socket = server.nextPendingConnection();
        // One control connection is served at a time. Another that arrives while client is set is
        // reset at once and gets no greeting.
        if (client) {
            socket->abort();
            return;
        }
        client = socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            inbox += socket->readAll();
            qsizetype end;
            // TCP may split or join commands, so inbox keeps the unfinished tail between reads:
            // "USER a\r\nPA" yields "USER a" and leaves "PA". The line is removed and recorded
            // before the handler runs, so the handler already finds it in received.
            while ((end = inbox.indexOf("\r\n")) >= 0) {
                const QByteArray line = inbox.left(end);
                inbox.remove(0, end + 2);
                received << line;
                onCommand(socket, line);
            }
        });
        // Each greeting piece goes out 60 ms after the one before (0, 60, 120), so that a client
        // is likely to see a reply arrive in fragments. With the socket as timer context, pending
        // pieces are dropped if it is destroyed.
        int delay = 0;
        for (const QByteArray& piece : greeting) {
            QTimer::singleShot(delay, socket, [socket, piece] { socket->write(piece); });
            delay += 60;
        }
    });
}

void ScriptedPeer::Send(const QByteArray& bytes) {
    if (client) {
        client->write(bytes);
    }
}

// Accepts any number of connections. The two lists grow together, so from[i] belongs to
// connections[i]; the address is stored at accept time because a socket no longer reports it after
// disconnecting.
DataPort::DataPort() {
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
        connections << server.nextPendingConnection();
        from << connections.last()->peerAddress();
    });
}

// The host must already be in comma form, such as "127,0,0,1". The port is sent as high and low
// byte: 50000 becomes 195,80, since 195 * 256 + 80 = 50000. The listener stays on loopback
// whatever host is announced.
QByteArray DataPort::Pasv(const char* host) const {
    const quint16 p = server.serverPort();
    return QByteArray("227 Entering Passive Mode (") + host + "," + QByteArray::number(p / 256) + "," +
           QByteArray::number(p % 256) + ")\r\n";
}

bool DataPort::WaitConnected() {
    return qvtest::WaitUntil([&] { return !connections.isEmpty(); });
}

// The recorder must already be attached to this socket, or the event never shows up. A failed
// assertion leaves only this function, so the calling test carries on unless it checks for fatal
// failures.
void LogIn(FTPSocket& socket, ScriptedPeer& peer, Recorder& rec) {
    socket.Login(QStringLiteral("127.0.0.1"), peer.Port(), QStringLiteral("user"), QStringLiteral("pw"));
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("LoggedIn"))) << rec.events.join(QLatin1Char('|')).toStdString();
}

int CountReceived(const ScriptedPeer& peer, const QByteArray& prefix) {
    int n = 0;
    for (const QByteArray& line : peer.received) {
        n += line.startsWith(prefix) ? 1 : 0;
    }
    return n;
}

// Sends nothing when it returns false, so a custom handler can call this first and then deal with
// the line itself. QUIT is answered, but the connection stays open.
bool AnswerLogin(ScriptedPeer& peer, const QByteArray& line) {
    if (line.startsWith("USER")) {
        peer.Send("331 Password please\r\n");
    } else if (line.startsWith("PASS")) {
        peer.Send("230 Logged in\r\n");
    } else if (line == "PWD") {
        peer.Send("257 \"/home\" is current\r\n");
    } else if (line == "QUIT") {
        peer.Send("221 Bye\r\n");
    } else {
        return false;
    }
    return true;
}

// The transfer commands themselves, and PASV, are left to the caller. sizeReply is sent as given,
// so it needs its own line ending and may also be an error reply.
bool AnswerTransferSetup(ScriptedPeer& peer, quint16 dataPort, const QByteArray& line, const QByteArray& sizeReply) {
    if (line == "EPSV") {
        peer.Send("229 Entering Extended Passive Mode (|||" + QByteArray::number(dataPort) + "|)\r\n");
    } else if (line.startsWith("TYPE")) {
        peer.Send("200 Type set\r\n");
    } else if (line.startsWith("REST")) {
        peer.Send("350 Restarting\r\n");
    } else if (line.startsWith("SIZE")) {
        peer.Send(sizeReply);
    } else {
        return false;
    }
    return true;
}

// The certificates are made on first use and shared by the whole test process; the static folder
// keeps them on disk until exit. The folder is recorded even when the script fails, so the script
// is run only once.
const Certificates& TestCertificates() {
    static QTemporaryDir dir;
    static Certificates certificates;
    if (certificates.folder.isEmpty()) {
        qvtest::RequireTool(QStringLiteral("openssl"));
        const int rc = qvtest::RunProgram(QStringLiteral("/bin/sh"),
                                          {QStringLiteral(QV_TEST_PEERS "/ftp_make_certs.sh"), dir.path()});
        EXPECT_EQ(rc, 0) << "making the test certificates failed";
        certificates.folder = dir.path();
    }
    return certificates;
}

void TrustCa(qvtest::Context& trust, const QString& caFile) {
    QFile pem(caFile);
    EXPECT_TRUE(pem.open(QIODevice::ReadOnly)) << caFile.toStdString();
    const QByteArray authority = pem.readAll();
    trust.Change([&](AppContext& c) { c.trustedAuthorities = authority; });
}

// Reads the child's standard output until a line such as "PORT 50000" and returns the number,
// skipping other lines. The result is 0 when time runs out or the child ends without announcing a
// port.
quint16 AnnouncedPort(QProcess& process) {
    const QDeadlineTimer deadline(qvtest::kHangMs);
    while (!deadline.hasExpired()) {
        // A child that has exited ends the wait only if no full line is buffered, so output
        // written just before the exit is still examined.
        if (!process.canReadLine() && !process.waitForReadyRead(100) && process.state() != QProcess::Running) {
            break;
        }
        if (!process.canReadLine()) {
            continue;
        }
        const QByteArray line = process.readLine().trimmed();
        if (line.startsWith("PORT ")) {
            return quint16(line.mid(5).toUInt());
        }
    }
    return 0;
}

PyFtpd::PyFtpd(const QStringList& extraArgs, bool tls) {
    const QString python = qvtest::Python();
    // A non-zero result covers both a missing module and an interpreter that cannot be started.
    if (QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib, OpenSSL")}) != 0) {
        ADD_FAILURE() << "python3-pyftpdlib and python3-openssl are needed (scripts/install-deps)";
        return;
    }
    root = dir_.path() + QStringLiteral("/root");
    QDir().mkpath(root);
    QStringList args{QStringLiteral(QV_TEST_PEERS "/ftp_pyftpd.py"), QStringLiteral("--root"), root};
    if (tls) {
        const Certificates& c = TestCertificates();
        args << QStringLiteral("--tls") << c.cert() << c.key();
    }
    args << extraArgs;
    // Standard output carries the port line, so error text is kept apart; it is also read
    // separately for the failure message and the destructor's log.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(python, args);
    if (!process_.waitForStarted(qvtest::kHangMs)) {
        ADD_FAILURE() << "pyftpdlib peer did not start";
        return;
    }
    port = AnnouncedPort(process_);
    if (port == 0) {
        ADD_FAILURE() << "pyftpdlib peer did not listen: " << process_.readAllStandardError().constData();
    }
}

void PyFtpd::Pause(bool paused) {
    // Without a running child the id is 0, and kill with 0 would signal the test's own process
    // group. While stopped, the peer keeps its connections open but answers nothing.
    if (process_.processId() > 0) {
        ::kill(pid_t(process_.processId()), paused ? SIGSTOP : SIGCONT);
    }
}

// Ends the peer without letting it clean up, and works even while it is paused.
void PyFtpd::Kill() {
    process_.kill();
    process_.waitForFinished(qvtest::kHangMs);
}

// Sends SIGTERM, which the peer can handle. A paused peer does not act on it until it is resumed.
void PyFtpd::Terminate() {
    process_.terminate();
    process_.waitForFinished(qvtest::kHangMs);
}

void PyFtpd::CloseAll() {
    // The peer closes every connection once its standard input ends.
    process_.closeWriteChannel();
    process_.waitForFinished(qvtest::kHangMs);
}

PyFtpd::~PyFtpd() {
    process_.kill();
    process_.waitForFinished(5000);
    // Read after the process has ended, so the log includes its last output.
    if (qEnvironmentVariableIsSet("QV_FTP_PEER_LOG")) {
        fprintf(stderr, "%s", process_.readAllStandardError().constData());
    }
}

Vsftpd::Vsftpd() {
    if (!QFile::exists(QStringLiteral("/usr/sbin/vsftpd"))) {
        ADD_FAILURE() << "vsftpd is needed (scripts/install-deps)";
        return;
    }
    const Certificates& c = TestCertificates();
    root = dir_.path() + QStringLiteral("/root");
    QDir().mkpath(root);
    log = dir_.path() + QStringLiteral("/work/vsftpd.log");
    QDir().mkpath(dir_.path() + QStringLiteral("/work"));
    // A free port: bind, read it, release.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port = probe.serverPort();
    probe.close();
    process_.start(QStringLiteral("/bin/sh"), {QStringLiteral(QV_TEST_PEERS "/ftp_vsftpd.sh"), root,
                                               QString::number(port), c.cert(), c.key(), log});
    if (!process_.waitForStarted(qvtest::kHangMs)) {
        ADD_FAILURE() << "vsftpd did not start";
        return;
    }
    const QDeadlineTimer deadline(qvtest::kHangMs);
    // The port is passed in, not announced, so readiness is tested by connecting. A refused
    // connection returns quickly, which is why each round also pumps for 50 ms. The loop stops
    // early if the child exits.
    while (!deadline.hasExpired()) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (s.waitForConnected(100)) {
            ok = true;
            break;
        }
        if (process_.state() != QProcess::Running) {
            break;
        }
        qvtest::Pump(50);
    }
    if (!ok) {
        ADD_FAILURE() << "vsftpd did not listen: " << process_.readAllStandardError().constData()
                      << process_.readAllStandardOutput().constData();
    }
}

Vsftpd::~Vsftpd() {
    process_.kill();
    process_.waitForFinished(5000);
}

// Replaces the handlers set here on the socket, so one recorder serves one socket. The handlers
// capture this, so the recorder must stay in place for as long as the socket may call them.
Recorder::Recorder(FTPSocket& s) {
    s.OnTCPError = [this](int code) { events << QStringLiteral("TCPError:%1").arg(code); };
    s.OnProtocolError = [this](const FTPResponsePtr& r) {
        lastError = r;
        events << QStringLiteral("ProtocolError:") + (r ? r->Text() : QString());
    };
    s.OnOperationCompleted = [this](const FTPObjectPtr&) { events << QStringLiteral("OperationCompleted"); };
    s.OnLoggedIn = [this] { events << QStringLiteral("LoggedIn"); };
    s.OnLoginFailed = [this](const FTPResponsePtr& r) {
        lastError = r;
        events << QStringLiteral("LoginFailed:") + (r ? r->Text() : QString());
    };
    // Progress goes to its own list, so Has and WaitFor do not see it.
    s.OnProgressChange = [this](const QString& task, const QString& message) {
        progress << task + QStringLiteral("|") + message;
    };
    s.OnTimedOut = [this](const FTPCommandPtr& c, const FTPResponsePtr&) {
        events << QStringLiteral("TimedOut:") + (c ? c->Text() : QString());
    };
    // A binary download of a.txt gives "FileComplete:a.txt:down:I". Only the bytes of the latest
    // file are kept.
    s.OnFileComplete = [this](const QString& remote, const QString&, const QByteArray& d, bool, bool text, bool up,
                              bool) {
        data = d;
        events << QStringLiteral("FileComplete:%1:%2:%3").arg(remote).arg(up ? "up" : "down").arg(text ? "A" : "I");
    };
    s.OnAbortSuccess = [this] { events << QStringLiteral("AbortSuccess"); };
    s.OnCustomSuccess = [this](const FTPCommandPtr& c, const FTPResponsePtr& r) {
        events << QStringLiteral("CustomSuccess:") + c->Text() + QStringLiteral("=") + QString::number(r->Code());
    };
    s.OnChangedDirectory = [this](const QString& p, bool parent) {
        events << QStringLiteral("ChangedDirectory:%1:%2").arg(p).arg(parent);
    };
    s.OnGotDirectory = [this](const QString& p) { events << QStringLiteral("GotDirectory:") + p; };
    // A null listing is recorded as -1, which sets it apart from an empty one with 0.
    s.OnListReceived = [this](const FTPListingPtr& l, bool) {
        listing = l;
        events << QStringLiteral("ListReceived:%1").arg(l ? l->Count() : -1);
    };
    s.OnDirectoryCreated = [this](const QString& p) { events << QStringLiteral("DirectoryCreated:") + p; };
    s.OnRenameSuccess = [this](const QString& a, const QString& b) {
        events << QStringLiteral("RenameSuccess:%1>%2").arg(a, b);
    };
    s.OnDeleteSuccess = [this](const QString& p, bool dir) {
        events << QStringLiteral("DeleteSuccess:%1:%2").arg(p).arg(dir);
    };
    s.OnDirectoryComplete = [this](const QString& remote, const QString&, bool, bool, bool up) {
        events << QStringLiteral("DirectoryComplete:%1:%2").arg(remote).arg(up ? "up" : "down");
    };
    s.OnQueueCompleted = [this](const FTPQueuePtr&) { events << QStringLiteral("QueueCompleted"); };
    s.OnPermissionsChanged = [this](const QString& p, const QString& perms) {
        events << QStringLiteral("PermissionsChanged:%1:%2").arg(p, perms);
    };
}

bool Recorder::Has(const QString& prefix) const {
    for (const QString& e : events) {
        if (e.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

// Earlier events count too: if the prefix has already been recorded, this returns without waiting
// for a new one.
bool Recorder::WaitFor(const QString& prefix, int ms) {
    return qvtest::WaitUntil([&] { return Has(prefix); }, ms);
}

// The fixed seed gives the same bytes on every run. CR is placed at multiples of 97 and LF at
// other multiples of 89, so index 0 is CR, 89 is LF and 97 is CR. Any line-ending conversion
// during a transfer would therefore change the data.
QByteArray BinaryBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = i % 97 == 0 ? '\r' : i % 89 == 0 ? '\n' : char(x & 0xff);
    }
    return bytes;
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parent folder must exist. The file is closed when f goes out of scope, so its contents are
// flushed by the time the caller continues.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

} // namespace ftptest
