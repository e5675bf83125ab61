/*
 * Ties the HTTPS peer to the program's maker address, with the answer mode as the URL's path, and
 * unpacks form fields from the JSON records.
 */
#include "CrashTestSupport.h"

#include "QvPaths.h"

#include <QJsonArray>

CrashReportServer::CrashReportServer() : HttpsPeer(QStringLiteral(QV_TEST_PEERS "/crash_report_server.py")) {
    if (ok) {
        Trust();
        UseMode(QStringLiteral("success"));
    }
}

void CrashReportServer::UseMode(const QString& mode) {
    // The certificate names "localhost"; the server listens on 127.0.0.1 only.
    address_.Change([&](AppContext& context) { context.makerBase = Url(QLatin1Char('/') + mode); });
}

QString Field(const QJsonObject& record, const QString& key) {
    const QJsonArray values = record.value(QStringLiteral("fields")).toObject().value(key).toArray();
    // A missing key yields an empty array, so it reads "<0 values>" and can't pass for an empty
    // value.
    return values.size() == 1 ? values[0].toString() : QStringLiteral("<%1 values>").arg(values.size());
}
