// The gradient band and the picture fitting.

#include "BarsFixture.h"
#include "runtime/mGraphics.h"

#include <gtest/gtest.h>

namespace {

PicturePtr Blank(int w, int h) {
    PicturePtr p = Picture::Create(w, h);
    p->Graphics()->SetForeColor(quint32(0x123456));
    p->Graphics()->FillRect(0, 0, w, h);
    return p;
}

TEST(Gradient, LinesBlendFromStartToEndRowByRow) {
    PicturePtr p = Blank(20, 12);
    mGraphics::gradient(*p->Graphics(), 0, 19, 2, 4, 0xFFFFFF, 0x000000);
    const quint32 expected[] = {0xFFFFFF, 0xBFBFBF, 0x7F7F7F, 0x3F3F3F, 0x000000};
    for (int d = 0; d < 5; ++d) {
        EXPECT_EQ(bars::Rgb(p, 0, 2 + d), expected[d]) << "row " << 2 + d;
        EXPECT_EQ(bars::Rgb(p, 19, 2 + d), expected[d]) << "row " << 2 + d;
    }
    EXPECT_EQ(bars::Rgb(p, 5, 1), 0x123456u);
    EXPECT_EQ(bars::Rgb(p, 5, 7), 0x123456u);
    EXPECT_EQ(p->Graphics()->ForeColor().rgb() & 0xFFFFFF, 0x000000u);
}

TEST(Gradient, ComponentsBlendSeparately) {
    // Each of red, green and blue is weighted on its own and truncated.
    EXPECT_EQ(mGraphics::GradientColor(1, 2, 0xFF0000, 0x0000FF), 0x7F007Fu);
    EXPECT_EQ(mGraphics::GradientColor(0, 3, 0x1A527F, 0x194673), 0x1A527Fu);
    EXPECT_EQ(mGraphics::GradientColor(3, 3, 0x1A527F, 0x194673), 0x194673u);
    // Bits above the colour are ignored.
    EXPECT_EQ(mGraphics::GradientColor(0, 4, 0xFF102030, 0x00000000), 0x102030u);
}

TEST(Gradient, HeightsAtTheEdges) {
    // Height 1: the start row and the end row.
    PicturePtr one = Blank(10, 6);
    mGraphics::gradient(*one->Graphics(), 0, 9, 1, 1, 0xCBD2DD, 0xB8C1D0);
    EXPECT_EQ(bars::Rgb(one, 3, 1), 0xCBD2DDu);
    EXPECT_EQ(bars::Rgb(one, 3, 2), 0xB8C1D0u);
    EXPECT_EQ(bars::Rgb(one, 3, 3), 0x123456u);

    // Height 0: one line in the start colour, no division by zero.
    PicturePtr zero = Blank(10, 6);
    mGraphics::gradient(*zero->Graphics(), 0, 9, 2, 0, 0xAABBCC, 0x000000);
    EXPECT_EQ(bars::Rgb(zero, 3, 2), 0xAABBCCu);
    EXPECT_EQ(bars::Rgb(zero, 3, 3), 0x123456u);

    // Negative: nothing drawn and the colour left alone.
    PicturePtr none = Blank(10, 6);
    none->Graphics()->SetForeColor(quint32(0x445566));
    mGraphics::gradient(*none->Graphics(), 0, 9, 2, -3, 0xFFFFFF, 0x000000);
    EXPECT_EQ(bars::Rgb(none, 3, 2), 0x123456u);
    EXPECT_EQ(none->Graphics()->ForeColor().rgb() & 0xFFFFFF, 0x445566u);
}

TEST(Gradient, FiveArgumentFormCoversTheWholeWidth) {
    PicturePtr p = Blank(100, 8);
    mGraphics::gradient(*p->Graphics(), 0, 8, 0x3D3D3D, 0x1B1B1B);
    for (int x : {0, 50, 99}) {
        EXPECT_EQ(bars::Rgb(p, x, 0), 0x3D3D3Du);
    }
}

TEST(ScaleAspectRatio, FitsWithoutEverEnlarging) {
    PicturePtr pic = Picture::Create(400, 200);
    struct Case {
        int maxW, maxH;
        int w, h; // 0 x 0: the very same picture comes back
    } cases[] = {
        {100, 0, 100, 50}, {0, 100, 200, 100}, {100, 100, 100, 50}, {1000, 1000, 0, 0}, {0, 500, 0, 0}, {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PicturePtr out = mGraphics::ScaleAspectRatio(pic, c.maxW, c.maxH);
        ASSERT_TRUE(out) << c.maxW << "," << c.maxH;
        if (c.w == 0) {
            EXPECT_EQ(out, pic) << c.maxW << "," << c.maxH;
        } else {
            EXPECT_NE(out, pic);
            EXPECT_EQ(out->Width(), c.w) << c.maxW << "," << c.maxH;
            EXPECT_EQ(out->Height(), c.h) << c.maxW << "," << c.maxH;
        }
    }
    EXPECT_EQ(pic->Width(), 400);
}

TEST(ScaleAspectRatio, EdgeCases) {
    EXPECT_FALSE(mGraphics::ScaleAspectRatio(Picture::Create(40, 20), 0, 0));
    EXPECT_FALSE(mGraphics::ScaleAspectRatio(nullptr, 10, 10));
    // A side never drops below one pixel.
    PicturePtr thin = mGraphics::ScaleAspectRatio(Picture::Create(1000, 1), 10, 0);
    ASSERT_TRUE(thin);
    EXPECT_EQ(thin->Width(), 10);
    EXPECT_EQ(thin->Height(), 1);
    // Truncation can leave the size a pixel under the limit.
    PicturePtr odd = mGraphics::ScaleAspectRatio(Picture::Create(161, 10), 100, 0);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->Width(), 99);
}

TEST(ScaleAspectRatio, ScalesTheMaskToo) {
    PicturePtr pic = Picture::Create(40, 40);
    pic->Mask(true)->Graphics()->SetForeColor(quint32(0xFFFFFF));
    pic->Mask(true)->Graphics()->FillRect(0, 0, 20, 40); // left half see-through
    PicturePtr out = mGraphics::ScaleAspectRatio(pic, 20, 20);
    ASSERT_TRUE(out && out->HasMask());
    EXPECT_EQ(bars::Rgb(out->Mask(false), 2, 10), 0xFFFFFFu);
    EXPECT_EQ(bars::Rgb(out->Mask(false), 17, 10), 0x000000u);
}

} // namespace
