/*
 * Checks the undo history, menu commands, speech and context menu of a single-line field and a
 * text area. A text change arms a timer, and when it fires the current text is added to the undo
 * history if it differs from the last entry; undo and redo then move entries between two lists.
 * Most tests fire the timer by hand and call menu handlers directly, while a few use the real
 * timer, keyboard or focus. OpenControl comes before typing where the history matters, because it
 * records the starting text. The fixture replaces speech output with a list of strings.
 */
#include "Session.h"
#include "TestSupport.h"

#include "Context.h"
#include "widgets/base/Application.h"
#include "widgets/base/Window.h"
#include "widgets/controls/EditContextMenu.h"
#include "widgets/controls/SpeechOutput.h"
#include "widgets/controls/TextAreaUndo.h"
#include "widgets/controls/TextFieldUndo.h"
#include "widgets/controls/UndoTextCore.h"
#include "widgets/platform/MacMenu.h"
#include "widgets/shell/MenuAccessors.h"
#include "widgets/shell/MenuBar1.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// An application with the menu bar, speech captured instead of spoken.
class UndoTextTest : public ::testing::Test {
protected:
    qvtest::Context context;
    qvtest::Session session;
    void SetUp() override {
        app = new Application();
        app->SetMenuBar(session.MenuBar());
        app->Register();
        // The application is allocated here but deleted through the session that supplied its menu
        // bar, so no test deletes it.
        session.AtEnd([this] { delete app; });
        context.Change([this](AppContext& c) {
            // The flag is read through the fixture at each call, so a test can switch speech off
            // halfway and see the effect at the next menu update.
            c.speechAvailable = [this] { return speechAvailable; };
            // Every run of the speech program becomes one entry, its arguments joined by spaces.
            c.speechRunner = [this](const QStringList& args) { spoken.append(args.join(' ')); };
        });
    }
    void TearDown() override {
        // The callbacks installed in SetUp point into this fixture and must not outlive it.
        context.Reset();
        session.End();
    }

    // Types a text, then lets the snapshot timer fire.
    template <class C> static void TypeAndPause(C& control, const QString& text) {
        control.SetText(text);
        // In a helper this assertion returns from the helper only: the test is marked as failed,
        // but its body carries on.
        ASSERT_TRUE(control.UndoTimer()->Armed());
        control.UndoTimer()->Fire();
    }

    Application* app = nullptr;
    bool speechAvailable = true;
    QStringList spoken;
};

TEST_F(UndoTextTest, TimerIsArmedForHalfASecondByEveryChange) {
    TextFieldUndo field;
    EXPECT_EQ(field.UndoTimer()->Period(), 500);
    EXPECT_FALSE(field.UndoTimer()->Armed());
    field.OpenControl();
    field.SetText("a");
    EXPECT_TRUE(field.UndoTimer()->Armed());
}

TEST_F(UndoTextTest, RealTimerTakesTheSnapshot) {
    TextAreaUndo area;
    area.OpenControl();
    area.SetText("typed");
    // Two entries are expected: the empty text recorded on opening and the typed one. The timer
    // then stays off until the next change.
    EXPECT_TRUE(qvtest::WaitUntil([&] { return area.UndoHistory().size() == 2; }));
    EXPECT_EQ(area.UndoHistory().last(), "typed");
    EXPECT_FALSE(area.UndoTimer()->Armed());
}

TEST_F(UndoTextTest, RunOfChangesMakesOneSnapshotAndUndoReturnsToOpenText) {
    TextFieldUndo field;
    // Set before opening, so this text becomes the first history entry instead of an empty one.
    field.SetText("start");
    field.OpenControl();
    EXPECT_EQ(field.UndoHistory(), QStringList{"start"});
    field.SetText("a");
    field.SetText("ab");
    field.SetText("abc");
    // Three changes but one firing: only the text present at that moment, "abc", is recorded.
    field.UndoTimer()->Fire();
    EXPECT_EQ(field.UndoHistory(), (QStringList{"start", "abc"}));
    field.HandleMenuCommand("EditUndo");
    EXPECT_EQ(field.Text(), "start");
    // Undo leaves the caret behind the last character; "start" has five.
    EXPECT_EQ(field.SelStart(), 5);
    // The first entry is never undone past.
    field.HandleMenuCommand("EditUndo");
    EXPECT_EQ(field.Text(), "start");
}

