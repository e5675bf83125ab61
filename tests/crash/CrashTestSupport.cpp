#include "CrashTestSupport.h"

#include "common/Maker.h"

#include "QvPaths.h"

CrashReportServer::CrashReportServer() : HttpsPeer(QStringLiteral(QV_TEST_PEERS "/crash_report_server.py")) {
    if (ok) {
        Trust();
        UseMode(QStringLiteral("success"));
    }
}

CrashReportServer::~CrashReportServer() {
    Maker::SetBaseUrlForTesting(QString());
}

void CrashReportServer::UseMode(const QString& mode) {
    // The certificate names "localhost"; the server listens on 127.0.0.1 only.
    Maker::SetBaseUrlForTesting(Url(QLatin1Char('/') + mode));
}
