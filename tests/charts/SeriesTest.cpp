// Data series: the record, extent and fitting to the axes, statistics, and
// the cartesian, column, pie and polar renderers drawn into pictures.

#include "ChartTestSupport.h"
#include "charts/cPlotmark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace charttest;

namespace {

// Builds a series from x, y pairs and adds it to the chart once its nodes are in place. The
// returned pointer lets a test change the series that the chart will draw.
cCurvePtr Series(cPlotmark& chart, std::initializer_list<std::pair<double, double>> points,
                 const QString& name = QStringLiteral("s")) {
    auto curve = std::make_shared<cCurve>(&chart, name);
    for (const auto& [x, y] : points) {
        curve->AddNode(std::make_shared<cNode>(x, y));
    }
    chart.AddCurve(curve);
    return curve;
}

// Places the plot region at (50, 30, 400, 200) with fixed axis ranges.
void FixRegion(cPlotmark& chart, double xMin, double xMax, double yMin, double yMax) {
    // The insets are distances from the picture's sides, so the right and bottom ones are worked
    // out from its size. For a 500 x 280 chart both are 50, which puts the region's right edge at
    // 450 and its bottom at 230.
    chart.RegionGraphInsetDistanceLeft = 50;
    chart.RegionGraphInsetDistanceTop = 30;
    chart.RegionGraphInsetDistanceRight = chart.Width() - 450;
    chart.RegionGraphInsetDistanceBottom = chart.Height() - 230;
    // Fitting is switched off so that a later SyncWithAxis places the nodes without replacing the
    // ranges set here.
    chart.AxesAutoSize(false);
    chart.Xaxis->MinValue = xMin;
    chart.Xaxis->MaxValue = xMax;
    chart.Yaxis->MinValue = yMin;
    chart.Yaxis->MaxValue = yMax;
    // Comes last, when insets and ranges are all in place. With both ranges 0..100 a unit is then
    // 4 pixels across and 2 pixels down, the scale behind most pixel positions in these tests.
    chart.ChartResized();
}

} // namespace

TEST(SeriesTest, NewSeriesDefaultsAndSharedAxes) {
    auto chart = OpenChart(500, 280);
    // Values away from the defaults, so that a constructor which resets the ranges would be
    // noticed.
    chart->Xaxis->MinValue = 5;
    chart->Xaxis->MaxValue = 50;
    auto curve = std::make_shared<cCurve>(chart.get(), QStringLiteral("rank"), 0x00FF00);
    EXPECT_EQ(curve->NodeCount(), 0);
    // Slot 0 is a placeholder and real nodes start at index 1, which is why loops here run from 1
    // to NodeCount().
    EXPECT_EQ(curve->Node.size(), 1u);
    EXPECT_EQ(curve->CurveType, 1);
    EXPECT_EQ(curve->goForeColor, 0x00FF00u);
    EXPECT_TRUE(curve->Join);
    EXPECT_EQ(curve->MaxNodes, -1);
    EXPECT_EQ(curve->PieScale, 0.7);
    EXPECT_EQ(curve->AutoSizeAxisBufferRatio, 1.1);
    // The position is -1 until the extent has been worked out; afterwards a series without nodes
    // reports 0.
    EXPECT_EQ(curve->MaxXNodePos, -1);
    EXPECT_EQ(curve->barGraphGap, -1);
    // The horizontal axis is the chart's own object, so a change made through one series reaches
    // the others. The polar axis is named after the series.
    EXPECT_EQ(curve->HorizontalAxis, chart->Xaxis);
    // A new series leaves the chart's ranges alone (a zoomed or fitted
    // chart is not blanked by adding a series).
    EXPECT_EQ(chart->Xaxis->MinValue, 5);
    EXPECT_EQ(chart->Xaxis->MaxValue, 50);
    EXPECT_TRUE(curve->PolarAxis->vertical);
    EXPECT_EQ(curve->PolarAxis->Angle, 270);
    EXPECT_EQ(curve->PolarAxis->Text, QStringLiteral("rank"));

    // Reports pile up between calls, so the list is emptied before its exact content is compared.
    ChartErrors::Clear();
    // A missing chart does not throw: the series exists with type 0 and no axis, and two reports
    // are left behind.
    cCurve orphan(nullptr, QStringLiteral("o"));
    EXPECT_EQ(orphan.CurveType, 0);
    EXPECT_FALSE(orphan.HorizontalAxis);
    EXPECT_EQ(
        ChartErrors::Reports(),
        (QStringList{"The cCurve constructor is missing a vital reference - PlotmarkCanvas", "Error. Exception"}));
}

