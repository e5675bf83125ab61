// The open work of one context (an operation, a transaction of its own) and
// the others on the same connection: a cooperative thread waits until the
// main context's has ended, never joining, committing or undoing it; the
// main context never commits a cooperative thread's; its write meeting
// another connection's lock waits with the event loop turning; and the guard
// stops a program whose main context runs an event loop inside its own.

#include "DbTestSupport.h"

#include "runtime/LoopGuard.h"
#include "runtime/SQLiteDatabase.h"
#include "runtime/Thread.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <sqlite3.h>

namespace {

using dbtest::Sqlite3;

// The rows of t in the file, read by another connection.
QString Rows(const RankDB& db) {
    return Sqlite3(db.DataBaseFile, QStringLiteral("SELECT ifnull(group_concat(x, '|'), '') FROM (SELECT x FROM t "
                                                   "ORDER BY x)"));
}

// A rank database with an empty table t, in the folder (the test's own
// unless given).
std::unique_ptr<RankDB> WithTable(const QString& folder = dbtest::Folder()) {
    std::unique_ptr<RankDB> db = dbtest::OpenRankDB(QStringLiteral("Ostrelle"), QStringLiteral("2.2"), folder);
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("DROP TABLE IF EXISTS t")));
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("CREATE TABLE t(x TEXT)")));
    EXPECT_TRUE(db->CommitDB());
    return db;
}

// What a cooperative thread does on the file (the engine definitions'
// update, a check storing a page, a visit import, ...): true when it
// reported its work done.
struct ThreadWrite {
    const char* name;
    std::function<bool(RankDB&)> write;
};

const ThreadWrite kThreadWrites[] = {
    {"its own transaction, committed",
     [](RankDB& db) {
         db.BeginTransaction();
         return db.LastErrorCode == 0 && db.SQLExecute(QStringLiteral("INSERT INTO t VALUES('thread')")) &&
                db.CommitDB();
     }},
    {"its own transaction, a row rolled back and one committed",
     [](RankDB& db) {
         db.BeginTransaction();
         db.SQLExecute(QStringLiteral("INSERT INTO t VALUES('thread undone')"));
         db.RollBackDB();
         db.BeginTransaction();
         return db.SQLExecute(QStringLiteral("INSERT INTO t VALUES('thread')")) && db.CommitDB();
     }},
    {"a plain write, committed",
     [](RankDB& db) { return db.SQLExecute(QStringLiteral("INSERT INTO t VALUES('thread')")) && db.CommitDB(); }},
    {"an operation of its own",
     [](RankDB& db) {
         cDB::Operation op(db);
         const bool ok = db.SQLExecute(QStringLiteral("INSERT INTO t VALUES('thread')"));
         return op.Finish(ok) && db.CommitDB();
     }},
    {"the write lock taken, then a write",
     [](RankDB& db) {
         return db.TakeWriteLock() && db.SQLExecute(QStringLiteral("INSERT INTO t VALUES('thread')")) && db.CommitDB();
     }},
};

// Each write of a cooperative thread begun while the main context's
// operation is open (as a box's loop would let it run in a program without
// the guard): it waits until the operation has ended, then does its own
// work only; the main context's work is kept or undone as the main context
// said, and nothing is left open.
TEST(OpenWork, ACooperativeWriterWaitsForTheMainContextsOperationAndNeverEndsIt) {
    for (const bool mainKeeps : {false, true}) {
        for (const ThreadWrite& c : kThreadWrites) {
            SCOPED_TRACE(std::string(c.name) + (mainKeeps ? ", the main context's kept" : ", undone"));
            std::unique_ptr<RankDB> db = WithTable();
            bool done = false;
            bool reported = false;
            Thread thread;
            thread.OnRun = [&] {
                reported = c.write(*db);
                done = true;
            };
            // A program without the guards: a loop turns inside the open
            // operation, and rests with the main context's work pending.
            const LoopGuard::Unguarded unguarded;
            {
                cDB::Operation op(*db);
                ASSERT_TRUE(op.Started());
                ASSERT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO t VALUES('main')")));
                thread.Start();
                qvtest::Pump(100);
                EXPECT_FALSE(done) << "the thread waits while the operation is open";
                EXPECT_EQ(Rows(*db), QString()) << "nothing of either is in the file yet";
                op.Finish(mainKeeps);
            }
            ASSERT_TRUE(qvtest::WaitUntil([&] { return done; }));
            EXPECT_TRUE(reported);
            // What the thread called done is in the file; the main context's
            // kept work was pending, and its commit took it too.
            EXPECT_EQ(Rows(*db), mainKeeps ? QStringLiteral("main|thread") : QStringLiteral("thread"));
            EXPECT_FALSE(db->LinksDb->InTransaction());
        }
    }
}

