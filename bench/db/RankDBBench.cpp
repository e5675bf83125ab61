// The rank database's hot queries on a consultant's file, each beside the
// sqlite3 CLI running the very same statements on the very same file in the
// same run.
//
// The data: 50 websites x 200 keywords x 10 engines, one row per query and
// check date (a third of them the website's own result), so a million rows are
// ten weekly checks and ten million rows two years of them. Half of each
// website's keywords have the same text on every website. Each file is made
// once into the build folder's bench-data (QV_BENCH_DB_DIR overrides) and kept.
//
// Every file is measured twice: first as a new user's file is, without
// statistics, then after the statistics the application keeps (the same
// bounded ANALYZE that PRAGMA optimize runs). The sizes come from
// QV_BENCH_DB_ROWS (comma-separated, default 1000000); the CI smoke test uses
// a small file, and QV_BENCH_DB_ROWS=1000000,10000000 gives the full figures.
//
// Each benchmark reports its time per call, the CLI's time for the same
// statements ("cli_us": the CLI's process run with the statements repeated,
// less the same run with a trivial statement) and the ratio of the two
// ("x_cli"). The CLI runs with the connection settings the application uses
// (cache size, synchronous), so the ratio shows what the wrapper adds;
// "x_cli_cpu" is the same ratio in processor time (this thread's against the
// CLI process's), which a loaded machine disturbs less. Both
// count their first run: each case is one run of kCalls calls, nothing run
// before them (the statements the CLI gets are traced from one more call
// afterwards), and "first_us" is the first call alone. The process runs with
// the allocator's settings as the application does. The keyword count, which
// the program keeps between calls while the file is unchanged, is held to the
// CLI counting the website's keywords afresh.
// Storing results is timed a page at a time with the commit the rank check
// makes after each page; its rows are deleted again at the end.

#include "BenchCli.h"
#include "db/RankDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>

