// The floating panels' push button and the focus-tracking text field.

#include "BarsFixture.h"
#include "TestSupport.h"
#include "runtime/mGraphics.h"
#include "widgets/controls/FWPushbutton.h"
#include "widgets/controls/FocusField.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// sendEvent delivers the event before it returns, so a test can check the log right after a click.
// The event lives on the stack because sendEvent does not take ownership.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void Click(QWidget* w, QPoint at) {
    Send(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
    // Qt's held buttons describe the state after the event, so the release carries none, while
    // Send still names the left button as the one that changed.
    Send(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// The button is a child of window, which deletes it, so the fixture frees nothing itself.
struct PushFixture : ::testing::Test {
    QWidget window;
    FWPushbutton* button = nullptr;
    QStringList log;

    void SetUp() override {
        window.resize(200, 100);
        button = new FWPushbutton(&window);
        button->setGeometry(10, 10, 80, 22);
        button->TextFont = QStringLiteral("SmallSystem");
        button->TextSize = 0;
        button->OnOpen = [this] { log << "Open"; };
        button->OnAction = [this] { log << "Action"; };
        // Comes after setGeometry because writing the caption renders the pictures at the button's
        // current size, here 80 x 22.
        button->SetCaption(QStringLiteral("Import"));
    }
};

TEST_F(PushFixture, ThreeFacesOfTheCapsule) {
    struct Face {
        PicturePtr picture;
        // start and end are the top and bottom gradient colours. In maskGrey black is opaque and
        // white see-through, so 0x999999 lets more through than 0x111111.
        quint32 start, end, border, maskGrey;
    } faces[] = {
        {button->StandbyPicture(), 0x3D3D3D, 0x1B1B1B, 0xB8BBC1, 0x111111},
        {button->PressedPicture(), 0xA1A3A7, 0x6C6E71, 0xBBBCC5, 0x000000},
        {button->DisabledPicture(), 0xA1A3A7, 0x6C6E71, 0xBBBCC5, 0x999999},
    };
    for (const Face& f : faces) {
        ASSERT_TRUE(f.picture);
        EXPECT_EQ(f.picture->Width(), 80);
        EXPECT_EQ(f.picture->Height(), 22);
        // The gradient inside (left of the caption), the border at the sides.
        EXPECT_EQ(bars::Rgb(f.picture, 20, 3), mGraphics::GradientColor(3, 22, f.start, f.end));
        // A second row far from the first checks the direction of the blend as well as its
        // colours.
        EXPECT_EQ(bars::Rgb(f.picture, 20, 18), mGraphics::GradientColor(18, 22, f.start, f.end));
        EXPECT_EQ(bars::Rgb(f.picture, 0, 11), f.border);
        EXPECT_EQ(bars::Rgb(f.picture, 1, 11), f.border);
        EXPECT_EQ(bars::Rgb(f.picture, 40, 0), f.border);
        // Opacity: the mask grey inside the capsule, see-through outside.
        EXPECT_EQ(bars::Rgb(f.picture->Mask(false), 40, 11), f.maskGrey);
        EXPECT_EQ(bars::Rgb(f.picture->Mask(false), 0, 0), 0xFFFFFFu);
        // (79, 21) is the last pixel of an 80 x 22 picture, so two opposite corners are shown to
        // lie outside the capsule.
        EXPECT_EQ(bars::Rgb(f.picture->Mask(false), 79, 21), 0xFFFFFFu);
        // White caption ink around the centre.
        bool white = false;
        // One white pixel is enough, so the check does not depend on exact glyph shapes.
        for (int x = 25; x < 55 && !white; ++x) {
            for (int y = 4; y < 18 && !white; ++y) {
                white = bars::Rgb(f.picture, x, y) == 0xFFFFFFu;
            }
        }
        EXPECT_TRUE(white);
    }
    EXPECT_EQ(button->VStandbyPicture(), button->StandbyPicture());
    EXPECT_EQ(button->VPressedPicture(), button->PressedPicture());
    // The disabled picture exists, as the table above shows, but this accessor still returns null
    // for it.
    EXPECT_EQ(button->VDisabledPicture(), nullptr);
}

TEST_F(PushFixture, OpensPressableAndHidesOpen) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, qvtest::kHangMs));
    EXPECT_TRUE(log.isEmpty()) << "the owner gets no Open";
    EXPECT_TRUE(button->EnablePress());
    EXPECT_EQ(button->ShownPicture(), button->StandbyPicture());
    Click(button, QPoint(40, 11));
    EXPECT_EQ(log, QStringList({"Action"}));

    button->SetEnabledState(false);
    EXPECT_EQ(button->ShownPicture(), button->DisabledPicture());
    log.clear();
    // The same spot that gave an Action above now gives none, so the disabled state alone makes
    // the difference.
    Click(button, QPoint(40, 11));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(PushFixture, CaptionRendersAtTheSizeOfTheMoment) {
    const PicturePtr before = button->StandbyPicture();
    button->SetCaption(QStringLiteral("Import"));
    EXPECT_NE(button->StandbyPicture(), before) << "every write renders";
    // PicturePtr compares by identity, so the pictures are different objects while their pixels
    // are equal.
    EXPECT_EQ(button->StandbyPicture()->Image(), before->Image());

    button->resize(120, 22);
    EXPECT_EQ(button->StandbyPicture()->Width(), 80) << "a resize alone renders nothing";
    button->SetCaption(QStringLiteral("Import"));
    EXPECT_EQ(button->StandbyPicture()->Width(), 120);

    // A caption that cannot be rendered (no size) keeps the earlier pictures.
    const PicturePtr kept = button->StandbyPicture();
    button->resize(0, 0);
    button->SetCaption(QStringLiteral("Other"));
    EXPECT_EQ(button->StandbyPicture(), kept);
}

