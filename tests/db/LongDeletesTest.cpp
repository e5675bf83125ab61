// The rank database's long deletes: each kind deletes exactly its rows, in
// parts, all in one transaction; a full disk or a stop leaves the file as it
// was; committed or refused, the log gives the disk its space back; the end of
// the session stops a delete and waits for its connection; the deletes of a website and a check date run on a worker
// while a cooperative thread waits, the event loop and other writers keep their turn, and the kept keyword counts
// follow. Fixtures are written and counted by the sqlite3 tool.

#include "DbTestSupport.h"
#include "FileSizeLimit.h"
#include "OrphanRows.h"
#include "SmallDisk.h"

#include "db/DatabaseOptimizer.h"
#include "db/DatabaseWorker.h"
#include "db/LongDeletes.h"
#include "runtime/SQLiteCheckpoints.h"
#include "runtime/Thread.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <thread>

namespace {

using Kind = LongDeletes::Request::Kind;

constexpr const char* kFirstDate = "2024-02-01 09:00:00";
constexpr const char* kSecondDate = "2024-03-01 09:00:00";
// The rows of each table, as "urls/keywords/checks".
constexpr const char* kRowCounts = "SELECT (SELECT count(*) FROM urls)||'/'||(SELECT count(*) FROM keywords)||'/'||"
                                   "(SELECT count(*) FROM checks)";

// Two websites: A with 30,000 keywords and 60,000 results over two check
// dates (ranks 1 to 50, its own address at rank 7), B with 10 keywords and
// 5,000 results on the same dates. More than a part of each table goes.
struct Sites {
    std::unique_ptr<RankDB> db;
    qint64 a = 0, b = 0;
    QString file;
    QString Count(const QString& where) const {
        return qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM ") + where);
    }
};

Sites MakeDeleteSites(const QString& name, const QString& folder = dbtest::Folder()) {
    Sites s;
    s.db = dbtest::OpenRankDB(name, QStringLiteral("2.2"), folder);
    EXPECT_TRUE(s.db->SQLExecute(QStringLiteral("DELETE FROM keywords")));
    EXPECT_TRUE(s.db->SQLExecute(QStringLiteral("DELETE FROM urls")));
    s.a = s.db->AddURL(QStringLiteral("http://a.example/"));
    s.b = s.db->AddURL(QStringLiteral("http://b.example/"));
    EXPECT_TRUE(s.db->CommitDB());
    s.file = s.db->DataBaseFile;
    QString fill =
        QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<29999) "
                       "INSERT INTO keywords (urlId, keyword) SELECT $A, 'keyword '||i FROM k;"
                       "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<9) "
                       "INSERT INTO keywords (urlId, keyword) SELECT $B, 'other '||i FROM k;"
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<64999) "
                       "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
                       "SELECT 1+(i/50)%600, i%50=6, CASE WHEN i%13=0 THEN $B ELSE $A END, 1, 1+i%50, 'Title '||i, "
                       "'http://r'||(i%50)||'.example/', CASE WHEN i%2=0 THEN '$D1' ELSE '$D2' END FROM n;");
    fill.replace(QLatin1String("$A"), QString::number(s.a))
        .replace(QLatin1String("$B"), QString::number(s.b))
        .replace(QLatin1String("$D1"), QLatin1String(kFirstDate))
        .replace(QLatin1String("$D2"), QLatin1String(kSecondDate));
    qvtest::SqliteQuery(s.file, fill);
    return s;
}

// What a delete was told: (done, total) pairs in order.
struct Told {
    QList<std::pair<qint64, qint64>> steps;
    LongDeletes::Progress Listener() {
        return [this](qint64 done, qint64 total) { steps.append({done, total}); };
    }
    bool Rising() const {
        for (qsizetype i = 1; i < steps.size(); ++i) {
            if (steps[i].first < steps[i - 1].first || steps[i].second != steps[0].second) {
                return false;
            }
        }
        return true;
    }
};

