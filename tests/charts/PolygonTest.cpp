// The integer polygon and the node-shape polygon: measures, walking, editing,
// transforms, carving, containment and merging, from the worked examples.

#include "ChartTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace charttest;

namespace {
// Listed clockwise as seen on screen, with y growing downwards. The carving and merging results
// below depend on that direction, so reversing the list would change them.
const Pts kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
} // namespace

// Points are numbered from 1. On an empty polygon the measures answer 0 and the transforms do
// nothing instead of throwing.
TEST(PolygonTest, EmptyAndSinglePointPolygonsAreHarmless) {
    goPolygon empty;
    EXPECT_EQ(empty.NumberOfPoints(), 0);
    EXPECT_EQ(empty.RightEdge(), 0);
    EXPECT_EQ(empty.TopEdge(), 0);
    EXPECT_EQ(empty.XCenter(), 0);
    EXPECT_EQ(empty.HypoAscent(1), 0.0);
    EXPECT_EQ(empty.NextPointAfter(0), 1);
    empty.MoveBy(3, 3);
    empty.FlipHorizontal();
    empty.Scale(200, 200);
    empty.Skew(10, 10);
    EXPECT_EQ(empty.NumberOfPoints(), 0);
    EXPECT_FALSE(empty.IsWithin(0, 0));
    // Rotating the list needs a point to move, so this throws although the transforms above accept
    // an empty polygon.
    EXPECT_THROW(empty.IterateForward(), std::out_of_range);

    // With a single point the neighbour lookups wrap back to point 1, and the point is its own
    // centre, so there is no offset to mirror, scale, skew or turn.
    goPolygon one = Poly({{4, 7}});
    EXPECT_EQ(one.NextPointAfter(1), 1);
    EXPECT_EQ(one.PointBefore(1), 1);
    EXPECT_EQ(one.StepPointsAway(1, 9), 1);
    one.FlipVertical();
    one.Scale(300, 300);
    one.Skew(50, 50);
    one.RotateAroundCentre(45);
    EXPECT_EQ(PointsOf(one), (Pts{{4, 7}}));
}

TEST(PolygonTest, CentreTruncatesTowardZero) {
    // Half of -3 is -1.5, which truncates to -1 where flooring would give -2. For 1 and 4, half of
    // 5 becomes 2.
    EXPECT_EQ(Poly({{-3, -3}, {0, 0}}).XCenter(), -1);
    EXPECT_EQ(Poly({{1, 1}, {4, 4}}).YCenter(), 2);
}

TEST(PolygonTest, SlopesOfEdgesAndChords) {
    // A vertical edge answers with its change in y times 100000, sign kept. Edge 1 goes from y 10
    // to 9 and gives -100000; edge 2 closes the outline from 9 back to 10 and gives +100000.
    goPolygon p = Poly({{5, 10}, {5, 9}});
    EXPECT_EQ(p.Ascent(1), -100000.0);
    EXPECT_EQ(p.Ascent(2), 100000.0);
    p.AddPoint(9, 6);
    // The chord at a point joins its two neighbours. Around point 3 that is (5, 9) to (5, 10),
    // vertical again, but the factor here is 1000.
    EXPECT_EQ(p.HypoAscent(3), 1000.0);
    EXPECT_EQ(Poly({{0, 0}, {4, 2}}).Ascent(1), 0.5);
    EXPECT_THROW(p.Ascent(0), std::out_of_range);
    // A vertical edge far longer than a chart needs still gives the exact
    // product instead of a wrapped 32-bit one.
    EXPECT_EQ(Poly({{0, 0}, {0, 100000}}).Ascent(1), 1e10);
    // The neighbours of point 2 are 6000000 apart in y; times 1000 that is 6e9, also beyond 32
    // bits.
    EXPECT_EQ(Poly({{0, 0}, {0, 3000000}, {0, 6000000}}).HypoAscent(2), 6e9);
}