TEST_F(UndoTextTest, UndoAndRedoWalkTheField) {
    TextFieldUndo field;
    field.OpenControl();
    TypeAndPause(field, "one");
    TypeAndPause(field, "one two");
    field.HandleMenuCommand("EditUndo");
    EXPECT_EQ(field.Text(), "one");
    EXPECT_EQ(field.RedoHistory(), QStringList{"one two"});
    // Undoing does not arm the timer.
    EXPECT_FALSE(field.UndoTimer()->Armed());
    field.HandleMenuCommand("EditRedo");
    EXPECT_EQ(field.Text(), "one two");
    EXPECT_TRUE(field.RedoHistory().isEmpty());
    // With an empty redo history the command does nothing.
    field.HandleMenuCommand("EditRedo");
    EXPECT_EQ(field.Text(), "one two");
    // A new snapshot after an undo empties the redo history.
    field.HandleMenuCommand("EditUndo");
    TypeAndPause(field, "one three");
    EXPECT_TRUE(field.RedoHistory().isEmpty());
    // The undo from "one three" leads to "one": the undone "one two" was dropped and appears in
    // neither direction.
    field.HandleMenuCommand("EditUndo");
    EXPECT_EQ(field.Text(), "one");
}

// A text whose change handler throws: the undo fails, but the history
// does not stay "undoing" (which would stop every later snapshot).
class ThrowingText : public UndoTextCore::Access {
public:
    QString text;
    // Switched on only around the call under test, so the preparing undo and the later recording
    // work normally.
    bool throwOnAssign = false;
    QString CurrentText() const override { return text; }
    // Throws before storing, so a failed undo or redo leaves the text as it was.
    void AssignText(const QString& t) override {
        if (throwOnAssign) {
            throw std::runtime_error("change handler failed");
        }
        text = t;
    }
    int SelectionStart() const override { return 0; }
    int SelectionLength() const override { return 0; }
    void SetSelection(int, int) override {}
    void ReplaceSelection(const QString&) override {}
    bool IsReadOnly() const override { return false; }
    bool IsSecret() const override { return false; }
};

TEST(UndoTextCore, UndoOrRedoThatThrowsLeavesTheHistoryRecording) {
    for (const bool redo : {false, true}) {
        ThrowingText access;
        // The core works on the access object by reference, so that object is declared first and
        // destroyed last.
        UndoTextCore core(access, true);
        access.text = QStringLiteral("one");
        // Makes "one" the base entry. The Tick below adds "one two", which gives the undo one step
        // to take.
        core.ResetHistory();
        access.text = QStringLiteral("one two");
        core.Tick();
        if (redo) {
            // The redo round needs an entry to redo, so one undo has to succeed before assignments
            // start to throw.
            core.UndoAction();
            ASSERT_TRUE(core.CanRedo());
        }
        access.throwOnAssign = true;
        // The exception must reach the caller and not be swallowed by the core.
        EXPECT_THROW(redo ? core.RedoAction() : core.UndoAction(), std::runtime_error) << redo;
        EXPECT_FALSE(core.Undoing()) << redo;
        access.throwOnAssign = false;
        access.text = QStringLiteral("three");
        core.Tick();
        EXPECT_EQ(core.UndoHistory().last(), QStringLiteral("three")) << redo;
    }
}

