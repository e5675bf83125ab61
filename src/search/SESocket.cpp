#include "search/SESocket.h"

#include "common/RuntimeExceptionPlus.h"
#include "prefs/Preferences.h"
#include "runtime/Localization.h"
#include "runtime/TextEncoding.h"
#include "runtime/Thread.h"
#include "search/CaptchaService.h"
#include "search/SearchEngineLookup.h"
#include "search/mOstrelle.h"

#include <QDebug>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {
// Status lines: %1 is the keyword, %2 the search engine.
//: Line of the check log; %1: the keyword, %2: the search engine's name.
QV_LOCALIZED(kNoAddressToQueryFor, "SESocket", "No address to query for '%1' in %2")
//: Line of the check log; %1: the keyword, %2: the search engine's name, %3: the identifier's placeholder name.
QV_LOCALIZED(kTheApplicationIdentifier, "SESocket",
             "The application identifier \"%3\" is not set, so nothing was asked for '%1' in %2")
//: Line of the check log; %1: the keyword, %2: the search engine's name.
QV_LOCALIZED(kErrorRetrievingSearchResultsFor, "SESocket", "Error retrieving search results for '%1' in %2")
//: Line of the check log; %1: the keyword, %2: the search engine's name.
QV_LOCALIZED(kResultsReceivedFor, "SESocket", "Results received for '%1' in %2")
//: Line of the check log; %1: the keyword, %2: the search engine's name.
QV_LOCALIZED(kRedirectFor, "SESocket", "Redirect for '%1' in %2")
//: Line of the check log; %1: the keyword, %2: the search engine's name.
QV_LOCALIZED(kRedirectWithoutATargetFor, "SESocket", "Redirect without a target for '%1' in %2")
//: Line of the check log; %1: the keyword, %2: the search engine's name.
QV_LOCALIZED(kRedirectToAnAddressThat, "SESocket", "Redirect to an address that is not http or https for '%1' in %2")
//: Line of the check log; %1: the keyword, %2: the search engine's name.
QV_LOCALIZED(kTooManyRedirectsFor, "SESocket", "Too many redirects for '%1' in %2")
//: Line of the check log: the search engine refused more queries; %1: the keyword, %2: the search engine's name.
QV_LOCALIZED(kOveruseErrorFor, "SESocket", "Overuse error for '%1' in %2")
//: Line of the check log; %1: the keyword, %2: the search engine's name, %3: the HTTP status number.
QV_LOCALIZED(kHTTPError, "SESocket", "HTTP Error %3 for '%1' in %2")

// Replaces the first occurrence of a placeholder only.
void ReplaceFirst(QString& text, const QString& placeholder, const QString& value) {
    const int at = int(text.indexOf(placeholder, 0, Qt::CaseInsensitive));
    if (at >= 0) {
        text.replace(at, placeholder.size(), value);
    }
}

QString Number(double v) {
    if (v == std::floor(v)) {
        return QString::number(qint64(v));
    }
    return QString::number(v, 'g', 15);
}

// Form encoding of a keyword: blanks become "+", everything outside the
// unreserved characters is percent-encoded as UTF-8.
QString FormEncode(const QString& keyword) {
    return QString::fromLatin1(QUrl::toPercentEncoding(keyword, QByteArrayLiteral(" "))).replace(u' ', u'+');
}

// Checks a cookie's Domain attribute the way a browser does (public suffixes
// refused) through the protected validator of QNetworkCookieJar.
class CookieValidator : public QNetworkCookieJar {
public:
    bool Valid(const QNetworkCookie& cookie, const QUrl& url) const { return validateCookie(cookie, url); }
};

QString HostKey(const QUrl& url) {
    return url.host().toLower() + u':' + QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

} // namespace

bool SESocket::ScopedCookie::Matches(const QUrl& url) const {
    if (value.isEmpty()) {
        return false;
    }
    if (!domain.isEmpty()) {
        const QString h = url.host().toLower();
        return h == domain || h.endsWith(u'.' + domain);
    }
    return HostKey(url) == host;
}

SESocket::SESocket(QObject* parent) : HTTPSocketPlix(parent) {}

void SESocket::Start(const QString& url) {
    URL = url;
}

void SESocket::DoNextItem() {
    NextItem();
}

bool SESocket::IsEngine(const char* prefix) const {
    return SearchEngineName.left(6).compare(QLatin1String(prefix), Qt::CaseInsensitive) == 0;
}

QString SESocket::StatusLine(const QString& sentence, const QString& detail) const {
    return detail.isNull() ? sentence.arg(KeywordName, SearchEngineName)
                           : sentence.arg(KeywordName, SearchEngineName, detail);
}

