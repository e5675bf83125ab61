/*
 * Carries out one exchange at a time over a single HTTPSocket. A public call goes through Begin,
 * which cancels what came before, and Send; the result comes back in Answered or Failed, which
 * hand the matching event to Finish. Finish raises it from the event loop, so callers never see an
 * event inside their own call. The member exchange_ says what is in flight, and generation_ makes
 * events outdated by a Close or a newer exchange disappear. A feed request uses the token kept by
 * an earlier sign-in.
 */
#include "analytics/socketGoogleAPI.h"

#include "analytics/AnalyticsService.h"
#include "analytics/AnalyticsStrings.h"
#include "common/mServer.h"
#include "runtime/Date.h"
#include "runtime/Failures.h"
#include "runtime/HTTPSocket.h"
#include "runtime/Localization.h"

#include <QPointer>
#include <QTimer>

namespace {
QV_LOCALIZED(kAnErrorOccurredWhileTrying, "socketGoogleAPI",
             "An error occurred while trying to get Google Analytics data.")
QV_LOCALIZED(kConnectingToGoogleAnalytics, "socketGoogleAPI", "Connecting to Google Analytics...")
QV_LOCALIZED(kGettingYourGoogleAnalyticsProfiles, "socketGoogleAPI", "Getting your Google Analytics profiles...")
QV_LOCALIZED(kGettingVisitorData, "socketGoogleAPI", "Getting visitor data from Google Analytics...")
QV_LOCALIZED(kTheGoogleAnalyticsAddressIs, "socketGoogleAPI",
             "The Google Analytics address is not a secure (https) address; nothing was sent.")
//: Error of the Google Analytics import; %1: why the answer could not be read.
QV_LOCALIZED(kTheAnswerOfGoogleAnalytics, "socketGoogleAPI", "The answer of Google Analytics could not be read: %1")
//: Error of the Google Analytics import; %1: the HTTP status number.
QV_LOCALIZED(kGoogleAnalyticsAnsweredWithAn, "socketGoogleAPI",
             "Google Analytics answered with an unexpected status (%1).")
} // namespace

socketGoogleAPI::socketGoogleAPI(QObject* parent) : QObject(parent) {
    http_ = new HTTPSocket(this);
    // The limit is 8 * 1024 * 1024 = 8388608 bytes; a larger answer arrives as an error in Failed,
    // not in Answered.
    http_->SetMaxContentBytes(kMaxAnswerBytes);
    http_->OnPageReceived = [this](const QString&, int status, const InternetHeaders&, const QByteArray& content) {
        Answered(status, content);
    };
    http_->OnError = [this](int code) { Failed(code); };
}

socketGoogleAPI::~socketGoogleAPI() {
    // Closing here, while http_ and the signals still exist, lets an attached progress window hear
    // that the exchange is over.
    Close();
}

QString socketGoogleAPI::TransportErrorText() {
    return kAnErrorOccurredWhileTrying();
}

void socketGoogleAPI::Authenticate() {
    Begin(Exchange::SignIn, kConnectingToGoogleAnalytics());
    // The same http_ serves all exchanges, so the header set by an earlier feed request is
    // overwritten with an empty value before signing in again.
    http_->SetRequestHeader(QStringLiteral("Authorization"), QString());
    http_->SetPostContent(AnalyticsService::SignInBody(userName, password),
                          QStringLiteral("application/x-www-form-urlencoded"));
    Send(QStringLiteral("POST"), AnalyticsService::SignInUrl());
}

void socketGoogleAPI::GetAccountFeed() {
    Begin(Exchange::Accounts, kGettingYourGoogleAnalyticsProfiles());
    http_->SetRequestHeader(QStringLiteral("Authorization"), AnalyticsService::AuthorizationHeader(token_));
    // Replaces the sign-in form left in the shared http_, which contains the password, before the
    // feed request goes out.
    http_->SetPostContent(QByteArray(), QString());
    Send(QStringLiteral("GET"), AnalyticsService::AccountFeedUrl());
}

void socketGoogleAPI::GetKeywordsFeed(const QString& tableId, const QDate& lastCheck) {
    Begin(Exchange::Visits, kGettingVisitorData());
    http_->SetRequestHeader(QStringLiteral("Authorization"), AnalyticsService::AuthorizationHeader(token_));
    http_->SetPostContent(QByteArray(), QString());
    // Read once, so the start and end of the period rest on the same day even when midnight passes
    // in between.
    const QDate today = Clock::NowDateTime().date();
    Send(QStringLiteral("GET"), AnalyticsService::VisitsFeedUrl(
                                    tableId, AnalyticsService::VisitsStart(keywordDateRange, lastCheck, today), today));
}

void socketGoogleAPI::Begin(Exchange exchange, const QString& status) {
    http_->Disconnect(); // an exchange in flight ends without an event
    // Disconnecting does not reach an event that Finish has already queued; the new number does,
    // because the queued one no longer matches.
    ++generation_;
    exchange_ = exchange;
    // Applied at each start, so a changed TimeOutMs counts from the next exchange on.
    http_->SetTransferTimeout(TimeOutMs);
    Q_EMIT ExchangeBegun(status);
}

void socketGoogleAPI::Send(const QString& method, const QString& url) {
    if (!AnalyticsService::IsSecure(AnalyticsService::BaseUrl())) {
        const QString text = kTheGoogleAnalyticsAddressIs();
        // The refusal goes through Finish like any answer, so the owner gets CustomError after its
        // call has returned. In this case the address passed in is empty as well.
        Finish([this, text] { CustomError(text); });
        return;
    }
    http_->SendRequest(method, url);
}

