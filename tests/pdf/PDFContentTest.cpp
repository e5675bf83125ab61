// Page content objects: shapes, dash patterns, groups, tables and their code,
// checked as text and as a page that qpdf, Ghostscript and pdftoppm read.

#include "PdfTestSupport.h"
#include "pdf/PDFGroup.h"
#include "pdf/PDFPictureImage.h"
#include "pdf/PDFShapes.h"

#include <cmath>
#include <functional>
#include <numbers>

using namespace pdftest;

namespace {

using Make = std::function<std::shared_ptr<PDFPageContentObject>()>;

// Passes an empty XObject list and a new graphics state, so the result holds every colour, dash
// and width operator the object needs and does not depend on earlier calls. A test of what carries
// over from one object to the next has to call _GetPDFCode itself with one shared state.
QByteArray CodeOf(PDFPageContentObject& object, double pageHeight) {
    PDFGraphicsState state;
    return object._GetPDFCode({}, pageHeight, state);
}

// With the stroke off the code has no RG, w, J or j and ends in f, which keeps the expected
// strings of the callers short. A caller that wants an outline too must turn the stroke on again
// afterwards.
std::shared_ptr<PDFRectangle> FilledRect(double l, double t, double w, double h, uint32_t colour) {
    auto r = std::make_shared<PDFRectangle>(l, t, w, h);
    r->SetFill(true);
    r->SetStroke(false);
    r->SetFillColor(colour);
    return r;
}

} // namespace

// Objects measure y downwards from the top, PDF measures it upwards from the bottom, so each y is
// written as page height minus y: 100 on a page of 752 becomes 652. Height 0 is what members of
// groups and tables get, because a cm has already moved the origin; there y is only negated, 20 to
// -20.
TEST(PDFShapes, WriteTheirPathsWithTheirTransformFoldedIntoTheCoordinates) {
    struct Case {
        const char* name;
        Make make;
        double pageHeight;
        const char* code; // the whole code of the object on a fresh page state
    };
    // Numbers are written with up to three decimals and without trailing zeros: 10.12345 becomes
    // 10.123, while 10.5 stays as it is.
    const std::vector<Case> cases = {
        {"line", [] { return std::make_shared<PDFLine>(20, 100, 200, 100); }, 752,
         "0 0 0 RG [ ] 0 d 1 w 0 J 0 j 20 652 m 200 652 l S\n"},
        {"border line inside a table", [] { return std::make_shared<PDFLine>(5, 20, 105, 20); }, 0,
         "0 0 0 RG [ ] 0 d 1 w 0 J 0 j 5 -20 m 105 -20 l S\n"},
        {"line of two missing points", [] { return std::make_shared<PDFLine>(); }, 752,
         "0 0 0 RG [ ] 0 d 1 w 0 J 0 j 0 752 m 0 752 l S\n"},
        {"three decimals at most", [] { return std::make_shared<PDFLine>(10.12345, 0, 10.5, 0); }, 0,
         "0 0 0 RG [ ] 0 d 1 w 0 J 0 j 10.123 0 m 10.5 0 l S\n"},
        {"filled rectangle", [] { return FilledRect(10, 20, 100, 50, 0xFFFFFF); }, 752,
         "1 1 1 rg [ ] 0 d 10 732 m 110 732 l 110 682 l 10 682 l h f\n"},
        {"rectangle inside a group",
         [] {
             // With neither fill nor stroke the path is still written and ended by n, so it paints
             // nothing. Colour and width operators are left out, but the dash operator is written
             // in every case.
             auto r = std::make_shared<PDFRectangle>(5, 5, 10, 10);
             r->SetStroke(false);
             return r;
         },
         0, "[ ] 0 d 5 -5 m 15 -5 l 15 -15 l 5 -15 l h n\n"},
        {"legend marker oval",
         [] {
             // The path starts at the middle of the left edge, y = 752 - 55 = 697, and runs
             // through the top. The control points lie 2.25 from the corners of the 10 wide box,
             // such as (100, 699.75) and (102.25, 702) near the corner (100, 702).
             auto o = std::make_shared<PDFOval>(100, 50, 10, 10);
             o->SetFill(true);
             return o;
         },
         752,
         "1 1 1 rg 0 0 0 RG [ ] 0 d 1 w 0 J 0 j 100 697 m 100 699.75 102.25 702 105 702 c 107.75 702 110 699.75 "
         "110 697 c 110 694.25 107.75 692 105 692 c 102.25 692 100 694.25 100 697 c B\n"},
        {"oval with curve factor 0.5 is a rhombus",
         [] {
             // At 0.5 both control points of a quarter fall on its end points, so the curve from
             // (0, -5) to (10, 0) is a straight line.
             auto o = std::make_shared<PDFOval>(0, 0, 20, 10);
             o->CurveFactor = 0.5;
             o->SetStroke(false);
             return o;
         },
         0, "[ ] 0 d 0 -5 m 0 -5 10 0 10 0 c 10 0 20 -5 20 -5 c 20 -5 10 -10 10 -10 c 10 -10 0 -5 0 -5 c n\n"},
        {"rotated line turns about its middle",
         [] {
             // The angle is in radians and turns anticlockwise as seen on the page. The middle is
             // (5, 100) in page coordinates, so the left end goes to (5, 95) and the right end to
             // (5, 105).
             auto l = std::make_shared<PDFLine>(0, 0, 10, 0);
             l->SetRotation(std::numbers::pi / 2);
             return l;
         },
         100, "0 0 0 RG [ ] 0 d 1 w 0 J 0 j 5 95 m 5 105 l S\n"},
        {"scaled rectangle grows about its centre",
         [] {
             // The centre (15, 15) stays put: left and right go from 10 and 20 to 5 and 25, and on
             // a page of 100 the top and bottom edges land at y 95 and 75.
             auto r = std::make_shared<PDFRectangle>(10, 10, 10, 10);
             r->SetStroke(false);
             r->SetScale(std::make_shared<PDFVector>(2, 2));
             return r;
         },
         100, "[ ] 0 d 5 95 m 25 95 l 25 75 l 5 75 l h n\n"},
    };
    for (const Case& c : cases) {
        auto object = c.make();
        EXPECT_EQ(CodeOf(*object, c.pageHeight), QByteArray(c.code)) << c.name;
    }
}

