// The spell-checking text area: its context menu for each kind of selection
// and what the choices do, finding misspelt words, per-area ignoring, the
// Spelling commands and the spelling panel's buttons, text-change reporting.

#include "widgets/controls/SpellCheckEditField.h"
#include "TestSupport.h"
#include "UrlCatcher.h"
#include "runtime/SpellChecker.h"
#include "widgets/base/Window.h"
#include "widgets/controls/CocoaSpellChecker.h"
#include "widgets/controls/SpellingPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Entry = SpellCheckEditField::MenuEntry;

// "text" for an enabled entry, "(text)" for a disabled one, "-" for a
// separator, "text>" for a submenu.
QStringList Describe(const QList<Entry>& entries) {
    // Flattens the entries to strings so that order, separators and enabled state can be compared
    // in one step. A submenu is written with ">" whether or not it is enabled, and its children
    // are not listed.
    QStringList out;
    for (const Entry& e : entries) {
        if (e.IsSeparator()) {
            out << QStringLiteral("-");
        } else if (!e.children.isEmpty()) {
            out << e.text + QStringLiteral(">");
        } else {
            out << (e.enabled ? e.text : QStringLiteral("(") + e.text + QStringLiteral(")"));
        }
    }
    return out;
}

// Returns the first entry with exactly this text, or null. The pointer leads into the caller's
// list, so that list must outlive it. A temporary list passed in lasts until the end of the full
// statement, which is enough when the entry is used within the same call expression.
const Entry* FindEntry(const QList<Entry>& entries, const QString& text) {
    for (const Entry& e : entries) {
        if (e.text == text) {
            return &e;
        }
    }
    return nullptr;
}

// Gives each test its own 300 by 120 field without a parent window. The shared checker and the
// current spelling target live outside the fixture and carry over between tests.
class SpellField : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // field.
        if (!SpellChecker::Shared().IsAvailable()) {
            FAIL() << "The en_US hunspell dictionary is missing: install hunspell-en-us (scripts/install-deps).";
        }
        field = std::make_unique<SpellCheckEditField>();
        field->resize(300, 120);
    }
    // Positions count from zero: Select(3, 7) in "We recieve mail." picks "recieve".
    void Select(int start, int length) {
        field->SetSelStart(start);
        field->SetSelLength(length);
    }
    std::unique_ptr<SpellCheckEditField> field;
};

TEST_F(SpellField, ContextMenuCompositionBySelection) {
    const QStringList tail = {"Cut", "Copy", "Paste", "-", "Spelling>"};
    // Without a selection Cut and Copy are listed but disabled, while Paste stays enabled.
    const QStringList disabledTail = {"(Cut)", "(Copy)", "Paste", "-", "Spelling>"};
    const QStringList search = {"Search in Google", "-"};
    struct Case {
        const char* text;
        int start, length;
        QStringList head; // before the search items
        bool guesses;     // guesses come first
    } cases[] = {
        // No selection: only the editing items and the Spelling submenu.
        {"recieve it", 3, 0, {}, false},
        // Two words, one of them misspelt: no spelling items.
        {"recieve it", 0, 10, {}, false},
        // One correct word.
        {"receive it", 0, 7, {}, false},
        // One misspelt word: guesses, then ignore and learn.
        {"recieve it", 0, 7, {"-", "Ignore Spelling", "Learn Spelling", "-"}, true},
        // A misspelt word without guesses.
        {"xqzvvkjw it", 0, 8, {"(No Guesses Found)", "-", "Ignore Spelling", "Learn Spelling", "-"}, false},
    };
    for (const Case& c : cases) {
        field->SetText(QString::fromUtf8(c.text));
        Select(c.start, c.length);
        QStringList got = Describe(field->ContextMenuEntries());
        QStringList expected = c.head;
        // The guesses depend on the installed dictionary, so their number and order are not fixed
        // here. It is enough that "receive" is among the entries before the first separator. Those
        // entries are then cut off, which is why the expected head for this case begins with "-".
        if (c.guesses) {
            ASSERT_FALSE(got.isEmpty());
            const int guesses = static_cast<int>(got.indexOf(QStringLiteral("-")));
            ASSERT_GT(guesses, 0) << c.text;
            EXPECT_TRUE(got.mid(0, guesses).contains(QStringLiteral("receive")));
            got = got.mid(guesses);
        }
        // The search item depends only on there being a selection, not on its spelling: "recieve
        // it" selected as a whole gets it, although it gets no guesses.
        if (c.length > 0) {
            expected << search << tail;
        } else {
            expected << disabledTail;
        }
        EXPECT_EQ(got, expected) << c.text << " " << c.start << "+" << c.length;
    }
    // The submenu holds the Spelling commands.
    const QList<Entry> entries = field->ContextMenuEntries();
    // A reference into the list, so the list is kept in a named variable for as long as the entry
    // is used.
    const Entry& spelling = entries.last();
    ASSERT_EQ(spelling.children.size(), 2);
    EXPECT_EQ(spelling.children[0].tag, QStringLiteral("SpellingSpelling"));
    EXPECT_EQ(spelling.children[1].tag, QStringLiteral("SpellingCheckSpelling"));
}

