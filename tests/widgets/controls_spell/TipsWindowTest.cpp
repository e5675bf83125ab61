// Tip balloons (shape, pointer, icon and text placement, when the picture is
// redrawn) and the window group that moves and closes them.

#include "widgets/controls/TipsWindow.h"
#include "Context.h"
#include "TestSupport.h"
#include "widgets/controls/TipsManager.h"
#include "widgets/controls/WindowGroup.h"
#include "widgets/platform/WindowSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The window rendered the way it paints itself, with its transparency.
QImage Render(QWidget* w) {
    // The image starts fully transparent, so any pixel the window does not paint keeps alpha 0 and
    // can be told from the balloon.
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Tests create their windows with new and leave them open; TearDown closes each one. The shared
// group is static, so it is dropped as well, and the loop is turned once so that pending work does
// not reach the next test.
struct Balloons : ::testing::Test {
    void TearDown() override {
        for (Window* w : Window::AllWindows()) {
            w->CloseWindowNow();
        }
        TipsManager::TipsGroup.reset();
        qvtest::Pump(1);
    }
};

TEST_F(Balloons, BodyAndPointerFollowTheDirection) {
    auto* tip = new WNDTips();
    ASSERT_EQ(tip->Width(), 283);
    ASSERT_EQ(tip->Height(), 82);
    EXPECT_EQ(tip->ArrowDirection, TipsWindow::ArrowDown); // fresh balloons point down
    EXPECT_TRUE(tip->isVisible());
    EXPECT_TRUE(tip->HideTitleBar());

    // The pointer takes 20 pixels off one side: 82 - 20 leaves a body 62 high for directions 0 and
    // 1, and 283 - 20 leaves one 263 wide for 2 and 3. Only 0 and 1 have pointer corners; 7 uses
    // the full area.
    struct Case {
        int direction;
        QRect body;
        QVector<QPoint> arrow;
        // The pointer is 20 wide at its base and 20 long. For direction 0, 8 pixels below the tip
        // it reaches about 4 pixels either side of x = 131, so (131, 8) is inside and (121, 8) is
        // outside.
        QPoint inArrow, besideArrow; // a pixel inside the pointer, one beside it
    } cases[] = {
        {0, QRect(0, 20, 283, 62), {{121, 20}, {141, 20}, {131, 0}}, {131, 8}, {121, 8}},
        {1, QRect(0, 0, 283, 62), {{121, 62}, {141, 62}, {131, 82}}, {131, 73}, {121, 73}},
        {2, QRect(20, 0, 263, 82), {}, {}, {}},
        {3, QRect(0, 0, 263, 82), {}, {}, {}},
        {7, QRect(0, 0, 283, 82), {}, {}, {}},
    };
    for (const Case& c : cases) {
        tip->ArrowDirection = c.direction;
        tip->SetIcon(nullptr); // drops the picture and draws anew
        EXPECT_EQ(tip->BodyRect(), c.body) << c.direction;
        EXPECT_EQ(tip->ArrowPoints(), c.arrow) << c.direction;
        // The kept picture and the window's own painting go through the same checks, so the two
        // cannot drift apart unnoticed.
        for (const QImage& image : {tip->BalloonImage().convertToFormat(QImage::Format_ARGB32), Render(tip)}) {
            ASSERT_EQ(image.size(), QSize(283, 82));
            // The body: grey 71 at alpha 240; its rounded corners stay clear.
            const QPoint inside = c.body.center();
            const QColor body = image.pixelColor(inside);
            EXPECT_EQ(body.alpha(), 240) << c.direction;
            // One step of tolerance covers rounding in premultiplied storage: 71 * 240 / 255 is
            // 66.8, which is stored as 67.
            EXPECT_NEAR(body.red(), 71, 1) << c.direction;
            // The corner pixel must be clear while the pixel ten further in on both axes is solid,
            // which together show a rounded corner.
            EXPECT_EQ(image.pixelColor(c.body.topLeft()).alpha(), 0) << c.direction;
            EXPECT_EQ(image.pixelColor(c.body.topLeft() + QPoint(10, 10)).alpha(), 240) << c.direction;
            if (!c.arrow.isEmpty()) {
                EXPECT_EQ(image.pixelColor(c.inArrow).alpha(), 240) << c.direction;
                EXPECT_EQ(image.pixelColor(c.besideArrow).alpha(), 0) << c.direction;
            } else {
                // Nothing outside the body.
                for (int y = 0; y < 82; ++y) {
                    for (int x = 0; x < 283; ++x) {
                        if (!c.body.contains(x, y)) {
                            ASSERT_EQ(image.pixelColor(x, y).alpha(), 0) << c.direction << " " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(Balloons, IconAndTextPlacement) {
    auto* tip = new WNDTips();
    tip->ArrowDirection = TipsWindow::ArrowUp;
    // The message is set before the icon because SetMsg alone does not redraw the picture; SetIcon
    // then draws both.
    tip->SetMsg(QStringLiteral("Add your website here"));
    PicturePtr icon = Picture::Create(32, 32);
    icon->Graphics()->SetForeColor(QColor(255, 0, 0));
    icon->Graphics()->FillRect(0, 0, 32, 32);
    tip->SetIcon(icon);
    QImage image = tip->BalloonImage().convertToFormat(QImage::Format_ARGB32);
    // The icon's top left at (14, 30).
    EXPECT_GT(image.pixelColor(14, 30).red(), 200);
    // Low green tells the icon's red from white, and the neighbours one pixel to the left and
    // above must be darker, which fixes the icon's corner exactly.
    EXPECT_LT(image.pixelColor(14, 30).green(), 40);
    EXPECT_LT(image.pixelColor(13, 30).red(), 100);
    EXPECT_LT(image.pixelColor(14, 29).red(), 100);
    // White text starts at x = 56 (20 + 32 + 4) above the baseline y = 40;
    // nothing white left of it, and no text below the shadow's line.
    auto whiteIn = [&image](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 200 && c.blue() > 200) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(whiteIn(56, 120, 28, 40));
    // The icon covers x from 14 to 45, so this strip is the gap between it and the text.
    EXPECT_FALSE(whiteIn(47, 55, 20, 80));
    EXPECT_FALSE(whiteIn(56, 282, 44, 81));
}

TEST_F(Balloons, MessageShowsOnlyAfterTheNextRedrawAndThePictureIsKeptAtTheSameSize) {
    auto* tip = new WNDTips();
    // Forces a first drawing without a message, which gives a picture to compare with and a
    // starting value for the rebuild count.
    tip->SetIcon(nullptr);
    const QImage empty = tip->BalloonImage();
    const int builds = tip->RebuildCount();
    tip->SetMsg(QStringLiteral("Hello there"));
    EXPECT_EQ(tip->BalloonImage(), empty);
    // ShowAt redraws because the message changed; this is the single rebuild counted below.
    tip->ShowAt(100, 120);
    EXPECT_NE(tip->BalloonImage(), empty);
    EXPECT_EQ(tip->Left(), 100);
    EXPECT_EQ(tip->Top(), 120);
    EXPECT_EQ(tip->RebuildCount(), builds + 1);
    // Same size: only the image is made again.
    tip->DoRefresh();
    tip->ShowAt(110, 120);
    EXPECT_EQ(tip->RebuildCount(), builds + 1);
    // Another size: drawn anew at that size.
    tip->SetSize(300, 100);
    tip->DoRefresh();
    EXPECT_EQ(tip->RebuildCount(), builds + 2);
    EXPECT_EQ(tip->BalloonImage().size(), QSize(300, 100));
}

TEST_F(Balloons, ControlsOnABalloonGetItsLookAndItCanPointAtAControl) {
    auto* tip = new TipsWindow();
    auto* label = new QLabel(QStringLiteral("Name"));
    auto* field = new QLineEdit();
    QFont bold = label->font();
    bold.setBold(true);
    // The label starts out bold so that the check after ShowWindow proves the balloon replaced its
    // font weight.
    label->setFont(bold);
    tip->Place(label, 10, 10, 80, 20);
    tip->Place(field, 10, 40, 120, 22);
    tip->SetSize(283, 82);
    tip->ShowWindow();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(label->font().bold());
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(239, 239, 239));
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(43, 43, 43));

    // Pointing up from below a control: the tip (131 px in) under its centre.
    auto* owner = new Window();
    owner->SetBounds(200, 200, 400, 300);
    auto* button = new QWidget();
    owner->Place(button, 100, 50, 40, 20);
    owner->ShowWindow();
    tip->ArrowDirection = TipsWindow::ArrowUp;
    tip->ShowAt(button);
    const QPoint buttonAt = button->mapToGlobal(QPoint(0, 0));
    // The button is 40 by 20, so its centre is 20 pixels in and its lower edge 20 pixels down. The
    // pointer tip must meet the first, and the balloon's top edge the second.
    EXPECT_EQ(tip->Left() + 131, buttonAt.x() + 20);
    EXPECT_EQ(tip->Top(), buttonAt.y() + 20);
    tip->ArrowDirection = TipsWindow::ArrowDown;
    tip->ShowAt(button);
    // Pointing down, the balloon sits above the control, with its lower edge on the control's top
    // edge.
    EXPECT_EQ(tip->Top() + tip->Height(), buttonAt.y());
}

TEST_F(Balloons, SharedBalloonIsMadeOnce) {
    WNDTips* a = WNDTips::Get();
    EXPECT_EQ(WNDTips::Get(), a);
    EXPECT_TRUE(a->isVisible());
}

TEST_F(Balloons, GroupMovesItsBalloonsByTheirFlags) {
    auto* main = new Window();
    main->SetBounds(100, 100, 600, 400);
    main->ShowWindow();
    auto* b1 = new WNDTips();
    auto* b2 = new WNDTips();
    auto* b3 = new WNDTips();
    // AdjustTop lets a balloon follow only the vertical part of a move and AdjustLeft only the
    // horizontal part. Moving by (30, -10) therefore takes b2 from 200 to 190 in height and b3
    // from 300 to 330 across.
    b2->AdjustTop = true;
    b3->AdjustLeft = true;
    b1->ShowAt(10, 10);
    b2->ShowAt(20, 200);
    b3->ShowAt(300, 30);
    WindowGroup group;
    // The casts give the list one element type, which the loop over a braced list needs.
    for (Window* w : {static_cast<Window*>(b1), static_cast<Window*>(b2), static_cast<Window*>(b3), main}) {
        group.Add(w);
    }
    group.MoveAllExcept(main, b1, 30, -10);
    EXPECT_EQ(QPoint(b1->Left(), b1->Top()), QPoint(10, 10));
    EXPECT_EQ(QPoint(b2->Left(), b2->Top()), QPoint(20, 190));
    EXPECT_EQ(QPoint(b3->Left(), b3->Top()), QPoint(330, 30));
    EXPECT_EQ(QPoint(main->Left(), main->Top()), QPoint(100, 100));

    group.CloseAllWindowsExcept(main);
    EXPECT_TRUE(b1->IsClosing() && b2->IsClosing() && b3->IsClosing());
    EXPECT_FALSE(main->IsClosing());
    // Closing does not shorten the member list at once; all four windows are still in it here.
    EXPECT_EQ(group.MyWindows.size(), 4);
}

TEST_F(Balloons, MembersFollowTheOwnerWhenTheGroupMovesTogether) {
    auto* main = new Window();
    main->SetBounds(100, 100, 400, 300);
    main->ShowWindow();
    auto* tip = new WNDTips();
    tip->ShowAt(150, 80);
    WindowGroup group;
    group.SetHideOnCollapse(true);
    group.SetLayerTogether(true);
    group.Add(tip);
    group.Add(main);
    main->SetPosition(130, 100); // not together yet
    qvtest::Pump(10);
    EXPECT_EQ(tip->Left(), 150);
    group.SetMoveTogether(true);
    // The owner moves from (130, 100) to (160, 120), so the balloon goes by (30, 20) from (150,
    // 80) to (180, 100). The earlier move from 100 to 130 is not made up for, otherwise it would
    // end at 210.
    main->SetPosition(160, 120);
    EXPECT_TRUE(qvtest::WaitUntil([&] { return tip->Left() == 180; }));
    EXPECT_EQ(tip->Top(), 100);
    // A balloon moving never drags the owner.
    tip->ShowAt(0, 0);
    qvtest::Pump(10);
    EXPECT_EQ(main->Left(), 160);
    // Collapsing the owner hides the balloon; restoring shows it again.
    main->showMinimized();
    EXPECT_TRUE(qvtest::WaitUntil([&] { return !tip->isVisible(); }));
    main->showNormal();
    EXPECT_TRUE(qvtest::WaitUntil([&] { return tip->isVisible(); }));
}

TEST_F(Balloons, GroupAttributesAndReferences) {
    WindowGroup group;
    ASSERT_NE(group.GroupRef(), 0);
    EXPECT_FALSE(group.MoveTogether());
    group.SetMoveTogether(true);
    EXPECT_TRUE(group.MoveTogether());
    group.SetHideOnCollapse(true);
    // Attributes are independent: switching this one off leaves HideOnCollapse on.
    group.SetMoveTogether(false);
    EXPECT_FALSE(group.MoveTogether());
    EXPECT_TRUE(group.HideOnCollapse());
    EXPECT_EQ(group.Parent(), nullptr);
    {
        // A second holder sees and changes the same group.
        WindowGroup holder(group.GroupRef());
        EXPECT_EQ(holder.GroupRef(), group.GroupRef());
        EXPECT_TRUE(holder.HideOnCollapse());
        holder.SetMoveTogether(true);
    }
    EXPECT_TRUE(group.MoveTogether());

    // Without a group everything is inert.
    for (int ref : {0, 987654}) {
        WindowGroup none(ref);
        EXPECT_EQ(none.GroupRef(), 0);
        none.SetMoveTogether(true);
        EXPECT_FALSE(none.MoveTogether());
        EXPECT_FALSE(none.HideOnCollapse());
        auto* w = new Window();
        none.Add(w);
        EXPECT_TRUE(none.MyWindows.isEmpty());
        w->CloseWindowNow();
    }
    // A null window is not recorded, even in a real group.
    group.Add(nullptr);
    EXPECT_TRUE(group.MyWindows.isEmpty());
}

TEST_F(Balloons, FadeClosesEveryBalloonOnlyAfterTheWait) {
    const qvtest::Context animated([](AppContext& c) { c.animations = true; });
    auto* main = new Window();
    main->ShowWindow();
    auto* inGroup = new WNDTips();
    auto* outside = new WNDTips();
    TipsManager::TipsGroup = std::make_shared<WindowGroup>();
    // One balloon is in the group and one is not, yet both must close, while the ordinary window
    // stays open although it is a member.
    TipsManager::TipsGroup->Add(inGroup);
    TipsManager::TipsGroup->Add(main);
    // Started before the call, so the elapsed time includes the whole wait.
    QElapsedTimer clock;
    clock.start();
    // The call returns at once; nothing is closed yet.
    EXPECT_TRUE(qvtest::ReturnsWithoutTurningTheLoop([] { TipsManager::CloseAllTipsWithFade(); }));
    EXPECT_FALSE(inGroup->IsClosing());
    EXPECT_FALSE(outside->IsClosing());
    // A QPointer turns null when its object is deleted, so the wait below ends only once both
    // balloons are gone and does not touch freed memory.
    QPointer<WNDTips> a(inGroup), b(outside);
    EXPECT_TRUE(qvtest::WaitUntil([&] { return !a && !b; }));
    EXPECT_GE(clock.elapsed(), TipsManager::kCloseAfterMs);
    EXPECT_EQ(TipsManager::TipsGroup, nullptr);
    EXPECT_FALSE(main->IsClosing());
    // With no group at all it still ends without one.
    TipsManager::CloseAllTipsWithFade();
    qvtest::Pump(TipsManager::kCloseAfterMs + 50);
    EXPECT_EQ(TipsManager::TipsGroup, nullptr);
}

} // namespace
