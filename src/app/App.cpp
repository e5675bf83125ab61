#include "app/App.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "db/BackgroundCheck.h"
#include "db/DBGlobals.h"
#include "db/DatabaseCheck.h"
#include "db/DatabaseWait.h"
#include "db/DatabaseWorker.h"
#include "db/RankDB.h"
#include "db/ResultsStream.h"
#include "prefs/Preferences.h"
#include "runtime/AppContext.h"
#include "runtime/AppRegistry.h"
#include "runtime/Dialogs.h"
#include "runtime/Failures.h"
#include "runtime/Folders.h"
#include "runtime/Localization.h"
#include "runtime/RuntimeException.h"
#include "runtime/Unhandled.h"
#include "ui/companions/WNDNamescout.h"
#include "ui/companions/WNDTermquarry.h"
#include "ui/main/WNDMain.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/search/WNDUpdateSearchEngines.h"
#include "ui/windows/AboutWindow.h"
#include "widgets/shell/MenuAccessors.h"
#include "widgets/shell/MenuBar1.h"
#include "widgets/shell/WindowMenu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace {
QV_LOCALIZED(kUnexpectedError, "App", "An unexpected error occurred.")
QV_LOCALIZED(kNoHelpViewer, "App", "The user guide could not be opened.")
//: Explanation of a message; %1: the user guide's file path.
QV_LOCALIZED(kNoHelpViewerExpl, "App",
             "No program to show PDF documents is set up on this computer. Install one, or open the guide yourself: %1")
} // namespace

App::App() = default;
App::~App() {
    StopFullCheck();
}

App* App::Instance() {
    return qobject_cast<App*>(Application::Instance());
}

