#include "search/HTTPSocketPlix.h"

HTTPSocketPlix::HTTPSocketPlix(QObject* parent, const ProxySettings::Source& proxies) : HTTPSocket(parent) {
    const ProxySettings settings(proxies);
    if (settings.HTTPEnable) {
        SetHTTPProxy(settings.HTTPProxy, settings.HTTPPort);
    }
}

HTTPSocketPlix::~HTTPSocketPlix() {
    if (!willBeDestroyed_) {
        ClosePlix();
    }
}

void HTTPSocketPlix::ClosePlix() {
    willBeDestroyed_ = true;
    SetMuted(true);
    Close();
}
