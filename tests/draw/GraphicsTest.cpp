// Pixel rules of the drawing layer, checked on rendered pictures at the
// coordinates the drawn controls rely on.

#include "runtime/Graphics.h"
#include "runtime/FontTable.h"
#include "runtime/Picture.h"
#include "runtime/RGBSurface.h"
#include "runtime/RuntimeException.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Opaque colours, so they can be compared directly with what the surface and the contexts read
// back.
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// The pixels of a picture that differ from white, as a set of rows of '#'/'.'
// (handy in failure messages) and their bounding box.
struct Ink {
    // Starts as a null rectangle and stays so for a picture without ink; check the count before
    // relying on its edges.
    QRect box;
    int count = 0;
    QString map;
};

// Scans the picture row by row and compares each pixel with the background. Passing another
// background turns the question round: a test that fills a picture with a colour can ask for what
// was cleared out of it.
Ink InkOf(const PicturePtr& pic, QColor background = kWhite) {
    Ink ink;
    const QImage img = pic->Image();
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // The top byte is masked off on both sides, so alpha never makes a pixel count as ink.
            const bool on = (img.pixel(x, y) & 0xFFFFFF) != (background.rgb() & 0xFFFFFF);
            ink.map += on ? QLatin1Char('#') : QLatin1Char('.');
            if (on) {
                ++ink.count;
                // Joining a null rectangle with another gives that other one, so the first ink
                // pixel sets the box without a special case.
                ink.box = ink.box.united(QRect(x, y, 1, 1));
            }
        }
        ink.map += QLatin1Char('\n');
    }
    return ink;
}

// Makes the white drawing ground of these tests. The check is an EXPECT because the ASSERT macros
// return without a value and cannot be used in a function that returns one.
PicturePtr Blank(int w = 20, int h = 20) {
    PicturePtr p = Picture::Create(w, h, 32);
    EXPECT_TRUE(p);
    return p;
}

} // namespace

TEST(PictureTest, NewPictureIsWhiteWithoutMaskAndBadSizesFail) {
    PicturePtr p = Picture::Create(3, 2, 32);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Width(), 3);
    EXPECT_EQ(p->Height(), 2);
    EXPECT_EQ(p->Depth(), 32);
    // Column 2, row 1 is the last pixel of a 3 x 2 picture, so the white ground is checked up to
    // its far corner.
    EXPECT_EQ(p->RGBSurface()->Pixel(2, 1), kWhite);
    EXPECT_FALSE(p->HasMask());
    // With false the mask is only asked for, not made, so a picture without one answers null.
    EXPECT_EQ(p->Mask(false), nullptr);
    EXPECT_EQ(Picture::Create(2, 2, 8)->Depth(), 8);

    // A failed creation gives null and does not throw. 40000 x 2 is refused although it has just
    // 80000 pixels, and 30000 x 30000 although both its sides are shorter than 40000.
    for (QSize bad : {QSize(0, 5), QSize(5, 0), QSize(-1, 3), QSize(40000, 2), QSize(30000, 30000)}) {
        EXPECT_EQ(Picture::Create(bad.width(), bad.height()), nullptr) << bad.width() << "x" << bad.height();
    }
}

TEST(GraphicsTest, RectanglesCoverExactlyTheirSize) {
    struct Case {
        const char* what;
        int pen;
        bool outline;
        // Worked out for a 7 x 4 rectangle. The pen-1 outline has two rows of 7 and, on the two
        // rows between, a pixel at either side: 14 + 4 = 18. With pen 2 the top and bottom bands
        // fill all four rows, 28 pixels like the fill.
        int expectedCount;
    } cases[] = {
        {"fill", 1, false, 7 * 4},
        {"outline, pen 1", 1, true, 2 * 7 + 2 * 2},
        {"outline, pen 2", 2, true, 7 * 4}, // 4 rows: the two-pixel top and bottom meet
    };
    for (const Case& c : cases) {
        PicturePtr p = Blank();
        Graphics* g = p->Graphics();
        g->SetForeColor(0x000000);
        g->SetPenWidth(c.pen);
        g->SetPenHeight(c.pen);
        if (c.outline) {
            g->DrawRect(3, 5, 7, 4);
        } else {
            g->FillRect(3, 5, 7, 4);
        }
        Ink ink = InkOf(p);
        // The box and the count are needed together: the box proves that the shape ends at column
        // 9 and row 8, the count that it has no holes or extra pixels inside.
        EXPECT_EQ(ink.box, QRect(3, 5, 7, 4)) << c.what << "\n" << ink.map.toStdString();
        EXPECT_EQ(ink.count, c.expectedCount) << c.what << "\n" << ink.map.toStdString();
    }

    // A pen-1 outline leaves its inside alone.
    PicturePtr p = Blank();
    p->Graphics()->SetForeColor(0xFF0000);
    p->Graphics()->DrawRect(0, 0, 10, 10);
    EXPECT_EQ(p->RGBSurface()->Pixel(0, 0), QColor(255, 0, 0));
    // A size of 10 from 0 ends at 9. An outline that took its size as the far corner would reach
    // 10, which is checked below to be white.
    EXPECT_EQ(p->RGBSurface()->Pixel(9, 9), QColor(255, 0, 0));
    EXPECT_EQ(p->RGBSurface()->Pixel(1, 1), kWhite);
    EXPECT_EQ(p->RGBSurface()->Pixel(10, 10), kWhite);
}

TEST(GraphicsTest, ClearRectRestoresWhite) {
    PicturePtr p = Blank();
    Graphics* g = p->Graphics();
    g->SetForeColor(0x123456);
    g->FillRect(0, 0, 20, 20);
    // The current drawing colour is not white here, so clearing must not use it. Measured against
    // that colour, the cleared 3 x 3 block is the only ink.
    g->ClearRect(2, 2, 3, 3);
    Ink ink = InkOf(p, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ink.box, QRect(2, 2, 3, 3));
    EXPECT_EQ(ink.count, 9);
}

TEST(GraphicsTest, OvalsStayInsideTheirRectangle) {
    PicturePtr p = Blank();
    Graphics* g = p->Graphics();
    g->SetForeColor(0x000000);
    g->FillOval(6, 4, 10, 10);
    Ink filled = InkOf(p);
    // Ten pixels from (6, 4) are columns 6 to 15 and rows 4 to 13. The oval must touch all four
    // sides of that box and not reach past them.
    EXPECT_EQ(filled.box, QRect(6, 4, 10, 10)) << filled.map.toStdString();
    EXPECT_EQ(p->RGBSurface()->Pixel(6, 4), kWhite) << "corner is outside the circle";
    EXPECT_EQ(p->RGBSurface()->Pixel(11, 9), kBlack);
    // Symmetric left/right and top/bottom.
    for (int dy = 0; dy < 10; ++dy) {
        for (int dx = 0; dx < 10; ++dx) {
            // Compares each pixel with the one opposite through the centre: (6, 7) with (15, 10),
            // for example. The two offsets always add up to the box's first and last column and
            // row.
            EXPECT_EQ(p->RGBSurface()->Pixel(6 + dx, 4 + dy), p->RGBSurface()->Pixel(15 - dx, 13 - dy));
        }
    }

    PicturePtr q = Blank();
    q->Graphics()->SetForeColor(0x000000);
    q->Graphics()->DrawOval(2, 2, 12, 8);
    Ink ring = InkOf(q);
    EXPECT_EQ(ring.box, QRect(2, 2, 12, 8)) << ring.map.toStdString();
    // The box covers columns 2 to 13 and rows 2 to 9, so (8, 6) is next to its centre.
    EXPECT_EQ(q->RGBSurface()->Pixel(8, 6), kWhite) << "the middle of an outline stays empty";
    // Every row and column the oval spans has ink at its edge: no gaps in the ring.
    for (int y = 2; y < 10; ++y) {
        bool any = false;
        // Columns 2 to 7 are the left half of the box. Ink must be found there on all eight rows,
        // including the top and bottom ones, where the curve runs flat near the middle.
        for (int x = 2; x < 8; ++x) {
            any = any || q->RGBSurface()->Pixel(x, y) == kBlack;
        }
        EXPECT_TRUE(any) << "row " << y << "\n" << ring.map.toStdString();
    }
}

