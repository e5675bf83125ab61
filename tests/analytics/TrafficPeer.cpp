/*
 * Runs the traffic script as an HTTPS peer and points the program's analytics address at it, with
 * the mode as the URL's path.
 */
#include "TrafficPeer.h"

#include "QvPaths.h"
#include "TestSupport.h"

TrafficPeer::TrafficPeer()
    : HttpsPeer(QStringLiteral(QV_TEST_PEERS "/traffic_peer.py"), {QStringLiteral(QV_ANALYTICS_TEST_DIR "/fixtures")}) {
    // Otherwise the analytics address stays unchanged and mode_ empty.
    if (ok) {
        Trust();
        UseMode(QStringLiteral("ok"));
    }
}

void TrafficPeer::UseMode(const QString& mode) {
    mode_ = mode;
    // The certificate names "localhost"; the peer listens on 127.0.0.1 only.
    address_.Change([&](AppContext& context) { context.analyticsBase = Url(QLatin1Char('/') + mode); });
}

int TrafficPeer::SocketTimeOutMs() const {
    // Matches the suffix: any mode ending in "stall" gets 1500 ms, "ok" gets kHangMs.
    return mode_.endsWith(QLatin1String("stall")) ? 1500 : qvtest::kHangMs;
}
