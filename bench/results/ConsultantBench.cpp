// A consultant's file through the main window: one website of 100,000
// keywords checked weekly for a year (52 checks) on 5 engines, its own result
// stored where it ranks (half of the keyword and engine pairs) and, for the
// latest check, the four results above it as well (All Results: 2.25M rows);
// no statistics, as a user's file is until it is closed cleanly. Each case is
// run once in the process, so the first opening of the file is what is timed.
//
//  - BM_SelectWebsite: selecting the website (keywords list, ranking view):
//    the time to the first screen and the longest the event loop stood still
//    until then (the click's own work counted), then the time until every row
//    is in and the longest event-loop gap meanwhile, and when the keywords
//    list showed its keywords.
//  - BM_KeywordClick: one keyword clicked in the keywords list.
//  - BM_AllResults: the all-results view: first screen, complete table,
//    longest gap, and the peak memory while it is shown.
//  - BM_BackToRanking: from there back to the ranking view.
//
// On X11 (run under scripts/desktop-session) each also reports how long the
// event loop stood still as the desktop sees it, from outside the process:
// the longest round trip of the _NET_WM_PING messages sent to the main window
// one after another by qv_window_ping, from the click until every row is in
// and the keywords list shows ("x11_hold_ms"), until the first screen
// ("x11_hold_to_first_screen_ms"), and, its anchor, over an idle event loop
// of as long just after ("x11_idle_ms"). The event loop turns for 50 ms
// before each action (the benchmark's own work is not the action's) and after
// it (the action's last paint is). The window paints there; offscreen
// the figures are left out. The action itself is made in the process, as the
// list's mouse handler makes it.
//
// Each reports the sqlite3 CLI running the application's own statements of
// the action on the same file in the same run ("cli_ms"): those the results
// reader ran (one per engine name, or the one statement of a few chosen
// keywords, and the count of the rows to make room for), each with its values
// in place, as SQLite traced them on the reader's connection, so the CLI
// plans them as the program does. The file is made once by the CLI and kept (under
// QV_BENCH_CACHE, else the temporary folder); its statistics are dropped
// before each run. The file has the indexes the application makes when it
// first opens it (RankDB::AddLongIndexes). QV_BENCH_CONSULTANT_KEYWORDS sets
// the website's size (the CI smoke uses fewer).

#include "BenchCli.h"
#include "WindowPinger.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "ui/main/WNDMain.h"
#include "ui/results/ResultsPane.h"
#include "widgets/base/ListBox.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/lists/cLSTKeywords.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <unistd.h>

namespace {

constexpr int kWeeks = 52;
constexpr int kEngines = 5;
constexpr qint64 kSite = 1;
constexpr const char* kFirstCheck = "2025-12-01 09:00:00";

int Keywords() {
    const int n = qEnvironmentVariableIntValue("QV_BENCH_CONSULTANT_KEYWORDS");
    return n > 0 ? n : 100000;
}

QString Sqlite3() {
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

QString RunCli(const QString& file, const QString& sql, double* ms = nullptr) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(Sqlite3(), {QStringLiteral("-batch"), file, sql});
    p.waitForFinished(-1);
    if (ms) {
        *ms = double(t.nsecsElapsed()) / 1e6;
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The CLI's time for the statements, their output discarded, its start taken off.
double CliMs(const QString& file, const QStringList& statements) {
    auto once = [&](const QString& s) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(Sqlite3(), {QStringLiteral("-batch"), QStringLiteral("-readonly"), file});
        p.write(s.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(-1);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        return bench::CliRefused(p) ? -1.0 : ms;
    };
    QString script;
    QString trivial;
    for (const QString& statement : statements) {
        script += bench::ForCli(statement) + QStringLiteral(";\n");
        trivial += QStringLiteral("SELECT 1;\n");
    }
    if (statements.isEmpty()) {
        return -1;
    }
    const double with = once(script);
    const double without = once(trivial);
    return with < 0 || without < 0 ? -1 : with - without;
}

// The statements SQLite runs on every connection the process opens (the
// results reader opens its own), with their values in place, while on.
struct Traced {
    std::mutex lock;
    bool on = false;
    QList<std::pair<sqlite3*, QString>> statements;
};

Traced& Trace() {
    static Traced traced;
    return traced;
}

int TraceStatement(unsigned, void*, void* stmt, void*) {
    Traced& t = Trace();
    const std::lock_guard guard(t.lock);
    if (t.on) {
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt))) {
            t.statements.append({sqlite3_db_handle(static_cast<sqlite3_stmt*>(stmt)), QString::fromUtf8(sql)});
            sqlite3_free(sql);
        }
    }
    return 0;
}

