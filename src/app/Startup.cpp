// The start-up: what the application does once, when its event loop starts.

#include "app/App.h"
#include "app/FirstFrameMark.h"
#include "common/FileCommands.h"
#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/Maker.h"
#include "db/BackgroundCheck.h"
#include "db/DBGlobals.h"
#include "db/DatabaseCheck.h"
#include "db/DatabaseOptimizer.h"
#include "db/RankDB.h"
#include "prefs/DefaultFilters.h"
#include "prefs/FTPAccounts.h"
#include "prefs/GraphColors.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "reports/ReportTemplate.h"
#include "runtime/AppRegistry.h"
#include "runtime/Date.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "ui/main/StoredIdsUpkeep.h"
#include "ui/main/WNDMain.h"
#include "widgets/base/ScreenPlacement.h"
#include "widgets/controls/CocoaSpellChecker.h"
#include "widgets/lists/cLSTWebSites.h"
#include "widgets/platform/Cocoa.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSessionManager>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {
constexpr double kVersionCheckInterval = 518400; // six days
const char* kOldFolderName = "Ostrelle";
const char* kDatabaseName = "Ostrelle";

QString DatabaseFailureNotice(const QString& fileSystemError) {
    QString text =
        kCommonStrings::kUnableToCreateDatabase() + QStringLiteral("\r\r") + kCommonStrings::kUnableToMakeDatabaseMSG();
    if (!fileSystemError.isEmpty()) {
        text += QStringLiteral("\r\r") + fileSystemError;
    }
    return text;
}

QV_LOCALIZED(kAlreadyRunning, "App", "Quorvane is running already.")
//: Explanation of the message at start-up; %1: the data folder's path.
QV_LOCALIZED(kAlreadyRunningMSG, "App",
             "Another copy of Quorvane works with the same data folder (\"%1\"). Only one copy may use it at a "
             "time: switch to that copy.")
//: Explanation of a message; %1: the database file's path.
QV_LOCALIZED(kDamagedInUse, "App",
             "Quorvane found damage in the database \"%1\" while working with it. Quit now: when Quorvane next "
             "starts, it checks the file again and offers to set it aside.")
QV_LOCALIZED(kSetAsideEarlier, "App", "Your earlier database was set aside.")
//: Explanation of a message at start-up; %1: the name the damaged file was given, %2: the folder it is in.
QV_LOCALIZED(kSetAsideEarlierMSG, "App",
             "It was damaged or was not a Quorvane database, and was kept, unchanged, as \"%1\" in the folder "
             "\"%2\". Quorvane works with a new database in its place.")
//: Button of the damaged-database message: keeps working instead of quitting.
QV_LOCALIZED(kKeepWorking, "App", "Continue")
//: Explanation in the window of the full check started when damage was found during use.
QV_LOCALIZED(kCheckingInUseMSG, "App",
             "Quorvane found a fault in the database while working with it, and reads the whole file to see whether "
             "it is damaged.")
//: Second paragraph in the window of the full check, under what it does.
QV_LOCALIZED(kCheckingMayWork, "App",
             "You may go on working meanwhile. If you cancel, Quorvane checks the file when it next starts.")
//: Question at start-up; %1: the path of the running copy's record, %2: what it is instead (such as "a named
//: pipe").
QV_LOCALIZED(kLockNotAFile, "App",
             "\"%1\" is %2, not a file. Quorvane keeps the record of its running copy under that name: move the "
             "item out of the folder and try again.")
QV_LOCALIZED(kDatabaseMissing, "App", "The database was not found.")
//: Explanation of a message at start-up; %1: the database file's path.
QV_LOCALIZED(kDatabaseMissingMSG, "App",
             "There is no file at \"%1\", where Quorvane keeps its database, yet your saved analyses and report "
             "templates name websites and keywords of it. If the file was moved away, or is on a disk that is not "
             "connected, quit, put it back and start Quorvane again: everything is then as before. A new, empty "
             "database starts without your websites, and the analyses and templates then name none of them.")
