/*
 * Runs one update attempt as a small state machine whose current step is stage_: Idle,
 * Downloading, Unpacking, Ready. GetFile checks the request and starts the fetcher, whose
 * callbacks lead to Downloaded and UnZip. The extraction worker reports through a Gate to
 * SendMessage, which starts a short timer, and the timer's handler installs the unpacked tree.
 * Failures other than a download timeout meet in AskDownloadOnline, which cleans up before it
 * asks. StopWorker reads stage_ to decide who removes the unpacked folder, so it has to run before
 * stage_ goes back to Idle.
 */
#include "ui/update/WNDDownloadUpdate.h"

#include "common/FileCommands.h"
#include "common/Launcher.h"
#include "runtime/AppRegistry.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "ui/update/WNDCheckNew.h"
#include "ui/zip/ZipThread.h"
#include "update/CheckVersionStrings.h"
#include "update/UpdateFetcher.h"
#include "update/UpdateInstaller.h"
#include "widgets/base/Application.h"
#include "widgets/controls/cAppIcon.h"
#include "zip/ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

// The worker's receiver. It lives as long as the worker, so a report that
// comes after the window closed or stopped the worker finds it and is dropped;
// the folder of a stopped extraction is removed once the worker has ended.
class WNDDownloadUpdate::Gate : public QObject, public messenger {
public:
    Gate(ZipThread* worker, WNDDownloadUpdate* window, const QString& folder)
        : QObject(worker), window_(window), folder_(folder) {}
    // An uncancelled gate leaves the folder alone, because the window still installs from it or
    // removes it itself.
    ~Gate() override {
        if (cancelled) {
            QDir(folder_).removeRecursively();
        }
    }
    bool SendMessage(const QString& message, const QVariant& value) override {
        if (cancelled || !window_) {
            return false;
        }
        return window_->SendMessage(message, value);
    }
    bool cancelled = false;

private:
    // Empties itself when the window is destroyed, which SendMessage checks before it forwards a
    // report.
    QPointer<WNDDownloadUpdate> window_;
    QString folder_;
};

namespace {
QV_LOCALIZED(kThisUpdateDoesNotCome, "WNDDownloadUpdate", "This update does not come as a ZIP archive.")
//: Question of the update download window; %1: why the update could not be opened.
QV_LOCALIZED(kTheUpdateCouldNotBe, "WNDDownloadUpdate", "The update could not be opened: %1")

QV_LOCALIZED(kNoBytesYet, "WNDDownloadUpdate", "0b of 0b")
QV_LOCALIZED(kCannotInstall, "WNDDownloadUpdate",
             "The application can not be installed, would you like to download the update from our website?")
QV_LOCALIZED(kCannotInstallExplanation, "WNDDownloadUpdate",
             "You can download the update from our website instead of updating from within "
             "the Application. None of your data will be overwritten.")

} // namespace

WNDDownloadUpdate* WNDDownloadUpdate::Get() {
    return SingleInstance<WNDDownloadUpdate>::Get();
}

WNDDownloadUpdate* WNDDownloadUpdate::Peek() {
    return SingleInstance<WNDDownloadUpdate>::Peek();
}

