/*
 * Checks the text that PDF output is made of, and the geometry behind it. The first tests cover
 * formatting: numbers, strings, names and hex digits have to come out in PDF syntax whatever the
 * locale. The graphics state tests follow a cache with one level per q/Q pair that writes an
 * operator only when it differs from the one in force. The geometry tests cover row vectors
 * multiplied by 3x3 matrices, and the transform builder that combines position, turning, scaling
 * and size, converting from a y axis that points down to PDF's, which points up.
 */
#include "PdfTestSupport.h"
#include "pdf/PDFGeometry.h"
#include "runtime/RuntimeException.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <limits>

// Numbers are rounded to the given decimals, trailing zeros go, and there is no exponent, which
// PDF does not allow. A value that rounds to zero loses its minus sign: -0.0004 gives 0, while
// -0.0006 gives -0.001. NaN and infinity have no PDF form and are written as 0.
TEST(PDFUtil, FStrWritesPdfNumbers) {
    struct Case {
        double value;
        // A negative count acts like 0, so -2.6 with -1 gives -3. A request for 12 places on a
        // third yields ten.
        int decimals;
        const char* expected;
    } cases[] = {
        {0.5, 3, "0.5"},
        {0, 3, "0"},
        {-0.0, 3, "0"},
        {-0.0004, 3, "0"},
        {-3.25, 3, "-3.25"},
        {12, 3, "12"},
        {2.50, 3, "2.5"},
        {1234.5678, 3, "1234.568"},
        {1234567, 3, "1234567"},
        {1e15, 3, "1000000000000000"},
        {-12, 3, "-12"},
        {1e15 - 0.5, 3, "999999999999999.5"},
        {-1e20, 3, "-100000000000000000000"},
        {-0.0006, 3, "-0.001"},
        {1234.5678, 2, "1234.57"},
        {0.004, 2, "0"},
        {-0.004, 2, "0"},
        {2.6, 0, "3"},
        {-0.4, 0, "0"},
        {-2.6, -1, "-3"},
        {1.0 / 3.0, 12, "0.3333333333"},
        {1e-7, 3, "0"},
        {std::numeric_limits<double>::quiet_NaN(), 3, "0"},
        {std::numeric_limits<double>::infinity(), 3, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PDFUtil::FStr(c.value, c.decimals), QByteArray(c.expected)) << c.value << " / " << c.decimals;
        // The text already in the buffer must survive, since AppendNumber adds to the end.
        QByteArray appended = "x ";
        PDFUtil::AppendNumber(appended, c.value, c.decimals);
        EXPECT_EQ(appended, "x " + QByteArray(c.expected)) << c.value << " / " << c.decimals;
    }
    QByteArray code;
    // Mixes text, a double, characters, an integer and a byte array: a char has to be appended as
    // a character, not as its numeric code.
    PDFUtil::Append(code, "0 ", 1.25, ' ', -3, ' ', QByteArray("re"), '\n');
    EXPECT_EQ(code, QByteArray("0 1.25 -3 re\n"));
}

// The program's locale (and the C library's) must not change a PDF number.
TEST(PDFUtil, FStrIgnoresLocale) {
    // German uses a decimal comma and groups thousands with dots. Both locales are set because Qt
    // and the C library keep separate ones. If the system lacks the named C locale, setlocale
    // changes nothing and just the Qt half is exercised.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(PDFUtil::FStr(1234.5678, 3), QByteArray("1234.568"));
    EXPECT_EQ(PDFUtil::FStr(-0.5, 3), QByteArray("-0.5"));
}

TEST(PDFUtil, EncodeStringForPDFEscapesBytesOfUtf16) {
    // The bytes 254 and 255 mark big-endian UTF-16, two bytes per unit. A backslash (92) goes
    // before a byte equal to a parenthesis or a backslash, as a single byte, not as a UTF-16 unit.
    EXPECT_EQ(PDFUtil::EncodeStringForPDF(QStringLiteral("A(B)")),
              pdftest::ByteValues({254, 255, 0, 65, 0, 92, 40, 0, 66, 0, 92, 41}));
    // This character is no parenthesis, but its two bytes are 0x29 and 0x28, the codes of ) and (.
    // Escaping has to work on bytes after encoding; done on characters it would miss both.
    EXPECT_EQ(PDFUtil::EncodeStringForPDF(QString(QChar(0x2928))), pdftest::ByteValues({254, 255, 92, 41, 92, 40}));
    EXPECT_EQ(PDFUtil::EncodeStringForPDF(QString()), pdftest::ByteValues({254, 255}));
    EXPECT_EQ(PDFUtil::EncodeStringForPDF(QStringLiteral("\\")), pdftest::ByteValues({254, 255, 0, 92, 92}));
    // A character beyond the BMP as a surrogate pair.
    EXPECT_EQ(PDFUtil::EncodeStringForPDF(QString::fromUcs4(U"\U0001F600")),
              pdftest::ByteValues({254, 255, 0xD8, 0x3D, 0xDE, 0x00}));
}