// The three lines share one state and must be written in this order. The first fills the state,
// the second finds nothing to change, and the third differs in its stroke colour alone, so only RG
// is written again.
TEST(PDFShapes, WriteGraphicsStateOnlyWhereItChanges) {
    PDFGraphicsState state;
    PDFLine first(0, 0, 10, 0), second(0, 10, 10, 10), red(0, 20, 10, 20);
    red.SetStrokeColor(0xFF0000);
    EXPECT_TRUE(first._GetPDFCode({}, 100, state).startsWith("0 0 0 RG [ ] 0 d 1 w 0 J 0 j "));
    EXPECT_EQ(second._GetPDFCode({}, 100, state), QByteArray("0 90 m 10 90 l S\n"));
    EXPECT_EQ(red._GetPDFCode({}, 100, state), QByteArray("1 0 0 RG 0 80 m 10 80 l S\n"));

    // Fill only: no width, cap or join; colour spaces 1 and 2.
    struct Case {
        int colorSpace;
        bool stroke;
        const char* prefix;
    };
    // In colour space 1 the fill 0xFF0000 becomes 0 1 1 0 k and the default black stroke 0 0 0 1
    // K. Colour space 2 writes no colour operator at all, although dash, width, cap and join still
    // come.
    for (const Case& c : std::vector<Case>{{0, false, "1 0 0 rg [ ] 0 d "},
                                           {1, true, "0 1 1 0 k 0 0 0 1 K [ ] 0 d 1 w 0 J 0 j "},
                                           {2, true, "[ ] 0 d 1 w 0 J 0 j "}}) {
        auto r = FilledRect(0, 0, 1, 1, 0xFF0000);
        // Set after FilledRect, which has turned the stroke off.
        r->SetStroke(c.stroke);
        r->SetColorSpace(c.colorSpace);
        const QByteArray code = CodeOf(*r, 10);
        EXPECT_TRUE(code.startsWith(c.prefix)) << c.colorSpace << ": " << code.toStdString();
    }
}

