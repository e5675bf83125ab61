// A save reaches the disk whole: after the file is renamed into place, its
// folder is flushed too, so the new name survives a power cut as the
// contents do. A folder that cannot be flushed by then leaves the save
// standing (the file is in place): the failure is logged, not answered. The
// order is read from the system calls themselves, by a shim preloaded into a
// child copy of this test program.

#include "PrefsTestSupport.h"
#include "TestSupport.h"

#include "prefs/Preferences.h"
#include "runtime/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

using prefstest::PrefsTest;

namespace {

constexpr const char* kChildMode = "QV_FOLDER_SYNC_CHILD";

struct ChildRun {
    QByteArrayList log;  // what the shim wrote down, in order
    QByteArray out, err; // the child's own words
    QString file;        // the file it saved
};

// This test program again, saving once with the shim preloaded.
ChildRun SaveInChild(const QString& logPath, bool failFolderSync) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildMode), QStringLiteral("1"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QV_FOLDER_SYNC_SHIM));
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizer build the shim comes before the sanitizer's own
    // runtime, which refuses to start unless told that this is meant.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
#endif
    env.insert(QStringLiteral("QV_SHIM_SYNC_LOG"), logPath);
    if (failFolderSync) {
        env.insert(QStringLiteral("QV_SHIM_FAIL_FOLDER_SYNC"), QStringLiteral("1"));
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PrefsTest.ASaveFlushesItsFolderAfterTheRename")});
    EXPECT_TRUE(child.waitForFinished(-1));
    ChildRun run;
    run.out = child.readAllStandardOutput();
    run.err = child.readAllStandardError();
    for (const QByteArray& line : run.out.split('\n')) {
        if (line.startsWith("file ")) {
            run.file = QString::fromLocal8Bit(line.mid(5));
        }
    }
    QFile log(logPath);
    if (log.open(QIODevice::ReadOnly)) {
        run.log = log.readAll().split('\n');
        run.log.removeAll(QByteArray());
    }
    QFile::remove(logPath);
    return run;
}

} // namespace

TEST_F(PrefsTest, ASaveFlushesItsFolderAfterTheRename) {
    if (qEnvironmentVariableIsSet(kChildMode)) {
        Preferences::SetStringValue(QStringLiteral("Sync_Marker"), QStringLiteral("written"));
        const Result<void> saved = Preferences::Save();
        QFile file(Preferences::GetPreferencesFile());
        const bool holds = file.open(QIODevice::ReadOnly) && file.readAll().contains("written");
        std::printf("file %s\nsaved %d\nholds %d\n", qPrintable(QFileInfo(file).canonicalFilePath()), bool(saved),
                    holds);
        std::fflush(stdout);
        return;
    }
    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "the folder's sync fails" : "the folder syncs");
        const ChildRun run = SaveInChild(logs.filePath(QStringLiteral("sync.log")), fail);
        ASSERT_FALSE(run.file.isEmpty()) << run.out.toStdString() << run.err.toStdString();
        const QByteArray file = QFile::encodeName(run.file);
        const QByteArray folder = QFile::encodeName(QFileInfo(run.file).absolutePath());
        const auto at = [&](const QByteArray& line) { return run.log.indexOf(line); };
        const qsizetype renamed = at("rename " + file);
        const qsizetype synced = run.log.lastIndexOf("sync-folder " + folder);
        ASSERT_GE(renamed, 0) << run.log.join('|').toStdString();
        EXPECT_GT(synced, renamed) << "the folder was not flushed after the rename: "
                                   << run.log.join('|').toStdString();
        // Either way the save stands: the file holds the new value.
        EXPECT_TRUE(run.out.contains("saved 1\n")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("holds 1\n")) << run.out.toStdString();
        // A failed flush is logged, by folder and reason.
        EXPECT_EQ(run.err.contains("could not be flushed"), fail) << run.err.toStdString();
        if (fail) {
            EXPECT_TRUE(run.err.contains(folder)) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(std::strerror(EIO))) << run.err.toStdString();
        }
    }
}