TEST(GraphicsTest, RoundRectanglesFillTheirBoxWithCutCorners) {
    PicturePtr p = Blank(40, 20);
    Graphics* g = p->Graphics();
    g->SetForeColor(0x000000);
    g->FillRoundRect(0, 0, 30, 16, 16, 16);
    Ink ink = InkOf(p);
    EXPECT_EQ(ink.box, QRect(0, 0, 30, 16)) << ink.map.toStdString();
    // The box alone would also fit a plain rectangle. White in two opposite corners shows the
    // rounding, while black at (15, 0) and (0, 8) shows that the top and left sides still reach
    // the edge.
    EXPECT_EQ(p->RGBSurface()->Pixel(0, 0), kWhite);
    EXPECT_EQ(p->RGBSurface()->Pixel(29, 15), kWhite);
    EXPECT_EQ(p->RGBSurface()->Pixel(15, 0), kBlack);
    EXPECT_EQ(p->RGBSurface()->Pixel(0, 8), kBlack);

    PicturePtr q = Blank(40, 20);
    q->Graphics()->SetForeColor(0x000000);
    q->Graphics()->DrawRoundRect(0, 0, 30, 16, 16, 16);
    Ink outline = InkOf(q);
    EXPECT_EQ(outline.box, QRect(0, 0, 30, 16)) << outline.map.toStdString();
    EXPECT_EQ(q->RGBSurface()->Pixel(15, 8), kWhite);
    EXPECT_EQ(q->RGBSurface()->Pixel(15, 0), kBlack);
    // One row below the top edge is white already, so the outline is one pixel thick there.
    EXPECT_EQ(q->RGBSurface()->Pixel(15, 1), kWhite);
}

// Checks that a line includes both its ends and covers the same pixels in either direction. The
// pen block hangs to the right of and below the point it is set at, which is why a thicker pen
// extends the box there and not to the left or above.
TEST(GraphicsTest, LinesSetBothEndPoints) {
    struct Case {
        int x1, y1, x2, y2, pen;
        QRect box;
        // From 2 to 9 are 8 pixels, as both ends count. With a 2 x 2 pen the last block adds
        // column 10, so 9 columns of 2 make 18. At 45 degrees five blocks of 4 overlap in one
        // pixel at each of the four joins, leaving 16.
        int count;
    } cases[] = {
        {2, 3, 9, 3, 1, QRect(2, 3, 8, 1), 8},         // horizontal
        {9, 3, 2, 3, 1, QRect(2, 3, 8, 1), 8},         // drawn right to left
        {4, 1, 4, 6, 1, QRect(4, 1, 1, 6), 6},         // vertical
        {5, 5, 5, 5, 1, QRect(5, 5, 1, 1), 1},         // a point
        {1, 1, 9, 5, 1, QRect(1, 1, 9, 5), 9},         // shallow diagonal: one pixel a column
        {3, 10, 6, 1, 1, QRect(3, 1, 4, 10), 10},      // steep, upwards: one pixel a row
        {2, 3, 9, 3, 2, QRect(2, 3, 9, 2), 18},        // pen 2 x 2: the block follows the line
        {1, 1, 5, 5, 2, QRect(1, 1, 6, 6), 5 * 4 - 4}, // 45 degrees with a 2 x 2 block
    };
    for (const Case& c : cases) {
        PicturePtr p = Blank();
        Graphics* g = p->Graphics();
        g->SetForeColor(0x000000);
        g->SetPenWidth(c.pen);
        g->SetPenHeight(c.pen);
        // The order of the end points is kept as the case gives it, so the reversed cases do run
        // from right to left and from bottom to top.
        g->DrawLine(c.x1, c.y1, c.x2, c.y2);
        Ink ink = InkOf(p);
        const QString where =
            QStringLiteral("(%1,%2)-(%3,%4) pen %5\n").arg(c.x1).arg(c.y1).arg(c.x2).arg(c.y2).arg(c.pen);
        EXPECT_EQ(ink.box, c.box) << (where + ink.map).toStdString();
        EXPECT_EQ(ink.count, c.count) << (where + ink.map).toStdString();
        // The box and count could fit a line that misses an end, as with the diagonals, so both
        // ends are read on their own.
        EXPECT_EQ(p->RGBSurface()->Pixel(c.x1, c.y1), kBlack) << where.toStdString();
        EXPECT_EQ(p->RGBSurface()->Pixel(c.x2, c.y2), kBlack) << where.toStdString();
    }
}

TEST(GraphicsTest, PolylinesSetTheSamePixelsAsTheirLines) {
    // A polyline is drawn with merged pen blocks: it must set exactly the
    // pixels of DrawLine from each point to the next.
    struct Case {
        const char* what;
        int pen;
        // A repeated point, as (3, 8) in the thick-pen case, is a step of no length and must add
        // nothing but its own block. Coordinates may leave the 20 x 20 picture.
        QVector<QPoint> points;
    } cases[] = {
        {"one point", 3, {QPoint(4, 5)}},
        {"a zigzag of steep and shallow parts",
         1,
         {QPoint(1, 1), QPoint(3, 12), QPoint(4, 2), QPoint(18, 6), QPoint(17, 18), QPoint(2, 17)}},
        {"chart-like short steps, thick pen",
         4,
         {QPoint(0, 10), QPoint(1, 12), QPoint(2, 12), QPoint(3, 8), QPoint(3, 8), QPoint(4, 15), QPoint(5, 14),
          QPoint(6, 14), QPoint(9, 14), QPoint(9, 3), QPoint(12, 0)}},
        {"turning back on itself and leaving the picture",
         2,
         {QPoint(5, 5), QPoint(15, 5), QPoint(5, 5), QPoint(5, 15), QPoint(25, -4)}},
        {"45 degrees both ways", 2, {QPoint(1, 1), QPoint(8, 8), QPoint(15, 1)}},
    };
    for (const Case& c : cases) {
        PicturePtr lines = Blank();
        PicturePtr polyline = Blank();
        // Both contexts get the same colour and pen, so any difference in the result comes from
        // the way the line is drawn. The contexts belong to their pictures, which stay alive to
        // the end of the round.
        for (Graphics* g : {lines->Graphics(), polyline->Graphics()}) {
            g->SetForeColor(0x204080);
            g->SetPenWidth(c.pen);
            g->SetPenHeight(c.pen);
        }
        // With one point the loop below has no pair to draw. The reference is then a line from the
        // point to itself, which sets one pen block.
        if (c.points.size() == 1) {
            lines->Graphics()->DrawLine(c.points[0].x(), c.points[0].y(), c.points[0].x(), c.points[0].y());
        }
        for (int i = 1; i < c.points.size(); ++i) {
            lines->Graphics()->DrawLine(c.points[i - 1].x(), c.points[i - 1].y(), c.points[i].x(), c.points[i].y());
        }
        polyline->Graphics()->DrawPolyline(c.points);
        const Ink want = InkOf(lines);
        const Ink got = InkOf(polyline);
        // Without this, two pictures that both stayed empty would pass as equal.
        EXPECT_GT(want.count, 0) << c.what;
        // The maps come first because they can be read in a failure message. They tell ink from
        // white only; the image comparison after them also finds a wrong colour.
        EXPECT_EQ(got.map, want.map) << c.what << "\nlines:\n"
                                     << want.map.toStdString() << "polyline:\n"
                                     << got.map.toStdString();
        EXPECT_EQ(polyline->Image(), lines->Image()) << c.what << ": same colour everywhere";
    }
}

