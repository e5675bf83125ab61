// Speed of FTPSocket moving a report-sized file to and from a real FTP server
// on 127.0.0.1 (pyftpdlib), against Python's ftplib doing the same transfer to
// the same server in the same run; the figure that matters is the ratio.

#include "QvPaths.h"
#include "ftp/FTPSocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <sys/resource.h>
#include <vector>

namespace {

// Factor on the file's size: 0.25 makes it 8 MB. An unset, unreadable, zero or negative value
// counts as 1.
double Scale() {
    bool ok = false;
    const double s = qEnvironmentVariable("QV_BENCH_FTP_SCALE").toDouble(&ok);
    return ok && s > 0 ? s : 1.0;
}

const QString kPython = QStringLiteral("/usr/bin/python3");

// A pyftpdlib server with a 32 MB file in its root, and the same file locally.
struct Peer {
    // Declared before the process, so it is destroyed after it: the folder is removed only once
    // the server using it has ended.
    QTemporaryDir dir;
    QProcess process;
    // Stays 0 until the server has announced its port; Transfer takes 0 as a failed start.
    quint16 port = 0;
    QString root;
    QString local;
    qint64 size = 0;

    Peer() {
        root = dir.filePath(QStringLiteral("root"));
        QDir().mkpath(root);
        size = qint64(32 * 1024 * 1024 * Scale());
        QByteArray data(size, Qt::Uninitialized);
        // The fixed seed gives the same bytes in every run, so the runs move identical data.
        std::mt19937 rng(7);
        for (qint64 i = 0; i < size; ++i) {
            data[i] = char(rng());
        }
        local = dir.filePath(QStringLiteral("report.pdf"));
        // The local copy is the source of the uploads, the one in the server's root the source of
        // the downloads.
        for (const QString& path : {local, root + QStringLiteral("/report.pdf")}) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(data);
        }
        process.start(kPython, {QStringLiteral(QV_TEST_PEERS "/ftp_pyftpd.py"), QStringLiteral("--root"), root});
        process.waitForStarted(10000);
        // Reads at most one line per pass and waits up to 100 ms in each, so about ten seconds in
        // all. A line "PORT 40123" gives 40123; other lines are passed over.
        for (int i = 0; i < 100 && port == 0; ++i) {
            process.waitForReadyRead(100);
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("PORT ")) {
                port = quint16(line.mid(5).toUInt());
            }
        }
    }
    ~Peer() {
        process.kill();
        process.waitForFinished(5000);
    }
};

// Runs this thread's event loop until the condition holds or about two minutes have passed.
// Without the timer a silent connection could leave processEvents asleep for good, and the time
// limit would not be looked at again. The condition is tested once more at the end, so the result
// tells success from a timeout.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    QTimer wake; // bounds each sleep below
    wake.start(1000);
    while (!done() && t.elapsed() < 120000) {
        // Sleeps until something happens, so the wait does not take CPU time
        // from the server.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

// Takes a copy, so sorting leaves the caller's order alone. 4, 1, 2, 3 gives 2.5; an empty list
// gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A running total for the whole process, all threads included, so callers subtract an earlier
// reading. The server is a process of its own and is not in it.
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// ftplib's times for the same transfer, `runs` times over one login, each
// measured inside Python.
std::vector<double> FtplibSeconds(const Peer& peer, bool upload, int runs) {
    // The clock starts after the login, so neither Python's start nor the login is in the times.
    // Uploads go to a name of their own, and downloads are written to a file as the client's are.
    const QString script =
        QStringLiteral("import ftplib, sys, time\n"
                       "f = ftplib.FTP(); f.connect('127.0.0.1', %1); f.login('user', 'secret')\n"
                       "for _ in range(%3):\n"
                       "    t = time.perf_counter()\n"
                       "    if %2:\n"
                       "        f.storbinary('STOR anchor.pdf', open(sys.argv[1], 'rb'), blocksize=102400)\n"
                       "    else:\n"
                       "        out = open(sys.argv[1] + '.anchor', 'wb')\n"
                       "        f.retrbinary('RETR report.pdf', out.write, blocksize=102400); out.close()\n"
                       "    print(time.perf_counter() - t)\n"
                       "f.quit()\n")
            .arg(peer.port)
            .arg(upload ? QStringLiteral("True") : QStringLiteral("False"))
            .arg(runs);
    QProcess p;
    p.start(kPython, {QStringLiteral("-c"), script, peer.local});
    p.waitForFinished(600000);
    std::vector<double> times;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        bool ok = false;
        const double t = line.trimmed().toDouble(&ok);
        // Text that is not a number, such as the empty piece after the last line break, is
        // dropped. If the script fails early, fewer times or none come back.
        if (ok) {
            times.push_back(t);
        }
    }
    return times;
}

