// Drawing through a Graphics into page content: what the PDF tools read back
// (paths, text, no images, smooth edges), narrower clips, and pages fitted to
// a printer's sheet.

#include "pdf/PDFGraphics.h"
#include "PdfTestSupport.h"
#include "pdf/PDFDocumentWriter.h"
#include "pdf/PDFShapes.h"
#include "pdf/PDFText.h"
#include "runtime/Picture.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

using namespace pdftest;

namespace {

QString WritePdf(const QString& name, const std::function<void(PDFPage&)>& fill,
                 const std::optional<PDFSheet>& sheet = std::nullopt) {
    PDFDocument document;
    auto page = std::make_shared<PDFPage>(612, 792, 0, 0, 0, 0);
    page->SetMarginTop(20);
    page->SetMarginLeft(20);
    fill(*page);
    document.AppendPage(page);
    PDFDocumentWriter writer;
    writer.SourceDocument = &document;
    writer.EmbedFonts = true;
    writer.Sheet = sheet;
    const QString path = QDir(qvtest::Home()).filePath(name);
    EXPECT_TRUE(writer.WriteToFile(path)) << writer.ErrorString().toStdString();
    return path;
}

QString PdfTool(const QString& tool, const QStringList& args) {
    QByteArray out, err;
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(tool), args, &out, &err), 0) << err.toStdString();
    return QString::fromUtf8(out);
}

void ExpectQpdfClean(const QString& pdf) {
    QByteArray out, err;
    EXPECT_EQ(
        qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("qpdf")), {QStringLiteral("--check"), pdf}, &out, &err),
        0)
        << out.toStdString() << err.toStdString();
}

// The rows of `pdfimages -list` below its two heading lines.
QStringList ListedImages(const QString& pdf) {
    return PdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .mid(2);
}

QImage RenderAt(const QString& pdf, int dpi, const QString& name) {
    const QString base = QDir(qvtest::Home()).filePath(name);
    PdfTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".png"));
}

// A small chart: a grid line, a thick slanted series, round marks, labels and
// a turned axis title.
void DrawChart(Graphics& g) {
    g.SetForeColor(0xABABAB);
    g.DrawLine(40, 50, 380, 50);
    g.SetForeColor(0xCC0000);
    g.SetPenWidth(4);
    g.SetPenHeight(4);
    g.DrawPolyline({QPoint(40, 200), QPoint(150, 80), QPoint(260, 160), QPoint(380, 60)});
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    for (const QPoint& p : {QPoint(40, 200), QPoint(150, 80), QPoint(260, 160), QPoint(380, 60)}) {
        g.FillOval(p.x() - 4, p.y() - 4, 10, 10);
    }
    g.SetForeColor(0x000000);
    g.SetTextFont(QStringLiteral("Arial"));
    g.SetTextSize(12);
    g.DrawString(QStringLiteral("17"), 20, 204);
    g.DrawString(QStringLiteral("Mar 9"), 140, 230);
    g.DrawTurnedString(QStringLiteral("Rankaxis"), 14, 170, 270);
}

} // namespace

TEST(PDFGraphics, AChartIsPathsAndTextNoImage) {
    const QString pdf = WritePdf(QStringLiteral("chart.pdf"), [](PDFPage& page) {
        auto drawing = std::make_shared<PDFGraphics>(10, 10, 400, 250);
        DrawChart(drawing->Context());
        page.Append(drawing);
    });
    ExpectQpdfClean(pdf);
    EXPECT_TRUE(ListedImages(pdf).isEmpty()) << ListedImages(pdf).join(QLatin1Char('\n')).toStdString();
    const QString text = PdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("17"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Mar 9"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Rankaxis"))) << text.toStdString();
    const QString svgBase = QDir(qvtest::Home()).filePath(QStringLiteral("chart.svg"));
    PdfTool(QStringLiteral("pdftocairo"), {QStringLiteral("-svg"), pdf, svgBase});
    QFile svg(svgBase);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString drawn = QString::fromUtf8(svg.readAll());
    EXPECT_GE(drawn.count(QStringLiteral("<path")), 6) << "grid, series and marks are paths";
    EXPECT_FALSE(drawn.contains(QStringLiteral("<image")));

    // The turned title reads upward: taller than wide, left of where it starts.
    const QString boxes = PdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                          "yMax=\"([\\d.]+)\">Rankaxis<"))
            .match(boxes);
    ASSERT_TRUE(m.hasMatch()) << boxes.toStdString();
    const double w = m.captured(3).toDouble() - m.captured(1).toDouble();
    const double h = m.captured(4).toDouble() - m.captured(2).toDouble();
    EXPECT_GT(h, 3 * w);
    EXPECT_NEAR(m.captured(4).toDouble(), 20 + 10 + 170, 2) << "its baseline starts at the point given";

    // At 300 dpi the slanted series has smooth edges: pixels between its red
    // and the white paper, which a 72 ppi picture scaled up would not have
    // along a staircase of whole blocks.
    const QImage sheet = RenderAt(pdf, 300, QStringLiteral("chart300"));
    ASSERT_FALSE(sheet.isNull());
    const double k = 300.0 / 72.0;
    int blended = 0;
    int red = 0;
    for (int y = int((30 + 90) * k); y < int((30 + 190) * k); ++y) {
        for (int x = int((30 + 50) * k); x < int((30 + 140) * k); ++x) {
            const QColor c = sheet.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 40) {
                ++red;
            } else if (c.red() > 200 && c.green() > 60 && c.green() < 200) {
                ++blended;
            }
        }
    }
    EXPECT_GT(red, 1000) << "the series is there";
    EXPECT_GT(blended, 100) << "and its edges are smoothed";
}

