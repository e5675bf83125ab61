// The keyword importer stores an import whole or not at all, from a worker
// thread on its own connection, and keeps the rank database's other writers
// waiting (not failing, not freezing the event loop) while it moves; refused
// by a full disk, it gives the disk the log's space back before it returns.

#include "db/KeywordImporter.h"
#include "DbTestSupport.h"
#include "SmallDisk.h"
#include "db/DatabaseWorker.h"
#include "runtime/SQLiteCheckpoints.h"
#include "runtime/Thread.h"

#include <QFileInfo>
#include <numeric>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// These tests run keyword imports against real database files and check the result from three
// sides: the outcome returned, the messages shown, and the rows a separate reader finds in the
// file. A typical case takes a snapshot of the website's keywords, clears the message log, calls
// Store with a progress callback that may cancel or disturb the import, and compares the rows with
// the snapshot. Failures are provoked through SQL triggers, a read-only file, a stopped worker, a
// failing feed or a nearly full disk. Two tests instead examine which keywords count as fresh, and
// how a second writer fares during a long move.
QStringList NumberedKeywords(int count, const QString& pattern = QStringLiteral("imported keyword %1")) {
    QStringList out;
    out.reserve(count);
    // Numbering starts at 0, so "imported keyword 70000" is the 70001st keyword of the list. The
    // triggers below match on such a text, which places the refusal at a known depth of the
    // import.
    for (int i = 0; i < count; ++i) {
        out << pattern.arg(i);
    }
    return out;
}

// The website's keywords as an independent reader finds them, in id order.
QString StoredKeywords(RankDB& db, qint64 site) {
    // The result reads "count|lowest id|highest id", and the callers cut it at the bars. The
    // coalesce calls turn the NULLs of an empty set into 0, so a website without keywords gives
    // "0|0|0".
    return dbtest::Sqlite3(db.DataBaseFile,
                           QStringLiteral("SELECT count(*), coalesce(min(id),0), coalesce(max(id),0) FROM keywords "
                                          "WHERE urlid=%1")
                               .arg(site));
}