namespace {

using bench::ChildrenCpuSeconds;
using bench::Spent;
using bench::ThreadCpuSeconds;

constexpr int kSites = 50;
constexpr int kKeywords = 200;
constexpr int kEngines = 10;
constexpr qint64 kRowsPerDate = qint64(kSites) * kKeywords * kEngines;
constexpr qint64 kFirstSite = 2; // 1 is the example website
// The website the queries read.
constexpr qint64 kQueriedSite = kFirstSite + 17;
static_assert(kQueriedSite == 19, "the count's anchor names the website");
// The moment of the stored pages (after every generated date; deleted again).
const char* const kBenchMoment = "2031-01-06 10:00:00";

QString DataFolder() {
    const QByteArray dir = qgetenv("QV_BENCH_DB_DIR");
    const QString folder = dir.isEmpty() ? QStringLiteral(QV_BENCH_DATA_DIR) : QString::fromUtf8(dir);
    QDir().mkpath(folder);
    return folder;
}

QString DateText(int index) {
    return Date(2010, 1, 4, 10, 0, 0).ToDateTime().addDays(7 * index).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int DatesFor(qint64 rows) {
    return static_cast<int>(std::max<qint64>(1, rows / kRowsPerDate));
}

qint64 KeywordId(qint64 siteId, int k) {
    return 100 + siteId * kKeywords + k;
}

bool Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// Makes (once) the file of about `rows` check rows, without statistics.
QString Database(qint64 rows) {
    const QString name = QStringLiteral("rankdb-v2-%1").arg(rows);
    const QString path = QDir(DataFolder()).filePath(name);
    if (QFileInfo::exists(path)) {
        return path;
    }
    const QString partial = name + QStringLiteral(".partial");
    const QString partialPath = QDir(DataFolder()).filePath(partial);
    std::fprintf(stderr, "Generating %lld check rows into %s (once)…\n", rows, qPrintable(path));
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile::remove(partialPath + QString::fromLatin1(suffix));
    }
    {
        RankDB schema; // the tables, indexes and engines of a new file
        schema.inHibitMsgBox = true;
        schema.NewDB(partial, DataFolder());
        if (schema.LastErrorCode != 0) {
            return QString();
        }
        schema.PreventDBWriting = true;
    }
    sqlite3* db = nullptr;
    sqlite3_open(partialPath.toUtf8().constData(), &db);
    Exec(db, "PRAGMA journal_mode=DELETE");
    // The checks indexes are made again after the rows: much faster than
    // keeping them up to date row by row.
    QList<QByteArray> indexes;
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name='checks'", -1, &s,
                           nullptr);
        QList<QByteArray> names;
        while (sqlite3_step(s) == SQLITE_ROW) {
            names << reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            indexes << reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        }
        sqlite3_finalize(s);
        for (const QByteArray& n : names) {
            Exec(db, ("DROP INDEX " + n).constData());
        }
    }
    Exec(db, "PRAGMA journal_mode=OFF");
    Exec(db, "PRAGMA synchronous=OFF");
    Exec(db, "PRAGMA cache_size=-262144");
    Exec(db, "BEGIN");
    sqlite3_stmt* url = nullptr;
    sqlite3_stmt* keyword = nullptr;
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO urls (id, url) VALUES (?, ?)", -1, &url, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO keywords (id, urlId, keyword, traffic) VALUES (?, ?, ?, ?)", -1, &keyword,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked, "
                       "lastRank, change, localSETraffic) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &check, nullptr);
    for (int s = 0; s < kSites; ++s) {
        const qint64 siteId = kFirstSite + s;
        const QByteArray u = QStringLiteral("http://site%1.example/").arg(s).toUtf8();
        sqlite3_bind_int64(url, 1, siteId);
        sqlite3_bind_text(url, 2, u.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(url);
        sqlite3_reset(url);
        for (int k = 0; k < kKeywords; ++k) {
            const QByteArray kw = (k % 2 == 0 ? QStringLiteral("shared keyword %1").arg(k)
                                              : QStringLiteral("keyword %1 of site %2").arg(k).arg(s))
                                      .toUtf8();
            sqlite3_bind_int64(keyword, 1, KeywordId(siteId, k));
            sqlite3_bind_int64(keyword, 2, siteId);
            sqlite3_bind_text(keyword, 3, kw.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(keyword, 4, (k * 37) % 500);
            sqlite3_step(keyword);
            sqlite3_reset(keyword);
        }
    }
    const int dates = DatesFor(rows);
    quint32 seed = 12345;
    for (int d = 0; d < dates; ++d) {
        const QByteArray date = DateText(d).toUtf8();
        for (int s = 0; s < kSites; ++s) {
            const qint64 siteId = kFirstSite + s;
            for (int k = 0; k < kKeywords; ++k) {
                for (int e = 1; e <= kEngines; ++e) {
                    seed = seed * 1103515245u + 12345u;
                    const int rank = 1 + static_cast<int>((seed >> 8) % 50);
                    const bool found = (seed >> 20) % 3 == 0;
                    const QByteArray foundUrl =
                        found ? QStringLiteral("http://site%1.example/page%2").arg(s).arg(k).toUtf8()
                              : QStringLiteral("http://other%1.example/").arg((seed >> 4) % 997).toUtf8();
                    sqlite3_bind_int64(check, 1, KeywordId(siteId, k));
                    sqlite3_bind_int(check, 2, found ? 1 : 0);
                    sqlite3_bind_int64(check, 3, siteId);
                    sqlite3_bind_int(check, 4, e);
                    sqlite3_bind_int(check, 5, rank);
                    sqlite3_bind_text(check, 6, "A result title of ordinary length", -1, SQLITE_STATIC);
                    sqlite3_bind_text(check, 7, foundUrl.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(check, 8, date.constData(), -1, SQLITE_TRANSIENT);
                    if (d > 0) {
                        const int last = 1 + static_cast<int>((seed >> 12) % 50);
                        sqlite3_bind_int(check, 9, last);
                        sqlite3_bind_int(check, 10, last - rank);
                    } else {
                        sqlite3_bind_null(check, 9);
                        sqlite3_bind_null(check, 10);
                    }
                    if (found) {
                        sqlite3_bind_int(check, 11, static_cast<int>((seed >> 3) % 200));
                    } else {
                        sqlite3_bind_null(check, 11);
                    }
                    sqlite3_step(check);
                    sqlite3_reset(check);
                }
            }
        }
    }
    sqlite3_finalize(url);
    sqlite3_finalize(keyword);
    sqlite3_finalize(check);
    for (const QByteArray& sql : indexes) {
        Exec(db, sql.constData());
    }
    Exec(db, "COMMIT");
    Exec(db, "PRAGMA journal_mode=WAL");
    sqlite3_close(db);
    QFile::rename(partialPath, path);
    return path;
}

// The file in the state asked for (with or without statistics), with one
// RankDB open on it.
struct Opened {
    qint64 rows = 0;
    bool statistics = false;
    QString path;
    std::unique_ptr<RankDB> db;
};

Opened& Open(qint64 rows, bool statistics) {
    static Opened current;
    if (current.db && current.rows == rows && current.statistics == statistics) {
        return current;
    }
    current.db.reset();
    current.rows = rows;
    current.statistics = statistics;
    current.path = Database(rows);
    sqlite3* raw = nullptr;
    sqlite3_open(current.path.toUtf8().constData(), &raw);
    Exec(raw, "DROP TABLE IF EXISTS sqlite_stat1");
    if (statistics) {
        Exec(raw, "PRAGMA analysis_limit=400");
        Exec(raw, "ANALYZE");
    }
    sqlite3_close(raw);
    current.db = std::make_unique<RankDB>();
    current.db->inHibitMsgBox = true;
    current.db->NewDB(current.path);
    // Closing must not gather statistics into the file measured without them.
    current.db->PreventDBWriting = true;
    return current;
}

// The statements a call runs, with their values in place, as the CLI takes them.
QStringList StatementsOf(RankDB& db, const std::function<void()>& call) {
    QStringList statements;
    auto trace = [](unsigned, void* out, void* stmt, void*) -> int {
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
        if (sql) {
            static_cast<QStringList*>(out)->append(QString::fromUtf8(sql));
            sqlite3_free(sql);
        }
        return 0;
    };
    sqlite3_trace_v2(db.LinksDb->Handle(), SQLITE_TRACE_STMT, trace, &statements);
    call();
    sqlite3_trace_v2(db.LinksDb->Handle(), 0, nullptr, nullptr);
    return statements;
}

// The time the CLI takes for the script repeated `times` times.
Spent CliRun(const QString& file, const QString& script, int times, bool write) {
    QByteArray input = "PRAGMA cache_size=-32768;\nPRAGMA synchronous=NORMAL;\n.output /dev/null\n";
    const QByteArray once = script.toUtf8() + '\n';
    for (int i = 0; i < times; ++i) {
        input += once;
    }
    QProcess p;
    QStringList args;
    if (!write) {
        args << QStringLiteral("-readonly");
    }
    args << file;
    const double cpu = ChildrenCpuSeconds();
    QElapsedTimer t;
    t.start();
    p.start(bench::SqliteCli(), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const Spent spent{t.nsecsElapsed() / 1e9, ChildrenCpuSeconds() - cpu};
    if (bench::CliRefused(p)) {
        return {-1, -1};
    }
    return spent;
}

// The CLI's wall and processor time per run of the statements, in
// microseconds; -1 without the CLI.
Spent CliMicros(const QString& file, const QStringList& statements, bool write) {
    if (bench::SqliteCli().isEmpty()) {
        return {-1, -1};
    }
    QString script;
    for (const QString& s : statements) {
        script += bench::ForCli(s) + QStringLiteral(";\n");
    }
    QString trivial;
    for (int i = 0; i < statements.size(); ++i) {
        trivial += QStringLiteral("SELECT 1;\n");
    }
    // Enough repetitions that the difference stands well above the start-up.
    int times = 4;
    Spent spent;
    for (;;) {
        const Spent with = CliRun(file, script, times, write);
        const Spent without = CliRun(file, trivial, times, write);
        if (with.wall < 0 || without.wall < 0) {
            return {-1, -1};
        }
        spent = {with.wall - without.wall, with.cpu - without.cpu};
        if ((spent.wall > 0.15 && spent.cpu > 0.1) || times >= 1 << 14) {
            break;
        }
        times *= 4;
    }
    return {std::max(spent.wall, 0.0) * 1e6 / times, std::max(spent.cpu, 0.0) * 1e6 / times};
}

struct HotQuery {
    const char* name;
    // One call of the operation as the program makes it.
    std::function<void(RankDB&, qint64 rows)> call;
    bool writes = false;
    // The CLI's statement when it is not the call's own: a call that answers
    // from memory is held to the cheapest statement giving the same answer.
    const char* anchor = nullptr;
};

ResultsQuery TheResultsQuery(qint64 rows, bool chosenKeywords) {
    ResultsQuery q;
    q.columns = QStringLiteral("name,foundurl,rank,change,localSETraffic,keyword,title");
    q.urlId = kQueriedSite;
    q.date = DateText(DatesFor(rows) / 2);
    q.orderColumn = QStringLiteral("name");
    q.direction = QStringLiteral("ASC");
    q.orderSuffix = QStringLiteral(",rank");
    if (chosenKeywords) {
        // The result views' limit of selected keywords.
        for (int k = 0; k < 29; ++k) {
            q.keywordIds << KeywordId(kQueriedSite, k * 3);
        }
    }
    return q;
}

// The rows the last results query gave.
qint64 g_rowsRead = 0;

void ReadAll(RankDB& db, const BoundSQL& sql) {
    std::unique_ptr<RecordSet> rs = db.SQLSelect(sql);
    g_rowsRead = 0;
    for (; rs && !rs->EndOfFile(); rs->MoveNext()) {
        benchmark::DoNotOptimize(rs->IdxField(2).StringValue());
        ++g_rowsRead;
    }
}

// One result page as the rank check stores it: ten results of one keyword and
// engine, the website's own among them, then the commit.
void StorePage(RankDB& db, qint64 rows, qint64 page) {
    const int s = static_cast<int>(page % kSites);
    const int k = static_cast<int>((page / kSites) % kKeywords);
    const qint64 siteId = kFirstSite + s;
    const QueryIds q(KeywordId(siteId, k), siteId, 1 + (page / (kSites * kKeywords)) % kEngines);
    const QString previous = DateText(DatesFor(rows) - 1);
    static const Date moment = [] {
        Date d = Date::FromTotalSeconds(0);
        DatabaseField(QVariant(QString::fromLatin1(kBenchMoment))).DateValue(d);
        return d;
    }();
    for (int r = 1; r <= 10; ++r) {
        const bool own = r == 4;
        const QString url = own ? QStringLiteral("http://site%1.example/page%2").arg(s).arg(k)
                                : QStringLiteral("http://other%1.example/").arg((page * 7 + r) % 997);
        if (!db.AddSearchResult(q, url, QStringLiteral("A result title of ordinary length"), r, moment, own, 12,
                                previous)) {
            return;
        }
    }
    db.CommitDB();
}

const QList<HotQuery>& HotQueries() {
    static const QList<HotQuery> queries = {
        {"ResultsOfWebsiteAndDate",
         [](RankDB& db, qint64 rows) { ReadAll(db, db.GetSQLToDisplayResults(TheResultsQuery(rows, false))); }},
        {"ResultsOfChosenKeywords",
         [](RankDB& db, qint64 rows) { ReadAll(db, db.GetSQLToDisplayResults(TheResultsQuery(rows, true))); }},
        {"GetAllDates", [](RankDB& db, qint64) { benchmark::DoNotOptimize(db.GetAllDates(kQueriedSite)); }},
        {"GetMaxDateForUrl", [](RankDB& db, qint64) { benchmark::DoNotOptimize(db.GetMaxDateForUrl(kQueriedSite)); }},
        {"GetKeywordsForDate",
         [](RankDB& db, qint64 rows) {
             benchmark::DoNotOptimize(db.GetKeywordsForDate(DateText(DatesFor(rows) / 2), kQueriedSite));
         }},
        {"GetkeywordsForURL",
         [](RankDB& db, qint64) {
             QStringList keywords;
             QList<qint64> ids;
             db.GetkeywordsForURL(kQueriedSite, keywords, ids);
         }},
        // Kept between calls while the file is unchanged: each call checks
        // that it is (PRAGMA data_version), and the CLI counts afresh.
        {"GetKeywordsCountForURL",
         [](RankDB& db, qint64) { benchmark::DoNotOptimize(db.GetKeywordsCountForURL(kQueriedSite)); }, false,
         "SELECT Count(id) FROM keywords WHERE urlid=19"},
        {"URLHasKeyword",
         [](RankDB& db, qint64) {
             benchmark::DoNotOptimize(db.URLHasKeyword(kQueriedSite, QStringLiteral("shared keyword 120")));
         }},
        {"AddSearchResultPageWithCommit",
         [](RankDB& db, qint64 rows) {
             static qint64 page = 0;
             StorePage(db, rows, page++);
         },
         true},
    };
    return queries;
}

void DeleteStoredPages(const QString& file) {
    sqlite3* raw = nullptr;
    sqlite3_open(file.toUtf8().constData(), &raw);
    sqlite3_busy_timeout(raw, 5000);
    Exec(raw, (QByteArray("DELETE FROM checks WHERE dateChecked='") + kBenchMoment + "'").constData());
    Exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(raw);
}

// Calls per case, the first of them counted.
constexpr int kCalls = 400;

void RunHotQuery(benchmark::State& state, const HotQuery& query, qint64 rows, bool statistics) {
    Opened& opened = Open(rows, statistics);
    RankDB& db = *opened.db;
    QElapsedTimer t;
    const double cpuBefore = ThreadCpuSeconds();
    t.start();
    double first = -1;
    for (auto _ : state) {
        query.call(db, rows);
        if (first < 0) {
            first = t.nsecsElapsed() / 1e3;
        }
    }
    const double calls = std::max<double>(1, static_cast<double>(state.iterations()));
    const double ours = t.nsecsElapsed() / 1e3 / calls;
    const double oursCpu = (ThreadCpuSeconds() - cpuBefore) * 1e6 / calls;
    // The statements of one call, for the CLI.
    const QStringList statements =
        query.anchor ? QStringList{QString::fromLatin1(query.anchor)} : StatementsOf(db, [&] { query.call(db, rows); });
    const Spent cli = CliMicros(opened.path, statements, query.writes);
    state.counters["first_us"] = first;
    if (query.writes) {
        db.CommitDB();
        DeleteStoredPages(opened.path);
    }
    state.counters["cli_us"] = cli.wall;
    state.counters["cli_cpu_us"] = cli.cpu;
    if (cli.wall > 0) {
        state.counters["x_cli"] = ours / cli.wall;
    }
    if (cli.cpu > 0) {
        state.counters["x_cli_cpu"] = oursCpu / cli.cpu;
    }
    state.counters["statements"] = static_cast<double>(statements.size());
    if (g_rowsRead > 0) {
        state.counters["rows"] = static_cast<double>(g_rowsRead);
        g_rowsRead = 0;
    }
}

std::vector<qint64> Sizes() {
    const QByteArray env = qgetenv("QV_BENCH_DB_ROWS");
    std::vector<qint64> sizes;
    for (const QByteArray& part : (env.isEmpty() ? QByteArray("1000000") : env).split(',')) {
        const qint64 n = part.trimmed().toLongLong();
        if (n > 0) {
            sizes.push_back(n);
        }
    }
    return sizes;
}

QString SizeName(qint64 rows) {
    return rows % 1000000 == 0 ? QStringLiteral("%1M").arg(rows / 1000000) : QStringLiteral("%1k").arg(rows / 1000);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    cDB::SetApplicationVersion(QString::fromLatin1(cDB::kDefaultApplicationVersion));
    benchmark::Initialize(&argc, argv);
    if (bench::SqliteCli().isEmpty()) {
        std::fprintf(stderr, "The sqlite3 CLI is missing (Debian package sqlite3): no anchor figures.\n");
    }
    // In order: each size without statistics, then with them, so each file
    // changes state once.
    for (qint64 rows : Sizes()) {
        for (bool statistics : {false, true}) {
            for (const HotQuery& q : HotQueries()) {
                const QString name = QStringLiteral("%1/%2/%3")
                                         .arg(QString::fromLatin1(q.name), SizeName(rows),
                                              statistics ? QStringLiteral("stats") : QStringLiteral("nostats"));
                benchmark::RegisterBenchmark(
                    name.toUtf8().constData(),
                    [&q, rows, statistics](benchmark::State& state) { RunHotQuery(state, q, rows, statistics); })
                    ->Unit(benchmark::kMicrosecond)
                    ->Iterations(kCalls);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