//: Explanation of a message at start-up; %1: the database's path (a symbolic link), %2: the file it leads to.
QV_LOCALIZED(kDatabaseLinkMissingMSG, "App",
             "\"%1\" is a link to \"%2\", and there is no file there: it may be on a disk that is not connected. "
             "Quit, connect the disk or put the file back, and start Quorvane again: everything is then as before. "
             "A new, empty database is made at \"%2\" and starts without your websites.")
//: Paragraph of a message at start-up; %1: the name the folder would be given.
QV_LOCALIZED(kFolderAsideOffer, "App",
             "Start with a New Database moves the folder, unchanged, to \"%1\" beside it and makes a new, empty "
             "database in its place.")
QV_LOCALIZED(kFolderNotMoved, "App", "The folder could not be moved aside.")
//: Explanation of a message at start-up; %1: the folder's path, %2: why it could not be renamed.
QV_LOCALIZED(kFolderNotMovedMSG, "App", "\"%1\" stays where it is (%2). Quorvane quits without a database.")
QV_LOCALIZED(kPreparingDatabase, "App", "Preparing the Database")
//: Explanation in the progress window at start-up; %1: the database file's path.
QV_LOCALIZED(kPreparingDatabaseMSG, "App",
             "Quorvane is indexing the results in \"%1\" so that large checks show at once. This is done once and "
             "may take a few minutes.")

// Asks whether to try again after a failure that is not damage; false: quit.
bool AskRetry(const QString& file, const QString& reason, const QString& detail) {
    Dialogs::MessageRequest r;
    r.icon = Dialogs::Icon::Caution;
    r.message = DatabaseCheckStrings::kUnavailable();
    r.explanation = reason + QStringLiteral("\n\n") + DatabaseCheckStrings::kNothingChanged().arg(file);
    if (!detail.isEmpty()) {
        r.explanation += QStringLiteral("\n\n") + DatabaseCheckStrings::kDetails().arg(detail);
    }
    r.actionCaption = DatabaseCheckStrings::kRetry();
    r.cancelCaption = DatabaseCheckStrings::kQuit();
    r.cancelVisible = true;
    return Dialogs::ShowMessage(r) == Dialogs::Button::Action;
}

// A window that stays while its work goes on: neither Escape nor the window
// manager's close button takes it away (the work cannot be stopped).
class StayingDialog : public QDialog {
public:
    void reject() override {}
};

// Work on a thread of its own, while a window says what is happening and the
// event loop runs on. The end of the session ends the wait's loop with the
// work under way: it is told to stop (`stop`, which it answers within one of
// its steps, leaving nothing half-done) and then joined, the window answering
// meanwhile (the user's input held back: the program is ending).
void RunWithProgress(const QString& name, const QString& title, const QString& message,
                     const std::function<void(const std::atomic<bool>& stop)>& work) {
    StayingDialog window;
    window.setObjectName(name);
    window.setWindowTitle(title);
    window.setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(message, &window);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* bar = new QProgressBar(&window);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    layout->addWidget(bar);
    window.resize(420, window.sizeHint().height());
    // Centred on the screen as the program's own windows are (Qt's own guess
    // for a first window's frame put it well above and left of the centre).
    ScreenPlacement::Place(&window);
    window.show();
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    QEventLoop wait;
    QThread* worker = QThread::create([&work, &stop, &ended] {
        work(stop);
        ended.store(true);
    });
    QObject::connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    worker->start();
    wait.exec();
    // Ended early only by the end of the session; once the work is done, too
    // late to change anything. No loop runs once the session ends, so the
    // window's events are taken here until the work has stopped (its end
    // wakes the wait).
    stop.store(true);
    QObject::connect(
        worker, &QThread::finished, &window, [] {}, Qt::QueuedConnection);
    while (!ended.load() && worker->isRunning()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
    worker->wait();
    delete worker;
}

// The window of the full check that runs while the program works: what it
// does, how far it is, and Cancel. Escape and the close button cancel too.
class CheckWindow : public QDialog {
public:
    // Kept above `owner` (the main window) while it runs, so a click there
    // never hides its progress and its Cancel.
    CheckWindow(BackgroundCheck* check, const QString& message, QWidget* owner) : QDialog(owner) {
        setObjectName(QStringLiteral("DatabaseCheckProgress"));
        setWindowTitle(DatabaseCheckStrings::kChecking());
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(message + QStringLiteral("\n\n") + kCheckingMayWork(), this);
        label->setWordWrap(true);
        layout->addWidget(label);
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("DatabaseCheckBar"));
        bar_->setRange(0, 1000);
        bar_->setAccessibleName(DatabaseCheckStrings::kChecking());
        layout->addWidget(bar_);
        auto* buttons = new QDialogButtonBox(this);
        QPushButton* cancel = buttons->addButton(kCommonStrings::kCancel(), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("DatabaseCheckCancel"));
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        resize(460, sizeHint().height());
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, check] { bar_->setValue(int(check->Progress() * 1000)); });
        poll->start(100);
    }
    std::function<void()> onCancel;
    void reject() override {
        if (onCancel) {
            onCancel();
        }
        QDialog::reject();
    }