TEST(PDFShapes, PaintOperatorFollowsFillStrokeAndRule) {
    struct Case {
        bool fill, stroke;
        int rule;
        const char* op;
    };
    // Rule 1 adds the star, and only where something is filled; S and n have no such form. The
    // other values, here 0 and 2, give the plain operator.
    for (const Case& c : std::vector<Case>{{true, true, 0, "B"},
                                           {true, true, 1, "B*"},
                                           {true, false, 0, "f"},
                                           {true, false, 1, "f*"},
                                           {true, false, 2, "f"},
                                           {false, true, 1, "S"},
                                           {false, false, 1, "n"}}) {
        PDFRectangle r(0, 0, 1, 1);
        r.SetFill(c.fill);
        r.SetStroke(c.stroke);
        r.SetFillRule(c.rule);
        PDFOval o(0, 0, 1, 1);
        o.SetFill(c.fill);
        o.SetStroke(c.stroke);
        o.SetFillRule(c.rule);
        // The leading space and the h or c before the operator make the match exact: a plain
        // endsWith of "f" could not tell the closed rectangle path from another ending. The oval
        // ends with its last curve and has no h.
        EXPECT_TRUE(CodeOf(r, 0).endsWith(QByteArray(" h ") + c.op + "\n")) << CodeOf(r, 0).toStdString();
        EXPECT_TRUE(CodeOf(o, 0).endsWith(QByteArray(" c ") + c.op + "\n")) << CodeOf(o, 0).toStdString();
    }
    // A line is stroked whatever it is told.
    PDFLine line(0, 0, 1, 1);
    line.SetStroke(false);
    line.SetFill(true);
    // The state part does follow the flags: without a stroke there is no RG, w, J or j, and the
    // white fill colour is written although nothing is filled. Only the path operator S is fixed.
    EXPECT_EQ(CodeOf(line, 0), QByteArray("1 1 1 rg [ ] 0 d 0 0 m 1 -1 l S\n"));
}

TEST(PDFShapes, DashPatterns) {
    struct Case {
        double on, off, offset;
        const char* text;
    };
    // Zero for both lengths means a solid line, and the offset is dropped with them, so 5 becomes
    // 0. A zero gap alone keeps both numbers and the offset. One third is cut to 0.333 like other
    // numbers.
    for (const Case& c : std::vector<Case>{{3, 2, 0, "[ 3 2 ] 0"},
                                           {0, 0, 5, "[ ] 0"},
                                           {4, 0, 1.5, "[ 4 0 ] 1.5"},
                                           {0.25, 1.0 / 3, 0, "[ 0.25 0.333 ] 0"}}) {
        EXPECT_EQ(PDFDashPattern(c.on, c.off, c.offset)._GetDashPatternString(), QByteArray(c.text));
    }
    // Compare looks at the values, not at the object: two separate patterns with equal numbers
    // give 0, while a different offset or a null pattern gives 1.
    const PDFDashPattern a(3, 2, 1), b(3, 2, 1), d(3, 2, 0);
    EXPECT_EQ(a.Compare(&b), 0);
    EXPECT_EQ(a.Compare(&d), 1);
    EXPECT_EQ(a.Compare(nullptr), 1);

    PDFGraphicsState state;
    PDFLine dashed(0, 0, 1, 0), again(0, 1, 1, 1), solid(0, 2, 1, 2);
    // Two pattern objects with equal numbers, so the missing d on the second line proves that the
    // state is compared by value. Comparing pointers would write the pattern twice.
    dashed.SetDashPattern(std::make_shared<PDFDashPattern>(3, 2, 0));
    again.SetDashPattern(std::make_shared<PDFDashPattern>(3, 2, 0));
    EXPECT_TRUE(dashed._GetPDFCode({}, 0, state).contains("[ 3 2 ] 0 d "));
    EXPECT_FALSE(again._GetPDFCode({}, 0, state).contains(" d "));
    // A solid line after a dashed one has to write the empty pattern, or it would be drawn with
    // the dashes still in force. The colour is unchanged, so the d comes first.
    EXPECT_TRUE(solid._GetPDFCode({}, 0, state).startsWith("[ ] 0 d "));
}

