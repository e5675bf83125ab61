// The write-ahead log stays bounded while the rank check stores pages back to
// back: the database's checkpoint thread writes it back and the storing thread
// breathes between pages, so SQLite starts the log again from its beginning.
// When the thread falls behind, the writer writes the log back itself before
// the log passes its hard bound; on a disk with little room the bound shrinks
// with the free space and the writes stop as on a full disk while the file can
// still take all the log holds.

#include "DbTestSupport.h"

#include "db/DBGlobals.h"
#include "runtime/SQLiteCheckpoints.h"
#include "runtime/Thread.h"
#include "runtime/WriteFailure.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/mount.h>

namespace {

constexpr qint64 kMB = 1024 * 1024;
constexpr qint64 kWalBound = 64 * kMB;
// The log file at its hard bound (its header and the frames of 4 KB pages),
// and what one page of 100 results adds to it at most.
constexpr qint64 kHardBound = 32 + SQLiteCheckpoints::kWalHardFrames * (4096 + 24);
constexpr qint64 kOnePage = 2 * kMB;

qint64 SizeOf(const QString& file) {
    return QFileInfo(file).size();
}

// Stores pages of 100 results as the check's parse thread does (the rows, the
// commit, the breath, the yield) on a cooperative thread, until `bytes` of
// result text went in or a write failed; records the log's largest size
// meanwhile. A writer that does not breathe stands for an import or a copy,
// which commit as fast as the disk takes the pages.
class PageWriter {
public:
    PageWriter(RankDB& db, qint64 bytes, bool breathes = true) : db_(db), bytes_(bytes), breathes_(breathes) {}

    void Run() {
        const qint64 url = db_.AddURL(QStringLiteral("http://www.example.test"));
        const qint64 keyword = db_.AddKeywordForURL(QStringLiteral("blue widgets"), url);
        ASSERT_GT(keyword, 0);
        ASSERT_TRUE(db_.CommitDB());
        const QString wal = db_.DataBaseFile + QStringLiteral("-wal");
        Thread fiber;
        fiber.StackSize = 1024 * 1024;
        fiber.OnRun = [&] {
            const QString filler = QString(900, QLatin1Char('x'));
            for (int page = 0; written_ < bytes_; ++page) {
                const Date when = Date::FromTotalSeconds(3413445339.0 + page);
                for (int i = 0; i < 100; ++i) {
                    const QString address = QStringLiteral("http://site%1.test/%2").arg(i).arg(page);
                    const QString title = QStringLiteral("%1 %2 ").arg(page).arg(i) + filler;
                    if (!db_.AddSearchResult(QueryIds(keyword, url, 1), address, title, i + 1, when, false, 0,
                                             QString())) {
                        failed_ = true;
                        return;
                    }
                    written_ += address.size() + title.size();
                }
                if (!db_.CommitDB()) {
                    failed_ = true;
                    return;
                }
                committedRows_ += 100;
                largestWal_ = std::max(largestWal_, SizeOf(wal));
                if (breathes_) {
                    SQLiteCheckpoints::LetCatchUp(*db_.LinksDb);
                }
                if (AfterPage) {
                    AfterPage(written_);
                }
                Thread::Yield();
            }
        };
        fiber.Start();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !fiber.IsRunning(); }, 600000));
    }

    std::function<void(qint64 written)> AfterPage;
    bool Failed() const { return failed_; }
    qint64 CommittedRows() const { return committedRows_; }
    qint64 LargestWal() const { return largestWal_; }

private:
    RankDB& db_;
    qint64 bytes_;
    bool breathes_;
    qint64 written_ = 0;
    qint64 committedRows_ = 0;
    qint64 largestWal_ = 0;
    bool failed_ = false;
};

// The database's checkpoint thread started again, held back or not.
void RestartCheckpoints(RankDB& db, bool heldBack) {
    SQLiteCheckpoints::Enable(*db.LinksDb, false);
    SQLiteCheckpoints::Enable(*db.LinksDb, true, {.heldBack = heldBack});
    ASSERT_TRUE(SQLiteCheckpoints::Running(*db.LinksDb));
}