TEST(PolygonTest, StepsWrapAroundTheOutline) {
    const goPolygon p = Poly({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    struct Case {
        int from, steps, expected;
    };
    // Start and steps are added and the sum is wrapped into 1..5: 3 - 13 = -10 wraps to 5, and 2 +
    // 4 = 6 wraps to 1. A start outside the range wraps too, so 6 with no steps is point 1.
    for (const Case& c : {Case{2, -2, 5}, {5, 1, 1}, {3, -13, 5}, {0, 1, 1}, {6, 0, 1}, {2, 4, 1}, {1, 5, 1}}) {
        EXPECT_EQ(p.StepPointsAway(c.from, c.steps), c.expected) << c.from << " " << c.steps;
    }
}

TEST(PolygonTest, InsertRemoveAndSwapGuardTheirIndexes) {
    goPolygon p = Poly({{1, 1}, {2, 2}});
    // The new point takes the given index and pushes the old holder back by one.
    p.InsertPoint(1, 9, 9);
    EXPECT_EQ(PointsOf(p), (Pts{{9, 9}, {1, 1}, {2, 2}}));
    // With three points, 0 and 4 lie outside 1..3. These three calls together leave the list as it
    // was and throw nothing.
    p.InsertPoint(0, 5, 5);
    p.RemovePoint(0);
    p.RemovePoint(4);
    EXPECT_EQ(p.NumberOfPoints(), 3);
    // One past the last index appends when inserting, although the same index was ignored when
    // removing.
    p.InsertPoint(4, 7, 7);
    EXPECT_EQ(PointsOf(p), (Pts{{9, 9}, {1, 1}, {2, 2}, {7, 7}}));
    p.RemovePoint(2);
    EXPECT_EQ(PointsOf(p), (Pts{{9, 9}, {2, 2}, {7, 7}}));
    p.SwapPoints(1, 3);
    p.SwapPoints(1, 9);
    EXPECT_EQ(PointsOf(p), (Pts{{7, 7}, {2, 2}, {9, 9}}));
    // A negative index throws, whereas 0 and one past the end are ignored.
    EXPECT_THROW(p.RemovePoint(-1), std::out_of_range);
}

TEST(PolygonTest, IteratingAndFlippingRanges) {
    const Pts abc = {{1, 1}, {2, 2}, {3, 3}};
    goPolygon f = Poly(abc);
    f.IterateForward();
    EXPECT_EQ(PointsOf(f), (Pts{{2, 2}, {3, 3}, {1, 1}}));
    goPolygon b = Poly(abc);
    b.IterateBackward();
    EXPECT_EQ(PointsOf(b), (Pts{{3, 3}, {1, 1}, {2, 2}}));

    struct Rotation {
        int steps;
        Pts expected;
    };
    // A positive count turns the list the way IterateBackward does, last point to the front; a
    // negative count matches IterateForward. Three steps on three points are a full turn.
    for (const Rotation& r :
         {Rotation{1, {{3, 3}, {1, 1}, {2, 2}}}, Rotation{-1, {{2, 2}, {3, 3}, {1, 1}}}, Rotation{3, abc}}) {
        goPolygon p = Poly(abc);
        p.IteratePoints(r.steps);
        EXPECT_EQ(PointsOf(p), r.expected) << r.steps;
    }

    // Points numbered by their x: 1..5.
    const Pts five = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    struct Flip {
        int first, steps;
        std::vector<int> order;
    };
    // The range covers the first point and the given number of steps after it, wrapping past the
    // end. From 4 with 2 steps it is points 4, 5, 1, so 1 and 4 trade places around 5. A single
    // step is expected to leave the order alone.
    for (const Flip& c : {Flip{2, 2, {1, 4, 3, 2, 5}}, Flip{2, 3, {1, 5, 4, 3, 2}}, Flip{4, 2, {4, 2, 3, 1, 5}},
                          Flip{1, 4, {5, 4, 3, 2, 1}}, Flip{1, 1, {1, 2, 3, 4, 5}}}) {
        goPolygon p = Poly(five);
        p.FlipRange(c.first, c.steps);
        std::vector<int> got;
        for (const auto& pt : PointsOf(p)) {
            got.push_back(pt.first);
        }
        EXPECT_EQ(got, c.order) << c.first << " " << c.steps;
    }
}

// The centre is the middle of the outer edges, not the mean of the points: x values 0, 3, 3 have
// their centre at 1. Results are whole pixels, so the rounding rule is part of what is checked.
TEST(PolygonTest, TransformsAboutTheCentre) {
    struct Case {
        const char* name;
        void (*apply)(goPolygon&);
        Pts from;
        Pts expected;
    };
    // Offsets from the centre are scaled and then truncated toward zero. At 50 per cent about 5,
    // the offsets -5 and 5 become -2.5 and 2.5, then -2 and 2, giving 3 and 7. Flipping mirrors
    // about the truncated centre, so 0 and 3 about 1 become 2 and -1. A positive angle turns
    // clockwise on screen.
    const Case cases[] = {
        {"Scale(200,50)", [](goPolygon& p) { p.Scale(200, 50); }, kSquare, {{-5, 3}, {15, 3}, {15, 7}, {-5, 7}}},
        {"Resize(20,5)", [](goPolygon& p) { p.Resize(20, 5); }, kSquare, {{-5, 3}, {15, 3}, {15, 7}, {-5, 7}}},
        {"ScaleByFactor(1.5)",
         [](goPolygon& p) { p.ScaleByFactor(1.5); },
         kSquare,
         {{-2, -2}, {12, -2}, {12, 12}, {-2, 12}}},
        {"FlipHorizontal",
         [](goPolygon& p) { p.FlipHorizontal(); },
         {{0, 0}, {3, 0}, {3, 1}},
         {{2, 0}, {-1, 0}, {-1, 1}}},
        {"MoveTo(100,50)",
         [](goPolygon& p) { p.MoveTo(100, 50); },
         kSquare,
         {{100, 50}, {110, 50}, {110, 60}, {100, 60}}},
        {"MoveBy(3,-2)", [](goPolygon& p) { p.MoveBy(3, -2); }, kSquare, {{3, -2}, {13, -2}, {13, 8}, {3, 8}}},
        {"RotateAround(0,0,90)",
         [](goPolygon& p) { p.RotateAround(0, 0, 90); },
         {{10, 0}, {0, 10}, {0, -10}},
         {{0, 10}, {-10, 0}, {10, 0}}},
        {"RotateAroundCentre(0)",
         [](goPolygon& p) { p.RotateAroundCentre(0); },
         {{1, 2}, {7, 3}, {4, 9}},
         {{1, 2}, {7, 3}, {4, 9}}},
        // A zero-width outline keeps its width when resized.
        {"Resize of a vertical line", [](goPolygon& p) { p.Resize(8, 20); }, {{5, 0}, {5, 10}}, {{5, -5}, {5, 15}}},
        {"Skew of a flat line", [](goPolygon& p) { p.Skew(50, 50); }, {{0, 5}, {10, 5}}, {{0, 5}, {10, 5}}},
    };
    for (const Case& c : cases) {
        goPolygon p = Poly(c.from);
        c.apply(p);
        EXPECT_EQ(PointsOf(p), c.expected) << c.name;
    }
    EXPECT_EQ(Poly({{0, 0}, {3, 0}}).XCenter(), 1);
    goPolygon narrow = Poly({{0, 0}, {3, 0}, {3, 3}});
    narrow.Resize(7, 3);
    // 233 per cent about the centre column 1: 0 -> -1 and 3 -> 5.
    EXPECT_EQ(narrow.LeftEdge(), -1);
    // The right offset 2 * 2.33 = 4.66 is cut to 4, so the outline ends up 6 wide rather than the
    // 7 asked for.
    EXPECT_EQ(narrow.RightEdge(), 5);
}

TEST(PolygonTest, RotatingAboutTheCentreKeepsTheCentre) {
    goPolygon p = Poly({{20, 20}, {40, 20}, {40, 30}, {20, 30}});
    const int cx = p.XCenter();
    const int cy = p.YCenter();
    // The turns add up on one polygon and are compared with the centre taken before the first, so
    // a drift of one pixel in any turn shows up.
    for (int turn : {30, 45, 90, 180, -60}) {
        p.RotateAroundCentre(turn);
        EXPECT_EQ(p.XCenter(), cx) << turn;
        EXPECT_EQ(p.YCenter(), cy) << turn;
    }
}

TEST(PolygonTest, CopiesShareNothing) {
    goPolygon source = Poly(kSquare);
    PolygonPtr copy = source.Copy();
    goPolygonPtr clone = source.ClonePoly();
    goPolygonPtr displaced = source.ReturnDisplacedPolygon(3, -2);
    // Moving the copies by different amounts would reveal a point list shared with the source.
    copy->MoveBy(5, 5);
    clone->MoveBy(7, 7);
    EXPECT_EQ(PointsOf(source), kSquare);
    EXPECT_EQ(PointsOf(*displaced), (Pts{{3, -2}, {13, -2}, {13, 8}, {3, 8}}));
    EXPECT_EQ(goPolygon().ClonePoly()->NumberOfPoints(), 0);
}

// The area is half open: left and top edges belong to the square, right and bottom edges do not.
// Squares laid side by side therefore do not both claim a point on the common edge.
TEST(PolygonTest, IsWithinOwnsTheLeftAndTopEdges) {
    const goPolygon square = Poly(kSquare);
    for (auto [x, y] : Pts{{0, 0}, {0, 5}, {5, 0}, {5, 5}, {9, 9}}) {
        EXPECT_TRUE(square.IsWithin(x, y)) << x << "," << y;
    }
    for (auto [x, y] : Pts{{10, 5}, {5, 10}, {10, 10}, {-1, 5}}) {
        EXPECT_FALSE(square.IsWithin(x, y)) << x << "," << y;
    }
    // Fewer than three points enclose nothing, not even the point itself.
    EXPECT_FALSE(Poly({{0, 0}, {10, 10}}).IsWithin(3, 5));
    EXPECT_FALSE(Poly({{5, 5}}).IsWithin(5, 5));
    // Coordinates whose products leave 32 bits still answer correctly.
    const goPolygon huge = Poly({{-3000000, -3000000}, {3000000, -3000000}, {3000000, 3000000}, {-3000000, 3000000}});
    EXPECT_TRUE(huge.IsWithin(2999999, 2999999));
    EXPECT_FALSE(huge.IsWithin(3000001, 0));
}

TEST(PolygonTest, WorkingSegments) {
    goPolygon p;
    // Rows 1 and 2 hold the two segments, with columns 1 to 4 as x1, y1, x2, y2.
    auto set = [&p](int row, double x1, double y1, double x2, double y2) {
        p.Line[row][1] = x1;
        p.Line[row][2] = y1;
        p.Line[row][3] = x2;
        p.Line[row][4] = y2;
    };
    set(1, 0, 0, 10, 10);
    set(2, 0, 10, 10, 0);
    EXPECT_TRUE(p.LinesIntersect());
    set(1, 0, 0, 10, 0);
    set(2, 10, 0, 10, 10);
    EXPECT_FALSE(p.LinesIntersect()) << "touching at an end";
    set(2, 0, 5, 10, 5);
    EXPECT_FALSE(p.LinesIntersect()) << "parallel";
    set(2, 2, 0, 8, 0);
    EXPECT_FALSE(p.LinesIntersect()) << "collinear";
    set(2, 5, -5, 5, -1);
    // The second segment stops at y -1, short of the first, yet the result is (5, 0): the segments
    // are treated as endless lines. The point is written to row 0, columns 1 and 2.
    p.GetIntersection();
    EXPECT_NEAR(p.Line[0][1], 5, 1e-12);
    EXPECT_NEAR(p.Line[0][2], 0, 1e-12);

    struct Shift {
        double x1, y1, x2, y2, ex1, ey1, ex2, ey2;
    };
    // A positive distance moves a segment to the left of its direction of travel as seen on
    // screen: heading right it goes up, heading down it goes right.
    for (const Shift& s :
         {Shift{0, 0, 10, 0, 0, -2, 10, -2}, Shift{0, 0, 0, 10, 2, 0, 2, 10}, Shift{0, 10, 0, 0, -2, 10, -2, 0}}) {
        set(1, s.x1, s.y1, s.x2, s.y2);
        p.ShiftLine(1, 2);
        EXPECT_NEAR(p.Line[1][1], s.ex1, 1e-11);
        EXPECT_NEAR(p.Line[1][2], s.ey1, 1e-11);
        EXPECT_NEAR(p.Line[1][3], s.ex2, 1e-11);
        EXPECT_NEAR(p.Line[1][4], s.ey2, 1e-11);
    }
    EXPECT_THROW(p.ShiftLine(3, 1), std::out_of_range);
}

TEST(PolygonTest, CarvingMovesEveryEdge) {
    struct Case {
        Pts from;
        int distance;
        Pts expected;
    };
    // With a positive distance the clockwise square grows. Each corner then yields two points, the
    // end of one shifted edge and the start of the next, such as (10, -2) and (12, 0), and the
    // list closes by repeating its first point.
    const Case cases[] = {
        {kSquare, -2, {{8, 2}, {8, 8}, {2, 8}, {2, 2}, {10, 2}}},
        {kSquare, 2, {{10, -2}, {12, 0}, {12, 10}, {10, 12}, {0, 12}, {-2, 10}, {-2, 0}, {0, -2}, {10, -2}}},
        {{{0, 0}, {10, 0}}, 2, {{10, -2}, {10, 2}, {0, 2}, {0, -2}, {10, -2}}},
        {{}, 2, {{0, 0}}},
    };
    for (const Case& c : cases) {
        goPolygon p = Poly(c.from);
        p.Carve(c.distance);
        EXPECT_EQ(PointsOf(p), c.expected) << c.distance;
    }
    goPolygon collinear = Poly({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Both edges meeting at (5, 0) move up by 2, so each supplies the corner (5, -2).
    collinear.Carve(2);
    const Pts pts = PointsOf(collinear);
    EXPECT_EQ(pts[0], pts[1]) << "the middle point of a straight run becomes two equal corners";
}

TEST(PolygonTest, MergingAlongASharedEdge) {
    goPolygon left = Poly(kSquare);
    // The common edge must run in opposite directions in the two lists: down from (10, 0) in the
    // left square, up from (10, 10) in the right one.
    EXPECT_TRUE(left.MergeWith(Poly({{10, 0}, {20, 0}, {20, 10}, {10, 10}})));
    EXPECT_EQ(PointsOf(left), (Pts{{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}}));

    goPolygon untouched = Poly(kSquare);
    // The same neighbour listed counter-clockwise runs along the common edge in the same
    // direction, so the merge is refused and the polygon stays unchanged.
    EXPECT_FALSE(untouched.MergeWith(Poly({{10, 0}, {10, 10}, {20, 10}, {20, 0}})));
    EXPECT_EQ(PointsOf(untouched), kSquare);
    // Two points are refused even though their way back runs against the square's top edge.
    EXPECT_FALSE(untouched.MergeWith(Poly({{0, 0}, {10, 0}})));

    // An L shape and the square that fills its notch share two edges; every
    // starting point of either list gives the 20 x 20 square's six points.
    const Pts ell = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    const Pts notch = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    // Rotating the lists moves the shared edges across the wrap from last point to first. The
    // notch corner (10, 10) disappears, while (20, 10) and (10, 20) stay as points on straight
    // sides.
    for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 4; ++b) {
            goPolygon l = Poly(ell);
            l.IteratePoints(a);
            goPolygon n = Poly(notch);
            n.IteratePoints(b);
            ASSERT_TRUE(l.MergeWith(n)) << a << " " << b;
            EXPECT_EQ(l.NumberOfPoints(), 6) << a << " " << b;
            EXPECT_EQ(l.RightEdge(), 20);
            EXPECT_EQ(l.BottomEdge(), 20);
            // This point lies in the notch, outside the L alone, so it shows that the area was
            // really joined.
            EXPECT_TRUE(l.IsWithin(15, 15));
        }
    }

    // A polygon merged with itself listed the other way round collapses; the
    // merge still ends and touches no point that is not there.
    goPolygon self = Poly(kSquare);
    EXPECT_TRUE(self.MergeWith(Poly({{0, 10}, {10, 10}, {10, 0}, {0, 0}})));
    EXPECT_LE(self.NumberOfPoints(), 4);
}
