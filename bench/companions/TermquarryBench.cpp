// A Termquarry file as large as this version imports: 10,000,000 suggested
// keywords over four websites, nine in ten of them the first website's, six in
// seven marked for export. Two cases, each timed as the user waits for it and
// beside the sqlite3 CLI doing the same rows in the same run:
//  - the Termquarry window's listing: the file opened, its websites and the
//    count of exported keywords of each (the CLI: the same websites and one
//    GROUP BY count);
//  - the first website's exported keywords read into the store the import
//    keeps them in (the CLI: the same keywords selected);
//  - the import of the first website's exported keywords into a tracked
//    website of a new rank database (the CLI: the same rows inserted with one
//    commit, each keyword the website lacks).
// Each reports its wall and processor time, the process's peak memory during
// it ("peak_mb", reset before) and what it added ("rise_mb"), the CLI's time,
// processor time and peak memory ("cli_ms", "cli_cpu_ms", "cli_peak_mb") and
// the ratios ("x_cli", "x_cli_cpu"). The size comes from
// QV_BENCH_TERMQUARRY_KEYWORDS (default 10000000); the CI smoke test uses a
// small file. The files are made once into the build folder's bench-data by
// one statement and kept.

#include "BenchCli.h"
#include "CompanionBenchFiles.h"
#include "companions/KeywordImport.h"
#include "companions/TermquarryDB.h"
#include "db/KeywordStore.h"
#include "db/RankDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

qint64 KeywordsInFile() {
    const QByteArray env = qgetenv("QV_BENCH_TERMQUARRY_KEYWORDS");
    const qint64 n = env.isEmpty() ? 10000000 : env.toLongLong();
    return n > 0 ? n : 10000000;
}

// The generator's rows, i from 0: the website and whether it is exported.
qint64 WebsiteOf(qint64 i) {
    return i % 10 != 0 ? 1 : 2 + (i / 10) % 3;
}
bool Exported(qint64 i) {
    return i % 7 != 6;
}

QString DataFolder() {
    const QString folder = QStringLiteral(QV_BENCH_DATA_DIR "/termquarry");
    QDir().mkpath(folder);
    return folder;
}

// The Termquarry file of n keywords, made once by one statement.
QString TermquarryFile(qint64 n) {
    return bench::MakeOnce(
        DataFolder(), QStringLiteral("Termquarrys-%1").arg(n),
        QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
                       "CREATE TABLE options (key TEXT, keyvalue TEXT);"
                       "INSERT INTO options VALUES('version','1.0');"
                       "CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT);"
                       "INSERT INTO urls VALUES(1,'example.com'),(2,'example.org'),(3,'example.net'),"
                       "(4,'nothing-yet.example');"
                       "CREATE TABLE suggested (id INTEGER PRIMARY KEY, urlid INTEGER, keyword TEXT, export INTEGER);"
                       "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
                       "INSERT INTO suggested (urlid, keyword, export) SELECT CASE WHEN i%10<>0 THEN 1 ELSE "
                       "2+(i/10)%3 END, 'keyword phrase '||i||' '||(i*7919%1000), i%7<>6 FROM k;"
                       "COMMIT;")
            .arg(n - 1));
}

// A rank database with one tracked website, opened once by the program (its
// indexes made), copied afresh for every import.
QString RankTemplate() {
    const QString path = QDir(DataFolder()).filePath(QStringLiteral("Ranks"));
    if (!QFile::exists(path)) {
        RankDB db;
        db.NewDB(QStringLiteral("Ranks"), DataFolder());
        db.AddURL(QStringLiteral("example.com"));
        db.CloseDB();
    }
    return path;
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

// The peak resident memory from now on (Linux lets a process reset its own).
qint64 ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) {
        f.write("5");
    }
    return StatusKB("VmRSS:");
}

struct CliRun {
    bool ok = false;
    double ms = 0;
    double cpuMs = 0;
    double peakMB = 0;
};

