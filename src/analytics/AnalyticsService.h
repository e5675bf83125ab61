#pragma once
// Where the traffic service lives and how its requests look: the sign-in form,
// the account feed and the visits feed (docs/traffic-feed.md describes them).
//
// The service has one base address, served over HTTPS only. A test points it
// at a local peer through the application context's analyticsBase
// (runtime/AppContext.h). With an address that is not https://
// every request address below is "" (so nothing can be sent to it), and the
// socket refuses it with a message before anything is sent.

#include <QByteArray>
#include <QDate>
#include <QString>

namespace AnalyticsService {

// "https://www.google.com" unless the application context names another
// address (no trailing slash).
QString BaseUrl();
// True when the base address may be used (https with a host).
bool IsSecure(const QString& base);

QString SignInUrl();
QString AccountFeedUrl();
// The visits of one profile between two days (both included): keyword and
// source dimensions, the visits metric, the most visited first.
QString VisitsFeedUrl(const QString& tableId, const QDate& start, const QDate& end);
// The largest number of rows one visits answer is asked for.
constexpr int kMaxVisitsRows = 10000;

// The sign-in form, form-encoded: the password travels only here.
QByteArray SignInBody(const QString& userName, const QString& password);
// The value of the header that carries the sign-in token.
QString AuthorizationHeader(const QString& token);

// The value of the answer's line named `name` ("Auth", "Error"); "" when the
// answer has no such line.
QString AnswerLine(const QByteArray& answer, const QString& name);
// The text a refused request is reported with: the answer's Error line, else
// its first line (cut to a readable length), else the status.
QString ErrorText(int status, const QByteArray& answer);

// The first day of the visits asked for: `days` days before today, or for 0
// the day of the website's last check (today when it was never checked).
QDate VisitsStart(int days, const QDate& lastCheck, const QDate& today);

} // namespace AnalyticsService
