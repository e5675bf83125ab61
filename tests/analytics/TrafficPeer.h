#pragma once
// The traffic service's stand-in (traffic_peer.py) on the shared local HTTPS
// peer; the program's sockets trust its authority for the peer's life.

#include "HttpsPeer.h"

class TrafficPeer : public qvtest::HttpsPeer {
public:
    TrafficPeer();
    // Points the service's base address at the peer's mode.
    void UseMode(const QString& mode);

private:
    qvtest::Context address_;
};
