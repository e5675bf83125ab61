// The main window's results table on a large check: 250,000 stored results of
// one website and date (1,000 keywords x 5 engines x the top 50, one own
// result in each fifty), shown in the all-results view.
//
//  - BM_ShowResults: the whole rebuild (plan, query, columns, 250,000 rows,
//    group rows and tags) through to its last row, the first rebuild of the
//    process counted, beside the sqlite3 CLI running the same SELECT on
//    the same file into /dev/null ("x_cli": ours over the CLI's, the CLI's
//    process start taken off by a run with a trivial statement; "x_cli_cpu"
//    the same ratio in processor time).
//  - BM_SearchKeystroke: one rebuild while a search text narrows the rows
//    (what a pause in typing costs), beside the full rebuild and the sqlite3
//    CLI running the search's SELECT ("x_cli", the keyword tested by instr()
//    on its lower case where the program tests its folded text).
//  - BM_ScrollRepaint: one row of scrolling and the repaint of the visible
//    rows with pills, arrows and bands, beside the same list drawn by the
//    list alone ("x_plain").
//
// QV_BENCH_RESULTS_ROWS sets the number of rows (the CI smoke uses fewer).

#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "ui/results/ResultsPane.h"
#include "widgets/base/Application.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/platform/HISearchField.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/resource.h>

namespace {

constexpr const char* kDate = "2026-11-30 09:00:00";

int Rows() {
    const int rows = qEnvironmentVariableIntValue("QV_BENCH_RESULTS_ROWS");
    return rows > 0 ? rows : 250000;
}

QString Sqlite3() {
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

// Processor milliseconds (user and system) this thread has used.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Processor milliseconds the ended child processes have used.
double ChildrenCpuMs() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

struct CliRun {
    double ms = 0;    // wall clock
    double cpuMs = 0; // the process's processor time
};

// What the CLI takes for the statement on the file, output discarded.
CliRun Cli(const QString& file, const QString& sql) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    const double cpu = ChildrenCpuMs();
    QElapsedTimer t;
    t.start();
    p.start(Sqlite3(), {QStringLiteral("-batch"), file, sql});
    p.waitForFinished(-1);
    return {double(t.nsecsElapsed()) / 1e6, ChildrenCpuMs() - cpu};
}

struct Bench {
    QTemporaryDir dir;
    QString file;
    QWidget window;
    MegaListbox* table = nullptr;
    HISearchField* search = nullptr;
    GradientCanvas* bar = nullptr;
    ResultsPane* pane = nullptr;
    QString date;
    QString cliSelect;
    QString cliSearch;

    Bench() {
        DBGlobals::SetColumns();
        DBGlobals::SetMyDB(std::make_unique<RankDB>());
        DBGlobals::MyDB()->NewDB(QStringLiteral("Ostrelle"), dir.path());
        DBGlobals::MyDB()->CommitDB();
        file = QDir(dir.path()).filePath(QStringLiteral("Ostrelle"));
        const QString make =
            QStringLiteral(
                "BEGIN;"
                "INSERT INTO urls (id,url) VALUES (1000,'http://www.example.com/');"
                "INSERT INTO searchengines (id,name,url,country) VALUES (9001,'Engine "
                "A','http://a.example/?q=[^0]','uk'),"
                "(9002,'Engine B','http://b.example/?q=[^0]','uk'),(9003,'Engine C','http://c.example/?q=[^0]','uk'),"
                "(9004,'Engine D','http://d.example/?q=[^0]','uk'),(9005,'Engine E','http://e.example/?q=[^0]','uk');"
                "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<1000) "
                "INSERT INTO keywords (id,urlId,keyword) SELECT 100000+i,1000,'keyword number '||i FROM k;"
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                "INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,dateChecked,change,lastRank,"
                "localSETraffic) SELECT 100001+(i/5)%1000, (i/5000)%50=6, 1000, 9001+i%5, (i/5000)%50+1, "
                "'A result page title number '||i, 'http://site'||(i%9973)||'.example/some/page/'||i, '%2', "
                "(i%7)-3, (i/5000)%50+1+(i%7)-3, i%13 FROM n;"
                "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);")
                .arg(Rows() - 1)
                .arg(QString::fromLatin1(kDate));
        QProcess p;
        p.start(Sqlite3(), {file, make});
        p.waitForFinished(-1);

        window.resize(900, 500);
        table = new MegaListbox(&window);
        table->setGeometry(0, 47, 492, 354);
        table->SetHasHeading(true);
        table->SetDefaultRowHeight(20);
        search = new HISearchField(&window);
        search->setGeometry(713, 23, 173, 22);
        auto* filters = new TBFilterList(&window);
        auto* edit = new TigerButton(&window);
        auto* remove = new TigerButton(&window);
        bar = new GradientCanvas(&window);
        ResultsPane::Hooks hooks;
        hooks.websiteId = [] { return qint64(1000); };
        pane = new ResultsPane({table, search, filters, edit, remove, bar, &window}, hooks, date, &window);
        pane->BuildViewBar();
        bar->SetValue(bar->GetButtonIndexByTag(QStringLiteral("Ranking")), false);
        bar->SetValue(bar->GetButtonIndexByTag(QStringLiteral("Search")), true);
        window.show();
        MGlobals::LoadResources();
        cliSelect = QStringLiteral(
                        "SELECT name,foundurl,rank,change,localSETraffic,keyword,title,found FROM checks JOIN "
                        "searchengines ON checks.seId=searchengines.id JOIN keywords ON checks.keywordId=keywords.id "
                        "WHERE checks.urlId=1000 AND dateChecked=datetime('%1') ORDER BY name ASC,keywordid")
                        .arg(QString::fromLatin1(kDate));
        // The search's statement as the program words it (the engine joined so
        // that the website-and-date index reads the rows).
        cliSearch =
            QStringLiteral("SELECT name,foundurl,rank,change,localSETraffic,keyword,title,found FROM checks JOIN "
                           "searchengines ON likely(checks.seId)=searchengines.id JOIN keywords ON "
                           "checks.keywordId=keywords.id WHERE checks.urlId=1000 AND "
                           "instr(lower(keyword),'number 12')>0 AND dateChecked=datetime('%1') ORDER BY name "
                           "ASC,keywordid,checks.id")
                .arg(QString::fromLatin1(kDate));
    }
};

// Runs the event loop until the pane has read every row of the rebuild.
void WaitFilled(ResultsPane& pane) {
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (!pane.Filling()) {
            loop.quit();
        }
    });
    tick.start(1);
    if (pane.Filling()) {
        loop.exec();
    }
}

