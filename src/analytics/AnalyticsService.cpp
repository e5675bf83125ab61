/*
 * Builds the addresses, the sign-in form and the token header for requests to the traffic service,
 * and picks values and error texts out of its answers. Each request address starts from
 * RequestBase, so the https rule sits in one place and an empty base gives an empty address. The
 * functions keep no state of their own; BaseUrl reads the application context anew on each call.
 */
#include "analytics/AnalyticsService.h"

#include "runtime/AppContext.h"
#include "runtime/Localization.h"

#include <QUrl>
#include <QUrlQuery>

namespace AnalyticsService {
namespace {
//: Why visits could not be fetched; %1: the HTTP status number.
QV_LOCALIZED(kTheServiceRefusedTheRequest, "AnalyticsService", "The service refused the request (status %1).")

QString Encode(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

QString BaseUrl() {
    return AppContext::BaseOr(AppContext::Current().analyticsBase, QStringLiteral("https://www.google.com"));
}

bool IsSecure(const QString& base) {
    const QUrl url(base);
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

// The base address of every request, or "" when it is not secure: the
// requests carry the password and the token, so no caller can build one that
// would travel in the clear, whatever it checked itself.
QString RequestBase() {
    const QString base = BaseUrl();
    return IsSecure(base) ? base : QString();
}

QString SignInUrl() {
    const QString base = RequestBase();
    return base.isEmpty() ? base : base + QStringLiteral("/accounts/ClientLogin");
}

QString AccountFeedUrl() {
    const QString base = RequestBase();
    return base.isEmpty() ? base : base + QStringLiteral("/analytics/feeds/accounts/default");
}

QString VisitsFeedUrl(const QString& tableId, const QDate& start, const QDate& end) {
    const QString base = RequestBase();
    if (base.isEmpty()) {
        return base;
    }
    const QString iso = QStringLiteral("yyyy-MM-dd");
    // The fixed parts are already percent-encoded; the table id is encoded here, so "ga:12"
    // becomes "ga%3A12". The pieces are joined with + because arg() would take the "%3" and "%2"
    // in them for place markers.
    return base + QStringLiteral("/analytics/feeds/data?ids=") + Encode(tableId) +
           QStringLiteral("&dimensions=ga%3Akeyword%2Cga%3Asource&metrics=ga%3Avisits&sort=-ga%3Avisits") +
           QStringLiteral("&start-date=") + start.toString(iso) + QStringLiteral("&end-date=") + end.toString(iso) +
           QStringLiteral("&max-results=") + QString::number(kMaxVisitsRows);
}

QByteArray SignInBody(const QString& userName, const QString& password) {
    QByteArray body = "accountType=GOOGLE&Email=";
    // In a form body a bare "&" would end the field and a "+" would be read as a space; they go
    // out as "%26" and "%2B".
    body += QUrl::toPercentEncoding(userName);
    body += "&Passwd=";
    body += QUrl::toPercentEncoding(password);
    body += "&service=analytics&source=Quorvane";
    return body;
}

QString AuthorizationHeader(const QString& token) {
    return QStringLiteral("GoogleLogin auth=") + token;
}

QString AnswerLine(const QByteArray& answer, const QString& name) {
    // With the "=" in the prefix, "Auth" does not match a line "Authority=x". From
    // "SID=a\r\nAuth=k=1\r\n" the result is "k=1": trimming drops the "\r", and later "=" signs
    // stay.
    const QString prefix = name + QLatin1Char('=');
    for (const QByteArray& raw : answer.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(prefix, Qt::CaseInsensitive)) {
            return line.mid(prefix.size());
        }
    }
    return QString();
}

QString ErrorText(int status, const QByteArray& answer) {
    const QString error = AnswerLine(answer, QStringLiteral("Error"));
    if (!error.isEmpty()) {
        return error.left(200);
    }
    const QString first = QString::fromUtf8(answer.left(400)).section(QLatin1Char('\n'), 0, 0).trimmed();
    bool printable = !first.isEmpty();
    for (QChar c : first) {
        if (!c.isPrint()) {
            printable = false;
            break;
        }
    }
    if (printable) {
        return first.left(200);
    }
    return kTheServiceRefusedTheRequest().arg(status);
}

// With days = 30 and today 31 March the start is 1 March. With days = 0, a last check that is
// invalid or later than today gives today, so the start never falls after the end.
QDate VisitsStart(int days, const QDate& lastCheck, const QDate& today) {
    if (days > 0) {
        return today.addDays(-days);
    }
    return lastCheck.isValid() && lastCheck <= today ? lastCheck : today;
}

} // namespace AnalyticsService
