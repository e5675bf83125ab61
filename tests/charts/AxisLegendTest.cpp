// Axes (construction, ticks, labels, grid and hair line), the legend's rows
// and size, the rubber band, zoom-undo records and curve separators, on a
// chart opened at a fixed size.

#include "ChartTestSupport.h"
#include "charts/cPlotmark.h"

#include <gtest/gtest.h>

using namespace charttest;

namespace {

// The "below" axis of the worked example: Left 50, Width 500, Top 300,
// 0 to 100 in 5 major ticks.
cAxisPtr BelowAxis(cPlotmark& chart) {
    // After the title and placement come left, top, width, height and the number of major ticks.
    // Lines are black and value labels blue, so the tests can tell them apart.
    auto axis = std::make_shared<cAxis>(&chart, false, QStringLiteral("T"), QStringLiteral("below"), 50, 300, 500, 26,
                                        5, 0, 0x000000, 0x0000FF, nullptr);
    axis->MinValue = 0;
    axis->MaxValue = 100;
    // Hides the axis title so that its ink cannot fall among the value labels being measured.
    axis->AXISLabelText->Visible = false;
    return axis;
}

} // namespace

TEST(AxisTest, OwnerOnlyConstructorDefaults) {
    auto chart = OpenChart();
    cAxis axis(chart.get());
    EXPECT_EQ(axis.Text, QStringLiteral("Untitled"));
    EXPECT_EQ(axis.AXISTextPlacement, QStringLiteral("left"));
    EXPECT_FALSE(axis.vertical);
    EXPECT_EQ(axis.NumberMajorTicks, 2);
    EXPECT_EQ(axis.MajorTickFormatSpec, QStringLiteral("-#"));
    EXPECT_TRUE(axis.AutoSizeMin && axis.AutoSizeMax);
    // The default placement is "left", which puts the title 20 pixels left of the axis and turns
    // it by 270 degrees; with the axis at 0 that gives -20.
    EXPECT_EQ(axis.AXISLabelText->Left, -20);
    EXPECT_EQ(axis.AXISLabelText->Top, 0);
    EXPECT_EQ(axis.AXISLabelText->TextAngle, 270);
    EXPECT_TRUE(axis.MajorTickStrings.isEmpty());
    EXPECT_EQ(axis.PixelsPerUnit, 0.0);
    EXPECT_FALSE(axis.HideAxisLine);
}

TEST(AxisTest, PlacementWordsAndCentring) {
    auto chart = OpenChart();
    struct Case {
        const char* placement;
        int labelLeft, labelTop, angle;
    };
    // The words match in any letter case. From an axis at 100, 40, "left" and "right" move the
    // title 20 pixels sideways and turn it, "below" moves it 10 down, and "above" leaves it at the
    // axis origin.
    for (const Case& c :
         {Case{"Left", 80, 40, 270}, {"RIGHT", 120, 40, 270}, {"below", 100, 50, 0}, {"Above", 100, 40, 0}}) {
        cAxis axis(chart.get(), false, QStringLiteral("A"), QString::fromLatin1(c.placement), 100, 40, 200, 10, 5, 0, 0,
                   0, nullptr);
        EXPECT_EQ(axis.AXISLabelText->Left, c.labelLeft) << c.placement;
        EXPECT_EQ(axis.AXISLabelText->Top, c.labelTop) << c.placement;
        EXPECT_EQ(axis.AXISLabelText->TextAngle, c.angle) << c.placement;
    }
    // Clears earlier reports so that the list compared below holds just the one from this
    // constructor. An unknown word is reported, not thrown, and the title stays at 0.
    ChartErrors::Clear();
    cAxis odd(chart.get(), false, QStringLiteral("A"), QStringLiteral("middle"), 100, 40, 200, 10, 5, 0, 0, 0, nullptr);
    EXPECT_EQ(ChartErrors::Reports(), QStringList{QStringLiteral("Unknown TextPlacement style")});
    EXPECT_EQ(odd.AXISLabelText->Left, 0);

    // For a vertical axis the title is centred along the height: 10 + (101 - 20) / 2 is 50.5 and
    // the half is dropped, giving 50. Left must stay as the caller set it.
    cAxis vertical(chart.get(), true, QStringLiteral("V"), QStringLiteral("left"), 0, 10, 1, 101, 5, 0, 0, 0, nullptr);
    vertical.AXISLabelText->Height = 20;
    vertical.AXISLabelText->Left = 3;
    vertical.CentreAxisText();
    EXPECT_EQ(vertical.AXISLabelText->Top, 50);
    EXPECT_EQ(vertical.AXISLabelText->Left, 3);

    // An axis cannot exist without its chart, unlike a legend, which accepts a null owner in
    // SwatchRowsAndEmptyLegend.
    EXPECT_THROW(cAxis(nullptr), NilObjectException);
}

