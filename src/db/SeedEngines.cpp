/*
 * Holds as fixed text the regular expressions that pick links and titles out of result pages, and
 * builds the search URL templates beside them. A label letter ties the expression functions
 * together: it selects the text, gives the order of its two captures and names the successor of a
 * retired text. The URL functions only join strings, so marks such as [^0] stand unchanged in what
 * they return. The lists and lookup tables are local statics, filled on first use and constant
 * afterwards, so the functions can be called in any order.
 */
#include "db/SeedEngines.h"

#include "common/Maker.h"

#include <QHash>

namespace SeedEngines {

namespace {

// The literals are raw strings: \n and \d reach the regular expression engine as written, and the
// engine reads them as a line end and a digit. Keep them within Latin-1, since Expression converts
// them with fromLatin1.
const char* ExpressionText(char label) {
    switch (label) {
    case 'A':
        return R"re(<h2 class=r><a href="(.*?)" class=l>(.*?)</a></h2>)re";
    case 'B':
        return R"re(<h2 class=r><a href="(.*?)" class=l>(.*?)</a>.*?</h2>)re";
    case 'C':
        return R"re(<h3 class=r><a href="([^"]*?)" class=l>(.*?)</a>.*?</??h3)re";
    case 'D':
        // Differs from C in the class alone: it is quoted and may go on after the r, as in
        // class="r x".
        return R"re(<h3 class="r[^"]*?"><a href="([^"]*?)" class=l>(.*?)</a>.*?</??h3)re";
    case 'E':
        return R"re(<web:WebResult><web:Title>(.+?)</web:Title>.*?(<web:Url>.+?)</web:URL>.+?</web:WebResult>)re";
    case 'F':
        return R"re(<result>\W*<title>(.+)</title>\W*<Summary.+?>\W*<url>(.*?)>)re";
    case 'G':
        return R"re(<li[^>]*?><h3><a href="(.*?)".*?>(.*?)</h3>)re";
    case 'H':
        return R"re(<a id=".*?" href="(.*?)" onmousedown=".*?".*?>(.*?)</a>)re";
    case 'I':
        return R"re(<a id="r[0-9].*?" href="(.*?)"\s+onmousedown=".*?".*?>(.*?)</a>)re";
    case 'J':
        return R"re(<br class='lb'><a class='res' href='(.*?)'>(.*?)</a><br>)re";
    // In the title, [^<]++ gives back nothing it has taken, and a "<" is accepted only when
    // neither "/a>" nor "h2" follows. A title may therefore hold tags such as <b> but cannot run
    // past its link.
    case 'K':
        // Every open part is bounded and stops at the next result: a page of
        // results that almost match costs linear time, not minutes.
        return R"re(<h2 class="b-serp-item__title">\n<b class="b-serp-item__number">\d+</b>\n<a class="b-serp-item__title-link" tabindex="\d+" href="([^"]{1,4000})" onmousedown="[^"]{0,4000}"[^>]{0,4000}><span>((?:[^<]++|<(?!/a>|h2\b))+?)</span></a>)re";
    default:
        return "";
    }
}

} // namespace

// A label outside A to K gives an empty string, not an error.
QString Expression(char label) {
    return QString::fromLatin1(ExpressionText(label));
}

// Each text must stay character for character as it was seeded, because a file's definition is
// recognised by holding it.
const QList<RetiredExpression>& RetiredExpressions() {
    // K before its open parts were bounded: a page of results that almost
    // match makes it backtrack for minutes.
    static const QList<RetiredExpression> retired = {
        {QStringLiteral(
             R"re(<h2 class="b-serp-item__title">\n<b class="b-serp-item__number">\d+</b>\n<a class="b-serp-item__title-link" tabindex="\d+" href="([^"]+)" onmousedown=".+?><span>(.+?)</span></a>)re"),
         'K'},
    };
    return retired;
}

const QStringList& AllExpressions() {
    static const QStringList all = [] {
        QStringList l;
        // The range must grow with the switch in ExpressionText: a label added there but not here
        // would be missing from the list. Today it gives eleven texts, and the retired one makes
        // twelve.
        for (char c = 'A'; c <= 'K'; ++c) {
            l << Expression(c);
        }
        for (const RetiredExpression& r : RetiredExpressions()) {
            l << r.text;
        }
        return l;
    }();
    return all;
}

// Tests only for the two exceptions, so an unknown label also answers true.
bool LinkFirst(char label) {
    return label != 'E' && label != 'F';
}

QString GoogleHost(const QString& countryCode) {
    static const QHash<QString, QString> hosts = {
        {QStringLiteral("US"), QStringLiteral("www.google.com")},
        {QStringLiteral("CA"), QStringLiteral("www.google.ca")},
        {QStringLiteral("IT"), QStringLiteral("www.google.it")},
        {QStringLiteral("UK"), QStringLiteral("www.google.co.uk")},
        {QStringLiteral("FR"), QStringLiteral("www.google.fr")},
        {QStringLiteral("DE"), QStringLiteral("www.google.de")},
        {QStringLiteral("ES"), QStringLiteral("www.google.es")},
        {QStringLiteral("BE"), QStringLiteral("www.google.be")},
        {QStringLiteral("NL"), QStringLiteral("www.google.nl")},
        {QStringLiteral("NZ"), QStringLiteral("www.google.co.nz")},
        {QStringLiteral("AU"), QStringLiteral("www.google.com.au")},
    };
    return hosts.value(countryCode.toUpper(), QStringLiteral("www.google.com"));
}

QString GooglePage(const QString& host, const QString& language, const QString& button) {
    return QStringLiteral("http://") + host + QStringLiteral("/search?num=[^1]&hl=") + language +
           QStringLiteral("&q=[^0]&btnG=") + button;
}

QString GoogleLocalUK() {
    // Joined with + because arg() would take the %3 and %7 inside the escapes %3D and %7C for its
    // own place markers.
    return QStringLiteral("http://") + GoogleHost(QStringLiteral("UK")) +
           QStringLiteral("/search?hl=en&q=[^0]&meta=cr%3DcountryUK%7CcountryGB");
}

QString LiveAPI(const QString& market) {
    // The market comes last and may be empty, which leaves "&market=" without a value.
    return QStringLiteral("http://api.search.live.net/xml.aspx?Appid=[^BID]&query=[^0]&sources=web&web.count=[^7]"
                          "&web.offset=[^8]&market=") +
           market;
}

QString YahooAPI(const QString& region) {
    return QStringLiteral("http://search.yahooapis.com/WebSearchService/V1/webSearch?appid=[^YID]&query=[^0]"
                          "&results=[^1]&region=") +
           region;
}

QString MSNPage(const QString& countryCode) {
    return QStringLiteral("http://search.msn.com/results.aspx?q=[^0]+loc:") + countryCode +
           QStringLiteral("&go=Submit");
}

QString MSNBelgium() {
    return QStringLiteral("http://search.msn.be/results.aspx?q=[^0]&go=Submit");
}

QString AskNetherlands() {
    return QStringLiteral("http://nl.ask.com/web?&q=[^0]&search=search");
}

QString YandexPage(const QString& host, const QString& regionParameters) {
    // The region parameters stand between two "&", so they are passed without one at either end:
    // "lr=1" gives "&text=[^0]&lr=1&numdoc=50".
    return QStringLiteral("http://") + host + QStringLiteral("/yandsearch?p=[^9]&text=[^0]&") + regionParameters +
           QStringLiteral("&numdoc=50");
}

QString YandexCaptchaAddress() {
    return QStringLiteral("yandex showcaptcha?");
}

// Unlike GoogleHost, this compares the code as it stands and has no default: "UK" gives "en-GB",
// "uk" gives an empty string.
QString MarketForCountryCode(const QString& code) {
    static const QHash<QString, QString> markets = {
        {QStringLiteral("US"), QStringLiteral("en-US")}, {QStringLiteral("AU"), QStringLiteral("en-AU")},
        {QStringLiteral("UK"), QStringLiteral("en-GB")}, {QStringLiteral("IT"), QStringLiteral("it-IT")},
        {QStringLiteral("CA"), QStringLiteral("en-CA")}, {QStringLiteral("FI"), QStringLiteral("fi-FI")},
        {QStringLiteral("FR"), QStringLiteral("fr-FR")}, {QStringLiteral("DE"), QStringLiteral("de-DE")},
        {QStringLiteral("JP"), QStringLiteral("ja-JP")}, {QStringLiteral("SG"), QStringLiteral("en-SG")},
        {QStringLiteral("RU"), QStringLiteral("ru-RU")}, {QStringLiteral("ES"), QStringLiteral("es-ES")},
        {QStringLiteral("NL"), QStringLiteral("nl-NL")}, {QStringLiteral("NZ"), QStringLiteral("en-NZ")},
    };
    return markets.value(code);
}

QString ExampleWebsite() {
    return Maker::WebSite();
}

QStringList ExampleKeywords() {
    return {QStringLiteral("tellmoor software"), QStringLiteral("mac seo software"),
            QStringLiteral("mac web development software"), QStringLiteral("pagewright software")};
}

} // namespace SeedEngines
