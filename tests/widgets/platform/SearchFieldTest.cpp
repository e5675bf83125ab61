// The search field: made when it opens, its events (Cancel, TextChanged on
// typing and on every assignment, TextAccepted, MenuItemSelected with the
// 1-based item, focus, Close) and its properties.

#include "runtime/RuntimeException.h"
#include "runtime/Unhandled.h"
#include "widgets/platform/HISearchField.h"
#include "widgets/platform/OSXWindow.h"

#include "Context.h"
#include "Session.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A window with a search field at (10, 10, 220, 24) and a second text field,
// the field's events counted by name.
struct FieldFixture : ::testing::Test {
    OSXWindow* window = new OSXWindow;
    HISearchField* field = new HISearchField;
    QLineEdit* other = new QLineEdit;
    QStringList events;
    struct Selected {
        MenuRef menu;
        int item;
    };
    QList<Selected> selected;
    std::function<void()> onOpen;
    qvtest::Context context;

    void SetUp() override {
        window->SetBounds(100, 100, 300, 120);
        window->Place(field, 10, 10, 220, 24);
        window->Place(other, 10, 60, 100, 22);
        field->OnOpen = [this] {
            events << "Open";
            if (onOpen) {
                onOpen();
            }
        };
        field->OnClose = [this] { events << "Close"; };
        field->OnCancel = [this] { events << "Cancel"; };
        field->OnTextAccepted = [this] { events << "TextAccepted"; };
        field->OnTextChanged = [this] { events << "TextChanged"; };
        field->OnGotFocus = [this] { events << "GotFocus"; };
        field->OnLostFocus = [this] { events << "LostFocus"; };
        field->OnMouseUp = [this](int, int) { events << "MouseUp"; };
        field->OnMenuItemSelected = [this](MacMenu& menu, int item) {
            events << "MenuItemSelected";
            selected.append({menu.Ref(), item});
        };
    }
    void TearDown() override {
        context.Reset();
        delete window;
    }

    // Answers the pop-up menus through the application context.
    void AnswerMenus(std::function<int(const QStringList& items)> choose) {
        context.Change([choose = std::move(choose)](AppContext& c) { c.popUpChoice = choose; });
    }

    void Open() {
        window->ShowWindow();
        QApplication::setActiveWindow(window);
    }

    QToolButton* ButtonOf(QAction* action) {
        for (QToolButton* b : field->View()->findChildren<QToolButton*>()) {
            if (b->defaultAction() == action) {
                return b;
            }
        }
        return nullptr;
    }
};

} // namespace

TEST_F(FieldFixture, NothingIsKeptBeforeTheFieldOpens) {
    field->SetCancelButton(true);
    field->SetSearchIcon(true);
    field->SetDescriptiveText(QStringLiteral("Filter"));
    MacMenu menu;
    menu.Append(QStringLiteral("Keyword"));
    field->SetMenu(&menu);
    EXPECT_EQ(field->View(), nullptr);
    EXPECT_FALSE(field->CancelButton());
    EXPECT_EQ(field->DescriptiveText(), QString());
    EXPECT_EQ(field->Menu(), nullptr);
    EXPECT_EQ(field->SelStart(), 0);
    // The assignment still raises TextChanged.
    field->SetText(QStringLiteral("lost"));
    EXPECT_EQ(events, QStringList({"TextChanged"}));

    Open();
    EXPECT_EQ(events.last(), QStringLiteral("Open"));
    ASSERT_NE(field->View(), nullptr);
    EXPECT_EQ(field->Text(), QString());
    EXPECT_EQ(field->DescriptiveText(), QStringLiteral("Descriptive Text"));
    EXPECT_FALSE(field->CancelButton());
    EXPECT_FALSE(field->SearchIcon());
    EXPECT_FALSE(field->SearchAction()->isVisible());
    // The menu given before is lost: the field has none.
    const MacMenuPtr none = field->Menu();
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->HasMenu());
}

TEST_F(FieldFixture, TheOwnersOpenHandlerSetsUpTheField) {
    MacMenu menu;
    menu.Append(QStringLiteral("Keyword"));
    onOpen = [&] {
        field->SetCancelButton(true);
        field->SetSearchIcon(true);
        field->SetDescriptiveText(QStringLiteral("Keyword"));
        field->SetMenu(&menu);
    };
    Open();
    EXPECT_TRUE(field->CancelButton());
    EXPECT_TRUE(field->SearchIcon());
    EXPECT_TRUE(field->SearchAction()->isVisible());
    EXPECT_EQ(field->View()->placeholderText(), QStringLiteral("Keyword"));
    // Each read gives a new object for the same menu.
    const MacMenuPtr a = field->Menu();
    const MacMenuPtr b = field->Menu();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Ref(), menu.Ref());
    field->SetMenu(nullptr);
    EXPECT_FALSE(field->Menu()->HasMenu());
    // The field holds the menu, not the object.
    {
        MacMenu passing;
        passing.Append(QStringLiteral("Engine"));
        field->SetMenu(&passing);
    }
    EXPECT_EQ(field->Menu()->Text(1), QStringLiteral("Engine"));
}