int TraceConnection(sqlite3* db, const char**, const void*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, TraceStatement, nullptr);
    return SQLITE_OK;
}

void StartTracing() {
    Traced& t = Trace();
    const std::lock_guard guard(t.lock);
    t.statements.clear();
    t.on = true;
}

// The statements traced since StartTracing on other connections than `own`
// (the results reader's) that read checks.
QStringList ReaderStatements(sqlite3* own) {
    Traced& t = Trace();
    const std::lock_guard guard(t.lock);
    t.on = false;
    QStringList out;
    for (const auto& [db, sql] : std::as_const(t.statements)) {
        if (db != own && sql.contains(QLatin1String("FROM checks"), Qt::CaseInsensitive)) {
            out << sql;
        }
    }
    return out;
}

const bool kTracing = [] {
    // Every connection opened from here on is traced (only while tracing is
    // on does the trace copy anything).
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(TraceConnection));
    return true;
}();

QString LatestCheck() {
    return QStringLiteral("datetime('%1', '+%2 days')").arg(QString::fromLatin1(kFirstCheck)).arg(7 * (kWeeks - 1));
}

// The file: made once by the CLI, rows in the order checks write them (date
// by date, keyword by keyword, engine by engine); the indexes are built after.
QString TheFile() {
    const int keywords = Keywords();
    const QString folder =
        qEnvironmentVariableIsEmpty("QV_BENCH_CACHE") ? QDir::tempPath() : qEnvironmentVariable("QV_BENCH_CACHE");
    const QString file =
        QDir(folder).filePath(QStringLiteral("qv-bench-consultant-%1-%2.db").arg(keywords).arg(getuid()));
    if (!QFileInfo::exists(file)) {
        {
            RankDB db;
            db.inHibitMsgBox = true;
            db.NewDB(QFileInfo(file).fileName() + QStringLiteral(".part"), folder);
            db.CommitDB();
        }
        QString make = QStringLiteral(
            "PRAGMA cache_size=-1000000; BEGIN;"
            "DELETE FROM urls; DELETE FROM keywords; DELETE FROM checks; DROP TABLE IF EXISTS sqlite_stat1;"
            "DROP INDEX checks_urlId_dateChecked; DROP INDEX checks_keywordId_seId_dateChecked;"
            "DROP INDEX keywords_urlId; DROP INDEX keywords_keyword_urlId;"
            "INSERT INTO urls (id,url) VALUES (1,'http://www.consultant-client.example/');"
            "INSERT INTO searchengines (id,name,url,country) VALUES (9001,'Engine A','http://a.example/?q=[^0]','uk'),"
            "(9002,'Engine B','http://b.example/?q=[^0]','uk'),(9003,'Engine C','http://c.example/?q=[^0]','uk'),"
            "(9004,'Engine D','http://d.example/?q=[^0]','uk'),(9005,'Engine E','http://e.example/?q=[^0]','uk');"
            "CREATE TEMP TABLE w(n INTEGER PRIMARY KEY, t TEXT);"
            "INSERT INTO w VALUES (0,'cheap'),(1,'best'),(2,'hotel'),(3,'paris'),(4,'flight'),(5,'review'),"
            "(6,'online'),(7,'buy'),(8,'london'),(9,'garden'),(10,'rental'),(11,'service'),(12,'repair'),"
            "(13,'near'),(14,'me'),(15,'price');"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<{K}) "
            "INSERT INTO keywords (id,urlId,keyword,traffic) SELECT i,1,"
            "(SELECT t FROM w WHERE n=(i*7)%16)||' '||(SELECT t FROM w WHERE n=(i*11+3)%16)||' '||"
            "(SELECT t FROM w WHERE n=(i*13+5)%16)||' '||i, CASE WHEN i%3=0 THEN i%997 END FROM k;"
            // The website's own rows: half of the pairs rank, every week.
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<{LAST}) "
            "INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,dateChecked,lastRank,change,"
            "localSETraffic) SELECT k, 1, 1, 9001+e, r, 'Consultant client page '||k, "
            "'http://www.consultant-client.example/page/'||k, datetime('{FIRST}', '+'||(7*d)||' days'), r+1, 1, k%13 "
            "FROM (SELECT i/({K}*5) AS d, (i/5)%{K}+1 AS k, i%5 AS e, 5+(i*7+i/({K}*5))%90 AS r FROM n) "
            "WHERE (k+e)%2=0;"
            // The latest check: the four results above each own one.
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<{K}*5*4-1) "
            "INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,dateChecked) "
            "SELECT (i/20)+1, 0, 1, 9001+(i/4)%5, 1+i%4, 'A competitor page title '||i, "
            "'http://competitor'||(i%9973)||'.example/some/page/'||i, {LATEST} FROM n;"
            "CREATE INDEX checks_urlId_dateChecked ON checks (urlId, dateChecked);"
            "CREATE INDEX checks_keywordId_seId_dateChecked ON checks (keywordId, seId, dateChecked);"
            "CREATE INDEX keywords_urlId ON keywords (urlId);"
            "CREATE INDEX keywords_keyword_urlId ON keywords (keyword, urlId);"
            "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);");
        make.replace(QStringLiteral("{K}"), QString::number(keywords))
            .replace(QStringLiteral("{LAST}"), QString::number(qint64(keywords) * kEngines * kWeeks - 1))
            .replace(QStringLiteral("{FIRST}"), QString::fromLatin1(kFirstCheck))
            .replace(QStringLiteral("{LATEST}"), LatestCheck());
        RunCli(file + QStringLiteral(".part"), make);
        QFile::rename(file + QStringLiteral(".part"), file);
    }
    // As the application leaves a user's file when it first opens it: with the
    // indexes that read every check row to be made.
    RankDB::AddLongIndexes(file);
    // As a user's file before its first clean close: no statistics.
    RunCli(file, QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1; PRAGMA wal_checkpoint(TRUNCATE);"));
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

// What a user sees after an action: when the table's first screen of rows is
// in (or the fill ended with fewer), when its last row is, and the longest gap
// between two turns of a 1 ms timer meanwhile, all from `clock`'s start.
struct Filled {
    double firstScreenMs = 0;
    double completeMs = 0;
    double longestGapMs = 0;
    double gapAtMs = 0; // when the longest gap ended
    // The longest gap until the first screen, the time before the wait began
    // (the action's own work, the event loop standing still) counted as one.
    double longestGapToFirstScreenMs = 0;
    // When `alsoBusy` (if given) first answered false.
    double alsoDoneMs = 0;
};

Filled WaitFilled(ResultsPane& pane, const ListBox& table, const QElapsedTimer& clock,
                  const std::function<bool()>& alsoBusy = {}) {
    constexpr int kScreenRows = 20;
    Filled f;
    f.longestGapToFirstScreenMs = double(clock.nsecsElapsed()) / 1e6;
    auto firstScreen = [&] {
        if (f.firstScreenMs == 0 && (table.ListCount() >= kScreenRows || !pane.Filling())) {
            f.firstScreenMs = double(clock.nsecsElapsed()) / 1e6;
        }
    };
    auto busy = [&] {
        if (alsoBusy && f.alsoDoneMs == 0 && !alsoBusy()) {
            f.alsoDoneMs = double(clock.nsecsElapsed()) / 1e6;
        }
        return pane.Filling() || (alsoBusy && f.alsoDoneMs == 0);
    };
    firstScreen();
    qint64 last = clock.nsecsElapsed();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (double(now - last) / 1e6 > f.longestGapMs) {
            f.longestGapMs = double(now - last) / 1e6;
            f.gapAtMs = double(now) / 1e6;
        }
        if (f.firstScreenMs == 0) {
            f.longestGapToFirstScreenMs = std::max(f.longestGapToFirstScreenMs, double(now - last) / 1e6);
        }
        last = now;
        firstScreen();
        if (!busy()) {
            loop.quit();
        }
    });
    tick.start();
    if (busy()) {
        loop.exec();
    }
    firstScreen();
    f.completeMs = double(clock.nsecsElapsed()) / 1e6;
    return f;
}

