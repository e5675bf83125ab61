// The rank database keeps each website's keyword count between the websites
// list's repaints. Whatever changes the keywords (this connection, pending or
// undone, the importer's connection, another connection, another process), the
// count read next is the one a fresh count gives; while nothing changes, each
// website is counted once.

#include "DbTestSupport.h"
#include "QueryPlans.h"
#include "db/KeywordImporter.h"

#include <functional>

namespace {

// The trace is asked for runs of this wording, so it has to stay the same as the query RankDB
// sends. FreshCount words its own query differently.
const QString kCountStatement = QStringLiteral("SELECT Count(id) FROM keywords WHERE urlid=?");

// The third site is the id after the second website's. MakeSites gives it no keywords, so it
// stands for a count of zero that has to be kept, and renewed, like the others.
struct CountedSites {
    std::unique_ptr<RankDB> db;
    qint64 one = 0;
    qint64 two = 0;
    QList<qint64> Sites() const { return {one, two, two + 1}; }
};

// Two websites with a few keywords each, in a file of its own.
CountedSites MakeSites(const QString& name) {
    // Emptying the table first makes the starting counts certain: 40 for the first website, 7 for
    // the second, 0 for the third id.
    CountedSites s;
    s.db = dbtest::OpenRankDB(name);
    RankDB& db = *s.db;
    EXPECT_TRUE(db.SQLExecute(QStringLiteral("DELETE FROM keywords")));
    s.one = db.AddURL(QStringLiteral("http://one.example/"));
    s.two = db.AddURL(QStringLiteral("http://two.example/"));
    for (int i = 0; i < 40; ++i) {
        EXPECT_GT(db.AddKeywordForURL(QStringLiteral("first %1").arg(i), s.one), 0);
    }
    for (int i = 0; i < 7; ++i) {
        EXPECT_GT(db.AddKeywordForURL(QStringLiteral("second %1").arg(i), s.two), 0);
    }
    // Committed so that other connections and the sqlite3 tool see these rows, and so that no open
    // write transaction keeps them from writing.
    EXPECT_TRUE(db.CommitDB());
    return s;
}

// A count of the connection's own, read afresh (it sees what is pending).
qint64 FreshCount(RankDB& db, qint64 urlId) {
    std::unique_ptr<RecordSet> rs =
        db.SQLSelect(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=? AND 1"), {urlId});
    // Fields are numbered from 1. A failed query gives -1, which cannot be mistaken for a real
    // count.
    return rs ? rs->IdxField(1).Int64Value() : -1;
}

// The sqlite3 tool writing the file, as another process.
void Sqlite3Writes(const QString& file, const QString& sql) {
    // SQLite lets one writer in at a time, so callers must have nothing pending on their own
    // connection; otherwise the tool could not write and its exit code would not be 0.
    QByteArray err;
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")), {file, sql}, nullptr, &err), 0)
        << err.constData();
}

// Each case starts from counts already kept, makes one change and compares again. Without that
// first round there would be nothing stale to catch, as a first request has to count anyway.
TEST(KeywordCounts, TheCountReadNextIsAFreshCountWhateverChangedTheKeywords) {
    struct Case {
        const char* name;
        std::function<void(CountedSites&)> change;
        // Writes of this connection are left pending (the file itself is as before).
        bool pending = false;
    };
    const Case cases[] = {
        {"keywords imported (the importer's own connection)",
         [](CountedSites& s) {
             QStringList keywords;
             // Five more than three full parts, so the import covers several staged parts and an
             // incomplete last one.
             for (int i = 0; i < 3 * int(KeywordImporter::kStagePart) + 5; ++i) {
                 keywords << QStringLiteral("imported %1").arg(i);
             }
             EXPECT_TRUE(KeywordImporter(*s.db).Store(keywords, s.two).Ok());
         }},
        {"an import cancelled while staging",
         [](CountedSites& s) {
             QStringList keywords;
             for (int i = 0; i < 3 * int(KeywordImporter::kStagePart); ++i) {
                 keywords << QStringLiteral("cancelled %1").arg(i);
             }
             // The progress callback answers false at its first call, which cancels the import.
             // Whatever staging did to the file by then, the kept counts have to match a fresh
             // one.
             const auto outcome =
                 KeywordImporter(*s.db).Store(keywords, s.two, [](auto, qint64, qint64) { return false; });
             EXPECT_EQ(outcome.kind, KeywordImporter::Outcome::Cancelled);
         }},
        {"a keyword added",
         [](CountedSites& s) { EXPECT_GT(s.db->AddKeywordForURL(QStringLiteral("new"), s.one), 0); }},
        {"a keyword deleted",
         [](CountedSites& s) {
             QStringList k;
             QList<qint64> ids;
             s.db->GetkeywordsForURL(s.two, k, ids);
             EXPECT_TRUE(s.db->DeleteKeywordForURL(ids.value(3), s.two));
         }},
        {"a website deleted with its keywords", [](CountedSites& s) { EXPECT_TRUE(s.db->DeleteURL(s.one)); }},
        {"keywords moved to the other website",
         [](CountedSites& s) {
             // Moves 11 keywords, "first 1" and "first 10" to "first 19": the counts go from 40
             // and 7 to 29 and 18 while the total stays 47. A check on the size of the table would
             // miss it.
             EXPECT_TRUE(s.db->SQLExecute(
                 QStringLiteral("UPDATE keywords SET urlid=? WHERE urlid=? AND keyword LIKE 'first 1%'"),
                 {s.two, s.one}));
             EXPECT_TRUE(s.db->CommitDB());
         }},
        {"keywords added for a website not counted yet",
         [](CountedSites& s) { EXPECT_GT(s.db->AddKeywordForURL(QStringLiteral("third"), s.two + 1), 0); }},
        {"an added keyword undone, counted while it was pending",
         [](CountedSites& s) {
             cDB::Operation op(*s.db);
             EXPECT_TRUE(
                 s.db->SQLExecute(QStringLiteral("INSERT INTO keywords (urlid,keyword) VALUES(?,'undone')"), {s.one}));
             // The pending keyword has to be counted, 40 + 1, and that 41 may now be kept. Undoing
             // the operation brings the count back to 40, so a count taken while changes are
             // pending must not outlive them.
             EXPECT_EQ(s.db->GetKeywordsCountForURL(s.one), 41);
             op.Finish(false);
         }},
        {"deleted keywords rolled back, counted while pending",
         [](CountedSites& s) {
             EXPECT_TRUE(s.db->SQLExecute(QStringLiteral("DELETE FROM keywords WHERE urlid=?"), {s.one}));
             // The same trap with a plain rollback: a kept 0 would hide the 40 keywords that come
             // back.
             EXPECT_EQ(s.db->GetKeywordsCountForURL(s.one), 0);
             s.db->RollBackDB();
         }},
        {"keywords added and still pending",
         [](CountedSites& s) {
             // Left uncommitted on purpose: this connection counts 8 while the file still holds 7,
             // which is why the case is marked pending and not compared with the sqlite3 tool.
             EXPECT_TRUE(
                 s.db->SQLExecute(QStringLiteral("INSERT INTO keywords (urlid,keyword) VALUES(?,'pending')"), {s.two}));
         },
         true},
        {"a second connection of the program adding and deleting",
         [](CountedSites& s) {
             RankDB other;
             other.NewDB(s.db->DataBaseFile);
             EXPECT_GT(other.AddKeywordForURL(QStringLiteral("from the other connection"), s.two), 0);
             EXPECT_TRUE(other.SQLExecute(QStringLiteral("DELETE FROM keywords WHERE urlid=? AND keyword LIKE "
                                                         "'first 2%'"),
                                          {s.one}));
             // Until this commit the other connection's changes are invisible to the first one;
             // after it the counts are 29 and 8.
             EXPECT_TRUE(other.CommitDB());
         }},
        {"another process adding (the sqlite3 tool)",
         [](CountedSites& s) {
             Sqlite3Writes(
                 s.db->DataBaseFile,
                 QStringLiteral("INSERT INTO keywords (urlid,keyword) VALUES (%1,'cli a'),(%1,'cli b')").arg(s.one));
         }},
        {"another process deleting every keyword (the sqlite3 tool)",
         [](CountedSites& s) { Sqlite3Writes(s.db->DataBaseFile, QStringLiteral("DELETE FROM keywords")); }},
        {"another process deleting as many as it adds",
         [](CountedSites& s) {
             // One goes and one comes in a single transaction, so the total stays 47 while the
             // websites change to 39 and 8. The change has to be noticed from the file, not from
             // the number of rows.
             Sqlite3Writes(s.db->DataBaseFile,
                           QStringLiteral("BEGIN; DELETE FROM keywords WHERE urlid=%1 AND keyword='first 5';"
                                          "INSERT INTO keywords (urlid,keyword) VALUES (%2,'moved by hand'); COMMIT;")
                               .arg(s.one)
                               .arg(s.two));
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountedSites s = MakeSites(QStringLiteral("Counts%1").arg(++n));
        RankDB& db = *s.db;
        // Counted and kept before the change.
        for (qint64 site : s.Sites()) {
            EXPECT_EQ(db.GetKeywordsCountForURL(site), FreshCount(db, site));
        }
        c.change(s);
        for (qint64 site : s.Sites()) {
            EXPECT_EQ(db.GetKeywordsCountForURL(site), FreshCount(db, site)) << "website " << site;
            // And again: what was kept now holds as well.
            EXPECT_EQ(db.GetKeywordsCountForURL(site), FreshCount(db, site)) << "website " << site;
        }
        if (!c.pending) {
            // The file as another process reads it agrees.
            for (qint64 site : s.Sites()) {
                EXPECT_EQ(db.GetKeywordsCountForURL(site),
                          dbtest::Sqlite3(db.DataBaseFile,
                                          QStringLiteral("SELECT Count(id) FROM keywords WHERE urlid=%1").arg(site))
                              .toLongLong());
            }
        }
        // Ends what the pending case left open; where everything was committed there is nothing to
        // undo.
        db.RollBackDB();
        EXPECT_EQ(dbtest::Messages(), 0);
    }
}

// The websites list asks for each website's count at every repaint: while
// nothing changes each website is counted once, and after a change once more.
TEST(KeywordCounts, EachWebsiteIsCountedOnceWhileNothingChanges) {
    CountedSites s = MakeSites(QStringLiteral("CountedOnce"));
    RankDB& db = *s.db;
    // Attached after the websites are made, so the trace starts at zero runs of the count.
    qvtest::StatementTrace trace(db.LinksDb->Handle());
    // The answers are dropped, as just the number of statements run matters here.
    auto repaints = [&](int times) {
        for (int i = 0; i < times; ++i) {
            for (qint64 site : s.Sites()) {
                db.GetKeywordsCountForURL(site);
            }
        }
    };
    repaints(50);
    // 150 requests, but one count for each of the three ids.
    EXPECT_EQ(trace.Runs(kCountStatement), 3);
    Sqlite3Writes(db.DataBaseFile, QStringLiteral("INSERT INTO keywords (urlid,keyword) VALUES (%1,'x')").arg(s.one));
    repaints(50);
    // The tool added a keyword to one website, yet all three are counted again: a change makes
    // every kept count doubtful, not just that of the website concerned.
    EXPECT_EQ(trace.Runs(kCountStatement), 6);
    EXPECT_GT(db.AddKeywordForURL(QStringLiteral("y"), s.two), 0);
    repaints(50);
    EXPECT_EQ(trace.Runs(kCountStatement), 9);
    EXPECT_EQ(db.GetKeywordsCountForURL(s.one), 41);
    EXPECT_EQ(db.GetKeywordsCountForURL(s.two), 8);
    // A count in parts (after an import) is kept in the same way: the next
    // repaint reads it.
    EXPECT_TRUE(db.SQLExecute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE "
                                             "i<250000) INSERT INTO keywords (urlid,keyword) SELECT ?, 'many '||i "
                                             "FROM k"),
                              {s.two}));
    EXPECT_TRUE(db.CommitDB());
    int pauses = 0;
    // The 8 keywords so far and the 250000 just added. The number is large so that the count needs
    // several parts and the callback runs between them.
    EXPECT_EQ(db.RecountKeywordsForURL(s.two, [&] { ++pauses; }), 250008);
    EXPECT_GE(pauses, 2) << "counted in parts, with pauses between them";
    // Taken after the recount, so the next check does not depend on which statements the recount
    // itself used.
    const int before = trace.Runs(kCountStatement);
    repaints(10);
    EXPECT_EQ(trace.Runs(kCountStatement), before + 2) << "the two other websites only";
    EXPECT_EQ(db.GetKeywordsCountForURL(s.two), 250008);
    EXPECT_EQ(dbtest::Messages(), 0);
}

// A count in parts whose pauses let the file change adds up parts of
// different states: it is not kept, and what it answers is what the file holds
// when it ends.
TEST(KeywordCounts, ACountInPartsThatTheFileChangedUnderIsNotKept) {
    struct Case {
        const char* name;
        std::function<void(CountedSites&)> change;
    };
    const Case cases[] = {
        {"this connection deletes keywords counted already",
         [](CountedSites& s) {
             // Not committed, so it also covers the rollback at the end: the 7 keywords leave the
             // count and later come back.
             EXPECT_TRUE(s.db->SQLExecute(
                 QStringLiteral("DELETE FROM keywords WHERE urlid=? AND keyword LIKE 'second%'"), {s.two}));
         }},
        {"another process deletes",
         [](CountedSites& s) {
             // Removes the numbers from 1 to 250000 that begin with 1, which is 111111 of them, so
             // a sum of mixed parts would be far off.
             Sqlite3Writes(s.db->DataBaseFile,
                           QStringLiteral("DELETE FROM keywords WHERE urlid=%1 AND keyword LIKE 'many 1%'").arg(s.two));
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountedSites s = MakeSites(QStringLiteral("Parts%1").arg(++n));
        RankDB& db = *s.db;
        EXPECT_TRUE(db.SQLExecute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE "
                                                 "i<250000) INSERT INTO keywords (urlid,keyword) SELECT ?, 'many '||i "
                                                 "FROM k"),
                                  {s.two}));
        EXPECT_TRUE(db.CommitDB());
        bool changed = false;
        const int counted = db.RecountKeywordsForURL(s.two, [&] {
            // The callback runs at each pause, but the change is made in the first one alone, so
            // the file is steady again afterwards and the count can come to an end.
            if (!changed) {
                changed = true;
                c.change(s);
            }
        });
        // Without a pause the change would not have happened, and the checks below would pass
        // without proving anything.
        ASSERT_TRUE(changed);
        EXPECT_EQ(counted, FreshCount(db, s.two));
        EXPECT_EQ(db.GetKeywordsCountForURL(s.two), FreshCount(db, s.two));
        db.RollBackDB();
        // In the first case the rollback restores the deleted keywords, so the count goes from
        // 250000 back to 250007, and a number kept before it would be wrong.
        EXPECT_EQ(db.GetKeywordsCountForURL(s.two), FreshCount(db, s.two));
    }
}

} // namespace