TEST_F(FieldFixture, EveryAssignmentOfTextRaisesTextChangedOnce) {
    Open();
    events.clear();
    field->SetText(QStringLiteral("seo"));
    field->SetText(QStringLiteral("seo")); // unchanged: raised all the same
    field->SetText(QString());
    field->SetText(QString());
    EXPECT_EQ(events, QStringList(4, QStringLiteral("TextChanged")));
    EXPECT_EQ(field->Text(), QString());
}

TEST_F(FieldFixture, TypingRaisesTextChangedAndReturnRaisesTextAccepted) {
    Open();
    field->View()->setFocus();
    events.clear();
    QTest::keyClicks(field->View(), QStringLiteral("rank"));
    EXPECT_EQ(events, QStringList(4, QStringLiteral("TextChanged")));
    EXPECT_EQ(field->Text(), QStringLiteral("rank"));
    events.clear();
    QTest::keyClick(field->View(), Qt::Key_Return);
    EXPECT_EQ(events, QStringList({"TextAccepted"}));
}

TEST_F(FieldFixture, TheCancelButtonShowsWithTextAndRaisesCancelLeavingTheText) {
    onOpen = [&] { field->SetCancelButton(true); };
    Open();
    EXPECT_FALSE(field->CancelAction()->isVisible());
    field->SetText(QStringLiteral("keyword"));
    EXPECT_TRUE(field->CancelAction()->isVisible());
    QToolButton* cancel = ButtonOf(field->CancelAction());
    ASSERT_NE(cancel, nullptr);
    events.clear();
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(events.count(QStringLiteral("Cancel")), 1);
    EXPECT_FALSE(events.contains(QStringLiteral("TextChanged")));
    // Owners empty the field themselves.
    EXPECT_EQ(field->Text(), QStringLiteral("keyword"));
    field->SetCancelButton(false);
    EXPECT_FALSE(field->CancelAction()->isVisible());
}

TEST_F(FieldFixture, ChoosingInTheSearchMenuRaisesMenuItemSelectedWithTheOneBasedItem) {
    MacMenu menu;
    for (const char* t : {"Keyword", "Engine", "Rank", "More"}) {
        menu.Append(QString::fromLatin1(t));
    }
    MacMenu more;
    more.Append(QStringLiteral("Change"));
    more.Append(QStringLiteral("Visits"));
    menu.SetSubmenu(4, &more);
    onOpen = [&] {
        field->SetSearchIcon(true);
        field->SetMenu(&menu);
    };
    Open();
    QToolButton* search = ButtonOf(field->SearchAction());
    ASSERT_NE(search, nullptr);

    std::function<int(const QStringList&)> choose;
    AnswerMenus([&](const QStringList& items) { return choose(items); });
    choose = [](const QStringList&) { return 2; };
    QTest::mouseClick(search, Qt::LeftButton);
    // "More", then the second item of its submenu.
    choose = [](const QStringList& items) { return items.contains(QStringLiteral("Visits")) ? 1 : 3; };
    QTest::mouseClick(search, Qt::LeftButton);
    choose = [](const QStringList&) { return -1; }; // dismissed
    QTest::mouseClick(search, Qt::LeftButton);

    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[0].menu, menu.Ref());
    EXPECT_EQ(selected[0].item, 3);
    EXPECT_EQ(selected[1].menu, more.Ref());
    EXPECT_EQ(selected[1].item, 2);

    // What the results filter does with it: one check mark, the heading as text.
    field->OnMenuItemSelected = [&](MacMenu& m, int item) {
        for (int i = 1; i <= m.Count(); ++i) {
            m.SetChecked(i, false);
        }
        m.SetChecked(item, true);
        field->SetDescriptiveText(m.Text(item));
    };
    choose = [](const QStringList&) { return 1; };
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_TRUE(menu.Checked(2));
    EXPECT_FALSE(menu.Checked(3));
    EXPECT_EQ(field->DescriptiveText(), QStringLiteral("Engine"));
}