TEST(GraphicsTest, DrawingAfterAReadOrAnotherContextKeepsItsPlace) {
    // The painter is set up again only when the context drawing changes;
    // reading pixels ends it, and a clip in between moves it.
    PicturePtr p = Blank(30, 10);
    Graphics* g = p->Graphics();
    // The cell's origin is (10, 2) in the picture. It has its own colour from here on, so a switch
    // between the two contexts must bring back place, clip and colour together.
    std::unique_ptr<Graphics> cell = g->Clip(10, 2, 5, 5);
    g->SetForeColor(0xFF0000);
    cell->SetForeColor(0x0000FF);
    g->FillRect(0, 0, 2, 2);
    // Placed between two fills on purpose: the read ends the painting, and the next fill has to
    // start it again with the red still set.
    EXPECT_EQ(g->Pixel(1, 1), QColor(255, 0, 0));
    g->FillRect(2, 0, 2, 2);
    cell->FillRect(0, 0, 2, 2);
    g->FillRect(4, 0, 2, 2);
    // In cell coordinates this covers -5 to 2 both ways. The clip cuts it to 0 to 2, a 3 x 3 block
    // that includes the 2 x 2 block drawn before.
    cell->FillRect(-5, -5, 8, 8);
    g->DrawPolyline({QPoint(20, 8), QPoint(25, 8)});
    EXPECT_EQ(p->RGBSurface()->Pixel(3, 1), QColor(255, 0, 0));
    EXPECT_EQ(p->RGBSurface()->Pixel(5, 1), QColor(255, 0, 0));
    EXPECT_EQ(p->RGBSurface()->Pixel(10, 2), QColor(0, 0, 255));
    EXPECT_EQ(p->RGBSurface()->Pixel(9, 2), kWhite) << "the clip holds after the root drew";
    EXPECT_EQ(p->RGBSurface()->Pixel(25, 8), QColor(255, 0, 0));
    // The root's three 2 x 2 squares give 12, the cell's clipped block 9, and the line from column
    // 20 to 25 another 6. A shape put in the wrong place would change the sum or one of the pixels
    // above.
    EXPECT_EQ(InkOf(p).count, 12 + 9 + 6);
}

TEST(GraphicsTest, GradientLinesReachBeyondBothEdges) {
    // A vertical gradient as the controls paint it: one line per row from one
    // pixel left of the area to five past its right edge, the last line just
    // below the area.
    PicturePtr p = Blank(30, 8);
    Graphics* g = p->Graphics();
    const int height = 8;
    // Runs one step further than the picture has rows. The line at row 8 falls outside and must be
    // dropped without harming row 7.
    for (int y = 0; y <= height; ++y) {
        const double wEnd = double(y) / height, wStart = double(height - y) / height;
        // The weights are eighths, which a double holds exactly, so this and the shorter formula
        // in the check truncate alike. Row 0 gives 255, row 4 gives 127.5 and so 127, and row 8
        // gives 0.
        const int grey = int(0x00 * wEnd + 0xFF * wStart);
        g->SetForeColor(QColor(grey, grey, grey));
        // The line goes from column -1 to column 35 of a picture 30 wide, so both edge pixels of a
        // row lie well inside the line and not at its ends.
        g->DrawLine(-1, y, g->Width() + 5, y);
    }
    for (int y = 0; y < 8; ++y) {
        const int grey = int(255.0 * (height - y) / height);
        EXPECT_EQ(p->RGBSurface()->Pixel(0, y), QColor(grey, grey, grey)) << y;
        EXPECT_EQ(p->RGBSurface()->Pixel(29, y), QColor(grey, grey, grey)) << y;
    }
    // The last grey was 0, and the colour stays set although that line fell outside the picture.
    EXPECT_EQ(g->ForeColor(), kBlack);
}

TEST(GraphicsTest, PolygonsFillTheirInside) {
    PicturePtr p = Blank();
    Graphics* g = p->Graphics();
    g->SetForeColor(0x000000);
    // The popup arrow: a triangle pointing down with its tip on a baseline.
    g->FillPolygon({QPoint(4, 4), QPoint(10, 4), QPoint(7, 10)});
    Ink ink = InkOf(p);
    // The corners at column 10 and row 10 are left out: the allowed box ends at 9 both ways. A
    // fill stops short of its far edges, unlike an outline, which sets its corner pixels.
    EXPECT_TRUE(QRect(4, 4, 6, 6).contains(ink.box)) << ink.map.toStdString();
    EXPECT_EQ(p->RGBSurface()->Pixel(7, 5), kBlack);
    // At row 9 the triangle has narrowed to about its tip at column 7, so column 4 is outside.
    EXPECT_EQ(p->RGBSurface()->Pixel(4, 9), kWhite);

    PicturePtr q = Blank();
    q->Graphics()->SetForeColor(0x000000);
    q->Graphics()->DrawPolygon({QPoint(2, 2), QPoint(12, 2), QPoint(12, 8)});
    for (QPoint corner : {QPoint(2, 2), QPoint(12, 2), QPoint(12, 8)}) {
        EXPECT_EQ(q->RGBSurface()->Pixel(corner.x(), corner.y()), kBlack);
    }
    // Three points are given and no fourth. (7, 5) is halfway between (12, 8) and (2, 2), so ink
    // there can only come from the edge that closes the outline.
    EXPECT_EQ(q->RGBSurface()->Pixel(7, 5), kBlack) << "closing edge back to the first point";
}

TEST(GraphicsTest, StringsSitOnTheirBaseline) {
    PicturePtr p = Blank(80, 40);
    Graphics* g = p->Graphics();
    g->SetTextFont(QStringLiteral("System"));
    // Size 0 asks for the font's standard size from the font table, not for text without height.
    g->SetTextSize(0);
    g->SetForeColor(0x000000);
    g->DrawString(QStringLiteral("HE"), 5, 20);
    Ink caps = InkOf(p);
    ASSERT_GT(caps.count, 0);
    // QRect's bottom is the last row inside the box. With the baseline at 20 capitals therefore
    // end at 19. The letters H and E are flat at the foot and have no curve that dips lower.
    EXPECT_EQ(caps.box.bottom(), 19) << "capitals end on the row above the baseline\n" << caps.map.toStdString();
    EXPECT_GE(caps.box.left(), 5);
    // Two pixels of play are left for the blank that a font keeps before its first letter.
    EXPECT_LE(caps.box.left(), 7);
    EXPECT_GE(caps.box.top(), 20 - g->TextAscent());
    // Grey antialiasing only, so text looks the same on every screen.
    const QImage img = p->Image();
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            // Black on white with grey smoothing keeps red, green and blue equal, while smoothing
            // by subpixels would make them differ. ASSERT stops at the first coloured pixel and
            // does not report hundreds of them.
            ASSERT_TRUE(qRed(px) == qGreen(px) && qGreen(px) == qBlue(px)) << "colour fringe at " << x << "," << y;
        }
    }

    PicturePtr q = Blank(80, 40);
    q->Graphics()->SetForeColor(0x000000);
    // No font is set here: a new context starts with System at size 0, as the measuring test below
    // also relies on.
    q->Graphics()->DrawString(QStringLiteral("gjp"), 5, 20);
    Ink desc = InkOf(q);
    EXPECT_GT(desc.box.bottom(), 20) << "descenders reach below the baseline\n" << desc.map.toStdString();
    // The reported descent has to be enough room for what is really drawn, since callers lay out
    // their rows by it.
    EXPECT_LE(desc.box.bottom(), 20 + q->Graphics()->TextDescent());
}

