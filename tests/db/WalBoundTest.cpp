// The write-ahead log stays bounded while the rank check stores pages back to
// back: the database's checkpoint thread writes it back and the storing thread
// breathes between pages, so SQLite starts the log again from its beginning.

#include "DbTestSupport.h"

#include "runtime/SQLiteCheckpoints.h"
#include "runtime/Thread.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

constexpr qint64 kMB = 1024 * 1024;
constexpr qint64 kWalBound = 64 * kMB;

qint64 SizeOf(const QString& file) {
    return QFileInfo(file).size();
}

// Stores pages of 100 results as the check's parse thread does (the rows, the
// commit, the breath, the yield) on a cooperative thread, until `bytes` of
// result text went in; records the log's largest size meanwhile.
class PageWriter {
public:
    PageWriter(RankDB& db, qint64 bytes) : db_(db), bytes_(bytes) {}

    void Run() {
        const qint64 url = db_.AddURL(QStringLiteral("http://www.example.test"));
        const qint64 keyword = db_.AddKeywordForURL(QStringLiteral("blue widgets"), url);
        ASSERT_GT(keyword, 0);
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
                largestWal_ = std::max(largestWal_, SizeOf(wal));
                SQLiteCheckpoints::LetCatchUp(*db_.LinksDb);
                if (AfterPage) {
                    AfterPage(written_);
                }
                Thread::Yield();
            }
        };
        fiber.Start();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !fiber.IsRunning(); }, 600000));
        ASSERT_FALSE(failed_);
    }

    std::function<void(qint64 written)> AfterPage;
    qint64 LargestWal() const { return largestWal_; }
    void ResetLargestWal() { largestWal_ = 0; }

private:
    RankDB& db_;
    qint64 bytes_;
    qint64 written_ = 0;
    qint64 largestWal_ = 0;
    bool failed_ = false;
};

class WalBound : public ::testing::Test {
protected:
    void SetUp() override { Dialogs::ClearMessageLog(); }
    void TearDown() override { cDB::SetApplicationVersion(QString()); }
};

} // namespace

TEST_F(WalBound, TwoHundredMegabytesOfResultsKeepTheLogUnderItsBound) {
    auto db = dbtest::EmptyRankDB();
    ASSERT_TRUE(SQLiteCheckpoints::Running(*db->LinksDb));
    const qint64 before = SizeOf(db->DataBaseFile);
    PageWriter writer(*db, 200 * kMB);
    writer.Run();
    EXPECT_LT(writer.LargestWal(), kWalBound);
    // What went into the log reached the file.
    EXPECT_GT(SizeOf(db->DataBaseFile) - before, 150 * kMB);
    EXPECT_GT(SQLiteCheckpoints::Done(*db->LinksDb), 0);
    EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("SELECT count(*) FROM checks")).toLongLong() % 100, 0);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
}

TEST_F(WalBound, AReaderOnAnOldSnapshotHoldsTheLogOnlyUntilItEnds) {
    auto db = dbtest::EmptyRankDB();
    // Another connection holds a read transaction: nothing after its snapshot
    // can be written back, so the log grows past the bound meanwhile.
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
    ASSERT_EQ(reader, nullptr);
    EXPECT_GT(walAtEnd, kWalBound) << "the reader held the log";
    // Once it ended the log stopped growing (the 80 MB written after it would
    // have added about twice that), was started again and cut back.
    EXPECT_LE(largestAfter, walAtEnd + 32 * kMB);
    // Started again: at most what the writer lets it reach before it waits
    // for the checkpoint (16 MB of pages) and a little more.
    EXPECT_LT(SizeOf(wal), 24 * kMB);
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
    ASSERT_TRUE(qvtest::WaitUntil([&] { return SQLiteCheckpoints::Done(*db->LinksDb) > passes + 1; }, 5000));
    const QString copy = dbtest::PathOf(QStringLiteral("copy"));
    ASSERT_TRUE(QFile::copy(db->DataBaseFile, copy));
    EXPECT_EQ(dbtest::Sqlite3(copy, QStringLiteral("SELECT count(*) FROM keywords")), QStringLiteral("20000"));
    SQLiteCheckpoints::RequestTruncate(*db->LinksDb);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return SizeOf(wal) == 0; }, 5000));
}
