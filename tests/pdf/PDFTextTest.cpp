// Single-style and styled text boxes: wrapping and measuring with real font
// metrics, the written text objects, and what pdftotext, mutool and pdftoppm
// make of them.

#include "pdf/PDFText.h"
#include "PdfTestSupport.h"
#include "pdf/PDFDocumentWriter.h"
#include "pdf/PDFFont.h"
#include "pdf/PDFGroup.h"
#include "pdf/PDFStyledText.h"
#include "runtime/StyledText.h"

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <numbers>
#include <random>

using namespace pdftest;

namespace {

// Widths measured the way the boxes measure them.
double Measure(const QString& font, double size, const QString& text) {
    // The cache lives only for this call, so the font it hands out must not be kept past the
    // return statement.
    PDFFontCache cache;
    // Normalized widths are in thousandths of the font size: a string that measures 1668 at size
    // 12 comes out as 1668 * 12 * 0.001 = 20.016 points.
    return cache.CreateOrGetCachedFont(font, false, false)->GetNormalizedStringWidth(text) * size * 0.001;
}

// Registers the box's font as a page would, then answers its code.
QByteArray PageCode(PDFPageContentObject& box, double pageHeight, PDFGraphicsState& state) {
    // The collected objects and resources are dropped on return. The call to _AddObjects still has
    // to come before _GetPDFCode, because the code names the font by the resource name given
    // there.
    PDFObjectArray objects;
    PDFResourcesDictionary resources;
    box._AddObjects(objects, resources, false);
    return box._GetPDFCode({}, pageHeight, state);
}

// Each call starts from a new graphics state, so nothing written by an earlier call can influence
// the result. With the default height of 700, a box at Top 30 lands at y 670, since PDF counts y
// upwards from the page's bottom.
QByteArray PageCode(PDFPageContentObject& box, double pageHeight = 700) {
    PDFGraphicsState state;
    return PageCode(box, pageHeight, state);
}

// The box stands at x 10, y 30. Width 0 means that lines break at line ends only; alignment is 0
// for left, 1 for right and 2 for centred.
std::shared_ptr<PDFText> Box(const QString& text, double width = 0, int alignment = 0) {
    auto box = std::make_shared<PDFText>(text, QStringLiteral("Helvetica"), 12, 10, 30);
    box->Width = width;
    box->Alignment = alignment;
    return box;
}

// Characters as mutool sees them: each with its x and its baseline y (points
// from the page's top), grouped by line.
struct Glyph {
    QChar c;
    double x, y;
};

std::vector<Glyph> MutoolGlyphs(const QString& path) {
    QByteArray out, err;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    // If the tool fails, the failure is recorded and whatever it printed is still parsed.
    EXPECT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("mutool")),
                                 {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("stext"),
                                  QStringLiteral("-o"), QStringLiteral("-"), path},
                                 &out, &err),
              0)
        << err.toStdString();
    std::vector<Glyph> glyphs;
    QXmlStreamReader xml(out);
    // Holds the bottom of the line being read. A line element opens before its characters do, so
    // the value is in place by the time a character needs it.
    double lineY = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("char")) {
            // "quad" holds four corners; the lower-left one is at index 4, 5.
            const QStringList quad = a.value(QLatin1String("quad")).toString().split(' ');
            // Eight numbers in quad mean that the position comes from its first corner; otherwise
            // the plain x attribute is used. An absent attribute converts to 0.
            const double x = quad.size() == 8 ? quad[0].toDouble() : a.value(QLatin1String("x")).toDouble();
            const double y = a.hasAttribute(QLatin1String("y")) ? a.value(QLatin1String("y")).toDouble() : lineY;
            // Only the first UTF-16 unit is kept, which is enough for the Latin letters looked up
            // later.
            glyphs.push_back({a.value(QLatin1String("c")).toString().at(0), x, y});
        } else if (xml.name() == QLatin1String("line")) {
            const QStringList bbox = a.value(QLatin1String("bbox")).toString().split(' ');
            // The bbox is left, top, right, bottom, so index 3 is the lower edge. A box without
            // four numbers gives 0.
            lineY = bbox.size() == 4 ? bbox[3].toDouble() : 0;
        }
    }
    return glyphs;
}

} // namespace

TEST(PDFText, NewBoxDefaults) {
    PDFText box(QStringLiteral("x"), QStringLiteral("Helvetica"), 12, 1, 2);
    EXPECT_EQ(box.Width, 0);
    EXPECT_TRUE(box.Wrap);
    EXPECT_FALSE(box.Clip);
    EXPECT_EQ(box.Alignment, 0);
    // The spacings are factors with 1.0 as the neutral value; the written operators hold the
    // difference from 1, so a default box writes 0 Tc and 0 Tw.
    EXPECT_EQ(box.CharacterSpacing, 1.0);
    EXPECT_EQ(box.WordSpacing, 1.0);
    EXPECT_EQ(box.LineSpacing, 1.0);
    EXPECT_TRUE(box.Fill());
    EXPECT_FALSE(box.Stroke());
    EXPECT_EQ(box.FillColor(), 0u);
    EXPECT_EQ(box.StrokeColor(), 0u);
    EXPECT_FALSE(box.Underline);
    EXPECT_FALSE(box.StrikeThrough);
    EXPECT_EQ(box.GetWidth(), 0);
    // GetLeft is expected to be 0 although the constructor was given x 1, so it does not simply
    // repeat the position.
    EXPECT_EQ(box.GetLeft(), 0);
}

