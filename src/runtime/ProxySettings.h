#pragma once
// The proxy settings of the system, read afresh each time an instance is made:
// the environment (http_proxy, https_proxy, ftp_proxy) and the desktop's network
// settings, as QNetworkProxyFactory::systemProxyForQuery reports them. Only the
// HTTP proxy is applied anywhere (HTTPSocketPlix); the others are read for
// completeness. A test hands its own source to the constructor.

#include <QList>
#include <QNetworkProxy>
#include <QNetworkProxyQuery>
#include <QString>
#include <functional>

class ProxySettings {
public:
    // What the system answers for a query.
    using Source = std::function<QList<QNetworkProxy>(const QNetworkProxyQuery&)>;

    // Reads the settings now, from the source given (the system's when none).
    explicit ProxySettings(const Source& source = {});

    int HTTPPort = 0;
    QString HTTPProxy;
    bool HTTPEnable = false;
    bool FTPEnable = false;
    int FTPPort = 0;
    QString FTPProxy;
    bool FTPPassive = false;
    bool HTTPSEnable = false;
    int HTTPSPort = 0;
    QString HTTPSProxy;

private:
    void FindProxy(const Source& source);
};