TEST(LongDeletes, EachKindDeletesExactlyItsRowsInParts) {
    struct Case {
        const char* name;
        Kind kind;
        bool oneWebsite;
        // What must be gone (0 rows) and what must stay as it was.
        QStringList gone;
        QStringList kept;
    };
    const QString d1 = QString::fromLatin1(kFirstDate);
    const QString d2 = QString::fromLatin1(kSecondDate);
    const Case cases[] = {
        {"a website",
         Kind::Website,
         true,
         {"urls WHERE id=A", "keywords WHERE urlId=A", "checks WHERE urlId=A"},
         {"urls WHERE id=B", "keywords WHERE urlId=B", "checks WHERE urlId=B"}},
        {"a check date",
         Kind::CheckDate,
         true,
         {"checks WHERE urlId=A AND dateChecked='" + d1 + "'"},
         {"checks WHERE urlId=A AND dateChecked='" + d2 + "'", "checks WHERE urlId=B", "keywords"}},
        {"one website's results below 10",
         Kind::ResultsBelow,
         true,
         {"checks WHERE urlId=A AND found=0 AND rank>10"},
         {"checks WHERE urlId=A AND (found=1 OR rank<=10)", "checks WHERE urlId=B"}},
        {"every website's results below 10",
         Kind::ResultsBelow,
         false,
         {"checks WHERE found=0 AND rank>10"},
         {"checks WHERE found=1 OR rank<=10", "keywords"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sites s = MakeDeleteSites(QStringLiteral("Sites%1").arg(++n));
        auto where = [&s](QString text) {
            return text.replace(QLatin1String("=A"), QLatin1String("=") + QString::number(s.a))
                .replace(QLatin1String("=B"), QLatin1String("=") + QString::number(s.b));
        };
        QHash<QString, QString> before;
        qint64 going = 0;
        for (const QString& t : c.gone) {
            going += s.Count(where(t)).toLongLong();
        }
        ASSERT_GT(going, LongDeletes::kPart);
        for (const QString& t : c.kept) {
            before[t] = s.Count(where(t));
        }
        // The kept keyword counts, read before the delete.
        EXPECT_EQ(s.db->GetKeywordsCountForURL(s.a), 30000);
        EXPECT_EQ(s.db->GetKeywordsCountForURL(s.b), 10);

        Told told;
        Dialogs::ClearMessageLog();
        if (c.kind == Kind::Website) {
            EXPECT_TRUE(s.db->DeleteURL(s.a, told.Listener()));
        } else if (c.kind == Kind::CheckDate) {
            EXPECT_TRUE(s.db->RemoveAllForDate(d1, s.a, told.Listener()));
        } else {
            // As the optimisation runs it: on a connection of its own.
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(s.file.toUtf8().constData(), &raw), SQLITE_OK);
            sqlite3_busy_timeout(raw, 3000);
            LongDeletes::Request r;
            r.kind = Kind::ResultsBelow;
            r.urlId = c.oneWebsite ? s.a : -1;
            r.keep = 10;
            const LongDeletes::Outcome out = LongDeletes::Run(raw, r, told.Listener());
            sqlite3_close(raw);
            EXPECT_TRUE(out.ok) << out.message.toStdString();
            EXPECT_EQ(out.rows, going);
        }
        EXPECT_EQ(dbtest::Messages(), 0);
        for (const QString& t : c.gone) {
            EXPECT_EQ(s.Count(where(t)), QStringLiteral("0")) << t.toStdString();
        }
        for (const QString& t : c.kept) {
            EXPECT_EQ(s.Count(where(t)), before[t]) << t.toStdString();
        }
        EXPECT_EQ(qvtest::SqliteQuery(s.file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        // Told part by part, rising to the whole.
        ASSERT_GE(told.steps.size(), 3);
        EXPECT_TRUE(told.Rising());
        EXPECT_EQ(told.steps.last().first, told.steps.last().second);
        if (c.kind != Kind::ResultsBelow) {
            EXPECT_EQ(told.steps.last().second, going);
        }
        // The counts the websites list shows follow the other connection's commit.
        EXPECT_EQ(s.db->GetKeywordsCountForURL(s.a), c.kind == Kind::Website ? 0 : 30000);
        EXPECT_EQ(s.db->GetKeywordsCountForURL(s.b), 10);
    }
}

// Every table that holds rows under a website goes with it, the record of each
// check ("checkRuns") and a table a later version added included (its name to
// be quoted), so that the website that takes the id starts empty; a check
// date takes its record with it. A refusal of any of them leaves everything.
TEST(LongDeletes, AWebsiteOrACheckLeavesNoRowOfItsOwnInAnyTable) {
    std::unique_ptr<RankDB> db = dbtest::OpenRankDB(QStringLiteral("OwnRows"), QStringLiteral("2.2"));
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("DELETE FROM keywords")));
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("DELETE FROM urls")));
    const qint64 a = db->AddURL(QStringLiteral("http://a.example/"));
    const qint64 b = db->AddURL(QStringLiteral("http://b.example/"));
    const qint64 ka = db->AddKeywordForURL(QStringLiteral("red shoes"), a);
    const qint64 kb = db->AddKeywordForURL(QStringLiteral("red shoes"), b);
    Date first, second;
    ASSERT_TRUE(Date::ParseSQL(QString::fromLatin1(kFirstDate), first));
    ASSERT_TRUE(Date::ParseSQL(QString::fromLatin1(kSecondDate), second));
    for (const Date& d : {first, second}) {
        ASSERT_TRUE(db->BeginCheckRun({{a, 2}, {b, 2}}, d));
        for (const auto& [site, keyword] : {std::pair{a, ka}, std::pair{b, kb}}) {
            ASSERT_TRUE(db->AddSearchResult(QueryIds(keyword, site, 1), QStringLiteral("http://r.example/"),
                                            QStringLiteral("R"), 1, d, false, 0, QString()));
        }
    }
    ASSERT_TRUE(db->CommitDB());
    const QString file = db->DataBaseFile;
    qvtest::SqliteQuery(file, QStringLiteral("CREATE TABLE \"site notes\" (urlid INTEGER, note TEXT);"
                                             "INSERT INTO \"site notes\" VALUES (%1,'a'),(%2,'b');")
                                  .arg(a)
                                  .arg(b));
    auto rows = [&](const QString& table, qint64 site) {
        return qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM %1 WHERE urlId=%2").arg(table).arg(site));
    };
    const QString notes = QStringLiteral("\"site notes\"");

    // A refused delete of the record leaves the website whole.
    qvtest::SqliteQuery(file, QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON checkRuns "
                                             "BEGIN SELECT RAISE(ABORT,'refused'); END;"));
    Dialogs::ClearMessageLog();
    EXPECT_FALSE(db->DeleteURL(b, {}));
    EXPECT_EQ(dbtest::Messages(), 1);
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT url FROM urls WHERE id=%1").arg(b)),
              QStringLiteral("http://b.example/"));
    for (const QString& table : {QStringLiteral("keywords"), QStringLiteral("checkRuns"), notes}) {
        EXPECT_NE(rows(table, b), QStringLiteral("0")) << table.toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("checks"), b), QStringLiteral("2"));
    qvtest::SqliteQuery(file, QStringLiteral("DROP TRIGGER refuse;"));

    // A check date: its rows and its record; the other date's and website's stay.
    Told told;
    ASSERT_TRUE(db->RemoveAllForDate(QString::fromLatin1(kFirstDate), a, told.Listener()));
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT urlId||' '||dateChecked FROM checkRuns ORDER BY urlId, "
                                                       "dateChecked")),
              QStringLiteral("%1 %3\n%2 %4\n%2 %3").arg(a).arg(b).arg(kSecondDate).arg(kFirstDate));
    EXPECT_EQ(rows(QStringLiteral("checks"), a), QStringLiteral("1"));
    EXPECT_EQ(rows(notes, a), QStringLiteral("1"));
    ASSERT_FALSE(told.steps.isEmpty());
    EXPECT_EQ(told.steps.last(), std::make_pair(qint64(2), qint64(2)));

    // The newest website: gone from every table, and the next one added takes its id empty.
    ASSERT_TRUE(db->DeleteURL(b, told.Listener()));
    EXPECT_TRUE(qvtest::OrphanRows(file).isEmpty()) << qvtest::OrphanRows(file).join(' ').toStdString();
    const qint64 c = db->AddURL(QStringLiteral("http://c.example/"));
    ASSERT_EQ(c, b);
    ASSERT_TRUE(db->CommitDB());
    EXPECT_TRUE(db->GetCheckRuns(c).isEmpty());
    for (const QString& table :
         {QStringLiteral("keywords"), QStringLiteral("checks"), QStringLiteral("checkRuns"), notes}) {
        EXPECT_EQ(rows(table, c), QStringLiteral("0")) << table.toStdString();
        EXPECT_NE(rows(table, a), QStringLiteral("0")) << table.toStdString();
    }
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