TEST(SeriesTest, ListOperations) {
    auto chart = OpenChart(500, 280);
    cCurvePtr curve = Series(*chart, {{3, 0}, {1, 0}, {2, 0}, {1, 5}});
    // The first of the two nodes with x 1, kept by pointer so that identity can be compared after
    // sorting, not just values.
    const cNodePtr firstOne = curve->Node[2];
    curve->Sort();
    std::vector<double> xs;
    for (int i = 1; i <= curve->NodeCount(); ++i) {
        xs.push_back(curve->Node[size_t(i)]->XValue);
    }
    EXPECT_EQ(xs, (std::vector<double>{1, 1, 2, 3}));
    EXPECT_EQ(curve->Node[1], firstOne) << "equal values keep their order; nodes are moved, not copied";
    EXPECT_EQ(curve->Node[2]->YValue, 5);

    ChartErrors::Clear();
    // A null node is reported and not added; the count of 4 below confirms it.
    curve->AddNode(nullptr);
    EXPECT_EQ(ChartErrors::Reports(),
              QStringList{QStringLiteral("Curve 's' did not add the last Node as the Node supplied was nil")});
    // Valid positions are 1 to 4, so both of these calls are ignored.
    curve->DeleteNode(0);
    curve->DeleteNode(5);
    EXPECT_EQ(curve->NodeCount(), 4);
    // Cleared by hand to show that removing a node switches it back on.
    curve->autoCalculateStats = false;
    curve->DeleteNode(1);
    EXPECT_EQ(curve->NodeCount(), 3);
    EXPECT_TRUE(curve->autoCalculateStats);

    // This extra reference keeps the node alive through the clearing, which makes the reset of the
    // node itself visible.
    const cNodePtr held = curve->Node[1];
    curve->ClearAllNodes();
    EXPECT_EQ(curve->NodeCount(), 0);
    EXPECT_TRUE(held->Shape.isEmpty()) << "a node held elsewhere is reset";
    // With no node to copy, a default one comes back. It is not added to the series, as the count
    // afterwards shows.
    cNodePtr fresh = curve->CloneLastNode();
    EXPECT_EQ(fresh->Width, 5);
    EXPECT_EQ(fresh->Shape, QStringLiteral("circle"));
    EXPECT_EQ(curve->NodeCount(), 0);
    curve->Sort(); // nothing to sort, nothing reported
}

