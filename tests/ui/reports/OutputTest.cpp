// The preview, export, print and publish of the report window, checked with
// the PDF tools.

#include "FileSizeLimit.h"
#include "ModulePrinter.h"
#include "ReportsFixture.h"
#include "WriteCauses.h"

#include "ui/main/WNDMain.h"
#include "ui/publish/WNDFTPUpload.h"
#include "ui/reports/cPDFViewers.h"
#include "widgets/lists/cLSTWebSites.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPageSize>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Helpers shared by the tests of the report window. Rendering goes on while the event loop runs,
// so a test makes its QSignalSpy before the call that starts a rendering, then waits for the
// signal. Files that come out are judged by command-line tools, not by the program's own reader.
class Output : public ReportsFixture {
protected:
    // Waits for the next written rendering (at most 60 s on a busy machine).
    static bool WaitForRendering(QSignalSpy& spy) {
        // Events are handled in short turns until the spy holds a signal. A signal recorded
        // earlier ends the wait at once, so a test that waits a second time must clear the spy
        // first.
        QElapsedTimer clock;
        clock.start();
        while (spy.isEmpty() && clock.elapsed() < 60000) {
            qvtest::Pump(20);
        }
        return !spy.isEmpty();
    }
    // The export dialog answers with the path ("" cancels).
    void SaveAnswer(const QString& path) {
        // The path is captured by value because the handler is called after SaveAnswer has
        // returned. A null QVariant is itself an answer, namely cancel, while nullopt says that
        // this handler has none for that kind of dialog.
        session.AnswerModals([path](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
            if (kind == QLatin1String("file-save")) {
                return path.isEmpty() ? QVariant() : QVariant(path);
            }
            return std::nullopt;
        });
    }
    static int PdfPages(const QString& file) {
        QByteArray out, err;
        EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdfinfo")), {file}, &out, &err), 0)
            << err.toStdString();
        // With no "Pages:" line the result is -1, which no real page count can equal, so a damaged
        // file cannot pass a comparison by chance.
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromLatin1(out));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    static void QpdfCheck(const QString& file) {
        QByteArray out, err;
        // qpdf also exits with a nonzero code for mere warnings, so a file that viewers would
        // quietly repair fails here too.
        const int rc = qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("qpdf")),
                                          {QStringLiteral("--check"), file}, &out, &err);
        EXPECT_EQ(rc, 0) << out.toStdString() << err.toStdString();
    }
};

TEST_F(Output, ThePreviewShowsTheRenderingAndPrintsAsManyPagesAsItShows) {
    WNDReports* w = WNDReports::Get();
    QSignalSpy written(w, &WNDReports::PreviewWritten);
    w->ShowMe(alpha);
    ASSERT_TRUE(WaitForRendering(written)) << "no preview within a minute";
    EXPECT_FALSE(w->templateModified) << "the first preview is no edit";
    EXPECT_TRUE(QFileInfo::exists(w->LastTempFile));
    EXPECT_EQ(w->f, w->LastTempFile);
    ASSERT_TRUE(w->PDFViewer1->HasDocument());
    // Taken before printing and editing: the printed file must have this many pages, and the
    // edited report exactly one more.
    const int pages = w->PDFViewer1->PageCount;
    EXPECT_GE(pages, 3) << "a title page and a page per section";
    QpdfCheck(w->LastTempFile);

    const QString printed = QDir(qvtest::Home()).filePath(QStringLiteral("printed.pdf"));
    const std::unique_ptr<ReportPrinter> job = qvtest::ModulePrinter();
    ASSERT_TRUE(job);
    QPrinter& printer = qvtest::QtPrinter(*job);
    // In PDF format Qt writes the pages to the named file itself, so the test needs no printer
    // queue, yet PrintTo runs as it does for a real job.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    ASSERT_TRUE(w->PDFViewer1->PrintTo(*job));
    EXPECT_EQ(PdfPages(printed), pages);

    // An edit renders again into a new temporary file.
    const QString first = w->LastTempFile;
    // Without this the first preview's signal would still be in the spy, and the wait below would
    // end before the edit is rendered.
    written.clear();
    w->AddNewReportText();
    ASSERT_TRUE(WaitForRendering(written));
    EXPECT_NE(w->LastTempFile, first);
    EXPECT_FALSE(QFileInfo::exists(first)) << "the previous preview file is removed";
    EXPECT_EQ(w->PDFViewer1->PageCount, pages + 1);
}

