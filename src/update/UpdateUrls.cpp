#include "update/UpdateUrls.h"

#include "runtime/HTTPSocket.h"

#include <QUrl>

namespace UpdateUrls {

bool IsHttps(const QString& url) {
    const QUrl u(url, QUrl::StrictMode);
    return u.isValid() && u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !u.host().isEmpty();
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString RedirectTarget(const QString& from, const InternetHeaders& headers, int* followed, QString* why) {
    const QString location = headers.Value(QStringLiteral("Location")).trimmed();
    if (location.isEmpty()) {
        *why = QStringLiteral("The server sent a redirect without an address.");
        return {};
    }
    if (*followed >= kMaxRedirects) {
        *why = QStringLiteral("The server redirected more than %1 times.").arg(kMaxRedirects);
        return {};
    }
    const QString target = QUrl(from).resolved(QUrl(location)).toString();
    if (!IsHttps(target)) {
        *why = QStringLiteral("The server redirected to an address that is not secure (%1).").arg(target);
        return {};
    }
    ++*followed;
    return target;
}

} // namespace UpdateUrls
