/*
 * Drives the Window menu through real windows: a test opens some, brings them to the front, has
 * the application update its menus, then reads back items, check marks and enabled states. The
 * menu catches up at UpdateMenus, so a change to a window has to be followed by that call before
 * the items are looked at. Zooming, gathering and choosing a screen are checked by the resulting
 * geometry, with made-up screens put in through the context where the outcome depends on them. The
 * last two tests exercise static geometry helpers that need no menu.
 */
#include "AppFixture.h"
#include "Context.h"
#include "TestSupport.h"

#include "app/App.h"
#include "widgets/shell/MenuAccessors.h"
#include "widgets/shell/MenuBar1.h"
#include "widgets/shell/WindowMenu.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

using qvtest::AppFixture;

namespace {

class TestWindow : public WindowMenuWindow {
public:
    explicit TestWindow(const QString& title, int frame = FrameDocument) {
        Frame = frame;
        SetTitle(title);
        SetSize(300, 200);
    }
};

class WindowMenuFixture : public AppFixture {
protected:
    // Gives the window items in menu order, which the tests index into. The cast drops entries of
    // other classes, and the second condition drops a window item that has no window, such as the
    // placeholder.
    QList<WindowMenuItem*> Items() {
        QList<WindowMenuItem*> out;
        MenuItem* menu = WindowMenu();
        for (int i = 0; i < menu->Count(); ++i) {
            if (auto* w = qobject_cast<WindowMenuItem*>(menu->Item(i)); w && w->GetWindow()) {
                out << w;
            }
        }
        return out;
    }
    // Brings a window to the front of the program's list, as activation does.
    void Front(Window* w) {
        w->ShowWindow();
        // The activation is sent by hand, so the order of the windows doesn't hang on whether the
        // platform activates a shown window. sendEvent delivers before it returns, so the next
        // Front call comes strictly later.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activate);
    }
};

TEST_F(WindowMenuFixture, OrdinaryWindowsGetAnItemAndTheFrontOneIsChecked) {
    auto* a = new TestWindow(QStringLiteral("Alpha"));
    auto* b = new TestWindow(QStringLiteral("Beta"));
    auto* floating = new TestWindow(QStringLiteral("Palette"), Window::FrameFloating);
    auto* sheet = new TestWindow(QStringLiteral("Sheet"), Window::FrameSheet);
    Front(a);
    Front(b);
    Front(floating);
    Front(sheet);
    app->UpdateMenus();
    QList<WindowMenuItem*> items = Items();
    ASSERT_EQ(items.size(), 2); // the floating window and the sheet keep out
    EXPECT_EQ(items[0]->Text(), QStringLiteral("Alpha"));
    EXPECT_EQ(items[1]->Text(), QStringLiteral("Beta"));
    // The sheet and palette in front are passed over: Beta is the front ordinary window.
    EXPECT_FALSE(items[0]->Checked());
    EXPECT_TRUE(items[1]->Checked());
    // The placeholder without a window is gone after the first enabling.
    EXPECT_EQ(WindowMenu()->Child(QStringLiteral("UntitledItem")), nullptr);

    // A title change shows at the next enabling; a closed window's item goes.
    a->SetTitle(QStringLiteral("Alpha 2"));
    b->CloseWindowNow();
    // The closed window's item is looked for after a second update, with the event loop run in
    // between; the renamed window must then be the one item left, and the checked one.
    app->UpdateMenus();
    qvtest::Pump(1);
    app->UpdateMenus();
    items = Items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->Text(), QStringLiteral("Alpha 2"));
    EXPECT_TRUE(items[0]->Checked());
}

TEST_F(WindowMenuFixture, IgnoredWindowsStayOut) {
    auto* w = new TestWindow(QStringLiteral("Hidden from the menu"));
    // Set before the window comes to the front and before the first update, so no item is ever
    // made for it.
    w->IgnoreFromWindowMenu = true;
    Front(w);
    app->UpdateMenus();
    EXPECT_TRUE(Items().isEmpty());
}