TEST_F(FieldFixture, TheSearchMenuOpensFromTheKeyboardAndTheIconButtonsHaveNames) {
    MacMenu menu;
    menu.Append(QStringLiteral("Keyword"));
    menu.Append(QStringLiteral("Engine"));
    onOpen = [&] {
        field->SetSearchIcon(true);
        field->SetCancelButton(true);
        field->SetMenu(&menu);
    };
    Open();
    int shown = 0;
    AnswerMenus([&](const QStringList&) {
        ++shown;
        return 1;
    });
    struct KeyCase {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        int menus;
    } cases[] = {{Qt::AltModifier, Qt::Key_Down, 1},
                 {Qt::NoModifier, Qt::Key_Down, 0},
                 {Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Down, 0},
                 {Qt::AltModifier, Qt::Key_Up, 0}};
    for (const KeyCase& c : cases) {
        shown = 0;
        selected.clear();
        QTest::keyClick(field->View(), c.key, c.modifiers);
        EXPECT_EQ(shown, c.menus) << int(c.key) << " " << int(c.modifiers);
        EXPECT_EQ(selected.size(), c.menus);
    }

    // Without a menu the key is the field's own.
    field->SetMenu(nullptr);
    shown = 0;
    QTest::keyClick(field->View(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(shown, 0);

    // The buttons show only icons; a screen reader reads their names.
    field->SetText(QStringLiteral("red"));
    for (QAction* action : {field->SearchAction(), field->CancelAction()}) {
        QToolButton* button = ButtonOf(action);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->text().trimmed().isEmpty());
    }
}

TEST_F(FieldFixture, FocusEventsFollowTheTextField) {
    Open();
    events.clear();
    field->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(field->HasFocus());
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(field->HasFocus());
    EXPECT_EQ(events, QStringList({"GotFocus", "LostFocus"}));
}

TEST_F(FieldFixture, HandleClickPassesTheClickToTheTextField) {
    Open();
    field->SetText(QStringLiteral("keyword ranking"));
    other->setFocus();
    events.clear();
    EXPECT_TRUE(field->HandleClick(48, 11));
    EXPECT_TRUE(field->HasFocus());
    EXPECT_EQ(field->SelLength(), 0);
    EXPECT_EQ(events, QStringList({"GotFocus"})); // no MouseUp back to the owner
    events.clear();
    // A real click does reach the owner's MouseUp.
    QTest::mouseClick(field->View(), Qt::LeftButton, {}, QPoint(60, 11));
    EXPECT_EQ(events, QStringList({"MouseUp"}));
}

TEST_F(FieldFixture, SelectionStartAndLengthKeepEachOther) {
    Open();
    field->SetText(QStringLiteral("keyword ranking"));
    struct Step {
        bool start; // SelStart (else SelLength)
        int value;
        int expectedStart;
        int expectedLength;
    } steps[] = {
        {true, 3, 3, 0},         {false, 4, 3, 4}, {true, 5, 5, 4}, // the length stays
        {false, 2, 5, 2},                                           // the start stays
        {true, 65536 + 1, 1, 2},                                    // only the low 16 bits count
        {false, 1000, 1, 14},                                       // limited to the text
    };
    for (const Step& s : steps) {
        if (s.start) {
            field->SetSelStart(s.value);
        } else {
            field->SetSelLength(s.value);
        }
        EXPECT_EQ(field->SelStart(), s.expectedStart) << (s.start ? "SelStart " : "SelLength ") << s.value;
        EXPECT_EQ(field->SelLength(), s.expectedLength) << (s.start ? "SelStart " : "SelLength ") << s.value;
    }
}

TEST_F(FieldFixture, SetVisibleHidesAndShowsTheField) {
    Open();
    EXPECT_TRUE(field->SetVisible());
    field->SetVisible(false);
    EXPECT_FALSE(field->SetVisible());
    EXPECT_FALSE(field->View()->isVisibleTo(window));
    field->SetVisible(true);
    EXPECT_TRUE(field->View()->isVisibleTo(window));
}

TEST_F(FieldFixture, AHiddenFieldOpensWithItsWindowAndShowsLater) {
    field->hide();
    onOpen = [&] { field->SetDescriptiveText(QStringLiteral("Keywords")); };
    Open();
    EXPECT_TRUE(events.contains(QStringLiteral("Open")));
    EXPECT_FALSE(field->SetVisible());
    field->SetVisible(true);
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->DescriptiveText(), QStringLiteral("Keywords"));
    EXPECT_EQ(events.count(QStringLiteral("Open")), 1);
}

TEST_F(FieldFixture, ClosingTheWindowRaisesCloseAndNothingAfterIt) {
    onOpen = [&] { field->SetCancelButton(true); };
    Open();
    field->SetText(QStringLiteral("x"));
    QPointer<HISearchField> watched = field;
    window->CloseWindowNow(false);
    EXPECT_EQ(events.count(QStringLiteral("Close")), 1);
    events.clear();
    field->CancelAction()->trigger();
    QTest::keyClick(field->View(), Qt::Key_Return);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(qvtest::WaitUntil([&] { return watched.isNull(); }));
    window = nullptr;
}

TEST_F(FieldFixture, AFailingHandlerIsReportedAndTheFieldGoesOn) {
    qvtest::Session session;
    QStringList reported;
    Runtime::SetUnhandledExceptionHandler([&](std::exception_ptr e) {
        reported << Runtime::Describe(e).message;
        return true;
    });
    Open();
    field->OnTextAccepted = [] { throw InvalidArgumentException(QStringLiteral("no such column")); };
    field->View()->setFocus();
    QTest::keyClick(field->View(), Qt::Key_Return);
    QTest::keyClicks(field->View(), QStringLiteral("ok"));
    EXPECT_EQ(reported, QStringList({"no such column"}));
    EXPECT_EQ(field->Text(), QStringLiteral("ok"));
}
