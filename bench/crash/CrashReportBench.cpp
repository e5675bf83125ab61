// Building and sending a 5 MB crash log to a local HTTPS crash-report server
// (tests/peers/crash_report_server.py), against curl posting the same fields
// form-encoded (--data-urlencode) to the same server in the same run.

#include "crash/CrashReport.h"
#include "runtime/AppContext.h"

#include "QvPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

// A crash log as a long session leaves it: stack lines, trail contexts and
// user text, some of it not ASCII.
QString MakeCrashText(qsizetype bytes) {
    QString text = QStringLiteral("Error Type: OutOfBoundsException\n");
    int i = 0;
    // The size counts UTF-16 units and is tested before each line is added, so the text ends at or
    // slightly past `bytes`. Its UTF-8 form is longer still, since "ö", "ß" and "é" take two bytes
    // each.
    while (text.size() < bytes) {
        // The four kinds of line take turns, so spaces, quotes, "&", "=", "+", "%", ";", CRLF and
        // non-ASCII letters recur through the whole log and the cost of form-encoding them is part
        // of what is measured.
        switch (i % 4) {
        case 0:
            text += QStringLiteral("%1 quorvane RankCheck::ParsePage(QByteArray const&) + %2\n").arg(i).arg(i * 7);
            break;
        case 1:
            text += QStringLiteral("WNDMain.LSTKeywords_Change & \"Größe\" = %1%\n").arg(i);
            break;
        case 2:
            text += QStringLiteral("%1 libQt6Core.so.6 QObject::event(QEvent*) + 44\n").arg(i);
            break;
        default:
            text += QStringLiteral("keyword=café+paris?q=1;x=2\r\n");
            break;
        }
        ++i;
    }
    return text;
}

// Members go in reverse order after the destructor's body has ended the process: the context
// first, the folder with the certificates last.
struct Server {
    QTemporaryDir dir;
    QProcess process;
    QString url;
    QString caFile;
    // Trusts the server's authority and points the maker's address at it.
    std::optional<AppContext::Use> context;
    bool Start() {
        if (QProcess::execute(QStringLiteral("/bin/sh"),
                              {QStringLiteral(QV_TEST_PEERS "/ftp_make_certs.sh"), dir.path()}) != 0) {
            return false;
        }
        caFile = dir.filePath(QStringLiteral("ca.pem"));
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(QV_TEST_PEERS "/crash_report_server.py"),
                       dir.filePath(QStringLiteral("server.pem")), dir.filePath(QStringLiteral("server.key")),
                       QStringLiteral("/dev/null")});
        // The server's first output line is its port, so waiting for output also waits until the
        // port can be read. Each wait allows ten seconds.
        if (!process.waitForStarted(10000) || !process.waitForReadyRead(10000)) {
            return false;
        }
        const int port = process.readLine().trimmed().toInt();
        QFile pem(caFile);
        pem.open(QIODevice::ReadOnly);
        AppContext own;
        own.trustedAuthorities = pem.readAll();
        own.makerBase = QStringLiteral("https://localhost:%1/success").arg(port);
        context.emplace(std::move(own));
        // Asked for after the context is in place, as the address depends on it; curl posts to
        // this same address.
        url = CrashReport::Url();
        // A first line that is no number gives port 0, which counts as a failed start.
        return port > 0;
    }
    ~Server() {
        process.kill();
        process.waitForFinished(5000);
    }
};

// Makes the sender's callbacks into one blocking call: seconds from building the log to
// acceptance, or -1 on failure. The loop has no time limit of its own and ends when either
// callback sets `done`.
double SendOnce(const CrashReportFields& fields) {
    CrashReportSender sender;
    bool done = false;
    bool ok = false;
    sender.OnAccepted = [&] { done = ok = true; };
    sender.OnFailure = [&](const Failures::Failure&) { done = true; };
    QElapsedTimer t;
    t.start();
    CrashReportFields f = fields;
    // Built inside the timed span, into a copy, so every iteration starts from the same bare log.
    // The time given is fixed for the same reason.
    f.crashLog = CrashReport::CrashLog(Date::FromTotalSeconds(3413445339.0), fields.crashLog);
    sender.Send(f);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return ok ? t.nsecsElapsed() / 1e9 : -1;
}

// Seconds for a whole curl process, its start-up and its reading of the file included; -1 when it
// cannot run or exits with an error.
double CurlOnce(const Server& server, const QString& logFile) {
    QElapsedTimer t;
    t.start();
    const int code = QProcess::execute(
        QStringLiteral("curl"),
        {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("--cacert"),
         server.caFile, QStringLiteral("--data-urlencode"), QStringLiteral("method=get"),
         QStringLiteral("--data-urlencode"), QStringLiteral("appname=Quorvane"), QStringLiteral("--data-urlencode"),
         QStringLiteral("name=Jane Doe"), QStringLiteral("--data-urlencode"), QStringLiteral("email=jane@example.com"),
         QStringLiteral("--data-urlencode"), QStringLiteral("message=It crashed."), QStringLiteral("--data-urlencode"),
         QStringLiteral("crashlog@") + logFile, server.url});
    return code == 0 ? t.nsecsElapsed() / 1e9 : -1;
}

void BM_SendFiveMegabyteReport(benchmark::State& state) {
    Server server;
    if (!server.Start()) {
        state.SkipWithError("the crash-report server (python3, openssl) did not start");
        return;
    }
    const qsizetype bytes = qsizetype(state.range(0));
    CrashReportFields fields;
    fields.name = QStringLiteral("Jane Doe");
    fields.email = QStringLiteral("jane@example.com");
    fields.message = QStringLiteral("It crashed.");
    fields.crashLog = MakeCrashText(bytes);
    const QString logFile = server.dir.filePath(QStringLiteral("crashlog.txt"));
    QFile f(logFile);
    if (!f.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the crash log for curl");
        return;
    }
    f.write(fields.crashLog.toUtf8());
    // Closing flushes the file, which curl reads in full later.
    f.close();
    double ours = 0;
    double anchor = 0;
    int runs = 0;
    for (auto _ : state) {
        const double s = SendOnce(fields);
        // Curl's run stays out of the benchmark's own time and is reported through the counters
        // alone.
        state.PauseTiming();
        const double c = CurlOnce(server, logFile);
        state.ResumeTiming();
        if (s < 0 || c < 0) {
            state.SkipWithError("a report was not accepted");
            break;
        }
        ours += s;
        anchor += c;
        // Counts only pairs in which both sides succeeded, so both sums cover the same iterations.
        ++runs;
    }
    if (runs > 0) {
        state.counters["curl_s"] = anchor / runs;
        // A ratio of sums: 0.6 s against curl's 0.4 s over two runs gives "curl_s" 0.2 and a ratio
        // of 1.5, above 1 meaning slower than curl.
        state.counters["ratio_to_curl"] = ours / anchor;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
// Real time, because much of a send is spent waiting for the server, which this process's CPU time
// would miss.
BENCHMARK(BM_SendFiveMegabyteReport)->Arg(5 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
