#include "runtime/ProxySettings.h"

#include <QNetworkProxyFactory>
#include <QUrl>
#include <algorithm>

namespace {
QList<QNetworkProxy> Ask(const ProxySettings::Source& source, const QNetworkProxyQuery& query) {
    if (source) {
        return source(query);
    }
    return QNetworkProxyFactory::systemProxyForQuery(query);
}

// The first proxy the system names for a scheme, when it is one that can carry
// that scheme's requests.
bool FirstProxy(const ProxySettings::Source& source, const QString& url,
                std::initializer_list<QNetworkProxy::ProxyType> wanted, QString& host, int& port) {
    const QList<QNetworkProxy> proxies = Ask(source, QNetworkProxyQuery(QUrl(url)));
    for (const QNetworkProxy& p : proxies) {
        if (p.type() == QNetworkProxy::NoProxy || p.type() == QNetworkProxy::DefaultProxy) {
            return false;
        }
        if (std::find(wanted.begin(), wanted.end(), p.type()) != wanted.end()) {
            host = p.hostName();
            port = p.port();
            return true;
        }
    }
    return false;
}
} // namespace

ProxySettings::ProxySettings(const Source& source) {
    FindProxy(source);
}

void ProxySettings::FindProxy(const Source& source) {
    // The hosts are placeholders: the settings are taken for the scheme as a
    // whole, not per destination.
    HTTPEnable =
        FirstProxy(source, QStringLiteral("http://example.com/"), {QNetworkProxy::HttpProxy}, HTTPProxy, HTTPPort);
    HTTPSEnable =
        FirstProxy(source, QStringLiteral("https://example.com/"), {QNetworkProxy::HttpProxy}, HTTPSProxy, HTTPSPort);
    FTPEnable = FirstProxy(source, QStringLiteral("ftp://example.com/"),
                           {QNetworkProxy::FtpCachingProxy, QNetworkProxy::HttpProxy}, FTPProxy, FTPPort);
}
