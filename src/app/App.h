#pragma once
// The application object: start-up, the application-wide menu commands, the
// application events and the road of unhandled exceptions.

#include "app/InstanceLock.h"
#include "runtime/Date.h"
#include "runtime/Dialogs.h"
#include "widgets/base/Application.h"

#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class BackgroundCheck;
class QWidget;
namespace DatabaseCheck {
struct Result;
}

class App : public Application {
    Q_OBJECT
public:
    App();
    ~App() override;

    // The newly installed copy of the application, opened when this one quits.
    QString ourUpdateFile;

    // The registered application object as an App, or nullptr.
    static App* Instance();

    // Binds the application menu handlers by item name.
    static void AddMenuHandlers();

    // Events.
    void Open() override;
    void Activate() override;
    void EnableMenuItemsEvent() override;
    bool CancelClose() override;
    void Close() override;
    // Once the user has closed the main window, the last window in sight to
    // close quits the program: nothing could bring it back after that.
    void WindowClosed(Window* window) override;
    bool UnhandledException(std::exception_ptr e) override;

    // Menu handlers.
    bool _WindowBringAllToFront_Action();
    bool _HelpTellmoorQuorvaneHelp_Action();
    bool _HelpCheckForSearchEngineScriptUpdates_Action();
    bool _WindowGatherWindows_Action();
    bool _HelpAbout_Action();
    bool _EditPreferences_Action();
    // Opens the domain library window (checked while it is open).
    bool _WindowNamescout_Action();

    void ShowInWeb(const QString& url, const QString& message);
    QString ApplicationIdentifier() const;

    // The build date the crash report names: 1 March 2012, 11:15:39.
    static Date BuildDate();

    // Start-up pieces, public for tests.
    // The launch version check is due when none was made (0) or the last one is
    // more than six days (518,400 s) old.
    static bool VersionCheckDue(double lastCheck, double now);
    // The message of a file that can be read but whose full check found
    // faults: their count and the first in its text, the whole list in its
    // details.
    static Dialogs::MessageRequest DamagedMessage(const QString& file, const QString& detail);
    // Finds or makes the data folder under Application Support ("Quorvane", taking
    // over an older "Ostrelle"). Answers the folder, or an empty text with the
    // notice to show in `failure`.
    static QString FindDataFolder(QString* failure);
    // The address of the application-description file.
    static QString VersionDescriptionUrl();

    // The data folder's lock, held from the start-up to the end.
    const InstanceLock& Lock() const { return lock_; }

    // The end of a process that leaves from exit() without ending its event
    // loop (Qt's X11 connection broke, and the display plugin ends the
    // process): what Close does that needs no display, done quietly. The
    // database is closed (its workers stopped first, then its log
    // checkpointed and removed), the preferences written (atomically) and
    // the lock marked closed. Called by an
    // atexit hook that Open installs once the database is open; does nothing
    // after Close or without the lock.
    void EndAtExit();

    // The full check of the database running on its own connection while the
    // program works (after an unclean end, or damage reported during use), or
    // nullptr. Its window shows how far it is and offers Cancel; a check that
    // has not ended with a verdict leaves the lock "open" at the end, so the
    // next start checks again.
    BackgroundCheck* RunningCheck() const { return check_.get(); }
    // Handed to each full check started from here: it runs on the check's
    // thread after each page read (a test holds a check in mid-read there).
    void SetCheckPageRead(std::function<void(qint64 pagesRead)> pageRead) { checkPageRead_ = std::move(pageRead); }
    // Handed to the start's index building (RankDB::AddIndexes's look: a
    // test holds the building in one of its parts there).
    void SetIndexBuildLook(std::function<void(const std::atomic<bool>& stop, bool made)> look) {
        indexBuildLook_ = std::move(look);
    }

private:
    // The main window, opened again when it was closed, with its websites
    // list brought up to date (activating the program, Bring All To Front).
    void BringMainWindow();
    void QuitWhenNoWindowLeft();
    void AskToQuitOverDamage(const QString& file);
    // SQLite reported damage of the database during use: the whole file is
    // checked (on its own connection, with progress), and checked again at
    // the next start.
    void DamageReported(const QString& file, bool confirmed);
    // False when the application must quit.
    bool TakeLock(const QString& folder);
    void StartFullCheck(const QString& file, bool duringUse);
    void FullCheckEnded(const DatabaseCheck::Result& result, bool cancelled, bool duringUse);
    // Cancels a running check and waits for its thread; its window goes too,
    // unless the display is gone (at exit).
    void StopFullCheck(bool keepWindow = false);
    // From now on nothing is shown: at the end of a session, failures go to
    // the log.
    void ShowNothingMore();
    // Stops the database's workers, then closes the database: true when all
    // of it closed cleanly (the lock may then say "closed").
    bool CloseDatabase();

    bool reportingException_ = false;
    InstanceLock lock_;
    bool checkAtNextStart_ = false;
    // The lock says "open" for this session's own use of the database.
    bool markedOpen_ = false;
    // The start quit at its question about a missing database: the
    // preferences file is left exactly as it was.
    bool keepPreferencesFile_ = false;
    bool damageChecked_ = false;
    bool mainWindowClosed_ = false;
    std::unique_ptr<BackgroundCheck> check_;
    std::function<void(qint64)> checkPageRead_;
    std::function<void(const std::atomic<bool>&, bool)> indexBuildLook_;
    QPointer<QWidget> checkWindow_;
};