TEST(GraphicsTest, TextMeasuresFollowTheFontTable) {
    PicturePtr p = Blank(1, 1);
    Graphics* g = p->Graphics();
    EXPECT_EQ(g->Font().pixelSize(), 13) << "System at size 0";
    g->SetTextFont(QStringLiteral("SmallSystem"));
    // The size is still 0, so a change of font alone changes the pixel size: 13, then 11, then 12.
    // Once a size is set, as the 20 below, it holds whatever the font's standard is.
    EXPECT_EQ(g->Font().pixelSize(), 11);
    g->SetTextFont(QStringLiteral("Arial"));
    EXPECT_EQ(g->Font().pixelSize(), 12);
    g->SetTextSize(20);
    EXPECT_EQ(g->Font().pixelSize(), 20);
    EXPECT_EQ(g->Font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(g->TextHeight(), g->TextAscent() + g->TextDescent());
    // For 20-pixel text the ascent must be a plausible part of the size: above 14, below 21.
    EXPECT_GT(g->TextAscent(), 14);
    EXPECT_LT(g->TextAscent(), 21);

    // Same settings, same answers; bold is wider; wrapping multiplies the height.
    const double plain = g->StringWidth(QStringLiteral("Rank Tracking"));
    // Compared for exact equality although these are doubles: a repeated measurement must not
    // differ even in its last digit.
    EXPECT_EQ(plain, g->StringWidth(QStringLiteral("Rank Tracking")));
    EXPECT_LT(g->StringWidth(QStringLiteral("iiii")), g->StringWidth(QStringLiteral("MMMM")));
    // Bold stays on from here, so the heights below are measured with it; the widths used for
    // wrapping are taken in the same state.
    g->SetBold(true);
    EXPECT_GT(g->StringWidth(QStringLiteral("Rank Tracking")), plain);
    // A width of 0 means no wrapping and not a column without room. A line break in the text still
    // starts a new line.
    EXPECT_EQ(g->StringHeight(QStringLiteral("one two three"), 0), g->TextHeight());
    EXPECT_EQ(g->StringHeight(QStringLiteral("one\ntwo"), 0), 2 * g->TextHeight());
    // The room is one more than the widest of the three words, and no two of them fit beside each
    // other, so each gets its own line.
    EXPECT_EQ(g->StringHeight(QStringLiteral("one two three"), g->StringWidth(QStringLiteral("three")) + 1),
              3 * g->TextHeight());
    EXPECT_EQ(g->StringWidth(QString()), 0);
}

TEST(FontTableTest, NamesMapToInstalledFaces) {
    // Pairs a requested name with the family that stands in for it and its standard size. An
    // unknown name must not fail; it falls back to a sans face at 12. A differently written first
    // letter, as in smallSystem, must give the same entry.
    struct Case {
        const char* name;
        const char* family;
        int standard;
    } cases[] = {
        {"System", "DejaVu Sans", 13},           {"SmallSystem", "DejaVu Sans", 11},
        {"smallSystem", "DejaVu Sans", 11},      {"Lucida Grande", "DejaVu Sans", 12},
        {"Geneva", "DejaVu Sans", 12},           {"Arial", "Liberation Sans", 12},
        {"Helvetica", "Liberation Sans", 12},    {"Times New Roman", "Liberation Serif", 12},
        {"Monaco", "DejaVu Sans Mono", 12},      {"Courier", "Liberation Mono", 12},
        {"No Such Face 123", "DejaVu Sans", 12}, {"", "DejaVu Sans", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontTable::Family(QString::fromLatin1(c.name)), QString::fromLatin1(c.family)) << c.name;
        EXPECT_EQ(FontTable::StandardSize(QString::fromLatin1(c.name)), c.standard) << c.name;
        const QFont f = FontTable::MakeFont(QString::fromLatin1(c.name), 0);
        // QFontInfo tells which face was really found, while the QFont itself would just repeat
        // the request. This check therefore fails on a machine where one of the families is not
        // installed.
        EXPECT_EQ(QFontInfo(f).family(), QString::fromLatin1(c.family)) << "installed: " << c.name;
    }
    EXPECT_EQ(FontTable::EffectiveSize(QStringLiteral("System"), 0), 13);
    // A size other than 0 is used as it is, fractions included.
    EXPECT_EQ(FontTable::EffectiveSize(QStringLiteral("System"), 9.5), 9.5);
}

TEST(GraphicsTest, WrappedAndCondensedStrings) {
    PicturePtr p = Blank(60, 60);
    Graphics* g = p->Graphics();
    g->SetForeColor(0x000000);
    const QString text = QStringLiteral("alpha beta gamma");
    // One more than the width of the first two words keeps them together and sends the third to a
    // second line.
    g->DrawString(text, 0, 15, g->StringWidth(QStringLiteral("alpha beta")) + 1);
    Ink two = InkOf(p);
    // Height less ascent is the descent, so the bound is the lowest row the first line can reach
    // from its baseline at 15. Ink beyond it must belong to a second line.
    EXPECT_GT(two.box.bottom(), 15 + g->TextHeight() - g->TextAscent()) << "second line below the first";

    PicturePtr q = Blank(100, 30);
    Graphics* h = q->Graphics();
    h->SetForeColor(0x000000);
    // The final true asks for a shortened single line in place of wrapping. The text is much wider
    // than the 40 pixels it gets.
    h->DrawString(QStringLiteral("a long caption that does not fit"), 0, 15, 40, true);
    Ink cut = InkOf(q);
    EXPECT_LE(cut.box.right(), 40) << cut.map.toStdString();
    // Allows ink down to the descent of the first line and no further, so nothing may have
    // wrapped.
    EXPECT_LT(cut.box.bottom(), 15 + h->TextDescent() + 1) << "one line only";
}

TEST(GraphicsTest, LinesBreakBetweenWordsAndInsideWordsTooWide) {
    PicturePtr p = Blank(1, 1);
    Graphics* g = p->Graphics();
    // The widths in the table are measured when it is built, with the font the context has then.
    // The font must not change before the checks run.
    auto w = [g](const char* t) { return g->StringWidth(QString::fromUtf8(t)); };
    struct Case {
        const char* text;
        double width;
        // For "abcdabcd ij" with room for "abcd", the first word splits into two halves and "ij"
        // no longer fits after the second, giving 3. Text without any characters still counts as
        // one line.
        int lines;
    } cases[] = {
        // Fits as it is, blanks inside and after included.
        {"alpha beta gamma", w("alpha beta gamma") + 1, 1},
        {"alpha  beta ", w("alpha  beta ") + 1, 1},
        {"", 10, 1},
        // Short of the width: the last word goes down, or each word.
        {"alpha beta gamma", w("alpha beta gamma") - 1, 2},
        {"alpha beta gamma", w("alpha beta") + 1, 2},
        {"alpha beta gamma", w("gamma") + 1, 3},
        // Paragraphs wrap each on their own.
        {"alpha beta\rgamma", w("gamma") + 1, 3},
        {"alpha beta\rgamma", w("alpha beta") + 1, 2},
        // Leading blanks are dropped: they take no room.
        {"   alpha beta", w("alpha beta") + 1, 1},
        // A word wider than the room breaks between its characters.
        {"abcdabcd ij", w("abcd") + 0.5, 3},
        {"abcdabcdabcd", w("abcd") + 0.5, 3},
    };
    for (const Case& c : cases) {
        // StringHeight returns no line count, so it is taken from the height as a multiple of
        // TextHeight.
        EXPECT_EQ(g->StringHeight(QString::fromUtf8(c.text), c.width), c.lines * g->TextHeight())
            << c.text << " in " << c.width;
    }
}

// The lines of a paragraph as the plain greedy rule makes them, each candidate
// line measured alone: what the wrapping must give, however it measures.
QStringList GreedyLines(const QString& para, const QFontMetricsF& fm, double room) {
    QStringList lines;
    QString line;
    // Splitting at single blanks turns a double blank into an empty word, which puts the second
    // blank back when the line is joined. At the start of a line an empty word leaves the line
    // empty, and the next word replaces it: so "  two" becomes "two".
    for (const QString& word : para.split(QLatin1Char(' '))) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        bool fits = false;
        // The first word of a line is taken without measuring. The fits flag stays false, so the
        // loop below checks whether the word is too wide by itself.
        if (line.isEmpty()) {
            line = candidate;
        } else if (fm.horizontalAdvance(candidate) <= room) {
            line = candidate;
            fits = true;
        } else {
            lines << line;
            line = word;
        }
        // Cuts pieces from the front until the rest fits. The piece keeps at least one character
        // even if that one is too wide, and a single remaining character is not cut further, so
        // the loop ends for any room however small.
        while (!fits && fm.horizontalAdvance(line) > room && line.size() > 1) {
            // Starts one short of the whole, since the whole is already known to be too wide, and
            // goes back to the longest piece that fits.
            qsizetype n = line.size() - 1;
            while (n > 1 && fm.horizontalAdvance(line.left(n)) > room) {
                --n;
            }
            lines << line.left(n);
            // The rest becomes the current line, so the next word may still join it if there is
            // room.
            line = line.mid(n);
        }
    }
    // Added even when empty, so an empty paragraph gives one line and not none.
    lines << line;
    return lines;
}