TEST(PDFUtil, HexAndMax) {
    // The second argument is the number of digits: shorter values are padded with zeros and longer
    // ones keep their last digits, so 74565, which is 0x12345, gives 2345. With 0 the digits come
    // out as they are, and 16 yields twelve.
    EXPECT_EQ(PDFUtil::FHex(255, 4), QByteArray("00FF"));
    EXPECT_EQ(PDFUtil::FHex(255, 0), QByteArray("FF"));
    EXPECT_EQ(PDFUtil::FHex(74565, 4), QByteArray("2345"));
    EXPECT_EQ(PDFUtil::FHex(255, 16), QByteArray("0000000000FF"));
    EXPECT_EQ(PDFUtil::HexString(pdftest::ByteValues({0, 171, 255})), QByteArray("00ABFF"));
    EXPECT_EQ(PDFUtil::HexString(QByteArray()), QByteArray());
    EXPECT_EQ(PDFUtil::MaxD({3, 7, 7, 2}), 7);
    EXPECT_EQ(PDFUtil::MaxD({-4}), -4);
    // The order matters with NaN: as the first element it stays the result, later in the list it
    // is passed over, which is how a running maximum behaves when comparisons with NaN are false.
    EXPECT_TRUE(std::isnan(PDFUtil::MaxD({std::nan(""), 1})));
    EXPECT_EQ(PDFUtil::MaxD({1, std::nan(""), 5}), 5);
    // An empty list has no first element to start from, so it is an error and not 0.
    EXPECT_THROW(PDFUtil::MaxD({}), OutOfBoundsException);
}

TEST(PDFUtil, NamesFromFontNamesAreEscaped) {
    // Spaces, control bytes, delimiters, bytes above ASCII and # itself become # and two hex
    // digits. The # must be included, or a reader would take the text after it for an escape.
    // Escaping goes byte by byte, so one accented letter in UTF-8 gives two escapes. The name with
    // a zero byte needs its length of 8 spelled out.
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"Helvetica-Bold", "Helvetica-Bold"},
        {"My Font(1)", "My#20Font#281#29"},
        {"a/b#c%d", "a#2Fb#23c#25d"},
        {"<[{x}]>", "#3C#5B#7Bx#7D#5D#3E"},
        {"caf\xc3\xa9", "caf#C3#A9"},
        {QByteArray("nul\0tab\t", 8), "nul#00tab#09"},
        {"", ""},
    };
    for (const auto& [name, escaped] : cases) {
        EXPECT_EQ(PDFUtil::PDFName(name), escaped) << name.toStdString();
    }
}

