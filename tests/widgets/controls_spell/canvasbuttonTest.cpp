// The picture button: which picture shows in each state, clicks for each
// button type, Press, the derived pictures and their channel maps.

#include "widgets/controls/canvasbutton.h"
#include "MouseEvents.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The colour has to be set first, since FillRect takes none and paints with the current fore
// colour. Used where a test reads pixels; the state tests compare picture pointers and need no
// content.
PicturePtr Solid(int w, int h, QColor c) {
    PicturePtr p = Picture::Create(w, h);
    p->Graphics()->SetForeColor(c);
    p->Graphics()->FillRect(0, 0, w, h);
    return p;
}

// GoogleTest builds a new fixture for each test, so the counters start at 0 and the button starts
// unpressed. The six pictures are separate objects of the same size and are left undrawn: a test
// recognises a state by which pointer ShownPicture returns, not by pixels.
struct Button : ::testing::Test {
    void SetUp() override {
        button = std::make_unique<canvasbutton>();
        button->resize(16, 16);
        // Reads the picture from inside the callback, because the look during Action can differ
        // from the one left once the click or Press has finished.
        button->OnAction = [this] {
            ++actions;
            shownDuringAction = button->ShownPicture();
        };
        // Must be assigned before show() below, which is what leads to it being raised; the tests
        // rely on all six pictures being in place and presses enabled when SetUp returns.
        button->OnOpen = [this] {
            button->SetStandbyPicture(standby);
            button->SetPressedPicture(pressed);
            button->SetDisabledPicture(disabled);
            button->SetVStandbyPicture(vstandby);
            button->SetVPressedPicture(vpressed);
            button->SetVDisabledPicture(vdisabled);
            button->SetEnablePress(true);
        };
        button->show();
    }
    PicturePtr standby = Picture::Create(16, 16), pressed = Picture::Create(16, 16), disabled = Picture::Create(16, 16),
               vstandby = Picture::Create(16, 16), vpressed = Picture::Create(16, 16),
               vdisabled = Picture::Create(16, 16);
    std::unique_ptr<canvasbutton> button;
    int actions = 0;
    PicturePtr shownDuringAction;
};

TEST_F(Button, PictureForEveryState) {
    struct Case {
        int type;
        bool enablePress, value, held;
        // A pointer to member lets the table name a fixture picture, which this->*c.expected then
        // looks up in the running test.
        PicturePtr Button::*expected;
    } cases[] = {
        {1, true, false, false, &Button::standby},   {1, true, false, true, &Button::pressed},
        {1, true, true, false, &Button::vstandby},   {1, true, true, true, &Button::vpressed},
        {1, false, false, false, &Button::disabled}, {1, false, true, false, &Button::vdisabled},
        {1, false, true, true, &Button::vdisabled},  {0, true, false, true, &Button::pressed},
    };
    for (const Case& c : cases) {
        // Presses are enabled first because a button with presses off takes none, and the previous
        // row may have left them off. The type goes before the value, since a push button refuses
        // true.
        button->SetEnablePress(true);
        button->SetType(c.type);
        button->SetValue(c.value);
        if (c.held) {
            mouse::Press(button.get(), {8, 8});
        }
        // Set only after the press, so a row can disable a button that is already held: type 1
        // with value true, held and then disabled, must show vdisabled rather than vpressed.
        button->SetEnablePress(c.enablePress);
        EXPECT_EQ(button->ShownPicture(), this->*c.expected)
            << "type " << c.type << " enable " << c.enablePress << " value " << c.value << " held " << c.held;
        // Without UseGraphics the state picture is displayed through Backdrop, so the two must
        // agree in each state.
        EXPECT_EQ(button->Backdrop(), button->ShownPicture());
        if (c.held) {
            // Released far outside the 16 x 16 button so that no click results and the value
            // doesn't flip.
            mouse::Release(button.get(), {100, 100});
        }
    }
}

