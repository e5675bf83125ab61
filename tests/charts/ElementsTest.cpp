// The chart objects drawn into pictures: the base's background, gradient and
// outline, patterned lines, turned and scaled pictures, styled runs, chart
// texts and data nodes.

#include "ChartTestSupport.h"
#include "charts/DotLine.h"
#include "charts/RotateModules.h"
#include "charts/cNode.h"
#include "charts/cStyledText.h"
#include "charts/cText.h"

#include <gtest/gtest.h>

using namespace charttest;

namespace {

// A failed creation is reported by EXPECT, because ASSERT cannot be used in a function that
// returns a value. The caller then still gets the null pointer, and the tests dereference the
// result at once. A new picture starts out white, so the ink checks below count whatever differs
// from white.
PicturePtr BlankPicture(int w = 40, int h = 40) {
    PicturePtr p = Picture::Create(w, h, 32);
    EXPECT_TRUE(p);
    return p;
}

// A plain object that records the pen colour it was drawn with.
class Probe : public cGraphObject {
public:
    using cGraphObject::cGraphObject;
    // Stays 0 until Draw has run, so a test that looks at it should give the object a colour other
    // than black.
    quint32 colourAtDraw = 0;
    bool throwInDraw = false;

protected:
    // Leaves the font, size, underline, pen colour and pen width changed when it returns. goDraw
    // is expected to put back the text settings and the colour but not the pen width, and the
    // outline it draws afterwards uses the width set here.
    void Draw(Graphics& g) override {
        // QColor::rgb() carries the alpha in its top byte. The mask leaves the 24-bit form that
        // goForeColor uses.
        colourAtDraw = g.ForeColor().rgb() & 0xFFFFFF;
        g.SetTextFont(QStringLiteral("Monaco"));
        g.SetTextSize(20);
        g.SetUnderline(true);
        g.SetForeColor(0x123456);
        g.SetPenWidth(3);
        // The throw comes last, so a failing draw ends with the surface settings already changed.
        if (throwInDraw) {
            throw std::runtime_error("broken draw");
        }
    }
};

} // namespace

