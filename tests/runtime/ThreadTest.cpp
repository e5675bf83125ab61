/*
 * Runs cooperative threads and checks when they take turns, how they end and what leaves them. The
 * tests start threads from the main code and then wait in WaitUntil or Pump until a state or log
 * entry shows up. Thread bodies write to locals of the test by reference and without locks, which
 * works because control changes hands only at calls such as Yield, Sleep and Suspend. The time
 * slice is one setting for all threads, so the tests that change it set it back to 10. The last
 * test lets a child process die when a thread gives up its turn inside an open transaction.
 */
#include "Session.h"
#include "TestSupport.h"

#include "runtime/Dialogs.h"
#include "runtime/RuntimeException.h"
#include "runtime/SQLiteDatabase.h"
#include "runtime/Thread.h"
#include "runtime/Unhandled.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

struct Recorder {
    QStringList log;
};

TEST(Thread, TwoThreadsInterleaveOnlyAtYield) {
    Thread::SetTimeSliceMs(0); // every Yield switches
    Recorder r;
    Thread a, b;
    a.OnRun = [&] {
        for (int i = 0; i < 3; ++i) {
            r.log << QStringLiteral("a%1").arg(i);
            // The two entries of a round must stand side by side in the log; "a0 b0 a0'" would
            // mean a switch without a Yield.
            r.log << QStringLiteral("a%1'").arg(i); // no yield between: stays together
            Thread::Yield();
        }
    };
    b.OnRun = [&] {
        for (int i = 0; i < 3; ++i) {
            r.log << QStringLiteral("b%1").arg(i);
            Thread::Yield();
        }
    };
    a.Start();
    b.Start();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !a.IsRunning() && !b.IsRunning(); }));
    Thread::SetTimeSliceMs(10);
    EXPECT_EQ(r.log.join(' '), QStringLiteral("a0 a0' b0 a1 a1' b1 a2 a2' b2"));
}

TEST(Thread, YieldInsideTheSliceDoesNotSwitch) {
    // With a slice of ten seconds, Yield finds time left and returns to the same thread, so all
    // three rounds of a come before b gets its turn: "aaab".
    Thread::SetTimeSliceMs(10000);
    QStringList log;
    Thread a, b;
    a.OnRun = [&] {
        for (int i = 0; i < 3; ++i) {
            log << QStringLiteral("a");
            Thread::Yield();
        }
    };
    b.OnRun = [&] { log << QStringLiteral("b"); };
    a.Start();
    b.Start();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !a.IsRunning() && !b.IsRunning(); }));
    Thread::SetTimeSliceMs(10);
    EXPECT_EQ(log.join(QString()), QStringLiteral("aaab"));
}

TEST(Thread, KillUnwindsAndRunsDestructors) {
    bool destroyed = false;
    bool reachedEnd = false;
    // The flag is set only by the destructor, so it shows whether the stack of the thread was
    // really unwound.
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    Thread t;
    t.OnRun = [&] {
        Guard g{&destroyed};
        // The loop has no exit of its own, so the thread can end only by being unwound out of
        // Sleep.
        for (;;) {
            Thread::Sleep(5);
        }
        reachedEnd = true;
    };
    t.Start();
    qvtest::Pump(20);
    EXPECT_TRUE(t.IsRunning());
    t.Kill();
    // The wait lets the unwinding finish before the flags are read.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !t.IsRunning(); }));
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(reachedEnd);
}

TEST(Thread, DestroyingARunningThreadUnwindsIt) {
    // Declared outside the block because the guard writes to it while t is being destroyed.
    bool destroyed = false;
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    {
        Thread t;
        t.OnRun = [&] {
            Guard g{&destroyed};
            // Nothing resumes the thread, so its body still sits here, with the guard alive, when
            // t goes out of scope.
            t.Suspend();
        };
        t.Start();
        qvtest::Pump(10);
        EXPECT_EQ(t.GetState(), Thread::State::Suspended);
    }
    // There is no waiting here: the destructor of Thread must have finished the unwinding by the
    // time it returns.
    EXPECT_TRUE(destroyed);
}

TEST(Thread, SleepSuspendResume) {
    QStringList log;
    Thread t;
    t.OnRun = [&] {
        log << QStringLiteral("start");
        Thread::Sleep(30);
        log << QStringLiteral("woke");
        Thread::Current()->Suspend();
        log << QStringLiteral("resumed");
    };
    t.Start();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return log.size() == 2; }));
    // The extra time gives the thread a chance to run on by mistake; the log must still have two
    // entries afterwards.
    qvtest::Pump(20);
    EXPECT_EQ(t.GetState(), Thread::State::Suspended);
    EXPECT_EQ(log.size(), 2);
    t.Resume();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !t.IsRunning(); }));
    EXPECT_EQ(log.join(','), QStringLiteral("start,woke,resumed"));
}

