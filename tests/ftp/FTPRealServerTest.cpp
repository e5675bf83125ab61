// Logins and uploads against real servers on 127.0.0.1: pyftpdlib (plain and
// explicit TLS with a throwaway CA) and vsftpd (TLS forced on the data
// connections, with session reuse).

#include "FtpTestSupport.h"
#include "TestSupport.h"
#include "ftp/FTPSocket.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ftptest;

namespace {

// Starts a login and waits until the recorder has seen one of its three possible outcomes. A wait
// that runs out and a failed login both return false, so callers that need the reason must read it
// from the recorder. The recorder has to be attached to the socket before this call, because the
// outcome is visible only through its events.
bool LoginTo(FTPSocket& socket, Recorder& rec, quint16 port, const QString& host = QStringLiteral("127.0.0.1"),
             const QString& password = QStringLiteral("secret")) {
    socket.Login(host, port, QStringLiteral("user"), password);
    const bool ok = qvtest::WaitUntil([&] {
                        return rec.Has(QStringLiteral("LoggedIn")) || rec.Has(QStringLiteral("LoginFailed")) ||
                               rec.Has(QStringLiteral("TCPError"));
                    }) &&
                    rec.Has(QStringLiteral("LoggedIn"));
    // The events are dropped only after success. If the login's OperationCompleted stayed in the
    // list, the next wait for that event would be met at once, before the upload had run. After a
    // failure the list is kept, so that the caller can print it.
    if (ok) {
        rec.events.clear(); // the login's own OperationCompleted
    }
    return ok;
}

} // namespace

TEST(FTPPyftpd, LoginsPlainAndSecure) {
    const Certificates& certs = TestCertificates();
    qvtest::Context trust;
    TrustCa(trust, certs.ca());
    const struct {
        const char* what;
        bool tls;
        const char* host;
        const char* password;
        // Picks the CA trusted while the row runs: "ca" stands for the servers' own, any other
        // text for the second one.
        const char* trusted;
        bool loggedIn;
        // Text that the error must contain, compared without regard to case. Rows that log in
        // leave it empty, and it is not looked at for them.
        const char* failureHas;
    } cases[] = {
        {"plain", false, "127.0.0.1", "secret", "ca", true, ""},
        {"plain, wrong password", false, "127.0.0.1", "wrong", "ca", false, "530"},
        {"TLS, trusted CA", true, "localhost", "secret", "ca", true, ""},
        {"TLS, certificate from another CA", true, "localhost", "secret", "other", false, "certificate"},
        {"TLS, host name not in the certificate", true, "127.0.0.1", "secret", "ca", false, "certificate"},
        {"TLS, wrong password", true, "localhost", "wrong", "ca", false, "530"},
    };
    // One server of each kind serves all the cases.
    PyFtpd plainServer;
    PyFtpd tlsServer({}, true);
    // Without a port every row would fail for the same dull reason, so the test stops here.
    ASSERT_NE(plainServer.port, 0);
    ASSERT_NE(tlsServer.port, 0);
    for (const auto& c : cases) {
        const PyFtpd& server = c.tls ? tlsServer : plainServer;
        // The trusted CA lives in a context shared by all rows, so each row sets it again.
        // Otherwise the row after "certificate from another CA" would still trust the wrong CA and
        // be refused for that instead of its host name, and the last row would never get as far as
        // the password's 530.
        TrustCa(trust, QString::fromUtf8(c.trusted) == QLatin1String("ca") ? certs.ca() : certs.otherCa());
        FTPSocket socket;
        socket.ConnectionType(c.tls ? FTPSocket::kTLS : FTPSocket::kPlain);
        Recorder rec(socket);
        const bool ok = LoginTo(socket, rec, server.port, QString::fromUtf8(c.host), QString::fromUtf8(c.password));
        EXPECT_EQ(ok, c.loggedIn) << c.what << ": " << rec.events.join(QLatin1Char('|')).toStdString();
        if (!c.loggedIn) {
            // LoginTo also returns false on a TCPError or a timeout. Asking for LoginFailed makes
            // sure that the refusal took the login's own path.
            EXPECT_TRUE(rec.Has(QStringLiteral("LoginFailed"))) << c.what;
            // The next check dereferences the error, so a missing one has to end the test.
            ASSERT_TRUE(rec.lastError) << c.what;
            EXPECT_TRUE(rec.lastError->Text().contains(QString::fromUtf8(c.failureHas), Qt::CaseInsensitive))
                << c.what << ": " << rec.lastError->Text().toStdString();
            // A wrong password is refused on a control connection that is already up, so this also
            // checks that the client closes it after a failed login.
            EXPECT_FALSE(socket.IsConnected()) << c.what;
        } else {
            EXPECT_EQ(socket.CurrentDirectory(), QStringLiteral("/")) << c.what;
        }
    }
    TrustCa(trust, certs.ca());
}