TEST_F(SpellField, ChoosingAGuessReplacesOnlyTheSelection) {
    field->SetText(QStringLiteral("We recieve mail."));
    Select(3, 7);
    // The list is held in a variable because the guess pointer is used over several statements.
    const QList<Entry> entries = field->ContextMenuEntries();
    const Entry* guess = FindEntry(entries, QStringLiteral("receive"));
    ASSERT_NE(guess, nullptr);
    EXPECT_EQ(guess->tag, QStringLiteral("guess"));
    field->ChooseContextMenuEntry(*guess);
    EXPECT_EQ(field->Text(), QStringLiteral("We receive mail."));
    // No search for the next misspelling follows.
    EXPECT_EQ(field->SelLength(), 0);
}

// Follows one unknown word through three areas. Ignoring it in the first leaves it misspelt in the
// second; learning it from the second makes it correct in a third area created afterwards.
TEST_F(SpellField, IgnoreHoldsInThisAreaOnlyAndLearnHoldsEverywhere) {
    SpellCheckEditField other;
    other.SetText(QStringLiteral("blorptastic"));
    field->SetText(QStringLiteral("blorptastic"));
    Select(0, 11);
    field->ChooseContextMenuEntry(*FindEntry(field->ContextMenuEntries(), QStringLiteral("Ignore Spelling")));
    EXPECT_TRUE(field->isSpeltCorrectly(QStringLiteral("blorptastic")));
    EXPECT_EQ(field->IgnoreList(), QStringList{QStringLiteral("blorptastic")});
    EXPECT_FALSE(other.isSpeltCorrectly(QStringLiteral("blorptastic")));
    // No search followed the ignore: the selection is as it was.
    EXPECT_EQ(field->SelText(), QStringLiteral("blorptastic"));

    // The word still counts as misspelt in this area, so its menu still offers Learn Spelling.
    other.SetSelStart(0);
    other.SetSelLength(11);
    other.ChooseContextMenuEntry(*FindEntry(other.ContextMenuEntries(), QStringLiteral("Learn Spelling")));
    SpellCheckEditField third;
    EXPECT_TRUE(third.isSpeltCorrectly(QStringLiteral("blorptastic")));
    // A separately built checker accepts the word too, so what was learnt is not tied to the areas
    // or to the shared checker.
    EXPECT_TRUE(SpellChecker(QStringLiteral("en_US")).IsWordCorrect(QStringLiteral("blorptastic")));
}

