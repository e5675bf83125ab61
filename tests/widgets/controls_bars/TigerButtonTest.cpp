// The popup button: rows, tags, choice and its events, the user's pick through
// the menu, the push-button form, and the drawn faces.

#include "widgets/controls/TigerButton.h"
#include "BarsFixture.h"
#include "Context.h"
#include "TestSupport.h"
#include "VisibleMenu.h"
#include "common/StringFunctions.h"
#include "runtime/BundlePictures.h"
#include "runtime/RuntimeException.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Menus and events go into one log, so a test checks their order as well as their number. The
// popup is replaced by popUpChoice, which returns pick at once; -1 stands for a dismissed menu.
struct TigerFixture : ::testing::Test {
    QWidget window;
    TigerButton* button = nullptr;
    QStringList log;
    int pick = -1;                  // what the menu answers
    QStringList shown;              // the rows the last menu showed
    TigerButton* pressed = nullptr; // the button whose menu shows, when not `button`
    // The user at the menu: picks `pick`.
    qvtest::Context user{[this](AppContext& c) {
        c.popUpChoice = [this](const QStringList& items) {
            shown = items;
            // The state is read while the menu is up, so "Menu 1" in the log proves that the
            // button counts as pressed during that time.
            log << QStringLiteral("Menu %1").arg((pressed ? pressed : button)->GetState());
            return pick;
        };
    }};

    void SetUp() override {
        window.resize(300, 100);
        button = new TigerButton(&window);
        // The height of 30 is deliberately not the 18 that opening enforces, so that the change
        // can be seen.
        button->setGeometry(10, 20, 100, 30);
        button->OnChange = [this] { log << QStringLiteral("Change %1").arg(button->ListIndex()); };
        button->OnUserChange = [this] { log << QStringLiteral("UserChange %1").arg(button->ListIndex()); };
        button->OnAction = [this] { log << "Action"; };
    }
    void ThreeRows() {
        button->HasMenu = true;
        button->AddRow("One");
        button->AddRow("Two");
        button->AddRow("Three");
    }
};

TEST_F(TigerFixture, OpeningFixesTheHeight) {
    QStringList order;
    button->OnOpen = [&] { order << QString::number(button->height()); };
    button->RaiseOpen();
    // The handler itself reads 18, so the height is fixed before OnOpen runs and not after it.
    EXPECT_EQ(order, QStringList({"18"}));
    EXPECT_EQ(button->ListIndex(), -1);
    EXPECT_EQ(button->ListCount(), 0);
}

TEST_F(TigerFixture, AssigningListIndex) {
    ThreeRows();
    button->SetListIndex(1);
    EXPECT_TRUE(button->RowChecked(1));
    EXPECT_EQ(button->text, QStringLiteral("Two"));
    button->SetListIndex(1);
    EXPECT_EQ(log, QStringList({"Change 1", "Change 1"})) << "Change every time, UserChange never";
    log.clear();
    // Choosing -1 unmarks the old row and raises Change, but the caption keeps the text of the row
    // chosen last.
    button->SetListIndex(-1);
    EXPECT_FALSE(button->RowChecked(1));
    EXPECT_EQ(button->text, QStringLiteral("Two"));
    EXPECT_EQ(log, QStringList({"Change -1"}));
    // A row that does not exist fails before anything changes.
    button->SetListIndex(2);
    log.clear();
    EXPECT_THROW(button->SetListIndex(3), OutOfBoundsException);
    EXPECT_EQ(button->ListIndex(), 2);
    EXPECT_TRUE(button->RowChecked(2));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_THROW(button->List(5), OutOfBoundsException);
    // With true as the second argument even -1 is refused, although the call with one argument
    // accepts it as "no choice".
    EXPECT_THROW(button->SetListIndex(-1, true), OutOfBoundsException);
}

