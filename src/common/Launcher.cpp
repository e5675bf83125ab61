#include "common/Launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrlQuery>

namespace Launcher {

bool OpenDocument(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QUrl BrowserURL(const QString& address) {
    QUrl url(address.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return QUrl();
    }
    url.setScheme(scheme);
    if (url.hasQuery()) {
        // Each name and value encoded on its own, so no character of a value
        // can end it or start another ("+" keeps its meaning of a blank).
        QUrlQuery query(url);
        QUrlQuery encoded;
        for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
            encoded.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(name, "+")),
                                 QString::fromLatin1(QUrl::toPercentEncoding(value, "+")));
        }
        url.setQuery(encoded);
    }
    return url;
}

bool OpenURL(const QString& address) {
    const QUrl url = BrowserURL(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace Launcher