private:
    QProgressBar* bar_ = nullptr;
};

// The indexes a file of an earlier version lacks, made once, before the
// file opens, each answering the end. Should they fail (a full disk), the
// file is used as it is (the failure is logged).
void AddLongIndexes(const QString& file, const RankDB::IndexLook& look) {
    if (!RankDB::IndexesMissing(file)) {
        return;
    }
    RunWithProgress(
        QStringLiteral("DatabaseIndexProgress"), kPreparingDatabase(), kPreparingDatabaseMSG().arg(file),
        [file, look](const std::atomic<bool>& stop) { Failures::LogIfFailed(RankDB::AddIndexes(file, &stop, look)); });
}

// Ends the message's explanation with what SQLite or the check said; a long
// list of faults goes to its details.
void AddDetails(Dialogs::MessageRequest* request, const QString& detail) {
    request->explanation += QStringLiteral("\n\n") + DatabaseCheck::DetailsParagraph(detail, &request->details);
}

// Where a symbolic link (or a chain of them) at `path` ends; the path itself
// when it is no link (or a loop of them).
QString LinkEnd(const QString& path) {
    QFileInfo file(path);
    for (int depth = 0; file.isSymLink(); ++depth) {
        if (depth == 128) {
            return path;
        }
        file.setFile(file.symLinkTarget());
    }
    return file.absoluteFilePath();
}

// The latest file set aside beside the database ("<name>.damaged-<time>"),
// by name; "" for none. A database at a link's end is set aside there.
QString LatestSetAside(const QString& database) {
    const QFileInfo file(LinkEnd(database));
    QStringList aside = file.dir().entryList({file.fileName() + QStringLiteral(".damaged-*")},
                                             QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    aside.removeIf([](const QString& name) {
        return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")) ||
               name.endsWith(QLatin1String("-journal"));
    });
    return aside.isEmpty() ? QString() : aside.last();
}

constexpr char kSetAsideToldKey[] = "Database_Set_Aside_Told";

// The user has read where the latest set-aside file is (the message that set
// it aside was answered, or the one below was shown).
void RememberSetAsideTold(const QString& database) {
    const QString latest = LatestSetAside(database);
    if (!latest.isEmpty()) {
        Preferences::SetStringValue(QString::fromLatin1(kSetAsideToldKey), latest);
    }
}

// A file set aside by an earlier start whose message the user never answered
// (the session ended while it was open): where it is, told once.
void TellOfSetAsideFile(const QString& database) {
    const QString latest = LatestSetAside(database);
    if (latest.isEmpty() || latest == Preferences::StringValue(QString::fromLatin1(kSetAsideToldKey), QString())) {
        return;
    }
    Dialogs::MessageRequest r;
    r.icon = Dialogs::Icon::Note;
    r.message = kSetAsideEarlier();
    r.explanation =
        kSetAsideEarlierMSG().arg(latest, QDir::toNativeSeparators(QFileInfo(LinkEnd(database)).absolutePath()));
    Dialogs::ShowMessage(r);
}

// Whether the preferences name anything of a database: a saved competitor
// analysis or a report template (their websites and keywords are its ids).
bool PreferencesNameADatabase() {
    for (const char* key : {"Competitor_Analysis_Templates", "ReportTemplates"}) {
        const auto list = std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QLatin1String(key)));
        if (list && list->Count() > 0) {
            return true;
        }
    }
    return false;
}