TEST(PDFShapes, GeometryAndSharedVectors) {
    // The line runs from its lower right end to its upper left one. The corner points sort the
    // coordinates, and the smaller y is the top: (20, 100) is top left although it is the second
    // point.
    PDFLine line(200, 300, 20, 100);
    EXPECT_EQ(*line.GetTopLeftPoint(), PDFVector(20, 100));
    EXPECT_EQ(*line.GetTopRightPoint(), PDFVector(200, 100));
    EXPECT_EQ(*line.GetBottomRightPoint(), PDFVector(200, 300));
    EXPECT_EQ(*line.GetCenterPoint(), PDFVector(110, 200));
    // A line reports no size or left edge of its own, even when it spans 180 by 200 as here.
    EXPECT_EQ(line.GetWidth(), 0);
    EXPECT_EQ(line.GetHeight(), 0);
    EXPECT_EQ(line.GetLeft(), 0);

    // The line keeps the vector it is given instead of a copy, so moving the line also changes the
    // caller's vector, from 1 to 6. A null second point is accepted and does not disturb the move.
    auto a = std::make_shared<PDFVector>(1, 2);
    PDFLine shared(a, nullptr);
    shared.AdjustLeft(5);
    EXPECT_EQ(a->X, 6);
    shared.PointA = nullptr;
    // Reading a missing point gives 0 and leaves the pointer null; getters create nothing.
    EXPECT_EQ(shared.X1(), 0);
    EXPECT_EQ(shared.PointA, nullptr);
    // One coordinate of a missing point can be set alone, and the other then reads 0.
    shared.SetX1(7);
    EXPECT_EQ(shared.Y1(), 0);

    // Unlike the line, the oval does not sort its edges: with a width of -30 the top left point is
    // still the Left and Top it was given.
    PDFOval oval(10, 20, -30, 40);
    EXPECT_EQ(*oval.GetTopLeftPoint(), PDFVector(10, 20));
    oval.AdjustTop(5);
    EXPECT_EQ(oval.Top, 25);

    // A fresh object and its scale held by reference.
    PDFRectangle r(0, 0, 1, 1);
    EXPECT_EQ(r.Rotation(), 0);
    EXPECT_EQ(r.ColorSpace(), 0);
    EXPECT_EQ(*r.Scale(), PDFVector(1, 1));
    // A null pivot stands for the object's own centre, as the turned line and the scaled rectangle
    // in the path test show; neither sets one.
    EXPECT_EQ(r.PointOfRotation(), nullptr);
    EXPECT_EQ(r.PointOfScale(), nullptr);
    r.Scale()->X = 3;
    EXPECT_EQ(r.Scale()->X, 3);
    EXPECT_TRUE(r.Stroke());
    EXPECT_FALSE(r.Fill());
    EXPECT_EQ(r.FillColor(), 0xFFFFFFu);
    EXPECT_EQ(r.StrokeWidth(), 1.0);
}