TEST(GraphObjectTest, HitTestIncludesAllFourEdges) {
    // Both ends of a side count as inside: Left 10 and Width 5 accept x from 10 to 15, six
    // columns, and 16 is the first miss. With Height 0 only row 20 is left, so y = 21 misses.
    cGraphObject o(10, 20, 5, 0);
    struct Case {
        int x, y;
        bool hit;
    };
    for (const Case& c : {Case{10, 20, true}, {15, 20, true}, {16, 20, false}, {9, 20, false}, {12, 21, false}}) {
        EXPECT_EQ(o.IsWithIn(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    // A zero width still leaves one column that can be hit, x = 10, over rows 20 to 24.
    cGraphObject zeroWidth(10, 20, 0, 4);
    EXPECT_TRUE(zeroWidth.IsWithIn(10, 24));
    zeroWidth.Visible = false;
    // The point lies within the bounds, so the miss comes from Visible alone.
    EXPECT_FALSE(zeroWidth.IsWithIn(10, 22));
}

TEST(GraphObjectTest, ConstructorSetsDefaults) {
    cGraphObject o(1, 2, 3, 4);
    EXPECT_EQ(o.Left, 1);
    EXPECT_EQ(o.Top, 2);
    EXPECT_EQ(o.Width, 3);
    EXPECT_EQ(o.Height, 4);
    EXPECT_TRUE(o.Visible);
    EXPECT_EQ(o.goForeColor, 0xFFFFFFu);
    EXPECT_EQ(o.TextFont, QStringLiteral("System"));
    EXPECT_EQ(o.TextSize, 10);
    EXPECT_EQ(o.SteepnessFactor, 300);
    EXPECT_TRUE(o.CanDragHorizontal && o.CanDragVertical && o.IsResizeable);
    EXPECT_FALSE(o.IsDraggable || o.DrawOutline || o.HasBackgroundColor);
}

TEST(GraphObjectTest, DrawPaintsBackgroundContentAndOutlineAndRestoresTheText) {
    PicturePtr pic = BlankPicture();
    Graphics& g = *pic->Graphics();
    g.SetForeColor(0x00FF00);
    g.SetTextFont(QStringLiteral("Arial"));
    // A fractional size shows what the restore does to it: 11.7 comes back as 11, cut off rather
    // than rounded to 12.
    g.SetTextSize(11.7);
    Probe o(5, 5, 10, 8);
    o.HasBackgroundColor = true;
    o.goForeColor = 0xFF0000;
    o.DrawOutline = true;
    o.DrawOutlineColour = 0x0000FF;
    o.goDraw(&g);
    EXPECT_EQ(o.colourAtDraw, 0xFF0000u);
    // This pixel is inside the object and clear of the outline, so it shows the background fill,
    // which Draw did not paint over.
    EXPECT_EQ(Rgb(pic, 9, 7), 0xFF0000u);
    // The outline is drawn with the pen the content left (3 wide).
    EXPECT_EQ(Rgb(pic, 5, 5), 0x0000FFu);
    // The left side of the outline covers columns 5 to 7, three pixels for a pen width of 3. The
    // next check, at column 8 and row 6, is background again: the pen is three wide but the top
    // edge stays one row high.
    EXPECT_EQ(Rgb(pic, 7, 8), 0x0000FFu);
    EXPECT_EQ(Rgb(pic, 8, 6), 0xFF0000u);
    // The colour was changed by the background, by Draw and by the outline, yet the caller's green
    // is back.
    EXPECT_EQ(g.ForeColor().rgb() & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(g.TextFont(), QStringLiteral("Arial"));
    EXPECT_EQ(g.TextSize(), 11.0) << "the size comes back whole";
    EXPECT_FALSE(g.Underline());
    EXPECT_EQ(g.PenWidth(), 3) << "the pen is not restored";

    // With no width nothing reaches the surface, not even the outline that was asked for.
    Probe zero(5, 5, 0, 8);
    zero.DrawOutline = true;
    PicturePtr blank = BlankPicture();
    zero.goDraw(blank->Graphics());
    EXPECT_EQ(InkOf(blank).count, 0);

    Probe invisible(0, 0, 10, 10);
    invisible.Visible = false;
    invisible.HasBackgroundColor = true;
    invisible.goForeColor = 0;
    invisible.goDraw(blank->Graphics());
    // An invisible object must return before it touches the surface. This covers a null surface
    // for an invisible object only, not for a visible one.
    invisible.goDraw(nullptr);
    EXPECT_EQ(InkOf(blank).count, 0);
}

TEST(GraphObjectTest, DebugModeKeepsTheOutlineAndFailuresAreReported) {
    Probe o(2, 2, 6, 6);
    o.DebugMode = true;
    PicturePtr pic = BlankPicture();
    o.goDraw(pic->Graphics());
    // Drawing in debug mode switches DrawOutline on in the object itself. Clearing the mode
    // afterwards does not switch it off again, so the outline stays for later draws.
    o.DebugMode = false;
    EXPECT_TRUE(o.DrawOutline);

    // The reports are shared by the whole program, so they are emptied first. Otherwise a report
    // left by an earlier test would break the exact comparison below.
    ChartErrors::Clear();
    Probe broken(2, 2, 6, 6);
    broken.throwInDraw = true;
    // The exception is caught inside goDraw and turned into a report. If it got out, it would end
    // the test here.
    broken.goDraw(pic->Graphics());
    EXPECT_EQ(ChartErrors::Reports(), QStringList{QStringLiteral("Exception in goDraw")});
}

TEST(GraphObjectTest, GradientShadesRowsFromTheTopOfTheSurface) {
    PicturePtr pic = BlankPicture(30, 30);
    // Top is 50 on a surface 30 rows high, so a gradient that honoured the object's position would
    // leave no mark at all.
    cGraphObject o(10, 50, 5, 10);
    o.HasBackgroundColor = true;
    o.HasGradient = true;
    o.goForeColor = 0x000000;
    o.GradientEndColor = 0xC8640A; // 200, 100, 10
    o.goDraw(pic->Graphics());
    // Rows 0..10 across the whole surface, whatever Top and Left say.
    for (int row = 0; row <= 10; ++row) {
        // Each channel goes from 0 to its end value in whole-number steps, with the division done
        // last. Row 7 gives 200 * 7 / 10 = 140, 100 * 7 / 10 = 70 and 7. Blue ends at 10 over a
        // height of 10, so it equals the row number.
        const quint32 expected = (quint32(200 * row / 10) << 16) | (quint32(100 * row / 10) << 8) | quint32(row);
        EXPECT_EQ(Rgb(pic, 0, row), expected) << row;
        EXPECT_EQ(Rgb(pic, 29, row), expected) << row;
    }
    // A height of 10 shades eleven rows, 0 to 10, and the next one is untouched.
    EXPECT_EQ(Rgb(pic, 0, 11), 0xFFFFFFu);

    PicturePtr none = BlankPicture(10, 10);
    cGraphObject negative(0, 0, 5, 5);
    negative.HasBackgroundColor = true;
    negative.HasGradient = true;
    // Height 5 with an addition of -7 gives -2, so there is no row to shade and nothing to divide
    // by that could go wrong in the picture.
    negative.GradientHeightAddition = -7;
    negative.goDraw(none->Graphics());
    EXPECT_EQ(InkOf(none).count, 0);

    PicturePtr flat = BlankPicture(10, 10);
    cGraphObject noBackground(0, 0, 5, 5);
    // HasGradient has no effect by itself; it needs HasBackgroundColor as well. The start colour
    // is black so that any shading would show up as ink.
    noBackground.HasGradient = true;
    noBackground.goForeColor = 0;
    noBackground.goDraw(flat->Graphics());
    EXPECT_EQ(InkOf(flat).count, 0);
}

TEST(GraphObjectTest, QuarterTurnOfThePictureBase) {
    PicturePtr p = BlankPicture(3, 2);
    p->Graphics()->SetPixel(2, 0, QColor(255, 0, 0));
    PicturePtr r = cGraphObject::RotatePicture(p);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Width(), 2);
    EXPECT_EQ(r->Height(), 3);
    // The top-right pixel moves to the top-left, so this turn is anticlockwise.
    // RotateModules::RotatePicture turns clockwise for 90, which makes the two functions opposite
    // for a quarter turn.
    EXPECT_EQ(Rgb(r, 0, 0), 0xFF0000u);
    EXPECT_FALSE(cGraphObject::RotatePicture(nullptr));
}

TEST(DotLineTest, PatternRunsAndRemainingSteps) {
    // The result is a flat list of pairs, the first and last position of each run of ones, counted
    // from 1. "1011" has a run of one at position 1 and a run from 3 to 4, which gives 1, 1, 3, 4.
    // A text without a one gives an empty list.
    EXPECT_EQ(DotLine::SetPattern(QStringLiteral("1100")), (QVector<int>{1, 2}));
    EXPECT_EQ(DotLine::SetPattern(QStringLiteral("1011")), (QVector<int>{1, 1, 3, 4}));
    EXPECT_EQ(DotLine::SetPattern(QStringLiteral("0110")), (QVector<int>{2, 3}));
    EXPECT_TRUE(DotLine::SetPattern(QStringLiteral("0a0")).isEmpty());

    struct Case {
        const char* pattern;
        int x1, y1, x2, y2;
        std::vector<int> xs; // drawn columns of row y1
    };
    // The pattern is applied to steps away from the start, and step 1 is the pixel after it. From
    // 10 to 20 "1100" draws steps 1, 2, 5, 6, 9 and 10, which are columns 11, 12, 15, 16, 19 and
    // 20; the last two steps are a pattern cut short. Drawn from 20 to 10 the same steps count
    // down from 19, so the columns differ. A line of no length and a pattern without ones draw
    // nothing.
    const Case cases[] = {
        {"1100", 10, 20, 20, 20, {11, 12, 15, 16, 19, 20}},
        {"1100", 0, 20, 3, 20, {1, 2}},
        {"1", 10, 20, 15, 20, {11, 12, 13, 14, 15}},
        {"1100", 20, 20, 10, 20, {10, 11, 14, 15, 18, 19}},
        {"0000", 10, 20, 30, 20, {}},
        {"xyz", 10, 20, 30, 20, {}},
        {"", 10, 20, 30, 20, {}},
        {"1100", 10, 20, 10, 20, {}},
    };
    for (const Case& c : cases) {
        PicturePtr pic = BlankPicture(40, 40);
        Graphics& g = *pic->Graphics();
        g.SetForeColor(0x000000);
        DotLine::DotLine(&g, c.x1, c.y1, c.x2, c.y2, QString::fromLatin1(c.pattern));
        EXPECT_EQ(ColumnsOf(pic, c.y1, 0x000000), c.xs) << c.pattern << " " << c.x1 << "->" << c.x2;
        // The column list looks at one row only. The total count shows that no other row was
        // marked.
        EXPECT_EQ(InkOf(pic).count, int(c.xs.size())) << c.pattern;
    }
}

TEST(DotLineTest, VerticalLinesStayOnTheirColumn) {
    PicturePtr up = BlankPicture(10, 400);
    up->Graphics()->SetForeColor(0x000000);
    // The 390 steps run up from y = 389 to y = 0, and "10" draws the odd ones, which makes 195
    // pixels.
    DotLine::DotLine(up->Graphics(), 5, 390, 5, 0, QStringLiteral("10"));
    const Ink ink = InkOf(up);
    EXPECT_EQ(ink.box.left(), 5);
    EXPECT_EQ(ink.box.right(), 5);
    EXPECT_EQ(ink.box.bottom(), 389) << "the start point is never drawn";
    EXPECT_EQ(ink.count, 195);

    PicturePtr down = BlankPicture(10, 40);
    down->Graphics()->SetForeColor(0x000000);
    DotLine::DotLine(down->Graphics(), 5, 10, 5, 14, QStringLiteral("1"));
    // Four steps down from y = 10 cover rows 11 to 14: the end point is drawn, the start point is
    // not.
    EXPECT_EQ(InkOf(down).box, QRect(5, 11, 1, 4));
}

TEST(DotLineTest, EachCallStartsThePatternAfresh) {
    PicturePtr whole = BlankPicture(40, 10);
    PicturePtr halves = BlankPicture(40, 10);
    whole->Graphics()->SetForeColor(0);
    halves->Graphics()->SetForeColor(0);
    DotLine::DotLine(whole->Graphics(), 0, 5, 6, 5, QStringLiteral("110"));
    DotLine::DotLine(whole->Graphics(), 6, 5, 12, 5, QStringLiteral("110"));
    DotLine::DotLine(halves->Graphics(), 0, 5, 6, 5, QStringLiteral("110"));
    DotLine::DotLine(halves->Graphics(), 6, 5, 12, 5, QStringLiteral("110"));
    // Six steps of "110" draw steps 1, 2, 4 and 5. Counted from 0 that gives 1, 2, 4, 5, and
    // counted from 6 it gives 7, 8, 10, 11.
    EXPECT_EQ(ColumnsOf(whole, 5, 0), (std::vector<int>{1, 2, 4, 5, 7, 8, 10, 11}));
    EXPECT_EQ(ColumnsOf(halves, 5, 0), ColumnsOf(whole, 5, 0));

    ChartErrors::Clear();
    // A null surface is reported and the call returns normally, so callers see no exception.
    DotLine::DotLine(nullptr, 0, 0, 5, 5, QStringLiteral("1"));
    EXPECT_EQ(ChartErrors::Reports(), QStringList{QStringLiteral("An exception has occurred in DotLine")});
}

TEST(RotateModulesTest, QuarterAndHalfTurnsKeepEveryPixel) {
    // A 7 x 3 picture with a distinct colour in every pixel.
    PicturePtr p = BlankPicture(7, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            // The factors keep the channels below 255, at most 6 * 30 = 180 and 2 * 80 = 160, so
            // no two pixels share a colour and a misplaced one is noticed.
            p->Graphics()->SetPixel(x, y, QColor(x * 30, y * 80, 7));
        }
    }
    // Angle 0 hands back the same picture object, not a copy, so drawing into the result would
    // change the source.
    EXPECT_EQ(RotateModules::RotatePicture(p, 0), p);
    PicturePtr q90 = RotateModules::RotatePicture(p, 90);
    ASSERT_TRUE(q90);
    EXPECT_EQ(q90->Width(), 3);
    EXPECT_EQ(q90->Height(), 7);
    EXPECT_EQ(Rgb(q90, 2, 0), Rgb(p, 0, 0)) << "clockwise: the top-left goes to the top-right";
    // 90 and 270 add up to a full turn, so the whole image must come back unchanged. The next
    // check does the same with -90, which shows that negative angles are accepted.
    PicturePtr back = RotateModules::RotatePicture(q90, 270);
    EXPECT_EQ(back->Image(), p->Image());
    EXPECT_EQ(RotateModules::RotatePicture(RotateModules::RotatePicture(p, -90), 90)->Image(), p->Image());

    PicturePtr half = RotateModules::RotatePicture(p, 180);
    ASSERT_EQ(half->Width(), 7);
    ASSERT_EQ(half->Height(), 3);
    // A half turn sends (x, y) to (6 - x, 2 - y) here, so the first pixel ends up last.
    EXPECT_EQ(Rgb(half, 6, 2), Rgb(p, 0, 0));
    EXPECT_EQ(RotateModules::RotatePicture(half, 180)->Image(), p->Image());
    EXPECT_EQ(half->Transparent(), 1);

    PicturePtr turned = RotateModules::RotatePicture(p, 45);
    ASSERT_TRUE(turned);
    EXPECT_GT(InkOf(turned).count, 0) << "other angles turn the picture, they do not blank it";
    EXPECT_FALSE(RotateModules::RotatePicture(nullptr, 90));
}

TEST(RotateModulesTest, ScalingByNearestNeighbour) {
    PicturePtr p = BlankPicture(10, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 10; ++x) {
            p->Graphics()->SetPixel(x, y, QColor(x * 20, y * 50, 0));
        }
    }
    PicturePtr half = RotateModules::ScalePicture(p, 0.5);
    ASSERT_EQ(half->Width(), 5);
    ASSERT_EQ(half->Height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            // At half size each target pixel copies the source pixel at twice its position, with
            // no blending of neighbours.
            EXPECT_EQ(Rgb(half, x, y), Rgb(p, 2 * x, 2 * y));
        }
    }
    PicturePtr twice = RotateModules::ScalePicture(p, 2);
    ASSERT_EQ(twice->Width(), 20);
    // The source position is rounded down: column 7 / 2 gives 3 and row 5 / 2 gives 2.
    EXPECT_EQ(Rgb(twice, 7, 5), Rgb(p, 3, 2));
    // 10 * 0.01 and 4 * 0.01 are both below one pixel, and the source object itself is returned in
    // that case.
    EXPECT_EQ(RotateModules::ScalePicture(p, 0.01), p) << "a size below one pixel cannot be made";
    EXPECT_FALSE(RotateModules::ScalePicture(nullptr, 2));
}