TEST_F(UndoTextTest, LetterCaseOnlyChangeIsRecorded) {
    TextAreaUndo area;
    area.OpenControl();
    TypeAndPause(area, "abc");
    // The comparison with the last entry must respect letter case, or this text would count as
    // unchanged and be lost.
    TypeAndPause(area, "ABC");
    EXPECT_EQ(area.UndoHistory(), (QStringList{"", "abc", "ABC"}));
    area.HandleMenuCommand("EditUndo");
    EXPECT_EQ(area.Text(), "abc");
}

TEST_F(UndoTextTest, UnchangedTextAtTickRecordsNothing) {
    TextFieldUndo field;
    field.OpenControl();
    TypeAndPause(field, "one");
    // The timer does not fire here, so this text is never seen by the history. When it fires, the
    // text is "one" again, equal to the last entry, and nothing is added.
    field.SetText("one x");
    TypeAndPause(field, "one");
    EXPECT_EQ(field.UndoHistory(), (QStringList{"", "one"}));
}

TEST_F(UndoTextTest, HistoryIsCapped) {
    TextAreaUndo area;
    area.OpenControl();
    // Goes 20 entries past the limit. The oldest are dropped, so the size stays at the limit and
    // the last number typed is still there.
    for (int i = 0; i < UndoTextCore::kMaxSnapshots + 20; ++i) {
        TypeAndPause(area, QString::number(i));
    }
    EXPECT_EQ(area.UndoHistory().size(), UndoTextCore::kMaxSnapshots);
    EXPECT_EQ(area.UndoHistory().last(), QString::number(UndoTextCore::kMaxSnapshots + 19));
    // Large texts: the byte budget holds too.
    const QString big(300 * 1024, QChar('x'));
    // Each text has 307,200 characters and a digit, a little over 600 KiB at two bytes a
    // character. The newest must be kept even when older ones give way to the byte limit.
    for (int i = 0; i < 5; ++i) {
        TypeAndPause(area, big + QString::number(i));
    }
    qint64 bytes = 0;
    for (const QString& s : area.UndoHistory()) {
        // A QString holds 16-bit units, so its size in bytes is twice its length.
        bytes += s.size() * 2;
    }
    EXPECT_LE(bytes, UndoTextCore::kMaxBytes);
    EXPECT_EQ(area.UndoHistory().last(), big + "4");
}

TEST_F(UndoTextTest, ReadOnlyControlNeverUndoesOrReplaces) {
    TextFieldUndo field;
    field.OpenControl();
    TypeAndPause(field, "one");
    // Set only after a snapshot exists, so undo would have something to restore if the read-only
    // state did not stop it.
    field.SetReadOnly(true);
    field.HandleMenuCommand("EditUndo");
    EXPECT_EQ(field.Text(), "one");
    field.StyleReplaceAll("o", "0");
    field.StyleReplace("o", "0");
    EXPECT_EQ(field.Text(), "one");
    field.RaiseEnableMenuItems();
    EXPECT_FALSE(EditUndo()->Enabled());
}

TEST_F(UndoTextTest, PasswordFieldKeepsNoHistoryAndIsNeverSpoken) {
    TextFieldUndo field;
    field.SetText("old secret");
    field.SetPassword(true);
    // Opening normally records the current text; for a password field the history must stay empty
    // even here.
    field.OpenControl();
    EXPECT_TRUE(field.UndoHistory().isEmpty());
    // The timer is armed and fires for a password field too; the tick simply records nothing.
    TypeAndPause(field, "new secret");
    EXPECT_TRUE(field.UndoHistory().isEmpty());
    field.HandleMenuCommand("EditUndo");
    EXPECT_EQ(field.Text(), "new secret");
    // Speech is refused in three places: the handler is not offered, the command is not carried
    // out and the menu item is disabled.
    EXPECT_FALSE(field.HasMenuHandler("SpeechStartSpeaking"));
    EXPECT_FALSE(field.HandleMenuCommand("SpeechStartSpeaking"));
    field.RaiseEnableMenuItems();
    EXPECT_FALSE(SpeechStartSpeaking()->Enabled());
    EXPECT_TRUE(spoken.isEmpty());

    // A field that becomes a password field forgets what it had.
    TextFieldUndo other;
    other.OpenControl();
    TypeAndPause(other, "abc");
    other.SetPassword(true);
    EXPECT_TRUE(other.UndoHistory().isEmpty());
}

