#pragma once
// The CAPTCHA windows: they show the picture of an engine's blocking page and
// send the code the user types the way the page's form asks. ShowMe is modal
// from the caller's point of view (also from a cooperative thread, through
// CaptchaService and the dialog service) and returns when the window has been
// dismissed; OK then says whether the engine accepted a code. The caller
// closes the window afterwards.
//
// CaptchaWindows::Install puts them in the registry's solveCaptcha slot, so
// the search sockets open them on a block.

#include "runtime/HTTPSocket.h"
#include "search/CaptchaService.h"
#include "widgets/base/Window.h"

#include <QPointer>

class CaptchaSession;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPushButton;

class CaptchaWindow : public Window {
    Q_OBJECT
public:
    bool OK = false;

    QLabel* LBLMessage = nullptr;
    QLabel* CNVPicture = nullptr;
    QLineEdit* TFCode = nullptr;
    QPushButton* PBSend = nullptr;
    QPushButton* PBCancel = nullptr;
    QLabel* LBLStatus = nullptr;

    // True once the picture is shown and no request is under way.
    bool IsReady() const;

protected:
    explicit CaptchaWindow(CaptchaService::Kind kind);
    void Run(const CaptchaService::Request& request);
    void CloseWindow() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void PBSend_Action();
    void Dismiss();
    void SetBusy(bool busy);
    CaptchaService::Kind kind_;
    CaptchaSession* session_ = nullptr;
    QPointer<QEventLoop> loop_;
    bool busy_ = false;
};

class WNDCaptcha : public CaptchaWindow {
    Q_OBJECT
public:
    WNDCaptcha();
    void ShowMe(const QString& url, const QString& page, const InternetHeaders& headers);
};

class WNDYandexCaptcha : public CaptchaWindow {
    Q_OBJECT
public:
    WNDYandexCaptcha();
    void ShowMe(const QString& url, const QString& page, const InternetHeaders& headers, const QString& cookie);
    // The marks of the engine's CAPTCHA page address, from its definition (set
    // before ShowMe): an answer to the code on that page is the page again.
    QString CaptchaAddress;
};

namespace CaptchaWindows {
// Puts the windows in the registry's solveCaptcha slot (the application does
// it at start).
void Install();
} // namespace CaptchaWindows
