// The action bar: layout of both button rows with and without the grip, the
// click rule, toggles, the grip drag with its limits and the registered
// controls, identifiers and the standard button pictures.

#include "widgets/controls/ActionBar.h"
#include "BarsFixture.h"
#include "TestSupport.h"
#include "runtime/BundlePictures.h"
#include "runtime/RuntimeException.h"

#include <QStringList>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Drives an action bar by calling its mouse methods directly and compares the logged events,
// geometry and rendered pixels. The fixture fills the bar from its open handler and then renders
// it once, because button positions are not known before a drawing. Buttons are plain colour
// blocks, green when up and blue when down, and the grip is magenta, so one pixel tells which part
// was drawn and in what state. The last two tests work without the fixture, on a bar lacking a
// grip picture and on single buttons.
PicturePtr Solid(int w, int h, quint32 colour) {
    PicturePtr p = Picture::Create(w, h);
    p->Graphics()->SetForeColor(colour);
    p->Graphics()->FillRect(0, 0, w, h);
    return p;
}

// Align 0 puts the button in the left row and 1 in the right row. The pictures are 23 pixels high,
// the height of the fixture's bar.
ActionButtonPtr MakeButton(const QString& id, int width, int align, quint32 normal = 0x00FF00,
                           quint32 down = 0x0000FF) {
    auto b = std::make_shared<ActionButton>();
    b->SetPicture(Solid(width, 23, normal), Solid(width, 23, down), nullptr);
    b->Identifier = id;
    b->Align = align;
    return b;
}

struct ActionBarFixture : ::testing::Test {
    QWidget window;
    ActionBar* bar = nullptr;
    QStringList log;
    ActionButtonPtr a, b, c;

    void SetUp() override {
        window.resize(600, 300);
        bar = new ActionBar(&window);
        bar->setGeometry(0, 277, 200, 23);
        bar->IncludeResizer = true;
        bar->Minimum = 150;
        bar->Maximum = 300;
        a = MakeButton("A", 30, 0);
        b = MakeButton("Add Web Site", 40, 0);
        c = MakeButton("C", 20, 1);
        // The handler must be set before RaiseOpen below, which runs it and so adds the buttons.
        bar->OnOpen = [this] {
            log << "Open";
            bar->AddButton(a);
            bar->AddButton(b);
            bar->AddButton(c);
            bar->SetResizerPic(Solid(16, 23, 0xFF00FF));
        };
        bar->OnButtonAction = [this](ActionButton* button) {
            // The value is logged at the time of the event, so a trailing 1 means the button was
            // still down when the action was raised.
            log << QStringLiteral("Action %1 %2").arg(button->Identifier).arg(button->VALUE());
        };
        bar->OnControlsResized = [this](int delta) { log << QStringLiteral("Resized %1").arg(delta); };
        bar->RaiseOpen();
        bars::Render(bar); // positions come from the drawing
        log.clear();
    }
};

// Neighbours in the left row share one pixel: a is 30 wide and b starts at 29. The right row ends
// where the 16 pixel grip begins, so c sits at 200 - 16 - 20 = 164.
TEST_F(ActionBarFixture, RowsGripAndBorder) {
    EXPECT_EQ(a->Left(), 0);
    EXPECT_EQ(b->Left(), 29);
    EXPECT_EQ(c->Left(), 164);
    const QImage img = bars::Render(bar);
    EXPECT_EQ(bars::Rgb(img, 5, 10), 0x00FF00u);
    EXPECT_EQ(bars::Rgb(img, 170, 10), 0x00FF00u);
    EXPECT_EQ(bars::Rgb(img, 190, 10), 0xFF00FFu) << "grip at 184";
    EXPECT_EQ(bars::Rgb(img, 184, 10), 0xFF00FFu);
    // The border covers the last column of the grip, which otherwise spans 184 to 199.
    EXPECT_EQ(bars::Rgb(img, 199, 10), 0xCACACAu) << "right border";
    EXPECT_EQ(bars::Rgb(img, 120, 5), bars::Rgb(ActionBarPic(), 120 % ActionBarPic()->Width(), 5)) << "tiled";

    // The earlier button wins the shared pixels.
    EXPECT_EQ(bar->InTab(29), a.get());
    // The hit test counts the right bound as inside: a is drawn on 0 to 29 but still answers for
    // 30, and b takes over at 31.
    EXPECT_EQ(bar->InTab(30), a.get());
    EXPECT_EQ(bar->InTab(31), b.get());
    EXPECT_EQ(bar->InTab(100), nullptr);

    // Without the grip the right row is flush with the edge; the border stays
    // unless switched off.
    bar->IncludeResizer = false;
    QImage plain = bars::Render(bar);
    EXPECT_EQ(c->Left(), 180);
    EXPECT_EQ(bars::Rgb(plain, 199, 10), 0xCACACAu);
    bar->DontDrawRightBorder = true;
    plain = bars::Render(bar);
    // With the border off, c covers 180 to 199 and its green reaches the last column.
    EXPECT_EQ(bars::Rgb(plain, 199, 10), 0x00FF00u);
}

