#include "ui/search/CaptchaWindows.h"

#include "common/LocalizedStrings.h"
#include "runtime/AppRegistry.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "search/CaptchaSession.h"

#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace CaptchaStrings {
QV_LOCALIZED(kCaptchaTitle, "CaptchaStrings", "Search Engine Verification")
QV_LOCALIZED(kCaptchaMsg, "CaptchaStrings",
             "The search engine wants to make sure that a person is asking. Type the characters you see in the "
             "picture and press Send; the rank check then goes on.")
//: Button of the window that asks for the letters of a search engine's picture (CAPTCHA): sends them.
QV_LOCALIZED(kSend, "CaptchaStrings", "Send")
//: Name a screen reader reads for the field the characters of the search engine's picture are typed in.
QV_LOCALIZED(kCodeName, "CaptchaStrings", "Characters in the picture")
QV_LOCALIZED(kLoading, "CaptchaStrings", "Loading the picture...")
QV_LOCALIZED(kSending, "CaptchaStrings", "Sending the code...")
QV_LOCALIZED(kWrongCode, "CaptchaStrings", "The code was not accepted. Please type the characters of the new picture.")
QV_LOCALIZED(kNoPicture, "CaptchaStrings", "The picture could not be shown.")
QV_LOCALIZED(kRequestFailed, "CaptchaStrings", "The search engine could not be reached.")
} // namespace CaptchaStrings

CaptchaWindow::CaptchaWindow(CaptchaService::Kind kind) : Window(nullptr, Qt::Dialog), kind_(kind) {
    SetTitle(CaptchaStrings::kCaptchaTitle());
    setWindowModality(Qt::ApplicationModal);
    SetSize(420, 250);
    LBLMessage = new QLabel(CaptchaStrings::kCaptchaMsg(), Content());
    LBLMessage->setWordWrap(true);
    LBLMessage->setTextFormat(Qt::PlainText);
    CNVPicture = new QLabel(Content());
    CNVPicture->setAlignment(Qt::AlignCenter);
    CNVPicture->setFrameShape(QFrame::StyledPanel);
    TFCode = new QLineEdit(Content());
    TFCode->setAccessibleName(CaptchaStrings::kCodeName());
    PBCancel = new QPushButton(kCommonStrings::kCancel(), Content());
    PBSend = new QPushButton(CaptchaStrings::kSend(), Content());
    PBSend->setDefault(true);
    LBLStatus = new QLabel(Content());
    LBLStatus->setTextFormat(Qt::PlainText);
    LBLStatus->setWordWrap(true);
    Place(LBLMessage, 20, 14, 380, 48);
    Place(CNVPicture, 20, 68, 380, 90);
    Place(TFCode, 20, 166, 200, 24);
    Place(PBCancel, 232, 166, 80, 24);
    Place(PBSend, 320, 166, 80, 24);
    Place(LBLStatus, 20, 200, 380, 36);
    connect(PBSend, &QPushButton::clicked, this, [this] { PBSend_Action(); });
    connect(TFCode, &QLineEdit::returnPressed, this, [this] { PBSend_Action(); });
    connect(PBCancel, &QPushButton::clicked, this, [this] { Dismiss(); });
}

bool CaptchaWindow::IsReady() const {
    return !busy_ && CNVPicture->pixmap().width() > 0;
}

void CaptchaWindow::SetBusy(bool busy) {
    busy_ = busy;
    PBSend->setEnabled(!busy);
    TFCode->setEnabled(!busy);
}

void CaptchaWindow::Run(const CaptchaService::Request& request) {
    OK = false;
    session_ = new CaptchaSession(request, this);
    connect(session_, &CaptchaSession::PictureLoaded, this, [this](const QByteArray& bytes) {
        SetBusy(false);
        QImage image;
        if (image.loadFromData(bytes)) {
            CNVPicture->setPixmap(QPixmap::fromImage(image));
            LBLStatus->clear();
        } else {
            LBLStatus->setText(CaptchaStrings::kNoPicture());
        }
        TFCode->setFocus();
    });
    connect(session_, &CaptchaSession::Accepted, this, [this](const QString&) {
        OK = true;
        Dismiss();
    });
    connect(session_, &CaptchaSession::Rejected, this, [this] {
        LBLStatus->setText(CaptchaStrings::kWrongCode());
        TFCode->clear();
        CNVPicture->clear();
        session_->LoadPicture();
    });
    connect(session_, &CaptchaSession::Failed, this, [this](const QString& why) {
        SetBusy(false);
        LBLStatus->setText(why);
        Dialogs::MessageRequest r;
        r.message = CaptchaStrings::kRequestFailed();
        r.explanation = why;
        r.icon = Dialogs::Icon::Caution;
        r.parent = this;
        Dialogs::ShowMessage(r);
    });
    SetBusy(true);
    LBLStatus->setText(CaptchaStrings::kLoading());
    session_->LoadPicture();
    ShowWindow();
    if (!isVisible()) {
        return;
    }
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
}

void CaptchaWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Dismiss();
        return;
    }
    Window::keyPressEvent(e);
}

void CaptchaWindow::PBSend_Action() {
    if (busy_ || TFCode->text().trimmed().isEmpty()) {
        return;
    }
    SetBusy(true);
    LBLStatus->setText(CaptchaStrings::kSending());
    session_->Submit(TFCode->text().trimmed());
}

void CaptchaWindow::Dismiss() {
    hide();
    if (loop_) {
        loop_->quit();
    }
}

void CaptchaWindow::CloseWindow() {
    if (loop_) {
        loop_->quit();
    }
}

WNDCaptcha::WNDCaptcha() : CaptchaWindow(CaptchaService::Kind::Google) {}

void WNDCaptcha::ShowMe(const QString& url, const QString& page, const InternetHeaders& headers) {
    CaptchaService::Request r;
    r.kind = CaptchaService::Kind::Google;
    r.url = url;
    r.page = page;
    r.headers = headers;
    Run(r);
}

WNDYandexCaptcha::WNDYandexCaptcha() : CaptchaWindow(CaptchaService::Kind::Yandex) {}

void WNDYandexCaptcha::ShowMe(const QString& url, const QString& page, const InternetHeaders& headers,
                              const QString& cookie) {
    CaptchaService::Request r;
    r.kind = CaptchaService::Kind::Yandex;
    r.url = url;
    r.page = page;
    r.headers = headers;
    r.cookie = cookie;
    r.captchaAddress = CaptchaAddress;
    Run(r);
}

namespace CaptchaWindows {
void Install() {
    AppRegistry::Get().solveCaptcha = [](const CaptchaService::Request& r) {
        bool ok = false;
        if (r.kind == CaptchaService::Kind::Yandex) {
            QPointer<WNDYandexCaptcha> w = new WNDYandexCaptcha();
            w->CaptchaAddress = r.captchaAddress;
            w->ShowMe(r.url, r.page, r.headers, r.cookie);
            if (w) {
                ok = w->OK;
                w->CloseWindowNow();
            }
        } else {
            QPointer<WNDCaptcha> w = new WNDCaptcha();
            w->ShowMe(r.url, r.page, r.headers);
            if (w) {
                ok = w->OK;
                w->CloseWindowNow();
            }
        }
        return ok;
    };
}
} // namespace CaptchaWindows