TEST(RotateModulesTest, TextPictures) {
    PicturePtr measure = BlankPicture(1, 1);
    Graphics& g = *measure->Graphics();
    g.SetTextFont(QStringLiteral("Arial"));
    g.SetTextSize(12);
    g.SetForeColor(0x000000);
    // The line height is taken from the same surface settings that the functions below are given,
    // so the expected sizes follow whatever font the machine supplies.
    const int h = g.TextHeight();
    PicturePtr plain = RotateModules::ReturnPictFromScientificNotation(QStringLiteral("1.5"), QString(), &g);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Height(), h);
    EXPECT_EQ(plain->Width(), Charts::toPixel(g.StringWidth(QStringLiteral("1.5"))));
    PicturePtr sci = RotateModules::ReturnPictFromScientificNotation(QStringLiteral("1.5"), QStringLiteral("3"), &g);
    ASSERT_TRUE(sci);
    EXPECT_EQ(sci->Height(), 2 * h);
    // The exponent takes up as much width as if it followed the 10 on the same line at the same
    // size, so the string measured is "1.5 x 10" with a 3 after it.
    EXPECT_EQ(sci->Width(), Charts::toPixel(g.StringWidth(QStringLiteral("1.5 x 103"))));
    const int exponentX = Charts::toPixel(g.StringWidth(QStringLiteral("1.5 x 10")));
    // The picture is two lines high. The area checked is the upper line to the right of the 10,
    // where the raised exponent has to be.
    EXPECT_GT(InkOf(sci, 0xFFFFFF, QRect(exponentX, 0, sci->Width() - exponentX, h)).count, 0);
    // Without a number there is nothing to draw, and the result is null rather than an empty
    // picture.
    EXPECT_FALSE(RotateModules::ReturnPictFromScientificNotation(QString(), QString(), &g));

    for (int angle : {270, 90, 45, 0}) {
        PicturePtr t = RotateModules::RotateString(QStringLiteral("Rank over time"), 1, angle, 0x000000,
                                                   QStringLiteral("Arial"), 12, &g, true, 0xFFFFFF);
        ASSERT_TRUE(t) << angle;
        EXPECT_GT(InkOf(t).count, 20) << "the text shows at " << angle;
        EXPECT_EQ(t->Transparent(), 1);
        // Only the quarter turns simply swap the two sides: the line height becomes the width and
        // the text length becomes the height.
        if (angle == 270 || angle == 90) {
            EXPECT_EQ(t->Width(), h);
            EXPECT_EQ(t->Height(), Charts::toPixel(g.StringWidth(QStringLiteral("Rank over time"))));
        }
    }
    // A long label has far more vertical runs of ink than a fixed table of
    // runs would hold; it still turns.
    const QString longText = QStringLiteral("Keyword rank history ").repeated(8);
    PicturePtr longTurn =
        RotateModules::RotateString(longText, 1, 270, 0x000000, QStringLiteral("Arial"), 12, &g, true, 0xFFFFFF);
    ASSERT_TRUE(longTurn);
    // Turned by 270 the text runs along the height. Its 168 characters must leave ink over more
    // than 500 rows, so a label cut off partway would fail.
    EXPECT_GT(InkOf(longTurn).box.height(), 500);
}

