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
//  - BM_LeaveWhileFilling/{Ranking,Website,Graph}: All Results clicked and
//    left, once its first screen is in and the rest is still read, for the
//    ranking view, the second website or the graph page.
//  - BM_SortAllResults/<column>: All Results sorted by a click on each of its
//    headings in turn: the time until the sorted rows show, until the last
//    is in, and the peak memory.
//  - BM_LeaveWhileSorting/{Ranking,Website,Graph}: the heading of Found URL
//    clicked, and All Results left half a second into its sort.
// These make their actions as the user's mouse does (press and release on
// the heading, the view bar's segment or the website's row); the file holds
// a second, smaller website (a fiftieth of the keywords) to switch to.
//
// On X11 (run under scripts/desktop-session) each also reports how long the
// event loop stood still as the desktop sees it, from outside the process:
// the longest round trip of the _NET_WM_PING messages sent to the main window
// one after another by qv_window_ping, from the click until every row is in
// and the keywords list shows ("x11_hold_ms"), until the first screen
// ("x11_hold_to_first_screen_ms"), and, its anchor, over an idle event loop
// of as long just after ("x11_idle_ms"; "x11_hold_x_idle" the ratio of the
// two). The event loop turns for 50 ms before each action (the benchmark's
// own work is not the action's) and after it (the action's last paint is);
// every case but the keyword clicks reports the peak memory meanwhile
// ("peak_mb"). The window paints there; offscreen
// the figures are left out. The action itself is made in the process, as the
// list's mouse handler makes it.
//
// The first four and the sorts report the sqlite3 CLI running the
// application's own statements of the action on the same file in the same
// run ("cli_ms"): those the results
// reader ran (one per engine name, or the one statement of a few chosen
// keywords, and the count of the rows to make room for), each with its values
// in place, as SQLite traced them on the reader's connection, so the CLI
// plans them as the program does. The file is made once by the CLI and kept (under
// QV_BENCH_CACHE, else the temporary folder); its statistics are dropped
// before each run. The file has the indexes the application makes when it
// first opens it (RankDB::AddIndexes). QV_BENCH_CONSULTANT_KEYWORDS sets
// the website's size (the CI smoke uses fewer).

#include "BenchCli.h"
#include "WindowPinger.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "db/ResultsPlan.h"
#include "ui/main/MainWidgets.h"
#include "ui/main/WNDMain.h"
#include "ui/results/ResultsPane.h"
#include "widgets/base/ListBox.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/lists/MegaListbox.h"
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
#include <QTest>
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
constexpr qint64 kOtherSite = 2;
constexpr const char* kFirstCheck = "2025-12-01 09:00:00";

int Keywords() {
    const int n = qEnvironmentVariableIntValue("QV_BENCH_CONSULTANT_KEYWORDS");
    return n > 0 ? n : 100000;
}