TEST(GraphicsTest, WrappedLinesBreakWhereMeasuringEachLineAloneBreaksThem) {
    // None of these texts holds a line break, and texts added later must not either: GreedyLines
    // splits at blanks only. They are chosen for kerning, ligatures, repeated blanks, long words,
    // mixed writing directions and characters of more than one UTF-16 unit, where widths of parts
    // need not add up to the width of the line.
    const QString texts[] = {
        QStringLiteral("Description: This is where the website description would go if it was in Namescout."),
        QStringLiteral("Namescout will retrieve important popularity and search engine statistics to help "
                       "understand why a website ranks high in search engines and display them here."),
        QStringLiteral("AVAVAV To Ty Wa We Yo LT ffi fl office affluent kerning pairs: AT&T, \"Tea\", 'Vote'"),
        QStringLiteral("  two  blanks   between words and trailing ones   "),
        QStringLiteral("http://www.a-long-address-without-blanks.example.com/path/to/the/page.html?q=1&r=2"),
        QStringLiteral("Français, Ärger, Ωμέγα, Кириллица, 中文字符 mixed with plain words"),
        QStringLiteral("\u05E9\u05DC\u05D5\u05DD world \u0645\u0631\u062D\u0628\u0627 text"),
        QStringLiteral("emoji \U0001F600 and \U0001F44D\U0001F3FD in a line of words"),
    };
    struct Font {
        const char* name;
        double size;
        bool bold;
    } fonts[] = {{"System", 0, false}, {"SmallSystem", 0, true}, {"Arial", 36, false}, {"Times", 9, false}};
    PicturePtr p = Blank(1, 1);
    Graphics* g = p->Graphics();
    for (const Font& f : fonts) {
        g->SetTextFont(QString::fromLatin1(f.name));
        g->SetTextSize(f.size);
        g->SetBold(f.bold);
        // Made after the font settings and anew for each font, because the metrics describe the
        // font they were given and do not follow later changes of the context.
        const QFontMetricsF fm(g->Font());
        for (const QString& text : texts) {
            // The widest room tried lies some pixels past this, so the case of a text that fits on
            // one line is included. Above 40 the step is a 45th of the width or 1.3, whichever is
            // larger, which keeps the number of rounds bounded for the 36-pixel font.
            const double whole = fm.horizontalAdvance(text);
            // Every width from a few characters to the whole text, in steps
            // that fall on, near and between the words' ends.
            for (double room = 3; room < whole + 8; room += room < 40 ? 0.75 : std::max(1.3, whole / 45)) {
                const QStringList lines = g->WrapLines(text, room);
                // ASSERT, because one wrong break would otherwise be reported again for many
                // neighbouring widths.
                ASSERT_EQ(lines, GreedyLines(text, fm, room))
                    << f.name << " " << f.size << ": " << text.toStdString() << " in " << room;
            }
        }
    }
}

TEST(GraphicsTest, ClipMovesTheOriginAndKeepsDrawingInside) {
    PicturePtr p = Blank();
    Graphics* g = p->Graphics();
    g->SetForeColor(0x0000FF);
    // Covers columns 5 to 8 and rows 6 to 8 of the picture, 12 pixels in all.
    std::unique_ptr<Graphics> cell = g->Clip(5, 6, 4, 3);
    EXPECT_EQ(cell->Width(), 4);
    EXPECT_EQ(cell->Height(), 3);
    EXPECT_EQ(cell->ForeColor(), QColor(0, 0, 255)) << "a clip starts with its parent's settings";
    // Reaches beyond the clip on all four sides, so the ink found is the clip's area itself.
    cell->FillRect(-10, -10, 100, 100);
    Ink ink = InkOf(p);
    EXPECT_EQ(ink.box, QRect(5, 6, 4, 3));
    EXPECT_EQ(ink.count, 12);

    cell->SetForeColor(0xFF0000);
    cell->SetPixel(0, 0, QColor(0, 255, 0));
    EXPECT_EQ(p->RGBSurface()->Pixel(5, 6), QColor(0, 255, 0));
    // (1, 1) in the cell is (6, 7) in the picture. It still shows the earlier blue fill: changing
    // the colour to red alters nothing already drawn, and SetPixel brings its own colour.
    EXPECT_EQ(cell->Pixel(1, 1), QColor(0, 0, 255));
    EXPECT_EQ(g->ForeColor(), QColor(0, 0, 255)) << "the clip's settings are its own";

    // A clip of a clip stays inside both.
    std::unique_ptr<Graphics> inner = cell->Clip(2, 1, 10, 10);
    inner->SetForeColor(0x000000);
    inner->FillRect(0, 0, 10, 10);
    EXPECT_EQ(p->RGBSurface()->Pixel(7, 7), kBlack);
    EXPECT_EQ(p->RGBSurface()->Pixel(9, 7), kWhite) << "outside the outer clip";
    // Would be (15, 16) in the picture, which exists; the clip alone has to stop the write.
    cell->SetPixel(10, 10, kBlack); // outside: ignored
    EXPECT_EQ(p->RGBSurface()->Pixel(15, 16), kWhite);
}

TEST(GraphicsTest, SiblingClipsDrawnInTurnKeepTheirOwnPlaces) {
    // Cells of a list row are painted one after another, and back again.
    PicturePtr p = Blank(30, 10);
    Graphics* g = p->Graphics();
    std::unique_ptr<Graphics> a = g->Clip(2, 2, 5, 5);
    std::unique_ptr<Graphics> b = g->Clip(12, 3, 6, 4);
    // Nested in the second cell, so its origin in the picture is (13, 4) and it covers columns 13
    // and 14, rows 4 and 5.
    std::unique_ptr<Graphics> c = b->Clip(1, 1, 2, 2);
    // The second round goes from the root back to the first cell, a switch that a single round
    // would not make.
    for (int round = 0; round < 2; ++round) {
        a->SetForeColor(0xFF0000);
        a->FillRect(0, 0, 50, 50);
        b->SetForeColor(0x00FF00);
        b->FillRect(-3, -3, 50, 50);
        // Must follow the cell around it: that one fills its whole area in green and would cover
        // this blue square if it came later.
        c->SetForeColor(0x0000FF);
        c->FillRect(0, 0, 9, 9);
        g->SetForeColor(0x000000);
        g->FillRect(25, 0, 2, 2);
    }
    // 5 x 5 for the first cell, 6 x 4 for the second and 2 x 2 for the root's square. The nested
    // cell lies within the second and adds no ink of its own.
    EXPECT_EQ(InkOf(p, kWhite).count, 25 + 24 + 4);
    EXPECT_EQ(p->RGBSurface()->Pixel(2, 2), QColor(255, 0, 0));
    EXPECT_EQ(p->RGBSurface()->Pixel(6, 6), QColor(255, 0, 0));
    EXPECT_EQ(p->RGBSurface()->Pixel(7, 7), kWhite);
    EXPECT_EQ(p->RGBSurface()->Pixel(12, 3), QColor(0, 255, 0));
    EXPECT_EQ(p->RGBSurface()->Pixel(17, 6), QColor(0, 255, 0));
    EXPECT_EQ(p->RGBSurface()->Pixel(13, 4), QColor(0, 0, 255));
    EXPECT_EQ(p->RGBSurface()->Pixel(14, 5), QColor(0, 0, 255));
    // Inside the second cell but one pixel past the nested one, so the nested clip has not leaked
    // into its parent.
    EXPECT_EQ(p->RGBSurface()->Pixel(15, 6), QColor(0, 255, 0));
    EXPECT_EQ(p->RGBSurface()->Pixel(26, 1), kBlack);
}