TEST(PDFGroup, PlacesMembersRelativeToItsCornerAndMeasuresThem) {
    PDFGroup empty;
    empty.Left = 10;
    empty.Top = 20;
    // Even a group without members writes its q, cm and Q. The corner is turned over like any y:
    // 752 - 20 = 732.
    EXPECT_EQ(CodeOf(empty, 752), QByteArray("q 1 0 0 1 10 732 cm \nQ\n"));
    EXPECT_EQ(empty.GetWidth(), 0);
    // A group without members has no colour space to report, so it answers -1, and a value set on
    // it is lost. Set the colour space after the members have been appended.
    EXPECT_EQ(empty.ColorSpace(), -1);
    empty.SetColorSpace(1);
    EXPECT_EQ(empty.ColorSpace(), -1);
    EXPECT_EQ(*empty.GetCenterPoint(), PDFVector(10, 20));

    PDFGroup group;
    auto rect = FilledRect(5, 5, 10, 10, 0x00FF00);
    group.Append(rect);
    EXPECT_EQ(group.GetWidth(), 0) << "rectangles do not measure themselves";
    auto inner = std::make_shared<PDFGroup>();
    inner->Left = 10;
    inner->Append(std::make_shared<PDFTable>(0, 0, 1, 1)); // 100 × 20 at (0, 0) of the inner group
    group.Append(inner);
    // The size reaches from the group's origin to the farthest right and lower edge of its
    // members: 10 + 100 = 110 wide and 20 high. Position and size of a nested group both count.
    EXPECT_EQ(group.GetWidth(), 110);
    EXPECT_EQ(group.GetHeight(), 20);
    auto left = std::make_shared<PDFGroup>();
    left->Left = -5;
    left->Append(std::make_shared<PDFTable>(0, 0, 1, 1));
    PDFGroup lefty;
    lefty.Append(left);
    EXPECT_EQ(lefty.GetWidth(), 95) << "the part left of the origin does not count";

    // Setting it on the group passes it on to the members, so the green rectangle is written below
    // as 1 0 1 0 k.
    group.SetColorSpace(1);
    EXPECT_EQ(rect->ColorSpace(), 1);
    group.Left = 50;
    group.Top = 60;
    const QByteArray code = CodeOf(group, 752);
    // The cm carries the group's corner, 752 - 60 = 692, and the members are written as on a page
    // of height 0, so the rectangle at (5, 5) starts at 5 -5.
    EXPECT_TRUE(code.startsWith("q 1 0 0 1 50 692 cm \n1 0 1 0 k [ ] 0 d 5 -5 m 15 -5 l 15 -15 l 5 -15 l h f\n"))
        << code.toStdString();
    EXPECT_TRUE(code.endsWith("Q\n"));

    // Removing an object that is not a member is ignored, while a bad index throws.
    group.Remove(std::make_shared<PDFGroup>());
    EXPECT_EQ(group.Count(), 2);
    // The same object may stand in a group more than once. The members are now rect, inner, rect.
    group.Append(rect);
    group.Remove(rect);
    EXPECT_EQ(group.Count(), 2);
    EXPECT_EQ(group.Item(0), inner) << "only the first of the two entries went";
    EXPECT_EQ(group.Item(1), rect);
    EXPECT_THROW(group.Item(2), OutOfBoundsException);
    EXPECT_THROW(group.Insert(4, rect), OutOfBoundsException);
    EXPECT_THROW(group.Remove(-1), OutOfBoundsException);
    // Only the group's own corner moves; members keep their relative coordinates and follow
    // through the cm.
    group.AdjustLeft(5);
    EXPECT_EQ(group.Left, 55);
    EXPECT_EQ(inner->GetLeft(), 10);
}

