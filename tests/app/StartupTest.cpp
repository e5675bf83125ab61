#include "TestSupport.h"

#include "app/App.h"
#include "shell/MenuBar1.h"
#include "db/DBGlobals.h"
#include "db/DatabaseCheck.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Date.h"
#include "runtime/Dialogs.h"
#include "common/Maker.h"
#include "runtime/Folders.h"
#include "search/gui/WNDUpdateSearchEngines.h"
#include "shell/AppRegistry.h"
#include "ui/lists/cLSTWebSites.h"
#include "ui/main/WNDMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::ResetForTesting();
        // As main() sets it: the definitions update is due when the version changed.
        savedVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("2.2.0"));
        app = new App();
        app->SetMenuBar(MenuBar1::Instance());
        app->Register();
        AppRegistry::Get().checkVersion = [this](bool fromMenu) {
            checks << (fromMenu ? QStringLiteral("menu") : Maker::VersionDescriptionUrl());
        };
    }
    void TearDown() override {
        AppRegistry::Get().checkVersion = nullptr;
        DBGlobals::SetMyDB(nullptr);
        for (Window* w : Window::AllWindows()) {
            w->CloseWindowNow();
        }
        qvtest::Pump(1);
        delete app;
        MenuBar1::Release();
        Preferences::ResetForTesting();
        QCoreApplication::setApplicationVersion(savedVersion);
    }
    QString Support() const { return Folders::ApplicationSupportFolder(); }
    QString Sql(const QString& db, const QString& sql) { return qvtest::SqliteQuery(db, sql); }
    // A preferences file in the user's preferences folder holding one number.
    void WritePreferencesWithLastCheck(double lastCheck) {
        Preferences::SetDoubleValue(QStringLiteral("Last_Update_Check"), lastCheck);
        Preferences::Save();
        Preferences::ResetForTesting();
    }
    App* app = nullptr;
    QStringList checks;
    QString savedVersion;
};

