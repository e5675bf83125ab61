// Every end of the program while Optimize Database writes its compacted copy,
// each in a child copy of this test program run as main() runs the
// application, on an X server of its own: SIGTERM, SIGHUP, SIGINT, the
// session manager's quit, and Quit by its keys (Ctrl+Q, sent by the X server
// to the Optimize window, which has the keyboard). The copy is held midway
// (the compaction's hook, until the work is stopped). Each end is clean (the
// removal whole, the file uncompacted and sound, the lock "closed", no copy
// left beside the file), and none waited for the copy to be undone: the copy,
// held open by the child itself from midway, still has every page it had
// when the program ended. (Its rollback would cut it back to nothing, which
// on a copy of gigabytes gives the disk seconds of work while the end waits.)

#include "AppFixture.h"
#include "Context.h"
#include "PrivateXServer.h"
#include "TestSupport.h"

#include "app/App.h"
#include "app/EndSignals.h"
#include "app/InstanceLock.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "ui/main/WNDMain.h"
#include "ui/windows/WNDOptimizeDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// The file's own names, apart from those of the files batched with it.
namespace optimize_end {

namespace {

constexpr char kChildHome[] = "QV_CHILD_OPTIMIZE_END_HOME";

QString DataFolder() {
    return QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane"));
}
QString DatabasePath() {
    return QDir(DataFolder()).filePath(QStringLiteral("Ostrelle"));
}
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class OptimizeEnd : public qvtest::AppFixture {};

// The rank database the cases copy, made once for the run of this program.
QString ResultsFile() {
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Ostrelle"));
    if (!QFileInfo::exists(file)) {
        RankDB db;
        db.inHibitMsgBox = true;
        db.NewDB(QStringLiteral("Ostrelle"), folder.path());
        db.AddURL(QStringLiteral("http://optimised.example/"));
        db.CloseDB();
        qvtest::SqliteQuery(
            file, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<399999) "
                                 "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, "
                                 "dateChecked) SELECT 1+i/100, 0, 1, 1, 1+i%100, 'The title of another site''s "
                                 "page, number '||i||' '||hex(randomblob(40)), 'http://www.other'||(i%100)||"
                                 "'.example/a/page/'||i||'.html', '2024-02-01 09:00:00' FROM n; "
                                 "PRAGMA wal_checkpoint(TRUNCATE);"));
    }
    return file;
}

// The child: the program as main() runs it. Once the main window is up it
// opens Optimize Database, keeps the top 50 of all websites (Remove), and
// holds the compaction midway until it is stopped, holding the copy open
// meanwhile; it says "held" once the Optimize window has the keyboard, and
// delivers the session manager's quit once told ("end", a file beside HOME's
// folders). After the end, what the copy it holds open still has.
void RunChild(App* app) {
    const QByteArray home = qgetenv(kChildHome);
    qvtest::UseChildHome(home);
    EndSignals endSignals([app](int) { app->End(0); });
    Dialogs::SetMessageResponder([](const Dialogs::MessageRequest& r) {
        std::printf("asked: %s\n", r.message.toUtf8().constData());
        std::fflush(stdout);
        return r.actionCaption == QStringLiteral("Remove") ? Dialogs::Button::Action : Dialogs::Button::Cancel;
    });
    const QString copy = DatabasePath() + QStringLiteral(".compacting");
    std::atomic<int> copyFd{-1};
    std::atomic<bool> holding{false};
    QTimer drive;
    bool clicked = false;
    bool told = false;
    QObject::connect(&drive, &QTimer::timeout, app, [&] {
        if (QFileInfo::exists(QString::fromUtf8(home) + QStringLiteral("/end"))) {
            drive.stop();
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
            return;
        }
        if (!WNDOptimizeDatabase::Exists()) {
            return;
        }
        WNDOptimizeDatabase* w = WNDOptimizeDatabase::Get();
        if (!clicked && w->isVisible()) {
            clicked = true;
            w->EditField1->setText(QStringLiteral("50"));
            w->CompactingHook = [&copyFd, &holding, copy](const std::atomic<bool>& stop) {
                // Once the copy's file holds some 8 MB.
                if (holding.load() || QFileInfo(copy).size() < (qint64(8) << 20) || holding.exchange(true)) {
                    return;
                }
                copyFd.store(::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC));
                for (int waited = 0; !stop.load() && waited < qvtest::kHangMs; ++waited) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            };
            w->PushButton1->click();
        }
        if (holding.load() && !told) {
            w->activateWindow();
            if (w->isActiveWindow() && w->windowHandle() && w->windowHandle()->isExposed()) {
                told = true;
                Say("held");
            }
        }
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, app, [&] {
        WNDMain* main = WNDMain::Peek();
        if (!main || !main->windowHandle() || !main->windowHandle()->isExposed()) {
            return;
        }
        poll.stop();
        drive.start(5);
        QTimer::singleShot(0, app, [] { WNDMain::Get()->HandleMenuCommand(QStringLiteral("FileOptimizeDatabase")); });
    });
    poll.start(5);
    const int code = app->Run();
    struct stat st {};
    const int fd = copyFd.load();
    std::printf("ended=%d copy-pages-at-end=%lld\n", code,
                fd >= 0 && ::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1LL);
    std::fflush(stdout);
}

} // namespace