// A tmpfs of the given size mounted on a folder of the test's home while it
// lives (root only).
class SmallDisk {
public:
    SmallDisk(const QString& name, const QByteArray& size) : folder_(dbtest::PathOf(name)) {
        QDir().mkpath(folder_);
        const QByteArray options = "size=" + size + ",mode=0700";
        mounted_ = mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                         options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) {
            umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const QString& Folder() const { return folder_; }

private:
    QString folder_;
    bool mounted_ = false;
};

struct ThreadCase {
    const char* name;
    bool heldBack;
};
constexpr ThreadCase kThreadCases[] = {
    {"the checkpoint thread keeps up", false},
    // As on a machine so busy that the thread falls behind any writer.
    {"the checkpoint thread is held back", true},
};

class WalBound : public ::testing::Test {
protected:
    void SetUp() override { Dialogs::ClearMessageLog(); }
    void TearDown() override { cDB::SetApplicationVersion(QString()); }
};

} // namespace

TEST_F(WalBound, TwoHundredMegabytesOfResultsKeepTheLogUnderItsBound) {
    struct Case {
        const char* name;
        bool heldBack;
        bool breathes;
        qint64 bytes;
    };
    const Case cases[] = {
        {"the checkpoint thread keeps up", false, true, 200 * kMB},
        // As on a machine so busy that the thread falls behind any writer: a
        // hundred megabytes would take the log three times past its bound.
        {"the thread is held back", true, true, 100 * kMB},
        {"the thread is held back and the writer never breathes", true, false, 100 * kMB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = dbtest::EmptyRankDB(QStringLiteral("Bound %1%2").arg(c.heldBack).arg(c.breathes));
        RestartCheckpoints(*db, c.heldBack);
        const qint64 before = SizeOf(db->DataBaseFile);
        PageWriter writer(*db, c.bytes, c.breathes);
        writer.Run();
        ASSERT_FALSE(writer.Failed());
        EXPECT_LT(writer.LargestWal(), kWalBound);
        EXPECT_LE(writer.LargestWal(), kHardBound + kOnePage);
        // What went into the log reached the file.
        EXPECT_GT(SizeOf(db->DataBaseFile) - before, c.bytes * 3 / 4);
        if (c.heldBack) {
            EXPECT_EQ(SQLiteCheckpoints::Done(*db->LinksDb), 0);
            EXPECT_GT(SQLiteCheckpoints::DoneByWriter(*db->LinksDb), 0);
        } else {
            EXPECT_GT(SQLiteCheckpoints::Done(*db->LinksDb), 0);
        }
        EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("SELECT count(*) FROM checks")).toLongLong(),
                  writer.CommittedRows());
        EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    }
}

