#include "db/SiteMatch.h"

#include "prefs/Preferences.h"
#include "runtime/Localization.h"

#include <QStringList>
#include <QUrl>

namespace {

// Why a website's results cannot be told apart; the check's log shows it.
QV_LOCALIZED(kNoWebsiteAddress, "SiteMatch", "No website address.")
//: Why a website cannot be checked; %1: the website's address.
QV_LOCALIZED(kNamesNoHost, "SiteMatch", "The website address \"%1\" names no host.")

struct HostAndPath {
    QString host;
    QString path;
};

// The host (lower case, without a trailing ".") and the decoded path of an
// address; an address without a scheme is read as http. Empty host when the
// address has none.
HostAndPath Split(const QString& address) {
    QString text = address.trimmed();
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    if (scheme < 0 || text.left(scheme).contains(QLatin1Char('/'))) {
        text.prepend(QLatin1String("http://"));
    }
    const QUrl url(text, QUrl::TolerantMode);
    HostAndPath out;
    if (!url.isValid()) {
        return out;
    }
    // The ASCII form, so that an international name matches its "xn--" form.
    out.host = url.host(QUrl::EncodeUnicode).toLower();
    while (out.host.endsWith(QLatin1Char('.'))) {
        out.host.chop(1);
    }
    out.path = url.path(QUrl::FullyDecoded);
    return out;
}

QString WithoutWww(const QString& host, bool treatWww) {
    return treatWww && host.startsWith(QLatin1String("www.")) ? host.mid(4) : host;
}

bool IsMainPageName(const QString& segment) {
    return segment.startsWith(QLatin1String("index."), Qt::CaseInsensitive) ||
           segment.startsWith(QLatin1String("default."), Qt::CaseInsensitive);
}

} // namespace

SiteMatch::SiteMatch() : problem_(kNoWebsiteAddress()) {}

SiteMatch::SiteMatch(const QString& websiteAddress, bool treatWww, bool exact) : treatWww_(treatWww), exact_(exact) {
    const HostAndPath site = Split(websiteAddress);
    if (site.host.isEmpty() || site.host.contains(QLatin1Char(' '))) {
        problem_ = kNamesNoHost().arg(websiteAddress.trimmed());
        return;
    }
    host_ = WithoutWww(site.host, treatWww);
    path_ = site.path;
    // An address given as its main page ("…/index.html") stands for its folder.
    const qsizetype lastSlash = path_.lastIndexOf(QLatin1Char('/'));
    if (lastSlash >= 0 && IsMainPageName(path_.mid(lastSlash + 1))) {
        path_.truncate(lastSlash);
    }
    while (path_.endsWith(QLatin1Char('/'))) {
        path_.chop(1);
    }
    problem_.clear();
}

SiteMatch SiteMatch::ForWebsite(const QString& websiteAddress) {
    return SiteMatch(websiteAddress, Preferences::BooleanValue(QStringLiteral("Treat_WWW"), true),
                     Preferences::BooleanValue(QStringLiteral("Exact_URL_Match"), false));
}

bool SiteMatch::Matches(const QString& resultUrl) const {
    if (!IsValid()) {
        return false;
    }
    const HostAndPath result = Split(resultUrl);
    const QString host = WithoutWww(result.host, treatWww_);
    if (host.isEmpty()) {
        return false;
    }
    const bool sameHost = host == host_;
    if (!sameHost && (exact_ || !host.endsWith(QLatin1Char('.') + host_))) {
        return false;
    }
    const QString& path = result.path;
    if (exact_) {
        // The website's path itself, with or without "/", or its main page.
        if (path.compare(path_, Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (!path.startsWith(path_ + QLatin1Char('/'), Qt::CaseInsensitive)) {
            return false;
        }
        const QString rest = path.mid(path_.size() + 1);
        return rest.isEmpty() || (!rest.contains(QLatin1Char('/')) && IsMainPageName(rest));
    }
    if (path_.isEmpty()) {
        return true;
    }
    if (!path.startsWith(path_, Qt::CaseInsensitive)) {
        return false;
    }
    return path.size() == path_.size() || path[path_.size()] == QLatin1Char('/');
}