QString SESocket::BuildQueryURL(const QKeywords& item, const QString& engineName, QString* missing) {
    const int maxResults = Preferences::IntegerValue(QStringLiteral("Max_Results"), 50);
    const double position = item.Position;
    QString address = item.SearchEngineURL;
    ReplaceFirst(address, QStringLiteral("[^0]"), FormEncode(item.Keyword));
    ReplaceFirst(address, QStringLiteral("[^1]"), QStringLiteral("10"));
    ReplaceFirst(address, QStringLiteral("[^2]"), QString::number(qMin(100, maxResults)));
    ReplaceFirst(address, QStringLiteral("[^3]"), QString::number(item.Position + 1));
    ReplaceFirst(address, QStringLiteral("[^4]"), QString::number(item.Position));
    ReplaceFirst(address, QStringLiteral("[^6]"), Number(position / 10 + 1));
    ReplaceFirst(address, QStringLiteral("[^7]"), QString::number(qMin(50, maxResults)));
    ReplaceFirst(address, QStringLiteral("[^8]"), QString::number(item.Position));
    ReplaceFirst(address, QStringLiteral("[^9]"), Number(std::ceil(position / 50)));
    if (engineName.left(6).compare(QLatin1String("Google"), Qt::CaseInsensitive) == 0 &&
        Preferences::BooleanValue(QStringLiteral("100_results"), false)) {
        address += QStringLiteral("&num=100");
    }
    const struct {
        QString placeholder, key;
    } ids[] = {{QStringLiteral("[^YID]"), SESocket::YahooApplicationIdKey()},
               {QStringLiteral("[^BID]"), SESocket::BingApplicationIdKey()}};
    for (const auto& id : ids) {
        if (!address.contains(id.placeholder, Qt::CaseInsensitive)) {
            continue;
        }
        const QString value = Preferences::StringValue(id.key, QString());
        if (value.isEmpty()) {
            if (missing) {
                *missing = id.key;
            }
            return QString();
        }
        ReplaceFirst(address, id.placeholder, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    return address;
}

bool SESocket::IsCaptchaPage(const QString& address, const QString& marks) {
    const QStringList pieces = marks.split(u' ', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        return false;
    }
    return std::all_of(pieces.cbegin(), pieces.cend(),
                       [&](const QString& mark) { return address.contains(mark, Qt::CaseInsensitive); });
}

QString SESocket::CharsetOf(const InternetHeaders& headers) {
    const QString type = headers.Value(QStringLiteral("Content-Type"));
    QString charset;
    const int at = int(type.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive));
    if (at >= 0) {
        charset = type.mid(at + 8);
        const int end = int(charset.indexOf(u';'));
        if (end >= 0) {
            charset.truncate(end);
        }
        charset = charset.trimmed();
        if (charset.size() >= 2 && (charset.startsWith(u'"') || charset.startsWith(u'\''))) {
            charset = charset.mid(1, charset.size() - 2);
        }
    }
    return charset;
}

QString SESocket::DecodeText(const QByteArray& content, const QString& charset, qsizetype sliceBytes) {
    Encodings::TextDecoder decoder(charset);
    // The decoder keeps a sequence cut by a slice's end for the next slice, so
    // the text is the same as decoding the page in one piece.
    const qsizetype slice = std::max<qsizetype>(1, sliceBytes);
    QString text;
    text.reserve(content.size());
    for (qsizetype at = 0; at < content.size(); at += slice) {
        text += decoder.Decode(QByteArrayView(content).sliced(at, std::min(slice, content.size() - at)));
        Thread::Yield();
    }
    text += decoder.Finish();
    return text;
}

QString SESocket::DecodePage(const InternetHeaders& headers, const QByteArray& content) {
    return DecodeText(content, CharsetOf(headers));
}

void SESocket::GetNextItem(const QKeywordsPtr& item) {
    InUse = true;
    try {
        if (!item) {
            throw NilObjectException(QStringLiteral("There is no query to send."));
        }
        SearchEngineName = SearchEngineLookup::Name(item->seId);
        captchaAddress_ = SearchEngineLookup::CaptchaAddress(item->seId);
        MyQueueItem = item;
        KeywordName = item->Keyword;
        redirects_ = 0;
        QString missing;
        const QString address = BuildQueryURL(*item, SearchEngineName, &missing);
        if (address.isEmpty()) {
            const QString line = missing.isEmpty() ? StatusLine(kNoAddressToQueryFor())
                                                   : StatusLine(kTheApplicationIdentifier(), missing);
            FailLater(missing.isEmpty() ? 101 : kMissingApplicationId, line);
            return;
        }
        queryHost_ = QUrl(address).host();
        SendQuery(address);
    } catch (RuntimeException& e) {
        // A query that cannot be sent is given up like a failed connection; the
        // socket stays usable.
        qWarning().noquote() << "SESocket.GetNextItem:" << e.ClassName() << e.Message();
        FailLater(101, StatusLine(kErrorRetrievingSearchResultsFor()));
    }
}

void SESocket::SendQuery(const QString& address) {
    const QUrl url(address, QUrl::TolerantMode);
    ClearRequestHeaders();
    SetRequestHeader(QStringLiteral("Connection"), QStringLiteral("close"));
    SetRequestHeader(QStringLiteral("Accept-Charset"), QStringLiteral("ISO-8859-1,UTF-8;q=0.7,*;q=0.7"));
    SetRequestHeader(QStringLiteral("Cache-Control"), QStringLiteral("no"));
    SetRequestHeader(QStringLiteral("Referer"), QStringLiteral("http://www.google.com"));
    SetRequestHeader(QStringLiteral("Accept-Language"), QStringLiteral("en;q=0.7,en-us;q=0.3"));

    // Cookies: the engine's CAPTCHA cookie to the engine's own host, a
    // redirect's cookie to where it came from; nothing else.
    QStringList cookies;
    const bool engineHost = url.host().compare(queryHost_, Qt::CaseInsensitive) == 0;
    if (engineHost && IsEngine("Google")) {
        const QString c = mOstrelle::GetGoogleCookie();
        if (!c.isEmpty()) {
            cookies << c;
        }
    }
    if (engineHost && IsEngine("Yandex")) {
        const QString c = mOstrelle::GetYandexCookie();
        if (!c.isEmpty()) {
            SetRequestHeader(QStringLiteral("User-Agent"),
                             QStringLiteral("Mozilla/5.0 (Macintosh; U; Intel Mac OS X 10_6_7; en-us) "
                                            "AppleWebKit/533.21.1 (KHTML, like Gecko) Version/5.0.5 "
                                            "Safari/533.21.1"));
            cookies << c;
        }
    }
    if (redirectCookie_.Matches(url)) {
        cookies << redirectCookie_.value;
    }
    if (!cookies.isEmpty()) {
        SetRequestHeader(QStringLiteral("Cookie"), cookies.join(QStringLiteral("; ")));
    }
    // A block answered to this query after a code was accepted is no new block.
    acceptedWhenSent_[0] = CaptchaService::AcceptedCodes(CaptchaService::Kind::Google);
    acceptedWhenSent_[1] = CaptchaService::AcceptedCodes(CaptchaService::Kind::Yandex);
    Get(address);
}

void SESocket::PageReceived(const QString& url, int status, const InternetHeaders& headers, const QByteArray& content) {
    try {
        HandleAnswer(url, status, headers, content);
    } catch (RuntimeException& e) {
        e.SetMessage(QStringLiteral("HTTPStatus: ") + QString::number(status));
        RuntimeExceptionPlus::Cascade(e, QStringLiteral("SESocket.PageRecieved\nheaders:") + headers.Source() +
                                             QStringLiteral("\nURL: ") + url);
    }
}

void SESocket::HandleAnswer(const QString& url, int status, const InternetHeaders& headers, const QByteArray& content) {
    if (!MyQueueItem) {
        return;
    }
    if (status >= 300 && status < 400 && headers.Has(QStringLiteral("Location"))) {
        FollowRedirect(url, status, headers);
        return;
    }
    const QString charset = CharsetOf(headers);
    if (status == 503) {
        Block(false, url, headers, DecodeText(content, charset));
        return;
    }
    if (status == 200 && IsCaptchaPage(url, captchaAddress_)) {
        Block(true, url, headers, DecodeText(content, charset));
        return;
    }
    if (status == 200) {
        RaiseInTurn({[&] { UpdateStatus(StatusLine(kResultsReceivedFor())); },
                     [&] {
                         SearchPage page;
                         page.query = MyQueueItem;
                         // A large page is decoded by its reader, on its cooperative thread.
                         if (content.size() > kDecodeOnReaderBytes) {
                             page.bytes = content;
                             page.charset = charset;
                         } else {
                             page.text = DecodeText(content, charset);
                         }
                         InUse = false;
                         FinishedScan(page);
                     },
                     [&] { NextItem(); }});
        return;
    }
    // Any other answer is a failure, never a result page.
    Fail(status, StatusLine(kHTTPError(), QString::number(status)));
}

void SESocket::FollowRedirect(const QString& url, int status, const InternetHeaders& headers) {
    if (!RaiseInTurn({[&] { UpdateStatus(StatusLine(kRedirectFor())); }})) {
        return;
    }
    const QString setCookie = headers.Value(QStringLiteral("Set-Cookie"));
    const int semicolon = int(setCookie.indexOf(u';'));
    lastCookie = (semicolon >= 0 ? setCookie.left(semicolon) : setCookie).trimmed();
    const QUrl from(url, QUrl::TolerantMode);
    if (!lastCookie.isEmpty()) {
        redirectCookie_ = ScopedCookie{lastCookie, HostKey(from), QString()};
        const QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies(setCookie.toUtf8());
        if (!parsed.isEmpty() && !parsed.first().domain().isEmpty() && CookieValidator().Valid(parsed.first(), from)) {
            QString domain = parsed.first().domain().toLower();
            while (domain.startsWith(u'.')) {
                domain.remove(0, 1);
            }
            redirectCookie_.domain = domain;
        }
    }
    const QString location = headers.Value(QStringLiteral("Location")).trimmed();
    if (location.isEmpty()) {
        Fail(status, StatusLine(kRedirectWithoutATargetFor()));
        return;
    }
    const QUrl target = from.resolved(QUrl(location, QUrl::TolerantMode));
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Fail(status, StatusLine(kRedirectToAnAddressThat()));
        return;
    }
    if (++redirects_ > kMaxRedirects) {
        Fail(status, StatusLine(kTooManyRedirectsFor()));
        return;
    }
    SendQuery(target.toString(QUrl::FullyEncoded));
}

