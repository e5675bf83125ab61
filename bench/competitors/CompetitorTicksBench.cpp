// A website of many keywords ticked in Competitor Analysis, against the main
// window listing the same website in the same run (the anchor: the same rows
// read, sorted and shown by the program's other keyword list). The file holds
// two websites, of 1,000,000 and 10,000,000 keywords (QV_BENCH_TICK_SIZES, a
// comma-separated list, sets them; the CI smoke uses small ones), each text a
// phrase with a number, stored in an order unlike reading order; it is made
// once by the sqlite3 CLI into the build folder's bench-data (or the folder
// QV_BENCH_DATA_DIR names).
//
// For each website, in this order:
//  - BM_MainWindowLists/<n>: the website selected in the main window, until
//    its keywords list holds every keyword (the anchor);
//  - BM_TickWebsite/<n>: its tick in an open competitor window, as the check
//    box's click makes it, until every keyword is listed;
//  - BM_ShowTicked/<n>: the competitor window opened again with the website
//    ticked (Showme, as the toolbar button opens it for the main window's
//    website), until every keyword is listed.
// Each reports the click's return ("returned_ms"), the time until the last
// keyword is listed ("complete_ms"), the longest gap between two turns of a
// 1 ms timer meanwhile ("longest_gap_ms", the action's own work counted;
// "held_gap_ms" the same less the time the thread waited for a processor, as
// the tests' UnansweredGaps count it, so a loaded machine's delays are not the
// program's), the
// peak resident memory the action added over what the process held before it
// ("peak_mb", /proc's VmHWM after a reset, less VmRSS before) and what it
// still holds after ("held_mb"). The competitor cases report their ratio to
// the main window's figures of the same website ("x_main_complete",
// "x_main_peak", "x_main_gap"); the tick also the time of one rebuild of the
// graph over the whole list once it is in ("graph_ms"). On X11 (run under scripts/desktop-session)
// each also reports how long the event loop stood still as the desktop sees
// it, from outside the process: the longest round trip of the _NET_WM_PING
// messages qv_window_ping sends the acting window ("x11_hold_ms"), and over
// an idle loop of as long just after ("x11_idle_ms"). The action is made in
// the process, as the list's mouse handler makes it.

#include "WindowPinger.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "ui/competitors/CompetitorAnalyses.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/main/WNDMain.h"
#include "ui/results/ResultsPane.h"
#include "widgets/controls/cLSTLibraryList.h"
#include "widgets/lists/cLSTKeywords.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

namespace {

QList<qint64> Sizes() {
    QList<qint64> sizes;
    const QString v = qEnvironmentVariable("QV_BENCH_TICK_SIZES", QStringLiteral("1000000,10000000"));
    for (const QString& part : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (const qint64 n = part.trimmed().toLongLong(); n > 0) {
            sizes << n;
        }
    }
    return sizes;
}

// The website of the n-th size: ids from 1.
qint64 SiteOf(int index) {
    return index + 1;
}

bool RunCli(const QString& file, const QString& sql) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {QStringLiteral("-batch"), file});
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3: %s\n", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

QString TheFile() {
    const QList<qint64> sizes = Sizes();
    QStringList names;
    for (const qint64 n : sizes) {
        names << QString::number(n);
    }
    // QV_BENCH_DATA_DIR in the environment puts the file elsewhere (a
    // disk with room for the 10M website's 0.7 GB).
    const QString folder = qEnvironmentVariable("QV_BENCH_DATA_DIR", QStringLiteral(QV_BENCH_DATA_DIR));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("competitor-ticks-%1.db").arg(names.join('-')));
    if (QFileInfo::exists(file)) {
        return file;
    }
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    {
        RankDB db;
        db.inHibitMsgBox = true;
        db.NewDB(QFileInfo(part).fileName(), folder);
        db.CommitDB();
    }
    QString make =
        QStringLiteral("PRAGMA cache_size=-1000000; BEGIN; DELETE FROM urls; DELETE FROM keywords; DELETE FROM checks;"
                       "DROP INDEX IF EXISTS keywords_urlId; DROP INDEX IF EXISTS keywords_keyword_urlId;"
                       "CREATE TEMP TABLE w(n INTEGER PRIMARY KEY, t TEXT);"
                       "INSERT INTO w VALUES (0,'cheap'),(1,'best'),(2,'hotel'),(3,'paris'),(4,'flight'),(5,'review'),"
                       "(6,'online'),(7,'buy'),(8,'london'),(9,'garden'),(10,'rental'),(11,'service'),(12,'repair'),"
                       "(13,'near'),(14,'me'),(15,'price');");
    qint64 first = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        const qint64 n = sizes[i];
        make += QStringLiteral("INSERT INTO urls (id,url) VALUES (%1,'http://www.client-%2.example/');"
                               "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<%3) "
                               "INSERT INTO keywords (id,urlId,keyword) SELECT %4+i,%1,"
                               "(SELECT t FROM w WHERE n=(i*7)%16)||' '||(SELECT t FROM w WHERE n=(i*11+3)%16)||' '||"
                               "((i*7919)%%3) FROM k;")
                    .arg(SiteOf(i))
                    .arg(n)
                    .arg(n)
                    .arg(first);
        first += n;
    }
    make += QStringLiteral("CREATE INDEX keywords_urlId ON keywords (urlId);"
                           "CREATE INDEX keywords_keyword_urlId ON keywords (keyword, urlId);"
                           "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);");
    if (RunCli(part, make)) {
        QFile::rename(part, file);
    }
    return file;
}

