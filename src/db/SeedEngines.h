#pragma once
// The search-engine definitions and the example website a new rank database
// starts with, and the pieces older files are brought up to date with: result
// expressions, URL template families and their hosts.

#include <QList>
#include <QString>
#include <QStringList>

namespace SeedEngines {

// The result expressions, by label 'A' … 'K'. Each has two capture groups: the
// link then the title, except E and F (title, then link).
QString Expression(char label);
// Every expression this program has ever seeded (A … K): definitions holding
// one of these (or none) are ours to replace; any other came from a newer
// definitions download and is left alone.
const QStringList& AllExpressions();
// Expressions this program once seeded and has since replaced, each with the
// label of its successor. A file that still holds one is brought up to date
// when it is opened.
struct RetiredExpression {
    QString text;
    char successor;
};
const QList<RetiredExpression>& RetiredExpressions();
// Whether the expression's first capture is the link (false: the title).
bool LinkFirst(char label);

// URL templates.
QString GooglePage(const QString& host, const QString& language, const QString& button);
QString GoogleLocalUK();
QString LiveAPI(const QString& market);
QString YahooAPI(const QString& region);
QString MSNPage(const QString& countryCode);
QString MSNBelgium();
QString AskNetherlands();
QString YandexPage(const QString& host, const QString& regionParameters);
// The marks of the Yandex engines' CAPTCHA page address (their definitions'
// "captcha"): an answer whose address holds both is that page.
QString YandexCaptchaAddress();

// Google's web host for a country code ("US", "CA", "IT", "UK", …).
QString GoogleHost(const QString& countryCode);
// The Live API market of an engine's country code ("" when unknown).
QString MarketForCountryCode(const QString& code);

// The example website and its keywords.
QString ExampleWebsite();
QStringList ExampleKeywords();

} // namespace SeedEngines