// Sends the same 250000 bytes in the four combinations of plain or TLS with passive or active data
// connections. Two servers serve two rows each, so every row must start without the file that the
// row before it left behind.
TEST(FTPPyftpd, BinaryUploadIsByteIdenticalPassiveActiveAndSecure) {
    const Certificates& certs = TestCertificates();
    qvtest::Context trust;
    TrustCa(trust, certs.ca());
    QTemporaryDir local;
    const QString source = local.filePath(QStringLiteral("report.pdf"));
    WriteFile(source, BinaryBytes(250000));
    const struct {
        const char* what;
        bool tls;
        bool passive;
    } cases[] = {{"plain passive", false, true},
                 {"plain active", false, false},
                 {"TLS passive", true, true},
                 {"TLS active", true, false}};
    PyFtpd plainServer;
    PyFtpd tlsServer({}, true);
    for (const auto& c : cases) {
        const PyFtpd& server = c.tls ? tlsServer : plainServer;
        // Without this, "plain active" would find the copy stored by "plain passive", and the
        // comparison would succeed even if nothing had been sent.
        QFile::remove(server.root + QStringLiteral("/www/report.pdf"));
        FTPSocket socket;
        socket.ConnectionType(c.tls ? FTPSocket::kTLS : FTPSocket::kPlain);
        socket.UsePassive(c.passive);
        Recorder rec(socket);
        // Each progress call overwrites this, so after the upload it holds the last count
        // reported, which must equal the full size.
        double lastDone = 0;
        socket.OnTransferProgress = [&](double done, double, double) { lastDone = done; };
        ASSERT_TRUE(
            LoginTo(socket, rec, server.port, c.tls ? QStringLiteral("localhost") : QStringLiteral("127.0.0.1")))
            << c.what << rec.events.join(QLatin1Char('|')).toStdString();
        // The first row on each server creates the folder. For the second row it exists already,
        // mkdir returns false, and that result is ignored on purpose.
        QDir(server.root).mkdir(QStringLiteral("www"));
        socket.UploadFile(source, QStringLiteral("/www/report.pdf"), false, false);
        ASSERT_TRUE(rec.WaitFor(QStringLiteral("OperationCompleted"))) << c.what;
        EXPECT_TRUE(rec.Has(QStringLiteral("FileComplete:/www/report.pdf:up:I")))
            << c.what << ": " << rec.events.join(QLatin1Char('|')).toStdString();
        const QString stored = server.root + QStringLiteral("/www/report.pdf");
        EXPECT_EQ(QFileInfo(stored).size(), 250000) << c.what;
        // cmp exits with 0 only when the two files are the same byte for byte.
        EXPECT_EQ(qvtest::RunProgram(QStringLiteral("cmp"), {source, stored}), 0) << c.what;
        EXPECT_EQ(lastDone, 250000) << c.what;
        EXPECT_EQ(socket.CurrentDirectory(), QStringLiteral("/")) << c.what << ": changed back";
    }
}