// In a build without the switch checks a cooperative thread may give up its
// turn inside its own operation: the main context then commits nothing of it,
// says the database is busy, and undoes nothing either.
TEST(OpenWork, TheMainContextNeverCommitsOrUndoesACooperativeThreadsOpenWork) {
    if (Thread::SwitchChecksEnabled()) {
        GTEST_SKIP() << "builds with debug checks stop such a thread as it yields";
    }
    // Such a program rests with the thread's operation open, too.
    const LoopGuard::Unguarded unguarded;
    std::unique_ptr<RankDB> db = WithTable();
    bool release = false;
    bool opened = false;
    bool done = false;
    Thread thread;
    thread.OnRun = [&] {
        cDB::Operation op(*db);
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES('thread')"));
        opened = true;
        while (!release) {
            Thread::Sleep(5);
        }
        done = op.Finish(true) && db->CommitDB();
    };
    Dialogs::ClearMessageLog();
    thread.Start();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return opened; }));
    EXPECT_FALSE(db->CommitDB());
    EXPECT_EQ(db->LastErrorCode, SQLITE_BUSY);
    ASSERT_FALSE(Dialogs::MessageLog().isEmpty());
    EXPECT_EQ(Dialogs::MessageLog().last().explanation, cDBStrings::kInUse());
    db->RollBackDB();
    db->BeginTransaction();
    EXPECT_EQ(db->LastErrorCode, SQLITE_BUSY);
    EXPECT_EQ(Rows(*db), QString());
    release = true;
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !thread.IsRunning(); }));
    EXPECT_TRUE(done);
    EXPECT_EQ(Rows(*db), QStringLiteral("thread"));
}

// Another connection holds the write lock: the main context's write waits
// for it with the event loop turning (a timer runs, and it is the timer that
// lets the lock go, so a wait that held the loop could only fail), nothing of
// its own open meanwhile; then it is stored.
TEST(OpenWork, AMainContextWriteMeetingAnotherConnectionsLockWaitsWithTheLoopTurning) {
    std::unique_ptr<RankDB> db = WithTable();
    SQLiteDatabase other(db->DataBaseFile);
    ASSERT_TRUE(other.Connect());
    ASSERT_TRUE(other.Begin());
    ASSERT_TRUE(other.Execute(QStringLiteral("INSERT INTO t VALUES('other')")));
    int turns = 0;
    bool openMeanwhile = false;
    bool writing = false;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, &beat, [&] {
        if (!writing) {
            return;
        }
        openMeanwhile = openMeanwhile || db->LinksDb->InTransaction();
        // A wait that held the loop (SQLite's busy wait) would never get here,
        // and be refused at the busy timeout's end.
        if (++turns == 20) {
            EXPECT_TRUE(other.Commit());
        }
    });
    beat.start(5);
    writing = true;
    const bool stored = db->SQLExecute(QStringLiteral("INSERT INTO t VALUES('main')")) && db->CommitDB();
    writing = false;
    EXPECT_TRUE(stored);
    EXPECT_GE(turns, 20);
    EXPECT_FALSE(openMeanwhile);
    EXPECT_EQ(Rows(*db), QStringLiteral("main|other"));
}

// A main-context write whose lock another connection never lets go waits
// with the loop turning until the wait's end (a setting here, a minute in the
// program), then is refused in words and keeps nothing; once the other
// connection has ended, the next write is stored.
TEST(OpenWork, AMainContextWriteThatNeverGetsTheLockIsRefusedInWordsAndKeepsNothing) {
    std::unique_ptr<RankDB> db = WithTable();
    SQLiteDatabase other(db->DataBaseFile);
    ASSERT_TRUE(other.Connect());
    ASSERT_TRUE(other.Begin());
    ASSERT_TRUE(other.Execute(QStringLiteral("INSERT INTO t VALUES('other')")));
    cDB::SetMainLockWaitMs(300);
    const auto restore = qScopeGuard([] { cDB::SetMainLockWaitMs(0); });
    Dialogs::ClearMessageLog();
    int turns = 0;
    bool writing = false;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, &beat, [&] { turns += writing ? 1 : 0; });
    beat.start(5);
    writing = true;
    const bool stored = db->SQLExecute(QStringLiteral("INSERT INTO t VALUES('main')")) && db->CommitDB();
    writing = false;
    EXPECT_FALSE(stored);
    EXPECT_GT(turns, 0) << "the loop turned while the write waited";
    ASSERT_EQ(dbtest::Messages(), 1);
    EXPECT_TRUE(
        Dialogs::MessageLog().first().explanation.contains(QStringLiteral("Another program kept the database busy")))
        << Dialogs::MessageLog().first().explanation.toStdString();
    EXPECT_FALSE(db->LinksDb->InTransaction());
    ASSERT_TRUE(other.Commit());
    EXPECT_EQ(Rows(*db), QStringLiteral("other")) << "nothing of the refused write";
    // The next action, once the loop has rested after the refused one.
    qvtest::Pump(1);
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO t VALUES('main')")) && db->CommitDB());
    EXPECT_EQ(Rows(*db), QStringLiteral("main|other"));
}

// What the main context holds as a loop turns inside it, and what stops.
struct Plant {
    const char* name;
    std::function<void(RankDB&)> hold; // opens the work and runs the loop inside it
    const char* said;                  // the start of what the program says as it stops
};

