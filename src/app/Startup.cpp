// The start-up: what the application does once, when its event loop starts.

#include "app/App.h"
#include "common/FileCommands.h"
#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/Maker.h"
#include "db/DBGlobals.h"
#include "db/DatabaseCheck.h"
#include "db/RankDB.h"
#include "prefs/DefaultFilters.h"
#include "prefs/GraphColors.h"
#include "prefs/Preferences.h"
#include "reports/ReportTemplate.h"
#include "ui/publish/FTPAccounts.h"
#include "runtime/Date.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "shell/AppRegistry.h"
#include "platform/Cocoa.h"
#include "ui/controls/CocoaSpellChecker.h"
#include "ui/lists/cLSTWebSites.h"
#include "ui/main/WNDMain.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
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

// Looks at the database file before it is used. A file that cannot be used is
// reported once and set aside, and the user chooses between a new database and
// quitting; a damaged one that can still be read is reported and used. False
// when the application must quit.
bool ReadyDatabaseFile(const QString& file) {
    const DatabaseCheck::Result check = DatabaseCheck::Examine(file);
    if (check.state == DatabaseCheck::State::Absent || check.state == DatabaseCheck::State::Sound) {
        return true;
    }
    Dialogs::MessageRequest r;
    r.icon = Dialogs::Icon::Caution;
    const QString details = DatabaseCheckStrings::kDetails().arg(check.detail);
    if (check.state == DatabaseCheck::State::Damaged) {
        r.message = DatabaseCheckStrings::kDamaged();
        r.explanation = DatabaseCheckStrings::kDamagedMSG().arg(file) + QStringLiteral("\n\n") + details;
        Dialogs::ShowMessage(r);
        return true;
    }
    QString why;
    const QString aside = DatabaseCheck::SetAside(file, QDateTime::currentDateTime(), &why);
    r.message = DatabaseCheckStrings::kUnusable();
    if (aside.isEmpty()) {
        r.icon = Dialogs::Icon::Stop;
        r.explanation = DatabaseCheckStrings::kNotSetAside().arg(why) + QStringLiteral("\n\n") + details;
        Dialogs::ShowMessage(r);
        return false;
    }
    r.explanation =
        DatabaseCheckStrings::kUnusableMSG().arg(QFileInfo(aside).fileName()) + QStringLiteral("\n\n") + details;
    r.actionCaption = DatabaseCheckStrings::kStartEmpty();
    r.cancelCaption = DatabaseCheckStrings::kQuit();
    r.cancelVisible = true;
    return Dialogs::ShowMessage(r) == Dialogs::Button::Action;
}
} // namespace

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
    QFileInfo info(folder);
    if (!info.isDir() || !info.isWritable()) {
        *failure = DatabaseFailureNotice(QString());
        return {};
    }
    return folder;
}

void App::Open() {
    Cocoa::Initialize();
    CocoaSpellChecker::CocoaSpellCheckerInitialize();
    DBGlobals::SetColumns();
    MGlobals::LoadResources();
    ReportTemplate::RegisterDecoder();
    FTPAccounts::RegisterDecoder();
    Preferences::Load();
    MGlobals::LoadGraphColors();

    if (FileCommands::FileIsOK(Preferences::GetPreferencesFile())) {
        const double last = Preferences::DoubleValue(QStringLiteral("Last_Update_Check"), 0);
        const double now = Clock::Now().TotalSeconds();
        if (VersionCheckDue(last, now) && Preferences::BooleanValue(QStringLiteral("Check_Version"), true) &&
            AppRegistry::Get().checkVersion) {
            AppRegistry::Get().checkVersion(false);
        }
    }

    DBGlobals::SetMyDB(std::make_unique<RankDB>());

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

    if (!ReadyDatabaseFile(QDir(folder).filePath(QString::fromLatin1(kDatabaseName)))) {
        Quit(1);
        return;
    }
    DBGlobals::MyDB()->NewDB(QString::fromLatin1(kDatabaseName), folder);
    if (!DBGlobals::MyDB()->LinksDb || !DBGlobals::MyDB()->LinksDb->IsConnected()) {
        // Why has been reported; a window on no database would only repeat it.
        Quit(1);
        return;
    }
    DefaultFilters::CreateDefaultFilters();

    WNDMain::Get()->LSTWebSites->LoadURLSFromDB();
}