TEST_F(WindowMenuFixture, NextWindowFollowsTheMenuOrderAndWraps) {
    auto* a = new TestWindow(QStringLiteral("A"));
    auto* b = new TestWindow(QStringLiteral("B"));
    auto* c = new TestWindow(QStringLiteral("C"));
    Front(a);
    Front(b);
    Front(c);
    app->UpdateMenus(); // C is checked, and it is the last item
    // The step starts from the checked item, so the menu has to be up to date before each call.
    // From C, the third of three, it wraps to A; after A is fronted and the menu updated, the next
    // step goes to B.
    WindowMenuManager::NextWindow();
    Front(a); // what showing a window does under a window manager
    app->UpdateMenus();
    EXPECT_EQ(Window::FrontWindow(), a);
    EXPECT_TRUE(Items()[0]->Checked());
    WindowMenuManager::NextWindow();
    Front(b);
    app->UpdateMenus();
    EXPECT_TRUE(Items()[1]->Checked());
}

// Each window's item, chosen as the menu chooses it, brings that window back
// (here from the Dock, minimised) and no other: every item shares one name,
// and each once brought the first window listed instead.
TEST_F(WindowMenuFixture, EachWindowsItemBringsThatWindow) {
    QList<Window*> windows = {new TestWindow(QStringLiteral("A")), new TestWindow(QStringLiteral("B")),
                              new TestWindow(QStringLiteral("C"))};
    for (Window* w : windows) {
        Front(w);
    }
    app->UpdateMenus();
    const QList<WindowMenuItem*> items = Items();
    ASSERT_EQ(items.size(), 3);
    // Starting with the second item means that bringing back the first window listed would fail in
    // the first round.
    for (const int chosen : {1, 0, 2}) {
        // All are minimised again in each round, or the window chosen in the round before would
        // still count as brought back. Choosing item 1 must leave just B in the list.
        for (Window* w : windows) {
            w->showMinimized();
        }
        Window* w = items[chosen]->GetWindow();
        // Triggering the action takes the path of a user's choice, which is where items sharing a
        // name could be mixed up.
        items[chosen]->Action()->trigger();
        QStringList back;
        for (Window* each : windows) {
            if (!each->isMinimized()) {
                back << each->windowTitle();
            }
        }
        EXPECT_EQ(back, QStringList{w->windowTitle()}) << "chose " << w->windowTitle().toStdString();
    }
}

TEST_F(WindowMenuFixture, ZoomTwiceRestoresTheFrameEvenAfterAMove) {
    auto* w = new TestWindow(QStringLiteral("Z"));
    w->SetBounds(40, 60, 300, 200);
    Front(w);
    // Read back from the window instead of repeating 40, 60, 300, 200, so the comparison holds if
    // the platform placed it elsewhere.
    const QRect before(w->Left(), w->Top(), w->Width(), w->Height());
    WindowMenuManager::Zoom(w);
    EXPECT_TRUE(w->IsZoomed);
    EXPECT_EQ(w->OldWidth, 300);
    // The second Zoom must return to the frame saved by the first, not to this position: the top
    // left goes back to where it was before zooming, not to 10, 10.
    w->SetPosition(10, 10);
    WindowMenuManager::Zoom(w);
    EXPECT_FALSE(w->IsZoomed);
    EXPECT_EQ(QRect(w->Left(), w->Top(), w->Width(), w->Height()), before);
}

TEST_F(WindowMenuFixture, MinimizeItemFollowsTheFrontWindowsButton) {
    auto* w = new TestWindow(QStringLiteral("M"));
    w->MinimizeButton = false;
    w->ZoomIcon = true;
    Front(w);
    app->UpdateMenus();
    EXPECT_FALSE(WindowMinimize()->Enabled());
    EXPECT_TRUE(WindowZoom()->Enabled());
    // The button can change while the window is open; the item follows at the next update, not at
    // the assignment.
    w->MinimizeButton = true;
    app->UpdateMenus();
    EXPECT_TRUE(WindowMinimize()->Enabled());
}