TEST_F(PushFixture, LongCaptionsShortenedLessWhenPressed) {
    button->resize(80, 22);
    const QString text = QStringLiteral("Remove Search Results Now");
    button->SetCaption(text);
    // Ink reaches closer to the edges in the pressed face (limit W) than in
    // the normal one (limit W - 8).
    auto inkSpan = [](const PicturePtr& p) {
        // -1 means no white found yet. Columns run left to right, so last ends at the rightmost
        // one; a picture without white gives -1 - -1 = 0.
        int first = -1, last = -1;
        for (int x = 0; x < p->Width(); ++x) {
            for (int y = 3; y < 19; ++y) {
                if (bars::Rgb(p, x, y) == 0xFFFFFFu) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
        }
        return last - first;
    };
    // 72 is the normal limit, 80 - 8.
    EXPECT_LT(inkSpan(button->StandbyPicture()), 72);
    // Equality is allowed because both limits may cut the text at the same character.
    EXPECT_GE(inkSpan(button->PressedPicture()), inkSpan(button->StandbyPicture()));
}

TEST(FocusField, FollowsTheFocusAndKeepsTheEventsFromTheOwner) {
    QWidget window;
    window.resize(300, 200);
    FocusField* a = new FocusField(&window);
    a->setGeometry(0, 0, 200, 40);
    FocusField* b = new FocusField(&window);
    b->setGeometry(0, 50, 200, 40);
    int ownerGotFocus = 0;
    a->OnGotFocus = [&] { ++ownerGotFocus; };
    b->OnGotFocus = [&] { ++ownerGotFocus; };
    EXPECT_FALSE(a->HasFocus);
    window.show();
    // Qt gives keyboard focus to widgets of the active window, so being shown is not enough here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, qvtest::kHangMs));
    a->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->HasFocus; }, qvtest::kHangMs));
    EXPECT_FALSE(b->HasFocus);
    b->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->HasFocus; }, qvtest::kHangMs));
    EXPECT_FALSE(a->HasFocus);
    // Both fields have had the focus by now, yet neither called its OnGotFocus; HasFocus is kept
    // up to date without the owner.
    EXPECT_EQ(ownerGotFocus, 0);
}

} // namespace
