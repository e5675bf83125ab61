#pragma once
// An asynchronous HTTP(S) client socket over QNetworkAccessManager, with the
// events its users are written against:
//
//   Connected         the request has been written to the server (or the proxy)
//   HeadersReceived   the status line and headers of the answer are in
//   ReceiveProgress   a piece of the body arrived (bytes so far, total, the piece)
//   SendProgress      a piece of a POST body left
//   PageReceived      the whole answer of a page request: URL, status, headers, body
//   DownloadComplete  the whole answer of a download into a file
//   Error             the request failed before an answer came (runtime code)
//   TimedOut          nothing moved for TransferTimeout ms (default: Error)
//
// Every event is a virtual member; its default body calls the owner's handler
// (the On… member) when one is set. Bodies are asked for as gzip or deflate and
// decoded here; a body that does not decode to its end (damaged, cut short, or
// in an encoding not asked for) fails the request. Redirects are never followed here: a 3xx
// answer is a page like any other. No cookie jar is used; cookies travel only in
// the request headers the caller sets. TLS is always verified against the system
// certificates (and those the application context trusts beside them) and the
// host name.

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class HTTPInflater;
class QNetworkAccessManager;
class QSaveFile;
class QTimer;

// An ordered list of HTTP headers; names compare without regard to case.
class InternetHeaders {
public:
    void AppendHeader(const QString& name, const QString& value);
    // Replaces every header of that name; an empty value removes them.
    void SetHeader(const QString& name, const QString& value);
    void Delete(const QString& name);
    // The first header of that name (or the index-th one), "" when there is none.
    QString Value(const QString& name, int index = 0) const;
    QStringList Values(const QString& name) const;
    bool Has(const QString& name) const;
    int Count() const { return int(entries_.size()); }
    QString NameAt(int i) const { return entries_.value(i).first; }
    QString ValueAt(int i) const { return entries_.value(i).second; }
    bool IsEmpty() const { return entries_.isEmpty(); }
    // The whole header text: "Name: value" lines, each ended by CR LF.
    QString Source() const;
    const QList<QPair<QString, QString>>& Entries() const { return entries_; }

private:
    QList<QPair<QString, QString>> entries_;
};

class HTTPSocket : public QObject {
    Q_OBJECT
public:
    // The runtime's code for a transfer that stalled (no byte moved in time).
    static constexpr int kTimedOutCode = 102;

    explicit HTTPSocket(QObject* parent = nullptr);
    ~HTTPSocket() override;

    // Request headers, sent with every request until changed. An empty value
    // removes the header.
    void SetRequestHeader(const QString& name, const QString& value);
    void ClearRequestHeaders() { requestHeaders_ = InternetHeaders(); }
    const InternetHeaders& RequestHeaders() const { return requestHeaders_; }

    // The body of the next Post.
    void SetPostContent(const QByteArray& content, const QString& contentType);
    // Sets the body to the fields form-encoded (application/x-www-form-urlencoded).
    void SetFormData(const QList<QPair<QString, QString>>& fields);

    // The HTTP proxy; an empty address means a direct connection.
    void SetHTTPProxy(const QString& address, int port);
    QString HTTPProxyAddress() const { return proxyAddress_; }
    int HTTPProxyPort() const { return proxyPort_; }

    // Milliseconds without any progress after which a request is abandoned
    // (TimedOut); 0 waits for ever. 30 s by default.
    void SetTransferTimeout(int ms) { transferTimeoutMs_ = ms; }
    int TransferTimeout() const { return transferTimeoutMs_; }
    // The largest body kept in memory (a page request), counted after
    // decompression; a larger answer fails.
    void SetMaxContentBytes(qint64 bytes) { maxContentBytes_ = bytes; }
    // Milliseconds a whole request may take, however steadily bytes arrive,
    // before it is abandoned (TimedOut); 0 waits for ever. By default two
    // minutes for a page and half an hour for a download into a file.
    void SetRequestDeadline(int ms) { deadlineMs_ = ms; }
    int RequestDeadline() const;
    static constexpr int kPageDeadlineMs = 120000;
    static constexpr int kDownloadDeadlineMs = 1800000;

    // Starts a request and returns at once; an earlier request in flight is
    // abandoned without events. With a file path the body goes into that file
    // (written atomically, on success only) and the request ends in
    // DownloadComplete, otherwise in PageReceived.
    void Get(const QString& url, const QString& filePath = QString());
    void Post(const QString& url, const QString& filePath = QString());
    void SendRequest(const QString& method, const QString& url, const QString& filePath = QString());

