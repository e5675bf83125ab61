// The companion files as a heavy user has them: a domain library of 100,000
// domains listed whole, and 10,000 exported keywords imported into a tracked
// website. Each case runs beside the sqlite3 CLI doing the same work on the
// same files in the same run ("cli_us": the CLI's process with the work, less
// the same process with a trivial statement) and reports the ratio ("x_cli").

#include "CompanionBenchFiles.h"
#include "companions/KeywordImport.h"
#include "companions/NamescoutDB.h"
#include "companions/TermquarryDB.h"
#include "db/RankDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

// Must equal the row limit written out in NamescoutFile's script, or ListDomains reports a wrong
// count.
constexpr int kDomains = 100000;
// The number of exported rows, half of the 20,000 that TermquarryFile's script writes.
// RankTemplate doubles it to get back to the full range of phrase numbers.
constexpr int kKeywords = 10000;

QString DataFolder() {
    const QString folder = QStringLiteral(QV_BENCH_DATA_DIR "/companions");
    QDir().mkpath(folder);
    return folder;
}

// Empty when no sqlite3 is on the search path; the benchmarks test for that and then leave out the
// comparison.
QString Cli() {
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

// MakeOnce returns an existing file without looking inside, so an edit to this script takes effect
// only after the old file is deleted. The hex thumbnail is 2400 characters a row, about 240 MB
// over all the rows, which makes the domains table far larger than its names alone.
QString NamescoutFile() {
    return bench::MakeOnce(DataFolder(), QStringLiteral("Namescout Database"), QStringLiteral(R"SQL(
BEGIN;
CREATE TABLE options (key TEXT, keyvalue TEXT);
INSERT INTO options VALUES('version','1.0');
CREATE TABLE groups (groupid INTEGER PRIMARY KEY, groupName TEXT, groupSql TEXT, sortOrder INTEGER);
CREATE TABLE domains (domainId INTEGER PRIMARY KEY, domainName TEXT, Created TEXT, currentPageRank TEXT,
  currentAlexaRank INTEGER, totalTags INTEGER, totalLinks INTEGER, diggStories INTEGER, blogRank INTEGER,
  thumbnail TEXT, pageDescription TEXT);
CREATE TABLE groupRelations (domainId INTEGER, groupId INTEGER);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO domains SELECT i, 'domain-' || i || '.example.com', '2009-01-01', '3', i * 7, i % 50, i % 900, 0, 0,
  hex(randomblob(1200)), 'A site about things number ' || i FROM n;
COMMIT;
)SQL"));
}

// i % 2 marks the odd rows for export: 1, 3, up to 19999, which is 10,000 keywords. As with the
// domains, a file already on disk is kept even if the script changes.
QString TermquarryFile() {
    return bench::MakeOnce(DataFolder(), QStringLiteral("Termquarrys"), QStringLiteral(R"SQL(
BEGIN;
CREATE TABLE options (key TEXT, keyvalue TEXT);
INSERT INTO options VALUES('version','1.0');
CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT);
CREATE TABLE suggested (id INTEGER PRIMARY KEY, urlid INTEGER, keyword TEXT, export INTEGER);
INSERT INTO urls VALUES(1, 'example.com');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
INSERT INTO suggested SELECT i, 1, 'keyword phrase ' || i, i % 2 FROM n;
COMMIT;
)SQL"));
}

// A rank database with one website holding every tenth exported keyword.
QString RankTemplate() {
    const QString path = QDir(DataFolder()).filePath(QStringLiteral("Ranks"));
    if (!QFile::exists(path)) {
        RankDB db;
        db.NewDB(QStringLiteral("Ranks"), DataFolder());
        const qint64 site = db.AddURL(QStringLiteral("example.com"));
        // Steps of 20 from 1 stay on odd numbers, so every phrase stored here is also an exported
        // one: 1, 21, up to 19981, 1,000 in all. An import into a copy therefore has 9,000
        // keywords to add and 1,000 to recognise.
        for (int i = 1; i <= 2 * kKeywords; i += 20) {
            db.AddKeywordForURL(QStringLiteral("keyword phrase %1").arg(i), site);
        }
        db.CloseDB();
    }
    return path;
}

// The CLI's time for the statements, less its time for a trivial one.
double CliMicroseconds(const QStringList& args, const QString& script, const std::function<void()>& prepare = {}) {
    // Preparation comes before the clock starts, and before the trivial statement too, so both
    // measurements begin from the same files.
    auto run = [&](const QString& sql) {
        if (prepare) {
            prepare();
        }
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(Cli(), args);
        p.write(sql.toUtf8());
        // The end of its input is what makes the CLI exit; without it the unlimited wait below
        // would not return.
        p.closeWriteChannel();
        p.waitForFinished(-1);
        return t.nsecsElapsed() / 1000.0;
    };
    // The fastest of three runs is kept for each script separately, which drops runs slowed by
    // other work on the machine.
    double best = 1e300, base = 1e300;
    for (int i = 0; i < 3; ++i) {
        best = std::min(best, run(script));
        base = std::min(base, run(QStringLiteral("SELECT 1;")));
    }
    // With 52,000 for the work and 2,000 for the trivial statement the result is 50,000. The floor
    // of 1 covers a difference lost in noise and keeps Report from dividing by zero or a negative
    // number.
    return std::max(best - base, 1.0);
}

// Both times are microseconds for one run of the work, so x_cli below 1 means the program was
// faster: 30,000 against 60,000 gives 0.5.
void Report(benchmark::State& state, double ourMicroseconds, double cliMicroseconds) {
    state.counters["cli_us"] = cliMicroseconds;
    state.counters["x_cli"] = ourMicroseconds / cliMicroseconds;
}

void ListDomains(benchmark::State& state) {
    const QString file = NamescoutFile();
    NamescoutDB db;
    db.Open(file);
    QElapsedTimer timer;
    // Timed by hand beside the library's own clock, because the ratio needs the mean time per run
    // inside this function.
    double total = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        timer.start();
        QStringList domains;
        const Result<void> listed = db.ListDomains(nullptr, domains);
        total += timer.nsecsElapsed() / 1000.0;
        ++runs;
        if (!listed) {
            state.SkipWithError("the domains could not be listed");
        } else if (domains.size() != kDomains) {
            state.SkipWithError("wrong domain count");
        }
    }
    if (!Cli().isEmpty()) {
        Report(state, total / runs,
               CliMicroseconds({QStringLiteral("-readonly"), file}, QStringLiteral("SELECT * FROM Domains;")));
    }
}

void ImportKeywords(benchmark::State& state) {
    const QString source = TermquarryFile();
    const QString templ = RankTemplate();
    // The same path that WorkingRanks builds from the folder and name below; the CLI later works
    // on this file, so the two names must stay alike.
    const QString work = QDir(DataFolder()).filePath(QStringLiteral("Ranks-work"));
    TermquarryDB tq;
    tq.Open(source);
    QElapsedTimer timer;
    double total = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qint64 site = 0;
        // Each iteration starts from a fresh copy. On a file already imported into, all 10,000
        // keywords would be present and the insertions would go unmeasured.
        auto ranks = bench::WorkingRanks(templ, DataFolder(), QStringLiteral("Ranks-work"), site);
        state.ResumeTiming();
        timer.start();
        // The leading :: picks the program's function; the plain name would find this benchmark,
        // which hides it. The 1 is the id of example.com in the source file's urls table.
        const KeywordImportOutcome outcome = ::ImportKeywords(tq, *ranks, {{1, site, QStringLiteral("example.com")}});
        total += timer.nsecsElapsed() / 1000.0;
        ++runs;
        // The size is tested first because websites[0] needs an entry to exist. Added and already
        // present are summed, so the check holds however many keywords the template contained.
        if (outcome.websites.size() != 1 || outcome.websites[0].added + outcome.websites[0].already != kKeywords) {
            state.SkipWithError("wrong keyword count");
        }
        state.PauseTiming();
        // The database object is released before the next iteration deletes and recopies its file,
        // and outside the measured time.
        ranks.reset();
        state.ResumeTiming();
    }
    if (!Cli().isEmpty()) {
        // The CLI does the same: each exported keyword the website lacks, with
        // one commit.
        const QString script =
            QStringLiteral("ATTACH '%1' AS tq; BEGIN; INSERT INTO keywords (urlid, keyword) SELECT w.id, keyword FROM "
                           "tq.suggested s, (SELECT id FROM urls WHERE url='example.com') w WHERE s.export=1 AND "
                           "s.urlid=1 AND NOT EXISTS (SELECT 1 FROM keywords k WHERE k.urlid=w.id AND "
                           "k.keyword=s.keyword); COMMIT;")
                .arg(source);
        // The copy is renewed before every CLI process, since the script's NOT EXISTS would leave
        // the second and third runs nothing to insert.
        Report(state, total / runs, CliMicroseconds({work}, script, [&] {
                   QFile::remove(work);
                   QFile::copy(templ, work);
               }));
        QFile::remove(work);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    cDB::SetApplicationVersion(QString::fromLatin1(cDB::kDefaultApplicationVersion));
    benchmark::Initialize(&argc, argv);
    // Not fatal: the program's own times are still measured, only without cli_us and x_cli.
    if (Cli().isEmpty()) {
        std::fprintf(stderr, "The sqlite3 CLI is missing (Debian package sqlite3): no anchor figures.\n");
    }
    // Cases must be registered before RunSpecifiedBenchmarks. The data files are made inside the
    // benchmark functions, so a case left out by a filter does not build its files.
    benchmark::RegisterBenchmark("Namescout/list_100k_domains", ListDomains)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Termquarry/import_10k_keywords", ImportKeywords)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
