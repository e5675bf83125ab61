// Whole rank checks against a search engine on 127.0.0.1 with no pauses, on a
// rank database that already holds a million check rows and no statistics
// (no sqlite_stat1: the plans SQLite picks on a user's file that was never
// analysed). The engine serves pages of about 150 KB from a thread of its own,
// so the check's event loop does only the check's work.
//
// Reported: pages per second, and the longest time the event loop went without
// running a 5 ms watchdog timer (the longest freeze the user would feel; the
// target is none over 50 ms, between websites too), beside the longest such
// gap of an idle event loop watched as long in the same run (idle_stall_ms:
// what the machine itself takes away; on a loaded machine it is not zero). The anchor for the pages
// per second, measured in the same run: the same engine's pages fetched by
// plain Qt network requests, three at a time, doing nothing with them
// (vs_fetch_only = check pages/s ÷ fetch-only pages/s).
//
//  - BM_RankCheckTwoWebsitesSharingKeywords: 2 websites x 200 keywords (the same
//    texts) x 5 engines, driven directly; the second website's answers are all
//    reused from the first (reuse_ms: the set-wise copy).
//  - BM_RankCheckFourWebsitesInTheWindow: 4 websites (two sharing their
//    keywords, two not) x 200 keywords x 2 engines, driven through the window.
//  - BM_RankCheckThreeWebsitesSharingHalf: 3 websites x 200 keywords, the
//    first 100 texts the same for all three, x 2 engines, driven directly.
//    Each text is asked for once per engine however many websites have it:
//    pages_per_text_and_engine is the pages asked ÷ (distinct texts x engines),
//    which stays at the depth's 5 pages (1 website alone: the same 5).
//  - BM_EstimateAgainstTheRealCheck/<engines>/<sockets>: the time the Check
//    Rankings window shows before a check, against the check's real time,
//    through the window with the pauses on (1 s at the normal speed, halved
//    by "Fastest": 0.5 to 1 s): websites 1 and 2 sharing ten keywords, two
//    engines on three sockets and three on five. shown_s, real_s,
//    real_vs_shown; pauses and pages as the check took them.
//
// The database is generated once into $TMPDIR/quorvane-bench-check
// (QV_BENCH_DB_DIR overrides) and copied for each run. The smoke run (ctest)
// makes it smaller: QV_BENCH_CHECK_KEYWORDS keywords per website (200 unless
// set; the estimate takes at most ten of them) and QV_BENCH_CHECK_DATES
// weekly checks (100 unless set).

#include "FakeEngine.h"

#include "check/RankCheck.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/AppContext.h"
#include "ui/check/WNDCheckRank.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kWebsites = 10;
constexpr int kEngines = 5;
constexpr int kPageBytes = 150 * 1024;

int Setting(const char* name, int fallback) {
    const int value = qEnvironmentVariableIntValue(name);
    return value > 0 ? value : fallback;
}
// 10 x 200 x 5 x 100 = 1,000,000 rows unless set.
int Keywords() {
    static const int keywords = std::min(Setting("QV_BENCH_CHECK_KEYWORDS", 200), 1000);
    return keywords;
}
int Dates() {
    static const int dates = Setting("QV_BENCH_CHECK_DATES", 100);
    return dates;
}

QString BenchFolder() {
    const QByteArray dir = qgetenv("QV_BENCH_DB_DIR");
    const QString folder =
        dir.isEmpty() ? QDir::temp().filePath(QStringLiteral("quorvane-bench-check")) : QString::fromUtf8(dir);
    QDir().mkpath(folder);
    return folder;
}

// Websites 1 and 2 share their keyword texts; the others have their own.
QString KeywordText(int website, int k) {
    return website <= 2 ? QStringLiteral("shared keyword %1").arg(k)
                        : QStringLiteral("keyword %1 of %2").arg(k).arg(website);
}