// The anchor of the gaps: the longest gap of an idle event loop over the same
// time, on the same machine in the same run.
double IdleGapMs(double ms) {
    QElapsedTimer clock;
    clock.start();
    double longest = 0;
    qint64 last = clock.nsecsElapsed();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
        if (double(now) / 1e6 >= ms) {
            loop.quit();
        }
    });
    tick.start(1);
    loop.exec();
    return longest;
}

// The event loop left to turn for `ms`: before an action, so that the
// benchmark's own work (clearing the trace, the last action's figures) has
// been answered for and is not counted as the action's; after it, so that
// the action's own paint is.
void Settle(double ms = 50) {
    IdleGapMs(ms);
}

struct Window {
    QString file;
    WNDMain* w = nullptr;

    Window() : file(TheFile()) {
        auto db = std::make_unique<RankDB>();
        db->inHibitMsgBox = true;
        db->NewDB(file);
        DBGlobals::SetMyDB(std::move(db));
        w = WNDMain::Get();
        w->show();
        w->LSTWebSites->LoadURLSFromDB();
        // Shown and painted, as the user finds it before the first click.
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 500) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    static sqlite3* Own() { return DBGlobals::MyDB()->LinksDb->Handle(); }
};

Window& TheWindow() {
    static Window* window = new Window();
    return *window;
}

