// The ask dialog: rows sized to the options, and the answers read back by
// name after OK or Cancel, driven through the keyboard and the buttons.

#include "TestSupport.h"
#include "TextFit.h"
#include "WindowsFixture.h"

#include "ui/windows/WNDAskWindow.h"
#include "widgets/controls/SpellCheckEditField.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Builds options, shows them in the ask dialog and checks the form's measures and the values
// written back. ShowMe returns only when the dialog is dismissed, so each test queues its steps
// with WhileShown first and checks the outcome after ShowMe. Options are shared pointers, which
// lets a test read through its own pointer what the dialog committed. Rows count from 1, and index
// 0 is the hidden design member.
cAskOptionPtr Text(const QString& label, const QString& name, const QString& value = QString()) {
    auto o = std::make_shared<cAskOption>();
    o->ObjectType = cAskOption::kTextField;
    o->Label = label;
    o->Name = name;
    o->Value = value;
    return o;
}

class AskFixture : public qvtest::WindowsFixture {
protected:
    // Runs the steps once the dialog is up; fails when it is never dismissed.
    static void WhileShown(WNDAskWindow* w, std::function<void()> steps) {
        // Fires only once events are processed, which happens inside ShowMe. With w as context the
        // timer is dropped if the window is destroyed first.
        QTimer::singleShot(0, w, [w, steps = std::move(steps)] {
            // The first turn of the event loop may come before the window is on screen, and the
            // typed keys need it active.
            qvtest::WaitUntil([w] { return w->isVisible(); });
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w, qvtest::kHangMs));
            steps();
        });
        // Turns a dialog nobody dismissed into a test failure instead of an endless wait: hiding
        // it lets ShowMe return. If it was dismissed in time, nothing happens.
        QTimer::singleShot(5000, w, [w] {
            if (w->isVisible()) {
                ADD_FAILURE() << "the dialog was not dismissed";
                w->hide();
            }
        });
    }
    static void Type(SpellCheckEditField* field, const QString& text) {
        field->setFocus();
        // Typed text goes after the present value, so "new" typed into "old" gives "oldnew".
        field->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, text);
    }
};

TEST_F(AskFixture, TheFormIsSizedToItsRows) {
    struct Case {
        int rows;
        int height;
    };
    // Each row adds 36 to a base of 128: one row gives 164, three give 128 + 108 = 236.
    for (const Case& c : {Case{0, 128}, Case{1, 164}, Case{3, 236}}) {
        SCOPED_TRACE(c.rows);
        auto* w = new WNDAskWindow();
        QList<cAskOptionPtr> options;
        for (int i = 0; i < c.rows; ++i) {
            options << Text(QStringLiteral("Label %1:").arg(i), QStringLiteral("n%1").arg(i));
        }
        WhileShown(w, [w] { w->BtnCancel->click(); });
        w->ShowMe(options, QStringLiteral("Title"), QStringLiteral("About"));
        EXPECT_EQ(w->Height(), c.height);
        EXPECT_EQ(w->Height(), 128 + 36 * c.rows);
        EXPECT_EQ(w->Width(), 414);
        // Both buttons keep 40 above the bottom edge, so with three rows they sit at 196.
        EXPECT_EQ(w->BtOK->y(), c.height - 40);
        EXPECT_EQ(w->BtnCancel->y(), c.height - 40);
        ASSERT_EQ(w->RowCount(), c.rows);
        for (int i = 1; i <= c.rows; ++i) {
            // Row 3 starts at 88 + 72 = 160 and ends at 182, which leaves 14 above the buttons.
            // Labels end at 100, 14 short of the fields.
            EXPECT_EQ(w->EditField1(i)->geometry(), QRect(114, 88 + 36 * (i - 1), 280, 22));
            EXPECT_EQ(w->StaticText1(i)->geometry(), QRect(18, 88 + 36 * (i - 1), 82, 22));
            // Rows count from 1 but the options were numbered from 0, hence i - 1.
            EXPECT_EQ(w->StaticText1(i)->text(), QStringLiteral("Label %1:").arg(i - 1));
            EXPECT_EQ(w->EditField1(i)->toolTip(), QStringLiteral("n%1").arg(i - 1));
        }
        EXPECT_FALSE(w->EditField1(0)->isVisibleTo(w)) << "the design member stays hidden";
        EXPECT_EQ(w->Title(), QStringLiteral("Title"));
        EXPECT_EQ(w->LblAbout->text(), QStringLiteral("About"));
        // A name that no option has gives an empty string.
        EXPECT_EQ(w->GetNamedValue(QStringLiteral("anything")), QString());
        w->CloseWindowNow();
    }
}

