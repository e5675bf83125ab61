#pragma once
// The base of the program's own HTTP sockets. On construction it routes its
// requests through the HTTP proxy switched on in the system's settings (read
// afresh for each socket, from the source given: the system's unless a test
// hands its own); once its owner has called ClosePlix it raises no event
// any more, so a socket being torn down never calls back into a closing window.

#include "runtime/HTTPSocket.h"
#include "runtime/ProxySettings.h"

class HTTPSocketPlix : public HTTPSocket {
    Q_OBJECT
public:
    explicit HTTPSocketPlix(QObject* parent = nullptr, const ProxySettings::Source& proxies = {});
    ~HTTPSocketPlix() override;

    // Mutes the socket for good and abandons its request.
    void ClosePlix();
    bool WillBeDestroyed() const { return willBeDestroyed_; }

private:
    bool willBeDestroyed_ = false;
};