TEST(SeriesTest, ExtentAndFittingToTheAxes) {
    auto chart = OpenChart(500, 280);
    // Borrows only the fixed region; fitting is turned back on next, so the zero ranges get
    // replaced by the data's extent.
    FixRegion(*chart, 0, 0, 0, 0);
    chart->AxesAutoSize(true);
    cCurvePtr curve = Series(*chart, {{0, 0}, {10, 10}});
    // A ratio of 1.5 adds half the data's span at each end: 0..10 spans 10, so the axis runs from
    // -5 to 15. The region's 400 x 200 pixels over 20 units then give 20 and 10 pixels a unit.
    curve->AutoSizeAxisBufferRatio = 1.5;
    curve->SyncWithAxis();
    EXPECT_EQ(chart->Xaxis->MinValue, -5);
    EXPECT_EQ(chart->Xaxis->MaxValue, 15);
    EXPECT_EQ(chart->Yaxis->MaxValue, 15);
    EXPECT_EQ(chart->Xaxis->PixelsPerUnit, 20);
    EXPECT_EQ(chart->Yaxis->PixelsPerUnit, 10);
    // x is 50 + (10 + 5) * 20 = 350 and y is 230 - (10 + 5) * 10 = 80, measured up from the
    // region's bottom.
    EXPECT_EQ(QPoint(curve->Node[2]->Left, curve->Node[2]->Top), QPoint(350, 80));
    EXPECT_EQ(QPoint(curve->Node[1]->Left, curve->Node[1]->Top), QPoint(150, 180));
    // A second fit must start from the data again; widening the already widened range would move
    // the minimum past -5.
    curve->SyncWithAxis();
    EXPECT_EQ(chart->Xaxis->MinValue, -5);

    struct Case {
        std::vector<std::pair<double, double>> points;
        bool errors;
        double lowerX, upperX;
        double minX, maxX;
        int maxXPos, maxYPos;
    };
    // Ties are settled differently for the two axes: with two equal nodes (5, 4) the largest X
    // reports the later position, 3, and the largest Y the earlier, 2. Error limits widen the
    // extent, so 10 with 3 below and 2 above covers 7 to 12.
    const Case cases[] = {
        {{{2, 1}, {5, 4}, {5, 4}}, false, 0, 0, 2, 5, 3, 2},
        {{{10, 0}}, true, 3, 2, 7, 12, 1, 1},
        // The smallest X starts from the first node's own X.
        {{{4, 0}}, true, -2, 0, 4, 4, 1, 1},
    };
    for (const Case& c : cases) {
        // Built on the chart but not handed to AddCurve, so these series stay out of its list.
        cCurve s(chart.get(), QStringLiteral("e"));
        for (const auto& [x, y] : c.points) {
            auto node = std::make_shared<cNode>(x, y);
            node->XErrorLowerLimit = c.lowerX;
            node->XErrorUpperLimit = c.upperX;
            s.AddNode(node);
        }
        s.NodesShowErrorBars = c.errors;
        s.CalcMaxMinValues();
        EXPECT_EQ(s.MinXValue, c.minX);
        EXPECT_EQ(s.MaxXValue, c.maxX);
        EXPECT_EQ(s.MaxXNodePos, c.maxXPos);
        EXPECT_EQ(s.MaxYNodePos, c.maxYPos);
    }
    cCurve empty(chart.get(), QStringLiteral("none"));
    empty.CalcMaxMinValues();
    EXPECT_EQ(empty.MaxXNodePos, 0);

    cCurve polar(chart.get(), QStringLiteral("p"));
    polar.AddNode(std::make_shared<cNode>(0, 5));
    polar.AddNode(std::make_shared<cNode>(1, 20));
    polar.SyncWithAxis();
    // On the polar axis the ratio 1.1 applies to each extreme itself and not to the span: 5 - 5 *
    // 1.1 = -0.5 and 20 + 20 * 1.1 = 42.
    EXPECT_DOUBLE_EQ(polar.PolarAxis->MinValue, -0.5);
    EXPECT_DOUBLE_EQ(polar.PolarAxis->MaxValue, 42);
}

TEST(SeriesTest, StatisticsAreExactAndStable) {
    auto chart = OpenChart(500, 280);
    cCurvePtr c = Series(*chart, {{1, 2}, {2, 4}, {3, 6}});
    c->CalculateAllStats();
    EXPECT_EQ(c->SumX, 6);
    EXPECT_EQ(c->SumY, 12);
    // The lower-case names hold plain sums of squares; SumXX, SumYY and SumXY are taken about the
    // means. For X that is 14 - 6 * 6 / 3 = 2, and for the products 28 - 6 * 12 / 3 = 4, hence the
    // slope 4 / 2.
    EXPECT_EQ(c->sumx2, 14);
    EXPECT_EQ(c->sumy2, 56);
    EXPECT_DOUBLE_EQ(c->SumXX, 2);
    EXPECT_DOUBLE_EQ(c->SumYY, 8);
    EXPECT_DOUBLE_EQ(c->SumXY, 4);
    EXPECT_DOUBLE_EQ(c->Slope, 2);
    EXPECT_NEAR(c->Intercept, 0, 1e-12);
    EXPECT_DOUBLE_EQ(c->RegCoeff, 1);
    EXPECT_DOUBLE_EQ(c->corr, 1);
    // The divisor is n - 1: sqrt(2 / 2) = 1 for X and sqrt(8 / 2) = 2 for Y.
    EXPECT_DOUBLE_EQ(c->sdX, 1);
    EXPECT_DOUBLE_EQ(c->sdY, 2);
    // The density of X with mean 2 and deviation 1, first at the mean and then one deviation away.
    EXPECT_NEAR(c->NormalDistribution(2), 0.3989422804014327, 1e-15);
    EXPECT_NEAR(c->NormalDistribution(3), 0.24197072451914337, 1e-15);
    // Without pairing in Y, the mean of X is tested against 0: (0 - 2) / (1 / sqrt(3)) = -3.46.
    // With true, the means of X and Y are compared: (2 - 4) / sqrt(1 / 3 + 4 / 3) = -1.55.
    c->tTest(false, 0);
    EXPECT_NEAR(c->t, -3.464101615137754, 1e-12);
    c->tTest(true, 0);
    EXPECT_NEAR(c->t, -1.5491933384829668, 1e-12);

    cCurvePtr flat = Series(*chart, {{1, 5}, {2, 5}, {3, 5}});
    flat->LinearRegression();
    EXPECT_EQ(flat->Slope, 0);
    EXPECT_EQ(flat->Intercept, 0);
    // Equal X values have zero deviation, and the density is then 0 rather than the result of a
    // division by zero.
    cCurvePtr upright = Series(*chart, {{2, 1}, {2, 5}, {2, 9}});
    EXPECT_EQ(upright->NormalDistribution(2), 0);

    // Dates in seconds: large values that differ a little. Plain sums of
    // squares lose the spread; the deviations come out right.
    const double base = Date(2024, 1, 1).TotalSeconds();
    cCurvePtr dated = Series(*chart, {{base, 1}, {base + 86400, 2}, {base + 2 * 86400, 3}});
    dated->StandardDeviations();
    // The deviations are -86400, 0 and 86400, and with n - 1 = 2 the result is one day exactly.
    // The slope below is one Y unit per day, expressed per second.
    EXPECT_NEAR(dated->sdX, 86400, 1e-6);
    dated->LinearRegression();
    EXPECT_NEAR(dated->Slope, 1.0 / 86400, 1e-15);

    // Sums stay cached until a node comes or goes.
    c->CalcSums();
    // Writing to a node directly goes unnoticed by the cache, so the next call still gives 12.
    // Adding a node discards it, and the sum becomes 100 + 4 + 6 + 8 = 118.
    c->Node[1]->YValue = 100;
    c->CalcSums();
    EXPECT_EQ(c->SumY, 12);
    c->AddNode(std::make_shared<cNode>(4, 8));
    c->CalcSums();
    EXPECT_EQ(c->SumY, 118);
}

