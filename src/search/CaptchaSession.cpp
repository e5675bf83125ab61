#include "search/CaptchaSession.h"

#include "common/mServer.h"
#include "runtime/Localization.h"
#include "search/HTMLParse.h"
#include "search/HTTPSocketPlix.h"
#include "search/SESocket.h"
#include "search/mOstrelle.h"

#include <QUrl>

namespace {
QV_LOCALIZED(kThePageHoldsNoCaptcha, "CaptchaSession", "The page holds no CAPTCHA picture.")
QV_LOCALIZED(kThePageHoldsNoForm, "CaptchaSession", "The page holds no form for the code.")

QString Absolute(const QString& link, const QString& base) {
    if (link.isEmpty()) {
        return QString();
    }
    const QUrl url = QUrl(base).resolved(QUrl(link.trimmed()));
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) ? url.toString() : QString();
}

QString Unescape(QString s) {
    return s.replace(QLatin1String("&amp;"), QLatin1String("&"));
}
} // namespace

CaptchaForm CaptchaForm::FromPage(const QString& page, const QString& pageUrl) {
    CaptchaForm form;
    bool inForm = false, formSeen = false;
    for (const QString& tag : HTMLParse::Tags(page)) {
        HTMLParse p;
        const TagAttributes attrs = p.ParseTag(tag);
        const QString name = p.ActualTagName.toLower();
        if (name == QLatin1String("img") && form.imageUrl.isEmpty() && !p.IsEndingTag) {
            form.imageUrl = Absolute(Unescape(attrs.Lookup(QStringLiteral("src"))), pageUrl);
        } else if (name == QLatin1String("form")) {
            if (p.IsEndingTag) {
                inForm = false;
            } else if (!formSeen) {
                formSeen = inForm = true;
                form.action = Absolute(Unescape(attrs.Lookup(QStringLiteral("action"), pageUrl)), pageUrl);
                form.method =
                    attrs.Lookup(QStringLiteral("method"), QStringLiteral("GET")).toUpper() == QLatin1String("POST")
                        ? QStringLiteral("POST")
                        : QStringLiteral("GET");
            }
        } else if (name == QLatin1String("input") && inForm && !p.IsEndingTag) {
            const QString field = attrs.Lookup(QStringLiteral("name"));
            if (field.isEmpty()) {
                continue;
            }
            const QString type = attrs.Lookup(QStringLiteral("type"), QStringLiteral("text")).toLower();
            if (form.codeField.isEmpty() && type == QLatin1String("text")) {
                form.codeField = field;
            } else {
                form.fields.append({field, Unescape(attrs.Lookup(QStringLiteral("value")))});
            }
        }
    }
    return form;
}

QByteArray CaptchaForm::Encoded(const QString& code) const {
    QList<QPair<QString, QString>> all = fields;
    all.append({codeField, code});
    QByteArray out;
    for (const auto& f : all) {
        if (!out.isEmpty()) {
            out += '&';
        }
        out += QUrl::toPercentEncoding(f.first) + '=' + QUrl::toPercentEncoding(f.second);
    }
    return out;
}

CaptchaSession::CaptchaSession(const CaptchaService::Request& request, QObject* parent)
    : QObject(parent), request_(request), form_(CaptchaForm::FromPage(request.page, request.url)) {
    // The engine blocked the address the search came from: the answer must come
    // from the same one, so it takes the proxy the search sockets take.
    socket_ = new HTTPSocketPlix(this);
    socket_->OnPageReceived = [this](const QString& url, int status, const InternetHeaders& headers,
                                     const QByteArray& content) {
        Answer(url, status, headers.Value(QStringLiteral("Set-Cookie")), content,
               headers.Value(QStringLiteral("Content-Type")));
    };
    socket_->OnError = [this](int code) {
        step_ = Step::Idle;
        Q_EMIT Failed(mServer::ReturnSocketError(code));
    };
}

CaptchaSession::~CaptchaSession() = default;

bool CaptchaSession::IsBusy() const {
    return step_ != Step::Idle;
}

void CaptchaSession::Send(const QString& url, bool post, const QByteArray& body) {
    socket_->ClearRequestHeaders();
    QStringList cookies;
    if (!request_.cookie.isEmpty()) {
        cookies << request_.cookie;
    }
    if (!cookie_.isEmpty()) {
        cookies << cookie_;
    }
    if (!cookies.isEmpty()) {
        socket_->SetRequestHeader(QStringLiteral("Cookie"), cookies.join(QStringLiteral("; ")));
    }
    socket_->SetRequestHeader(QStringLiteral("Referer"), request_.url);
    if (post) {
        socket_->SetPostContent(body, QStringLiteral("application/x-www-form-urlencoded"));
        socket_->Post(url);
    } else {
        socket_->Get(url);
    }
}

void CaptchaSession::LoadPicture() {
    if (form_.imageUrl.isEmpty()) {
        Q_EMIT Failed(kThePageHoldsNoCaptcha());
        return;
    }
    step_ = Step::Picture;
    redirects_ = 0;
    Send(form_.imageUrl, false, QByteArray());
}

void CaptchaSession::Submit(const QString& code) {
    if (!form_.IsUsable()) {
        Q_EMIT Failed(kThePageHoldsNoForm());
        return;
    }
    step_ = Step::Submit;
    redirects_ = 0;
    cookie_.clear();
    if (form_.method == QLatin1String("POST")) {
        Send(form_.action, true, form_.Encoded(code));
    } else {
        QUrl url(form_.action);
        url.setQuery(QString::fromLatin1(form_.Encoded(code)), QUrl::StrictMode);
        Send(url.toString(QUrl::FullyEncoded), false, QByteArray());
    }
}

void CaptchaSession::Answer(const QString& url, int status, const QString& setCookie, const QByteArray& content,
                            const QString& contentType) {
    if (step_ == Step::Picture) {
        step_ = Step::Idle;
        if (status == 200) {
            Q_EMIT PictureLoaded(content);
        } else {
            Q_EMIT Failed(mServer::ReturnSocketError(status));
        }
        return;
    }
    if (step_ != Step::Submit) {
        return;
    }
    if (cookie_.isEmpty() && !setCookie.isEmpty()) {
        cookie_ = setCookie.section(u';', 0, 0).trimmed();
    }
    InternetHeaders headers;
    headers.AppendHeader(QStringLiteral("Content-Type"), contentType);
    const QString page = SESocket::DecodePage(headers, content);
    const bool captchaPage = SESocket::IsCaptchaPage(url, request_.captchaAddress);
    if (status >= 300 && status < 400) {
        const QString location = socket_->PageHeaders().Value(QStringLiteral("Location"));
        const QString target = Absolute(location, url);
        if (!target.isEmpty() && ++redirects_ <= kMaxRedirects) {
            Send(target, false, QByteArray());
            return;
        }
    }
    step_ = Step::Idle;
    if (status == 503 || (status == 200 && captchaPage)) {
        form_ = CaptchaForm::FromPage(page, url);
        request_.page = page;
        Q_EMIT Rejected();
        return;
    }
    if (status == 200) {
        if (request_.kind == CaptchaService::Kind::Yandex) {
            mOstrelle::SetYandexCookie(cookie_);
        } else {
            mOstrelle::SetGoogleCookie(cookie_);
        }
        Q_EMIT Accepted(cookie_);
        return;
    }
    Q_EMIT Failed(mServer::ReturnSocketError(status));
}
