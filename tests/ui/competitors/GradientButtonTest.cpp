// The drawn gradient push button: its three faces probed pixel by pixel, the
// caption's place and shortening, and the faces following the state.

#include "TestSupport.h"
#include "WidgetPixels.h"
#include "common/StringFunctions.h"
#include "runtime/Graphics.h"
#include "runtime/mGraphics.h"
#include "ui/competitors/PBGradientButton.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using qvtest::Rgb;

// The columns where the face differs from a face without caption.
std::pair<int, int> CaptionColumns(const QImage& with, const QImage& without) {
    int left = with.width(), right = -1;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

TEST(PBGradientButton, FacesOfAHundredByThirtyOne) {
    QWidget window;
    auto* b = new PBGradientButton(&window);
    b->resize(100, 31);
    b->SetCaption(QStringLiteral("Export..."));
    EXPECT_EQ(b->Caption(), "Export...");
    struct Face {
        PicturePtr picture;
        quint32 top, bottom;
    };
    const Face faces[] = {
        {b->StandbyPicture(), PBGradientButton::kNormalTop, PBGradientButton::kNormalBottom},
        {b->PressedPicture(), PBGradientButton::kPressedTop, PBGradientButton::kPressedBottom},
        {b->DisabledPicture(), PBGradientButton::kDisabledTop, PBGradientButton::kDisabledBottom},
    };
    EXPECT_EQ(b->VStandbyPicture(), b->StandbyPicture());
    EXPECT_EQ(b->VPressedPicture(), b->PressedPicture());
    EXPECT_EQ(b->VDisabledPicture(), nullptr);
    for (const Face& f : faces) {
        ASSERT_NE(f.picture, nullptr);
        EXPECT_EQ(f.picture->Width(), 100);
        EXPECT_EQ(f.picture->Height(), 31);
        const QImage colour = f.picture->Image();
        // Gradient rows inside the border, left of the caption: first and
        // last colour at the ends, each row between them.
        // Row y of the band from row 0 to row 31 (the height).
        for (int y : {1, 15, 29}) {
            EXPECT_EQ(Rgb(colour, 8, y), mGraphics::GradientColor(y, 31, f.top, f.bottom)) << y;
        }
        // The border at the middle of each edge.
        for (const QPoint p : {QPoint(50, 0), QPoint(0, 15), QPoint(99, 15), QPoint(50, 30)}) {
            EXPECT_EQ(Rgb(colour, p.x(), p.y()), PBGradientButton::kBorder) << p.x() << "," << p.y();
        }
        // The mask: corners transparent, the inside at opacity 238.
        const QImage composed = f.picture->ComposedImage();
        for (const QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 30), QPoint(99, 30)}) {
            EXPECT_EQ(qAlpha(composed.pixel(p)), 0) << p.x() << "," << p.y();
        }
        EXPECT_EQ(qAlpha(composed.pixel(50, 15)), 238);
    }
    // The caption: one pixel right of the exact centre when the free width is
    // even, black on every face.
    const PicturePtr plain = PBGradientButton::PaintFace(100, 31, PBGradientButton::kNormalTop,
                                                         PBGradientButton::kNormalBottom, QString(), "System", 10);
    const auto [left, right] = CaptionColumns(b->StandbyPicture()->Image(), plain->Image());
    ASSERT_GE(right, left);
    Graphics* g = plain->Graphics();
    g->SetTextFont("System");
    g->SetTextSize(10);
    const int width = int(g->StringWidth("Export..."));
    EXPECT_NEAR(left, (100 - width) / 2 + 1, 1);
}

TEST(PBGradientButton, LongCaptionsAreShortenedInTheMiddleAndKeptWhole) {
    QWidget window;
    auto* b = new PBGradientButton(&window);
    b->resize(80, 24);
    const QString caption = QStringLiteral("A very long caption that never fits the face");
    b->SetCaption(caption);
    EXPECT_EQ(b->Caption(), caption);
    const QString shown = StringFunctions::TruncString(caption, 72, true, "System", 10);
    EXPECT_TRUE(shown.contains("...")) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("A ")) << shown.toStdString();
    const PicturePtr plain = PBGradientButton::PaintFace(80, 24, PBGradientButton::kNormalTop,
                                                         PBGradientButton::kNormalBottom, QString(), "System", 10);
    const auto [left, right] = CaptionColumns(b->StandbyPicture()->Image(), plain->Image());
    EXPECT_GE(left, 3);
    EXPECT_LE(right, 76);
    // A text size set after the caption shows only with the next caption.
    const QImage before = b->StandbyPicture()->Image();
    b->TextSize = 18;
    EXPECT_EQ(b->StandbyPicture()->Image(), before);
    b->SetCaption(caption);
    EXPECT_NE(b->StandbyPicture()->Image(), before);
}

TEST(PBGradientButton, TheFaceFollowsTheStateAndClicksRaiseAction) {
    QWidget window;
    auto* b = new PBGradientButton(&window);
    b->resize(100, 31);
    b->SetCaption(QStringLiteral("Go"));
    window.show();
    qvtest::Pump(5);
    EXPECT_TRUE(b->EnablePress());
    EXPECT_EQ(b->ShownPicture(), b->StandbyPicture());
    int actions = 0;
    b->OnAction = [&] { ++actions; };
    b->Press();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(b->ShownPicture(), b->StandbyPicture());
    b->SetEnablePress(false);
    EXPECT_EQ(b->ShownPicture(), b->DisabledPicture());
}

} // namespace