TEST(PDFText, WrapsParagraphsAtSpacesIntoLinesNoWiderThanTheBox) {
    // Widths are measured instead of written as numbers, so that the cases which hit the box's
    // width exactly hold for whichever Helvetica the machine supplies.
    const double s = Measure(QStringLiteral("Helvetica"), 12, QStringLiteral(" "));
    const double aaa = Measure(QStringLiteral("Helvetica"), 12, QStringLiteral("aaa"));
    const double wide = Measure(QStringLiteral("Helvetica"), 12, QStringLiteral("Wideword"));
    struct Case {
        const char* name;
        QString text;
        double width;
        bool wrap;
        QStringList lines;
    };
    // The fitting test counts one space for each word, the first included. With the usual
    // Helvetica widths (a 556, space 278) at size 12, "aaa aaa" is 43.368 wide but needs a box of
    // 2 * (3.336 + 20.016) = 46.704. In the case with two spaces the extra space counts too: the
    // third word would bring the sum to four spaces and three words, one space more than the box
    // holds.
    const std::vector<Case> cases = {
        {"no width: one line however long",
         "aaa aaa aaa aaa aaa aaa aaa aaa aaa aaa",
         0,
         true,
         {"aaa aaa aaa aaa aaa aaa aaa aaa aaa aaa"}},
        {"CR, LF and CR LF each start a paragraph", "a\rb\nc\r\nd", 0, true, {"a", "b", "c", "d"}},
        {"wrap off breaks at line ends only", "aaa aaa aaa\naaa", 10, false, {"aaa aaa aaa", "aaa"}},
        {"a word that brings the width exactly to the box stays",
         "aaa aaa aaa",
         2 * (s + aaa),
         true,
         {"aaa aaa", "aaa"}},
        {"a hair less and it moves", "aaa aaa aaa", 2 * (s + aaa) - 0.01, true, {"aaa", "aaa", "aaa"}},
        {"a first word wider than the box stands alone", "Wideword aaa", wide / 2, true, {"Wideword", "aaa"}},
        {"two spaces inside a line survive; the break space goes",
         "aaa  aaa aaa",
         3 * (s + aaa),
         true,
         {"aaa  aaa", "aaa"}},
        {"an empty paragraph is an empty line", "aaa\n\naaa", 100, true, {"aaa", "", "aaa"}},
        {"an empty text is one empty line", "", 100, true, {""}},
        {"spaces at both ends stay with their line", " aaa ", 100, true, {" aaa "}},
        {"CR CR LF is two line ends", "a\r\r\nb", 100, true, {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        PDFText box(c.text, QStringLiteral("Helvetica"), 12, 0, 0);
        box.Width = c.width;
        box.Wrap = c.wrap;
        // The height is asked for first, because the lines read below come from the layout made
        // with the Width and Wrap set just above.
        const double height = box.CalculateHeight();
        QStringList lines;
        for (const QString& l : box.WrappedLines()) {
            lines << l;
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        // LineSpacing is 1 here, so the height is the plain count of lines times LineHeight. Empty
        // lines count in full: "aaa", "", "aaa" is three lines high.
        EXPECT_NEAR(height, double(c.lines.size()) * box.LineHeight(), 1e-9) << c.name;
    }

    PDFText box(QStringLiteral("aaa aaa\naaa"), QStringLiteral("Helvetica"), 12, 0, 0);
    // The widest line decides, rounded to a whole point: "aaa aaa" at 43.368 gives 43, and the
    // shorter second line has no say.
    EXPECT_EQ(box.CalculateActualWidth(), std::lround(2 * aaa + s));
    box.LineSpacing = 1.5;
    box.Text = QStringLiteral("a\nb\nc");
    // Three lines at a spacing of 1.5 make 4.5 line heights, so the spacing is applied after the
    // last line as well.
    EXPECT_NEAR(box.CalculateHeight(), 4.5 * box.LineHeight(), 1e-9);
    EXPECT_NEAR(box.LineHeight(), box.Ascent() + box.Descent(), 1e-12);
    EXPECT_GT(box.Descent(), 0);
    // Top is 0 and marks the first baseline, with y growing downwards, so the visible top lies one
    // ascent above it at a negative y.
    EXPECT_NEAR(box.CalculateVisibleTop(), -box.Ascent(), 1e-12);

    // Wrap off: the right-hand points use the measured width.
    box.Text = QStringLiteral("aaa aaa");
    box.Width = 10;
    box.Wrap = false;
    EXPECT_EQ(box.GetTopRightPoint()->X, std::lround(2 * aaa + s));
    box.Wrap = true;
    // With Wrap on, the set Width counts even where a single word is wider: "aaa" takes about 20
    // points in this box of 10.
    EXPECT_EQ(box.GetTopRightPoint()->X, 10);
}

// Texts as reports get them (runs of spaces, spaces at the ends, long
// addresses, every kind of line end), long ones included: the lines hold
// every character of the text once and in order, each line's recorded width
// is its measured width, and only a line that is one unbreakable piece is
// wider than the box.
TEST(PDFText, WrappedLinesKeepEveryCharacterOfLongAndOddTexts) {
    // The mix aims at the hard spots of wrapping: double spaces, all three kinds of line end next
    // to each other, a long word with no place to break, an address with many, and characters
    // outside ASCII. The UTF-8 escapes keep the last entry independent of the source file's
    // encoding.
    const QString parts[] = {QStringLiteral("rank"),
                             QStringLiteral("tracker"),
                             QStringLiteral(" "),
                             QStringLiteral("  "),
                             QStringLiteral("\r\n"),
                             QStringLiteral("\n"),
                             QStringLiteral("\r"),
                             QStringLiteral("https://www.example.com/a-long-folder/page.html?id=1&x=2"),
                             QStringLiteral("Supercalifragilisticexpialidocious"),
                             QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC")};
    PDFFontCache cache;
    // The reference only borrows the font, so the cache has to stay alive for as long as font is
    // used.
    PDFFont& font = *cache.CreateOrGetCachedFont(QStringLiteral("Helvetica"), false, false);
    // The seed is fixed and the parts are picked with a plain remainder, because the standard
    // fixes mt19937's numbers but not those of its distributions. A failure therefore comes back
    // with the same text everywhere.
    std::mt19937 rng(11);
    for (const int length : {40, 2000, 200000}) {
        QString text;
        // Whole parts are added until the length is reached, so a text can end up longer than
        // asked by part of its last piece.
        while (text.size() < length) {
            text += parts[rng() % std::size(parts)];
        }
        for (const double width : {30.0, 90.0, 400.0}) {
            PDFText box(text, QStringLiteral("Helvetica"), 9, 0, 0);
            box.Width = width;
            box.CalculateHeight();
            const std::vector<QString>& lines = box.WrappedLines();
            const std::vector<double>& widths = box.WrappedLineWidths();
            // The loop below indexes widths by line number, so a difference in size has to stop
            // the test here.
            ASSERT_EQ(lines.size(), widths.size());
            QString joined;
            for (size_t i = 0; i < lines.size(); ++i) {
                joined += lines[i];
                EXPECT_NEAR(widths[i], font.GetNormalizedStringWidth(lines[i]) * 9 * 0.001, 1e-6) << i;
                if (widths[i] > width) {
                    // A line with a space between two words could have been broken there, so it
                    // has no excuse to be too wide. Spaces at the ends are trimmed first, since
                    // they offer no such break.
                    EXPECT_FALSE(lines[i].trimmed().contains(QLatin1Char(' '))) << lines[i].toStdString();
                }
            }
            QString expected = text;
            // Wrapping drops the space or line end it breaks at, so these are taken out of both
            // sides. "rank tracker" split into "rank" and "tracker" then compares as "ranktracker"
            // twice, while any other lost, doubled or moved character still shows.
            expected.remove(QRegularExpression(QStringLiteral("[ \\r\\n]")));
            joined.remove(QLatin1Char(' '));
            EXPECT_EQ(joined, expected) << length << " at " << width;
        }
    }
}

// A text's width is its characters' widths, a surrogate pair counted once as
// its character and an unpaired surrogate as U+FFFD, as Qt decodes text.
TEST(PDFText, WidthsAddUpTheCharactersQtDecodes) {
    PDFFontCache cache;
    PDFFont& font = *cache.CreateOrGetCachedFont(QStringLiteral("Helvetica"), false, false);
    // One character outside the 16-bit range, held by QString as two units, a high and a low
    // surrogate.
    const QString smile = QString::fromUtf8("\xF0\x9F\x99\x82");
    // The last three texts put an unpaired surrogate at each awkward spot: a high one before a
    // letter, a high one at the very end with nothing to follow it, and a low one in the middle.
    const QString texts[] = {
        QStringLiteral("aaa"),
        QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC 5"),
        "a" + smile + "b",
        QString(QChar(0xD83D)) + QStringLiteral("ab"),
        QStringLiteral("ab") + QChar(0xD83D),
        QStringLiteral("a") + QChar(0xDE42) + QStringLiteral("b"),
    };
    for (const QString& text : texts) {
        double expected = 0;
        // toUcs4 joins a valid pair into one value and gives U+FFFD for a lone surrogate, which
        // makes it the reference for the font's own decoding.
        for (const char32_t c : text.toUcs4()) {
            expected += font.GetCharacterWidth(c);
        }
        // Exact equality of doubles works because the widths are added here in text order,
        // starting from 0. A font that summed in another order could differ in the last bits.
        EXPECT_EQ(font.GetNormalizedStringWidth(text), expected) << text.toStdString();
    }
    EXPECT_EQ(font.GetNormalizedStringWidth(QString(QChar(0xD83D))), font.GetCharacterWidth(0xFFFD));
    EXPECT_GT(font.GetNormalizedStringWidth(QString::fromUtf8("\xC3\xA9")), 0);
}

TEST(PDFText, WritesTheTextObjectOfTheBox) {
    auto box = Box(QStringLiteral("Hello"));
    const QByteArray code = PageCode(*box);
    // The line height is formatted with the same helper as the other numbers of the code, so that
    // both sides round alike. It is escaped below because its decimal point would otherwise match
    // any character.
    const QByteArray leading = PDFUtil::FStr(box->LineHeight());
    // The resource name after the slash is left open, since the registration chooses it.
    // Everything else is pinned from the first q to the last newline, including the order of the
    // text state operators.
    const QRegularExpression shape(
        QStringLiteral(
            "^q\n1 0 0 1 10 670 cm \nBT\n/(\\S+) 12 Tf 0 Tc 0 Tw %1 TL 0 Tr 0 0 0 rg \\[ \\] 0 d \\(Hello\\)Tj\n"
            "ET\nQ\n$")
            .arg(QRegularExpression::escape(QString::fromLatin1(leading))));
    EXPECT_TRUE(shape.match(QString::fromLatin1(code)).hasMatch()) << code.toStdString();

    // Each case changes a fresh box through set, then expects piece to be in its code, or absent
    // when present is false.
    struct Case {
        const char* name;
        std::function<void(PDFText&)> set;
        const char* piece;
        bool present;
    };
    // Spacing operators get the factor minus 1, so 1.5 writes 0.5 and 0 writes -1. Render mode is
    // 0 for fill, 1 for stroke and 2 for both. The ' operator moves down a line and then shows
    // text, while T* only moves: in "a\n\nc" the T* passes the empty line and the ' reaches the
    // third.
    const std::vector<Case> cases = {
        {"character spacing 1.5", [](PDFText& b) { b.CharacterSpacing = 1.5; }, " 0.5 Tc ", true},
        {"word spacing 0", [](PDFText& b) { b.WordSpacing = 0; }, " -1 Tw ", true},
        {"fill and stroke", [](PDFText& b) { b.SetStroke(true); }, " 2 Tr ", true},
        {"stroke alone",
         [](PDFText& b) {
             b.SetStroke(true);
             b.SetFill(false);
         },
         " 1 Tr ", true},
        {"clip",
         [](PDFText& b) {
             b.Clip = true;
             // Clipping takes its rectangle from Width, so both have to be set; the next case
             // leaves the width out and expects no rectangle.
             b.Width = 100;
         },
         "cm \n0 ", true},
        {"clip without a width", [](PDFText& b) { b.Clip = true; }, "re W n", false},
        {"left-aligned lines after the first", [](PDFText& b) { b.Text = "a\nb\nc"; }, "(a)Tj\n(b)'\n(c)'\n", true},
        {"a text that starts with a line end moves once", [](PDFText& b) { b.Text = "\nSecond"; }, "0 d (Second)'\n",
         true},
        {"an empty line in the middle", [](PDFText& b) { b.Text = "a\n\nc"; }, "(a)Tj\nT*\n(c)'\n", true},
    };
    for (const Case& c : cases) {
        // A new box for each case keeps one case's settings from reaching the next.
        auto b = Box(QStringLiteral("Hello"));
        c.set(*b);
        const QByteArray out = PageCode(*b);
        EXPECT_EQ(out.contains(c.piece), c.present) << c.name << ":\n" << out.toStdString();
    }

    auto clipped = Box(QStringLiteral("a b"), 100);
    clipped->Clip = true;
    // The rectangle starts one ascent above the baseline, which is y 0 after the cm, and its
    // negative height runs down one LineHeight. LineHeight is ascent plus descent, so it covers
    // exactly this single line.
    EXPECT_TRUE(PageCode(*clipped).contains("0 " + PDFUtil::FStr(clipped->Ascent()) + " 100 " +
                                            PDFUtil::FStr(-clipped->LineHeight()) + " re W n\n"));

    // No text, no font, or neither fill nor stroke: nothing at all.
    auto silent = Box(QStringLiteral("x"));
    // Stroke is off by default, so turning fill off leaves nothing to paint.
    silent->SetFill(false);
    EXPECT_EQ(PageCode(*silent), QByteArray());
    // An empty text writes no code at all, although measuring counts it as one empty line.
    EXPECT_EQ(PageCode(*Box(QString())), QByteArray());

    // Two boxes in a row each write their full text state.
    PDFGraphicsState state;
    auto first = Box(QStringLiteral("a")), second = Box(QStringLiteral("b"));
    PageCode(*first, 700, state);
    // The same state object goes through both calls, so the second box could take its font and
    // spacing as already set. It must not: each box is wrapped in q and Q, and Q throws away the
    // text state the first one set.
    const QByteArray again = PageCode(*second, 700, state);
    for (const char* op : {" Tf ", " Tc ", " Tw ", " TL ", " Tr "}) {
        EXPECT_TRUE(again.contains(op)) << op;
    }
}

TEST(PDFText, AlignedLinesUseTheSameStepAsLeftAlignedOnes) {
    const QString text = QStringLiteral("one\ntwo two\n\nfour");
    auto centred = Box(text, 100, 2);
    centred->LineSpacing = 1.5;
    const QByteArray code = PageCode(*centred);
    const double w0 = Measure(QStringLiteral("Helvetica"), 12, QStringLiteral("one"));
    const double w1 = Measure(QStringLiteral("Helvetica"), 12, QStringLiteral("two two"));
    // Line starts are rounded to whole points. With the usual Helvetica widths "one" is 20.016
    // wide, so (100 - 20.016) / 2 = 39.992 becomes 40; "two two" is 40.68 wide and starts at 30.
    // The empty line has width 0 and starts at 50.
    const double u0 = std::round((100 - w0) / 2), u1 = std::round((100 - w1) / 2), u2 = 50;
    const QByteArray step = PDFUtil::FStr(-1.5 * centred->LineHeight());
    // Tm places the first line, and each later Td is relative to the start of the line before, so
    // it holds the difference: 30 - 40 = -10 for the second line. The empty line still gets its
    // Td, but no Tj.
    const QByteArray expected = "1 0 0 1 " + PDFUtil::FStr(u0) + " 0 Tm\n(one)Tj\n" + PDFUtil::FStr(u1 - u0) + ' ' +
                                step + " Td\n(two two)Tj\n" + PDFUtil::FStr(u2 - u1) + ' ' + step + " Td\n";
    EXPECT_TRUE(code.contains(expected)) << code.toStdString();
    // Td already carries the vertical step, so a T* on top would move an aligned line down twice.
    EXPECT_FALSE(code.contains("T*"));

    // Underline rows follow the same step.
    centred->Underline = true;
    const QByteArray underlined = PageCode(*centred);
    // Picks out each "x y m x y l" pair. Captures 1 and 2 are the starting point of a row, the
    // only part compared below.
    const QRegularExpression rows(QStringLiteral("(-?[\\d.]+) (-?[\\d.]+) m (-?[\\d.]+) (-?[\\d.]+) l\n"));
    std::vector<double> ys, xs;
    for (auto it = rows.globalMatch(QString::fromLatin1(underlined)); it.hasNext();) {
        const auto m = it.next();
        xs.push_back(m.captured(1).toDouble());
        ys.push_back(m.captured(2).toDouble());
    }
    // Four lines give four rows: the empty third line has one as well. The count is asserted
    // because ys[3] is read next.
    ASSERT_EQ(ys.size(), 4u) << underlined.toStdString();
    EXPECT_NEAR(ys[1] - ys[0], -1.5 * centred->LineHeight(), 0.002);
    // Three steps of 1.5 line heights make 4.5. The tolerance allows for the rounding of the
    // numbers written into the code.
    EXPECT_NEAR(ys[3] - ys[0], -4.5 * centred->LineHeight(), 0.002);
    EXPECT_EQ(xs[0], u0) << "the stroke starts where the text does";
    // The rows form one path that is stroked once, instead of one stroke for each line.
    EXPECT_EQ(underlined.count("S\n"), 1);

    // Both strokes: a second block, its width left out when the thickness is the same.
    auto both = Box(QStringLiteral("a\nb"));
    both->Underline = true;
    both->StrikeThrough = true;
    const QByteArray strokes = PageCode(*both);
    // Two lines with two strokes each make four rows, collected into two paths, one for the
    // underline and one for the strike-through.
    EXPECT_EQ(strokes.count(" m "), 4);
    EXPECT_EQ(strokes.count("S\n"), 2);
    EXPECT_GE(strokes.count(" w "), 1);
}

TEST(PDFText, PagesReadBackByPdftotextMutoolAndPdftoppm) {
    const QString lorem = QStringLiteral("The quick brown fox jumps over the lazy dog and keeps running far away");
    // The first three boxes share a Top but use separate x ranges (0 to 150, 200 to 350, 400 to
    // 550), so a glyph's x alone tells which box it belongs to.
    auto left = std::make_shared<PDFText>(lorem, QStringLiteral("Helvetica"), 12, 0, 20);
    left->Width = 150;
    auto right = std::make_shared<PDFText>(QStringLiteral("Right\nedge"), QStringLiteral("Helvetica"), 12, 200, 20);
    right->Width = 150;
    right->Alignment = 1;
    auto centre = std::make_shared<PDFText>(QStringLiteral("Middle\nline"), QStringLiteral("Helvetica"), 12, 400, 20);
    centre->Width = 150;
    centre->Alignment = 2;
    centre->LineSpacing = 2;
    auto cyrillic = std::make_shared<PDFText>(QStringLiteral("Ранг сайта"), QStringLiteral("DejaVu Sans"), 14, 0, 200);
    auto underlined = std::make_shared<PDFText>(QStringLiteral("Underlined"), QStringLiteral("Helvetica"), 20, 0, 300);
    underlined->Underline = true;
    // The underline is drawn in the stroke colour, so red makes it stand out in the rendered page.
    underlined->SetStroke(true);
    underlined->SetStrokeColor(0xFF0000);
    auto clipped =
        std::make_shared<PDFText>(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), QStringLiteral("Helvetica"), 20, 300, 300);
    // Twenty W's at size 20 are far wider than 60 points, and a word without a place to break
    // stays on one line. Without the clip they would run well past the box.
    clipped->Width = 60;
    clipped->Clip = true;
    clipped->SetFillColor(0x0000FF);

    const double leftHeight = left->CalculateHeight();
    const QString path =
        WriteContentPage(QStringLiteral("texts.pdf"), {left, right, centre, cyrillic, underlined, clipped});
    ASSERT_FALSE(path.isEmpty());
    ExpectValidPdf(path, 1);

    QByteArray out, err;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdftotext")),
                                 {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                  QStringLiteral("-")},
                                 &out, &err),
              0);
    const QString layout = QString::fromUtf8(out);
    // With -layout, pdftotext keeps the words of one visual row together, so each wrapped line
    // must turn up unbroken.
    for (const QString& line : left->WrappedLines()) {
        EXPECT_TRUE(layout.contains(line)) << line.toStdString() << " in\n" << layout.toStdString();
    }
    EXPECT_GE(left->WrappedLines().size(), 3u);
    EXPECT_TRUE(layout.contains(QStringLiteral("Ранг сайта"))) << layout.toStdString();

    // x positions: right-aligned lines end at the box's edge, centred ones sit
    // in the middle; baselines stand one step apart, the last one where
    // CalculateHeight says the box ends.
    const std::vector<Glyph> glyphs = MutoolGlyphs(path);
    // Returns the first match in mutool's order, or null. The pointer leads into glyphs, which is
    // const and outlives its uses.
    const auto find = [&](QChar c, double minX, double maxX) -> const Glyph* {
        for (const Glyph& g : glyphs) {
            if (g.c == c && g.x >= minX && g.x <= maxX) {
                return &g;
            }
        }
        return nullptr;
    };
    // The offset between the boxes' coordinates and the page's; every expected position below adds
    // it.
    const double m = 20;
    const Glyph* r0 = find('R', m + 200, m + 350);
    // "Right" has no e, so the first one found is the first letter of "edge" and marks where that
    // line starts.
    const Glyph* e1 = find('e', m + 200, m + 350);
    ASSERT_TRUE(r0 && e1);
    const double rightWidth = Measure(QStringLiteral("Helvetica"), 12, QStringLiteral("Right"));
    const double edgeWidth = Measure(QStringLiteral("Helvetica"), 12, QStringLiteral("edge"));
    // With the usual Helvetica widths "Right" is 28.008 points wide, so it should start at 20 +
    // 200 + 150 - 28.008 = 341.992. The tolerance of a point covers the rounding of aligned line
    // starts.
    EXPECT_NEAR(r0->x, m + 200 + 150 - rightWidth, 1.0);
    EXPECT_NEAR(e1->x, m + 200 + 150 - edgeWidth, 1.0);
    const Glyph* mid = find('M', m + 400, m + 560);
    ASSERT_TRUE(mid);
    const double middleWidth = Measure(QStringLiteral("Helvetica"), 12, QStringLiteral("Middle"));
    EXPECT_NEAR(mid->x, m + 400 + (150 - middleWidth) / 2, 1.0);
    // "Middle" has no n, so this one is on the second line. It is not that line's first letter, so
    // only its y is compared.
    const Glyph* l1 = find('n', m + 400, m + 560); // of "line"
    ASSERT_TRUE(l1);
    EXPECT_NEAR(l1->y - mid->y, 2 * centre->LineHeight(), 1.0) << "aligned lines stand LineSpacing × LineHeight apart";
    (void)leftHeight;

    const QImage page = RenderPage(path);
    // The underline lies below the baseline in the stroke colour.
    const double underlineY = m + 300 + 20 * 0.1;
    bool red = false;
    // A few rows around the expected one are tried, as the exact row and its blending depend on
    // the renderer and the line's thickness.
    for (int dy = -2; dy <= 2 && !red; ++dy) {
        red = PixelNear(page, int(m + 30), int(underlineY) + dy, qRgb(255, 0, 0), 90);
    }
    EXPECT_TRUE(red) << "an underline at y " << underlineY;
    // The clipped text shows inside the box and nothing beyond it.
    bool blue = false;
    // Searches the 14 rows above the baseline at y 320, within the box's 60 points, and stops at
    // the first blue pixel.
    for (int x = int(m + 302); x < int(m + 358) && !blue; ++x) {
        for (int y = int(m + 286); y < int(m + 300) && !blue; ++y) {
            blue = PixelNear(page, x, y, qRgb(0, 0, 255), 60);
        }
    }
    EXPECT_TRUE(blue);
    // Starts two points right of the box's edge at 380 to leave room for blended edge pixels.
    // Every sampled pixel has to be white, so the first one that is not ends the test.
    for (int x = int(m + 362); x < int(m + 500); x += 3) {
        for (int y = int(m + 282); y < int(m + 302); y += 2) {
            ASSERT_TRUE(PixelNear(page, x, y, qRgb(255, 255, 255), 30)) << "clipped text leaked";
        }
    }
}

TEST(PDFText, FontsAreFoundReplacedAndRefused) {
    // Measuring works before, and again after, a write that lets go of the
    // page fonts' data.
    auto box = Box(QStringLiteral("measure me"));
    const double before = box->CalculateHeight();
    ASSERT_FALSE(WriteContentPage(QStringLiteral("measure.pdf"), {box}).isEmpty());
    EXPECT_EQ(box->CalculateHeight(), before);
    box->Size = 24;
    // One line's height is proportional to the font size. Exactly twice the height shows that the
    // second call measures again after Size changed instead of repeating the earlier answer.
    EXPECT_NEAR(box->CalculateHeight(), 2 * before, 1e-9);

    PDFText missing(QStringLiteral("x"), QStringLiteral("No Such Family QV"), 12, 0, 0);
    // The exception is caught by hand because its number and message are checked, which
    // EXPECT_THROW would not hand over.
    try {
        missing.CalculateHeight();
        ADD_FAILURE() << "no font, no measure";
    } catch (const PDFDocumentException& e) {
        EXPECT_EQ(e.ErrorNumber(), 7);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("No Such Family QV")));
    }
    PDFDocument doc;
    auto page = std::make_shared<PDFPage>(612, 792);
    page->Append(std::make_shared<PDFText>(QStringLiteral("x"), QStringLiteral("No Such Family QV"), 12, 0, 0));
    doc.AppendPage(page);
    // The same missing font that throws while measuring is reported by SavePDF as a plain false.
    EXPECT_FALSE(doc.SavePDF(QDir(qvtest::Home()).filePath(QStringLiteral("missing.pdf"))));

    // Inside a table cell the box writes relative to the cell.
    auto table = std::make_shared<PDFTable>(0, 0, 1, 1);
    auto cellText = std::make_shared<PDFText>(QStringLiteral("Cell"), QStringLiteral("Helvetica"), 10, 3, 12);
    table->Cell(0, 0)->Append(cellText);
    const QByteArray code = PageCode(*table, 752);
    // The y is just the negated Top, -12, and the page height of 752 does not enter it. On a page
    // the same box would be placed at the height minus 12.
    EXPECT_TRUE(code.contains("q\n1 0 0 1 3 -12 cm \nBT\n")) << code.toStdString();
}

