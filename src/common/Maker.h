#pragma once
// The maker's web presence: one host, served over HTTPS, for the engine
// definitions, the version description and download, crash reports and the
// product pages. Tests point it at a local server with SetBaseUrlForTesting.

#include <QString>
#include <QUrl>

namespace Maker {

// "https://www.tellmoorsoft.com" unless a test changed it (no trailing slash).
QString BaseUrl();
void SetBaseUrlForTesting(const QString& base); // "" restores the real one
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