TEST_F(TigerFixture, UserPickOrderAndDismissal) {
    ThreeRows();
    button->SetListIndex(1);
    log.clear();
    pick = 2;
    // With a menu the whole choice happens inside the press, and MouseDown returns false; in the
    // push-button form it returns true.
    EXPECT_FALSE(button->MouseDown(5, 5));
    // UserChange comes before Change, and both handlers already see the new index 2.
    EXPECT_EQ(log, QStringList({"Menu 1", "UserChange 2", "Change 2"}));
    // The row that was chosen before the pick stays readable here after ListIndex has moved on.
    EXPECT_EQ(button->LastSelectedIndex, 1);
    EXPECT_FALSE(button->RowChecked(1));
    EXPECT_TRUE(button->RowChecked(2));
    EXPECT_EQ(button->text, QStringLiteral("Three"));
    EXPECT_EQ(shown, QStringList({"One", "Two", "Three"}));
    EXPECT_EQ(button->GetState(), 0);

    // The chosen row again, or a dismissed menu: no event.
    for (int again : {2, -1}) {
        log.clear();
        button->text = QStringLiteral("other");
        // The dismissal runs last, so the caption check after the loop speaks about -1 and not
        // about picking the chosen row again.
        pick = again;
        button->MouseDown(5, 5);
        EXPECT_EQ(log, QStringList({"Menu 1"}));
        EXPECT_EQ(button->ListIndex(), 2);
    }
    EXPECT_EQ(button->text, QStringLiteral("other")) << "a dismissed menu leaves the caption";

    // With a menu a click never raises Action, even without rows.
    TigerButton empty(&window);
    empty.HasMenu = true;
    empty.OnAction = [this] { log << "Action"; };
    // The menu lambda logs the state of this button instead of the fixture's, which is not pressed
    // here.
    pressed = &empty;
    log.clear();
    empty.MouseDown(2, 2);
    empty.MouseUp(2, 2);
    EXPECT_EQ(log, QStringList({"Menu 1"}));
}

TEST_F(TigerFixture, PushButtonAndValue) {
    button->resize(100, 18);
    EXPECT_TRUE(button->MouseDown(5, 5));
    EXPECT_TRUE(button->Value());
    // On a 100 by 18 button (99, 17) is the last point inside; x 100 and y -1 in the releases
    // below are the first ones outside.
    button->MouseUp(99, 17);
    EXPECT_EQ(log, QStringList({"Action"}));
    EXPECT_FALSE(button->Value());
    log.clear();
    button->MouseDown(5, 5);
    button->MouseUp(100, 5); // released outside: cancelled
    button->MouseDown(5, 5);
    button->MouseUp(5, -1);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(button->Value());

    // Setting Value from code changes the pressed state without raising Action.
    button->SetValue(true);
    EXPECT_TRUE(button->Value());
    EXPECT_TRUE(log.isEmpty());
    button->SetValue(false);
    EXPECT_FALSE(button->Value());
}

TEST_F(TigerFixture, TagsInsertAndLookups) {
    button->AddRow("Five", QVariant(5));
    button->AddRow("Plain");
    button->AddSeparator();
    // The number given as a tag is kept as text, so 5 comes back as the string "5" and has to be
    // compared as such.
    EXPECT_EQ(button->RowTag(0), QVariant(QStringLiteral("5")));
    // A row added without a tag has a valid, empty string. A separator and a row that does not
    // exist both give an invalid variant, so isValid() tells the cases apart.
    EXPECT_EQ(button->RowTag(1), QVariant(QString()));
    EXPECT_FALSE(button->RowTag(2).isValid());
    EXPECT_FALSE(button->RowTag(9).isValid());
    EXPECT_EQ(button->lastIndex, 1) << "a separator leaves lastIndex";

    // An index past the end appends: the new row becomes row 3 after Five, Plain and the
    // separator. lastIndex nevertheless holds the requested 10, so it can't be used as the
    // position of the new row.
    button->InsertRow(10, "Appended", "t");
    EXPECT_EQ(button->ListCount(), 4);
    EXPECT_EQ(button->List(3), QStringLiteral("Appended"));
    EXPECT_EQ(button->lastIndex, 10);
    // Inserting at 0 shifts the other rows down by one, which is why Plain is then found at 2 and
    // Appended at 4.
    button->InsertRow(0, "First");
    EXPECT_EQ(button->List(0), QStringLiteral("First"));

    // The search by text ignores letter case and gives -1 when nothing matches.
    EXPECT_EQ(button->GetRowByText(QStringLiteral("PLAIN")), 2);
    EXPECT_EQ(button->GetRowByText(QStringLiteral("missing")), -1);
    EXPECT_EQ(button->GetRowByRowTag(QVariant(QStringLiteral("t"))), 4);
    EXPECT_EQ(button->GetRowByRowTag(QVariant(QStringLiteral("none"))), -1);
    QObject object;
    // An object used as a tag is found again by its pointer, unlike the number above, which is
    // matched as text.
    button->SetRowTag(2, QVariant::fromValue(&object));
    EXPECT_EQ(button->GetRowByRowTag(QVariant::fromValue(&object)), 2);
    button->SetRowTag(99, QVariant(1)); // ignored
    button->CheckRow(-1, true);         // ignored
    button->DisableRow(2);
    EXPECT_FALSE(button->RowEnabled(2));
    button->EnableRow(2);
    EXPECT_TRUE(button->RowEnabled(2));
}