TEST(FTPPyftpd, TextUploadsSendNetworkLineEnds) {
    PyFtpd server;
    FTPSocket socket;
    // With four bytes to a chunk the text splits as "abc CR", "LF def", "CR g LF h" and so on. A
    // converter that looked at each chunk alone would turn the first CR LF pair into two line
    // ends.
    socket.BufferSize(4); // chunks end between CR and LF
    Recorder rec(socket);
    ASSERT_TRUE(LoginTo(socket, rec, server.port));
    // Holds all the forms a line end can take: CR LF, a lone CR, a lone LF, and two CR LF in a row
    // for an empty line. Each has to arrive as exactly one line end.
    const QByteArray text = "abc\r\ndef\rg\nh\r\n\r\nlast";
    socket.UploadData(text, QStringLiteral("notes.txt"), true, true);
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("OperationCompleted")));
    EXPECT_TRUE(rec.Has(QStringLiteral("FileComplete:notes.txt:up:A")));
    // pyftpdlib stores ASCII uploads with the platform's LF line ends.
    EXPECT_EQ(ReadFile(server.root + QStringLiteral("/notes.txt")), QByteArray("abc\ndef\ng\nh\n\nlast"));

    // With custom mode off, data from memory goes binary whatever the flag says.
    rec.events.clear();
    socket.UploadData(text, QStringLiteral("raw.txt"), false, true);
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("OperationCompleted")));
    EXPECT_EQ(ReadFile(server.root + QStringLiteral("/raw.txt")), text);
}

// Both parts compare the whole stored file, not just its size. Sending the file from its start
// onto the existing part would leave 50000 + 120000 bytes in the first case, and resuming at a
// wrong offset would leave a gap or an overlap.
TEST(FTPPyftpd, ResumedUploadsAppendOrRestart) {
    QTemporaryDir local;
    const QByteArray whole = BinaryBytes(120000);
    const QString source = local.filePath(QStringLiteral("data.bin"));
    WriteFile(source, whole);
    // APPE: the server holds the first part; only the rest is sent.
    {
        PyFtpd server;
        WriteFile(server.root + QStringLiteral("/data.bin"), whole.left(50000));
        FTPSocket socket;
        Recorder rec(socket);
        ASSERT_TRUE(LoginTo(socket, rec, server.port));
        socket.ResumeUpload(source, QStringLiteral("/data.bin"), false, false);
        ASSERT_TRUE(rec.WaitFor(QStringLiteral("OperationCompleted")));
        EXPECT_TRUE(rec.Has(QStringLiteral("FileComplete:/data.bin:up:I")))
            << rec.events.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ReadFile(server.root + QStringLiteral("/data.bin")), whole);
    }
    // A user who may not append: the upload goes on through SIZE, REST and STOR.
    {
        // The server is started with an extra argument that takes the append right away, so the
        // client's first choice is refused and it has to carry on at byte 70000 by the other
        // route.
        PyFtpd server({QStringLiteral("--no-append")});
        WriteFile(server.root + QStringLiteral("/data.bin"), whole.left(70000));
        FTPSocket socket;
        Recorder rec(socket);
        ASSERT_TRUE(LoginTo(socket, rec, server.port));
        socket.ResumeUpload(source, QStringLiteral("data.bin"), true, false);
        ASSERT_TRUE(rec.WaitFor(QStringLiteral("OperationCompleted")));
        EXPECT_TRUE(rec.Has(QStringLiteral("FileComplete:data.bin:up:I")))
            << rec.events.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ReadFile(server.root + QStringLiteral("/data.bin")), whole);
    }
}

