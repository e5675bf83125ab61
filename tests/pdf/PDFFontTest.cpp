/*
 * Checks how fonts are found, loaded, measured and put into PDF output, partly by calling the font
 * classes directly and partly by writing one-page documents and reading them back with pdffonts,
 * qpdf and fontTools. In a written page, TextContent first registers its font with the page's
 * resources and then encodes its text with that same font. WritePage runs the writer and gathers
 * the result, the bytes and the reported errors, which the tests compare with fixed values or with
 * what the tools print. The fixture selects the font configuration through an environment
 * variable, which is state of the whole process, so it has to be set before a test looks up a
 * font.
 */
#include "pdf/PDFFont.h"
#include "PdfTestSupport.h"
#include "QvPaths.h"
#include "pdf/FontLocator.h"
#include "pdf/PDFCIDFont.h"
#include "pdf/PDFDocumentWriter.h"
#include "pdf/PDFFontFile.h"
#include "pdf/PDFTrueTypeCMap.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// A private fontconfig configuration: the installed DejaVu and Liberation faces
// and the fonts made by make_fonts.py. The fonts are made once per version of
// the script and kept in the build tree, since ctest runs every case in a
// process of its own. Each test that uses them points FONTCONFIG_FILE at
// them (Get), which its session takes away at its end.
class FontEnvironment {
public:
    // The static is built on the first call in a process and makes the fonts then if they are not
    // there yet. Later calls only set the variable again and do not reload the locator.
    static FontEnvironment& Get() {
        static FontEnvironment env;
        env.Use();
        return env;
    }
    QString Fonts() const { return mFonts; }

private:
    // The SHA-1 of the script names the directory, so an edited script leads to a new set beside
    // the old one. Checks here are EXPECT because ASSERT returns from the function and cannot be
    // used in a constructor.
    FontEnvironment() {
        const QString script = QStringLiteral(QV_PDF_TEST_DIR "/make_fonts.py");
        QFile sf(script);
        EXPECT_TRUE(sf.open(QIODevice::ReadOnly));
        const QString hash =
            QString::fromLatin1(QCryptographicHash::hash(sf.readAll(), QCryptographicHash::Sha1).toHex());
        const QString root = QStringLiteral(QV_BINARY_DIR "/tests/pdf/fixture-fonts");
        mFonts = root + QLatin1Char('/') + hash;
        // The configuration file is written after the script has filled the directory, so its
        // presence marks a complete set and the slow step is skipped.
        if (!QFile::exists(mFonts + QStringLiteral("/fonts.conf"))) {
            // Made aside and moved into place, so that parallel runs never see half a set.
            QDir().mkpath(root);
            // The working directory lies under the same root as the final one, which keeps the
            // later move a plain rename within one file system.
            QTemporaryDir work(root + QStringLiteral("/making-XXXXXX"));
            work.setAutoRemove(true);
            QByteArray out, err;
            const int rc = qvtest::RunProgram(qvtest::Python(), {script, kDejaVu, work.path()}, &out, &err);
            EXPECT_EQ(rc, 0) << "python3-fonttools is needed: " << err.toStdString();
            QFile f(work.filePath(QStringLiteral("fonts.conf")));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // The configuration names the final directory, not the working one, because it is read
            // only after the move. The single arg call fills both places marked %1.
            f.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                                   "<dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                                   "<dir>/usr/share/fonts/truetype/liberation2</dir>\n"
                                   "<dir>%1</dir>\n<cachedir>%1/cache</cachedir>\n</fontconfig>\n")
                        .arg(mFonts)
                        .toUtf8());
            // Closing flushes the text to disk before the directory gets its final name, at which
            // point another process may start to read it.
            f.close();
            // The rename fails when a parallel run has already put its set in place. Then the
            // working copy is deleted with the QTemporaryDir and the other run's set is used,
            // which came from a script with the same hash. After a successful move there is
            // nothing left to clean up, so automatic removal is turned off.
            if (QDir().rename(work.path(), mFonts)) {
                work.setAutoRemove(false);
            }
        }
        // The variable has to be set before the reload, so that the locator starts again under
        // this configuration.
        Use();
        FontLocator::Reload();
    }
    void Use() const { qputenv("FONTCONFIG_FILE", (mFonts + QStringLiteral("/fonts.conf")).toUtf8()); }
    QString mFonts;
};

// Fixture for the tests below. Going through Get before each test puts the variable back even if
// an earlier session in the same process has removed it.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override { FontEnvironment::Get(); }
};

// Text shown with a font the page registers.
class TextContent : public PDFPageContentObject {
public:
    // The baseline defaults to y = 700 on a page 792 high. Tests that show several texts pass
    // different values to keep them on separate lines.
    TextContent(QString family, QString text, bool bold = false, bool italic = false, double y = 700)
        : mFamily(std::move(family)), mText(std::move(text)), mBold(bold), mItalic(italic), mY(y) {}
    // Has to run before _GetPDFCode, which dereferences the font stored here. The text is handed
    // over too because it can decide the kind of font: DejaVu Sans with Cyrillic text is expected
    // to come out embedded even when embed is false.
    void _AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embed) override {
        font = PDFUtil::CreateOrGetFont(resources, objects, mFamily, mBold, mItalic, embed, mText);
    }
    // The font selection goes through the graphics state, the rest is written directly. The text
    // is encoded with the very font that names the resource, so operand format and font kind
    // agree.
    QByteArray _GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>&, double, PDFGraphicsState& state) override {
        return "BT " + state.Process("/" + font->ResourceName() + " 12 Tf", PDFGraphicsState::kFont) + "50 " +
               PDFUtil::FStr(mY) + " Td " + PDFUtil::EncodeTextForPDFWithFont(mText, *font) + " Tj ET\n";
    }
    // Null until _AddObjects has run. It is public so that tests can look at the chosen face and
    // resource name after a write.
    std::shared_ptr<PDFFont> font;