TEST(StyledTextTest, RunsContinueTheStyleBeforeThem) {
    cStyledText s;
    EXPECT_EQ(s.NumberOfStyles(), 0);
    // With no runs yet this returns a new run holding the defaults. It is not added to the list,
    // as the positions checked below show.
    cStyleRunPtr d = s.CopyPrevStyle();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->TextSize, 12);
    EXPECT_EQ(d->SuperscriptTextSize, 10);
    EXPECT_EQ(d->SubScriptOffset, 7);
    EXPECT_EQ(d->SuperScriptOffset, 7);
    EXPECT_EQ(d->SubscriptTextFont, QStringLiteral("System"));

    s.AddSuperString(QStringLiteral("2"));
    s.AddString(QStringLiteral("x"));
    // Runs are counted from 1, so the raised "2" is at 1 and "x" is at 2. Each new run starts as a
    // copy of the one before it, which is why the raised flag carries over.
    EXPECT_TRUE(s.StyleArray[2]->Superscript) << "text after a raised run is raised too";
    s.AddSubString(QStringLiteral("3"));
    // AddSubString sets its own flag and leaves the inherited one, so a run can be both raised and
    // lowered.
    EXPECT_TRUE(s.StyleArray[3]->Superscript && s.StyleArray[3]->Subscript);
    // In this form the font comes first and the text second. The font is then inherited by the
    // plain run that follows.
    s.AddSuperString(QStringLiteral("Monaco"), QStringLiteral("4"));
    EXPECT_EQ(s.StyleArray[4]->SuperscriptTextFont, QStringLiteral("Monaco"));
    s.AddString(QStringLiteral("5"));
    EXPECT_EQ(s.StyleArray[5]->SuperscriptTextFont, QStringLiteral("Monaco"));
    EXPECT_EQ(s.NumberOfStyles(), 5);
    s.ClearTextStyle();
    EXPECT_EQ(s.NumberOfStyles(), 0);
    s.AddString(QStringLiteral("a"));
    // Clearing removes the run to copy from, so the next one starts from the defaults again.
    EXPECT_FALSE(s.StyleArray[1]->Superscript);

    ChartErrors::Clear();
    // A null run is accepted and counted. From then on there is no style to copy: CopyPrevStyle
    // reports and returns null, and AddString throws without adding, so the count stays at 2 ("a"
    // and the null run).
    s.AddStyle(nullptr);
    EXPECT_FALSE(s.CopyPrevStyle());
    EXPECT_THROW(s.AddString(QStringLiteral("b")), NilObjectException);
    EXPECT_EQ(s.NumberOfStyles(), 2);
    EXPECT_FALSE(s.ReturnStyleTextPicture(1000, 1000, 32, 0));
    EXPECT_TRUE(ChartErrors::Reports().contains(QStringLiteral("Error.  Exception in CopyPrevStyle")));
    EXPECT_TRUE(ChartErrors::Reports().contains(QStringLiteral("Error.  Exception in ReturnStyleTextPicture")));
}