// The second website's keywords: a fiftieth of the first's.
int OtherKeywords() {
    return std::max(10, Keywords() / 50);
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
    // A second, smaller client beside the first (the website a user switches
    // to): added once, to a file made before it had one too.
    if (RunCli(file, QStringLiteral("SELECT count(*) FROM urls WHERE id=%1").arg(kOtherSite)) == QLatin1String("0")) {
        QString other = QStringLiteral(
            "BEGIN;"
            "INSERT INTO urls (id,url) VALUES ({SITE},'http://www.second-client.example/');"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<{N}) "
            "INSERT INTO keywords (id,urlId,keyword,traffic) "
            "SELECT {K}+i,{SITE},'second client keyword '||i,i%97 FROM k;"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<{N}*5*{WEEKS}-1) "
            "INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,dateChecked,lastRank,change,"
            "localSETraffic) SELECT {K}+k, 1, {SITE}, 9001+e, r, 'Second client page '||k, "
            "'http://www.second-client.example/page/'||k, datetime('{FIRST}', '+'||(7*d)||' days'), r+1, 1, k%13 "
            "FROM (SELECT i/({N}*5) AS d, (i/5)%{N}+1 AS k, i%5 AS e, 3+(i*5+i/({N}*5))%60 AS r FROM n) "
            "WHERE (k+e)%2=0;"
            "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);");
        other.replace(QStringLiteral("{SITE}"), QString::number(kOtherSite))
            .replace(QStringLiteral("{K}"), QString::number(keywords))
            .replace(QStringLiteral("{N}"), QString::number(OtherKeywords()))
            .replace(QStringLiteral("{WEEKS}"), QString::number(kWeeks))
            .replace(QStringLiteral("{FIRST}"), QString::fromLatin1(kFirstCheck));
        RunCli(file, other);
    }
    // As the application leaves a user's file when it first opens it: with the
    // indexes that read every check row to be made.
    Failures::LogIfFailed(RankDB::AddIndexes(file));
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
        // The result columns' headings, as the program's start sets them.
        DBGlobals::SetColumns();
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
    // Reports the figures (when pinging was possible), after an idle loop as
    // long as the longest action with its turns before and after (at most 3 s).
    void Report(benchmark::State& state) {
        if (!on_) {
            pinger_.Stop();
            return;
        }
        qint64 longest = 0;
        for (const Span& s : spans_) {
            longest = std::max(longest, s.to - s.from);
        }
        const qint64 idleFrom = bench::WindowPinger::Now();
        IdleGapMs(std::min(double(longest) / 1e6, 3000.0));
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
        const double idle = bench::WindowPinger::LongestMs(pings, idleFrom, idleTo);
        state.counters["x11_idle_ms"] = idle;
        // The window's longest silence as a multiple of an idle loop's.
        state.counters["x11_hold_x_idle"] = idle > 0 ? hold / idle : 0;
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

// What one action of the user's led to: its fill, and the statements the
// results reader ran for it (the CLI's anchor).
struct Acted {
    Filled filled;
    QStringList statements;
};

// Times one action (`act`, the click) from its start until the table is read
// to its last row and the keywords list shows its keywords: the click's
// return, the fill, the peak memory meanwhile; the event loop's answers go to
// `pinged`, reported by the case.
Acted TimeAction(benchmark::State& state, Window& b, Pinged& pinged, const std::function<void()>& act) {
    StartTracing();
    Settle();
    ResetPeak();
    QElapsedTimer t;
    pinged.Began();
    t.start();
    act();
    state.counters["returned_ms"] = double(t.nsecsElapsed()) / 1e6;
    Acted a;
    a.filled = WaitFilled(*b.w->Results(), *b.w->LSTResults, t, [&b] { return b.w->LSTKeyWORDS->Filling(); });
    Settle();
    pinged.Ended();
    pinged.FirstScreen(a.filled.firstScreenMs);
    state.counters["peak_mb"] = double(StatusKB("VmHWM:")) / 1024;
    a.statements = ReaderStatements(Window::Own());
    ReportFill(state, a.filled);
    return a;
}

void BM_SelectWebsite(benchmark::State& state) {
    Window& b = TheWindow();
    Pinged pinged(*b.w);
    QStringList statements;
    for (auto _ : state) {
        const Acted a = TimeAction(
            state, b, pinged, [&b] { b.w->LSTWebSites->SetListIndex(b.w->LSTWebSites->GetWebsiteRowByID(kSite)); });
        statements = a.statements;
        state.counters["gap_to_first_screen_ms"] = a.filled.longestGapToFirstScreenMs;
        state.counters["keywords_shown_ms"] = a.filled.alsoDoneMs;
        pinged.Report(state);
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
    pinged.Report(state);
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
    const Acted a = TimeAction(state, b, pinged, [&] { ShowView(b, allResults); });
    pinged.Report(state);
    return a.statements;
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

// ---------------------------------------------------------------- the user's clicks
//
// The cases below make their actions as the user's mouse does: a press and a
// release on the widget, through its own mouse handlers (a heading of the
// table, a segment of the view bar, a row of the websites list).

void Click(QWidget& widget, QPoint at) {
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, at);
}

// The middle of the view bar's segment carrying `tag`: of the points of the
// bar's middle line, those the bar places on that segment.
QPoint SegmentAt(const GradientCanvas& bar, const char* tag) {
    const int index = bar.GetButtonIndexByTag(QString::fromLatin1(tag));
    const int y = bar.height() / 2;
    int first = -1;
    int last = -1;
    for (int x = 0; x < bar.width(); ++x) {
        if (bar.IsOnButton(x, y) == index) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {(first + last) / 2, y};
}

void ClickSegment(Window& b, const char* tag) {
    Click(*b.w->GradientCanvas1, SegmentAt(*b.w->GradientCanvas1, tag));
}

// The middle of the heading of the column headed `heading`, the table
// scrolled to it first (-1, -1 when the table has no such column).
QPoint HeadingAt(MegaListbox& table, const QString& heading) {
    const int column = heading.isEmpty() ? -1 : table.GetColumnFromHeader(heading);
    if (column < 0) {
        return {-1, -1};
    }
    table.SetScrollPositionX(table.ColumnLeft(column));
    return {table.ColumnLeft(column) + table.WidthActual(column) / 2 - table.ScrollPositionX(),
            table.HeaderHeight() / 2};
}

// A point on the website's name in the websites list, scrolled into view.
QPoint WebsiteAt(cLSTWebSites& list, qint64 id) {
    const int row = list.GetWebsiteRowByID(id);
    list.ScrollToRow(row);
    const QRect cell = list.CellRect(row, 0);
    return {cell.x() + cell.width() / 4, cell.center().y()};
}

void ClickWebsite(Window& b, qint64 id) {
    Click(*b.w->LSTWebSites->viewport(), WebsiteAt(*b.w->LSTWebSites, id));
}

bool Busy(Window& b) {
    return b.w->Results()->Filling() || b.w->LSTKeyWORDS->Filling();
}

// The event loop turning until `done` holds (the benchmark's own waits).
void WaitUntil(const std::function<bool()>& done) {
    while (!done()) {
        Settle(10);
    }
}

// Brings the window, by clicks, to where a case starts: the first website's
// table page in the ranking or the all-results view, read to its last row.
// False (and the case skipped) when a click did not lead there.
bool Reach(benchmark::State& state, Window& b, bool allResults) {
    if (b.w->PagePanel1->Value() != 0) {
        ClickSegment(b, "Table");
    }
    if (b.w->LSTWebSites->GetIDForSelectedURL() != kSite) {
        ClickWebsite(b, kSite);
    }
    if (b.w->Results()->AllResults() != allResults) {
        ClickSegment(b, allResults ? "Search" : "Ranking");
    }
    if (b.w->PagePanel1->Value() != 0 || b.w->LSTWebSites->GetIDForSelectedURL() != kSite ||
        b.w->Results()->AllResults() != allResults) {
        state.SkipWithError("the clicks did not lead to the view the case starts from");
        return false;
    }
    WaitUntil([&b] { return !Busy(b); });
    return true;
}

// The sort of All Results by one heading, clicked: the time until the sorted
// rows show (first_screen_ms) and until the last is in, the window's answers
// meanwhile and the peak memory; the CLI runs the reader's statements of the
// sort on the same file.
void BM_SortAllResults(benchmark::State& state, const QString& column) {
    Window& b = TheWindow();
    if (!Reach(state, b, true)) {
        return;
    }
    MegaListbox& table = *b.w->LSTResults;
    const QString heading = DBGlobals::GetHeaderForDBColumn(column);
    const QPoint at = HeadingAt(table, heading);
    if (at.x() < 0) {
        state.SkipWithError("All Results has no such heading");
        return;
    }
    Pinged pinged(*b.w);
    Acted a;
    for (auto _ : state) {
        a = TimeAction(state, b, pinged, [&] { Click(*table.viewport(), at); });
    }
    if (table.SortedColumn() != table.GetColumnFromHeader(heading)) {
        state.SkipWithError("the heading's click did not sort by it");
        return;
    }
    pinged.Report(state);
    ReportRowsAndAnchor(state, b, a.statements);
}

// Where the user goes from All Results: the ranking view, the second website
// (its own all-results view), or the graph page.
enum class Away { Ranking, Website, Graph };

// The click that leaves All Results, its point found beforehand.
std::function<void()> ClickAway(Window& b, Away to) {
    switch (to) {
    case Away::Ranking: {
        const QPoint at = SegmentAt(*b.w->GradientCanvas1, "Ranking");
        return [&b, at] { Click(*b.w->GradientCanvas1, at); };
    }
    case Away::Website: {
        const QPoint at = WebsiteAt(*b.w->LSTWebSites, kOtherSite);
        return [&b, at] { Click(*b.w->LSTWebSites->viewport(), at); };
    }
    case Away::Graph:
        break;
    }
    const QPoint at = SegmentAt(*b.w->GradientCanvas1, "Graph");
    return [&b, at] { Click(*b.w->GradientCanvas1, at); };
}

// All Results left while its reader is still busy (`begin` clicks what makes
// it busy, from the case's starting view): the time of the leaving click and
// until the new view is in, and the window's answers from the click on.
// left_busy is 1 when the reader was still busy at the click (a small
// website's can be done before).
void Leave(benchmark::State& state, Away to, bool fromAllResults, const std::function<void(Window&)>& begin) {
    Window& b = TheWindow();
    if (!Reach(state, b, fromAllResults)) {
        return;
    }
    Pinged pinged(*b.w);
    Acted a;
    for (auto _ : state) {
        const std::function<void()> away = ClickAway(b, to);
        begin(b);
        state.counters["left_busy"] = b.w->Results()->Filling() ? 1 : 0;
        a = TimeAction(state, b, pinged, away);
    }
    pinged.Report(state);
    state.counters["rows"] = b.w->LSTResults->ListCount();
}

// All Results clicked from the ranking view and left once its first screen
// is in, while the rest of its 2.25M rows are still read.
void BM_LeaveWhileFilling(benchmark::State& state, Away to) {
    Leave(state, to, false, [](Window& b) {
        ClickSegment(b, "Search");
        WaitUntil([&b] { return b.w->LSTResults->ListCount() >= 20 || !b.w->Results()->Filling(); });
    });
}

// The time a sort is left to run before the user leaves it: well inside the
// sort by Found URL of 2.25M rows, which takes seconds.
constexpr double kIntoTheSortMs = 500;

// The heading of Found URL clicked in a complete All Results table, and All
// Results left while the reader sorts.
void BM_LeaveWhileSorting(benchmark::State& state, Away to) {
    Leave(state, to, true, [](Window& b) {
        Click(*b.w->LSTResults->viewport(),
              HeadingAt(*b.w->LSTResults, DBGlobals::GetHeaderForDBColumn(QStringLiteral("foundurl"))));
        Settle(kIntoTheSortMs);
    });
}

// In this order: each leaving while filling starts from an unsorted table; the
// sorts by each heading come next, the leavings while sorting last.
const bool kUserCases = [] {
    auto once = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    };
    const std::pair<const char*, Away> aways[] = {
        {"Ranking", Away::Ranking}, {"Website", Away::Website}, {"Graph", Away::Graph}};
    for (const auto& [name, to] : aways) {
        once(benchmark::RegisterBenchmark((std::string("BM_LeaveWhileFilling/") + name).c_str(), BM_LeaveWhileFilling,
                                          to));
    }
    for (const QString& column : QString::fromLatin1(ResultsPlan::kDefaultColumns).split(QLatin1Char(','))) {
        once(benchmark::RegisterBenchmark(("BM_SortAllResults/" + column.toStdString()).c_str(), BM_SortAllResults,
                                          column));
    }
    for (const auto& [name, to] : aways) {
        once(benchmark::RegisterBenchmark((std::string("BM_LeaveWhileSorting/") + name).c_str(), BM_LeaveWhileSorting,
                                          to));
    }
    return true;
}();

} // namespace