TEST_F(TigerFixture, SetToRemoveRowAndDeleteAll) {
    button->SetTo(QStringLiteral("x")); // no rows: nothing
    EXPECT_EQ(button->text, QString());
    ThreeRows();
    // A text that matches a row, whatever its letter case, chooses that row and raises Change. A
    // text without a match replaces just the caption, and an empty one does nothing.
    button->SetTo(QStringLiteral("two"));
    EXPECT_EQ(button->ListIndex(), 1);
    EXPECT_EQ(log, QStringList({"Change 1"}));
    log.clear();
    button->SetTo(QStringLiteral("Elsewhere"));
    EXPECT_EQ(button->text, QStringLiteral("Elsewhere"));
    EXPECT_EQ(button->ListIndex(), 1);
    button->SetTo(QString());
    EXPECT_EQ(button->text, QStringLiteral("Elsewhere"));
    EXPECT_TRUE(log.isEmpty());

    // Removing a row chooses row 0; the former choice loses its mark.
    button->SetListIndex(2);
    log.clear();
    // The rows were One, Two, Three with Three chosen. Once One is gone, Three slides from row 2
    // to row 1, so the mark has to be taken off at its new index.
    button->RemoveRow(0);
    EXPECT_EQ(button->ListIndex(), 0);
    EXPECT_TRUE(button->RowChecked(0));
    EXPECT_FALSE(button->RowChecked(1));
    EXPECT_EQ(button->text, QStringLiteral("Two"));
    EXPECT_EQ(log, QStringList({"Change 0"}));

    // Removing the last rows: no choice and no caption at the end.
    button->RemoveRow(1);
    log.clear();
    button->RemoveRow(0);
    EXPECT_EQ(button->ListCount(), 0);
    EXPECT_EQ(button->ListIndex(), -1);
    EXPECT_EQ(button->text, QString());
    EXPECT_EQ(log, QStringList({"Change -1"}));

    ThreeRows();
    button->SetListIndex(2);
    log.clear();
    // Deleting all rows clears the caption but raises no event and leaves ListIndex at 2. Code
    // that wants to know whether rows exist should ask ListCount instead.
    button->DeleteAllRows();
    EXPECT_EQ(button->text, QString());
    EXPECT_EQ(button->ListIndex(), 2);
    EXPECT_TRUE(log.isEmpty());
    button->text = QStringLiteral("kept");
    // When there are no rows to delete, the caption is left alone.
    button->DeleteAllRows();
    EXPECT_EQ(button->text, QStringLiteral("kept"));

    button->AddRow("A");
    button->AddRow("B");
    // With false as the second argument the row is chosen and its text becomes the caption, but
    // Change is not raised.
    button->SetListIndex(0, false);
    EXPECT_TRUE(log.isEmpty());
    // SetText renames the chosen row in the list; the caption on the button still reads "A".
    button->SetText(QStringLiteral("Renamed"));
    EXPECT_EQ(button->List(0), QStringLiteral("Renamed"));
    EXPECT_EQ(button->text, QStringLiteral("A"));
}

TEST_F(TigerFixture, RealMenuShowsRowsAndAnswersThePick) {
    user.Change([](AppContext& c) { c.popUpChoice = nullptr; }); // the real menu
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, qvtest::kHangMs));
    ThreeRows();
    button->AddSeparator();
    button->AddRow("Four");
    button->DisableRow(4);
    button->SetListIndex(0);
    log.clear();
    QStringList seen;
    QPoint poppedAt;
    // Pick from the menu once it shows (a menu never found is closed, so the
    // test cannot hang).
    int tries = 0;
    // The function schedules itself again every 20 ms until a menu is visible and gives up after
    // 100 tries, about two seconds. It captures itself and the locals by reference, which holds
    // because MouseDown returns within this test body.
    std::function<void()> pickThird = [&] {
        QMenu* menu = qvtest::VisibleMenu();
        if (!menu) {
            if (++tries < 100) {
                QTimer::singleShot(20, button, pickThird);
            }
            return;
        }
        poppedAt = menu->pos();
        for (QAction* a : menu->actions()) {
            // Each row becomes one string: "-" for a separator, "*" added for the checked row and
            // "!" for a disabled one.
            seen << (a->isSeparator() ? QStringLiteral("-")
                                      : a->text() + (a->isChecked() ? "*" : "") + (a->isEnabled() ? "" : "!"));
        }
        // Action 2 is Three, since the separator comes after it and takes position 3. Return then
        // triggers the active action as a user's key press would.
        menu->setActiveAction(menu->actions().at(2));
        QTest::keyClick(menu, Qt::Key_Return);
        // MouseDown waits for the menu to close, so a menu still open after the key press would
        // block the test.
        if (menu->isVisible()) {
            menu->close();
        }
    };
    // The pick must be scheduled before the press, because MouseDown does not return until the
    // menu is gone; the timer fires in the event loop that runs meanwhile.
    QTimer::singleShot(20, button, pickThird);
    button->MouseDown(5, 5);
    EXPECT_EQ(seen, QStringList({"One*", "Two", "Three", "-", "Four!"}));
    EXPECT_EQ(poppedAt, button->mapToGlobal(QPoint(1, 1))) << "the menu's corner at the button's";
    EXPECT_EQ(log, QStringList({"UserChange 2", "Change 2"}));
    EXPECT_EQ(button->text, QStringLiteral("Three"));
}

