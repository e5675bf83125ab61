/*
 * Builds the crash report's form body, judges the server's answer and carries both through an HTTP
 * socket. The free functions share one piece of state, the build date, which SetBuildDate stores
 * and BuildDate returns. Send gives Body's bytes to the socket, and the two handlers installed in
 * the constructor turn its reply or error into OnAccepted or OnFailure. The flag sending_ spans
 * that time: Send sets it, and it is cleared before a callback runs or when Close gives up.
 */
#include "crash/CrashReport.h"

#include "common/Maker.h"
#include "runtime/Localization.h"
#include "runtime/Result.h"
#include "search/HTTPSocketPlix.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringDecoder>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace CrashReport {

namespace {
QV_LOCALIZED(kReportSubmittedSuccessfully, "CrashReport",
             "Report submitted successfully!\n\nYour bug report has been successfully sent. If you entered your email "
             "address we will get back to you if needed.")
//: Message of the crash reporter; %1: the error number.
QV_LOCALIZED(kReportFailedErrorCode, "CrashReport", "Report failed to be submitted!\n\nError Code: %1")
//: Message of the crash reporter; %1: the HTTP status number, %2: the start of the server's answer.
QV_LOCALIZED(kReportFailedWithResult, "CrashReport", "Report failed to be submitted!\n\nError Code: %1\nResult: %2")
QV_LOCALIZED(kYouHaveNotSpecifiedAn, "CrashReport",
             "You have not specified an e-mail address. Are you sure you wish to still submit this bug report?")
QV_LOCALIZED(kIfWeCannotReproduceThis, "CrashReport",
             "If we cannot reproduce this error from the details in the crash log, we may need to contact you for "
             "more information. Additionally, without specifying an e-mail address, we will not be able to contact "
             "you when this bug has been resolved.")

QV_LOCALIZED(kNotSentInsecureAddress, "CrashReport",
             "Report failed to be submitted!\n\nThe report server's address does not begin with https://, so the "
             "report was not sent: your name, e-mail address and crash log would have travelled unencrypted.")

Date& TheBuildDate() {
    // Made on first use, so it holds a default Date until SetBuildDate has run.
    static Date d;
    return d;
}

// The key is written as it stands and only the value is encoded, so an & or = typed by the user
// cannot start another field: "a b&c" becomes a%20b%26c. An empty value still leaves "key=" in the
// body.
void AddField(QByteArray& body, const char* key, const QString& value) {
    if (!body.isEmpty()) {
        body += '&';
    }
    body += key;
    body += '=';
    body += value.toUtf8().toPercentEncoding();
}
} // namespace

QString Url() {
    return Maker::Url(QStringLiteral("/autocrashreporter.php"));
}