TEST_F(SpellField, IgnoredWordsAreForgottenWhenTheAreaCloses) {
    auto* window = new Window();
    auto* area = new SpellCheckEditField();
    window->Place(area, 0, 0, 200, 80);
    int closes = 0;
    area->OnClose = [&closes] { ++closes; };
    window->ShowWindow();
    // The tag is copied before the window closes, because afterwards the area can no longer be
    // asked for it, while the shared checker can still be queried by number.
    const int tag = area->SpellDocTag();
    ASSERT_NE(tag, 0);
    area->Ignore(QStringLiteral("snorfle"));
    EXPECT_EQ(SpellChecker::Shared().IgnoredWords(tag), QStringList{QStringLiteral("snorfle")});
    area->setFocus();
    // The area is made the target by hand, so the null target after closing shows that the closing
    // area withdrew itself.
    CocoaSpellChecker::SetTarget(area);
    window->CloseWindowNow();
    EXPECT_TRUE(qvtest::WaitUntil([&] { return closes == 1; }));
    EXPECT_TRUE(SpellChecker::Shared().IgnoredWords(tag).isEmpty());
    EXPECT_EQ(CocoaSpellChecker::Target(), nullptr);

    // An area deleted on its own closes its document without raising Close.
    auto* loose = new SpellCheckEditField();
    loose->OnClose = [&closes] { ++closes; };
    loose->Ignore(QStringLiteral("snorfle"));
    // Read before the delete for use afterwards; the close counter must stay at 1, left over from
    // the window above.
    const int looseTag = loose->SpellDocTag();
    CocoaSpellChecker::SetTarget(loose);
    delete loose;
    // Destruction alone empties the ignore list and clears the target but does not call OnClose.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(SpellChecker::Shared().IgnoredWords(looseTag).isEmpty());
    EXPECT_EQ(CocoaSpellChecker::Target(), nullptr);
}

