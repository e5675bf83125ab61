#pragma once
// The cookies that a solved CAPTCHA leaves for Google and Yandex. They are kept
// in the preferences ("Google_Cookie", "Yandex_Cookie") with the time they were
// stored ("…_Cookie_Cache", seconds on the 1904 scale) and count for five hours.

#include <QString>

namespace mOstrelle {

// How long a stored CAPTCHA cookie counts, in seconds.
constexpr double kCookieLifetimeSeconds = 18000;

// The stored cookie while it is younger than five hours, else "".
QString GetGoogleCookie();
QString GetYandexCookie();
// Store the cookie with the present time.
void SetGoogleCookie(const QString& cookie);
void SetYandexCookie(const QString& cookie);

} // namespace mOstrelle
