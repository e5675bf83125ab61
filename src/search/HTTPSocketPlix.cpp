#include "search/HTTPSocketPlix.h"

#include "runtime/ProxySettings.h"

HTTPSocketPlix::HTTPSocketPlix(QObject* parent) : HTTPSocket(parent) {
    const ProxySettings settings;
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