TEST(CartesianTest, SegmentsAreCutAtThePlotBorder) {
    auto chart = OpenChart(500, 280);
    FixRegion(*chart, 0, 100, 0, 100);
    cCurvePtr curve = Series(*chart, {{10, 50}, {50, 250}});
    curve->goForeColor = 0xFF0000;
    curve->SyncWithAxis();
    chart->GraphRegion->goForeColor = 0xFFFFFF;
    PicturePtr pic = Picture::Create(500, 280, 32);
    chart->DrawGraph(*pic->Graphics());
    // From (90, 130) towards (250, -270): it leaves the region's top (y 30)
    // at x 130, on its own line, not straight below the far point.
    std::vector<int> red = ColumnsOf(pic, 31, 0xFF0000);
    ASSERT_FALSE(red.empty());
    EXPECT_NEAR(red.front(), 128, 2);
    // A segment dropping straight from the far point or running along the border would colour
    // other or more columns; a clean cut leaves just a few.
    EXPECT_TRUE(ColumnsOf(pic, 31, 0xFF0000).size() < 4);
    // Segments are drawn a pixel up and left of the centres' line, so the
    // cut end lies on row 29; nothing reaches higher.
    EXPECT_EQ(ColumnsOf(pic, 28, 0xFF0000).size(), 0u) << "nothing above the region";

    // Two points left of the region: nothing of the segment shows.
    cCurvePtr outside = Series(*chart, {{-50, 20}, {-30, 80}});
    outside->goForeColor = 0x00FF00;
    outside->SyncWithAxis();
    PicturePtr none = Picture::Create(500, 280, 32);
    chart->DrawGraph(*none->Graphics());
    // The first series is drawn as well, so the search is for this series' green over the whole
    // picture. The assertion stops at the first bad row instead of reporting each one.
    for (int row = 0; row < 280; ++row) {
        ASSERT_TRUE(ColumnsOf(none, row, 0x00FF00).empty()) << row;
    }
}

