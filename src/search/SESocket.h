#pragma once
// The search socket: turns one query (QKeywords) into an HTTP GET of its
// engine's result page and tells its owner how it went.
//
// The owner (the rank-check window) makes its sockets per website, calls Start
// with the website's address, and hands a query with GetNextItem to a socket
// whose InUse is false. Events, raised through the On… handlers:
//   UpdateStatus(line)   a line of progress for the log
//   FinishedScan(page)   a result page arrived: the query and its page, a value
//                        (SearchPage; a large page undecoded, see DecodeText)
//   Error(code)          the query failed (connection failure: the runtime code;
//                        an answer other than 200 or an unsolved block: the HTTP
//                        status); the query goes no further
//   OveruseError(query)  a block page was not solved (Error follows)
//   NextItem()           the socket is free for the next query
// InUse is false before FinishedScan, Error and NextItem are raised, so the
// owner may hand the socket its next query from inside them.
//
// Redirects (any 3xx with a Location, at most 10, http and https only) are
// followed with the cookie they set; a cookie goes only back to the host (or
// the domain it names) that set it. A 503 answer, or a 200 answer from the
// engine's CAPTCHA page (the address its definition names, see IsCaptchaPage;
// an engine whose definition names none has no such page), asks the user
// through CaptchaService, one window at a time (a query blocked while one asks
// waits for its answer); when solved the same query is sent again with the
// engine's new cookie, as is a query blocked after a code was accepted that
// went out before it, unasked.

#include "search/HTTPSocketPlix.h"
#include "search/QKeywords.h"
#include "search/SearchPage.h"

#include <QString>
#include <functional>
#include <initializer_list>

class SESocket : public HTTPSocketPlix {
    Q_OBJECT
public:
    // Error code of a query whose template names an application identifier
    // that is not configured.
    static constexpr int kMissingApplicationId = 10001;
    static constexpr int kMaxRedirects = 10;

    // Preference keys of the application identifiers that "[^YID]" and
    // "[^BID]" stand for (empty unless the user sets them).
    static QString YahooApplicationIdKey() { return QStringLiteral("Yahoo_Application_ID"); }
    static QString BingApplicationIdKey() { return QStringLiteral("Bing_Application_ID"); }

    explicit SESocket(QObject* parent = nullptr);

    // True from GetNextItem until the query is handed back or given up.
    bool InUse = false;
    // The cookie of the latest redirect answer (its first Set-Cookie up to ";").
    QString lastCookie;

    // Sends the query and returns at once; the answer arrives as events.
    void GetNextItem(const QKeywordsPtr& item);
    // Remembers the address of the website being checked.
    void Start(const QString& url);
    void DoNextItem();

    std::function<void()> OnNextItem;
    std::function<void(const SearchPage&)> OnFinishedScan;
    std::function<void(const QString&)> OnUpdateStatus;
    std::function<void(const QKeywordsPtr&)> OnOveruseError;
    // (OnError is the base's: the code of a failed query.)

    // The engine's address for a query: placeholders filled, the keyword
    // form-encoded. When the template needs an application identifier that is
    // not set, answers "" and names the identifier in *missing.
    static QString BuildQueryURL(const QKeywords& item, const QString& engineName, QString* missing = nullptr);
    // The page as text, by the charset of its Content-Type (UTF-8 when none or
    // unknown).
    static QString DecodePage(const InternetHeaders& headers, const QByteArray& content);
    // The charset named by a Content-Type header, "" when none.
    static QString CharsetOf(const InternetHeaders& headers);
    // Bytes as text in the named charset (UTF-8 when "" or unknown), decoded in
    // slices of sliceBytes with a yield between them: on a cooperative thread a
    // page of many megabytes never holds up the event loop. The text is that of
    // a one-piece decoding, whatever bytes end a slice.
    static constexpr qsizetype kDecodeSliceBytes = 256 * 1024;
    static QString DecodeText(const QByteArray& content, const QString& charset,
                              qsizetype sliceBytes = kDecodeSliceBytes);
    // A page larger than this is handed to the reader undecoded (SearchPage::bytes):
    // decoding it here, on the event loop, would freeze the window.
    static constexpr qsizetype kDecodeOnReaderBytes = 1024 * 1024;
    // Whether an address is an engine's CAPTCHA page: it holds every
    // blank-separated mark of the engine's definition ("captcha"), case
    // ignored. Blank marks name no page.
    static bool IsCaptchaPage(const QString& address, const QString& marks);
    // The line a status event carries: the sentence with the keyword as %1, the
    // search engine as %2 and the detail, when there is one, as %3.
    QString StatusLine(const QString& sentence, const QString& detail = QString()) const;

protected:
    virtual void NextItem();
    virtual void FinishedScan(const SearchPage& page);
    virtual void UpdateStatus(const QString& line);
    virtual void OveruseError(const QKeywordsPtr& item);

    void PageReceived(const QString& url, int status, const InternetHeaders& headers,
                      const QByteArray& content) override;
    void Error(int code) override;
    void Connected() override {}

private:
    struct ScopedCookie {
        QString value;  // name=value
        QString host;   // host-only: the host that set it (with port)
        QString domain; // or the domain it named
        bool Matches(const QUrl& url) const;
    };
    void SendQuery(const QString& address);
    void HandleAnswer(const QString& url, int status, const InternetHeaders& headers, const QByteArray& content);
    void FollowRedirect(const QString& url, int status, const InternetHeaders& headers);
    void Block(bool yandex, const QString& url, const InternetHeaders& headers, const QString& page);
    void Fail(int code, const QString& line);
    void FailLater(int code, const QString& line);
    // Raises the events one after another, as long as the socket is open: a
    // handler may close the socket (the owner stopping its check) or delete
    // it, and then the rest are left out. Answers whether it is still open.
    bool RaiseInTurn(std::initializer_list<std::function<void()>> events);
    bool IsEngine(const char* prefix) const;

    QKeywordsPtr MyQueueItem;
    QString SearchEngineName;
    QString KeywordName;
    QString URL;
    QString queryHost_;
    QString captchaAddress_; // the engine's CAPTCHA page marks
    ScopedCookie redirectCookie_;
    int redirects_ = 0;
    // CaptchaService::AcceptedCodes (Google, Yandex) as the query went out.
    int acceptedWhenSent_[2] = {-1, -1};
};