TEST(PDFGraphicsState, WritesOnlyChangedCodes) {
    PDFGraphicsState state;
    // The second argument is the key under which the code is remembered. A new code comes back
    // with a space after it, a repeated one comes back empty.
    EXPECT_EQ(state.Process("0 0 0 rg", 2), QByteArray("0 0 0 rg "));
    EXPECT_EQ(state.Process("0 0 0 rg", 2), QByteArray());
    EXPECT_EQ(state.Process("1 0 0 rg", 2), QByteArray("1 0 0 rg "));
    // Another key is independent.
    EXPECT_EQ(state.Process("1 0 0 rg", 1), QByteArray("1 0 0 rg "));

    // Saved and restored levels.
    EXPECT_EQ(state.Push(), QByteArray("q"));
    // The new level starts with the codes of the one below, so the red fill set before the Push is
    // still in force.
    EXPECT_EQ(state.Process("1 0 0 rg", 2), QByteArray());
    EXPECT_EQ(state.Process("0 1 0 rg", 2), QByteArray("0 1 0 rg "));
    EXPECT_EQ(state.Pop(), QByteArray("Q"));
    // Q brought back the red fill in the viewer, so the cache must forget the green one and write
    // it again.
    EXPECT_EQ(state.Process("0 1 0 rg", 2), QByteArray("0 1 0 rg "));

    // Stored as given, written trimmed.
    EXPECT_EQ(state.Process(" 2 w ", 11), QByteArray("2 w "));
    EXPECT_EQ(state.Process("2 w", 11), QByteArray("2 w "));

    // PDF names differ by case: a font named /f1 is not /F1.
    EXPECT_EQ(state.Process("/F1 12 Tf", 6), QByteArray("/F1 12 Tf "));
    EXPECT_EQ(state.Process("/f1 12 Tf", 6), QByteArray("/f1 12 Tf "));

    // This second Pop removes the level the state started with. With none left, both Process and
    // Push throw.
    EXPECT_EQ(state.Pop(), QByteArray("Q"));
    EXPECT_THROW(state.Process("0 g", 2), OutOfBoundsException);
    EXPECT_THROW(state.Push(), OutOfBoundsException);
}

// Codes set, replaced and restored across levels: each level sees its own
// latest codes and, after a Pop, the ones of the level it returns to.
TEST(PDFGraphicsState, KeepsEveryLevelsCodes) {
    PDFGraphicsState state;
    // About 2,000 characters, so that comparing and restoring are also tried on a code far longer
    // than the usual ones.
    const QByteArray longDash = "[ " + QByteArray(2000, '7') + " ] 0 d";
    QByteArray out;
    // This form appends to the buffer instead of returning the text; the repeated stroke colour at
    // the end adds nothing.
    state.Process(out, "1 0 0 rg", PDFGraphicsState::kFillColor);
    state.Process(out, "0 0 1 RG", PDFGraphicsState::kStrokeColor);
    state.Process(out, "0 1 0 rg", PDFGraphicsState::kFillColor);
    state.Process(out, "0 1 1 RG", PDFGraphicsState::kStrokeColor);
    state.Process(out, "0 1 1 RG", PDFGraphicsState::kStrokeColor);
    EXPECT_EQ(out, QByteArray("1 0 0 rg 0 0 1 RG 0 1 0 rg 0 1 1 RG "));

    state.Push();
    EXPECT_EQ(state.Process("1 0 1 RG", PDFGraphicsState::kStrokeColor), QByteArray("1 0 1 RG "));
    EXPECT_EQ(state.Process("0 1 0 rg", PDFGraphicsState::kFillColor), QByteArray());
    EXPECT_EQ(state.Process("1 1 1 rg", PDFGraphicsState::kFillColor), QByteArray("1 1 1 rg "));
    // A second change of the same key within one level: coming back to this level must bring up
    // 0.5 0.5 0.5, not the 1 1 1 it replaced.
    EXPECT_EQ(state.Process("0.5 0.5 0.5 rg", PDFGraphicsState::kFillColor), QByteArray("0.5 0.5 0.5 rg "));
    EXPECT_EQ(state.Process(longDash, PDFGraphicsState::kDashPattern), longDash + ' ');
    state.Push();
    // Inherited from the level below, so nothing is written until the pattern really changes.
    EXPECT_EQ(state.Process(longDash, PDFGraphicsState::kDashPattern), QByteArray());
    EXPECT_EQ(state.Process("[ ] 0 d", PDFGraphicsState::kDashPattern), QByteArray("[ ] 0 d "));
    EXPECT_EQ(state.Process("0 0 0 RG", PDFGraphicsState::kStrokeColor), QByteArray("0 0 0 RG "));
    EXPECT_EQ(state.Process("2 w", 40), QByteArray("2 w "));
    EXPECT_EQ(state.Process("2 w", 40), QByteArray());
    state.Pop();
    EXPECT_EQ(state.Process("0.5 0.5 0.5 rg", PDFGraphicsState::kFillColor), QByteArray());
    EXPECT_EQ(state.Process(longDash, PDFGraphicsState::kDashPattern), QByteArray());
    EXPECT_EQ(state.Process("1 0 1 RG", PDFGraphicsState::kStrokeColor), QByteArray());
    // Key 40 was first set on the level just left, so here it counts as unset and is written
    // again. The same happens once more on the bottom level.
    EXPECT_EQ(state.Process("2 w", 40), QByteArray("2 w "));
    state.Pop();
    EXPECT_EQ(state.Process("0 1 0 rg", PDFGraphicsState::kFillColor), QByteArray());
    // The bottom level still has the colours it held before the first Push, although both were
    // changed above it.
    EXPECT_EQ(state.Process("0 1 1 RG", PDFGraphicsState::kStrokeColor), QByteArray());
    EXPECT_EQ(state.Process("[ ] 0 d", PDFGraphicsState::kDashPattern), QByteArray("[ ] 0 d "));
    EXPECT_EQ(state.Process("2 w", 40), QByteArray("2 w "));
}