TEST(KeywordImporter, AnImportIsStoredWholeOrNotAtAll) {
    // What disturbs the import. NothingFresh gives an empty list, which is a success that stores
    // nothing and not a failure.
    enum class Then { Nothing, CancelWhileStaging, RefuseALateKeyword, EndWhileStoring, ReadOnlyFile, NothingFresh };
    struct Case {
        const char* name;
        Then then;
        int count;
        KeywordImporter::Outcome::Kind kind;
        int messages;
    };
    const Case cases[] = {
        {"stored", Then::Nothing, 120001, KeywordImporter::Outcome::Stored, 0},
        {"Cancel while staging", Then::CancelWhileStaging, 120001, KeywordImporter::Outcome::Cancelled, 0},
        // Past the first part of the move: the parts before it are undone.
        {"a keyword the file refuses", Then::RefuseALateKeyword, 120001, KeywordImporter::Outcome::Failed, 1},
        // Held past the first part of the move until it is stopped.
        {"the end of the session while storing", Then::EndWhileStoring, 120001, KeywordImporter::Outcome::Failed, 1},
        {"a file opened read-only", Then::ReadOnlyFile, 10, KeywordImporter::Outcome::Failed, 1},
        {"no keyword", Then::NothingFresh, 0, KeywordImporter::Outcome::Stored, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case keeps one case's trigger, read-only state or rows out of
        // the next.
        auto db = dbtest::EmptyRankDB();
        const qint64 site = db->AddURL(QStringLiteral("http://www.example.test"));
        ASSERT_GT(db->AddKeywordForURL(QStringLiteral("already there"), site), 0);
        if (c.then == Then::RefuseALateKeyword) {
            // The trigger stays silent until one late keyword arrives, then aborts that insert
            // with a constraint error. By then earlier keywords have been moved, so the unchanged
            // snapshot below proves that they were taken back.
            ASSERT_TRUE(db->SQLExecute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON keywords WHEN "
                                                      "new.keyword='imported keyword 70000' BEGIN "
                                                      "SELECT RAISE(ABORT,'refused'); END")));
            ASSERT_TRUE(db->CommitDB());
        }
        if (c.then == Then::EndWhileStoring) {
            // The recursive query has no end, so the insert of this keyword can finish only by
            // being interrupted. That keeps the worker busy inside SQLite for as long as the test
            // needs to stop it.
            ASSERT_TRUE(db->SQLExecute(QStringLiteral(
                "CREATE TRIGGER hold BEFORE INSERT ON keywords WHEN new.keyword='imported keyword 70000' BEGIN "
                "SELECT count(*) FROM (WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c) SELECT i FROM c); "
                "END")));
            ASSERT_TRUE(db->CommitDB());
        }
        if (c.then == Then::ReadOnlyFile) {
            const QString file = db->DataBaseFile;
            // The writable connection is closed before the same file is opened again. OpenReadOnly
            // is set before NewDB, the call that opens the file.
            db.reset();
            db = std::make_unique<RankDB>();
            db->OpenReadOnly = true;
            db->NewDB(file);
            ASSERT_TRUE(db->IsReadOnly());
        }
        const QString before = StoredKeywords(*db, site);
        // Messages are counted for each case, so what earlier steps logged has to go first.
        Dialogs::ClearMessageLog();
        qint64 lastStaged = 0;
        bool ended = false;
        const KeywordImporter::Outcome outcome = KeywordImporter(*db).Store(
            NumberedKeywords(c.count), site, [&](KeywordImporter::Step step, qint64 done, qint64) {
                if (step == KeywordImporter::Step::Staging) {
                    lastStaged = done;
                }
                // The stop waits until a whole part has been reported as moved, so there is work
                // to undo. The ended flag makes it happen once, even if further reports follow.
                if (c.then == Then::EndWhileStoring && step == KeywordImporter::Step::Storing &&
                    done >= KeywordImporter::kMovePart && !ended) {
                    ended = true;
                    // The import's connection is the one counted here; the test's own RankDB is
                    // open too and is not included. After StopAll the count must be 0, so the
                    // worker's connection is already closed when that call returns.
                    EXPECT_EQ(DatabaseWorker::OpenConnections(), 1);
                    EXPECT_TRUE(DatabaseWorker::StopAll());
                    EXPECT_EQ(DatabaseWorker::OpenConnections(), 0);
                }
                // Returning false asks for the cancel. It is given only once a full staging part
                // is done, so the import is stopped midway and not before it began.
                return !(c.then == Then::CancelWhileStaging && done >= KeywordImporter::kStagePart);
            });
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(dbtest::Messages(), c.messages);
        if (c.kind == KeywordImporter::Outcome::Stored) {
            // The import runs on another connection, yet its error code is read from the RankDB
            // that was handed to the importer. After a success it must be 0.
            EXPECT_EQ(db->LastErrorCode, 0);
            // If the snapshot was "1|5|5", the import starts at id 6 and its 120001 keywords end
            // at 6 + 120001 - 1 = 120006, so "120002|5|120006" is expected. An empty import must
            // leave the snapshot as it was.
            EXPECT_EQ(StoredKeywords(*db, site), c.count == 0 ? before
                                                              : QStringLiteral("%1|%2|%3")
                                                                    .arg(c.count + 1)
                                                                    .arg(before.section(QLatin1Char('|'), 1, 1))
                                                                    .arg(outcome.first + c.count - 1));
            // The new ids follow directly on the website's highest one. With nothing stored there
            // is no first id, and -1 stands for that, even though the outcome is Stored.
            EXPECT_EQ(outcome.first, c.count == 0 ? -1 : before.section(QLatin1Char('|'), 2, 2).toLongLong() + 1);
            continue;
        }
        EXPECT_EQ(outcome.first, -1);
        EXPECT_EQ(StoredKeywords(*db, site), before) << "the keywords are as they were";
        if (c.then == Then::CancelWhileStaging) {
            EXPECT_LT(lastStaged, c.count) << "staging stopped at the Cancel";
            continue;
        }
        // Each failure keeps its own SQLite code: a read-only file, an interrupted statement, and
        // a constraint error for the insert aborted by the trigger.
        EXPECT_EQ(db->LastErrorCode, c.then == Then::ReadOnlyFile      ? SQLITE_READONLY
                                     : c.then == Then::EndWhileStoring ? SQLITE_INTERRUPT
                                                                       : SQLITE_CONSTRAINT);
        if (c.then == Then::EndWhileStoring) {
            EXPECT_TRUE(ended);
            // Dropping the trigger is itself a write on the test's own connection, so it also
            // shows that the stopped import no longer holds the file.
            ASSERT_TRUE(db->SQLExecute(QStringLiteral("DROP TRIGGER hold")));
            ASSERT_TRUE(db->CommitDB());
        }
        if (c.then == Then::RefuseALateKeyword) {
            // The trigger raises the word "refused", which makes it easy to recognise if SQLite's
            // own text reached the explanation shown to the user.
            EXPECT_FALSE(Dialogs::MessageLog().first().explanation.contains(QStringLiteral("refused")))
                << "SQLite's words are the log's";
            // The rank database's own connection writes on as before.
            EXPECT_GT(db->AddKeywordForURL(QStringLiteral("after the refusal"), site), 0);
            ASSERT_TRUE(db->SQLExecute(QStringLiteral("DROP TRIGGER refuse")));
            ASSERT_TRUE(db->CommitDB());
        }
    }
}