TEST_F(WindowMenuFixture, FindBestScreenMeasuresHorizontalOverlapOnTheScreenOfTheTopEdge) {
    using WindowMenuManager::ScreenInfo;
    QList<ScreenInfo> screens;
    // The provider reads the local list by reference, so assigning to it in the loop changes the
    // screens for the next case. The list is declared first and so outlives the context that
    // refers to it.
    const qvtest::Context given([&](AppContext& c) { c.screens = [&] { return screens; }; });
    auto* w = new TestWindow(QStringLiteral("S"));
    Front(w);
    // Overlap is counted in width. A window from 900 to 1200 has 100 on the left screen and 200 on
    // the right, so the answer is 1; from 900 to 1100 it has 100 on each, and the tie also gives
    // 1. With its top edge at -500 no screen matches, and the answer falls back to 0 although the
    // window lies over the right one's columns.
    struct Case {
        QList<ScreenInfo> screens;
        QRect window;
        int expected;
    } cases[] = {
        // One screen: 0 without measuring.
        {{{QRect(0, 0, 1000, 800), QRect(0, 0, 1000, 800)}}, QRect(5000, 5000, 100, 100), 0},
        // Mostly on the right screen.
        {{{QRect(0, 0, 1000, 800), {}}, {QRect(1000, 0, 1000, 800), {}}}, QRect(900, 100, 300, 100), 1},
        // Equal overlap: the higher index wins.
        {{{QRect(0, 0, 1000, 800), {}}, {QRect(1000, 0, 1000, 800), {}}}, QRect(900, 100, 200, 100), 1},
        // Top edge above every screen.
        {{{QRect(0, 0, 1000, 800), {}}, {QRect(1000, 0, 1000, 800), {}}}, QRect(1200, -500, 200, 100), 0},
    };
    for (const Case& c : cases) {
        screens = c.screens;
        w->SetBounds(c.window.left(), c.window.top(), c.window.width(), c.window.height());
        // The offscreen platform may not honour the position exactly: measure what it has.
        if (w->Left() != c.window.left() || w->Top() != c.window.top()) {
            // Skipping returns from the whole test, so the cases after this one aren't measured
            // either.
            GTEST_SKIP() << "the platform moved the window";
        }
        EXPECT_EQ(WindowMenuManager::FindBestScreen(w), c.expected);
    }
}

TEST_F(WindowMenuFixture, GatherWindowsCentresInTheAvailableArea) {
    using WindowMenuManager::ScreenInfo;
    const qvtest::Context given([](AppContext& c) {
        // The available area starts 30 down and is 700 high, unlike the full screen, so centring
        // in the wrong rectangle would show. The 400 by 300 window lands at (1000 - 400) / 2 = 300
        // across and 30 + (700 - 300) / 2 = 230 down.
        c.screens = [] { return QList<ScreenInfo>{{QRect(0, 0, 1000, 800), QRect(0, 30, 1000, 700)}}; };
    });
    auto* small = new TestWindow(QStringLiteral("small"));
    small->SetSize(400, 300);
    auto* tall = new TestWindow(QStringLiteral("tall"));
    tall->SetSize(200, 900);
    auto* wide = new TestWindow(QStringLiteral("wide"));
    wide->SetSize(1200, 100);
    auto* withBar = new TestWindow(QStringLiteral("toolbar"));
    // One pixel short of the area's height, so without a toolbar the offset would be 0. The
    // toolbar adds 122 to the room being halved, and 123 / 2 truncates to 61.
    withBar->SetSize(400, 699);
    new QToolBar(withBar->Content());
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (Window* w : {static_cast<Window*>(small), static_cast<Window*>(tall), static_cast<Window*>(wide),
                      static_cast<Window*>(withBar)}) {
        Front(w);
    }
    WindowMenuManager::GatherWindows();
    EXPECT_EQ(small->Left(), 300);
    EXPECT_EQ(small->Top(), 30 + 200);
    EXPECT_EQ(tall->Top(), 30);         // taller than the area: at its top
    EXPECT_EQ(wide->Left(), 0);         // wider than the area: at its left
    EXPECT_EQ(withBar->Top(), 30 + 61); // (700 - 699 + 122) / 2
}

