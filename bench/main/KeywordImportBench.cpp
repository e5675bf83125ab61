// The keyword import as users meet it: 10,000 keywords, a few of them already
// there in other letter case, imported into a website that has 10,000 keywords
// and is shown in the main window (its list gets the new rows). Also the
// reading of a 10,000-line keyword file. And a large keyword file (lines of
// three to five words) opened in the import panel and imported whole: peak
// memory against the file's size and against the peak of reading the file
// whole into memory in the same run, time against the sqlite3 tool importing
// the same file into a table of the same database and moving it into a table
// with the keywords table's indexes, in the same run, right after each import.
// The large file has 1,000,000 lines unless QV_BENCH_IMPORT_LINES says how
// many (the smoke run's is smaller).

#include "db/DBGlobals.h"
#include "db/KeywordImport.h"
#include "db/RankDB.h"
#include "ui/main/WNDImportKeywords.h"
#include "ui/main/WNDMain.h"
#include "widgets/lists/cLSTKeywords.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <QApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <time.h>

namespace {

QStringList MakeKeywords(int count, const QString& prefix, quint32 seed) {
    static const char* words[] = {"cheap",  "best",   "hotel",  "paris",   "flight", "review", "online", "buy",
                                  "london", "garden", "rental", "service", "repair", "near",   "me",     "price"};
    QRandomGenerator rng(seed);
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(prefix, QString::fromLatin1(words[rng.bounded(16)]),
                        QString::fromLatin1(words[rng.bounded(16)]))
                   .arg(i);
    }
    return out;
}

