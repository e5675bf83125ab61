// The one wait of a main-context write for another connection's write lock
// (db/DatabaseWait.h), without a window (a widget-free program refuses input
// all the same): one limit for a whole action however many of its statements
// ask, told once in words that name what holds the file; every write of a
// refused action refused at once; an end of the program ending the wait at
// once, with no spin after it; and another connection able to write at once
// after every refusal.

#include "DbTestSupport.h"

#include "db/DatabaseWait.h"
#include "runtime/Localization.h"
#include "runtime/SQLiteDatabase.h"
#include "runtime/WaitWindow.h"

#include "QvPaths.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>
#include <optional>
#include <sqlite3.h>

// The file's own names, apart from those of the files batched with it.
namespace database_wait {

namespace {

using dbtest::Sqlite3;

QString Rows(const RankDB& db) {
    return Sqlite3(db.DataBaseFile, QStringLiteral("SELECT ifnull(group_concat(x, '|'), '') FROM (SELECT x FROM t "
                                                   "ORDER BY x)"));
}

std::unique_ptr<RankDB> WithTable() {
    std::unique_ptr<RankDB> db = dbtest::OpenRankDB();
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("CREATE TABLE t(x TEXT)")));
    EXPECT_TRUE(db->CommitDB());
    return db;
}

// Another connection on the file holding its write lock until it ends.
struct LockOfAnotherProgram {
    SQLiteDatabase connection;
    explicit LockOfAnotherProgram(const QString& file) : connection(file) {
        EXPECT_TRUE(connection.Connect());
        EXPECT_TRUE(connection.Begin());
        EXPECT_TRUE(connection.Execute(QStringLiteral("INSERT INTO t VALUES('other')")));
    }
    void LetGo() { EXPECT_TRUE(connection.Commit()); }
};

// A third connection's write, as another program makes one right after.
bool AnotherProgramWrites(const QString& file) {
    QByteArray out, err;
    return qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")),
                              {file, QStringLiteral("INSERT INTO t VALUES('after'); DELETE FROM t WHERE x='after';")},
                              &out, &err) == 0 &&
           err.isEmpty();
}

struct LimitFor {
    explicit LimitFor(int ms) { cDB::SetMainLockWaitMs(ms); }
    ~LimitFor() { cDB::SetMainLockWaitMs(0); }
};

} // namespace

// One action of several writes (an operation, then two writes of the kind a
// road runs alone after it) meets a lock never let go: the operation waits to
// the limit and is refused in words, once; the writes after it in the same
// action are refused at once (the loop does not turn again) and say nothing
// more; nothing is written and nothing is left open, so another program
// writes at once. Once the loop has rested, the next action waits afresh and
// is stored when the other lets go.
TEST(DatabaseWait, AnActionWaitsTheLimitOnceAndIsRefusedWholeAndToldOnce) {
    std::unique_ptr<RankDB> db = WithTable();
    const LimitFor limit(300);
    {
        LockOfAnotherProgram other(db->DataBaseFile);
        Dialogs::ClearMessageLog();
        {
            cDB::Operation op(*db);
            EXPECT_FALSE(op.Started());
        }
        EXPECT_TRUE(qvtest::ReturnsWithoutTurningTheLoop([&] {
            EXPECT_FALSE(db->SQLExecute(QStringLiteral("INSERT INTO t VALUES('alone 1')")));
            EXPECT_FALSE(db->SQLExecute(QStringLiteral("INSERT INTO t VALUES('alone 2')")));
            EXPECT_FALSE(db->TakeWriteLock());
        })) << "a write of the refused action waited again";
        EXPECT_EQ(db->LastErrorCode & 0xff, SQLITE_BUSY);
        ASSERT_EQ(Dialogs::MessageLog().size(), 1) << "told once";
        EXPECT_EQ(Dialogs::MessageLog().first().message, DatabaseWaitStrings::kNotSaved());
        EXPECT_EQ(Dialogs::MessageLog().first().explanation, DatabaseWaitStrings::kOtherProgramTooLongMs(300));
        EXPECT_EQ(db->LastFailure().explanation, DatabaseWaitStrings::kOtherProgramTooLongMs(300));
        EXPECT_FALSE(db->LinksDb->InTransaction());
        // Reads go on beside the other's lock, after the refusal too.
        std::unique_ptr<RecordSet> read = db->SQLSelect(QStringLiteral("SELECT count(*) FROM t"));
        ASSERT_NE(read, nullptr) << db->LinksDb->ErrorMessage().toStdString();
        EXPECT_EQ(read->IdxField(1).IntegerValue(), 0);
        other.LetGo();
    }
    EXPECT_EQ(Rows(*db), QStringLiteral("other")) << "nothing of the refused action";
    EXPECT_TRUE(AnotherProgramWrites(db->DataBaseFile));

    // The next action.
    qvtest::Pump(1);
    LockOfAnotherProgram again(db->DataBaseFile);
    QObject context;
    QTimer::singleShot(100, &context, [&] { again.LetGo(); });
    EXPECT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO t VALUES('next')")) && db->CommitDB());
    EXPECT_EQ(Rows(*db), QStringLiteral("next|other|other"));
}

