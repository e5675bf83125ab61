#pragma once
// A local HTTPS peer for the tests: a python3 script of the test area, built on
// tests/peers/https_peer.py, serving on 127.0.0.1 with a certificate for
// "localhost" from a throwaway authority made for this peer alone. The script
// is run as `script CERT KEY RECORD_FILE ARGS...`, prints its port on its first
// line and ends when the test program does.

#include "Context.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

namespace qvtest {

class HttpsPeer {
public:
    // A failure to start fails the running test; ok tells whether it runs.
    explicit HttpsPeer(const QString& script, const QStringList& args = {});
    // Ends the peer (and the trust in its authority).
    ~HttpsPeer();
    HttpsPeer(const HttpsPeer&) = delete;
    HttpsPeer& operator=(const HttpsPeer&) = delete;

    bool ok = false;
    int Port() const { return port_; }
    // https://localhost:<port><path>
    QString Url(const QString& path) const;
    // The folder of the certificates ("ca.pem", "server.pem", "server.key",
    // and "other-ca.pem", an authority that signed nothing of this peer's).
    QString Folder() const { return dir_.path(); }
    // The authority that signed this peer's certificate (PEM), for a test's
    // application context to trust.
    QByteArray Authority() const;
    // "other-ca.pem": an authority that signed nothing of this peer's.
    QByteArray OtherAuthority() const;
    // The program's sockets trust this peer's authority while it runs.
    void Trust();
    // What the script wrote to RECORD_FILE so far, one object a line, oldest first.
    QList<QJsonObject> Records() const;

private:
    QTemporaryDir dir_;
    Context trust_;
    QProcess process_;
    int port_ = 0;
};

// A plain listener on 127.0.0.1 that only counts who connects: where a request
// to an address that is not https:// would have gone.
class CountingListener : public QTcpServer {
public:
    CountingListener();
    int connections = 0;
    QString PortText() const { return QString::number(serverPort()); }
};

} // namespace qvtest
