// Speed of the ZIP classes on archives as users have them, each against Info-ZIP
// doing the same work on the same file in the same run; the figure that matters
// is the ratio counter.

#include "zip/ZipArchive.h"
#include "zip/ZipConfig.h"
#include "zip/ZipBinaryStream.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

using ZipFormat::Put16;
using ZipFormat::Put32;

// A stored archive of `count` small files in a few hundred folders, written
// record by record (the generator must not depend on the code it measures).
QByteArray ManyEntryArchive(int count) {
    QByteArray out, dir;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "project/folder" + QByteArray::number(i / 200) + "/file" + QByteArray::number(i) + ".txt";
        const QByteArray data = "entry " + QByteArray::number(i) + "\n";
        const uint32_t crc = ZipCrc::Crc32(data);
        QByteArray local(30, '\0');
        Put32(local, 0, ZipFormat::kLocalSig);
        Put16(local, 4, 20);
        Put32(local, 14, crc);
        Put32(local, 18, uint32_t(data.size()));
        Put32(local, 22, uint32_t(data.size()));
        Put16(local, 26, uint16_t(name.size()));
        QByteArray central(46, '\0');
        Put32(central, 0, ZipFormat::kCentralSig);
        Put16(central, 4, 0x0314);
        Put16(central, 6, 20);
        Put32(central, 16, crc);
        Put32(central, 20, uint32_t(data.size()));
        Put32(central, 24, uint32_t(data.size()));
        Put16(central, 28, uint16_t(name.size()));
        Put32(central, 38, 0100644u << 16);
        Put32(central, 42, uint32_t(out.size()));
        out += local + name + data;
        dir += central + name;
    }
    QByteArray end(22, '\0');
    Put32(end, 0, ZipFormat::kEndSig);
    Put16(end, 8, uint16_t(count));
    Put16(end, 10, uint16_t(count));
    Put32(end, 12, uint32_t(dir.size()));
    Put32(end, 16, uint32_t(out.size()));
    return out + dir + end;
}

double RunSeconds(const QString& program, const QStringList& args) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    p.waitForFinished(600000);
    return double(t.nsecsElapsed()) / 1e9;
}

// Open + EntryCount of a 65,535-entry archive against zipinfo -1 listing it.
void BM_OpenManyEntries(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.zip"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(ManyEntryArchive(65535));
    }
    double ours = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ZipArchive a;
        if (!a.Open(path, false) || a.EntryCount() != 65535) {
            state.SkipWithError("open failed");
            return;
        }
        a.Close();
        ours += double(t.nsecsElapsed()) / 1e9;
        ++runs;
    }
    const double anchor = RunSeconds(QStringLiteral("zipinfo"), {QStringLiteral("-1"), path});
    state.counters["zipinfo_s"] = anchor;
    state.counters["ratio_to_zipinfo"] = (ours / double(runs)) / anchor;
}
BENCHMARK(BM_OpenManyEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

// A project folder as users have it: `total` bytes in files of 4 KB to 1 MB in
// nested folders, two thirds text (compresses about 3:1), one third already
// compressed (random bytes).
void MakeTree(const QString& root, int64_t total) {
    std::mt19937 rng(42);
    static const char* const words[] = {"rank", "keyword", "search", "result", "page", "report", "website",
                                        "engine", "position", "date", "the", "of", "and", "for", "with"};
    int64_t made = 0;
    for (int i = 0; made < total; ++i) {
        const QString folder = root + QStringLiteral("/d%1/e%2").arg(i / 100).arg(i / 10 % 10);
        QDir().mkpath(folder);
        const int64_t size = std::min<int64_t>(total - made, 4096 + int64_t(rng() % (1 << 20)));
        QByteArray data;
        data.reserve(size);
        if (i % 3 == 2) {
            while (data.size() < size) {
                data.append(char(rng()));
            }
        } else {
            while (data.size() < size) {
                data.append(words[rng() % 15]);
                data.append(rng() % 12 ? ' ' : '\n');
                if (rng() % 5 == 0) {
                    data.append(QByteArray::number(int(rng() % 100000)));
                }
            }
            data.truncate(size);
        }
        QFile f(folder + QStringLiteral("/f%1.%2").arg(i).arg(i % 3 == 2 ? QStringLiteral("png") : QStringLiteral("txt")));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        made += size;
    }
}

double Scale() {
    const QByteArray s = qgetenv("QV_BENCH_ZIP_SCALE");
    return s.isEmpty() ? 1.0 : s.toDouble();
}

// Deflating a 200 MB tree into a new archive against zip -r -6 on the same tree.
void BM_DeflateTree(benchmark::State& state) {
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    MakeTree(tree, int64_t(200e6 * Scale()));
    double ours = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        QFile::remove(dir.filePath(QStringLiteral("ours.zip")));
        QElapsedTimer t;
        t.start();
        ZipArchive a;
        if (!a.Open(dir.filePath(QStringLiteral("ours.zip")), true) ||
            !a.AddFolderContents(tree, QStringLiteral("tree"), 0, ZipArchive::MacAliasHandling::AliasAsFile, true) ||
            !a.Close()) {
            state.SkipWithError("writing failed");
            return;
        }
        ours += double(t.nsecsElapsed()) / 1e9;
        ++runs;
    }
    QProcess zip;
    zip.setWorkingDirectory(dir.path());
    QElapsedTimer t;
    t.start();
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-6"),
                                      QStringLiteral("ref.zip"), QStringLiteral("tree")});
    zip.waitForFinished(-1);
    const double anchor = double(t.nsecsElapsed()) / 1e9;
    state.counters["zip_s"] = anchor;
    state.counters["ratio_to_zip"] = (ours / double(runs)) / anchor;
    state.counters["MB"] = 200 * Scale();
}
BENCHMARK(BM_DeflateTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
