/*
 * Writes test documents into the test's home, runs external PDF tools on them and turns the
 * results into gtest failures or values a test can compare. A typical path builds a page with
 * WriteContentPage and hands the returned path to ExpectValidPdf, ExtractText, QdfText or
 * RenderPage; PixelNear then judges single pixels of the rendered image. The functions share
 * nothing but files on disk, so a document must be written and closed before a tool gets its path.
 * Tool failures are recorded with EXPECT, so a function carries on and returns what it has.
 */
#include "PdfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>

namespace pdftest {

QString WriteTemp(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(qvtest::Home()).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes may still sit in QFile's buffer here; its destructor flushes and closes the file
    // on return, so the caller gets a path another program can read.
    f.write(bytes);
    return path;
}

void ExpectValidPdf(const QString& path, int pages) {
    QByteArray out, err;
    const QString qpdf = qvtest::RequireTool(QStringLiteral("qpdf"));
    EXPECT_EQ(qvtest::RunProgram(qpdf, {QStringLiteral("--check"), path}, &out, &err), 0)
        << out.toStdString() << err.toStdString();

    // pdfinfo refuses a document without pages; qpdf and Ghostscript read it.
    const QString pdfinfo = qvtest::RequireTool(QStringLiteral("pdfinfo"));
    if (pages > 0) {
        // Emptied so that the checks below judge pdfinfo's output and not what qpdf left behind.
        out.clear();
        err.clear();
        EXPECT_EQ(qvtest::RunProgram(pdfinfo, {path}, &out, &err), 0) << err.toStdString();
        const QString info = QString::fromUtf8(out);
        // The number must follow the spaces directly and end the line: with pages = 3, neither
        // "13" nor "30" matches.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts"))))
            << info.toStdString();
        // pdfinfo can complain about damaged syntax on stderr and still exit with 0, hence the
        // separate check.
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    }

    const QString gs = qvtest::RequireTool(QStringLiteral("gs"));
    out.clear();
    err.clear();
    // The nullpage device interprets the pages without producing a picture; dBATCH and dNOPAUSE
    // keep gs from waiting for input.
    EXPECT_EQ(qvtest::RunProgram(gs,
                                 {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                  QStringLiteral("-dNOPAUSE"), QStringLiteral("-dPDFSTOPONERROR"),
                                  QStringLiteral("-sDEVICE=nullpage"), path},
                                 &out, &err),
              0)
        << out.toStdString() << err.toStdString();
    // Leaving out the first letter catches both "Error" and "error" in the output, even when the
    // exit code is 0.
    EXPECT_FALSE(out.contains("rror")) << out.toStdString();
}

QString ExtractText(const QString& path) {
    QByteArray out, err;
    const QString tool = qvtest::RequireTool(QStringLiteral("pdftotext"));
    EXPECT_EQ(qvtest::RunProgram(
                  tool,
                  {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")},
                  &out, &err),
              0)
        << err.toStdString();
    return QString::fromUtf8(out);
}

QString WriteContentPage(const QString& name, const std::vector<std::shared_ptr<PDFPageContentObject>>& contents,
                         int margin) {
    PDFDocument doc;
    auto page = std::make_shared<PDFPage>(612, 792, margin, margin, margin, margin);
    for (const auto& content : contents) {
        page->Append(content);
    }
    doc.AppendPage(page);
    const QString path = QDir(qvtest::Home()).filePath(name);
    // No gtest failure is recorded here; the empty path is the caller's only sign.
    if (!doc.SavePDF(path)) {
        return {};
    }
    return path;
}

QByteArray QdfText(const QString& path) {
    QByteArray out, err;
    const QString qpdf = qvtest::RequireTool(QStringLiteral("qpdf"));
    // Object streams are disabled so that objects appear as plain text. The result is the whole
    // rewritten file, so a search can also match outside the page content.
    EXPECT_EQ(qvtest::RunProgram(
                  qpdf,
                  {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path, QStringLiteral("-")},
                  &out, &err),
              0)
        << err.toStdString();
    return out;
}

QImage RenderPage(const QString& path) {
    const QString tool = qvtest::RequireTool(QStringLiteral("pdftoppm"));
    const QString prefix = path + QStringLiteral(".render");
    QByteArray out, err;
    // With -singlefile the name gets no page number: "a.pdf" becomes "a.pdf.render.png", which is
    // the name loaded below.
    EXPECT_EQ(qvtest::RunProgram(tool,
                                 {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                  QStringLiteral("-singlefile"), path, prefix},
                                 &out, &err),
              0)
        << err.toStdString();
    QImage image(prefix + QStringLiteral(".png"));
    // QV_PDF_TEST_KEEP names a folder that keeps every rendered page for a look.
    const QString keep = qEnvironmentVariable("QV_PDF_TEST_KEEP");
    if (!keep.isEmpty()) {
        const QString base = QDir(keep).filePath(QFileInfo(path).completeBaseName());
        // QFile::copy refuses to overwrite, so copies kept by an earlier run have to go first.
        QFile::remove(base + QStringLiteral(".png"));
        QFile::remove(base + QStringLiteral(".pdf"));
        QFile::copy(prefix + QStringLiteral(".png"), base + QStringLiteral(".png"));
        QFile::copy(path, base + QStringLiteral(".pdf"));
    }
    EXPECT_FALSE(image.isNull()) << "pdftoppm wrote no picture for " << path.toStdString();
    // A null image stays null and has size 0, so PixelNear then reports its pixels as outside the
    // picture.
    return image.convertToFormat(QImage::Format_RGB32);
}

::testing::AssertionResult PixelNear(const QImage& image, int x, int y, QRgb wanted, int tolerance) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is outside the picture";
    }
    const QRgb got = image.pixel(x, y);
    // The channel that differs most decides: against black with tolerance 40, 0x282828 passes (40
    // each) and 0x290000 fails (41).
    const int d = std::max({std::abs(qRed(got) - qRed(wanted)), std::abs(qGreen(got) - qGreen(wanted)),
                            std::abs(qBlue(got) - qBlue(wanted))});
    if (d <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << (got & 0xFFFFFF)
                                         << ", wanted " << (wanted & 0xFFFFFF);
}

} // namespace pdftest