TEST(GraphicsTest, AClipKeptPastItsPictureRaisesInsteadOfDrawing) {
    std::unique_ptr<Graphics> kept;
    {
        PicturePtr p = Blank(10, 10);
        // The picture has no other owner than the pointer of this block, so it is gone at the
        // closing brace while the clip lives on. The fill after this shows that the clip worked
        // until then.
        kept = p->Graphics()->Clip(1, 1, 5, 5);
        kept->FillRect(0, 0, 2, 2);
    }
    // The clip has to notice that its picture is gone and raise before touching any pixels.
    // Reading must do the same as drawing.
    EXPECT_THROW(kept->FillRect(0, 0, 2, 2), NilObjectException);
    EXPECT_THROW(kept->Pixel(0, 0), NilObjectException);
    // The size is the clip's own and stays readable without the picture.
    EXPECT_EQ(kept->Width(), 5);
}

TEST(GraphicsTest, PixelsOutsideTheAreaReadBlackAndIgnoreWrites) {
    PicturePtr p = Blank(4, 4);
    Graphics* g = p->Graphics();
    EXPECT_EQ(g->Pixel(1, 1), kWhite);
    // Black and not the white of the ground, so a read outside cannot be mistaken for an empty
    // pixel here.
    EXPECT_EQ(g->Pixel(-1, 0), kBlack);
    EXPECT_EQ(g->Pixel(4, 0), kBlack);
    // (4, 4) is the first point past the corner of a 4 x 4 picture and is ignored without an
    // exception; (3, 3), set next, is the last one inside.
    g->SetPixel(4, 4, QColor(255, 0, 0));
    g->SetPixel(3, 3, QColor(255, 0, 0));
    EXPECT_EQ(g->Pixel(3, 3), QColor(255, 0, 0));
}

TEST(PictureTest, MaskGreyIsTransparency) {
    // Red picture; mask columns black, grey 127, white, grey 64.
    PicturePtr red = Blank(4, 1);
    red->Graphics()->SetForeColor(0xFF0000);
    red->Graphics()->FillRect(0, 0, 4, 1);
    // Passing true makes the mask on first use. It starts black, the reverse of a new picture, so
    // that adding a mask does not by itself hide anything.
    PicturePtr mask = red->Mask(true);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->RGBSurface()->Pixel(0, 0), kBlack) << "a new mask is opaque";
    EXPECT_EQ(red->Mask(true), mask) << "the same mask on every call";
    const int greys[] = {0, 127, 255, 64};
    for (int x = 0; x < 4; ++x) {
        mask->Graphics()->SetForeColor(QColor(greys[x], greys[x], greys[x]));
        mask->Graphics()->FillRect(x, 0, 1, 1);
    }
    const QImage composed = red->ComposedImage();
    for (int x = 0; x < 4; ++x) {
        // The mask's grey is subtracted from 255: black 0 gives alpha 255, grey 127 gives 128,
        // white gives 0.
        EXPECT_EQ(qAlpha(composed.pixel(x, 0)), 255 - greys[x]) << x;
    }

    // Drawn over blue: each column blends by opacity (255 - grey) / 255.
    PicturePtr target = Blank(4, 1);
    target->Graphics()->SetForeColor(0x0000FF);
    target->Graphics()->FillRect(0, 0, 4, 1);
    target->Graphics()->DrawPicture(red, 0, 0);
    for (int x = 0; x < 4; ++x) {
        const QColor c = target->RGBSurface()->Pixel(x, 0);
        const int opacity = 255 - greys[x];
        // One step of play is left for rounding in the blend. In the column with grey 127 the
        // result should be about red 128 and blue 127.
        EXPECT_NEAR(c.red(), opacity, 1) << x;
        EXPECT_NEAR(c.blue(), 255 - opacity, 1) << x;
        EXPECT_EQ(c.green(), 0) << x;
    }

    // Changing the mask later changes what is drawn (no stale composition).
    mask->Graphics()->SetForeColor(0xFFFFFF);
    mask->Graphics()->FillRect(0, 0, 4, 1);
    // The composed image was already asked for above, so a result kept from then has to be dropped
    // when the mask is drawn on.
    EXPECT_EQ(qAlpha(red->ComposedImage().pixel(0, 0)), 0);
    // Taking the mask away brings back full opacity; the picture's own pixels were never changed
    // by it.
    red->SetMask(nullptr);
    EXPECT_EQ(qAlpha(red->ComposedImage().pixel(0, 0)), 255);
}

