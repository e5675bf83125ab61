// Styled text and its RTF form: round trips, hand-written RTF of the subset,
// damaged data, and our RTF read by an independent reader (unrtf).

#include "runtime/StyledText.h"
#include "TestSupport.h"
#include "runtime/RuntimeException.h"

#include <QDir>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The defaults for font, size and colour are those SetText gives plain text. The colour is one
// number with red in the highest of three bytes, so pure red is 0xFF0000, or 16711680.
StyleRun Run(const QString& text, const QString& font = QStringLiteral("Helvetica"), float size = 12, bool bold = false,
             bool italic = false, bool underline = false, uint32_t colour = 0) {
    StyleRun r;
    r.Text = text;
    r.Font = font;
    r.Size = size;
    r.Bold = bold;
    r.Italic = italic;
    r.Underline = underline;
    r.TextColor = colour;
    return r;
}

// Alignment belongs to paragraphs and not to runs, so it is compared in a second loop. The counts
// are asserted before each loop because asking for a run or paragraph past the end throws.
void ExpectSameRuns(const StyledText& a, const StyledText& b, const char* what) {
    ASSERT_EQ(a.StyleRunCount(), b.StyleRunCount()) << what;
    for (int i = 0; i < a.StyleRunCount(); ++i) {
        const StyleRun x = a.GetStyleRun(i), y = b.GetStyleRun(i);
        EXPECT_EQ(x.Text, y.Text) << what << " run " << i;
        EXPECT_TRUE(x.SameStyle(y)) << what << " run " << i << ": " << x.Font.toStdString() << ' ' << x.Size << ' '
                                    << y.Font.toStdString() << ' ' << y.Size;
    }
    ASSERT_EQ(a.ParagraphCount(), b.ParagraphCount()) << what;
    for (int p = 0; p < a.ParagraphCount(); ++p) {
        EXPECT_EQ(a.ParagraphAlignment(p), b.ParagraphAlignment(p)) << what << " paragraph " << p;
    }
}

// Five runs in three paragraphs, with what is hard to carry through RTF: braces, a backslash and a
// tab, which need escapes there, letters outside ASCII, an emoji that takes two UTF-16 units, and
// a size of 10.5. Other tests expect these very counts, strings and styles, so a change here has
// to be followed there.
StyledText Sample() {
    StyledText text;
    text.AppendStyleRun(Run(QStringLiteral("Plain {braces} \\ back\tslash "), QStringLiteral("Helvetica"), 12));
    text.AppendStyleRun(Run(QStringLiteral("bold"), QStringLiteral("Times"), 10.5f, true));
    text.AppendStyleRun(Run(QStringLiteral(" italic café €\n"), QStringLiteral("Times"), 10.5f, false, true));
    // This run is only the line break of an empty paragraph. Its font differs from both
    // neighbours, so losing it or merging it into one of them shows.
    text.AppendStyleRun(Run(QStringLiteral("\n"), QStringLiteral("Courier"), 9));
    text.AppendStyleRun(
        Run(QStringLiteral("Ранг 😀 red underlined"), QStringLiteral("DejaVu Sans"), 20, true, true, true, 0xCC0011));
    // Paragraph 1 gets no alignment, so the default has to survive between two set ones.
    text.SetParagraphAlignment(0, StyledText::kCenter);
    text.SetParagraphAlignment(2, StyledText::kRight);
    return text;
}

} // namespace

TEST(StyledText, RunsComeFromTheDocumentInOrder) {
    StyledText text = Sample();
    ASSERT_EQ(text.StyleRunCount(), 5);
    EXPECT_EQ(text.GetStyleRun(2).Text, QStringLiteral(" italic café €\n"));
    EXPECT_EQ(text.GetStyleRun(3).Text, QStringLiteral("\n")) << "an empty paragraph keeps its own style";
    EXPECT_EQ(text.GetStyleRun(3).Font, QStringLiteral("Courier"));
    EXPECT_EQ(text.GetStyleRun(4).TextColor, 0xCC0011u);
    EXPECT_EQ(text.ParagraphCount(), 3);
    EXPECT_TRUE(text.Text().startsWith(QStringLiteral("Plain {braces}")));
    EXPECT_THROW(text.GetStyleRun(5), OutOfBoundsException);
    EXPECT_THROW(text.GetStyleRun(-1), OutOfBoundsException);
    EXPECT_THROW(text.ParagraphAlignment(3), OutOfBoundsException);

    // Edits through the document show in the runs.
    QTextCursor cursor(&text.Document());
    // A new cursor stands at the start of the document, so the text lands in front of the first
    // run.
    cursor.insertText(QStringLiteral(">> "));
    EXPECT_TRUE(text.Text().startsWith(QStringLiteral(">> Plain"))) << text.Text().toStdString();

    // SetText replaces the content together with its styles: five runs become one in the default
    // style, and the pair \r\n becomes a single \n.
    text.SetText(QStringLiteral("just\r\ntext"));
    ASSERT_EQ(text.StyleRunCount(), 1);
    EXPECT_EQ(text.GetStyleRun(0).Text, QStringLiteral("just\ntext"));
    EXPECT_EQ(text.GetStyleRun(0).Font, QStringLiteral("Helvetica"));
    EXPECT_EQ(text.GetStyleRun(0).Size, 12);

    StyledText copy(Sample());
    ExpectSameRuns(copy, Sample(), "copy");
}