// Either axis alone can cancel a click, and a move of 5 still passes where 6 does not. The press
// at x 40 moved to 46 is still over b, which spans 29 to 68, so the distance decides here and not
// the button under the pointer.
TEST_F(ActionBarFixture, ClickRuleSixPixelsInBothDirections) {
    struct Case {
        int dx, dy;
        bool action;
    } cases[] = {{0, 0, true}, {5, 0, true}, {-5, 5, true}, {6, 0, false}, {0, -6, false}, {-6, 6, false}};
    for (const Case& k : cases) {
        log.clear();
        ASSERT_TRUE(bar->MouseDown(40, 10));
        EXPECT_EQ(bar->ButtonPressed(), b.get());
        EXPECT_TRUE(b->VALUE()) << "down while held";
        // Rendering while the button is held shows the down picture before any action is raised.
        EXPECT_EQ(bars::Rgb(bars::Render(bar), 50, 10), 0x0000FFu);
        bar->MouseUp(40 + k.dx, 10 + k.dy);
        EXPECT_EQ(log, k.action ? QStringList({"Action Add Web Site 1"}) : QStringList()) << k.dx << "," << k.dy;
        EXPECT_FALSE(b->VALUE()) << "up after the click or the cancelled press";
        EXPECT_EQ(bar->ButtonPressed(), nullptr);
        EXPECT_EQ(bars::Rgb(bars::Render(bar), 50, 10), 0x00FF00u);
    }
}

TEST_F(ActionBarFixture, TogglesKeepTheirState) {
    a->Toggle = true;
    bar->MouseDown(10, 10);
    bar->MouseUp(10, 10);
    EXPECT_TRUE(a->VALUE());
    EXPECT_EQ(bars::Rgb(bars::Render(bar), 10, 10), 0x0000FFu);
    // A cancelled press leaves the toggle as it was.
    bar->MouseDown(10, 10);
    // Moving from 10 to 30 is 20 pixels, well past the click limit, so no action is logged and the
    // value stays on.
    bar->MouseUp(30, 10);
    EXPECT_TRUE(a->VALUE());
    bar->MouseDown(10, 10);
    bar->MouseUp(10, 10);
    EXPECT_FALSE(a->VALUE());
    EXPECT_EQ(log, QStringList({"Action A 1", "Action A 0"}));

    // A press beside the buttons and the grip is declined.
    EXPECT_FALSE(bar->MouseDown(100, 10));
    EXPECT_EQ(bar->ButtonPressed(), nullptr);
}