QString WebsiteUrl(int website) {
    return QStringLiteral("http://www.site%1.example/").arg(website);
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The million-row file (made once): the program's own tables and engines, the
// websites and keywords, five engines of the local kind and weekly checks.
QString BaseDatabase() {
    const QString name = QStringLiteral("check-base-v2-%1x%2").arg(Keywords()).arg(Dates());
    const QString path = QDir(BenchFolder()).filePath(name);
    if (QFileInfo::exists(path)) {
        return path;
    }
    const QString partial = name + QStringLiteral(".partial");
    QFile::remove(QDir(BenchFolder()).filePath(partial));
    {
        RankDB schema;
        schema.inHibitMsgBox = true;
        schema.NewDB(partial, BenchFolder());
        schema.SQLExecute(QStringLiteral("DELETE FROM urls"));
        schema.SQLExecute(QStringLiteral("DELETE FROM keywords"));
        // A user's file holds the full set of definitions (more than 49, as the
        // check window requires).
        for (int e = 0; e < 30; ++e) {
            schema.SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                              {QStringLiteral("Other %1").arg(e), QStringLiteral("http://127.0.0.1/"),
                               QStringLiteral("Elsewhere"), FakeEngine::Expression()});
        }
        for (int e = 0; e < kEngines; ++e) {
            schema.SQLExecute(QStringLiteral("INSERT INTO searchengines (id,name,url,country,parsecode) "
                                             "VALUES(?,?,?,?,?)"),
                              {1000 + e, QStringLiteral("Local %1").arg(e), QStringLiteral("http://127.0.0.1/"),
                               QStringLiteral("Bench"), FakeEngine::Expression()});
        }
        schema.CommitDB();
    }
    sqlite3* db = nullptr;
    sqlite3_open(QDir(BenchFolder()).filePath(partial).toUtf8().constData(), &db);
    Exec(db, "PRAGMA journal_mode=OFF");
    Exec(db, "PRAGMA synchronous=OFF");
    Exec(db, "BEGIN");
    sqlite3_stmt* url = nullptr;
    sqlite3_stmt* keyword = nullptr;
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO urls (id,url) VALUES (?,?)", -1, &url, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO keywords (id,urlId,keyword) VALUES (?,?,?)", -1, &keyword, nullptr);
    sqlite3_prepare_v2(
        db,
        "INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,dateChecked,lastRank,change) "
        "VALUES (?,?,?,?,?,?,?,?,?,?)",
        -1, &check, nullptr);
    for (int w = 1; w <= kWebsites; ++w) {
        const QByteArray u = WebsiteUrl(w).toUtf8();
        sqlite3_bind_int64(url, 1, w);
        sqlite3_bind_text(url, 2, u.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(url);
        sqlite3_reset(url);
        for (int k = 0; k < Keywords(); ++k) {
            const QByteArray text = KeywordText(w, k).toUtf8();
            sqlite3_bind_int64(keyword, 1, w * 1000 + k);
            sqlite3_bind_int64(keyword, 2, w);
            sqlite3_bind_text(keyword, 3, text.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(keyword);
            sqlite3_reset(keyword);
        }
    }
    quint32 seed = 4711;
    for (int d = 0; d < Dates(); ++d) {
        const QByteArray date = Date(2020, 1, 6, 9, 0, 0)
                                    .ToDateTime()
                                    .addDays(7 * d)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                    .toUtf8();
        for (int w = 1; w <= kWebsites; ++w) {
            for (int k = 0; k < Keywords(); ++k) {
                for (int e = 0; e < kEngines; ++e) {
                    seed = seed * 1103515245u + 12345u;
                    const int rank = 1 + static_cast<int>((seed >> 8) % 50);
                    const bool found = (seed >> 20) % 3 == 0;
                    const QByteArray foundUrl =
                        found ? (WebsiteUrl(w) + QStringLiteral("page%1").arg(k)).toUtf8()
                              : QStringLiteral("http://other%1.example/").arg((seed >> 4) % 997).toUtf8();
                    sqlite3_bind_int64(check, 1, w * 1000 + k);
                    sqlite3_bind_int(check, 2, found ? 1 : 0);
                    sqlite3_bind_int64(check, 3, w);
                    sqlite3_bind_int(check, 4, 1000 + e);
                    sqlite3_bind_int(check, 5, rank);
                    sqlite3_bind_text(check, 6, "A result title", -1, SQLITE_STATIC);
                    sqlite3_bind_text(check, 7, foundUrl.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(check, 8, date.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_null(check, 9);
                    sqlite3_bind_null(check, 10);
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
    // Deliberately no ANALYZE: a user's file has no statistics.
    Exec(db, "DROP TABLE IF EXISTS sqlite_stat1");
    sqlite3_close(db);
    QFile::rename(QDir(BenchFolder()).filePath(partial), path);
    return path;
}

// The fake engine, serving from its own thread.
class EngineThread : public QThread {
public:
    quint16 port = 0;
    void run() override {
        FakeEngine engine;
        engine.padding = kPageBytes / 10; // ten results per page
        // Every website is listed at some position for a third of the keywords.
        for (int e = 0; e < kEngines; ++e) {
            const QString name = QStringLiteral("local%1").arg(e);
            for (int k = 0; k < Keywords(); k += 3) {
                engine.positions[name][QStringLiteral("shared keyword %1").arg(k)] = 1 + (k * 7 + e) % 50;
            }
        }
        engine.siteUrl = WebsiteUrl(1) + QStringLiteral("page");
        port = engine.Port();
        ready.release();
        exec();
    }
    QSemaphore ready;
};

// A fresh copy of the million-row file as the shared database, its local
// engines pointed at the engine's port; the preferences without pauses.
struct Setup {
    // A run of the program of its own: the preferences store starts empty.
    const AppContext::Use run{AppContext()};
    QTemporaryDir home;
    EngineThread engine;
    Setup() {
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        for (const char* key : {"Connection_Delay", "URL_Connection_Delay", "URL_Min_Connection_Delay",
                                "Random_Seconds_Connection_Delay"}) {
            Preferences::SetIntegerValue(QString::fromLatin1(key), 0);
        }
        Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 50);
        QFile::copy(BaseDatabase(), QDir(home.path()).filePath(QStringLiteral("Ostrelle")));
        engine.start();
        engine.ready.acquire();
        DBGlobals::SetColumns();
        DBGlobals::SetMyDB(std::make_unique<RankDB>());
        RankDB* db = DBGlobals::MyDB();
        db->inHibitMsgBox = true;
        db->NewDB(QStringLiteral("Ostrelle"), home.path());
        for (int e = 0; e < kEngines; ++e) {
            db->SQLExecute(
                QStringLiteral("UPDATE searchengines SET url=? WHERE id=?"),
                {QStringLiteral("http://127.0.0.1:%1/local%2?q=[^0]&start=[^4]").arg(engine.port).arg(e), 1000 + e});
        }
        db->CommitDB();
    }
    ~Setup() {
        DBGlobals::SetMyDB(nullptr);
        engine.quit();
        engine.wait();
    }
};

// Measures the longest gap between two runs of a 5 ms timer while `body` runs
// the event loop until `done`.
struct Watchdog {
    QElapsedTimer watch;
    qint64 longest = 0;
    qint64 last = 0;
    QTimer timer;
    Watchdog() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            const qint64 now = watch.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
    }
    double RunUntil(const std::function<void()>& start, const std::function<bool()>& done) {
        watch.start();
        timer.start();
        start();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            if (done()) {
                loop.quit();
            }
        });
        poll.start(2);
        loop.exec();
        timer.stop();
        return watch.elapsed() / 1000.0;
    }
    qint64 StallMs() const { return std::max<qint64>(0, longest - 5); }
};

// Pages per second of a client that only fetches: three requests at a time.
double FetchOnlyPagesPerSecond(quint16 port, int pages) {
    QNetworkAccessManager manager;
    int asked = 0, received = 0;
    QEventLoop loop;
    std::function<void()> ask = [&] {
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/local0?q=fetch+%2&start=%3")
                           .arg(port)
                           .arg(asked / 5)
                           .arg((asked % 5) * 10));
        ++asked;
        QNetworkReply* reply = manager.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
            reply->readAll();
            reply->deleteLater();
            if (++received == pages) {
                loop.quit();
            } else if (asked < pages) {
                ask();
            }
        });
    };
    QElapsedTimer watch;
    watch.start();
    for (int i = 0; i < 3; ++i) {
        ask();
    }
    loop.exec();
    return pages / std::max(watch.elapsed() / 1000.0, 1e-6);
}