TEST(PDFGraphicsState, ColourOperators) {
    struct Case {
        bool fill;
        uint32_t fillColor;
        bool stroke;
        uint32_t strokeColor;
        // 0 writes RGB and 1 writes CMYK; 2 and 5 give no text at all.
        int space;
        const char* expected;
    } cases[] = {
        {true, 0x000000, true, 0xFF0000, 0, "0 0 0 rg 1 0 0 RG "},
        {false, 0x000000, true, 0xFF0000, 0, "1 0 0 RG "},
        {false, 0, false, 0, 0, ""},
        {true, 0x000000, true, 0xFF0000, 2, ""},
        {true, 0xFF8000, false, 0, 1, "0 0.498 1 0 k "},
        {true, 0x000000, true, 0xFFFFFF, 1, "0 0 0 1 k 0 0 0 0 K "},
    };
    for (const Case& c : cases) {
        // A new state for each case, otherwise a colour repeated from the case before would be
        // left out of the output.
        PDFGraphicsState state;
        // Colours are 0xRRGGBB. For 0xFF8000 in CMYK, black is 1 minus the largest part, so 0, and
        // magenta is 1 - 128/255 = 0.498. Pure black gives 0 0 0 1, the case where dividing by 1 -
        // black would be a division by zero.
        EXPECT_EQ(PDFUtil::GetPDFColorCode(c.fill, c.fillColor, c.stroke, c.strokeColor, c.space, state),
                  QByteArray(c.expected));
    }
    // An unknown colour space leaves the state alone.
    PDFGraphicsState state;
    PDFUtil::GetPDFColorCode(true, 0, false, 0, 2, state);
    EXPECT_TRUE(state.CurrentState().empty());
    EXPECT_EQ(PDFUtil::GetColorString(0xFF8000, 0), QByteArray("1 0.502 0"));
    EXPECT_EQ(PDFUtil::GetColorString(0x000000, 0), QByteArray("0 0 0"));
    EXPECT_EQ(PDFUtil::GetColorString(0x000000, 5), QByteArray());
}

TEST(PDFGeometry, MatrixIdentityProductAndCode) {
    EXPECT_TRUE(PDFMatrix().IsIdentity());
    EXPECT_TRUE(PDFMatrix(1, 0, 0, 1, 0, 0).IsIdentity());
    EXPECT_TRUE(PDFMatrix(1, -0.0, 0, 1, -0.0, 0).IsIdentity());
    EXPECT_EQ(PDFMatrix().PDFCode(true), QByteArray());
    EXPECT_EQ(PDFMatrix().PDFCode(false), QByteArray());
    PDFMatrix nan;
    // The six-number constructor does not take this corner element, so the check has to look at
    // the third column as well.
    nan.values[2][2] = std::nan("");
    EXPECT_FALSE(nan.IsIdentity());
    // The identity test is exact, while the text is rounded: this matrix is still written even
    // though its numbers print as those of the identity.
    const PDFMatrix almost(1.0000001, 0, 0, 1, 0, 0);
    EXPECT_FALSE(almost.IsIdentity());
    EXPECT_EQ(almost.PDFCode(false), QByteArray("1 0 0 1 0 0 cm "));
    // The flag picks the operator: true gives Tm for text, false gives cm.
    EXPECT_EQ(PDFMatrix(2, 0, 0, 3, 10.5, -4).PDFCode(true), QByteArray("2 0 0 3 10.5 -4 Tm "));

    // Six different numbers, so that swapped rows and columns would show in the product.
    const PDFMatrix m(1.5, 2, -3, 4, 5, 6);
    for (const PDFMatrix& p : {m * PDFMatrix(), PDFMatrix() * m}) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(p.values[i][j], m.values[i][j]);
            }
        }
    }
    // Left factor first: translate then scale.
    const PDFVector v = PDFVector(1, 2) * (PDFMatrix(1, 0, 0, 1, 10, 20) * PDFMatrix(2, 0, 0, 3, 0, 0));
    EXPECT_EQ(v.X, 22);
    EXPECT_EQ(v.Y, 66);
}