private:
    QString mFamily, mText;
    bool mBold, mItalic;
    double mY;
};

// What one write left behind: bytes stays empty if no file could be opened at path, and errors
// holds number and message in the order they were reported.
struct Written {
    QString path;
    QByteArray bytes;
    bool ok = false;
    std::vector<std::pair<int, QString>> errors;
};

// Keeps the errors the writer reports, so that a test can check their number, code and wording
// after the write has returned.
class ErrorRecorder : public PDFWriteEventListener {
public:
    // The result false lets the write go on; the successful writes in these tests run with this
    // answer.
    bool UpdateProgress(double) override { return false; }
    void ErrorOccurred(const PDFDocumentException& e) override { errors.push_back({e.ErrorNumber(), e.Message()}); }
    std::vector<std::pair<int, QString>> errors;
};

// Writes the contents in the given order onto one page of 612 by 792 points. The name has a
// default, so repeated calls in a test replace the same file and each result has to be checked
// before the next write.
Written WritePage(const std::vector<std::shared_ptr<PDFPageContentObject>>& contents, bool embed,
                  const QString& name = QStringLiteral("fonts.pdf")) {
    PDFDocument doc;
    auto page = std::make_shared<PDFPage>(612, 792);
    for (const auto& c : contents) {
        page->Append(c);
    }
    doc.AppendPage(page);
    PDFDocumentWriter writer;
    // The writer is given a plain pointer, so the document has to outlive the call to WriteToFile.
    writer.SourceDocument = &doc;
    writer.EmbedFonts = embed;
    ErrorRecorder rec;
    Written w;
    w.path = QDir(qvtest::Home()).filePath(name);
    w.ok = writer.WriteToFile(w.path, &rec);
    w.errors = rec.errors;
    QFile f(w.path);
    // Read whether or not the write succeeded, because the tests for refused fonts check that
    // nothing was left at the path.
    if (f.open(QIODevice::ReadOnly)) {
        w.bytes = f.readAll();
    }
    return w;
}

// One line of pdffonts output as text; emb and uni hold the words "yes" or "no".
struct FontRow {
    QString name, type, emb, uni;
};

// Runs pdffonts and turns its table into rows. A line that does not fit the pattern fails the test
// but still adds a row of empty strings, so the row count stays that of the output.
std::vector<FontRow> PdfFonts(const QString& path) {
    QByteArray out, err;
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdffonts")), {path}, &out, &err), 0)
        << err.toStdString();
    std::vector<FontRow> rows;
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The type is matched by its known spellings because it may contain a space. For "DejaVuSans
    // CID TrueType  Identity-H  yes no yes" the groups are name, type, encoding, emb, sub and uni,
    // of which encoding (3) and sub (5) are not kept.
    static const QRegularExpression re(
        QStringLiteral("^(\\S+)\\s+(Type 1|TrueType|CID TrueType)\\s+(\\S+)\\s+(yes|no)\\s+(yes|no)\\s+(yes|no)"));
    // The first two lines are the column titles and the dashes beneath them.
    for (const QString& line : lines.mid(2)) {
        const auto m = re.match(line);
        EXPECT_TRUE(m.hasMatch()) << line.toStdString();
        rows.push_back({m.captured(1), m.captured(2), m.captured(4), m.captured(6)});
    }
    return rows;
}

QString Trimmed(const QString& s) {
    return s.trimmed();
}

} // namespace