TEST_F(OptimizeEnd, EveryEndDuringTheCopyIsCleanAndWaitsForNoUndoOfTheCopy) {
    if (qEnvironmentVariableIsSet(kChildHome)) {
        RunChild(app);
        return;
    }
    // Quiet: no version check, no definitions update.
    QDir().mkpath(Folders::PreferencesFolder());
    QFile(QDir(Folders::PreferencesFolder()).filePath(Preferences::FileName())).open(QIODevice::WriteOnly);
    Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
    Preferences::SetStringValue(QStringLiteral("Current_Version"), QCoreApplication::applicationVersion());
    Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
    ASSERT_TRUE(Preferences::Save());
    const qvtest::Context nextRun([](AppContext& c) { c.NewRun(); });
    const QString xdotool = qvtest::RequireTool(QStringLiteral("xdotool"));

    struct Case {
        const char* name;
        std::function<void(qint64 pid, const QString& display)> end;
    };
    const auto signal = [](int number) { return [number](qint64 pid, const QString&) { ::kill(pid_t(pid), number); }; };
    const Case cases[] = {
        {"SIGTERM", signal(SIGTERM)},
        {"SIGHUP", signal(SIGHUP)},
        {"SIGINT", signal(SIGINT)},
        {"the session manager's quit",
         [](qint64, const QString&) { QFile(qvtest::Home() + QStringLiteral("/end")).open(QIODevice::WriteOnly); }},
        {"Ctrl+Q in the Optimize window",
         [&xdotool](qint64, const QString& display) {
             QProcess keys;
             QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
             env.insert(QStringLiteral("DISPLAY"), display);
             keys.setProcessEnvironment(env);
             keys.start(xdotool, {QStringLiteral("key"), QStringLiteral("ctrl+q")});
             EXPECT_TRUE(keys.waitForFinished(qvtest::kHangMs));
             EXPECT_EQ(keys.exitCode(), 0);
         }},
    };
    const QString lock = InstanceLock::FilePath(DataFolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(qvtest::Home() + QStringLiteral("/end"));
        // 400,000 results of other sites, ranks 1 to 100 (some 100 MB, past
        // the page cache of the copy's connection: the copy is written to its
        // file as it is made): keeping the top 50 halves them.
        QDir(DataFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(DataFolder()));
        ASSERT_TRUE(QFile::copy(ResultsFile(), DatabasePath()));
        {
            InstanceLock closed;
            ASSERT_EQ(closed.Take(DataFolder()), InstanceLock::Outcome::Taken);
            closed.MarkClosed();
        }
        const QString kept =
            qvtest::SqliteQuery(DatabasePath(), QStringLiteral("SELECT count(*) FROM checks WHERE rank<=50"));

        qvtest::PrivateXServer x;
        ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start";
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildHome), qvtest::Home());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), x.Display());
        child.setProcessEnvironment(env);
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=OptimizeEnd.EveryEndDuringTheCopyIsCleanAndWaitsForNoUndoOfTheCopy")});
        QByteArray out;
        ASSERT_TRUE(qvtest::WaitUntil([&] {
            child.waitForReadyRead(20);
            out += child.readAllStandardOutput();
            return out.contains("held\n") || child.state() == QProcess::NotRunning;
        })) << out.toStdString();
        ASSERT_TRUE(out.contains("held\n")) << out.toStdString() << child.readAllStandardError().toStdString();
        c.end(child.processId(), x.Display());
        ASSERT_TRUE(child.waitForFinished(qvtest::kHangMs));
        out += child.readAllStandardOutput();
        const QByteArray err = child.readAllStandardError();

        // Ended by the end asked, the copy as it was midway: not cut back.
        const qsizetype at = out.indexOf("copy-pages-at-end=");
        ASSERT_GE(at, 0) << out.toStdString() << err.toStdString();
        const QByteArray pages = out.mid(at + 18);
        EXPECT_GT(pages.left(pages.indexOf('\n')).toLongLong(), 0) << "the end waited for the copy to be undone\n"
                                                                   << err.toStdString();
        EXPECT_EQ(ReadAll(lock), QByteArray("closed\n")) << err.toStdString();
        EXPECT_EQ(QDir(DataFolder()).entryList({QStringLiteral("Ostrelle.compacting*")}, QDir::AllEntries),
                  QStringList())
            << "no copy left beside the file";
        EXPECT_EQ(qvtest::SqliteQuery(DatabasePath(), QStringLiteral("SELECT count(*) FROM checks")), kept)
            << "the removal whole";
        EXPECT_GT(qvtest::SqliteQuery(DatabasePath(), QStringLiteral("PRAGMA freelist_count")).toLongLong(), 0)
            << "the compaction left out";
        EXPECT_EQ(qvtest::SqliteQuery(DatabasePath(), QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
        EXPECT_FALSE(out.contains("asked: The")) << out.toStdString();
    }
}

} // namespace optimize_end