TEST(CartesianTest, PointsAndLinesAtTheirPixels) {
    auto chart = OpenChart(500, 280);
    FixRegion(*chart, 0, 100, 0, 100);
    cCurvePtr curve = Series(*chart, {{25, 50}, {75, 50}, {150, 50}});
    // Blue for the line and red for the marks, so that a pixel tells which of the two was drawn
    // there.
    curve->goForeColor = 0x0000FF;
    curve->JoinLineWidth = 1;
    for (int i = 1; i <= 3; ++i) {
        curve->Node[size_t(i)]->goForeColor = 0xFF0000;
        curve->Node[size_t(i)]->resized(5, 5);
    }
    curve->SyncWithAxis();
    PicturePtr pic = Picture::Create(500, 280, 32);
    chart->DrawGraph(*pic->Graphics());
    // Nodes at x = 150 and 350, y = 130; the joining line one pixel up and left.
    EXPECT_EQ(Rgb(pic, 150, 130), 0xFF0000u);
    EXPECT_EQ(Rgb(pic, 350, 130), 0xFF0000u);
    EXPECT_EQ(Rgb(pic, 250, 129), 0x0000FFu);
    // With a line one pixel wide, a white pixel on row 130 pins the offset: the line is on row 129
    // alone.
    EXPECT_EQ(Rgb(pic, 250, 130), 0xFFFFFFu);
    // The third node lies beyond the X range: no mark, the line stops at the border.
    EXPECT_EQ(Rgb(pic, 449, 129), 0x0000FFu);
    EXPECT_EQ(Rgb(pic, 455, 129), 0xFFFFFFu);
}

TEST(ColumnTest, VerticalAndHorizontalColumns) {
    auto chart = OpenChart(500, 280);
    FixRegion(*chart, 0, 100, 0, 100);
    cCurvePtr curve = Series(*chart, {{1, 25}, {2, 120}, {3, -10}, {4, 50}});
    curve->CurveType = chart->k2DColumn;
    // The width of 20 is kept as the column's thickness; drawing replaces the height with the
    // column's length.
    for (int i = 1; i <= 4; ++i) {
        curve->Node[size_t(i)]->resized(20, 20);
    }
    curve->SyncWithAxis();
    PicturePtr pic = Picture::Create(500, 280, 32);
    chart->DrawGraph(*pic->Graphics());
    // The spacing is (400 - 20) / 4 = 95, and the first column starts half a spacing in, at 50 +
    // 47 = 97. Columns are spread evenly by their order and not placed by X.
    EXPECT_EQ(curve->barGraphGap, 95);
    const cNode& a = *curve->Node[1];
    // The value 25 is 50 pixels high, so the column starts at 230 - 50 = 180. The second value,
    // 120, is cut at the region's top and keeps the full height of 200.
    EXPECT_EQ(QRect(a.Left, a.Top, a.Width, a.Height), QRect(97, 180, 20, 50));
    EXPECT_EQ(curve->Node[2]->Left, 192);
    EXPECT_EQ(curve->Node[2]->Top, 30);
    EXPECT_EQ(curve->Node[2]->Height, 200);
    EXPECT_EQ(curve->Node[4]->Left, 382);
    EXPECT_EQ(a.Shape, QStringLiteral("Bar"));
    // Drawing stored the column's rectangle in the node, so the hit test answers for the whole
    // bar.
    EXPECT_TRUE(curve->Node[1]->IsWithIn(110, 200));
    EXPECT_EQ(Rgb(pic, 100, 200), 0x000000u);

    cCurvePtr bars = Series(*chart, {{25, 1}, {50, 2}, {75, 3}, {100, 4}});
    bars->CurveType = chart->k2DColumnHorizontal;
    for (int i = 1; i <= 4; ++i) {
        bars->Node[size_t(i)]->resized(20, 20);
    }
    chart->Xaxis->PixelsPerUnit = 4;
    PicturePtr hpic = Picture::Create(500, 280, 32);
    // The series is drawn directly and not through the chart, so its extent is worked out by hand
    // first.
    bars->CalcMaxMinValues();
    bars->goDraw(hpic->Graphics());
    // The same rule down the region's height: (200 - 20) / 4 = 45, with the first bar at 30 + 22 =
    // 52 and the fourth at 52 + 3 * 45 = 187. Here the value sets the width: 25 * 4 = 100.
    EXPECT_EQ(bars->barGraphGap, 45);
    const cNode& b = *bars->Node[1];
    EXPECT_EQ(QRect(b.Left, b.Top, b.Width, b.Height), QRect(50, 52, 100, 20));
    EXPECT_EQ(bars->Node[4]->Top, 187);
}

