// The database under faults: a disk that fills up while a change is committed,
// files that are readable by others.

#include "DbTestSupport.h"
#include "FileSizeLimit.h"
#include "db/KeywordImporter.h"
#include "db/cDB.h"

#include <QFileInfo>
#include <chrono>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Room for what the file holds now, not for a large change.
constexpr rlim_t kFullDisk = 256 * 1024;

// 100,000 keywords of about 40 bytes: far more than kFullDisk.
bool InsertManyKeywords(RankDB& db, qint64 urlId) {
    for (int i = 0; i < 100000; ++i) {
        if (!db.SQLExecute(QStringLiteral("INSERT INTO keywords (urlid,keyword) VALUES(?,?)"),
                           {urlId, QStringLiteral("keyword number %1 of the long import").arg(i)})) {
            return false;
        }
    }
    return true;
}

int Mode(const QString& file) {
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

TEST(DatabaseFullDisk, EveryWayOfCommittingReportsTheFailureAndKeepsNothingOfTheChange) {
    struct Case {
        const char* name;
        // Makes a large change and ends it the way the caller does; answers
        // whether the caller was told it worked.
        std::function<bool(RankDB&, qint64)> write;
    };
    const Case cases[] = {
        {"CommitDB after a batch", [](RankDB& db, qint64 url) { return InsertManyKeywords(db, url) && db.CommitDB(); }},
        {"WriteDB after a batch", [](RankDB& db, qint64 url) { return InsertManyKeywords(db, url) && db.WriteDB(); }},
        {"CloseDB with the batch pending",
         [](RankDB& db, qint64 url) { return InsertManyKeywords(db, url) && db.CloseDB(); }},
        {"an operation committed by its writer", [](RankDB& db, qint64 url) {
             // The import's form: one operation, then the commit.
             bool ok = false;
             {
                 cDB::Operation op(db);
                 ok = op.Finish(InsertManyKeywords(db, url));
             }
             return ok && db.CommitDB();
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dbtest::PathOf(QStringLiteral("Ostrelle")));
        QFile::remove(dbtest::PathOf(QStringLiteral("Ostrelle-wal")));
        QFile::remove(dbtest::PathOf(QStringLiteral("Ostrelle-shm")));
        auto db = dbtest::EmptyRankDB();
        const qint64 url = db->AddURL(QStringLiteral("http://www.example.test"));
        ASSERT_GE(url, 0);
        Dialogs::ClearMessageLog();
        bool told = true;
        {
            qvtest::FileSizeLimit full(kFullDisk);
            told = c.write(*db, url);
        }
        EXPECT_FALSE(told) << "a commit that was not written was taken for done";
        EXPECT_NE(db->LastErrorCode, 0);
        ASSERT_EQ(dbtest::Messages(), 1);
        EXPECT_EQ(Dialogs::MessageLog().first().message, cDBStrings::kWriteFailed());
        EXPECT_TRUE(Dialogs::MessageLog().first().explanation.contains(QStringLiteral("Nothing of the last change")));
        // Nothing of the change is pending either: the next commit, with room
        // again, must not write half of it after all.
        if (db->LinksDb->IsConnected()) {
            EXPECT_FALSE(db->LinksDb->InTransaction());
            EXPECT_TRUE(db->CommitDB());
            EXPECT_EQ(dbtest::Count(*db, QStringLiteral("SELECT count(*) FROM keywords")), 0);
            EXPECT_GE(db->AddKeywordForURL(QStringLiteral("after the disk had room"), url), 0);
        }
        db.reset();
        const QString file = dbtest::PathOf(QStringLiteral("Ostrelle"));
        EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT count(*) FROM keywords WHERE keyword LIKE 'keyword%'")),
                  QStringLiteral("0"));
        EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("SELECT count(*) FROM urls")), QStringLiteral("1"));
    }
}

TEST(DatabaseFullDisk, AWriteOfOneRowThatCannotBeCommittedAnswersNoId) {
    auto db = dbtest::EmptyRankDB();
    // Fill the page cache's room first so the next commit needs new pages.
    const qint64 url = db->AddURL(QStringLiteral("http://www.example.test"));
    ASSERT_TRUE(InsertManyKeywords(*db, url));
    Dialogs::ClearMessageLog();
    qint64 added = 0;
    {
        qvtest::FileSizeLimit full(kFullDisk);
        // AddURL commits itself; with the batch still pending it all goes.
        added = db->AddURL(QStringLiteral("http://www.lost.test"));
    }
    EXPECT_EQ(added, -1);
    EXPECT_EQ(dbtest::Messages(), 1);
    EXPECT_TRUE(db->CommitDB());
    EXPECT_EQ(dbtest::Count(*db, QStringLiteral("SELECT count(*) FROM urls")), 1);
}