void Box() {
    Dialogs::MessageRequest box;
    box.message = QStringLiteral("Planted");
    Dialogs::ShowMessage(box);
}

void Loop() {
    QEventLoop loop;
    QTimer::singleShot(1, &loop, &QEventLoop::quit);
    loop.exec();
}

const Plant kPlants[] = {
    {"a message box inside an operation",
     [](RankDB& db) {
         cDB::Operation op(db);
         Box();
     },
     "The main context runs an event loop \\(a message box: \"Planted\"\\) while it holds the database operation "
     "opened at OpenWorkTest.cpp:[0-9]+ \\(.*\\)"},
    {"a nested loop inside an operation",
     [](RankDB& db) {
         cDB::Operation op(db);
         Loop();
     },
     "The main context runs an event loop \\(a turn of the event dispatcher.*\\) while it holds the database "
     "operation opened at OpenWorkTest.cpp"},
    {"a message box inside a transaction of its own",
     [](RankDB& db) {
         db.BeginTransaction();
         Box();
     },
     "while it holds the transaction begun at OpenWorkTest.cpp"},
    {"a message box asked by a cooperative thread inside its own operation",
     [](RankDB& db) {
         Thread thread;
         thread.OnRun = [&db] {
             cDB::Operation op(db);
             Box();
         };
         thread.Start();
         qvtest::WaitUntil([&] { return !thread.IsRunning(); });
     },
     "A cooperative thread runs an event loop \\(a message box: \"Planted\"\\) while it holds the database "
     "operation opened at OpenWorkTest.cpp"},
};

// The guard, on in every test: a box or loop planted inside open work stops
// the program and names the place the work was opened; the same box once the
// work has ended is shown.
TEST(LoopGuardDeathTest, ALoopInsideOpenWorkStopsTheProgramAndNamesThePlace) {
    ASSERT_TRUE(LoopGuard::On());
    // A folder of the test's own: the death test's child process runs this
    // body again without the suite's fresh home.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Plant& p : kPlants) {
        SCOPED_TRACE(p.name);
        EXPECT_DEATH(
            {
                std::unique_ptr<RankDB> db = WithTable(folder.path());
                p.hold(*db);
            },
            p.said);
    }
    std::unique_ptr<RankDB> db = WithTable();
    {
        cDB::Operation op(*db);
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES('main')"));
        op.Finish(true);
    }
    // Committed, nothing is open: the loop may rest.
    EXPECT_TRUE(db->CommitDB());
    Dialogs::ClearMessageLog();
    Box();
    Loop();
    EXPECT_EQ(Dialogs::MessageLog().size(), 1);
    db->BeginTransaction();
    EXPECT_TRUE(db->CommitDB());
    Box();
    EXPECT_EQ(Rows(*db), QStringLiteral("main"));
}

// What the main context leaves open as the program comes to rest, and what
// the guard says as it stops it.
struct LeftOpen {
    const char* name;
    std::function<void(RankDB&)> leave;
    const char* said;
};

const LeftOpen kLeftOpen[] = {
    {"a write never committed", [](RankDB& db) { db.SQLExecute(QStringLiteral("INSERT INTO t VALUES('pending')")); },
     "The program went idle with a transaction begun at OpenWorkTest.cpp:[0-9]+ \\(.*\\) by \"INSERT INTO t "
     "VALUES\\('pending'\\)\""},
    {"an operation opened to read, released and never committed",
     [](RankDB& db) {
         cDB::Operation op(db);
         db.SQLSelect(QStringLiteral("SELECT count(*) FROM t"));
         op.Finish(true);
     },
     "The program went idle with a transaction begun at OpenWorkTest.cpp:[0-9]+ \\(.*\\) by \"BEGIN IMMEDIATE\""},
    {"the write lock taken and never given back", [](RankDB& db) { db.TakeWriteLock(); },
     // The nested-loop guard sees a transaction of the caller's own first.
     "(The program went idle with|while it holds) the transaction begun at OpenWorkTest.cpp:[0-9]+"},
    {"a statement run on the connection itself",
     [](RankDB& db) { db.LinksDb->Execute(QStringLiteral("INSERT INTO t VALUES('direct')")); },
     "The program went idle with a transaction begun on the connection itself by \"INSERT INTO t "
     "VALUES\\('direct'\\)\""},
};

// The rest guard, on in every test: a transaction left open as the event loop
// comes to rest stops the program and names where it began; the same work
// committed rests.
TEST(LoopGuardDeathTest, ATransactionOpenAtRestStopsTheProgramAndNamesWhereItBegan) {
    ASSERT_TRUE(LoopGuard::On());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const LeftOpen& c : kLeftOpen) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                std::unique_ptr<RankDB> db = WithTable(folder.path());
                c.leave(*db);
                qvtest::Pump(1);
            },
            c.said);
    }
    std::unique_ptr<RankDB> db = WithTable();
    for (const LeftOpen& c : kLeftOpen) {
        c.leave(*db);
        EXPECT_TRUE(db->CommitDB());
        qvtest::Pump(1);
    }
    EXPECT_EQ(Rows(*db), QStringLiteral("direct|pending"));
}

} // namespace
