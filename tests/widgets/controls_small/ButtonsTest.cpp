/*
 * Drives small button-like widgets with simulated mouse events, counts the callbacks they raise
 * and compares the pixels they draw. Press, Drag and Release take points local to the widget, and
 * the state is read between the steps because the pressed look follows the pointer while the
 * release point decides whether an action is raised. Handlers capture counters and event lists of
 * the test body by reference, so events can be checked for number and order. The colour swatch
 * tests also run within a session, through which the picker test answers the modal dialog without
 * a user.
 */
#include "Session.h"
#include "SmallFixture.h"
#include "TestSupport.h"

#include "runtime/BundlePictures.h"
#include "runtime/Dialogs.h"
#include "widgets/controls/AddRemoveButtons.h"
#include "widgets/controls/AquaButton.h"
#include "widgets/controls/DoubleBufferedCanvas.h"
#include "widgets/controls/EnhancedCheckbox.h"
#include "widgets/controls/SelectColorBevel.h"

#include <gtest/gtest.h>

using namespace small;

namespace {

TEST(AquaButtonTest, PressDragReleaseStates) {
    AquaButton b;
    b.resize(80, 22);
    int actions = 0;
    b.OnAction = [&] { ++actions; };

    // The top row and left column are outside.
    Press(&b, 0, 10);
    EXPECT_EQ(b.State(), 0);
    Press(&b, 10, 0);
    EXPECT_EQ(b.State(), 0);

    // In, out, back in, release inside: one Action, back to normal.
    Press(&b, 10, 10);
    EXPECT_EQ(b.State(), 1);
    // x 100 lies beyond the width of 80. Leaving the button shows it unpressed but does not end
    // the press, so dragging back in presses it again.
    Drag(&b, 100, 10);
    EXPECT_EQ(b.State(), 0);
    Drag(&b, 20, 10);
    EXPECT_EQ(b.State(), 1);
    Release(&b, 20, 10);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(b.State(), 0);

    // Released outside: no Action.
    Press(&b, 10, 10);
    Drag(&b, 10, 40);
    Release(&b, 10, 40);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(b.State(), 0);

    // Disabled: presses ignored, Push still acts.
    b.SetIsEnabled(false);
    Press(&b, 10, 10);
    Release(&b, 10, 10);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(b.State(), 2);
    // Push raises Action directly, without asking whether the button is enabled.
    b.Push();
    EXPECT_EQ(actions, 2);

    // Disabled by its own Action handler during the press: stays disabled.
    b.SetIsEnabled(true);
    // If the release put the state back to normal after the handler had run, it would undo the
    // disabling done there.
    b.OnAction = [&] { b.SetIsEnabled(false); };
    Press(&b, 10, 10);
    Release(&b, 10, 10);
    EXPECT_FALSE(b.GetIsEnabled());
}

TEST(AquaButtonTest, ColoursOfTheLook) {
    AquaButton b;
    b.resize(80, 22);
    // Without a caption no text can cover the sampled pixels.
    b.SetCaption("");
    struct Case {
        const char* name;
        bool enabled;
        bool pressed;
        quint32 frame;
        quint32 lowerFace;
    };
    // The pressed values follow from the enabled ones by keeping 128/255 of each: 0x87 is 135 and
    // gives 68, or 0x44; 0xEB is 235 and gives 118, or 0x76.
    const Case cases[] = {
        {"enabled", true, false, 0x878787, 0xEBEBEB},
        {"disabled", false, false, 0xB1B1B1, 0xEBEBEB},
        // The veil: black at 127/255 over the face.
        {"pressed", true, true, 0x444444, 0x767676},
    };
    for (const Case& c : cases) {
        b.SetIsEnabled(c.enabled);
        if (c.pressed) {
            Press(&b, 10, 10);
        }
        const QImage img = Render(&b);
        EXPECT_EQ(Rgb(img, 0, 5), c.frame) << c.name;
        EXPECT_EQ(Rgb(img, 40, 20), c.lowerFace) << c.name;
        if (c.pressed) {
            // Releasing at y 40, below the 22 high button, ends the press without an Action.
            Release(&b, 10, 40);
        }
    }
    // The gloss: white at 175/255 in the top row inside the frame.
    b.SetIsEnabled(true);
    const QImage img = Render(&b);
    const int top = qRed(img.pixel(40, 1));
    // On a face of 235 the gloss gives 235 + 20 * 175 / 255, about 248.7; the range leaves room
    // for rounding.
    EXPECT_GE(top, 248);
    EXPECT_LE(top, 250);
}

TEST(AquaButtonTest, CaptionChangeOfLetterCaseIsTaken) {
    AquaButton b;
    b.SetCaption("SAVE");
    // If the setter compared old and new captions without regard to case, it would drop this
    // change.
    b.SetCaption("save");
    EXPECT_EQ(b.Caption(), "save");
}

TEST(AquaButtonTest, GradientRows) {
    PicturePtr p = AquaButton::CreateGradient(4, 10, QColor(80, 80, 80), QColor(50, 50, 50));
    ASSERT_TRUE(p);
    EXPECT_EQ(qRed(p->Image().pixel(0, 0)), 80);
    // Row y has the colour 80 - 30 * y / 10, so row 5 gives 65 and the last row 53. The end colour
    // 50 is not reached, because the step divides by the height and not by the height less one.
    EXPECT_EQ(qRed(p->Image().pixel(3, 5)), 65);
    EXPECT_EQ(qRed(p->Image().pixel(0, 9)), 53);
    EXPECT_EQ(AquaButton::CreateGradient(4, 0, Qt::black, Qt::white), nullptr);
}

TEST(EnhancedCheckboxTest, SetValueNoActionRaisesNothing) {
    EnhancedCheckbox box;
    int actions = 0;
    box.OnAction = [&] { ++actions; };
    box.SetValueNoAction(true);
    EXPECT_TRUE(box.Value());
    EXPECT_EQ(actions, 0);
    // The flag that holds Action back is off again after the call, so the click below raises
    // Action as usual.
    EXPECT_FALSE(box.DontFireAction);
    box.SetValueNoAction(true);
    EXPECT_EQ(actions, 0);
    box.click();
    EXPECT_FALSE(box.Value());
    EXPECT_EQ(actions, 1);
    // Unlike SetValueNoAction, a plain SetValue from code raises Action just as a click does.
    box.SetValue(true);
    EXPECT_EQ(actions, 2);
    box.DontFireAction = true;
    box.click();
    EXPECT_EQ(actions, 2);
}

TEST(DoubleBufferedCanvasTest, NoGraphicsOutsidePaint) {
    DoubleBufferedCanvas c;
    // A Graphics exists while painting, so drawing belongs in OnPaint, which receives one.
    EXPECT_EQ(c.Graphics(), nullptr);
    int paints = 0;
    c.OnPaint = [&](Graphics&) { ++paints; };
    c.resize(20, 10);
    Render(&c);
    EXPECT_EQ(paints, 1);
}

class SwatchTest : public ::testing::Test {
protected:
    // As a fixture member the session is set up before the test body and outlives the bevels,
    // which are locals there.
    qvtest::Session session;
};

TEST_F(SwatchTest, RingColours) {
    struct Case {
        QColor colour;
        quint32 outer, inner, centre;
    };
    // The outer ring has 80% of each component and the inner one 90%, both rounded down: 16 gives
    // 12 and 14, and 255 gives 204 and 229.
    const Case cases[] = {
        {QColor(255, 255, 255), 0xCCCCCC, 0xE5E5E5, 0xFFFFFF},
        {QColor(16, 15, 1), 0x0C0C00, 0x0E0D00, 0x100F01},
        {QColor(0, 0, 0), 0x000000, 0x000000, 0x000000},
    };
    SelectColorBevel b;
    b.resize(60, 22);
    for (const Case& c : cases) {
        b.SetColor(c.colour);
        PicturePtr s = b.SwatchPicture();
        ASSERT_TRUE(s);
        // The swatch leaves 12 pixels of the button free each way: 60 - 12 = 48 and 22 - 12 = 10.
        // A 10 by 10 button has nothing left, hence the null picture at the end.
        EXPECT_EQ(s->Width(), 48);
        EXPECT_EQ(s->Height(), 10);
        const QImage img = s->Image();
        EXPECT_EQ(Rgb(img, 0, 0), c.outer);
        EXPECT_EQ(Rgb(img, 1, 1), c.inner);
        EXPECT_EQ(Rgb(img, 2, 2), c.centre);
        EXPECT_EQ(Rgb(img, 24, 5), c.centre);
    }
    EXPECT_TRUE(b.text().isEmpty());
    b.resize(100, 40);
    b.SetColor(Qt::red);
    EXPECT_EQ(b.SwatchPicture()->Width(), 88);
    EXPECT_EQ(b.SwatchPicture()->Height(), 28);
    // No room for a swatch: nothing drawn, no failure.
    b.resize(10, 10);
    b.SetColor(Qt::blue);
    EXPECT_EQ(b.SwatchPicture(), nullptr);
}

TEST_F(SwatchTest, ColourTextRoundTrip) {
    SelectColorBevel b;
    b.resize(60, 22);
    int changed = 0;
    b.OnColorChanged = [&] { ++changed; };
    b.SetColor(QColor(255, 0, 128));
    EXPECT_EQ(b.GetColorAsString(), "&hFF0080");
    EXPECT_EQ(b.GetHTMLColor(), "&hFF0080");
    b.SetColor(QColor(1, 2, 3));
    EXPECT_EQ(b.GetColorAsString(), "&h010203");
    for (const QColor c : {QColor(1, 2, 3), QColor(255, 255, 255), QColor(171, 205, 239)}) {
        b.SetColor(Qt::black);
        // QColor::name() writes lower-case digits, so this also shows that reading accepts them
        // although GetColorAsString writes capitals.
        ASSERT_TRUE(b.SetColorFromString(QColor(c).name().replace("#", "&h")));
        EXPECT_EQ(b.GetColor(), c);
    }
    struct Case {
        const char* text;
        bool taken;
        QColor expected;
    };
    // The rows depend on their order: a refused text leaves the colour as it was, so the later
    // ones still expect the colour set by the last accepted row.
    const Case cases[] = {
        {"#FF0080", true, QColor(255, 0, 128)},         {"&habcdef", true, QColor(0xAB, 0xCD, 0xEF)},
        {"&HABCDEF", true, QColor(0xAB, 0xCD, 0xEF)},   {"&h12", false, QColor(0xAB, 0xCD, 0xEF)},
        {"#GG0000", false, QColor(0xAB, 0xCD, 0xEF)},   {"", false, QColor(0xAB, 0xCD, 0xEF)},
        {"&h1234567", false, QColor(0xAB, 0xCD, 0xEF)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.SetColorFromString(c.text), c.taken) << c.text;
        EXPECT_EQ(b.GetColor(), c.expected) << c.text;
    }
    // Setting the colour from code, directly or from text, does not raise OnColorChanged; a new
    // colour chosen in the picker does.
    EXPECT_EQ(changed, 0);
}

TEST_F(SwatchTest, PickerConfirmCancelAndSameColour) {
    SelectColorBevel b;
    b.resize(60, 22);
    b.SetColor(QColor(10, 20, 30));
    QStringList events;
    b.OnAction = [&] { events << "Action"; };
    b.OnColorChanged = [&] { events << "ColorChanged"; };
    std::optional<QVariant> answer;
    // The lambda captures answer by reference, so each click gets what was assigned just before
    // it.
    session.AnswerModals([&](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        EXPECT_EQ(kind, "color");
        events << (b.isDown() ? "picker(down)" : "picker(up)");
        return answer;
    });
    answer = QVariant(); // cancelled
    b.click();
    EXPECT_EQ(events, (QStringList{"Action", "picker(down)"}));
    EXPECT_FALSE(b.isDown());
    answer = QVariant(QColor(10, 20, 30)); // the same colour
    b.click();
    // Picking the same colour adds one more Action and one more picker, but no ColorChanged.
    EXPECT_EQ(events.size(), 4);
    answer = QVariant(QColor(200, 100, 50));
    b.click();
    EXPECT_EQ(events.last(), "ColorChanged");
    EXPECT_EQ(b.GetColor(), QColor(200, 100, 50));
    EXPECT_EQ(Rgb(b.SwatchPicture()->Image(), 5, 5), 0xC86432u);
}

TEST(AddRemoveButtonsTest, ReleasePointDecides) {
    AddRemoveButtons bar;
    bar.resize(100, 40);
    QStringList events;
    bar.OnAdd = [&] { events << "Add"; };
    bar.OnRemove = [&] { events << "Remove"; };
    bar.OnButtonDown = [&](int, int, int half) { events << QString("down%1").arg(half); };
    // Opening replaces the 100 by 40 set above with the fixed size of 45 by 20.
    bar.RaiseOpen();
    EXPECT_EQ(bar.width(), 45);
    EXPECT_EQ(bar.height(), 20);

    struct Case {
        const char* name;
        int pressX, dragX, dragY, releaseX, releaseY;
        int halfWhileDragged;
        QStringList expected;
    };
    // Points inside have x 1 to 44 and y 1 to 19, and column 22 still belongs to Add. The first
    // row presses Add but releases over Remove, and Remove is what it raises: the half that was
    // pressed has no say.
    const Case cases[] = {
        {"add to remove", 10, 30, 10, 30, 10, 2, {"down1", "Remove"}},
        {"add released below", 10, 10, 20, 10, 20, 0, {"down1"}},
        {"add released on top row", 10, 10, 0, 10, 0, 0, {"down1"}},
        {"add released right of bar", 10, 45, 10, 45, 10, 0, {"down1"}},
        {"column 0", 0, 0, 10, 0, 10, 0, {"down0"}},
        {"remove", 30, 40, 5, 44, 5, 2, {"down2", "Remove"}},
        {"add", 1, 22, 19, 22, 19, 1, {"down1", "Add"}},
    };
    for (const Case& c : cases) {
        events.clear();
        Press(&bar, c.pressX, 10);
        Drag(&bar, c.dragX, c.dragY);
        EXPECT_EQ(bar.PressedHalf(), c.halfWhileDragged) << c.name;
        Release(&bar, c.releaseX, c.releaseY);
        EXPECT_EQ(bar.PressedHalf(), 0) << c.name;
        EXPECT_EQ(events, c.expected) << c.name;
    }

    // A switched-off half shows nothing pressed and raises nothing.
    bar.SetAddEnabled(false);
    events.clear();
    Press(&bar, 10, 10);
    EXPECT_EQ(bar.PressedHalf(), 0);
    Release(&bar, 10, 10);
    // The press is still reported, but as half 0, the same value as for a point outside both
    // halves.
    EXPECT_EQ(events, QStringList{"down0"});
    bar.SetRemoveEnabled(false);
    events.clear();
    // Pushing from code raises the events even though both halves are switched off.
    bar.PushAdd();
    bar.PushRemove();
    EXPECT_EQ(events, (QStringList{"Add", "Remove"}));
}

TEST(AddRemoveButtonsTest, DrawsDisabledPicturesWhenOff) {
    // Without this check a missing picture could leave both images blank and make the comparison
    // meaningless.
    ASSERT_TRUE(PicAdd() && PicAddDisabled() && PicRemove() && PicRemoveDisabled());
    AddRemoveButtons bar;
    bar.RaiseOpen();
    const QImage on = Render(&bar);
    bar.setEnabled(false);
    const QImage off = Render(&bar);
    QImage expected(45, 20, QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        Graphics g(&expected);
        g.DrawPicture(PicAddDisabled(), 0, 0);
        g.DrawPicture(PicRemoveDisabled(), 23, 0);
        // The drawing has to be finished before expected is compared, hence the flush and the
        // block that ends the life of g.
        g.Flush();
    }
    EXPECT_LE(MaxDifference(off, expected), 2);
    EXPECT_NE(on, off);
}

TEST(AddRemoveExtensionTest, PressedLookAndAction) {
    AddRemoveExtension ext;
    ext.resize(30, 20);
    int actions = 0;
    ext.OnAction = [&] { ++actions; };
    Press(&ext, 5, 5);
    EXPECT_EQ(ext.PressedState(), 1);
    Drag(&ext, 40, 5);
    EXPECT_EQ(ext.PressedState(), 0);
    Drag(&ext, 5, 5);
    EXPECT_EQ(ext.PressedState(), 1);
    // The last drag was inside, yet the release at x 40 is outside the width of 30, so the release
    // point alone cancels the action.
    Release(&ext, 40, 5);
    EXPECT_EQ(actions, 0);
    Press(&ext, 5, 5);
    Release(&ext, 5, 5);
    EXPECT_EQ(actions, 1);
    ext.setEnabled(false);
    ext.setEnabled(true);
    // Switching off, on and off again must end in the disabled state, where presses are ignored
    // but Push still acts.
    ext.setEnabled(false);
    Press(&ext, 5, 5);
    Release(&ext, 5, 5);
    EXPECT_EQ(actions, 1);
    ext.Push();
    EXPECT_EQ(actions, 2);
    // Missing pictures draw nothing and do not fail.
    Render(&ext);
}

} // namespace