TEST_F(StartupFixture, FirstStartMakesTheFolderDatabaseAndDefaultFilters) {
    app->Open();
    const QString folder = QDir(Support()).filePath(QStringLiteral("Quorvane"));
    const QString db = QDir(folder).filePath(QStringLiteral("Ostrelle"));
    ASSERT_TRUE(QFileInfo(db).isFile());
    EXPECT_EQ(Sql(db, QStringLiteral("SELECT COUNT(*) FROM searchengines")), QStringLiteral("31"));
    EXPECT_EQ(Sql(db, QStringLiteral("SELECT COUNT(*) FROM urls")), QStringLiteral("1"));
    EXPECT_EQ(Sql(db, QStringLiteral("SELECT COUNT(*) FROM keywords")), QStringLiteral("4"));
    EXPECT_TRUE(checks.isEmpty()) << "no version check on a first launch";
    EXPECT_EQ(app->ExitCode(), 0);

    // The main window opens with the sample website, and the definitions
    // update it finds due comes up in front of it.
    WNDMain* main = WNDMain::Peek();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->LSTWebSites->ListCount(), 1);
    WNDUpdateSearchEngines* update = WNDUpdateSearchEngines::Peek();
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return Window::FrontWindow() == update; }));
    const QList<Window*> order = Window::AllWindows();
    EXPECT_LT(order.indexOf(update), order.indexOf(main)) << "front to back";
    EXPECT_TRUE(update->isVisible());
    EXPECT_TRUE(main->isVisible());

    // Quitting saves the preferences, which then hold the four default filters.
    app->Close();
    QFile prefs(Preferences::GetPreferencesFile());
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    const QByteArray xml = prefs.readAll();
    EXPECT_TRUE(xml.contains("Filters"));
    EXPECT_EQ(QFileInfo(prefs).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(StartupFixture, VersionCheckIsDueAfterSixDaysExactly) {
    EXPECT_TRUE(App::VersionCheckDue(0, 1e9));
    EXPECT_FALSE(App::VersionCheckDue(1e9 - 518400, 1e9));
    EXPECT_TRUE(App::VersionCheckDue(1e9 - 518401, 1e9));

    const QDateTime fixed(QDate(2026, 12, 1), QTime(12, 0, 0), Qt::LocalTime);
    Clock::SetNowForTesting([fixed] { return fixed; });
    const double now = Clock::Now().TotalSeconds();

    WritePreferencesWithLastCheck(now - 518400);
    app->Open();
    EXPECT_TRUE(checks.isEmpty());
    DBGlobals::SetMyDB(nullptr);

    Preferences::ResetForTesting();
    WritePreferencesWithLastCheck(now - 518401);
    app->Open();
    ASSERT_EQ(checks.size(), 1);
    EXPECT_TRUE(checks[0].endsWith(QStringLiteral("/pads/quorvanePAD.plist")));
}

TEST_F(StartupFixture, CheckVersionOffMeansNoCheck) {
    Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
    Preferences::Save();
    Preferences::ResetForTesting();
    app->Open();
    EXPECT_TRUE(checks.isEmpty());
}

TEST_F(StartupFixture, AnOldFolderIsTakenOver) {
    QDir support(Support());
    ASSERT_TRUE(support.mkpath(QStringLiteral("Ostrelle")));
    QFile marker(support.filePath(QStringLiteral("Ostrelle/marker")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    QString failure;
    const QString folder = App::FindDataFolder(&failure);
    EXPECT_EQ(folder, support.filePath(QStringLiteral("Quorvane")));
    EXPECT_TRUE(QFileInfo::exists(support.filePath(QStringLiteral("Quorvane/marker"))));
    EXPECT_FALSE(QFileInfo::exists(support.filePath(QStringLiteral("Ostrelle"))));
}

TEST_F(StartupFixture, WithBothFoldersTheOldDatabaseMovesAcrossWhenTheNewFolderHasNone) {
    QDir support(Support());
    ASSERT_TRUE(support.mkpath(QStringLiteral("Ostrelle")));
    ASSERT_TRUE(support.mkpath(QStringLiteral("Quorvane")));
    QFile old(support.filePath(QStringLiteral("Ostrelle/Ostrelle")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old data");
    old.close();
    QString failure;
    EXPECT_EQ(App::FindDataFolder(&failure), support.filePath(QStringLiteral("Quorvane")));
    EXPECT_TRUE(QFileInfo::exists(support.filePath(QStringLiteral("Quorvane/Ostrelle"))));
    // A database already in the new folder is never replaced.
    QFile again(support.filePath(QStringLiteral("Ostrelle/Ostrelle")));
    ASSERT_TRUE(again.open(QIODevice::WriteOnly));
    again.write("other");
    again.close();
    App::FindDataFolder(&failure);
    QFile kept(support.filePath(QStringLiteral("Quorvane/Ostrelle")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old data"));
}

TEST_F(StartupFixture, AnUnwritableDataFolderIsReportedAndTheApplicationQuitsWithFailure) {
    if (::geteuid() == 0) {
        // root writes anywhere: make Application Support a file instead.
        QDir().mkpath(QFileInfo(Support()).path());
        QDir(Support()).removeRecursively();
        QFile blocker(Support());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
    } else {
        QFile::setPermissions(Support(), QFile::ReadOwner | QFile::ExeOwner);
    }
    Dialogs::ClearMessageLog();
    app->Open();
    const Dialogs::MessageRequest* notice = nullptr;
    for (const Dialogs::MessageRequest& r : Dialogs::MessageLog()) {
        if (r.message == QStringLiteral("Unable To Create Database")) {
            notice = &r;
        }
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->explanation.startsWith(QStringLiteral("Quorvane could not create the database")));
    EXPECT_EQ(app->ExitCode(), 1);
    EXPECT_EQ(WNDMain::Peek(), nullptr);
    QFile::setPermissions(Support(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

namespace {

QString DataFolder() {
    return QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane"));
}

// A sound rank database with enough keywords to span many pages.
QString MakeDatabase() {
    QDir().mkpath(DataFolder());
    RankDB db;
    db.NewDB(QStringLiteral("Ostrelle"), DataFolder());
    const qint64 url = db.AddURL(QStringLiteral("http://www.example.test"));
    for (int i = 0; i < 3000; ++i) {
        db.SQLExecute(QStringLiteral("INSERT INTO keywords (urlid,keyword) VALUES(?,?)"),
                      {url, QStringLiteral("keyword %1 with some words to fill the pages").arg(i)});
    }
    db.CommitDB();
    return db.DataBaseFile;
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Overwrite(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The set-aside database files (their -wal and -shm companions go with them).
QStringList SetAside() {
    QStringList files = QDir(DataFolder()).entryList({QStringLiteral("Ostrelle.damaged-*")}, QDir::Files);
    files.removeIf(
        [](const QString& f) { return f.endsWith(QLatin1String("-wal")) || f.endsWith(QLatin1String("-shm")); });
    return files;
}

} // namespace

TEST_F(StartupFixture, ADatabaseThatCannotBeUsedIsSetAsideOnceAndTheUserChoosesANewOneOrQuit) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
    };
    const Case cases[] = {
        {"random bytes",
         [](const QString& file) {
             QByteArray noise;
             for (int i = 0; i < 8192; ++i) {
                 noise.append(char((i * 7919 + 13) % 251));
             }
             Overwrite(file, noise);
         }},
        {"cut after its second page", [](const QString& file) { Overwrite(file, Bytes(file).left(8192)); }},
        {"a table missing", [](const QString& file) { qvtest::SqliteQuery(file, QStringLiteral("DROP TABLE urls")); }},
        {"empty", [](const QString& file) { Overwrite(file, QByteArray()); }},
    };
    for (const bool startNew : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (startNew ? ", new database" : ", quit"));
            QDir(DataFolder()).removeRecursively();
            const QString file = MakeDatabase();
            c.spoil(file);
            const QByteArray spoilt = Bytes(file);
            for (Window* w : Window::AllWindows()) {
                w->CloseWindowNow();
            }
            qvtest::Pump(1);
            DBGlobals::SetMyDB(nullptr);
            Dialogs::ClearMessageLog();
            Dialogs::SetMessageResponder([startNew](const Dialogs::MessageRequest& r) {
                return r.cancelVisible && !startNew ? Dialogs::Button::Cancel : Dialogs::Button::Action;
            });
            app->Open();
            Dialogs::SetMessageResponder(nullptr);
            // One report, offering the choice; the file kept as it was.
            ASSERT_EQ(Dialogs::MessageLog().size(), 1);
            const Dialogs::MessageRequest& r = Dialogs::MessageLog().first();
            EXPECT_EQ(r.message, DatabaseCheckStrings::kUnusable());
            EXPECT_TRUE(r.cancelVisible);
            const QStringList aside = SetAside();
            ASSERT_EQ(aside.size(), 1);
            EXPECT_TRUE(r.explanation.contains(aside.first()));
            const QString kept = QDir(DataFolder()).filePath(aside.first());
            EXPECT_EQ(Bytes(kept), spoilt);
            EXPECT_EQ(QFileInfo(kept).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup),
                      QFileDevice::Permissions());
            if (startNew) {
                EXPECT_NE(WNDMain::Peek(), nullptr);
                EXPECT_EQ(app->ExitCode(), 0);
                EXPECT_EQ(Sql(file, QStringLiteral("SELECT COUNT(*) FROM searchengines")), QStringLiteral("31"));
            } else {
                EXPECT_EQ(WNDMain::Peek(), nullptr);
                EXPECT_EQ(app->ExitCode(), 1);
                EXPECT_FALSE(QFileInfo::exists(file));
            }
        }
    }
}

TEST_F(StartupFixture, ADamagedDatabaseThatCanStillBeReadIsReportedAndUsed) {
    const QString file = MakeDatabase();
    // The header claims free pages the file does not have.
    QByteArray bytes = Bytes(file);
    ASSERT_GT(bytes.size(), 100);
    bytes[36] = 0, bytes[37] = 0, bytes[38] = 0, bytes[39] = 5;
    Overwrite(file, bytes);
    Dialogs::ClearMessageLog();
    app->Open();
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog().first().message, DatabaseCheckStrings::kDamaged());
    EXPECT_FALSE(Dialogs::MessageLog().first().cancelVisible);
    EXPECT_TRUE(SetAside().isEmpty());
    EXPECT_NE(WNDMain::Peek(), nullptr);
    EXPECT_EQ(Sql(file, QStringLiteral("SELECT COUNT(*) FROM keywords WHERE keyword LIKE 'keyword %'")),
              QStringLiteral("3000"));
}

namespace {

TEST_F(StartupFixture, AnInstalledUpdateIsStartedOnItsOwnAtQuit) {
    const QString program = qvtest::Home() + QStringLiteral("/apps/quorvane/bin/quorvane");
    QDir().mkpath(QFileInfo(program).path());
    QFile(program).open(QIODevice::WriteOnly);
    QStringList started;
    auto saved = App::Relauncher();
    App::Relauncher() = [&](const QString& executable) {
        started << executable;
        return true;
    };
    app->Close();
    EXPECT_TRUE(started.isEmpty()) << "nothing installed, nothing started";
    AppRegistry::Get().setUpdateFile = [this](const QString& f) { app->ourUpdateFile = f; };
    AppRegistry::Get().setUpdateFile(qvtest::Home() + QStringLiteral("/gone/bin/quorvane"));
    app->Close();
    EXPECT_TRUE(started.isEmpty()) << "a program that is gone is not started";
    AppRegistry::Get().setUpdateFile(program);
    app->Close();
    EXPECT_EQ(started, QStringList{program});
    AppRegistry::Get().setUpdateFile = nullptr;
    App::Relauncher() = saved;
}

} // namespace