TEST_F(WalBound, AReaderOnAnOldSnapshotHoldsTheLogOnlyUntilItEnds) {
    for (const ThreadCase& c : kThreadCases) {
        SCOPED_TRACE(c.name);
        auto db = dbtest::EmptyRankDB(QStringLiteral("Reader %1").arg(c.heldBack));
        RestartCheckpoints(*db, c.heldBack);
        // Another connection holds a read transaction: nothing after its
        // snapshot can be written back, so the log grows past the bound
        // meanwhile.
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open_v2(db->DataBaseFile.toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM checks;", nullptr, nullptr, nullptr), SQLITE_OK);
        const QString wal = db->DataBaseFile + QStringLiteral("-wal");
        qint64 walAtEnd = -1;
        qint64 largestAfter = 0;
        PageWriter writer(*db, 140 * kMB);
        writer.AfterPage = [&](qint64 written) {
            if (reader && written >= 60 * kMB) {
                sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close_v2(reader);
                reader = nullptr;
                walAtEnd = SizeOf(wal);
            } else if (!reader) {
                largestAfter = std::max(largestAfter, SizeOf(wal));
            }
        };
        writer.Run();
        ASSERT_FALSE(writer.Failed());
        ASSERT_EQ(reader, nullptr);
        EXPECT_GT(walAtEnd, kWalBound) << "the reader held the log";
        // Once it ended, the next commit wrote the whole log back and the one
        // after started it again (and cut it back): the log grew by one page
        // at most, not by the 80 MB written after it.
        EXPECT_LE(largestAfter, walAtEnd + kOnePage);
        // Started again: never past the hard bound since.
        EXPECT_LE(SizeOf(wal), kHardBound + kOnePage);
    }
}

TEST_F(WalBound, TheCheckpointThreadWritesTheLogBackAndATruncateEmptiesIt) {
    auto db = dbtest::EmptyRankDB();
    const QString wal = db->DataBaseFile + QStringLiteral("-wal");
    const qint64 url = db->AddURL(QStringLiteral("http://www.example.test"));
    for (int i = 0; i < 20000; ++i) {
        db->SQLExecute(QStringLiteral("INSERT INTO keywords (urlid,keyword) VALUES(?,?)"),
                       {url, QStringLiteral("keyword %1 with a few words more").arg(i)});
    }
    ASSERT_TRUE(db->CommitDB());
    // Nothing in the main file yet; no commit checkpointed on its own.
    const qint64 walSize = SizeOf(wal);
    EXPECT_GT(walSize, 0);
    std::unique_ptr<RecordSet> own = db->SQLSelect(QStringLiteral("PRAGMA wal_autocheckpoint"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->IdxField(1).IntegerValue(), 0);
    // The thread writes the log back within a period or two: the file alone
    // (read without the log) holds the keywords.
    const int passes = SQLiteCheckpoints::Done(*db->LinksDb);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return SQLiteCheckpoints::Done(*db->LinksDb) > passes + 1; }));
    const QString copy = dbtest::PathOf(QStringLiteral("copy"));
    ASSERT_TRUE(QFile::copy(db->DataBaseFile, copy));
    EXPECT_EQ(dbtest::Sqlite3(copy, QStringLiteral("SELECT count(*) FROM keywords")), QStringLiteral("20000"));
    SQLiteCheckpoints::RequestTruncate(*db->LinksDb);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return SizeOf(wal) == 0; }));
    // A cut asked of a log that is empty already is not made: a cut would
    // move the file's version as the program's own connection reads it, and
    // what it keeps by that version (the websites' counts) would be read
    // again.
    const qint64 version = db->LinksDb->DataVersion();
    ASSERT_GE(version, 0);
    SQLiteCheckpoints::RequestTruncate(*db->LinksDb);
    const int after = SQLiteCheckpoints::Done(*db->LinksDb);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return SQLiteCheckpoints::Done(*db->LinksDb) > after + 1; }));
    EXPECT_EQ(db->LinksDb->DataVersion(), version);
}

TEST_F(WalBound, OnASmallDiskTheWritesStopAsOnAFullDiskWhileTheFileCanTakeTheLog) {
    for (const ThreadCase& c : kThreadCases) {
        SCOPED_TRACE(c.name);
        Dialogs::ClearMessageLog();
        const SmallDisk disk(QStringLiteral("disk %1").arg(c.heldBack), "8m");
        if (!disk.Mounted()) {
            GTEST_SKIP() << "mounting a small tmpfs needs root";
        }
        cDB::SetApplicationVersion(QStringLiteral("2.2"));
        auto db = std::make_unique<RankDB>();
        db->NewDB(QStringLiteral("Ostrelle"), disk.Folder());
        ASSERT_TRUE(db->LinksDb && db->LinksDb->IsConnected());
        RestartCheckpoints(*db, c.heldBack);
        const QString file = db->DataBaseFile;
        const QString wal = file + QStringLiteral("-wal");
        PageWriter writer(*db, 1024 * kMB);
        writer.Run();
        // The writes stopped, told as a full disk, and only whole pages of
        // results were kept.
        ASSERT_TRUE(writer.Failed());
        EXPECT_EQ(db->LastErrorCode, SQLITE_FULL);
        ASSERT_EQ(Dialogs::MessageLog().size(), 1);
        EXPECT_EQ(Dialogs::MessageLog().first().message, cDBStrings::kWriteFailed());
        EXPECT_TRUE(Dialogs::MessageLog().first().explanation.contains(
            WriteFailure::kDiskFull().arg(QFileInfo(file).absolutePath())))
            << Dialogs::MessageLog().first().explanation.toStdString();
        // The log did not take the disk: the file holds more than the log,
        // most of what the disk has.
        const qint64 data = SizeOf(file);
        const qint64 log = SizeOf(wal);
        EXPECT_GT(data, log);
        EXPECT_GT(data, 4 * kMB) << "log " << log;
        EXPECT_GT(writer.CommittedRows(), 0);
        const QString rows = QString::number(writer.CommittedRows());
        EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT count(*) FROM checks")), rows);
        // At the close the log is written back whole: the file alone holds
        // every committed row.
        db.reset();
        EXPECT_FALSE(QFileInfo::exists(wal));
        EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT count(*) FROM checks")), rows);
    }
}