// The event loop's answers to the desktop over actions: the longest ping
// round trip from each action's start to its end (and to its first screen),
// and over an idle loop just after the last.
class Pinged {
public:
    explicit Pinged(const QWidget& window) { on_ = pinger_.Start(window.windowHandle()); }
    void Began() { begun_ = bench::WindowPinger::Now(); }
    void FirstScreen(double ms) { spans_.push_back({begun_, begun_ + qint64(ms * 1e6), true}); }
    void Ended() { spans_.push_back({begun_, bench::WindowPinger::Now(), false}); }
    // Reports the figures (when pinging was possible), after `idleMs` of idle loop.
    void Report(benchmark::State& state, double idleMs) {
        if (!on_) {
            pinger_.Stop();
            return;
        }
        const qint64 idleFrom = bench::WindowPinger::Now();
        IdleGapMs(idleMs);
        const qint64 idleTo = bench::WindowPinger::Now();
        const std::vector<bench::WindowPinger::Ping> pings = pinger_.Stop();
        double hold = 0;
        double toFirst = 0;
        for (const Span& s : spans_) {
            double& figure = s.firstScreen ? toFirst : hold;
            figure = std::max(figure, bench::WindowPinger::LongestMs(pings, s.from, s.to));
        }
        state.counters["x11_hold_ms"] = hold;
        if (toFirst > 0) {
            state.counters["x11_hold_to_first_screen_ms"] = toFirst;
        }
        state.counters["x11_idle_ms"] = bench::WindowPinger::LongestMs(pings, idleFrom, idleTo);
        state.counters["x11_pings"] = double(pings.size());
    }

private:
    struct Span {
        qint64 from;
        qint64 to;
        bool firstScreen;
    };
    bench::WindowPinger pinger_;
    bool on_ = false;
    qint64 begun_ = 0;
    std::vector<Span> spans_;
};

// The figures of one fill, with an idle event loop's longest gap over as long
// a time for its anchor.
void ReportFill(benchmark::State& state, const Filled& f) {
    state.counters["first_screen_ms"] = f.firstScreenMs;
    state.counters["longest_gap_ms"] = f.longestGapMs;
    state.counters["gap_at_ms"] = f.gapAtMs;
    state.counters["complete_ms"] = f.completeMs;
    state.counters["idle_gap_ms"] = IdleGapMs(std::min(f.completeMs, 5000.0));
}