TEST(AxisTest, BelowTicksRunEvenlyAndValuesRunFromTheMaximum) {
    auto chart = OpenChart(620, 400);
    cAxisPtr axis = BelowAxis(*chart);
    PicturePtr pic = Picture::Create(620, 400, 32);
    // Five intervals over 500 pixels put a tick every 100, from 50 to 550 with both ends included,
    // so there are six ticks.
    axis->goDraw(pic->Graphics());
    // Tick marks from y 300 to 304.
    for (int x : {50, 150, 250, 350, 450, 550}) {
        for (int y = 300; y <= 304; ++y) {
            EXPECT_EQ(Rgb(pic, x, y), 0x000000u) << x << "," << y;
        }
    }
    // Halfway between two ticks and below the axis line the picture must still be blank.
    EXPECT_EQ(Rgb(pic, 100, 302), 0xFFFFFFu);
    QStringList labels;
    // Tick 0 has the maximum, and each further tick is (100 - 0) / 5 = 20 lower. Tick numbers
    // therefore run against the pixel direction here: value 100 is written at x = 550.
    for (int i = 0; i <= 5; ++i) {
        labels << axis->ValueLabel(axis->TickValue(i));
    }
    EXPECT_EQ(labels, (QStringList{"100", "80", "60", "40", "20", "0"}));
    // Each value label is centred on its tick from the right end (blue ink
    // around x = 550 for 100 ... x = 50 for 0), baseline at Top + size + 6.
    const int baseline = 300 + axis->AXISLabelText->TextSize + 6;
    for (int x : {550, 450, 350, 250, 150, 50}) {
        // The rectangle is 25 pixels wide around the tick and reaches one row below the baseline,
        // so ink that sits too low is caught by the last check. Digits are not symmetric in their
        // ink, hence the tolerance of 3 pixels.
        const Ink ink = InkOf(pic, 0xFFFFFF, QRect(x - 12, baseline - 12, 25, 14));
        EXPECT_GT(ink.count, 0) << x;
        EXPECT_LE(std::abs(ink.box.center().x() - x), 3) << x;
        EXPECT_LE(ink.box.bottom(), baseline) << x;
    }
}

