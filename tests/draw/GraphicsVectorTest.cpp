// A vector context: what it hands its target for each operation, and that the
// outlines cover the pixels an image context sets.

#include "runtime/FontTable.h"
#include "runtime/Graphics.h"
#include "runtime/Picture.h"
#include "runtime/RuntimeException.h"

#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>
#include <variant>
#include <vector>

namespace {

// Everything a vector context sent, in order.
struct Recorder : GraphicsVectorTarget {
    // The path, colour and clip are held by value, so a test can look at them long after the call
    // that passed them has returned.
    struct Fill {
        QPainterPath path;
        QColor colour;
        QRect clip;
    };
    struct Stroke {
        QPainterPath path;
        QColor colour;
        double width;
        QRect clip;
    };
    struct Words {
        QString text;
        QPointF baseline;
        double degrees;
        TextStyle style;
        QColor colour;
        QRect clip;
    };
    // An image is reduced to its size. That is enough to tell whether a whole picture or just a
    // part was sent, but a test cannot see pixel contents through this record.
    struct Raster {
        QSize size;
        QRectF target;
        QRect clip;
    };
    // The four kinds share one vector, so an index is the position in the overall drawing order,
    // not the position among operations of the same kind.
    std::vector<std::variant<Fill, Stroke, Words, Raster>> ops;

    void FillPath(const QPainterPath& path, const QColor& colour, const QRect& clip) override {
        ops.emplace_back(Fill{path, colour, clip});
    }
    void StrokePath(const QPainterPath& path, const QColor& colour, double width, const QRect& clip) override {
        ops.emplace_back(Stroke{path, colour, width, clip});
    }
    void Text(const QString& text, const QPointF& baseline, double degrees, const TextStyle& style,
              const QColor& colour, const QRect& clip) override {
        ops.emplace_back(Words{text, baseline, degrees, style, colour, clip});
    }
    void Image(const QImage& image, const QRectF& target, const QRect& clip) override {
        ops.emplace_back(Raster{image.size(), target, clip});
    }
    // The EXPECT lines do not stop the test; they add the index to the report. A bad index or
    // wrong kind then throws from at() or std::get, which ends the test. The returned reference
    // points into ops, and a later drawing call can make the vector grow and leave it dangling, so
    // finish drawing first.
    template <typename T> const T& At(size_t i) const {
        EXPECT_LT(i, ops.size());
        EXPECT_TRUE(std::holds_alternative<T>(ops.at(i))) << "operation " << i;
        return std::get<T>(ops.at(i));
    }

    // The recorded shapes painted without anti-aliasing, as an image context
    // would show them (the clip applied).
    QImage Paint(QSize size) const {
        QImage image(size, QImage::Format_RGB32);
        // White stands for "no ink": InkMap treats whatever is not exactly white as drawn.
        image.fill(Qt::white);
        QPainter p(&image);
        for (const auto& op : ops) {
            if (const Fill* f = std::get_if<Fill>(&op)) {
                // setClipRect replaces the painter's previous clip, so one operation's clip does
                // not narrow the next one's. Texts and images match neither branch and leave no
                // mark here.
                p.setClipRect(f->clip);
                p.fillPath(f->path, f->colour);
            } else if (const Stroke* s = std::get_if<Stroke>(&op)) {
                p.setClipRect(s->clip);
                // The square cap adds half a pen width beyond both ends. A one-wide line from
                // (1.5, 2.5) to (13.5, 2.5) thus covers x from 1 to 14, which is pixels 1 through
                // 13, the whole pen block at either end included.
                p.strokePath(s->path, QPen(s->colour, s->width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            }
        }
        return image;
    }
};

// Turning the image into text lets a failed EXPECT_EQ show the two shapes row by row. Colours are
// not compared, just drawn against undrawn.
QString InkMap(const QImage& image) {
    QString map;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, so two images that differ in alpha alone give the
            // same map.
            map += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? QLatin1Char('.') : QLatin1Char('#');
        }
        map += QLatin1Char('\n');
    }
    return map;
}

} // namespace

