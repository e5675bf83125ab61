// "Advanced Settings", the competitor graph's title sheet, shown for real:
// its layout, the title it opens with, OK, Cancel, Return, Enter and Escape,
// and what the competitor window does with the answer.

#include "CompetitorFixture.h"

#include "ui/competitors/WNDAdvancedCompare.h"
#include "widgets/controls/SpellCheckEditField.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTextCursor>

namespace {

// Drives the real sheet from inside the call that shows it. Advanced() queues its steps on a timer
// and then presses the button; that call returns only when the sheet has been answered, so the
// steps run in the event loop turning meanwhile. Sheet() finds the window by type among the
// visible top-level ones. What the steps saw of the sheet is checked inside them, and what the
// competitor window made of the answer is checked after Advanced() returns, once the sheet is
// gone.
class AdvancedSettings : public CompetitorFixture {
protected:
    void SetUp() override {
        CompetitorFixture::SetUp();
        // The sheet itself answers: no stand-in for it.
        session.AnswerModals([](const QString&, const QVariantMap&) { return std::optional<QVariant>(); });
    }
    void TearDown() override {
        // Deleting a guard cancels the timers bound to it. Without this, a five-second timer of a
        // finished test, set moments ago, could still fire and act on a sheet of a later test.
        qDeleteAll(guards);
        CompetitorFixture::TearDown();
    }

    // The shown sheet, or null.
    static WNDAdvancedCompare* Sheet() {
        // A dialog with a parent is still a window of its own, so it is listed here and not only
        // as a child of the competitor window.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* sheet = qobject_cast<WNDAdvancedCompare*>(widget);
            if (sheet && sheet->isVisible() && !sheet->IsClosing()) {
                return sheet;
            }
        }
        return nullptr;
    }

    // Presses "Advanced..." and runs the steps on the sheet once it shows; a
    // sheet the steps leave open is hidden after five seconds (and fails).
    void Advanced(WNDCompareGraph* w, const std::function<void(WNDAdvancedCompare&)>& steps) {
        auto* guard = new QObject();
        guards << guard;
        // Reset for each call, so that an earlier call's steps cannot pass for this one's.
        ran = false;
        // Must be queued before the button is pressed: nothing after PushButton1_Action() runs
        // until the sheet is dismissed.
        QTimer::singleShot(0, guard, [this, steps] {
            WNDAdvancedCompare* sheet = Sheet();
            if (!sheet) {
                ADD_FAILURE() << "no sheet was shown";
                return;
            }
            ran = true;
            lastSheet = sheet;
            steps(*sheet);
        });
        QTimer::singleShot(5000, guard, [] {
            if (WNDAdvancedCompare* sheet = Sheet()) {
                ADD_FAILURE() << "the sheet was not dismissed";
                // Hiding ends the wait for an answer, so a forgotten sheet fails the test instead
                // of hanging it.
                sheet->hide();
            }
        });
        w->PushButton1_Action();
        EXPECT_TRUE(ran);
        // The caller closes the sheet, answered or not.
        EXPECT_TRUE(qvtest::WaitUntil([] { return lastSheet.isNull(); }));
    }

    // One keyword is ticked and its rebuild awaited, so the graph has settled before a test reads
    // or changes the title.
    WNDCompareGraph* Ready() {
        WNDCompareGraph* w = Show(1);
        TickKeyword(w, 11, true);
        WaitForRebuild(w);
        return w;
    }

    static QString Selected(SpellCheckEditField* field) { return field->textCursor().selectedText(); }

    QList<QObject*> guards;
    bool ran = false;
    // Turns null by itself when the sheet is deleted, which is what Advanced() waits for; static,
    // so that the wait's lambda needs no capture.
    static inline QPointer<WNDAdvancedCompare> lastSheet;
};

