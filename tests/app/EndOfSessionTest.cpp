// Every way the program is asked to end, each in a child copy of this test
// program run as main() runs the application, on an X server of its own
// (Xvfb): SIGTERM (logout, shutdown), SIGHUP (the terminal gone), SIGINT
// (Ctrl+C), the X server gone under it, the session manager's quit, and Quit.
// Each ends the clean way: the settings of the session written, the database
// closed (its log gone), the lock marked closed, so the next start has no full
// check to run. A kill, which nothing can catch, leaves the mark as it was
// written ("open"): the detection of an unclean end is real.

#include "AppFixture.h"
#include "ChildLines.h"
#include "CompanionFixtures.h"
#include "Context.h"
#include "PrivateXServer.h"
#include "SmallDisk.h"
#include "TestSupport.h"

#include "app/App.h"
#include "app/EndSignals.h"
#include "app/InstanceLock.h"
#include "db/DBGlobals.h"
#include "db/DatabaseWorker.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "runtime/SQLiteCheckpoints.h"
#include "runtime/Thread.h"
#include "ui/companions/WNDTermquarry.h"
#include "ui/main/WNDMain.h"
#include "ui/windows/WNDOptimizeDatabase.h"
#include "widgets/base/Window.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <thread>

namespace {

constexpr char kChildMode[] = "QV_CHILD_END_MODE";
constexpr char kChildHome[] = "QV_CHILD_END_HOME";
constexpr char kChildSite[] = "QV_CHILD_END_SITE";
constexpr char kChildKeep[] = "QV_CHILD_END_KEEP";
// Where a long work is held until it is stopped: "check:<page reads>" (the
// optimisation's check of the file), "copy:<per mille>" (its compaction, once
// the copy has that share of the file's size), "copycheck" (the check of the
// compacted copy), "index:first", "index:log" (the start's index building at
// its first turn, or once its log holds a few megabytes) or "index:made"
// (once the indexes are committed, before their log goes back).
constexpr char kChildHold[] = "QV_CHILD_END_HOLD";

// Says the line, then holds the calling thread (a worker's: no event loop to
// run) until the stop is set; never longer than the hang bound.
void HoldUntilStopped(const std::atomic<bool>& stop, const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
    for (int waited = 0; !stop.load() && waited < qvtest::kHangMs; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

QString EndDataFolder() {
    return QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane"));
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EndOfSession : public qvtest::AppFixture {};

// The child: the application as main() runs it. Once the main window is up it
// records a setting of the session, says "ready", and (for the session
// manager's quit and for Quit) asks for the end itself; the parent does the
// rest.
void RunChild(App* app) {
    const QByteArray home = qgetenv(kChildHome);
    qvtest::UseChildHome(home);
    const QByteArray mode = qgetenv(kChildMode);
    EndSignals endSignals([app](int) { app->End(0); });
    const QString hold = QString::fromUtf8(qgetenv(kChildHold));
    const QString database = QDir(QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane")))
                                 .filePath(QStringLiteral("Ostrelle"));
    if (hold.startsWith(QStringLiteral("index:"))) {
        // The start's index building, held in the part the case names.
        auto held = std::make_shared<std::atomic<bool>>(false);
        app->SetIndexBuildLook([hold, held, database](const std::atomic<bool>& stop, bool made) {
            const bool here = hold == QStringLiteral("index:first") ||
                              (hold == QStringLiteral("index:log") && !made &&
                               QFileInfo(database + QStringLiteral("-wal")).size() > (qint64(4) << 20)) ||
                              (hold == QStringLiteral("index:made") && made);
            if (here && !held->exchange(true)) {
                HoldUntilStopped(stop, "indexing");
            }
        });
    }
    // The delete modes: once the parent says "go" (a file beside HOME's
    // folders), the website is deleted as its window deletes it, while the
    // event loop runs; after the outcome ("deleted=0/1") the child waits for
    // "quit" and quits.
    QTimer deleteWhenTold;
    Thread deleting;
    deleting.OnRun = [app] {
        bool told = false;
        const bool deleted =
            DBGlobals::MyDB()->DeleteURL(qEnvironmentVariableIntValue(kChildSite), [&](qint64, qint64) {
                if (!told) {
                    told = true;
                    std::printf("deleting\n");
                    std::fflush(stdout);
                }
            });
        std::printf("deleted=%d\n", deleted ? 1 : 0);
        std::fflush(stdout);
        while (!QFileInfo::exists(QString::fromUtf8(qgetenv(kChildHome)) + QStringLiteral("/quit"))) {
            Thread::Sleep(5);
        }
        app->Quit(0);
    };
    QObject::connect(&deleteWhenTold, &QTimer::timeout, app, [&] {
        if (QFileInfo::exists(QString::fromUtf8(home) + QStringLiteral("/go"))) {
            deleteWhenTold.stop();
            deleting.Start();
        }
    });
    // The import modes: once told "go", 20,000 keywords (200,000 on a full
    // disk) are imported into the website as the main window imports them,
    // in its progress window; "storing" is said once the window says they
    // are being stored, then the outcome ("imported=0/1"). On a full disk the
    // child then waits for "quit", adds one keyword ("added=0/1") and quits.
    QTimer importWhenTold;
    QTimer quitWhenTold;
    QObject::connect(&quitWhenTold, &QTimer::timeout, app, [&] {
        if (!QFileInfo::exists(QString::fromUtf8(home) + QStringLiteral("/quit"))) {
            return;
        }
        quitWhenTold.stop();
        RankDB* db = DBGlobals::MyDB();
        const bool added =
            db->AddKeywordForURL(QStringLiteral("after the refusal"), qEnvironmentVariableIntValue(kChildSite)) > 0 &&
            db->CommitDB();
        std::printf("added=%d\n", added ? 1 : 0);
        std::fflush(stdout);
        app->Quit(0);
    });
    QTimer lookForStoring;
    QObject::connect(&lookForStoring, &QTimer::timeout, app, [&] {
        auto* window =
            WNDMain::Peek() ? WNDMain::Peek()->findChild<QDialog*>(QStringLiteral("ImportProgress")) : nullptr;
        for (QLabel* label : window ? window->findChildren<QLabel*>() : QList<QLabel*>()) {
            if (label->text().startsWith(QStringLiteral("Storing keywords:"))) {
                lookForStoring.stop();
                std::printf("storing\n");
                std::fflush(stdout);
            }
        }
    });
    QObject::connect(&importWhenTold, &QTimer::timeout, app, [&] {
        if (!QFileInfo::exists(QString::fromUtf8(home) + QStringLiteral("/go"))) {
            return;
        }
        importWhenTold.stop();
        lookForStoring.start(5);
        QStringList keywords;
        for (int i = 0, n = mode == "import-full" ? 200000 : 20000; i < n; ++i) {
            keywords << QStringLiteral("imported keyword %1").arg(i);
        }
        // The import goes to the website chosen in the list, its only one.
        WNDMain* main = WNDMain::Get();
        for (int row = 0; row < main->LSTWebSites->ListCount(); ++row) {
            if (main->LSTWebSites->isURL(row)) {
                main->LSTWebSites->SetListIndex(row);
                break;
            }
        }
        const bool imported = main->LoadKeywords(keywords, qEnvironmentVariableIntValue(kChildSite));
        std::printf("imported=%d\n", imported ? 1 : 0);
        std::fflush(stdout);
        if (mode == "import-full") {
            quitWhenTold.start(5);
        }
    });
    // Told "quit" (the Termquarry and the optimisation's quit modes), the
    // child quits as the Quit command does.
    QTimer quitWhileImporting;
    QObject::connect(&quitWhileImporting, &QTimer::timeout, app, [&] {
        if (QFileInfo::exists(QString::fromUtf8(home) + QStringLiteral("/quit"))) {
            quitWhileImporting.stop();
            app->Quit(0);
        }
    });
    // The optimisation modes: once told "go", the main window's Optimize
    // Database command opens its window, which keeps the top kChildKeep
    // results of all websites (its question answered Remove). "removing" is
    // said once the window says the old results are being removed;
    // "compacting" once the compaction's statement runs, where it is then
    // held until it is stopped (by the window's hook: without a stop it never
    // ends). For the session manager's quit, the quit is delivered once the
    // parent says "end"; for Quit, once it says "quit".
    QTimer optimizeWhenTold;
    QTimer driveOptimization;
    QTimer endWhenTold;
    std::atomic<bool> compactionHeld{false};
    QObject::connect(&optimizeWhenTold, &QTimer::timeout, app, [&] {
        if (!QFileInfo::exists(QString::fromUtf8(home) + QStringLiteral("/go"))) {
            return;
        }
        optimizeWhenTold.stop();
        Dialogs::SetMessageResponder([](const Dialogs::MessageRequest& r) {
            std::printf("asked: %s\n", r.message.toUtf8().constData());
            std::fflush(stdout);
            return r.actionCaption == QStringLiteral("Remove") ? Dialogs::Button::Action : Dialogs::Button::Cancel;
        });
        driveOptimization.start(5);
        if (mode.endsWith("-session")) {
            endWhenTold.start(5);
        } else if (mode.endsWith("-quit")) {
            quitWhileImporting.start(5);
        }
        WNDMain::Get()->HandleMenuCommand(QStringLiteral("FileOptimizeDatabase"));
        std::printf("optimize window closed\n");
        std::fflush(stdout);
    });
    bool clicked = false;
    bool toldRemoving = false;
    QObject::connect(&driveOptimization, &QTimer::timeout, app, [&] {
        if (!WNDOptimizeDatabase::Exists()) {
            return;
        }
        WNDOptimizeDatabase* w = WNDOptimizeDatabase::Get();
        if (!clicked && w->isVisible()) {
            clicked = true;
            w->EditField1->setText(QString::fromUtf8(qgetenv(kChildKeep)));
            const qint64 fileSize = QFileInfo(database).size();
            auto copying = std::make_shared<std::atomic<bool>>(false);
            auto reads = std::make_shared<std::atomic<qint64>>(0);
            w->CompactingHook = [&compactionHeld, hold, fileSize, database, copying](const std::atomic<bool>& stop) {
                copying->store(true);
                if (!hold.startsWith(QStringLiteral("copy:"))) {
                    return;
                }
                const qint64 share = hold.mid(5).toLongLong();
                const qint64 copied = QFileInfo(database + QStringLiteral(".compacting")).size();
                if (copied * 1000 >= fileSize * share && !compactionHeld.exchange(true)) {
                    HoldUntilStopped(stop, "compacting");
                }
            };
            w->CheckingHook = [&compactionHeld, hold, copying, reads](const std::atomic<bool>& stop) {
                const qint64 read = reads->fetch_add(1) + 1;
                const bool here = (hold.startsWith(QStringLiteral("check:")) && read == hold.mid(6).toLongLong()) ||
                                  (hold == QStringLiteral("copycheck") && copying->load());
                if (here && !compactionHeld.exchange(true)) {
                    HoldUntilStopped(stop, "checking");
                }
            };
            w->PushButton1->click();
        }
        if (!toldRemoving && w->StatProgress->text() == QStringLiteral("Removing old results…")) {
            toldRemoving = true;
            std::printf("removing\n");
            std::fflush(stdout);
        }
    });
    QObject::connect(&endWhenTold, &QTimer::timeout, app, [&] {
        if (QFileInfo::exists(QString::fromUtf8(home) + QStringLiteral("/end"))) {
            endWhenTold.stop();
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
        }
    });
    // The Termquarry modes: once told "go", the Termquarry window imports its
    // first website's keywords into the website; "importing" is said once
    // the import's worker has its connection open. Told "quit" then, the
    // child quits as the Quit command does.
    QTimer termquarryWhenTold;
    QObject::connect(&termquarryWhenTold, &QTimer::timeout, app, [&] {
        if (!QFileInfo::exists(QString::fromUtf8(home) + QStringLiteral("/go"))) {
            return;
        }
        WNDTermquarry* w = WNDTermquarry::Peek();
        if (!w) {
            WNDTermquarry::Show();
            return;
        }
        if (w->Reading()) {
            return;
        }
        if (!w->Busy()) {
            w->LSTTermquarrys->SetCellTag(0, 2, qint64(qEnvironmentVariableIntValue(kChildSite)));
            w->PushButton1->click();
        } else if (DatabaseWorker::OpenConnections() > 0) {
            termquarryWhenTold.stop();
            std::printf("importing\n");
            std::fflush(stdout);
            if (mode == "termquarry-quit") {
                quitWhileImporting.start(5);
            }
        }
    });
    // The message mode: messages are shown for real, and each one shown is
    // said ("box: " and its text), once.
    QTimer lookForMessages;
    QPointer<QMessageBox> lastSeen;
    QObject::connect(&lookForMessages, &QTimer::timeout, app, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box != lastSeen && box->isVisible()) {
            lastSeen = box;
            std::printf("box: %s\n", box->text().toUtf8().constData());
            std::fflush(stdout);
        }
    });
    if (mode == "message") {
        Dialogs::SetMessageResponder(nullptr);
        lookForMessages.start(5);
    }
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, app, [&] {
        WNDMain* main = WNDMain::Peek();
        if (!main || !main->windowHandle() || !main->windowHandle()->isExposed()) {
            return;
        }
        poll.stop();
        Preferences::SetStringValue(QStringLiteral("End_Marker"), QString::fromLatin1(mode));
        std::printf("ready\n");
        std::fflush(stdout);
        if (mode == "session") {
            // What the session manager's end of the session delivers.
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
        } else if (mode == "quit") {
            app->Quit(0);
        } else if (mode.startsWith("delete")) {
            deleteWhenTold.start(5);
        } else if (mode.startsWith("import")) {
            importWhenTold.start(5);
        } else if (mode.startsWith("optimize")) {
            optimizeWhenTold.start(5);
        } else if (mode.startsWith("termquarry")) {
            termquarryWhenTold.start(5);
        }
    });
    poll.start(5);
    const int code = app->Run();
    std::printf("ended=%d\n", code);
    std::fflush(stdout);
}

// A preferences file that starts the program with nothing else to do (no
// version check, no definitions update); answers its path.
QString QuietStartPreferences() {
    QDir().mkpath(Folders::PreferencesFolder());
    const QString prefsFile = QDir(Folders::PreferencesFolder()).filePath(Preferences::FileName());
    QFile(prefsFile).open(QIODevice::WriteOnly);
    Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
    Preferences::SetStringValue(QStringLiteral("Current_Version"), QCoreApplication::applicationVersion());
    Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
    EXPECT_TRUE(Preferences::Save());
    return prefsFile;
}

// Starts this test program as the child of the test, in the mode, with its
// HOME, on the X server; `more` adds to its environment.
void StartChild(QProcess& child, const char* test, const char* mode, const QString& home,
                const qvtest::PrivateXServer& x, const QProcessEnvironment& more = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(more);
    env.insert(QString::fromLatin1(kChildMode), QString::fromLatin1(mode));
    env.insert(QString::fromLatin1(kChildHome), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.Display());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=EndOfSession.") + QString::fromLatin1(test)});
}

// Reads the child's output into `out` until it holds the line (or the child
// has ended); answers whether it does.
bool WaitForLine(QProcess& child, QByteArray& out, const QByteArray& line) {
    return qvtest::WaitForChildLine(child, out, line);
}

// A rank database of a million stored results of other sites (ranks 1 to
// 100 at each of 10,000 keywords' checks, titles and addresses of a real
// page's length, with every index the program keeps) and the website's own
// position in each check: made once for the run of this program by the
// sqlite3 tool (about 9 s, 280 MB), then copied for each case. Answers the file and
// sets the website's id.
QString MillionResultsFile(qint64& siteId) {
    static QTemporaryDir folder;
    static qint64 site = 0;
    const QString file = folder.filePath(QStringLiteral("Ostrelle"));
    if (site == 0 && folder.isValid()) {
        {
            RankDB db;
            db.NewDB(QStringLiteral("Ostrelle"), folder.path());
            site = db.AddURL(QStringLiteral("http://optimised.example/"));
            EXPECT_TRUE(db.CloseDB());
        }
        qvtest::SqliteQuery(
            file,
            QStringLiteral("BEGIN;"
                           "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<9999) "
                           "INSERT INTO keywords (urlId, keyword) SELECT %1, 'keyword '||i FROM k;"
                           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<999999) "
                           "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
                           "SELECT 1+i/100, 0, %1, 1, 1+i%100, 'The title of another site''s page, number '||i, "
                           "'http://www.other'||(i%100)||'.example/a/page/of/theirs/'||i||'.html', "
                           "'2024-02-01 09:00:00' FROM n;"
                           "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
                           "SELECT id, 1, %1, 1, 7, 'Own', 'http://optimised.example/', '2024-02-01 09:00:00' "
                           "FROM keywords;"
                           "COMMIT;")
                .arg(site));
    }
    siteId = site;
    return file;
}

} // namespace

