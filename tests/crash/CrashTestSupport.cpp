#include "CrashTestSupport.h"

#include "common/Maker.h"
#include "runtime/HTTPSocket.h"
#include "TestSupport.h"

#include "QvPaths.h"

#include <QFile>
#include <QJsonDocument>
#include <QSslCertificate>
#include <gtest/gtest.h>

CrashReportServer::CrashReportServer() {
    const QString python = qvtest::Python();
    if (python.isEmpty() || qvtest::RequireTool(QStringLiteral("openssl")).isEmpty()) {
        return;
    }
    QByteArray err;
    if (qvtest::RunProgram(QStringLiteral("/bin/sh"), {QStringLiteral(QV_TEST_PEERS "/ftp_make_certs.sh"), dir_.path()},
                           nullptr, &err) != 0) {
        ADD_FAILURE() << "making the test certificates failed: " << err.toStdString();
        return;
    }
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(dir_.filePath(QStringLiteral("ca.pem")));
    HTTPSocket::SetExtraCaCertificatesForTesting(ca);
    process_.setProgram(python);
    process_.setArguments({QStringLiteral(QV_CRASH_TEST_DIR "/crash_report_server.py"),
                           dir_.filePath(QStringLiteral("server.pem")), dir_.filePath(QStringLiteral("server.key")),
                           dir_.filePath(QStringLiteral("records.jsonl"))});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted(10000) ||
        !qvtest::WaitUntil([this] { return process_.canReadLine(); }, 10000)) {
        ADD_FAILURE() << "the crash-report server did not start";
        return;
    }
    port_ = process_.readLine().trimmed().toInt();
    ok = port_ > 0;
    UseMode(QStringLiteral("success"));
}

CrashReportServer::~CrashReportServer() {
    Maker::SetBaseUrlForTesting(QString());
    HTTPSocket::SetExtraCaCertificatesForTesting({});
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void CrashReportServer::UseMode(const QString& mode) {
    // The certificate names "localhost"; the server listens on 127.0.0.1 only.
    Maker::SetBaseUrlForTesting(QStringLiteral("https://localhost:%1/%2").arg(port_).arg(mode));
}

QList<QJsonObject> CrashReportServer::Records() const {
    QList<QJsonObject> out;
    QFile f(dir_.filePath(QStringLiteral("records.jsonl")));
    if (!f.open(QIODevice::ReadOnly)) {
        return out;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.trimmed().isEmpty()) {
            out.append(QJsonDocument::fromJson(line).object());
        }
    }
    return out;
}