// No database where one is expected: says so and asks; true for a new
// database. Nothing is made or changed until the user chooses.
bool AskForNewDatabase(const QString& file, const QString& linkEnd) {
    Dialogs::MessageRequest r;
    r.icon = Dialogs::Icon::Caution;
    r.message = kDatabaseMissing();
    r.explanation = linkEnd.isEmpty() ? kDatabaseMissingMSG().arg(QDir::toNativeSeparators(file))
                                      : kDatabaseLinkMissingMSG().arg(QDir::toNativeSeparators(file),
                                                                      QDir::toNativeSeparators(linkEnd));
    r.actionCaption = DatabaseCheckStrings::kStartEmpty();
    r.cancelCaption = DatabaseCheckStrings::kQuit();
    r.cancelVisible = true;
    return Dialogs::ShowMessage(r) == Dialogs::Button::Action;
}

// A name beside `path` for a folder set aside: "<name>.set-aside-<time>",
// with a count should one be there already.
QString AsideName(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".set-aside-") + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n) {
        target = path + QStringLiteral(".set-aside-") + stamp + QStringLiteral("-%1").arg(n);
    }
    return target;
}

// A folder (no link to one) stands where the database file should be: Retry,
// Quit, or a new database once the folder was moved aside, unchanged.
// Answers the button.
Dialogs::Button AskAboutFolder(const QString& file, const QString& reason, const QString& aside) {
    Dialogs::MessageRequest r;
    r.icon = Dialogs::Icon::Caution;
    r.message = DatabaseCheckStrings::kUnavailable();
    r.explanation = reason + QStringLiteral("\n\n") + DatabaseCheckStrings::kNothingChanged().arg(file) +
                    QStringLiteral("\n\n") + kFolderAsideOffer().arg(QFileInfo(aside).fileName());
    r.actionCaption = DatabaseCheckStrings::kRetry();
    r.cancelCaption = DatabaseCheckStrings::kQuit();
    r.alternateCaption = DatabaseCheckStrings::kStartEmpty();
    r.cancelVisible = true;
    return Dialogs::ShowMessage(r);
}

// What the start does with the database file.
struct Readiness {
    enum class Way {
        Open,          // the file is there, or a first start makes it
        New,           // a new database the user chose, at `file`
        Quit,          // the user quit (or the start cannot go on)
        QuitUntouched, // the user quit at a question about a missing file: nothing of theirs is written
    };
    Way way = Way::Open;
    QString file;
};

