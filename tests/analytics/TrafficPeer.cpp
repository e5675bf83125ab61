#include "TrafficPeer.h"

#include "analytics/AnalyticsService.h"

#include "QvPaths.h"

TrafficPeer::TrafficPeer()
    : HttpsPeer(QStringLiteral(QV_TEST_PEERS "/traffic_peer.py"), {QStringLiteral(QV_ANALYTICS_TEST_DIR "/fixtures")}) {
    if (ok) {
        Trust();
        UseMode(QStringLiteral("ok"));
    }
}

TrafficPeer::~TrafficPeer() {
    AnalyticsService::SetBaseUrlForTesting(QString());
}

void TrafficPeer::UseMode(const QString& mode) {
    // The certificate names "localhost"; the peer listens on 127.0.0.1 only.
    AnalyticsService::SetBaseUrlForTesting(Url(QLatin1Char('/') + mode));
}
