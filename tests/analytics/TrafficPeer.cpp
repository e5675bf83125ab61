#include "TrafficPeer.h"

#include "QvPaths.h"

TrafficPeer::TrafficPeer()
    : HttpsPeer(QStringLiteral(QV_TEST_PEERS "/traffic_peer.py"), {QStringLiteral(QV_ANALYTICS_TEST_DIR "/fixtures")}) {
    if (ok) {
        Trust();
        UseMode(QStringLiteral("ok"));
    }
}

void TrafficPeer::UseMode(const QString& mode) {
    // The certificate names "localhost"; the peer listens on 127.0.0.1 only.
    address_.Change([&](AppContext& context) { context.analyticsBase = Url(QLatin1Char('/') + mode); });
}