TEST_F(UndoTextTest, TrailingLineEndsAreDroppedWithOneActionEach) {
    struct Case {
        const char* text;
        int actions;
    };
    // A carriage return followed by a line feed counts as one line end. In the fourth text, read
    // from the end, that gives a return, a pair and a line feed: three actions.
    const Case cases[] = {{"abc\r\n", 1}, {"abc\r\r", 2}, {"abc\n", 1}, {"abc\n\r\n\r", 3}, {"abc", 0}};
    for (const Case& c : cases) {
        TextFieldUndo field;
        int actions = 0;
        int changes = 0;
        field.OnAction = [&] { ++actions; };
        field.OnTextChange = [&] { ++changes; };
        field.SetText(QString::fromLatin1(c.text));
        EXPECT_EQ(field.Text(), "abc") << c.text;
        EXPECT_EQ(actions, c.actions) << c.text;
        // However many line ends are removed, the change is reported once.
        EXPECT_EQ(changes, 1) << c.text;
        EXPECT_EQ(field.SelStart(), 3) << c.text;

        TextAreaUndo single;
        // With MultiLine off the area strips line ends like the field; with it on, below, the text
        // is kept and no action is raised.
        single.MultiLine = false;
        int areaActions = 0;
        single.OnAction = [&] { ++areaActions; };
        single.SetText(QString::fromLatin1(c.text));
        EXPECT_EQ(single.Text(), "abc") << c.text;
        EXPECT_EQ(areaActions, c.actions) << c.text;
    }
    TextAreaUndo multi;
    int multiActions = 0;
    multi.OnAction = [&] { ++multiActions; };
    multi.SetText("abc\n");
    EXPECT_EQ(multi.Text(), "abc\n");
    EXPECT_EQ(multiActions, 0);
}

TEST_F(UndoTextTest, ReturnKeyRouting) {
    TextFieldUndo field;
    int fieldActions = 0;
    QStringList fieldKeys;
    field.OnAction = [&] { ++fieldActions; };
    // Returning false lets the key go on to the text. Return and Enter raise the action without
    // passing through this handler, so only "a" is logged.
    field.OnKeyDown = [&](const QString& k) {
        fieldKeys.append(k);
        return false;
    };
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Enter);
    QTest::keyClick(&field, Qt::Key_A);
    EXPECT_EQ(fieldActions, 2);
    EXPECT_EQ(fieldKeys, QStringList{"a"});
    EXPECT_EQ(field.Text(), "a");

    // A consumed key does not reach the text.
    field.OnKeyDown = [](const QString&) { return true; };
    QTest::keyClick(&field, Qt::Key_B);
    EXPECT_EQ(field.Text(), "a");

    TextAreaUndo area;
    area.MultiLine = false;
    int areaActions = 0;
    int areaKeys = 0;
    area.OnAction = [&] { ++areaActions; };
    area.OnKeyDown = [&](const QString&) {
        ++areaKeys;
        return false;
    };
    QTest::keyClick(&area, Qt::Key_Return);
    EXPECT_EQ(areaActions, 1);
    // Here the area differs from the field: Return reaches OnKeyDown as well as raising the
    // action.
    EXPECT_EQ(areaKeys, 1);
    EXPECT_EQ(area.Text(), "");

    area.MultiLine = true;
    QTest::keyClick(&area, Qt::Key_Return);
    // The count is still 1 from the key press before: in multi-line mode Return only inserts a
    // line break.
    EXPECT_EQ(areaActions, 1);
    EXPECT_EQ(area.Text(), "\n");
}