// The CLI on `args` reading `script`, its output thrown away: its wall and
// processor time and its peak memory, as the system counted them.
CliRun RunCli(const QStringList& args, const QString& script) {
    CliRun run;
    const QByteArray cli = QFile::encodeName(bench::SqliteCli());
    std::vector<QByteArray> kept{cli};
    for (const QString& a : args) {
        kept.push_back(QFile::encodeName(a));
    }
    std::vector<char*> argv;
    for (QByteArray& a : kept) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int in[2];
    if (pipe(in) != 0) {
        return run;
    }
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        close(in[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    const QByteArray text = script.toUtf8();
    qsizetype written = 0;
    while (written < text.size()) {
        const ssize_t n = write(in[1], text.constData() + written, size_t(text.size() - written));
        if (n <= 0) {
            break;
        }
        written += n;
    }
    close(in[1]);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        return run;
    }
    run.ms = double(clock.nsecsElapsed()) / 1e6;
    run.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    run.peakMB = double(usage.ru_maxrss) / 1024;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The process's processor time, its workers' included (the import stores on one).
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Measured {
    double ms = 0;
    double cpuMs = 0;
    double peakMB = 0;
    double riseMB = 0;
};

// Runs `work` once and measures it.
Measured Measure(const std::function<void()>& work) {
    Measured m;
    const qint64 before = ResetPeak();
    QElapsedTimer clock;
    clock.start();
    const double cpu = ProcessCpuSeconds();
    work();
    m.cpuMs = (ProcessCpuSeconds() - cpu) * 1000;
    m.ms = double(clock.nsecsElapsed()) / 1e6;
    const qint64 peak = StatusKB("VmHWM:");
    m.peakMB = double(peak) / 1024;
    m.riseMB = double(peak - before) / 1024;
    return m;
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
    state.counters["cli_peak_mb"] = cli.peakMB;
    state.counters["x_cli"] = ours.ms / std::max(cli.ms, 1.0);
    state.counters["x_cli_cpu"] = ours.cpuMs / std::max(cli.cpuMs, 1.0);
}

void ListWebsites(benchmark::State& state) {
    const qint64 n = KeywordsInFile();
    const QString file = TermquarryFile(n);
    QHash<qint64, qint64> expected;
    for (qint64 i = 0; i < n; ++i) {
        if (Exported(i)) {
            ++expected[WebsiteOf(i)];
        }
    }
    Measured ours;
    for (auto _ : state) {
        QStringList urls;
        QList<qint64> ids;
        QHash<qint64, qint64> counts;
        bool ok = false;
        ours = Measure([&] {
            TermquarryDB db;
            db.inHibitMsgBox = true;
            ok = db.Open(file);
            db.GetUrls(urls, ids);
            ok = ok && db.LastErrorCode == 0 && db.GetKeywordCounts(counts);
        });
        if (!ok || urls.size() != 4 || counts != expected) {
            state.SkipWithError("the websites or their counts were not read right");
            return;
        }
    }
    CliRun cli;
    if (!bench::SqliteCli().isEmpty()) {
        cli = RunCli({QStringLiteral("-readonly"), file},
                     QStringLiteral("SELECT url,id FROM urls;\n"
                                    "SELECT urlid, Count(id) FROM suggested WHERE export=1 GROUP BY urlid;\n"));
    }
    Report(state, ours, cli);
    state.counters["keywords"] = double(n);
}

void ReadWebsite(benchmark::State& state) {
    const qint64 n = KeywordsInFile();
    const QString file = TermquarryFile(n);
    qint64 expected = 0;
    for (qint64 i = 0; i < n; ++i) {
        expected += WebsiteOf(i) == 1 && Exported(i) ? 1 : 0;
    }
    Measured ours;
    for (auto _ : state) {
        KeywordStore keywords;
        TermquarryDB::KeywordsRead read = TermquarryDB::KeywordsRead::Failed;
        ours = Measure([&] {
            TermquarryDB db;
            db.inHibitMsgBox = true;
            db.Open(file);
            read = db.ReadExportedKeywords(1, keywords);
        });
        if (read != TermquarryDB::KeywordsRead::Read || keywords.Count() != expected) {
            state.SkipWithError("the website's keywords were not read whole");
            return;
        }
    }
    CliRun cli;
    if (!bench::SqliteCli().isEmpty()) {
        cli = RunCli({QStringLiteral("-readonly"), file},
                     QStringLiteral("SELECT keyword FROM suggested WHERE export=1 AND urlid=1;\n"));
    }
    Report(state, ours, cli);
    state.counters["keywords"] = double(expected);
}

void ImportWebsite(benchmark::State& state) {
    const qint64 n = KeywordsInFile();
    const QString source = TermquarryFile(n);
    const QString templ = RankTemplate();
    const QString work = QDir(DataFolder()).filePath(QStringLiteral("Ranks-work"));
    qint64 expected = 0;
    for (qint64 i = 0; i < n; ++i) {
        expected += WebsiteOf(i) == 1 && Exported(i) ? 1 : 0;
    }
    Measured ours;
    for (auto _ : state) {
        qint64 site = 0;
        auto ranks = bench::WorkingRanks(templ, DataFolder(), QStringLiteral("Ranks-work"), site);
        KeywordImportOutcome outcome;
        ours = Measure([&] {
            TermquarryDB db;
            db.inHibitMsgBox = true;
            db.Open(source);
            outcome = ImportKeywords(db, *ranks, {{1, site, QStringLiteral("example.com")}});
        });
        ranks.reset();
        if (outcome.websites.size() != 1 || outcome.websites[0].kind != WebsiteImport::Imported ||
            outcome.websites[0].added != expected) {
            state.SkipWithError("the website's keywords were not imported whole");
            return;
        }
    }
    CliRun cli;
    if (!bench::SqliteCli().isEmpty()) {
        QFile::remove(work);
        QFile::copy(templ, work);
        cli = RunCli({work}, QStringLiteral("ATTACH '%1' AS tq; BEGIN; INSERT INTO keywords (urlid, keyword) SELECT "
                                            "w.id, keyword FROM tq.suggested s, (SELECT id FROM urls WHERE "
                                            "url='example.com') w WHERE s.export=1 AND s.urlid=1 AND NOT EXISTS "
                                            "(SELECT 1 FROM keywords k WHERE k.urlid=w.id AND k.keyword=s.keyword); "
                                            "COMMIT;\n")
                                 .arg(source));
    }
    QFile::remove(work);
    Report(state, ours, cli);
    state.counters["keywords"] = double(expected);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    cDB::SetApplicationVersion(QString::fromLatin1(cDB::kDefaultApplicationVersion));
    benchmark::Initialize(&argc, argv);
    if (bench::SqliteCli().isEmpty()) {
        std::fprintf(stderr, "The sqlite3 CLI is missing (Debian package sqlite3): no anchor figures.\n");
    }
    // One run each: the files are large, and the first run is what the user sees.
    benchmark::RegisterBenchmark("Termquarry/list_websites_and_counts", ListWebsites)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Termquarry/read_one_website", ReadWebsite)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Termquarry/import_one_website", ImportWebsite)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