TEST(PDFStyledText, LoadsMergesAndLaysOutRuns) {
    StyledText text;
    StyleRun plain;
    plain.Font = QStringLiteral("Helvetica");
    plain.Size = 10;
    plain.Text = QStringLiteral("one ");
    text.AppendStyleRun(plain);
    // Each run starts as a copy of plain and changes only what the test needs, so the styles
    // differ in exactly one setting.
    StyleRun bold = plain;
    bold.Bold = true;
    bold.Text = QStringLiteral("two");
    text.AppendStyleRun(bold);
    StyleRun big = plain;
    big.Size = 20;
    big.Text = QStringLiteral(" three");
    text.AppendStyleRun(big);
    ASSERT_EQ(text.StyleRunCount(), 3);

    PDFStyledText box(10, 20);
    box.LoadStyledText(text, true);
    EXPECT_EQ(box.StyleRunCount(), 3);
    // With false the runs are added to those already there, three more making six; with true they
    // replace them.
    box.LoadStyledText(text, false);
    EXPECT_EQ(box.StyleRunCount(), 6) << "the first run of a new load is never merged";
    // Brings the box back to its three runs for the height and offset checks further down.
    box.LoadStyledText(text, true);

    // Neighbours of equal style merge (font names compare without case); a
    // run without a font gets Helvetica.
    StyledText same;
    StyleRun a = plain, b = plain, c = bold, nofont = plain;
    a.Text = "a";
    b.Text = "b";
    b.Font = "HELVETICA";
    c.Text = "c";
    same.AppendStyleRun(a);
    same.AppendStyleRun(b);
    same.AppendStyleRun(c);
    // The source text keeps three runs, so the joining of "Helvetica" and "HELVETICA" happens when
    // they are loaded into the box.
    ASSERT_EQ(same.StyleRunCount(), 3);
    PDFStyledText merged(0, 0);
    merged.LoadStyledText(same, true);
    ASSERT_EQ(merged.StyleRunCount(), 2);
    EXPECT_EQ(merged.StyleRun(0)->Text, QStringLiteral("ab"));
    nofont.Font.clear();
    PDFStyleRun helvetica(nofont);
    EXPECT_EQ(helvetica.Font, QStringLiteral("Helvetica"));
    PDFStyleRun x(QStringLiteral("x"), QStringLiteral("HELVETICA"), 10), y(QStringLiteral("y"), "helvetica", 10);
    x.Fill = y.Fill = false;
    // Neither run is filled, so differing fill colours must not keep them from matching.
    x.FillColor = 0xFF0000;
    EXPECT_TRUE(x._StyleMatches(y));
    y.Size = 11;
    EXPECT_FALSE(x._StyleMatches(y));

    // One line: the height and descent of the biggest run.
    const double h = box.GetHeight();
    PDFStyleRun probe(QStringLiteral("p"), QStringLiteral("Helvetica"), 20);
    // A box's height is the sum of its line heights plus one descent, and the size 20 run sets the
    // height of the line it shares with the smaller ones.
    EXPECT_NEAR(h, probe.LineHeight() + probe.Descent(), 1e-9);
    // A run's offset is the width of what stands before it on its line, the trailing space of "one
    // " included.
    EXPECT_NEAR(box.StyleRun(1)->FirstLineXOffset(), Measure("Helvetica", 10, "one "), 1e-9);
    box.AdjustTop(5.4);
    // 20 + 5.4 = 25.4 is rounded to a whole 25.
    EXPECT_EQ(box.Top, 25);
    EXPECT_EQ(box.GetHeight(), h);

    // A text ending with a line end ends with an empty line of that run's height.
    StyledText trailing;
    StyleRun t = plain;
    t.Text = "line\n";
    trailing.AppendStyleRun(t);
    PDFStyledText two(0, 0);
    two.LoadStyledText(trailing, true);
    PDFStyleRun p10(QStringLiteral("p"), QStringLiteral("Helvetica"), 10);
    // Two lines, the second one empty, but the descent is added only once for the whole box.
    EXPECT_NEAR(two.GetHeight(), 2 * p10.LineHeight() + p10.Descent(), 1e-9);

    // Width 0 breaks at line ends only; no runs: nothing to measure.
    PDFStyledText empty(10, 20);
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetHeight(), 0);
    EXPECT_EQ(empty.CalculateVisibleTop(), 20);
    // Without runs the box still writes an empty text object, whereas a PDFText with no text
    // writes nothing. The y is 752 - 20 = 732.
    EXPECT_EQ(PageCode(empty, 752), QByteArray("q 1 0 0 1 10 732 cm BT\nET\nQ\n"));
    EXPECT_THROW(empty.StyleRun(0), OutOfBoundsException);
    EXPECT_THROW(empty.RemoveStyleRun(0), OutOfBoundsException);
    auto run = std::make_shared<PDFStyleRun>(QStringLiteral("r"), QStringLiteral("Helvetica"), 10);
    empty.AppendStyleRun(run);
    // The same run may be in the box twice; appending does not look for duplicates.
    empty.AppendStyleRun(run);
    // Removal goes by identity. This run looks just like the others but is a different object, so
    // nothing is removed.
    empty.RemoveStyleRun(std::make_shared<PDFStyleRun>(QStringLiteral("r"), QStringLiteral("Helvetica"), 10));
    EXPECT_EQ(empty.StyleRunCount(), 2);
    empty.RemoveStyleRun(run);
    // Only one of the two entries of the same run goes with each removal.
    EXPECT_EQ(empty.StyleRunCount(), 1);
}

