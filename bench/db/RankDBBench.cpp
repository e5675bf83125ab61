// The rank database at a million check rows: storing one result while the table
// is large, the results query of one website and date, and the list of check
// dates, each beside the same SQL stepped through the bare sqlite3 API (the
// floor our wrapper is measured against).
//
// The data: websites x 100 keywords x 5 engines x check dates, one row each (a
// third of them the website's own result, the rest top results of others).
// Generated once per size into $TMPDIR/quorvane-bench-db (QV_BENCH_DB_DIR
// overrides) and reused; the benchmark's own writes are rolled back.
//
// To compare with the sqlite3 CLI, run with --benchmark_filter=Print to see the
// file and the statements, then ".timer on" in `sqlite3 <file>`.

#include "db/RankDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kSites = 20;
constexpr int kKeywords = 100;
constexpr int kEngines = 5;
constexpr qint64 kRowsPerDate = qint64(kSites) * kKeywords * kEngines;
// The website and date the result queries read (a website of the generated set).
constexpr qint64 kQueriedSite = 7;

QString BenchFolder() {
    const QByteArray dir = qgetenv("QV_BENCH_DB_DIR");
    const QString folder =
        dir.isEmpty() ? QDir::temp().filePath(QStringLiteral("quorvane-bench-db")) : QString::fromUtf8(dir);
    QDir().mkpath(folder);
    return folder;
}