TEST(PictureTest, TransparentDropsWhiteOnlyWithoutMask) {
    PicturePtr p = Blank(2, 1);
    // The second pixel is not white, so it has to stay opaque in the checks below while the white
    // one beside it disappears.
    p->RGBSurface()->SetPixel(1, 0, QColor(10, 20, 30));
    EXPECT_EQ(qAlpha(p->ComposedImage().pixel(0, 0)), 255);
    p->SetTransparent(1);
    EXPECT_EQ(qAlpha(p->ComposedImage().pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(p->ComposedImage().pixel(1, 0)), 255);
    // The new mask is black throughout, so the white pixel becomes opaque again although the
    // transparent setting is still on.
    p->Mask(true);
    EXPECT_EQ(qAlpha(p->ComposedImage().pixel(0, 0)), 255) << "a mask decides when there is one";
}

TEST(PictureTest, DrawPictureScalesAndCrops) {
    // 2 x 2 source: red, green / blue, black.
    PicturePtr src = Blank(2, 2);
    src->RGBSurface()->SetPixel(0, 0, QColor(255, 0, 0));
    src->RGBSurface()->SetPixel(1, 0, QColor(0, 255, 0));
    src->RGBSurface()->SetPixel(0, 1, QColor(0, 0, 255));
    src->RGBSurface()->SetPixel(1, 1, kBlack);

    PicturePtr dst = Blank(10, 10);
    Graphics* g = dst->Graphics();
    // Without a size the picture is drawn at its own, 2 x 2, which ends at (2, 2) and leaves (3,
    // 3) white.
    g->DrawPicture(src, 1, 1);
    EXPECT_EQ(dst->RGBSurface()->Pixel(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(dst->RGBSurface()->Pixel(2, 2), kBlack);
    EXPECT_EQ(dst->RGBSurface()->Pixel(3, 3), kWhite);

    // Source rectangle (1, 0, 1, 1) — the green pixel — stretched into 4 x 3.
    g->DrawPicture(src, 5, 5, 4, 3, 1, 0, 1, 1);
    EXPECT_EQ(dst->RGBSurface()->Pixel(5, 5), QColor(0, 255, 0));
    EXPECT_EQ(dst->RGBSurface()->Pixel(8, 7), QColor(0, 255, 0));
    EXPECT_EQ(dst->RGBSurface()->Pixel(9, 7), kWhite);
    EXPECT_EQ(dst->RGBSurface()->Pixel(5, 8), kWhite);

    // The whole picture scaled to 64 x 64 covers exactly that square.
    PicturePtr big = Blank(70, 70);
    // With a target size and no source rectangle the whole picture is taken. None of its four
    // colours is white, so the ink box shows the full extent of the scaled square.
    big->Graphics()->DrawPicture(src, 0, 0, 64, 64);
    Ink scaled = InkOf(big);
    EXPECT_EQ(scaled.box, QRect(0, 0, 64, 64));

    EXPECT_THROW(g->DrawPicture(nullptr, 0, 0), NilObjectException);
}

TEST(PictureTest, DrawingAPictureIntoItselfAndComposingAfterChanges) {
    PicturePtr p = Blank(4, 2);
    p->Graphics()->SetForeColor(0xFF0000);
    p->Graphics()->FillRect(0, 0, 2, 2);
    // Keeps the composition from before the change for the comparison below. It must not change
    // with the picture.
    const QImage before = p->ComposedImage();
    // Source and target are the same picture: the red left half is copied onto the white right
    // half, columns 2 and 3.
    p->Graphics()->DrawPicture(p, 2, 0, 2, 2, 0, 0, 2, 2);
    EXPECT_EQ(p->RGBSurface()->Pixel(3, 1), QColor(255, 0, 0));
    EXPECT_NE(p->ComposedImage().pixel(3, 1), before.pixel(3, 1)) << "composition follows drawing";
    // Written through the surface and not through the drawing context. This way of changing pixels
    // must renew the composition as well.
    p->RGBSurface()->SetPixel(3, 1, QColor(0, 0, 255));
    EXPECT_EQ(p->ComposedImage().pixel(3, 1), qRgb(0, 0, 255));
}

TEST(PictureTest, RGBSurfaceTransformMapsEveryChannel) {
    PicturePtr p = Blank(3, 1);
    p->RGBSurface()->SetPixel(0, 0, QColor(0, 100, 200));
    p->RGBSurface()->SetPixel(-1, 0, kBlack); // outside: ignored
    RGBSurface::Map invert;
    for (int i = 0; i < 256; ++i) {
        invert[i] = 255 - i;
    }
    // One map serves all three channels: (0, 100, 200) becomes (255, 155, 55), and the untouched
    // white pixel beside it becomes black.
    p->RGBSurface()->Transform(invert);
    EXPECT_EQ(p->RGBSurface()->Pixel(0, 0), QColor(255, 155, 55));
    EXPECT_EQ(p->RGBSurface()->Pixel(1, 0), kBlack);
    EXPECT_EQ(p->RGBSurface()->Pixel(5, 0), kBlack) << "outside reads black";

    RGBSurface::Map wild;
    for (int i = 0; i < 256; ++i) {
        // Entry 0 is -300 and has to end as 0; entry 255 is 720 and has to end as 255.
        wild[i] = i * 4 - 300; // out of range both ways: clamped
    }
    p->RGBSurface()->Transform(wild, invert, invert);
    // Works on the result of the first transform, (255, 155, 55). Red goes through the wild map
    // and is clamped from 720 to 255, while inverting green and blue again restores 100 and 200.
    EXPECT_EQ(p->RGBSurface()->Pixel(0, 0), QColor(255, 100, 200));
    EXPECT_EQ(p->RGBSurface()->Pixel(1, 0), QColor(0, 255, 255));
}

TEST(PictureTest, FilesWithAlphaGetAMaskAndCopiesAreIndependent) {
    QImage img(3, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(255, 0, 0, 255));
    img.setPixel(1, 0, qRgba(0, 255, 0, 128));
    img.setPixel(2, 0, qRgba(0, 0, 255, 0));
    const QString path = QDir::temp().filePath(QStringLiteral("qv-draw-alpha.png"));
    ASSERT_TRUE(img.save(path));
    PicturePtr p = Picture::Open(path);
    // Removed before the checks, so that a failing ASSERT leaves no file behind. It also shows
    // that the opened picture does not need its file any more.
    QFile::remove(path);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->HasMask());
    // The file's alpha is turned round into mask grey: 255 - 128 = 127, and alpha 0 becomes white.
    EXPECT_EQ(p->Mask(false)->RGBSurface()->Pixel(1, 0), QColor(127, 127, 127));
    EXPECT_EQ(p->Mask(false)->RGBSurface()->Pixel(2, 0), kWhite);
    // The half-transparent pixel keeps its full green. The colour is not darkened by the alpha,
    // which lives in the mask alone.
    EXPECT_EQ(p->RGBSurface()->Pixel(1, 0), QColor(0, 255, 0));

    PicturePtr copy = p->Copy();
    // Writes into the copy's mask; the original's mask must stay black at that place, so the copy
    // cannot share it.
    copy->Mask(false)->RGBSurface()->SetPixel(0, 0, kWhite);
    EXPECT_EQ(p->Mask(false)->RGBSurface()->Pixel(0, 0), kBlack);

    // Takes the new width and height, twice those of the 3 x 1 original, and has to bring the mask
    // along.
    PicturePtr half = p->Scaled(6, 2);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->Width(), 6);
    EXPECT_TRUE(half->HasMask());

    QImage opaque(2, 2, QImage::Format_ARGB32);
    opaque.fill(qRgba(1, 2, 3, 255));
    // The format has an alpha channel but every pixel is at 255. The values decide about the mask,
    // not the format.
    EXPECT_FALSE(Picture::FromImage(opaque)->HasMask()) << "an opaque alpha channel needs no mask";

    EXPECT_EQ(Picture::Open(QStringLiteral("/no/such/file.png")), nullptr);
    const QString junk = QDir::temp().filePath(QStringLiteral("qv-draw-junk.png"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and can be read, so it is the content that fails. The outcome is null, the
    // same as for a missing file, and no exception.
    f.write("not a picture");
    f.close();
    EXPECT_EQ(Picture::Open(junk), nullptr);
    QFile::remove(junk);
}

namespace {

// A stamp like a chart mark: a filled or outlined oval through a mask whose
// pixels are opaque or see-through only; or, with grey, a mask with partly
// see-through pixels too.
PicturePtr Stamp(int w, int h, QColor colour, bool outline, bool grey) {
    PicturePtr p = Picture::Create(w, h, 32);
    p->Graphics()->SetForeColor(colour);
    p->Graphics()->FillRect(0, 0, w, h);
    p->Graphics()->SetForeColor(0xFF8000);
    // A top row in a different colour makes a stamp with shifted or swapped rows visible, which a
    // single colour would hide.
    p->Graphics()->FillRect(0, 0, w, 1);
    Graphics* m = p->Mask(true)->Graphics();
    // White first makes the whole stamp see-through; the black oval then opens the part that is to
    // be drawn.
    m->SetForeColor(0xFFFFFF);
    m->FillRect(0, 0, w, h);
    m->SetForeColor(0x000000);
    if (outline) {
        m->DrawOval(0, 0, w, h);
    } else {
        m->FillOval(0, 0, w, h);
    }
    if (grey) {
        // Goes across the full width over black and white alike. Grey 128 leaves an opacity of 127
        // in 255, so these pixels have to be blended with the target and cannot simply be copied
        // or skipped.
        m->SetForeColor(0x808080);
        m->FillRect(0, h / 2, w, 1);
    }
    return p;
}

// A target of the given format with a pattern to draw over.
QImage Patterned(QImage::Format format) {
    QImage image(24, 16, format);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Colours one diagonal in three green. Every pixel is set, so nothing of the image's
            // uninitialised memory remains, and both colours are opaque in all formats.
            image.setPixel(x, y, (x + y) % 3 ? qRgb(255, 255, 255) : qRgb(20, 140, 60));
        }
    }
    return image;
}

} // namespace

TEST(GraphicsTest, PicturesAtManyPointsSetTheSamePixelsAsOneByOne) {
    // Drawing a picture at a list of points must put down exactly what
    // drawing it at each point in turn does: overlapping, repeated, on and
    // past the edges, through a clip, on every target format, with opaque
    // and see-through pixels only or with partly see-through ones.
    const QVector<QPoint> points = {QPoint(3, 3),  QPoint(4, 3),   QPoint(4, 3),   QPoint(3, 3),   QPoint(-3, 5),
                                    QPoint(21, 2), QPoint(10, -4), QPoint(12, 14), QPoint(40, 40), QPoint(-9, -9),
                                    QPoint(6, 8),  QPoint(7, 9),   QPoint(6, 8)};
    struct Case {
        const char* what;
        PicturePtr picture;
    };
    // Made see-through by its white instead of a mask: of its six pixels only the blue one at (1,
    // 0) is drawn.
    PicturePtr white = Picture::Create(3, 2, 32);
    white->RGBSurface()->SetPixel(1, 0, QColor(0, 0, 200));
    white->SetTransparent(1);
    // Has neither a mask nor the transparent setting, so its white border has to cover the target
    // as well as the brown block inside.
    PicturePtr plain = Picture::Create(4, 3, 32);
    plain->Graphics()->SetForeColor(0x804020);
    plain->Graphics()->FillRect(1, 1, 2, 2);
    const Case cases[] = {
        {"a filled oval", Stamp(5, 5, QColor(0, 0, 0), false, false)},
        {"an outlined oval", Stamp(9, 7, QColor(200, 30, 30), true, false)},
        {"a one-pixel picture", Stamp(1, 1, QColor(10, 20, 30), false, false)},
        {"a mask with grey", Stamp(6, 6, QColor(30, 30, 200), false, true)},
        {"white see-through", white},
        {"an opaque picture", plain},
    };
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32,
                                      QImage::Format_RGB888};
    // The null rectangle stands for drawing on the whole image without a clip.
    const QRect clips[] = {QRect(), QRect(2, 3, 15, 9)};
    for (const Case& c : cases) {
        for (const QImage::Format format : formats) {
            for (const QRect& clip : clips) {
                QImage one = Patterned(format);
                QImage many = Patterned(format);
                {
                    // Both contexts end with this block, before the images are compared, so that
                    // no painting is still open on them. The clips are declared after the contexts
                    // they come from and thus go first.
                    Graphics gOne(&one);
                    Graphics gMany(&many);
                    std::unique_ptr<Graphics> clipOne, clipMany;
                    Graphics* a = &gOne;
                    Graphics* b = &gMany;
                    if (!clip.isNull()) {
                        clipOne = gOne.Clip(clip.x(), clip.y(), clip.width(), clip.height());
                        clipMany = gMany.Clip(clip.x(), clip.y(), clip.width(), clip.height());
                        a = clipOne.get();
                        b = clipMany.get();
                    }
                    // Something drawn before and after through the painter.
                    for (Graphics* g : {a, b}) {
                        // The colour is left set for the second oval below. It has to survive the
                        // pictures drawn in between, whichever way they are put down.
                        g->SetForeColor(0x3060C0);
                        g->FillOval(0, 0, 7, 5);
                    }
                    for (const QPoint& at : points) {
                        a->DrawPicture(c.picture, at.x(), at.y());
                    }
                    // Takes the same points in one call. Their order matters where stamps overlap,
                    // because a later one covers or blends over an earlier one.
                    b->DrawPictureAt(c.picture, points);
                    for (Graphics* g : {a, b}) {
                        g->FillOval(14, 9, 6, 6);
                    }
                }
                const std::string where = std::string(c.what) + ", format " + std::to_string(int(format)) +
                                          (clip.isNull() ? ", whole image" : ", clipped");
                EXPECT_EQ(many, one) << where;
            }
        }
    }
    PicturePtr target = Blank();
    EXPECT_THROW(target->Graphics()->DrawPictureAt(nullptr, points), NilObjectException);
    // An empty list is no error and leaves the target untouched.
    target->Graphics()->DrawPictureAt(plain, {});
    EXPECT_EQ(InkOf(target).count, 0);
}