TEST(StyledTextTest, ComposedPictureSizes) {
    PicturePtr measure = BlankPicture(1, 1);
    Graphics& g = *measure->Graphics();
    g.SetTextFont(QStringLiteral("System"));
    g.SetTextSize(12);
    const int h = g.TextHeight();
    const int a = g.TextAscent();

    cStyledText empty;
    PicturePtr none = empty.ReturnStyleTextPicture(1000, 1000, 32, 270);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Width(), h);
    // Before the turn an empty text is a blank band one column wide and one line high, the same
    // blank column that starts a text with runs.
    EXPECT_EQ(none->Height(), 1);
    EXPECT_EQ(InkOf(none).count, 0);

    cStyledText text;
    text.AddString(QStringLiteral("H"));
    text.AddString(QStringLiteral("2"));
    const int w1 = Charts::toPixel(1 + g.StringWidth(QStringLiteral("H")));
    // The running width is converted to whole pixels after each run, and the next run is added to
    // that result. Adding the widths first and converting once could differ by a pixel.
    const int w2 = Charts::toPixel(w1 + g.StringWidth(QStringLiteral("2")));
    PicturePtr flat = text.ReturnStyleTextPicture(1000, 1000, 32, 0);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->Width(), w2) << "one blank column, then each run's width";
    EXPECT_EQ(flat->Height(), h);
    PicturePtr up = text.ReturnStyleTextPicture(1000, 1000, 32, 270);
    EXPECT_EQ(up->Width(), h);
    EXPECT_EQ(up->Height(), w2);
    EXPECT_EQ(RotateModules::RotatePicture(flat, 270)->Image(), up->Image()) << "270 turns the band as it reads";
    EXPECT_EQ(InkOf(flat, 0xFFFFFF, QRect(0, 0, 1, h)).count, 0);

    // A raised run lifts the band above the base ascent.
    cStyledText raised;
    raised.AddString(QStringLiteral("x"));
    raised.AddSuperString(QStringLiteral("2"));
    PicturePtr r = raised.ReturnStyleTextPicture(1000, 1000, 32, 0);
    // 10 is the default size of raised text. The values h and a were measured at size 12 and have
    // to be read before this change.
    g.SetTextSize(10);
    const int raisedAscent = 7 + g.TextAscent();
    // The part above the baseline is the larger of the plain ascent and the raised one, which is
    // the offset of 7 plus the ascent at size 10. The part below the baseline, h - a, is that of
    // the plain text.
    EXPECT_EQ(r->Height(), std::max(a, raisedAscent) + (h - a));

    // A run the caller keeps and changes shows the change in the next picture.
    cStyledText shared;
    cStyleRunPtr run = shared.CopyPrevStyle();
    run->Text = QStringLiteral("i");
    // The list keeps the pointer it is given, so the caller and the text share one run. The width
    // of the first picture has to be read before the run is changed.
    shared.AddStyle(run);
    const int narrow = shared.ReturnStyleTextPicture(1000, 1000, 32, 0)->Width();
    run->Text = QStringLiteral("WWW");
    EXPECT_GT(shared.ReturnStyleTextPicture(1000, 1000, 32, 0)->Width(), narrow);
}

