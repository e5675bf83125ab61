/*
 * Runs one HTTP request at a time per socket and reports it through events, on network managers
 * that the sockets of a thread share per proxy. SendRequest drops the request before it, resets
 * the results and connects the reply's signals. The body then passes through OnReplyReadyRead,
 * DecodeSlice if it is compressed, and Take and Deliver, into memory or a QSaveFile.
 * OnReplyFinished waits until the input in hand is decoded before it raises the closing event,
 * while OnStalled ends a request that ran out of time. Steps put off to the event loop carry
 * replyGeneration_, so one left from a dropped reply does nothing.
 */
#include "runtime/HTTPSocket.h"

#include "runtime/AppContext.h"
#include "runtime/HTTPInflater.h"
#include "runtime/Localization.h"
#include "runtime/RuntimeException.h"
#include "runtime/WriteFailure.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <limits>

// ---------------------------------------------------------------- InternetHeaders

void InternetHeaders::AppendHeader(const QString& name, const QString& value) {
    entries_.append({name, value});
}

// Replaces all entries of the name, in any case, by one at the place of the first; an empty value
// just removes them. Walking from the back keeps the indexes still to be visited right, and the
// last index noted is the first match. With A, X, B, x, setting X removes 3 and then 1, and
// inserts at 1: A, X, B.
void InternetHeaders::SetHeader(const QString& name, const QString& value) {
    int at = -1;
    for (int i = int(entries_.size()) - 1; i >= 0; --i) {
        if (entries_[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            entries_.removeAt(i);
            at = i;
        }
    }
    if (!value.isEmpty()) {
        if (at < 0) {
            entries_.append({name, value});
        } else {
            entries_.insert(at, {name, value});
        }
    }
}

void InternetHeaders::Delete(const QString& name) {
    SetHeader(name, QString());
}

// Counts index down over the matching entries, so 0 is the first of them. Too large an index gives
// a null string, the same as a missing header.
QString InternetHeaders::Value(const QString& name, int index) const {
    for (const auto& e : entries_) {
        if (e.first.compare(name, Qt::CaseInsensitive) == 0) {
            if (index == 0) {
                return e.second;
            }
            --index;
        }
    }
    return QString();
}

QStringList InternetHeaders::Values(const QString& name) const {
    QStringList out;
    for (const auto& e : entries_) {
        if (e.first.compare(name, Qt::CaseInsensitive) == 0) {
            out.append(e.second);
        }
    }
    return out;
}

bool InternetHeaders::Has(const QString& name) const {
    for (const auto& e : entries_) {
        if (e.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// The entries in their order, each closed by CR LF, without the blank line that ends a header
// block in HTTP.
QString InternetHeaders::Source() const {
    QString out;
    for (const auto& e : entries_) {
        out += e.first + QStringLiteral(": ") + e.second + QStringLiteral("\r\n");
    }
    return out;
}

// ---------------------------------------------------------------- HTTPSocket

namespace {
// What the network layer may hold of an answer before it is read.
constexpr qint64 kReadBufferBytes = 256 * 1024;
// The decoded size past which a compressed body gets all its room at once.
constexpr qsizetype kGrowthBytes = 4 * 1024 * 1024;

// The network managers of this thread, by proxy.
thread_local QHash<QString, QPointer<QNetworkAccessManager>> tSharedManagers;

// The authorities (beside the system's) that the open connections of this
// thread's managers were verified under.
thread_local QByteArray tVerifiedUnder;

// A connection (and its TLS session) verified under other authorities than
// the application context trusts now must not carry a request that these
// would refuse: the managers' open connections are dropped when they change.
void FollowTrustedAuthorities(const QByteArray& trusted) {
    if (trusted == tVerifiedUnder) {
        return;
    }
    tVerifiedUnder = trusted;
    // One value stands for all managers of the thread, so all of them are cleared, whatever proxy
    // the next request uses. Sockets of one thread that take turns with different authorities
    // therefore lose their kept connections at each change.
    for (const QPointer<QNetworkAccessManager>& manager : std::as_const(tSharedManagers)) {
        if (manager) {
            manager->clearConnectionCache();
        }
    }
}

// The application's thread gives its managers up while the application still
// exists (their connections close through it).
void DropApplicationThreadManagers() {
    for (const QPointer<QNetworkAccessManager>& manager : std::as_const(tSharedManagers)) {
        delete manager.data();
    }
    tSharedManagers.clear();
}

// The network manager the sockets of this thread share for one proxy (none:
// an empty address), so connections and TLS sessions are kept between their
// requests. One per proxy, because a manager reads its proxy when a request
// starts, which may be after another socket asked for a different one.
QNetworkAccessManager* SharedManager(const QString& proxyAddress, int proxyPort) {
    const int port = qBound(0, proxyPort, 65535);
    // The key is the address and the clamped port, such as "proxy:8080"; without an address the
    // port plays no part. The reference is to the entry in the hash, so assigning to it below
    // stores the new manager.
    QPointer<QNetworkAccessManager>& manager =
        tSharedManagers[proxyAddress.isEmpty() ? QString() : proxyAddress + QLatin1Char(':') + QString::number(port)];
    // The QPointer turns null when its manager is deleted, so an entry can outlive its manager and
    // is then filled again here.
    if (!manager) {
        QCoreApplication* app = QCoreApplication::instance();
        const bool appThread = app && app->thread() == QThread::currentThread();
        manager = new QNetworkAccessManager();
        if (appThread) {
            // The static registers the routine once per process, however many managers are made.
            // The routine sees the managers of the thread it runs in, which is why it is
            // registered for the application's thread alone.
            static const bool dropped = (qAddPostRoutine(DropApplicationThreadManagers), true);
            Q_UNUSED(dropped);
        } else {
            // Other threads may end long before the application does; their managers go when the
            // thread finishes.
            QObject::connect(QThread::currentThread(), &QThread::finished, manager, &QObject::deleteLater);
        }
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        manager->setProxy(proxyAddress.isEmpty()
                              ? QNetworkProxy(QNetworkProxy::NoProxy)
                              : QNetworkProxy(QNetworkProxy::HttpProxy, proxyAddress, quint16(port)));
    }
    return manager;
}
} // namespace

// Folds Qt's errors into a few codes. The default takes in all that is not listed, such as
// protocol and TLS errors, so a refused URL, a damaged body and one that is too large all give
// 101.
int HTTPSocket::ErrorCodeFor(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::NoError:
        return 0;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        return 22;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return 103;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::OperationCanceledError:
        return 102;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return 100;
    default:
        return 101;
    }
}

// Both timers end in OnStalled but measure different things: Restart sets the stall timer back at
// each sign of life, while the deadline timer runs from the start of the request without being set
// back.
HTTPSocket::HTTPSocket(QObject* parent) : QObject(parent) {
    stallTimer_ = new QTimer(this);
    stallTimer_->setSingleShot(true);
    connect(stallTimer_, &QTimer::timeout, this, &HTTPSocket::OnStalled);
    deadlineTimer_ = new QTimer(this);
    deadlineTimer_->setSingleShot(true);
    connect(deadlineTimer_, &QTimer::timeout, this, &HTTPSocket::OnStalled);
}

HTTPSocket::~HTTPSocket() {
    // Muted first, so that nothing set off while the reply is dropped can call a handler of a
    // socket that is going away.
    muted_ = true;
    DropReply();
}

void HTTPSocket::SetRequestHeader(const QString& name, const QString& value) {
    requestHeaders_.SetHeader(name, value);
}

// The content stays set after a request: later POST requests send it again until it is replaced.
void HTTPSocket::SetPostContent(const QByteArray& content, const QString& contentType) {
    postContent_ = content;
    postContentType_ = contentType;
}

// Names and values are percent-encoded, so a '&' or '=' inside them cannot pass for a separator,
// and a blank becomes %20. The fields (a, "1 2") and (b, "x&y") give a=1%202&b=x%26y.
void HTTPSocket::SetFormData(const QList<QPair<QString, QString>>& fields) {
    QByteArray body;
    for (const auto& f : fields) {
        if (!body.isEmpty()) {
            body += '&';
        }
        body += QUrl::toPercentEncoding(f.first) + '=' + QUrl::toPercentEncoding(f.second);
    }
    SetPostContent(body, QStringLiteral("application/x-www-form-urlencoded"));
}

void HTTPSocket::SetHTTPProxy(const QString& address, int port) {
    proxyAddress_ = address;
    proxyPort_ = port;
}

void HTTPSocket::Get(const QString& url, const QString& filePath) {
    SendRequest(QStringLiteral("GET"), url, filePath);
}

void HTTPSocket::Post(const QString& url, const QString& filePath) {
    SendRequest(QStringLiteral("POST"), url, filePath);
}

// A negative setting means the default, which depends on whether the body goes to a file or to
// memory. Zero is passed on and means no deadline, since SendRequest starts the timer for positive
// values only.
int HTTPSocket::RequestDeadline() const {
    if (deadlineMs_ >= 0) {
        return deadlineMs_;
    }
    return filePath_.isEmpty() ? kPageDeadlineMs : kDownloadDeadlineMs;
}

void HTTPSocket::DropReply() {
    // From here on, steps queued by Later for the old reply find another number and do nothing.
    ++replyGeneration_;
    finishWaiting_ = false;
    stallTimer_->stop();
    deadlineTimer_->stop();
    inflater_.reset();
    if (reply_) {
        QNetworkReply* r = reply_;
        // The member is cleared and the signals are cut before the abort, because abort()
        // announces the end of the reply: OnReplyFinished would otherwise run and raise an Error
        // for a request that was dropped on purpose.
        reply_ = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    if (file_) {
        // QSaveFile writes to a temporary file until it is committed, so a cancelled download
        // leaves a file already at the path as it was.
        file_->cancelWriting();
        file_.reset();
    }
}

// Status, headers and the content received so far stay readable; Close clears them too.
void HTTPSocket::Disconnect() {
    DropReply();
}

void HTTPSocket::Close() {
    DropReply();
    status_ = 0;
    responseHeaders_ = InternetHeaders();
    content_.clear();
}

// Starts a request and returns before it is answered. A URL that cannot be used is reported later
// through Error, but a file that cannot be opened throws IOException from here, before anything is
// sent.
void HTTPSocket::SendRequest(const QString& method, const QString& url, const QString& filePath) {
    DropReply();
    url_ = url;
    filePath_ = filePath;
    status_ = 0;
    lastError_ = 0;
    responseHeaders_ = InternetHeaders();
    content_.clear();
    headersRaised_ = false;
    tooLarge_ = false;
    fileFailed_ = false;
    fileFailure_.clear();
    decodeFailed_ = false;

    const QUrl qurl(url, QUrl::TolerantMode);
    const QString scheme = qurl.scheme().toLower();
    if (!qurl.isValid() || qurl.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Reported like any other failure, from the event loop.
        lastError_ = ErrorCodeFor(QNetworkReply::ProtocolUnknownError);
        QPointer<HTTPSocket> self(this);
        const int code = lastError_;
        QTimer::singleShot(0, this, [self, code] {
            if (self && !self->muted_) {
                self->Error(code);
            }
        });
        return;
    }

    if (!filePath.isEmpty()) {
        file_ = std::make_unique<QSaveFile>(filePath);
        // Cleared so that the value handed to WriteFailure comes from this attempt and not from an
        // earlier call.
        errno = 0;
        if (!file_->open(QIODevice::WriteOnly)) {
            fileFailure_ = WriteFailure::Reason(*file_, errno);
            file_.reset();
            throw IOException(fileFailure_);
        }
    }

    QNetworkRequest req(qurl);
    // Redirects are not followed: a 302 comes back as an answer of its own, with its Location
    // header. Cookies are neither stored nor added by the manager, which matters because several
    // sockets share it; they are seen in the headers received and sent through the request
    // headers.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (!requestHeaders_.Has(QStringLiteral("Accept"))) {
        req.setRawHeader("Accept", "*/*");
    }
    // Asked for here, so the body is decoded here, where its end is checked
    // and its decoded size is bounded.
    if (!requestHeaders_.Has(QStringLiteral("Accept-Encoding"))) {
        req.setRawHeader("Accept-Encoding", "gzip, deflate");
    }
    // The request's own headers come after the defaults above, which are left out when the caller
    // has set the same name. A caller who sets Accept-Encoding should name codings that
    // OnReplyMetaData knows, because a body in another one fails the request.
    for (const auto& h : requestHeaders_.Entries()) {
        req.setRawHeader(h.first.toLatin1(), h.second.toUtf8());
    }
    const bool isPost = method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0;
    if (isPost && !postContentType_.isEmpty() && !requestHeaders_.Has(QStringLiteral("Content-Type"))) {
        req.setHeader(QNetworkRequest::ContentTypeHeader, postContentType_);
    }
    const QByteArray& trusted = AppContext::Current().trustedAuthorities;
    FollowTrustedAuthorities(trusted);
    if (!trusted.isEmpty()) {
        QSslConfiguration conf = req.sslConfiguration();
        // These authorities are added to those the configuration already has; they do not replace
        // them.
        conf.addCaCertificates(QSslCertificate::fromData(trusted, QSsl::Pem));
        req.setSslConfiguration(conf);
    }
    QNetworkAccessManager* manager = SharedManager(proxyAddress_, proxyPort_);
    // While the proxy stays the same so does the manager, and the one authentication connection is
    // kept. Without the disconnect, a change of proxy would leave the old manager asking this
    // socket too.
    if (manager != nam_) {
        // The manager asks every socket it serves; only the one whose answer it
        // is replies.
        disconnect(authentication_);
        nam_ = manager;
        authentication_ = connect(nam_, &QNetworkAccessManager::authenticationRequired, this,
                                  [this](QNetworkReply* reply, QAuthenticator* auth) {
                                      if (reply != reply_ || muted_) {
                                          return;
                                      }
                                      QString user, password;
                                      if (AuthenticationRequired(auth->realm(), responseHeaders_, user, password)) {
                                          auth->setUser(user);
                                          auth->setPassword(password);
                                      }
                                  });
    }

    QNetworkReply* r = nullptr;
    if (isPost) {
        r = nam_->post(req, postContent_);
    } else if (method.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0) {
        r = nam_->get(req);
    } else {
        // Any other method carries the post content as well, but its content type is set above for
        // POST alone.
        r = nam_->sendCustomRequest(req, method.toLatin1(), postContent_);
    }
    reply_ = r;
    // The limit holds the sender back: while DecodeSlice is busy the reply is not read, its buffer
    // fills up, and the network layer stops taking more from the connection.
    r->setReadBufferSize(kReadBufferBytes);
    if (RequestDeadline() > 0) {
        deadlineTimer_->start(RequestDeadline());
    }
    connect(r, &QNetworkReply::requestSent, this, [this] {
        Restart();
        if (!muted_) {
            Connected();
        }
    });
    connect(r, &QNetworkReply::metaDataChanged, this, &HTTPSocket::OnReplyMetaData);
    connect(r, &QNetworkReply::readyRead, this, &HTTPSocket::OnReplyReadyRead);
    connect(r, &QNetworkReply::finished, this, &HTTPSocket::OnReplyFinished);
    connect(r, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        Restart();
        // The total is not positive when there is no body or its size is unknown. With 300 of 1000
        // bytes sent, the event gets 300 and 700.
        if (!muted_ && total > 0) {
            SendProgress(sent, total - sent);
        }
    });
    // The wait for the connection counts too, so the stall timer runs before the first signal. It
    // needs reply_, which is set by now.
    Restart();
}

// Called for each signal of the reply and each decoding slice, so time spent unpacking a large
// body does not count as silence. A timeout of zero or less turns the stall check off.
void HTTPSocket::Restart() {
    if (transferTimeoutMs_ > 0 && reply_) {
        stallTimer_->start(transferTimeoutMs_);
    }
}

// Can run several times for one reply, the last time from OnReplyFinished. Status and headers are
// read afresh each time, but the decoder is chosen and HeadersReceived raised just once.
void HTTPSocket::OnReplyMetaData() {
    if (!reply_) {
        return;
    }
    Restart();
    // Without a status there is no HTTP answer yet, or none at all, as after a refused connection.
    const QVariant st = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!st.isValid()) {
        return;
    }
    status_ = st.toInt();
    responseHeaders_ = InternetHeaders();
    for (const auto& pair : reply_->rawHeaderPairs()) {
        const QString name = QString::fromLatin1(pair.first);
        // Qt joins repeated Set-Cookie headers with line ends; keep them apart.
        if (name.compare(QLatin1String("Set-Cookie"), Qt::CaseInsensitive) == 0) {
            for (const QByteArray& v : pair.second.split('\n')) {
                responseHeaders_.AppendHeader(name, QString::fromLatin1(v));
            }
        } else {
            responseHeaders_.AppendHeader(name, QString::fromLatin1(pair.second));
        }
    }
    if (!headersRaised_) {
        headersRaised_ = true;
        // Set up before the handler is called, since the handler may drop this reply and start
        // another. The value is compared as a whole, so a list such as "gzip, br" counts as
        // unreadable.
        const QString encoding = responseHeaders_.Value(QStringLiteral("Content-Encoding")).trimmed().toLower();
        if (encoding == QLatin1String("gzip") || encoding == QLatin1String("x-gzip")) {
            inflater_ = std::make_unique<HTTPInflater>(false);
        } else if (encoding == QLatin1String("deflate")) {
            inflater_ = std::make_unique<HTTPInflater>(true);
        } else if (!encoding.isEmpty() && encoding != QLatin1String("identity")) {
            decodeFailed_ = true; // not asked for, and not readable
        }
        if (!muted_) {
            HeadersReceived(responseHeaders_, status_);
        }
    }
}

void HTTPSocket::OnReplyReadyRead() {
    if (!reply_) {
        return;
    }
    Restart();
    if (Decoding()) {
        return; // the slices read on once the input in hand is decoded
    }
    const QByteArray raw = reply_->readAll();
    if (raw.isEmpty()) {
        return;
    }
    if (decodeFailed_) {
        FailNow();
        return;
    }
    if (!inflater_) {
        Take(raw);
        return;
    }
    // A piece that arrives after the compressed stream has ended means the body is not what its
    // header says, so it fails the request.
    if (!inflater_->Begin(raw)) {
        decodeFailed_ = true;
        FailNow();
        return;
    }
    DecodeSlice();
}

bool HTTPSocket::Decoding() const {
    return inflater_ && inflater_->HasInput();
}

// Runs a step of the reply from the event loop, unless the reply is gone by then.
void HTTPSocket::Later(void (HTTPSocket::*step)()) {
    // Testing reply_ alone would not do: a handler may have started a new request by then, and the
    // step would run on the wrong reply.
    const quint64 generation = replyGeneration_;
    QTimer::singleShot(0, this, [this, step, generation] {
        if (generation == replyGeneration_ && reply_) {
            (this->*step)();
        }
    });
}

// Decodes one slice, hands it on, and then settles what comes next. Just one follow-up is queued
// each time, so slices of a body never overlap and its order is kept.
void HTTPSocket::DecodeSlice() {
    if (!reply_ || !inflater_) {
        return;
    }
    Restart();
    // One buffer serves every slice (a handler that kept the last one holds its own copy).
    QByteArray& chunk = decoded_;
    chunk.resize(0);
    // What memory may still take. With a maximum of 10 MB and 9 MB held, Feed gets 1 MB and stops
    // at most 64 KB past it; Deliver then refuses the piece, so the content itself does not pass
    // the maximum. A file has no such bound.
    const qint64 room = file_ ? std::numeric_limits<qint64>::max() : maxContentBytes_ - content_.size();
    const HTTPInflater::Step step = inflater_->Feed(chunk, room);
    if (step == HTTPInflater::Step::Damaged) {
        // What this slice had decoded before the damage is not passed on.
        decodeFailed_ = true;
        FailNow();
        return;
    }
    const quint64 generation = replyGeneration_;
    Take(chunk);
    // Take may have ended this reply, by a failure or through a handler. A changed number means it
    // was dropped, perhaps for a new request; a null reply_ means it has finished.
    if (generation != replyGeneration_ || !reply_) {
        return;
    }
    // The order matters: first the input in hand, then bytes that came in meanwhile, and the end
    // last. OnReplyReadyRead turned its signal away during decoding and the signal may not come
    // again, so it is called from here.
    if (step == HTTPInflater::Step::Paused && Decoding()) {
        Later(&HTTPSocket::DecodeSlice);
    } else if (reply_->bytesAvailable() > 0) {
        Later(&HTTPSocket::OnReplyReadyRead);
    } else if (finishWaiting_) {
        finishWaiting_ = false;
        Later(&HTTPSocket::OnReplyFinished);
    }
}

// Keeps a decoded (or plain) piece of the body and reports the progress.
void HTTPSocket::Take(const QByteArray& chunk) {
    if (inflater_ && !file_ && content_.size() + chunk.size() > kGrowthBytes &&
        content_.capacity() < maxContentBytes_) {
        // A large decoded body gets its room at once: growing step by step
        // would copy it over and over, each copy a freeze of its own.
        content_.reserve(maxContentBytes_);
    }
    if (!Deliver(chunk)) {
        FailNow();
        return;
    }
    const qint64 received = file_ ? file_->pos() : content_.size();
    // A piece can decode to nothing, for instance when it held just the start of a gzip header;
    // that is no progress to report.
    if (chunk.isEmpty()) {
        return;
    }
    // Content-Length counts the bytes sent, while received counts them decoded: 1 MB of gzip may
    // unpack to 5 MB. The total is therefore 0, unknown, for an encoded body, as it is when the
    // header is missing.
    qint64 total = 0;
    if (!reply_->hasRawHeader("Content-Encoding")) {
        total = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    }
    if (!muted_) {
        ReceiveProgress(received, total, chunk);
    }
}

// Stores a piece, or sets the flag that tells OnReplyFinished why it could not. A piece that would
// pass the maximum is refused whole.
bool HTTPSocket::Deliver(const QByteArray& bytes) {
    if (file_) {
        errno = 0;
        if (file_->write(bytes) != bytes.size()) {
            fileFailed_ = true;
            fileFailure_ = WriteFailure::Reason(*file_, errno);
            return false;
        }
        return true;
    }
    if (content_.size() + bytes.size() > maxContentBytes_) {
        tooLarge_ = true;
        return false;
    }
    content_ += bytes;
    return true;
}

// Ends the request at once as failed; OnReplyFinished raises the error.
void HTTPSocket::FailNow() {
    // The caller sets tooLarge_, fileFailed_ or decodeFailed_ before this. Input left here would
    // make OnReplyFinished wait for slices that nobody decodes any more.
    if (inflater_) {
        inflater_->DropInput();
    }
    finishWaiting_ = false;
    if (!reply_) {
        return;
    }
    if (reply_->isFinished()) {
        // All of it had arrived while it was being decoded: no abort will
        // announce the end any more.
        Later(&HTTPSocket::OnReplyFinished);
        return;
    }
    // The abort can run OnReplyFinished, and with it the Error handler, before it returns; callers
    // must leave at once and not count on reply_ afterwards.
    reply_->abort();
}

void HTTPSocket::OnStalled() {
    if (!reply_) {
        return;
    }
    // Dropped before the event is raised, so no Error follows for the same reply and the handler
    // finds the socket free for a new request.
    DropReply();
    lastError_ = kTimedOutCode;
    if (!muted_) {
        TimedOut();
    }
}

// Ends the reply with one event: Error, DownloadComplete or PageReceived, or none when muted. It
// may be called more than once for a reply, since FailNow and DecodeSlice queue it too; the later
// calls find reply_ cleared.
void HTTPSocket::OnReplyFinished() {
    if (!reply_) {
        return;
    }
    QNetworkReply* r = reply_;
    if (Decoding()) {
        finishWaiting_ = true; // the last slice ends the reply
        return;
    }
    // The last bytes may still lie in the reply when it finishes. They are read here, and if they
    // take more than one slice the end waits for DecodeSlice.
    if (r->bytesAvailable() > 0) {
        OnReplyReadyRead();
        if (!reply_) {
            return;
        }
        if (Decoding() || r->bytesAvailable() > 0) {
            finishWaiting_ = true;
            return;
        }
    }
    finishWaiting_ = false;
    // Makes up for headers not yet reported. It must come before the timers are stopped, because
    // it calls Restart, which would set the stall timer going again.
    OnReplyMetaData();
    stallTimer_->stop();
    deadlineTimer_->stop();
    // A compressed body must reach its end: a cut one is no whole answer.
    if (inflater_ && inflater_->Started() && !inflater_->Ended()) {
        // Started is still false when no body came at all, so an empty answer marked as gzip is
        // not taken for a cut one.
        decodeFailed_ = true;
    }
    inflater_.reset();
    reply_ = nullptr;
    r->disconnect(this);
    r->deleteLater();

    const QNetworkReply::NetworkError err = r->error();
    // Qt numbers content errors 201 to 299 and server errors 401 to 499. A 404 page comes as
    // ContentNotFoundError, 203, and counts as an answer, while RemoteHostClosedError, 2, is a
    // failure even if a status had arrived.
    const bool answered = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // Errors about the content (4xx, 5xx) still come with a page; a transport
    // failure after the headers (a cut connection) leaves a partial body that
    // must not pass for a whole answer.
    // Qt files a 400 answer among the protocol errors; it is an answer like 404.
    const bool httpLevel = err == QNetworkReply::NoError || (err >= 201 && err <= 299) || (err >= 401 && err <= 499) ||
                           (answered && err == QNetworkReply::ProtocolInvalidOperationError);
    // Taken out of the member, so a request started by a handler below cannot cancel this file.
    std::unique_ptr<QSaveFile> file = std::move(file_);

    if (!answered || !httpLevel || tooLarge_ || fileFailed_ || decodeFailed_) {
        if (file) {
            file->cancelWriting();
        }
        // After an abort from FailNow the reply's own error is just "cancelled", so a bad or
        // oversized body gets the protocol code, 101. A failed write keeps 102 from the abort; if
        // the reply had already finished without error, the 0 is replaced by 101 below.
        lastError_ = tooLarge_ || decodeFailed_ ? ErrorCodeFor(QNetworkReply::ProtocolFailure) : ErrorCodeFor(err);
        if (lastError_ == 0) {
            lastError_ = ErrorCodeFor(QNetworkReply::UnknownNetworkError);
        }
        if (!muted_) {
            Error(lastError_);
        }
        return;
    }
    if (file) {
        // An empty reason means the file is in its place. This holds for a 404 answer too: its
        // page is then the content of the file, and the status passed to DownloadComplete tells
        // them apart.
        fileFailure_ = WriteFailure::Commit(*file);
        if (!fileFailure_.isEmpty()) {
            lastError_ = ErrorCodeFor(QNetworkReply::UnknownContentError);
            if (!muted_) {
                Error(lastError_);
            }
            return;
        }
        // Copied for the same reason as the page's values below.
        const QString url = url_, path = filePath_;
        const InternetHeaders headers = responseHeaders_;
        if (!muted_) {
            DownloadComplete(url, status_, headers, path);
        }
        return;
    }
    // Copies: a handler may start the next request, which resets the members.
    const QByteArray content = content_;
    const QString url = url_;
    const InternetHeaders headers = responseHeaders_;
    if (!muted_) {
        PageReceived(url, status_, headers, content);
    }
}

// ---------------------------------------------------------------- events

void HTTPSocket::Connected() {
    if (OnConnected) {
        OnConnected();
    }
}

void HTTPSocket::HeadersReceived(const InternetHeaders& headers, int status) {
    if (OnHeadersReceived) {
        OnHeadersReceived(headers, status);
    }
}

void HTTPSocket::ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray& newData) {
    if (OnReceiveProgress) {
        OnReceiveProgress(bytesReceived, totalBytes, newData);
    }
}