void socketGoogleAPI::Answered(int status, const QByteArray& content) {
    const Exchange exchange = exchange_;
    // With no exchange open there is nobody to tell, so an answer arriving now is ignored.
    if (exchange == Exchange::None) {
        return;
    }
    const QString text = QString::fromUtf8(content);
    if (status == 200) {
        switch (exchange) {
        case Exchange::SignIn:
            // Stored before the event is queued, so a handler of AuthenticationSuccess can ask for
            // a feed straight away.
            token_ = AnalyticsService::AnswerLine(content, QStringLiteral("Auth"));
            Finish([this] { AuthenticationSuccess(); });
            break;
        default:
            // A feed that cannot be read is the service's failure, told like one.
            try {
                if (exchange == Exchange::Accounts) {
                    // The parsed result is in place before the event, so LastAccount or LastVisits
                    // is current inside the handler. When parsing throws, the assignment does not
                    // happen and the previous result stays.
                    account_ = googleAccounts(text);
                    Finish([this, text] { ParseAccountDetails(text); });
                } else {
                    visits_ = AnalyticsFeeds::ReadVisits(text);
                    Finish([this, text] { KeywordsFound(text); });
                }
            } catch (const XmlException& e) {
                const QString error = kTheAnswerOfGoogleAnalytics().arg(e.Message());
                Finish([this, error] { CustomError(error); });
            }
            break;
        }
        return;
    }
    if (status == 401 || status == 403) {
        // The same status means different things: while signing in the account details were
        // refused, in a feed request the token was.
        if (exchange == Exchange::SignIn) {
            Finish([this] { AuthenticationError(); });
        } else {
            Finish([this] { CustomError(AnalyticsStrings::kBadAuthenticationToken()); });
        }
        return;
    }
    // Only a 400 has its body searched for a message; a 503, for example, is reported by its
    // number alone.
    const QString error =
        status == 400 ? AnalyticsService::ErrorText(status, content) : kGoogleAnalyticsAnsweredWithAn().arg(status);
    Finish([this, error] { CustomError(error); });
}

void socketGoogleAPI::Failed(int code) {
    if (exchange_ == Exchange::None) {
        return;
    }
    const QString detail = mServer::ReturnSocketError(code);
    Finish([this, detail] {
        Q_EMIT ProgressEnded();
        // OnFailure may show a message box that runs events until it is closed, and in that time
        // the owner can delete this socket. The pointer is therefore tested before generation_ is
        // read, and CustomError is raised only if neither a Close nor a new exchange came in
        // between.
        QPointer<socketGoogleAPI> self(this);
        const quint64 generation = generation_;
        if (OnFailure) {
            OnFailure(Failures::Failure{TransportErrorText(), detail, Failures::Severity::Caution});
        }
        // The owner may have closed the socket or begun anew meanwhile.
        if (self && generation_ == generation) {
            CustomError(TransportErrorText() + QStringLiteral("\n\n") + detail);
        }
    });
}

void socketGoogleAPI::Finish(std::function<void()> raise) {
    // Cleared at once rather than in the timer, so IsBusy is already false and a handler can begin
    // the next exchange.
    exchange_ = Exchange::None;
    const quint64 generation = generation_;
    // If the event is queued at generation 5 and Close raises the number to 6, the comparison
    // fails and nothing is raised. With this object as the timer's context, its destruction
    // cancels the call too.
    QTimer::singleShot(0, this, [this, generation, raise = std::move(raise)] {
        if (generation_ == generation) {
            raise();
        }
    });
}

void socketGoogleAPI::Done() {
    Q_EMIT ProgressEnded();
}

void socketGoogleAPI::Close() {
    // Raised even when nothing is in flight, since an event of a finished exchange may still be
    // waiting in the event loop.
    ++generation_;
    exchange_ = Exchange::None;
    if (http_) {
        http_->Disconnect();
    }
    Q_EMIT ProgressEnded();
}

bool socketGoogleAPI::SendMessage(const QString& message, const QVariant& value) {
    Q_UNUSED(value);
    if (messenger::Is(message, "cancel")) {
        // Closes before telling the owner, so that no event of the cancelled exchange can follow
        // OnCancelled and a new exchange begun in the handler is not cut off.
        Close();
        if (OnCancelled) {
            OnCancelled();
        }
    }
    return false;
}

// This and the event methods below are virtual and by default pass the event to the owner's
// handler, if one is set. A subclass that overrides one without calling the base keeps that
// handler from running.
void socketGoogleAPI::AuthenticationSuccess() {
    if (OnAuthenticationSuccess) {
        OnAuthenticationSuccess();
    }
}

void socketGoogleAPI::AuthenticationError() {
    if (OnAuthenticationError) {
        OnAuthenticationError();
    }
}

void socketGoogleAPI::ParseAccountDetails(const QString& answer) {
    if (OnParseAccountDetails) {
        OnParseAccountDetails(answer);
    }
}

void socketGoogleAPI::CustomError(const QString& text) {
    if (OnCustomError) {
        OnCustomError(text);
    }
}

void socketGoogleAPI::KeywordsFound(const QString& answer) {
    if (OnKeywordsFound) {
        OnKeywordsFound(answer);
    }
}