TEST(PDFGeometry, VectorOperations) {
    const PDFVector v(1, 2);
    const PDFVector t = v * PDFMatrix(1, 0, 0, 1, 10, 20);
    EXPECT_TRUE(t.Equals(PDFVector(11, 22)));
    EXPECT_TRUE((v * PDFMatrix(2, 0, 0, 3, 0, 0)).Equals(PDFVector(2, 6)));

    // Compare orders by length, and both vectors are 5 long. A result of 0 therefore does not mean
    // equal, which is what Equals decides by component.
    EXPECT_EQ(PDFVector(3, 4).Compare(PDFVector(4, 3)), 0);
    EXPECT_FALSE(PDFVector(3, 4).Equals(PDFVector(4, 3)));
    EXPECT_EQ(PDFVector(1, 0).Compare(PDFVector(2, 0)), -1);
    EXPECT_EQ(PDFVector(2, 0).Compare(PDFVector(1, 0)), 1);
    // A missing vector sorts below an existing one, and even the zero vector does not equal it.
    EXPECT_EQ(PDFVector(2, 0).Compare(std::nullopt), 1);
    EXPECT_FALSE(PDFVector(0, 0).Equals(std::nullopt));

    const std::optional<PDFVector> none;
    // In arithmetic a missing operand counts as (0, 0): adding and subtracting change nothing,
    // multiplying gives zero and dividing gives infinity instead of an error.
    EXPECT_TRUE((v + none).Equals(v));
    EXPECT_TRUE((v - none).Equals(v));
    EXPECT_TRUE((v * none).Equals(PDFVector(0, 0)));
    const PDFVector inf = v / none;
    EXPECT_TRUE(std::isinf(inf.X) && inf.X > 0 && std::isinf(inf.Y) && inf.Y > 0);
    const PDFVector div = v / PDFVector(0, 2);
    EXPECT_TRUE(std::isinf(div.X) && div.X > 0);
    EXPECT_EQ(div.Y, 1);
    EXPECT_TRUE((2.0 * v).Equals(PDFVector(2, 4)));
    EXPECT_TRUE((v / 2.0).Equals(PDFVector(0.5, 1)));

    PDFVector a(5, 6);
    // Copying from nothing leaves the target as it was.
    a.Copy(std::nullopt);
    EXPECT_TRUE(a.Equals(PDFVector(5, 6)));
    a.Add(PDFVector(1, 1));
    // Add and MultiplyBy change the vector itself, part by part: (5 + 1) * 2 = 12 and (6 + 1) * 3
    // = 21.
    a.MultiplyBy(PDFVector(2, 3));
    EXPECT_TRUE(a.Equals(PDFVector(12, 21)));
    EXPECT_TRUE(PDFVector(3, 4)._InvertedY().Equals(PDFVector(3, -4)));
    EXPECT_EQ(PDFVector(3, 4).Length(), 5);
    // Uses the same number rules as PDF output, so -0.0001 appears as 0 without a sign.
    EXPECT_EQ(PDFVector(-0.0001, 2.25)._ToString(), QByteArray("0 2.25"));
}