qint64 StatusKB(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

void ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) {
        f.write("5");
    }
}

// The GUI thread's time waiting for a processor so far (ns): the kernel's
// run-queue delay, which a loaded machine adds to a gap without the program
// holding its loop.
qint64 QueuedNs() {
    long long ran = 0, queued = 0;
    if (FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
        if (std::fscanf(f, "%lld %lld", &ran, &queued) != 2) {
            queued = 0;
        }
        std::fclose(f);
    }
    return queued;
}

// The longest gap between two turns less the time the thread waited for a
// processor in it (ms): what the program itself held the loop for.
double& HeldGapMs() {
    static double held = 0;
    return held;
}

// Turns the event loop until `busy` answers false; the longest gap between
// two turns of a 1 ms timer, counted from `clock`'s start (the action's own
// work before the wait is one gap).
double WaitDone(const QElapsedTimer& clock, const std::function<bool()>& busy, double* at = nullptr) {
    double longest = double(clock.nsecsElapsed()) / 1e6;
    qint64 last = clock.nsecsElapsed();
    qint64 lastQueued = QueuedNs();
    HeldGapMs() = 0;
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 queued = QueuedNs();
        HeldGapMs() = std::max(HeldGapMs(), double((now - last) - (queued - lastQueued)) / 1e6);
        lastQueued = queued;
        if (double(now - last) / 1e6 > longest && at) {
            *at = double(now) / 1e6;
        }
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
        if (!busy()) {
            loop.quit();
        }
    });
    tick.start(1);
    if (busy()) {
        loop.exec();
    }
    return longest;
}

// The event loop left to turn for `ms` (before an action, so that the
// benchmark's own work is not counted as the action's).
void Settle(double ms = 100) {
    QElapsedTimer clock;
    clock.start();
    WaitDone(clock, [&] { return double(clock.nsecsElapsed()) / 1e6 < ms; });
}

struct Figures {
    double completeMs = 0;
    double peakMb = 0;
    double gapMs = 0;
};
QMap<qint64, Figures>& MainFigures() {
    static QMap<qint64, Figures> figures;
    return figures;
}

struct Program {
    QString file;
    WNDMain* main = nullptr;
    Program() : file(TheFile()) {
        DBGlobals::SetColumns();
        auto db = std::make_unique<RankDB>();
        db->inHibitMsgBox = true;
        db->NewDB(file);
        DBGlobals::SetMyDB(std::move(db));
        main = WNDMain::Get();
        main->show();
        main->LSTWebSites->LoadURLSFromDB();
        Settle(500);
    }
};

Program& TheProgram() {
    static auto* program = new Program();
    return *program;
}

// Times one action until `busy` ends, on the window `pinged` (the acting
// window), and reports the figures; answers them.
Figures TimeAction(benchmark::State& state, QWidget* window, const std::function<void()>& act,
                   const std::function<bool()>& busy) {
    Settle();
    bench::WindowPinger pinger;
    const bool pinging = pinger.Start(window->windowHandle());
    Settle();
    const qint64 before = StatusKB("VmRSS:");
    ResetPeak();
    QElapsedTimer t;
    const qint64 began = bench::WindowPinger::Now();
    t.start();
    act();
    state.counters["returned_ms"] = double(t.nsecsElapsed()) / 1e6;
    Figures f;
    double gapAt = 0;
    f.gapMs = WaitDone(t, busy, &gapAt);
    state.counters["gap_at_ms"] = gapAt;
    state.counters["held_gap_ms"] = HeldGapMs();
    f.completeMs = double(t.nsecsElapsed()) / 1e6;
    Settle(50);
    const qint64 ended = bench::WindowPinger::Now();
    f.peakMb = double(StatusKB("VmHWM:") - before) / 1024;
    state.counters["complete_ms"] = f.completeMs;
    state.counters["longest_gap_ms"] = f.gapMs;
    state.counters["peak_mb"] = f.peakMb;
    state.counters["held_mb"] = double(StatusKB("VmRSS:") - before) / 1024;
    if (pinging) {
        const qint64 idleFrom = bench::WindowPinger::Now();
        Settle(std::min(f.completeMs, 3000.0));
        const qint64 idleTo = bench::WindowPinger::Now();
        const std::vector<bench::WindowPinger::Ping> pings = pinger.Stop();
        state.counters["x11_hold_ms"] = bench::WindowPinger::LongestMs(pings, began, ended);
        state.counters["x11_idle_ms"] = bench::WindowPinger::LongestMs(pings, idleFrom, idleTo);
    } else {
        pinger.Stop();
    }
    return f;
}

