// Page images and the Targa reader: fixtures made by ImageMagick, netpbm and
// PIL decode to PIL's pixels; hostile files are refused; images land in the
// PDF once per picture and render with their own colours.

#include "PdfTestSupport.h"
#include "pdf/PDFDocumentWriter.h"
#include "pdf/PDFPictureImage.h"
#include "pdf/TGAPicture.h"

#include <QDir>
#include <QFile>
#include <numbers>

using namespace pdftest;

namespace {

// QV_PDF_TEST_DIR has to be a string literal, because the compiler joins it with the file name.
QString FixtureScript() {
    return QStringLiteral(QV_PDF_TEST_DIR "/tga_fixtures.py");
}

// An 18-byte header.
QByteArray Header(int type, int width, int height, int depth, int descriptor = 0, int idLength = 0, int mapType = 0,
                  int mapLength = 0, int mapEntryBits = 0) {
    // Two-byte fields go low byte first: a width of 258 becomes 2, 1 and a map length of 256
    // becomes 0, 1. The map's first entry and the image origin stay 0.
    return pdftest::ByteValues({idLength, mapType, type, 0, 0, mapLength & 0xFF, mapLength >> 8, mapEntryBits, 0, 0, 0,
                                0, width & 0xFF, width >> 8, height & 0xFF, height >> 8, depth, descriptor});
}

// rgb holds three bytes per pixel with rows in the order of Pixel's y, which is how the decoding
// test compares it. A default Decoded is 0 × 0 with no bytes.
struct Decoded {
    int width = 0, height = 0;
    QByteArray rgb;
};

// The script's answer is read as width, height and hex samples separated by single spaces. With
// any other number of parts the result stays 0 × 0, so the size comparison in the caller fails.
// The check here is an EXPECT because gtest's ASSERT macros cannot be used in a function that
// returns a value.
Decoded ReadWithPil(const QString& path) {
    QByteArray out, err;
    EXPECT_EQ(qvtest::RunProgram(qvtest::Python(), {FixtureScript(), QStringLiteral("read"), path}, &out, &err), 0)
        << err.toStdString();
    const QList<QByteArray> parts = out.trimmed().split(' ');
    Decoded d;
    if (parts.size() == 3) {
        d.width = parts[0].toInt();
        d.height = parts[1].toInt();
        d.rgb = QByteArray::fromHex(parts[2]);
    }
    return d;
}

// The split is at w / 2 rounded down: a width of 2 gives one column each, a width of 40 gives
// columns 0 to 19 to the left colour. With an odd width the right side is one column wider.
PicturePtr TwoColourPicture(int w, int h, QRgb left, QRgb right) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, x < w / 2 ? left : right);
        }
    }
    return Picture::FromImage(image);
}

// Keeps the error numbers in the order they are reported, repeats included, so comparing with a
// one-element vector also proves that nothing else was reported.
class ErrorCodes : public PDFWriteEventListener {
public:
    bool UpdateProgress(double) override { return false; }
    void ErrorOccurred(const PDFDocumentException& e) override { codes.push_back(e.ErrorNumber()); }
    std::vector<int> codes;
};

// Writes one page through the writer and answers the errors it reported.
std::vector<int> WriteFailing(std::shared_ptr<PDFPageContentObject> content) {
    PDFDocument doc;
    auto page = std::make_shared<PDFPage>(612, 792);
    page->Append(std::move(content));
    doc.AppendPage(page);
    PDFDocumentWriter writer;
    // The writer is given only the address of the document, so doc has to stay alive until the
    // write below is done.
    writer.SourceDocument = &doc;
    ErrorCodes recorder;
    QByteArray out;
    EXPECT_FALSE(writer.WriteToString(out, &recorder));
    return recorder.codes;
}

// Returns the whole table, with its two heading lines; a caller that counts images has to drop
// those first.
QString PdfImagesList(const QString& path) {
    QByteArray out, err;
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdfimages")), {QStringLiteral("-list"), path},
                                 &out, &err),
              0)
        << err.toStdString();
    return QString::fromUtf8(out);
}

} // namespace