TEST(KeywordImporter, TakesOnlyTheKeywordsTheWebsiteLacksAndStoresThemCleanInOrder) {
    auto db = dbtest::EmptyRankDB();
    const qint64 site = db->AddURL(QStringLiteral("http://www.example.test"));
    const qint64 other = db->AddURL(QStringLiteral("http://www.other.test"));
    ASSERT_GT(db->AddKeywordForURL(QStringLiteral("Red Widgets"), site), 0);
    ASSERT_GT(db->AddKeywordForURL(QStringLiteral("blue widgets"), other), 0);
    // The seven keywords get the indexes 0 to 6 in the order written here. FreshKeywords and Store
    // work with these indexes and not with the texts.
    KeywordStore store; // may hold repeats
    for (const QString& k :
         {QStringLiteral("red widgets"), QStringLiteral("blue widgets"), QStringLiteral("zebra"),
          QStringLiteral("BLUE WIDGETS"), QStringLiteral("nul\u0000inside"), QString(), QStringLiteral("apple")}) {
        store.Add(k);
    }
    KeywordImporter importer(*db);
    const std::vector<quint32> fresh = importer.FreshKeywords(store, {0, 1, 2, 3, 4, 5, 6}, site);
    // Index 0 falls out because the website has "Red Widgets", 3 because it repeats 1 in capitals,
    // and 5 because it is empty. Index 1 stays although the other website has that text: only the
    // given website's keywords count.
    EXPECT_EQ(fresh, (std::vector<quint32>{1, 2, 4, 6})) << "letter case ignored, each once, none empty";
    // The rows come out in the order of the indexes, with "zebra" before "apple", and not sorted.
    // The NUL inside keyword 4 is dropped on the way, which leaves "nulinside".
    ASSERT_TRUE(importer.Store(store, fresh, site).Ok());
    EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile,
                              QStringLiteral("SELECT group_concat(keyword,'|') FROM (SELECT keyword FROM keywords "
                                             "WHERE urlid=%1 ORDER BY id)")
                                  .arg(site)),
              QStringLiteral("Red Widgets|blue widgets|zebra|nulinside|apple"));
    // Told apart by their exact letters, only the very same text is had.
    EXPECT_EQ(importer.FreshKeywords(store, {0, 1, 2, 3, 4, 5, 6}, other, KeywordStore::Letters::Exact),
              (std::vector<quint32>{0, 2, 3, 4, 6}));
    // A guard that says no (the website is not the one chosen any more) is
    // asked once the worker holds the file: nothing is stored, nothing told.
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "withdrawn");
        int asked = 0;
        // The refusing guard comes first, so the other website must still have its single keyword.
        // The allowed round then adds "zebra" and makes it 2. The empty braces leave out the
        // progress callback.
        const KeywordImporter::Outcome outcome = importer.Store(store, {2}, other, {}, [&] {
            ++asked;
            return allowed;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(outcome.kind, allowed ? KeywordImporter::Outcome::Stored : KeywordImporter::Outcome::Withdrawn);
        // A withdrawn import is not an error: the kind of the outcome tells of it, and the error
        // code stays 0.
        EXPECT_EQ(db->LastErrorCode, 0);
        EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile,
                                  QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(other)),
                  allowed ? QStringLiteral("2") : QStringLiteral("1"));
    }
}

