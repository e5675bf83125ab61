#pragma once
// The crash report that goes to the maker: the crash log and the request body,
// the reading of the server's answer, the texts shown for it, and the sender.
//
// The report leaves as one HTTPS POST to Maker::Url("/autocrashreporter.php");
// an address that is not https:// fails the report before anything is sent
// (it carries the user's name and e-mail address). The body is form-encoded;
// its keys come in a fixed order: method, appname,
// appversion, sysversion, name, email, message, crashlog. Every key is always
// present. The server accepts a report by answering 2xx with a body that starts
// with "success".

#include "runtime/Date.h"

#include "runtime/Failures.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class HTTPSocketPlix;

struct CrashReportFields {
    QString name;
    QString email;
    QString message;  // what the user was doing
    QString crashLog; // CrashReport::CrashLog
};

namespace CrashReport {

QString Url();
// True for an https:// address with a host: the only kind a report is sent to.
bool IsSecureUrl(const QString& address);
// The failure text of a report refused for its address.
QString InsecureAddressText();
// "Quorvane" and the application's version text.
QString AppName();
QString AppVersion();
// The system's name and kernel version, one space between.
QString SystemVersion();

// The build date the crash log names (set once at start-up).
void SetBuildDate(const Date& date);
Date BuildDate();

// "Build Date: <long date>", two line ends, the crash text, two line ends.
QString CrashLog(const Date& buildDate, const QString& crashText);
// The form-encoded request body, keys in order.
QByteArray Body(const CrashReportFields& fields);

bool IsAccepted(int status, const QByteArray& content);
// The longest part of the answer shown in the failure message.
constexpr int kShownReplyChars = 768;
QString SuccessText();
QString RejectedText(int status, const QByteArray& content);
QString SocketErrorText(int code);
// The question asked before a report without an e-mail address.
QString NoEmailQuestion();
QString NoEmailExplanation();

} // namespace CrashReport

// Sends one report at a time. Its outcome arrives later through OnAccepted, or
// OnFailure with the text to show; after Close nothing arrives any more.
class CrashReportSender : public QObject {
    Q_OBJECT
public:
    explicit CrashReportSender(QObject* parent = nullptr);
    ~CrashReportSender() override;

    // A server that sends nothing for this long fails like a lost connection.
    static constexpr int kTimeOutMs = 30000;
    void SetTimeOut(int ms);

    void Send(const CrashReportFields& fields);
    bool IsSending() const { return sending_; }
    // Abandons a request in flight and mutes the sender for good.
    void Close();

    std::function<void()> OnAccepted;
    // Why the report was not sent: its text, whole, as the failure's message.
    Failures::Sink OnFailure;

private:
    HTTPSocketPlix* socket_ = nullptr;
    bool sending_ = false;
};