// The sample mixes characters of WinAnsi, such as the euro sign and the curly quotes, with
// Cyrillic, Greek and Polish ones outside it, so a single-byte encoding could not carry the text
// through extraction.
TEST_F(FontTest, EmbeddedDejaVuTextIsExactAndSearchable) {
    const QString text = QStringLiteral("Ранг — €5 “test” łódź Ελλάδα é");
    const Written w = WritePage({std::make_shared<TextContent>(QStringLiteral("DejaVu Sans"), text)}, true);
    ASSERT_TRUE(w.ok);
    pdftest::ExpectValidPdf(w.path, 1);
    EXPECT_EQ(Trimmed(pdftest::ExtractText(w.path)), text);
    const auto rows = PdfFonts(w.path);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, QStringLiteral("DejaVuSans"));
    EXPECT_EQ(rows[0].type, QStringLiteral("CID TrueType"));
    EXPECT_EQ(rows[0].emb, QStringLiteral("yes"));
    EXPECT_EQ(rows[0].uni, QStringLiteral("yes"));

    // Objects in order: program, descriptor, descendant, ToUnicode, Type0.
    const QByteArray& pdf = w.bytes;
    // The object numbers are fixed on purpose: 8 refers to 6 and 7, and 5 refers to 4. Adding an
    // object ahead of the font or changing the order makes these checks fail.
    EXPECT_TRUE(pdf.contains("4 0 obj\n<< /Length "));
    EXPECT_TRUE(pdf.contains("5 0 obj << /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 "));
    EXPECT_TRUE(pdf.contains("/FontFile2 4 0 R >> endobj"));
    EXPECT_TRUE(pdf.contains("6 0 obj << /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans "));
    EXPECT_TRUE(pdf.contains("8 0 obj << /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H "
                             "/DescendantFonts [ 6 0 R ] /ToUnicode 7 0 R >> endobj"));
    EXPECT_TRUE(pdf.contains("/CMapName /Adobe-Identity-UCS def"));

    // The map lists exactly the glyphs used, and no range crosses a 256 boundary.
    const int start = pdf.indexOf("begincmap");
    const QByteArray cmap = pdf.mid(start, pdf.indexOf("endcmap", start) - start);
    // Counted by code point, not by UTF-16 unit, and without repeats: the "t" that occurs twice in
    // "test" counts once, just as its glyph should appear once in the map.
    QSet<QString> distinct;
    for (const char32_t c : text.toUcs4()) {
        distinct.insert(QString::fromUcs4(&c, 1));
    }
    int mapped = 0;
    // One glyph and its text, four hex digits for a BMP character or eight for a surrogate pair.
    static const QRegularExpression single(QStringLiteral("^<([0-9A-F]{4})><([0-9A-F]{4,8})>$"));
    // A run of glyphs with one text for each in brackets. "<0044><0046> [<0061><0062><0063>]" has
    // three texts, which has to equal 0x46 - 0x44 + 1 = 3.
    static const QRegularExpression range(QStringLiteral("^<([0-9A-F]{4})><([0-9A-F]{4})> \\[((<[0-9A-F]+>)+)\\]$"));
    for (const QString& line : QString::fromLatin1(cmap).split(QLatin1Char('\n'))) {
        if (single.match(line).hasMatch()) {
            ++mapped;
        } else if (const auto m = range.match(line); m.hasMatch()) {
            const int from = m.captured(1).toInt(nullptr, 16), to = m.captured(2).toInt(nullptr, 16);
            // Both ends need the same high byte: 0x00FE to 0x00FF is allowed, 0x00FF to 0x0100 is
            // not, since the shifts give 0 and 1.
            EXPECT_EQ(from >> 8, to >> 8) << line.toStdString();
            EXPECT_EQ(m.captured(3).count(QLatin1Char('<')), to - from + 1);
            mapped += to - from + 1;
        }
    }
    // Holds because the characters of this sample are expected to have a glyph each; two
    // characters sharing a glyph would make the map shorter than the set.
    EXPECT_EQ(mapped, distinct.size());
}

// The font program opens in fontTools with the font's own glyf and hmtx, valid
// checksums, and our character lookups agree with fontTools for the whole BMP.
TEST_F(FontTest, EmbeddedProgramMatchesFontTools) {
    for (const QString& family : {QStringLiteral("DejaVu Sans"), QStringLiteral("QV NoHint")}) {
        auto content = std::make_shared<TextContent>(family, QStringLiteral("Abc"));
        const Written w = WritePage({content}, true);
        ASSERT_TRUE(w.ok) << family.toStdString();
        // The descriptor's reference gives the object number of the font program, so this test
        // does not depend on the order in which objects are written.
        const auto m = QRegularExpression(QStringLiteral("/FontFile2 (\\d+) 0 R")).match(QString::fromLatin1(w.bytes));
        ASSERT_TRUE(m.hasMatch());
        QByteArray program, err;
        // The stream is taken as stored, with no filter undone, so what fontTools opens next is
        // exactly what lies in the PDF.
        ASSERT_EQ(qvtest::RunProgram(
                      qvtest::RequireTool(QStringLiteral("qpdf")),
                      {QStringLiteral("--show-object=") + m.captured(1), QStringLiteral("--raw-stream-data"), w.path},
                      &program, &err),
                  0)
            << err.toStdString();
        const QString extracted = pdftest::WriteTemp(QStringLiteral("program.ttf"), program);

        PDFFontCache cache;
        auto font = cache.CreateOrGetCachedFont(family, false, false);
        QByteArray lookups;
        // Walks the whole BMP and writes one "code glyph" line for each character found. Glyph 0
        // stands for a missing character and is left out, as the script also drops zero entries
        // from its own table.
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            if (const int g = font->GlyphForCharacter(c)) {
                lookups += QByteArray::number(uint(c)) + ' ' + QByteArray::number(g) + '\n';
            }
        }
        const QString lookupFile = pdftest::WriteTemp(QStringLiteral("lookups.txt"), lookups);
        // With checkChecksums=2 fontTools raises an error on a bad checksum instead of logging it.
        // The slice [1:] drops its pseudo table GlyphOrder, which sorts first, so a table outside
        // the list fails the check. The hinting tables are compared only if the source has them.
        // The head table is checked for presence but not for equal bytes, since it holds an
        // adjustment computed over the whole font file.
        const QString script = QStringLiteral(
            "import sys\n"
            "from fontTools.ttLib import TTFont\n"
            "src = TTFont(sys.argv[1]); emb = TTFont(sys.argv[2], checkChecksums=2)\n"
            "for tag in ('glyf', 'hmtx', 'loca', 'maxp', 'cmap'):\n"
            "    assert src.getTableData(tag) == emb.getTableData(tag), tag\n"
            "assert sorted(emb.keys())[1:] == sorted(t for t in ('cmap','cvt ','fpgm','glyf','head','hhea','hmtx',"
            "'loca','maxp','prep') if t in src), sorted(emb.keys())\n"
            "for tag in ('cvt ', 'fpgm', 'prep'):\n"
            "    if tag in src: assert src.getTableData(tag) == emb.getTableData(tag), tag\n"
            "ours = dict(tuple(map(int, l.split())) for l in open(sys.argv[3]))\n"
            "best = {c: emb.getGlyphID(n) for c, n in emb.getBestCmap().items() if c <= 0xFFFF}\n"
            "best = {c: g for c, g in best.items() if g}\n"
            "assert ours == best, (len(ours), len(best), sorted(set(ours.items()) ^ set(best.items()))[:10])\n"
            "print('ok', len(ours))\n");
        const QString fontPath = font->Face().file;
        QByteArray out;
        err.clear();
        // After -c the arguments start at sys.argv[1]: the source face, the extracted program and
        // the lookup file, in the order the script reads them.
        EXPECT_EQ(qvtest::RunProgram(qvtest::Python(), {QStringLiteral("-c"), script, fontPath, extracted, lookupFile},
                                     &out, &err),
                  0)
            << family.toStdString() << ": " << err.toStdString();
        EXPECT_TRUE(out.startsWith("ok ")) << out.toStdString();
    }
}