TEST(PDFTable, BuildsRowsCellsAndBordersAndGrowsWithoutLosingCells) {
    // The arguments are left, top, rows and columns. There is one border more than there are rows
    // or columns, since the closing line at the bottom or right has its own entry.
    PDFTable table(10, 30, 2, 3);
    EXPECT_EQ(table.ColumnCount(), 3);
    EXPECT_EQ(table.ColumnBorder.size(), 4u);
    EXPECT_EQ(table.RowBorder.size(), 3u);
    EXPECT_EQ(table.ColumnWidth(2), 100);
    EXPECT_EQ(table.RowHeight(1), 20);
    EXPECT_EQ(table.GetWidth(), 300);
    EXPECT_EQ(table.GetHeight(), 40);
    EXPECT_EQ(*table.GetCenterPoint(), PDFVector(160, 50));
    EXPECT_EQ(table.ColorSpace(), 0);
    EXPECT_THROW(table.Cell(2, 0), OutOfBoundsException);
    EXPECT_THROW(table.Cell(0, 3), OutOfBoundsException);
    EXPECT_THROW(table.Cell(-1, 0), OutOfBoundsException);
    EXPECT_THROW(table.SetRowHeight(2, 5), OutOfBoundsException);
    EXPECT_THROW(table.ColumnWidth(-1), OutOfBoundsException);

    // Content in the last row and a custom border survive growing.
    table.SetRowHeight(1, 33);
    table.SetColumnWidth(2, 44);
    auto mark = FilledRect(0, 0, 5, 5, 0xFF0000);
    table.Cell(1, 2)->Append(mark);
    auto border = std::make_shared<PDFLine>();
    border->SetStrokeColor(0x0000FF);
    table.RowBorder[1] = border;
    // Rows grow before columns, so cell (3, 4) exists only if the new columns also reach the rows
    // just added.
    table.SetRowCount(4);
    table.SetColumnCount(5);
    EXPECT_EQ(table.RowHeight(1), 33);
    EXPECT_EQ(table.ColumnWidth(2), 44);
    EXPECT_EQ(table.ColumnWidth(4), 100);
    EXPECT_EQ(table.Cell(1, 2)->Count(), 1);
    EXPECT_EQ(table.Cell(3, 4)->Count(), 0);
    EXPECT_EQ(table.RowBorder[1], border);
    EXPECT_EQ(table.RowBorder.size(), 5u);
    EXPECT_EQ(table.ColumnBorder.size(), 6u);

    // Shrinking keeps the first rows; the line above the old row 2 becomes the bottom.
    const auto third = table.RowBorder[2];
    table.SetRowCount(2);
    EXPECT_EQ(table.RowBorder.size(), 3u);
    EXPECT_EQ(table.RowBorder[2], third);
    EXPECT_EQ(table.Cell(1, 2)->Count(), 1);
    // Setting the count it already has must change nothing, the bottom border included.
    table.SetRowCount(2);
    EXPECT_EQ(table.RowBorder[2], third);

    // A table without rows and columns still has one border slot in RowBorder, but it is null, and
    // the code is the bare frame of an empty group.
    PDFTable none(0, 0, 0, 0);
    EXPECT_EQ(none.RowBorder.size(), 1u);
    EXPECT_EQ(none.RowBorder[0], nullptr);
    EXPECT_EQ(none.ColorSpace(), -1);
    EXPECT_EQ(CodeOf(none, 752), QByteArray("q 1 0 0 1 0 752 cm \nQ\n"));
}