TEST_F(Output, PrintingToAFileGivesTheReportsOwnPagesAndTextOnTheChosenPaper) {
    WNDReports* w = WNDReports::Get();
    QSignalSpy written(w, &WNDReports::PreviewWritten);
    w->ShowMe(alpha);
    ASSERT_TRUE(WaitForRendering(written)) << "no preview within a minute";
    // Kept to compare with after the printing, which must neither render again nor switch the
    // preview to another file.
    const QString shown = w->LastTempFile;
    const int pages = PdfPages(shown);
    // Text in the order it is stored in the file, with line breaks, page breaks and runs of blanks
    // each reduced to one space. What is compared is the words and their order, not the layout,
    // which may shift with the paper.
    auto text = [](const QString& file) {
        QByteArray out;
        EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdftotext")),
                                     {QStringLiteral("-raw"), file, QStringLiteral("-")}, &out),
                  0);
        return QString::fromUtf8(out).simplified();
    };
    auto images = [](const QString& file) {
        QByteArray out;
        EXPECT_EQ(
            qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdfimages")), {QStringLiteral("-list"), file}, &out),
            0);
        // pdfimages prints two heading lines before its rows, so five lines mean three images and
        // the bare heading means none.
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() - 2;
    };
    const QString expected = text(shown);
    // Makes sure there is real report text to compare; two empty strings would be equal as well.
    ASSERT_TRUE(expected.contains(QStringLiteral("gamma"))) << expected.toStdString();

    // The size is in points, as pdfinfo writes it: A4 is 210 x 297 mm, which rounds to 595 x 842.
    // The same string serves as part of the file name and of the pattern searched for below.
    struct Case {
        QPageSize::PageSizeId paper;
        const char* size;
    };
    for (const Case& c : {Case{QPageSize::A4, "595 x 842"}, Case{QPageSize::Letter, "612 x 792"}}) {
        const QString printed =
            QDir(qvtest::Home()).filePath(QStringLiteral("printed-%1.pdf").arg(QLatin1String(c.size)));
        const std::unique_ptr<ReportPrinter> job = qvtest::ModulePrinter();
        ASSERT_TRUE(job);
        QPrinter& printer = qvtest::QtPrinter(*job);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setPageSize(QPageSize(c.paper));
        ASSERT_TRUE(w->PDFViewer1->PrintTo(*job)) << c.size;
        QpdfCheck(printed);
        EXPECT_EQ(PdfPages(printed), pages) << c.size;
        QByteArray info;
        EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdfinfo")), {printed}, &info), 0);
        EXPECT_TRUE(QString::fromUtf8(info).contains(
            QRegularExpression(QStringLiteral("Page size:\\s+%1 pts").arg(QLatin1String(c.size)))))
            << info.toStdString();
        // The same words and ranks as the report shows, as text; no page
        // turned into a picture.
        EXPECT_EQ(text(printed), expected) << c.size;
        // A page printed as a picture would add an image here and lose its words in the check
        // above.
        EXPECT_EQ(images(printed), images(shown)) << c.size;
    }
    EXPECT_EQ(w->LastTempFile, shown) << "printing leaves the preview as it was";

    // A printer queue that cannot take the job says why.
    const std::unique_ptr<ReportPrinter> queueJob = qvtest::ModulePrinter();
    ASSERT_TRUE(queueJob);
    QPrinter& queue = qvtest::QtPrinter(*queueJob);
    queue.setOutputFormat(QPrinter::NativeFormat);
    queue.setPrinterName(QStringLiteral("no-such-queue-for-this-test"));
    // Qt can fall back to PDF output where it has no native printing to offer. Then there is no
    // queue to refuse the job, and this part is passed over.
    if (queue.outputFormat() == QPrinter::NativeFormat) {
        Dialogs::ClearMessageLog();
        EXPECT_FALSE(w->PDFViewer1->PrintTo(*queueJob));
        ASSERT_EQ(Dialogs::MessageLog().size(), 1);
        EXPECT_TRUE(
            Dialogs::MessageLog().at(0).message.startsWith(QStringLiteral("The report could not be printed: ")));
    }
}