void BM_ImportIntoWebsiteWith10000(benchmark::State& state) {
    const int count = int(state.range(0));
    const QStringList existing = MakeKeywords(count, QStringLiteral("old"), 1);
    QStringList incoming = MakeKeywords(count, QStringLiteral("new"), 2);
    for (int i = 0; i < count / 100; ++i) {
        incoming[i * 100] = existing[i * 100].toUpper(); // already there, other case
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        DBGlobals::SetMyDB(std::make_unique<RankDB>());
        RankDB* db = DBGlobals::MyDB();
        db->NewDB(QStringLiteral("Ostrelle"), dir.path());
        db->SQLExecute(QStringLiteral("DELETE FROM urls"));
        db->SQLExecute(QStringLiteral("DELETE FROM keywords"));
        const qint64 site = db->AddURL(QStringLiteral("http://www.site.test"));
        db->BeginTransaction();
        for (const QString& k : existing) {
            db->SQLExecute(QStringLiteral("INSERT INTO keywords (urlId,keyword) VALUES(?,?)"), {site, k});
        }
        db->CommitDB();
        WNDMain* w = WNDMain::Get();
        w->LSTWebSites->LoadURLSFromDB();
        w->LSTWebSites->SetListIndex(0);
        state.ResumeTiming();

        benchmark::DoNotOptimize(w->LoadKeywords(incoming, -1));

        state.PauseTiming();
        state.counters["rows"] = w->LSTKeyWORDS->ListCount();
        w->CloseWindowNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DBGlobals::SetMyDB(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ImportIntoWebsiteWith10000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadKeywordFile(benchmark::State& state) {
    const QByteArray bytes =
        MakeKeywords(int(state.range(0)), QStringLiteral("file"), 3).join(QStringLiteral("\r\n")).toUtf8();
    for (auto _ : state) {
        benchmark::DoNotOptimize(KeywordImport::SplitFileText(KeywordImport::DecodeText(bytes)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadKeywordFile)->Arg(10000)->Unit(benchmark::kMillisecond);

// The process's resident set and its peak since the last ResetPeak(), in bytes.
qint64 StatusBytes(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return -1;
}
// The processor time of the calling thread, in ms.
qint64 ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
void ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) {
        f.write("5");
    }
}

void BM_ImportLargeFileThroughThePanel(benchmark::State& state) {
    const int lines = int(state.range(0));
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("keywords.txt"));
    {
        static const char* words[] = {"cheap",  "best",    "hotel",  "paris",  "flight",  "review",
                                      "online", "buy",     "london", "garden", "rental",  "service",
                                      "repair", "near",    "me",     "price",  "wedding", "dentist",
                                      "lawyer", "plumber", "shoes",  "berlin", "cottage", "insurance"};
        QRandomGenerator rng(7);
        QByteArray text;
        for (int i = 0; i < lines; ++i) {
            const int n = 3 + rng.bounded(3);
            for (int w = 0; w < n; ++w) {
                text += words[rng.bounded(24)];
                text += ' ';
            }
            text += QByteArray::number(i);
            text += "\r\n";
        }
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    const qint64 fileSize = QFileInfo(file).size();
    // The memory anchor: the file's bytes read whole into memory, as dd into a
    // buffer would hold them.
    qint64 wholeRead = 0;
    {
        const qint64 base = StatusBytes("VmRSS:");
        ResetPeak();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.constData());
        wholeRead = StatusBytes("VmHWM:") - base;
    }
    double ms = 0, cliMs = 0, gapMs = 0, cpuGapMs = 0;
    qint64 peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dbDir;
        DBGlobals::SetMyDB(std::make_unique<RankDB>());
        RankDB* db = DBGlobals::MyDB();
        db->NewDB(QStringLiteral("Ostrelle"), dbDir.path());
        db->SQLExecute(QStringLiteral("DELETE FROM urls"));
        const qint64 site = db->AddURL(QStringLiteral("http://www.site.test"));
        db->CommitDB();
        Q_UNUSED(site);
        WNDMain* w = WNDMain::Get();
        w->LSTWebSites->LoadURLSFromDB();
        w->LSTWebSites->SetListIndex(0);
        QCoreApplication::sendPostedEvents();
        const qint64 base = StatusBytes("VmRSS:");
        ResetPeak();
        state.ResumeTiming();

        // The longest time the event loop went without a turn, from a timer
        // that asks for one every 5 ms: in wall time, and in the main
        // thread's processor time (which a busy machine does not stretch).
        QElapsedTimer sinceTurn;
        qint64 longestGap = 0, longestCpuGap = 0, cpuAtTurn = ThreadCpuMs();
        QTimer turns;
        turns.setInterval(5);
        turns.setTimerType(Qt::PreciseTimer);
        auto turn = [&] {
            longestGap = std::max(longestGap, sinceTurn.restart());
            const qint64 cpu = ThreadCpuMs();
            longestCpuGap = std::max(longestCpuGap, cpu - cpuAtTurn);
            cpuAtTurn = cpu;
        };
        QObject::connect(&turns, &QTimer::timeout, &turns, turn);
        QElapsedTimer t;
        t.start();
        sinceTurn.start();
        turns.start();
        WNDImportKeywords* panel = WNDImportKeywords::Get();
        panel->LoadFile(file, w);
        panel->FWPushbutton1_Action();
        turn();
        turns.stop();
        ms += t.elapsed();
        gapMs = std::max(gapMs, double(longestGap));
        cpuGapMs = std::max(cpuGapMs, double(longestCpuGap));

        state.PauseTiming();
        peak = std::max(peak, StatusBytes("VmHWM:") - base);
        state.counters["rows"] = w->LSTKeyWORDS->ListCount();
        // The anchor: the sqlite3 tool doing the same table work on the same
        // file: importing the lines into a table, then moving them into a
        // table made and indexed as the keywords table is, in one transaction.
        QProcess cli;
        t.restart();
        cli.start(QStringLiteral("sqlite3"),
                  {QDir(dbDir.path()).filePath(QStringLiteral("Ostrelle")),
                   QStringLiteral("CREATE TABLE cli_import (keyword TEXT);"),
                   QStringLiteral(".import %1 cli_import").arg(file),
                   QStringLiteral("CREATE TABLE cli_keywords (id INTEGER PRIMARY KEY, urlId integer, keyword varchar);"
                                  "CREATE INDEX cli_keywords_urlId ON cli_keywords (urlId);"
                                  "CREATE INDEX cli_keywords_keyword_urlId ON cli_keywords (keyword, urlId);"
                                  "BEGIN; INSERT INTO cli_keywords (urlId, keyword) SELECT 1, keyword FROM cli_import;"
                                  "COMMIT;")});
        cli.waitForFinished(-1);
        cliMs += t.elapsed();
        w->CloseWindowNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DBGlobals::SetMyDB(nullptr);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(fileSize) / 1e6;
    state.counters["peak_MB"] = double(peak) / 1e6;
    state.counters["peak_per_file_size"] = double(peak) / double(fileSize);
    state.counters["peak_per_whole_read"] = wholeRead > 0 ? double(peak) / double(wholeRead) : 0;
    state.counters["x_sqlite3_import"] = cliMs > 0 ? ms / cliMs : 0;
    state.counters["longest_gap_ms"] = gapMs;
    state.counters["longest_gap_cpu_ms"] = cpuGapMs;
    state.SetItemsProcessed(state.iterations() * lines);
}
int LargeFileLines() {
    const int set = qEnvironmentVariableIntValue("QV_BENCH_IMPORT_LINES");
    return set > 0 ? set : 1000000;
}
BENCHMARK(BM_ImportLargeFileThroughThePanel)->Arg(LargeFileLines())->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