// The words of the refusal at the limit name what holds the file, as far as
// the program knows: a rank check of its own, a long work of its own (an
// import, a long delete, Optimize Database), or another program.
TEST(DatabaseWait, TheRefusalNamesWhatHoldsTheFile) {
    struct Case {
        const char* what;
        std::optional<cDB::WorkKind> work;
        QString said;
    };
    const Case cases[] = {
        {"another program", std::nullopt, DatabaseWaitStrings::kOtherProgramTooLongMs(100)},
        {"a rank check", cDB::WorkKind::RankCheck, DatabaseWaitStrings::kRankCheckTooLongMs(100)},
        {"an import or a long delete", cDB::WorkKind::Worker, DatabaseWaitStrings::kWorkerTooLongMs(100)},
    };
    std::unique_ptr<RankDB> db = WithTable();
    const LimitFor limit(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<cDB::Work> work;
        if (c.work) {
            work.emplace(db->DataBaseFile, *c.work);
        }
        LockOfAnotherProgram other(db->DataBaseFile);
        Dialogs::ClearMessageLog();
        EXPECT_FALSE(db->SQLExecute(QStringLiteral("INSERT INTO t VALUES('main')")));
        ASSERT_EQ(Dialogs::MessageLog().size(), 1);
        EXPECT_EQ(Dialogs::MessageLog().first().explanation, c.said);
        other.LetGo();
        qvtest::Pump(1);
    }
    EXPECT_EQ(Rows(*db), QStringLiteral("other|other|other"));
}

// The end of the program during a wait (whatever ends the event loops: TERM,
// a logout, Quit) refuses the write at once and says nothing; the end's own
// writes after it, while every loop returns at once, are refused at once
// too: the thread's processor time stays far below the limit the old wait
// spun through, and it all happens while the other connection still holds
// the lock.
TEST(DatabaseWait, AnEndDuringAWaitRefusesAtOnceAndNothingSpinsAfterIt) {
    std::unique_ptr<RankDB> db = WithTable();
    const int limitMs = 4000;
    const LimitFor limit(limitMs);
    LockOfAnotherProgram other(db->DataBaseFile);
    Dialogs::ClearMessageLog();
    std::optional<bool> stored;
    std::optional<bool> atTheEnd;
    qint64 cpuMs = -1;
    bool heldMeanwhile = false;
    QTimer::singleShot(0, QCoreApplication::instance(), [&] {
        const qint64 cpuBefore = qvtest::ThreadCpuMs();
        QTimer::singleShot(50, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        stored = db->SQLExecute(QStringLiteral("INSERT INTO t VALUES('main')"));
        // As the end closes the file: its last writes.
        db->AddOption(QStringLiteral("ended"), QStringLiteral("yes"));
        db->WriteOptionsToDB();
        atTheEnd = db->SQLExecute(QStringLiteral("INSERT INTO t VALUES('at the end')"));
        cpuMs = qvtest::ThreadCpuMs() - cpuBefore;
        heldMeanwhile = other.connection.InTransaction();
    });
    QCoreApplication::exec();
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(*stored);
    EXPECT_FALSE(atTheEnd.value_or(true));
    EXPECT_TRUE(heldMeanwhile) << "the end waited for the other connection";
    EXPECT_LT(cpuMs, limitMs / 4) << "the refused writes spun";
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty()) << Dialogs::MessageLog().first().explanation.toStdString();
    EXPECT_EQ(db->LastFailure().explanation, DatabaseWaitStrings::kEnded());
    EXPECT_FALSE(db->LinksDb->InTransaction());
    other.LetGo();
    EXPECT_EQ(Rows(*db), QStringLiteral("other"));
    EXPECT_TRUE(AnotherProgramWrites(db->DataBaseFile));
}