TEST(GraphicsTest, SolidShapesKeepTheirPixelsOnEveryTargetAndACopyKeepsItsOwn) {
    // Rectangles and lines are set straight into the image where its format
    // allows: the pixels must be those of the painter on every format, far
    // outside the image too, and a copy of the image taken while drawing
    // must not see what is drawn after.
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32,
                                      QImage::Format_RGB888};
    // The shapes under test, kept in one place so that they run the same on every format. Any
    // change here has to be made by hand in the reference below too, which spells out the same
    // pixels in picture coordinates.
    auto draw = [](Graphics& g) {
        g.SetForeColor(0xC03030);
        g.FillRect(2, 2, 5, 4);
        // Starts two thousand million to the left and ends at column 100000000, so on the 24-pixel
        // image it fills rows 3 and 4 across. It has to be cut to the image before it is walked.
        g.FillRect(-2000000000, 3, 2100000000, 2);
        g.SetPenWidth(3);
        g.SetPenHeight(2);
        // The pen is 3 wide and 2 high, so the sides are 3 columns thick and the top and bottom 2
        // rows. The reference adds this up from four rectangles, the sides filling rows 3 to 6
        // between the bands.
        g.DrawRect(8, 1, 10, 8);
        g.DrawLine(1, 14, 20, 9);
        g.DrawLine(22, -5, 22, 30);
        g.DrawPolyline({QPoint(0, 0), QPoint(5, 12), QPoint(30, 12)});
        std::unique_ptr<Graphics> cell = g.Clip(10, 10, 6, 4);
        cell->SetForeColor(0x2040A0);
        // With the cell's origin at (10, 10) this is the line from (7, 7) to (19, 19) in the
        // picture, which enters and leaves the clip.
        cell->DrawLine(-3, -3, 9, 9);
        cell->FillRect(1, 1, 100, 1);
        // Through the painter again, after the straight writes.
        g.SetForeColor(0x10A010);
        g.FillOval(3, 8, 5, 5);
    };
    for (const QImage::Format format : formats) {
        // The reference: the same shapes through the painter alone, with
        // the pixel rules spelled out (pen blocks and rectangles).
        QImage reference = Patterned(format);
        {
            QPainter p(&reference);
            const QColor red(0xC0, 0x30, 0x30);
            p.fillRect(QRect(2, 2, 5, 4), red);
            // The huge rectangle of the drawing, already cut to the 24 columns of the image.
            p.fillRect(QRect(0, 3, 24, 2), red);
            p.fillRect(QRect(8, 1, 10, 2), red);
            p.fillRect(QRect(8, 7, 10, 2), red);
            p.fillRect(QRect(8, 3, 3, 4), red);
            p.fillRect(QRect(15, 3, 3, 4), red);
            // Steps from one end to the other in whole pixels and sets a pen block with its top
            // left corner at each point. The error term decides whether the next step goes across,
            // down or both, and this choice has to match DrawLine pixel for pixel.
            auto walk = [&p](int x1, int y1, int x2, int y2, int w, int h, const QColor& c) {
                const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
                const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
                int err = dx + dy;
                for (;;) {
                    p.fillRect(QRect(x1, y1, w, h), c);
                    // Tested after the block is set and before the step, so the last point gets
                    // its block and a line of no length gets one.
                    if (x1 == x2 && y1 == y2) {
                        break;
                    }
                    // Both tests use this one value, taken before either changes the error, so a
                    // single round can move in both directions. From (1, 14) to (20, 9) the error
                    // starts at 19 - 5 = 14; 28 is at least -5 but above 19, so the first step
                    // goes across only.
                    const int e2 = 2 * err;
                    if (e2 >= dy) {
                        err += dy;
                        x1 += sx;
                    }
                    if (e2 <= dx) {
                        err += dx;
                        y1 += sy;
                    }
                }
            };
            walk(1, 14, 20, 9, 3, 2, red);
            p.fillRect(QRect(22, 0, 3, 16), red);
            walk(0, 0, 5, 12, 3, 2, red);
            walk(5, 12, 30, 12, 3, 2, red);
            // Set after the unclipped shapes, since it would cut them too. The painter keeps the
            // picture's origin, so the cell's shapes are given here with 10 added to both
            // coordinates.
            p.setClipRect(QRect(10, 10, 6, 4));
            walk(7, 7, 19, 19, 3, 2, QColor(0x20, 0x40, 0xA0));
            p.fillRect(QRect(11, 11, 100, 1), QColor(0x20, 0x40, 0xA0));
        }
        {
            Graphics g(&reference);
            // The oval is drawn by the same code in both images, so it cannot cause a difference
            // itself. It shows whether painting goes on correctly after pixels were set straight
            // into the image.
            g.SetForeColor(0x10A010);
            g.FillOval(3, 8, 5, 5);
        }
        QImage image = Patterned(format);
        QImage copy;
        {
            Graphics g(&image);
            g.SetForeColor(0x000000);
            // Lies outside the image, so it starts the painting without changing a pixel.
            g.DrawString(QStringLiteral("x"), -50, -50); // opens the painter
            copy = image;                                // shares the pixels
            draw(g);
        }
        EXPECT_EQ(image, reference) << "format " << int(format);
        // The copy was taken before any shape was drawn, so it must still equal a freshly made
        // pattern. Writing into the image without first separating it from its copy would show up
        // here.
        EXPECT_EQ(copy, Patterned(format)) << "format " << int(format) << ": the copy was drawn into";
    }
}
