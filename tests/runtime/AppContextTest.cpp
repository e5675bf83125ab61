// The application context's runs: a fresh context starts one, a copy
// continues it, NewRun starts another, and what is kept for one run starts
// over, once, whichever thread reaches it first.

#include "runtime/AppContext.h"
#include "Context.h"

#include <QString>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(AppContextRuns, AFreshContextStartsARunACopyContinuesItAndNewRunStartsAnother) {
    PerRun<QString> kept;
    kept.Get() = QStringLiteral("the test's own");
    const quint64 testRun = AppContext::Run();
    EXPECT_NE(testRun, 0u) << "each test runs in a fresh context of its own";

    struct Case {
        const char* what;
        std::function<void(qvtest::Context&)> install;
        bool sameRun;
    } cases[] = {
        {"a copy with a change", [](qvtest::Context& c) { c.Change([](AppContext& a) { a.keyringWaitMs = 5; }); },
         true},
        {"a copy told NewRun", [](qvtest::Context& c) { c.NewRun(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            qvtest::Context context;
            c.install(context);
            EXPECT_EQ(AppContext::Run() == testRun, c.sameRun);
            EXPECT_EQ(kept.Get(), c.sameRun ? QStringLiteral("the test's own") : QString());
            kept.Get() = QStringLiteral("inside");
        }
        // The run before comes back; what is kept starts over unless it was
        // the same run all along.
        EXPECT_EQ(AppContext::Run(), testRun);
        EXPECT_EQ(kept.Get(), c.sameRun ? QStringLiteral("inside") : QString());
        kept.Get() = QStringLiteral("the test's own");
    }

    // A context made afresh starts a run of its own, and each Use of one
    // another; a run is never handed out twice.
    quint64 first = 0;
    {
        const AppContext::Use fresh{AppContext()};
        first = AppContext::Run();
        EXPECT_GT(first, testRun);
    }
    const AppContext::Use again{AppContext()};
    EXPECT_GT(AppContext::Run(), first);
    EXPECT_TRUE(kept.Get().isEmpty());
}

// Threads that reach a cache of another run at once: the start over runs
// once, and none of them goes on before it is done.
TEST(AppContextRuns, AStartOverRunsOnceAndEveryThreadWaitsForIt) {
    RunMark mark;
    std::vector<int> filled;
    std::atomic<int> startOvers{0};
    for (int round = 0; round < 20; ++round) {
        qvtest::Context run;
        run.NewRun();
        std::atomic<bool> go{false};
        std::atomic<int> sawItWhole{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&] {
                while (!go.load()) {
                    std::this_thread::yield();
                }
                mark.StartOver([&] {
                    ++startOvers;
                    filled.assign(20000, round);
                });
                if (filled.size() == 20000 && filled.back() == round) {
                    ++sawItWhole;
                }
            });
        }
        go = true;
        for (std::thread& t : threads) {
            t.join();
        }
        EXPECT_EQ(startOvers.load(), round + 1);
        EXPECT_EQ(sawItWhole.load(), 8);
    }
}

} // namespace
