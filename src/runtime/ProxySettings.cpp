#include "runtime/ProxySettings.h"

#include <QNetworkProxyFactory>
#include <QUrl>
#include <algorithm>

namespace {
ProxySettings::Source& TheSource() {
    static ProxySettings::Source source;
    return source;
}

QList<QNetworkProxy> Ask(const QNetworkProxyQuery& query) {
    if (TheSource()) {
        return TheSource()(query);
    }
    return QNetworkProxyFactory::systemProxyForQuery(query);
}

// The first proxy the system names for a scheme, when it is one that can carry
// that scheme's requests.
bool FirstProxy(const QString& url, std::initializer_list<QNetworkProxy::ProxyType> wanted, QString& host, int& port) {
    const QList<QNetworkProxy> proxies = Ask(QNetworkProxyQuery(QUrl(url)));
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

void ProxySettings::SetSourceForTesting(Source source) {
    TheSource() = std::move(source);
}

ProxySettings::ProxySettings() {
    FindProxy();
}

void ProxySettings::FindProxy() {
    // The hosts are placeholders: the settings are taken for the scheme as a
    // whole, not per destination.
    HTTPEnable = FirstProxy(QStringLiteral("http://example.com/"), {QNetworkProxy::HttpProxy}, HTTPProxy, HTTPPort);
    HTTPSEnable = FirstProxy(QStringLiteral("https://example.com/"), {QNetworkProxy::HttpProxy}, HTTPSProxy, HTTPSPort);
    FTPEnable = FirstProxy(QStringLiteral("ftp://example.com/"),
                           {QNetworkProxy::FtpCachingProxy, QNetworkProxy::HttpProxy}, FTPProxy, FTPPort);
}