TEST_F(UndoTextTest, ShortcutUndoUsesTheSnapshotHistory) {
    TextFieldUndo field;
    field.OpenControl();
    TypeAndPause(field, "one");
    TypeAndPause(field, "one two");
    // One step goes back over a whole pause, from "one two" to "one", so the shortcut and the menu
    // command share the same history.
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field.Text(), "one");
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field.Text(), "one two");
}

TEST_F(UndoTextTest, MenuEnablingFollowsTheControl) {
    TextAreaUndo area;
    area.OpenControl();
    int raised = 0;
    area.OnEnableMenuItems = [&] { ++raised; };
    area.RaiseEnableMenuItems();
    // The history already holds the empty opening text, but a single entry leaves nothing to undo.
    // Stopping speech stays possible even without text.
    EXPECT_FALSE(EditUndo()->Enabled());
    EXPECT_FALSE(EditSelectAll()->Enabled());
    EXPECT_FALSE(SpeechStartSpeaking()->Enabled());
    EXPECT_TRUE(SpeechStopSpeaking()->Enabled());
    // The control's own handler runs once for each menu update.
    EXPECT_EQ(raised, 1);

    TypeAndPause(area, "text");
    area.SetSelStart(0);
    area.RaiseEnableMenuItems();
    EXPECT_TRUE(EditUndo()->Enabled());
    EXPECT_TRUE(EditSelectAll()->Enabled());
    EXPECT_TRUE(SpeechStartSpeaking()->Enabled());
    area.HandleMenuCommand("EditSelectAll");
    EXPECT_EQ(area.SelLength(), 4);
    area.RaiseEnableMenuItems();
    // Select All is offered only while some of the text is unselected, so it turns off once all
    // four characters are selected.
    EXPECT_FALSE(EditSelectAll()->Enabled());

    // Without the speech program both Speech items are off.
    speechAvailable = false;
    area.RaiseEnableMenuItems();
    EXPECT_FALSE(SpeechStartSpeaking()->Enabled());
    EXPECT_FALSE(SpeechStopSpeaking()->Enabled());
    EXPECT_FALSE(area.HasMenuHandler("SpeechStopSpeaking"));
}

TEST_F(UndoTextTest, SpeechSpeaksSelectionOrWholeTextWithInterrupt) {
    TextFieldUndo field;
    field.SetText("hello world");
    field.SetSelStart(6);
    field.SetSelLength(5);
    field.HandleMenuCommand("SpeechStartSpeaking");
    // Running speech is cancelled first, then the new text starts. By the usual command-line
    // convention "--" ends the options, so a text beginning with a dash is not taken for one.
    EXPECT_EQ(spoken, (QStringList{"--cancel", "-- world"}));
    spoken.clear();
    field.SetSelLength(0);
    field.HandleMenuCommand("SpeechStartSpeaking");
    EXPECT_EQ(spoken, (QStringList{"--cancel", "-- hello world"}));
    spoken.clear();
    field.HandleMenuCommand("SpeechStopSpeaking");
    EXPECT_EQ(spoken, QStringList{"--cancel"});
}

TEST_F(UndoTextTest, FocusLossCollapsesTheSelection) {
    QWidget window;
    // Both fields are children of the window, which deletes them when it goes out of scope.
    auto* field = new TextFieldUndo(&window);
    auto* other = new TextFieldUndo(&window);
    int lost = 0;
    field->OnLostFocus = [&] { ++lost; };
    window.show();
    field->SetText("abcdef");
    field->setFocus();
    QApplication::setActiveWindow(&window);
    // Focus can arrive later through the event loop, so the test waits for it before making the
    // selection that the focus loss must collapse.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return field->HasFocus; }));
    field->SetSelStart(1);
    field->SetSelLength(3);
    other->setFocus();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !field->HasFocus; }));
    EXPECT_EQ(field->SelLength(), 0);
    EXPECT_EQ(lost, 1);
}