TEST_F(SpellField, CutCopyPasteThroughTheMenu) {
    field->SetText(QStringLiteral("alpha beta"));
    Select(0, 5);
    field->ChooseContextMenuEntry(*FindEntry(field->ContextMenuEntries(), QStringLiteral("Cut")));
    EXPECT_EQ(field->Text(), QStringLiteral(" beta"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha"));
    // After the cut " beta" has five characters, so position 5 is its end and the paste appends
    // "alpha". Characters 1 to 4 of the result are then "beta".
    field->SetSelStart(5);
    field->ChooseContextMenuEntry(*FindEntry(field->ContextMenuEntries(), QStringLiteral("Paste")));
    EXPECT_EQ(field->Text(), QStringLiteral(" betaalpha"));
    Select(1, 4);
    field->ChooseContextMenuEntry(*FindEntry(field->ContextMenuEntries(), QStringLiteral("Copy")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("beta"));
    EXPECT_EQ(field->Text(), QStringLiteral(" betaalpha"));
}

TEST_F(SpellField, WebSearchOpensHttpsWithTheSelectionEncoded) {
    UrlCatcher catcher;
    field->SetText(QStringLiteral("find C++ & q=1 #x here"));
    // Sixteen characters from position 5 stop one letter short of the end, so the search text must
    // come from the selection and not from whole words.
    Select(5, 16);
    ASSERT_EQ(field->SelText(), QStringLiteral("C++ & q=1 #x her"));
    field->ChooseContextMenuEntry(*FindEntry(field->ContextMenuEntries(), QStringLiteral("Search in Google")));
    ASSERT_EQ(catcher.urls.size(), 1);
    const QUrl url = catcher.urls.first();
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.path(), QStringLiteral("/search"));
    // The selection contains characters with a meaning in URLs. An unescaped "#" would start a
    // fragment and an unescaped "&" would split the query into two items, so no fragment and
    // exactly one item show that both were encoded.
    EXPECT_FALSE(url.hasFragment());
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("C++ & q=1 #x her"));
}

// The search starts behind the current selection and wraps at the end of the text. From "tekst" at
// 5 it goes to "moar" at 20, and from there back round to "tekst".
TEST_F(SpellField, FindNextMisspellingSelectsAndWraps) {
    field->SetText(QStringLiteral("Good tekst here and moar text"));
    field->SetSelStart(0);
    field->FindNextMisspelling();
    EXPECT_EQ(field->SelText(), QStringLiteral("tekst"));
    field->FindNextMisspelling();
    EXPECT_EQ(field->SelText(), QStringLiteral("moar"));
    field->FindNextMisspelling();
    EXPECT_EQ(field->SelText(), QStringLiteral("tekst"));

    // The only misspelt word, already selected, is selected again.
    field->SetText(QStringLiteral("just one mistaek"));
    Select(9, 7);
    field->FindNextMisspelling();
    EXPECT_EQ(field->SelStart(), 9);
    EXPECT_EQ(field->SelLength(), 7);

    // Nothing misspelt: selection unchanged.
    field->SetText(QStringLiteral("all correct words"));
    // Selects "cor", part of a correct word, to show that a search without a result does not widen
    // or drop the selection.
    Select(4, 3);
    field->FindNextMisspelling();
    EXPECT_EQ(field->SelStart(), 4);
    EXPECT_EQ(field->SelLength(), 3);
}

TEST_F(SpellField, FoundWordsLineBecomesTheFirstVisibleLine) {
    QString text;
    // These lines are numbered 0 to 39, so the misspelt line that follows has index 40, counted
    // from zero.
    for (int i = 0; i < 40; ++i) {
        text += QStringLiteral("line number %1 is fine\n").arg(i);
    }
    text += QStringLiteral("but this one is wrnog\n");
    for (int i = 0; i < 10; ++i) {
        text += QStringLiteral("more fine lines\n");
    }
    field->SetText(text);
    field->show();
    field->SetSelStart(0);
    field->FindNextMisspelling();
    EXPECT_EQ(field->SelText(), QStringLiteral("wrnog"));
    EXPECT_EQ(field->LineNumAtCharPos(field->SelStart()), 40);
    // The scroll position is counted in lines, so it equals the line number of the found word.
    EXPECT_EQ(field->ScrollPosition(), 40);
}

TEST_F(SpellField, SpellingCommandsAndPanelButtonsActOnTheTarget) {
    // Without a target the panel's buttons do nothing.
    CocoaSpellChecker::SetTarget(nullptr);
    CocoaSpellChecker::Correct();
    CocoaSpellChecker::FindNext();
    CocoaSpellChecker::Ignore();

    field->SetText(QStringLiteral("one twoo three fourr"));
    field->SetSelStart(0);
    EXPECT_TRUE(field->HasMenuHandler(QStringLiteral("SpellingSpelling")));
    // EditSpelling is accepted but selects nothing; the search starts only with SpellingSpelling,
    // which also opens the panel and fills in its word field.
    EXPECT_TRUE(field->HandleMenuCommand(QStringLiteral("EditSpelling")));
    EXPECT_EQ(field->SelLength(), 0);
    EXPECT_TRUE(field->HandleMenuCommand(QStringLiteral("SpellingSpelling")));
    EXPECT_EQ(field->SelText(), QStringLiteral("twoo"));
    SpellingPanel* panel = SpellingPanel::Peek();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->WordFieldText(), QStringLiteral("twoo"));
    EXPECT_TRUE(panel->Guesses().contains(QStringLiteral("two")));

    // The field has no window and never received focus here, so the target is set by hand before
    // the panel's buttons are used.
    CocoaSpellChecker::SetTarget(field.get());
    // Correct puts the word field's text in and goes on to the next word.
    panel->SetWordFieldText(QStringLiteral("two"));
    // Correct replaces the selected "twoo" with the typed "two", then searches on and loads
    // "fourr" into the word field.
    panel->CorrectButton()->click();
    EXPECT_EQ(field->Text(), QStringLiteral("one two three fourr"));
    EXPECT_EQ(field->SelText(), QStringLiteral("fourr"));
    EXPECT_EQ(panel->WordFieldText(), QStringLiteral("fourr"));
    // Ignore: the word is ignored here and the search wraps round to it no more.
    panel->IgnoreButton()->click();
    EXPECT_TRUE(field->IgnoreList().contains(QStringLiteral("fourr")));
    // With "fourr" ignored no misspelt word remains, so the search finds nothing and the old
    // selection stays.
    EXPECT_EQ(field->SelText(), QStringLiteral("fourr"));
    // Find Next with nothing left leaves the selection.
    field->SetText(QStringLiteral("teh end"));
    // Position 7 is the end of "teh end", so finding "teh" requires the search to wrap.
    field->SetSelStart(7);
    panel->FindNextButton()->click();
    EXPECT_EQ(field->SelText(), QStringLiteral("teh"));
    // Correct with an empty word field removes the word.
    panel->SetWordFieldText(QString());
    panel->CorrectButton()->click();
    EXPECT_EQ(field->Text(), QStringLiteral(" end"));

    // The context menu's Spelling submenu runs the same commands.
    field->SetText(QStringLiteral("one wrnog"));
    field->SetSelStart(0);
    // Copies the entry out of the temporary list, so it stays valid in the statements that follow.
    const Entry submenu = field->ContextMenuEntries().last();
    field->ChooseContextMenuEntry(submenu.children[1]);
    EXPECT_EQ(field->SelText(), QStringLiteral("wrnog"));

    // Check Spelling from the menu only selects.
    field->SetText(QStringLiteral("a wrod"));
    field->SetSelStart(0);
    EXPECT_TRUE(field->HandleMenuCommand(QStringLiteral("SpellingCheckSpelling")));
    EXPECT_EQ(field->SelText(), QStringLiteral("wrod"));
    // Commands outside spelling are reported as not handled, which leaves them to others.
    EXPECT_FALSE(field->HandleMenuCommand(QStringLiteral("EditCopy")));
}