TEST_F(AskFixture, OkAndReturnCommitTheTypedText) {
    for (const bool viaReturn : {false, true}) {
        SCOPED_TRACE(viaReturn);
        auto* w = new WNDAskWindow();
        cAskOptionPtr title = Text(QStringLiteral("Title:"), QStringLiteral("Template Title"));
        WhileShown(w, [w, viaReturn] {
            Type(w->EditField1(1), QStringLiteral("Spring shoes"));
            if (viaReturn) {
                // Return has to confirm the dialog and not add a line break to the text, which the
                // check on the field's text below confirms.
                QTest::keyClick(w->EditField1(1), Qt::Key_Return);
            } else {
                w->BtOK->click();
            }
        });
        w->ShowMe({title}, QStringLiteral("Template Title"), QStringLiteral("Enter a title."));
        // Dismissing the dialog does not destroy it, so its state is read here, before
        // CloseWindowNow.
        EXPECT_TRUE(w->OK);
        // Asked for in lower case although the option is named "Template Title".
        EXPECT_EQ(w->GetNamedValue(QStringLiteral("template title")), QStringLiteral("Spring shoes"));
        EXPECT_EQ(title->Value, QStringLiteral("Spring shoes")) << "the caller's own option";
        EXPECT_EQ(w->EditField1(1)->Text(), QStringLiteral("Spring shoes")) << "one line, no line end";
        w->CloseWindowNow();
    }
}

TEST_F(AskFixture, CancelAndEscapeLeaveOkFalse) {
    for (const bool viaEscape : {false, true}) {
        SCOPED_TRACE(viaEscape);
        auto* w = new WNDAskWindow();
        cAskOptionPtr first = Text(QStringLiteral("A:"), QStringLiteral("a"), QStringLiteral("old"));
        cAskOptionPtr second = Text(QStringLiteral("B:"), QStringLiteral("b"));
        WhileShown(w, [w, viaEscape] {
            Type(w->EditField1(1), QStringLiteral("new"));
            QTest::keyClick(w->EditField1(1), Qt::Key_Tab); // commits the first field
            // Shows that Tab moved on and was not typed into the field; the Escape below goes to
            // this second field.
            EXPECT_TRUE(w->EditField1(2)->hasFocus());
            if (viaEscape) {
                QTest::keyClick(w->EditField1(2), Qt::Key_Escape);
            } else {
                w->BtnCancel->click();
            }
        });
        w->ShowMe({first, second}, QStringLiteral("T"), QString());
        EXPECT_FALSE(w->OK);
        // Cancel does not take back what is already committed, so a caller has to look at OK
        // before using the values.
        EXPECT_EQ(first->Value, QStringLiteral("oldnew")) << "committed by Tab before Cancel";
        EXPECT_EQ(second->Value, QString());
        w->CloseWindowNow();
    }
}

TEST_F(AskFixture, NamesAreMatchedWithoutCaseAndOtherKindsGetNoRow) {
    auto* w = new WNDAskWindow();
    cAskOptionPtr one = Text(QStringLiteral("One:"), QStringLiteral("Same"), QStringLiteral("1"));
    auto hidden = std::make_shared<cAskOption>();
    // Any kind other than kTextField serves here: it gets no row, yet its value is still found by
    // name.
    hidden->ObjectType = 2;
    hidden->Name = QStringLiteral("Hidden");
    hidden->Value = QStringLiteral("kept");
    cAskOptionPtr two = Text(QStringLiteral("Two:"), QStringLiteral("SAME"), QStringLiteral("2"));
    WhileShown(w, [w] {
        // Three options but two rows, and the rows stay 36 apart, so the option between them
        // leaves no gap.
        EXPECT_EQ(w->RowCount(), 2);
        EXPECT_EQ(w->EditField1(2)->y() - w->EditField1(1)->y(), 36);
        EXPECT_EQ(w->EditField1(2)->toolTip(), QStringLiteral("SAME"));
        Type(w->EditField1(2), QStringLiteral("x"));
        w->BtOK->click();
    });
    // 19 characters repeated 30 times make 570, far more than the 280 by 60 label can show.
    const QString longAbout = QStringLiteral("A long about text. ").repeated(30);
    w->ShowMe({one, hidden, two}, QStringLiteral("T"), longAbout);
    EXPECT_EQ(w->LblAbout->geometry(), QRect(114, 14, 280, 60)) << "a long text does not move the layout";
    // What does not fit is cut at a word, and the whole text is the tool-tip.
    EXPECT_TRUE(w->LblAbout->text().endsWith(QChar(0x2026))) << w->LblAbout->text().toStdString();
    // chopped(1) takes off the ellipsis; what remains must be the unchanged start of the full
    // text.
    EXPECT_TRUE(longAbout.startsWith(w->LblAbout->text().chopped(1)));
    EXPECT_EQ(w->LblAbout->toolTip(), longAbout);
    EXPECT_EQ(TextFit::Describe(TextFit::Sweep(w)), QString());
    // Two rows of 36; the long text adds no height.
    EXPECT_EQ(w->Height(), 128 + 72);
    EXPECT_TRUE(w->OK);
    // A commit under a shared name writes every option of that name; the first
    // one answers.
    EXPECT_EQ(one->Value, QStringLiteral("2x"));
    // The x was typed into this option's field, turning "2" into "2x"; the first option was "1"
    // and took the same text without being typed into.
    EXPECT_EQ(two->Value, QStringLiteral("2x"));
    EXPECT_EQ(w->GetNamedValue(QStringLiteral("same")), QStringLiteral("2x"));
    EXPECT_EQ(w->GetNamedValue(QStringLiteral("hidden")), QStringLiteral("kept"));
    EXPECT_EQ(w->GetNamedValue(QStringLiteral("missing")), QString());
}

} // namespace