TEST(StyledText, RtfRoundTrips) {
    const StyledText original = Sample();
    const QByteArray rtf = original.RTFData();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there, and the
    // upper limit would no longer catch it.
    for (const char c : rtf) {
        ASSERT_GE(static_cast<unsigned char>(c), 0x0A);
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "RTF is 7-bit text";
    }
    StyledText back;
    ASSERT_TRUE(back.SetRTFData(rtf));
    ExpectSameRuns(back, original, "round trip");
    EXPECT_EQ(back.RTFData(), rtf) << "writing again gives the same RTF";

    // An empty text still has to be written as real RTF, because SetRTFData refuses data of no
    // length.
    StyledText empty;
    StyledText emptyBack;
    ASSERT_TRUE(emptyBack.SetRTFData(empty.RTFData()));
    EXPECT_EQ(emptyBack.Text(), QString());
}

TEST(StyledText, ReadsHandWrittenRtfOfTheSubset) {
    // A case with an empty runs list checks the text only. In a style string the three digits are
    // bold, italic and underline, so "Helvetica 12 011 0" is italic and underlined but not bold,
    // in colour 0.
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
        std::vector<std::pair<QString, QString>> runs; // text and "font size b i u colour"
    };
    // RTF gives sizes in half points, so \fs30 is 15, and text without \fs gets 12. One space
    // after a control word only ends that word: "\plain  plain" has two spaces and yields "
    // plain". In the first case \deff1 makes font 1 the default, and \plain goes back to it.
    const std::vector<Case> cases = {
        {"font table without inner groups, deff and plain",
         "{\\rtf1\\ansi\\deff1{\\fonttbl\\f0\\fswiss Arial;\\f1\\froman Times New Roman;}"
         "Default {\\f0\\fs30 big Arial}\\plain  plain}",
         "Default big Arial plain",
         {{"Default ", "Times New Roman 12 000 0"},
          {"big Arial", "Arial 15 000 0"},
          {" plain", "Times New Roman 12 000 0"}}},
        {"switches off and group ends restore",
         "{\\rtf1{\\fonttbl{\\f0 Helvetica;}}\\b bold\\b0  not {\\i\\ul both}\\ul x\\ulnone y}",
         "bold not bothxy",
         {{"bold", "Helvetica 12 100 0"},
          {" not ", "Helvetica 12 000 0"},
          {"both", "Helvetica 12 011 0"},
          {"x", "Helvetica 12 001 0"},
          {"y", "Helvetica 12 000 0"}}},
        {"colour table with the automatic entry",
         "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\cf2 blue\\cf0 auto\\cf1 red\\cf9 bad}",
         "blueautoredbad",
         {{"blue", " 12 000 255"}, {"auto", " 12 000 0"}, {"red", " 12 000 16711680"}, {"bad", " 12 000 0"}}},
        {"code page and unicode escapes",
         "{\\rtf1\\ansi caf\\'e9 \\u8364?\\uc2\\u1056\\'3f\\'3f\\uc0\\u1072 \\'80\\emdash\\ldblquote}",
         QStringLiteral("café €Ра€—“"),
         {}},
        {"ignored destinations and pictures",
         "{\\rtf1{\\*\\generator Some Writer;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}"
         "visible{\\pict\\pngblip 89504e47}{\\*\\unknown hidden}!}",
         "visible!",
         {}},
        {"paragraphs, line breaks, tabs and escaped symbols",
         "{\\rtf1\\pard\\qc one\\par\\pard\\qr two\\line three\\tab four \\{\\}\\\\\\par\r\n last}",
         "one\ntwo\nthree\tfour {}\\\n last",
         {}},
    };
    for (const Case& c : cases) {
        StyledText text;
        ASSERT_TRUE(text.SetRTFData(c.rtf)) << c.name;
        EXPECT_EQ(text.Text(), c.text) << c.name;
        if (!c.runs.empty()) {
            // The count is asserted first because the loop indexes the expected runs with the same
            // i.
            ASSERT_EQ(text.StyleRunCount(), int(c.runs.size())) << c.name;
            for (int i = 0; i < text.StyleRunCount(); ++i) {
                const StyleRun r = text.GetStyleRun(i);
                const QString style = QStringLiteral("%1 %2 %3%4%5 %6")
                                          .arg(r.Font)
                                          .arg(double(r.Size))
                                          .arg(int(r.Bold))
                                          .arg(int(r.Italic))
                                          .arg(int(r.Underline))
                                          .arg(r.TextColor);
                EXPECT_EQ(r.Text, c.runs[size_t(i)].first) << c.name;
                // Colour numbers count from the entry before the first semicolon, which is empty
                // and stands for the automatic colour, so \cf2 is blue, or 255. An index past the
                // table, like \cf9, falls back to 0.
                EXPECT_EQ(style, c.runs[size_t(i)].second) << c.name << " run " << i;
            }
        }
    }
    // This reads the last case of the table again, so the case with \qc and \qr must stay last.
    StyledText aligned;
    ASSERT_TRUE(aligned.SetRTFData(cases.back().rtf));
    EXPECT_EQ(aligned.ParagraphAlignment(0), StyledText::kCenter);
    EXPECT_EQ(aligned.ParagraphAlignment(1), StyledText::kRight);
}