// The bar has four registered controls, and where they lie and their two flags decide how a width
// change reaches them. The same delta goes to the controls and to the resize event.
TEST_F(ActionBarFixture, GripDragWithinLimitsMovesRegisteredControls) {
    QWidget* grows = new QWidget(&window);
    grows->setGeometry(10, 10, 190, 200); // left of the bar's right edge
    QWidget* centred = new QWidget(&window);
    centred->setGeometry(250, 10, 100, 200);
    QWidget* adjusted = new QWidget(&window);
    adjusted->setGeometry(210, 10, 100, 200);
    QWidget* moved = new QWidget(&window);
    moved->setGeometry(400, 10, 50, 50);
    bar->AddControl(grows, false, false);
    bar->AddControl(centred, false, true);
    bar->AddControl(adjusted, true, false);
    bar->AddControl(moved, false, false);

    // In the grip zone, dragging left while still right of Width - 8 does nothing.
    ASSERT_TRUE(bar->MouseDown(195, 10));
    // The anchor is the distance from the press to the right edge: 200 - 195 = 5.
    EXPECT_EQ(bar->AnchorOffset, 5);
    // The limit is 200 - 8 = 192, and 194 is still right of it. The position is remembered all the
    // same: the next drag to 191 yields 191 - 194 = -3, not -4 from the press at 195.
    bar->MouseDrag(194, 10);
    EXPECT_EQ(bar->width(), 200);
    EXPECT_TRUE(log.isEmpty());

    // -3, ending left of the point 8 inside the edge.
    bar->MouseDrag(191, 10);
    EXPECT_EQ(bar->width(), 197);
    EXPECT_EQ(log, QStringList({"Resized -3"}));
    // A control that starts left of the bar's right edge has its width changed, 190 - 3 = 187,
    // while one beyond the edge moves, 400 - 3 = 397.
    EXPECT_EQ(grows->width(), 187);
    EXPECT_EQ(centred->x(), 249) << "-3 / 2 truncates to -1";
    // The adjusted control moves by -3 and widens by 3, so its right side stays at 210 + 100 = 207
    // + 103 = 310.
    EXPECT_EQ(adjusted->geometry(), QRect(207, 10, 103, 200));
    EXPECT_EQ(moved->x(), 397);
    bar->MouseUp(191, 10);

    // Grows up to Maximum, then stops without an event.
    bar->resize(290, 23);
    log.clear();
    ASSERT_TRUE(bar->MouseDown(285, 10));
    // The pointer moves 20 pixels, but only 10 fit below the Maximum of 300, and the event reports
    // the 10 that were applied.
    bar->MouseDrag(305, 10);
    EXPECT_EQ(bar->width(), 300);
    EXPECT_EQ(log, QStringList({"Resized 10"}));
    bar->MouseDrag(310, 10);
    EXPECT_EQ(bar->width(), 300);
    EXPECT_EQ(log.size(), 1);

    // Shrinks down to Minimum.
    bar->resize(160, 23);
    log.clear();
    ASSERT_TRUE(bar->MouseDown(155, 10));
    // A move of -55 is cut to -10 by the Minimum of 150.
    bar->MouseDrag(100, 10);
    EXPECT_EQ(bar->width(), 150);
    EXPECT_EQ(log, QStringList({"Resized -10"}));

    // A control that went away is skipped.
    delete moved;
    bar->resize(200, 23);
    ASSERT_TRUE(bar->MouseDown(195, 10));
    // The registration of the deleted control must not be followed here, since its widget no
    // longer exists.
    bar->MouseDrag(190, 10);
    EXPECT_EQ(bar->width(), 195);
}

// The bar's right edge is at 200, so a control at 205 is collected and one at 206 is not.
// Collecting replaces the earlier registrations: the control above was added by hand, lies outside
// the band from 270 to 300 and is gone afterwards.
TEST_F(ActionBarFixture, CollectNearbyControls) {
    QWidget* beside = new QWidget(&window);
    beside->setGeometry(205, 277, 50, 20);
    QWidget* farRight = new QWidget(&window);
    farRight->setGeometry(206, 277, 50, 20);
    QWidget* above = new QWidget(&window);
    above->setGeometry(50, 200, 50, 20);
    ActionBar* other = new ActionBar(&window);
    other->setGeometry(100, 277, 50, 23);
    bar->AddControl(above, true, true);
    bar->CollectNearbyControls(270, 300);
    EXPECT_EQ(bar->RegisteredControls(), QList<QWidget*>({beside}));
}

TEST_F(ActionBarFixture, IdentifiersIgnoreCase) {
    EXPECT_EQ(bar->GetButtonByIdentifier(QStringLiteral("add web site")), b.get());
    EXPECT_EQ(bar->GetButtonByIdentifier(QStringLiteral("nothing")), nullptr);
    auto unnamed = MakeButton(QString(), 10, 0);
    bar->AddButton(unnamed);
    // An empty identifier finds nothing, even with an unnamed button on the bar.
    EXPECT_EQ(bar->GetButtonByIdentifier(QString()), nullptr);
}

