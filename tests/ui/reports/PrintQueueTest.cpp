// Printing a report through a real CUPS queue: a scheduler of the test's own
// (its configuration, spool and socket in a temporary folder) with a PDF
// printer queue whose device is a file, so the job's output, after CUPS's own
// filters, is read back with the PDF tools. Skipped where CUPS is not
// installed.

#include "ModulePrinter.h"
#include "ReportsFixture.h"

#include "ui/reports/cPDFViewers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kQueueName = "quorvane-test";
constexpr const char* kPdfPrinterPpd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

QString CupsTool(const QString& name) {
    const QString found = qvtest::FindTool(name);
    return found.isEmpty() ? qvtest::FindTool(QStringLiteral("/usr/sbin/") + name) : found;
}

// Points this process's CUPS client library at a scheduler (nullptr: the
// default again). The library keeps its server per thread; the jobs are sent
// from this one.
void UseCupsServer(const QByteArray& server) {
    void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << "libcups is missing";
    using SetServerFn = void (*)(const char*);
    auto setServer = reinterpret_cast<SetServerFn>(dlsym(lib, "cupsSetServer"));
    ASSERT_NE(setServer, nullptr);
    setServer(server.isEmpty() ? nullptr : server.constData());
}

// A private cupsd listening on a local socket, with one PDF printer queue that
// writes each job to output.
class PrivateCups {
public:
    // Empty when it runs; else why it cannot here.
    QString Start() {
        const QString cupsd = CupsTool(QStringLiteral("cupsd"));
        lpadmin_ = CupsTool(QStringLiteral("lpadmin"));
        lpstat_ = CupsTool(QStringLiteral("lpstat"));
        if (cupsd.isEmpty() || lpadmin_.isEmpty() || lpstat_.isEmpty()) {
            return QStringLiteral("CUPS (cupsd, lpadmin, lpstat) is not installed");
        }
        if (!QFileInfo::exists(QString::fromLatin1(kPdfPrinterPpd))) {
            return QStringLiteral("cups-filters' PDF printer driver is not installed");
        }
        if (geteuid() != 0) {
            return QStringLiteral("a scheduler of the test's own runs its filters as another user: root only");
        }
        if (!dir_.isValid()) {
            return dir_.errorString();
        }
        // The filters run as CUPS's own user: they must reach the folder.
        const QDir root(dir_.path());
        for (const char* sub : {"conf/ppd", "spool/tmp", "cache", "state", "log", "out"}) {
            root.mkpath(QString::fromLatin1(sub));
        }
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        ::chmod(QFile::encodeName(root.filePath(QStringLiteral("spool/tmp"))).constData(), 01777);
        socket_ = root.filePath(QStringLiteral("cups.sock"));
        output = root.filePath(QStringLiteral("out/job.pdf"));
        Write(QStringLiteral("conf/cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel info\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n"
                             "</Policy>\n")
                  .arg(socket_));
        Write(QStringLiteral("conf/cups-files.conf"),
              QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                             "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nFileDevice Yes\nFatalErrors none\n")
                  .arg(dir_.path()));
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(cupsd,
                       {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("conf/cupsd.conf")),
                        QStringLiteral("-s"), root.filePath(QStringLiteral("conf/cups-files.conf"))});
        if (!process_.waitForStarted(qvtest::kHangMs)) {
            return QStringLiteral("cupsd did not start: ") + process_.errorString();
        }
        const bool running = qvtest::WaitUntil([&] {
            QByteArray out;
            return process_.state() == QProcess::Running &&
                   qvtest::RunProgram(lpstat_, {QStringLiteral("-h"), socket_, QStringLiteral("-r")}, &out) == 0 &&
                   out.contains("is running");
        });
        if (!running) {
            return QStringLiteral("cupsd never answered: ") + QString::fromLocal8Bit(process_.readAll()) + Log();
        }
        QByteArray out, err;
        const int rc =
            qvtest::RunProgram(lpadmin_,
                               {QStringLiteral("-h"), socket_, QStringLiteral("-p"), QString::fromLatin1(kQueueName),
                                QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("file://") + output,
                                QStringLiteral("-P"), QString::fromLatin1(kPdfPrinterPpd)},
                               &out, &err);
        if (rc != 0) {
            return QStringLiteral("lpadmin failed: ") + QString::fromLocal8Bit(err);
        }
        return QString();
    }

    ~PrivateCups() { Stop(); }

    void Stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(10000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
    }

    QByteArray Server() const { return socket_.toLocal8Bit(); }

    // Waits until the queue holds no job and the last one's output is
    // written; answers whether it came.
    bool WaitForOutput() {
        return qvtest::WaitUntil([&] {
            QByteArray out;
            qvtest::RunProgram(
                lpstat_, {QStringLiteral("-h"), socket_, QStringLiteral("-o"), QString::fromLatin1(kQueueName)}, &out);
            return out.trimmed().isEmpty() && QFileInfo(output).size() > 0;
        });
    }

    // The scheduler's log, for failure messages.
    QString Log() const {
        QFile log(QDir(dir_.path()).filePath(QStringLiteral("log/error_log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(4000)) : QString();
    }

    QString output;

private:
    void Write(const QString& relative, const QString& text) {
        QFile f(QDir(dir_.path()).filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    QTemporaryDir dir_;
    QProcess process_;
    QString socket_, lpadmin_, lpstat_;
};

class PrintQueue : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        const QString why = cups.Start();
        if (!why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        UseCupsServer(cups.Server());
    }
    void TearDown() override {
        UseCupsServer(QByteArray());
        cups.Stop();
        ReportsFixture::TearDown();
    }

    static QString TextOf(const QString& file) {
        QByteArray out;
        EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdftotext")),
                                     {QStringLiteral("-raw"), file, QStringLiteral("-")}, &out),
                  0);
        return QString::fromUtf8(out).simplified();
    }
    static QString InfoOf(const QString& file) {
        QByteArray out;
        EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdfinfo")), {file}, &out), 0);
        return QString::fromUtf8(out);
    }

    PrivateCups cups;
};

// The job the queue prints is a PDF with the report's words and ranks as text,
// on the paper chosen, as many pages as the report has; a scheduler that has
// gone is said, not taken for a printed report.
TEST_F(PrintQueue, AReportPrintedThroughCupsArrivesAsItsOwnPagesWithText) {
    WNDReports* w = WNDReports::Get();
    QSignalSpy written(w, &WNDReports::PreviewWritten);
    w->ShowMe(alpha);
    QElapsedTimer clock;
    clock.start();
    while (written.isEmpty() && clock.elapsed() < 60000) {
        qvtest::Pump(20);
    }
    ASSERT_FALSE(written.isEmpty()) << "no preview within a minute";
    const QString shown = w->LastTempFile;
    const QString expected = TextOf(shown);
    ASSERT_TRUE(expected.contains(QStringLiteral("gamma"))) << expected.toStdString();
    const auto pages = [&](const QString& file) {
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(InfoOf(file));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };

    struct Case {
        QPageSize::PageSizeId paper;
        const char* size;
    };
    for (const Case& c : {Case{QPageSize::A4, "595 x 842"}, Case{QPageSize::Letter, "612 x 792"}}) {
        SCOPED_TRACE(c.size);
        QFile::remove(cups.output);
        const std::unique_ptr<ReportPrinter> queue = qvtest::ModulePrinter();
        ASSERT_TRUE(queue);
        QPrinter& printer = qvtest::QtPrinter(*queue);
        printer.setPrinterName(QString::fromLatin1(kQueueName));
        ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat) << "Qt does not see the test's queue";
        printer.setPageSize(QPageSize(c.paper));
        Dialogs::ClearMessageLog();
        ASSERT_TRUE(w->PDFViewer1->PrintTo(*queue))
            << (Dialogs::MessageLog().isEmpty() ? std::string() : Dialogs::MessageLog().front().message.toStdString());
        ASSERT_TRUE(cups.WaitForOutput()) << "the job never printed:\n" << cups.Log().toStdString();
        // A PDF printer's driver may wrap the document in its printer job
        // language's commands; the PDF inside comes first.
        QFile out(cups.output);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QByteArray job = out.readAll();
        const qsizetype pdfAt = job.indexOf("%PDF-");
        EXPECT_TRUE(pdfAt == 0 || (job.startsWith("\x1B%-12345X") && pdfAt > 0 && pdfAt < 1024))
            << job.left(64).toStdString();
        EXPECT_EQ(TextOf(cups.output), expected);
        EXPECT_EQ(pages(cups.output), pages(shown));
        EXPECT_TRUE(
            InfoOf(cups.output)
                .contains(QRegularExpression(QStringLiteral("Page size:\\s+%1 pts").arg(QLatin1String(c.size)))))
            << InfoOf(cups.output).toStdString();
    }

    // The scheduler stops between the choice of the printer and the job.
    const std::unique_ptr<ReportPrinter> job = qvtest::ModulePrinter();
    ASSERT_TRUE(job);
    QPrinter& printer = qvtest::QtPrinter(*job);
    printer.setPrinterName(QString::fromLatin1(kQueueName));
    ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    cups.Stop();
    Dialogs::ClearMessageLog();
    EXPECT_FALSE(w->PDFViewer1->PrintTo(*job));
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_TRUE(Dialogs::MessageLog().at(0).message.startsWith(QStringLiteral("The report could not be printed: ")))
        << Dialogs::MessageLog().at(0).message.toStdString();
}

} // namespace