void SESocket::Block(bool yandex, const QString& url, const InternetHeaders& headers, const QString& page) {
    const QKeywordsPtr item = MyQueueItem;
    CaptchaService::Request request;
    request.kind = yandex ? CaptchaService::Kind::Yandex : CaptchaService::Kind::Google;
    request.url = url;
    request.page = page;
    request.headers = headers;
    request.cookie = yandex ? lastCookie : QString();
    request.captchaAddress = yandex ? captchaAddress_ : QString();
    request.acceptedWhenSent = acceptedWhenSent_[yandex ? 1 : 0];
    // The user answers in a window of its own while the loop turns (or
    // another query's window is answered): the check may stop (and close the
    // socket) meanwhile.
    if (IsMuted()) {
        return;
    }
    CaptchaService::Ask(request, this, [this, item](bool solved) {
        RaiseInTurn({[&] { solved ? GetNextItem(item) : OveruseError(item); },
                     [&] {
                         if (!solved) {
                             Fail(503, StatusLine(kOveruseErrorFor()));
                         }
                     }});
    });
}

void SESocket::Error(int code) {
    if (!MyQueueItem || !InUse) {
        HTTPSocketPlix::Error(code);
        return;
    }
    try {
        Fail(code, StatusLine(kErrorRetrievingSearchResultsFor()));
    } catch (RuntimeException& e) {
        e.SetMessage(StatusLine(kErrorRetrievingSearchResultsFor()) + QStringLiteral(" code:") + QString::number(code));
        RuntimeExceptionPlus::Cascade(e, QStringLiteral("SESocket.Error Socket Error") + QString::number(code));
    }
}