void Transfer(benchmark::State& state, bool upload) {
    Peer peer;
    if (peer.port == 0) {
        state.SkipWithError("pyftpdlib peer did not start (python3-pyftpdlib)");
        return;
    }
    FTPSocket socket;
    bool loggedIn = false;
    bool done = false;
    bool failed = false;
    socket.OnLoggedIn = [&] { loggedIn = true; };
    socket.OnFileComplete = [&](const QString&, const QString&, const QByteArray&, bool, bool, bool, bool) {
        done = true;
    };
    socket.OnProtocolError = [&](const FTPResponsePtr&) { failed = true; };
    socket.Login(QStringLiteral("127.0.0.1"), peer.port, QStringLiteral("user"), QStringLiteral("secret"));
    if (!WaitFor([&] { return loggedIn; })) {
        state.SkipWithError("login failed");
        return;
    }
    // A separate name, so a download does not overwrite the file that uploads and the anchor read.
    const QString target = peer.local + QStringLiteral(".back");
    std::vector<double> ours;
    long faults = 0;
    for (auto _ : state) {
        // Cleared before the transfer starts; a flag left from the previous round would end the
        // wait at once.
        done = failed = false;
        const long faultsBefore = MinorFaults();
        QElapsedTimer t;
        t.start();
        if (upload) {
            socket.UploadFile(peer.local, QStringLiteral("/upload.pdf"), false, false);
        } else {
            socket.DownloadFile(QStringLiteral("/report.pdf"), target, false, false);
        }
        if (!WaitFor([&] { return done || failed; }) || failed) {
            state.SkipWithError("transfer failed");
            return;
        }
        ours.push_back(double(t.nsecsElapsed()) / 1e9);
        faults += MinorFaults() - faultsBefore;
    }
    // The anchor runs as often as the client did; both sides report medians,
    // so one slow run on a shared machine moves neither.
    const double anchor = Median(FtplibSeconds(peer, upload, int(ours.size())));
    const double mb = double(peer.size) / 1048576.0;
    state.counters["MB"] = mb;
    state.counters["ours_s"] = Median(ours);
    state.counters["ftplib_s"] = anchor;
    // Below 1 means FTPSocket was faster: 0.12 s against 0.10 s gives 1.2. Without anchor times it
    // is 0.
    state.counters["ratio_to_ftplib"] = anchor > 0 ? Median(ours) / anchor : 0;
    // Divided by the data of all rounds together: nine rounds of 32 MB make 288 MB.
    state.counters["faults_per_MB"] = ours.empty() ? 0 : double(faults) / (mb * double(ours.size()));
}

void BM_UploadReport(benchmark::State& state) {
    Transfer(state, true);
}
// Real time, because the thread sleeps through much of a transfer and its processor time would
// leave that out. With an odd number of rounds the median is a measured time, not a mean of two.
BENCHMARK(BM_UploadReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

void BM_DownloadReport(benchmark::State& state) {
    Transfer(state, false);
}
BENCHMARK(BM_DownloadReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace
