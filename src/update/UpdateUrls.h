#pragma once
// The rules every request of the update follows: HTTPS only, and redirects
// followed by hand, at most kMaxRedirects of them, each to another HTTPS
// address.

#include "runtime/Result.h"

#include <QString>

class InternetHeaders;

namespace UpdateUrls {

constexpr int kMaxRedirects = 5;

// True for an absolute https address with a host.
bool IsHttps(const QString& url);
// True for the statuses that send the client elsewhere (301, 302, 303, 307, 308).
bool IsRedirect(int status);
// The address a redirect answer leads to, resolved against the address asked
// for, or why it must not be followed: no Location, not https, or the redirect
// is one too many (`followed` counts the redirects followed so far and is
// increased when the answer is kept).
Result<QString> RedirectTarget(const QString& from, const InternetHeaders& headers, int* followed);

} // namespace UpdateUrls
