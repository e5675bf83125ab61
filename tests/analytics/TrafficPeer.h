#pragma once
// The traffic service's stand-in (traffic_peer.py) on the shared local HTTPS
// peer; the program's sockets trust its authority for the peer's life.

#include "HttpsPeer.h"

class TrafficPeer : public qvtest::HttpsPeer {
public:
    TrafficPeer();
    // Points the service's base address at the peer's mode.
    void UseMode(const QString& mode);
    // The time-out a socket talking to the mode waits for a byte with: short
    // where the peer never answers (the time-out is what the case shows),
    // else long enough that only a hang reaches it, however busy the machine.
    int SocketTimeOutMs() const;

private:
    qvtest::Context address_;
    QString mode_;
};