// A rebuild through to its last row.
void ShowAll(ResultsPane& pane) {
    pane.ShowResults();
    WaitFilled(pane);
}

Bench& TheBench() {
    static Bench* bench = new Bench();
    return *bench;
}

void BM_ShowResults(benchmark::State& state) {
    Bench& b = TheBench();
    double cli = 0;
    double ours = 0;
    double cliCpu = 0;
    double oursCpu = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        const double cpu = ThreadCpuMs();
        t.start();
        ShowAll(*b.pane);
        ours += double(t.nsecsElapsed()) / 1e6;
        oursCpu += ThreadCpuMs() - cpu;
        state.PauseTiming();
        const CliRun select = Cli(b.file, b.cliSelect);
        const CliRun start = Cli(b.file, QStringLiteral("SELECT 1"));
        cli += select.ms - start.ms;
        cliCpu += select.cpuMs - start.cpuMs;
        ++runs;
        state.ResumeTiming();
    }
    state.counters["rows"] = b.table->ListCount();
    state.counters["cli_ms"] = cli / runs;
    state.counters["x_cli"] = ours / cli;
    // The same in processor time: steadier than the wall clock on a machine
    // shared with other work.
    state.counters["cpu_ms"] = oursCpu / runs;
    state.counters["cli_cpu_ms"] = cliCpu / runs;
    state.counters["x_cli_cpu"] = oursCpu / cliCpu;
}
BENCHMARK(BM_ShowResults)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchKeystroke(benchmark::State& state) {
    Bench& b = TheBench();
    QElapsedTimer full;
    full.start();
    ShowAll(*b.pane);
    const double fullMs = double(full.nsecsElapsed()) / 1e6;
    b.pane->SearchMenuItemSelected(6); // Keyword
    QApplication::setActiveWindow(&b.window);
    b.search->View()->setFocus();
    QCoreApplication::processEvents();
    b.search->SetText(QStringLiteral("number 12"));
    double ours = 0;
    double cli = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ShowAll(*b.pane);
        ours += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        cli += Cli(b.file, b.cliSearch).ms - Cli(b.file, QStringLiteral("SELECT 1")).ms;
        ++runs;
        state.ResumeTiming();
    }
    state.counters["rows"] = b.table->ListCount();
    state.counters["full_ms"] = fullMs;
    state.counters["cli_ms"] = cli / runs;
    state.counters["x_cli"] = ours / cli;
    state.counters["focused"] = b.search->HasFocus() ? 1 : 0;
    b.search->SetText(QString());
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollRepaint(benchmark::State& state) {
    Bench& b = TheBench();
    b.search->SetText(QString());
    b.window.setFocus();
    ShowAll(*b.pane);
    // The same rows drawn by a list without the results painting.
    MegaListbox plain(&b.window);
    plain.setGeometry(b.table->geometry());
    plain.SetHasHeading(true);
    plain.SetDefaultRowHeight(20);
    plain.SetColumnCount(b.table->ColumnCount());
    plain.SetColumnWidths(b.table->ColumnWidths());
    plain.show();
    for (int r = 0; r < std::min(b.table->ListCount(), 4000); ++r) {
        QStringList cells;
        for (int c = 0; c < b.table->ColumnCount(); ++c) {
            cells << b.table->Cell(r, c);
        }
        plain.AddRow(cells);
    }
    int row = 0;
    double ours = 0;
    int frames = 0;
    for (auto _ : state) {
        QElapsedTimer f;
        f.start();
        row = (row + 1) % 3000;
        b.table->SetScrollPosition(row);
        benchmark::DoNotOptimize(b.table->RenderViewport());
        ours += double(f.nsecsElapsed()) / 1e6;
        ++frames;
    }
    QElapsedTimer t;
    t.start();
    const int plainFrames = 200;
    for (int i = 0; i < plainFrames; ++i) {
        plain.SetScrollPosition(i % 3000);
        benchmark::DoNotOptimize(plain.RenderViewport());
    }
    const double plainMs = double(t.nsecsElapsed()) / 1e6 / plainFrames;
    state.counters["plain_ms"] = plainMs;
    state.counters["x_plain"] = (ours / frames) / plainMs;
}
BENCHMARK(BM_ScrollRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