TEST(AxisTest, CallerStringsLabelEveryTickOrNone) {
    auto chart = OpenChart(620, 400);
    cAxisPtr axis = BelowAxis(*chart);
    // Four strings need three intervals, whatever NumberMajorTicks says. 500 / 3 is about 166.67,
    // so the inner ticks are at 216.67 and 383.33, cut to 216 and 383.
    axis->MajorTickStrings = {"Jan", "Feb", "Mar", "Apr"};
    EXPECT_EQ(axis->IntervalCount(), 3);
    PicturePtr pic = Picture::Create(620, 400, 32);
    axis->goDraw(pic->Graphics());
    for (int x : {50, 216, 383, 550}) {
        EXPECT_EQ(Rgb(pic, x, 302), 0x000000u) << x;
    }
    // x = 150 would be a tick if the five intervals given to the constructor were still used.
    EXPECT_EQ(Rgb(pic, 150, 302), 0xFFFFFFu);

    // One text cannot label six ticks: the values are written on all six.
    cAxisPtr one = BelowAxis(*chart);
    one->MajorTickStrings = {"only"};
    EXPECT_EQ(one->IntervalCount(), 5);
    PicturePtr withOne = Picture::Create(620, 400, 32);
    PicturePtr withNone = Picture::Create(620, 400, 32);
    one->goDraw(withOne->Graphics());
    BelowAxis(*chart)->goDraw(withNone->Graphics());
    // Comparing whole pictures shows that a single string changes nothing at all, neither ticks
    // nor labels.
    EXPECT_EQ(withOne->Image(), withNone->Image());

    // Vertical placements step the values by the interval count they draw.
    cAxis left(chart.get(), true, QStringLiteral("L"), QStringLiteral("left"), 50, 50, 1, 300, 5, 0, 0, 0, nullptr);
    left.MinValue = 0;
    left.MaxValue = 90;
    // Four strings give three intervals, so a step is 90 / 3 = 30 and tick 1 is 60. With the five
    // intervals from the constructor it would be 72, and the values would not match the drawn
    // ticks.
    left.MajorTickStrings = {"a", "b", "c", "d"};
    EXPECT_EQ(left.TickValue(1), 60);
    EXPECT_EQ(left.TickValue(3), 0);
}

TEST(AxisTest, GridTicksAndHairLine) {
    auto chart = OpenChart(400, 300);
    chart->ShowHorizontalGrid = true;
    chart->ShowVerticalGrid = true;
    const cGraphObject& r = *chart->GraphRegion; // 50, 50, 300, 200
    cAxis& y = *chart->Yaxis;
    y.GridColour = 0x00FF00;
    y.ShowTicks = false;
    y.MinValue = 0;
    y.MaxValue = 100;
    // Fixes the scale so that the hair line can be worked out: the region's bottom is at 50 + 200
    // = 250 and 25 * 2 = 50 pixels up from there is row 200.
    y.PixelsPerUnit = 2;
    y.ShowHairLine = true;
    y.HairLineValue = 25;
    PicturePtr pic = Picture::Create(400, 300, 32);
    y.goDraw(pic->Graphics());
    // Grid lines at ticks 1..5 (y = 210, 170, 130, 90, 50), none at the bottom.
    for (int row : {210, 170, 130, 90, 50}) {
        EXPECT_EQ(Rgb(pic, 200, row), 0x00FF00u) << row;
    }
    EXPECT_EQ(Rgb(pic, 200, 250), 0xFFFFFFu);
    // ShowTicks = false removes the labels and not the marks; column 49 is just outside the
    // region's left edge.
    EXPECT_EQ(Rgb(pic, 49, 250), 0x00FF00u) << "tick marks stay without labels";
    EXPECT_EQ(Rgb(pic, 200, 200), cAxis::kDarkBevelColour) << "hair line at 25";

    cAxis& x = *chart->Xaxis;
    x.GridColour = 0xFF00FF;
    x.ShowTicks = false;
    PicturePtr grid = Picture::Create(400, 300, 32);
    x.AXISLabelText->Visible = false;
    // Five intervals over the region's 300 pixels give a grid column every 60, starting at 50.
    x.goDraw(grid->Graphics());
    // Dotted "1100" from the region's top: rows 51, 52, 55, 56...
    for (int col : {50, 110, 170, 230, 290, 350}) {
        EXPECT_EQ(Rgb(grid, col, 51), 0xFF00FFu) << col;
        EXPECT_EQ(Rgb(grid, col, 53), 0xFFFFFFu) << col;
    }
    // A value equal to the maximum falls on row 250 - 100 * 2 = 50, the region's top edge, where
    // no hair line is drawn.
    y.HairLineValue = 100;
    PicturePtr edge = Picture::Create(400, 300, 32);
    y.goDraw(edge->Graphics());
    EXPECT_NE(Rgb(edge, 200, 50), cAxis::kDarkBevelColour);
    Q_UNUSED(r);
}

