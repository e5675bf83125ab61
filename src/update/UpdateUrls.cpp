/*
 * Judges addresses and redirect answers for the update's requests, keeping no state but the
 * caller's redirect count.
 */
#include "update/UpdateUrls.h"

#include "runtime/HTTPSocket.h"
#include "runtime/Localization.h"

#include <QUrl>

namespace UpdateUrls {

namespace {
QV_LOCALIZED(kRedirectWithoutAddress, "UpdateUrls", "The server sent a redirect without an address.")
//: Why the update was not downloaded; %1: the most redirects allowed.
QV_LOCALIZED(kTooManyRedirects, "UpdateUrls", "The server redirected more than %1 times.")
//: Why the update was not downloaded; %1: the address redirected to.
QV_LOCALIZED(kRedirectNotSecure, "UpdateUrls", "The server redirected to an address that is not secure (%1).")
} // namespace

bool IsHttps(const QString& url) {
    const QUrl u(url, QUrl::StrictMode);
    return u.isValid() && u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !u.host().isEmpty();
}

bool IsRedirect(int status) {
    // Other 3xx statuses, such as 304, are not followed and reach the caller as ordinary answers.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

Result<QString> RedirectTarget(const QString& from, const InternetHeaders& headers, int* followed) {
    const QString location = headers.Value(QStringLiteral("Location")).trimmed();
    if (location.isEmpty()) {
        return Failures::Caution(kRedirectWithoutAddress());
    }
    // With a limit of 5, counts 0 to 4 pass and the sixth redirect is refused.
    if (*followed >= kMaxRedirects) {
        return Failures::Caution(kTooManyRedirects().arg(kMaxRedirects));
    }
    // A relative Location takes its scheme and host from the address asked for, so the https check
    // must come after resolving.
    const QString target = QUrl(from).resolved(QUrl(location)).toString();
    if (!IsHttps(target)) {
        return Failures::Caution(kRedirectNotSecure().arg(target));
    }
    ++*followed;
    return target;
}

} // namespace UpdateUrls