// Faces

quint32 Over(const PicturePtr& p, int x, int y) {
    return bars::OverWhite(p, x, y);
}

TEST_F(TigerFixture, FacesByStateEnabledAndMenu) {
    button->resize(100, 18);
    const int midX = popnormleft()->Width();
    // A column inside the middle slice, a column inside the right cap.
    const int mx = 40;
    // Being disabled changes the face just for the unpressed button with a menu; without a menu it
    // keeps the normal face, and a pressed button shows the pressed one even when disabled. rightX
    // is where the right cap begins. In the first and last rows it comes from the width of
    // popnormrightnomenu, although another picture is drawn there.
    struct Case {
        bool menu, enabled;
        int state;
        PicturePtr left, right;
        int rightX;
    } cases[] = {
        {true, true, 0, popnormleft(), popnormright(), 100 - popnormrightnomenu()->Width()},
        {false, true, 0, popnormleft(), popnormrightnomenu(), 100 - popnormrightnomenu()->Width()},
        {true, false, 0, popnormleft(), popdisright(), 100 - popdisright()->Width()},
        {false, false, 0, popnormleft(), popnormrightnomenu(), 100 - popnormrightnomenu()->Width()},
        {true, true, 1, popclickleft(), popclickright(), 100 - popclickright()->Width()},
        {false, false, 1, popclickleft(), popclickrightnomenu(), 100 - popnormrightnomenu()->Width()},
    };
    for (const Case& c : cases) {
        button->HasMenu = c.menu;
        button->setEnabled(c.enabled);
        // SetValue gives the pressed face without a mouse press, which would open the menu in the
        // cases that have one.
        button->SetValue(c.state == 1);
        // An empty caption keeps text ink off the sampled pixels.
        button->text.clear();
        const QImage img = bars::Render(button);
        const QString at = QStringLiteral("menu %1 enabled %2 state %3").arg(c.menu).arg(c.enabled).arg(c.state);
        EXPECT_EQ(bars::Rgb(img, 3, 9), Over(c.left, 3, 9)) << at.toStdString();
        EXPECT_EQ(bars::Rgb(img, c.rightX + 11, 5), Over(c.right, 11, 5)) << at.toStdString();
        EXPECT_EQ(bars::Rgb(img, c.rightX + 11, 12), Over(c.right, 11, 12)) << at.toStdString();
        const PicturePtr mid = c.state == 1 ? popclickmid() : popnormmid();
        EXPECT_EQ(bars::Rgb(img, mx, 9), Over(mid, 0, 9)) << at.toStdString();
        // The corners are cut out by the masks.
        EXPECT_EQ(bars::Rgb(img, 0, 0), 0xFFFFFFu) << at.toStdString();
        EXPECT_EQ(bars::Rgb(img, 99, 17), 0xFFFFFFu) << at.toStdString();
    }
    EXPECT_GT(midX, 0);
}

TEST_F(TigerFixture, DotAndItsDisabledColour) {
    button->resize(100, 18);
    button->hasDot = true;
    button->dotColor = 0x1E1E1E;
    EXPECT_EQ(bars::Rgb(bars::Render(button), 11, 9), 0x1E1E1Eu);
    button->setEnabled(false);
    // A disabled button lightens each colour component by 60: 0x1E is 30, and 30 + 60 = 90 is
    // 0x5A.
    EXPECT_EQ(bars::Rgb(bars::Render(button), 11, 9), 0x5A5A5Au);
    button->dotColor = 0xF0C810; // components past 195 stop at 255
    // 240 + 60 and 200 + 60 both stop at 255, while 16 + 60 = 76 gives the final 0x4C.
    EXPECT_EQ(bars::Rgb(bars::Render(button), 11, 9), 0xFFFF4Cu);
    button->HasMenu = true;
    EXPECT_NE(bars::Rgb(bars::Render(button), 11, 9), 0xFFFF4Cu) << "no dot with a menu";
}