TEST(ChartTextTest, MeasuresAndTurnsItsText) {
    PicturePtr measure = BlankPicture(1, 1);
    Graphics& g = *measure->Graphics();
    g.SetTextFont(QStringLiteral("Arial"));
    // A size other than the text's own 9 is set, so that a missing restore after measuring would
    // be seen.
    g.SetTextSize(17);
    cText t;
    EXPECT_EQ(t.TextSize, 9);
    EXPECT_TRUE(t.StyledText);
    // Without a surface the text cannot be measured, and the call leaves the old text in place.
    t.ChangeText(QStringLiteral("unchanged"), nullptr);
    EXPECT_TRUE(t.Text.isEmpty());

    t.ChangeText(QString(), &g);
    // An empty text has no width but keeps the height of a line.
    EXPECT_EQ(t.Width, 0);
    EXPECT_GT(t.Height, 0);
    EXPECT_EQ(g.TextFont(), QStringLiteral("Arial"));
    EXPECT_EQ(g.TextSize(), 17) << "the measuring context is restored";

    PicturePtr scratch = BlankPicture(1, 1);
    Graphics& m = *scratch->Graphics();
    m.SetTextFont(QStringLiteral("System"));
    m.SetTextSize(9);
    const int textHeight = m.TextHeight();
    const int textWidth = Charts::toPixel(m.StringWidth(QStringLiteral("Rank")));
    // The angle has to be set before ChangeText, which builds the turned picture. The width and
    // height it stores are those of the turned text, so they are swapped here.
    t.TextAngle = 270;
    t.ChangeText(QStringLiteral("Rank"), &g);
    ASSERT_TRUE(t.TextPict);
    EXPECT_EQ(t.Width, textHeight);
    EXPECT_EQ(t.Height, textWidth);

    t.TextAngle = 90;
    // Setting TextAngle does not by itself rebuild the picture. RefreshText does that for the text
    // already stored.
    t.RefreshText(&g);
    ASSERT_TRUE(t.TextPict);
    EXPECT_GT(InkOf(t.TextPict).count, 0) << "a 90 degree label is readable";

    t.StyledText->AddString(QStringLiteral("x"));
    t.StyledText->AddSuperString(QStringLiteral("2"));
    t.RenderStyledText();
    ASSERT_TRUE(t.TextPict);
    EXPECT_EQ(t.Height, t.TextPict->Height());
    // Plain text replaces styled text, so the runs added above are dropped.
    t.ChangeText(QStringLiteral("plain"), &g);
    EXPECT_EQ(t.StyledText->NumberOfStyles(), 0);
}