TEST(AxisTest, DatesAndMasks) {
    auto chart = OpenChart();
    cAxis axis(chart.get());
    // With a date format set, ValueLabel takes the number as a Date's total seconds. The expected
    // text comes from ShortDate itself, so the test does not depend on the regional date format.
    axis.MajorTickDateFormatSpec = QStringLiteral("1");
    const Date d(2024, 3, 5);
    EXPECT_EQ(axis.ValueLabel(d.TotalSeconds()), d.ShortDate());
    axis.MajorTickDateFormatSpec.clear();
    struct Case {
        double v;
        const char* mask;
        const char* text;
    };
    // A minus sign appears just where the mask has one: -12.4 with "0" gives 12. Halves round away
    // from zero, so 2.5 gives 3 where rounding to even would give 2. A "#" after the point is
    // optional, and with no decimals left the point goes too, so 7 stays "7".
    for (const Case& c : {Case{-12.6, "-#", "-13"},
                          {-12.4, "0", "12"},
                          {2.5, "-#", "3"},
                          {1234.5, "#,##0.00", "1,234.50"},
                          {0.25, "0.0#", "0.25"},
                          {7, "-#.##", "7"}}) {
        EXPECT_EQ(Charts::FormatNumber(c.v, QString::fromLatin1(c.mask)), QString::fromLatin1(c.text)) << c.mask;
    }
}

TEST(LegendTest, RowsGrowTheBoxByTheWidthRule) {
    auto chart = OpenChart();
    cLegend& legend = *chart->Legend;
    legend.Visible = true;
    legend.Move(20, 20);
    // This one-pixel picture is never drawn on; it supplies the text metrics for the legend's own
    // font and size.
    PicturePtr measure = Picture::Create(1, 1, 32);
    Graphics& m = *measure->Graphics();
    m.SetTextFont(legend.TextFont);
    m.SetTextSize(legend.TextSize);
    const int th = m.TextHeight();
    const QString names[] = {QStringLiteral("Keyword one wide"), QStringLiteral("Keyword one wider"),
                             QStringLiteral("A much longer keyword name")};
    int expected = 0;
    std::vector<int> widths;
    for (const QString& name : names) {
        auto curve = std::make_shared<cCurve>(chart.get(), name, 0xFF0000);
        curve->AddNode(std::make_shared<cNode>(1, 1));
        chart->AddCurve(curve);
        const int v = Charts::toPixel(m.StringWidth(name) + 6 + 5);
        // Repeats the legend's width rule: a row that does not fit sets the width to its own need
        // plus 12 spare pixels. If the first text is 100 wide, it needs 111 and sets 123; a second
        // of 108 needs 119, which still fits, so the width stays 123. The result depends on the
        // order of the curves.
        if (expected < v) {
            expected = v + 12;
        }
        widths.push_back(expected);
    }
    // An invisible curve must get no row, which shows in the height of three text lines plus 2.
    auto hidden = std::make_shared<cCurve>(chart.get(), QStringLiteral("hidden"));
    hidden->Visible = false;
    chart->AddCurve(hidden);
    PicturePtr pic = Picture::Create(400, 300, 32);
    legend.goDraw(pic->Graphics());
    EXPECT_EQ(legend.Width, widths.back());
    EXPECT_EQ(legend.Height, 3 * th + 2);
    // The second row is less than 12 pixels wider than the first: the box
    // keeps the first row's width until the third.
    EXPECT_EQ(widths[0], widths[1]);

    // The legend's own text replaces the curve rows, so the height drops to one line without the 2
    // pixels added to rows.
    legend.Text = QStringLiteral("Own text");
    legend.goDraw(pic->Graphics());
    EXPECT_EQ(legend.Height, th);

    legend.Text.clear();
    // Returning true tells the legend that the handler has done the drawing, so the rows are not
    // measured and the width is 0.
    chart->OnDrawLegend = [](Graphics&, cLegend&) { return true; };
    legend.goDraw(pic->Graphics());
    EXPECT_EQ(legend.Width, 0);
    EXPECT_EQ(legend.Height, th);
}

