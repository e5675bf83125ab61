// The files the start reads before its first window (the record of the
// database's compacted copies, the lock's word, the preferences), each of
// gigabytes or no file at all: the start reads none of them whole. It runs in
// a child copy of this test program whose memory is bounded far below such a
// file, as a user's session may be, and shows its main window; a record that
// cannot be the program's and preferences over their bound are set aside
// unread, under names the user is told or the log gives, with nothing lost.

#include "AppFixture.h"
#include "Context.h"
#include "TestSupport.h"

#include "app/App.h"
#include "app/InstanceLock.h"
#include "db/DatabaseOptimizer.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Folders.h"
#include "ui/main/WNDMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// The file's own names, apart from those of the files batched with it.
namespace start_bounds {

namespace {

constexpr qint64 kGigabytes2 = qint64(2) << 30;
// The child's memory (data and private mappings): room for the program and
// its first window, far below one file of 2 GB read whole.
constexpr rlim_t kChildMemory = rlim_t(1536) << 20;

QString DataFolder() {
    return QDir(Folders::ApplicationSupportFolder()).filePath(QStringLiteral("Quorvane"));
}
QString DatabasePath() {
    return QDir(DataFolder()).filePath(QStringLiteral("Ostrelle"));
}
QString RecordPath() {
    return DatabasePath() + QStringLiteral(".compacting-record");
}
QString PreferencesPath() {
    return QDir(Folders::PreferencesFolder()).filePath(Preferences::FileName());
}

mode_t KindAt(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// A file of `size` bytes that begins with `head`, the rest a hole: a file of
// gigabytes that takes no room on the disk.
bool SparseFile(const QString& path, const QByteArray& head, qint64 size) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(head) == head.size() && f.resize(size);
}

class StartBounds : public qvtest::AppFixture {
protected:
    void SetUp() override {
        StartApp(false);
        Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
        Preferences::SetStringValue(QStringLiteral("Current_Version"), QCoreApplication::applicationVersion());
        Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
        QDir().mkpath(Folders::PreferencesFolder());
        QFile(PreferencesPath()).open(QIODevice::WriteOnly);
        ASSERT_TRUE(Preferences::Save().ok());
        ASSERT_TRUE(QDir().mkpath(DataFolder()));
        RankDB made;
        made.inHibitMsgBox = true;
        made.NewDB(QStringLiteral("Ostrelle"), DataFolder());
        made.CloseDB();
        ASSERT_TRUE(QFileInfo(DatabasePath()).isFile());
    }
    // The start in a child copy of this program under the memory bound: what
    // it said and whether its main window came up.
    QString StartInChild() {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QV_CHILD_BOUNDED"), qvtest::Home());
        child.setProcessEnvironment(env);
        child.setChildProcessModifier([] {
            rlimit limit{kChildMemory, kChildMemory};
            ::setrlimit(RLIMIT_DATA, &limit);
        });
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=StartBounds.HugeOrForeignFilesAtTheStartAreNotReadWhole")});
        const bool ended = child.waitForFinished(qvtest::kHangMs);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        EXPECT_TRUE(ended) << "the start waits";
        return QString::fromUtf8(child.readAllStandardOutput()) + QString::fromUtf8(child.readAllStandardError());
    }
};

TEST_F(StartBounds, HugeOrForeignFilesAtTheStartAreNotReadWhole) {
    if (qEnvironmentVariableIsSet("QV_CHILD_BOUNDED")) {
        qvtest::UseChildHome(qgetenv("QV_CHILD_BOUNDED"));
        session.AnswerMessages([](const Dialogs::MessageRequest& r) {
            std::printf("message=%s\nexplanation=%s\n", r.message.toUtf8().constData(),
                        r.explanation.toUtf8().constData());
            return Dialogs::Button::Action;
        });
        app->Open();
        std::printf("exit=%d window=%d check=%d\n", app->ExitCode(), int(WNDMain::Peek() != nullptr),
                    int(app->RunningCheck() != nullptr));
        std::fflush(stdout);
        app->Quit(app->ExitCode());
        return;
    }
    // The lock's first bytes say the copy before left the file open.
    const QString lock = InstanceLock::FilePath(DataFolder());
    struct Case {
        const char* name;
        bool recordIsAPipe; // else a record of 2 GB
        bool hugePreferences;
        bool hugeLock;
    };
    const Case cases[] = {
        {"a record, the preferences and the lock of 2 GB", false, true, true},
        {"a record that is a named pipe", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(RecordPath());
        for (const QString& aside :
             QDir(DataFolder())
                 .entryList({QStringLiteral("Ostrelle.compacting-record.*")}, QDir::AllEntries | QDir::System)) {
            QFile::remove(QDir(DataFolder()).filePath(aside));
        }
        if (c.recordIsAPipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(RecordPath()).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(SparseFile(RecordPath(), "1 2 3 Ostrelle.compacting\n", kGigabytes2));
        }
        const QByteArray prefs = [] {
            QFile f(PreferencesPath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        if (c.hugePreferences) {
            ASSERT_TRUE(SparseFile(PreferencesPath(), prefs, kGigabytes2));
        }
        if (c.hugeLock) {
            ASSERT_TRUE(SparseFile(lock, "open\n", kGigabytes2));
        }

        const QString out = StartInChild();
        EXPECT_TRUE(out.contains(QStringLiteral("exit=0 window=1"))) << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("bad_alloc"))) << out.toStdString();
        // The record went aside as it was (a pipe stays a pipe), unread.
        const QString aside = RecordPath() + QStringLiteral(".set-aside");
        EXPECT_EQ(KindAt(aside), c.recordIsAPipe ? mode_t(S_IFIFO) : mode_t(S_IFREG));
        if (!c.recordIsAPipe) {
            EXPECT_EQ(QFileInfo(aside).size(), kGigabytes2);
        }
        EXPECT_TRUE(out.contains(QStringLiteral("was not one this program writes; it was kept as ") + aside))
            << out.toStdString();
        EXPECT_NE(KindAt(RecordPath()), mode_t(S_IFIFO));
        if (c.hugePreferences) {
            // Told, and kept whole where the message says.
            EXPECT_TRUE(out.contains(QStringLiteral("message=Your preferences could not be read.\n")))
                << out.toStdString();
            EXPECT_TRUE(out.contains(QStringLiteral("(it is larger than 64 MB, more than any preferences hold)")))
                << out.toStdString();
            const QStringList kept =
                QDir(Folders::PreferencesFolder()).entryList({Preferences::FileName() + QStringLiteral(".corrupt-*")});
            ASSERT_EQ(kept.size(), 1) << out.toStdString();
            EXPECT_EQ(QFileInfo(QDir(Folders::PreferencesFolder()).filePath(kept.first())).size(), kGigabytes2);
            EXPECT_TRUE(out.contains(kept.first())) << out.toStdString();
            QFile::remove(QDir(Folders::PreferencesFolder()).filePath(kept.first()));
        } else {
            EXPECT_FALSE(out.contains(QStringLiteral("message="))) << out.toStdString();
        }
        if (c.hugeLock) {
            // Read by its first word: the file was left open, so the whole
            // file is checked; the lock's word is the program's own again.
            EXPECT_TRUE(out.contains(QStringLiteral("check=1"))) << out.toStdString();
            EXPECT_LT(QFileInfo(lock).size(), 16);
        }
    }
}

// The end of the session while the start builds the indexes a file lacks,
// behind its "Preparing the Database" window: the work is told to stop and
// the window takes its events until the work has stopped (a step of the
// building no stop reaches may last a while on a large file). Shown by
// order: the building, told to stop, holds its step until an event posted to
// the window's thread has run, and the program then ends.
TEST_F(StartBounds, ThePreparingWindowAnswersWhileTheIndexBuildingStops) {
    if (qEnvironmentVariableIsSet("QV_CHILD_INDEXING")) {
        qvtest::UseChildHome(qgetenv("QV_CHILD_INDEXING"));
        std::atomic<bool> answered{false};
        std::atomic<bool> asked{false};
        app->SetIndexBuildLook([this, &answered, &asked](const std::atomic<bool>& stop, bool) {
            if (asked.exchange(true)) {
                return;
            }
            QMetaObject::invokeMethod(
                app, [this] { app->End(0); }, Qt::QueuedConnection);
            while (!stop.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            QMetaObject::invokeMethod(
                app, [&answered] { answered.store(true); }, Qt::QueuedConnection);
            for (int waited = 0; !answered.load() && waited < qvtest::kHangMs; ++waited) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        app->Open();
        std::printf("asked=%d answered=%d window=%d\n", int(asked.load()), int(answered.load()),
                    int(WNDMain::Peek() != nullptr));
        std::fflush(stdout);
        return;
    }
    const QString name = qvtest::SqliteQuery(
        DatabasePath(), QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL "
                                       "AND tbl_name='checks' LIMIT 1"));
    ASSERT_FALSE(name.isEmpty());
    qvtest::SqliteQuery(DatabasePath(), QStringLiteral("DROP INDEX %1").arg(name));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_CHILD_INDEXING"), qvtest::Home());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=StartBounds.ThePreparingWindowAnswersWhileTheIndexBuildingStops")});
    ASSERT_TRUE(child.waitForFinished(qvtest::kHangMs * 2));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("asked=1 answered=1 window=0"))) << out.toStdString();
    EXPECT_EQ(qvtest::SqliteQuery(DatabasePath(), QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
}

} // namespace

} // namespace start_bounds