void ReportAgainstMain(benchmark::State& state, qint64 size, const Figures& f) {
    const Figures m = MainFigures().value(size);
    state.counters["x_main_complete"] = m.completeMs > 0 ? f.completeMs / m.completeMs : 0;
    state.counters["x_main_peak"] = m.peakMb > 0 ? f.peakMb / m.peakMb : 0;
    state.counters["x_main_gap"] = m.gapMs > 0 ? f.gapMs / m.gapMs : 0;
}

void BM_MainWindowLists(benchmark::State& state, int index, qint64 size) {
    Program& p = TheProgram();
    for (auto _ : state) {
        const Figures f = TimeAction(
            state, p.main,
            [&p, index] { p.main->LSTWebSites->SetListIndex(p.main->LSTWebSites->GetWebsiteRowByID(SiteOf(index))); },
            [&p] { return p.main->LSTKeyWORDS->Filling() || p.main->Results()->Filling(); });
        MainFigures()[size] = f;
    }
    state.counters["keywords"] = p.main->LSTKeyWORDS->ListCount();
    // The main window lets its rows go: the competitor cases start from the
    // memory the process held before the anchor.
    p.main->LSTWebSites->SetListIndex(-1);
    Settle();
}

WNDCompareGraph* OpenCompetitors() {
    WNDCompareGraph* w = WNDCompareGraph::Get();
    w->Showme(-1);
    Settle(300);
    return w;
}

void BM_TickWebsite(benchmark::State& state, int index, qint64 size) {
    TheProgram();
    WNDCompareGraph* w = OpenCompetitors();
    int row = -1;
    for (int r = 0; r < w->LSTWebsites->ListCount(); ++r) {
        row = w->LSTWebsites->GetIDForRow(r) == SiteOf(index) ? r : row;
    }
    Figures f;
    for (auto _ : state) {
        f = TimeAction(
            state, w,
            [w, row] {
                w->LSTWebsites->SetCellCheck(row, 0, true);
                w->LSTWebsites_CellAction(row, 0);
            },
            [w] { return w->KeywordsComing(); });
    }
    state.counters["keywords"] = double(w->LSTKeywords->Rows() - 1);
    // What the list holds of them (its window), and the window beside it.
    state.counters["held_rows"] = w->LSTKeywords->ListCount();
    state.counters["kept_rows"] = double(w->KeywordRowsKept());
    ReportAgainstMain(state, size, f);
    // A rebuild of the graph over the whole list (a check's new results, a
    // popup's choice): the event loop waits for it.
    Settle();
    QElapsedTimer g;
    g.start();
    w->ChecksChanged();
    state.counters["graph_ms"] = double(g.nsecsElapsed()) / 1e6;
    w->CloseWindowNow();
    Settle();
}

void BM_ShowTicked(benchmark::State& state, int index, qint64 size) {
    TheProgram();
    Figures f;
    WNDCompareGraph* w = nullptr;
    for (auto _ : state) {
        w = WNDCompareGraph::Get();
        f = TimeAction(
            state, w, [w, index] { w->Showme(SiteOf(index)); }, [w] { return w->KeywordsComing(); });
    }
    state.counters["keywords"] = w ? double(w->LSTKeywords->Rows() - 1) : 0;
    state.counters["held_rows"] = w ? w->LSTKeywords->ListCount() : 0;
    ReportAgainstMain(state, size, f);
    if (w) {
        w->CloseWindowNow();
    }
    Settle();
}

const bool kCases = [] {
    auto once = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    };
    const QList<qint64> sizes = Sizes();
    for (int i = 0; i < sizes.size(); ++i) {
        const std::string n = std::to_string(sizes[i]);
        once(benchmark::RegisterBenchmark(("BM_MainWindowLists/" + n).c_str(), BM_MainWindowLists, i, sizes[i]));
        once(benchmark::RegisterBenchmark(("BM_TickWebsite/" + n).c_str(), BM_TickWebsite, i, sizes[i]));
        once(benchmark::RegisterBenchmark(("BM_ShowTicked/" + n).c_str(), BM_ShowTicked, i, sizes[i]));
    }
    return true;
}();

} // namespace