TEST(LongDeletes, AFullDiskARefusalOrAStopLeavesTheFileAsItWas) {
    Sites s = MakeDeleteSites(QStringLiteral("Full"));
    // The log written back, so that every write of the delete lands past the
    // limit below.
    ASSERT_TRUE(qvtest::WaitUntil([&] {
        s.db->SQLExecute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return QFileInfo(s.file + QStringLiteral("-wal")).size() == 0;
    }));
    const QString all = QString::fromLatin1(kRowCounts);
    const QString before = qvtest::SqliteQuery(s.file, all);
    const QString d1 = QString::fromLatin1(kFirstDate);

    struct Case {
        const char* name;
        std::function<bool()> run;
        bool told; // the rank database reported it
    };
    std::atomic<bool> stop{false};
    auto onOwnConnection = [&](int cachePages, const std::atomic<bool>* stopFlag, const std::function<void()>& during) {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(s.file.toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_exec(raw, QStringLiteral("PRAGMA cache_size=%1").arg(cachePages).toUtf8().constData(), nullptr, nullptr,
                     nullptr);
        LongDeletes::Request r;
        r.kind = Kind::ResultsBelow;
        r.keep = 10;
        LongDeletes::Outcome out = LongDeletes::Run(
            raw, r,
            [&](qint64 done, qint64) {
                if (done > 0 && during) {
                    during();
                }
            },
            stopFlag);
        sqlite3_close(raw);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.rows, 0);
        EXPECT_NE(out.code, 0);
        EXPECT_FALSE(out.message.isEmpty());
        return out.ok;
    };
    const Case cases[] = {
        {"a website, the disk full at the commit",
         [&] {
             qvtest::FileSizeLimit full(4096);
             return s.db->DeleteURL(s.a);
         },
         true},
        {"a check date, the disk full at the commit",
         [&] {
             qvtest::FileSizeLimit full(4096);
             return s.db->RemoveAllForDate(d1, s.a);
         },
         true},
        // A small cache writes the changed pages out while the delete runs.
        {"old results, the disk full half-way",
         [&] {
             qvtest::FileSizeLimit full(4096);
             return onOwnConnection(20, nullptr, nullptr);
         },
         false},
        {"old results, stopped half-way", [&] { return onOwnConnection(2000, &stop, [&] { stop = true; }); }, false},
        {"a website whose results a trigger refuses",
         [&] {
             qvtest::SqliteQuery(s.file, QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON checks WHEN "
                                                        "old.id > 50000 BEGIN SELECT RAISE(ABORT, 'kept'); END"));
             const bool ok = s.db->DeleteURL(s.a);
             qvtest::SqliteQuery(s.file, QStringLiteral("DROP TRIGGER refuse"));
             return ok;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::ClearMessageLog();
        EXPECT_FALSE(c.run());
        EXPECT_EQ(qvtest::SqliteQuery(s.file, all), before) << "nothing deleted";
        EXPECT_EQ(qvtest::SqliteQuery(s.file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        if (c.told) {
            ASSERT_EQ(dbtest::Messages(), 1) << "told once";
            EXPECT_NE(s.db->LastErrorCode, 0);
            const Dialogs::MessageRequest& m = Dialogs::MessageLog().first();
            if (QString::fromLatin1(c.name).contains(QLatin1String("disk full"))) {
                EXPECT_EQ(m.message, cDBStrings::kWriteFailed());
                EXPECT_TRUE(cDB::IsWriteFailure(s.db->LastErrorCode)) << s.db->LastErrorCode;
            } else {
                // In plain words: the trigger's text and the statement are SQLite's, for the log.
                EXPECT_FALSE(m.explanation.contains(QStringLiteral("kept"))) << m.explanation.toStdString();
                EXPECT_FALSE(m.explanation.contains(QStringLiteral("DELETE"))) << m.explanation.toStdString();
            }
        }
        stop = false;
    }
    // With room again, it goes.
    EXPECT_TRUE(s.db->DeleteURL(s.a));
    EXPECT_EQ(s.Count(QStringLiteral("checks WHERE urlId=%1").arg(s.a)), QStringLiteral("0"));
}

// The end of the session may set a delete's stop flag just after the delete
// last looked at it, as its next statement starts: no interrupt reaches that
// statement then. The flag alone ends it, held however long by a trigger.
TEST(LongDeletes, AStopSetWhileAStatementRunsEndsItWithoutAnInterrupt) {
    Sites s = MakeDeleteSites(QStringLiteral("Held"));
    ASSERT_TRUE(s.db->CloseDB());
    const QString all = QString::fromLatin1(kRowCounts);
    const QString before = qvtest::SqliteQuery(s.file, all);
    for (const Kind kind : {Kind::Website, Kind::CheckDate, Kind::ResultsBelow}) {
        SCOPED_TRACE(int(kind));
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(s.file.toUtf8().constData(), &raw), SQLITE_OK);
        // held() tells the test that the delete's statement runs; the trigger
        // then never ends by itself.
        std::atomic<bool> running{false};
        sqlite3_create_function(
            raw, "held", 0, SQLITE_UTF8, &running,
            [](sqlite3_context* context, int, sqlite3_value**) {
                static_cast<std::atomic<bool>*>(sqlite3_user_data(context))->store(true);
                sqlite3_result_int(context, 1);
            },
            nullptr, nullptr);
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TEMP TRIGGER hold BEFORE DELETE ON checks BEGIN SELECT held(); "
                               "SELECT count(*) FROM (WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c) "
                               "SELECT i FROM c); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(raw);
        LongDeletes::Request r;
        r.kind = kind;
        r.urlId = s.a;
        r.date = QString::fromLatin1(kFirstDate);
        r.keep = 10;
        std::atomic<bool> stop{false};
        std::atomic<bool> ended{false};
        LongDeletes::Outcome out;
        std::thread deleting([&] {
            out = LongDeletes::Run(raw, r, nullptr, &stop);
            ended = true;
        });
        ASSERT_TRUE(qvtest::WaitUntil([&] { return running.load(); }));
        stop = true;
        const bool stopped = qvtest::WaitUntil([&] { return ended.load(); });
        if (!stopped) {
            sqlite3_interrupt(raw); // lets the test end
        }
        deleting.join();
        EXPECT_TRUE(stopped) << "the statement ran on past the stop";
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.code, SQLITE_INTERRUPT);
        EXPECT_EQ(out.rows, 0);
        EXPECT_TRUE(sqlite3_get_autocommit(raw)) << "the transaction was ended";
        sqlite3_close(raw);
        EXPECT_EQ(qvtest::SqliteQuery(s.file, all), before) << "nothing deleted";
    }
}

TEST(LongDeletes, OtherCooperativeThreadsWriteOnlyAfterTheDelete) {
    Sites s = MakeDeleteSites(QStringLiteral("Turns"));
    QStringList order;
    bool deleted = false, added = false;
    qint64 told = 0;
    Thread deleting;
    deleting.OnRun = [&] {
        deleted = s.db->DeleteURL(s.a, [&](qint64 done, qint64) { told = done; });
        order << QStringLiteral("deleted");
    };
    // Another cooperative thread writes while the worker holds the file: it
    // waits for the delete instead of meeting a locked file.
    Thread writing;
    writing.OnRun = [&] {
        while (told == 0) {
            Thread::Sleep(1);
        }
        added = s.db->AddURL(QStringLiteral("http://late.example/")) > 0;
        order << QStringLiteral("added");
    };
    deleting.Start();
    writing.Start();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !deleting.IsRunning() && !writing.IsRunning(); }));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(added);
    EXPECT_EQ(order, (QStringList{"deleted", "added"}));
    EXPECT_EQ(s.Count(QStringLiteral("checks WHERE urlId=%1").arg(s.a)), QStringLiteral("0"));
    EXPECT_EQ(s.Count(QStringLiteral("urls WHERE url='http://late.example/'")), QStringLiteral("1"));
    EXPECT_EQ(dbtest::Messages(), 0);
}

