// Start-up time: from starting the process to the main window shown, on a
// database of 0 (a first start), 1M and 10M check rows without statistics,
// each start alternated with the start of a process that shows a plain Qt
// window (the anchor). Each start is a process of its own, this program run
// again in a child mode; the child says when its window is exposed (the
// system-wide monotonic clock), then quits the way the application does, so
// the next start is a clean one. Between starts the statistics the quit
// wrote are dropped again: a file of years has none of its own.
//
// Each file is also started after an unclean end (the lock left "open"):
// the full check then runs beside the main window, which comes up as soon.
//
// QV_BENCH_STARTUP_ROWS: the row counts (comma-separated, default
// "0,1000000"); QV_BENCH_STARTUP_ROWS=0,1000000,10000000 gives the full
// figures. The files are made once in the build folder and reused.

#include "app/App.h"
#include "app/Registration.h"
#include "app/StartupWarmUp.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "ui/main/WNDMain.h"
#include "widgets/base/Application.h"
#include "widgets/shell/MenuBar1.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>

namespace {

qint64 NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Child: reports the moment the window is exposed, then quits.
void ReportWhenExposed(const std::function<QWidget*()>& window, const std::function<void()>& quit) {
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, window, quit] {
        QWidget* w = window();
        if (w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed()) {
            std::printf("shown=%lld\n", NowNs());
            std::fflush(stdout);
            poll->stop();
            quit();
        }
    });
    poll->start(1);
}

int RunApplicationChild(int argc, char** argv) {
    // As main() starts.
    StartupWarmUp fonts;
    RuntimeApplication qapp(argc, argv);
    fonts.ApplicationReady();
    qapp.setApplicationName(QStringLiteral("Quorvane"));
    qapp.setApplicationVersion(QStringLiteral(QV_VERSION));
    Dialogs::SetMessageResponder([](const Dialogs::MessageRequest& r) {
        return r.cancelVisible ? Dialogs::Button::Cancel : Dialogs::Button::Action;
    });
    int code = 0;
    {
        App app;
        cDB::SetApplicationVersion(QCoreApplication::applicationVersion());
        app.SetMenuBar(MenuBar1::Instance());
        app.Register();
        App::AddMenuHandlers();
        AppRegistration::RegisterAreas();
        ReportWhenExposed([] { return static_cast<QWidget*>(WNDMain::Peek()); }, [&app] { app.Quit(0); });
        code = app.Run();
    }
    fonts.Finish();
    MenuBar1::Release();
    return code;
}

int RunTrivialChild(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QWidget window;
    window.resize(892, 500);
    window.show();
    ReportWhenExposed([&window] { return &window; }, [] { QCoreApplication::quit(); });
    return qapp.exec();
}

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    }
}

// The home folder of a user whose rank database holds `rows` check rows (none
// at all for 0), without statistics; made once.
QString Home(qint64 rows) {
    const QString home = QStringLiteral(QV_BENCH_DATA_DIR "/startup-home-%1").arg(rows);
    const QString data = home + QStringLiteral("/data/Quorvane");
    const QString file = data + QStringLiteral("/Ostrelle");
    if (rows == 0 || QFileInfo::exists(file)) {
        return home;
    }
    std::fprintf(stderr, "Generating %lld check rows into %s (once)…\n", rows, qPrintable(file));
    QDir().mkpath(data);
    const QString partial = file + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        // The program's own schema and indexes.
        RankDB made;
        made.NewDB(QStringLiteral("Ostrelle.partial"), data);
    }
    sqlite3* db = nullptr;
    sqlite3_open(partial.toUtf8().constData(), &db);
    QList<QByteArray> indexes;
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name='checks'", -1, &s,
                           nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            indexes << reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    Exec(db, "PRAGMA journal_mode=OFF");
    Exec(db, "PRAGMA synchronous=OFF");
    for (const QByteArray& sql : indexes) {
        const QByteArray name = sql.split(' ').value(2);
        Exec(db, ("DROP INDEX " + name).constData());
    }
    // Five websites of 200 keywords, checked weekly on five engines, ten
    // results stored per query: 10,000 rows a week.
    Exec(db, "BEGIN");
    Exec(db, "WITH RECURSIVE s(i) AS (SELECT 2 UNION ALL SELECT i+1 FROM s WHERE i<6) "
             "INSERT INTO urls (id,url) SELECT i, printf('http://www.site%d.test',i) FROM s");
    Exec(db,
         "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<999) "
         "INSERT INTO keywords (id,urlId,keyword) SELECT 1000+i, 2+i/200, printf('keyword %d blue widgets',i) FROM k");
    const QByteArray checks =
        "WITH RECURSIVE r(n) AS (SELECT 0 UNION ALL SELECT n+1 FROM r WHERE n<" + QByteArray::number(rows - 1) +
        ") INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,dateChecked) "
        "SELECT 1000+(n/50)%1000, (n%10)=0, 2+((n/50)%1000)/200, 1+(n/10)%5, 1+n%10, "
        "printf('Result %d for a keyword of the site', n%10), printf('http://result%d.test/page/%d', n%10, n%97), "
        "datetime('2010-01-04 10:00:00', printf('+%d days', 7*(n/10000))) FROM r";
    Exec(db, checks.constData());
    Exec(db, "COMMIT");
    for (const QByteArray& sql : indexes) {
        Exec(db, sql.constData());
    }
    Exec(db, "DROP TABLE IF EXISTS sqlite_stat1");
    Exec(db, "PRAGMA journal_mode=WAL");
    sqlite3_close(db);
    QFile::rename(partial, file);
    return home;
}