// The window flags leave out a close button, so the title bar offers no way around
// PBMainButton_Action and its cleanup.
WNDDownloadUpdate::WNDDownloadUpdate()
    : WindowMenuWindow(nullptr,
                       Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint) {
    ZoomIcon = false;
    AccessibleDialog = true;
    SetTitle(CheckVersionStrings::kUpdatingApp());
    SetSize(379, 111);
    MinWidth = MaxWidth = 379;
    MinHeight = MaxHeight = 111;
    ApplySizeLimits();

    cAppIcon1 = new cAppIcon(Content());
    TXTLabel = new QLabel(CheckVersionStrings::kDownloadingUpdate(), Content());
    TXTLabel->setTextFormat(Qt::PlainText);
    QFont bold = TXTLabel->font();
    bold.setBold(true);
    TXTLabel->setFont(bold);
    PBTransfer = new QProgressBar(Content());
    PBTransfer->setRange(0, 100);
    PBTransfer->setValue(0);
    PBTransfer->setTextVisible(false);
    txtTransfer = new QLabel(kNoBytesYet(), Content());
    txtTransfer->setTextFormat(Qt::PlainText);
    PBMainButton = new QPushButton(CheckVersionStrings::kcancel(), Content());
    PBMainButton->setAutoDefault(false);
    Place(cAppIcon1, 20, 14, 64, 64);
    Place(TXTLabel, 113, 14, 246, 20);
    Place(PBTransfer, 113, 39, 246, 20);
    Place(txtTransfer, 113, 71, 154, 20);
    Place(PBMainButton, 279, 71, 80, 20);

    HTTPGetFile = new UpdateFetcher(this);
    HTTPGetFile->OnProgress = [this](qint64 received, qint64 total) {
        // The bar counts kilobytes so that 512 MB stay within its range.
        PBTransfer->setRange(0, int(qMax<qint64>(total, received) >> 10));
        // Both numbers are shifted alike: 3145728 of 12582912 bytes gives 3072 of 12288. If
        // received exceeds total, the range grows with it, so the value stays inside.
        PBTransfer->setValue(int(received >> 10));
        txtTransfer->setText(CheckVersionStrings::kOf().arg(FileCommands::FormatFileSize(double(received)),
                                                            FileCommands::FormatFileSize(double(total))));
    };
    // A timeout has a message of its own and closes without offering the page; other failures go
    // on to AskDownloadOnline with their reason.
    HTTPGetFile->OnFailure = [this](const Failures::Failure& failure) {
        stage_ = Stage::Idle;
        if (HTTPGetFile->TimedOut()) {
            const QString text = CheckVersionStrings::kTimoutWhileDownloading();
            // The localized text holds message and explanation with a blank line between them.
            // "A\n\nB" is cut at 1 into "A" and "B"; a text without a blank line becomes the
            // message alone.
            const qsizetype cut = text.indexOf(QStringLiteral("\n\n"));
            Dialogs::MessageRequest r;
            r.icon = Dialogs::Icon::Caution;
            r.message = cut < 0 ? text : text.left(cut);
            r.explanation = cut < 0 ? QString() : text.mid(cut + 2);
            Dialogs::ShowMessage(r);
            CloseWindowNow();
            return;
        }
        AskDownloadOnline(failure.message);
    };
    HTTPGetFile->OnVerified = [this](const QString& file) { Downloaded(file); };

    TMRDoUpdate = new QTimer(this);
    TMRDoUpdate->setSingleShot(true);
    // The short wait lets SendMessage return to its caller and the window repaint before the
    // installation runs in the timer's handler.
    TMRDoUpdate->setInterval(100);
    connect(TMRDoUpdate, &QTimer::timeout, this, [this] { TMRDoUpdate_Action(); });
    connect(PBMainButton, &QPushButton::clicked, this, [this] { PBMainButton_Action(); });
}

WNDDownloadUpdate::~WNDDownloadUpdate() {
    // The timer is a child of the window and is deleted only after this body, so StopWorker can
    // still stop it here.
    HTTPGetFile->Cancel();
    StopWorker();
}

void WNDDownloadUpdate::Open() {
    QString title = Title();
    // A title without the placeholder is set again unchanged, so running this twice does no harm.
    const qsizetype at = title.indexOf(QStringLiteral("%1"));
    if (at >= 0) {
        title.replace(at, 2, QStringLiteral("Quorvane"));
    }
    SetTitle(title);
}

void WNDDownloadUpdate::SetTimeOutMs(int ms) {
    HTTPGetFile->TimeOutMs = ms;
}

QString WNDDownloadUpdate::StageName() const {
    switch (stage_) {
    case Stage::Downloading:
        return QStringLiteral("downloading");
    case Stage::Unpacking:
        return QStringLiteral("unpacking");
    case Stage::Ready:
        return QStringLiteral("ready");
    case Stage::Idle:
        break;
    }
    return QStringLiteral("idle");
}

