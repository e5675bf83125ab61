// The competitor window on a consultant's file: ticking a website with 1,000
// keywords (its part of the keyword list read from the database; the first
// tick makes their sort keys, a tick after unticking takes the kept ones), and the
// graph of nine ticked keywords of three websites, each beside the sqlite3 CLI
// running the statements the window ran (traced on its connection, values in
// place) on the same file in the same run: wall time ("cli_us", ratio
// "x_cli") and CPU time ("cli_cpu_us", ratio "x_cli_cpu"). Each case is one
// run of a fixed number of repetitions, the first of the process among them
// ("first_us" is that one alone).
//
// The data: 10 websites (the first with 1,000 keywords, the others 100 each),
// 5 engines, one check row per keyword, engine and weekly date, a third of
// them the website's own found result; QV_BENCH_COMPETITOR_ROWS rows (default
// 1,000,000). The file is made once into the build folder's bench-data.

#include "BenchCli.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "graphs/SEStatsGraph.h"
#include "prefs/Preferences.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/controls/cLSTLibraryList.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>

namespace {

using bench::ChildrenCpuSeconds;
using bench::Spent;

double ThreadCpuNanos() {
    return bench::ThreadCpuSeconds() * 1e9;
}

constexpr int kSites = 10;
constexpr int kBigSiteKeywords = 1000;
constexpr int kKeywords = 100;
constexpr int kEngines = 5;
constexpr qint64 kEngine = 1001;
constexpr int kTotalKeywords = kBigSiteKeywords + (kSites - 1) * kKeywords;

qint64 Rows() {
    const QByteArray v = qgetenv("QV_BENCH_COMPETITOR_ROWS");
    return v.isEmpty() ? 1000000 : std::max<qint64>(kTotalKeywords * kEngines, v.toLongLong());
}

qint64 KeywordId(int site, int k) {
    return qint64(site) * 10000 + k;
}

bool Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// Makes (once) the file: the program creates the schema, the rows go in here.
QString Database() {
    const QString folder = QStringLiteral(QV_BENCH_DATA_DIR);
    QDir().mkpath(folder);
    const QString name = QStringLiteral("competitors-%1").arg(Rows());
    const QString path = QDir(folder).filePath(name);
    if (QFileInfo::exists(path)) {
        return path;
    }
    const QString temp = name + QStringLiteral(".part");
    QFile::remove(QDir(folder).filePath(temp));
    {
        RankDB db;
        db.NewDB(temp, folder);
        db.CloseDB();
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(QDir(folder).filePath(temp).toUtf8().constData(), &db) != SQLITE_OK) {
        return QString();
    }
    Exec(db, "PRAGMA synchronous=OFF");
    Exec(db, "BEGIN");
    Exec(db, "DELETE FROM checks; DELETE FROM keywords; DELETE FROM urls; DELETE FROM searchengines");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO searchengines (id, name, url, country, parsecode) VALUES (?, ?, '', ?, '')", -1,
                       &st, nullptr);
    for (int e = 0; e < kEngines; ++e) {
        const QByteArray n = QStringLiteral("Engine %1").arg(e).toUtf8();
        sqlite3_bind_int64(st, 1, kEngine + e);
        sqlite3_bind_text(st, 2, n.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, e == 0 ? "ZZ" : "AA", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "INSERT INTO urls (id, url) VALUES (?, ?)", -1, &st, nullptr);
    for (int s = 1; s <= kSites; ++s) {
        const QByteArray u = QStringLiteral("http://site%1.example/").arg(s).toUtf8();
        sqlite3_bind_int64(st, 1, s);
        sqlite3_bind_text(st, 2, u.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "INSERT INTO keywords (id, urlId, keyword) VALUES (?, ?, ?)", -1, &st, nullptr);
    for (int s = 1; s <= kSites; ++s) {
        for (int k = 0; k < (s == 1 ? kBigSiteKeywords : kKeywords); ++k) {
            const QByteArray kw = QStringLiteral("keyword %1 of site %2").arg(k).arg(s).toUtf8();
            sqlite3_bind_int64(st, 1, KeywordId(s, k));
            sqlite3_bind_int64(st, 2, s);
            sqlite3_bind_text(st, 3, kw.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db,
                       "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
                       "VALUES (?, ?, ?, ?, ?, 'A title', ?, ?)",
                       -1, &st, nullptr);
    const int dates = int(std::max<qint64>(1, Rows() / (qint64(kTotalKeywords) * kEngines)));
    quint32 seed = 7;
    for (int d = 0; d < dates; ++d) {
        const QByteArray date = QDate(2010, 1, 4).addDays(7 * d).toString("yyyy-MM-dd").toUtf8() + " 10:00:00";
        for (int s = 1; s <= kSites; ++s) {
            for (int k = 0; k < (s == 1 ? kBigSiteKeywords : kKeywords); ++k) {
                for (int e = 0; e < kEngines; ++e) {
                    seed = seed * 1103515245u + 12345u;
                    const bool found = (seed >> 8) % 3 == 0;
                    const QByteArray url = found
                                               ? QStringLiteral("http://site%1.example/p%2").arg(s).arg(k % 3).toUtf8()
                                               : QByteArray("http://elsewhere.example/");
                    sqlite3_bind_int64(st, 1, KeywordId(s, k));
                    sqlite3_bind_int(st, 2, found ? 1 : 0);
                    sqlite3_bind_int64(st, 3, s);
                    sqlite3_bind_int64(st, 4, kEngine + e);
                    sqlite3_bind_int(st, 5, 1 + int((seed >> 12) % 100));
                    sqlite3_bind_text(st, 6, url.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(st, 7, date.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_step(st);
                    sqlite3_reset(st);
                }
            }
        }
    }
    sqlite3_finalize(st);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    QFile::rename(QDir(folder).filePath(temp), path);
    return path;
}

Spent CliRun(const QString& file, const QStringList& statements, int times) {
    QByteArray input = "PRAGMA cache_size=-32768;\n.output /dev/null\n";
    QByteArray once;
    for (const QString& statement : statements) {
        once += bench::ForCli(statement).toUtf8() + ";\n";
    }
    for (int i = 0; i < times; ++i) {
        input += once;
    }
    QProcess p;
    QElapsedTimer t;
    const double cpu = ChildrenCpuSeconds();
    t.start();
    p.start(bench::SqliteCli(), {QStringLiteral("-readonly"), file});
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const Spent spent{t.nsecsElapsed() / 1e9, ChildrenCpuSeconds() - cpu};
    return bench::CliRefused(p) ? Spent{-1, -1} : spent;
}

// The CLI's wall and CPU time per run of the statements, in microseconds
// (the start-up measured by a run of as many "SELECT 1" taken off); -1
// without it.
Spent CliMicros(const QString& file, const QStringList& statements) {
    if (bench::SqliteCli().isEmpty() || statements.isEmpty()) {
        return {-1, -1};
    }
    int times = 2;
    Spent spent;
    const QStringList trivial(statements.size(), QStringLiteral("SELECT 1"));
    for (;;) {
        const Spent with = CliRun(file, statements, times);
        const Spent without = CliRun(file, trivial, times);
        if (with.wall < 0 || without.wall < 0) {
            return {-1, -1};
        }
        spent = {with.wall - without.wall, with.cpu - without.cpu};
        if (spent.wall > 0.2 || times >= 1 << 12) {
            break;
        }
        times *= 2;
    }
    return {std::max(spent.wall, 0.0) * 1e6 / times, std::max(spent.cpu, 0.0) * 1e6 / times};
}

// Our wall and CPU time (this thread's) per iteration against the CLI's, as
// counters: "cli_us" and "x_cli" for wall time, "cli_cpu_us" and "x_cli_cpu"
// for CPU time, which a loaded machine disturbs less.
void Report(benchmark::State& state, const Spent& ours, const Spent& cli, const QStringList& statements) {
    const double n = state.iterations() ? double(state.iterations()) : 1.0;
    state.counters["statements"] = double(statements.size());
    state.counters["us"] = ours.wall / 1e3 / n;
    state.counters["cpu_us"] = ours.cpu / 1e3 / n;
    state.counters["cli_us"] = cli.wall;
    state.counters["cli_cpu_us"] = cli.cpu;
    if (cli.wall > 0) {
        state.counters["x_cli"] = ours.wall / 1e3 / n / cli.wall;
    }
    if (cli.cpu > 0) {
        state.counters["x_cli_cpu"] = ours.cpu / 1e3 / n / cli.cpu;
    }
}

struct Opened {
    QString path;
    WNDCompareGraph* window = nullptr;
};

Opened& Open() {
    static Opened o;
    if (!o.window) {
        o.path = Database();
        Preferences::TestSetup();
        DBGlobals::SetColumns();
        auto db = std::make_unique<RankDB>();
        db->NewDB(o.path);
        DBGlobals::SetMyDB(std::move(db));
        o.window = WNDCompareGraph::Get();
        o.window->Showme(-1);
    }
    return o;
}

// The statements (values in place) the window runs on its connection in `call`.
QStringList StatementsOf(const std::function<void()>& call) {
    QStringList statements;
    sqlite3* db = DBGlobals::MyDB()->LinksDb->Handle();
    auto trace = [](unsigned, void* out, void* stmt, void*) -> int {
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt))) {
            static_cast<QStringList*>(out)->append(QString::fromUtf8(sql));
            sqlite3_free(sql);
        }
        return 0;
    };
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, trace, &statements);
    call();
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return statements;
}

int RowOf(WNDCompareGraph* w, qint64 site) {
    for (int row = 0; row < w->LSTWebsites->ListCount(); ++row) {
        if (w->LSTWebsites->GetIDForRow(row) == site) {
            return row;
        }
    }
    return -1;
}

void Tick(WNDCompareGraph* w, qint64 site, bool on) {
    const int row = RowOf(w, site);
    w->LSTWebsites->SetCellCheck(row, 0, on);
    w->LSTWebsites_CellAction(row, 0);
    w->Updater->stop();
}

void BM_TickWebsiteWithAThousandKeywords(benchmark::State& state) {
    Opened& o = Open();
    WNDCompareGraph* w = o.window;
    QElapsedTimer clock;
    Spent spent;
    double first = -1;
    for (auto _ : state) {
        const double cpu = ThreadCpuNanos();
        clock.start();
        Tick(w, 1, true);
        spent.wall += double(clock.nsecsElapsed());
        spent.cpu += ThreadCpuNanos() - cpu;
        if (first < 0) {
            first = spent.wall / 1e3;
        }
        if (w->LSTKeywords->Rows() != kBigSiteKeywords + 1) {
            state.SkipWithError("the keyword list is incomplete");
            break;
        }
        Tick(w, 1, false);
    }
    state.counters["first_us"] = first;
    const QStringList statements = StatementsOf([w] { Tick(w, 1, true); });
    Tick(w, 1, false);
    Report(state, spent, CliMicros(o.path, statements), statements);
}

void BM_NineKeywordGraph(benchmark::State& state) {
    Opened& o = Open();
    WNDCompareGraph* w = o.window;
    for (int s : {1, 2, 3}) {
        Tick(w, s, true);
    }
    // Nine keywords: three of each website.
    for (int s : {1, 2, 3}) {
        for (int k = 0; k < 3; ++k) {
            const qint64 id = KeywordId(s, k * 7);
            // The keyword's row scrolled into view, then ticked.
            w->LSTKeywords->ShowRow(w->GetKeywordForID(id));
            const int row = w->LSTKeywords->HeldRowOf(w->GetKeywordForID(id));
            w->LSTKeywords->SetCellCheck(row, 0, true);
            w->LSTKeywords_CellAction(row, 0);
        }
    }
    w->Updater->stop();
    w->PopSearchEngines->SetListIndex(w->PopSearchEngines->GetRowByRowTag(QString::number(kEngine)));
    QElapsedTimer clock;
    Spent spent;
    double first = -1;
    for (auto _ : state) {
        const double cpu = ThreadCpuNanos();
        clock.start();
        w->popRank_UserChange();
        spent.wall += double(clock.nsecsElapsed());
        spent.cpu += ThreadCpuNanos() - cpu;
        if (first < 0) {
            first = spent.wall / 1e3;
        }
        if (w->graph->NumberOfCurves() == 0) {
            state.SkipWithError("the graph is empty");
            break;
        }
    }
    state.counters["first_us"] = first;
    state.counters["curves"] = w->graph->NumberOfCurves();
    const QStringList statements = StatementsOf([w] { w->popRank_UserChange(); });
    Report(state, spent, CliMicros(o.path, statements), statements);
    for (int s : {1, 2, 3}) {
        Tick(w, s, false);
    }
}

} // namespace

BENCHMARK(BM_TickWebsiteWithAThousandKeywords)->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK(BM_NineKeywordGraph)->Unit(benchmark::kMillisecond)->Iterations(500);
