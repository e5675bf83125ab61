#include "pdf/PDFDocumentWriter.h"
#include "Context.h"
#include "FileSizeLimit.h"
#include "PdfTestSupport.h"
#include "QvPaths.h"
#include "WriteCauses.h"
#include "runtime/Date.h"
#include "runtime/RuntimeException.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

using pdftest::CodeContent;
using pdftest::ImageContent;
using pdftest::TestImage;

namespace {

// The clock of the documents' dates, fixed while the result lives.
qvtest::Context FixedClock() {
    // Keep the result in a named variable until the document is written; as a temporary it would
    // be destroyed at once and the real time would return. The time is local and appears in the
    // file as D:20260304050607.
    return qvtest::Context(
        [](AppContext& c) { c.now = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::LocalTime); }; });
}

// The margins leave a visible area of 592 by 772, and the numbers in many expected streams below
// come from it.
std::shared_ptr<PDFPage> ReportPage() {
    auto page = std::make_shared<PDFPage>(612, 792, 0, 0, 0, 0);
    page->SetMarginTop(20);
    page->SetMarginLeft(20);
    return page;
}

// A missing file fails the expectation and yields an empty array, so the caller's comparison fails
// too. ASSERT cannot be used in a function that returns a value.
QByteArray Golden(const QString& name) {
    QFile f(qvtest::Fixture(QStringLiteral("pdf/") + name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// Compares with a stored file; QV_UPDATE_GOLDEN=1 rewrites it (review the diff).
void ExpectGolden(const QByteArray& actual, const QString& name) {
    // The file object closes at the end of this block, before Golden opens the same file to read
    // it. In this mode the comparison only proves that the bytes were stored.
    if (qEnvironmentVariableIsSet("QV_UPDATE_GOLDEN")) {
        QFile f(QStringLiteral(QV_TEST_FIXTURES "/pdf/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(actual);
    }
    EXPECT_EQ(actual, Golden(name));
}

// Takes the document by non-const reference because writing empties its pages. A failure is
// recorded with the writer's own message, and the test goes on with what is in the result.
QByteArray Write(PDFDocument& doc, bool embed = false) {
    PDFDocumentWriter writer;
    writer.SourceDocument = &doc;
    writer.EmbedFonts = embed;
    QByteArray out;
    EXPECT_TRUE(writer.WriteToString(out)) << writer.ErrorString().toStdString();
    return out;
}

// Records what the writer reports and can cancel it. Returning true from UpdateProgress cancels,
// and cancelAt is the number of calls let through first: 0 stops at the first call, 1 at the
// second, and the default -1 never.
class Recorder : public PDFWriteEventListener {
public:
    bool UpdateProgress(double fraction) override {
        fractions.push_back(fraction);
        return cancelAt >= 0 && static_cast<int>(fractions.size()) > cancelAt;
    }
    void ErrorOccurred(const PDFDocumentException& e) override { errors.push_back({e.ErrorNumber(), e.Message()}); }
    std::vector<double> fractions;
    std::vector<std::pair<int, QString>> errors;
    int cancelAt = -1;
};

// Adds no objects and throws only when its code is asked for, so the write is already under way
// when it fails. Document throws the exception type the writer catches and reports; Other throws
// one that it lets through.
class ThrowingContent : public PDFPageContentObject {
public:
    enum Kind { Document, Other };
    explicit ThrowingContent(Kind kind) : mKind(kind) {}
    void _AddObjects(PDFObjectArray&, PDFResourcesDictionary&, bool) override {}
    QByteArray _GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>&, double, PDFGraphicsState&) override {
        if (mKind == Document) {
            throw PDFDocumentException(QStringLiteral("Could not find font \"Nowhere.\""), 7);
        }
        throw std::runtime_error("unexpected");
    }

private:
    Kind mKind;
};

} // namespace

TEST(PDFDocumentWriter, EmptyDocumentIsExactlyTheFrame) {
    const qvtest::Context clock = FixedClock();
    PDFDocument doc;
    // The length is 9 bytes for the first line and 6 for the second. It is also the offset of
    // object 1, the 15 in the cross-reference table.
    const QByteArray header("%PDF-1.5\n%\x82\x9D\xF3\xC7\n", 15);
    const QByteArray catalog = "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    const QByteArray pages = "2 0 obj << /Type /Pages /Kids [ ] /Count 0 >> endobj\n";
    const QByteArray info = "3 0 obj << /CreationDate (D:20260304050607) /ModDate (D:20260304050607) >> endobj\n";
    // Offsets count from the first byte of the file. The catalog is 49 bytes long, so object 2
    // starts at 15 + 49 = 64, and object 3, after 53 more bytes, at 117.
    const qint64 xrefAt = header.size() + catalog.size() + pages.size() + info.size();
    // Each offset is padded to ten digits, as the fixed-width entries of the table demand. The
    // size of 4 counts the free entry 0 along with the three objects.
    const QByteArray expected =
        header + catalog + pages + info + "xref\n0 4\n0000000000 65535 f \n" + "0000000015 00000 n \n" +
        QByteArray::number(15 + catalog.size()).rightJustified(10, '0') + " 00000 n \n" +
        QByteArray::number(15 + catalog.size() + pages.size()).rightJustified(10, '0') + " 00000 n \n" +
        "trailer\n<< /Size 4 /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF";
    const QByteArray actual = Write(doc);
    EXPECT_EQ(actual, expected);
    // The first match is the table itself, because the word startxref comes after it.
    EXPECT_EQ(actual.indexOf("xref"), xrefAt);
    pdftest::ExpectValidPdf(pdftest::WriteTemp(QStringLiteral("empty.pdf"), actual), 0);
    EXPECT_THROW(doc.Page(0), OutOfBoundsException);
}

TEST(PDFDocumentWriter, OnePageGolden) {
    const qvtest::Context clock = FixedClock();
    PDFDocument doc;
    auto page = ReportPage();
    // Both contents have the same colour, and 0xCC / 255 = 0.8. The page's contents share one
    // graphics state, so 0.8 0 0 rg stands before the first rectangle only.
    page->Append(std::make_shared<CodeContent>("10 10 100 50 re f\n", 0xCC0000));
    page->Append(std::make_shared<CodeContent>("200 200 50 50 re f\n", 0xCC0000));
    doc.AppendPage(page);
    const QByteArray pdf = Write(doc);
    ExpectGolden(pdf, QStringLiteral("one-page.pdf"));
    // The left margin moves the origin; the top margin only shortens the clip to 792 - 20 = 772,
    // since PDF counts from the bottom.
    EXPECT_TRUE(pdf.contains("stream\n1 0 0 1 20 0 cm\n0 0 592 772 re W n\n0.8 0 0 rg 10 10 100 50 re f\n"
                             "200 200 50 50 re f\nendstream"));
    // Catalog and page tree hold numbers 1 and 2. The page comes after its resources and its
    // content, so it is object 5 and refers back to both.
    EXPECT_TRUE(pdf.contains("5 0 obj << /Type /Page /Parent 2 0 R /MediaBox [ 0 0 612 792 ] /Contents 4 0 R "
                             "/Resources 3 0 R >> endobj\n"));
    pdftest::ExpectValidPdf(pdftest::WriteTemp(QStringLiteral("one.pdf"), pdf), 1);
}

TEST(PDFDocumentWriter, TwoPagesWithOutlineAndImageGolden) {
    const qvtest::Context clock = FixedClock();
    PDFDocument doc;
    // Parentheses and the backslash have a meaning inside PDF strings, and ä is outside ASCII, so
    // the title read back further down proves both the escaping and the encoding.
    doc.Title = QStringLiteral("Rank (report) \\ März");
    doc.Author = QStringLiteral("Ann");
    doc.CreatorApp = QStringLiteral("Quorvane");
    auto first = ReportPage();
    auto second = ReportPage();
    // Two RGB pixels, red and blue, of three bytes each, which fits the 2 by 1 size and the
    // /Length 6 expected below.
    auto image = std::make_shared<TestImage>(QByteArray("\xFF\x00\x00\x00\x00\xFF", 6));
    first->Append(std::make_shared<ImageContent>(image, 2, 1, 10, 10, 200, 100));
    first->Append(std::make_shared<ImageContent>(image, 2, 1, 10, 200, 200, 100)); // shares the XObject
    second->Append(std::make_shared<CodeContent>("0 0 10 10 re f\n"));
    doc.AppendPage(first);
    doc.AppendPage(second);
    auto a = std::make_shared<PDFDocumentOutlineNode>(QStringLiteral("Positions"), first);
    // The position is measured from the top of the physical page, not of the visible area: 792 -
    // 100.25 = 691.75 in the destination. The x value is taken as it is, without the left margin.
    a->PositionOnPage = PDFVector(72, 100.25);
    auto b = std::make_shared<PDFDocumentOutlineNode>(QStringLiteral("Graph"), second);
    // A node without a page is allowed; it is an entry that leads nowhere by itself.
    a->Append(std::make_shared<PDFDocumentOutlineNode>(QStringLiteral("Detail")));
    doc.Outline->Append(a);
    doc.Outline->Append(b);

    const QByteArray pdf = Write(doc);
    ExpectGolden(pdf, QStringLiteral("two-pages-outline-image.pdf"));
    // The outline root took the document title and is object 3, its one item 4.
    EXPECT_TRUE(pdf.contains("3 0 obj\n<< /Type /Outlines /First 4 0 R /Last 4 0 R >>\nendobj\n"));
    // The items refer to pages by numbers that belong to objects further on, here 11, so numbers
    // must be given out before the outline is written. A negative count marks an item shown
    // closed, with one entry below it.
    EXPECT_TRUE(pdf.contains("/Parent 4 0 R /Next 7 0 R /First 6 0 R /Last 6 0 R /Count -1 /Dest [ 11 0 R /XYZ 72 "
                             "691.75 0 ]>>"));
    // The same picture at the same pixel size is stored once on a page, however often it is drawn
    // there.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1);
    EXPECT_TRUE(pdf.contains("/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 6 >>\nstream\n" +
                             QByteArray("\xFF\x00\x00\x00\x00\xFF", 6) + "\nendstream"));
    // CreatorApp fills both entries; the producer is not set separately.
    EXPECT_TRUE(pdf.contains("/Creator (" + PDFUtil::EncodeStringForPDF(QStringLiteral("Quorvane")) + ") /Producer (" +
                             PDFUtil::EncodeStringForPDF(QStringLiteral("Quorvane")) + ") >> endobj"));
    const QString path = pdftest::WriteTemp(QStringLiteral("two.pdf"), pdf);
    pdftest::ExpectValidPdf(path, 2);

    // Readers see the outline and the title.
    QByteArray out, err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdfinfo")), {path}, &out, &err), 0);
    EXPECT_TRUE(
        QString::fromUtf8(out).contains(QRegularExpression(QStringLiteral("Title:\\s+Rank \\(report\\) \\\\ März\n"))))
        << out.toStdString();

    // The write consumed the document.
    EXPECT_EQ(first->Count(), 0);
    EXPECT_EQ(doc.Outline->Count(), 0);
    // Only the content is given up. The page keeps its size and can be filled and written again.
    EXPECT_EQ(first->PhysicalWidth(), 612);
}

TEST(PDFDocumentWriter, OutlineIsWrittenOnlyWithATitle) {
    struct Case {
        QString docTitle, rootTitle;
        bool outline;
    } cases[] = {{{}, {}, false}, {QStringLiteral("Monthly"), {}, true}, {{}, QStringLiteral("Root"), true}};
    // Either title is enough to get an outline. With no title at all the outline is skipped,
    // although it has a child.
    for (const Case& c : cases) {
        PDFDocument doc;
        doc.Title = c.docTitle;
        doc.Outline->Title = c.rootTitle;
        auto child = std::make_shared<PDFDocumentOutlineNode>(QStringLiteral("x"));
        doc.Outline->Append(child);
        const QByteArray pdf = Write(doc);
        EXPECT_EQ(pdf.contains("/Outlines"), c.outline);
        // An outline that is not written keeps its children.
        EXPECT_EQ(doc.Outline->Count(), c.outline ? 0 : 1);
        if (c.outline) {
            // The document's title wins over the title of the outline root, which is used only
            // when the former is empty.
            EXPECT_TRUE(pdf.contains(PDFUtil::EncodeStringForPDF(c.docTitle.isEmpty() ? c.rootTitle : c.docTitle)));
            pdftest::ExpectValidPdf(pdftest::WriteTemp(QStringLiteral("outline.pdf"), pdf), 0);
        }
    }
}

TEST(PDFDocumentWriter, SecondWriteOfAConsumedDocumentHoldsOnlyMarginCode) {
    PDFDocument doc;
    auto page = ReportPage();
    page->Append(std::make_shared<CodeContent>("0 0 10 10 re f\n"));
    doc.AppendPage(page);
    Write(doc);
    EXPECT_EQ(page->Count(), 0);
    const QByteArray again = Write(doc);
    // The length counts the line break before endstream: 16 bytes for the cm line and 19 for the
    // clip line make 35.
    EXPECT_TRUE(again.contains("<< /Length 35 >>\nstream\n1 0 0 1 20 0 cm\n0 0 592 772 re W n\nendstream"));
    pdftest::ExpectValidPdf(pdftest::WriteTemp(QStringLiteral("again.pdf"), again), 1);
}

TEST(PDFDocumentWriter, PageGeometryAndMarginCode) {
    auto page = ReportPage();
    EXPECT_EQ(page->VisibleWidth, 592);
    EXPECT_EQ(page->VisibleHeight, 772);
    // The visible size is worked out again whenever a width or margin is set: 500 - 20 = 480, and
    // 500 once the left margin is gone.
    page->SetPhysicalWidth(500);
    EXPECT_EQ(page->VisibleWidth, 480);
    EXPECT_EQ(page->MarginLeft(), 20);
    page->SetMarginLeft(0);
    EXPECT_EQ(page->VisibleWidth, 500);

    struct Case {
        // Same order as in the constructor of PDFPage: left, right, top, bottom.
        int left, right, top, bottom;
        const char* content;
    } cases[] = {
        {0, 0, 0, 0, ""},
        {0, 0, 10, 0, "0 0 612 782 re W n\n"},
        {0, 12, 0, 0, "0 0 600 792 re W n\n"},
        {7, 0, 0, 0, "1 0 0 1 7 0 cm\n0 0 605 792 re W n\n"},
        {0, 0, 0, 5, "1 0 0 1 0 5 cm\n0 0 612 787 re W n\n"},
    };
    // The origin is the lower left corner, so only a left or bottom margin needs a cm. A right or
    // top margin just makes the clip smaller, such as 612 - 12 = 600. Without margins there is
    // neither, and the stream is empty.
    for (const Case& c : cases) {
        PDFDocument doc;
        doc.AppendPage(std::make_shared<PDFPage>(612, 792, c.left, c.right, c.top, c.bottom));
        const QByteArray content(c.content);
        const QByteArray pdf = Write(doc);
        EXPECT_TRUE(pdf.contains("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                                 "endstream\n"))
            << c.content;
    }
}

TEST(PDFDocumentWriter, DocumentPageListRules) {
    PDFDocument doc;
    auto a = ReportPage();
    auto b = ReportPage();
    doc.AppendPage(a);
    // A page may stand once in a document.
    EXPECT_THROW(doc.AppendPage(a), InvalidArgumentException);
    EXPECT_THROW(doc.InsertPage(0, a), InvalidArgumentException);
    // The refused calls have left the list as it was.
    EXPECT_EQ(doc.PageCount(), 1);
    // An index equal to the page count is valid and appends; 3 with two pages, tried further down,
    // is not.
    doc.InsertPage(1, b);
    EXPECT_EQ(doc.PageIndex(b), 1);
    // Removing a page the document does not hold is ignored, and its index is -1. A bad index, in
    // contrast, throws.
    doc.RemovePage(ReportPage());
    EXPECT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.PageIndex(ReportPage()), -1);
    EXPECT_THROW(doc.InsertPage(3, ReportPage()), OutOfBoundsException);
    EXPECT_THROW(doc.RemovePage(2), OutOfBoundsException);
    doc.RemovePage(a);
    EXPECT_EQ(doc.Page(0), b);

    auto content = std::make_shared<CodeContent>("");
    b->Remove(content);
    EXPECT_EQ(b->Count(), 0);
    EXPECT_THROW(b->Item(0), OutOfBoundsException);
    // The literal 0 picks the overload that takes an index, which throws on an empty page, while
    // removing an unknown object above did nothing.
    EXPECT_THROW(b->Remove(0), OutOfBoundsException);
}

TEST(PDFDocumentWriter, ProgressRunsFromZeroToOneAndCancels) {
    PDFDocument doc;
    doc.AppendPage(ReportPage());
    Recorder rec;
    PDFDocumentWriter writer;
    writer.SourceDocument = &doc;
    QByteArray out = "unchanged";
    ASSERT_TRUE(writer.WriteToString(out, &rec));
    // At least one report has to lie between the 0 and the 1 checked next. Equal neighbours are
    // allowed, because the sort check does not ask for strict growth.
    ASSERT_GE(rec.fractions.size(), 3u);
    EXPECT_EQ(rec.fractions.front(), 0.0);
    EXPECT_EQ(rec.fractions.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(rec.fractions.begin(), rec.fractions.end()));

    Recorder cancel;
    cancel.cancelAt = 0;
    out = "unchanged";
    auto page = ReportPage();
    page->Append(std::make_shared<CodeContent>("0 0 1 1 re f\n"));
    PDFDocument doc2;
    doc2.AppendPage(page);
    writer.SourceDocument = &doc2;
    ASSERT_FALSE(writer.WriteToString(out, &cancel));
    // A cancelled write must not touch the caller's array, so the result is handed over only on
    // success.
    EXPECT_EQ(out, QByteArray("unchanged"));
    // After the cancelling call the listener is not asked again. The writer still leaves a text in
    // ErrorString, so callers cannot tell a cancel from an error by an empty string.
    EXPECT_EQ(cancel.fractions.size(), 1u);
    EXPECT_FALSE(writer.ErrorString().isEmpty());
    // The objects of the write were cleared.
    EXPECT_EQ(page->Count(), 0);
}

// Accepts every piece but reports an error from the second one on. The writer has to ask
// WriteError after each piece, since Write itself returns nothing.
class FailingSink : public PDFWriteable {
public:
    void Write(const QByteArray& b) override {
        ++pieces;
        written += b;
    }
    bool WriteError() const override { return pieces >= failAfter; }
    int pieces = 0;
    int failAfter = 2;
    QByteArray written;
};

TEST(PDFDocumentWriter, SinkErrorStopsTheWrite) {
    PDFDocument doc;
    auto page = ReportPage();
    page->Append(std::make_shared<CodeContent>("0 0 1 1 re f\n"));
    doc.AppendPage(page);
    Recorder rec;
    FailingSink sink;
    PDFDocumentWriter writer;
    writer.SourceDocument = &doc;
    EXPECT_FALSE(writer.WriteDocument(&sink, &rec));
    // Nothing more is sent once the sink has reported its error.
    EXPECT_EQ(sink.pieces, 2);
    // ErrorOccurred is for document errors; a failing sink shows only in the return value. The
    // page's content is used up in this case too.
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ(page->Count(), 0);
    // A missing sink or document makes the write return false instead of throwing, and WriteToFile
    // then creates no file.
    EXPECT_FALSE(writer.WriteDocument(nullptr, &rec));
    PDFDocumentWriter noDoc;
    EXPECT_FALSE(noDoc.WriteDocument(&sink, &rec));
    EXPECT_FALSE(noDoc.WriteToFile(QDir(qvtest::Home()).filePath(QStringLiteral("x.pdf"))));
    EXPECT_FALSE(QFile::exists(QDir(qvtest::Home()).filePath(QStringLiteral("x.pdf"))));
}

// Cancelled, failed and interrupted writes leave the file that was there, and
// the document's pages carry no marks of the failed write.
TEST(PDFDocumentWriter, FailedFileWritesKeepTheOldFile) {
    const QString path = QDir(qvtest::Home()).filePath(QStringLiteral("report.pdf"));
    const QByteArray old = "old report";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    // Opens the file anew on each call, so the checks see what is on the disk and not what a
    // writer still holds.
    auto readBack = [&] {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };

    // Cancelled.
    {
        PDFDocument doc;
        doc.AppendPage(ReportPage());
        Recorder cancel;
        // Lets the first progress call pass and cancels at the second, when the write is under
        // way.
        cancel.cancelAt = 1;
        PDFDocumentWriter writer;
        writer.SourceDocument = &doc;
        EXPECT_FALSE(writer.WriteToFile(path, &cancel));
        EXPECT_EQ(readBack(), old);
    }
    // A document error while the pages are collected.
    {
        PDFDocument doc;
        auto page = ReportPage();
        auto bad = std::make_shared<ThrowingContent>(ThrowingContent::Document);
        page->Append(bad);
        doc.AppendPage(page);
        Recorder rec;
        PDFDocumentWriter writer;
        writer.SourceDocument = &doc;
        EXPECT_FALSE(writer.WriteToFile(path, &rec));
        // Has to be an ASSERT, because the next line reads the first element.
        ASSERT_EQ(rec.errors.size(), 1u);
        EXPECT_EQ(rec.errors[0].first, 7);
        EXPECT_EQ(writer.ErrorString(), QStringLiteral("Could not find font \"Nowhere.\""));
        EXPECT_EQ(readBack(), old);
        // The page is not left marked as added: without the bad object it is written.
        page->Remove(bad);
        page->Append(std::make_shared<CodeContent>("0 0 5 5 re f\n"));
        // The same writer and document are used again after the failure, so leftovers of the first
        // attempt, in the page or in the writer, would show here.
        ASSERT_TRUE(writer.WriteToFile(path, &rec)) << writer.ErrorString().toStdString();
        pdftest::ExpectValidPdf(path, 1);
        EXPECT_TRUE(readBack().contains("0 0 5 5 re f\n"));
    }
    // The successful write above has replaced the old text, so the blocks below compare with this
    // content.
    const QByteArray good = readBack();
    // Any other exception passes through and still leaves file and page state clean.
    {
        PDFDocument doc;
        auto page = ReportPage();
        auto bad = std::make_shared<ThrowingContent>(ThrowingContent::Other);
        page->Append(bad);
        doc.AppendPage(page);
        PDFDocumentWriter writer;
        writer.SourceDocument = &doc;
        // The exception reaches the caller unchanged, so the writer has to clean up on this path
        // as well as on the one where it returns false.
        EXPECT_THROW(writer.WriteToFile(path), std::runtime_error);
        EXPECT_EQ(readBack(), good);
        page->Remove(bad);
        QByteArray out;
        ASSERT_TRUE(writer.WriteToString(out));
        // The numbers start again with each write: resources 3, content 4, page 5, as for a page
        // written the first time.
        EXPECT_TRUE(out.contains("/Kids [ 5 0 R ]"));
    }
    // A full disk: the file size limit makes the write fail part-way.
    {
        PDFDocument doc;
        auto page = ReportPage();
        // The content is over 20000 bytes and is stored uncompressed, so it cannot fit under the
        // limit of 4096 set below.
        page->Append(std::make_shared<CodeContent>(QByteArray(20000, ' ') + "\n"));
        doc.AppendPage(page);
        PDFDocumentWriter writer;
        writer.SourceDocument = &doc;
        // Held in an optional so that it can be lifted straight after the write, before the checks
        // run and may have to write output of their own.
        std::optional<qvtest::FileSizeLimit> full(std::in_place, 4096);
        ASSERT_TRUE(full->Holds());
        const bool ok = writer.WriteToFile(path);
        full.reset();
        EXPECT_FALSE(ok);
        EXPECT_TRUE(writer.ErrorString().contains(path)) << writer.ErrorString().toStdString();
        EXPECT_EQ(readBack(), good);
        EXPECT_EQ(page->Count(), 0);
    }
    // Targets that cannot be created: below a file, and a folder in place of the file.
    {
        PDFDocument doc;
        doc.AppendPage(ReportPage());
        PDFDocumentWriter writer;
        writer.SourceDocument = &doc;
        // The path goes through the report as if it were a folder, which the system refuses with
        // ENOTDIR. The message has to name the full target path and the system's own reason.
        EXPECT_FALSE(writer.WriteToFile(path + QStringLiteral("/inside.pdf")));
        EXPECT_EQ(writer.ErrorString(),
                  WriteFailure::kNotWrittenBecause().arg(path + QStringLiteral("/inside.pdf"),
                                                         QString::fromLocal8Bit(std::strerror(ENOTDIR))));
        EXPECT_FALSE(writer.WriteToFile(qvtest::Home()));
        EXPECT_EQ(readBack(), good);
    }
}

TEST(PDFDocumentWriter, ImageChecksAndSharing) {
    struct Case {
        QByteArray data;
        int w, h, format, space, code;
        const char* message;
    } cases[] = {
        {QByteArray(6, 'x'), 2, 1, 2, 0, 9, "Invalid image format 2."},
        {QByteArray(6, 'x'), 2, 1, 0, 3, 11, "Invalid colorspace 3."},
        {QByteArray(6, 'x'), 2, 1, 2, 3, 9, "Invalid image format 2."},
        {QByteArray(5, 'x'), 2, 1, 0, 0, 9, "Invalid image data: 5 bytes for a 2 x 1 RGB image, expected 6."},
        {QByteArray(6, 'x'), 2, 1, 0, 1, 9, "Invalid image data: 6 bytes for a 2 x 1 CMYK image, expected 8."},
    };
    // Data must have exactly width x height x 3 bytes for RGB and x 4 for CMYK: a 2 x 1 picture
    // needs 6 or 8. When format and colour space are both wrong, the format is reported, so it is
    // checked first.
    for (const Case& c : cases) {
        PDFDocument doc;
        auto page = ReportPage();
        page->Append(std::make_shared<ImageContent>(std::make_shared<TestImage>(c.data, c.format, c.space), c.w, c.h, 0,
                                                    0, 10, 10));
        doc.AppendPage(page);
        Recorder rec;
        PDFDocumentWriter writer;
        writer.SourceDocument = &doc;
        QByteArray out;
        EXPECT_FALSE(writer.WriteToString(out, &rec));
        ASSERT_EQ(rec.errors.size(), 1u);
        EXPECT_EQ(rec.errors[0].first, c.code);
        EXPECT_EQ(rec.errors[0].second, QString::fromUtf8(c.message));
        EXPECT_TRUE(out.isEmpty());
    }

    // CMYK and JPEG pass; one picture on two pages gives one object per page,
    // at two sizes two objects on one page.
    PDFDocument doc;
    // Eight bytes make two CMYK pixels, which fits both 2 x 1 and 1 x 2, so the same data passes
    // the length check at both sizes.
    auto cmyk = std::make_shared<TestImage>(QByteArray(8, '\x40'), 0, 1);
    auto p1 = ReportPage();
    auto p2 = ReportPage();
    p1->Append(std::make_shared<ImageContent>(cmyk, 2, 1, 0, 0, 10, 10));
    p1->Append(std::make_shared<ImageContent>(cmyk, 2, 1, 0, 20, 10, 10));
    p1->Append(std::make_shared<ImageContent>(cmyk, 1, 2, 0, 40, 10, 10));
    p2->Append(std::make_shared<ImageContent>(cmyk, 2, 1, 0, 0, 10, 10));
    doc.AppendPage(p1);
    doc.AppendPage(p2);
    const QByteArray pdf = Write(doc);
    // The first page has one object for each of its two sizes, although it draws three pictures;
    // the second page adds its own copy.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 3);
    // The names count from XObj0 within a page's resources, in the order of first use, so the
    // third picture of the page is drawn as XObj1.
    EXPECT_TRUE(pdf.contains("/XObject << /XObj0 4 0 R /XObj1 5 0 R >>"));
    EXPECT_TRUE(pdf.contains("/XObj1 Do Q"));
}

// Every way a PDF file can fail to be written is told by its cause and place,
// never as an unknown error or a guess, and the file that was there stays.
TEST(PDFDocumentWriter, ARefusedFileNamesItsCauseAndPlace) {
    for (const qvtest::WriteCauseCase& c : qvtest::kWriteCauses) {
        SCOPED_TRACE(c.name);
        qvtest::FailingFolder place(c.cause);
        ASSERT_TRUE(place.Prepare(QStringLiteral("report.pdf"), "the previous report"));
        PDFDocument doc;
        // Forty pages of 4109 bytes of code make over 160 KB, so a write that starts well still
        // has much left to do if the failure comes late. The spaces are white space to a PDF
        // reader and draw nothing.
        for (int i = 0; i < 40; ++i) {
            auto page = ReportPage();
            page->Append(std::make_shared<CodeContent>(QByteArray(4096, ' ') + "0 0 1 1 re f\n"));
            doc.AppendPage(page);
        }
        PDFDocumentWriter writer;
        writer.SourceDocument = &doc;
        EXPECT_FALSE(writer.WriteToFile(place.FilePath(QStringLiteral("report.pdf"))));
        // The expected cause comes from the folder that was set up to fail, and the text is
        // compared with it for each case, so a general message would not pass.
        qvtest::ExpectNamedCause(writer.ErrorString(), place.Expected());
        EXPECT_TRUE(place.Kept());
    }
}