// The longest gap of the watchdog on an idle event loop over `ms`.
qint64 IdleStallMs(int ms) {
    Watchdog dog;
    bool done = false;
    QObject timerContext;
    QTimer::singleShot(ms, &timerContext, [&] { done = true; });
    dog.RunUntil([] {}, [&] { return done; });
    return dog.StallMs();
}

void Report(benchmark::State& state, int pages, double seconds, const Watchdog& dog) {
    state.counters["idle_stall_ms"] = static_cast<double>(IdleStallMs(static_cast<int>(seconds * 1000)));
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = pages / std::max(seconds, 1e-6);
    state.counters["longest_stall_ms"] = static_cast<double>(dog.StallMs());
    state.counters["stall_over_50ms"] = dog.StallMs() > 50 ? 1 : 0;
}

void BM_RankCheckTwoWebsitesSharingKeywords(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto setup = std::make_unique<Setup>();
        RankCheck run;
        bool finished = false;
        QElapsedTimer sinceWebsite;
        qint64 reuseMs = 0;
        int websites = 0;
        run.OnWebsite = [&](const QString&) {
            if (++websites == 2) {
                sinceWebsite.start();
            }
        };
        run.OnLog = [&](const QString& line) {
            if (websites == 2 && reuseMs == 0 && line.startsWith(QLatin1String("Results of "))) {
                reuseMs = sinceWebsite.elapsed();
            }
        };
        run.OnFinished = [&] { finished = true; };
        const QList<qint64> engines = {1000, 1001, 1002, 1003, 1004};
        Watchdog dog;
        state.ResumeTiming();
        const double seconds = dog.RunUntil(
            [&] {
                run.Start({1, 2}, engines, RankCheckPacing::Read(1));
            },
            [&] { return finished; });
        state.PauseTiming();
        Report(state, run.GetTally().requests, seconds, dog);
        const double fetchOnly = FetchOnlyPagesPerSecond(setup->engine.port, 500);
        state.counters["fetch_only_pages_per_s"] = fetchOnly;
        state.counters["vs_fetch_only"] = run.GetTally().requests / std::max(seconds, 1e-6) / fetchOnly;
        state.counters["reused_pairs"] = run.GetTally().copied;
        state.counters["reuse_ms"] = static_cast<double>(reuseMs);
        setup.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RankCheckTwoWebsitesSharingKeywords)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RankCheckThreeWebsitesSharingHalf(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto setup = std::make_unique<Setup>();
        RankDB* db = DBGlobals::MyDB();
        // Websites 3 to 5 share the texts of the first half of their keywords.
        db->SQLExecute(QStringLiteral("UPDATE keywords SET keyword='half shared '||(id%1000) WHERE urlId IN (3,4,5) "
                                      "AND id%1000<?"),
                       {Keywords() / 2});
        db->CommitDB();
        const QList<qint64> sites = {3, 4, 5};
        const QList<qint64> engines = {1000, 1001};
        const int texts = db->CountDistinctKeywords(sites);
        RankCheck run;
        bool finished = false;
        run.OnFinished = [&] { finished = true; };
        Watchdog dog;
        state.ResumeTiming();
        const double seconds =
            dog.RunUntil([&] { run.Start(sites, engines, RankCheckPacing::Read(1)); }, [&] { return finished; });
        state.PauseTiming();
        Report(state, run.GetTally().requests, seconds, dog);
        state.counters["pairs"] = run.GetTally().queries;
        state.counters["distinct_texts"] = texts;
        state.counters["pages_per_text_and_engine"] =
            run.GetTally().requests / std::max(1.0, static_cast<double>(texts) * engines.size());
        state.counters["pages_per_pair"] = run.GetTally().requests / std::max(1.0, double(run.GetTally().queries));
        setup.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RankCheckThreeWebsitesSharingHalf)->Unit(benchmark::kMillisecond)->Iterations(1);