TEST(TGAPicture, FilesFromIndependentWritersDecodeToPilsPixels) {
    const QDir dir(qvtest::Home());
    QByteArray out, err;
    // This has to run first: it makes the pattern files that the converters below take as input,
    // as well as Targa files of its own.
    ASSERT_EQ(qvtest::RunProgram(qvtest::Python(), {FixtureScript(), QStringLiteral("make"), dir.path()}, &out, &err),
              0)
        << "PIL (python3-pil) makes the fixtures: " << err.toStdString();
    const QString convert = qvtest::RequireTool(QStringLiteral("/usr/bin/convert"));
    const QString pamtotga = qvtest::RequireTool(QStringLiteral("pamtotga"));
    const QString ppm = dir.filePath(QStringLiteral("pattern.ppm"));
    const QString png = dir.filePath(QStringLiteral("pattern_rgba.png"));
    const struct {
        const char* file;
        QStringList args;
    } made[] = {
        {"im_raw.tga", {ppm, "-type", "TrueColor", "-compress", "None", dir.filePath("im_raw.tga")}},
        {"im_rle.tga", {ppm, "-type", "TrueColor", "-compress", "RLE", dir.filePath("im_rle.tga")}},
        {"im_rgba_rle.tga", {png, "-compress", "RLE", dir.filePath("im_rgba_rle.tga")}},
        {"im_rgba_raw.tga", {png, "-compress", "None", dir.filePath("im_rgba_raw.tga")}},
    };
    for (const auto& m : made) {
        ASSERT_EQ(qvtest::RunProgram(convert, m.args, &out, &err), 0) << m.file << ": " << err.toStdString();
    }
    // Unlike convert, which is told an output name, pamtotga writes the image to standard output,
    // so the captured bytes are saved here. Each QFile closes at the end of its round, which puts
    // the data on disk before the files are read back.
    for (const auto& [file, args] : {std::pair{"nb_rle.tga", QStringList{"-rgb", ppm}},
                                     std::pair{"nb_raw.tga", QStringList{"-rgb", "-norle", ppm}}}) {
        out.clear();
        ASSERT_EQ(qvtest::RunProgram(pamtotga, args, &out, &err), 0) << err.toStdString();
        QFile f(dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(out);
    }

    const QStringList files = dir.entryList({QStringLiteral("*.tga")}, QDir::Files, QDir::Name);
    // Six files are made above, so the other six have to come from the fixture script. The exact
    // count keeps a missing fixture from passing unnoticed; whoever adds one must raise it.
    ASSERT_EQ(files.size(), 12) << files.join(' ').toStdString();
    const Decoded reference = ReadWithPil(ppm);
    for (const QString& name : files) {
        const QString path = dir.filePath(name);
        const Decoded pil = ReadWithPil(path);
        if (name.startsWith(QLatin1String("im_"))) {
            // ImageMagick 6 stores the top row first while its header says the
            // rows start at the bottom; PIL follows the header, and so do we.
            QByteArray flipped;
            const qsizetype row = qsizetype(reference.width) * 3;
            for (int y = reference.height - 1; y >= 0; --y) {
                flipped += reference.rgb.mid(y * row, row);
            }
            // Either row order is accepted from PIL here, but the reader under test gets no such
            // freedom: below it must match what PIL made of the same file.
            EXPECT_TRUE(pil.rgb == reference.rgb || pil.rgb == flipped) << name.toStdString();
        } else {
            EXPECT_EQ(pil.rgb, reference.rgb) << name.toStdString() << ": PIL reads the pattern back";
        }
        // Dropping the alpha channel may change the bytes per pixel but not the colours, so both
        // rounds are held to the same PIL samples.
        for (const bool dropAlpha : {false, true}) {
            TGAPicture tga;
            ASSERT_EQ(tga.LoadFile(path, dropAlpha), TGAPicture::kLoaded) << name.toStdString();
            ASSERT_EQ(tga.Width(), pil.width);
            ASSERT_EQ(tga.Height(), pil.height);
            QByteArray mine;
            for (int y = 0; y < tga.Height(); ++y) {
                for (int x = 0; x < tga.Width(); ++x) {
                    // Pixel answers 0xRRGGBB whatever the byte order in memory, so these shifts
                    // give red, green, blue: 0x1E140A becomes 30, 20, 10.
                    const uint32_t c = tga.Pixel(x, y);
                    mine += pdftest::ByteValues({int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF)});
                }
            }
            EXPECT_EQ(mine.toHex(), pil.rgb.toHex()) << name.toStdString() << " dropAlpha " << dropAlpha;
            // Rows are packed without padding. The product is formed in 64 bits so that it cannot
            // overflow an int.
            EXPECT_EQ(tga.Data().size(), qint64(tga.Width()) * tga.Height() * tga.BytesPerPixel());
            if (dropAlpha) {
                EXPECT_FALSE(tga.HasAlphaChannel());
            }
        }
    }
}