// Without a handler the answer is false.
bool HTTPSocket::SendProgress(qint64 bytesSent, qint64 bytesLeft) {
    return OnSendProgress ? OnSendProgress(bytesSent, bytesLeft) : false;
}

void HTTPSocket::PageReceived(const QString& url, int status, const InternetHeaders& headers,
                              const QByteArray& content) {
    if (OnPageReceived) {
        OnPageReceived(url, status, headers, content);
    }
}

void HTTPSocket::DownloadComplete(const QString& url, int status, const InternetHeaders& headers, const QString& file) {
    if (OnDownloadComplete) {
        OnDownloadComplete(url, status, headers, file);
    }
}

void HTTPSocket::Error(int code) {
    if (OnError) {
        OnError(code);
    }
}

// A time-out reaches one handler, not both: without OnTimedOut it is reported as an ordinary error
// with kTimedOutCode.
void HTTPSocket::TimedOut() {
    if (OnTimedOut) {
        OnTimedOut();
    } else {
        Error(kTimedOutCode);
    }
}

// False, also without a handler, leaves the authenticator as it is; user and password are used
// just when the answer is true.
bool HTTPSocket::AuthenticationRequired(const QString& realm, const InternetHeaders& headers, QString& user,
                                        QString& password) {
    return OnAuthenticationRequired ? OnAuthenticationRequired(realm, headers, user, password) : false;
}