TEST(ChartTextTest, TextLeftUnmeasuredIsMeasuredAndTurnedWhenFirstDrawn) {
    for (int angle : {0, 270, 90}) {
        cText measured;
        cText deferred;
        for (cText* t : {&measured, &deferred}) {
            t->TextAngle = angle;
            t->Move(12, 8);
        }
        PicturePtr scratch = BlankPicture(1, 1);
        measured.ChangeText(QStringLiteral("Rank"), scratch->Graphics());
        deferred.StyledText->AddString(QStringLiteral("old"));
        // Stores the text without a surface to measure it on. The width is 0 and there is no
        // picture until the first goDraw, and old styled runs are dropped at once rather than at
        // that draw.
        deferred.SetTextUnmeasured(QStringLiteral("Rank"));
        EXPECT_FALSE(deferred.IsMeasured());
        EXPECT_FALSE(deferred.TextPict);
        EXPECT_EQ(deferred.Width, 0);
        EXPECT_EQ(deferred.StyledText->NumberOfStyles(), 0);

        PicturePtr a = BlankPicture(120, 120);
        PicturePtr b = BlankPicture(120, 120);
        measured.goDraw(a->Graphics());
        deferred.goDraw(b->Graphics());
        EXPECT_TRUE(deferred.IsMeasured()) << angle;
        EXPECT_EQ(deferred.Width, measured.Width) << angle;
        EXPECT_EQ(deferred.Height, measured.Height) << angle;
        // A picture is made only for turned text. At angle 0 the text is drawn straight onto the
        // surface.
        EXPECT_EQ(bool(deferred.TextPict), angle != 0);
        EXPECT_GT(InkOf(b).count, 0) << angle;
        EXPECT_EQ(a->Image(), b->Image()) << "drawn as a measured text is, angle " << angle;
    }
    cText t;
    t.SetTextUnmeasured(QStringLiteral("later"));
    PicturePtr scratch = BlankPicture(1, 1);
    // Measuring a new text replaces the one still waiting, so a later draw must not bring "later"
    // back.
    t.ChangeText(QStringLiteral("now"), scratch->Graphics());
    EXPECT_TRUE(t.IsMeasured());
    EXPECT_EQ(t.Text, QStringLiteral("now"));
}

TEST(ChartTextTest, PlainTextDrawsAtItsBaselineAndRaisesTextDraw) {
    class Recorder : public cText {
    public:
        int raised = 0;

    protected:
        // The override only counts its calls. The count thus shows when goDraw raises it, and any
        // ink found comes from the text itself.
        void TextDraw(Graphics&) override { ++raised; }
    };
    Recorder t;
    t.Move(10, 10);
    PicturePtr pic = BlankPicture(120, 60);
    t.goDraw(pic->Graphics());
    EXPECT_EQ(t.raised, 1) << "an empty text still raises TextDraw";
    EXPECT_EQ(InkOf(pic).count, 0);
    // Text is set directly, without ChangeText, and goDraw still has to show it.
    t.Text = QStringLiteral("Title");
    t.goDraw(pic->Graphics());
    EXPECT_EQ(t.raised, 2);
    const Ink ink = InkOf(pic);
    EXPECT_GT(ink.count, 0);
    // Glyphs seldom start exactly at the drawing position, so two pixels either side of Left = 10
    // are allowed.
    EXPECT_GE(ink.box.left(), 8);
    EXPECT_LE(ink.box.left(), 12);
    t.TextPict = BlankPicture(5, 5);
    t.goDraw(pic->Graphics());
    EXPECT_EQ(t.raised, 2) << "a pictured text does not raise TextDraw";
}

TEST(NodeTest, DrawsItsShapeAroundItsCentre) {
    struct Case {
        const char* shape;
        bool transparent;
        int width, height;
        QRect ink;
    };
    // Left and Top are the centre. A size of 2 starts at 10 - 1 = 9. A size of 5 starts at 10 -
    // 2.5 = 7.5, which becomes 7, and covers columns 7 to 11. Shape names match in upper or lower
    // case, and a bar or an unnamed shape leaves no ink, which gives the empty rectangle.
    const Case cases[] = {
        {"Circle", false, 2, 2, QRect(9, 19, 2, 2)},
        {"SQUARE", false, 5, 5, QRect(7, 17, 5, 5)},
        {"square", true, 5, 5, QRect(7, 17, 5, 5)},
        {"Bar", false, 5, 5, QRect()},
        {"", false, 5, 5, QRect()},
    };
    for (const Case& c : cases) {
        cNode node(QString(), 0, 0, c.width, c.height, QString::fromLatin1(c.shape), nullptr, 0x000000, nullptr,
                   c.transparent);
        node.Move(10, 20);
        PicturePtr pic = BlankPicture();
        node.goDraw(pic->Graphics());
        EXPECT_EQ(InkOf(pic).box, c.ink) << c.shape;
        if (c.transparent) {
            EXPECT_EQ(Rgb(pic, 10, 20), 0xFFFFFFu) << "outlined, not filled";
        }
    }
    // The two constructor values are data and do not place the node on the surface; Move does.
    // With no shape given it draws the same 2 x 2 mark as the first case above.
    cNode point(3.5, 4.5);
    point.Move(10, 20);
    PicturePtr pic = BlankPicture();
    point.goDraw(pic->Graphics());
    EXPECT_EQ(InkOf(pic).box, QRect(9, 19, 2, 2));

    cNode ring(QString(), 0, 0, 8, 4, QStringLiteral("circle"), nullptr, 0xFF0000, nullptr, false);
    ring.Highlight = true;
    ring.Move(20, 20);
    PicturePtr ringPic = BlankPicture();
    ring.goDraw(ringPic->Graphics());
    // The start uses both sizes, 20 - 8 / 2 = 16 across and 20 - 4 / 2 = 18 down, but the extent
    // is 8 both ways. The ring therefore reaches lower than the Height of 4 suggests.
    EXPECT_EQ(InkOf(ringPic).box, QRect(16, 18, 8, 8)) << "the ring is Width x Width";
}

