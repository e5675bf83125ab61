// The cost of Thread::Yield in a tight loop: a fiber that yields on every
// iteration against the same loop without yields. Yield switches only when the
// time slice is used up, so the two should stay within a few percent for a
// body of realistic size (here about 40 ns: a short hash over 64 steps, less
// than parsing one result or storing one row). The yield's own cost is a few
// loads and a compare, shown alone by BM_YieldOnly.

#include "runtime/Thread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <benchmark/benchmark.h>

namespace {

volatile unsigned long long g_sink = 0;

// A little work per iteration, as a parser loop does between yields.
inline void Work(unsigned long long i) {
    unsigned long long x = i;
    for (int k = 0; k < 64; ++k) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    }
    g_sink = g_sink + x;
}

void RunInThread(const std::function<void()>& body) {
    Thread t;
    t.OnRun = body;
    QEventLoop loop;
    QObject::connect(&t, &Thread::Finished, &loop, &QEventLoop::quit);
    t.Start();
    loop.exec();
}

void BM_LoopWithoutYield(benchmark::State& state) {
    const auto n = static_cast<unsigned long long>(state.range(0));
    for (auto _ : state) {
        RunInThread([n] {
            for (unsigned long long i = 0; i < n; ++i) {
                Work(i);
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(n));
}

void BM_LoopWithYield(benchmark::State& state) {
    const auto n = static_cast<unsigned long long>(state.range(0));
    for (auto _ : state) {
        RunInThread([n] {
            for (unsigned long long i = 0; i < n; ++i) {
                Work(i);
                Thread::Yield();
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(n));
}

void BM_YieldOnly(benchmark::State& state) {
    const auto n = static_cast<unsigned long long>(state.range(0));
    for (auto _ : state) {
        RunInThread([n] {
            for (unsigned long long i = 0; i < n; ++i) {
                Thread::Yield();
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(n));
}

// The two loops above, alternated within each iteration so that both meet the
// same machine load; reports the loop with yields against the one without.
void BM_YieldOverhead(benchmark::State& state) {
    const auto n = static_cast<unsigned long long>(state.range(0));
    double with = 0;
    double without = 0;
    bool yieldFirst = false;
    auto timed = [n](bool yield) {
        QElapsedTimer t;
        t.start();
        RunInThread([n, yield] {
            for (unsigned long long i = 0; i < n; ++i) {
                Work(i);
                if (yield) {
                    Thread::Yield();
                }
            }
        });
        return static_cast<double>(t.nsecsElapsed());
    };
    for (auto _ : state) {
        if (yieldFirst) {
            with += timed(true);
            without += timed(false);
        } else {
            without += timed(false);
            with += timed(true);
        }
        yieldFirst = !yieldFirst;
    }
    state.counters["overhead_pct"] = without > 0 ? (with / without - 1) * 100 : 0;
}

BENCHMARK(BM_YieldOnly)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YieldOverhead)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopWithoutYield)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopWithYield)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