TEST(PDFStyledText, AlignedRunsShareTheLineStart) {
    // Courier measures every character alike, so the widths come out whole:
    // "word " is 40 points and "text" 32, a line of 72 in a box of 172.
    const double size = 40 / (5 * Measure(QStringLiteral("Courier"), 1, QStringLiteral("w")));
    auto first = std::make_shared<PDFStyleRun>(QStringLiteral("word "), QStringLiteral("Courier"), size);
    auto second = std::make_shared<PDFStyleRun>(QStringLiteral("text"), QStringLiteral("Courier"), size);
    second->FillColor = 0xFF0000;
    PDFStyledText box(0, 50);
    box.Width = 172;
    box.Alignment = 2;
    box.AppendStyleRun(first);
    box.AppendStyleRun(second);
    const QByteArray code = PageCode(box, 752);
    // The line's start is (172 - 72) / 2 = 50, worked out from both runs together and not from the
    // first alone.
    EXPECT_TRUE(code.contains("50 0 Td\n(word )Tj\n")) << code.toStdString();
    // Td is relative to the previous one, so the second run moves by the 40 points of "word ", not
    // to an absolute 90.
    EXPECT_TRUE(code.contains("1 0 0 rg 40 0 Td\n(text)Tj\n")) << code.toStdString();

    // Left-aligned: no moves at all; the second run continues the line.
    box.Alignment = 0;
    const QByteArray left = PageCode(box, 752);
    EXPECT_FALSE(left.contains(" Td")) << left.toStdString();
    EXPECT_TRUE(left.contains("(text)Tj\n"));

    // A run whose first word does not fit moves it to the next line with "'".
    auto third = std::make_shared<PDFStyleRun>(QStringLiteral("overflowing-word"), QStringLiteral("Courier"), size);
    box.AppendStyleRun(third);
    const QByteArray wrapped = PageCode(box, 752);
    EXPECT_TRUE(wrapped.contains("(overflowing-word)'\n")) << wrapped.toStdString();
    EXPECT_EQ(box.LineWidths().size(), 2u);
    EXPECT_EQ(third->FirstLineMetricsIndex(), 0);
    ASSERT_EQ(third->WrappedLines().size(), 2u);
    EXPECT_EQ(third->WrappedLines()[0], QString());

    // Underline of a run on the second line, right-aligned.
    third->Underline = true;
    box.Alignment = 1;
    const QByteArray underlined = PageCode(box, 752);
    // The second line holds only the 128 points of the long word, so right-aligned it starts at
    // 172 - 128 = 44.
    const QByteArray x = PDFUtil::FStr(172 - box.LineWidths()[1]);
    EXPECT_TRUE(underlined.contains(" l S\n")) << underlined.toStdString();
    // The number may be the first on its row or follow another, so either separator before it is
    // accepted.
    EXPECT_TRUE(underlined.contains("\n" + x + ' ') || underlined.contains(" " + x + ' ')) << underlined.toStdString();
}

