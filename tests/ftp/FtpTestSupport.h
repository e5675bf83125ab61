#pragma once
// Peers and helpers of the FTP client's tests: a scripted in-process server,
// the real pyftpdlib and vsftpd servers started from tests/peers, a throwaway
// certificate authority, and a recorder of the socket's events.

#include "Context.h"
#include "TestSupport.h"
#include "ftp/FTPSocket.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace ftptest {

struct Recorder;

// An FTP server on 127.0.0.1 that answers each command line with what the test
// scripts. Commands arrive without their CR LF and are kept in `received`.
class ScriptedPeer : public QObject {
public:
    ScriptedPeer();
    quint16 Port() const { return server.serverPort(); }
    // The greeting, written in the given pieces (with a short pause between).
    QList<QByteArray> greeting{QByteArray("220 Scripted peer ready\r\n")};
    // Answers one command; the default gives the replies of a simple login.
    std::function<void(QTcpSocket*, const QByteArray&)> onCommand;
    QList<QByteArray> received;
    QTcpSocket* client = nullptr;
    // Writes bytes to the client.
    void Send(const QByteArray& bytes);

private:
    QTcpServer server;
    QByteArray inbox;
};

// A data port for the scripted peer: accepts connections and remembers them.
struct DataPort {
    QTcpServer server;
    QList<QTcpSocket*> connections;
    QList<QHostAddress> from;
    DataPort();
    QByteArray Pasv(const char* host = "127,0,0,1") const;
    bool WaitConnected();
};

// Logs a socket in against the scripted peer; answers the login itself.
void LogIn(FTPSocket& socket, ScriptedPeer& peer, Recorder& rec);
// How many commands the peer received that start with the prefix.
int CountReceived(const ScriptedPeer& peer, const QByteArray& prefix);

// A standard login dialogue for the scripted peer: 331 to USER, 230 to PASS,
// 257 "/home" to PWD; everything else gets `otherwise`.
bool AnswerLogin(ScriptedPeer& peer, const QByteArray& line);

// The commands that prepare a transfer: "EPSV" gets the data port, "TYPE"
// and "REST" are accepted, "SIZE" gets `sizeReply`. Answers whether the line
// was one of them.
bool AnswerTransferSetup(ScriptedPeer& peer, quint16 dataPort, const QByteArray& line,
                         const QByteArray& sizeReply = "550 No size\r\n");

// The throwaway certificate authority and server certificate (made once).
struct Certificates {
    QString folder;
    QString ca() const { return folder + QStringLiteral("/ca.pem"); }
    QString otherCa() const { return folder + QStringLiteral("/other-ca.pem"); }
    QString cert() const { return folder + QStringLiteral("/server.pem"); }
    QString key() const { return folder + QStringLiteral("/server.key"); }
};
const Certificates& TestCertificates();
// Trusts the given CA file in every FTPSocket while `trust`, the test's own
// context, is in use (it lives as long as the test, or until its Reset).
void TrustCa(qvtest::Context& trust, const QString& caFile);

// The port a started peer script announces on its first line ("PORT <n>"); 0
// when the script ends (or hangs) without one.
quint16 AnnouncedPort(QProcess& process);

// A running pyftpdlib server; stops when destroyed.
class PyFtpd {
public:
    explicit PyFtpd(const QStringList& extraArgs = {}, bool tls = false);
    ~PyFtpd();
    // Kills the server and waits for its end: the system closes every
    // connection it held, as when a server goes down.
    void Kill();
    // Asks the server to end (SIGTERM) and waits for its end.
    void Terminate();
    // Ends the server as it shuts down on its own: it closes every
    // connection it holds, then ends; waits for its end.
    void CloseAll();
    // Stops the server where it is (SIGSTOP), or lets it go on: a server that
    // stalls, its connections open.
    void Pause(bool paused);
    quint16 port = 0;
    QString root;

private:
    QTemporaryDir dir_;
    QProcess process_;
};

// A running vsftpd (anonymous over TLS only, uploads into root/up).
class Vsftpd {
public:
    Vsftpd();
    ~Vsftpd();
    bool ok = false;
    quint16 port = 0;
    QString root;
    QString log;

private:
    QTemporaryDir dir_;
    QProcess process_;
};

// Records the socket's events as short texts ("LoggedIn", "ProtocolError:550 …").
struct Recorder {
    explicit Recorder(FTPSocket& socket);
    QStringList events;
    QStringList progress;
    FTPListingPtr listing;
    QByteArray data;
    FTPResponsePtr lastError;
    bool Has(const QString& prefix) const;
    // Waits until an event starting with the prefix arrives.
    bool WaitFor(const QString& prefix, int ms = qvtest::kHangMs);
};

// Bytes that look like a binary file: every byte value, CR and LF included.
QByteArray BinaryBytes(int size);
QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);

} // namespace ftptest
