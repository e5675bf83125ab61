// A whole rank check against a search engine on 127.0.0.1 with no pauses:
// 40 keywords x 10 engines x 5 pages = 2,000 result pages. Reports pages per
// second and the longest time the event loop went without running a 5 ms
// watchdog timer (the longest stall the user would feel).

#include "FakeEngine.h"

#include "check/WNDCheckRank.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

struct Done : messenger {
    bool done = false;
    bool SendMessage(const QString& m, const QVariant&) override {
        done = done || messenger::Is(m, "rank-check-done");
        return false;
    }
};

void BM_RankCheck2000Pages(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        Preferences::ResetForTesting();
        for (const char* key : {"Connection_Delay", "URL_Connection_Delay", "URL_Min_Connection_Delay",
                                "Random_Seconds_Connection_Delay"}) {
            Preferences::SetIntegerValue(QString::fromLatin1(key), 0);
        }
        Preferences::SetIntegerValue(QStringLiteral("Max_Results"), 50);
        DBGlobals::SetColumns();
        DBGlobals::SetMyDB(std::make_unique<RankDB>());
        RankDB* db = DBGlobals::MyDB();
        db->NewDB(QStringLiteral("Ostrelle"), home.path());
        FakeEngine engine; // the website is never listed: every pair asks five pages
        QList<qint64> engines;
        for (int e = 0; e < 20; ++e) {
            const QString name = QStringLiteral("engine%1").arg(e);
            db->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                           {name, engine.Template(name), QStringLiteral("Bench"), FakeEngine::Expression()});
            if (e < 10) {
                engines << db->GetSearchEngineIDForName(name);
            }
        }
        const qint64 site = db->AddURL(QStringLiteral("http://www.bench.test"));
        for (int k = 0; k < 40; ++k) {
            db->AddKeywordForURL(QStringLiteral("keyword %1").arg(k), site);
        }
        db->CommitDB();
        Done done;
        WNDCheckRank* w = WNDCheckRank::Get();
        w->ShowMe(&done, site);
        w->SelectAllEngines(false);
        for (qint64 id : engines) {
            w->SetEngineTicked(id, true);
        }
        QElapsedTimer watch;
        qint64 longestGap = 0;
        qint64 last = 0;
        QTimer watchdog;
        watchdog.setInterval(5);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            const qint64 now = watch.elapsed();
            longestGap = std::max(longestGap, now - last);
            last = now;
        });
        state.ResumeTiming();

        watch.start();
        watchdog.start();
        w->CheckRankings();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done.done) {
                loop.quit();
            }
        });
        poll.start(2);
        loop.exec();
        const double seconds = watch.elapsed() / 1000.0;

        state.PauseTiming();
        watchdog.stop();
        state.counters["pages"] = w->GetTally().requests;
        state.counters["pages_per_s"] = w->GetTally().requests / std::max(seconds, 1e-6);
        state.counters["longest_stall_ms"] = std::max<qint64>(0, longestGap - 5);
        w->CloseWindowNow();
        QEventLoop settle;
        QTimer::singleShot(10, &settle, &QEventLoop::quit);
        settle.exec();
        DBGlobals::SetMyDB(nullptr);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_RankCheck2000Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