TEST(TGAPicture, LayoutFlagsAndPackets) {
    // 2 × 2, stored bottom row first: blue-green-red bytes.
    const QByteArray pixels = pdftest::ByteValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    struct Case {
        int descriptor;
        bool flip;
        uint32_t topLeft;
    };
    // Descriptor 0 means the first stored row is the bottom one, so the top left pixel is the
    // third stored, bytes 7, 8, 9, read as 0x090807. Descriptor 32 sets the bit for top row first,
    // so bytes 1, 2, 3 come out as 0x030201.
    for (const Case& c : {Case{0, true, 0x090807}, Case{32, false, 0x030201}}) {
        const QString path = WriteTemp(QStringLiteral("small.tga"), Header(2, 2, 2, 24, c.descriptor) + pixels);
        TGAPicture tga;
        ASSERT_EQ(tga.LoadFile(path, false), 0);
        EXPECT_EQ(tga.FlipVertical(), c.flip);
        EXPECT_FALSE(tga.InRGBOrder());
        EXPECT_EQ(tga.Pixel(0, 0), c.topLeft);
        EXPECT_EQ(tga.Pixel(2, 0), 0u) << "outside the image";
        EXPECT_EQ(tga.Pixel(0, -1), 0u);
        // The block keeps the rows in file order: it equals the stored bytes for both descriptors,
        // so a caller has to heed FlipVertical itself.
        EXPECT_EQ(tga.GetBGRMemoryBlock(), pixels);
        // The swap changes the stored bytes and the order flag together. Pixel and
        // GetBGRMemoryBlock must both follow that flag, or the checks below would see red and blue
        // exchanged.
        tga.SwapRedAndBlueBytes();
        EXPECT_TRUE(tga.InRGBOrder());
        EXPECT_EQ(tga.Data().left(3), pdftest::ByteValues({3, 2, 1}));
        EXPECT_EQ(tga.Pixel(0, 0), c.topLeft) << "the colour does not depend on the byte order";
        EXPECT_EQ(tga.GetBGRMemoryBlock(), pixels);
    }

    // Run packets 128 and 255 give 1 and 128 pixels; raw packets 0 and 127 give 1 and 128.
    QByteArray rle = Header(10, 258, 1, 24, 32);
    // The high bit of a packet byte marks a run and the low seven bits hold the pixel count less
    // one. The four packets give 1 + 128 + 1 + 128 = 258 pixels, the width in the header, and
    // start at x = 0, 1, 129 and 130.
    rle += pdftest::ByteValues({128, 1, 2, 3}) + pdftest::ByteValues({255, 4, 5, 6}) +
           pdftest::ByteValues({0, 7, 8, 9}) + pdftest::ByteValues({127});
    // Each raw pixel carries its own index, so a slip by one pixel shows. The last, i = 127, lands
    // at x = 257 as 0x7F7F7F.
    for (int i = 0; i < 128; ++i) {
        rle += pdftest::ByteValues({i, i, i});
    }
    TGAPicture tga;
    ASSERT_EQ(tga.LoadFile(WriteTemp(QStringLiteral("packets.tga"), rle), false), 0);
    // Encoded files are held red first after loading, while the uncompressed ones above stayed
    // blue first. Code that uses Data directly must ask InRGBOrder.
    EXPECT_TRUE(tga.InRGBOrder());
    EXPECT_EQ(tga.Pixel(0, 0), 0x030201u);
    EXPECT_EQ(tga.Pixel(1, 0), 0x060504u);
    EXPECT_EQ(tga.Pixel(128, 0), 0x060504u);
    EXPECT_EQ(tga.Pixel(129, 0), 0x090807u);
    EXPECT_EQ(tga.Pixel(257, 0), 0x7F7F7Fu);
    EXPECT_EQ(tga.GetBGRMemoryBlock().left(3), pdftest::ByteValues({1, 2, 3}));

    // An image ID and a colour map of 256 24-bit entries are skipped.
    QByteArray mapped = Header(2, 1, 1, 24, 32, 5, 1, 256, 24) + QByteArray(5, 'i') + QByteArray(768, 'm');
    mapped += pdftest::ByteValues({10, 20, 30});
    ASSERT_EQ(tga.LoadFile(WriteTemp(QStringLiteral("mapped.tga"), mapped), false), 0);
    EXPECT_EQ(tga.Pixel(0, 0), 0x1E140Au);
}

