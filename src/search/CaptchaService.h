#pragma once
// How a search socket asks the user to solve a CAPTCHA. The socket runs in the
// GUI-free search library; the windows (WNDCaptcha, WNDYandexCaptcha) live in
// ui/search and fill the registry's solveCaptcha slot (CaptchaWindows::Install).
// The request goes through the dialog service as a modal of kind "captcha" or
// "captcha-yandex", so it works from a cooperative thread too and tests may
// answer it. Without a presenter a block stays unsolved.
//
// One window at a time, for as long as a code is asked: every query that
// meets a block while a code is asked waits for that window's answer (Ask),
// and a code accepted is used by them all. A query sent before a code was
// accepted and blocked after it goes again with the new cookie, unasked.

#include "runtime/HTTPSocket.h"

#include <QObject>
#include <QString>
#include <functional>

namespace CaptchaService {

enum class Kind { Google, Yandex };

struct Request {
    Kind kind = Kind::Google;
    QString url;  // the address of the blocked request
    QString page; // the page the engine sent, decoded
    InternetHeaders headers;
    QString cookie; // Yandex: the cookie the redirect to the CAPTCHA page set
    // Yandex: the marks of the engine's CAPTCHA page address, from its
    // definition (SESocket::IsCaptchaPage): an answer there is the page again.
    QString captchaAddress;
    // AcceptedCodes(kind) when the blocked query was sent; -1 when unknown.
    int acceptedWhenSent = -1;
};

// Shows the CAPTCHA modally; answers whether it was solved (the window has
// then stored the engine's new cookie: mOstrelle::SetGoogleCookie /
// SetYandexCookie).
bool Solve(const Request& request);

// Tells the queries that wait of the answer of the window that asked for
// their kind (0 Google, 1 Yandex): whether a code was accepted.
class Queue : public QObject {
    Q_OBJECT
public:
    static Queue& Instance();
Q_SIGNALS:
    void Answered(int kind, bool solved);
};

// How many codes of the kind the engines accepted in this run.
int AcceptedCodes(Kind kind);

// Asks for a code for a blocked query, one window at a time: answers through
// `answered` (never once `context` is gone) whether the query may go again.
// A code accepted since the query was sent answers true at once; while a
// window asks, the query waits for its answer (another kind's asks next).
void Ask(const Request& request, QObject* context, std::function<void(bool solved)> answered);

QString KindName(Kind kind);

} // namespace CaptchaService