// The query is given up: the line for the log, the socket freed, Error with
// the code, then NextItem.
void SESocket::Fail(int code, const QString& line) {
    RaiseInTurn({[&] { UpdateStatus(line); },
                 [&] {
                     InUse = false;
                     HTTPSocketPlix::Error(code);
                 },
                 [&] { NextItem(); }});
}

void SESocket::FailLater(int code, const QString& line) {
    // The socket is the timer's context: a socket gone by then is never called.
    QTimer::singleShot(0, this, [this, code, line] {
        if (!IsMuted()) {
            Fail(code, line);
        }
    });
}

bool SESocket::RaiseInTurn(std::initializer_list<std::function<void()>> events) {
    QPointer<SESocket> self(this);
    for (const std::function<void()>& event : events) {
        if (!self || IsMuted()) {
            return false;
        }
        event();
    }
    return self && !IsMuted();
}

void SESocket::NextItem() {
    if (OnNextItem) {
        OnNextItem();
    }
}

void SESocket::FinishedScan(const SearchPage& page) {
    if (OnFinishedScan) {
        OnFinishedScan(page);
    }
}

void SESocket::UpdateStatus(const QString& line) {
    if (OnUpdateStatus) {
        OnUpdateStatus(line);
    }
}

void SESocket::OveruseError(const QKeywordsPtr& item) {
    if (OnOveruseError) {
        OnOveruseError(item);
    }
}
