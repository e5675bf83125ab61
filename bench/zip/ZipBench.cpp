// Speed of the ZIP classes on archives as users have them, each against Info-ZIP
// doing the same work on the same file in the same run; the figure that matters
// is the ratio counter. Run with QV_BENCH_ZIP_OPEN_ONCE=<archive>, the program
// opens that archive once and prints the seconds and page faults.

#include "zip/ZipArchive.h"
#include "zip/ZipBinaryStream.h"
#include "zip/ZipConfig.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <vector>

namespace {

using ZipFormat::Put16;
using ZipFormat::Put32;

// A stored archive of `count` small files in a few hundred folders, written
// record by record (the generator must not depend on the code it measures).
QByteArray ManyEntryArchive(int count) {
    QByteArray out, dir;
    for (int i = 0; i < count; ++i) {
        const QByteArray name =
            "project/folder" + QByteArray::number(i / 200) + "/file" + QByteArray::number(i) + ".txt";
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

double Scale() {
    const QByteArray s = qgetenv("QV_BENCH_ZIP_SCALE");
    return s.isEmpty() ? 1.0 : s.toDouble();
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

// The child mode of this program: one open of the archive named by this
// variable in a fresh process, so that every sample is a first open that pays
// for its memory as a user does. Prints the seconds and the page faults.
constexpr char kOpenOnceVariable[] = "QV_BENCH_ZIP_OPEN_ONCE";

int OpenOnce(const QString& path) {
    struct rusage before {
    }, after{};
    ::getrusage(RUSAGE_SELF, &before);
    QElapsedTimer t;
    t.start();
    ZipArchive a;
    if (!a.Open(path, false) || a.EntryCount() != 65535) {
        return 1;
    }
    a.Close();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    ::getrusage(RUSAGE_SELF, &after);
    std::printf("%.6f %ld\n", seconds, after.ru_minflt - before.ru_minflt);
    return 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Open + EntryCount + Close of a 65,535-entry archive, each a first open in a
// fresh process, against zipinfo -1 listing it, in alternating rounds; the
// ratio is the median of the rounds' ratios, so neither the first run nor the
// number of rounds moves it.
void BM_OpenManyEntries(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.zip"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(ManyEntryArchive(65535));
    }
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const int rounds = Scale() < 1 ? 1 : 15;
    std::vector<double> ours, anchors, ratios, faults;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kOpenOnceVariable), path);
            child.setProcessEnvironment(env);
            child.start(self, {});
            child.waitForFinished(600000);
            const QList<QByteArray> answer = child.readAllStandardOutput().trimmed().split(' ');
            if (child.exitCode() != 0 || answer.size() != 2) {
                state.SkipWithError("open failed");
                return;
            }
            const double anchor = RunSeconds(QStringLiteral("zipinfo"), {QStringLiteral("-1"), path});
            ours.push_back(answer[0].toDouble());
            faults.push_back(answer[1].toDouble());
            anchors.push_back(anchor);
            ratios.push_back(ours.back() / anchor);
        }
    }
    state.counters["open_s"] = Median(ours);
    state.counters["zipinfo_s"] = Median(anchors);
    state.counters["ratio_to_zipinfo"] = Median(ratios);
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["faults_per_1k_entries"] = Median(faults) / 65.535;
}
BENCHMARK(BM_OpenManyEntries)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A project folder as users have it: `total` bytes in files of 4 KB to 1 MB in
// nested folders, two thirds text (compresses about 3:1), one third already
// compressed (random bytes).
void MakeTree(const QString& root, int64_t total) {
    std::mt19937 rng(42);
    static const char* const words[] = {"rank",   "keyword", "search", "result",   "page",
                                        "report", "website", "engine", "position", "date",
                                        "the",    "of",      "and",    "for",      "with"};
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
        QFile f(folder +
                QStringLiteral("/f%1.%2").arg(i).arg(i % 3 == 2 ? QStringLiteral("png") : QStringLiteral("txt")));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        made += size;
    }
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

int main(int argc, char** argv) {
    if (const QByteArray archive = qgetenv(kOpenOnceVariable); !archive.isEmpty()) {
        return OpenOnce(QString::fromLocal8Bit(archive));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
