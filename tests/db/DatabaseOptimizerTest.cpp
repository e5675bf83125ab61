// The database optimisation without its window: the kept count typed in, the
// plain reasons for SQLite's failures, a missing or damaged file, and the
// space a compaction refused by a full disk gives back. The window's road and
// a full disk are tested in tests/ui/windows.

#include "DbTestSupport.h"
#include "SmallDisk.h"
#include "TestSupport.h"

#include "db/DatabaseOptimizer.h"
#include "runtime/SQLiteCheckpoints.h"
#include "runtime/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

TEST(DatabaseOptimizer, KeepCountAndPlainReasons) {
    const std::pair<const char*, int> counts[] = {{"", 0},    {"0", 0},  {"00", 0}, {"1", 1}, {"05", 5}, {"99", 99},
                                                  {"100", 0}, {"-1", 0}, {" 5", 0}, {"x", 0}, {"٣", 0}};
    for (const auto& [text, n] : counts) {
        EXPECT_EQ(DatabaseOptimizer::KeepCount(QString::fromUtf8(text)), n) << text;
    }
    EXPECT_TRUE(DatabaseOptimizer::PlainReason(SQLITE_FULL, QString()).contains(QStringLiteral("disk is full")));
    EXPECT_TRUE(DatabaseOptimizer::PlainReason(SQLITE_IOERR_WRITE, QString()).contains(QStringLiteral("disk")));
    EXPECT_TRUE(DatabaseOptimizer::PlainReason(SQLITE_BUSY, QString()).contains(QStringLiteral("in use")));
    EXPECT_TRUE(DatabaseOptimizer::PlainReason(SQLITE_ERROR, QStringLiteral("no such table: checks"))
                    .contains(QStringLiteral("no such table")));
}

TEST(DatabaseOptimizer, ADamagedOrMissingFileIsReported) {
    const QString missing = QDir(qvtest::Home()).filePath(QStringLiteral("nothing/here.db"));
    DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(missing, 5, -1);
    EXPECT_FALSE(out.removed);
    EXPECT_TRUE(out.error.startsWith(QStringLiteral("Nothing was removed."))) << out.error.toStdString();

    const QString junk = QDir(qvtest::Home()).filePath(QStringLiteral("junk.db"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    out = DatabaseOptimizer::Run(junk, 5, -1);
    EXPECT_FALSE(out.removed);
    EXPECT_FALSE(out.error.isEmpty());
    QFile again(junk);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray(8192, 'x')) << "left as it was";
}

// The compaction refused by a full disk (its copy of the file goes through
// the log) leaves the file as the removal left it, and the pages of the copy
// it wrote go back to the disk before the optimisation returns: on a disk of
// its own, which tells its free space to every program as a full disk does.
TEST(DatabaseOptimizer, ACompactionRefusedByAFullDiskGivesTheDiskItsSpaceBack) {
    qvtest::SmallDisk disk(dbtest::PathOf(QStringLiteral("small")), qint64(160) << 20);
    ASSERT_TRUE(disk.Mounted());
    // The program's own connection stays open, as it does while the window
    // optimises: the log lives on after the optimisation's connection closes.
    auto db = dbtest::OpenRankDB(QStringLiteral("Ostrelle"), QStringLiteral("2.2"), disk.Folder());
    ASSERT_TRUE(db->CommitDB());
    const QString file = db->DataBaseFile;
    // Some 20 MB of results, all ranked in the top 50: nothing is removed.
    qvtest::SqliteQuery(file, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE "
                                             "i<99999) INSERT INTO checks (keywordId, found, urlId, seId, rank, title, "
                                             "foundurl, dateChecked) SELECT 1+i/50, 0, 1, 1, 1+i%50, 'Title '||i||' "
                                             "'||hex(randomblob(60)), 'http://r'||(i%50)||'.example/', "
                                             "'2024-02-01 09:00:00' FROM n; PRAGMA wal_checkpoint(TRUNCATE);"));
    const QString before = qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM checks"));
    const QString wal = file + QStringLiteral("-wal");
    ASSERT_TRUE(disk.FillLeaving(qvtest::SmallDisk::kLeftWhenFull));
    const qint64 freeBefore = disk.FreeBytes();

    const DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(file, 99, -1);
    EXPECT_TRUE(out.removed);
    EXPECT_EQ(out.rowsRemoved, 0);
    EXPECT_FALSE(out.compacted);
    // The disk is named by the folder that holds the database.
    EXPECT_TRUE(out.error.contains(WriteFailure::kDiskFull().arg(disk.Folder()))) << out.error.toStdString();
    EXPECT_LE(QFileInfo(wal).size(), SQLiteCheckpoints::kWalSizeLimit);
    EXPECT_GE(disk.FreeBytes(), freeBefore - qvtest::SmallDisk::kLogIndexGrowth) << "the disk has the log's space back";
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM checks")), before);
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

} // namespace