// The limit in the words the user reads (the English plural forms the program
// carries): a limit under a second in milliseconds, never "0 seconds" or "1
// seconds"; from a second on the whole seconds waited at least, one second
// singular; the real limit as it always read. The window's words are those
// its presenter is handed as the wait shows (after 400 ms, so not for the
// shortest limit), the refusal's those told at the limit; the real limit's
// wait is cancelled once its window shows, its refusal's words read as the
// wait builds them.
TEST(DatabaseWait, TheLimitIsCountedInWordsThatSayItRight) {
    ASSERT_TRUE(Localization::InstallTranslationFile(QStringLiteral(QV_BINARY_DIR "/translations/quorvane_en.qm")));
    const QString shown = QStringLiteral("Another program is writing the database. Your change is made as soon as it "
                                         "has finished, or refused after %1. Cancel refuses it now.");
    const QString refused = QStringLiteral("Another program kept the database busy for more than %1. Nothing of the "
                                           "change was kept. Try again when it has finished.");
    struct Case {
        int limitMs;
        const char* window; // "" when the wait ends before its window shows
        const char* refusal;
    };
    const Case cases[] = {
        {300, "", "300 milliseconds"},
        {1000, "1 second", "1 second"},
        {1500, "1 second", "1 second"},
        {DatabaseWait::kLimitMs, "60 seconds", "60 seconds"},
    };
    std::unique_ptr<RankDB> db = WithTable();
    QStringList explained;
    bool cancelNow = false;
    WaitWindow::SetPresenter([&](const WaitWindow::Request& request) {
        explained << request.explanation;
        if (cancelNow) {
            QTimer::singleShot(0, QCoreApplication::instance(), request.cancel);
        }
        WaitWindow::Shown out;
        out.window = std::make_unique<QObject>();
        return out;
    });
    const auto noPresenter = qScopeGuard([] { WaitWindow::SetPresenter(nullptr); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limitMs);
        qvtest::Pump(1); // an action of its own
        const LimitFor limit(c.limitMs);
        cancelNow = c.limitMs >= 60000;
        explained.clear();
        Dialogs::ClearMessageLog();
        {
            LockOfAnotherProgram other(db->DataBaseFile);
            EXPECT_FALSE(db->SQLExecute(QStringLiteral("INSERT INTO t VALUES('main')")));
            other.LetGo();
        }
        const QString window = QString::fromUtf8(c.window);
        if (!window.isEmpty()) {
            EXPECT_EQ(DatabaseWaitStrings::Waiting(DatabaseWait::Holder::AnotherProgram, c.limitMs), shown.arg(window));
        }
        if (window.isEmpty()) {
            EXPECT_TRUE(explained.isEmpty()) << "shown before its moment";
        } else if (cancelNow) {
            EXPECT_EQ(explained, QStringList{shown.arg(window)});
        } else {
            // Shown once at most: a machine too busy to turn the loop before a
            // short limit refuses before the window's moment.
            EXPECT_TRUE(explained.isEmpty() || explained == QStringList{shown.arg(window)})
                << explained.join(u'|').toStdString();
        }
        const QString refusal = refused.arg(QString::fromUtf8(c.refusal));
        if (cancelNow) {
            EXPECT_TRUE(Dialogs::MessageLog().isEmpty()) << "a cancel is the user's own";
            EXPECT_EQ(DatabaseWaitStrings::TooLong(DatabaseWait::Holder::AnotherProgram, c.limitMs), refusal);
        } else {
            ASSERT_EQ(Dialogs::MessageLog().size(), 1);
            EXPECT_EQ(Dialogs::MessageLog().first().explanation, refusal);
        }
    }
    // Every holder's words count alike.
    using DatabaseWait::Holder;
    for (const Holder holder : {Holder::RankCheck, Holder::Worker}) {
        for (const qint64 ms : {300, 1000, 1500, 60000}) {
            for (const QString& text :
                 {DatabaseWaitStrings::Waiting(holder, ms), DatabaseWaitStrings::TooLong(holder, ms)}) {
                EXPECT_FALSE(text.contains(QStringLiteral("(s)")) || text.contains(QStringLiteral(" 0 ")) ||
                             text.contains(QStringLiteral(" 1 seconds")))
                    << text.toStdString();
                EXPECT_TRUE(text.contains(ms < 1000   ? QStringLiteral("300 milliseconds")
                                          : ms < 2000 ? QStringLiteral("1 second.")
                                                      : QStringLiteral("60 seconds.")))
                    << text.toStdString();
            }
        }
    }
}

} // namespace database_wait
