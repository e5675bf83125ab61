// A Namescout library of 1,000,000 domains (the first 13 of them the ones a
// smart group of seven LIKE conditions finds). Two cases, each timed as the
// user waits for it and beside the sqlite3 CLI doing the same rows in the
// same run:
//  - the library's listing: the file opened and every domain read, a part at
//    a time, into the store the window's list shows them from (the CLI: the
//    same domains selected);
//  - the smart group of seven LIKE conditions over the library (the CLI: the
//    same query).
// Each reports its wall and processor time, the process's peak memory during
// it ("peak_mb", reset before) and what it added ("rise_mb"), the CLI's time
// and processor time ("cli_ms", "cli_cpu_ms") and the ratios ("x_cli",
// "x_cli_cpu"). The size comes from QV_BENCH_NAMESCOUT_DOMAINS (default
// 1000000); the CI smoke test uses a small library. The file is made once
// into the build folder's bench-data by one statement and kept.

#include "BenchCli.h"
#include "CompanionBenchFiles.h"
#include "companions/NamescoutDB.h"
#include "db/KeywordStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

const char* kSevenLikes =
    "SELECT domainName FROM domains WHERE domainName LIKE '%.%' AND domainName LIKE '%-%' AND domainName LIKE '%o%' "
    "AND domainName LIKE '%n%' AND domainName LIKE '%i%' AND domainName LIKE '%c%' AND domainName LIKE '%.net'";

qint64 DomainsInLibrary() {
    const QByteArray env = qgetenv("QV_BENCH_NAMESCOUT_DOMAINS");
    const qint64 n = env.isEmpty() ? 1000000 : env.toLongLong();
    return n > 13 ? n : 1000000;
}

QString LibraryFile(qint64 n) {
    const QString folder = QStringLiteral(QV_BENCH_DATA_DIR "/namescout");
    QDir().mkpath(folder);
    return bench::MakeOnce(
        folder, QStringLiteral("Namescout Database-%1").arg(n),
        QStringLiteral(
            "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
            "CREATE TABLE options (key TEXT, keyvalue TEXT);"
            "CREATE TABLE groups (groupid INTEGER PRIMARY KEY, groupName TEXT, groupSql TEXT, sortOrder INTEGER);"
            "CREATE TABLE domains (domainId INTEGER PRIMARY KEY, domainName TEXT, Created TEXT, currentPageRank TEXT,"
            " currentAlexaRank INTEGER, totalTags INTEGER, totalLinks INTEGER, diggStories INTEGER, blogRank "
            "INTEGER, thumbnail TEXT, pageDescription TEXT);"
            "CREATE TABLE groupRelations (domainId INTEGER, groupId INTEGER);"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
            "INSERT INTO domains (domainId, domainName, pageDescription) SELECT i, CASE WHEN i<=13 THEN "
            "'quick-brown-fox-'||i||'.net' ELSE 'domain-'||i||'.com' END, 'a page about domain '||i FROM k;"
            "COMMIT;")
            .arg(n));
}

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

qint64 StatusKB(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return 0;
}

struct Measured {
    double ms = 0;
    double cpuMs = 0;
    double peakMB = 0;
    double riseMB = 0;
    bool ok = false;
};

// Runs `work` once and measures it; ok when it says so.
Measured Measure(const std::function<bool()>& work) {
    Measured m;
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly)) {
        reset.write("5");
        reset.close();
    }
    const qint64 before = StatusKB("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    const double cpu = ProcessCpuSeconds();
    m.ok = work();
    m.cpuMs = (ProcessCpuSeconds() - cpu) * 1000;
    m.ms = double(clock.nsecsElapsed()) / 1e6;
    const qint64 peak = StatusKB("VmHWM:");
    m.peakMB = double(peak) / 1024;
    m.riseMB = double(peak - before) / 1024;
    return m;
}

// The CLI running the statement on the file, its output thrown away.
struct CliRun {
    bool ok = false;
    double ms = 0;
    double cpuMs = 0;
};
CliRun RunCli(const QString& file, const QString& sql) {
    CliRun run;
    if (bench::SqliteCli().isEmpty()) {
        return run;
    }
    QProcess cli;
    cli.setStandardOutputFile(QProcess::nullDevice());
    const double cpu = bench::ChildrenCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    cli.start(bench::SqliteCli(), {QStringLiteral("-readonly"), file, sql});
    run.ok = cli.waitForFinished(-1) && !bench::CliRefused(cli);
    run.ms = double(clock.nsecsElapsed()) / 1e6;
    run.cpuMs = (bench::ChildrenCpuSeconds() - cpu) * 1000;
    return run;
}

void Report(benchmark::State& state, const Measured& ours, const CliRun& cli) {
    state.counters["ms"] = ours.ms;
    state.counters["cpu_ms"] = ours.cpuMs;
    state.counters["peak_mb"] = ours.peakMB;
    state.counters["rise_mb"] = ours.riseMB;
    if (!cli.ok) {
        return;
    }
    state.counters["cli_ms"] = cli.ms;
    state.counters["cli_cpu_ms"] = cli.cpuMs;
    state.counters["x_cli"] = ours.ms / std::max(cli.ms, 1.0);
    state.counters["x_cli_cpu"] = ours.cpuMs / std::max(cli.cpuMs, 1.0);
}

// Lists the group (nullptr: the library) as the window does and answers how
// many domains came, -1 when the listing failed.
qint64 List(const QString& file, const DomainGroup* group) {
    NamescoutDB db;
    db.inHibitMsgBox = true;
    if (!db.Open(file)) {
        return -1;
    }
    KeywordStore shown;
    const Result<void> listed = db.ListDomains(group, [&shown](KeywordStore& part) {
        for (qsizetype i = 0; i < part.Count(); ++i) {
            shown.AddUtf8(part.Utf8At(i));
        }
    });
    return listed ? shown.Count() : -1;
}

void ListLibrary(benchmark::State& state) {
    const qint64 n = DomainsInLibrary();
    const QString file = LibraryFile(n);
    Measured ours;
    for (auto _ : state) {
        ours = Measure([&] { return List(file, nullptr) == n; });
        if (!ours.ok) {
            state.SkipWithError("the library was not listed whole");
            return;
        }
    }
    Report(state, ours, RunCli(file, QStringLiteral("SELECT domainName FROM domains;")));
    state.counters["domains"] = double(n);
}

void ListSevenLikes(benchmark::State& state) {
    const qint64 n = DomainsInLibrary();
    const QString file = LibraryFile(n);
    const DomainGroup group(QStringLiteral("Seven likes"), true, QString::fromUtf8(kSevenLikes));
    Measured ours;
    for (auto _ : state) {
        ours = Measure([&] { return List(file, &group) == 13; });
        if (!ours.ok) {
            state.SkipWithError("the group was not listed whole");
            return;
        }
    }
    Report(state, ours, RunCli(file, QString::fromUtf8(kSevenLikes) + QLatin1Char(';')));
    state.counters["domains"] = double(n);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("Namescout/list_library", ListLibrary)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("Namescout/seven_likes", ListSevenLikes)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