void WNDDownloadUpdate::GetFile(const QString& fileUrl, const QString& pageUrl, const QString& version,
                                const UpdateSource& source) {
    // Stored ahead of the checks because a refused request already needs downloadURL in
    // AskDownloadOnline.
    downloadURL = pageUrl;
    version_ = version;
    source_ = source;
    HTTPGetFile->PublicKey = source.publicKey;
    // Without an address nothing starts and stage_ is left as it was.
    if (fileUrl.isEmpty()) {
        return;
    }
    // Only an archive is installed here; a disk image or any other file is
    // never opened.
    if (!QUrl(fileUrl).path().endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) {
        // A path such as /app.dmg ends here, while /app.ZIP?x=1 passes: the query is not part of
        // the path and letter case is ignored.
        AskDownloadOnline(kThisUpdateDoesNotCome());
        return;
    }
    // CheckPrefix answers with a reason, or an empty string when there is none. Asking now spares
    // a download that could not be installed.
    if (const QString why = UpdateInstaller::CheckPrefix(source_.prefix); !why.isEmpty()) {
        AskDownloadOnline(why);
        return;
    }
    const QString folder = WNDCheckNew::DownloadFolder();
    // QTemporaryDir replaces the X's with random characters and deletes the folder with its
    // contents when downloads_ is reset. A missing download folder gives null and takes the same
    // exit as a folder that could not be created.
    downloads_ =
        folder.isEmpty() ? nullptr : std::make_unique<QTemporaryDir>(folder + QStringLiteral("/update-XXXXXX"));
    if (!downloads_ || !downloads_->isValid()) {
        downloads_.reset();
        AskDownloadOnline(CheckVersionStrings::kNoDownloadFolder());
        return;
    }
    const QString name = CheckVersionStrings::kDownload().arg(WNDCheckNew::ApplicationName()) + QStringLiteral(".zip");
    // Set before Start, so a callback that came from within Start would not have its stage
    // overwritten.
    stage_ = Stage::Downloading;
    HTTPGetFile->Start(fileUrl, downloads_->filePath(name));
}

void WNDDownloadUpdate::Downloaded(const QString& file) {
    TXTLabel->setText(CheckVersionStrings::kExtractingUpdate());
    // An empty range makes the bar show activity without an amount.
    PBTransfer->setRange(0, 0);
    // SendMessage drops reports in any other stage, so this has to be set before the worker
    // starts.
    stage_ = Stage::Unpacking;
    UnZip(file);
}

void WNDDownloadUpdate::UnZip(const QString& file) {
    auto archive = std::make_unique<ZipArchive>();
    if (!archive->Open(file, false, TextEncoding::UTF8, false, true)) {
        AskDownloadOnline(kTheUpdateCouldNotBe().arg(archive->ErrorMessage()));
        return;
    }
    const Result<QString> stage = UpdateInstaller::StageFolder(source_.prefix);
    if (!stage) {
        // AskDownloadOnline calls StopWorker while the stage is still Unpacking; an older path
        // left here would be removed by it.
        stage_folder_.clear();
        AskDownloadOnline(stage.failure().message);
        return;
    }
    stage_folder_ = *stage;
    // The worker has no parent, so it can outlive the window; worker_ and gate_ are QPointers and
    // become null when their objects go.
    auto* worker = new ZipThread();
    worker_ = worker;
    gate_ = new Gate(worker, this, stage_folder_);
    worker->Decompress(std::move(archive), stage_folder_, false, gate_, kMaxUnpackedBytes);
}

bool WNDDownloadUpdate::SendMessage(const QString& message, const QVariant&) {
    if (stage_ != Stage::Unpacking) {
        return false;
    }
    // Both are let go before the message is handled, so that the StopWorker call inside
    // AskDownloadOnline neither kills a worker that has already reported nor cancels its gate.
    worker_ = nullptr;
    gate_ = nullptr;
    if (messenger::Is(message, "Uncompressed")) {
        TMRDoUpdate->start();
    } else if (messenger::Is(message, "Error")) {
        QDir(stage_folder_).removeRecursively();
        AskDownloadOnline(QString());
    }
    return false;
}

