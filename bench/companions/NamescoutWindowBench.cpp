// The Namescout window on a library of 1,000,000 domains (the library file of
// bench_companions_namescout, with a smart group of seven LIKE conditions):
// the window opened until every domain is listed, and the smart group chosen
// until its 13 are. Each case reports the time the user waits ("ms"), the
// longest stand of the event loop meanwhile, in wall time and in the GUI
// thread's processor time ("gap_ms", "gap_cpu_ms": a 5 ms timer notes each
// turn), what the process's memory rose by ("rise_mb"), and the sqlite3 CLI
// selecting the same rows in the same run ("cli_ms", "x_cli"). The size comes
// from QV_BENCH_NAMESCOUT_DOMAINS (default 1000000); the CI smoke test uses a
// small library.

#include "BenchCli.h"
#include "CompanionBenchFiles.h"
#include "ui/companions/WNDNamescout.h"
#include "ui/companions/cNamescoutLibraryList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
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

// The library, made once into bench-data, copied where the program finds it.
QString PlaceLibrary(qint64 n) {
    const QString folder = QStringLiteral(QV_BENCH_DATA_DIR "/namescout");
    QDir().mkpath(folder);
    QString sevenLikes = QString::fromUtf8(kSevenLikes);
    sevenLikes.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString made = bench::MakeOnce(
        folder, QStringLiteral("Namescout Window Database-%1").arg(n),
        QStringLiteral(
            "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
            "CREATE TABLE options (key TEXT, keyvalue TEXT);"
            "CREATE TABLE groups (groupid INTEGER PRIMARY KEY, groupName TEXT, groupSql TEXT, sortOrder INTEGER);"
            "INSERT INTO groups VALUES(1,'Seven likes','%2',1);"
            "CREATE TABLE domains (domainId INTEGER PRIMARY KEY, domainName TEXT, Created TEXT, currentPageRank TEXT,"
            " currentAlexaRank INTEGER, totalTags INTEGER, totalLinks INTEGER, diggStories INTEGER, blogRank "
            "INTEGER, thumbnail TEXT, pageDescription TEXT);"
            "CREATE TABLE groupRelations (domainId INTEGER, groupId INTEGER);"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
            "INSERT INTO domains (domainId, domainName, pageDescription) SELECT i, CASE WHEN i<=13 THEN "
            "'quick-brown-fox-'||i||'.net' ELSE 'domain-'||i||'.com' END, 'a page about domain '||i FROM k;"
            "COMMIT;")
            .arg(n)
            .arg(sevenLikes));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString placed = QDir(data).filePath(QStringLiteral("Namescout/Namescout Database"));
    QDir().mkpath(QFileInfo(placed).absolutePath());
    QFile::remove(placed);
    QFile::copy(made, placed);
    return placed;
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
    double gapMs = 0;
    double gapCpuMs = 0;
    double riseMB = 0;
};

// Starts the work, then turns the event loop until `done`, noting each turn.
Measured Measure(const std::function<void()>& start, const std::function<bool()>& done) {
    Measured m;
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly)) {
        reset.write("5");
        reset.close();
    }
    const qint64 before = StatusKB("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    double lastWall = 0;
    double lastCpu = bench::ThreadCpuSeconds();
    QEventLoop loop;
    QTimer turn;
    turn.setTimerType(Qt::PreciseTimer);
    turn.setInterval(5);
    QObject::connect(&turn, &QTimer::timeout, &loop, [&] {
        const double wall = double(clock.nsecsElapsed()) / 1e6;
        const double cpu = bench::ThreadCpuSeconds();
        m.gapMs = std::max(m.gapMs, wall - lastWall);
        m.gapCpuMs = std::max(m.gapCpuMs, (cpu - lastCpu) * 1000);
        lastWall = wall;
        lastCpu = cpu;
        if (done()) {
            loop.quit();
        }
    });
    turn.start();
    start();
    loop.exec();
    m.ms = double(clock.nsecsElapsed()) / 1e6;
    m.riseMB = double(StatusKB("VmHWM:") - before) / 1024;
    return m;
}

double CliMs(const QString& file, const QString& sql) {
    if (bench::SqliteCli().isEmpty()) {
        return 0;
    }
    QProcess cli;
    cli.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    cli.start(bench::SqliteCli(), {QStringLiteral("-readonly"), file, sql});
    const bool ok = cli.waitForFinished(-1) && !bench::CliRefused(cli);
    return ok ? double(clock.nsecsElapsed()) / 1e6 : 0;
}

void Report(benchmark::State& state, const Measured& m, double cliMs, qint64 listed) {
    state.counters["ms"] = m.ms;
    state.counters["gap_ms"] = m.gapMs;
    state.counters["gap_cpu_ms"] = m.gapCpuMs;
    state.counters["rise_mb"] = m.riseMB;
    state.counters["domains"] = double(listed);
    if (cliMs > 0) {
        state.counters["cli_ms"] = cliMs;
        state.counters["x_cli"] = m.ms / std::max(cliMs, 1.0);
    }
}

void ListThroughTheWindow(benchmark::State& state) {
    const qint64 n = DomainsInLibrary();
    const QString file = PlaceLibrary(n);
    for (auto _ : state) {
        WNDNamescout* w = nullptr;
        const Measured library = Measure([&] { w = WNDNamescout::Get(); }, [&] { return w && !w->Listing(); });
        const qint64 listed = w->LSTDomains->ListCount();
        if (listed != n) {
            state.SkipWithError("the library was not listed whole");
            return;
        }
        Report(state, library, CliMs(file, QStringLiteral("SELECT domainName FROM domains;")), listed);
        // The seven conditions, chosen in the window.
        const Measured group = Measure([&] { w->LSTGroups->SetListIndex(1); }, [&] { return !w->Listing(); });
        if (w->LSTDomains->ListCount() != 13) {
            state.SkipWithError("the group was not listed whole");
            return;
        }
        state.counters["group_ms"] = group.ms;
        state.counters["group_gap_ms"] = group.gapMs;
        state.counters["group_gap_cpu_ms"] = group.gapCpuMs;
        const double cli = CliMs(file, QString::fromUtf8(kSevenLikes) + QLatin1Char(';'));
        if (cli > 0) {
            state.counters["group_cli_ms"] = cli;
            state.counters["group_x_cli"] = group.ms / std::max(cli, 1.0);
        }
        w->CloseWindowNow();
    }
}

} // namespace

BENCHMARK(ListThroughTheWindow)
    ->Name("NamescoutWindow/list_library_then_seven_likes")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