// Looks at the database file before it is used (the full check, after an
// unclean end, runs once the main window is up). A damaged file is reported
// once and set aside (where it is, at a link's end), and the user chooses
// between a new database (made there) and quitting; one that can still be read is
// reported and used. A file that cannot be used now (busy, read-only, a full
// disk, an I/O error, a pipe in its place) is left as it is, and the user may
// try again or quit; a folder in its place may also be moved aside, unchanged,
// for a new database. No file where one is expected (a link whose end is
// missing; the preferences name what a database held) is asked about: quit, or
// a new database (at the link's end, so the link stays a link); only a first
// start makes one unasked.
Readiness ReadyDatabaseFile(const QString& file) {
    using Way = Readiness::Way;
    for (;;) {
        const QFileInfo info(file);
        if (info.isSymLink() && !info.exists()) {
            const QString end = LinkEnd(file);
            if (end == file) {
                // A loop of links leads to no file a database could be made at.
                if (AskRetry(file, DatabaseCheckStrings::kNotAFileMSG().arg(file, Folders::kSymbolicLink()),
                             QString())) {
                    continue;
                }
                return {Way::QuitUntouched, file};
            }
            if (!AskForNewDatabase(file, end)) {
                return {Way::QuitUntouched, file};
            }
            return {Way::New, end};
        }
        DatabaseCheck::Result check = DatabaseCheck::Examine(file);
        if (check.state == DatabaseCheck::State::Sound) {
            check = DatabaseCheck::ProbeWrite(file);
        }
        if (check.state == DatabaseCheck::State::Absent) {
            if (!PreferencesNameADatabase()) {
                return {Way::Open, file};
            }
            if (!AskForNewDatabase(file, QString())) {
                return {Way::QuitUntouched, file};
            }
            return {Way::New, file};
        }
        if (check.state == DatabaseCheck::State::Sound) {
            return {Way::Open, file};
        }
        struct stat own {};
        if (check.state == DatabaseCheck::State::Unavailable && check.notAFile == file &&
            ::lstat(QFile::encodeName(file).constData(), &own) == 0 && S_ISDIR(own.st_mode)) {
            const QString aside = AsideName(file);
            const Dialogs::Button chosen = AskAboutFolder(file, DatabaseCheck::PlainReason(check), aside);
            if (chosen == Dialogs::Button::Action) {
                continue;
            }
            if (chosen != Dialogs::Button::Alternate) {
                return {Way::QuitUntouched, file};
            }
            if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) != 0) {
                Dialogs::MessageRequest r;
                r.icon = Dialogs::Icon::Stop;
                r.message = kFolderNotMoved();
                r.explanation = kFolderNotMovedMSG().arg(file, QString::fromLocal8Bit(std::strerror(errno)));
                Dialogs::ShowMessage(r);
                return {Way::QuitUntouched, file};
            }
            return {Way::New, file};
        }
        if (check.state == DatabaseCheck::State::Unavailable) {
            if (AskRetry(file, DatabaseCheck::PlainReason(check), check.detail)) {
                continue;
            }
            // Another thing in the file's place (a link to a folder, a pipe):
            // the files are left as they were, the preferences too.
            return {check.notAFile == file ? Way::QuitUntouched : Way::Quit, file};
        }
        if (check.state == DatabaseCheck::State::Damaged) {
            Dialogs::ShowMessage(App::DamagedMessage(file, check.detail));
            return {Way::Open, file};
        }
        // The file itself is set aside, at a link's end, and the new one made
        // there: the link stays a link.
        const QString end = LinkEnd(file);
        Dialogs::MessageRequest r;
        r.icon = Dialogs::Icon::Caution;
        const Result<QString> aside = DatabaseCheck::SetAside(end, QDateTime::currentDateTime());
        r.message = DatabaseCheckStrings::kUnusable();
        if (!aside) {
            r.icon = Dialogs::Icon::Stop;
            r.explanation = DatabaseCheckStrings::kNotSetAside().arg(aside.failure().message);
            AddDetails(&r, check.detail);
            Dialogs::ShowMessage(r);
            return {Way::Quit, file};
        }
        r.explanation = DatabaseCheckStrings::kUnusableMSG().arg(end == file ? QFileInfo(*aside).fileName()
                                                                             : QDir::toNativeSeparators(*aside));
        AddDetails(&r, check.detail);
        r.actionCaption = DatabaseCheckStrings::kStartEmpty();
        r.cancelCaption = DatabaseCheckStrings::kQuit();
        r.cancelVisible = true;
        if (Dialogs::ShowMessage(r) != Dialogs::Button::Action) {
            return {Way::Quit, file};
        }
        return {Way::New, end};
    }
}
} // namespace

bool App::TakeLock(const QString& folder) {
    for (;;) {
        int error = 0;
        QString kind;
        switch (lock_.Take(folder, &error, &kind)) {
        case InstanceLock::Outcome::Taken:
            return true;
        case InstanceLock::Outcome::HeldByOther: {
            Dialogs::MessageRequest r;
            r.icon = Dialogs::Icon::Stop;
            r.message = kAlreadyRunning();
            r.explanation = kAlreadyRunningMSG().arg(QDir::toNativeSeparators(folder));
            Dialogs::ShowMessage(r);
            return false;
        }
        case InstanceLock::Outcome::NotAFile: {
            const QString file = QDir::toNativeSeparators(InstanceLock::FilePath(folder));
            if (!AskRetry(file, kLockNotAFile().arg(file, kind), QString())) {
                return false;
            }
            break;
        }
        case InstanceLock::Outcome::Failed: {
            DatabaseCheck::Result failure;
            failure.state = DatabaseCheck::State::Unavailable;
            failure.systemError = error;
            if (!AskRetry(QDir(folder).filePath(QString::fromLatin1(kDatabaseName)),
                          DatabaseCheck::PlainReason(failure), QString::fromLocal8Bit(std::strerror(error)))) {
                return false;
            }
            break;
        }
        }
    }
}