TEST(PieTest, SlicesShareThePieByTheirSize) {
    auto chart = OpenChart(500, 400);
    cCurvePtr pie = Series(*chart, {{1, 10}, {2, 20}, {3, 30}, {4, 40}});
    pie->CurveType = chart->k2DPie;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::magenta};
    for (int i = 1; i <= 4; ++i) {
        // The mask removes the alpha byte that QColor adds, leaving the plain RGB number these
        // colours use.
        pie->Node[size_t(i)]->goForeColor = colours[i - 1].rgb() & 0xFFFFFF;
    }
    chart->ChartResized();
    PicturePtr pic = Picture::Create(500, 400, 32);
    chart->DrawGraph(*pic->Graphics());
    EXPECT_EQ(pie->pieYTotal, 100);
    for (int i = 1; i <= 4; ++i) {
        // The sizes add up to 100, so each share in per cent equals the node's own value.
        EXPECT_DOUBLE_EQ(pie->Node[size_t(i)]->piePercentage, i * 10.0);
        EXPECT_EQ(pie->Node[size_t(i)]->Shape, QStringLiteral("pie"));
        ASSERT_TRUE(pie->Node[size_t(i)]->thePolygon);
    }
    // The first slice runs clockwise from three o'clock over 36 degrees.
    const int cx = chart->CentreX;
    const int cy = chart->CentreY;
    EXPECT_EQ(Rgb(pic, cx + 60, cy + 10), 0xFF0000u);
    EXPECT_TRUE(pie->Node[1]->IsWithIn(cx + 60, cy + 10));
    // The fourth slice covers the last 40 per cent, from 216 to 360 degrees clockwise. The offset
    // (30, -60) lies at about 297 degrees, inside it.
    EXPECT_TRUE(pie->Node[4]->IsWithIn(cx + 30, cy - 60));
    const goPolygon& last = *pie->Node[4]->thePolygon;
    EXPECT_EQ(last.ToPoints().back(), QPoint(cx, cy)) << "the last slice closes at the centre";
    // Arc sampling is bounded by the rim's length.
    int points = 0;
    for (int i = 1; i <= 4; ++i) {
        points += pie->Node[size_t(i)]->thePolygon->NumberOfPoints();
    }
    // 0.7 is the default PieScale, so d is the pie's diameter. The limit allows about one point
    // per pixel of the rim and 20 more for the centre and the slice ends.
    const double d = std::min(chart->GraphRegion->Width, chart->GraphRegion->Height) * 0.7;
    EXPECT_LT(points, int(d * 3.1416) + 20);

    // Negative values take their size: the slices never pass a full turn.
    cPlotmark other;
    other.Open(500, 400);
    cCurvePtr mixed = Series(other, {{1, 30}, {2, -10}});
    mixed->CurveType = other.k2DPie;
    other.ChartResized();
    PicturePtr mixedPic = Picture::Create(500, 400, 32);
    other.DrawGraph(*mixedPic->Graphics());
    // The sizes 30 and 10 make 40, so the shares are 75 and 25 per cent.
    EXPECT_EQ(mixed->pieYTotal, 40);
    EXPECT_DOUBLE_EQ(mixed->Node[1]->piePercentage, 75);
    EXPECT_DOUBLE_EQ(mixed->Node[2]->piePercentage, 25);
}

TEST(PolarTest, AnglesRunClockwiseFromTwelve) {
    auto chart = OpenChart(500, 400);
    // X is a percentage of the full turn and Y the distance from the centre, so 25 points to three
    // o'clock and 50 to six.
    cCurvePtr polar = Series(*chart, {{0, 10}, {25, 10}, {50, 5}, {100, 0}});
    polar->CurveType = chart->k2DPolar;
    // Both ends of the axis are held fixed; fitting would push the maximum beyond 10, and the
    // first two nodes would no longer reach the rim.
    polar->PolarAxis->AutoSizeMax = false;
    polar->PolarAxis->AutoSizeMin = false;
    polar->PolarAxis->MaxValue = 10;
    chart->ChartResized();
    PicturePtr pic = Picture::Create(500, 400, 32);
    chart->DrawGraph(*pic->Graphics());
    const int cx = chart->CentreX;
    const int cy = chart->CentreY;
    // The diameter is read after drawing, since the renderer sets it from the region's size.
    const int r = int(polar->diameter / 2);
    EXPECT_EQ(QPoint(polar->Node[1]->Left, polar->Node[1]->Top), QPoint(cx, cy - r));
    // The horizontal and vertical positions pass through sine and cosine, so one pixel of rounding
    // is allowed.
    EXPECT_NEAR(polar->Node[2]->Left, cx + r, 1);
    EXPECT_NEAR(polar->Node[2]->Top, cy, 1);
    EXPECT_NEAR(polar->Node[3]->Top, cy + r / 2, 1);
    // A value of 0 falls on the centre whatever its angle.
    EXPECT_EQ(QPoint(polar->Node[4]->Left, polar->Node[4]->Top), QPoint(cx, cy));
    // Spelled with a capital here, while the pie renderer stores "pie"; code that compares shapes
    // has to tell the two apart.
    EXPECT_EQ(polar->Node[1]->Shape, QStringLiteral("Pie"));
    EXPECT_EQ(Rgb(pic, cx - r, cy), 0x000000u) << "the rim in the series' colour";
}