TEST(Thread, ExceptionEscapingRunReachesTheHandlerWithItsTrail) {
    qvtest::Session session;
    std::vector<Runtime::ExceptionInfo> seen;
    Runtime::SetUnhandledExceptionHandler([&](std::exception_ptr e) {
        seen.push_back(Runtime::Describe(e));
        return true;
    });
    Thread t;
    t.OnRun = [] {
        // The nested blocks act as two methods that each add their name as the exception passes,
        // innermost first. Catching by reference and using a bare throw keep it the same object,
        // so both names stay on it and it remains a NilObjectException; "throw e" would copy it as
        // a plain RuntimeException.
        try {
            try {
                throw NilObjectException(QStringLiteral("nothing there"));
            } catch (RuntimeException& e) {
                e.SetTrail(e.Trail() + QStringLiteral("\nInner.Method"));
                throw;
            }
        } catch (RuntimeException& e) {
            e.SetTrail(e.Trail() + QStringLiteral("\nOuter.Method"));
            throw;
        }
    };
    t.Start();
    // Waits for the handler to be called, as the checks below read the entry it stores.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen[0].className, QStringLiteral("NilObjectException"));
    EXPECT_EQ(seen[0].message, QStringLiteral("nothing there"));
    EXPECT_EQ(seen[0].trail, QStringLiteral("\nInner.Method\nOuter.Method"));
}

TEST(Thread, MessageBoxAskedInsideAThreadIsAnsweredAndTheThreadGoesOn) {
    qvtest::Session session;
    bool answeredInMainContext = false;
    // The presenter below answers, as the windows do; no test answer.
    session.AnswerMessages(nullptr);
    Dialogs::Presenter p;
    p.message = [&](const Dialogs::MessageRequest& r) {
        answeredInMainContext = Thread::InMainContext();
        // Action is returned only if the text arrived unchanged, so the answer seen in the thread
        // also proves that the request reached the presenter.
        return r.message == QStringLiteral("Go on?") ? Dialogs::Button::Action : Dialogs::Button::Cancel;
    };
    session.PresentMessages(p);
    Dialogs::Button answer = Dialogs::Button::None;
    bool after = false;
    Thread t;
    t.OnRun = [&] {
        Dialogs::MessageRequest r;
        r.message = QStringLiteral("Go on?");
        r.cancelVisible = true;
        // The thread stops inside this call until the presenter has answered in the main context,
        // and then goes on with the next line.
        answer = Dialogs::ShowMessage(r);
        after = true;
    };
    t.Start();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !t.IsRunning(); }));
    EXPECT_TRUE(answeredInMainContext);
    EXPECT_EQ(answer, Dialogs::Button::Action);
    EXPECT_TRUE(after);
}

TEST(Thread, StartingARunningThreadRaises) {
    Thread t;
    // The sleep keeps the thread unfinished while the second Start is tried.
    t.OnRun = [] { Thread::Sleep(10); };
    t.Start();
    EXPECT_THROW(t.Start(), RuntimeException);
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !t.IsRunning(); }));
    EXPECT_NO_THROW(t.Start()); // a finished thread may run again
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !t.IsRunning(); }));
}

} // namespace

// A cooperative thread that yields inside a transaction it opened lets other
// code run in the middle of its writes; builds with debug checks stop there.
TEST(ThreadSwitchChecks, YieldingInsideOwnTransactionStopsTheProgram) {
    if (!Thread::SwitchChecksEnabled()) {
        GTEST_SKIP() << "the checks are made in debug and sanitizer builds";
    }
    // A folder of the test's own: the death test's child process runs this
    // body again without the suite's fresh home.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("switch-check.db"));
    // The lambda runs once in the dying child and once here, both times on the same file. Creating
    // the file comes first, and Connect takes over if that fails.
    auto run = [&file](bool commitFirst) {
        SQLiteDatabase db(file);
        if (!db.CreateDatabaseFile() && !db.Connect()) {
            // Leaving this way prints nothing of the expected message, so a database that cannot
            // be opened is not mistaken for the death the test looks for.
            std::_Exit(3);
        }
        Thread t;
        t.OnRun = [&] {
            db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS t(x)"));
            db.Execute(QStringLiteral("INSERT INTO t VALUES(1)"));
            if (commitFirst) {
                db.Commit();
            }
            // The sleep gives up the turn. Without the earlier Commit, the insert is still in an
            // open transaction at this point, though no BEGIN was written out.
            Thread::Sleep(1);
            db.Commit();
        };
        t.Start();
        qvtest::WaitUntil([&] { return !t.IsRunning(); });
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(run(false), "gives up its turn in a bad state: a transaction or savepoint it opened");
    // Committed before the yield: nothing to say.
    run(true);
}
