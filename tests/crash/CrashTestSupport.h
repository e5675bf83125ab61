#pragma once
// A real crash-report server for the tests: crash_report_server.py on the
// shared local HTTPS peer, whose authority the program trusts while it runs.
// The maker's address points at it meanwhile.

#include "HttpsPeer.h"

#include <QJsonObject>
#include <QString>

class CrashReportServer : public qvtest::HttpsPeer {
public:
    CrashReportServer();
    // Points the maker's address at the server with this answer mode (see the
    // script): "success", "unsuccessful", "stall", …
    void UseMode(const QString& mode);

private:
    qvtest::Context address_;
};

// The one value the server read for a form field of a record, or
// "<n values>" when it read none or several.
QString Field(const QJsonObject& record, const QString& key);
