// Bringing in an update the way Get Update does: the signature and a 200 MB
// program archive over HTTPS from a local server, the Ed25519 check of the
// archive, and its extraction on the extraction thread. The anchor does the
// same with `curl -o`, `openssl pkeyutl -verify -rawin` and `unzip` in the same
// run; the counter `ratio` is our time over theirs.

#include "BenchArchives.h"
#include "common/Messenger.h"
#include "runtime/AppContext.h"
#include "ui/zip/ZipThread.h"
#include "update/UpdateFetcher.h"
#include "update/UpdateSignature.h"
#include "zip/ZipArchive.h"

#include "QvPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// Factor on the 200 MB of resources: 0.1 makes about 20 MB. Unset or empty means 1; text that is
// no number reads as 0, which leaves the resource loop nothing to make.
double Scale() {
    const QByteArray s = qgetenv("QV_BENCH_UPDATE_SCALE");
    return s.isEmpty() ? 1.0 : s.toDouble();
}

// Waits without a time limit and answers the exit code, or -1 after a crash. `out` receives
// standard output only.
int Run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    if (out) {
        *out = p.readAllStandardOutput();
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A program tree as an update carries it: the program, its version and about
// `total` bytes of resources (pictures that do not compress, texts that do, a
// few large files), zipped by Info-ZIP.
QString MakeArchive(const QString& dir, int64_t total) {
    // The fixed seed gives the same sizes and bytes on every run, so the figures of separate runs
    // compare.
    std::mt19937 rng(11);
    const QString tree = dir + QStringLiteral("/quorvane-9.0");
    QDir().mkpath(tree + QStringLiteral("/bin"));
    QFile exe(tree + QStringLiteral("/bin/quorvane"));
    exe.open(QIODevice::WriteOnly);
    exe.write(QByteArray(12 << 20, 'x'));
    exe.close();
    exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(tree + QStringLiteral("/share/quorvane"));
    QFile version(tree + QStringLiteral("/share/quorvane/version"));
    version.open(QIODevice::WriteOnly);
    version.write("9.0\n");
    int64_t made = 0;
    // The last file is cut to what is left, so the resources add up to exactly `total`; the 12 MiB
    // program comes on top of that.
    for (int i = 0; made < total; ++i) {
        const QString folder = tree + QStringLiteral("/share/quorvane/Resources/r%1").arg(i / 100);
        QDir().mkpath(folder);
        // Files 299, 599 and so on have 20 MiB, the others 8192 to 208191 bytes. A large file's
        // number leaves 2 when divided by 3, so its content is always the random kind.
        const bool large = i % 300 == 299;
        const int64_t size = std::min<int64_t>(total - made, large ? (20 << 20) : 8192 + int64_t(rng() % 200000));
        QByteArray data(size, Qt::Uninitialized);
        for (int64_t k = 0; k < size; ++k) {
            // Every third file repeats a cycle of 26 letters (file 0 starts a, h, o, v, c) and
            // compresses well; the random bytes of the others do not.
            data[qsizetype(k)] = i % 3 == 0 ? char('a' + (k * 7 + i) % 26) : char(rng());
        }
        QFile f(folder + QStringLiteral("/f%1.png").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        made += size;
    }
    return benchsupport::ZipFolder(dir, QStringLiteral("quorvane-9.0"), QStringLiteral("update.zip"), 6);
}

using benchsupport::Done;

double Seconds(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e9;
}

// Certificates, keys, archive and server are prepared outside the timed part. The loop then times
// the program's own path, and the anchor runs once after it against the same server and files.
void BM_DownloadVerifyUnpack(benchmark::State& state) {
    QTemporaryDir dir;
    const QString certs = dir.filePath(QStringLiteral("certs"));
    const QString root = dir.filePath(QStringLiteral("root"));
    QDir().mkpath(certs);
    QDir().mkpath(root);
    if (Run(QStringLiteral("/bin/sh"), {QStringLiteral(QV_TEST_PEERS "/ftp_make_certs.sh"), certs}) != 0) {
        state.SkipWithError("openssl could not make the certificates");
        return;
    }
    const QString key = certs + QStringLiteral("/sign.pem"), pub = certs + QStringLiteral("/sign.pub");
    Run(QStringLiteral("openssl"), {"genpkey", "-algorithm", "ed25519", "-out", key});
    Run(QStringLiteral("openssl"), {"pkey", "-in", key, "-pubout", "-out", pub});
    QByteArray der;
    Run(QStringLiteral("openssl"), {"pkey", "-in", key, "-pubout", "-outform", "DER"}, &der);
    // The DER form of an Ed25519 public key is 44 bytes, a 12-byte header and then the key itself,
    // so the last 32 bytes are the raw key.
    const QByteArray publicKey = der.right(32).toBase64();
    QFile pem(certs + QStringLiteral("/ca.pem"));
    pem.open(QIODevice::ReadOnly);
    AppContext own;
    own.trustedAuthorities = pem.readAll();
    const AppContext::Use context(std::move(own));

    const QString archive = MakeArchive(root, int64_t(200e6 * Scale()));
    const QString rawSig = dir.filePath(QStringLiteral("update.rawsig"));
    Run(QStringLiteral("openssl"), {"pkeyutl", "-sign", "-rawin", "-inkey", key, "-in", archive, "-out", rawSig});
    {
        // The published signature is base64 text, 88 characters for the 64 raw bytes. The block's
        // end closes the file and so writes out its buffer before anything asks the server for it.
        QFile raw(rawSig), sig(archive + QStringLiteral(".sig"));
        raw.open(QIODevice::ReadOnly);
        sig.open(QIODevice::WriteOnly);
        sig.write(raw.readAll().toBase64());
    }

    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(QV_TEST_PEERS "/update_server.py"), certs + QStringLiteral("/server.pem"),
                  certs + QStringLiteral("/server.key"), QStringLiteral("/dev/null"), root});
    server.waitForStarted();
    server.waitForReadyRead(10000);
    // The server's first line of output is its port. No line within the wait, or one that is no
    // number, gives 0 and ends the benchmark below.
    const int port = server.readLine().trimmed().toInt();
    if (port <= 0) {
        state.SkipWithError("the server did not start");
        return;
    }
    const QString url = QStringLiteral("https://localhost:%1/update.zip").arg(port);

    double ours = 0;
    int runs = 0;
    for (auto _ : state) {
        const QString work = dir.filePath(QStringLiteral("ours%1").arg(runs));
        QDir().mkpath(work);
        QElapsedTimer clock;
        clock.start();
        UpdateFetcher fetcher;
        fetcher.PublicKey = publicKey;
        QString file, failure;
        fetcher.OnVerified = [&](const QString& f) { file = f; };
        fetcher.OnFailure = [&](const Failures::Failure& f) {
            // The loop below waits for a non-empty string, so a failure without a message must
            // still leave some text or the wait would never end.
            failure = f.message.isEmpty() ? QStringLiteral("?") : f.message;
        };
        fetcher.Start(url, work + QStringLiteral("/update.zip"));
        while (file.isEmpty() && failure.isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            return;
        }
        auto a = std::make_unique<ZipArchive>();
        if (!a->Open(file, false, TextEncoding::UTF8, false, true)) {
            state.SkipWithError("open failed");
            return;
        }
        // The thread is handed this object's address, so the scope may be left only after the
        // message has arrived, which the loop below ensures.
        Done done;
        (new ZipThread())->Decompress(std::move(a), work + QStringLiteral("/stage"), false, &done, int64_t(1) << 30);
        while (!done.done) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        // The clock stops before the outcome is checked; it has covered download, signature check,
        // opening and extraction.
        ours += Seconds(clock);
        if (done.message != QLatin1String("Uncompressed")) {
            state.SkipWithError("extraction failed");
            return;
        }
        // Removing the extracted tree is kept out of the benchmark's own time as well.
        state.PauseTiming();
        QDir(work).removeRecursively();
        state.ResumeTiming();
        ++runs;
    }

    const QString ref = dir.filePath(QStringLiteral("ref"));
    QDir().mkpath(ref);
    const QString ca = certs + QStringLiteral("/ca.pem");
    QElapsedTimer t;
    t.start();
    Run(QStringLiteral("curl"), {"-s", "--cacert", ca, "-o", ref + "/update.zip.sig", url + ".sig"});
    Run(QStringLiteral("curl"), {"-s", "--cacert", ca, "-o", ref + "/update.zip", url});
    // The word after the script becomes $0, so the archive's path is $1. The signature is decoded
    // to raw bytes because openssl reads it in that form.
    Run(QStringLiteral("/bin/sh"), {"-c", "base64 -d \"$1.sig\" > \"$1.raw\"", "sh", ref + "/update.zip"});
    // The result is looked at only after the clock has been read and the server stopped.
    const int verified =
        Run(QStringLiteral("openssl"), {"pkeyutl", "-verify", "-rawin", "-pubin", "-inkey", pub, "-sigfile",
                                        ref + "/update.zip.raw", "-in", ref + "/update.zip"});
    Run(QStringLiteral("unzip"), {"-q", "-o", ref + "/update.zip", "-d", ref + "/stage"});
    const double anchor = Seconds(t);
    server.kill();
    server.waitForFinished();
    if (verified != 0) {
        state.SkipWithError("openssl did not verify the archive");
        return;
    }
    state.counters["ours_s"] = ours / runs;
    state.counters["anchor_s"] = anchor;
    // Below 1 the program is faster: 3 s against an anchor of 4 s gives 0.75.
    state.counters["ratio"] = (ours / runs) / anchor;
    state.counters["MB"] = 200 * Scale();
}
// One iteration, measured in wall time because much of the work happens outside this thread's
// processor time.
BENCHMARK(BM_DownloadVerifyUnpack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
