// The base window's edge locks: controls follow the content's size from where
// they were placed, from where their owner moved them, and with locks changed
// while a resize is under way.

#include "TestSupport.h"
#include "WindowLockNames.h"

#include "widgets/base/Window.h"

#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace lock_names;

// A shown window whose resize events arrive at once; Resizing runs the test's hook.
class LockWindow : public Window {
public:
    std::function<void()> onResizing;
    QList<QSize> resized;

protected:
    void Resizing() override {
        if (onResizing) {
            onResizing();
        }
    }
    void Resized() override { resized << QSize(Width(), Height()); }
};

struct WindowLocks : ::testing::Test {
    LockWindow window;
    void SetUp() override {
        window.SetSize(300, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, qvtest::kHangMs));
    }
    QWidget* Add(int left, int top, int width, int height, int locks) {
        auto* c = new QWidget();
        window.Place(c, left, top, width, height, locks);
        return c;
    }
    void Size(int width, int height) {
        window.SetSize(width, height);
        qvtest::Pump(1);
        ASSERT_EQ(QSize(window.Width(), window.Height()), QSize(width, height));
    }
};

// Every lock combination, through sizes there and back: an odd change of size
// moves an unlocked control by half of it, rounded the same way each time, so
// back at the first size everything is where it was placed.
TEST_F(WindowLocks, EachLockCombinationFollowsTheSizeFromItsPlacement) {
    struct Case {
        int locks;
        QRect at341x251, at357x193;
    };
    const QRect placed(50, 40, 100, 60);
    const Case cases[] = {
        {L | T, {50, 40, 100, 60}, {50, 40, 100, 60}},  {L | T | R | B, {50, 40, 141, 111}, {50, 40, 157, 53}},
        {R | B, {91, 91, 100, 60}, {107, 33, 100, 60}}, {L | R, {50, 65, 141, 60}, {50, 37, 157, 60}},
        {T | B, {70, 40, 100, 111}, {78, 40, 100, 53}}, {0, {70, 65, 100, 60}, {78, 37, 100, 60}},
    };
    QList<QWidget*> controls;
    for (const Case& c : cases) {
        controls << Add(placed.x(), placed.y(), placed.width(), placed.height(), c.locks);
    }
    Size(341, 251);
    for (int i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->geometry(), cases[i].at341x251) << "locks " << cases[i].locks;
    }
    Size(300, 200);
    for (int i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->geometry(), placed) << "locks " << cases[i].locks;
    }
    for (int step = 0; step < 7; ++step) {
        Size(301 + step * 9, 199 - step);
    }
    Size(357, 193);
    for (int i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->geometry(), cases[i].at357x193) << "locks " << cases[i].locks;
    }
}

// A control its owner moves or resizes keeps that place, whether the owner
// tells the window (SetLocks) or not; the locks go on from the new place.
TEST_F(WindowLocks, ControlsMovedByTheirOwnerKeepTheNewPlace) {
    QWidget* told = Add(10, 10, 100, 50, L | T | R);
    QWidget* untold = Add(10, 100, 100, 50, L | T | R | B);
    QWidget* mover = Add(200, 10, 40, 20, R | B);
    QWidget* still = Add(150, 150, 20, 20, 0);

    told->setGeometry(30, 10, 80, 50);
    window.SetLocks(told, window.Locks(told));
    untold->setGeometry(10, 120, 100, 30);
    mover->resize(60, 20);
    Size(350, 240);
    EXPECT_EQ(told->geometry(), QRect(30, 10, 130, 50));
    EXPECT_EQ(untold->geometry(), QRect(10, 120, 150, 70));
    EXPECT_EQ(mover->geometry(), QRect(250, 50, 60, 20));
    EXPECT_EQ(still->geometry(), QRect(175, 170, 20, 20));

    // Moved again at the new size, then the window goes back.
    untold->move(0, 120);
    Size(300, 200);
    EXPECT_EQ(told->geometry(), QRect(30, 10, 80, 50));
    EXPECT_EQ(untold->geometry(), QRect(0, 120, 100, 30));
    EXPECT_EQ(mover->geometry(), QRect(200, 10, 60, 20));
    EXPECT_EQ(still->geometry(), QRect(150, 150, 20, 20));
}

// Locks set in Resizing take effect for that very resize, also on a control its
// owner has just moved; a control held by its own minimum size comes back to
// its placed size when the window grows again.
TEST_F(WindowLocks, LocksChangedInResizingApplyToThatResize) {
    QWidget* column = Add(0, 0, 120, 200, L | T | B);
    QWidget* pane = Add(120, 0, 180, 200, L | T | R | B);
    pane->setMinimumWidth(150);
    window.onResizing = [&] {
        // Narrower than 300: the column gives way and the pane moves along.
        const bool narrow = window.Width() < 300;
        window.SetLocks(column, narrow ? L | T | R | B : L | T | B);
        window.SetLocks(pane, narrow ? T | R | B : L | T | R | B);
    };
    Size(260, 200);
    EXPECT_EQ(column->geometry(), QRect(0, 0, 80, 200));
    EXPECT_EQ(pane->geometry(), QRect(80, 0, 180, 200));
    // Moved by its owner, then given other locks by Resizing: it goes on from the new place.
    column->resize(90, 200);
    Size(400, 220);
    EXPECT_EQ(column->geometry(), QRect(0, 0, 90, 220));
    EXPECT_EQ(pane->geometry(), QRect(80, 0, 320, 220));
    EXPECT_EQ(window.resized.last(), QSize(400, 220));

    window.onResizing = nullptr;
    window.SetLocks(pane, L | T | R | B);
    Size(210, 220);
    EXPECT_EQ(pane->geometry(), QRect(80, 0, 150, 220)) << "held at its minimum width";
    Size(400, 220);
    EXPECT_EQ(pane->geometry(), QRect(80, 0, 320, 220));
}

// A control known only through SetLocks is forgotten when it is destroyed: a
// later resize must not reach it.
TEST_F(WindowLocks, DestroyedControlsAreForgotten) {
    auto* loose = new QWidget(window.Content());
    loose->setGeometry(5, 5, 10, 10);
    window.SetLocks(loose, R | B);
    QWidget* placed = Add(20, 20, 10, 10, R | B);
    EXPECT_EQ(window.Locks(loose), R | B);
    delete loose;
    delete placed;
    EXPECT_EQ(window.Locks(loose), L | T);
    EXPECT_EQ(window.Locks(placed), L | T);
    Size(320, 230);
    QWidget* after = Add(1, 2, 3, 4, R);
    Size(330, 230);
    EXPECT_EQ(after->geometry(), QRect(11, 2, 3, 4));
}

} // namespace