TEST(LegendTest, SwatchRowsAndEmptyLegend) {
    auto chart = OpenChart();
    cLegend& legend = *chart->Legend;
    legend.Visible = true;
    PicturePtr pic = Picture::Create(400, 300, 32);
    legend.Move(10, 10);
    legend.goDraw(pic->Graphics());
    // With no curves the height is the 2 pixels of margin and nothing else, and no ink is left on
    // the picture.
    EXPECT_EQ(legend.Height, 2);
    EXPECT_EQ(legend.Width, 0);
    EXPECT_EQ(InkOf(pic).count, 0);

    auto empty = std::make_shared<cCurve>(chart.get(), QStringLiteral("empty"), 0x00FF00);
    chart->AddCurve(empty);
    legend.goDraw(pic->Graphics());
    // With a single row the height is one text line plus 2, so the line height can be taken back
    // from it.
    const int th = legend.Height - 2;
    // The swatch: a th/2 square at (Left, baseline - th + 6).
    EXPECT_EQ(Rgb(pic, 10, 10 + th - th + 6), 0x00FF00u);

    cLegend orphan(nullptr);
    EXPECT_FALSE(orphan.Visible);
}

TEST(ZoomTest, RubberBandZoomAndExactUndo) {
    auto chart = OpenChart(400, 300);
    chart->RegionGraphInsetDistanceTop = 20;
    // The inset has no effect on the region until the layout runs again, so this call must come
    // before any position is used.
    chart->ChartResized(); // region 50, 20, 300, 230
    cAxis& x = *chart->Xaxis;
    cAxis& y = *chart->Yaxis;
    x.MinValue = 0.5;
    x.MaxValue = 100.7;
    x.PixelsPerUnit = 2;
    y.MinValue = -0.25;
    y.MaxValue = 50.1;
    y.PixelsPerUnit = 4;
    // Ctrl-drag from (110, 60) to (210, 160).
    chart->MouseDown(110, 60, Qt::ControlModifier);
    ASSERT_TRUE(std::dynamic_pointer_cast<cMarchingAntsMarquee>(chart->DragGraphObject));
    chart->MouseDrag(210, 160);
    EXPECT_EQ(chart->DragGraphObject->Width, 100);
    x.PixelsPerUnit = 2; // layout may have changed them; the example fixes them
    y.PixelsPerUnit = 4;
    // Kept for the comparison after the undo. They must be 5 here, since the zoom changes both to
    // 6 and the undo could otherwise not be told apart.
    const int xTicks = x.NumberMajorTicks;
    const int yTicks = y.NumberMajorTicks;
    ASSERT_EQ(xTicks, 5);
    ASSERT_EQ(yTicks, 5);
    // X counts from the minimum at the left edge: 0.5 + (110 - 50) / 2 = 30.5 and 0.5 + (210 - 50)
    // / 2 = 80.5. Y counts down from the maximum at the top: 50.1 - (60 - 20) / 4 = 40.1 and 50.1
    // - (160 - 20) / 4 = 15.1. Steps of 10 and 5 then widen these to 30..90 and 15..45, six
    // intervals each.
    chart->ZoomTo(*chart->DragGraphObject);
    // The band spans X 30.5 to 80.5 and Y 15.1 to 40.1; the axes widen to
    // the whole steps nearest to five ticks, so each label is its grid line.
    EXPECT_DOUBLE_EQ(x.MinValue, 30);
    EXPECT_DOUBLE_EQ(x.MaxValue, 90);
    EXPECT_EQ(x.NumberMajorTicks, 6);
    EXPECT_DOUBLE_EQ(y.MinValue, 15);
    EXPECT_DOUBLE_EQ(y.MaxValue, 45);
    EXPECT_EQ(y.NumberMajorTicks, 6);
    // Zooming switches auto-sizing off, since an axis that still fitted itself to the data could
    // lose the chosen range.
    EXPECT_FALSE(x.AutoSizeMin || y.AutoSizeMax);
    chart->UndoZoom();
    EXPECT_EQ(x.NumberMajorTicks, xTicks);
    EXPECT_EQ(y.NumberMajorTicks, yTicks);
    // Compared exactly, not within a tolerance: undo must put back the stored limits, not
    // calculate them from the zoomed ones.
    EXPECT_EQ(x.MinValue, 0.5);
    EXPECT_EQ(x.MaxValue, 100.7);
    EXPECT_EQ(y.MinValue, -0.25);
    EXPECT_EQ(y.MaxValue, 50.1);
    EXPECT_TRUE(x.AutoSizeMin && y.AutoSizeMax) << "auto-sizing comes back as it was before the zoom";
    // The one zoom is already undone, so a second undo must leave the axes alone.
    chart->UndoZoom();
    EXPECT_EQ(x.MaxValue, 100.7);
}

