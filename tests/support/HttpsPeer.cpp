/*
 * Runs a Python HTTPS server as a child process and reads back what it recorded. Construction
 * makes the certificates, starts the script with their paths and then waits for the port it
 * prints; URLs are built from that port. Certificates and records share one temporary folder,
 * which is how the script and the reading methods exchange data.
 */
#include "HttpsPeer.h"

#include "TestSupport.h"

#include "QvPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace qvtest {

HttpsPeer::HttpsPeer(const QString& script, const QStringList& args) {
    const QString python = Python();
    if (python.isEmpty() || RequireTool(QStringLiteral("openssl")).isEmpty()) {
        return;
    }
    QByteArray err;
    if (RunProgram(QStringLiteral("/bin/sh"), {QStringLiteral(QV_TEST_PEERS "/ftp_make_certs.sh"), dir_.path()},
                   nullptr, &err) != 0) {
        ADD_FAILURE() << "making the test certificates failed: " << err.toStdString();
        return;
    }
    process_.setProgram(python);
    process_.setArguments(QStringList{script, dir_.filePath(QStringLiteral("server.pem")),
                                      dir_.filePath(QStringLiteral("server.key")),
                                      dir_.filePath(QStringLiteral("records.jsonl"))} +
                          args);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted(kHangMs) || !WaitUntil([this] { return process_.canReadLine(); })) {
        ADD_FAILURE() << QFileInfo(script).fileName().toStdString() << " did not start";
        return;
    }
    // Text that is not a number converts to 0, so ok stays false.
    port_ = process_.readLine().trimmed().toInt();
    ok = port_ > 0;
}

HttpsPeer::~HttpsPeer() {
    trust_.Reset();
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString HttpsPeer::Url(const QString& path) const {
    return QStringLiteral("https://localhost:%1%2").arg(port_).arg(path);
}

namespace {
QByteArray Pem(const QString& path) {
    QFile file(path);
    // A missing file fails the test without stopping it, and the caller gets empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}
} // namespace

QByteArray HttpsPeer::Authority() const {
    return Pem(dir_.filePath(QStringLiteral("ca.pem")));
}

QByteArray HttpsPeer::OtherAuthority() const {
    return Pem(dir_.filePath(QStringLiteral("other-ca.pem")));
}

void HttpsPeer::Trust() {
    trust_.Change([this](AppContext& context) { context.trustedAuthorities = Authority(); });
}

QList<QJsonObject> HttpsPeer::Records() const {
    QList<QJsonObject> out;
    QFile f(dir_.filePath(QStringLiteral("records.jsonl")));
    // No record file yet means no records, not a failure.
    if (!f.open(QIODevice::ReadOnly)) {
        return out;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        // The newline ending the last record leaves an empty piece after the split, which must not
        // count as a record.
        if (!line.trimmed().isEmpty()) {
            out.append(QJsonDocument::fromJson(line).object());
        }
    }
    return out;
}

CountingListener::CountingListener() {
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QTcpSocket* s = nextPendingConnection()) {
            ++connections;
            s->abort();
            s->deleteLater();
        }
    });
}

} // namespace qvtest