TEST_F(FontTest, KindsAsPdfFontsShowsThem) {
    // Each row gives a request and what pdffonts should say of it. A standard name without
    // embedding gives Type 1, keeping the caller's spelling as in "times-Roman"; other names are
    // referenced as TrueType if the text fits WinAnsi; "Ранг" does not fit and is embedded
    // although embed is false. The families ending in 2, 258 and 514 stay referenced although
    // embedding was asked for, while the one ending in 4 is embedded.
    struct Case {
        QString family;
        bool embed;
        QString text;
        QString name, type, emb, uni;
    } cases[] = {
        {"Helvetica", false, "Plain text", "Helvetica", "Type 1", "no", "no"},
        {"times", false, "Plain text", "times-Roman", "Type 1", "no", "no"},
        {"Verdana", false, "Plain text é €", "DejaVuSans", "TrueType", "no", "no"},
        {"Helvetica", true, "Plain text", "LiberationSans", "CID TrueType", "yes", "yes"},
        {"DejaVu Sans", false, "Ранг", "DejaVuSans", "CID TrueType", "yes", "yes"},
        {"QV FsType2", true, "Restricted", "QVFsType2", "TrueType", "no", "no"},
        {"QV FsType258", true, "Restricted", "QVFsType258", "TrueType", "no", "no"},
        {"QV FsType514", true, "Bitmap only", "QVFsType514", "TrueType", "no", "no"},
        {"QV FsType4", true, "Printable", "QVFsType4", "CID TrueType", "yes", "yes"},
        {"QV Fmt14", true, "Variation", "QVFmt14", "CID TrueType", "yes", "yes"},
        {"QV NoHint", true, "No hints", "QVNoHint", "CID TrueType", "yes", "yes"},
        {"QV MacOnly", true, "Mac é Ä", "QVMacOnly", "CID TrueType", "yes", "yes"},
        {"QV Coll B", true, "Second face", "QVCollB", "CID TrueType", "yes", "yes"},
        {"QV Coll B", false, "Second face", "QVCollB", "TrueType", "no", "no"},
    };
    for (const Case& c : cases) {
        // Names the family in failures raised inside the helpers as well, which do not know which
        // row they serve.
        SCOPED_TRACE(c.family.toStdString());
        const Written w = WritePage({std::make_shared<TextContent>(c.family, c.text)}, c.embed);
        ASSERT_TRUE(w.ok) << (w.errors.empty() ? "" : w.errors[0].second.toStdString());
        pdftest::ExpectValidPdf(w.path, 1);
        const auto rows = PdfFonts(w.path);
        // ASSERT rather than EXPECT, because the checks below index the first row.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, c.name);
        EXPECT_EQ(rows[0].type, c.type);
        EXPECT_EQ(rows[0].emb, c.emb);
        EXPECT_EQ(rows[0].uni, c.uni);
        EXPECT_EQ(Trimmed(pdftest::ExtractText(w.path)), c.text);
    }
}

