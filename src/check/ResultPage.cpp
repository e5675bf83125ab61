#include "check/ResultPage.h"

#include "common/mURLs.h"

#include <QRegularExpression>

namespace ResultPage {

namespace {
QString DecodeEntities(QString text) {
    static const QRegularExpression numeric(QStringLiteral("&#(x[0-9a-fA-F]+|[0-9]+);"));
    QString out;
    qsizetype last = 0;
    for (auto it = numeric.globalMatch(text); it.hasNext();) {
        QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString n = m.captured(1);
        bool ok = false;
        const uint code = n.startsWith(QLatin1Char('x')) ? n.mid(1).toUInt(&ok, 16) : n.toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else {
            out += m.captured(0);
        }
        last = m.capturedEnd();
    }
    out += text.mid(last);
    static const struct {
        const char* name;
        const char* text;
    } named[] = {{"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&lt;", "<"},
                 {"&gt;", ">"},    {"&nbsp;", " "}, {"&amp;", "&"}};
    for (const auto& e : named) {
        out.replace(QLatin1String(e.name), QString::fromUtf8(e.text), Qt::CaseInsensitive);
    }
    return out;
}
} // namespace

QList<Result> Parse(const QString& page, const QString& expression, QString* error) {
    QList<Result> results;
    const QRegularExpression re(expression, QRegularExpression::DotMatchesEverythingOption);
    if (!re.isValid() || re.captureCount() < 2) {
        if (error) {
            *error = re.isValid() ? QStringLiteral("The expression has fewer than two captures.") : re.errorString();
        }
        return results;
    }
    for (auto it = re.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString url = CleanLink(m.captured(1));
        if (url.isEmpty()) {
            continue;
        }
        results.append({url, CleanTitle(m.captured(2))});
    }
    return results;
}

QString CleanLink(const QString& link) {
    static const QStringList tracking = {QStringLiteral("sa"),   QStringLiteral("ei"),    QStringLiteral("ved"),
                                         QStringLiteral("usg"),  QStringLiteral("sig2"),  QStringLiteral("cd"),
                                         QStringLiteral("cad"),  QStringLiteral("rct"),   QStringLiteral("esrc"),
                                         QStringLiteral("oi"),   QStringLiteral("ct"),    QStringLiteral("rja"),
                                         QStringLiteral("uact"), QStringLiteral("source")};
    QString url = DecodeEntities(link).trimmed();
    if (url.contains(QLatin1Char('?'))) {
        url = mURLs::StripVariables(url, tracking);
    }
    return url;
}

QString CleanTitle(const QString& title) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString t = title;
    t.remove(tags);
    return DecodeEntities(t).simplified();
}

QString SitePattern(const QString& websiteAddress, bool treatWww) {
    QString site = websiteAddress.trimmed();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    site.remove(scheme);
    while (site.endsWith(QLatin1Char('/'))) {
        site.chop(1);
    }
    QString prefix;
    if (treatWww) {
        if (site.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
            site = site.mid(4);
        }
        prefix = QStringLiteral("(?:www\\.)?");
    }
    return QStringLiteral("(?i)") + prefix + QRegularExpression::escape(site);
}

} // namespace ResultPage