// The file in use is damaged: the user may quit at once or keep working.
void App::AskToQuitOverDamage(const QString& file) {
    Dialogs::MessageRequest r;
    r.icon = Dialogs::Icon::Stop;
    r.message = DatabaseCheckStrings::kDamaged();
    r.explanation = kDamagedInUse().arg(file);
    r.actionCaption = DatabaseCheckStrings::kQuit();
    r.cancelCaption = kKeepWorking();
    r.cancelVisible = true;
    if (Dialogs::ShowMessage(r) == Dialogs::Button::Action) {
        Quit(0);
    }
}

void App::DamageReported(const QString& file, bool confirmed) {
    RankDB* db = DBGlobals::MyDB();
    if (!db || file != db->DataBaseFile || damageChecked_) {
        return;
    }
    damageChecked_ = true;
    // Whatever comes of the check now, the next start looks again.
    checkAtNextStart_ = true;
    lock_.MarkOpen();
    QTimer::singleShot(0, this, [this, file, confirmed] {
        if (!confirmed) {
            StartFullCheck(file, true);
            return;
        }
        AskToQuitOverDamage(file);
    });
}

void App::StartFullCheck(const QString& file, bool duringUse) {
    if (check_ || !QFileInfo::exists(file)) {
        return;
    }
    // Until it ends with a verdict, the next start checks again.
    checkAtNextStart_ = true;
    check_ = std::make_unique<BackgroundCheck>(file, nullptr, checkPageRead_);
    connect(check_.get(), &BackgroundCheck::Finished, this,
            [this, duringUse](const DatabaseCheck::Result& result, bool cancelled) {
                FullCheckEnded(result, cancelled, duringUse);
            });
    auto* window = new CheckWindow(check_.get(), duringUse ? kCheckingInUseMSG() : DatabaseCheckStrings::kCheckingMSG(),
                                   WNDMain::Peek());
    window->onCancel = [this] {
        if (check_) {
            check_->Cancel();
        }
    };
    checkWindow_ = window;
    ScreenPlacement::Place(window);
    // In front of the main window, once that has come up and been activated.
    QTimer::singleShot(0, window, [window] {
        window->show();
        window->raise();
        window->activateWindow();
    });
    check_->Start();
}

void App::StopFullCheck(bool keepWindow) {
    if (checkWindow_) {
        static_cast<CheckWindow*>(checkWindow_.data())->onCancel = nullptr;
        if (!keepWindow) {
            delete checkWindow_.data();
        }
    }
    check_.reset();
}

void App::FullCheckEnded(const DatabaseCheck::Result& result, bool cancelled, bool duringUse) {
    // Inside the check's own signal: it goes once the signal has returned.
    BackgroundCheck* ended = check_.release();
    const QString file = ended->File();
    ended->deleteLater();
    // Its window goes now, before its figure could be asked of a check that
    // is gone.
    delete checkWindow_.data();
    if (cancelled) {
        return;
    }
    const bool damaged =
        result.state == DatabaseCheck::State::Damaged || result.state == DatabaseCheck::State::Unusable;
    if (!damaged && result.state != DatabaseCheck::State::Sound) {
        // Not read to its end (an I/O error, a lock held elsewhere): the next
        // start tries again.
        qWarning().noquote() << "The full check of the database did not end:" << result.detail;
        return;
    }
    if (duringUse) {
        // Whatever it found, the next start looks again.
        if (damaged) {
            AskToQuitOverDamage(file);
        }
        return;
    }
    checkAtNextStart_ = false;
    if (damaged) {
        Dialogs::ShowMessage(DamagedMessage(file, result.detail));
    }
}

Dialogs::MessageRequest App::DamagedMessage(const QString& file, const QString& detail) {
    Dialogs::MessageRequest r;
    r.icon = Dialogs::Icon::Caution;
    r.message = DatabaseCheckStrings::kDamaged();
    r.explanation = DatabaseCheckStrings::kDamagedMSG().arg(file);
    AddDetails(&r, detail);
    return r;
}

