// The window utilities: the anchored resize, the minimise button, the selection
// colour and the system-version tests.

#include "widgets/platform/CarbonDeclares.h"
#include "Context.h"
#include "runtime/RuntimeException.h"
#include "widgets/base/Window.h"
#include "widgets/shell/WindowMenu.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

struct ResizeCase {
    int anchor;
    int newWidth;
    int newHeight;
    QRect expected; // Left, Top, Width, Height afterwards
};

// Every window kind SmoothResize serves: the Window-menu family and a plain one.
template <class W> void CheckAnchors() {
    const QRect start(300, 200, 200, 100);
    const ResizeCase cases[] = {
        // Grows downwards: the top-left corner stays.
        {0, 200, 195, QRect(300, 200, 200, 195)},
        // 40 narrower keeping the right edge: Left grows by 40.
        {1, 160, 100, QRect(340, 200, 160, 100)},
        {2, 260, 140, QRect(300, 160, 260, 140)},
        {3, 260, 140, QRect(240, 160, 260, 140)},
        // 100 wider around the old middle: 50 to the left, the top stays.
        {4, 300, 100, QRect(250, 200, 300, 100)},
        {5, 200, 160, QRect(300, 170, 200, 160)},
        {6, 260, 140, QRect(270, 160, 260, 140)},
        {7, 260, 140, QRect(240, 180, 260, 140)},
        // An odd change: the half is cut to a whole pixel.
        {4, 201, 100, QRect(300, 200, 201, 100)},
        // The same size: nothing moves.
        {3, 200, 100, QRect(300, 200, 200, 100)},
        // Unknown anchors: the new size with the top-left corner where it was.
        {8, 250, 150, QRect(300, 200, 250, 150)},
        {-1, 250, 150, QRect(300, 200, 250, 150)},
    };
    for (const ResizeCase& c : cases) {
        W window;
        window.SetBounds(start.left(), start.top(), start.width(), start.height());
        window.show();
        if (QRect(window.Left(), window.Top(), window.Width(), window.Height()) != start) {
            GTEST_SKIP() << "the platform does not place windows where asked";
        }
        CarbonDeclares::SmoothResize(&window, c.newWidth, c.newHeight, c.anchor);
        EXPECT_EQ(QRect(window.Left(), window.Top(), window.Width(), window.Height()), c.expected)
            << "anchor " << c.anchor << " to " << c.newWidth << "x" << c.newHeight;
    }
}

} // namespace

TEST(SmoothResize, KeepsTheAnchoredCornerOrEdgeOfAWindowMenuWindow) {
    CheckAnchors<WindowMenuWindow>();
}

TEST(SmoothResize, KeepsTheAnchoredCornerOrEdgeOfAPlainWindow) {
    CheckAnchors<Window>();
}

TEST(SmoothResize, NoWindowRaisesBeforeAnythingHappens) {
    EXPECT_THROW(CarbonDeclares::SmoothResize(nullptr, 10, 10, 0), NilObjectException);
    EXPECT_THROW(CarbonDeclares::SetWindowCollapseWidget(nullptr, true), NilObjectException);
}

TEST(SetWindowCollapseWidget, ShowsAndHidesTheMinimiseButtonOfAShownWindow) {
    Window window;
    window.SetBounds(50, 60, 120, 80);
    window.show();
    CarbonDeclares::SetWindowCollapseWidget(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.MinimizeButton);
    // Changing the button must not lose the window.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Width(), 120);
    CarbonDeclares::SetWindowCollapseWidget(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window.MinimizeButton);
    EXPECT_TRUE(window.isVisible());
}

TEST(SelectedBkgColor, IsTheOpaqueSelectionColourOfTheTheme) {
    QColor expected = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    expected.setAlpha(255);
    EXPECT_EQ(CarbonDeclares::SelectedBkgColor(), expected);
}

TEST(SystemVersion, TestsCompareThePackedVersion) {
    struct Case {
        quint32 version;
        bool tiger;
        bool leopard;
    } cases[] = {
        {0, false, false}, // the query failed
        {0x1039, false, false}, {0x1040, true, false}, {0x1049, true, false},
        {0x1050, true, true},   {0x1099, true, true},
    };
    qvtest::Context context;
    for (const Case& c : cases) {
        context.Change([&](AppContext& own) { own.systemVersion = c.version; });
        EXPECT_EQ(CarbonDeclares::IsTiger(), c.tiger) << std::hex << c.version;
        EXPECT_EQ(CarbonDeclares::IsLeopard(), c.leopard) << std::hex << c.version;
    }
    context.Reset();
    // This system answers as a current one.
    EXPECT_TRUE(CarbonDeclares::IsTiger());
    EXPECT_TRUE(CarbonDeclares::IsLeopard());
}