TEST(SeparatorTest, VerticalSeparatorMidwayBetweenCurves) {
    auto chart = OpenChart(400, 300);
    auto a = std::make_shared<cCurve>(chart.get(), QStringLiteral("a"));
    auto b = std::make_shared<cCurve>(chart.get(), QStringLiteral("b"));
    chart->AddCurve(a);
    chart->AddCurve(b);
    // A separator needs a curve on both sides; with one missing, the call returns null.
    EXPECT_FALSE(chart->AddCurveSeparator(a, nullptr));
    cCurveSeparatorPtr sep = chart->AddCurveSeparator(a, b);
    ASSERT_TRUE(sep);
    EXPECT_EQ(chart->CurveSeparator.size(), 2u);
    auto na = std::make_shared<cNode>(1, 1);
    auto nb = std::make_shared<cNode>(2, 1);
    a->AddNode(na);
    b->AddNode(nb);
    // Runs after the nodes are added, so that the curves' extremes include them.
    a->CalcMaxMinValues();
    b->CalcMaxMinValues();
    struct Case {
        int left1, left2, expected;
    };
    // The separator stands midway between the two nodes: (100 + 121) / 2 is 110.5 and is cut to
    // 110, the same column as for 100 and 120. The node positions are set by hand because no
    // layout has placed them.
    for (const Case& c : {Case{100, 121, 110}, {100, 120, 110}}) {
        na->Left = c.left1;
        nb->Left = c.left2;
        PicturePtr pic = Picture::Create(400, 300, 32);
        sep->goDraw(pic->Graphics());
        EXPECT_EQ(sep->Left, c.expected);
        EXPECT_EQ(Rgb(pic, c.expected, 150), 0x000000u);
    }
    // The midpoint is now 15, left of the region's edge at 50.
    na->Left = 10;
    nb->Left = 20;
    PicturePtr left = Picture::Create(400, 300, 32);
    sep->goDraw(left->Graphics());
    EXPECT_EQ(InkOf(left).count, 0) << "left of the plot region: nothing";

    // At an angle of 45 the separator no longer follows the curves but draws at its stored
    // position. The nodes are still at 10 and 20, where a midway line would draw nothing.
    sep->VerticalAngle = 45;
    sep->Position(60, 60, 30, 1);
    PicturePtr stored = Picture::Create(400, 300, 32);
    sep->Text = QStringLiteral("no caption");
    sep->goDraw(stored->Graphics());
    // The ink fills exactly the stored rectangle, which also shows that Text is not drawn.
    EXPECT_EQ(InkOf(stored).box, QRect(60, 60, 30, 1));
}
