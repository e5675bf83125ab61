/*
 * Drives the cPDFViewers control with PDFs from the program's own writer and checks what it
 * measures, paints, scrolls and prints. WriteReport puts coloured squares at known places, and
 * Shot returns what the canvas painted, so one pixel tells which page lies where. A page point is
 * one pixel on the canvas. SetUp makes the control 391 by 330; the scroll bars take 16 each way,
 * which leaves the 375 by 314 that the expected numbers are built on. Wheel and mouse events go
 * straight to the canvas, so their effect can be checked on the next line.
 */
#include "ModulePrinter.h"
#include "TestSupport.h"
#include "common/LocalizedStrings.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentWriter.h"
#include "pdf/PDFShapes.h"
#include "runtime/Dialogs.h"
#include "ui/reports/cPDFViewers.h"
#include "widgets/controls/DoubleBufferCanvas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Neighbouring pages differ by at least 170 in some channel, far more than Near forgives. The
// colours repeat after three pages, so the fourth is red again.
constexpr uint32_t kColours[] = {0xFF0000, 0x00AA00, 0x0000FF};

// A report written by our own writer: pages of the given size, page n with a
// 50-point square of its colour at (20, 20) and another at the right edge.
QString WriteReport(const QString& name, int pages, double width = 200, double height = 300) {
    PDFDocument doc;
    for (int i = 0; i < pages; ++i) {
        auto page = std::make_shared<PDFPage>(width, height);
        // The right square ends 20 points before the edge: on a 200-point page it covers 130 to
        // 180, on an 800-point page 730 to 780.
        for (double left : {20.0, width - 70}) {
            auto square = std::make_shared<PDFRectangle>(left, 20, 50, 50);
            square->SetFill(true);
            square->SetStroke(false);
            square->SetFillColor(kColours[i % 3]);
            page->Append(square);
        }
        doc.AppendPage(page);
    }
    PDFDocumentWriter writer;
    // The writer gets a plain pointer, so the document has to stay alive until WriteToFile has
    // returned.
    writer.SourceDocument = &doc;
    const QString path = QDir(qvtest::Home()).filePath(name);
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function
    // that returns a path.
    EXPECT_TRUE(writer.WriteToFile(path));
    return path;
}

QColor Rgb(uint32_t rgb) {
    // Takes one byte per channel: 0x00AA00 gives (0, 170, 0).
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Near enough: anti-aliased renderers may differ by a unit.
bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

class PDFPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The control has no parent, so TearDown must delete it.
        viewer = new cPDFViewers();
        viewer->resize(391, 330);
        viewer->show();
        ASSERT_TRUE(qvtest::WaitUntil([this] { return viewer->isVisible(); }));
    }
    void TearDown() override { delete viewer; }
    QImage Shot() {
        // grab makes the canvas paint at once, so LastPaint shows the latest scroll position and
        // not an older picture.
        viewer->pictureCanvas->grab();
        return viewer->pictureCanvas->LastPaint();
    }
    void Wheel(int notchesDown, int notchesRight = 0) {
        // Qt counts 120 for one wheel notch and takes turning down as negative, so three notches
        // down are -360. The pixel delta is left empty, which leaves the angle as the only
        // measure.
        QWheelEvent e(QPointF(50, 50), viewer->pictureCanvas->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(-120 * notchesRight, -120 * notchesDown), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(viewer->pictureCanvas, &e);
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        // A move has no button of its own; held tells whether it is a drag. For a release, held is
        // what is still down afterwards, so none.
        QMouseEvent e(type, QPointF(at), viewer->pictureCanvas->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(viewer->pictureCanvas, &e);
    }
    cPDFViewers* viewer = nullptr;
};

} // namespace