TEST(NodeTest, HitTests) {
    cNode node(QString(), 0, 0, 5, 5, QStringLiteral("circle"), nullptr, 0, nullptr, false);
    node.Move(10, 10);
    struct Case {
        int x, y;
        bool circle, bar;
    };
    // A circle is hit within 5 / 2 = 2 pixels of its centre, 8 to 12 each way, and its corners
    // count too. A bar takes Left and Top as its corner, so it is hit from 10 to 15 with both ends
    // included.
    for (const Case& c : {Case{8, 8, true, false},
                          {12, 12, true, true},
                          {7, 10, false, false},
                          {13, 10, false, true},
                          {15, 15, false, true},
                          {16, 15, false, false}}) {
        node.Shape = QStringLiteral("circle");
        EXPECT_EQ(node.IsWithIn(c.x, c.y), c.circle) << c.x << "," << c.y;
        node.Shape = QStringLiteral("Bar");
        EXPECT_EQ(node.IsWithIn(c.x, c.y), c.bar) << c.x << "," << c.y;
    }
    auto shape = std::make_shared<goPolygon>(Poly({{0, 0}, {10, 0}, {10, 6}, {0, 6}}));
    cNode shaped(QString(), 0, 0, 10, 6, QString(), shape, 0, nullptr, false);
    // Move shifts the polygon that was passed in, so the caller's pointer sees the new edges as
    // well.
    shaped.Move(100, 50);
    EXPECT_EQ(shape->LeftEdge(), 94);
    EXPECT_EQ(shape->TopEdge(), 46);
    EXPECT_TRUE(shaped.IsWithIn(94, 46));
    // The right edge of a polygon is outside: 94 + 10 = 104 misses, whereas a plain object is also
    // hit on its far edge.
    EXPECT_FALSE(shaped.IsWithIn(104, 46));
}

TEST(NodeTest, RotationTurnsByTheChangeOfAngle) {
    struct Case {
        int start, add, expected;
    };
    // One full turn at most is taken off: 350 + 30 = 380 becomes 20, but 700 + 30 = 730 becomes
    // 370 and not 10.
    for (const Case& c : {Case{0, 90, 90}, {90, 90, 180}, {350, 30, 20}, {700, 30, 370}}) {
        cNode node(0, 0);
        node.VerticalAngle = c.start;
        node.Rotate(c.add);
        EXPECT_EQ(node.VerticalAngle, c.expected);
    }
    // Two quarter turns of a picture node give the half turn, not 90 + 180.
    PicturePtr p = BlankPicture(4, 2);
    p->Graphics()->SetPixel(0, 0, QColor(255, 0, 0));
    cNode pictured(QString(), 0, 0, 4, 2, QString(), nullptr, 0, p, false);
    // Without an argument the node turns by 90 degrees. The picture is replaced by a turned one,
    // so p keeps its first position and can serve for the comparison below.
    pictured.Rotate();
    pictured.Rotate();
    EXPECT_EQ(pictured.VerticalAngle, 180);
    EXPECT_EQ(pictured.NodePict->Image(), RotateModules::RotatePicture(p, 180)->Image());

    auto shape = std::make_shared<goPolygon>(Poly({{0, 0}, {20, 0}, {20, 4}, {0, 4}}));
    cNode shaped(QString(), 0, 0, 20, 4, QString(), shape, 0, nullptr, false);
    shaped.Rotate(90);
    shaped.Rotate(90);
    // After one quarter turn the shape is 4 wide and 20 high, and the second must make it 20 wide
    // again. Turning by the total angle of 180 the second time would leave it narrow.
    EXPECT_EQ(shape->RightEdge() - shape->LeftEdge(), 20) << "a half turn keeps a wide shape wide";
}

TEST(NodeTest, ClonesOwnTheirPolygonAndShareTheRest) {
    auto shape = std::make_shared<goPolygon>(Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    PicturePtr pic = BlankPicture(3, 3);
    cNode node(QStringLiteral("n"), 1, 2, 10, 10, QString(), shape, 0x00FF00, nullptr, false);
    node.DateX = std::make_shared<Date>(2024, 5, 6);
    node.BackGroundPicture = pic;
    node.ZError = 4;
    // A clone that fitted its outline to the stored width would shrink it from 10 to 7. The points
    // saved next show that the source is left alone, and the copy still reports a width of 7.
    node.Width = 7; // differs from the outline's extent
    const Pts before = PointsOf(*shape);
    cNodePtr copy = node.Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(PointsOf(*shape), before) << "cloning never resizes the source's outline";
    EXPECT_NE(copy->thePolygon, node.thePolygon);
    copy->Move(200, 200);
    // The copy has its own polygon, so moving it leaves the source's points where they were.
    EXPECT_EQ(PointsOf(*shape), before);
    // The date and the background picture are shared pointers to the same objects, so a change
    // made through one node shows in the other.
    EXPECT_EQ(copy->DateX, node.DateX);
    EXPECT_EQ(copy->BackGroundPicture, pic);
    EXPECT_EQ(copy->Width, 7);
    // The error value is not carried over: the source has 4 and the copy starts at 0.
    EXPECT_EQ(copy->ZError, 0);
    EXPECT_EQ(copy->Text, QStringLiteral("n"));

    node.Close();
    EXPECT_TRUE(node.Transparent);
    EXPECT_EQ(node.ErrorBarCapWidth, -1);
    // Close lets go of the node's pointer to the polygon. The polygon itself lives on here,
    // because the test still holds it in shape.
    EXPECT_FALSE(node.thePolygon);
    EXPECT_TRUE(node.Shape.isEmpty());
    EXPECT_TRUE(node.DateX) << "the date is kept";
}