// Keywords fed on the worker's thread (as the companion program's file is
// read): the website gets those it lacks by their exact letters, each once,
// the first of repeats in the order given, across the parts of the move too;
// the feed's own failure, a Cancel and a refused write store nothing.
TEST(KeywordImporter, AFeedStoresWhatTheWebsiteLacksOnceInOrderOrNothing) {
    auto db = dbtest::EmptyRankDB();
    const qint64 site = db->AddURL(QStringLiteral("http://www.example.test"));
    ASSERT_GT(db->AddKeywordForURL(QStringLiteral("Red Widgets"), site), 0);
    ASSERT_GT(db->AddKeywordForURL(QStringLiteral("apple"), site), 0);
    // The explicit length keeps the NUL in the text: 3 letters, the NUL and 6 letters make 10.
    // Built from the literal alone, the string would end at "nul".
    const std::string nul("nul\0inside", 10);
    // Of these 11 texts 4 are stored. "Red Widgets" and "apple" are already there, the empty text
    // and the one of two NULs have nothing left to store, "nulinside" repeats the text before it
    // once its NUL is gone, and two "zebra" are repeats. "red widgets" and "Zebra" count as new,
    // since exact letters decide.
    const std::vector<std::string> small{"red widgets", "Red Widgets", "zebra", "zebra", "",     std::string(2, '\0'),
                                         nul,           "nulinside",   "apple", "Zebra", "zebra"};
    // Past two parts of the move, the first part's keywords given again at the end.
    const qint64 big = 2 * KeywordImporter::kMovePart + 1;
    std::vector<std::string> many;
    for (qint64 i = 0; i < big; ++i) {
        many.push_back("fed keyword " + std::to_string(i));
    }
    // These 1000 repeats, numbered 0, 7, 14 and so on up to 6993, arrive after all the new
    // keywords. The import must report them as given but not as added.
    for (qint64 i = 0; i < 1000; ++i) {
        many.push_back("fed keyword " + std::to_string(i * 7));
    }
    enum class Then { Nothing, FeedFails, Cancel, Refused };
    struct Case {
        const char* name;
        const std::vector<std::string>* keywords;
        Then then;
        KeywordImporter::Outcome::Kind kind;
        qint64 added;
        QString stored; // the website's keywords after the first two, in id order; "*" for many
        int messages;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> had{"apple", "Red Widgets", "apple"};
    const Case cases[] = {
        {"small", &small, Then::Nothing, KeywordImporter::Outcome::Stored, 4,
         QStringLiteral("red widgets|zebra|nulinside|Zebra"), 0},
        {"nothing given", &none, Then::Nothing, KeywordImporter::Outcome::Stored, 0, QString(), 0},
        {"only what the website has", &had, Then::Nothing, KeywordImporter::Outcome::Stored, 0, QString(), 0},
        {"the feed fails", &many, Then::FeedFails, KeywordImporter::Outcome::Unfed, 0, QString(), 0},
        {"Cancel while staging", &many, Then::Cancel, KeywordImporter::Outcome::Cancelled, 0, QString(), 0},
        {"a keyword the file refuses", &many, Then::Refused, KeywordImporter::Outcome::Failed, 0, QString(), 1},
        // Last: the failures before it found none of its keywords stored.
        {"many", &many, Then::Nothing, KeywordImporter::Outcome::Stored, big, QStringLiteral("*"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger exists for this case only. All cases share one database, and the last one
        // has to store the same keyword 70000.
        if (c.then == Then::Refused) {
            ASSERT_TRUE(db->SQLExecute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON keywords WHEN "
                                                      "new.keyword='fed keyword 70000' BEGIN "
                                                      "SELECT RAISE(ABORT,'refused'); END")));
            ASSERT_TRUE(db->CommitDB());
        }
        const QString before = StoredKeywords(*db, site);
        Dialogs::ClearMessageLog();
        bool onWorker = true;
        const std::thread::id caller = std::this_thread::get_id();
        // The feed is called on the worker's thread and reaches the test's variables by reference.
        // They must outlive it, also for the second Store at the end of the loop, which uses the
        // same feed.
        const KeywordImporter::Feed feed = [&](const KeywordImporter::Take& take, const std::atomic<bool>&) {
            onWorker = onWorker && std::this_thread::get_id() != caller;
            for (size_t i = 0; i < c.keywords->size(); ++i) {
                // It gives up just before the last keyword, when nearly everything has been taken.
                // False means that the source failed, and the import then ends as Unfed without a
                // message.
                if (c.then == Then::FeedFails && i == c.keywords->size() - 1) {
                    return false;
                }
                // A false from take means that no more keywords are wanted, as after a cancel. The
                // feed itself has not failed, so it returns true, and the outcome is Cancelled
                // instead of Unfed.
                if (!take((*c.keywords)[i])) {
                    return true;
                }
            }
            return true;
        };
        QStringList told; // step, done and total as the caller heard them, repeats left out
        const KeywordImporter::Outcome outcome = KeywordImporter(*db).Store(
            feed, site,
            [&](KeywordImporter::Step step, qint64 done, qint64 total) {
                // Reports are reduced to their shape, because the exact counts depend on the part
                // sizes. With 4 keywords to store, 0 of 4 becomes "stored some/n" and 4 of 4
                // "stored all/n"; a negative total becomes "?".
                const QString line = QStringLiteral("%1 %2/%3")
                                         .arg(step == KeywordImporter::Step::Staging ? "staged" : "stored")
                                         .arg(done == total ? QStringLiteral("all") : QStringLiteral("some"))
                                         .arg(total < 0 ? QStringLiteral("?") : QStringLiteral("n"));
                if (told.isEmpty() || told.last() != line) {
                    told << line;
                }
                return !(c.then == Then::Cancel && done >= KeywordImporter::kStagePart);
            },
            [] { return true; });
        EXPECT_TRUE(onWorker) << "fed on the worker's thread";
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.added, c.added);
        EXPECT_EQ(dbtest::Messages(), c.messages);
        if (c.then == Then::Refused) {
            EXPECT_EQ(db->LastErrorCode, SQLITE_CONSTRAINT);
            ASSERT_TRUE(db->SQLExecute(QStringLiteral("DROP TRIGGER refuse")));
            ASSERT_TRUE(db->CommitDB());
        }
        // Storing nothing looks the same from outside whether the import failed or had nothing new
        // to add: no first id and unchanged rows.
        if (c.kind != KeywordImporter::Outcome::Stored || c.added == 0) {
            EXPECT_EQ(outcome.first, -1);
            EXPECT_EQ(StoredKeywords(*db, site), before) << "the keywords are as they were";
            if (c.then == Then::Cancel) {
                EXPECT_EQ(told.last(), QStringLiteral("staged some/?")) << "stopped at the Cancel";
            }
            continue;
        }
        // Given counts each keyword the feed handed over, repeats and empty texts included: 11 for
        // the small case, of which 4 were added.
        EXPECT_EQ(outcome.given, qint64(c.keywords->size()));
        QStringList steps{"staged all/n", "stored some/n", "stored all/n"};
        if (qsizetype(c.keywords->size()) >= KeywordImporter::kStagePart) {
            steps.prepend(QStringLiteral("staged some/?")); // the total not known yet
        }
        EXPECT_EQ(told, steps) << qPrintable(told.join(QLatin1Char(',')));
        // With 4 keywords added from id 3 on, the query below must give "4|3|6|4": distinct ids
        // whose count fills the range from lowest to highest leave no gap, and the last number
        // shows that no text was stored twice.
        EXPECT_EQ(outcome.first, before.section(QLatin1Char('|'), 2, 2).toLongLong() + 1);
        // Every id from the first on, one after another, in the order given.
        EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile,
                                  QStringLiteral("SELECT count(*)||'|'||min(id)||'|'||max(id)||'|'||count(DISTINCT "
                                                 "keyword) FROM keywords WHERE urlid=%1 AND id>=%2")
                                      .arg(site)
                                      .arg(outcome.first)),
                  QStringLiteral("%1|%2|%3|%1").arg(c.added).arg(outcome.first).arg(outcome.first + c.added - 1));
        const QString stored = dbtest::Sqlite3(
            db->DataBaseFile, QStringLiteral("SELECT group_concat(keyword,'|') FROM (SELECT keyword FROM keywords "
                                             "WHERE urlid=%1 AND id>=%2 ORDER BY id)")
                                  .arg(site)
                                  .arg(outcome.first));
        if (c.stored == QLatin1String("*")) {
            QStringList expected;
            for (qint64 i = 0; i < big; ++i) {
                expected << QStringLiteral("fed keyword %1").arg(i);
            }
            // The texts are compared inside EXPECT_TRUE, so a mismatch does not print two strings
            // of many thousand keywords.
            EXPECT_TRUE(stored == expected.join(QLatin1Char('|'))) << "the first of repeats, in the order given";
        } else {
            EXPECT_EQ(stored, c.stored);
        }
        // Fed again, nothing more is stored.
        const KeywordImporter::Outcome again = KeywordImporter(*db).Store(feed, site);
        EXPECT_EQ(again.kind, KeywordImporter::Outcome::Stored);
        // Everything the feed offers is now among the website's keywords, so a second run adds
        // none, while given still counts the whole feed.
        EXPECT_EQ(again.added, 0);
        EXPECT_EQ(again.given, qint64(c.keywords->size()));
    }
}

