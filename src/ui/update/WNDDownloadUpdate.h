#pragma once
// The small window that carries an update from its download to the relaunch:
// it fetches the archive and its signature (UpdateFetcher) into a private
// download folder, unpacks a verified archive beside the program's folder on
// the extraction worker, installs it (UpdateInstaller) and turns its button
// into Install and Relaunch, which quits; the application then starts the new
// copy. Whenever the update cannot go on, it says why, offers the product page
// and closes. Cancel stops whatever runs (a late report of a stopped worker is
// ignored) and leaves nothing behind.

#include "common/Messenger.h"
#include "update/UpdateInstaller.h"
#include "widgets/shell/WindowMenu.h"

#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTemporaryDir;
class QTimer;
class UpdateFetcher;
class ZipThread;
class cAppIcon;

class WNDDownloadUpdate : public WindowMenuWindow, public messenger {
    Q_OBJECT
public:
    static constexpr qint64 kMaxUnpackedBytes = qint64(1) << 30;

    WNDDownloadUpdate();
    ~WNDDownloadUpdate() override;

    static WNDDownloadUpdate* Get();
    static WNDDownloadUpdate* Peek();

    // The install prefix replaced by an update: the running program's unless a
    // test set another.
    static QString Prefix();
    static void SetPrefixForTesting(const QString& prefix);

    // Starts the download of the archive at fileUrl, which must announce
    // `version`; pageUrl is offered when the update cannot be installed.
    void GetFile(const QString& fileUrl, const QString& pageUrl, const QString& version);
    bool SendMessage(const QString& message, const QVariant& value) override;

    void PBMainButton_Action();
    void TMRDoUpdate_Action();

    cAppIcon* cAppIcon1 = nullptr;
    QLabel* TXTLabel = nullptr;
    QProgressBar* PBTransfer = nullptr;
    QLabel* txtTransfer = nullptr;
    QPushButton* PBMainButton = nullptr;
    UpdateFetcher* HTTPGetFile = nullptr;
    QTimer* TMRDoUpdate = nullptr;

    // The stage the window is in, for tests: "downloading", "unpacking",
    // "ready" or "idle".
    QString StageName() const;
    // Milliseconds without progress after which the download fails.
    void SetTimeOutMs(int ms);
    // Called before each step of this window's install (UpdateInstaller::Install).
    void SetInstallStepHook(std::function<bool(UpdateInstaller::Step)> hook) { installStepHook_ = std::move(hook); }

protected:
    void Open() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void UnZip(const QString& file);
    void AskDownloadOnline(const QString& extra);
    void StopWorker();
    void Downloaded(const QString& file);

    enum class Stage { Idle, Downloading, Unpacking, Ready };
    Stage stage_ = Stage::Idle;
    QString downloadURL;
    QString version_;
    QString stage_folder_;
    std::function<bool(UpdateInstaller::Step)> installStepHook_;
    std::unique_ptr<QTemporaryDir> downloads_;
    QPointer<ZipThread> worker_;
    class Gate;
    QPointer<Gate> gate_;
};
