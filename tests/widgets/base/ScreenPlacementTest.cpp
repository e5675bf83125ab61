// Fitting a window's frame on a screen's available area: moved, shrunk only
// when larger than the area and never below its minimum, and the title bar
// kept on screen when nothing else can be. A palette placed the first time
// steps clear of the palettes that show; one with a stored place keeps it.

#include "TestSupport.h"

#include "widgets/base/ScreenPlacement.h"
#include "widgets/base/Window.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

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

TEST(ScreenPlacement, APaletteStepsClearOfTheOpenPanels) {
    const QRect area(0, 30, 1280, 770);
    const QMargins frame(1, 22, 1, 4);
    const QSize size(300, 200);
    // A panel's frame, from its client rectangle.
    const auto framed = [&](int left, int top, QSize s = QSize(300, 200)) {
        return QRect(QPoint(left, top), s).marginsAdded(frame);
    };
    struct Case {
        const char* name;
        QRect client;
        QList<QRect> panels;
    };
    const Case cases[] = {
        {"no panel: stays", QRect(QPoint(400, 300), size), {}},
        {"a panel elsewhere: stays", QRect(QPoint(400, 300), size), {framed(900, 500)}},
        {"on a panel: beside it", QRect(QPoint(400, 300), size), {framed(400, 300)}},
        {"on a panel at the right edge: to its left", QRect(QPoint(970, 300), size), {framed(970, 300)}},
        {"overlapping two panels side by side", QRect(QPoint(500, 300), size), {framed(400, 300), framed(720, 300)}},
        {"a screen's width of panels: below or above them",
         QRect(QPoint(500, 300), size),
         {framed(1, 290, QSize(1278, 200))}},
        {"ringed by panels",
         QRect(QPoint(490, 330), size),
         {framed(180, 330), framed(490, 330), framed(800, 330), framed(490, 100), framed(490, 560)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = ScreenPlacement::ClearOfPanels(c.client, frame, area, c.panels);
        EXPECT_EQ(placed.size(), c.client.size());
        EXPECT_TRUE(area.contains(placed.marginsAdded(frame))) << "off the area";
        for (const QRect& panel : c.panels) {
            EXPECT_FALSE(panel.intersects(placed.marginsAdded(frame))) << "covers a panel";
        }
        bool clearAlready = true;
        for (const QRect& panel : c.panels) {
            clearAlready = clearAlready && !panel.intersects(c.client.marginsAdded(frame));
        }
        if (clearAlready) {
            EXPECT_EQ(placed, c.client) << "moved although it covered nothing";
        }
        // Settled: a place clear of the panels is kept.
        EXPECT_EQ(ScreenPlacement::ClearOfPanels(placed, frame, area, c.panels), placed);
    }
    // Beside the one panel it covered, not somewhere far.
    const QRect beside = ScreenPlacement::ClearOfPanels(QRect(QPoint(400, 300), size), frame, area, {framed(400, 300)});
    EXPECT_TRUE(beside.top() == 300 || beside.left() == 400) << beside.x() << "," << beside.y();
}

// A palette as the program's are: a floating frame, a window of its own.
class Palette : public Window {
public:
    explicit Palette(QSize size) {
        Frame = FrameFloating;
        SetSize(size.width(), size.height());
    }
};

TEST(ScreenPlacement, PalettesOpenedInTurnLieApartAndAStoredPlaceIsKept) {
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    std::vector<std::unique_ptr<Palette>> open;
    const auto show = [&](QSize size) {
        open.push_back(std::make_unique<Palette>(size));
        open.back()->ShowWindow();
        EXPECT_TRUE(qvtest::WaitUntil([&] { return open.back()->isVisible(); }));
        return open.back().get();
    };
    // Three in turn, made where every new window is made: none covers another.
    for (int i = 0; i < 3; ++i) {
        show(QSize(200, 150));
    }
    for (size_t a = 0; a < open.size(); ++a) {
        EXPECT_TRUE(area.contains(open[a]->frameGeometry())) << "panel " << a << " off the screen";
        for (size_t b = 0; b < a; ++b) {
            EXPECT_FALSE(open[a]->frameGeometry().intersects(open[b]->frameGeometry()))
                << "panel " << a << " covers panel " << b;
        }
    }
    // A place the user chose (stored, set before it shows) is kept, over a panel or not.
    auto stored = std::make_unique<Palette>(QSize(200, 150));
    const QPoint chosen = open.front()->geometry().topLeft();
    stored->setGeometry(QRect(chosen, stored->size()));
    stored->ShowWindow();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return stored->isVisible(); }));
    EXPECT_EQ(stored->geometry().topLeft(), chosen);
}

} // namespace