TEST_F(PDFPreviewTest, OpensOurReportAndMeasuresTheStackOfPages) {
    viewer->OpenPDF(WriteReport(QStringLiteral("three.pdf"), 3));
    ASSERT_TRUE(viewer->HasDocument());
    EXPECT_EQ(viewer->PageCount, 3);
    EXPECT_EQ(viewer->PageWidth, 200);
    EXPECT_EQ(viewer->PageHeight, 300);
    // 3 x 300: the gaps painted between pages are not part of the measured height. The scroll
    // range is this less the visible 314, so 586.
    EXPECT_EQ(viewer->DocumentHeight, 900);
    EXPECT_EQ(viewer->verticalScroll->maximum(), 900 - 314);
    EXPECT_EQ(viewer->horizontalScroll->maximum(), 0);

    // The last row of a page still counts as that page: 300 gives 1 and 301 gives 2. The large
    // value does not fit in 32 bits, and 5,000,000,000 / 300 rounded up is 16,666,667; the answer
    // is not held to the document's three pages.
    const std::vector<std::pair<qint64, int>> pages = {{0, 1},   {299, 1}, {300, 1}, {301, 2},
                                                       {600, 2}, {601, 3}, {899, 3}, {5000000000LL, 16666667}};
    for (const auto& [y, page] : pages) {
        EXPECT_EQ(viewer->GetPageFromY(y), page) << y;
    }
}

TEST_F(PDFPreviewTest, DrawsThePageAtTheTopAndTheNextOne) {
    viewer->OpenPDF(WriteReport(QStringLiteral("three.pdf"), 3));
    // (391 - 200) / 2 = 95. A square starts 20 into the page and is 50 wide, so an offset of 45 is
    // its middle, here column 140.
    const int left = (391 - 200) / 2; // centred on the control's width
    QImage shot = Shot();
    // Page 1 starts 10 rows down (the band above it is not painted at the top).
    EXPECT_TRUE(Near(shot.pixelColor(left + 45, 10 + 45), Rgb(kColours[0])));
    EXPECT_TRUE(Near(shot.pixelColor(5, 150), QColor(128, 128, 128)));   // beside the page
    EXPECT_FALSE(Near(shot.pixelColor(left + 45, 5), Rgb(kColours[0]))); // above page 1
    // While page 1 is at the top, page 2 lies 20 rows below page 1's end.
    viewer->verticalScroll->setValue(150);
    shot = Shot();
    // Page 2 starts at 300 + 20 - 150 = row 170, so the middle of its square is at row 215.
    EXPECT_TRUE(Near(shot.pixelColor(left + 45, -150 + 320 + 45), Rgb(kColours[1])));
    // Row 185 is 15 rows into page 2, still above its square. Were the page 10 rows higher, this
    // row would be 25 rows in and coloured.
    EXPECT_FALSE(Near(shot.pixelColor(left + 45, -150 + 320 + 15), Rgb(kColours[1]))); // not 10 rows higher

    viewer->verticalScroll->setValue(300); // exactly the end of page 1
    // To be read before Shot, as the next paint clears the flag.
    EXPECT_TRUE(viewer->IsScrolling);
    shot = Shot();
    EXPECT_FALSE(viewer->IsScrolling); // the paint drew the badge and cleared it
    EXPECT_TRUE(Near(shot.pixelColor(left + 45, 10 + 45), Rgb(kColours[1])));

    viewer->verticalScroll->setValue(viewer->verticalScroll->maximum()); // the last page at the top
    shot = Shot();
    // At the maximum of 586 this gives -(586 - 600) = 14, so the pixel below is read at row 69.
    const int top = -(viewer->verticalScroll->value() - 2 * 300);
    EXPECT_TRUE(Near(shot.pixelColor(left + 45, top + 10 + 45), Rgb(kColours[2])));
}