TEST(SeriesTest, HostileValuesDrawWithoutHarm) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // A new chart for each type keeps values spoiled by one renderer from reaching the next.
    for (int type = 1; type <= 6; ++type) {
        cPlotmark chart;
        chart.Open(400, 300);
        // Not-a-number, both infinities and huge finite values, with one ordinary node at the end
        // so that there is still something to draw.
        cCurvePtr curve = Series(chart, {{nan, 1}, {1, inf}, {-inf, 2}, {1e300, -1e300}, {2, nan}, {3, 3}});
        curve->CurveType = type;
        // The optional extras are switched on because each of them does its own arithmetic with
        // the node values.
        curve->LinePattern = QStringLiteral("1100");
        curve->ShowNodeLabels = true;
        curve->ShowLineBestFit = true;
        curve->ShowCurveLabel = true;
        curve->FillAreaUnderCurve = true;
        chart.Legend->Visible = true;
        chart.ShowVerticalGrid = true;
        chart.Xaxis->MajorTickDateFormatSpec = QStringLiteral("1");
        chart.ChartResized();
        PicturePtr pic = Picture::Create(400, 300, 32);
        chart.DrawGraph(*pic->Graphics());
        // Run after drawing, so hit testing and the text output work with whatever positions the
        // renderer left in the nodes.
        chart.MouseMove(200, 150);
        chart.CurveAllText(false);
        for (int i = 1; i <= curve->NodeCount(); ++i) {
            const cNode& node = *curve->Node[size_t(i)];
            // Converting NaN or an oversized double to int is undefined in C++, so positions have
            // to be limited before the conversion. The bound is 16777216 pixels either way.
            EXPECT_LE(std::abs(node.Left), 1 << 24) << type;
            EXPECT_LE(std::abs(node.Top), 1 << 24) << type;
        }
    }
    // A chart without any extent: a zoom has no scale to work with and
    // leaves the ranges finite.
    cPlotmark empty;
    empty.Open(0, 0);
    PicturePtr tiny = Picture::Create(1, 1, 32);
    empty.DrawGraph(*tiny->Graphics());
    // A rectangle with a real size, so the missing scale comes from the empty chart and not from
    // the zoom band.
    cMarchingAntsMarquee band(10, 10, 40, 40);
    empty.ZoomTo(band);
    EXPECT_TRUE(std::isfinite(empty.Xaxis->MaxValue));
    EXPECT_EQ(empty.UndoResizeBuffer.size(), 1u);
}

