// The log of a large write goes back into the file so that a stop waits for
// one part of it at most: SQLite's own checkpoint ends with one sync of all it
// wrote, which nothing can cut short, so the file's sync is the program's, in
// parts. Stopped, the log stays whole and nothing is lost; let run, the log is
// emptied and the file holds everything, put on the disk before the log went.

#include "DbTestSupport.h"

#include "db/DatabaseWorker.h"
#include "db/DiskSync.h"

#include <QFileInfo>
#include <atomic>
#include <mutex>
#include <sqlite3.h>

namespace logwriteback {

// A VFS over the system's that counts the syncs SQLite asks of a main
// database file (the log and its index keep the system's methods).
std::atomic<int> gMainSyncs{0};
sqlite3_io_methods gMainMethods;
int (*gRealSync)(sqlite3_file*, int) = nullptr;
sqlite3_vfs gVfs;
sqlite3_vfs* gReal = nullptr;

int CountedSync(sqlite3_file* f, int flags) {
    gMainSyncs.fetch_add(1);
    return gRealSync(f, flags);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    const int rc = gReal->xOpen(gReal, name, f, flags, out);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && f->pMethods) {
        static std::once_flag copied;
        std::call_once(copied, [f] {
            gMainMethods = *f->pMethods;
            gRealSync = f->pMethods->xSync;
            gMainMethods.xSync = &CountedSync;
        });
        f->pMethods = &gMainMethods;
    }
    return rc;
}

const char* CountingVfs() {
    static const char* name = [] {
        gReal = sqlite3_vfs_find(nullptr);
        gVfs = *gReal;
        gVfs.zName = "qvtest-counted-syncs";
        gVfs.pNext = nullptr;
        gVfs.xOpen = &Open;
        return sqlite3_vfs_register(&gVfs, 0) == SQLITE_OK ? gVfs.zName : nullptr;
    }();
    return name;
}

constexpr int kRows = 3000;
constexpr int kRowBytes = 20000; // about 60 MB of log, several parts

// A file in write-ahead logging with a log of about 60 MB not yet written
// back, and a connection (through the counting VFS) that wrote it.
class LogWriteBack : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(CountingVfs(), nullptr);
        file = dbtest::PathOf(QStringLiteral("large-log.db"));
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, CountingVfs()),
                  SQLITE_OK);
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("PRAGMA wal_autocheckpoint=0");
        Exec("CREATE TABLE t(n INTEGER PRIMARY KEY, text TEXT)");
        Exec(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<%1) "
                            "INSERT INTO t SELECT n, 'a' || hex(randomblob(%2)) FROM c")
                 .arg(kRows)
                 .arg(kRowBytes / 2)
                 .toUtf8());
        logBefore = QFileInfo(file + QStringLiteral("-wal")).size();
        ASSERT_GT(logBefore, 3 * DiskSync::kPart);
        gMainSyncs.store(0);
    }
    void TearDown() override { sqlite3_close_v2(db); }
    void Exec(const QByteArray& sql) {
        ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    // Every row's text anew (a new text in each page, not the same one in place).
    void Rewrite() {
        Exec(QByteArray("UPDATE t SET text='b' || hex(randomblob(") + QByteArray::number(kRowBytes / 2) + "))");
    }
    qint64 Log() const { return QFileInfo(file + QStringLiteral("-wal")).size(); }
    // What an independent reader finds in the file and its log.
    QString Held() const {
        return dbtest::Sqlite3(file,
                               QStringLiteral("PRAGMA integrity_check; SELECT count(*), sum(length(text)) FROM t;"));
    }
    QString Whole() const { return QStringLiteral("ok\n%1|%2").arg(kRows).arg(qint64(kRows) * (kRowBytes + 1)); }

    QString file;
    sqlite3* db = nullptr;
    qint64 logBefore = 0;
};

TEST_F(LogWriteBack, WithAStopTheFilesSyncIsInPartsAndTheLogIsEmptiedAfterIt) {
    const std::atomic<bool> stop{false};
    ASSERT_TRUE(GiveLogBack(db, &stop));
    EXPECT_EQ(gMainSyncs.load(), 0) << "no sync of the whole file that a stop would wait for";
    EXPECT_EQ(Log(), 0);
    EXPECT_EQ(Held(), Whole());
    // With no stop to answer, SQLite's own checkpoint does it (and syncs).
    Rewrite();
    ASSERT_GT(Log(), 3 * DiskSync::kPart);
    ASSERT_TRUE(GiveLogBack(db));
    EXPECT_GE(gMainSyncs.load(), 1) << "the count sees SQLite's sync";
    EXPECT_EQ(Log(), 0);
}

// The program's connections to the file (the main window's, while a worker
// gives its log back) keep their locks through it: another program that
// writes and closes then must not take itself for the file's last user and
// remove the log and its index under them.
TEST_F(LogWriteBack, TheProgramsConnectionsKeepTheirLocksThroughIt) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "SELECT count(*) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::atomic<bool> stop{false};
    ASSERT_TRUE(GiveLogBack(db, &stop));
    QByteArray out, err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")),
                                 {file, QStringLiteral("INSERT INTO t(text) VALUES('passing');")}, &out, &err),
              0)
        << err.constData();
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral("-shm"))) << "the index is still there for the others";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(other, "INSERT INTO t(text) VALUES('other')", nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close_v2(other);
    EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("PRAGMA integrity_check; SELECT count(*) FROM t;")),
              QStringLiteral("ok\n%1").arg(kRows + 2));
}

TEST_F(LogWriteBack, StoppedTheLogStaysWholeAndNothingIsLost) {
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(GiveLogBack(db, &stop));
    EXPECT_EQ(Log(), logBefore) << "the log as it was";
    EXPECT_EQ(Held(), Whole());
    // The next write-back finds it all.
    const std::atomic<bool> go{false};
    EXPECT_TRUE(GiveLogBack(db, &go));
    EXPECT_EQ(Log(), 0);
    EXPECT_EQ(Held(), Whole());
}

TEST_F(LogWriteBack, AReaderOfAnOlderStateKeepsWhatItReadsAndTheRestWaitsForIt) {
    // Another connection reading the file as it was before the large write
    // (its read began when the log was empty): the pages it reads must not
    // change under it, so none goes into the file while it reads.
    Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3* older = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &older, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(older, "BEGIN; SELECT count(*) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
    Rewrite();
    ASSERT_GT(Log(), 3 * DiskSync::kPart);
    sqlite3_busy_timeout(db, 0);
    const std::atomic<bool> stop{false};
    EXPECT_FALSE(GiveLogBack(db, &stop)) << "the reader holds the log";
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(older, "SELECT count(*) FROM t WHERE text GLOB 'a*'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), kRows) << "the reader still reads the file as it began";
    sqlite3_finalize(st);
    sqlite3_exec(older, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(older);
    EXPECT_TRUE(GiveLogBack(db, &stop));
    EXPECT_EQ(Log(), 0);
    EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT count(*) FROM t WHERE text GLOB 'b*'")),
              QString::number(kRows));
}

} // namespace logwriteback