QString DateText(int index) {
    return Date(2010, 1, 1, 10, 0, 0).ToDateTime().addDays(7 * index).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int DatesFor(qint64 rows) {
    return static_cast<int>(std::max<qint64>(1, rows / kRowsPerDate));
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Makes (once) the database of about `rows` check rows and answers its path.
QString Database(qint64 rows) {
    const QString name = QStringLiteral("checks-v1-%1").arg(rows);
    const QString path = QDir(BenchFolder()).filePath(name);
    if (QFileInfo::exists(path)) {
        return path;
    }
    const QString partial = name + QStringLiteral(".partial");
    QFile::remove(QDir(BenchFolder()).filePath(partial));
    {
        RankDB schema; // the tables, indexes and engines of a new file
        schema.inHibitMsgBox = true;
        schema.NewDB(partial, BenchFolder());
        if (schema.LastErrorCode != 0) {
            return QString();
        }
    }
    sqlite3* db = nullptr;
    sqlite3_open(QDir(BenchFolder()).filePath(partial).toUtf8().constData(), &db);
    Exec(db, "PRAGMA journal_mode=OFF");
    Exec(db, "PRAGMA synchronous=OFF");
    Exec(db, "BEGIN");
    sqlite3_stmt* url = nullptr;
    sqlite3_stmt* keyword = nullptr;
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO urls (id, url) VALUES (?, ?)", -1, &url, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO keywords (id, urlId, keyword) VALUES (?, ?, ?)", -1, &keyword, nullptr);
    sqlite3_prepare_v2(
        db,
        "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked, lastRank, "
        "change) VALUES (?,?,?,?,?,?,?,?,?,?)",
        -1, &check, nullptr);
    for (int s = 0; s < kSites; ++s) {
        const qint64 siteId = 2 + s; // 1 is the example website
        const QByteArray u = QStringLiteral("http://site%1.example/").arg(s).toUtf8();
        sqlite3_bind_int64(url, 1, siteId);
        sqlite3_bind_text(url, 2, u.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(url);
        sqlite3_reset(url);
        for (int k = 0; k < kKeywords; ++k) {
            const QByteArray kw = QStringLiteral("keyword %1 of site %2").arg(k).arg(s).toUtf8();
            sqlite3_bind_int64(keyword, 1, 100 + siteId * kKeywords + k);
            sqlite3_bind_int64(keyword, 2, siteId);
            sqlite3_bind_text(keyword, 3, kw.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(keyword);
            sqlite3_reset(keyword);
        }
    }
    const int dates = DatesFor(rows);
    quint32 seed = 12345;
    for (int d = 0; d < dates; ++d) {
        const QByteArray date = DateText(d).toUtf8();
        for (int s = 0; s < kSites; ++s) {
            const qint64 siteId = 2 + s;
            for (int k = 0; k < kKeywords; ++k) {
                for (int e = 1; e <= kEngines; ++e) {
                    seed = seed * 1103515245u + 12345u;
                    const int rank = 1 + static_cast<int>((seed >> 8) % 50);
                    const bool found = (seed >> 20) % 3 == 0;
                    const QByteArray foundUrl =
                        found ? QStringLiteral("http://site%1.example/page%2").arg(s).arg(k).toUtf8()
                              : QStringLiteral("http://other%1.example/").arg((seed >> 4) % 997).toUtf8();
                    sqlite3_bind_int64(check, 1, 100 + siteId * kKeywords + k);
                    sqlite3_bind_int(check, 2, found ? 1 : 0);
                    sqlite3_bind_int64(check, 3, siteId);
                    sqlite3_bind_int(check, 4, e);
                    sqlite3_bind_int(check, 5, rank);
                    sqlite3_bind_text(check, 6, "A result title", -1, SQLITE_STATIC);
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
                    sqlite3_step(check);
                    sqlite3_reset(check);
                }
            }
        }
    }
    sqlite3_finalize(url);
    sqlite3_finalize(keyword);
    sqlite3_finalize(check);
    Exec(db, "COMMIT");
    Exec(db, "ANALYZE");
    sqlite3_close(db);
    QFile::rename(QDir(BenchFolder()).filePath(partial), path);
    return path;
}

// One open RankDB per size, kept for the whole run.
RankDB& Opened(qint64 rows) {
    static std::map<qint64, std::unique_ptr<RankDB>> open;
    auto& db = open[rows];
    if (!db) {
        const QString path = Database(rows);
        db = std::make_unique<RankDB>();
        db->inHibitMsgBox = true;
        db->NewDB(path);
    }
    return *db;
}

QString QueriedDate(qint64 rows) {
    return DateText(DatesFor(rows) / 2);
}

ResultsQuery TheResultsQuery(qint64 rows) {
    ResultsQuery q;
    q.columns = QStringLiteral("name,foundurl,rank,change,localSETraffic,keyword,title");
    q.urlId = kQueriedSite;
    q.date = QueriedDate(rows);
    q.orderColumn = QStringLiteral("name");
    q.direction = QStringLiteral("ASC");
    q.orderSuffix = QStringLiteral(",rank");
    return q;
}

const char* const kAllDatesSQL = "SELECT DISTINCT dateChecked FROM checks WHERE urlId=? ORDER BY dateChecked DESC";

// Storing one result (with its previous-result lookup) while the table holds
// `rows` rows. The writes are rolled back afterwards.
void BM_AddSearchResult(benchmark::State& state) {
    const qint64 rows = state.range(0);
    RankDB& db = Opened(rows);
    const QString previous = DateText(DatesFor(rows) - 1);
    const Date moment(2030, 1, 1, 10, 0, 0);
    qint64 i = 0;
    for (auto _ : state) {
        const int s = static_cast<int>(i % kSites);
        const int k = static_cast<int>((i / kSites) % kKeywords);
        const qint64 siteId = 2 + s;
        const QueryIds q(100 + siteId * kKeywords + k, siteId, 1 + i % kEngines);
        if (!db.AddSearchResult(q, QStringLiteral("http://site%1.example/page%2").arg(s).arg(k),
                                QStringLiteral("A result title"), 3, moment, true, 10, previous)) {
            state.SkipWithError("AddSearchResult failed");
            break;
        }
        ++i;
    }
    db.RollBackDB();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddSearchResult)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The results table's query for one website and date, all rows read.
void BM_ResultsQuery(benchmark::State& state) {
    RankDB& db = Opened(state.range(0));
    const BoundSQL sql = db.GetSQLToDisplayResults(TheResultsQuery(state.range(0)));
    qint64 rowsRead = 0;
    for (auto _ : state) {
        std::unique_ptr<RecordSet> rs = db.SQLSelect(sql);
        for (; rs && !rs->EndOfFile(); rs->MoveNext()) {
            benchmark::DoNotOptimize(rs->IdxField(2).StringValue());
            ++rowsRead;
        }
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rowsRead) / state.iterations());
}
BENCHMARK(BM_ResultsQuery)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_GetAllDates(benchmark::State& state) {
    RankDB& db = Opened(state.range(0));
    for (auto _ : state) {
        std::optional<QList<Date>> dates = db.GetAllDates(kQueriedSite);
        benchmark::DoNotOptimize(dates);
    }
}
BENCHMARK(BM_GetAllDates)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The floor: the same statements stepped with the bare sqlite3 API on a
// connection of its own.
void StepRaw(benchmark::State& state, const QByteArray& sql, const QVariantList& params) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Database(state.range(0)).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < params.size(); ++i) {
            if (params[i].typeId() == QMetaType::QString) {
                const QByteArray t = params[i].toString().toUtf8();
                sqlite3_bind_text(stmt, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(stmt, i + 1, params[i].toLongLong());
            }
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            }
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void BM_ResultsQuery_SQLiteFloor(benchmark::State& state) {
    const BoundSQL sql = Opened(state.range(0)).GetSQLToDisplayResults(TheResultsQuery(state.range(0)));
    StepRaw(state, sql.sql.toUtf8(), sql.params);
}
BENCHMARK(BM_ResultsQuery_SQLiteFloor)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_GetAllDates_SQLiteFloor(benchmark::State& state) {
    StepRaw(state, QByteArray(kAllDatesSQL), {kQueriedSite});
}
BENCHMARK(BM_GetAllDates_SQLiteFloor)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Prints the file and the statements with their values in place, for the CLI.
void BM_PrintStatementsForTheCLI(benchmark::State& state) {
    const qint64 rows = state.range(0);
    const BoundSQL sql = Opened(rows).GetSQLToDisplayResults(TheResultsQuery(rows));
    QString literal = sql.sql;
    for (const QVariant& p : sql.params) {
        const QString value =
            p.typeId() == QMetaType::QString ? QLatin1Char('\'') + p.toString() + QLatin1Char('\'') : p.toString();
        literal.replace(literal.indexOf(QLatin1Char('?')), 1, value);
    }
    static bool printed = false;
    if (!printed) {
        printed = true;
        std::fprintf(
            stderr, "file: %s\nresults: %s;\ndates: %s;\n", qPrintable(Database(rows)), qPrintable(literal),
            qPrintable(QString::fromLatin1(kAllDatesSQL).replace(QLatin1Char('?'), QString::number(kQueriedSite))));
    }
    for (auto _ : state) {
    }
}
BENCHMARK(BM_PrintStatementsForTheCLI)->Arg(1000000)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    cDB::SetApplicationVersion(QString::fromLatin1(cDB::kDefaultApplicationVersion));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