TEST_F(Button, ClicksByType) {
    // Push: Action on every click, Value stays false, and true is refused.
    button->SetType(canvasbutton::TypePush);
    mouse::Click(button.get(), {8, 8});
    mouse::Click(button.get(), {16, 16}); // the right and bottom edges count as inside
    EXPECT_EQ(actions, 2);
    EXPECT_FALSE(button->Value());
    // Action runs before the pressed look is taken back, so the callback still sees the pressed
    // picture.
    EXPECT_EQ(shownDuringAction, pressed);
    button->SetValue(true);
    EXPECT_EQ(actions, 2);
    EXPECT_FALSE(button->Value());

    // Toggle: each click flips the value.
    button->SetType(canvasbutton::TypeToggle);
    mouse::Click(button.get(), {8, 8});
    EXPECT_TRUE(button->Value());
    EXPECT_EQ(button->ShownPicture(), vstandby);
    mouse::Click(button.get(), {8, 8});
    EXPECT_FALSE(button->Value());
    EXPECT_EQ(actions, 4);

    // Sticky: only the first click acts; Value = false clears it with Action.
    button->SetType(canvasbutton::TypeSticky);
    mouse::Click(button.get(), {8, 8});
    mouse::Click(button.get(), {8, 8});
    // Press obeys the same sticky rule as the mouse: of these three attempts only the first raises
    // Action, taking the count from 4 to 5.
    button->Press();
    EXPECT_TRUE(button->Value());
    EXPECT_EQ(actions, 5);
    button->SetValue(true); // unchanged: nothing
    EXPECT_EQ(actions, 5);
    button->SetValue(false);
    EXPECT_EQ(actions, 6);
    EXPECT_FALSE(button->Value());
    // A type out of range is a push button, which clears the value.
    button->SetType(canvasbutton::TypeToggle);
    button->SetValue(true);
    button->SetType(7);
    EXPECT_EQ(button->Type(), 0);
    EXPECT_FALSE(button->Value());
}

TEST_F(Button, DraggingOutAndBackAndReleasingOutside) {
    int ups = 0, downs = 0;
    button->OnMouseUp = [&ups](int, int) { ++ups; };
    button->OnMouseDown = [&downs](int, int) {
        ++downs;
        return true;
    };
    mouse::Press(button.get(), {8, 8});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(button->ShownPicture(), pressed);
    // Leaving the button while holding restores the resting look but doesn't end the press: coming
    // back to x = 16, still inside by the edge rule, shows it pressed again.
    mouse::Drag(button.get(), {30, 8});
    EXPECT_EQ(button->ShownPicture(), standby);
    mouse::Drag(button.get(), {16, 0});
    EXPECT_EQ(button->ShownPicture(), pressed);
    // x = 17 is one pixel past the inclusive edge. OnMouseUp is still raised, but Action isn't,
    // because a click needs the release inside.
    mouse::Release(button.get(), {17, 8});
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(button->ShownPicture(), standby);

    // With presses off nothing is taken.
    button->SetEnablePress(false);
    mouse::Click(button.get(), {8, 8});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(button->ShownPicture(), disabled);

    // Enabling the control enables its presses with it.
    button->SetEnabledState(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->EnablePress());
    button->SetEnabledState(true);
    // EnablePress was already off from the step above, so it is SetEnabledState(true) that turned
    // it on, and the picture follows without a separate refresh.
    EXPECT_TRUE(button->EnablePress());
    EXPECT_EQ(button->ShownPicture(), standby);

    // A handled contextual click shows nothing pressed and raises nothing.
    button->SetEnablePress(true);
    button->OnCMMclick = [] { return true; };
    mouse::Press(button.get(), {8, 8}, Qt::RightButton);
    // The count stays at 1: OnCMMclick is asked before OnMouseDown, and answering true ends the
    // handling there.
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(button->ShownPicture(), standby);
    mouse::Release(button.get(), {8, 8}, Qt::RightButton);
    // An unhandled one acts as a press.
    button->OnCMMclick = [] { return false; };
    mouse::Press(button.get(), {8, 8}, Qt::RightButton);
    EXPECT_EQ(downs, 2);
    mouse::Release(button.get(), {8, 8}, Qt::RightButton);
}

