#pragma once
// The GUI-free half of a CAPTCHA window: reads the blocking page (the picture's
// "src", the form's "action" and "method", its "input" fields) with the tag
// scanner, fetches the picture, and sends the code the way the form asks. Its
// requests go through the system's HTTP proxy exactly as the search sockets'
// do (HTTPSocketPlix), since the engine judges the address it sees, and carry
// only the cookie given for the engine.
//
// Outcome of Submit: Accepted when the engine answers 200 (after following any
// redirects) on a page that is not another CAPTCHA; the cookie the answer set is
// stored for the engine (mOstrelle). Rejected when it answers with another
// CAPTCHA (503, or the engine's CAPTCHA page): the form and picture are read anew.
// Failed for anything else.

#include "search/CaptchaService.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class HTTPSocket;

struct CaptchaForm {
    QString imageUrl; // absolute
    QString action;   // absolute
    QString method;   // "GET" or "POST"
    QList<QPair<QString, QString>> fields;
    QString codeField; // the text field that takes the code
    bool IsUsable() const { return !imageUrl.isEmpty() && !action.isEmpty() && !codeField.isEmpty(); }

    // Reads the first picture and the first form of a page at an address.
    static CaptchaForm FromPage(const QString& page, const QString& pageUrl);
    // The fields with the code, form-encoded.
    QByteArray Encoded(const QString& code) const;
};

class CaptchaSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = 10;

    CaptchaSession(const CaptchaService::Request& request, QObject* parent = nullptr);
    ~CaptchaSession() override;

    const CaptchaForm& Form() const { return form_; }
    // Fetches the picture of the current form (PictureLoaded or Failed).
    void LoadPicture();
    // Sends the code (Accepted, Rejected or Failed).
    void Submit(const QString& code);
    bool IsBusy() const;

Q_SIGNALS:
    void PictureLoaded(const QByteArray& picture);
    void Accepted(const QString& cookie);
    void Rejected();
    void Failed(const QString& message);

private:
    void Send(const QString& url, bool post, const QByteArray& body);
    void Answer(const QString& url, int status, const QString& setCookie, const QByteArray& content,
                const QString& contentType);

    CaptchaService::Request request_;
    CaptchaForm form_;
    HTTPSocket* socket_ = nullptr;
    enum class Step { Idle, Picture, Submit } step_ = Step::Idle;
    int redirects_ = 0;
    QString cookie_;
};