TEST_F(EndOfSession, EveryEndButAKillIsACleanEnd) {
    if (qEnvironmentVariableIsSet(kChildMode)) {
        RunChild(app);
        return;
    }
    const QString prefsFile = QuietStartPreferences();
    const qvtest::Context nextRun([](AppContext& c) { c.NewRun(); });

    struct Case {
        const char* name;
        const char* mode;
        std::function<void(qint64 pid, qvtest::PrivateXServer& x)> end; // nullptr: the child ends itself
        bool clean;
    };
    const Case cases[] = {
        {"SIGTERM", "signal", [](qint64 pid, qvtest::PrivateXServer&) { ::kill(pid_t(pid), SIGTERM); }, true},
        {"SIGHUP", "signal", [](qint64 pid, qvtest::PrivateXServer&) { ::kill(pid_t(pid), SIGHUP); }, true},
        {"SIGINT", "signal", [](qint64 pid, qvtest::PrivateXServer&) { ::kill(pid_t(pid), SIGINT); }, true},
        {"the display lost", "display", [](qint64, qvtest::PrivateXServer& x) { x.Kill(); }, true},
        {"the session manager's quit", "session", nullptr, true},
        {"Quit", "quit", nullptr, true},
        {"a kill", "kill", [](qint64 pid, qvtest::PrivateXServer&) { ::kill(pid_t(pid), SIGKILL); }, false},
    };
    const QString lock = InstanceLock::FilePath(EndDataFolder());
    const QString database = QDir(EndDataFolder()).filePath(QStringLiteral("Ostrelle"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::PrivateXServer x;
        ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start";
        QProcess child;
        StartChild(child, "EveryEndButAKillIsACleanEnd", c.mode, qvtest::Home(), x);
        QByteArray out;
        ASSERT_TRUE(WaitForLine(child, out, "ready\n"))
            << out.toStdString() << child.readAllStandardError().toStdString();
        if (c.end) {
            // While it runs, the mark says the file is open.
            EXPECT_EQ(ReadAll(lock), QByteArray("open\n"));
            c.end(child.processId(), x);
        }
        ASSERT_TRUE(child.waitForFinished(qvtest::kHangMs));
        out += child.readAllStandardOutput();
        const QByteArray err = child.readAllStandardError();

        EXPECT_EQ(ReadAll(lock), c.clean ? QByteArray("closed\n") : QByteArray("open\n")) << err.toStdString();
        EXPECT_EQ(ReadAll(prefsFile).contains(QByteArray("<string>") + c.mode + "</string>"), c.clean);
        if (c.clean) {
            // The log was written into the file and removed with the last connection.
            EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal")));
        }
        // The next start: the state the lock gives it decides the full check.
        {
            InstanceLock next;
            ASSERT_EQ(next.Take(EndDataFolder()), InstanceLock::Outcome::Taken);
            EXPECT_EQ(next.EndedUncleanly(), !c.clean);
            next.MarkClosed();
        }
        EXPECT_EQ(qvtest::SqliteQuery(database, QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
    }
}

// A long delete, import or optimisation at the end of the session, in a
// child as main() runs it:
//  - the display lost while the delete runs (held in its first statement,
//    until it is stopped, by a trigger whose work has no end): the worker's
//    connection closes before the file is marked closed, so nothing is
//    deleted, no log is left beside the file and the lock truthfully says
//    "closed"; the same for SIGTERM during the delete, and for SIGTERM while
//    a keyword import stores its keywords (held the same way in its first
//    statement): the import is stopped and undone as the delete is;
//  - SIGTERM, and Quit, while the Termquarry window imports a website's
//    keywords (held the same way): the import is stopped and undone, and
//    the program ends;
//  - SIGTERM while Optimize Database removes the old results of a file of a
//    million (held the same way): nothing is removed; SIGTERM while its check
//    reads the file, early (its first page, as the check opens the file),
//    midway and late (held at that page read until it is stopped): nothing
//    is removed; SIGTERM, and the session manager's quit, while it compacts
//    the file (held in the compaction's statement until it is stopped, as the
//    copy begins, and SIGTERM once the copy holds half and most of the file),
//    and while it checks the compacted copy: the removal is whole and the
//    compaction left out (the freed pages are still in the file), and the
//    half-made copy is gone;
//  - SIGTERM while the start builds the indexes that a large file lacks (the
//    file of a million without them), early, midway (its log holds pages of
//    the indexes) and late (the indexes committed, before their log goes back
//    into the file): no index half made, none at all but in the late case,
//    where both are whole (their log, left whole beside the file, holds them).
//    Held, the work could not have ended by itself: the program ended by its
//    stop, wherever the work was, however large the file. The file of a
//    million is large so that each part lasts seconds unheld, as on the
//    users' files; it is made once and shared by the cases;
//  - the delete refused by a full disk (a small disk of its own), then Quit:
//    the refused delete's log gave the disk its space back before the delete
//    returned, so the session's settings are written at the end; the same
//    for an import refused by a full disk, after which the next small change
//    (one keyword) is stored too.
TEST_F(EndOfSession, ALongDeleteOrImportGivesBackItsConnectionAndItsLogBeforeTheEnd) {
    if (qEnvironmentVariableIsSet(kChildMode)) {
        RunChild(app);
        return;
    }
    const QString counts = QStringLiteral("SELECT (SELECT count(*) FROM urls)||'/'||(SELECT count(*) FROM keywords)||"
                                          "'/'||(SELECT count(*) FROM checks)");
    struct Case {
        const char* name;
        const char* mode;
        // Ends the child while its work is held; nullptr: the work is
        // refused by a full disk and the child then quits.
        std::function<void(qint64 pid, qvtest::PrivateXServer& x, const QString& home)> end;
        // What the child says once the work is held there.
        const char* held = nullptr;
        // The statement the work is held in by a trigger (nullptr: none).
        const char* trigger = nullptr;
        // An optimisation: the results kept (on the file of a million).
        int keep = 0;
        // The old results are removed before the end.
        bool removed = false;
        // Where the work is held (kChildHold; "check:early", "check:midway"
        // and "check:late" stand for page reads of the file's check).
        const char* hold = nullptr;
        // Held during the start, before the main window (the file of a
        // million lacks its long indexes): the indexes are whole once the
        // program has ended.
        bool atStart = false;
        bool indexesMade = false;
        // The file has no index at all (one of an early version): the start
        // makes every one, the short ones too.
        bool noIndex = false;
    };
    const auto term = [](qint64 pid, qvtest::PrivateXServer&, const QString&) { ::kill(pid_t(pid), SIGTERM); };
    const Case cases[] = {
        {"the display lost during the delete", "delete-display",
         [](qint64, qvtest::PrivateXServer& x, const QString&) { x.Kill(); }, "deleting\n", "DELETE ON checks"},
        {"SIGTERM during the delete", "delete-signal", term, "deleting\n", "DELETE ON checks"},
        {"SIGTERM while an import stores its keywords", "import-signal", term, "storing\n", "INSERT ON keywords"},
        {"SIGTERM while the Termquarry window imports keywords", "termquarry-signal", term, "importing\n",
         "INSERT ON keywords"},
        {"Quit while the Termquarry window imports keywords", "termquarry-quit",
         [](qint64, qvtest::PrivateXServer&, const QString& home) {
             QFile(home + QStringLiteral("/quit")).open(QIODevice::WriteOnly);
         },
         "importing\n", "INSERT ON keywords"},
        {"SIGTERM while an optimisation removes the old results", "optimize-remove-signal", term, "removing\n",
         "DELETE ON checks", 5},
        {"SIGTERM as an optimisation's check opens the file", "optimize-check-early-signal", term, "checking\n",
         nullptr, 5, false, "check:early"},
        {"SIGTERM midway through an optimisation's check", "optimize-check-midway-signal", term, "checking\n", nullptr,
         5, false, "check:midway"},
        {"SIGTERM late in an optimisation's check", "optimize-check-late-signal", term, "checking\n", nullptr, 5, false,
         "check:late"},
        {"SIGTERM while an optimisation compacts the file", "optimize-compact-signal", term, "compacting\n", nullptr,
         95, true, "copy:0"},
        {"the session manager's quit while an optimisation compacts the file", "optimize-compact-session",
         [](qint64, qvtest::PrivateXServer&, const QString& home) {
             QFile(home + QStringLiteral("/end")).open(QIODevice::WriteOnly);
         },
         "compacting\n", nullptr, 95, true, "copy:0"},
        {"Quit while an optimisation compacts the file", "optimize-compact-quit",
         [](qint64, qvtest::PrivateXServer&, const QString& home) {
             QFile(home + QStringLiteral("/quit")).open(QIODevice::WriteOnly);
         },
         "compacting\n", nullptr, 95, true, "copy:0"},
        {"SIGTERM once the compacted copy holds half the file", "optimize-compact-half-signal", term, "compacting\n",
         nullptr, 95, true, "copy:450"},
        {"SIGTERM once the compacted copy holds most of the file", "optimize-compact-most-signal", term, "compacting\n",
         nullptr, 95, true, "copy:700"},
        {"SIGTERM while the compacted copy is checked", "optimize-compact-copy-signal", term, "checking\n", nullptr, 95,
         true, "copycheck"},
        {"SIGTERM as the start begins the indexes", "indexes-early-signal", term, "indexing\n", nullptr, 5, false,
         "index:first", true},
        {"SIGTERM midway through the start's indexes", "indexes-midway-signal", term, "indexing\n", nullptr, 5, false,
         "index:log", true},
        {"SIGTERM once the start's indexes are made", "indexes-late-signal", term, "indexing\n", nullptr, 5, false,
         "index:made", true, true},
        {"SIGTERM as the start begins every index of a file with none", "indexes-none-early-signal", term, "indexing\n",
         nullptr, 5, false, "index:first", true, false, true},
        {"SIGTERM midway through every index of a file with none", "indexes-none-midway-signal", term, "indexing\n",
         nullptr, 5, false, "index:log", true, false, true},
        {"SIGTERM once every index of a file with none is made", "indexes-none-late-signal", term, "indexing\n",
         nullptr, 5, false, "index:made", true, true, true},
        {"the delete refused by a full disk, then Quit", "delete-full", nullptr},
        {"an import refused by a full disk, a keyword added, then Quit", "import-full", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The child's HOME, on a small disk of its own where the case wants it.
        const QString home = QDir(qvtest::Home()).filePath(QString::fromLatin1(c.mode));
        std::unique_ptr<qvtest::SmallDisk> disk;
        if (!c.end) {
            disk = std::make_unique<qvtest::SmallDisk>(home, qint64(160) << 20);
            ASSERT_TRUE(disk->Mounted());
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
        const QString prefsFile = QuietStartPreferences();
        QDir().mkpath(EndDataFolder());
        const QString database = QDir(EndDataFolder()).filePath(QStringLiteral("Ostrelle"));
        qint64 siteId = 0;
        qsizetype indexesDropped = 0;
        const QString countIndexes =
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND sql IS NOT NULL");
        QString indexesWhole;
        if (c.keep > 0) {
            // The file of a million results.
            ASSERT_TRUE(QFile::copy(MillionResultsFile(siteId), database));
            indexesWhole = qvtest::SqliteQuery(database, countIndexes);
            if (c.atStart) {
                QStringList dropped = {QString::fromLatin1(RankDB::kOwnResultsIndex),
                                       QString::fromLatin1(RankDB::kAllResultsIndex)};
                if (c.noIndex) {
                    dropped = qvtest::SqliteQuery(database, QStringLiteral("SELECT name FROM sqlite_master WHERE "
                                                                           "type='index' AND sql IS NOT NULL"))
                                  .split(QLatin1Char('\n'));
                }
                indexesDropped = dropped.size();
                qvtest::SqliteQuery(
                    database, QStringLiteral("DROP INDEX %1;").arg(dropped.join(QStringLiteral("; DROP INDEX "))));
            }
        } else {
            // A website with 100,000 results.
            {
                RankDB db;
                db.NewDB(QStringLiteral("Ostrelle"), EndDataFolder());
                siteId = db.AddURL(QStringLiteral("http://going.example/"));
                ASSERT_GT(siteId, 0);
                ASSERT_TRUE(db.CloseDB());
            }
            qvtest::SqliteQuery(
                database, QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<19999) "
                                         "INSERT INTO keywords (urlId, keyword) SELECT %1, 'keyword '||i FROM k;"
                                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<99999) "
                                         "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, "
                                         "dateChecked) SELECT 1+i/5, 0, %1, 1, 1+i%50, 'Title '||i, "
                                         "'http://r'||(i%50)||'.example/', '2024-02-01 09:00:00' FROM n;")
                              .arg(siteId));
        }
        ASSERT_GT(siteId, 0);
        if (QByteArray(c.mode).startsWith("termquarry")) {
            companiontest::MakeTermquarry();
        }
        // The database closed cleanly.
        {
            InstanceLock lock;
            ASSERT_EQ(lock.Take(EndDataFolder()), InstanceLock::Outcome::Taken);
            lock.MarkClosed();
        }
        if (c.trigger) {
            const QStringList on = QString::fromLatin1(c.trigger).split(QLatin1Char(' '));
            qvtest::SqliteQuery(database,
                                QStringLiteral("CREATE TRIGGER hold BEFORE %1 ON %2 BEGIN SELECT count(*) FROM (WITH "
                                               "RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c) SELECT i "
                                               "FROM c); END")
                                    .arg(on.first(), on.last()));
        }
        const QString before = qvtest::SqliteQuery(database, counts);
        // What a whole removal leaves.
        const QString removedWhole =
            c.keep > 0 ? qvtest::SqliteQuery(database, QStringLiteral("SELECT (SELECT count(*) FROM urls)||'/'||"
                                                                      "(SELECT count(*) FROM keywords)||'/'||(SELECT "
                                                                      "count(*) FROM checks WHERE found=1 OR rank<=%1)")
                                                           .arg(c.keep))
                       : QString();
        const bool importing = QByteArray(c.mode).startsWith("import");

        qvtest::PrivateXServer x;
        ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start";
        QProcess child;
        QProcessEnvironment more;
        more.insert(QString::fromLatin1(kChildSite), QString::number(siteId));
        more.insert(QString::fromLatin1(kChildKeep), QString::number(c.keep));
        QString hold = QString::fromLatin1(c.hold ? c.hold : "");
        if (hold.startsWith(QStringLiteral("check:"))) {
            // The check reads each page in use once, then the tables' pages
            // again: the first read, one half of the file, and past the file.
            const qint64 pages = qvtest::SqliteQuery(database, QStringLiteral("PRAGMA page_count")).toLongLong();
            const qint64 at = hold == QStringLiteral("check:early")    ? 1
                              : hold == QStringLiteral("check:midway") ? pages / 2
                                                                       : pages * 5 / 4;
            hold = QStringLiteral("check:%1").arg(at);
        }
        more.insert(QString::fromLatin1(kChildHold), hold);
        StartChild(child, "ALongDeleteOrImportGivesBackItsConnectionAndItsLogBeforeTheEnd", c.mode, home, x, more);
        QByteArray out;
        auto waitFor = [&](const QByteArray& line) { return WaitForLine(child, out, line); };
        if (!c.atStart) {
            ASSERT_TRUE(waitFor("ready\n")) << out.toStdString() << child.readAllStandardError().toStdString();
        }
        const QString wal = database + QStringLiteral("-wal");
        qint64 freeBefore = 0;
        if (disk) {
            ASSERT_TRUE(disk->FillLeaving(qvtest::SmallDisk::kLeftWhenFull));
            freeBefore = disk->FreeBytes();
        }
        QFile(home + QStringLiteral("/go")).open(QIODevice::WriteOnly);
        if (disk) {
            ASSERT_TRUE(waitFor(importing ? "imported=" : "deleted="))
                << out.toStdString() << child.readAllStandardError().toStdString();
            EXPECT_TRUE(out.contains(importing ? "imported=0\n" : "deleted=0\n")) << out.toStdString();
            // As the write returns (its window closes), or once a read of the
            // child's own connection that held the log then lets go: the
            // log's space is back.
            EXPECT_TRUE(qvtest::WaitUntil([&] {
                return QFileInfo(wal).size() <= SQLiteCheckpoints::kWalSizeLimit &&
                       disk->FreeBytes() >= freeBefore - qvtest::SmallDisk::kLogIndexGrowth;
            })) << QFileInfo(wal).size()
                << " " << disk->FreeBytes() << " " << freeBefore;
            QFile(home + QStringLiteral("/quit")).open(QIODevice::WriteOnly);
        } else {
            ASSERT_TRUE(waitFor(c.held)) << out.toStdString() << child.readAllStandardError().toStdString();
            c.end(child.processId(), x, home);
        }
        ASSERT_TRUE(child.waitForFinished(qvtest::kHangMs));
        out += child.readAllStandardOutput();
        const QByteArray err = child.readAllStandardError();

        EXPECT_EQ(ReadAll(InstanceLock::FilePath(EndDataFolder())), QByteArray("closed\n")) << err.toStdString();
        // Made, the indexes are in the log, left whole beside the file.
        EXPECT_EQ(QFileInfo::exists(wal), c.indexesMade) << "the log went with the last connection";
        EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-journal")));
        EXPECT_EQ(QDir(EndDataFolder()).entryList({QStringLiteral("Ostrelle.compacting*")}), QStringList())
            << "no copy left";
        if (!c.atStart) {
            EXPECT_TRUE(ReadAll(prefsFile).contains(QByteArray("<string>") + c.mode + "</string>"))
                << "the session's settings were written";
        } else {
            EXPECT_GE(indexesDropped, c.noIndex ? 7 : 2);
            EXPECT_EQ(qvtest::SqliteQuery(database, countIndexes),
                      c.indexesMade ? indexesWhole : QString::number(indexesWhole.toInt() - indexesDropped))
                << "no index half made";
        }
        QString expected = c.removed ? removedWhole : before;
        if (importing && disk) {
            // The keyword added after the refusal.
            QStringList each = before.split(QLatin1Char('/'));
            ASSERT_EQ(each.size(), 3);
            each[1] = QString::number(each[1].toInt() + 1);
            expected = each.join(QLatin1Char('/'));
            EXPECT_TRUE(out.contains("added=1\n")) << out.toStdString();
        }
        EXPECT_EQ(qvtest::SqliteQuery(database, counts), expected)
            << (c.removed ? "the removal whole" : "nothing deleted, imported or removed");
        if (c.removed) {
            // A whole compaction leaves fewer pages: the rows of every page
            // lost a twentieth of them to the removal.
            const QString compacted = database + QStringLiteral(".compacted");
            qvtest::SqliteQuery(database, QStringLiteral("VACUUM INTO '%1'").arg(compacted));
            const QString pages = QStringLiteral("PRAGMA page_count");
            EXPECT_GT(qvtest::SqliteQuery(database, pages).toLongLong(),
                      qvtest::SqliteQuery(compacted, pages).toLongLong())
                << "the compaction undone";
        }
        if (c.keep > 0) {
            // No word of it: nobody may be there to answer.
            EXPECT_FALSE(out.contains("asked: The database")) << out.toStdString();
        }
        EXPECT_EQ(qvtest::SqliteQuery(database, QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
    }
}

// The end of the session while a message of the start is open (the
// preferences file could not be read, a folder in its place): the program
// ends at once, in a child as main() runs it, and shows nothing more. What
// failed at the end (the preferences could not be saved over the file it
// could not read) goes to the log; the file, and the folder's lock, are as
// a clean end leaves them.
TEST_F(EndOfSession, AnEndWhileAStartMessageIsOpenShowsNothingMore) {
    if (qEnvironmentVariableIsSet(kChildMode)) {
        RunChild(app);
        return;
    }
    const QString prefsFile = QDir(Folders::PreferencesFolder()).filePath(Preferences::FileName());
    ASSERT_TRUE(QDir().mkpath(prefsFile));
    const QString lock = InstanceLock::FilePath(EndDataFolder());

    qvtest::PrivateXServer x;
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start";
    QProcess child;
    StartChild(child, "AnEndWhileAStartMessageIsOpenShowsNothingMore", "message", qvtest::Home(), x);
    QByteArray out;
    ASSERT_TRUE(WaitForLine(child, out, "box: Error: Could not read preferences file.\n"))
        << out.toStdString() << child.readAllStandardError().toStdString();
    ::kill(pid_t(child.processId()), SIGTERM);
    // Ended by the one TERM, without a click.
    EXPECT_TRUE(WaitForLine(child, out, "ended=")) << out.toStdString();
    ASSERT_TRUE(child.waitForFinished(qvtest::kHangMs));
    out += child.readAllStandardOutput();
    const QByteArray err = child.readAllStandardError();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(out.count("box: "), 1) << out.toStdString();
    EXPECT_TRUE(err.contains("Your preferences could not be saved.")) << "logged: " << err.toStdString();
    EXPECT_TRUE(QFileInfo(prefsFile).isDir()) << "left as it was";
    EXPECT_NE(ReadAll(lock), QByteArray("open\n"));
}
