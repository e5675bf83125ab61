// Fitting a window's frame on a screen's available area: moved, shrunk only
// when larger than the area and never below its minimum, and the title bar
// kept on screen when nothing else can be.

#include "widgets/base/ScreenPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenPlacement, FitsTheFrameInsideTheAvailableArea) {
    // A 1280x800 screen with a 30-pixel panel on top; an openbox-like frame.
    const QRect area(0, 30, 1280, 770);
    const QMargins frame(1, 22, 1, 4);
    struct Case {
        const char* name;
        QRect client;
        QSize minimum;
        QRect fitted;
    };
    const Case cases[] = {
        {"already inside stays", QRect(100, 100, 400, 300), QSize(), QRect(100, 100, 400, 300)},
        {"flush bottom-right moves up and left", QRect(1000, 700, 400, 300), QSize(), QRect(879, 496, 400, 300)},
        {"title bar above the panel moves down", QRect(200, 10, 400, 300), QSize(), QRect(200, 52, 400, 300)},
        {"off the left edge moves right", QRect(-150, 200, 400, 300), QSize(), QRect(1, 200, 400, 300)},
        {"taller than the area shrinks to it", QRect(50, 100, 600, 961), QSize(200, 200), QRect(50, 52, 600, 744)},
        {"wider than the area shrinks to it", QRect(0, 100, 1500, 300), QSize(), QRect(1, 100, 1278, 300)},
        {"a minimum larger than the area keeps the title bar on screen", QRect(300, 300, 500, 900), QSize(500, 900),
         QRect(300, 52, 500, 900)},
        {"exactly the area stays", QRect(1, 52, 1278, 744), QSize(), QRect(1, 52, 1278, 744)},
    };
    for (const Case& c : cases) {
        const QRect fitted = ScreenPlacement::Fit(c.client, frame, area, c.minimum);
        EXPECT_EQ(fitted, c.fitted) << c.name;
        if (c.minimum.height() <= area.height() - frame.top() - frame.bottom()) {
            EXPECT_TRUE(area.contains(fitted.marginsAdded(frame))) << c.name;
        }
        // Fitting is settled: a fitted window stays where it is.
        EXPECT_EQ(ScreenPlacement::Fit(fitted, frame, area, c.minimum), fitted) << c.name;
    }
}

} // namespace
