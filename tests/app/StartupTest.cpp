/*
 * Drives the application's start-up and quit through real files and checks what the user would
 * find afterwards. Each test prepares a preferences file, data folder or database, calls
 * app->Open() on an app the fixture has started but not opened, then reads the main window, the
 * exit code, the message log and the files on disk. Helpers in the unnamed namespaces build a rank
 * database, damage it in chosen ways, hold its lock, or take away rights. State passes between
 * simulated runs through the files, so tests with several starts save, end or release the earlier
 * run before they open the next.
 */
#include "TestSupport.h"

#include "AppFixture.h"
#include "Context.h"
#include "app/App.h"
#include "app/InstanceLock.h"
#include "common/Maker.h"
#include "db/BackgroundCheck.h"
#include "db/DBGlobals.h"
#include "db/DatabaseCheck.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Date.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "runtime/SQLiteCheckpoints.h"
#include "ui/main/WNDMain.h"
#include "ui/search/WNDUpdateSearchEngines.h"
#include "widgets/lists/cLSTWebSites.h"

#include "FileSizeLimit.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <cstring>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <optional>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Base of the tests here. It starts the application object without opening it, so that each test
// can lay out files and preferences first and then call Open() itself.
class StartupFixture : public qvtest::AppFixture {
protected:
    void SetUp() override {
        // As main() sets it: the definitions update is due when the version changed.
        QCoreApplication::setApplicationVersion(QStringLiteral("2.2.0"));
        // The false leaves the opening to the test. The version above has to be set before any
        // test opens the app, because the start compares it with the stored one.
        StartApp(false);
        // Replaces the real version check with a recorder, so a start that finds the check due
        // leaves an entry in checks. A check asked for from the menu is told apart from an
        // automatic one, which records the address it would read.
        session.Slots().checkVersion = [this](bool fromMenu) {
            checks << (fromMenu ? QStringLiteral("menu") : ::Maker::VersionDescriptionUrl());
        };
    }
    QString Support() const { return Folders::ApplicationSupportFolder(); }
    QString Sql(const QString& db, const QString& sql) { return qvtest::SqliteQuery(db, sql); }
    // A preferences file in the user's preferences folder holding one number,
    // for a new run of the program to read.
    void WritePreferencesWithLastCheck(double lastCheck) {
        // The value has to be saved before NewRun(), since the new run is meant to learn it from
        // the file and not from memory.
        Preferences::SetDoubleValue(QStringLiteral("Last_Update_Check"), lastCheck);
        EXPECT_TRUE(Preferences::Save().ok());
        nextRun.NewRun();
    }
    // One entry for each version check asked for: "menu", or the version description address when
    // the start asked by itself.
    QStringList checks;
    // The run of the program each start begins.
    qvtest::Context nextRun;
};