// The look during Action belongs to the value before the press, the look afterwards to the value
// that results. A toggle at false shows pressed, then vstandby; at true it shows vpressed, then
// standby. A sticky button already at true does nothing, so its row has no picture to expect
// during Action.
TEST_F(Button, PressShowsThePressedLookWhileActionRuns) {
    struct Case {
        int type;
        bool valueBefore;
        PicturePtr Button::*during;
        PicturePtr Button::*after;
        int actions;
    } cases[] = {
        {0, false, &Button::pressed, &Button::standby, 1}, {1, false, &Button::pressed, &Button::vstandby, 1},
        {1, true, &Button::vpressed, &Button::standby, 1}, {2, false, &Button::pressed, &Button::vstandby, 1},
        {2, true, nullptr, &Button::vstandby, 0},
    };
    for (const Case& c : cases) {
        button->SetType(c.type);
        button->SetValue(c.valueBefore);
        // Reset after SetValue, because assigning a value can raise Action itself, as clearing a
        // sticky button does.
        actions = 0;
        shownDuringAction = nullptr;
        button->Press();
        EXPECT_EQ(actions, c.actions) << c.type << c.valueBefore;
        if (c.during) {
            EXPECT_EQ(shownDuringAction, this->*c.during) << c.type << c.valueBefore;
        }
        EXPECT_EQ(button->ShownPicture(), this->*c.after) << c.type << c.valueBefore;
    }
    // PressToClose leaves the button pressed.
    button->SetType(0);
    button->PressToClose();
    // A refresh must not undo the held state that PressToClose left behind.
    button->RefreshState(false);
    EXPECT_EQ(button->ShownPicture(), pressed);
    button->Press(); // held: nothing
}

// RaiseOpen is called directly here instead of show(), which lets the test look at the button
// before and after opening. A picture set as Backdrop earlier is adopted as the standby picture
// when no other was given.
TEST(ButtonOpen, BackdropBecomesTheStandbyPictureAndNothingShowsBeforeOpen) {
    canvasbutton b;
    b.resize(16, 16);
    PicturePtr layout = Picture::Create(16, 16);
    b.SetBackdrop(layout);
    b.SetEnablePress(true);
    EXPECT_EQ(b.ShownPicture(), nullptr);
    b.RaiseOpen();
    EXPECT_EQ(b.StandbyPicture(), layout);
    EXPECT_EQ(b.ShownPicture(), layout);
    EXPECT_TRUE(b.HasDefaultPicture());
    b.SetEnablePress(false);
    // No disabled picture was supplied, and the standby one isn't used in its place: both the
    // shown picture and the backdrop become null.
    EXPECT_EQ(b.ShownPicture(), nullptr);
    EXPECT_EQ(b.Backdrop(), nullptr);
}

// With UseGraphics on, the button paints the state picture itself and Backdrop stays null, so the
// result can only be checked in the grabbed pixels.
TEST(ButtonDrawing, UseGraphicsDrawsTheStatePicture) {
    canvasbutton b;
    b.resize(16, 16);
    b.SetUseGraphics(true);
    b.OnOpen = [&b] {
        b.SetStandbyPicture(Solid(16, 16, QColor(0, 0, 255)));
        b.SetEnablePress(true);
    };
    b.show();
    const QImage look = b.grab().toImage();
    EXPECT_EQ(b.Backdrop(), nullptr);
    EXPECT_EQ(look.pixelColor(5, 5).rgb(), QColor(0, 0, 255).rgb());
}

// In a mask 0 is opaque and 255 transparent. MaskFromPictureMap thus keeps dark and middle tones
// opaque (128 gives 0) and fades out towards white (250 gives 209). The DisabledMaskMap rows fit
// 255 - (255 - in) * 2 / 3: 0 gives 85, which leaves an opacity of 170, and 255 stays fully
// transparent.
TEST(ButtonMaps, ChannelMapValues) {
    struct Case {
        RGBSurface::Map (*map)();
        int in, out;
    } cases[] = {
        {&canvasbutton::MaskFromPictureMap, 0, 0},
        {&canvasbutton::MaskFromPictureMap, 128, 0},
        {&canvasbutton::MaskFromPictureMap, 200, 22},
        {&canvasbutton::MaskFromPictureMap, 230, 90},
        {&canvasbutton::MaskFromPictureMap, 250, 209},
        {&canvasbutton::MaskFromPictureMap, 254, 245},
        {&canvasbutton::MaskFromPictureMap, 255, 255},
        {&canvasbutton::PressedMap, 255, 141},
        {&canvasbutton::PressedMap, 0, 0},
        {&canvasbutton::VStandbyMap, 255, 196},
        {&canvasbutton::DisabledMaskMap, 0, 85},
        {&canvasbutton::DisabledMaskMap, 128, 170},
        {&canvasbutton::DisabledMaskMap, 255, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.map()[c.in], c.out) << c.in;
    }
}