TEST_F(UndoTextTest, MenuCommandsReachTheFocusedField) {
    Window window;
    auto* field = new TextFieldUndo(window.Content());
    window.Place(field, 10, 10, 200, 22);
    window.ShowWindow();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return field->HasFocus; }));
    TypeAndPause(*field, "one");
    TypeAndPause(*field, "one two");
    // The enabled state is worked out on request, so the menus are updated before the item is
    // read.
    app->UpdateMenus();
    EXPECT_TRUE(EditUndo()->Enabled());
    // Goes through the application, which has to find the focused field, whereas most other tests
    // call the control's handler directly.
    EXPECT_TRUE(app->DoMenuCommand("EditUndo"));
    EXPECT_EQ(field->Text(), "one");
    EXPECT_TRUE(app->DoMenuCommand("EditRedo"));
    EXPECT_EQ(field->Text(), "one two");
}

TEST_F(UndoTextTest, StyleReplaceWorksThroughTheSelection) {
    TextAreaUndo area;
    area.SetText("aaaa");
    // The search continues behind each replacement: "aaaa" is two matches and becomes "aa".
    // Searching the result again would shrink it to "a".
    area.StyleReplaceAll("aa", "a");
    EXPECT_EQ(area.Text(), "aa");
    area.SetText("one two one");
    // Replaces the first match only; the second "one" stays.
    area.StyleReplace("one", "1");
    EXPECT_EQ(area.Text(), "1 two one");
    area.StyleReplace("zzz", "1");
    // An empty search text matches nothing, so the call leaves the text alone.
    area.StyleReplaceAll("", "x");
    EXPECT_EQ(area.Text(), "1 two one");
    // The replacement contains the search text, so inserted characters must not be searched again
    // or the run would never end.
    area.StyleReplaceAll("o", "oo");
    EXPECT_EQ(area.Text(), "1 twoo oone");
    // A whole run of replacements ends in one snapshot.
    area.OpenControl();
    area.StyleReplaceAll("oo", "0");
    area.UndoTimer()->Fire();
    EXPECT_EQ(area.UndoHistory(), (QStringList{"1 twoo oone", "1 tw0 0ne"}));
}

// The context menu as it opens: the entries' texts and enabled states.
QStringList MenuShape(MenuItem& root) {
    QStringList out;
    for (int i = 0; i < root.Count(); ++i) {
        MenuItem* item = root.Item(i);
        // A plus sign marks an enabled entry. Submenus follow in brackets through recursion, as in
        // "Speech+[Start Speaking,Stop Speaking+]".
        QString s = item->Text() + (item->Enabled() ? "+" : "");
        if (item->Count() > 0) {
            s += "[" + MenuShape(*item).join(",") + "]";
        }
        out.append(s);
    }
    return out;
}

