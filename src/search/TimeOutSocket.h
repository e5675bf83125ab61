#pragma once
// An HTTPSocketPlix whose Get takes a time-out: when nothing has moved for that
// long (connecting, waiting for the answer, or between two pieces of it), the
// request is abandoned and TimedOut is raised instead of a page.

#include "search/HTTPSocketPlix.h"

class TimeOutSocket : public HTTPSocketPlix {
    Q_OBJECT
public:
    using HTTPSocketPlix::HTTPSocketPlix;

    // Starts the request; with a file path the answer goes into that file and
    // ends in DownloadComplete, otherwise in PageReceived. A time-out of 0 or
    // less waits for ever.
    void Get(const QString& url, const QString& filePath, int timeoutMs);
    using HTTPSocket::Get;

protected:
    // Raised to OnTimedOut only (never as an Error).
    void TimedOut() override;
};