TEST(ButtonInitialize, DerivesEveryPictureFromOne) {
    canvasbutton b;
    b.resize(20, 20);
    b.SetEnablePress(true);
    b.RaiseOpen();
    // A 10 x 10 picture: white with a black 4 x 4 square in its corner.
    PicturePtr picture = Solid(10, 10, Qt::white);
    picture->Graphics()->SetForeColor(Qt::black);
    picture->Graphics()->FillRect(0, 0, 4, 4);
    picture->Graphics()->SetForeColor(QColor(255, 255, 255));
    // A null picture is refused and leaves the standby picture unset.
    EXPECT_FALSE(b.Initialize(nullptr, nullptr, false));
    EXPECT_EQ(b.StandbyPicture(), nullptr);
    ASSERT_TRUE(b.Initialize(picture, nullptr, false));

    // ComposedImage combines picture and mask, so the mask can be read as alpha. The offset is (20
    // - 10) / 2 = 5, which puts the black square at 5 to 8: (6, 6) lies in it, (12, 12) in the
    // white part and (1, 1) in the border.
    const QImage standby = b.StandbyPicture()->ComposedImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(standby.size(), QSize(20, 20));
    // Centred at (5, 5): the black square is opaque, the white and the border
    // around the picture transparent.
    EXPECT_EQ(standby.pixelColor(6, 6).alpha(), 255);
    EXPECT_EQ(standby.pixelColor(6, 6).red(), 0);
    EXPECT_EQ(standby.pixelColor(12, 12).alpha(), 0);
    EXPECT_EQ(standby.pixelColor(1, 1).alpha(), 0);

    // The pressed picture is darker, the V pressed one is the same object.
    EXPECT_EQ(b.PressedPicture()->Image().pixelColor(12, 12).red(), 141);
    EXPECT_EQ(b.VStandbyPicture()->Image().pixelColor(12, 12).red(), 196);
    EXPECT_EQ(b.VPressedPicture(), b.PressedPicture());
    // Disabled: the opaque square at two thirds of its opacity.
    EXPECT_EQ(b.DisabledPicture()->Mask(false)->Image().pixelColor(6, 6).red(), 85);
    EXPECT_EQ(b.DisabledPicture()->ComposedImage().convertToFormat(QImage::Format_ARGB32).pixelColor(6, 6).alpha(),
              170);
    EXPECT_EQ(b.VDisabledPicture()->Mask(false)->Image().pixelColor(12, 12).red(), 255);
    EXPECT_EQ(b.ShownPicture(), b.StandbyPicture());

    // pressedOnly keeps the other pictures.
    PicturePtr keep = b.DisabledPicture();
    // The second argument is a mask used instead of one derived from the picture. Being black all
    // over it makes everything under it opaque, so the white at (12, 12) goes from alpha 0 to 255.
    // The standby picture therefore changes even with pressedOnly, while the disabled one remains
    // the same object.
    ASSERT_TRUE(b.Initialize(picture, Solid(10, 10, Qt::black), true));
    EXPECT_EQ(b.DisabledPicture(), keep);
    EXPECT_EQ(b.StandbyPicture()->ComposedImage().convertToFormat(QImage::Format_ARGB32).pixelColor(12, 12).alpha(),
              255);

    // A control without a size cannot hold the pictures.
    canvasbutton empty;
    // The derived pictures take the control's size, not the source picture's, so 0 x 0 makes
    // Initialize return false even with a valid picture.
    empty.resize(0, 0);
    EXPECT_FALSE(empty.Initialize(picture, nullptr, false));
}

} // namespace
