// Extracting an update-sized archive on the extraction thread against unzip on
// the same archive and disk in the same run: throughput ratio (unzip's time over
// ours) and the longest stall the event loop saw meanwhile.

#include "BenchArchives.h"
#include "common/Messenger.h"
#include "ui/zip/ZipThread.h"
#include "zip/ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <random>

namespace {

double Scale() {
    const QByteArray s = qgetenv("QV_BENCH_ZIP_SCALE");
    return s.isEmpty() ? 1.0 : s.toDouble();
}

// Many small files (4 to 64 KB, text and binary) and a few large ones, `total`
// bytes in all, zipped by Info-ZIP.
QString MakeArchive(const QString& dir, int64_t total) {
    std::mt19937 rng(7);
    const QString tree = dir + QStringLiteral("/App");
    int64_t made = 0;
    for (int i = 0; made < total; ++i) {
        const QString folder = tree + QStringLiteral("/r%1/s%2").arg(i / 400).arg(i / 40 % 10);
        QDir().mkpath(folder);
        const bool large = i % 500 == 499;
        const int64_t size = std::min<int64_t>(total - made, large ? (40 << 20) : 4096 + int64_t(rng() % 61440));
        QByteArray data(size, Qt::Uninitialized);
        for (int64_t k = 0; k < size; ++k) {
            data[qsizetype(k)] = i % 2 ? char(rng()) : char('a' + (k * 13 + i) % 23);
        }
        QFile f(folder + QStringLiteral("/f%1").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        made += size;
    }
    return benchsupport::ZipFolder(dir, QStringLiteral("App"), QStringLiteral("app.zip"), 1);
}

using benchsupport::Done;

void BM_ExtractUpdateArchive(benchmark::State& state) {
    QTemporaryDir dir;
    const QString archive = MakeArchive(dir.path(), int64_t(1e9 * Scale()));
    double ours = 0, worstStall = 0;
    int runs = 0;
    {
        // In the application fonts and the window system are ready long before an
        // update is unpacked; their first use is not the extraction's stall.
        QLabel warm(QStringLiteral("Extracting Update"));
        warm.show();
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        const QString dest = dir.filePath(QStringLiteral("ours%1").arg(runs));
        auto a = std::make_unique<ZipArchive>();
        if (!a->Open(archive, false, std::nullopt, false, true)) {
            state.SkipWithError("open failed");
            return;
        }
        Done done;
        QElapsedTimer clock, gap;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            worstStall = std::max(worstStall, double(gap.nsecsElapsed()) / 1e6);
            gap.restart();
        });
        clock.start();
        (new ZipThread())->Decompress(std::move(a), dest, true, &done, int64_t(4) << 30);
        gap.start();
        tick.start();
        while (!done.done) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        tick.stop();
        ours += double(clock.nsecsElapsed()) / 1e9;
        if (done.message != QLatin1String("Uncompressed")) {
            state.SkipWithError("extraction failed");
            return;
        }
        state.PauseTiming();
        QDir(dest).removeRecursively();
        state.ResumeTiming();
        ++runs;
    }
    QElapsedTimer t;
    t.start();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), archive, QStringLiteral("-d"),
                                          dir.filePath(QStringLiteral("ref"))});
    unzip.waitForFinished(-1);
    const double anchor = double(t.nsecsElapsed()) / 1e9;
    state.counters["unzip_s"] = anchor;
    state.counters["throughput_ratio"] = anchor / (ours / runs);
    state.counters["max_stall_ms"] = worstStall;
    state.counters["MB"] = 1000 * Scale();
}
BENCHMARK(BM_ExtractUpdateArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
