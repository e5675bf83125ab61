// A first start's rank database: the file made from nothing (the tables, the
// seed engines and sample website, the indexes and the version's record), as
// the start-up makes it before the main window can show. On a busy disk each
// wait for the disk can take tens of milliseconds, so the waits are counted
// ("syncs": fdatasync and fsync calls per file, caught on their way to the C
// library) beside the wall time and this thread's processor time ("cpu_ms").

#include "db/RankDB.h"
#include "db/cDB.h"

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {
std::atomic<int> g_syncs{0};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
} // namespace

// SQLite's and the program's waits for the disk pass through these.
extern "C" int fdatasync(int fd) {
    using Fn = int (*)(int);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fdatasync"));
    ++g_syncs;
    return real(fd);
}
extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    ++g_syncs;
    return real(fd);
}

namespace {

void BM_NewDatabaseFile(benchmark::State& state) {
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    int syncs = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        state.ResumeTiming();
        const int syncsBefore = g_syncs.load();
        const double cpuBefore = ThreadCpuMs();
        {
            RankDB db;
            db.NewDB(QStringLiteral("Ostrelle"), folder.path());
            if (!db.LinksDb || !db.LinksDb->IsConnected()) {
                state.SkipWithError("the file could not be made");
                return;
            }
            cpuMs += ThreadCpuMs() - cpuBefore;
            syncs += g_syncs.load() - syncsBefore;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["syncs"] = double(syncs) / double(state.iterations());
    state.counters["cpu_ms"] = cpuMs / double(state.iterations());
}
BENCHMARK(BM_NewDatabaseFile)->Unit(benchmark::kMillisecond);

} // namespace
