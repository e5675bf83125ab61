#include "common/Launcher.h"

#include "common/LocalizedStrings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrlQuery>

namespace Launcher {

namespace {
// A query name or value as it arrived (escapes kept), with every character
// encoded but the blank's "+"; an escaped plus is kept apart so it stays a plus.
QString EncodeQueryPart(const QString& part) {
    QStringList pieces = part.split(QStringLiteral("%2B"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    for (QString& piece : pieces) {
        piece = QString::fromLatin1(QUrl::toPercentEncoding(QUrl::fromPercentEncoding(piece.toUtf8()), "+"));
    }
    return pieces.join(QStringLiteral("%2B"));
}
} // namespace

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
        // can end it or start another ("+" keeps its meaning of a blank, and
        // an encoded plus stays one).
        QUrlQuery query(url);
        QUrlQuery encoded;
        for (const auto& [name, value] : query.queryItems(QUrl::FullyEncoded)) {
            encoded.addQueryItem(EncodeQueryPart(name), EncodeQueryPart(value));
        }
        url.setQuery(encoded);
    }
    return url;
}

bool OpenURL(const QString& address) {
    const QUrl url = BrowserURL(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

Result<void> OpenURLForUser(const QString& address) {
    if (OpenURL(address)) {
        return {};
    }
    return Failures::Caution(kCommonStrings::kWebPageNotOpened(),
                             kCommonStrings::kWebPageNotOpenedExpl().arg(address.trimmed()));
}

} // namespace Launcher
