#pragma once
// A real crash-report server for the tests: crash_report_server.py on the
// shared local HTTPS peer, whose authority the program trusts while it runs.
// The maker's address points at it meanwhile.

#include "HttpsPeer.h"

class CrashReportServer : public qvtest::HttpsPeer {
public:
    CrashReportServer();
    ~CrashReportServer();
    // Points the maker's address at the server with this answer mode (see the
    // script): "success", "unsuccessful", "stall", …
    void UseMode(const QString& mode);
};