TEST(TGAPicture, RefusesHostileAndDamagedFiles) {
    const QByteArray pixel = pdftest::ByteValues({1, 2, 3});
    // The codes as the cases here use them: 1 for a file that is not there, 2 for data that ends
    // too early, 3 for an image type that is not supported, 4 for a depth or size that is not
    // accepted.
    struct Case {
        const char* name;
        QByteArray bytes;
        int code;
    };
    // The two huge sizes fail differently: 65535 × 65535 is refused for its dimensions, while
    // 10000 × 10000 is refused because the data is too short. In the cut packets, 129 announces a
    // run of 2 but has two of its three colour bytes, and raw packet 1 needs 6 bytes but has 4.
    // The colour map claims 60000 × 4 bytes where 3 follow.
    const std::vector<Case> cases = {
        {"ten bytes", QByteArray(10, '\0'), 2},
        {"colour-mapped image", Header(1, 1, 1, 8) + pixel, 3},
        {"grey image", Header(3, 1, 1, 8) + pixel, 3},
        {"encoded grey image", Header(11, 1, 1, 8) + pixel, 3},
        {"16 bits per pixel", Header(2, 1, 1, 16) + pixel, 4},
        {"width 0", Header(2, 0, 1, 24) + pixel, 4},
        {"4 billion pixels", Header(2, 65535, 65535, 32) + pixel, 4},
        {"100 million pixels, 3 bytes of data", Header(2, 10000, 10000, 24) + pixel, 2},
        {"encoded, 100 million pixels, 4 bytes of data",
         Header(10, 10000, 10000, 24) + pdftest::ByteValues({255, 1, 2, 3}), 2},
        {"pixels cut short", Header(2, 2, 2, 24) + pixel, 2},
        {"run packet cut short", Header(10, 2, 1, 24) + pdftest::ByteValues({129, 1, 2}), 2},
        {"raw packet cut short", Header(10, 2, 1, 24) + pdftest::ByteValues({1, 1, 2, 3, 4}), 2},
        {"packets end before the image", Header(10, 3, 1, 24) + pdftest::ByteValues({129, 1, 2, 3}), 2},
        {"colour map past the end", Header(2, 1, 1, 24, 0, 0, 1, 60000, 32) + pixel, 2},
    };
    for (const Case& c : cases) {
        TGAPicture tga;
        EXPECT_EQ(tga.LoadFile(WriteTemp(QStringLiteral("hostile.tga"), c.bytes), false), c.code) << c.name;
        // The bound leaves room for the tiny images, such as 2 × 2 × 3 = 12 bytes, but not for the
        // 300 million bytes that a 10000 × 10000 header asks for.
        EXPECT_LE(tga.Data().size(), 16) << c.name << ": nothing large was allocated";
    }
    TGAPicture tga;
    EXPECT_EQ(tga.LoadFile(QDir(qvtest::Home()).filePath(QStringLiteral("missing.tga")), false), 1);

    // A run that would write past the image stops at its last pixel.
    ASSERT_EQ(
        tga.LoadFile(WriteTemp(QStringLiteral("long.tga"), Header(10, 2, 1, 24) + pdftest::ByteValues({255, 1, 2, 3}) +
                                                               QByteArray("TRUEVISION-XFILE")),
                     false),
        0);
    // Two pixels of three bytes, though the run announces 128. Decoding must also end there: the T
    // that follows is 84, which would otherwise be read as a raw packet of 85 pixels.
    EXPECT_EQ(tga.Data().size(), 6);

    // A refused load keeps the page image's picture.
    auto picture = Picture::Create(3, 3);
    PDFPictureImage image(picture, 0, 0);
    EXPECT_EQ(image.LoadTGA(WriteTemp(QStringLiteral("bad.tga"), Header(2, 1, 1, 16) + pixel)), 4);
    // LoadTGA may replace Image only after the file has decoded, so the very same picture object
    // is expected here.
    EXPECT_EQ(image.Image, picture);
}