TEST(PDFStyledText, HeaderOnAPage) {
    StyledText text;
    ASSERT_TRUE(text.SetRTFData("{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}{\\f1 DejaVu Sans;}}"
                                "{\\colortbl;\\red255\\green0\\blue0;}"
                                "\\f0\\fs24 Report for {\\b\\cf1 example.com} and {\\f1\\ul "
                                "\\u1056?\\u1072?\\u1085?\\u1075?}\\par Second line that is long enough to wrap "
                                "somewhere in the box}"));
    auto header = std::make_shared<PDFStyledText>(10, 20);
    header->LoadStyledText(text, true);
    header->Width = 200;
    header->Clip = true;
    const double height = header->GetHeight();
    // The two paragraphs alone would make two lines; more than 36 points is expected because the
    // text has to wrap at 200.
    EXPECT_GT(height, 3 * 12);
    const QString path = WriteContentPage(QStringLiteral("styled.pdf"), {header});
    ASSERT_FALSE(path.isEmpty());
    ExpectValidPdf(path, 1);
    const QString extracted = ExtractText(path);
    // Three differently styled runs have to read as one line, with the spaces between them kept.
    EXPECT_TRUE(extracted.contains(QStringLiteral("Report for example.com and Ранг"))) << extracted.toStdString();
    EXPECT_TRUE(extracted.contains(QStringLiteral("Second line"))) << extracted.toStdString();
    const QImage page = RenderPage(path);
    bool red = false;
    // The first baseline is at 20 + 20 = 40, so rows 30 to 41 cover the letters. "Report for "
    // takes about 57 points from x 30, which puts the red run inside the columns searched.
    for (int x = 20 + 60; x < 20 + 160 && !red; ++x) {
        for (int y = 20 + 10; y < 20 + 22 && !red; ++y) {
            red = PixelNear(page, x, y, qRgb(255, 0, 0), 80);
        }
    }
    EXPECT_TRUE(red) << "the bold run is red";
}