TEST_F(Output, ExportWritesTheChosenFileAndShowsIt) {
    WNDReports* w = WNDReports::Get();
    QSignalSpy opened(w, &WNDReports::PreviewWritten);
    w->ShowMe(alpha);
    ASSERT_TRUE(WaitForRendering(opened));
    // Cancelled: nothing written.
    SaveAnswer(QString());
    w->ExportReport();
    // After a cancelled dialog the window still shows its own preview, or nothing yet; it must not
    // have taken on an export path.
    EXPECT_TRUE(w->f.isEmpty() || w->f == w->LastTempFile);

    const QString file = QDir(qvtest::Home()).filePath(QStringLiteral("Website Rank Report.pdf"));
    SaveAnswer(file);
    // The file is checked straight after the click, so the export must be finished when Click
    // returns. Showing the file in the preview may take longer, hence the wait further down.
    w->TbReport1->Click(QStringLiteral("TBCreateReport"));
    ASSERT_TRUE(QFileInfo::exists(file));
    QpdfCheck(file);
    EXPECT_GE(PdfPages(file), 3);
    // The preview shows the exported file.
    QElapsedTimer clock;
    clock.start();
    // Polls the shown path, not the spy, which already holds the signal of the first preview.
    while (w->f != file && clock.elapsed() < 60000) {
        qvtest::Pump(20);
    }
    EXPECT_EQ(w->f, file) << "the preview shows the exported file";
    EXPECT_EQ(w->PDFViewer1->PageCount, PdfPages(file));
}

TEST_F(Output, AFailedExportOrPublishSaysWhyOverTheWindow) {
    WNDReports* w = Open(alpha);
    QStringList handed;
    // Records each file handed over, in place of the step that would open the FTP accounts window.
    // A list that stays empty shows that publishing stopped before this point.
    w->Publisher = [&handed](const QString& file, QWidget*) { handed << file; };
    // An export into a folder that is not there: the window shows the
    // renderer's reason, naming the file.
    const QString gone = QDir(qvtest::Home()).filePath(QStringLiteral("no/such/folder/report.pdf"));
    SaveAnswer(gone);
    Dialogs::ClearMessageLog();
    w->TbReport1->Click(QStringLiteral("TBCreateReport"));
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    // The message is a fixed headline; the renderer's reason and the path stand in the
    // explanation, so the two are checked separately.
    EXPECT_EQ(Dialogs::MessageLog().at(0).message, QStringLiteral("An error occurred while saving the PDF"));
    EXPECT_TRUE(Dialogs::MessageLog().at(0).explanation.contains(QStringLiteral("Could not save the PDF to ") + gone))
        << Dialogs::MessageLog().at(0).explanation.toStdString();
    EXPECT_EQ(Dialogs::MessageLog().at(0).parent, w);
    EXPECT_FALSE(QFileInfo::exists(gone));

    // Publishing after an edit renders first; a full disk stops it, and the
    // user is told why, not "can't find file", and nothing is handed on.
    w->AddNewReportText();
    // With the timer stopped, the edit is still unrendered when Publish is clicked, so the click
    // itself has to render and meets the full disk.
    w->TMRReDoScan->stop();
    Dialogs::ClearMessageLog();
    {
        // The limit lasts only as long as this block. The window keeps the unrendered edit, and
        // the same click succeeds once the block has ended.
        qvtest::FileSizeLimit full(512);
        w->TbReport1->Click(QStringLiteral("TBPublish"));
    }
    EXPECT_TRUE(handed.isEmpty());
    ASSERT_FALSE(Dialogs::MessageLog().isEmpty());
    EXPECT_EQ(Dialogs::MessageLog().last().message, QStringLiteral("An error occurred while saving the PDF"));
    EXPECT_EQ(Dialogs::MessageLog().last().parent, w);
    // With room again it publishes.
    w->TbReport1->Click(QStringLiteral("TBPublish"));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(handed[0]));
}