TEST_F(WalBound, OnANearlyFullDiskReadsGoOnAndARefusedWriteIsTakenOnceThereIsRoom) {
    const SmallDisk disk(QStringLiteral("disk"), "8m");
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    auto db = std::make_unique<RankDB>();
    db->NewDB(QStringLiteral("Ostrelle"), disk.Folder());
    ASSERT_TRUE(db->LinksDb && db->LinksDb->IsConnected());
    ASSERT_TRUE(db->CommitDB());
    // A file takes all but a few pages of what is left.
    const QString filler = QDir(disk.Folder()).filePath(QStringLiteral("filler"));
    {
        QFile f(filler);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'f');
        while (f.write(block) == block.size() && f.flush()) {
        }
        f.close();
        ASSERT_TRUE(f.resize(f.size() - 24 * 1024));
    }
    Dialogs::ClearMessageLog();
    const QString file = db->DataBaseFile;
    const QString count = QStringLiteral("SELECT count(*) FROM urls");
    const QString before = dbtest::Sqlite3(file, count);
    // Reading in a transaction writes nothing: its end is no failure.
    db->BeginTransaction();
    EXPECT_GE(dbtest::Count(*db, count), 0);
    EXPECT_TRUE(db->CommitDB());
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    // A write is refused as on a full disk, told once, and keeps nothing.
    const QVariantList row = {QStringLiteral("http://room.test")};
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO urls (url) VALUES (?)"), row));
    EXPECT_FALSE(db->CommitDB());
    EXPECT_EQ(db->LastErrorCode, SQLITE_FULL);
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_TRUE(Dialogs::MessageLog().first().explanation.contains(
        WriteFailure::kDiskFull().arg(QFileInfo(file).absolutePath())))
        << Dialogs::MessageLog().first().explanation.toStdString();
    EXPECT_EQ(dbtest::Sqlite3(file, count), before);
    // With room made on the disk the same write is taken.
    ASSERT_TRUE(QFile::remove(filler));
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO urls (url) VALUES (?)"), row));
    EXPECT_TRUE(db->CommitDB());
    EXPECT_EQ(dbtest::Sqlite3(file, count), QString::number(before.toLongLong() + 1));
    EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(Dialogs::MessageLog().size(), 1);
}

// The rank file is held by a global, so a program that ends without closing it
// closes it in that global's destructor, after main, while the other statics
// are being destroyed. Its closing commit (the optimisation) still goes
// through its checkpoint thread then. The global is made before the
// checkpoints are first used, so that it is destroyed after them if nothing
// keeps them alive; the sanitizer build sees the freed thread if so.
TEST(ProgramEnd, TheRankFileStillOpenAtTheEndClosesThroughItsCheckpointThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The child runs without the per-test listeners, so with no home
            // of its own: it takes the one its parent made, from HOME.
            DBGlobals::SetMyDB(std::make_unique<RankDB>());
            DBGlobals::MyDB()->NewDB(QStringLiteral("Ostrelle"), QFile::decodeName(qgetenv("HOME")));
            DBGlobals::MyDB()->AddURL(QStringLiteral("http://www.example.test"));
            DBGlobals::MyDB()->CommitDB();
            std::fflush(nullptr);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