TEST(StyledText, ControlCharactersAreLeftOutAndWhatIsReadWritesBackTheSame) {
    // Found by fuzzing: "\\'e " read a control character the writer then
    // dropped, so a saved header lost what the window had shown.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"{\\rtf1\\ansi caf\\'e \\u98364?x}", QStringLiteral("caf") + QChar(char16_t(0x803C)) + QStringLiteral("x")},
        {"{\\rtf1 a\\'0eb\\u10?c\\u13?d\x01"
         "e\\'09f}",
         QStringLiteral("abcde\tf")},
        {"{\\rtf1 one\\line two\\u-10179?\\u-8704?}",
         QStringLiteral("one\ntwo") + QChar(char16_t(0xD83D)) + QChar(char16_t(0xDE00))},
    };
    for (const auto& [rtf, text] : cases) {
        StyledText read;
        ASSERT_TRUE(read.SetRTFData(rtf)) << rtf.constData();
        EXPECT_EQ(read.Text(), text) << rtf.constData();
        StyledText again;
        ASSERT_TRUE(again.SetRTFData(read.RTFData())) << rtf.constData();
        // Comparing with the first reading rather than the table shows that the writer keeps
        // whatever the reader let through.
        EXPECT_EQ(again.Text(), read.Text()) << rtf.constData();
    }
}

TEST(StyledText, RefusesWhatIsNotRtfAndKeepsTheText) {
    // The HTML case contains an RTF header, but not at its start. The deep nesting begins with a
    // valid header and is refused only further in, so a reader that emptied the text on seeing the
    // header would lose "kept".
    const std::vector<std::pair<const char*, QByteArray>> bad = {
        {"plain text", "just some text"},
        {"empty", ""},
        {"HTML", "<html><body>{\\rtf1}</body></html>"},
        {"groups nested too deep", "{\\rtf1" + QByteArray(500, '{') + "x" + QByteArray(500, '}') + "}"},
    };
    for (const auto& [name, data] : bad) {
        StyledText text;
        text.SetText(QStringLiteral("kept"));
        EXPECT_FALSE(text.SetRTFData(data)) << name;
        EXPECT_EQ(text.Text(), QStringLiteral("kept")) << name;
    }
    // Damaged but RTF: read as far as it goes, nothing thrown.
    const std::vector<QByteArray> damaged = {
        "{\\rtf1 cut short {\\b", "{\\rtf1 \\'zz\\'4", "{\\rtf1 \\fs99999999999999999999 huge \\u999999999 \\uc-5 x}",
        "{\\rtf1}}}} trailing",   "{\\rtf1 \\",
    };
    for (const QByteArray& data : damaged) {
        StyledText text;
        EXPECT_TRUE(text.SetRTFData(data)) << data.toStdString();
        // A size too large for an int must still end up within these limits, so that no run has a
        // zero, negative or huge font.
        for (const StyleRun& r : text.StyleRuns()) {
            EXPECT_GT(r.Size, 0) << data.toStdString();
            EXPECT_LE(r.Size, 1638) << data.toStdString();
        }
    }
}

TEST(StyledText, UnrtfReadsOurRtf) {
    const QString unrtf = qvtest::RequireTool(QStringLiteral("unrtf"));
    const QString path = QDir(qvtest::Home()).filePath(QStringLiteral("sample.rtf"));
    {
        // The inner block closes the file, which flushes it, before unrtf opens it by path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Sample().RTFData());
    }
    QByteArray out, err;
    ASSERT_EQ(qvtest::RunProgram(unrtf, {QStringLiteral("--html"), path}, &out, &err), 0) << err.toStdString();
    const QString html = QString::fromUtf8(out);
    // The emoji is expected as two numbers, 55357 and 56832, because RTF carries it as its two
    // UTF-16 units and unrtf passes each on. The 20pt shows that another reader halves our size
    // value too.
    for (const char* piece : {"Plain {braces} \\ back", "<b><font color=\"#000000\">bold</font></b>",
                              "<i><font color=\"#000000\"> italic caf&eacute; &euro;", "<u>", "color=\"#cc0011\"",
                              "face=\"Times\"", "face=\"Courier\"", "font-size:20pt", "<center>",
                              "<div align=\"right\">", "&#1056;&#1072;&#1085;&#1075; &#55357;&#56832; red"}) {
        EXPECT_TRUE(html.contains(QString::fromUtf8(piece))) << piece << " in\n" << html.toStdString();
    }
}
