#pragma once
// The client of the traffic service: signs in with a user name and password,
// asks for the account's profiles and for a profile's visits per keyword and
// source (docs/traffic-feed.md). A window or the rank check's import places one
// as a member and handles its events.
//
// Every exchange (Authenticate, GetAccountFeed, GetKeywordsFeed) ends in
// exactly one event, raised from the event loop, never from inside the call:
//   Authenticate     200 → AuthenticationSuccess (the token of the answer's
//                    Auth line is kept in memory); 401 or 403 →
//                    AuthenticationError; anything else → CustomError
//   the two feeds    200 → ParseAccountDetails / KeywordsFound with the
//                    answer's text, once it has been read as a feed (an
//                    answer that is not is a CustomError); 401 or 403 →
//                    CustomError(AnalyticsStrings::kBadAuthenticationToken);
//                    anything else → CustomError
// A 400 answer's error text comes from its Error line. A transport error, a
// stall of TimeOutMs and an answer larger than kMaxAnswerBytes show the
// socket's own message box through OnFailure, which the owner sets, and then
// raise CustomError with the same words.
// Cancel (from the progress window), Close, or a new exchange ends the one in
// flight without an event; the owner learns of a Cancel through OnCancelled.
//
// Widget-free: the progress window is shown by a TrafficProgress
// (ui/analytics) that whoever wants it attaches to the socket; the socket
// only says when an exchange begins (ExchangeBegun, with its status line) and
// when its progress is over (ProgressEnded: Done, Close, a failed connection).
//
// The password leaves only in the sign-in request's body; the token only in
// the feeds' Authorization header. The base address must be https://
// (AnalyticsService); certificates are verified, redirects never followed.

#include "analytics/AnalyticsFeeds.h"
#include "common/Messenger.h"
#include "runtime/Failures.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

class HTTPSocket;
class InternetHeaders;

class socketGoogleAPI : public QObject, public messenger {
    Q_OBJECT
public:
    explicit socketGoogleAPI(QObject* parent = nullptr);
    ~socketGoogleAPI() override;

    // Set by the user of the socket.
    QString userName;
    QString password;
    int keywordDateRange = 30; // days of visits asked for; 0: since the last check

    static constexpr qint64 kMaxAnswerBytes = 8 * 1024 * 1024;
    // Milliseconds without a byte from the service before an exchange fails.
    int TimeOutMs = 30000;

    void Authenticate();
    void GetAccountFeed();
    // The visits of the profile from VisitsStart(keywordDateRange, lastCheck)
    // to today.
    void GetKeywordsFeed(const QString& tableId, const QDate& lastCheck);
    // The owner is done with the exchange's answer: the progress window, when
    // one shows, closes.
    void Done();
    // Abandons the exchange in flight and closes the progress window; no event
    // follows, and none of a later exchange either.
    void Close();
    bool IsBusy() const { return exchange_ != Exchange::None; }
    bool HasToken() const { return !token_.isEmpty(); }
    // Forgets the sign-in token.
    void SignOut() { token_.clear(); }

    // "Cancel": closes the connection and the progress window, tells the owner
    // through OnCancelled, answers false. Other messages are ignored.
    bool SendMessage(const QString& message, const QVariant& value) override;

    // What the last ParseAccountDetails / KeywordsFound answer held, as read.
    const googleAccounts& LastAccount() const { return account_; }
    const KeywordVisits& LastVisits() const { return visits_; }

    // Owner handlers, called from the events' default bodies.
    std::function<void()> OnAuthenticationSuccess;
    std::function<void()> OnAuthenticationError;
    std::function<void(const QString& answer)> OnParseAccountDetails;
    std::function<void(const QString& text)> OnCustomError;
    std::function<void(const QString& answer)> OnKeywordsFound;
    // The user cancelled the exchange in the progress window.
    std::function<void()> OnCancelled;
    // Shows a transport failure in a message box and returns when it is
    // closed (the owner may close the socket meanwhile); unset, nothing shows.
    Failures::Sink OnFailure;

    // The first line of the message shown for a transport error.
    static QString TransportErrorText();

Q_SIGNALS:
    // An exchange began; `status` says what it does (never the password).
    void ExchangeBegun(const QString& status);
    // The exchange's progress is over: the owner is done, the socket was
    // closed or cancelled, or the connection failed (before its failure is
    // handed up).
    void ProgressEnded();

protected:
    virtual void AuthenticationSuccess();
    virtual void AuthenticationError();
    virtual void ParseAccountDetails(const QString& answer);
    virtual void CustomError(const QString& text);
    virtual void KeywordsFound(const QString& answer);

private:
    enum class Exchange { None, SignIn, Accounts, Visits };
    void Begin(Exchange exchange, const QString& status);
    void Send(const QString& method, const QString& url);
    void Answered(int status, const QByteArray& content);
    void Failed(int code);
    // Ends the exchange and raises `raise` from the event loop, unless the
    // socket was closed or a new exchange began meanwhile.
    void Finish(std::function<void()> raise);

    HTTPSocket* http_ = nullptr;
    QString token_;
    googleAccounts account_;
    KeywordVisits visits_;
    Exchange exchange_ = Exchange::None;
    quint64 generation_ = 0;
};