TEST(PDFGraphics, ClipsAndPicturesAndFontsThatAreMissing) {
    PDFGraphics drawing(0, 0, 100, 80);
    Graphics& g = drawing.Context();
    EXPECT_TRUE(g.IsVector());
    std::unique_ptr<Graphics> part = g.Clip(10, 10, 20, 20);
    part->FillRect(0, 0, 50, 50);
    g.FillRect(0, 0, 5, 5);
    PDFGraphicsState state;
    PDFObjectArray objects;
    PDFResourcesDictionary resources;
    drawing._AddObjects(objects, resources, false);
    const QByteArray code = drawing._GetPDFCode({}, 700, state);
    // The drawing's own box, then the narrower clip of the part.
    EXPECT_TRUE(code.contains("0 0 100 -80 re W n")) << code.toStdString();
    EXPECT_TRUE(code.contains("10 -10 20 -20 re W n")) << code.toStdString();

    // A picture drawn into it is placed as an image of its own pixels.
    const QString pdf = WritePdf(QStringLiteral("picture.pdf"), [](PDFPage& page) {
        auto withPicture = std::make_shared<PDFGraphics>(10, 10, 100, 80);
        PicturePtr pic = Picture::Create(4, 3, 32);
        ASSERT_TRUE(pic);
        withPicture->Context().DrawPicture(pic, 50, 50);
        page.Append(withPicture);
    });
    const QStringList images = ListedImages(pdf);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].simplified().split(QLatin1Char(' ')).mid(3, 2), QStringList({"4", "3"}));

    GraphicsVectorTarget::TextStyle style;
    style.fontName = QStringLiteral("No Such Face Anywhere");
    style.family = QStringLiteral("No Such Family Either");
    EXPECT_EQ(PDFGraphics::FontFor(style), QStringLiteral("Arial"));
    style.family = QStringLiteral("DejaVu Sans");
    EXPECT_EQ(PDFGraphics::FontFor(style), QStringLiteral("DejaVu Sans"));
}

TEST(PDFGraphics, PagesFitTheChosenSheet) {
    struct Case {
        const char* name;
        PDFSheet sheet;
        const char* size;
    };
    // A4 and Letter paper with printable margins, and a sheet without area
    // (the page keeps its own size).
    const std::vector<Case> cases = {
        {"a4", {595.276, 841.89, 18, 18, 559.276, 805.89}, "595.276 x 841.89"},
        {"letter", {612, 792, 36, 36, 540, 720}, "612 x 792"},
        {"none", {595, 842, 0, 0, 0, 0}, "612 x 792"},
    };
    for (const Case& c : cases) {
        const QString pdf = WritePdf(
            QStringLiteral("sheet-%1.pdf").arg(QLatin1String(c.name)),
            [](PDFPage& page) {
                auto corner = std::make_shared<PDFRectangle>(0, 0, 592, 772);
                corner->SetFill(true);
                corner->SetFillColor(0xFF0000);
                page.Append(corner);
                page.Append(
                    std::make_shared<PDFText>(QStringLiteral("Rank 42"), QStringLiteral("Arial"), 30, 100, 100));
            },
            c.sheet);
        ExpectQpdfClean(pdf);
        const QString info = PdfTool(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(
            info.contains(QRegularExpression(QStringLiteral("Page size:\\s+%1 pts").arg(QLatin1String(c.size)))))
            << c.name << "\n"
            << info.toStdString();
        EXPECT_TRUE(
            PdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Rank 42")))
            << c.name;
        // The page is scaled into the printable area with its proportions
        // kept: the red of its visible part starts its margin (20 points,
        // scaled) inside the area's left edge, and the paper beyond stays white.
        const QImage sheet = RenderAt(pdf, 36, QStringLiteral("sheet-%1").arg(QLatin1String(c.name)));
        ASSERT_FALSE(sheet.isNull());
        if (c.sheet.areaWidth > 0) {
            const double k = 36.0 / 72.0;
            const double scale = std::min(c.sheet.areaWidth / 612, c.sheet.areaHeight / 792);
            const int row = sheet.height() / 2;
            EXPECT_EQ(sheet.pixelColor(int((c.sheet.areaLeft + 20 * scale) * k) + 2, row), QColor(Qt::red)) << c.name;
            EXPECT_EQ(sheet.pixelColor(int(c.sheet.areaLeft * k) - 2, row), QColor(Qt::white)) << c.name;
            EXPECT_EQ(sheet.pixelColor(int((c.sheet.areaLeft + 20 * scale) * k) - 2, row), QColor(Qt::white)) << c.name;
        }
    }
}