struct Done : messenger {
    bool done = false;
    bool SendMessage(const QString& m, const QVariant&) override {
        done = done || messenger::Is(m, "rank-check-done");
        return false;
    }
};

// Closes the check window and lets its deferred deletions run.
void CloseAndSettle(WNDCheckRank* w) {
    w->CloseWindowNow();
    QEventLoop settle;
    QTimer::singleShot(10, &settle, &QEventLoop::quit);
    settle.exec();
}

void BM_RankCheckFourWebsitesInTheWindow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto setup = std::make_unique<Setup>();
        Done done;
        WNDCheckRank* w = WNDCheckRank::Get();
        w->ShowMe(&done, 1);
        for (qint64 site : {2, 3, 4}) {
            w->SetWebsiteTicked(site, true);
        }
        w->SelectAllEngines(false);
        w->SetEngineTicked(1000, true);
        w->SetEngineTicked(1001, true);
        Watchdog dog;
        state.ResumeTiming();
        const double seconds = dog.RunUntil([&] { w->CheckRankings(); }, [&] { return done.done; });
        state.PauseTiming();
        Report(state, w->Checker->GetTally().requests, seconds, dog);
        CloseAndSettle(w);
        setup.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RankCheckFourWebsitesInTheWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EstimateAgainstTheRealCheck(benchmark::State& state) {
    const int engines = static_cast<int>(state.range(0));
    const int sockets = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto setup = std::make_unique<Setup>();
        Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"), 2);
        Preferences::SetIntegerValue(QStringLiteral("URL_Connection_Delay"), 2);
        Preferences::SetIntegerValue(QStringLiteral("URL_Min_Connection_Delay"), 1);
        Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 20);
        Preferences::SetIntegerValue(QStringLiteral("Max_Connections"), sockets);
        RankDB* db = DBGlobals::MyDB();
        db->SQLExecute(QStringLiteral("DELETE FROM keywords WHERE urlId IN (1,2) AND id%1000>=?"),
                       {std::min(10, Keywords())});
        db->CommitDB();
        Done done;
        WNDCheckRank* w = WNDCheckRank::Get();
        w->ShowMe(&done, 1);
        w->SetWebsiteTicked(2, true);
        w->SelectAllEngines(false);
        for (int e = 0; e < engines; ++e) {
            w->SetEngineTicked(1000 + e, true);
        }
        w->POPQueryTime->setCurrentIndex(0); // "Fastest": the pauses halved
        const double shown = w->EstimatedSeconds();
        Watchdog dog;
        state.ResumeTiming();
        const double real = dog.RunUntil([&] { w->CheckRankings(); }, [&] { return done.done; });
        state.PauseTiming();
        state.counters["shown_s"] = shown;
        state.counters["real_s"] = real;
        state.counters["real_vs_shown"] = real / std::max(shown, 1e-6);
        state.counters["pauses"] = static_cast<double>(w->Checker->Pauses().size());
        state.counters["pages"] = w->Checker->GetTally().requests;
        CloseAndSettle(w);
        setup.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EstimateAgainstTheRealCheck)
    ->Args({2, 3})
    ->Args({3, 5})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
