#include "search/TimeOutSocket.h"

void TimeOutSocket::Get(const QString& url, const QString& filePath, int timeoutMs) {
    SetTransferTimeout(timeoutMs > 0 ? timeoutMs : 0);
    HTTPSocket::Get(url, filePath);
}

void TimeOutSocket::TimedOut() {
    if (OnTimedOut) {
        OnTimedOut();
    }
}