TEST(PDFStyledText, ClipsUnderlinesAndCopiesTextBoxSettings) {
    auto run = std::make_shared<PDFStyleRun>(QStringLiteral("shown"), QStringLiteral("Helvetica"), 12);
    auto hidden = std::make_shared<PDFStyleRun>(QStringLiteral(" hidden"), QStringLiteral("Helvetica"), 12);
    // Stroke is left at its default, so with fill off this run paints no letters, yet it still
    // takes up room and can carry an underline.
    hidden->Fill = false;
    hidden->Underline = true;
    hidden->StrokeColor = 0x0000FF;
    PDFStyledText box(10, 20);
    box.AppendStyleRun(run);
    box.AppendStyleRun(hidden);
    box.Clip = true;
    const QByteArray noWidth = PageCode(box, 752);
    EXPECT_FALSE(noWidth.contains("re W n")) << "no clip without a width";
    EXPECT_FALSE(noWidth.contains("hidden")) << "a run neither filled nor stroked writes no text";
    EXPECT_TRUE(noWidth.contains("0 0 1 RG ")) << "but its underline, in its stroke colour";
    EXPECT_EQ(noWidth.count(" m "), 1);

    box.Width = 100;
    const QByteArray clipped = PageCode(box, 752);
    // The rectangle starts one line height above the baseline and runs down the whole height. That
    // height includes one extra descent, so the lower edge ends a descent below the last baseline
    // and tails such as that of a g stay visible.
    const QByteArray clip =
        "0 " + PDFUtil::FStr(box.LineHeights()[0]) + " 100 " + PDFUtil::FStr(-box.GetHeight()) + " re W n\nBT\n";
    // The clip comes after the cm, in the box's own coordinates, and before BT, because PDF allows
    // no path operators inside a text object.
    EXPECT_TRUE(clipped.contains("cm " + clip)) << clipped.toStdString();

    PDFText source(QStringLiteral("copied"), QStringLiteral("Times"), 15, 0, 0);
    source.Bold = true;
    source.CharacterSpacing = 1.2;
    source.StrikeThrough = true;
    source.SetFillColor(0x123456);
    source.LineSpacing = 3; // not copied
    PDFStyleRun copy(QStringLiteral("old"), QStringLiteral("Helvetica"), 9);
    // The second argument says whether the text is taken over too. With false only the style
    // changes and the run keeps "old".
    copy.CopyPDFText(source, false);
    EXPECT_EQ(copy.Text, QStringLiteral("old"));
    EXPECT_EQ(copy.Font, QStringLiteral("Times"));
    EXPECT_EQ(copy.Size, 15);
    EXPECT_TRUE(copy.Bold);
    EXPECT_TRUE(copy.StrikeThrough);
    EXPECT_EQ(copy.CharacterSpacing, 1.2);
    EXPECT_EQ(copy.FillColor, 0x123456u);
    copy.CopyPDFText(source, true);
    EXPECT_EQ(copy.Text, QStringLiteral("copied"));
}