TEST_F(WindowMenuFixture, BringAllToFrontShowsHiddenWindows) {
    auto* a = new TestWindow(QStringLiteral("A"));
    Front(a);
    a->hide();
    WindowMenuManager::BringAllToFront();
    EXPECT_TRUE(a->isVisible());
}

// The frame grows by 60 across and 40 down. Anchors 0 to 3 hold a corner: 3 keeps the bottom
// right, so the origin moves to 100 - 60 = 40 and 100 - 40 = 60. Anchors 4 to 7 hold the middle of
// an edge: 4 keeps the top, so the left moves by half, to 70. An unlisted anchor such as 9 acts
// like 0.
TEST(SmoothResize, TheAnchoredCornerOrEdgeStaysPut) {
    const QRect f(100, 100, 200, 100);
    struct Case {
        int anchor;
        QRect expected;
    } cases[] = {
        {0, QRect(100, 100, 260, 140)}, {1, QRect(40, 100, 260, 140)}, {2, QRect(100, 60, 260, 140)},
        {3, QRect(40, 60, 260, 140)},   {4, QRect(70, 100, 260, 140)}, {5, QRect(100, 80, 260, 140)},
        {6, QRect(70, 60, 260, 140)},   {7, QRect(40, 80, 260, 140)},  {9, QRect(100, 100, 260, 140)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowMenuWindow::SmoothResizeTarget(f, 260, 140, c.anchor), c.expected) << "anchor " << c.anchor;
    }
    // Odd changes along an edge: half, truncated.
    EXPECT_EQ(WindowMenuWindow::SmoothResizeTarget(f, 201, 100, 4), QRect(100, 100, 201, 100));
    // The width grows by 3, and 3 / 2 truncates to 1, so the left goes from 100 to 99; a growth of
    // 1 moves nothing.
    EXPECT_EQ(WindowMenuWindow::SmoothResizeTarget(f, 203, 100, 4), QRect(99, 100, 203, 100));
}

// The adjustment depends on the class of the control and, for buttons and fields, on its height: a
// button 17 high grows to 20 in place, while one 20 high moves up 2 and grows to 23. Fields of 19
// and 22 both end at 20, the taller one moving down 1.
TEST(ProcessControl, NudgesByClass) {
    QWidget root;
    auto* button17 = new QPushButton(&root);
    button17->setGeometry(10, 50, 80, 17);
    auto* button20 = new QPushButton(&root);
    button20->setGeometry(10, 50, 80, 20);
    auto* field19 = new QLineEdit(&root);
    field19->setGeometry(10, 50, 80, 19);
    auto* field22 = new QLineEdit(&root);
    field22->setGeometry(10, 50, 80, 22);
    auto* popup = new QComboBox(&root);
    popup->setGeometry(10, 50, 80, 20);
    popup->setProperty("TextFont", QStringLiteral("smallsystem"));
    auto* outer = new QGroupBox(&root);
    outer->setGeometry(0, 100, 300, 100);
    // Nested on purpose: the group box inside another ends at 50 - 7 + 5 = 48, measured from its
    // parent, and grows by 3. The outer one is never passed to ProcessControl.
    auto* inner = new QGroupBox(outer);
    inner->setGeometry(5, 50, 100, 40);
    for (QWidget* w : {static_cast<QWidget*>(button17), static_cast<QWidget*>(button20), static_cast<QWidget*>(field19),
                       static_cast<QWidget*>(field22), static_cast<QWidget*>(popup), static_cast<QWidget*>(inner)}) {
        WindowMenuWindow::ProcessControl(w);
    }
    EXPECT_EQ(button17->geometry(), QRect(10, 50, 80, 20));
    EXPECT_EQ(button20->geometry(), QRect(10, 48, 80, 23));
    EXPECT_EQ(field19->geometry(), QRect(10, 50, 80, 20));
    EXPECT_EQ(field22->geometry(), QRect(10, 51, 80, 20));
    EXPECT_EQ(popup->y(), 48);
    EXPECT_EQ(popup->font().pixelSize(), 11);
    EXPECT_EQ(inner->y(), 50 - 7 + 5);
    EXPECT_EQ(inner->height(), 43);
}

} // namespace
