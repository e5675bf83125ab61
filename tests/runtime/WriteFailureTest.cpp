// The words for a refused write: every cause names its place, from the
// system's error number, or from the place itself when the number was lost.

#include "SmallDisk.h"

#include "runtime/WriteFailure.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

TEST(WriteFailure, EachErrorNumberNamesItsCauseAndPlace) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("exports"));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("report.pdf"));
    struct Case {
        int error;
        QString expected;
    };
    // The test's folder is inside the temporary folder, on its disk: a full
    // disk there is the temporary folder's.
    const QString full = WriteFailure::kTemporaryFolderFull().arg(QDir::tempPath());
    const Case cases[] = {
        {ENOSPC, full},
        {EDQUOT, full},
        {EROFS, WriteFailure::kReadOnly().arg(folder)},
        {EACCES, WriteFailure::kFolderRefused().arg(folder)},
        {EPERM, WriteFailure::kFolderRefused().arg(folder)},
        {EFBIG, WriteFailure::kTooLarge().arg(file)},
        {EIO, WriteFailure::kDiskFailed().arg(folder)},
        {EISDIR, WriteFailure::kNotWrittenBecause().arg(file, QString::fromLocal8Bit(std::strerror(EISDIR)))},
        // The number was lost, and nothing at the place explains it.
        {0, WriteFailure::kNotWritten().arg(file)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(WriteFailure::Reason(c.error, file), c.expected);
    }
    // A folder that is gone is named as such, by the number or by a look.
    const QString gone = QDir(dir.path()).filePath(QStringLiteral("gone/report.pdf"));
    const QString goneFolder = QDir(dir.path()).filePath(QStringLiteral("gone"));
    EXPECT_EQ(WriteFailure::Reason(ENOENT, gone), WriteFailure::kFolderGone().arg(goneFolder));
    EXPECT_EQ(WriteFailure::Reason(0, gone), WriteFailure::kFolderGone().arg(goneFolder));
    // A Qt file that failed: its own failure kind stands in for a lost number.
    QSaveFile saved(gone);
    EXPECT_FALSE(saved.open(QIODevice::WriteOnly));
    EXPECT_EQ(WriteFailure::Reason(saved, 0), WriteFailure::kFolderGone().arg(goneFolder));
}

// Where the number was lost, the place tells: a disk mounted read-only, a
// disk with no room, each named by the folder written to.
TEST(WriteFailure, ALostNumberIsFoundAtThePlace) {
    QTemporaryDir dir;
    qvtest::SmallDisk disk(QDir(dir.path()).filePath(QStringLiteral("disk")), 1 << 20);
    ASSERT_TRUE(disk.Mounted());
    const QString file = disk.FilePath(QStringLiteral("export.csv"));
    EXPECT_EQ(WriteFailure::Reason(0, file), WriteFailure::kNotWritten().arg(file));
    ASSERT_TRUE(disk.FillLeaving(0));
    EXPECT_EQ(WriteFailure::Reason(0, file), WriteFailure::kDiskFull().arg(disk.Folder()));
    // The database's disk, when SQLite counted the room itself (no system call failed).
    EXPECT_EQ(WriteFailure::ForDatabase(SQLITE_FULL, {}, disk.FilePath(QStringLiteral("Ostrelle"))),
              WriteFailure::kDiskFull().arg(disk.Folder()));
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.Folder()).constData(), nullptr,
                      MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr),
              0)
        << std::strerror(errno);
    EXPECT_EQ(WriteFailure::Reason(0, file), WriteFailure::kReadOnly().arg(disk.Folder()));
    EXPECT_EQ(WriteFailure::ForDatabase(SQLITE_READONLY, {}, disk.FilePath(QStringLiteral("Ostrelle"))),
              WriteFailure::kReadOnly().arg(disk.Folder()));
}

// A refused write of a temporary file in the temporary folder names that
// folder as such; one on a disk of its own mounted inside it does not.
TEST(WriteFailure, TheTemporaryFolderIsNamedAsSuch) {
    const QByteArray saved = qgetenv("TMPDIR");
    QTemporaryDir dir;
    const QString temporary = QDir(dir.path()).filePath(QStringLiteral("tmp"));
    QDir().mkpath(temporary);
    qputenv("TMPDIR", QFile::encodeName(temporary));
    const QString spill = QDir(temporary).filePath(QStringLiteral("etilqs_0123456789"));
    EXPECT_EQ(WriteFailure::ForDatabase(SQLITE_FULL, {ENOSPC, spill}, QStringLiteral("/data/Quorvane/Ostrelle")),
              WriteFailure::kTemporaryFolderFull().arg(temporary));
    QDir().mkpath(QDir(temporary).filePath(QStringLiteral("update-x")));
    EXPECT_EQ(WriteFailure::Reason(ENOSPC, QDir(temporary).filePath(QStringLiteral("update-x/a.zip"))),
              WriteFailure::kTemporaryFolderFull().arg(temporary));
    {
        qvtest::SmallDisk inside(QDir(temporary).filePath(QStringLiteral("own")), 1 << 20);
        ASSERT_TRUE(inside.Mounted());
        EXPECT_EQ(WriteFailure::Reason(ENOSPC, inside.FilePath(QStringLiteral("a.pdf"))),
                  WriteFailure::kDiskFull().arg(inside.Folder()));
    }
    saved.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", saved);
}