TEST(KeywordImporter, OtherWritersWaitForTheMoveWithoutFreezingTheEventLoop) {
    auto db = dbtest::EmptyRankDB();
    const qint64 site = db->AddURL(QStringLiteral("http://www.example.test"));
    const int count = 400000;
    KeywordStore keywords;
    for (const QString& k : NumberedKeywords(count, QStringLiteral("a keyword of a long import, number %1"))) {
        keywords.Add(k);
    }
    std::vector<quint32> all(static_cast<size_t>(count));
    // The indexes 0 to count - 1 select the whole store in its own order.
    std::iota(all.begin(), all.end(), 0u);
    std::optional<KeywordImporter::Outcome> outcome;
    qint64 late = 0;
    bool askedWhileMoving = false;
    Thread writer;
    writer.OnRun = [&] {
        // A rank check's write, asked for while the import moves.
        askedWhileMoving = !outcome.has_value();
        late = db->AddURL(QStringLiteral("http://www.late.test"));
    };
    Thread import;
    import.StackSize = 1024 * 1024;
    import.OnRun = [&] {
        outcome = KeywordImporter(*db).Store(keywords, all, site, [&](KeywordImporter::Step step, qint64 done, qint64) {
            // A report with done at 0 announces the move before its first part. Starting the
            // writer here makes its request fall into the move and not into the staging before it.
            if (step == KeywordImporter::Step::Storing && done == 0) {
                writer.Start();
}
return true;
} // namespace
);
}
;
Dialogs::ClearMessageLog();
// The measurement begins before the import thread starts, so a stall at its very beginning is
// counted as well.
qvtest::EventLoopGaps gaps;
import.Start();
// Waiting for both threads cannot end too early: the writer is started from within the import's
// run, so the import is still running until that has happened. The results the threads wrote are
// read only after both have finished.
ASSERT_TRUE(qvtest::WaitUntil([&] { return !import.IsRunning() && !writer.IsRunning(); }, 120000));
// The optional is tested first, because it stays empty if the import never returned an outcome;
// the assertion stops the test there.
ASSERT_TRUE(outcome && outcome->Ok());
EXPECT_TRUE(askedWhileMoving);
EXPECT_GT(late, 0) << "its write waited for the move and was stored";
EXPECT_EQ(dbtest::Messages(), 0);
EXPECT_LE(gaps.Longest(), qvtest::kTurningLoopMs) << "the event loop ran throughout";
EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(site)),
          QString::number(count));