TEST(DatabaseFullDisk, AWriteRefusedInsideAnOperationIsReportedInPlainWordsAndKeepsNothing) {
    // A keyword import (its own connection moves the keywords, so the full
    // disk stops the move or its commit), and a write too large for the page
    // cache, which spills to the log while the statement runs, so the full disk
    // stops the INSERT itself, before any commit.
    struct Case {
        const char* name;
        std::function<bool(RankDB&, qint64)> write;
    };
    const Case cases[] = {{"a keyword import",
                           [](RankDB& db, qint64 url) {
                               QStringList staged;
                               for (int i = 0; i < 60000; ++i) {
                                   staged << QStringLiteral("staged keyword number %1 of the long import").arg(i);
                               }
                               qvtest::FileSizeLimit full(kFullDisk);
                               return KeywordImporter(db).Store(staged, url).Ok();
                           }},
                          {"a batch in an operation", [](RankDB& db, qint64 url) {
                               qvtest::FileSizeLimit full(kFullDisk);
                               cDB::Operation op(db);
                               return op.Finish(InsertManyKeywords(db, url)) && db.CommitDB();
                           }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = dbtest::EmptyRankDB();
        const qint64 url = db->AddURL(QStringLiteral("http://www.example.test"));
        ASSERT_GE(url, 0);
        ASSERT_GE(db->AddKeywordForURL(QStringLiteral("kept before"), url), 0);
        std::unique_ptr<RecordSet> truncated = db->SQLSelect(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        ASSERT_TRUE(truncated);
        // A few pages of cache: the change cannot wait in memory for the commit.
        ASSERT_TRUE(db->SQLExecute(QStringLiteral("PRAGMA cache_size=50")));
        Dialogs::ClearMessageLog();
        EXPECT_FALSE(c.write(*db, url)) << "a change that was not written was taken for done";
        EXPECT_NE(db->LastErrorCode, 0);
        ASSERT_EQ(dbtest::Messages(), 1) << "told once";
        const Dialogs::MessageRequest& told = Dialogs::MessageLog().first();
        EXPECT_EQ(told.message, cDBStrings::kWriteFailed());
        EXPECT_TRUE(told.explanation.contains(QStringLiteral("Nothing of the last change")))
            << told.explanation.toStdString();
        EXPECT_FALSE(told.explanation.contains(QStringLiteral("INSERT"))) << "no statement for the user";
        // The file and the connection are as before, and take writes again.
        EXPECT_FALSE(db->LinksDb->InTransaction());
        EXPECT_EQ(dbtest::Count(*db, QStringLiteral("SELECT count(*) FROM keywords")), 1);
        EXPECT_GE(db->AddKeywordForURL(QStringLiteral("after the disk had room"), url), 0);
        db.reset();
        EXPECT_EQ(
            dbtest::Sqlite3(
                dbtest::PathOf(QStringLiteral("Ostrelle")),
                QStringLiteral("SELECT group_concat(keyword,'|') FROM (SELECT keyword FROM keywords ORDER BY id)")),
            QStringLiteral("kept before|after the disk had room"));
        EXPECT_EQ(dbtest::Messages(), 1);
    }
}

TEST(DatabaseFiles, TheDatabaseAndItsLogFilesAreTheOwnersOnly) {
    // A file made under a permissive umask, and an older one left readable.
    ::umask(022);
    auto db = dbtest::EmptyRankDB();
    ASSERT_GE(db->AddURL(QStringLiteral("http://www.example.test")), 0);
    const QString file = dbtest::PathOf(QStringLiteral("Ostrelle"));
    for (const QString& f : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")}) {
        EXPECT_EQ(Mode(f), 0600) << f.toStdString();
    }
    db.reset();
    ::chmod(QFile::encodeName(file).constData(), 0644);
    db = dbtest::OpenRankDB();
    for (const QString& f : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")}) {
        EXPECT_EQ(Mode(f), 0600) << f.toStdString();
    }
}

// The limit counts the processor time the statement takes, not the time the
// machine takes from it: a statement whose thread waits (here in a function
// that sleeps, as a thread waits for a processor on a busy machine or for the
// disk) runs to its end however long that takes on the clock.
TEST(SavedFilters, TheLimitCountsTheWorkNotTheWaits) {
    auto db = dbtest::EmptyRankDB();
    ASSERT_EQ(sqlite3_create_function(
                  db->LinksDb->Handle(), "nap", 1, SQLITE_UTF8, nullptr,
                  [](sqlite3_context* context, int, sqlite3_value** args) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(sqlite3_value_int(args[0])));
                      sqlite3_result_int(context, 1);
                  },
                  nullptr, nullptr),
              SQLITE_OK);
    BoundSQL sql;
    sql.sql = QStringLiteral("SELECT sum(nap(20)) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c "
                             "LIMIT 40) SELECT x FROM c)");
    sql.timeLimitMs = 300; // 800 ms of naps
    Dialogs::ClearMessageLog();
    std::unique_ptr<RecordSet> rs = db->SQLSelect(sql);
    ASSERT_TRUE(rs) << db->LinksDb->ErrorMessage().toStdString();
    EXPECT_EQ(rs->IdxField(1).IntegerValue(), 40);
    EXPECT_EQ(db->LastErrorCode, 0);
    EXPECT_EQ(dbtest::Messages(), 0);
}