TEST(PDFTable, LaysOutInTheResourcePassAndWritesRowsCellsAndLines) {
    auto table = std::make_shared<PDFTable>(10, 30, 2, 2);
    table->SetColumnWidth(0, 120);
    table->SetColumnWidth(1, 50);
    // A null entry means no line at that place; the writer skips it and goes on to the next
    // border.
    table->RowBorder[1] = nullptr;
    table->Cell(0, 0)->Append(FilledRect(0, 0, 120, 60, 0xFF0000));  // taller than the row
    table->Cell(1, 1)->Append(FilledRect(-10, 0, 60, 20, 0x0000FF)); // overhangs the left edge
    PDFObjectArray objects;
    auto resources = std::make_shared<PDFResourcesDictionary>();
    // This pass has to run before _GetPDFCode, because it is here that the table gives its rows,
    // cells and border lines their places.
    table->_AddObjects(objects, *resources, false);
    PDFGraphicsState state;
    const QByteArray code = table->_GetPDFCode({}, 752, state);
    // Rows and cells stand between q and Q, so clip and state end with them. That is why [ ] 0 d
    // comes again in the second cell and before the first border, while later borders write only
    // their paths. Empty cells write nothing, and row 0 needs no cm.
    const QByteArray expected =
        "q 1 0 0 1 10 722 cm \n"
        "q \n"                   // row 0, at the table's top
        "q 0 0 120 -20 re W n\n" // cell (0, 0)
        "1 0 0 rg [ ] 0 d 0 0 m 120 0 l 120 -60 l 0 -60 l h f\n"
        "Q\nQ\n"
        "q 1 0 0 1 0 -20 cm \n" // row 1
        "q 1 0 0 1 120 0 cm 0 0 50 -20 re W n\n"
        "0 0 1 rg [ ] 0 d -10 0 m 50 0 l 50 -20 l -10 -20 l h f\n"
        "Q\nQ\n"
        "0 0 0 RG [ ] 0 d 1 w 0 J 0 j 0 0 m 170 0 l S\n" // rows' borders, the middle one removed
        "0 -40 m 170 -40 l S\n"
        "0 0 m 0 -40 l S\n"
        "120 0 m 120 -40 l S\n"
        "170 0 m 170 -40 l S\n"
        "Q\n";
    EXPECT_EQ(code, expected);

    // The same table on a real page: borders, clipped fills.
    const QString path = WriteContentPage(QStringLiteral("table.pdf"), {table});
    ASSERT_FALSE(path.isEmpty());
    ExpectValidPdf(path, 1);
    const QImage page = RenderPage(path);
    const int x0 = 20 + 10, y0 = 20 + 30;                                 // margins + table corner
    EXPECT_TRUE(PixelNear(page, x0 + 60, y0 + 10, qRgb(255, 0, 0)));      // inside cell (0, 0)
    // This point lies in the empty cell (1, 0), which the 60 high red fill would cover without the
    // clip of its own cell.
    EXPECT_TRUE(PixelNear(page, x0 + 60, y0 + 30, qRgb(255, 255, 255)));  // the tall fill is clipped at the row
    EXPECT_TRUE(PixelNear(page, x0 + 140, y0 + 30, qRgb(0, 0, 255)));     // inside cell (1, 1)
    EXPECT_TRUE(PixelNear(page, x0 + 115, y0 + 30, qRgb(255, 255, 255))); // its overhang is clipped
    EXPECT_TRUE(PixelNear(page, x0 + 60, y0 + 40, qRgb(0, 0, 0), 120));   // bottom border
    EXPECT_TRUE(PixelNear(page, x0 + 170, y0 + 5, qRgb(0, 0, 0), 120));   // right border
}

TEST(PDFTable, RowAndCellEdgeCases) {
    PDFTableRow row;
    EXPECT_EQ(row.Height, 20);
    EXPECT_EQ(CodeOf(row, 0), QByteArray());
    row.ColumnWidths = std::make_shared<std::vector<int>>(std::vector<int>{100, 50, 80});
    row.UpdateColumnCount(3);
    row.Cell(2)->Append(FilledRect(0, 0, 1, 1, 0));
    // Updating to the same count keeps the cells with their content.
    row.UpdateColumnCount(3);
    EXPECT_EQ(row.Cell(2)->Count(), 1);
    EXPECT_THROW(row.Cell(3), OutOfBoundsException);
    EXPECT_EQ(CodeOf(row, 0).left(4), QByteArray("q \nq"));
    // Without cells the row leaves out its q and Q as well, although it still has its column
    // widths.
    row.UpdateColumnCount(0);
    EXPECT_EQ(CodeOf(row, 0), QByteArray());

    PDFTableCell cell;
    cell._SetDimensions(120, 50, 20);
    EXPECT_EQ(CodeOf(cell, 0), QByteArray()) << "an empty cell writes nothing";
    cell.Append(FilledRect(0, 0, 1, 1, 0));
    // A cell's place comes from _SetDimensions alone. Moving or turning it has no effect: Left
    // stays 0, and the code still shifts by 120 and clips to 50 by 20.
    cell.AdjustLeft(7);
    cell.AdjustTop(7);
    cell.SetRotation(1);
    EXPECT_EQ(cell.Left, 0);
    EXPECT_TRUE(CodeOf(cell, 0).startsWith("q 1 0 0 1 120 0 cm 0 0 50 -20 re W n\n"));
}