TEST(PDFGeometry, TransformCases) {
    using PDFUtil::GetTransformMatrix;
    const std::optional<PDFVector> none;
    // The arguments are position, height of the area, angle in radians, turning point, scale
    // factors, scaling point and size. With nothing given the result is the identity, and so no
    // code is written.
    EXPECT_TRUE(GetTransformMatrix(none, 0, 0, none, none, none, none).IsIdentity());
    EXPECT_EQ(PDFUtil::GetTransformCode(none, 0, 0, none, none, none, none), QByteArray());

    // The area's height moves the origin to its top edge. An object's points have negative y below
    // that edge, so 20 below the top of 800 comes out at 780.
    const PDFMatrix up = GetTransformMatrix(none, 800, 0, none, none, none, none);
    EXPECT_TRUE((PDFVector(10, -20) * up).Equals(PDFVector(10, 780)));
    EXPECT_EQ(PDFUtil::GetTransformCode(none, 800, 0, none, none, none, none), QByteArray("1 0 0 1 0 800 cm "));

    // A quarter turn about the object's own origin.
    const double halfPi = std::acos(0.0) * 2 / 2;
    const PDFMatrix rot = GetTransformMatrix(PDFVector(100, 100), 800, halfPi, PDFVector(100, 100), none, none, none);
    EXPECT_EQ(rot.values[0][0], std::cos(halfPi));
    // The cosine of this angle is about 6e-17 in floating point, and the matrix keeps it
    // unrounded.
    EXPECT_NE(rot.values[0][0], 0);
    EXPECT_EQ(rot.values[0][1], 1);
    EXPECT_EQ(rot.values[1][0], -1);
    // Turning about the object's own origin leaves that origin in place: x is 100 and y is 800 -
    // 100 = 700.
    EXPECT_EQ(rot.values[2][0], 100);
    EXPECT_EQ(rot.values[2][1], 700);

    // Rotation needs both an angle and a point; scaling needs factors other than 1 and a point.
    const PDFMatrix plain = GetTransformMatrix(PDFVector(5, 5), 100, 0, none, none, none, none);
    for (const PDFMatrix& m :
         {GetTransformMatrix(PDFVector(5, 5), 100, 0, PDFVector(1, 1), none, none, none),
          GetTransformMatrix(PDFVector(5, 5), 100, 1, none, none, none, none),
          GetTransformMatrix(PDFVector(5, 5), 100, 0, none, PDFVector(2, 2), none, none),
          GetTransformMatrix(PDFVector(5, 5), 100, 0, none, PDFVector(1, 1), PDFVector(3, 3), none)}) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(m.values[i][j], plain.values[i][j]);
            }
        }
    }

    // Scaling about (50, 50) of an area 100 high.
    const PDFMatrix sc = GetTransformMatrix(PDFVector(0, 0), 100, 0, none, PDFVector(2, 3), PDFVector(50, 50), none);
    // The scaling point lies at (50, 100 - 50) on the page and stays there. The object's origin,
    // at (0, 100), moves away from it: 50 + 2 * -50 = -50 and 50 + 3 * 50 = 200.
    EXPECT_TRUE((PDFVector(50, -50) * sc).Equals(PDFVector(50, 50)));
    EXPECT_TRUE((PDFVector(0, 0) * sc).Equals(PDFVector(-50, 200)));

    // Scaling and turning about one point keeps that point.
    const PDFMatrix both =
        GetTransformMatrix(PDFVector(0, 0), 100, 0.3, PDFVector(40, 40), PDFVector(2, 2), PDFVector(40, 40), none);
    const PDFVector fixed = PDFVector(40, -40) * both;
    // Sine and cosine bring rounding errors, hence a tolerance here where other checks compare
    // exactly.
    EXPECT_NEAR(fixed.X, 40, 1e-9);
    EXPECT_NEAR(fixed.Y, 60, 1e-9);

    // Size alone stretches the unit square to the picture.
    const PDFMatrix sized = GetTransformMatrix(PDFVector(10, 30), 200, 0, none, none, none, PDFVector(40, 20));
    // The lower left corner lands at (10, 200 - 30), and the size of 40 by 20 extends right and up
    // from there to (50, 190).
    EXPECT_TRUE((PDFVector(1, 1) * sized).Equals(PDFVector(50, 190)));

    std::vector<PDFMatrix> list;
    EXPECT_THROW(PDFUtil::AppendRotationCode(1, none, list), NilObjectException);
    EXPECT_THROW(PDFUtil::AppendScalingCode(none, PDFVector(), list), NilObjectException);
    EXPECT_THROW(PDFUtil::AppendScalingCode(PDFVector(2, 2), none, list), NilObjectException);
    // The missing argument is detected before anything is added, so a failed call leaves the list
    // unchanged.
    EXPECT_TRUE(list.empty());
    // An angle of 0 or factors of 1 leave nothing to do, so here the missing point is no error and
    // the result is empty.
    EXPECT_FALSE(PDFUtil::AppendRotationCode(0, none, list).has_value());
    EXPECT_FALSE(PDFUtil::AppendScalingCode(PDFVector(1, 1), none, list).has_value());
}
