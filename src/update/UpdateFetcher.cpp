/*
 * Drives one socket through two requests in turn, the signature into memory and then the archive
 * into a file, with stage_ deciding how each callback is read. Start enters the Signature stage,
 * Answered moves on to Archive, and Fail, Cancel or a passed signature check returns to Idle.
 * Answered and Fail do nothing at Idle, which keeps late callbacks from reporting a second
 * outcome. A redirect goes back through Request without changing the stage.
 */
#include "update/UpdateFetcher.h"

#include "runtime/Localization.h"
#include "runtime/Result.h"
#include "runtime/RuntimeException.h"
#include "search/TimeOutSocket.h"
#include "update/UpdateSignature.h"
#include "update/UpdateUrls.h"

#include <QFile>

namespace {
QV_LOCALIZED(kSignatureTooLarge, "UpdateFetcher", "The update's signature is larger than a signature can be.")
//: Why the update was not downloaded; %1: a number of megabytes.
QV_LOCALIZED(kUpdateTooLarge, "UpdateFetcher", "The update is larger than the %1 MB allowed.")
//: Why the update was not downloaded; %1: the network's error number.
QV_LOCALIZED(kDownloadFailed, "UpdateFetcher", "The update could not be downloaded (error %1).")
QV_LOCALIZED(kServerStoppedAnswering, "UpdateFetcher", "The server stopped answering.")
QV_LOCALIZED(kAddressNotSecure, "UpdateFetcher", "The update's address is not a secure (https) address.")
QV_LOCALIZED(kNoSignatureOnServer, "UpdateFetcher", "The update has no signature on the server.")
//: Why the update was not downloaded; %1: the HTTP status number.
QV_LOCALIZED(kSignatureStatus, "UpdateFetcher", "The server answered the signature request with status %1.")
//: Why the update was not downloaded; %1: the HTTP status number.
QV_LOCALIZED(kDownloadStatus, "UpdateFetcher", "The server answered the download with status %1.")
} // namespace

UpdateFetcher::UpdateFetcher(QObject* parent) : QObject(parent), socket_(new TimeOutSocket(this)) {
    socket_->OnReceiveProgress = [this](qint64 received, qint64 total, const QByteArray&) {
        if (stage_ == Stage::Signature) {
            // A signature is a few dozen bytes; a server announcing more is not
            // waited for.
            if (total > UpdateSignature::kMaxSignatureBytes) {
                Fail(kSignatureTooLarge());
            }
            return;
        }
        // Checks both numbers, so a transfer that outgrows its announced total is stopped as well.
        // Exactly 512 MiB still passes; the shift by 20 turns 536870912 bytes into the 512 of the
        // message.
        if (received > kMaxArchiveBytes || total > kMaxArchiveBytes) {
            Fail(kUpdateTooLarge().arg(kMaxArchiveBytes >> 20));
            return;
        }
        if (stage_ == Stage::Archive && OnProgress) {
            OnProgress(received, total);
        }
    };
    socket_->OnPageReceived = [this](const QString& url, int status, const InternetHeaders& headers,
                                     const QByteArray& content) { Answered(url, status, headers, content); };
    socket_->OnDownloadComplete = [this](const QString& url, int status, const InternetHeaders& headers,
                                         const QString&) { Answered(url, status, headers, {}); };
    // A file that could not be written is told by its cause and place, not
    // as the network error the abandoned transfer ends with.
    socket_->OnError = [this](int code) {
        Fail(socket_->FileFailure().isEmpty() ? kDownloadFailed().arg(code) : socket_->FileFailure());
    };
    socket_->OnTimedOut = [this] { Fail(kServerStoppedAnswering(), true); };
}

UpdateFetcher::~UpdateFetcher() {
    // The socket is a child object and is deleted only after this body, so Cancel can still use
    // it.
    Cancel();
}

void UpdateFetcher::Start(const QString& archiveUrl, const QString& filePath) {
    Cancel();
    archiveUrl_ = archiveUrl;
    file_ = filePath;
    signature_.clear();
    redirects_ = 0;
    // Has to leave Idle before the address check, because the queued Fail would otherwise return
    // without reporting.
    stage_ = Stage::Signature;
    if (!UpdateUrls::IsHttps(archiveUrl)) {
        // Reported from the event loop like every other outcome.
        QMetaObject::invokeMethod(
            this, [this] { Fail(kAddressNotSecure()); }, Qt::QueuedConnection);
        return;
    }
    Request(archiveUrl + QStringLiteral(".sig"));
}

void UpdateFetcher::Request(const QString& url) {
    // The same limit is set in both stages; the archive's own limit is kept by the progress
    // callback and by Answered.
    socket_->SetMaxContentBytes(UpdateSignature::kMaxSignatureBytes);
    try {
        socket_->Get(url, stage_ == Stage::Archive ? file_ : QString(), TimeOutMs);
    } catch (const std::exception& e) {
        // The text is copied out because the exception is gone by the time the queued call runs.
        const QString why = QString::fromUtf8(e.what());
        QMetaObject::invokeMethod(
            this, [this, why] { Fail(why); }, Qt::QueuedConnection);
    }
}

void UpdateFetcher::Cancel() {
    if (stage_ == Stage::Idle) {
        return;
    }
    // Set before Disconnect, so that a callback arriving during it finds Idle and reports nothing.
    stage_ = Stage::Idle;
    socket_->Disconnect();
    QFile::remove(file_);
}

void UpdateFetcher::Fail(const QString& why, bool timedOut) {
    if (stage_ == Stage::Idle) {
        return;
    }
    // Cancelling first puts the object at Idle with the file removed, so the OnFailure handler may
    // call Start again at once.
    Cancel();
    timedOut_ = timedOut;
    if (OnFailure) {
        OnFailure(Failures::Caution(why));
    }
}

void UpdateFetcher::Answered(const QString& url, int status, const InternetHeaders& headers,
                             const QByteArray& content) {
    if (stage_ == Stage::Idle) {
        return;
    }
    if (UpdateUrls::IsRedirect(status)) {
        const Result<QString> next = UpdateUrls::RedirectTarget(url, headers, &redirects_);
        if (!next) {
            Fail(next.failure().message);
        } else {
            // Whatever the redirect's answer left at the path must not be taken for part of the
            // archive.
            QFile::remove(file_);
            Request(*next);
        }
        return;
    }
    if (stage_ == Stage::Signature) {
        if (status != 200) {
            Fail(status == 404 ? kNoSignatureOnServer() : kSignatureStatus().arg(status));
            return;
        }
        signature_ = content;
        stage_ = Stage::Archive;
        // The archive request gets its own allowance of redirects, whatever the signature used up,
        // and starts from the address given to Start.
        redirects_ = 0;
        Request(archiveUrl_);
        return;
    }
    if (status != 200) {
        Fail(kDownloadStatus().arg(status));
        return;
    }
    // Measures what really lies on disk, before the whole file is mapped for the signature check.
    if (QFile(file_).size() > kMaxArchiveBytes) {
        Fail(kUpdateTooLarge().arg(kMaxArchiveBytes >> 20));
        return;
    }
    if (const Result<void> verified = UpdateSignature::VerifyFile(file_, signature_, PublicKey); !verified) {
        Fail(verified.failure().message);
        return;
    }
    // Idle before the handler runs: a later Cancel, from Start or the destructor, then returns
    // early and does not delete the verified file.
    stage_ = Stage::Idle;
    if (OnVerified) {
        OnVerified(file_);
    }
}