TEST(PDFContentPage, ShapesOnARealPage) {
    auto dashed = std::make_shared<PDFLine>(20, 100, 300, 100);
    dashed->SetDashPattern(std::make_shared<PDFDashPattern>(10, 10, 0));
    dashed->SetStrokeWidth(4);
    auto oval = std::make_shared<PDFOval>(100, 200, 100, 50);
    oval->SetFill(true);
    oval->SetFillColor(0x00FF00);
    auto turned = FilledRect(300, 200, 100, 20, 0x0000FF);
    turned->SetRotation(std::numbers::pi / 2); // stands 20 wide and 100 high about (350, 210)
    const QString path = WriteContentPage(QStringLiteral("shapes.pdf"), {dashed, oval, turned});
    ASSERT_FALSE(path.isEmpty());
    ExpectValidPdf(path, 1);
    EXPECT_TRUE(QdfText(path).contains("[ 10 10 ] 0 d 4 w"));
    const QImage page = RenderPage(path);
    // The 20 added to both coordinates is the page margin. Dashes and gaps of 10 start at x 20, so
    // 25 lies in the first dash and 35 in the first gap.
    EXPECT_TRUE(PixelNear(page, 20 + 25, 20 + 100, qRgb(0, 0, 0), 100));   // first dash
    EXPECT_TRUE(PixelNear(page, 20 + 35, 20 + 100, qRgb(255, 255, 255)));  // first gap
    EXPECT_TRUE(PixelNear(page, 20 + 150, 20 + 225, qRgb(0, 255, 0)));     // oval centre
    EXPECT_TRUE(PixelNear(page, 20 + 103, 20 + 203, qRgb(255, 255, 255))); // outside the curve, inside the box
    // After the quarter turn the rectangle covers x 340 to 360 and y 160 to 260. Before it, it
    // covered 300 to 400 and 200 to 220, where the next point lies.
    EXPECT_TRUE(PixelNear(page, 20 + 350, 20 + 170, qRgb(0, 0, 255)));     // the turned rectangle's upper part
    EXPECT_TRUE(PixelNear(page, 20 + 390, 20 + 210, qRgb(255, 255, 255))); // where it lay before turning
}

TEST(PDFContentPage, WrittenFilesHoldTheExpectedCode) {
    // Visible heights of 752 (margins of 20) and 792 (none), as a reader sees the streams.
    auto line = std::make_shared<PDFLine>(20, 100, 200, 100);
    auto table = std::make_shared<PDFTable>(10, 30, 1, 1);
    const QString withMargins = WriteContentPage(QStringLiteral("margins.pdf"), {line, table});
    ASSERT_FALSE(withMargins.isEmpty());
    ExpectValidPdf(withMargins, 1);
    const QByteArray qdf = QdfText(withMargins);
    EXPECT_TRUE(qdf.contains("20 652 m 200 652 l S\n")) << qdf.toStdString();
    EXPECT_TRUE(qdf.contains("q 1 0 0 1 10 722 cm \n")) << qdf.toStdString();

    // The image matrix maps a unit square by its lower left corner, so the image's height is
    // subtracted too: 792 - 50 - 60 = 682.
    auto image = std::make_shared<PDFPictureImage>(Picture::Create(120, 60), 20, 50);
    const QString noMargins = WriteContentPage(QStringLiteral("nomargins.pdf"), {image}, 0);
    ASSERT_FALSE(noMargins.isEmpty());
    ExpectValidPdf(noMargins, 1);
    EXPECT_TRUE(QdfText(noMargins).contains("q 120 0 0 60 20 682 cm /XObj0 Do Q\n"));
}