TEST_F(Output, FromTheMainWindowToAnExportedReport) {
    WNDMain* main = WNDMain::Get();
    main->LSTWebSites->LoadURLSFromDB();
    // The row is looked up by the site's ID, so the test does not depend on the order in which the
    // list was loaded. The selected row is what the menu command below reports on.
    for (int row = 0; row < main->LSTWebSites->ListCount(); ++row) {
        if (main->LSTWebSites->GetIDForRow(row) == alpha) {
            main->LSTWebSites->SetListIndex(row);
        }
    }
    app->DoMenuCommand(QStringLiteral("ReportsCreateReport"));
    WNDReports* w = WNDReports::Peek();
    ASSERT_NE(w, nullptr);
    const QString file = QDir(qvtest::Home()).filePath(QStringLiteral("from-main.pdf"));
    SaveAnswer(file);
    // The command runs first, as || goes from left to right, so the look for the file sees its
    // result. Either the command's own answer or the file itself will do.
    ASSERT_TRUE(w->HandleMenuCommand(QStringLiteral("ReportsExportReportAsPDF")) || QFileInfo::exists(file));
    QpdfCheck(file);
    QByteArray out, err;
    ASSERT_EQ(
        qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdftotext")), {file, QStringLiteral("-")}, &out, &err),
        0);
    const QString text = QString::fromUtf8(out);
    EXPECT_TRUE(text.contains(QStringLiteral("Top Ten"))) << out.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Movers"))) << out.toStdString();
}

TEST_F(Output, PublishHandsOnACurrentRenderingWhenPublishingIsAvailable) {
    QStringList handed;
    WNDReports* w = Open(alpha);
    w->Publisher = [&handed](const QString& file, QWidget*) { handed << file; };
    EXPECT_TRUE(w->TbReport1->Item(QStringLiteral("TBPublish"))->isEnabled());
    w->AddNewReportText();
    // No wait between the edit and the click: publishing must bring the rendering up to date by
    // itself before it hands the file on.
    w->TbReport1->Click(QStringLiteral("TBPublish"));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(handed[0]));
    // A report starts with at least 3 pages and the added text brings one more, so at least 4.
    EXPECT_GE(PdfPages(handed[0]), 4) << "the edit made before publishing is in it";
}

} // namespace

// Here no Publisher is set, so the click goes the whole way to the real window.
TEST_F(Output, PublishOpensTheFTPAccountsWindowWithTheRendering) {
    WNDReports* w = Open(alpha);
    w->TbReport1->Click(QStringLiteral("TBPublish"));
    // Asked before Get, so that it is the click, and not the test's own call, that is shown to
    // have opened the window.
    ASSERT_TRUE(WNDFTPUpload::Exists());
    WNDFTPUpload* upload = WNDFTPUpload::Get();
    EXPECT_EQ(upload->Title(), "FTP Accounts");
    EXPECT_TRUE(QFileInfo::exists(upload->SiteFile));
    EXPECT_EQ(upload->window()->parentWidget(), w);
    upload->CloseWindowNow();
}

// The export's message box, for each cause the chosen folder refuses the file
// for: the cause and its place named, never a guess, and the old file kept.
TEST_F(Output, AnExportRefusedByItsFolderNamesTheCauseInTheMessageBox) {
    WNDReports* w = Open(alpha);
    // One report window goes through all the causes in turn, so each failure must also leave it
    // able to try the next export.
    for (const qvtest::WriteCauseCase& c : qvtest::kWriteCauses) {
        SCOPED_TRACE(c.name);
        qvtest::FailingFolder place(c.cause);
        // Puts an earlier report under the very name the export is going to use. Kept, at the end
        // of the round, checks that the refused export did not destroy it.
        ASSERT_TRUE(place.Prepare(QStringLiteral("report.pdf"), "the previous report"));
        SaveAnswer(place.FilePath(QStringLiteral("report.pdf")));
        Dialogs::ClearMessageLog();
        w->TbReport1->Click(QStringLiteral("TBCreateReport"));
        ASSERT_EQ(Dialogs::MessageLog().size(), 1);
        const Dialogs::MessageRequest& shown = Dialogs::MessageLog().at(0);
        EXPECT_EQ(shown.message, QStringLiteral("An error occurred while saving the PDF"));
        EXPECT_TRUE(shown.explanation.startsWith(QStringLiteral("Could not save the PDF to ") +
                                                 place.FilePath(QStringLiteral("report.pdf"))))
            << shown.explanation.toStdString();
        // The start of the explanation was checked for the path; this looks for the cause that
        // this folder was set up to give.
        qvtest::ExpectNamedCause(shown.explanation, place.Expected());
        EXPECT_EQ(shown.parent, w);
        EXPECT_TRUE(place.Kept());
    }
}