TEST_F(AdvancedSettings, TheSheetOpensOnTheWholeTitleAndReturnKeepsIt) {
    WNDCompareGraph* w = Ready();
    // No row chosen, so that row 0 afterwards can only come from the answer.
    w->popTemplates->SetListIndex(-1);
    ASSERT_EQ(w->graph->title->Text, "Compare Keywords");
    Advanced(w, [w](WNDAdvancedCompare& d) {
        EXPECT_EQ(d.windowTitle(), "Advanced Settings");
        EXPECT_EQ(d.parentWidget(), w) << "a sheet of the competitor window";
        EXPECT_EQ(d.windowModality(), Qt::WindowModal);
        EXPECT_EQ(QSize(d.Width(), d.Height()), QSize(416, 127));
        EXPECT_EQ(QSize(d.MinWidth, d.MinHeight), QSize(d.MaxWidth, d.MaxHeight)) << "not resizable";
        struct Control {
            QWidget* widget;
            QRect bounds;
        };
        // Bounds are relative to Content(). The right edges agree: 20+376, 105+291 and 316+80 are
        // all 396, which leaves 20 of the width of 416.
        const Control controls[] = {
            {d.StaticText2, QRect(20, 14, 376, 20)},    {d.StaticText1, QRect(20, 47, 79, 20)},
            {d.txtGraphTitle, QRect(105, 46, 291, 22)}, {d.PushButton2, QRect(224, 87, 80, 20)},
            {d.PushButton1, QRect(316, 87, 80, 20)},
        };
        for (const Control& c : controls) {
            EXPECT_EQ(c.widget->parentWidget(), d.Content());
            EXPECT_EQ(c.widget->geometry(), c.bounds) << c.widget->metaObject()->className();
            EXPECT_TRUE(c.widget->isVisible());
        }
        EXPECT_EQ(d.StaticText2->text(), "Enter your settings for your graph...");
        EXPECT_LT(d.StaticText2->font().pointSizeF(), d.StaticText1->font().pointSizeF());
        EXPECT_EQ(d.StaticText1->text(), "Graph Title:");
        EXPECT_EQ(d.PushButton1->text(), "OK");
        EXPECT_TRUE(d.PushButton1->isDefault());
        EXPECT_EQ(d.PushButton2->text(), "Cancel");
        EXPECT_FALSE(d.PushButton2->isDefault());
        // Tab goes from the field to Cancel, then to OK.
        QList<QWidget*> chain;
        for (QWidget* next = d.txtGraphTitle->nextInFocusChain(); next != d.txtGraphTitle && chain.size() < 50;
             next = next->nextInFocusChain()) {
            // The focus chain is a ring through the whole window, including widgets Tab skips, so
            // only those Tab stops at are kept.
            if ((next->focusPolicy() & Qt::TabFocus) && d.isAncestorOf(next)) {
                chain << next;
            }
        }
        EXPECT_EQ(chain, (QList<QWidget*>{d.PushButton2, d.PushButton1}));

        EXPECT_FALSE(d.OK);
        // The sheet's own focus widget, which is known even when the sheet is not the active
        // window.
        EXPECT_EQ(d.focusWidget(), d.txtGraphTitle);
        EXPECT_EQ(d.txtGraphTitle->toPlainText(), "Compare Keywords");
        EXPECT_EQ(Selected(d.txtGraphTitle), "Compare Keywords");
        QTest::keyClick(d.txtGraphTitle, Qt::Key_Return);
        EXPECT_TRUE(d.OK);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.txtGraphTitle->toPlainText(), "Compare Keywords") << "Return adds no line";
    });
    EXPECT_EQ(w->graph->title->Text, "Compare Keywords");
    // An accepted title selects the custom row even when its text has not changed.
    EXPECT_EQ(w->popTemplates->ListIndex(), 0);
    EXPECT_EQ(w->popTemplates->List(0), "Custom Analysis");
}

TEST_F(AdvancedSettings, EachAnswerReachesTheGraphOrLeavesItAlone) {
    WNDCompareGraph* w = Ready();
    enum class Answer { Return, Enter, ClickOK, Escape, EscapeOnCancel, ClickCancel };
    struct Case {
        const char* typed; // replaces the selected title; "" empties the field
        Answer answer;
        bool taken;
        const char* titleAfterRebuild; // null: as entered
    };
    // Order matters, as each title carries over to the next case: the three cancelled ones must
    // open on and keep "Shoes, us against them", and the last one opens on the empty title.
    const Case cases[] = {
        {"Shoes, us against them", Answer::Return, true, nullptr},
        {"Typed, then cancelled", Answer::Escape, false, nullptr},
        {"Typed, then cancelled", Answer::ClickCancel, false, nullptr},
        {"Typed, then cancelled", Answer::EscapeOnCancel, false, nullptr},
        {"Boots & <socks>", Answer::Enter, true, nullptr},
        {"Title 2", Answer::ClickOK, true, nullptr},
        {"", Answer::ClickOK, true, nullptr},
        {"no WEBSITE selected", Answer::Return, true, "Compare Keywords"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w->popTemplates->SetListIndex(-1);
        const QString before = w->graph->title->Text;
        Advanced(w, [&c, before](WNDAdvancedCompare& d) {
            // A fresh sheet each time: what an earlier sheet held is gone.
            EXPECT_FALSE(d.OK);
            EXPECT_EQ(d.txtGraphTitle->toPlainText(), before);
            EXPECT_EQ(Selected(d.txtGraphTitle), before);
            if (*c.typed) {
                QTest::keyClicks(d.txtGraphTitle, QString::fromUtf8(c.typed));
            } else {
                // Typing an empty string sends no keys and would leave the old title; Backspace
                // deletes the selection.
                QTest::keyClick(d.txtGraphTitle, Qt::Key_Backspace);
            }
            EXPECT_EQ(d.GraphTitle(), QString::fromUtf8(c.typed));
            switch (c.answer) {
            case Answer::Return:
                QTest::keyClick(d.txtGraphTitle, Qt::Key_Return);
                break;
            case Answer::Enter:
                // The keypad's key, which has a key code other than Return's.
                QTest::keyClick(d.txtGraphTitle, Qt::Key_Enter, Qt::KeypadModifier);
                break;
            case Answer::ClickOK:
                QTest::mouseClick(d.PushButton1, Qt::LeftButton);
                break;
            case Answer::Escape:
                QTest::keyClick(d.txtGraphTitle, Qt::Key_Escape);
                break;
            case Answer::EscapeOnCancel:
                // Escape must also cancel when a button, not the field, receives it.
                d.PushButton2->setFocus();
                QTest::keyClick(d.PushButton2, Qt::Key_Escape);
                break;
            case Answer::ClickCancel:
                QTest::mouseClick(d.PushButton2, Qt::LeftButton);
                break;
            }
            EXPECT_FALSE(d.isVisible()) << "every answer hides the sheet";
            EXPECT_EQ(d.OK, c.taken);
        });
        const QString entered = c.taken ? QString::fromUtf8(c.typed) : before;
        EXPECT_EQ(w->graph->title->Text, entered);
        EXPECT_EQ(w->popTemplates->ListIndex(), c.taken ? 0 : -1);
        // Changing the rank rebuilds the graph. An entered title outlives that, even an empty one,
        // but "no WEBSITE selected" gives way to "Compare Keywords".
        w->popRank_UserChange();
        EXPECT_EQ(w->graph->title->Text, c.titleAfterRebuild ? QString::fromLatin1(c.titleAfterRebuild) : entered);
    }
}

} // namespace