TEST_F(PDFPreviewTest, AWidePageFollowsTheHorizontalScrollBar) {
    viewer->OpenPDF(WriteReport(QStringLiteral("wide.pdf"), 1, 800, 300));
    // The page is wider than the 375 visible columns, so 425 are left to scroll. It then starts at
    // column 0 instead of being centred.
    ASSERT_EQ(viewer->horizontalScroll->maximum(), 800 - 375);
    QImage shot = Shot();
    EXPECT_TRUE(Near(shot.pixelColor(45, 55), Rgb(kColours[0]))); // the left square at the left edge
    viewer->horizontalScroll->setValue(viewer->horizontalScroll->maximum());
    shot = Shot();
    // The middle of the right square is at 730 + 25 = 755 on the page, and 755 - 425 = 330 on the
    // canvas.
    const int right = 800 - 70 + 25 - viewer->horizontalScroll->value();
    EXPECT_TRUE(Near(shot.pixelColor(right, 55), Rgb(kColours[0])));
}

TEST_F(PDFPreviewTest, WheelDragAndLineSteps) {
    viewer->OpenPDF(WriteReport(QStringLiteral("three.pdf"), 3));
    Wheel(1);
    // A notch moves 5: one gives 5, three more give 20. Large turns stop at the ends of the range,
    // at 0 and at 586.
    EXPECT_EQ(viewer->verticalScroll->value(), 5);
    Wheel(3);
    EXPECT_EQ(viewer->verticalScroll->value(), 20);
    Wheel(-100);
    EXPECT_EQ(viewer->verticalScroll->value(), 0);
    Wheel(1000);
    EXPECT_EQ(viewer->verticalScroll->value(), viewer->verticalScroll->maximum());

    // Dragging the page up by 40 moves the view down by 40.
    viewer->verticalScroll->setValue(100);
    Mouse(QEvent::MouseMove, QPoint(100, 100), Qt::NoButton);
    EXPECT_EQ(viewer->pictureCanvas->cursor().shape(), Qt::OpenHandCursor);
    Mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    EXPECT_EQ(viewer->pictureCanvas->cursor().shape(), Qt::ClosedHandCursor);
    Mouse(QEvent::MouseMove, QPoint(100, 60), Qt::LeftButton);
    // The view moves against the pointer: 100 + (100 - 60) = 140.
    EXPECT_EQ(viewer->verticalScroll->value(), 140);
    Mouse(QEvent::MouseButtonRelease, QPoint(100, 60), Qt::NoButton);
    EXPECT_EQ(viewer->pictureCanvas->cursor().shape(), Qt::OpenHandCursor);

    // Line steps are 10 unless the page step reaches 1,100.
    const QString tall = WriteReport(QStringLiteral("ten.pdf"), 10);
    struct Case {
        int controlHeight;
        int pageStep;
        int lineStep;
    };
    // The page step is the control's height less 16. The line steps fit a hundredth of it, but
    // never under 10: 314 gives 10, 1100 gives 11, 1500 gives 15. The document is opened again
    // after each resize, so the steps read belong to the new height.
    for (const Case& c : std::vector<Case>{{330, 314, 10}, {1116, 1100, 11}, {1516, 1500, 15}}) {
        viewer->resize(391, c.controlHeight);
        viewer->OpenPDF(tall);
        EXPECT_EQ(viewer->verticalScroll->pageStep(), c.pageStep) << c.controlHeight;
        EXPECT_EQ(viewer->verticalScroll->singleStep(), c.lineStep) << c.controlHeight;
    }
    // A view taller than the stack: nothing to scroll, no hand.
    viewer->resize(391, 3100);
    viewer->OpenPDF(tall);
    EXPECT_EQ(viewer->verticalScroll->maximum(), 0);
    Mouse(QEvent::MouseMove, QPoint(100, 100), Qt::NoButton);
    EXPECT_EQ(viewer->pictureCanvas->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PDFPreviewTest, FilesThatAreNoReportShowThePanel) {
    const QString notPdf = QDir(qvtest::Home()).filePath(QStringLiteral("notes.pdf"));
    QFile f(notPdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The heading is that of a PDF but nothing usable follows, so a check of the first bytes alone
    // would not refuse it.
    f.write("%PDF-1.4\nthis is not really a PDF\n");
    f.close();
    // A good report is open first, so a failed opening has to let go of the old document and not
    // go on showing it.
    viewer->OpenPDF(WriteReport(QStringLiteral("one.pdf"), 1));
    ASSERT_TRUE(viewer->HasDocument());
    Dialogs::ClearMessageLog();
    for (const QString& path : {notPdf, QDir(qvtest::Home()).filePath(QStringLiteral("missing.pdf"))}) {
        viewer->OpenPDF(path);
        EXPECT_FALSE(viewer->HasDocument());
    }
    // One message for each of the two files, the unreadable and the missing one.
    ASSERT_EQ(Dialogs::MessageLog().size(), 2);
    EXPECT_EQ(Dialogs::MessageLog().at(0).message, QStringLiteral("Failed to open PDF file!"));
    const QImage shot = Shot();
    // A panel of 300 by 150, centred in the 375 by 314 beside the scroll bars: left 37, top 82.
    // The pixels read are one inside, near its lower left corner, and one 5 columns to its left.
    const int panelLeft = (375 - 300) / 2;
    const int panelTop = (314 - 150) / 2;
    EXPECT_TRUE(Near(shot.pixelColor(panelLeft + 10, panelTop + 140), QColor(85, 85, 85)));
    EXPECT_TRUE(Near(shot.pixelColor(panelLeft - 5, panelTop + 75), QColor(128, 128, 128)));

    // Printing without a document says why and prints nothing.
    Dialogs::ClearMessageLog();
    viewer->PrintPDF();
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog().at(0).message,
              QStringLiteral("A report could not be generated for the selected website."));
}

TEST_F(PDFPreviewTest, PrintsOneSheetPerPageFittedToThePaper) {
    viewer->OpenPDF(WriteReport(QStringLiteral("three.pdf"), 3, 612, 792));
    const QString out = QDir(qvtest::Home()).filePath(QStringLiteral("printed.pdf"));
    const std::unique_ptr<ReportPrinter> job = qvtest::ModulePrinter();
    ASSERT_TRUE(job);
    QPrinter& printer = qvtest::QtPrinter(*job);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    // A5 is about 420 points wide and the page 612, so it must shrink to about 0.69. Unscaled, the
    // right square at 542 to 592 would lie off the sheet.
    printer.setPageSize(QPageSize(QPageSize::A5));
    ASSERT_TRUE(viewer->PrintTo(*job));
    QByteArray info;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdfinfo")), {out}, &info), 0);
    // The line end in the pattern keeps 3 from matching the start of a number such as 30.
    EXPECT_TRUE(QString::fromUtf8(info).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))))
        << info.toStdString();
    // The letter-sized page fits on A5: its right-hand square is on the sheet.
    const QString png = QDir(qvtest::Home()).filePath(QStringLiteral("sheet"));
    // 36 dots per inch is half a pixel per point, enough to find a square. With -singlefile just
    // the first page is written, and the name gets no page number.
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdftoppm")),
                                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("36"),
                                  QStringLiteral("-singlefile"), out, png}),
              0);
    const QImage sheet(png + QStringLiteral(".png"));
    ASSERT_FALSE(sheet.isNull());
    int red = 0;
    for (int y = 0; y < sheet.height(); ++y) {
        // Counts in the right half alone, so the left square cannot stand in for the right one.
        // Shrunk and at this resolution the square is some 17 pixels wide, so the low limit leaves
        // room for blurred edges and margins.
        for (int x = sheet.width() / 2; x < sheet.width(); ++x) {
            red += Near(sheet.pixelColor(x, y), QColor(255, 0, 0)) ? 1 : 0;
        }
    }
    EXPECT_GT(red, 4);

    // Page setup cancelled (the test answers every dialog as cancelled): nothing printed.
    viewer->PrintPDF();
}
