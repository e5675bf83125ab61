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
#include "update/UpdateSource.h"
#include "widgets/shell/WindowMenu.h"

#include <QPointer>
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

    // Starts the download of the archive at fileUrl, which must announce
    // `version`, be signed with the source's key and replaces its prefix;
    // pageUrl is offered when the update cannot be installed.
    void GetFile(const QString& fileUrl, const QString& pageUrl, const QString& version,
                 const UpdateSource& source = UpdateSource::Program());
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
    UpdateSource source_;
    std::unique_ptr<QTemporaryDir> downloads_;
    QPointer<ZipThread> worker_;
    class Gate;
    QPointer<Gate> gate_;
};
