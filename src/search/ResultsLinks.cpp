/*
 * Builds the address of an engine's result page from its URL template, a keyword and a rank.
 * KeywordPage first picks the address, the template itself or a public page for the two identifier
 * marks, and then fills the placeholders. Both the keyword and values copied from a template pass
 * through FormEncode, so neither can break the query string.
 */
#include "search/ResultsLinks.h"

#include "common/StringFunctions.h"
#include "common/mURLs.h"

#include <QUrl>

namespace ResultsLinks {

namespace {
void ReplaceFirst(QString& text, const QString& placeholder, const QString& value) {
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0) {
        text.replace(at, placeholder.size(), value);
    }
}

// A query value taken from a template, encoded again so it stays one value.
QString TemplateValue(const QString& urlTemplate, const char* name) {
    const QString raw = mURLs::GetValueForVariable(urlTemplate, QString::fromLatin1(name));
    return FormEncode(QUrl::fromPercentEncoding(raw.toUtf8()));
}
} // namespace

QString FormEncode(const QString& text) {
    // Blanks are left out of the percent-encoding so they can become "+" afterwards; a real plus
    // is already "%2B" by then. "c++ tips" gives "c%2B%2B+tips".
    QByteArray encoded = QUrl::toPercentEncoding(text, " ");
    encoded.replace(' ', '+');
    return QString::fromLatin1(encoded);
}

QString KeywordPage(const QString& urlTemplate, const QString& keyword, int rank) {
    if (urlTemplate.trimmed().isEmpty()) {
        return QString();
    }
    QString address = urlTemplate;
    int start = Math::roundIntDown(std::max(rank, 0));
    if (urlTemplate.contains(QLatin1String("[^YID]"))) {
        // Here the offset counts from 1: a start of 30 is sent as 31, and 0 as 1.
        start += 1;
        address = QString::fromLatin1(kYahooSearchPage) + QStringLiteral("?n=10&p=[^0]&b=") + QString::number(start) +
                  QStringLiteral("&vc=") + TemplateValue(urlTemplate, "region");
    } else if (urlTemplate.contains(QLatin1String("[^BID]"))) {
        // A start of 0 stays 0 here; only later pages are shifted, 30 to 31.
        if (start > 0) {
            start += 1;
        }
        address = QString::fromLatin1(kBingSearchPage) + QStringLiteral("?q=[^0]&go=&first=") + QString::number(start) +
                  QStringLiteral("&setmkt=") + TemplateValue(urlTemplate, "market");
    }
    // The encoded keyword holds no bracket or caret, so the replacements after it cannot hit text
    // the user typed.
    ReplaceFirst(address, QStringLiteral("[^0]"), FormEncode(keyword));
    ReplaceFirst(address, QStringLiteral("[^1]"), QStringLiteral("100"));
    ReplaceFirst(address, QStringLiteral("[^4]"), QString::number(start));
    // Integer division rounding up: 0 gives 0, 30 gives 1, 60 gives 2.
    ReplaceFirst(address, QStringLiteral("[^9]"), QString::number((start + 49) / 50));
    return address;
}

} // namespace ResultsLinks
