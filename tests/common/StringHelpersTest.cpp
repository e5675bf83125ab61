/*
 * Checks the text helpers: CSV quoting, searches, number lists, rounding, durations, and the
 * functions that measure, shorten, wrap and split text for a given font. The plain helpers run
 * through tables of inputs and expected answers, and the quoting is also read back by Python's csv
 * module. Pixel sizes differ between systems, so the layout tests measure first with
 * GetStringWidth or StringHeight and derive their limits from the result. They then check that a
 * piece fits and, for shortening and wrapping, that one more character would not.
 */
#include "TestSupport.h"

#include "QtPrinters.h"
#include "common/StringFunctions.h"
#include "common/StringUtils.h"

#include <gtest/gtest.h>

namespace {
// The system decides which font it really supplies for this name, so expected values are relations
// between measurements and not fixed pixel numbers.
const QString kFont = QStringLiteral("Arial");
constexpr int kSize = 12;
const QChar kNul = QChar(0);
} // namespace

TEST(StringUtils, Quoting) {
    // The NUL sits in the middle of the text, so a helper that stops at a terminator would lose
    // the "b".
    const QString nul = QStringLiteral("a") + kNul + QStringLiteral("b");
    struct Case {
        QString in, csv;
    } cases[] = {
        {QStringLiteral("say \"hi\""), QStringLiteral("say \"\"hi\"\"")},
        {QStringLiteral("it's"), QStringLiteral("it's")},
        {nul, nul},
        {QStringLiteral("a,b\\c\r\n"), QStringLiteral("a,b\\c\r\n")},
        {QString(), QString()},
    };
    // Only the double quote is changed, by doubling it. Separators, backslashes and line breaks
    // pass through, because the enclosing quotes protect them, and those are left to the caller.
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtils::CSVify(c.in), c.csv) << c.in.toStdString();
    }
}

