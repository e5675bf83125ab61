#pragma once
// A real crash-report server for the tests: crash_report_server.py, Debian's
// python3 serving HTTPS on 127.0.0.1 with a certificate from a throwaway
// authority that the program is told to trust. The maker's address points at
// it while it runs.

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class CrashReportServer {
public:
    CrashReportServer();
    ~CrashReportServer();
    bool ok = false;
    // Points the maker's address at the server with this answer mode (see the
    // script): "success", "unsuccessful", "stall", …
    void UseMode(const QString& mode);
    // The reports received so far, oldest first.
    QList<QJsonObject> Records() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};