namespace {
// The desktop's roads, or the application context's (runtime/AppContext.h).
bool OpenDocument(const QString& path) {
    if (const auto& open = AppContext::Current().openDocument) {
        return open(path);
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool OpenWebAddress(const QString& url) {
    if (const auto& open = AppContext::Current().openWebAddress) {
        return open(url);
    }
    const QUrl u(url);
    if (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")) {
        qWarning().noquote() << "Refused to open a non-web address:" << url;
        return false;
    }
    return QDesktopServices::openUrl(u);
}

bool StartProgram(const QString& executable) {
    if (const auto& start = AppContext::Current().startProgram) {
        return start(executable);
    }
    return QProcess::startDetached(executable, {});
}
} // namespace

Date App::BuildDate() {
    return Date::FromTotalSeconds(3413445339.0);
}

QString App::ApplicationIdentifier() const {
    return QString::fromLatin1(Folders::kApplicationIdentifier);
}

void App::AddMenuHandlers() {
    App* app = App::Instance();
    if (!app) {
        throw NilObjectException(QStringLiteral("There is no application object."));
    }
    app->AddMenuHandler(QStringLiteral("WindowBringAllToFront"),
                        [app] { return app->_WindowBringAllToFront_Action(); });
    app->AddMenuHandler(QStringLiteral("HelpTellmoorQuorvaneHelp"),
                        [app] { return app->_HelpTellmoorQuorvaneHelp_Action(); });
    app->AddMenuHandler(QStringLiteral("HelpCheckForSearchEngineScriptUpdates"),
                        [app] { return app->_HelpCheckForSearchEngineScriptUpdates_Action(); });
    app->AddMenuHandler(QStringLiteral("WindowGatherWindows"), [app] { return app->_WindowGatherWindows_Action(); });
    app->AddMenuHandler(QStringLiteral("HelpAbout"), [app] { return app->_HelpAbout_Action(); });
    app->AddMenuHandler(QStringLiteral("EditPreferences"), [app] { return app->_EditPreferences_Action(); });
    app->AddMenuHandler(QStringLiteral("WindowTellmoorTermquarry"), [] { return WNDTermquarry::Show(); });
    app->AddMenuHandler(QStringLiteral("WindowNamescout"), [app] { return app->_WindowNamescout_Action(); });
}

bool App::_WindowNamescout_Action() {
    // Chosen while the window shows, it takes the keyboard.
    SingleInstance<WNDNamescout>::Reach([](WNDNamescout* w) { w->ShowWindow(); });
    return true;
}

bool App::_EditPreferences_Action() {
    WNDPreferences::Get()->Show(-1);
    return true;
}

bool App::_HelpAbout_Action() {
    // The About command never shows the credits.
    AboutWindow::Get()->Show(false);
    return false;
}

// ------------------------------------------------------------------ events

void App::Activate() {
    BringMainWindow();
}

void App::BringMainWindow() {
    // Before start-up has opened the database there is nothing to show (a
    // window of the start-up's own, its progress, activates the application
    // before that).
    if (DBGlobals::MyDB() && DBGlobals::MyDB()->LinksDb) {
        WNDMain::Get()->AppBroughtToFront();
    }
}

void App::WindowClosed(Window* window) {
    if (IsQuitting() || IsClosed()) {
        return;
    }
    // The user's one road to close the main window is its frame's close
    // button (Close Window and Escape leave it open).
    if (qobject_cast<WNDMain*>(window)) {
        mainWindowClosed_ = window->ClosedByWindowManager();
    }
    if (mainWindowClosed_) {
        // Looked at once the close is over: a window may close to open another.
        QTimer::singleShot(0, this, [this] { QuitWhenNoWindowLeft(); });
    }
}

void App::QuitWhenNoWindowLeft() {
    if (IsQuitting() || IsClosed() || WNDMain::Peek() || QApplication::activeModalWidget()) {
        return;
    }
    for (Window* w : Window::AllWindows()) {
        if (!w->IsClosing() && w->isVisible()) {
            return;
        }
    }
    Quit(0);
}

void App::EnableMenuItemsEvent() {
    if (GetMenuBar() == nullptr) {
        return;
    }
    if (MenuItem* item = MenuAccess::Find(QStringLiteral("WindowNamescout"))) {
        item->SetChecked(MGlobals::NamescoutWindowVisible);
    }
}

bool App::CancelClose() {
    return false;
}

void App::Close() {
    // From here on the end is due: a write that meets another program's lock
    // is refused at once, never waited for.
    const DatabaseWait::NoWaits noWaits;
    // A copy that never took the data folder's lock (another copy has it, or
    // the folder could not be made) has nothing of its own to write: what it
    // wrote would land over what the running copy saves.
    // A check not ended leaves the mark as it is: the next start checks again.
    StopFullCheck();
    // The system ends the session (logout, shutdown, a closed terminal):
    // nobody may be there to answer, and a message would hold the end.
    const bool quiet = EndsWithoutAsking();
    if (quiet) {
        ShowNothingMore();
    }
    if (lock_.Held()) {
        // The database closes here, with every window gone; only a clean close
        // spares the next start the full check.
        const bool closed = CloseDatabase();
        // After the database: on a full disk the log it gave back is the room
        // the preferences need.
        if (keepPreferencesFile_) {
            // Nothing of the session is the user's to keep.
        } else if (const Result<void> saved = Preferences::Save(); !saved) {
            if (quiet) {
                Failures::Log(saved.failure());
            } else {
                Dialogs::ShowFailure(saved.failure());
            }
        }
        // Only a session that opened the file may say it was closed: a start
        // that stopped before (the user chose Quit) keeps what the copy
        // before left, a full check due included.
        if (closed && markedOpen_ && !checkAtNextStart_) {
            lock_.MarkClosed();
        }
    }
    DatabaseCheck::SetDamageHandler(nullptr);
    if (!ourUpdateFile.isEmpty() && QFileInfo::exists(ourUpdateFile)) {
        StartProgram(ourUpdateFile);
    }
}

void App::EndAtExit() {
    if (IsClosed() || !lock_.Held()) {
        return;
    }
    ShowNothingMore();
    StopFullCheck(true);
    const DatabaseWait::NoWaits noWaits;
    const bool closed = CloseDatabase();
    if (!keepPreferencesFile_) {
        Preferences::SaveAtExit();
    }
    if (closed && markedOpen_ && !checkAtNextStart_) {
        lock_.MarkClosed();
    }
}

void App::ShowNothingMore() {
    // Failures handed up, and the database's own reports, go to the log.
    Failures::SetReceiver(nullptr);
    if (RankDB* db = DBGlobals::MyDB()) {
        db->inHibitMsgBox = true;
    }
}

bool App::CloseDatabase() {
    // Every worker's connection first (a long delete is stopped and undone;
    // a results reader, one let go by a view left while it sorted included,
    // stops), so that the database's own connection is the last one: it
    // writes the log back into the file and removes it. A worker that would
    // not stop leaves the file open for the next start to check.
    const bool readersClosed = ResultsStream::StopAll();
    const bool workersClosed = DatabaseWorker::StopAll() && readersClosed;
    bool closed = true;
    if (RankDB* db = DBGlobals::MyDB()) {
        db->WriteOptionsToDB();
        closed = db->CloseDB();
    }
    return closed && workersClosed;
}

bool App::UnhandledException(std::exception_ptr e) {
    if (AppRegistry::Get().handleException) {
        return AppRegistry::Get().handleException(e);
    }
    if (reportingException_) {
        return false;
    }
    // Until a crash report can be sent: say what happened and let the user go on.
    reportingException_ = true;
    const Runtime::ExceptionInfo info = Runtime::Describe(e);
    qWarning().noquote() << "Unhandled exception" << info.className << info.message << info.trail;
    Dialogs::MessageRequest r;
    r.icon = Dialogs::Icon::Stop;
    r.message = kUnexpectedError();
    r.explanation = info.className + QStringLiteral(": ") + info.message +
                    (info.trail.isEmpty() ? QString() : QStringLiteral("\n") + info.trail.trimmed());
    Dialogs::ShowMessage(r);
    reportingException_ = false;
    return true;
}

// ------------------------------------------------------------- menu handlers

bool App::_WindowBringAllToFront_Action() {
    // A closed main window comes back with the others.
    BringMainWindow();
    WindowMenuManager::BringAllToFront();
    return true;
}

bool App::_HelpTellmoorQuorvaneHelp_Action() {
    const QString guide = QDir(Folders::ResourcesFolder()).filePath(QStringLiteral("Tellmoor Quorvane User Guide.pdf"));
    if (QFileInfo(guide).isFile()) {
        if (!OpenDocument(guide)) {
            Dialogs::MessageRequest r;
            r.message = kNoHelpViewer();
            r.explanation = kNoHelpViewerExpl().arg(QDir::toNativeSeparators(guide));
            Dialogs::ShowMessage(r);
        }
        return true;
    }
    QString explanation = kCommonStrings::kCantFindHelpExpl();
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const qsizetype at = explanation.indexOf(QStringLiteral("%1"));
    if (at >= 0) {
        explanation.replace(at, 2, name);
    }
    Dialogs::MessageRequest r;
    r.message = kCommonStrings::kCantFindHelp();
    r.explanation = explanation;
    Dialogs::ShowMessage(r);
    return true;
}

bool App::_HelpCheckForSearchEngineScriptUpdates_Action() {
    WNDUpdateSearchEngines::Show();
    return true;
}

bool App::_WindowGatherWindows_Action() {
    WindowMenuManager::GatherWindows();
    return true;
}

void App::ShowInWeb(const QString& url, const QString& message) {
    const QString explanation = kCommonStrings::OpenInWebExplanation(message, url);
    if (Dialogs::AskYesNo(kCommonStrings::kOpenInWeb(), explanation) == 6) {
        OpenWebAddress(url);
    }
}
