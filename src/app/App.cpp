#include "app/App.h"

#include "shell/MenuAccessors.h"
#include "shell/MenuBar1.h"
#include "shell/WindowMenu.h"
#include "common/LocalizedStrings.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "runtime/RuntimeException.h"
#include "runtime/Unhandled.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

App::App() = default;
App::~App() = default;

App* App::Instance() {
    return qobject_cast<App*>(Application::Instance());
}

App::Hooks& App::GetHooks() {
    static Hooks h;
    return h;
}

std::function<bool(const QString&)>& App::Launcher() {
    static std::function<bool(const QString&)> f = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return f;
}

std::function<bool(const QString&)>& App::UrlOpener() {
    static std::function<bool(const QString&)> f = [](const QString& url) {
        QUrl u(url);
        if (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")) {
            qWarning().noquote() << "Refused to open a non-web address:" << url;
            return false;
        }
        return QDesktopServices::openUrl(u);
    };
    return f;
}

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
    app->AddMenuHandler(QStringLiteral("EditPreferences"), [app] { return app->_EditPreferences_Action(); });
    app->AddMenuHandler(QStringLiteral("HelpAbout"), [app] { return app->_HelpAbout_Action(); });
    app->AddMenuHandler(QStringLiteral("WindowNamescout"), [app] { return app->_WindowNamescout_Action(); });
    app->AddMenuHandler(QStringLiteral("HelpTellmoorQuorvaneHelp"),
                        [app] { return app->_HelpTellmoorQuorvaneHelp_Action(); });
    app->AddMenuHandler(QStringLiteral("HelpCheckForSearchEngineScriptUpdates"),
                        [app] { return app->_HelpCheckForSearchEngineScriptUpdates_Action(); });
    app->AddMenuHandler(QStringLiteral("WindowGatherWindows"), [app] { return app->_WindowGatherWindows_Action(); });
}

// ------------------------------------------------------------------ events

void App::Activate() {
    if (GetHooks().activateMain) {
        GetHooks().activateMain();
    }
}

void App::EnableMenuItemsEvent() {
    if (MenuItem* history = WindowHistory()) {
        history->SetChecked(GetHooks().historyWindowOpen && GetHooks().historyWindowOpen());
    }
    if (MenuItem* namescout = WindowNamescout()) {
        namescout->SetChecked(GetHooks().namescoutWindowVisible && GetHooks().namescoutWindowVisible());
    }
}

bool App::CancelClose() {
    return false;
}

void App::Close() {
    Preferences::Save();
    if (!ourUpdateFile.isEmpty() && QFileInfo::exists(ourUpdateFile)) {
        Launcher()(ourUpdateFile);
    }
}

bool App::UnhandledException(std::exception_ptr e) {
    if (GetHooks().handleException) {
        return GetHooks().handleException(e);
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
    r.message = QObject::tr("An unexpected error occurred.");
    r.explanation = info.className + QStringLiteral(": ") + info.message +
                    (info.trail.isEmpty() ? QString() : QStringLiteral("\n") + info.trail.trimmed());
    Dialogs::ShowMessage(r);
    reportingException_ = false;
    return true;
}

// ------------------------------------------------------------- menu handlers

bool App::_WindowBringAllToFront_Action() {
    WindowMenuManager::BringAllToFront();
    return true;
}

bool App::_EditPreferences_Action() {
    // The preferences window registers itself here when it exists.
    if (GetHooks().showPreferences) {
        GetHooks().showPreferences();
    }
    return true;
}

bool App::_HelpAbout_Action() {
    if (GetHooks().showAbout) {
        GetHooks().showAbout();
    }
    return true;
}

bool App::_WindowNamescout_Action() {
    if (GetHooks().showNamescout) {
        GetHooks().showNamescout();
    }
    return true;
}

bool App::_HelpTellmoorQuorvaneHelp_Action() {
    const QString guide = QDir(Folders::ResourcesFolder()).filePath(QStringLiteral("Tellmoor Quorvane User Guide.pdf"));
    if (QFileInfo(guide).isFile()) {
        Launcher()(guide);
        return true;
    }
    QString explanation = kCommonStrings::kCantFindHelpExpl();
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const qsizetype at = explanation.indexOf(QStringLiteral("^0"));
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
    if (GetHooks().showDefinitionsUpdate) {
        GetHooks().showDefinitionsUpdate();
    }
    return true;
}

bool App::_WindowGatherWindows_Action() {
    WindowMenuManager::GatherWindows();
    return true;
}

void App::ShowInWeb(const QString& url, const QString& message) {
    QString explanation = message.isEmpty() ? kCommonStrings::kOpenInWebMsg() : message;
    const qsizetype at = explanation.indexOf(QStringLiteral("^0"));
    if (at >= 0) {
        explanation.replace(at, 2, url);
    }
    if (Dialogs::AskYesNo(kCommonStrings::kOpenInWeb(), explanation) == 6) {
        UrlOpener()(url);
    }
}
