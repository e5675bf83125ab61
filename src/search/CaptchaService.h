#pragma once
// How a search socket asks the user to solve a CAPTCHA. The socket runs in the
// GUI-free search library; the windows (WNDCaptcha, WNDYandexCaptcha) live in
// ui/search and fill the registry's solveCaptcha slot (CaptchaWindows::Install).
// The request goes through the dialog service as a modal of kind "captcha" or
// "captcha-yandex", so it works from a cooperative thread too and tests may
// answer it. Without a presenter a block stays unsolved.

#include "runtime/HTTPSocket.h"

#include <QString>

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
};

// Shows the CAPTCHA modally; answers whether it was solved (the window has
// then stored the engine's new cookie: mOstrelle::SetGoogleCookie /
// SetYandexCookie).
bool Solve(const Request& request);

QString KindName(Kind kind);

} // namespace CaptchaService
