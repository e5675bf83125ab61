#pragma once
// URL texts: telling a full address from a relative link, resolving a link
// against the page it came from, climbing a path, the root and domain of an
// address, and query variables.
//
// Every test (begins with, ends with, equals, holds) and every search ignores
// letter case; results keep the letters they were given. Nothing here reports an
// error: "" is also the answer for nothing found.

#include <QString>
#include <QStringList>

namespace mURLs {

// The link made absolute against the page address it came from. Full links
// (any scheme other than http/https, "://" in the first 10 characters, or a
// leading "www.") come back unchanged.
QString ResolveRelativeURL(const QString& link, const QString& base);
// True when the text needs no resolving.
bool isFullURL(const QString& url);
// 1 web address or relative link, 2 mailto:, 3 javascript:, 4 news:, 5 gopher:,
// 6 ftp:, 7 file:, 0 any other scheme.
int GetURLTypeID(const QString& url);
// "://" in the first 10 characters or a leading "www.", and not a file:// URL.
bool IsRemoteAddress(const QString& url);
// The last path piece ("" when the text ends with "/").
QString GetCurrentDirectoryName(const QString& url);
// The URL one level higher (ends with "/").
QString GoUpDirectory(const QString& url);
// Scheme, host and the "/" after the host; "" when not a remote address.
QString GoToRoot(const QString& url);
// The scheme with its "//" ("http://").
QString ReplaceWholeBase(const QString& url);
// The text before the first "?".
QString StripAllVariables(const QString& url);
// The URL without the named query variables (and without "?" when none is left).
QString StripVariables(const QString& url, const QStringList& names);
// The value of the named query variable; the name must be a whole parameter
// name ("id" does not match "xid").
QString GetValueForVariable(const QString& url, const QString& name);
// The host without scheme, "www." and trailing "/".
QString GetDomainName(const QString& url);
// The domain without its first sub-domain label ("news.example.co.uk" →
// "example.co.uk").
QString GetDomainNoSubDomain(const QString& url);

} // namespace mURLs