TEST_F(SpellField, TargetFollowsFocusOfSpellingAreasOnly) {
    auto* window = new Window();
    auto* area = new SpellCheckEditField();
    auto* plain = new QLineEdit();
    window->Place(area, 0, 0, 200, 80);
    window->Place(plain, 0, 90, 200, 20);
    window->ShowWindow();
    // Qt delivers focus changes only within the active window, so the window is activated before
    // setFocus.
    QApplication::setActiveWindow(window);
    area->setFocus();
    EXPECT_TRUE(qvtest::WaitUntil([&] { return CocoaSpellChecker::Target() == area; }));
    plain->setFocus();
    // Gives the loop time to process the focus change; the plain line edit must not take over as
    // target or clear the old one.
    qvtest::Pump(20);
    EXPECT_EQ(CocoaSpellChecker::Target(), area);
    // ClearTarget acts only when the widget passed is the current target, so one that was not the
    // target cannot remove another's.
    CocoaSpellChecker::ClearTarget(plain);
    EXPECT_EQ(CocoaSpellChecker::Target(), area);
    // Setting a widget that is not a spelling area does not keep the old target but leaves none.
    CocoaSpellChecker::SetTarget(plain);
    EXPECT_EQ(CocoaSpellChecker::Target(), nullptr);
    window->CloseWindowNow();
}

TEST_F(SpellField, TextChangeAndWordCounts) {
    int changes = 0;
    QList<QPair<int, int>> counts;
    field->OnTextChange = [&changes] { ++changes; };
    field->SetText(QStringLiteral("two words"));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(counts.isEmpty()); // no handler: nothing counted
    field->OnUpdateTextCount = [&counts](int characters, int words) { counts.append({characters, words}); };
    // The text-change callback is held back for this call only, while the count is still reported:
    // 3 + 1 + 5 + 1 + 5 gives 15 characters in 3 words. PreventTextChange is false again
    // afterwards.
    field->SetTextNoTextChange(QStringLiteral("now three words"));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(field->PreventTextChange);
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.last(), qMakePair(15, 3));
    // Clearing the text is a change like any other and reports zero characters and zero words.
    field->SetText(QString());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(counts.last(), qMakePair(0, 0));
}

TEST_F(SpellField, MouseDownHandlerAndContextualClick) {
    auto* window = new Window();
    auto* area = new SpellCheckEditField();
    window->Place(area, 0, 0, 200, 80);
    window->ShowWindow();
    area->SetText(QStringLiteral("some text"));
    QList<QPoint> downs;
    area->OnMouseDown = [&downs](int x, int y) {
        downs.append({x, y});
        return true;
    };
    // Mouse events of a scrolling text area arrive at its viewport, so the click is sent there and
    // not to the area itself.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(10, 12));
    // The click reaches the area's handler (in the area's coordinates).
    EXPECT_EQ(downs.size(), 1);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), area->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(area->viewport(), &menuEvent);
    ASSERT_NE(area->ContextMenu(), nullptr);
    // Opening the context menu does not pass through the mouse-down handler, so the count stays at
    // 1.
    EXPECT_EQ(downs.size(), 1);
    QStringList texts;
    for (QAction* a : area->ContextMenu()->actions()) {
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    // These are plain action texts, without the brackets and ">" that Describe adds; disabled
    // actions look the same as enabled ones.
    EXPECT_EQ(texts, (QStringList{"Cut", "Copy", "Paste", "-", "Spelling"}));
    area->ContextMenu()->close();
    window->CloseWindowNow();
}

} // namespace