TEST(CartesianTest, ErrorBarsFillAndBestFit) {
    // Region (50, 30, 400, 200), X and Y 0..100: 4 pixels a unit across, 2 down.
    struct Side {
        const char* name;
        // Each case sets a single limit, so a coloured pixel cannot come from another arm of the
        // bar.
        double yLower, yUpper, xLower, xUpper;
        QPoint barEnd;   // a pixel of the bar's far part
        QPoint capPixel; // a pixel of the cap, off the bar's column or row
    };
    // The node sits at (250, 130); J = 1, caps reach 2 pixels each side.
    const Side sides[] = {
        {"Y lower 10", 10, 0, 0, 0, QPoint(249, 148), QPoint(247, 150)},
        {"Y upper 10", 0, 10, 0, 0, QPoint(249, 112), QPoint(251, 109)},
        {"X lower 10", 0, 0, 10, 0, QPoint(212, 129), QPoint(210, 127)},
        {"X upper 10", 0, 0, 0, 10, QPoint(288, 129), QPoint(290, 131)},
    };
    for (const Side& side : sides) {
        auto chart = OpenChart(500, 280);
        FixRegion(*chart, 0, 100, 0, 100);
        cCurvePtr curve = Series(*chart, {{50, 50}});
        cNode& node = *curve->Node[1];
        // A mark this small ends well short of the pixels probed, so the colour found there
        // belongs to the bar.
        node.resized(5, 5);
        node.goForeColor = 0x00AA00;
        node.ShowErrorBars = true;
        node.YErrorLowerLimit = side.yLower;
        node.YErrorUpperLimit = side.yUpper;
        node.XErrorLowerLimit = side.xLower;
        node.XErrorUpperLimit = side.xUpper;
        curve->SyncWithAxis();
        // The pixels in the table assume this position, so the case stops here if the node lies
        // elsewhere.
        ASSERT_EQ(QPoint(node.Left, node.Top), QPoint(250, 130));
        PicturePtr pic = Picture::Create(500, 280, 32);
        chart->DrawGraph(*pic->Graphics());
        EXPECT_EQ(Rgb(pic, side.barEnd.x(), side.barEnd.y()), 0x00AA00u) << side.name;
        EXPECT_EQ(Rgb(pic, side.capPixel.x(), side.capPixel.y()), 0x00AA00u) << side.name;
    }

    // The area under the line down to the region's bottom, and the best-fit
    // line of y = x across the ranges.
    auto chart = OpenChart(500, 280);
    FixRegion(*chart, 0, 100, 0, 100);
    cCurvePtr curve = Series(*chart, {{20, 20}, {40, 40}, {60, 60}});
    // Different colours for the fill and the best-fit line, since the two overlap below the data.
    curve->goForeColor = 0x3355FF;
    curve->FillAreaUnderCurve = true;
    curve->ShowLineBestFit = true;
    curve->LinearRegressionLineColour = 0xFF00FF;
    curve->SyncWithAxis();
    PicturePtr pic = Picture::Create(500, 280, 32);
    chart->DrawGraph(*pic->Graphics());
    // The first two nodes are at (130, 190) and (210, 150), so at x 180 the line is at y 165 and
    // row 220 lies between it and the region's bottom at 230.
    EXPECT_EQ(Rgb(pic, 180, 220), 0x3355FFu) << "under the first segment";
    EXPECT_EQ(Rgb(pic, 300, 100), 0xFFFFFFu) << "above the line";
    // The last node is at x 290. This pixel is below the best-fit line but past the data, so the
    // fill must have stopped.
    EXPECT_EQ(Rgb(pic, 400, 120), 0xFFFFFFu) << "right of the last node: no fill";
    // The test does not call LinearRegression itself; showing the line is enough to have the slope
    // worked out.
    EXPECT_NEAR(curve->Slope, 1, 1e-12);
    // y = x maps (80, 80) to (369, 69): on the best-fit line beyond the data.
    EXPECT_EQ(Rgb(pic, 369, 69), 0xFF00FFu);
}

TEST(SeparatorTest, HorizontalSeparatorWithCaption) {
    auto chart = OpenChart(500, 280);
    FixRegion(*chart, 0, 100, 0, 100);
    cCurvePtr upper = Series(*chart, {{10, 80}, {20, 90}}, QStringLiteral("upper"));
    cCurvePtr lower = Series(*chart, {{10, 20}, {20, 40}}, QStringLiteral("lower"));
    // Places the nodes on the chart, which the separator needs because its position comes from
    // their pixels.
    upper->SyncWithAxis();
    lower->SyncWithAxis();
    // The upper series goes first; the gap is measured from its lowest node to the second series'
    // highest.
    cCurveSeparatorPtr sep = chart->AddCurveSeparator(upper, lower);
    // At 90 the separator lies flat and spans the region's full width, from 50 over 400 pixels.
    sep->VerticalAngle = 90;
    sep->Text = QStringLiteral("split");
    PicturePtr pic = Picture::Create(500, 280, 32);
    chart->DrawGraph(*pic->Graphics());
    // Midway between the upper curve's lowest node (y 70) and the lower
    // curve's highest (y 150).
    EXPECT_EQ(sep->Top, 110);
    EXPECT_EQ(sep->Left, 50);
    EXPECT_EQ(sep->Width, 400);
    EXPECT_EQ(Rgb(pic, 250, 110), 0x000000u);
    // The rectangle covers x 380 to 449 and y 85 to 104, just above the line at 110, so the ink
    // counted there is the caption and not the line.
    EXPECT_GT(InkOf(pic, 0xFFFFFF, QRect(380, 85, 70, 20)).count, 0) << "the caption ends short of the line's end";
}