    // Abandons the request in flight; no event follows.
    void Disconnect();
    // Disconnect and forget the answer of the last request.
    void Close();
    bool IsBusy() const { return reply_ != nullptr; }

    // The answer of the last request.
    int HTTPStatusCode() const { return status_; }
    const InternetHeaders& PageHeaders() const { return responseHeaders_; }
    // The error of the last failed request, or 0.
    int LastErrorCode() const { return lastError_; }
    // When the last request failed because its file could not be written (a
    // full disk, a folder gone): why, naming the cause and its place
    // (runtime/WriteFailure.h); empty otherwise.
    const QString& FileFailure() const { return fileFailure_; }

    // Owner handlers, called from the events' default bodies.
    std::function<void()> OnConnected;
    std::function<void(const InternetHeaders&, int)> OnHeadersReceived;
    std::function<void(qint64, qint64, const QByteArray&)> OnReceiveProgress;
    std::function<bool(qint64, qint64)> OnSendProgress;
    std::function<void(const QString&, int, const InternetHeaders&, const QByteArray&)> OnPageReceived;
    std::function<void(const QString&, int, const InternetHeaders&, const QString&)> OnDownloadComplete;
    std::function<void(int)> OnError;
    std::function<void()> OnTimedOut;
    std::function<bool(const QString& realm, const InternetHeaders&, QString& user, QString& password)>
        OnAuthenticationRequired;

    // The runtime code for a network failure (22, 100–107).
    static int ErrorCodeFor(QNetworkReply::NetworkError error);

protected:
    virtual void Connected();
    virtual void HeadersReceived(const InternetHeaders& headers, int status);
    virtual void ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray& newData);
    virtual bool SendProgress(qint64 bytesSent, qint64 bytesLeft);
    virtual void PageReceived(const QString& url, int status, const InternetHeaders& headers,
                              const QByteArray& content);
    virtual void DownloadComplete(const QString& url, int status, const InternetHeaders& headers, const QString& file);
    virtual void Error(int code);
    // The default body raises Error(kTimedOutCode) unless OnTimedOut is set.
    virtual void TimedOut();
    virtual bool AuthenticationRequired(const QString& realm, const InternetHeaders& headers, QString& user,
                                        QString& password);

    // A muted socket raises no event any more (see HTTPSocketPlix).
    void SetMuted(bool muted) { muted_ = muted; }
    bool IsMuted() const { return muted_; }

private:
    void OnReplyReadyRead();
    void DecodeSlice();
    void Take(const QByteArray& chunk);
    bool Decoding() const;
    void Later(void (HTTPSocket::*step)());
    void OnReplyMetaData();
    void OnReplyFinished();
    void OnStalled();
    // Appends decoded body bytes to the file or the content; false when the
    // answer must fail (too large, a write failed).
    bool Deliver(const QByteArray& bytes);
    void FailNow();
    void Restart();
    void Finish(bool timedOut);
    void DropReply();

    // The manager this thread shares for the socket's proxy (of its last
    // request), and the socket's answer to its authentication questions.
    QPointer<QNetworkAccessManager> nam_;
    QMetaObject::Connection authentication_;
    QTimer* stallTimer_ = nullptr;
    QTimer* deadlineTimer_ = nullptr;
    std::unique_ptr<HTTPInflater> inflater_;
    QByteArray decoded_;          // the output of the latest slice of decoding
    bool finishWaiting_ = false;  // the reply ended while compressed input still waited to be decoded
    quint64 replyGeneration_ = 0; // changes whenever the reply is dropped
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QSaveFile> file_;
    QString filePath_;
    QString url_;
    InternetHeaders requestHeaders_;
    InternetHeaders responseHeaders_;
    QByteArray postContent_;
    QString postContentType_;
    QByteArray content_;
    QString proxyAddress_;
    int proxyPort_ = 0;
    int transferTimeoutMs_ = 30000;
    int deadlineMs_ = -1;
    qint64 maxContentBytes_ = 32 * 1024 * 1024;
    int status_ = 0;
    int lastError_ = 0;
    bool headersRaised_ = false;
    bool tooLarge_ = false;
    bool fileFailed_ = false;
    QString fileFailure_;
    bool decodeFailed_ = false;
    bool muted_ = false;
};
