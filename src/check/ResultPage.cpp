/*
 * Turns the text of a result page into links and titles by running an engine's expression over it.
 * Parse checks the expression first, then has PageMatcher hand each match to a callback that
 * cleans the link, swaps the two captures if needed and says whether to go on. CleanLink and
 * CleanTitle both strip markup before they call DecodeEntities. Nothing is kept between calls
 * except constant tables.
 */
#include "check/ResultPage.h"

#include "check/PageMatcher.h"
#include "common/mURLs.h"
#include "runtime/Localization.h"

#include <QRegularExpression>

namespace ResultPage {

namespace {
QV_LOCALIZED(kTheExpressionHasFewerThan, "ResultPage", "The expression has fewer than two captures.")
QV_LOCALIZED(kReadingThePageWithThe, "ResultPage", "Reading the page with the expression took too long.")
QV_LOCALIZED(kThePageCouldNotBe, "ResultPage", "The page could not be read with the expression.")

QString DecodeEntities(QString text) {
    static const QRegularExpression numeric(QStringLiteral("&#(x[0-9a-fA-F]+|[0-9]+);"));
    QString out;
    qsizetype last = 0;
    for (auto it = numeric.globalMatch(text); it.hasNext();) {
        QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString n = m.captured(1);
        bool ok = false;
        // For "&#x41;" the capture is "x41": the "x" is cut off and "41" read in base 16 gives 65,
        // "A". "&#65;" gives the same through base 10.
        const uint code = n.startsWith(QLatin1Char('x')) ? n.mid(1).toUInt(&ok, 16) : n.toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else {
            // Zero, a number above 0x10FFFF or one too big for uint names no character, so the
            // reference stays in the text as written.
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
    // The order matters: "&amp;" comes last, so that "&amp;lt;" ends as the text "&lt;". Replaced
    // earlier, it would be decoded a second time into "<".
    for (const auto& e : named) {
        out.replace(QLatin1String(e.name), QString::fromUtf8(e.text), Qt::CaseInsensitive);
    }
    return out;
}
} // namespace

QRegularExpression Expression(const QString& text) {
    return QRegularExpression(text, QRegularExpression::DotMatchesEverythingOption);
}

::Result<QList<Result>> Parse(const QString& page, const QString& expression, qsizetype limit) {
    return Parse(page, Expression(expression), limit);
}

// The failure is recognised by its message, so no other branch of Parse may use this text.
bool IsOverBudget(const Failures::Failure& failure) {
    return failure.message == kReadingThePageWithThe();
}

::Result<QList<Result>> Parse(const QString& page, const QRegularExpression& re, qsizetype limit) {
    if (!re.isValid()) {
        return Failures::Stop(re.errorString());
    }
    if (re.captureCount() < 2) {
        return Failures::Stop(kTheExpressionHasFewerThan());
    }
    QList<Result> results;
    // The expression is applied within a budget: it and the page come from
    // outside, and a careless one can backtrack for minutes.
    PageMatcher matcher(re.pattern());
    // Tested after the expression, so a bad one is reported even here. The callback below checks
    // the limit only after appending and would return one result for a limit of 0.
    if (limit == 0) {
        return results;
    }
    // Each match is cleaned as it is found, between the matcher's yields.
    const auto take = [&](const QStringList& m) {
        QString url = CleanLink(m.value(0));
        QString title = m.value(1);
        if (!IsWebAddress(url)) {
            // Title first, link second.
            const QString second = CleanLink(title);
            // The captures are swapped only when the second really is a web address; if neither
            // is, the first stays the link.
            if (IsWebAddress(second)) {
                title = m.value(0);
                url = second;
            }
        }
        // A match whose link is empty after cleaning is dropped and does not count towards the
        // limit.
        if (!url.isEmpty()) {
            results.append({url, CleanTitle(title)});
        }
        return limit < 0 || results.size() < limit;
    };
    switch (matcher.MatchEach(page, take)) {
    case PageMatcher::Outcome::Done:
        break;
    case PageMatcher::Outcome::OverBudget:
        return Failures::Caution(kReadingThePageWithThe());
    case PageMatcher::Outcome::Failed:
        return Failures::Stop(matcher.IsValid() ? kThePageCouldNotBe() : matcher.ErrorString());
    }
    return results;
}

bool IsWebAddress(const QString& link) {
    return link.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           link.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString CleanLink(const QString& link) {
    static const QStringList tracking = {QStringLiteral("sa"),   QStringLiteral("ei"),    QStringLiteral("ved"),
                                         QStringLiteral("usg"),  QStringLiteral("sig2"),  QStringLiteral("cd"),
                                         QStringLiteral("cad"),  QStringLiteral("rct"),   QStringLiteral("esrc"),
                                         QStringLiteral("oi"),   QStringLiteral("ct"),    QStringLiteral("rja"),
                                         QStringLiteral("uact"), QStringLiteral("source")};
    // Some definitions capture the element around the link ("<web:Url>…", or
    // up to the next ">": "…</url").
    static const QRegularExpression tags(QStringLiteral("<[^>]*(?:>|$)"));
    QString url = link;
    if (url.contains(QLatin1Char('<'))) {
        url.remove(tags);
    }
    // Entities are decoded before the variables are stripped, because "&amp;ved=" has to become
    // "&ved=" to be seen as a separate variable.
    url = DecodeEntities(url).trimmed();
    if (url.contains(QLatin1Char('?'))) {
        url = mURLs::StripVariables(url, tracking);
    }
    return url;
}

QString CleanTitle(const QString& title) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString t = title;
    // Tags go before decoding, so a title that shows "&lt;b&gt;" keeps its "<b>" as text.
    t.remove(tags);
    return DecodeEntities(t).simplified();
}

} // namespace ResultPage