void WNDDownloadUpdate::TMRDoUpdate_Action() {
    // A full range of one step ends the busy display and shows a filled bar.
    PBTransfer->setRange(0, 1);
    PBTransfer->setValue(1);
    const QString tree = UpdateInstaller::FindTree(stage_folder_);
    if (tree.isEmpty()) {
        QDir(stage_folder_).removeRecursively();
        AskDownloadOnline(CheckVersionStrings::kUpdateHoldsNoProgram());
        return;
    }
    const UpdateInstaller::Outcome outcome = UpdateInstaller::Install(
        source_.prefix, stage_folder_, tree, version_, QCoreApplication::applicationVersion(), source_.beforeStep);
    // The downloaded archive is no longer needed, whether or not the installation succeeded.
    downloads_.reset();
    if (!outcome.ok) {
        AskDownloadOnline(outcome.why);
        return;
    }
    if (AppRegistry::Get().setUpdateFile) {
        AppRegistry::Get().setUpdateFile(outcome.executable);
    }
    // Ready turns the button from cancelling to quitting, and from here on StopWorker leaves
    // stage_folder_ in place.
    stage_ = Stage::Ready;
    TXTLabel->setText(CheckVersionStrings::kReadytoInstall());
    // The wider button starts at 195 and would cover the transfer text, which reaches 267, so that
    // text is hidden below.
    Place(PBMainButton, 195, 71, 165, 20);
    PBMainButton->setText(CheckVersionStrings::kinstallandRelaunch());
    PBMainButton->setDefault(true);
    txtTransfer->hide();
}

// While a worker runs, its gate is marked and removes the folder later. Between the worker's
// report and the end of the installation there is no gate, so the folder is removed here. The
// timer stops first, or it would install from a folder already gone.
void WNDDownloadUpdate::StopWorker() {
    TMRDoUpdate->stop();
    if (gate_) {
        gate_->cancelled = true;
        gate_ = nullptr;
    } else if (stage_ == Stage::Unpacking && !stage_folder_.isEmpty()) {
        QDir(stage_folder_).removeRecursively();
    }
    if (worker_) {
        // The gate is marked before this call, so a report caused by Kill is dropped too.
        worker_->Kill();
        worker_ = nullptr;
    }
}

void WNDDownloadUpdate::PBMainButton_Action() {
    if (stage_ != Stage::Ready) {
        HTTPGetFile->Cancel();
        StopWorker();
        stage_ = Stage::Idle;
        CloseWindowNow();
        return;
    }
    // A hidden button also shuts out the keyboard, since keyPressEvent presses it only while it is
    // visible.
    PBMainButton->hide();
    if (Application* app = Application::Instance()) {
        app->Quit(0);
    }
}

void WNDDownloadUpdate::keyPressEvent(QKeyEvent* e) {
    // The main button is the cancel button (Escape); once it reads Install and
    // Relaunch it is the default button too.
    const bool escape = e->key() == Qt::Key_Escape;
    // Enter counts only at Ready; before that the button cancels, and a stray Enter would end the
    // download.
    const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && stage_ == Stage::Ready;
    if ((escape || enter) && PBMainButton->isVisible()) {
        PBMainButton->click();
        return;
    }
    WindowMenuWindow::keyPressEvent(e);
}

void WNDDownloadUpdate::AskDownloadOnline(const QString& extra) {
    // Everything is stopped and removed before the question opens, so a report arriving while it
    // waits finds stage_ Idle and is ignored. Either answer then closes the window.
    StopWorker();
    stage_ = Stage::Idle;
    downloads_.reset();
    Dialogs::MessageRequest r;
    r.icon = Dialogs::Icon::Caution;
    r.message = kCannotInstall();
    r.explanation = kCannotInstallExplanation() + QStringLiteral("\n\n") + extra;
    r.cancelVisible = true;
    if (Dialogs::ShowMessage(r) == Dialogs::Button::Action) {
        Launcher::OpenURL(downloadURL);
    }
    CloseWindowNow();
}