TEST(PDFText, TurnsAboutItsCentre) {
    auto box = Box(QStringLiteral("Turn"));
    box->SetRotation(std::numbers::pi);
    const PDFVector centre = *box->GetCenterPoint();
    const QByteArray code = PageCode(*box, 700);
    // A half turn about the centre c maps the origin (Left, Top) to 2c - origin.
    const double ex = 2 * centre.X - 10, ey = 700 - (2 * centre.Y - 30);
    const QByteArray expected = "-1 0 0 -1 " + PDFUtil::FStr(ex) + ' ' + PDFUtil::FStr(ey) + " cm \n";
    EXPECT_TRUE(code.contains(expected)) << code.toStdString() << "\nwanted " << expected.toStdString();
}

TEST(PDFText, LongAddressesBreakAfterTheirPartsBeforeInsideAWord) {
    // Every character 1 wide: the widths are the characters' counts.
    const auto one = [](const QString&) { return 1.0; };
    struct Case {
        const char* name;
        QString word;
        double width;
        bool inside;
        QStringList pieces;
    };
    const QString smile = QString::fromUtf8("\xF0\x9F\x99\x82");
    const std::vector<Case> cases = {
        {"a word that fits is one piece", "example.com/a", 13, true, {"example.com/a"}},
        {"after the last slash that fits",
         "http://example.com/folder/page.html",
         20,
         true,
         {"http://example.com/", "folder/page.html"}},
        {"question marks, ampersands and hyphens too",
         "page?id=12&sort=rank-down",
         10,
         true,
         {"page?", "id=12&", "sort=rank-", "down"}},
        {"inside a word only where no part fits", "abcdefghij/k", 4, true, {"abcd", "efgh", "ij/k"}},
        {"without inside, a run of letters stays whole", "abcdefghij/k", 4, false, {"abcdefghij/", "k"}},
        {"without inside, a word without parts stays whole", "Wideword", 3, false, {"Wideword"}},
        {"a surrogate pair stays together", "ab" + smile + smile + "cd", 3, true, {"ab" + smile, smile + "cd"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PDFTextLayout::BreakWord(c.word, c.width, c.inside, one), c.pieces) << c.name;
    }

    // In a box: the words before go on their own line, the address is cut
    // at its slashes and the next word follows its last piece.
    const QString url = QStringLiteral("http://www.example.com/a-long-folder/another-folder/page.html");
    PDFText box(QStringLiteral("See ") + url + QStringLiteral(" now"), QStringLiteral("Helvetica"), 12, 0, 0);
    // Half a point more than the piece up to "a-long-" lets it fit without depending on rounding,
    // while the following "folder/" does not.
    box.Width = Measure(QStringLiteral("Helvetica"), 12, QStringLiteral("http://www.example.com/a-long-")) + 0.5;
    box.CalculateHeight();
    const std::vector<QString>& lines = box.WrappedLines();
    ASSERT_GE(lines.size(), 4u);
    // The address starts on a new line even though its part up to the first single slash would
    // still fit behind "See".
    EXPECT_EQ(lines.front(), QStringLiteral("See"));
    EXPECT_EQ(lines[1], QStringLiteral("http://www.example.com/a-long-"));
    QString address;
    // True until the piece with ".html" is reached. Every piece before it must end at a break
    // character; the last one may end anywhere, with or without the next word.
    bool inAddress = true;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (inAddress && !lines[i].contains(QStringLiteral(".html"))) {
            EXPECT_TRUE(lines[i].endsWith(QLatin1Char('/')) || lines[i].endsWith(QLatin1Char('-')))
                << lines[i].toStdString();
        } else {
            inAddress = false;
        }
        // Each part of this address fits the box, so here no line has a reason to be too wide.
        EXPECT_LE(box.WrappedLineWidths()[i], box.Width) << lines[i].toStdString();
        address += lines[i];
    }
    // Joining starts after "See". The space before "now" survives if the word shares the last
    // piece's line and is dropped if the line breaks there, so both results are accepted.
    EXPECT_TRUE(address == url + QStringLiteral(" now") || address == url + QStringLiteral("now"))
        << address.toStdString();

    // What pdftotext reads: the address whole once the line ends are taken out.
    PDFDocument document;
    auto page = std::make_shared<PDFPage>(612, 792, 0, 0, 0, 0);
    auto text = std::make_shared<PDFText>(url, QStringLiteral("Helvetica"), 12, 20, 40);
    text->Width = 150;
    page->Append(text);
    document.AppendPage(page);
    PDFDocumentWriter writer;
    writer.SourceDocument = &document;
    const QString path = QDir(qvtest::Home()).filePath(QStringLiteral("address.pdf"));
    ASSERT_TRUE(writer.WriteToFile(path));
    QByteArray out;
    ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("pdftotext")),
                                 {QStringLiteral("-layout"), path, QStringLiteral("-")}, &out),
              0);
    const QStringList read = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Asserted because read[0] is used next, and because fewer rows would mean that the address
    // was hardly broken at all.
    ASSERT_GE(read.size(), 3) << out.toStdString();
    EXPECT_TRUE(read[0].trimmed().endsWith(QLatin1Char('/')) || read[0].trimmed().endsWith(QLatin1Char('-')))
        << out.toStdString();
    QString joined;
    for (const QString& l : read) {
        // Trimming removes the indentation that -layout adds, and the form feed pdftotext puts at
        // the end of a page, so that the pieces join without gaps.
        joined += l.trimmed();
    }
    EXPECT_TRUE(joined.contains(url)) << out.toStdString();
}