// The log of a long delete gives the disk its space back before the delete
// returns (and so before its progress window closes), whether the delete was
// committed or a full disk refused it: on a disk of its own, which tells its
// free space to every program as a full disk does. Later writes leave the log
// under its bound as well.
TEST(LongDeletes, TheLogGivesTheDiskItsSpaceBackAfterACommitOrARefusal) {
    const QString all = QString::fromLatin1(kRowCounts);
    struct Case {
        const char* name;
        bool full;
    };
    for (const Case& c : {Case{"committed", false}, Case{"refused by a full disk", true}}) {
        SCOPED_TRACE(c.name);
        qvtest::SmallDisk disk(dbtest::PathOf(QLatin1String(c.full ? "full" : "room")), qint64(160) << 20);
        ASSERT_TRUE(disk.Mounted());
        Sites s = MakeDeleteSites(QStringLiteral("Ostrelle"), disk.Folder());
        const QString wal = s.file + QStringLiteral("-wal");
        ASSERT_TRUE(qvtest::WaitUntil([&] {
            s.db->SQLExecute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            return QFileInfo(wal).size() == 0;
        }));
        const QString before = qvtest::SqliteQuery(s.file, all);
        if (c.full) {
            ASSERT_TRUE(disk.FillLeaving(qvtest::SmallDisk::kLeftWhenFull));
        }
        const qint64 freeBefore = disk.FreeBytes();
        Dialogs::ClearMessageLog();

        EXPECT_EQ(s.db->DeleteURL(s.a), !c.full);
        if (c.full) {
            ASSERT_EQ(dbtest::Messages(), 1);
            EXPECT_EQ(Dialogs::MessageLog().first().message, cDBStrings::kWriteFailed());
            EXPECT_EQ(qvtest::SqliteQuery(s.file, all), before) << "nothing deleted";
        } else {
            EXPECT_EQ(dbtest::Messages(), 0);
            EXPECT_EQ(s.Count(QStringLiteral("checks WHERE urlId=%1").arg(s.a)), QStringLiteral("0"));
        }
        EXPECT_LE(QFileInfo(wal).size(), SQLiteCheckpoints::kWalSizeLimit);
        EXPECT_GE(disk.FreeBytes(), freeBefore - qvtest::SmallDisk::kLogIndexGrowth)
            << "the disk has the log's space back";

        // A later write, on the full disk too, and the log stays under its bound.
        EXPECT_GT(s.db->AddURL(QStringLiteral("http://later.example/")), 0);
        EXPECT_TRUE(s.db->CommitDB());
        EXPECT_LE(QFileInfo(wal).size(), SQLiteCheckpoints::kWalSizeLimit);
        EXPECT_EQ(qvtest::SqliteQuery(s.file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
}

// A reader on another connection that holds an older snapshot as the delete
// ends keeps the log from being cut: the delete still returns (having waited
// only as its connection's busy handler waits), and the checkpoint thread
// cuts the log to nothing once the reader lets go, however long it held it.
TEST(LongDeletes, AReaderHoldingTheLogLetsItBeCutOnceItLetsGo) {
    Sites s = MakeDeleteSites(QStringLiteral("Held"));
    const QString wal = s.file + QStringLiteral("-wal");
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(s.file).constData(), &reader, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    // As the program's own connections do, it waits for a cut in progress.
    sqlite3_busy_timeout(reader, qvtest::kHangMs);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM checks", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_TRUE(s.db->DeleteURL(s.a));
    EXPECT_EQ(dbtest::Messages(), 0);
    EXPECT_GT(QFileInfo(wal).size(), 0) << "the reader's snapshot holds the delete's pages in the log";
    // The checkpoint thread has passed over the held log (and found it held)
    // more than once.
    const int passes = SQLiteCheckpoints::Done(*s.db->LinksDb);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return SQLiteCheckpoints::Done(*s.db->LinksDb) >= passes + 2; }));
    EXPECT_GT(QFileInfo(wal).size(), 0);

    ASSERT_EQ(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(qvtest::WaitUntil([&] { return QFileInfo(wal).size() == 0; })) << QFileInfo(wal).size();
    sqlite3_close_v2(reader);
    EXPECT_EQ(s.Count(QStringLiteral("checks WHERE urlId=%1").arg(s.a)), QStringLiteral("0"));
}

// The end of the session stops a long delete that is still running and waits
// until its worker's connection has closed: the delete is undone and the rank
// database's own connection is the last one left. Both workers that delete in
// parts: a website's delete (a cooperative thread waits for it) and the
// database optimisation (on a thread of its own, as its window runs it). The
// worker is held inside its first statement, until it is stopped, by a
// trigger whose work has no end, so the stop comes while the statement runs
// on any machine.
TEST(LongDeletes, TheEndOfTheSessionStopsADeleteAndWaitsForItsConnection) {
    struct Case {
        const char* name;
        bool optimisation;
    };
    for (const Case& c : {Case{"a website's delete", false}, Case{"the database optimisation", true}}) {
        SCOPED_TRACE(c.name);
        Sites s = MakeDeleteSites(QString::fromLatin1(c.optimisation ? "Optimising" : "Deleting"));
        qvtest::SqliteQuery(
            s.file, QStringLiteral("CREATE TRIGGER hold BEFORE DELETE ON checks BEGIN SELECT count(*) FROM (WITH "
                                   "RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c) SELECT i FROM c); "
                                   "END"));
        const QString all = QString::fromLatin1(kRowCounts);
        const QString before = qvtest::SqliteQuery(s.file, all);
        EXPECT_EQ(DatabaseWorker::OpenConnections(), 0);
        std::atomic<bool> ended{false};
        bool done = false;
        Thread deleting;
        std::thread optimising;
        // The optimisation's connection is open from its check on: it is
        // stopped once it removes.
        std::atomic<bool> removing{!c.optimisation};
        if (c.optimisation) {
            optimising = std::thread([&] {
                const DatabaseOptimizer::Outcome out =
                    DatabaseOptimizer::Run(s.file, 10, s.a, [&](DatabaseOptimizer::Stage stage, qint64, qint64) {
                        removing = removing || stage == DatabaseOptimizer::Stage::Removing;
                    });
                EXPECT_FALSE(out.removed);
                EXPECT_FALSE(out.compacted);
                EXPECT_TRUE(out.error.isEmpty()) << "a stop is nobody's failure";
                ended = true;
            });
        } else {
            deleting.OnRun = [&] {
                done = s.db->DeleteURL(s.a);
                ended = true;
            };
            deleting.Start();
        }
        ASSERT_TRUE(qvtest::WaitUntil([&] { return removing && DatabaseWorker::OpenConnections() == 1; }));
        EXPECT_FALSE(ended.load());

        EXPECT_TRUE(DatabaseWorker::StopAll());
        EXPECT_EQ(DatabaseWorker::OpenConnections(), 0);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return ended.load(); }));
        if (optimising.joinable()) {
            optimising.join();
        }
        EXPECT_FALSE(done);
        if (!c.optimisation) {
            EXPECT_EQ(s.db->LastErrorCode & 0xff, SQLITE_INTERRUPT);
        }
        EXPECT_EQ(qvtest::SqliteQuery(s.file, all), before) << "nothing deleted";
        // The rank database's own connection is the last: closing it removes the log.
        Dialogs::ClearMessageLog();
        EXPECT_TRUE(s.db->CloseDB());
        EXPECT_FALSE(QFileInfo::exists(s.file + QStringLiteral("-wal")));
        EXPECT_EQ(qvtest::SqliteQuery(s.file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
}

// A stop interrupts whatever statement the delete runs: a count, the parts, or
// the read of the file's schema for the other tables under the website, which
// SQLite fails as an ordinary error ("interrupted"). Each is the stop, never a
// failure to report. The stop is set before the delete begins, so its first
// turn of the statement that costs something answers it.
TEST(LongDeletes, AStopIsAStopWhicheverStatementItInterrupts) {
    Sites s = MakeDeleteSites(QStringLiteral("Interrupted"));
    // A website of no rows, so its count costs next to nothing, beside many
    // tables with rows under a website, so the schema's read costs much.
    const qint64 empty = s.db->AddURL(QStringLiteral("http://c.example/"));
    ASSERT_TRUE(s.db->CommitDB());
    // Its counts read indexes.
    QString tables = QStringLiteral("CREATE INDEX IF NOT EXISTS by_site_date ON checks (urlId, dateChecked);"
                                    "CREATE INDEX IF NOT EXISTS keywords_by_site ON keywords (urlId);");
    for (int i = 0; i < 200; ++i) {
        tables += QStringLiteral("CREATE TABLE extra%1 (urlId INTEGER, dateChecked Timestamp, n INTEGER);").arg(i);
    }
    qvtest::SqliteQuery(s.file, tables);
    const QString before = qvtest::SqliteQuery(s.file, QString::fromLatin1(kRowCounts));
    struct Case {
        const char* name;
        Kind kind;
        qint64 urlId;
    };
    const Case cases[] = {{"a website of many rows", Kind::Website, s.a},
                          {"a website of none: the schema's read", Kind::Website, empty},
                          {"a check date of none: the schema's read", Kind::CheckDate, empty},
                          {"results below a position", Kind::ResultsBelow, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(s.file.toUtf8().constData(), &raw), SQLITE_OK);
        LongDeletes::Request r;
        r.kind = c.kind;
        r.urlId = c.urlId;
        r.date = QString::fromLatin1(kFirstDate);
        r.keep = 10;
        // The schema read before the stop (a changed schema is read again at
        // the first statement).
        ASSERT_EQ(sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
        const std::atomic<bool> stop{true};
        const LongDeletes::Outcome out = LongDeletes::Run(raw, r, {}, &stop);
        sqlite3_close(raw);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.code, SQLITE_INTERRUPT) << out.message.toStdString() << "\n" << out.sql.toStdString();
        EXPECT_EQ(out.rows, 0);
        EXPECT_EQ(qvtest::SqliteQuery(s.file, QString::fromLatin1(kRowCounts)), before);
    }
    // An interrupt that lands while SQLite prepares a statement inside the
    // schema's read fails it as an ordinary error: once the stop is set, any
    // failure is kept as the stop.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(s.file.toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "SELECT * FROM no_such_table", nullptr, nullptr, nullptr), SQLITE_ERROR);
    const std::atomic<bool> stopped{true}, running{false};
    FirstFailure asStopped, asRunning;
    asStopped.Keep(raw, "SELECT * FROM no_such_table", &stopped);
    asRunning.Keep(raw, "SELECT * FROM no_such_table", &running);
    sqlite3_close(raw);
    EXPECT_EQ(asStopped.code, SQLITE_INTERRUPT);
    EXPECT_EQ(asRunning.code, SQLITE_ERROR);
}

} // namespace