TEST(FTPPyftpd, UploadIntoAMissingFolderFailsWithTheServersReply) {
    PyFtpd server;
    QTemporaryDir local;
    const QString source = local.filePath(QStringLiteral("a.pdf"));
    WriteFile(source, "pdf");
    FTPSocket socket;
    Recorder rec(socket);
    ASSERT_TRUE(LoginTo(socket, rec, server.port));
    socket.UploadFile(source, QStringLiteral("/nowhere/a.pdf"), false, false);
    // OperationCompleted also follows a failed operation, so waiting for it says nothing about
    // success. The two checks below tell the outcomes apart.
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("OperationCompleted")));
    // The recorder matches on a shortened event text, so "5" accepts any reply code of the 5xx
    // class, the permanent refusals.
    EXPECT_TRUE(rec.Has(QStringLiteral("ProtocolError:5"))) << rec.events.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(rec.Has(QStringLiteral("FileComplete")));
}

TEST(FTPVsftpd, ProtectedUploadWithSessionReuse) {
    const Certificates& certs = TestCertificates();
    qvtest::Context trust;
    TrustCa(trust, certs.ca());
    Vsftpd server;
    ASSERT_TRUE(server.ok);
    QTemporaryDir local;
    const QString source = local.filePath(QStringLiteral("report.pdf"));
    // A marker that would show in the clear if the data were not encrypted.
    QByteArray content = BinaryBytes(200000);
    const QByteArray marker = "QUORVANE-CLEAR-TEXT-MARKER";
    // Overwrites as many bytes as it inserts, so the content stays at 200000 bytes, the size that
    // the listing is checked against later.
    content.replace(1000, marker.size(), marker);
    WriteFile(source, content);

    FTPSocket socket;
    socket.ConnectionType(FTPSocket::kTLS);
    Recorder rec(socket);
    // LoginTo would send its fixed user name and password, so the login, the wait and the clearing
    // of events are written out here.
    socket.Login(QStringLiteral("localhost"), server.port, QString(), QString());
    ASSERT_TRUE(qvtest::WaitUntil([&] {
        return rec.Has(QStringLiteral("LoggedIn")) || rec.Has(QStringLiteral("LoginFailed")) ||
               rec.Has(QStringLiteral("TCPError"));
    }));
    ASSERT_TRUE(rec.Has(QStringLiteral("LoggedIn"))) << rec.events.join(QLatin1Char('|')).toStdString();
    rec.events.clear();
    socket.UploadFile(source, QStringLiteral("/up/report.pdf"), false, false);
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("OperationCompleted")));
    EXPECT_TRUE(rec.Has(QStringLiteral("FileComplete:/up/report.pdf:up:I")))
        << rec.events.join(QLatin1Char('|')).toStdString() << "\n"
        << ReadFile(server.log).right(3000).constData();
    EXPECT_EQ(ReadFile(server.root + QStringLiteral("/up/report.pdf")), content);
    // vsftpd refuses clear data connections here; its log shows the data
    // connection's TLS handshake and never the file's bytes.
    const QByteArray log = ReadFile(server.log);
    // PROT P is the command that asks for private, that is encrypted, data connections.
    EXPECT_TRUE(log.contains("PROT P")) << log.right(2000).constData();
    EXPECT_FALSE(log.contains(marker));

    // The listing and a download come over protected connections too.
    rec.events.clear();
    socket.ListFiles(QStringLiteral("/up"), false);
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("OperationCompleted"))) << ReadFile(server.log).right(1500).constData();
    ASSERT_TRUE(rec.listing) << rec.events.join(QLatin1Char('|')).toStdString();
    // The next lines take item 0, so any other count must stop the test.
    ASSERT_EQ(rec.listing->Count(), 1);
    EXPECT_EQ(rec.listing->Item(0)->Path(), QStringLiteral("/up/report.pdf"));
    EXPECT_EQ(rec.listing->Item(0)->Size(), 200000);
    rec.events.clear();
    const QString back = local.filePath(QStringLiteral("back.pdf"));
    socket.DownloadFile(QStringLiteral("/up/report.pdf"), back, false, false);
    ASSERT_TRUE(rec.WaitFor(QStringLiteral("OperationCompleted")));
    EXPECT_EQ(ReadFile(back), content);
}