// A cell quoted with CSVify reads back unchanged in a standard CSV reader.
TEST(StringUtils, CSVifiedCellsReadBackInPythonsCsvModule) {
    const QString python = qvtest::Python();
    ASSERT_FALSE(python.isEmpty());
    const QStringList cells = {QStringLiteral("He said \"no\""), QStringLiteral("a,b"), QStringLiteral("\"\""),
                               QStringLiteral("back\\slash")};
    for (const QChar separator : {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')}) {
        QStringList quoted;
        for (const QString& c : cells) {
            // CSVify does not add the enclosing quotes, so they are put on here. The cell of two
            // quotes becomes four, and six with the enclosing pair.
            quoted.append(QLatin1Char('"') + StringUtils::CSVify(c) + QLatin1Char('"'));
        }
        const QByteArray line = quoted.join(separator).toUtf8() + "\n";
        // Python prints the cells joined by the character 1, which occurs in none of them, so the
        // cells can be told apart whatever the separator was.
        const QString script = QStringLiteral("import csv, sys\n"
                                              "for row in csv.reader(sys.stdin, delimiter=sys.argv[1]):\n"
                                              "    print('\\x01'.join(row))\n");
        QByteArray out, err;
        ASSERT_EQ(qvtest::RunProgram(python, {QStringLiteral("-c"), script, QString(separator)}, &out, &err, line), 0)
            << err.toStdString();
        // Trimming takes off the line end that print adds. No cell begins or ends with white
        // space, so nothing of the cells is lost.
        EXPECT_EQ(QString::fromUtf8(out.trimmed()).split(QChar(1)), cells);
    }
}

TEST(StringFunctions, FindEitherAndFindAnyCharacter) {
    // The answer is the nearer of the two matches, counted from one, or 0 for none: in "rank >= 5"
    // the ">" at 6 wins over the "=" at 7. Case is ignored, a start of 0 counts as 1, and empty
    // search texts are not found.
    struct Either {
        const char *text, *a, *b;
        int start, expected;
    } either[] = {
        {"rank >= 5", ">", "=", 1, 6}, {"rank = 5", ">", "=", 1, 6}, {"rank > 5", ">", "=", 1, 6},
        {"rank 5", ">", "=", 1, 0},    {"aXbX", "x", "b", 1, 2},     {"aXbX", "x", "b", 3, 3},
        {"aXbX", "x", "b", 4, 4},      {"abab", "ab", "ba", 0, 1},   {"abab", "ba", "ab", 1, 1},
        {"ab", "", "", 1, 0},
    };
    for (const Either& c : either) {
        EXPECT_EQ(StringFunctions::FindEither(QString::fromUtf8(c.text), QString::fromUtf8(c.a), QString::fromUtf8(c.b),
                                              c.start),
                  c.expected)
            << c.text << " " << c.a << " " << c.b << " " << c.start;
    }
    // Positions count from one, but no match gives -1 and not 0 as in FindEither. The answer need
    // not be the leftmost match: in "rank <= 5" the "<" stands at 6, yet 7 is expected, the place
    // of "=", which comes before "<" in the set.
    struct Any {
        const char *text, *set;
        int start, expected;
    } any[] = {
        {"rank <= 5", ">=<!", 1, 7}, {"rank < 5", ">=<!", 1, 6}, {"rank 5", ">=<!", 1, -1},
        {"rank 5", "", 1, -1},       {"aAbB", "b", 1, 3},        {"x=1 y=2", "=", 3, 6},
    };
    for (const Any& c : any) {
        EXPECT_EQ(StringFunctions::FindAnyCharacter(QString::fromUtf8(c.text), QString::fromUtf8(c.set), c.start),
                  c.expected)
            << c.text << " " << c.set;
    }
}

TEST(StringFunctions, Int64Lists) {
    EXPECT_EQ(StringFunctions::JoinInt64({3, 7, 12}, QStringLiteral(",")), QStringLiteral("3,7,12"));
    EXPECT_EQ(StringFunctions::JoinInt64({}, QStringLiteral(",")), QString());
    // The last argument is the index of the first number to join, counted from zero. An index
    // equal to the size gives an empty text.
    EXPECT_EQ(StringFunctions::JoinInt64({3, 7, 12}, QStringLiteral(","), 1), QStringLiteral("7,12"));
    EXPECT_EQ(StringFunctions::JoinInt64({3, 7, 12}, QStringLiteral(","), 3), QString());
    EXPECT_EQ(StringFunctions::JoinInt64({-5, 9223372036854775807LL}, QStringLiteral(", ")),
              QStringLiteral("-5, 9223372036854775807"));

    // The leading count puts that many zeros in front of the numbers. An empty text adds no
    // number, but an empty piece beside a separator counts as 0, so "3,7," gives three numbers. A
    // piece is read as far as its digits go: "5x" is 5 and "abc" is 0.
    struct Case {
        const char* text;
        int leading;
        QList<qint64> expected;
    } cases[] = {
        {"3,7,12", 0, {3, 7, 12}},
        {"", 0, {}},
        {"", 2, {0, 0}},
        {"3,,12", 0, {3, 0, 12}},
        {"3,7,", 0, {3, 7, 0}},
        {"42", 0, {42}},
        {"5x,abc,-8,9223372036854775807", 0, {5, 0, -8, 9223372036854775807LL}},
        {"1,2", 1, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringFunctions::SplitInt64(QString::fromUtf8(c.text), QStringLiteral(","), c.leading), c.expected)
            << c.text;
    }
}

TEST(Math, RoundIntDownAndDurations) {
    // Down means towards minus infinity: -1 becomes -10, where plain integer division would cut it
    // to 0. Multiples of ten stay as they are.
    const std::pair<int, int> rounds[] = {{47, 40}, {40, 40},  {0, 0},    {9, 0},
                                          {10, 10}, {-1, -10}, {-5, -10}, {-10, -10}};
    for (auto [in, out] : rounds) {
        EXPECT_EQ(Math::roundIntDown(in), out) << in;
    }
    // Seconds are rounded before they are split up, so 59.5 carries into "01:00" and 3599.6 into
    // "1:00:00". Hours appear only from one hour on and are not padded, as in 3907 = 1:05:07.
    // Exactly 0 gives "0:00", while 0.3, which rounds to 0, gives "00:00".
    const std::pair<double, const char*> durations[] = {
        {0, "0:00"},       {59, "00:59"},       {61, "01:01"},       {307, "05:07"},        {3600, "1:00:00"},
        {3661, "1:01:01"}, {3907, "1:05:07"},   {43200, "12:00:00"}, {0.3, "00:00"},        {59.5, "01:00"},
        {59.4, "00:59"},   {3599.6, "1:00:00"}, {119.99, "02:00"},   {360000, "100:00:00"},
    };
    for (auto [seconds, text] : durations) {
        EXPECT_EQ(Math::ConvertSecondsToTime(seconds), QString::fromUtf8(text)) << seconds;
    }
}

TEST(StringFunctions, WidthsAndHeightsAreMeasuredWithoutAWindow) {
    const double w1 = StringFunctions::GetStringWidth(QStringLiteral("Rank"), kFont, kSize);
    const double w2 = StringFunctions::GetStringWidth(QStringLiteral("Rank Rank"), kFont, kSize);
    EXPECT_GT(w1, 0);
    EXPECT_GT(w2, w1);
    EXPECT_GT(StringFunctions::GetStringWidth(QStringLiteral("Rank"), kFont, 24), w1);
    EXPECT_EQ(StringFunctions::GetStringWidth(QString(), kFont, kSize), 0);

    // The height of one line serves as the unit for the checks below.
    const int line = StringFunctions::StringHeight(QStringLiteral("x"), 500, kFont, kSize);
    EXPECT_GT(line, 0);
    // A carriage return starts a new line, and each word is far narrower than 500 pixels, so three
    // lines are expected.
    EXPECT_EQ(StringFunctions::StringHeight(QStringLiteral("one\rtwo\rthree"), 500, kFont, kSize), 3 * line);
    const QString words = QStringLiteral("word word word word word word word word word word");
    // The width has room for about three short words, so the ten words must wrap.
    EXPECT_GT(StringFunctions::StringHeight(words, int(w1 * 3), kFont, kSize), line);
}

TEST(StringFunctions, TruncStringTakesTheFirstCandidateNarrowerThanTheWidth) {
    const QString text = QStringLiteral("Search engine ranking report");
    const double full = StringFunctions::GetStringWidth(text, kFont, kSize);
    // Rounded up, the limit is not below the measured width, so the text must come back whole.
    const int fits = int(std::ceil(full));
    for (bool middle : {false, true}) {
        EXPECT_EQ(StringFunctions::TruncString(text, fits, middle, kFont, kSize), text);
        // 60 percent of the full width forces a cut and still leaves room for the dots and some
        // letters.
        const int max = int(full * 0.6);
        const QString cut = StringFunctions::TruncString(text, max, middle, kFont, kSize);
        ASSERT_TRUE(cut.contains(QStringLiteral("..."))) << cut.toStdString();
        EXPECT_LT(StringFunctions::GetStringWidth(cut, kFont, kSize), max);
        const qsizetype kept = cut.size() - 3;
        if (middle) {
            // The middle form keeps the same number of characters on both sides. With an odd
            // number kept, the halves built here would be one character short and the comparison
            // would fail.
            const qsizetype k = kept / 2;
            EXPECT_EQ(cut, text.left(k) + QStringLiteral("...") + text.right(k));
            // One character more on each side would not be narrower.
            const QString longer = text.left(k + 1) + QStringLiteral("...") + text.right(k + 1);
            EXPECT_GE(StringFunctions::GetStringWidth(longer, kFont, kSize), max);
        } else {
            EXPECT_EQ(cut, text.left(kept) + QStringLiteral("..."));
            // One character more must reach the limit, which shows that the cut is the longest
            // that fits and not just a short one.
            const QString longer = text.left(kept + 1) + QStringLiteral("...");
            EXPECT_GE(StringFunctions::GetStringWidth(longer, kFont, kSize), max);
        }
    }
    // The end form drops at least two characters.
    const QString two = QStringLiteral("WWWW");
    const double w = StringFunctions::GetStringWidth(two, kFont, kSize);
    const QString endCut = StringFunctions::TruncString(two, int(std::ceil(w)) - 1, false, kFont, kSize);
    // Four letters less two, plus three dots, make at most five characters, even though the limit
    // is only just below the full width.
    EXPECT_LE(endCut.size(), 5);
    // Not even "..." fits, or a single character too wide: "".
    EXPECT_EQ(StringFunctions::TruncString(text, 2, false, kFont, kSize), QString());
    EXPECT_EQ(StringFunctions::TruncString(QStringLiteral("W"), 1, true, kFont, kSize), QString());
}

TEST(StringFunctions, WrapTextToWidthBreaksLongRuns) {
    const QString fitting = QStringLiteral("short  text");
    // Text that fits keeps its double blank, so wrapping must not tidy up white space.
    EXPECT_EQ(StringFunctions::WrapTextToWidth(fitting, 1000, kFont, kSize, false), fitting);

    const QString address = QStringLiteral("http://www.example.com/a/very/long/address/that/cannot/break.html");
    const int width = 60;
    const QString wrapped = StringFunctions::WrapTextToWidth(address, width, kFont, kSize, false);
    // The address has no blanks of its own, so taking out the inserted ones must give it back. The
    // copy is needed because remove changes the string it is called on.
    EXPECT_EQ(QString(wrapped).remove(QLatin1Char(' ')), address);
    const QStringList runs = wrapped.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_GT(runs.size(), 2);
    for (qsizetype i = 0; i < runs.size(); ++i) {
        EXPECT_LT(StringFunctions::GetStringWidth(runs[i], kFont, kSize), width) << runs[i].toStdString();
        if (i + 1 < runs.size()) {
            // The next character would have reached the width.
            EXPECT_GE(StringFunctions::GetStringWidth(runs[i] + runs[i + 1].left(1), kFont, kSize), width);
        }
    }
    // Bold letters are wider: at least as many runs.
    const QString bold = StringFunctions::WrapTextToWidth(address, width, kFont, kSize, true);
    EXPECT_EQ(QString(bold).remove(QLatin1Char(' ')), address);
    EXPECT_GE(bold.count(QLatin1Char(' ')), wrapped.count(QLatin1Char(' ')));
    // Every character at least as wide as the width: a blank before each.
    EXPECT_EQ(StringFunctions::WrapTextToWidth(QStringLiteral("abc"), 1, kFont, kSize, false),
              QStringLiteral(" a b c"));
}

TEST(StringFunctions, BreakUpTextAtHeightCutsAtParagraphsAndAlwaysEnds) {
    const int line = StringFunctions::StringHeight(QStringLiteral("x"), 400, kFont, kSize);
    // Measures with the same width, font and size as the calls below; otherwise the limits and the
    // pieces could not be compared.
    auto height = [&](const QString& t) { return StringFunctions::StringHeight(t, 400, kFont, kSize); };

    // Fits exactly: one piece, unchanged.
    const QString three = QStringLiteral("one\rtwo\rthree");
    EXPECT_EQ(StringFunctions::BreakUpTextAtHeight(three, 400, height(three), kFont, kSize), QStringList{three});

    // Paragraphs: a piece ends with its carriage return; the rest loses its
    // leading and trailing white space.
    const QString paragraphs = QStringLiteral("p1\rp2\r  p3\rp4\rp5  ");
    // The limit is three lines and one pixel. The first piece holds two paragraphs and its closing
    // carriage return, while the last fits three paragraphs with no return behind them.
    const QStringList pieces = StringFunctions::BreakUpTextAtHeight(paragraphs, 400, 3 * line + 1, kFont, kSize);
    EXPECT_EQ(pieces, (QStringList{QStringLiteral("p1\rp2\r"), QStringLiteral("p3\rp4\rp5")}));

    // A paragraph taller than the height is cut inside; a height below one line
    // gives one character per piece. Both end, without empty pieces.
    QString longParagraph;
    for (int i = 0; i < 40; ++i) {
        longParagraph += QStringLiteral("word%1 ").arg(i);
    }
    longParagraph = longParagraph.trimmed();
    // The first limit has room for two lines. The second is below one line, where no character
    // fits, and the split must still move on by one character each time.
    for (int limit : {2 * line + 1, 1}) {
        const QStringList cut = StringFunctions::BreakUpTextAtHeight(longParagraph, 400, limit, kFont, kSize);
        ASSERT_GT(cut.size(), 1) << limit;
        QString joined;
        for (const QString& piece : cut) {
            // An empty piece would mean that a round used up no text, and such a split might never
            // end.
            EXPECT_FALSE(piece.isEmpty());
            if (limit > line) {
                EXPECT_LT(height(piece), limit) << piece.toStdString();
            } else {
                EXPECT_EQ(piece.size(), 1);
            }
            joined += piece;
        }
        // White space at the cuts is dropped, so the blanks are left out of the comparison. The
        // paragraph is copied before its blanks are removed, because the next limit needs it
        // unchanged.
        EXPECT_EQ(joined.remove(QLatin1Char(' ')), QString{longParagraph}.remove(QLatin1Char(' ')));
    }
}