TEST_F(UndoTextTest, ContextMenuEnableStates) {
    using EditContextMenu::State;
    struct Case {
        const char* name;
        State state;
        QStringList expected;
    };
    // Only the flags that matter are set in each state; the others keep their defaults.
    State emptyField;
    emptyField.clipboardHasText = true;
    emptyField.speechAvailable = true;
    State readOnlyArea;
    readOnlyArea.withUndo = true;
    readOnlyArea.canUndo = false;
    readOnlyArea.readOnly = true;
    readOnlyArea.hasSelection = true;
    readOnlyArea.hasText = true;
    readOnlyArea.clipboardHasText = true;
    readOnlyArea.speechAvailable = true;
    State password;
    password.password = true;
    password.hasSelection = true;
    password.hasText = true;
    password.allSelected = true;
    password.clipboardHasText = true;
    password.speechAvailable = true;
    // Undo and its separator appear only with withUndo. Read-only blocks Cut, Paste and Delete but
    // leaves Copy and speech; a password blocks Cut, Copy and speaking but leaves Paste and
    // Delete. Its Select All is off because everything is already selected.
    const Case cases[] = {
        {"empty field",
         emptyField,
         {"Cut", "Copy", "Paste+", "Delete", "-", "Select All", "-", "Speech+[Start Speaking,Stop Speaking+]"}},
        {"read-only area",
         readOnlyArea,
         {"Undo", "-", "Cut", "Copy+", "Paste", "Delete", "-", "Select All+", "-",
          "Speech+[Start Speaking+,Stop Speaking+]"}},
        {"password",
         password,
         {"Cut", "Copy", "Paste+", "Delete+", "-", "Select All", "-", "Speech+[Start Speaking,Stop Speaking+]"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MenuItem> root = EditContextMenu::Build(c.state);
        EXPECT_EQ(MenuShape(*root), c.expected) << c.name;
    }
}

TEST_F(UndoTextTest, ContextMenuChoicesActOnTheControl) {
    QString choice;
    context.Change([&](AppContext& c) {
        // Answers in place of a real popup, so ShowPopup does not wait for a user. The choice is
        // captured by reference and can be changed before each call.
        c.popUpChoice = [&](const QStringList& items) { return qvtest::ItemOf(items, choice); };
    });
    // A different text is put on the clipboard first, so finding "hello" afterwards proves that
    // Cut wrote it.
    QGuiApplication::clipboard()->setText("clip");
    TextFieldUndo field;
    field.SetText("hello world");
    field.SetSelStart(0);
    field.SetSelLength(5);
    choice = "Cut";
    field.ShowPopup();
    EXPECT_EQ(field.Text(), " world");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello");
    choice = "Paste";
    // Cut left the caret at the start, so pasting there restores the full text.
    field.ShowPopup();
    EXPECT_EQ(field.Text(), "hello world");
    // Dismissing changes nothing.
    choice.clear();
    field.ShowPopup();
    EXPECT_EQ(field.Text(), "hello world");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello");

    // A password's text never reaches the clipboard.
    field.SetPassword(true);
    field.SetSelStart(0);
    field.SetSelLength(5);
    choice = "Copy";
    field.ShowPopup();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello");
    // Deleting stays allowed in a password field, since it reveals nothing.
    choice = "Delete";
    field.ShowPopup();
    EXPECT_EQ(field.Text(), " world");

    TextAreaUndo area;
    area.OpenControl();
    TypeAndPause(area, "typed");
    choice = "Undo";
    area.ShowPopup();
    EXPECT_EQ(area.Text(), "");
}

TEST(PlixMenuTest, AppendPlixSetsEveryPart) {
    MenuItem root;
    auto icon = Picture::Create(4, 4);
    // The flags are mixed on purpose: the item is disabled yet checked and automatically enabled,
    // so exchanging the enabled flag with either of the others would show.
    MenuItem* item = GlobalMethods::AppendPlix(&root, "Entry", QString("tag"), false, icon, true, "name", true);
    auto* plix = qobject_cast<PlixMenuItem*>(item);
    ASSERT_NE(plix, nullptr);
    EXPECT_EQ(plix->Icon, icon);
    EXPECT_EQ(plix->ItemTag.toString(), "tag");
    EXPECT_FALSE(item->Enabled());
    EXPECT_TRUE(item->Checked());
    EXPECT_EQ(item->Name(), "name");
    EXPECT_TRUE(item->AutoEnable);
    // The other extreme: an invalid tag and a null icon are accepted, and the menu action is left
    // without an icon.
    MenuItem* plain = GlobalMethods::AppendPlix(&root, "Plain", QVariant(), true, nullptr, false, "", false);
    EXPECT_EQ(qobject_cast<PlixMenuItem*>(plain)->Icon, nullptr);
    EXPECT_TRUE(plain->Action()->icon().isNull());
    // A separator must stay disabled, so it is also kept out of automatic enabling.
    MenuItem* sep = GlobalMethods::AddSeparatorPlix(&root);
    EXPECT_TRUE(sep->IsSeparator());
    EXPECT_FALSE(sep->Enabled());
    EXPECT_FALSE(sep->AutoEnable);
    // Each call added exactly one entry to the menu it was given, the separator included.
    EXPECT_EQ(root.Count(), 3);
}

} // namespace