TEST(GraphicsVectorTest, ShapesGoToTheTargetMovedByTheClipAndInTheForeColor) {
    Recorder r;
    // The root is held by pointer because the end of the test destroys it while the clip made from
    // it is still alive.
    auto root = std::make_unique<Graphics>(&r, 200, 100);
    EXPECT_TRUE(root->IsVector());
    EXPECT_EQ(root->Width(), 200);
    std::unique_ptr<Graphics> g = root->Clip(10, 20, 50, 40);
    g->SetForeColor(0x336699);
    g->FillRect(2, 3, 4, 5);
    g->SetPenWidth(2);
    g->SetPenHeight(2);
    g->DrawRect(0, 0, 10, 6);
    g->SetPenWidth(1);
    g->SetPenHeight(1);
    g->DrawLine(1, 1, 9, 1);
    g->SetPenWidth(4);
    g->SetPenHeight(4);
    g->DrawPolyline({QPoint(0, 0), QPoint(10, 10), QPoint(20, 0)});
    // This must stop the test on a mismatch, as the indices below rely on exactly one operation
    // per drawing call.
    ASSERT_EQ(r.ops.size(), 4u);

    const auto& fill = r.At<Recorder::Fill>(0);
    // The clip's origin is added to the local position: 10 + 2 = 12 and 20 + 3 = 23. The size
    // stays 4 by 5.
    EXPECT_EQ(fill.path.boundingRect(), QRectF(12, 23, 4, 5));
    EXPECT_EQ(fill.colour, QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(fill.clip, QRect(10, 20, 50, 40));
    // The outline is a ring as thick as the pen.
    const auto& ring = r.At<Recorder::Fill>(1);
    // The rectangle spans (10, 20) to (20, 26). With a pen of 2 the hole runs from (12, 22) to
    // (18, 24), so the first two points are the centres of the two pixel layers at the corner and
    // (15, 23) is the middle of the hole.
    EXPECT_TRUE(ring.path.contains(QPointF(10.5, 20.5)));
    EXPECT_TRUE(ring.path.contains(QPointF(11.5, 21.5)));
    EXPECT_FALSE(ring.path.contains(QPointF(15, 23)));
    // Lines run through the middle of their pen blocks, as wide as the pen.
    const auto& line = r.At<Recorder::Stroke>(2);
    EXPECT_EQ(line.width, 1.0);
    ASSERT_EQ(line.path.elementCount(), 2);
    // Clip origin, local point and half the pen add up: 10 + 1 + 0.5 = 11.5 and 20 + 1 + 0.5 =
    // 21.5.
    EXPECT_EQ(QPointF(line.path.elementAt(0)), QPointF(11.5, 21.5));
    EXPECT_EQ(QPointF(line.path.elementAt(1)), QPointF(19.5, 21.5));
    const auto& poly = r.At<Recorder::Stroke>(3);
    EXPECT_EQ(poly.width, 4.0);
    ASSERT_EQ(poly.path.elementCount(), 3) << "a polyline is one path";
    // The last point (20, 0) moves by the clip's (10, 20) and half the pen of 4, which gives (32,
    // 22).
    EXPECT_EQ(QPointF(poly.path.elementAt(2)), QPointF(32, 22));

    // A vector context has no pixels to read: it answers the clear colour.
    EXPECT_EQ(g->Pixel(3, 3), QColor(Qt::white));
    root.reset();
    // The clip outlives its root, and drawing on it must then throw instead of reaching the
    // target.
    EXPECT_THROW(g->FillRect(0, 0, 1, 1), NilObjectException);
}

TEST(GraphicsVectorTest, TextStaysTextWithItsFontPlaceAndTurn) {
    Recorder r;
    Graphics g(&r, 300, 200);
    g.SetTextFont(QStringLiteral("Arial"));
    g.SetTextSize(10);
    g.SetBold(true);
    g.SetForeColor(0x102030);
    g.DrawString(QStringLiteral("Rank 12"), 5, 20);
    g.SetBold(false);
    g.SetTextSize(0);
    // The wrap width is measured after bold and size were changed, so it fits the style being
    // drawn. One pixel more than "second" lets each word fit on a line but no two together, which
    // gives three lines.
    g.DrawString(QStringLiteral("first second third"), 5, 60, g.StringWidth(QStringLiteral("second")) + 1);
    g.DrawTurnedString(QStringLiteral("Rank"), 30, 150, 270);
    // One plain string, three wrapped lines and one turned string make five.
    ASSERT_EQ(r.ops.size(), 5u);

    const auto& first = r.At<Recorder::Words>(0);
    EXPECT_EQ(first.text, QStringLiteral("Rank 12"));
    EXPECT_EQ(first.baseline, QPointF(5, 20));
    EXPECT_EQ(first.style.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(first.style.family, FontTable::Family(QStringLiteral("Arial")));
    EXPECT_EQ(first.style.size, 10.0);
    EXPECT_TRUE(first.style.bold);
    EXPECT_EQ(first.colour, QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(first.degrees, 0.0);
    // Wrapped lines are texts of their own, a line height apart; size 0 is
    // the name's standard size.
    EXPECT_EQ(r.At<Recorder::Words>(1).text, QStringLiteral("first"));
    EXPECT_EQ(r.At<Recorder::Words>(2).text, QStringLiteral("second"));
    EXPECT_EQ(r.At<Recorder::Words>(2).baseline.y() - r.At<Recorder::Words>(1).baseline.y(), g.TextHeight());
    EXPECT_EQ(r.At<Recorder::Words>(1).style.size, 12.0);
    EXPECT_FALSE(r.At<Recorder::Words>(1).style.bold);
    EXPECT_EQ(r.At<Recorder::Words>(3).text, QStringLiteral("third"));
    const auto& turned = r.At<Recorder::Words>(4);
    // The angle arrives unchanged next to the unturned text and its starting point, so the turning
    // is left to the target.
    EXPECT_EQ(turned.degrees, 270.0);
    EXPECT_EQ(turned.baseline, QPointF(30, 150));
}

TEST(GraphicsVectorTest, PicturesAreImagesAtTheirPlace) {
    Recorder r;
    Graphics g(&r, 100, 100);
    PicturePtr pic = Picture::Create(8, 6, 32);
    ASSERT_TRUE(pic);
    g.DrawPicture(pic, 3, 4);
    // The first four numbers are the target rectangle, the last four the source part. A 4 by 3
    // part goes to 16 by 12, and the target gets the small image with the large rectangle, not an
    // image already enlarged.
    g.DrawPicture(pic, 10, 10, 16, 12, 2, 2, 4, 3);
    const std::vector<QPoint> at = {QPoint(1, 1), QPoint(50, 50)};
    g.DrawPictureAt(pic, at);
    EXPECT_THROW(g.DrawPicture(nullptr, 0, 0), NilObjectException);
    // Two single pictures and two points make four. The null picture threw without recording
    // anything.
    ASSERT_EQ(r.ops.size(), 4u);
    EXPECT_EQ(r.At<Recorder::Raster>(0).target, QRectF(3, 4, 8, 6));
    EXPECT_EQ(r.At<Recorder::Raster>(1).size, QSize(4, 3)) << "only the source part";
    EXPECT_EQ(r.At<Recorder::Raster>(1).target, QRectF(10, 10, 16, 12));
    EXPECT_EQ(r.At<Recorder::Raster>(3).target, QRectF(50, 50, 8, 6));
}

TEST(GraphicsVectorTest, OutlinesCoverThePixelsAnImageContextSets) {
    // The same drawing into an image and into a vector context whose shapes
    // are then painted without smoothing: the same pixels.
    struct Case {
        const char* name;
        std::function<void(Graphics&)> draw;
    };
    const std::vector<Case> cases = {
        {"rectangles", [](Graphics& g) { g.FillRect(2, 3, 7, 4); }},
        {"outline",
         [](Graphics& g) {
             g.SetPenWidth(2);
             g.SetPenHeight(2);
             g.DrawRect(1, 1, 12, 9);
         }},
        {"oval", [](Graphics& g) { g.FillOval(2, 2, 11, 7); }},
        {"polygon",
         [](Graphics& g) {
             g.FillPolygon({QPoint(1, 1), QPoint(14, 2), QPoint(6, 10)});
         }},
        {"straight lines",
         [](Graphics& g) {
             g.DrawLine(1, 2, 13, 2);
             g.SetPenWidth(3);
             g.SetPenHeight(3);
             g.DrawLine(4, 4, 4, 9);
         }},
        {"clipped",
         [](Graphics& g) {
             std::unique_ptr<Graphics> c = g.Clip(3, 3, 5, 5);
             // The rectangle reaches past the clip on all sides, so just the 5 by 5 block at (3,
             // 3) may be inked in both maps.
             c->FillRect(-2, -2, 20, 20);
         }},
    };
    for (const Case& c : cases) {
        PicturePtr pic = Picture::Create(16, 12, 32);
        ASSERT_TRUE(pic);
        // The same function draws into both contexts, so a difference between the maps comes from
        // the contexts and not from the drawing.
        c.draw(*pic->Graphics());
        Recorder r;
        {
            Graphics g(&r, 16, 12);
            c.draw(g);
        }
        EXPECT_EQ(InkMap(r.Paint(QSize(16, 12))), InkMap(pic->Image())) << c.name;
    }
}