TEST_F(StartupFixture, FirstStartMakesTheFolderDatabaseAndDefaultFilters) {
    app->Open();
    const QString folder = QDir(Support()).filePath(QStringLiteral("Quorvane"));
    const QString db = QDir(folder).filePath(QStringLiteral("Ostrelle"));
    // Stops the test here when the file is missing, as the queries below would have nothing to
    // read.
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
    // The update window reaches the front through the event loop, so this waits for it instead of
    // looking once.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return Window::FrontWindow() == update; }));
    const QList<Window*> order = Window::AllWindows();
    // AllWindows() lists the front window first, so the smaller index is the window nearer the
    // user.
    EXPECT_LT(order.indexOf(update), order.indexOf(main)) << "front to back";
    EXPECT_TRUE(update->isVisible());
    EXPECT_TRUE(main->isVisible());

    // Quitting saves the preferences, which then hold the four default filters.
    app->Close();
    QFile prefs(Preferences::GetPreferencesFile());
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    const QByteArray xml = prefs.readAll();
    EXPECT_TRUE(xml.contains("Filters"));
    // The mask keeps only the read bits of group and others. A result of 0 means neither may read
    // the preferences.
    EXPECT_EQ(QFileInfo(prefs).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

// A first start that ended while it made the database (a crash, a power
// cut) left a working copy and no file: the next start makes the file whole,
// says nothing of it, and no copy stays beside it.
TEST_F(StartupFixture, AFirstStartEndedWhileMakingTheDatabaseIsMadeAgain) {
    const QString folder = QDir(Support()).filePath(QStringLiteral("Quorvane"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString db = QDir(folder).filePath(QStringLiteral("Ostrelle"));
    // Leaves a half-made working copy and its journal, 3015 bytes each: the 15 letters of the
    // SQLite header and 3000 filler bytes. The literal's closing zero is not copied, so the
    // header's sixteenth byte is wrong as well and the copy cannot pass for a finished database.
    for (const char* suffix : {"-new", "-new-journal"}) {
        QFile part(db + QLatin1String(suffix));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(QByteArray("SQLite format 3") + QByteArray(3000, '\x11'));
    }
    Dialogs::ClearMessageLog();
    app->Open();
    EXPECT_EQ(app->ExitCode(), 0);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    ASSERT_NE(WNDMain::Peek(), nullptr);
    EXPECT_EQ(WNDMain::Peek()->LSTWebSites->ListCount(), 1);
    EXPECT_EQ(Sql(db, QStringLiteral("SELECT COUNT(*) FROM searchengines")), QStringLiteral("31"));
    EXPECT_EQ(Sql(db, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    // The pattern covers the working copy and its journal alike, so one leftover of either kind
    // fails the test.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("Ostrelle-new*")}, QDir::Files), QStringList());
}

TEST_F(StartupFixture, TheMainWindowIsPaintedOnceAtStart) {
    // Every control of the main window is painted once as the window shows:
    // none relies on a second paint to be right (the tests' platform has no
    // window manager to move or resize the window meanwhile). A start with
    // nothing in front of the main window.
    EXPECT_TRUE(Preferences::Load().ok());
    // These settings keep other windows from coming up. The version check is off, and
    // Current_Version equals the version set in SetUp, so a changed version does not make the
    // definitions update due. If SetUp's version changes, this one must change with it.
    Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
    Preferences::SetStringValue(QStringLiteral("Current_Version"), QStringLiteral("2.2.0"));
    Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
    EXPECT_TRUE(Preferences::Save().ok());
    nextRun.NewRun();
    // Counts paint events per object. Installed on the application, it sees the events of all the
    // objects in this thread, and returning false lets each event go on to its receiver. The keys
    // are plain pointers that the loop below dereferences, so the painted objects must still exist
    // then.
    struct PaintCount : QObject {
        QHash<QObject*, int> paints;
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                ++paints[object];
            }
            return false;
        }
    } count;
    // Installed before the window is opened, so that the first paint of each control is counted
    // too.
    QCoreApplication::instance()->installEventFilter(&count);
    // Opened from the event loop, as Run() opens it.
    QTimer::singleShot(0, app, [this] { app->Open(); });
    // windowHandle() is null until the native window exists, hence the test for it before
    // isExposed().
    ASSERT_TRUE(qvtest::WaitUntil([] {
        WNDMain* main = WNDMain::Peek();
        return main && main->windowHandle() && main->windowHandle()->isExposed();
    }));
    // Goes on handling events for a while after the window shows, so that a late second paint
    // arrives in time to be counted.
    qvtest::Pump(500);
    QCoreApplication::instance()->removeEventFilter(&count);
    QStringList again;
    for (auto it = count.paints.cbegin(); it != count.paints.cend(); ++it) {
        if (it.value() > 1) {
            again << QStringLiteral("%1 %2 (%3)")
                         .arg(QString::fromLatin1(it.key()->metaObject()->className()), it.key()->objectName())
                         .arg(it.value());
        }
    }
    // Guards against an empty success: had the filter seen no paint at all, the list of repeated
    // paints would be empty as well.
    EXPECT_FALSE(count.paints.isEmpty());
    EXPECT_TRUE(again.isEmpty()) << "painted again: " << again.join(QStringLiteral(", ")).toStdString();
}

TEST_F(StartupFixture, VersionCheckIsDueAfterSixDaysExactly) {
    // The limit is six days of 86400 seconds, 518400 in all, and has to be exceeded. With now at
    // 1e9, a last check at 999481600 is exactly six days old and not due, while one at 999481599
    // is due. A last check of 0 counts as due.
    EXPECT_TRUE(App::VersionCheckDue(0, 1e9));
    EXPECT_FALSE(App::VersionCheckDue(1e9 - 518400, 1e9));
    EXPECT_TRUE(App::VersionCheckDue(1e9 - 518401, 1e9));

    // The clock is stopped for the rest of the test. With a running clock, the second or so
    // between writing the preference and opening the app would push the exact six-day case over
    // the limit.
    const QDateTime fixed(QDate(2026, 12, 1), QTime(12, 0, 0), Qt::LocalTime);
    qvtest::Context context;
    context.Change([&](AppContext& c) { c.now = [fixed] { return fixed; }; });
    const double now = Clock::Now().TotalSeconds();

    WritePreferencesWithLastCheck(now - 518400);
    app->Open();
    EXPECT_TRUE(checks.isEmpty());
    // The first start leaves its database open, so it is let go before the second Open() begins on
    // the same file.
    session.ReleaseRankDB();

    nextRun.NewRun();
    WritePreferencesWithLastCheck(now - 518401);
    app->Open();
    // The first start added nothing, so the single entry comes from the second. Its ending shows
    // that the start asked for it, as a check from the menu would have recorded "menu".
    ASSERT_EQ(checks.size(), 1);
    EXPECT_TRUE(checks[0].endsWith(QStringLiteral("/pads/quorvanePAD.plist")));
}

TEST_F(StartupFixture, CheckVersionOffMeansNoCheck) {
    Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
    EXPECT_TRUE(Preferences::Save().ok());
    // The next Open() belongs to a new run and has to take the switched-off setting from the file
    // just saved.
    nextRun.NewRun();
    app->Open();
    EXPECT_TRUE(checks.isEmpty());
}

TEST_F(StartupFixture, AnOldFolderIsTakenOver) {
    QDir support(Support());
    ASSERT_TRUE(support.mkpath(QStringLiteral("Ostrelle")));
    // The marker tells a folder that was taken over from one made afresh: it must turn up under
    // the new name while the old name is gone.
    QFile marker(support.filePath(QStringLiteral("Ostrelle/marker")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    QString failure;
    // Calls the folder search directly, without opening the app, so nothing but the search has
    // touched the folders when they are checked.
    const QString folder = App::FindDataFolder(&failure);
    EXPECT_EQ(folder, support.filePath(QStringLiteral("Quorvane")));
    EXPECT_TRUE(QFileInfo::exists(support.filePath(QStringLiteral("Quorvane/marker"))));
    EXPECT_FALSE(QFileInfo::exists(support.filePath(QStringLiteral("Ostrelle"))));
}

TEST_F(StartupFixture, WithBothFoldersTheOldDatabaseMovesAcrossWhenTheNewFolderHasNone) {
    QDir support(Support());
    ASSERT_TRUE(support.mkpath(QStringLiteral("Ostrelle")));
    ASSERT_TRUE(support.mkpath(QStringLiteral("Quorvane")));
    // Here the new folder exists already, so the old one cannot simply take its name. The database
    // file alone is expected to move.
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
    // On the second call both folders hold a database, with "other" in the old one and "old data"
    // in the new. Reading "old data" below shows that the file in use was left alone.
    App::FindDataFolder(&failure);
    QFile kept(support.filePath(QStringLiteral("Quorvane/Ostrelle")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old data"));
}

TEST_F(StartupFixture, AnUnwritableDataFolderIsReportedAndTheApplicationQuitsWithFailure) {
    if (::geteuid() == 0) {
        // root writes anywhere: make Application Support a file instead.
        QDir().mkpath(QFileInfo(Support()).path());
        // A plain file at the folder's path makes creating anything beneath it fail, even for
        // root, whom permission bits do not stop. The parent is made first so that the file itself
        // can be created.
        QDir(Support()).removeRecursively();
        QFile blocker(Support());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
    } else {
        // Read and search rights without write: the folder can be entered and listed, but nothing
        // can be created in it.
        QFile::setPermissions(Support(), QFile::ReadOwner | QFile::ExeOwner);
    }
    Dialogs::ClearMessageLog();
    app->Open();
    const Dialogs::MessageRequest* notice = nullptr;
    // Looks through the whole log, so other messages may stand beside the one sought. If it came
    // more than once, the last is kept.
    for (const Dialogs::MessageRequest& r : Dialogs::MessageLog()) {
        if (r.message == QStringLiteral("Unable To Create Database")) {
            notice = &r;
        }
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->explanation.startsWith(QStringLiteral("Quorvane could not create the database")));
    EXPECT_EQ(app->ExitCode(), 1);
    EXPECT_EQ(WNDMain::Peek(), nullptr);
    // Gives write access back, since a folder without it could not have its contents removed after
    // the test.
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
    // The inserted rows have to be committed before db goes out of scope, as the tests read and
    // damage the file itself.
    db.CommitDB();
    return db.DataBaseFile;
}

// Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
// with it cannot tell the two apart.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that. A failure leaves only this function, and the
// calling test goes on.
void Overwrite(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The copy before left the database open (a crash, a power cut).
void MarkUncleanEnd() {
    QFile lock(QDir(DataFolder()).filePath(QString::fromLatin1(InstanceLock::kFileName)));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lock.write("open\n");
}

// The set-aside database files (their -wal and -shm companions go with them).
QStringList SetAside() {
    QStringList files = QDir(DataFolder()).entryList({QStringLiteral("Ostrelle.damaged-*")}, QDir::Files);
    // The pattern also matches the companions, which carry the same name plus a suffix. Without
    // this step one set-aside database could count as up to three.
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
    // Four ways to make the file unusable. The noise is computed, so each run gets the same bytes:
    // 13, 151, 38 and so on, repeating after 251. The cut keeps the first 8192 bytes, and the
    // dropped table leaves a sound SQLite file that lacks something the program needs.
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
            // Clears what the round before set aside. Otherwise the check for exactly one such
            // file would fail from the second round on.
            QDir(DataFolder()).removeRecursively();
            const QString file = MakeDatabase();
            c.spoil(file);
            // Read after the damage and before the start, to be compared below with the file that
            // was set aside.
            const QByteArray spoilt = Bytes(file);
            // Windows and database of the round before must be gone, or Peek() could find an old
            // main window and take a refused start for a good one.
            qvtest::CloseWindows();
            session.ReleaseRankDB();
            Dialogs::ClearMessageLog();
            session.AnswerMessages([startNew](const Dialogs::MessageRequest& r) {
                // Cancel is answered only when quitting is wanted and the message offers it.
                // Everything else gets the action button, which here stands for starting on a new
                // database.
                return r.cancelVisible && !startNew ? Dialogs::Button::Cancel : Dialogs::Button::Action;
            });
            app->Open();
            session.AnswerMessages(nullptr);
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
            // The file set aside holds the user's data, so group and others must not be able to
            // read it, nor the group to write it.
            EXPECT_EQ(QFileInfo(kept).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup),
                      QFileDevice::Permissions());
            if (startNew) {
                EXPECT_NE(WNDMain::Peek(), nullptr);
                EXPECT_EQ(app->ExitCode(), 0);
                EXPECT_EQ(Sql(file, QStringLiteral("SELECT COUNT(*) FROM searchengines")), QStringLiteral("31"));
            } else {
                EXPECT_EQ(WNDMain::Peek(), nullptr);
                EXPECT_EQ(app->ExitCode(), 1);
                // After quitting there is no database under the usual name: the damaged one was
                // moved away and no new one was made.
                EXPECT_FALSE(QFileInfo::exists(file));
            }
        }
    }
}

// The session ended while the message that set the file aside was open: the
// next start, on a new database, says once where the old data is.
TEST_F(StartupFixture, AStartAfterAnUntoldSetAsideSaysOnceWhereTheOldDataIs) {
    QDir(DataFolder()).removeRecursively();
    // MakeDatabase() is used for its folder and path, and the sound content is replaced at once.
    Overwrite(MakeDatabase(), QByteArray("not a database"));
    QDir().mkpath(Folders::PreferencesFolder());
    // Creates an empty preferences file and closes it at the end of the statement, when the
    // temporary QFile is destroyed.
    QFile(QDir(Folders::PreferencesFolder()).filePath(Preferences::FileName())).open(QIODevice::WriteOnly);
    Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
    ASSERT_TRUE(Preferences::Save());
    // Plays one whole run: ends the app before, begins a new run and app, opens it with the given
    // answers, and returns each message as "message|explanation". It goes through this, not a
    // stored app pointer, so it works on the app that StartApp() has just made. The log is cleared
    // after StartApp(), so it holds what Open() said.
    const auto start = [this](const Dialogs::MessageResponder& responder) {
        EndApp();
        nextRun.NewRun();
        StartApp(false);
        Dialogs::ClearMessageLog();
        session.AnswerMessages(responder);
        app->Open();
        session.AnswerMessages(nullptr);
        QStringList told;
        for (const Dialogs::MessageRequest& r : Dialogs::MessageLog()) {
            told << r.message + QLatin1Char('|') + r.explanation;
        }
        return told;
    };
    // The logout comes while the message is open: nobody answered it.
    const QStringList first = start([this](const Dialogs::MessageRequest&) {
        // Ends the app from inside the message, as a logout would. The Cancel returned next
        // therefore does not count as the user's answer, which is what leaves the set-aside
        // untold.
        app->End(0);
        return Dialogs::Button::Cancel;
    });
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first.first().startsWith(DatabaseCheckStrings::kUnusable()));
    const QStringList aside = SetAside();
    ASSERT_EQ(aside.size(), 1);

    struct Start {
        const char* name;
        int messages;
    };
    // The first pass must report the old data once, and the second must be silent, which shows
    // that the report itself is remembered across runs.
    for (const Start next : {Start{"the next start", 1}, Start{"the one after", 0}}) {
        SCOPED_TRACE(next.name);
        const QStringList told = start([](const Dialogs::MessageRequest&) { return Dialogs::Button::Action; });
        ASSERT_EQ(told.size(), next.messages) << told.join(QLatin1Char('\n')).toStdString();
        if (next.messages) {
            // The bar is the separator that start() puts in, so this matches the complete message
            // and not just its beginning.
            EXPECT_TRUE(told.first().startsWith(QStringLiteral("Your earlier database was set aside.|")));
            EXPECT_TRUE(told.first().contains(QStringLiteral("\"%1\"").arg(aside.first())));
            EXPECT_TRUE(told.first().contains(QDir::toNativeSeparators(DataFolder())));
        }
        ASSERT_NE(WNDMain::Peek(), nullptr) << "it works on a new database";
        // Each pass quits cleanly, so the next start does not find the mark of an unclean end and
        // run a full check.
        app->Close();
    }
    // A set-aside the user answered is not told again.
    Overwrite(QDir(DataFolder()).filePath(QStringLiteral("Ostrelle")), QByteArray("not a database either"));
    EXPECT_EQ(start([](const Dialogs::MessageRequest&) { return Dialogs::Button::Action; }).size(), 1);
    app->Close();
    EXPECT_EQ(SetAside().size(), 2);
    EXPECT_TRUE(start([](const Dialogs::MessageRequest&) { return Dialogs::Button::Action; }).isEmpty());
}

TEST_F(StartupFixture, ADamagedDatabaseThatCanStillBeReadIsReportedAndUsed) {
    const QString file = MakeDatabase();
    // Only the full check finds it, which runs after an unclean end.
    MarkUncleanEnd();
    // The header claims free pages the file does not have.
    QByteArray bytes = Bytes(file);
    // The header of a SQLite file takes up the first 100 bytes, and the bytes changed next lie
    // inside it.
    ASSERT_GT(bytes.size(), 100);
    // Bytes 36 to 39 hold the number of free pages, highest byte first, so 0, 0, 0, 5 claims five.
    // Tables and rows are untouched, which is why the database can still be read.
    bytes[36] = 0, bytes[37] = 0, bytes[38] = 0, bytes[39] = 5;
    Overwrite(file, bytes);
    Dialogs::ClearMessageLog();
    app->Open();
    // The check runs once the main window is up, and tells when it ends.
    EXPECT_NE(WNDMain::Peek(), nullptr);
    // RunningCheck() is null again once the check has ended, so only then can its message be
    // expected in the log.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return app->RunningCheck() == nullptr; }, qvtest::kHangMs));
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog().first().message, DatabaseCheckStrings::kDamaged());
    EXPECT_FALSE(Dialogs::MessageLog().first().cancelVisible);
    EXPECT_TRUE(SetAside().isEmpty());
    EXPECT_NE(WNDMain::Peek(), nullptr);
    // All 3000 rows made by MakeDatabase() can still be read, so the start kept the reported file
    // in use.
    EXPECT_EQ(Sql(file, QStringLiteral("SELECT COUNT(*) FROM keywords WHERE keyword LIKE 'keyword %'")),
              QStringLiteral("3000"));
}

namespace {

TEST_F(StartupFixture, AnInstalledUpdateIsStartedOnItsOwnAtQuit) {
    const QString program = qvtest::Home() + QStringLiteral("/apps/quorvane/bin/quorvane");
    QDir().mkpath(QFileInfo(program).path());
    // An empty file is enough, as the program only has to exist. Starting it is replaced below by
    // a recorder.
    QFile(program).open(QIODevice::WriteOnly);
    QStringList started;
    // While this context lives, a program to be started is noted in the list and not run.
    // Returning true reports that the start succeeded.
    const qvtest::Context context([&](AppContext& c) {
        c.startProgram = [&](const QString& executable) {
            started << executable;
            return true;
        };
    });
    app->Close();
    EXPECT_TRUE(started.isEmpty()) << "nothing installed, nothing started";
    // Passes the path on to the app's ourUpdateFile, which Close() consults. Close() is called
    // three times on the same app: with no path, with a path that does not exist, and with the
    // file made above.
    session.Slots().setUpdateFile = [this](const QString& f) { app->ourUpdateFile = f; };
    session.Slots().setUpdateFile(qvtest::Home() + QStringLiteral("/gone/bin/quorvane"));
    app->Close();
    EXPECT_TRUE(started.isEmpty()) << "a program that is gone is not started";
    session.Slots().setUpdateFile(program);
    app->Close();
    EXPECT_EQ(started, QStringList{program});
}

} // namespace

// ------------------------------------------------------------- start-up outcomes

namespace {

// A missing or unreadable file gives the hash of no bytes, as Bytes() returns an empty array for
// it.
QByteArray Sha256(const QString& path) {
    return QCryptographicHash::hash(Bytes(path), QCryptographicHash::Sha256).toHex();
}

// Root may write any file: for the permission cases this thread (and the
// threads it starts) drops the capabilities that let it, as a plain user runs.
class AsPlainUser {
public:
    AsPlainUser() {
        // Keeps the thread's present capabilities so that the destructor can put them back.
        // Version 3 of this interface splits them over two 32-bit blocks, hence the arrays of two.
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct dropped[2];
        std::memcpy(dropped, saved_, sizeof saved_);
        // The three capabilities have numbers below 32, so they sit in the first block. Only the
        // effective set is cleared. The permitted set keeps them, and without that the destructor
        // could not raise them again.
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        syscall(SYS_capset, &header_, dropped);
    }
    ~AsPlainUser() { syscall(SYS_capset, &header_, saved_); }
    // A copy would restore the capabilities when it is destroyed, while the original is still
    // meant to hold them down.
    AsPlainUser(const AsPlainUser&) = delete;
    AsPlainUser& operator=(const AsPlainUser&) = delete;

private:
    // The 0 is the process id and stands for the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

// The sqlite3 CLI holding the file's write lock (BEGIN EXCLUSIVE) until Release.
class LockHolder {
public:
    explicit LockHolder(const QString& file) {
        cli_.start(qvtest::RequireTool(QStringLiteral("sqlite3")), {file});
        // The SELECT comes after the BEGIN, so its output shows that the CLI has got past the
        // locking statement. Without waiting for it, a test could open the database before the
        // lock was tried.
        cli_.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        // The output is gathered piece by piece, since the word may arrive split over several
        // reads. If the tool does not start, the wait is skipped and Held() stays false.
        held_ = cli_.waitForStarted(qvtest::kHangMs) && qvtest::WaitUntil([this] {
                    cli_.waitForReadyRead(50);
                    output_ += cli_.readAllStandardOutput();
                    return output_.contains("held");
                });
    }
    ~LockHolder() { Release(); }
    bool Held() const { return held_; }
    void Release() {
        // Makes a second call harmless, so a test may release the lock early and the destructor
        // still run. Waiting for the process to finish means the lock is normally gone when this
        // returns.
        if (cli_.state() != QProcess::NotRunning) {
            cli_.write("ROLLBACK;\n.quit\n");
            cli_.closeWriteChannel();
            cli_.waitForFinished(5000);
        }
    }

private:
    QProcess cli_;
    QByteArray output_;
    bool held_ = false;
};

// A rank database whose checks table spans many pages, and the page of those
// rows that start-up never reads (another website's checks).
QString MakeDatabaseWithChecks() {
    const QString file = MakeDatabase();
    // Adds 4000 rows by counting i up inside SQL. Row 250, for example, gets rank 50 and the title
    // "title 250 of a result page with words". Website 999 is not the one MakeDatabase() adds, so
    // start-up has no cause to read these rows.
    qvtest::SqliteQuery(file,
                        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<4000) "
                                       "INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,"
                                       "dateChecked) SELECT i,0,999,1,i%100,printf('title %d of a result page "
                                       "with words',i),printf('http://other.test/%d',i),'2012-03-01 11:15:39' "
                                       "FROM n"));
    return file;
}

// Overwrites the header of a leaf page of the checks table in the middle of
// the file: the table's first rows read fine, the full check fails.
void DamageMidPage(const QString& file) {
    // Takes the 21st leaf page of the table in file order, well past its first rows. A query that
    // finds nothing turns into 0 here, which the check below stops before a wrong place is written
    // to.
    const int page = qvtest::SqliteQuery(file, QStringLiteral("SELECT pageno FROM dbstat WHERE name='checks' AND "
                                                              "pagetype='leaf' ORDER BY pageno LIMIT 1 OFFSET 20"))
                         .toInt();
    const int size = qvtest::SqliteQuery(file, QStringLiteral("PRAGMA page_size")).toInt();
    ASSERT_GT(page, 2);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages are numbered from 1, so page 30 with pages of 4096 bytes begins at 29 * 4096 = 118784.
    // The cast makes the product 64 bits wide.
    ASSERT_TRUE(f.seek(qint64(page - 1) * size));
    // A leaf page's header is 8 bytes long, so 12 bytes spoil all of it and the first two cell
    // pointers after it. The rest of the file stays as it was.
    f.write(QByteArray(12, '\xee'));
}

// Overwrites the root page of the checks table, which an index covers for a
// read of any one row: the table's own tree cannot be read at all.
void DamageChecksRoot(const QString& file) {
    const int page =
        qvtest::SqliteQuery(file, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='checks'")).toInt();
    const int size = qvtest::SqliteQuery(file, QStringLiteral("PRAGMA page_size")).toInt();
    ASSERT_GT(page, 1);
    // The case depends on SQLite answering a one-row read from an index. If it scanned the table
    // itself, even the simplest read would meet the damage and the case would show nothing more.
    // The plan is read before the page is overwritten.
    ASSERT_NE(qvtest::SqliteQuery(file, QStringLiteral("EXPLAIN QUERY PLAN SELECT 1 FROM checks LIMIT 1")),
              QStringLiteral("SCAN checks"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(page - 1) * size));
    // Writes over the whole root page, so no path into the table's tree is left.
    f.write(QByteArray(size, '\xee'));
}

// Files of the data folder of 0 bytes.
QStringList EmptyFiles() {
    QStringList empty;
    for (const QFileInfo& info : QDir(DataFolder()).entryInfoList(QDir::Files)) {
        if (info.size() == 0) {
            empty << info.fileName();
        }
    }
    return empty;
}

} // namespace

TEST_F(StartupFixture, EachStartUpOutcomeIsToldAndOnlyDamageSetsTheFileAside) {
    // One start-up situation and what must come of it. The first fields describe the state before
    // the start, and those from message on describe the expected result.
    struct Case {
        const char* name;
        std::function<void(const QString& file)> prepare;
        // Writes the mark of an unclean end, which makes the start run the full check.
        bool uncleanEnd;
        bool plainUser;
        rlim_t fileSizeLimit; // 0: none
        QString message;      // "" for none
        QString reason;       // in the explanation
        bool setAside;
        // True when the main window must open with exit code 0. Otherwise there must be no window
        // and exit code 1.
        bool starts;
    };
    // Declared outside the table because the first case fills it from its lambda. The lock has to
    // last through Open() and is let go at the end of the round.
    std::unique_ptr<LockHolder> holder;
    // The two mid-page cases share the same damage and differ only in the mark: after a clean end
    // it goes unnoticed, after an unclean one it is reported and the program still starts. The
    // full disk is imitated by a limit of 16384 bytes on file size, which the database already
    // exceeds.
    const Case cases[] = {
        {"locked by another program",
         [&](const QString& file) {
             holder = std::make_unique<LockHolder>(file);
             ASSERT_TRUE(holder->Held());
         },
         false, false, 0, DatabaseCheckStrings::kUnavailable(), DatabaseCheckStrings::kInUse(), false, false},
        {"a read-only file", [](const QString& file) { QFile::setPermissions(file, QFile::ReadOwner); }, false, true, 0,
         DatabaseCheckStrings::kUnavailable(), DatabaseCheckStrings::kReadOnly(), false, false},
        {"a read-only folder",
         [](const QString&) { QFile::setPermissions(DataFolder(), QFile::ReadOwner | QFile::ExeOwner); }, false, true,
         0, DatabaseCheckStrings::kUnavailable(), DatabaseCheckStrings::kReadOnly(), false, false},
        {"a full disk", [](const QString&) {}, false, false, 16 * 1024, DatabaseCheckStrings::kUnavailable(),
         DatabaseCheckStrings::kDiskFull(), false, false},
        {"random bytes",
         [](const QString& file) {
             QByteArray noise;
             for (int i = 0; i < 65536; ++i) {
                 noise.append(char((i * 7919 + 13) % 251));
             }
             Overwrite(file, noise);
         },
         false, false, 0, DatabaseCheckStrings::kUnusable(), QString(), true, false},
        {"a truncated file", [](const QString& file) { Overwrite(file, Bytes(file).left(8192)); }, false, false, 0,
         DatabaseCheckStrings::kUnusable(), QString(), true, false},
        {"the results table's root damaged", DamageChecksRoot, false, false, 0, DatabaseCheckStrings::kUnusable(),
         QString(), true, false},
        {"damaged mid-page, clean end", DamageMidPage, false, false, 0, QString(), QString(), false, true},
        {"damaged mid-page, unclean end", DamageMidPage, true, false, 0, DatabaseCheckStrings::kDamaged(), QString(),
         false, true},
        {"healthy, unclean end", [](const QString&) {}, true, false, 0, QString(), QString(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh application for each start, as a new process would be.
        EndApp();
        StartApp(false);
        QDir(DataFolder()).removeRecursively();
        const QString file = MakeDatabaseWithChecks();
        c.prepare(file);
        // Comes after prepare() and needs a writable folder, so a case that takes write access
        // from the folder cannot ask for an unclean end as well.
        if (c.uncleanEnd) {
            MarkUncleanEnd();
        }
        // Taken after the damage, so the comparison below shows what the start did to the file and
        // not what the case did.
        const QByteArray before = Sha256(file);
        const QStringList filesBefore = QDir(DataFolder()).entryList(QDir::Files);
        Dialogs::ClearMessageLog();
        {
            // The lost rights and the size limit last only to the end of this block, so they bear
            // on Open() alone. The hashing and tidying below run with full rights again.
            std::optional<AsPlainUser> plain;
            if (c.plainUser) {
                plain.emplace();
            }
            std::optional<qvtest::FileSizeLimit> limit;
            if (c.fileSizeLimit > 0) {
                limit.emplace(c.fileSizeLimit);
            }
            app->Open();
        }
        // The full check after an unclean end runs while the program works.
        ASSERT_TRUE(qvtest::WaitUntil([&] { return app->RunningCheck() == nullptr; }, qvtest::kHangMs));
        const QStringList aside = SetAside();
        // The user's message, once, in plain words.
        if (c.message.isEmpty()) {
            // The streamed text is evaluated only when the expectation fails, which means the log
            // has an entry, so first() is not called on an empty list.
            EXPECT_TRUE(Dialogs::MessageLog().isEmpty()) << Dialogs::MessageLog().first().message.toStdString()
                                                         << Dialogs::MessageLog().first().explanation.toStdString();
        } else {
            ASSERT_FALSE(Dialogs::MessageLog().isEmpty());
            const Dialogs::MessageRequest& r = Dialogs::MessageLog().first();
            EXPECT_EQ(r.message, c.message) << r.explanation.toStdString();
            EXPECT_TRUE(r.explanation.contains(c.reason)) << r.explanation.toStdString();
            // Only a database that is unavailable for now offers Retry and Quit, since trying
            // again can help there.
            if (c.message == DatabaseCheckStrings::kUnavailable()) {
                EXPECT_EQ(r.actionCaption, DatabaseCheckStrings::kRetry());
                EXPECT_EQ(r.cancelCaption, DatabaseCheckStrings::kQuit());
            }
        }
        for (const Dialogs::MessageRequest& shown : Dialogs::MessageLog()) {
            EXPECT_FALSE(shown.explanation.contains(QStringLiteral("SELECT"))) << "no statement is shown";
        }
        // Only damage sets the file aside; whatever happened, its bytes are as
        // they were.
        if (c.setAside) {
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(Sha256(QDir(DataFolder()).filePath(aside.first())), before);
            EXPECT_FALSE(QFileInfo::exists(file));
        } else {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_EQ(Sha256(file), before);
        }
        EXPECT_EQ(WNDMain::Peek() != nullptr, c.starts);
        EXPECT_EQ(app->ExitCode(), c.starts ? 0 : 1);
        // Lets the lock go and then restores the permissions, so that the next round can remove
        // the folder and build it anew.
        holder.reset();
        QFile::setPermissions(DataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        // Nothing new and empty stays behind once the file is closed.
        session.ReleaseRankDB();
        for (const QString& empty : EmptyFiles()) {
            // An empty file that was there before the start is allowed. Only one that the start
            // added counts against it.
            EXPECT_TRUE(filesBefore.contains(empty)) << empty.toStdString();
        }
    }
}

TEST_F(StartupFixture, RetryStartsOnceTheOtherProgramHasLetGo) {
    const QString file = MakeDatabase();
    LockHolder holder(file);
    ASSERT_TRUE(holder.Held());
    int asked = 0;
    session.AnswerMessages([&](const Dialogs::MessageRequest& r) {
        ++asked;
        EXPECT_EQ(r.message, DatabaseCheckStrings::kUnavailable());
        // The first message is answered with the lock still held, so that Retry fails and the
        // message comes again. At the second the lock is released before Retry is returned, and
        // the start goes through. That makes exactly two questions.
        if (asked == 2) {
            holder.Release();
        }
        return Dialogs::Button::Action; // Retry
    });
    app->Open();
    session.AnswerMessages(nullptr);
    EXPECT_EQ(asked, 2);
    EXPECT_NE(WNDMain::Peek(), nullptr);
    EXPECT_EQ(app->ExitCode(), 0);
    EXPECT_EQ(Sql(file, QStringLiteral("SELECT COUNT(*) FROM keywords WHERE keyword LIKE 'keyword %'")),
              QStringLiteral("3000"));
}

TEST_F(StartupFixture, ACleanQuitSparesTheNextStartTheFullCheckAndACrashDoesNot) {
    app->Open();
    const QString lock = QDir(DataFolder()).filePath(QString::fromLatin1(InstanceLock::kFileName));
    // While the app runs the lock file says "open", and only a clean Close() turns it into
    // "closed". A crash in between leaves "open" behind without any further step.
    EXPECT_EQ(Bytes(lock), QByteArray("open\n"));
    EXPECT_EQ(QFileInfo(lock).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    app->Close();
    EXPECT_EQ(Bytes(lock), QByteArray("closed\n"));
    // Damage found during use keeps the mark: the next start checks again.
    EndApp();
    StartApp(false);
    app->Open();
    ASSERT_NE(DBGlobals::MyDB(), nullptr);
    // Reports damage on a healthy database, to see the mark alone. Close() below would write
    // "closed" otherwise, and must now leave "open" in place.
    DatabaseCheck::ReportDamage(DBGlobals::MyDB()->DataBaseFile, true);
    EXPECT_EQ(Bytes(lock), QByteArray("open\n"));
    qvtest::Pump(50); // the message: Continue
    app->Close();
    EXPECT_EQ(Bytes(lock), QByteArray("open\n"));
}

// Two processes on one data folder: this one runs, a second copy (this test
// program again, on the same folders) is refused with a clear message.
TEST_F(StartupFixture, ASecondCopyOnTheSameDataFolderIsRefused) {
    // This branch runs in the child process, which finds the parent's home in the variable. It
    // must switch to that home before Open(), or it would use a data folder of its own. Returning
    // here keeps the child from starting further copies.
    if (qEnvironmentVariableIsSet("QV_CHILD_SECOND_COPY")) {
        qvtest::UseChildHome(qgetenv("QV_CHILD_SECOND_COPY"));
        app->Open();
        const QString message = Dialogs::MessageLog().isEmpty() ? QString() : Dialogs::MessageLog().first().message;
        // The parent compares this line word for word, so its form must stay in step with the
        // checks below.
        printf("exit=%d window=%d message=%s\n", app->ExitCode(), int(WNDMain::Peek() != nullptr),
               message.toUtf8().constData());
        return;
    }
    app->Open();
    ASSERT_NE(WNDMain::Peek(), nullptr);
    const QString file = DBGlobals::MyDB()->DataBaseFile;
    // What the first start wrote is in the file, not in the log.
    SQLiteCheckpoints::RequestTruncate(*DBGlobals::MyDB()->LinksDb);
    // A log file that does not exist also has size 0, so the wait ends in that case too.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return QFileInfo(file + QStringLiteral("-wal")).size() == 0; }));
    const QByteArray before = Sha256(file);
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_CHILD_SECOND_COPY"), qvtest::Home());
    second.setProcessEnvironment(env);
    // Runs this same executable with a filter for this one test, so the child goes straight to the
    // branch above.
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=StartupFixture.ASecondCopyOnTheSameDataFolderIsRefused")});
    ASSERT_TRUE(second.waitForFinished(qvtest::kHangMs));
    const QByteArray out = second.readAllStandardOutput();
    EXPECT_TRUE(out.contains("exit=1 window=0 message=Quorvane is running already.")) << out.toStdString();
    EXPECT_EQ(Sha256(file), before);
    // Once this copy has quit, another may start.
    app->Close();
    EndApp();
    StartApp(false);
    QProcess third;
    third.setProcessEnvironment(env);
    third.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=StartupFixture.ASecondCopyOnTheSameDataFolderIsRefused")});
    ASSERT_TRUE(third.waitForFinished(qvtest::kHangMs));
    // The third copy gets the same environment as the second and must now open its window and keep
    // exit code 0, which shows that the refusal came from the running copy alone.
    EXPECT_TRUE(third.readAllStandardOutput().contains("exit=0 window=1 message="));
}
