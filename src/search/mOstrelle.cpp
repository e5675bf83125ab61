#include "search/mOstrelle.h"

#include "prefs/Preferences.h"
#include "runtime/Date.h"

namespace mOstrelle {

namespace {
QString Fresh(const QString& key) {
    const QString cookie = Preferences::StringValue(key, QString());
    if (cookie.isEmpty()) {
        return QString();
    }
    const double stored = Preferences::DoubleValue(key + QStringLiteral("_Cache"), 0);
    const double age = Clock::Now().TotalSeconds() - stored;
    return age < kCookieLifetimeSeconds ? cookie : QString();
}
void Store(const QString& key, const QString& cookie) {
    Preferences::SetStringValue(key, cookie);
    Preferences::SetDoubleValue(key + QStringLiteral("_Cache"), Clock::Now().TotalSeconds());
}
} // namespace

QString GetGoogleCookie() {
    return Fresh(QStringLiteral("Google_Cookie"));
}
QString GetYandexCookie() {
    return Fresh(QStringLiteral("Yandex_Cookie"));
}
void SetGoogleCookie(const QString& cookie) {
    Store(QStringLiteral("Google_Cookie"), cookie);
}
void SetYandexCookie(const QString& cookie) {
    Store(QStringLiteral("Yandex_Cookie"), cookie);
}

} // namespace mOstrelle