TEST_F(ActionBarFixture, GripCursorAndHelpTags) {
    b->helptag = QStringLiteral("Add a web site");
    bar->MouseMove(190, 5);
    EXPECT_EQ(bar->cursor().shape(), Qt::SplitHCursor);
    bar->MouseMove(100, 5);
    EXPECT_NE(bar->cursor().shape(), Qt::SplitHCursor);
    bar->MouseMove(190, 5);
    // Leaving the bar must reset the cursor as well, because no further move arrives to do it.
    bar->MouseExit();
    EXPECT_NE(bar->cursor().shape(), Qt::SplitHCursor);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, qvtest::kHangMs));
    bar->MouseMove(50, 5);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, qvtest::kHangMs));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Add a web site"));
    bar->MouseMove(10, 5); // a button without a tag
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, qvtest::kHangMs));
}

TEST(ActionBar, MissingGripPictureDrawsWithoutGrip) {
    QWidget window;
    ActionBar bar(&window);
    bar.setGeometry(0, 0, 200, 23);
    bar.IncludeResizer = true;
    auto c = MakeButton("C", 20, 1);
    bar.OnOpen = [&] { bar.AddButton(c); };
    bar.RaiseOpen(); // no grip picture given: the bar goes on
    const QImage img = bars::Render(&bar);
    // The 16 pixels for the grip stay reserved, so c is placed as it would be with a picture, and
    // the bar's background shows in the gap.
    EXPECT_EQ(c->Left(), 164);
    EXPECT_EQ(bars::Rgb(img, 190, 10), bars::Rgb(ActionBarPic(), 190 % ActionBarPic()->Width(), 10));
    EXPECT_TRUE(bar.MouseDown(195, 5)) << "the grip zone still resizes";
}

TEST(ActionButton, StandardButtonPictures) {
    PicturePtr image = Solid(16, 16, 0xFF0000);
    ActionButton button;
    button.CreateStandardButtonWithImage(image, 50);
    const int h = ActionBarPic()->Height();
    for (const PicturePtr& p : {button.GetPictureNormal(), button.GetPictureDown()}) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Width(), 50);
        EXPECT_EQ(p->Height(), h);
        EXPECT_EQ(bars::Rgb(p, 0, 5), 0xCACACAu);
        EXPECT_EQ(bars::Rgb(p, 49, 5), 0xCACACAu);
        // The image is centred: in a width of 50 it starts at (50 - 16) / 2 = 17. The pixel before
        // it must differ and the one 15 further on must still be red, which fixes both sides.
        const int ix = (50 - 16) / 2, iy = (h - 16) / 2;
        EXPECT_EQ(bars::Rgb(p, ix, iy), 0xFF0000u);
        EXPECT_NE(bars::Rgb(p, ix - 1, iy), 0xFF0000u);
        EXPECT_EQ(bars::Rgb(p, ix + 15, iy + 15), 0xFF0000u);
    }
    EXPECT_EQ(bars::Rgb(button.GetPictureNormal(), 3, 1), bars::Rgb(ActionBarPic(), 3, 1));
    EXPECT_EQ(bars::Rgb(button.GetPictureDown(), 3, 1), bars::Rgb(actionbardown(), 3, 1));

    ActionButton narrow;
    // Width 0 gives the image's width plus 5 pixels on either side, 16 + 10 = 26.
    narrow.CreateStandardButtonWithImage(image, 0);
    EXPECT_EQ(narrow.GetWidth(), 26);
    EXPECT_EQ(bars::Rgb(narrow.GetPictureNormal(), 5, (h - 16) / 2), 0xFF0000u);

    ActionButton bad;
    EXPECT_THROW(bad.CreateStandardButtonWithImage(nullptr, 20), NilObjectException);
    // The normal picture is required, yet the down picture is assigned before the exception
    // leaves, so a caller that catches it holds a partly changed button.
    EXPECT_THROW(bad.SetPicture(nullptr, image, nullptr), NilObjectException);
    EXPECT_EQ(bad.GetPictureDown(), image) << "stored before the failure";
}

} // namespace