TEST(SavedFilters, AConditionThatNeverEndsIsStoppedAndReported) {
    auto db = dbtest::EmptyRankDB();
    const qint64 url = db->AddURL(QStringLiteral("http://www.example.test"));
    const qint64 keyword = db->AddKeywordForURL(QStringLiteral("red shoes"), url);
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,dateChecked) "
                                              "VALUES(?,?,1,1,3,'2012-03-05 10:15:39')"),
                               {url, keyword}));
    ASSERT_TRUE(db->CommitDB());
    ResultsQuery q;
    q.columns = QStringLiteral("rank,keyword");
    q.urlId = url;
    q.date = QStringLiteral("2012-03-05 10:15:39");
    q.orderColumn = QStringLiteral("rank");
    struct Case {
        const char* name;
        const char* condition;
        int rows; // -1: stopped
    };
    const Case cases[] = {
        {"a plain condition", "rank < 10", 1},
        {"an endless recursive query",
         "rank IN (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c WHERE x < 0)", -1},
        {"a long count",
         "rank IN (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c LIMIT 2000000000) "
         "SELECT count(*) FROM c)",
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::ClearMessageLog();
        q.filterCondition = QString::fromLatin1(c.condition);
        BoundSQL sql = db->GetSQLToDisplayResults(q);
        if (c.rows < 0) {
            // The database layer refuses these itself: they are outside the
            // grammar of a saved filter. The time limit stays behind that
            // check, so it is tried on the same query made by hand.
            EXPECT_FALSE(sql.IsValid());
            q.filterCondition = QString::fromLatin1(cases[0].condition);
            sql = db->GetSQLToDisplayResults(q);
            ASSERT_TRUE(sql.sql.contains(q.filterCondition));
            sql.sql.replace(q.filterCondition, QString::fromLatin1(c.condition));
        }
        ASSERT_TRUE(sql.IsValid()) << sql.error.toStdString();
        EXPECT_EQ(sql.timeLimitMs, RankDB::kFilterTimeLimitMs);
        sql.timeLimitMs = 300; // the same stop, sooner
        std::unique_ptr<RecordSet> rs = db->SQLSelect(sql);
        if (c.rows >= 0) {
            ASSERT_TRUE(rs);
            EXPECT_EQ(rs->RecordCount(), c.rows);
            continue;
        }
        EXPECT_FALSE(rs);
        EXPECT_EQ(db->LastErrorCode, 9); // SQLITE_INTERRUPT
        ASSERT_EQ(dbtest::Messages(), 1);
        EXPECT_TRUE(Dialogs::MessageLog().first().explanation.contains(QStringLiteral("was stopped")))
            << Dialogs::MessageLog().first().explanation.toStdString();
        // The connection goes on as before, without a limit.
        EXPECT_EQ(db->LinksDb->TimeLimit(), 0);
        EXPECT_EQ(dbtest::Count(*db, QStringLiteral("SELECT count(*) FROM checks")), 1);
    }
}