// Where the caption starts: the first column with dark caption ink (text is
// smoothed, so the ink is near the caption grey 50 rather than exactly it).
int CaptionStart(const QImage& img, int y0, int y1, int darkest = 0, int lightest = 0x60) {
    for (int x = 0; x < 60; ++x) {
        for (int y = y0; y <= y1; ++y) {
            const int red = qRed(img.pixel(x, y));
            if (red >= darkest && red <= lightest) {
                return x;
            }
        }
    }
    return -1;
}

TEST_F(TigerFixture, CaptionPlacesAndShortening) {
    button->resize(100, 18);
    // The one-pixel picture exists just to supply a Graphics for measuring text. It must stay
    // alive as long as g is used.
    PicturePtr scratch = Picture::Create(1, 1);
    Graphics& g = *scratch->Graphics();
    g.SetTextFont(QStringLiteral("SmallSystem"));
    g.SetTextSize(0);
    // A caption starting with a full-height vertical stroke shows its start.
    const QString caption = QStringLiteral("IIII");
    const int sw = int(g.StringWidth(caption));
    const int inset = maskleft()->Width();
    // x is the expected start of the caption. A menu puts it right after the left mask, and a dot
    // with alignment 0 adds 8 to that. Without a menu or dot, alignments 0 and 1 centre the text
    // and move it 3 to the left, while alignment 2 centres it exactly: a 20 wide caption would
    // start at 37 or at 40.
    struct Case {
        bool menu, dot;
        int align;
        int x;
    } cases[] = {
        {true, false, 2, inset},
        {false, true, 0, inset + 8},
        {false, true, 2, (100 - sw) / 2},
        {false, false, 0, int(100 / 2.0 - g.StringWidth(caption) / 2.0 - 3)},
        {false, false, 1, int(100 / 2.0 - g.StringWidth(caption) / 2.0 - 3)},
        {false, false, 2, (100 - sw) / 2},
    };
    // The text box is centred in the 18 rows, and the ascent leads from its top to the baseline. A
    // height of 12 and an ascent of 9 would give row 3 + 9 = 12.
    const int yBase = (18 - g.TextHeight()) / 2 + g.TextAscent();
    for (const Case& c : cases) {
        button->HasMenu = c.menu;
        button->hasDot = c.dot;
        // A white dot can't be mistaken for dark caption ink by CaptionStart.
        button->dotColor = 0xFFFFFF;
        button->AlignCaption = c.align;
        button->text = caption;
        const QImage img = bars::Render(button);
        const int start = CaptionStart(img, 0, yBase);
        EXPECT_NEAR(start, c.x, 1) << c.menu << c.dot << c.align;
        // The highlight lies one pixel below, drawn first.
        ASSERT_GE(start, 0);
        EXPECT_NEAR(qRed(img.pixel(start, yBase)), 230, 4) << "highlight under the baseline row";
    }

    // Disabled: the caption in grey 137.
    button->setEnabled(false);
    const QImage grey = bars::Render(button);
    // No pixel is dark enough for the normal caption any more. The next check looks for reds of
    // 128 to 160, which take in 137, and uses the centred position because the settings of the
    // last table row still apply.
    EXPECT_EQ(CaptionStart(grey, 0, yBase - 1), -1);
    EXPECT_NEAR(CaptionStart(grey, 0, yBase - 1, 0x80, 0xA0), (100 - sw) / 2, 1);

    // A caption of W - 22 or wider is shortened in the middle.
    const QString longText = QStringLiteral("A caption far too long for this button");
    // 78 is the button's width of 100 less 22. The shortened text is measured with g, which was
    // set to the same font.
    const QString shortened = StringFunctions::TruncString(longText, 78, true, QStringLiteral("SmallSystem"), 0);
    EXPECT_TRUE(shortened.contains(QStringLiteral("...")));
    EXPECT_LT(g.StringWidth(shortened), 78);
}

TEST(TigerButtonMissingPictures, PaintsWhatItHas) {
    // With no Resources folder the slices cannot be loaded: the caption still
    // draws and nothing fails.
    TigerButton b;
    b.resize(80, 18);
    b.text = QStringLiteral("Text");
    // Getting through this call is the real test; the width check follows from the resize above.
    const QImage img = bars::Render(&b);
    EXPECT_EQ(img.width(), 80);
}

} // namespace
