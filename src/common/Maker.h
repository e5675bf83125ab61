#pragma once
// The maker's web presence: one host, served over HTTPS, for the engine
// definitions, the version description and download, crash reports and the
// product pages. A test points it at a local server through the application
// context's makerBase (runtime/AppContext.h).

#include <QString>
#include <QUrl>

namespace Maker {

// "https://www.tellmoorsoft.com" unless the application context names
// another host (no trailing slash).
QString BaseUrl();
// An address on the maker's host: Url("/support/") → "https://…/support/".
QString Url(const QString& path);

inline QString WebSite() {
    return Url(QStringLiteral("/"));
}
inline QString SupportPage() {
    return Url(QStringLiteral("/support/"));
}
inline QString ProductsPage() {
    return Url(QStringLiteral("/products/"));
}
// The application description the version check reads.
inline QString VersionDescriptionUrl() {
    return Url(QStringLiteral("/pads/quorvanePAD.plist"));
}

} // namespace Maker