bool App::VersionCheckDue(double lastCheck, double now) {
    return lastCheck == 0 || lastCheck < now - kVersionCheckInterval;
}

QString App::VersionDescriptionUrl() {
    return Maker::VersionDescriptionUrl();
}

QString App::FindDataFolder(QString* failure) {
    const QString support = Folders::ApplicationSupportFolder();
    if (support.isEmpty() || !QFileInfo(support).isDir()) {
        // Application Support may simply not exist yet on a new account.
        if (support.isEmpty() || !QDir().mkpath(support)) {
            *failure = DatabaseFailureNotice(QString());
            return {};
        }
    }
    QDir base(support);
    const QString newName = QString::fromLatin1(Folders::kApplicationFolderName);
    const QString oldName = QString::fromLatin1(kOldFolderName);
    QString folder;
    if (QFileInfo(base.filePath(oldName)).isDir()) {
        if (base.rename(oldName, newName)) {
            folder = base.filePath(newName);
        } else if (QFileInfo(base.filePath(newName)).isDir()) {
            folder = base.filePath(newName);
            // Both folders exist (the preferences may have made the new one just
            // now): the old database moves across unless the new folder has one.
            const QString oldDb = QDir(base.filePath(oldName)).filePath(QString::fromLatin1(kDatabaseName));
            const QString newDb = QDir(folder).filePath(QString::fromLatin1(kDatabaseName));
            if (QFileInfo::exists(oldDb) && !QFileInfo::exists(newDb)) {
                QFile::rename(oldDb, newDb);
            }
        } else {
            folder = base.filePath(oldName);
        }
    } else {
        folder = base.filePath(newName);
    }
    if (!QFileInfo(folder).isDir()) {
        if (::mkdir(QFile::encodeName(folder).constData(), 0755) != 0) {
            *failure = DatabaseFailureNotice(FileCommands::GetFileSystemError(FileCommands::FileErrorFromErrno(errno)));
            return {};
        }
    }
    // A folder that cannot be written is told by the lock, in plain words.
    QFileInfo info(folder);
    if (!info.isDir()) {
        *failure = DatabaseFailureNotice(QString());
        return {};
    }
    return folder;
}