TEST_F(FontTest, FontsThatCannotBeUsedAreRefused) {
    // Through a write: the listener hears of it and no file is left.
    struct Case {
        QString family;
        int code;
        QString message;
    } cases[] = {
        {"Nowhere Sans", 7, "Could not find font \"Nowhere Sans.\""},
        {"QV NoPost", 5, "'post' table missing from font \"QV NoPost.\""},
        {"QV Truncated", 5, "'hmtx' table missing from font \"QV Truncated.\""},
    };
    for (const Case& c : cases) {
        const Written w = WritePage({std::make_shared<TextContent>(c.family, QStringLiteral("x"))}, true);
        EXPECT_FALSE(w.ok);
        // Exactly one report is expected for a failed write, and the lines below read it, so the
        // test stops here if there is none.
        ASSERT_EQ(w.errors.size(), 1u) << c.family.toStdString();
        EXPECT_EQ(w.errors[0].first, c.code);
        EXPECT_EQ(w.errors[0].second, c.message);
        EXPECT_TRUE(w.bytes.isEmpty());
    }
    // Files fontconfig itself will not list.
    const QString fonts = FontEnvironment::Get().Fonts();
    // The script is copied under its own name to get a path ending in .py; such a name is refused
    // with code 10.
    const QString notAFont = QDir(qvtest::Home()).filePath(QStringLiteral("make_fonts.py"));
    QFile::copy(QStringLiteral(QV_PDF_TEST_DIR "/make_fonts.py"), notAFont);
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end. The .ttf name gets the file past the check of its ending, and its first four bytes,
    // read as a big-endian number, are the 0x4F54544F of the expected message.
    const QString otto = pdftest::WriteTemp(QStringLiteral("otto.ttf"), QByteArray("OTTO\0\0\0\0", 8));
    struct FileCase {
        QString file;
        int code;
        QString message;
    } files[] = {
        {fonts + "/zeroem.ttf", 5, "Font \"Odd\" gives 0 units per em."},
        {fonts + "/missing.ttf", 1, "Could not find font file for font \"Odd\"."},
        {notAFont, 10, "Unknown font file format. File: " + notAFont},
        {otto, 2, "Invalid scaler type; expecting 0x74727565 or 0x00010000, but found 0x4F54544F."},
    };
    for (const FileCase& c : files) {
        // A face filled in by hand skips the lookup by family, so LoadFontData has to deal with
        // exactly this file. The name "Odd" is there for the messages.
        FontFace face;
        face.file = c.file;
        PDFFont font(face, QStringLiteral("Odd"), false, false);
        try {
            font.LoadFontData();
            // Reached only if loading did not throw; without it an accepted bad file would pass
            // unnoticed.
            ADD_FAILURE() << c.file.toStdString();
        } catch (const PDFDocumentException& e) {
            EXPECT_EQ(e.ErrorNumber(), c.code);
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// Faces read once are shared by later fonts of the same file; a file that is
// replaced, damaged or removed on disk is read again (or refused), never
// answered from what was read before.
TEST_F(FontTest, AFontFileChangedOnDiskIsReadAgain) {
    const QString path = QDir(qvtest::Home()).filePath(QStringLiteral("changing.ttf"));
    // Makes a new PDFFont on every call, so anything remembered between two loads comes from state
    // shared by fonts and not from the object itself.
    const auto load = [](const QString& file) {
        FontFace face;
        face.file = file;
        auto font = std::make_shared<PDFFont>(face, QStringLiteral("Changing"), false, false);
        font->LoadFontData();
        return font;
    };
    // Removes the old file first, so the path gets a new file instead of being overwritten in
    // place. The QFile closes when the lambda ends, so the bytes are on disk before the next load.
    // The lambda has to return void for ASSERT to compile.
    const auto place = [&path](const QByteArray& bytes) {
        QFile::remove(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    QFile regular(kDejaVu);
    ASSERT_TRUE(regular.open(QIODevice::ReadOnly));
    const QByteArray regularBytes = regular.readAll();
    QFile bold(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    ASSERT_TRUE(bold.open(QIODevice::ReadOnly));
    const QByteArray boldBytes = bold.readAll();

    place(regularBytes);
    // The width of "W" tells the two faces apart, as the check against the bold face confirms. A
    // load answered from earlier data would therefore show as a wrong width.
    const double regularW = load(path)->GetCharacterWidth(U'W');
    EXPECT_EQ(regularW, load(kDejaVu)->GetCharacterWidth(U'W'));
    EXPECT_EQ(load(path)->GetCharacterWidth(U'W'), regularW);
    // Compares the glyph data itself, since equal widths alone would not prove that the same
    // tables were read.
    EXPECT_EQ(load(path)->GetTable("glyf")->Data, load(kDejaVu)->GetTable("glyf")->Data);

    place(boldBytes);
    const double boldW = load(path)->GetCharacterWidth(U'W');
    EXPECT_NE(boldW, regularW);
    EXPECT_EQ(boldW, load(bold.fileName())->GetCharacterWidth(U'W'));

    // Half a file under a path that loaded well before: the damaged file has to be refused, not
    // covered by the earlier good data.
    place(regularBytes.left(regularBytes.size() / 2));
    EXPECT_THROW(load(path), PDFDocumentException);
    QFile::remove(path);
    try {
        load(path);
        ADD_FAILURE() << "a removed file was answered";
    } catch (const PDFDocumentException& e) {
        // The same code as for a file that never existed.
        EXPECT_EQ(e.ErrorNumber(), 1);
    }
}

// A font file is known by the end of its name, as the desktop's own tools
// know it: a versioned or dotted name ("My.Font.ttf") is a TrueType file like
// any other, so a report set in that font is written rather than failing.
TEST_F(FontTest, AFontFileIsKnownByTheEndOfItsName) {
    QFile source(kDejaVu);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    FontFace original;
    original.file = kDejaVu;
    // The known good reading of the same bytes; files accepted under another name must give its
    // width for "W".
    PDFFont reference(original, QStringLiteral("Named"), false, false);
    reference.LoadFontData();
    struct Case {
        const char* name;
        int code; // 0: read
    } cases[] = {
        {"My.Font.ttf", 0},     {"Font 1.5.ttf", 0}, {"DEJAVU.TTF", 0},
        {"DejaVu.ttf.bak", 10}, {"DejaVu.otf", 10},  {"DejaVu", 10},
    };
    // The contents are the same good font each time, so only the name can change the outcome. The
    // ending counts without regard to case, and "DejaVu.otf" is refused although it holds TrueType
    // data.
    for (const Case& c : cases) {
        const QString path = pdftest::WriteTemp(QString::fromUtf8(c.name), bytes);
        FontFace face;
        face.file = path;
        PDFFont font(face, QStringLiteral("Named"), false, false);
        try {
            font.LoadFontData();
            // Reached only after a successful load, so a row that expects a refusal fails here;
            // the handler below catches the opposite case, where a row with 0 throws.
            EXPECT_EQ(c.code, 0) << c.name;
            EXPECT_EQ(font.GetCharacterWidth(U'W'), reference.GetCharacterWidth(U'W')) << c.name;
        } catch (const PDFDocumentException& e) {
            EXPECT_EQ(e.ErrorNumber(), c.code) << c.name;
            EXPECT_EQ(e.Message(), "Unknown font file format. File: " + path) << c.name;
        }
    }
}

TEST_F(FontTest, SystemFontCandidateOrderAndReportedStyle) {
    // Each row asks for a family and style and gives the face that should be chosen. With no exact
    // match a near one is taken: bold of "QV Cand" gives the plain face, bold italic its italic
    // face.
    struct Case {
        QString family;
        bool bold, italic;
        QString full;
        // The style the font reports, which is not always what was asked. Bold on "QV Cand"
        // reports false because the plain face is used. Bold italic reports both styles when an
        // italic or oblique face is taken, but bold alone when "QV Boldy" falls back to its bold
        // face.
        bool reportedBold, reportedItalic;
    } cases[] = {
        {"QV Cand", true, false, "QV Cand", false, false},
        {"QV Cand", false, true, "QV Cand Italic", false, true},
        {"QV Cand", true, true, "QV Cand Italic", true, true},
        {"QV Boldy", true, true, "QV Boldy Bold", true, false},
        {"QV Obl", true, true, "QV Obl Oblique", true, true},
        {"QV Obl", false, true, "QV Obl Oblique", false, true},
        {"QV Roman", false, false, "QV Roman Roman", false, false},
        {"qv boldy", true, false, "QV Boldy Bold", true, false},
        {"DejaVu Sans", true, true, "DejaVu Sans Bold Oblique", true, true},
        {"Helvetica", true, false, "Liberation Sans Bold", true, false},
        {"Arial", false, true, "Liberation Sans Italic", false, true},
        {"Times", true, true, "Liberation Serif Bold Italic", true, true},
        {"Courier", false, false, "Liberation Mono", false, false},
        {"Verdana", true, false, "DejaVu Sans Bold", true, false},
        {"System", false, false, "DejaVu Sans", false, false},
    };
    for (const Case& c : cases) {
        PDFFont font(c.family, c.bold, c.italic);
        EXPECT_EQ(font.Face().fullName, c.full) << c.family.toStdString();
        EXPECT_EQ(font.Bold(), c.reportedBold) << c.family.toStdString();
        EXPECT_EQ(font.Italic(), c.reportedItalic) << c.family.toStdString();
        // The font keeps the requested family name, in the caller's spelling, even if another
        // family stands in for it, as Liberation Sans does for Arial.
        EXPECT_EQ(font.FontName(), c.family);
    }
    const PDFFont second(QStringLiteral("QV Coll B"), false, false);
    EXPECT_TRUE(second.Face().file.endsWith(QLatin1String(".ttc")));
    // Faces in a collection are counted from 0, so 1 is the second face of the file.
    EXPECT_EQ(second.Face().index, 1);
    EXPECT_TRUE(PDFFont(QStringLiteral("helvetica"), false, false).IsStandardFont());
    EXPECT_FALSE(PDFFont(QStringLiteral("Times New Roman"), false, false).IsStandardFont());
    // The style is added to the name as given: both styles give "-BoldItalic", plain Courier gets
    // no suffix, and lower-case "times" stays lower case.
    EXPECT_EQ(PDFFont(QStringLiteral("Times"), true, true).MakeStandardFontPostScriptName(), "Times-BoldItalic");
    EXPECT_EQ(PDFFont(QStringLiteral("Courier"), false, false).MakeStandardFontPostScriptName(), "Courier");
    EXPECT_EQ(PDFFont(QStringLiteral("times"), true, false).MakeStandardFontPostScriptName(), "times-Bold");
    // Family names match without regard to case, but a different style is a different font.
    EXPECT_TRUE(
        PDFFont(QStringLiteral("QV Cand"), false, false).Matches(PDFFont(QStringLiteral("qv cand"), false, false)));
    EXPECT_FALSE(
        PDFFont(QStringLiteral("QV Cand"), false, false).Matches(PDFFont(QStringLiteral("QV Cand"), false, true)));
}

TEST_F(FontTest, WidthsMetricsAndDescriptor) {
    PDFFontCache cache;
    auto font = cache.CreateOrGetCachedFont(QStringLiteral("DejaVu Sans"), false, false);
    // DejaVu Sans: 2048 units per em, "A" advances 1401, numberOfHMetrics 6238 of 6253 glyphs.
    EXPECT_DOUBLE_EQ(font->GetCharacterWidth(U'A'), 1401.0 / 2048 * 1000);
    // Widths are in thousandths of an em: 1401 of 2048 units is about 684.08, and three letters
    // add up to three times that without rounding in between.
    EXPECT_DOUBLE_EQ(font->GetNormalizedStringWidth(QStringLiteral("AAA")), 3 * 1401.0 / 2048 * 1000);
    EXPECT_EQ(font->GetNormalizedStringWidth(QString()), 0);
    EXPECT_EQ(font->SpaceWidth(), font->GetCharacterWidth(U' '));
    // There is a width for each of the 6253 glyphs although only 6238 have an advance of their
    // own; the rest, such as 6250, repeat the last one, at index 6237. Indices outside 0 to 6252
    // give 0 rather than an error.
    EXPECT_EQ(font->CIDFont->mGlyphWidths.size(), 6253u);
    EXPECT_EQ(font->GetGlyphWidth(6250), font->GetGlyphWidth(6237));
    EXPECT_GT(font->GetGlyphWidth(6250), 0);
    EXPECT_EQ(font->GetGlyphWidth(-1), 0);
    EXPECT_EQ(font->GetGlyphWidth(6253), 0);
    // Outside the font, a character has the missing glyph's width.
    EXPECT_EQ(font->GetCharacterWidth(0x10FFFF), font->GetGlyphWidth(0));
    EXPECT_TRUE(font->CanLegallyEmbed());

    const PDFFontMetrics& m = font->GetFontMetrics();
    // StemV is taken from the width of "l". The metrics are floats, so the exact double is
    // narrowed before comparing. For the box, -2090 units come to about -1020.5 and 2524 to about
    // 1232.4.
    EXPECT_FLOAT_EQ(m.StemV, static_cast<float>(font->GetCharacterWidth(U'l')));
    EXPECT_FLOAT_EQ(m.BBoxLeft, static_cast<float>(-2090.0 / 2048 * 1000));
    EXPECT_FLOAT_EQ(m.BBoxTop, static_cast<float>(2524.0 / 2048 * 1000));

    // Descriptor flags and bounding boxes against fontTools' reading of the same files.
    struct Case {
        QString family;
        bool bold, italic;
        // The value is a sum of PDF descriptor flags: 32 for nonsymbolic, plus 2 for serif (34), 1
        // for fixed pitch (33) or 64 for italic (96).
        int flags;
    } cases[] = {{"DejaVu Sans", false, false, 32},
                 {"Liberation Serif", false, false, 34},
                 {"DejaVu Sans Mono", false, false, 33},
                 {"DejaVu Sans", false, true, 96}};
    for (const Case& c : cases) {
        // Kept in a variable because the path of the chosen face is read from its font after the
        // write.
        auto content = std::make_shared<TextContent>(c.family, QStringLiteral("x"), c.bold, c.italic);
        const Written w = WritePage({content}, false);
        ASSERT_TRUE(w.ok);
        const QString file = content->font->Face().file;
        QByteArray out, err;
        // Prints the box in the order left, bottom, right, top, scaled to 1000 units per em and
        // rounded to whole numbers, so -2090 of 2048 becomes -1021. The trimmed line has to appear
        // in the descriptor as it stands.
        ASSERT_EQ(qvtest::RunProgram(qvtest::Python(),
                                     {QStringLiteral("-c"),
                                      QStringLiteral("import sys\nfrom fontTools.ttLib import TTFont\n"
                                                     "h = TTFont(sys.argv[1])['head']\n"
                                                     "print(' '.join(str(round(v / h.unitsPerEm * 1000)) for v in "
                                                     "(h.xMin, h.yMin, h.xMax, h.yMax)))\n"),
                                      file},
                                     &out, &err),
                  0)
            << err.toStdString();
        EXPECT_TRUE(w.bytes.contains("/Flags " + QByteArray::number(c.flags) + " /FontBBox [ " + out.trimmed() + " ]"))
            << c.family.toStdString() << " " << out.toStdString();
        // The referenced kind: descriptor, widths, font; 256 widths for the WinAnsi codes.
        const auto wm = QRegularExpression(QStringLiteral("\\d+ 0 obj \\[ ([^\\]]*)\\] endobj"))
                            .match(QString::fromLatin1(w.bytes));
        ASSERT_TRUE(wm.hasMatch());
        // The captured text may end with a space, hence empty parts are skipped before counting.
        EXPECT_EQ(wm.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 256);
        pdftest::ExpectValidPdf(w.path, 1);
    }
}

TEST_F(FontTest, SharedPostScriptNamesGetTheirOwnResourceNames) {
    // Helvetica (standard kind) and Arial (TrueType kind) are both Liberation Sans here.
    auto a = std::make_shared<TextContent>(QStringLiteral("Helvetica"), QStringLiteral("Standard"), false, false, 700);
    auto b = std::make_shared<TextContent>(QStringLiteral("Arial"), QStringLiteral("Referenced"), false, false, 650);
    auto c = std::make_shared<TextContent>(QStringLiteral("Arial"), QStringLiteral("Again"), false, false, 600);
    const Written w = WritePage({a, b, c}, false);
    ASSERT_TRUE(w.ok);
    // The same family and style on one page share one font object, while the standard font stays
    // separate although it uses the same face.
    EXPECT_EQ(b->font, c->font);
    EXPECT_NE(a->font, b->font);
    // A resource name is a key in the page's font dictionary and the Tf operator selects by it, so
    // two fonts with one name could not both be reached. The second one gets the suffix "_2".
    EXPECT_NE(a->font->ResourceName(), b->font->ResourceName());
    EXPECT_TRUE(w.bytes.contains("/Font << /LiberationSans "));
    EXPECT_TRUE(w.bytes.contains("/LiberationSans_2 "));
    pdftest::ExpectValidPdf(w.path, 1);
    EXPECT_EQ(PdfFonts(w.path).size(), 2u);
    // The texts stand at heights 700, 650 and 600; simplified turns the line breaks between them
    // into single spaces.
    EXPECT_EQ(pdftest::ExtractText(w.path).simplified(), QStringLiteral("Standard Referenced Again"));
}

TEST_F(FontTest, TextOperandsForEachKind) {
    PDFFontCache cache;
    auto font = cache.CreateOrGetCachedFont(QStringLiteral("DejaVu Sans"), false, false);
    EXPECT_EQ(PDFUtil::EncodeTextForPDFWithFont(QString(), *font), QByteArray());
    // Parentheses and backslashes delimit or escape in a PDF literal string, so each gets a
    // backslash in front.
    EXPECT_EQ(PDFUtil::EncodeTextForPDFWithFont(QStringLiteral("a(b)c\\"), *font), QByteArray("(a\\(b\\)c\\\\)"));
    // A font that is not embedded takes WinAnsi codes: 0x80 for the euro sign and 0xE9 for "é". A
    // character without a code, such as the Cyrillic one below, becomes a question mark.
    EXPECT_EQ(PDFUtil::EncodeTextForPDFWithFont(QStringLiteral("€é"), *font), QByteArray("(\x80\xE9)"));
    EXPECT_EQ(PDFUtil::EncodeTextForPDFWithFont(QStringLiteral("Ж"), *font), QByteArray("(?)"));
    // From here on the same function writes glyph numbers in hex instead of WinAnsi codes.
    font->ShouldEmbed = true;
    const QByteArray hex = PDFUtil::EncodeTextForPDFWithFont(QString::fromUcs4(U"A€\U00010300"), *font);
    // Two angle brackets and three glyphs of four digits make 14. The last character takes two
    // UTF-16 units but is one glyph, so it must not count twice.
    EXPECT_EQ(hex.size(), 2 + 3 * 4);
    EXPECT_EQ(hex.mid(1, 4), PDFUtil::FHex(font->GlyphForCharacter(U'A'), 4));
    EXPECT_NE(font->GlyphForCharacter(U'€'), 0);
    EXPECT_NE(font->GlyphForCharacter(0x10300), 0); // Old Italic A, beyond the BMP
    // Encoding also records each glyph with its text, which the ToUnicode map needs. The surrogate
    // pair has to be kept whole here.
    EXPECT_EQ(font->UsedGlyphs().at(font->GlyphForCharacter(0x10300)), QString::fromUcs4(U"\U00010300"));
    EXPECT_EQ(PDFUtil::GenerateLongFontName(QStringLiteral("Times"), true, true), QStringLiteral("Times Bold Italic"));
    EXPECT_EQ(PDFUtil::GenerateLongFontName(QStringLiteral("Times"), false, false), QStringLiteral("Times"));
}

// Many glyphs: blocks of at most 100 entries whose counts match, every glyph
// once, ranges within one high byte.
TEST_F(FontTest, ToUnicodeBlocksForManyGlyphs) {
    PDFFontCache cache;
    auto font = cache.CreateOrGetCachedFont(QStringLiteral("DejaVu Sans"), false, false);
    font->ShouldEmbed = true;
    QString text;
    // After each code divisible by 7 the step is 3, so 35 is followed by 38. The gaps break up the
    // runs of neighbouring characters.
    for (char32_t c = 0x20; c < 0x600; c += (c % 7 == 0 ? 3 : 1)) {
        text += QString::fromUcs4(&c, 1);
    }
    // Called for its side effect of recording the used glyphs; the map below is built from that
    // record, so this has to come first.
    font->EncodeText(text);
    const size_t glyphs = font->UsedGlyphs().size();
    ASSERT_GT(glyphs, 300u);
    PDFToUnicodeCMap map(font.get());
    const QStringList lines = QString::fromLatin1(map.CMapText()).split(QLatin1Char('\n'));
    // Matches the first line of a block, and the kind it captures is needed again to find the
    // matching end line.
    static const QRegularExpression begin(QStringLiteral("^(\\d+) begin(bfchar|bfrange)$"));
    static const QRegularExpression range(QStringLiteral("^<([0-9A-F]{4})><([0-9A-F]{4})> \\["));
    size_t mapped = 0;
    int blocks = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const auto m = begin.match(lines[i]);
        if (!m.hasMatch()) {
            continue;
        }
        ++blocks;
        const int n = m.captured(1).toInt();
        EXPECT_LE(n, 100);
        // With the count at index i, the entries are i + 1 to i + n and the end line is i + n + 1.
        // QStringList::value gives an empty string past the end, so a cut-off block fails the
        // check instead of reading out of range.
        ASSERT_EQ(lines.value(i + n + 1), QStringLiteral("end") + m.captured(2));
        for (int k = 1; k <= n; ++k) {
            if (const auto r = range.match(lines[i + k]); r.hasMatch()) {
                const int from = r.captured(1).toInt(nullptr, 16), to = r.captured(2).toInt(nullptr, 16);
                EXPECT_EQ(from >> 8, to >> 8);
                // A range line stands for several glyphs but counts as one entry towards the limit
                // of 100.
                mapped += static_cast<size_t>(to - from + 1);
            } else {
                ++mapped;
            }
        }
    }
    EXPECT_GE(blocks, 3);
    // A glyph left out or listed twice would change this sum.
    EXPECT_EQ(mapped, glyphs);
    // Generating the text a second time has to give the same bytes, so the first call may not use
    // up or reorder the record.
    EXPECT_EQ(map.CMapText(), map.CMapText());
}