TEST(PDFPictureImage, GeometrySharingAndCode) {
    auto picture = Picture::Create(200, 100);
    PDFPictureImage image(picture, 10, 20);
    EXPECT_EQ(image.GetWidth(), 200);
    EXPECT_EQ(image.GetHeight(), 100);
    EXPECT_EQ(*image.GetBottomRightPoint(), PDFVector(210, 120));
    EXPECT_EQ(*image.GetCenterPoint(), PDFVector(110, 70));
    image.SetDisplayWidth(-5);
    EXPECT_EQ(image.GetWidth(), 200) << "a negative size is the pixel size";
    image.SetRotation(1);
    EXPECT_EQ(*image.GetCenterPoint(), PDFVector(110, 70)) << "rotation does not move the corner points";
    // Both adjustments are relative: 10 + 5 = 15 and 20 - 3 = 17.
    image.AdjustLeft(5);
    image.AdjustTop(-3);
    EXPECT_EQ(*image.GetTopLeftPoint(), PDFVector(15, 17));

    // Without a picture the given size still defines the corner points, but no image object is
    // registered and no page code is produced.
    PDFPictureImage none(nullptr, 1, 2, 30, 40);
    EXPECT_EQ(*none.GetBottomRightPoint(), PDFVector(31, 42));
    PDFObjectArray objects;
    PDFResourcesDictionary resources;
    none._AddObjects(objects, resources, false);
    EXPECT_TRUE(resources.XObjects.empty());
    PDFGraphicsState state;
    EXPECT_EQ(none._GetPDFCode(resources.XObjects, 792, state), QByteArray());

    // Same picture and stored size: one XObject; an explicit pixel size or
    // another picture with the same pixels: one each.
    auto shown = Picture::Create(120, 60);
    auto a = std::make_shared<PDFPictureImage>(shown, 20, 50);
    auto b = std::make_shared<PDFPictureImage>(shown, 300, 50);
    auto explicitSize = std::make_shared<PDFPictureImage>(shown, 20, 200, 120, 60);
    auto twin = std::make_shared<PDFPictureImage>(Picture::Create(120, 60), 20, 300);
    // Objects are registered before any code is asked for, since _GetPDFCode looks up the name in
    // XObjects. The names follow the order of registration: a and b share XObj0, explicitSize gets
    // XObj1 and twin XObj2.
    for (const auto& i : {a, b, explicitSize, twin}) {
        i->_AddObjects(objects, resources, false);
    }
    EXPECT_EQ(resources.XObjects.size(), 3u);
    // PDF draws an image in a unit square, so the matrix carries the size and the lower left
    // corner. PDF's y grows upward, hence 792 - 50 - 60 = 682.
    EXPECT_EQ(a->_GetPDFCode(resources.XObjects, 792, state), QByteArray("q 120 0 0 60 20 682 cm /XObj0 Do Q\n"));
    EXPECT_EQ(b->_GetPDFCode(resources.XObjects, 792, state), QByteArray("q 120 0 0 60 300 682 cm /XObj0 Do Q\n"));
    EXPECT_TRUE(explicitSize->_GetPDFCode(resources.XObjects, 792, state).contains("/XObj1 Do"));
    EXPECT_TRUE(twin->_GetPDFCode(resources.XObjects, 792, state).contains("/XObj2 Do"));
}

TEST(PDFPictureImage, SamplesAndEncodings) {
    // The using lines make the sample builder callable from the test and take over the
    // constructors.
    struct Probe : PDFPictureImage {
        using PDFPictureImage::CreateMemoryblockWithBitmapData;
        using PDFPictureImage::PDFPictureImage;
    };
    Probe pair(TwoColourPicture(2, 1, qRgb(255, 0, 0), qRgb(0, 0, 255)), 0, 0);
    EXPECT_EQ(pair.CreateMemoryblockWithBitmapData(), pdftest::ByteValues({255, 0, 0, 0, 0, 255}));
    Probe big(Picture::Create(200, 100), 0, 0, 100, 50);
    // The samples follow the picture's pixels, 200 × 100 × 3 = 60000 bytes, and not the 100 × 50
    // display size, which would give 15000.
    EXPECT_EQ(big._ImageData().size(), 60000);

    // The setters take the unsupported values without complaint; the error appears only when the
    // samples or the page are produced.
    auto badFormat = std::make_shared<PDFPictureImage>(Picture::Create(2, 2), 0, 0);
    badFormat->SetImageFormat(2);
    EXPECT_EQ(WriteFailing(badFormat), std::vector<int>{9});
    auto badSpace = std::make_shared<PDFPictureImage>(Picture::Create(2, 2), 0, 0);
    badSpace->SetColorSpace(2);
    EXPECT_EQ(WriteFailing(badSpace), std::vector<int>{11});
    // Called directly, _ImageData throws, while the writer above turns the same error into a
    // listener call and a false result. ADD_FAILURE is needed because a call that does not throw
    // would otherwise pass.
    try {
        badFormat->_ImageData();
        ADD_FAILURE() << "format 2 has no data";
    } catch (const PDFDocumentException& e) {
        EXPECT_EQ(e.ErrorNumber(), 9);
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid image format 2."));
    }
}