// Two websites: the one the import belongs to, and the one the waiting writer added.
EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("SELECT count(*) FROM urls")), QStringLiteral("2"));
}

// An import refused by a full disk is undone, and its log gives the disk its
// space back before Store returns (and so before its progress window
// closes): on a disk of its own, which tells its free space to every program
// as a full disk does. The next small change of the session is then stored,
// and the log stays under its bound.
TEST(KeywordImporter, AnImportRefusedByAFullDiskGivesTheDiskItsSpaceBack) {
    // The disk has 160 MiB; the shift is done in 64 bits. It is declared before the database and
    // so is destroyed after it, which closes the files before their disk goes away.
    qvtest::SmallDisk disk(dbtest::PathOf(QStringLiteral("small")), qint64(160) << 20);
    ASSERT_TRUE(disk.Mounted());
    auto db = dbtest::OpenRankDB(QStringLiteral("Ostrelle"), QStringLiteral("2.2"), disk.Folder());
    // The database starts without keywords or websites of its own, so the counts below come from
    // this test alone.
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("DELETE FROM keywords")));
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("DELETE FROM urls")));
    const qint64 site = db->AddURL(QStringLiteral("http://www.example.test"));
    ASSERT_GT(db->AddKeywordForURL(QStringLiteral("already there"), site), 0);
    ASSERT_TRUE(db->CommitDB());
    const QString wal = db->DataBaseFile + QStringLiteral("-wal");
    ASSERT_TRUE(qvtest::WaitUntil([&] {
        // This checkpoint copies the log into the database file and cuts the log to zero bytes.
        // Another connection can keep it from finishing, so it is repeated until the file is seen
        // to be empty.
        db->SQLExecute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return QFileInfo(wal).size() == 0;
    }));
    const QString before = StoredKeywords(*db, site);
    // Far more than the room left: the keywords' rows and their index.
    const QStringList keywords =
        NumberedKeywords(300000, QStringLiteral("a keyword of an import too large, number %1"));
    // The disk is filled only after the log was emptied. The free space noted next thus includes
    // no leftover log, and log space kept by the import would show up as a loss.
    ASSERT_TRUE(disk.FillLeaving(qvtest::SmallDisk::kLeftWhenFull));
    const qint64 freeBefore = disk.FreeBytes();
    Dialogs::ClearMessageLog();

    const KeywordImporter::Outcome outcome = KeywordImporter(*db).Store(keywords, site);
    EXPECT_EQ(outcome.kind, KeywordImporter::Outcome::Failed);
    // This has to stop the test on a mismatch, since the next line takes the first message and an
    // empty log has none.
    ASSERT_EQ(dbtest::Messages(), 1);
    EXPECT_EQ(Dialogs::MessageLog().first().message, cDBStrings::kWriteFailed());
    // SQLite's extended codes carry the primary code in their lowest 8 bits; 778, for example, is
    // 3 * 256 + 10 and belongs to primary code 10. The mask accepts each variant of the full-disk
    // error.
    EXPECT_EQ(db->LastErrorCode & 0xff, SQLITE_FULL);
    EXPECT_EQ(StoredKeywords(*db, site), before) << "nothing stored";
    EXPECT_LE(QFileInfo(wal).size(), SQLiteCheckpoints::kWalSizeLimit);
    // The free space may fall short of the earlier figure by a fixed allowance only, which is far
    // stricter than asking whether the import failed cleanly.
    EXPECT_GE(disk.FreeBytes(), freeBefore - qvtest::SmallDisk::kLogIndexGrowth) << "the disk has the log's space back";

    // The next small change, on the still nearly full disk.
    Dialogs::ClearMessageLog();
    // A small write must succeed on the same connection and the same crowded disk, without a
    // message, which it could not if the refused import still held the file.
    EXPECT_GT(db->AddKeywordForURL(QStringLiteral("after the refusal"), site), 0);
    EXPECT_TRUE(db->CommitDB());
    EXPECT_EQ(dbtest::Messages(), 0);
    EXPECT_LE(QFileInfo(wal).size(), SQLiteCheckpoints::kWalSizeLimit);
    EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("SELECT count(*) FROM keywords WHERE keyword='after the "
                                                               "refusal'")),
              QStringLiteral("1"));
    // SQLite answers with the single word "ok" when it finds no damage, so the refused import left
    // the tables and indexes consistent.
    EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

} // namespace