bool IsSecureUrl(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString InsecureAddressText() {
    return kNotSentInsecureAddress();
}

QString AppName() {
    return QStringLiteral("Quorvane");
}

QString AppVersion() {
    return QCoreApplication::applicationVersion();
}

QString SystemVersion() {
    return QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion();
}

void SetBuildDate(const Date& date) {
    TheBuildDate() = date;
}

Date BuildDate() {
    return TheBuildDate();
}

QString CrashLog(const Date& buildDate, const QString& crashText) {
    return QStringLiteral("Build Date: ") + buildDate.LongDate() + QStringLiteral("\n\n") + crashText +
           QStringLiteral("\n\n");
}

QByteArray Body(const CrashReportFields& fields) {
    QByteArray body;
    // Half as much again as the log leaves room for escapes: a log of 1000 characters reserves
    // 1756 bytes. This is only an estimate; the array grows if the text needs more.
    body.reserve(fields.crashLog.size() * 3 / 2 + 256);
    body += "method=get";
    AddField(body, "appname", AppName());
    AddField(body, "appversion", AppVersion());
    AddField(body, "sysversion", SystemVersion());
    AddField(body, "name", fields.name);
    AddField(body, "email", fields.email);
    AddField(body, "message", fields.message);
    AddField(body, "crashlog", fields.crashLog);
    return body;
}

bool IsAccepted(int status, const QByteArray& content) {
    // A 2xx status alone is not enough. Status 200 with "\n SUCCESS 12" is accepted, as outer
    // blanks and case do not count; 200 with an empty body is not.
    return status >= 200 && status < 300 && content.trimmed().toLower().startsWith("success");
}

QString SuccessText() {
    return kReportSubmittedSuccessfully();
}

QString RejectedText(int status, const QByteArray& content) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    // A character takes at most four bytes in UTF-8, so these 3072 bytes can fill the 768 units
    // shown without decoding a long answer whole.
    const QString reply = utf8(content.left(kShownReplyChars * 4));
    // Whole characters only: a pair of surrogates is not cut in two.
    qsizetype shown = std::min(reply.size(), qsizetype(kShownReplyChars));
    // An empty reply stops at the first test, so the index is never -1. With a high surrogate at
    // index 767, 767 units are shown.
    if (shown < reply.size() && reply[shown - 1].isHighSurrogate()) {
        --shown;
    }
    return kReportFailedWithResult().arg(QString::number(status), reply.left(shown) + QStringLiteral("..."));
}

QString SocketErrorText(int code) {
    return kReportFailedErrorCode().arg(code);
}

QString NoEmailQuestion() {
    return kYouHaveNotSpecifiedAn();
}

QString NoEmailExplanation() {
    return kIfWeCannotReproduceThis();
}

} // namespace CrashReport

CrashReportSender::CrashReportSender(QObject* parent) : QObject(parent), socket_(new HTTPSocketPlix(this)) {
    socket_->SetTransferTimeout(kTimeOutMs);
    socket_->OnPageReceived = [this](const QString&, int status, const InternetHeaders&, const QByteArray& content) {
        // Cleared first, so that a callback asking IsSending already gets false.
        sending_ = false;
        if (CrashReport::IsAccepted(status, content)) {
            if (OnAccepted) {
                OnAccepted();
            }
        } else if (OnFailure) {
            OnFailure(Failures::Caution(CrashReport::RejectedText(status, content)));
        }
    };
    socket_->OnError = [this](int code) {
        sending_ = false;
        if (OnFailure) {
            OnFailure(Failures::Caution(CrashReport::SocketErrorText(code)));
        }
    };
}

CrashReportSender::~CrashReportSender() {
    // The socket is a child object, deleted by QObject's destructor after the callbacks here are
    // gone; closing it now keeps its handlers from reaching them.
    Close();
}

void CrashReportSender::SetTimeOut(int ms) {
    socket_->SetTransferTimeout(ms);
}

void CrashReportSender::Send(const CrashReportFields& fields) {
    // A sender whose socket is on its way out drops the report without calling OnFailure.
    if (socket_->WillBeDestroyed()) {
        return;
    }
    sending_ = true;
    if (!CrashReport::IsSecureUrl(CrashReport::Url())) {
        // Refused before any connection is made; told from the event loop like
        // every other outcome.
        QTimer::singleShot(0, this, [this] {
            // Close may have run since this was queued; the cleared flag then keeps the refusal
            // quiet. With the sender as its context, the timer does not fire after the sender is
            // destroyed.
            if (!sending_ || socket_->WillBeDestroyed()) {
                return;
            }
            sending_ = false;
            if (OnFailure) {
                OnFailure(Failures::Caution(CrashReport::InsecureAddressText()));
            }
        });
        return;
    }
    // The body goes in before Post, which is given only the address.
    socket_->SetPostContent(CrashReport::Body(fields), QStringLiteral("application/x-www-form-urlencoded"));
    socket_->Post(CrashReport::Url());
}

void CrashReportSender::Close() {
    sending_ = false;
    socket_->ClosePlix();
}