void BM_SelectWebsite(benchmark::State& state) {
    Window& b = TheWindow();
    Pinged pinged(*b.w);
    QStringList statements;
    for (auto _ : state) {
        StartTracing();
        Settle();
        QElapsedTimer t;
        pinged.Began();
        t.start();
        b.w->LSTWebSites->SetListIndex(b.w->LSTWebSites->GetWebsiteRowByID(kSite));
        state.counters["returned_ms"] = double(t.nsecsElapsed()) / 1e6;
        const Filled f = WaitFilled(*b.w->Results(), *b.w->LSTResults, t, [&b] { return b.w->LSTKeyWORDS->Filling(); });
        Settle();
        pinged.Ended();
        pinged.FirstScreen(f.firstScreenMs);
        statements = ReaderStatements(Window::Own());
        ReportFill(state, f);
        state.counters["gap_to_first_screen_ms"] = f.longestGapToFirstScreenMs;
        state.counters["keywords_shown_ms"] = f.alsoDoneMs;
        pinged.Report(state, std::min(f.completeMs, 3000.0));
    }
    state.counters["keywords"] = b.w->LSTKeyWORDS->ListCount();
    state.counters["rows"] = b.w->LSTResults->ListCount();
    state.counters["cli_statements"] = double(statements.size());
    state.counters["cli_ms"] = CliMs(b.file, statements);
}
BENCHMARK(BM_SelectWebsite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_KeywordClick(benchmark::State& state) {
    Window& b = TheWindow();
    cLSTKeywords& list = *b.w->LSTKeyWORDS;
    int row = list.ListCount() / 2;
    double sum = 0;
    double longest = 0;
    Pinged pinged(*b.w);
    QStringList statements;
    for (auto _ : state) {
        row = (row + 997) % std::max(1, list.ListCount());
        StartTracing();
        Settle();
        QElapsedTimer t;
        pinged.Began();
        t.start();
        list.SetListIndex(row);
        const double ms = WaitFilled(*b.w->Results(), *b.w->LSTResults, t).completeMs;
        Settle();
        pinged.Ended();
        sum += ms;
        longest = std::max(longest, ms);
        // The last click's statements.
        statements = ReaderStatements(Window::Own());
    }
    state.counters["click_ms"] = sum / double(state.iterations());
    state.counters["longest_click_ms"] = longest;
    pinged.Report(state, 1000);
    state.counters["rows"] = b.w->LSTResults->ListCount();
    state.counters["cli_statements"] = double(statements.size());
    state.counters["cli_ms"] = CliMs(b.file, statements);
    list.SetListIndex(-1);
}
BENCHMARK(BM_KeywordClick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Switches the view bar to the ranking or the all-results view, as its click does.
void ShowView(Window& b, bool allResults) {
    GradientCanvas& bar = *b.w->GradientCanvas1;
    bar.SetValue(bar.GetButtonIndexByTag(QStringLiteral("Ranking")), !allResults);
    bar.SetValue(bar.GetButtonIndexByTag(QStringLiteral("Search")), allResults);
    b.w->ShowResults();
}

// Switches the view (All Results or back to Ranking) as a click does, and
// reports the click's return, the fill and the event loop's answers; answers
// the reader's statements for the CLI anchor.
QStringList SwitchView(benchmark::State& state, Window& b, Pinged& pinged, bool allResults) {
    StartTracing();
    Settle();
    QElapsedTimer t;
    pinged.Began();
    t.start();
    ShowView(b, allResults);
    state.counters["returned_ms"] = double(t.nsecsElapsed()) / 1e6;
    const Filled f = WaitFilled(*b.w->Results(), *b.w->LSTResults, t);
    Settle();
    pinged.Ended();
    pinged.FirstScreen(f.firstScreenMs);
    QStringList statements = ReaderStatements(Window::Own());
    ReportFill(state, f);
    pinged.Report(state, std::min(f.completeMs, 3000.0));
    return statements;
}

void ReportRowsAndAnchor(benchmark::State& state, Window& b, const QStringList& statements) {
    state.counters["rows"] = b.w->LSTResults->ListCount();
    state.counters["cli_statements"] = double(statements.size());
    state.counters["cli_ms"] = CliMs(b.file, statements);
}

void BM_AllResults(benchmark::State& state) {
    Window& b = TheWindow();
    b.w->LSTKeyWORDS->SetListIndex(-1);
    Pinged pinged(*b.w);
    QStringList statements;
    for (auto _ : state) {
        const qint64 before = StatusKB("VmRSS:");
        ResetPeak();
        statements = SwitchView(state, b, pinged, true);
        // Scrolled through once, as a user paging down would.
        for (int r = 0; r < b.w->LSTResults->ListCount(); r += b.w->LSTResults->ListCount() / 50 + 1) {
            b.w->LSTResults->SetScrollPosition(r);
            benchmark::DoNotOptimize(b.w->LSTResults->RenderViewport());
        }
        state.counters["rss_before_mb"] = double(before) / 1024;
        state.counters["peak_mb"] = double(StatusKB("VmHWM:")) / 1024;
    }
    ReportRowsAndAnchor(state, b, statements);
}
BENCHMARK(BM_AllResults)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_BackToRanking(benchmark::State& state) {
    Window& b = TheWindow();
    Pinged pinged(*b.w);
    QStringList statements;
    for (auto _ : state) {
        statements = SwitchView(state, b, pinged, false);
    }
    ReportRowsAndAnchor(state, b, statements);
}
BENCHMARK(BM_BackToRanking)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
