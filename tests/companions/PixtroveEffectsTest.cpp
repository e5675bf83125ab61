/*
 * Runs the picture functions on small images made in memory and compares sizes and single pixels
 * with values worked out by hand. Brightness and Contrast change the image they are given, while
 * Blur, Resize, ScalePicture and Shadow return one. Each test builds its own inputs, so none
 * depends on another having run. Where handing back the source must be told from making an equal
 * copy, the tests compare cacheKey(), which QImages sharing the same pixel data have in common.
 */
#include "companions/PixtroveEffectsLibrary.h"

#include <gtest/gtest.h>

using namespace PixtroveEffectsLibrary;

namespace {

// The raw ARGB value is stored unpremultiplied, so the alpha in colour reaches the pixels as
// given; qRgb() gives an opaque picture.
QImage Filled(int w, int h, QRgb colour) {
    QImage picture(w, h, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

} // namespace

TEST(PictureEffects, BrightnessAndContrastMapEveryChannel) {
    struct Case {
        int channel;
        bool contrast;
        double amount;
        int expected;
    };
    // Brightness adds and clamps: 100 + 300 ends at 255, 100 - 300 at 0. Contrast works around the
    // pivot 127 passed below: +100 drives 200 to 255 and 50 to 0, -100 pulls both 200 and 3 onto
    // 127, and 127 itself stays put.
    const Case cases[] = {
        {100, false, 0, 100},  {100, false, 300, 255}, {100, false, -300, 0}, {100, false, 20, 120},
        {200, true, 100, 255}, {50, true, 100, 0},     {127, true, 100, 127}, {200, true, -100, 127},
        {3, true, -100, 127},  {100, true, 0, 100},
    };
    for (const Case& c : cases) {
        QImage picture = Filled(3, 2, qRgba(c.channel, c.channel, 255 - c.channel, 40));
        if (c.contrast) {
            Contrast(picture, c.amount, 127);
        } else {
            Brightness(picture, static_cast<int>(c.amount));
        }
        // The last pixel of the 3 × 2 picture, so a loop that stopped a row or column short would
        // show.
        const QRgb p = picture.pixel(2, 1);
        EXPECT_EQ(qRed(p), c.expected) << c.channel << " " << c.amount;
        EXPECT_EQ(qGreen(p), c.expected);
        EXPECT_EQ(qAlpha(p), 40); // the mask takes no part
    }
}

TEST(PictureEffects, BlurSizesPassesAndIdentity) {
    const QImage source = Filled(20, 10, qRgb(10, 20, 30));
    // A radius of 0 hands back the source itself, sharing its pixel data.
    EXPECT_EQ(Blur(source, 0, 0, 1, false).cacheKey(), source.cacheKey());
    EXPECT_TRUE(Blur(QImage(), 2, 0, 1, false).isNull());
    // Below one pixel: a new, unblurred copy on white.
    QImage translucent = Filled(4, 4, qRgba(0, 0, 0, 0));
    const QImage copy = Blur(translucent, 0.5, 0, 1, false);
    EXPECT_NE(copy.cacheKey(), translucent.cacheKey());
    EXPECT_EQ(copy.pixel(1, 1), qRgb(255, 255, 255));
    // A grown canvas: 2 × int(2 × 3.3) more each way, the source at (6, 6).
    const QImage grown = Blur(source, 2, kBlurModeDirect, 1, false, true);
    // int(6.6) is 6, so each side gains 6: 20 + 12 = 32 and 10 + 12 = 22.
    EXPECT_EQ(grown.size(), QSize(32, 22));
    EXPECT_EQ(grown.pixel(16, 11), qRgb(10, 20, 30));   // deep inside stays
    EXPECT_EQ(grown.pixel(0, 0), qRgb(255, 255, 255));  // far margin stays white
    // x = 5 is the first column left of the source, which starts at x = 6.
    EXPECT_NE(grown.pixel(5, 11), qRgb(255, 255, 255)); // the edge spreads out
    // These modes must give the same outer size as the direct one when the canvas grows, and
    // exactly the source's size when it does not, even at radius 7 on a picture 10 high.
    for (const int mode : {kBlurModeHalfSize, kBlurModeReduced}) {
        EXPECT_EQ(Blur(source, 2, mode, 0, false, true).size(), QSize(32, 22)) << mode;
        EXPECT_EQ(Blur(source, 7, mode, 0, true, false).size(), QSize(20, 10)) << mode;
    }
    // One direct pass along the axes on a single dark pixel.
    QImage dot = Filled(5, 5, qRgb(255, 255, 255));
    // The dark pixel must reach its neighbour at (1, 2), while the corner, two steps off on both
    // axes, stays pure white.
    dot.setPixel(2, 2, qRgb(0, 0, 0));
    const QImage once = Blur(dot, 1, kBlurModeDirect, 1, false);
    EXPECT_LT(qRed(once.pixel(2, 2)), 255);
    EXPECT_LT(qRed(once.pixel(1, 2)), 255);
    EXPECT_EQ(qRed(once.pixel(0, 0)), 255);
}

TEST(PictureEffects, ResizeByPercentAndBySize) {
    const QImage source = Filled(400, 300, qRgb(1, 2, 3));
    EXPECT_EQ(Resize(source, 100.0).cacheKey(), source.cacheKey());
    // Zero percent means no change here, not an empty picture.
    EXPECT_EQ(Resize(source, 0.0).cacheKey(), source.cacheKey());
    for (const int method :
         {kScaleMethodDraw, kScaleMethodAuto, kScaleMethodFourSample, kScaleMethodRows, kScaleMethodPixels}) {
        for (const double percent : {10.0, 30.0, 50.0, 200.0}) {
            const QImage r = Resize(source, percent, method);
            // With a single-colour source each method must agree on the centre pixel, whatever it
            // samples; only the size depends on percent, as in 30 % of 400 × 300 giving 120 × 90.
            EXPECT_EQ(r.size(), QSize(int(400 * percent / 100), int(300 * percent / 100))) << method << percent;
            EXPECT_EQ(r.pixel(r.width() / 2, r.height() / 2), qRgb(1, 2, 3)) << method << percent;
        }
    }
    struct Case {
        QSize from;
        int w, h, mode;
        QSize expected; // 0 × 0: the same object; -1 × -1: null
    };
    // Restricting to a size keeps the proportions: 400 × 300 into 100 × 100 scales by 100 / 400 to
    // 100 × 75. 50 × 40 already fits and is not enlarged. Percent mode takes each side by itself:
    // 50 % of 400 is 200, 10 % of 300 is 30.
    const Case cases[] = {
        {{400, 300}, 100, 100, kResizeModeRestrictToSize, {100, 75}},
        {{50, 40}, 100, 100, kResizeModeRestrictToSize, {50, 40}},
        {{300, 400}, 100, 100, kResizeModeRestrictToSize, {75, 100}},
        {{400, 300}, 30, 20, kResizeModeExact, {30, 20}},
        {{400, 300}, 50, 10, kResizeModePercent, {200, 30}},
        {{400, 300}, 0, 0, kResizeModeExact, {0, 0}},
        {{400, 300}, 10, 10, 3, {0, 0}},
        {{400, 300}, 10, 10, kResizeModeRestrictToPercent, {-1, -1}},
    };
    for (const Case& c : cases) {
        const QImage from = Filled(c.from.width(), c.from.height(), qRgb(9, 9, 9));
        const QImage r = Resize(from, c.w, c.h, c.mode);
        if (c.expected == QSize(-1, -1)) {
            EXPECT_TRUE(r.isNull());
        } else if (c.expected == QSize(0, 0)) {
            EXPECT_EQ(r.cacheKey(), from.cacheKey()) << c.mode;
        } else {
            EXPECT_EQ(r.size(), c.expected) << c.mode;
            // Holds for the 50 × 40 case too: the size is unchanged, yet a new picture comes back.
            EXPECT_NE(r.cacheKey(), from.cacheKey());
        }
    }
}

TEST(PictureEffects, ScalePictureTakesTheMeanOfFourSamples) {
    // Columns coded by their index in red, rows in green.
    QImage source(100, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The largest codes are 99 * 2 = 198 and 3 * 60 = 180, so no channel wraps and a
            // result can be traced back to its columns and rows. Alpha is 0 to show that it is
            // ignored.
            source.setPixel(x, y, qRgba(x * 2, y * 60, 0, 0));
        }
    }
    const QImage half = ScalePicture(source, 50, 2);
    EXPECT_EQ(qRed(half.pixel(3, 0)), (12 + 14 + 12 + 14) / 4); // columns 6 and 7
    EXPECT_EQ(qGreen(half.pixel(3, 1)), (120 + 120 + 180 + 180) / 4);
    EXPECT_EQ(qAlpha(half.pixel(3, 1)), 255); // the mask plays no part
    const QImage quarter = ScalePicture(source, 25, 4);
    // Red is the same in each row, so both sampled rows add the same pair; hence the * 2 before
    // dividing by four.
    EXPECT_EQ(qRed(quarter.pixel(0, 0)), (0 + 2) * 2 / 4);  // columns 0 and 1
    EXPECT_EQ(qRed(quarter.pixel(1, 0)), (6 + 10) * 2 / 4); // columns 3 and 5
    const QImage doubled = ScalePicture(source, 200, 4);
    EXPECT_EQ(qRed(doubled.pixel(1, 0)), 0);               // (0, 0)
    EXPECT_EQ(qRed(doubled.pixel(2, 0)), (0 + 2) * 2 / 4); // (0, 1)
    // Enlarging far past twentyfold reads inside the source only.
    const QImage huge = ScalePicture(source, 3000, 200);
    // The last target column must read column 99, whose red is 198; a sample beyond it would give
    // another value or leave the buffer.
    EXPECT_EQ(qRed(huge.pixel(2999, 0)), 198);
    // Four channels 255, 255, 255, 254 give 254.
    QImage four(2, 2, QImage::Format_ARGB32);
    four.fill(qRgb(255, 255, 255));
    four.setPixel(1, 1, qRgb(254, 254, 254));
    // The sum 1019 / 4 is 254.75, and the fraction is dropped, not rounded.
    EXPECT_EQ(qRed(ScalePicture(four, 1, 1).pixel(0, 0)), 254);
    EXPECT_TRUE(ScalePicture(QImage(), 5, 5).isNull());
    EXPECT_TRUE(ScalePicture(four, 0, 5).isNull());
}

TEST(PictureEffects, ShadowPlacesPictureAndSilhouette) {
    const QImage thumb = Filled(150, 100, qRgb(200, 10, 10));
    const QImage shadow = Shadow(thumb, 2, 1, 2, 0, 0, qRgb(0, 0, 0));
    // Blur 2 puts a margin of 6 on each side, and the offset (1, 2) adds its own size: 150 + 12 +
    // 1 = 163 and 100 + 12 + 2 = 114.
    ASSERT_EQ(shadow.size(), QSize(163, 114));
    EXPECT_EQ(shadow.pixel(6, 6), qRgb(200, 10, 10)); // the picture, opaque, at (6, 6)
    EXPECT_EQ(shadow.pixel(155, 105), qRgb(200, 10, 10));
    // Alpha is forced to opaque on the shadow's side, so only the colour is compared here; the
    // next two checks look at alpha.
    EXPECT_EQ(qRgb(0, 0, 0), shadow.pixel(156, 108) | 0xFF000000u); // shadow colour beside it
    EXPECT_GT(qAlpha(shadow.pixel(157, 108)), 0);                   // the silhouette, right and below
    // The silhouette covers x 7 to 156 and y 8 to 107, so (157, 108) lies just past its corner,
    // where the blur leaves it partly transparent.
    EXPECT_LT(qAlpha(shadow.pixel(157, 108)), 255);
    EXPECT_EQ(qAlpha(shadow.pixel(0, 0)), 0); // (1, 2) is the silhouette layer's white corner
    EXPECT_EQ(qAlpha(shadow.pixel(162, 113)), 0);
    // A negative offset moves the picture right; blur 0 has no margin.
    const QImage left = Shadow(thumb, 0, -2, 0, 0, 0, qRgb(0, 0, 0));
    ASSERT_EQ(left.size(), QSize(153, 100));
    EXPECT_EQ(left.pixel(3, 0), qRgb(200, 10, 10));
    EXPECT_EQ(qAlpha(left.pixel(0, 0)), 255); // the silhouette at x = 0
    EXPECT_TRUE(Shadow(QImage(), 2, 1, 2, 0, 0, 0).isNull());
}