// Ready for the next start: a first start finds no data folder; any other one
// a file without statistics, closed properly.
void Prepare(const QString& home, qint64 rows) {
    const QString data = home + QStringLiteral("/data/Quorvane");
    if (rows == 0) {
        QDir(data).removeRecursively();
    } else {
        sqlite3* db = nullptr;
        sqlite3_open((data + QStringLiteral("/Ostrelle")).toUtf8().constData(), &db);
        Exec(db, "DROP TABLE IF EXISTS sqlite_stat1");
        sqlite3_close(db);
    }
    // No version check, no definitions update (they would reach the network).
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    Preferences::ResetForTesting();
    Preferences::Load();
    Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
    Preferences::SetStringValue(QStringLiteral("Current_Version"), QStringLiteral(QV_VERSION));
    Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
    Preferences::Save();
}

// Starts this program in the child mode; the time to its window, in ms.
double StartChild(const char* mode, const QString& home) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_BENCH_STARTUP_CHILD"), QString::fromLatin1(mode));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    child.setProcessEnvironment(env);
    const qint64 started = NowNs();
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        return -1;
    }
    const QByteArray out = child.readAllStandardOutput();
    const qsizetype at = out.indexOf("shown=");
    if (at < 0) {
        return -1;
    }
    const qint64 shown = out.mid(at + 6).trimmed().split('\n').first().toLongLong();
    return double(shown - started) / 1e6;
}

// The copy before ended without closing the file (a kill, a power cut).
void MarkUncleanEnd(const QString& home) {
    QFile lock(home + QStringLiteral("/data/Quorvane/Quorvane.lock"));
    if (lock.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        lock.write("open\n");
    }
}

// Second argument 1: each start follows an unclean end, whose full check of
// the file must not hold the main window back.
void BM_StartUp(benchmark::State& state) {
    const qint64 rows = state.range(0);
    const bool unclean = state.range(1) != 0;
    const QString home = Home(rows);
    double appMs = 0;
    double plainMs = 0;
    double worst = 0;
    int n = 0;
    for (auto _ : state) {
        const double plain = StartChild("trivial", home);
        Prepare(home, rows);
        if (unclean) {
            MarkUncleanEnd(home);
        }
        const double app = StartChild("app", home);
        if (plain <= 0 || app <= 0) {
            state.SkipWithError("a child did not show its window");
            return;
        }
        state.SetIterationTime(app / 1000.0);
        appMs += app;
        plainMs += plain;
        worst = std::max(worst, app / plain);
        ++n;
    }
    state.counters["app_ms"] = appMs / n;
    state.counters["plain_window_ms"] = plainMs / n;
    state.counters["ratio"] = appMs / plainMs;
    state.counters["worst_ratio"] = worst;
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray mode = qgetenv("QV_BENCH_STARTUP_CHILD");
    if (mode == "app") {
        return RunApplicationChild(argc, argv);
    }
    if (mode == "trivial") {
        return RunTrivialChild(argc, argv);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QCoreApplication app(argc, argv);
    QList<qint64> counts;
    for (const QByteArray& part : qgetenv("QV_BENCH_STARTUP_ROWS").isEmpty()
                                      ? QByteArray("0,1000000").split(',')
                                      : qgetenv("QV_BENCH_STARTUP_ROWS").split(',')) {
        counts << part.trimmed().toLongLong();
    }
    for (const qint64 rows : counts) {
        for (const int unclean : {0, 1}) {
            if (rows == 0 && unclean) {
                continue; // a first start has no file to check
            }
            benchmark::RegisterBenchmark("BM_StartUp", BM_StartUp)
                ->Args({rows, unclean})
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(6);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