TEST(PDFPictureImage, OnARealPage) {
    auto halves = TwoColourPicture(40, 20, qRgb(255, 0, 0), qRgb(0, 0, 255));
    auto raw = std::make_shared<PDFPictureImage>(halves, 20, 30);
    auto again = std::make_shared<PDFPictureImage>(halves, 100, 30);
    auto jpeg = std::make_shared<PDFPictureImage>(halves, 20, 100, 80, 40);
    jpeg->SetImageFormat(1);
    auto cmyk = std::make_shared<PDFPictureImage>(halves, 200, 30);
    cmyk->SetColorSpace(1); // the samples are RGB whatever the object's colour space
    auto turned = std::make_shared<PDFPictureImage>(halves, 300, 100);
    // The half turn is about the image's centre, so it still covers x from 300 to 340, now with
    // blue on the left.
    turned->SetRotation(std::numbers::pi); // left and right change places

    // A Targa picture drawn through the same road.
    QByteArray tgaBytes = Header(2, 2, 1, 24, 32) + pdftest::ByteValues({0, 0, 255, 0, 255, 255});
    auto fromTga = std::make_shared<PDFPictureImage>(nullptr, 400, 30, 40, 20);
    ASSERT_EQ(fromTga->LoadTGA(WriteTemp(QStringLiteral("two.tga"), tgaBytes)), 0);

    const QString path = WriteContentPage(QStringLiteral("images.pdf"), {raw, again, jpeg, cmyk, turned, fromTga});
    ASSERT_FALSE(path.isEmpty());
    ExpectValidPdf(path, 1);
    // Six draws of three image objects: the four showing `halves` at its own
    // size share one, whatever their colour space; the JPEG and the Targa
    // picture have their own.
    const QStringList rows = PdfImagesList(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    // pdfimages lists one row per draw, so this count says nothing about sharing; the count of
    // image objects in the QDF text below does.
    EXPECT_EQ(rows.size(), 6) << rows.join('\n').toStdString();
    EXPECT_EQ(rows.filter(QStringLiteral(" jpeg ")).size(), 1) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.filter(QStringLiteral("cmyk")).isEmpty()) << rows.join('\n').toStdString();
    EXPECT_EQ(QdfText(path).count("/Subtype /Image"), 3);

    const QImage page = RenderPage(path);
    // The page margin, added to each content position to find the pixel in the rendered page.
    // Samples are taken 5 units or more from an image's edges and its colour boundary, clear of
    // blended pixels.
    const int m = 20;
    EXPECT_TRUE(PixelNear(page, m + 25, m + 40, qRgb(255, 0, 0)));
    EXPECT_TRUE(PixelNear(page, m + 55, m + 40, qRgb(0, 0, 255)));
    EXPECT_TRUE(PixelNear(page, m + 105, m + 40, qRgb(255, 0, 0)));
    // JPEG is lossy, so its two samples get a wider tolerance. The image spans x from 20 to 100
    // with the colours meeting at 60, and 30 and 90 lie well to either side.
    EXPECT_TRUE(PixelNear(page, m + 30, m + 120, qRgb(255, 0, 0), 60)); // JPEG, stretched to 80 × 40
    EXPECT_TRUE(PixelNear(page, m + 90, m + 120, qRgb(0, 0, 255), 60));
    EXPECT_TRUE(PixelNear(page, m + 205, m + 40, qRgb(255, 0, 0)));
    EXPECT_TRUE(PixelNear(page, m + 305, m + 110, qRgb(0, 0, 255)));
    EXPECT_TRUE(PixelNear(page, m + 335, m + 110, qRgb(255, 0, 0)));
    EXPECT_TRUE(PixelNear(page, m + 405, m + 40, qRgb(255, 0, 0)));
    EXPECT_TRUE(PixelNear(page, m + 435, m + 40, qRgb(255, 255, 0)));
}