void App::Open() {
    Cocoa::Initialize();
    CocoaSpellChecker::CocoaSpellCheckerInitialize();
    DBGlobals::SetColumns();
    ReportTemplate::RegisterDecoder();
    FTPAccounts::RegisterDecoder();
    // The rank database, whose message boxes the application shows.
    auto rankDB = std::make_unique<RankDB>();
    rankDB->OnFailure = [](const Failures::Failure& failure) { Dialogs::ShowFailure(failure); };
    DBGlobals::SetMyDB(std::move(rankDB));

    // The lock comes first: a copy it refuses has read, written and asked
    // nothing (not the preferences, not the network).
    QString failure;
    const QString folder = FindDataFolder(&failure);
    if (folder.isEmpty()) {
        Dialogs::MessageRequest r;
        r.icon = Dialogs::Icon::Stop;
        const qsizetype cut = failure.indexOf(QStringLiteral("\r\r"));
        r.message = failure.left(cut);
        r.explanation = failure.mid(cut + 2);
        Dialogs::ShowMessage(r);
        // The start-up failed: the process says so with its exit status.
        Quit(1);
        return;
    }

    if (!TakeLock(folder)) {
        Quit(1);
        return;
    }
    if (EndRequested()) {
        return;
    }
    if (const Result<void> loaded = Preferences::Load(); !loaded) {
        Dialogs::ShowFailure(loaded.failure());
    }
    MGlobals::LoadGraphColors();
    if (FileCommands::FileIsOK(Preferences::GetPreferencesFile())) {
        const double last = Preferences::DoubleValue(QStringLiteral("Last_Update_Check"), 0);
        const double now = Clock::Now().TotalSeconds();
        if (VersionCheckDue(last, now) && Preferences::BooleanValue(QStringLiteral("Check_Version"), true) &&
            AppRegistry::Get().checkVersion) {
            AppRegistry::Get().checkVersion(false);
        }
    }
    const bool fullCheck = lock_.EndedUncleanly() || checkAtNextStart_;
    const QString database = QDir(folder).filePath(QString::fromLatin1(kDatabaseName));
    TellOfSetAsideFile(database);
    if (EndRequested()) {
        return;
    }
    const Readiness ready = ReadyDatabaseFile(database);
    if (ready.way == Readiness::Way::QuitUntouched) {
        // Nothing was made; the preferences stay as the file has them.
        keepPreferencesFile_ = true;
        Quit(1);
        return;
    }
    // Told, unless the end came while its message was open.
    if (!EndRequested()) {
        RememberSetAsideTold(database);
    }
    if (ready.way == Readiness::Way::Quit) {
        Quit(1);
        return;
    }
    if (EndRequested()) {
        return;
    }
    // Copies an optimisation made and left (a kill) go before the file opens;
    // those that cannot are named at the next optimisation.
    for (const QString& left : DatabaseOptimizer::RemoveLeftCopies(ready.file)) {
        qWarning().noquote() << "A compacted copy of the database could not be removed:" << left;
    }
    AddLongIndexes(ready.file, indexBuildLook_);
    if (EndRequested()) {
        return;
    }
    // A new database for a link is made at its end, so the link stays.
    const QFileInfo made(ready.file);
    DBGlobals::MyDB()->NewDB(made.fileName(), made.absolutePath());
    if (!DBGlobals::MyDB()->LinksDb || !DBGlobals::MyDB()->LinksDb->IsConnected()) {
        // Why has been reported; a window on no database would only repeat it.
        Quit(1);
        return;
    }
    // The stored analyses and templates name nothing the file lost, whatever
    // ended the last run, before a new website or keyword can take its id.
    StoredIdsUpkeep::AtStart(*DBGlobals::MyDB(), ready.way == Readiness::Way::New);
    // Until a clean close, the next start checks the whole file. The mark is
    // written now, so an end by a kill or a crash finds it; the first frame
    // does not wait for the disk to have it, which it does just after that
    // frame (or a second from now, should the window not paint). Only a power
    // cut within that moment could lose it, and the database itself, whose
    // log is not waited onto the disk at each commit either, then loses no
    // more than its last commits: it stays whole, and damage that
    // could still come to light is checked when it is met during use.
    lock_.MarkOpen(false);
    markedOpen_ = true;
    const QPointer<App> self(this);
    const auto markOnDisk = [self] {
        if (self) {
            self->lock_.WaitForDisk();
        }
    };
    FirstFrameMark::AfterFirstFrame(markOnDisk);
    QTimer::singleShot(1000, this, markOnDisk);
    checkAtNextStart_ = false;
    damageChecked_ = false;
    DatabaseCheck::SetDamageHandler([this](const QString& file, bool confirmed) { DamageReported(file, confirmed); });
    // An end that skips the event loop's end (the display's connection lost:
    // Qt's X11 plugin calls exit()) still closes the file and clears the mark.
    // Installed now, after the objects it uses, so they outlive it at exit.
    static bool atExitInstalled = false;
    if (!atExitInstalled) {
        atExitInstalled = true;
        std::atexit([] {
            if (App* app = App::Instance()) {
                app->EndAtExit();
            }
        });
    }
    // The session manager asks the program to keep its data before the session
    // ends (it may still be cancelled): the preferences are written now.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [](QSessionManager&) {
            if (const Result<void> saved = Preferences::Save(); !saved) {
                Dialogs::ShowFailure(saved.failure());
            }
        },
        Qt::DirectConnection);
    DefaultFilters::CreateDefaultFilters();

    WNDMain::Get()->LSTWebSites->LoadURLSFromDB();
    // Each control asked, as the window showed it, to be painted later. Their
    // requests go in now, before the window's first paint, which then covers
    // them all: otherwise they arrive just after it and paint the whole window
    // a second time before the user can do anything.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    // After an unclean end the whole file is read once, on a connection of its
    // own, while the user works: nobody waits for it.
    if (fullCheck) {
        StartFullCheck(DBGlobals::MyDB()->DataBaseFile, false);
    }
    // The results' arrows and selection colour: first wanted once the user
    // works in the window (the results load them themselves if sooner).
    QTimer::singleShot(0, this, [] { MGlobals::LoadResources(); });
}
