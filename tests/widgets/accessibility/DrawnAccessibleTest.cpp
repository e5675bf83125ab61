// What a screen reader is told of the drawn buttons and bars, what its press
// does, and the keys that reach and press them.

#include "AccessibleOf.h"
#include "Context.h"
#include "TestSupport.h"

#include "widgets/accessibility/Accessibility.h"
#include "widgets/accessibility/DrawnKeys.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/AddRemoveButtons.h"
#include "widgets/controls/AquaButton.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/controls/canvasbutton.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

PicturePtr Solid(int w, int h, quint32 colour) {
    PicturePtr p = Picture::Create(w, h);
    p->Graphics()->SetForeColor(colour);
    p->Graphics()->FillRect(0, 0, w, h);
    return p;
}

// Names come in the order of the child indexes, so comparing the list checks the count and the
// order of the parts as well as their texts.
QStringList Names(QAccessibleInterface* iface) {
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i) {
        names << iface->child(i)->text(QAccessible::Name);
    }
    return names;
}

// A window of drawn controls, shown, with the keys and interfaces installed.
struct DrawnWindow : ::testing::Test {
    // The tests make their controls as children of this window. Qt deletes them with it, so no
    // test frees a control itself.
    QWidget window;
    // The controls' callbacks append here. A test clears it before an action and then compares the
    // whole list, so an action that ran twice or set off a second control fails as well.
    QStringList log;
    // A pop-up menu shown logs its rows and chooses the second.
    qvtest::Context menus{[this](AppContext& c) {
        c.popUpChoice = [this](const QStringList& items) {
            log << QStringLiteral("menu %1").arg(items.join(QLatin1Char(',')));
            return 1;
        };
    }};

    void SetUp() override {
        Accessibility::Install();
        window.resize(600, 200);
    }
    // Called once the controls exist, because Qt leaves a child hidden when it is added to a
    // window that is already visible. The function returns void, as a fatal gtest assertion
    // requires.
    void Show() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, qvtest::kHangMs));
    }
};

} // namespace

TEST_F(DrawnWindow, SingleButtonsSpeakAsButtonsWithNamesStatesAndPress) {
    auto* plain = new TigerButton(&window);
    plain->setGeometry(10, 10, 80, 18);
    plain->SetCaption(QStringLiteral("Edit"));
    plain->OnAction = [this] { log << "edit"; };
    auto* popup = new TigerButton(&window);
    popup->setGeometry(100, 10, 120, 18);
    popup->HasMenu = true;
    popup->AddRow(QStringLiteral("Google"));
    popup->AddRow(QStringLiteral("Bing"));
    // No caption is set on this button. Its name "Google" in the table below has to come from the
    // chosen row, and it must follow when the menu picks another.
    popup->SetListIndex(0);
    auto* picture = new canvasbutton(&window);
    picture->setGeometry(230, 10, 20, 20);
    picture->setToolTip(QStringLiteral("Show Legend"));
    picture->SetType(canvasbutton::TypeToggle);
    picture->SetStandbyPicture(Solid(20, 20, 0x00FF00));
    picture->SetEnablePress(true);
    // The value is written at the moment of the action. "legend 1" thus shows that the toggle had
    // already changed when OnAction ran.
    picture->OnAction = [this, picture] { log << QStringLiteral("legend %1").arg(picture->Value()); };
    auto* aqua = new AquaButton(&window);
    aqua->setGeometry(260, 10, 90, 22);
    aqua->SetCaption(QStringLiteral("Compare"));
    aqua->OnAction = [this] { log << "compare"; };
    Show();

    // Each row gives the role and name a control must report, the one action it may offer, and the
    // line which that action must leave in the log.
    struct Case {
        QWidget* control;
        QAccessible::Role role;
        QString name;
        QString action;
        QString logged;
    } cases[] = {
        {plain, QAccessible::Button, "Edit", QAccessibleActionInterface::pressAction(), "edit"},
        {popup, QAccessible::ButtonMenu, "Google", QAccessibleActionInterface::showMenuAction(), "menu Google,Bing"},
        // A toggle reads as a stock checkable button does.
        {picture, QAccessible::CheckBox, "Show Legend", QAccessibleActionInterface::toggleAction(), "legend 1"},
        {aqua, QAccessible::Button, "Compare", QAccessibleActionInterface::pressAction(), "compare"},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* iface = Of(c.control);
        ASSERT_NE(iface, nullptr) << c.name.toStdString();
        EXPECT_EQ(iface->role(), c.role) << c.name.toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        EXPECT_FALSE(iface->state().disabled) << c.name.toStdString();
        ASSERT_NE(iface->actionInterface(), nullptr) << c.name.toStdString();
        EXPECT_EQ(iface->actionInterface()->actionNames(), QStringList{c.action});
        // No access key: Space and Return press any focused button.
        EXPECT_TRUE(iface->actionInterface()->keyBindingsForAction(c.action).isEmpty()) << c.name.toStdString();
        log.clear();
        iface->actionInterface()->doAction(c.action);
        // The test waits for the log instead of reading it straight after doAction, so it holds
        // whether the press runs within the call or later from the event loop.
        qvtest::WaitUntil([&] { return !log.isEmpty(); });
        EXPECT_EQ(log, QStringList{c.logged}) << c.name.toStdString();
    }
    // The picked menu row became the caption and so the name.
    EXPECT_EQ(Of(popup)->text(QAccessible::Name), QStringLiteral("Bing"));
    EXPECT_TRUE(Of(picture)->state().checkable);
    // Checked because the loop above toggled this button once; nothing else in the test sets its
    // value.
    EXPECT_TRUE(Of(picture)->state().checked);
    EXPECT_TRUE(Of(popup)->state().hasPopup);

    plain->SetValue(true);
    EXPECT_TRUE(Of(plain)->state().pressed);
    // Presses that are off leave the button disabled and without a press.
    picture->SetEnablePress(false);
    // Each of the three buttons is turned off by a different call: SetEnablePress, SetIsEnabled
    // and Qt's own setEnabled. A reader must be told the same in all three cases.
    aqua->SetIsEnabled(false);
    plain->setEnabled(false);
    for (QWidget* off : {static_cast<QWidget*>(picture), static_cast<QWidget*>(aqua), static_cast<QWidget*>(plain)}) {
        EXPECT_TRUE(Of(off)->state().disabled) << off->metaObject()->className();
        EXPECT_TRUE(Of(off)->actionInterface()->actionNames().isEmpty()) << off->metaObject()->className();
    }
}

TEST_F(DrawnWindow, BarsAreToolBarsOfTheirButtons) {
    auto* actions = new ActionBar(&window);
    actions->setGeometry(0, 170, 200, 23);
    // The buttons are added from OnOpen, which the test does not raise itself for this bar. They
    // have to be there by the time the names are read, after Show() and the pump.
    actions->OnOpen = [actions] {
        for (const char* id : {"Add Web Site", "Delete Web Site", "Action"}) {
            auto b = std::make_shared<ActionButton>();
            b->SetPicture(Solid(30, 23, 0x00FF00), Solid(30, 23, 0x0000FF), nullptr);
            b->Identifier = QString::fromLatin1(id);
            actions->AddButton(b);
        }
        // Only this button gets a helptag, and it is read as "More actions". The other two have
        // none and are read by their Identifier.
        actions->GetButtonByIdentifier(QStringLiteral("Action"))->helptag = QStringLiteral("More actions");
    };
    actions->OnButtonAction = [this](ActionButton* b) { log << b->Identifier; };

    auto* view = new GradientCanvas(&window);
    view->setGeometry(0, 40, 492, 24);
    view->OnButtonAction = [this](GradientButton* b, int) { log << b->Caption; };
    view->OnShowPopup = [this](GradientButton* b) { log << QStringLiteral("popup ") + b->Caption; };
    view->RaiseOpen();
    for (const char* caption : {"Show: ", "Ranking", "Search Results", "", "Table", "Graph"}) {
        auto b = std::make_shared<GradientButton>(QString::fromLatin1(caption));
        // The caption decides the kind of each part: one ending in ": " is plain text, an empty
        // one is a flexible space, and the others are sticky buttons that can stay on.
        b->isText = QByteArray(caption).endsWith(": ");
        b->IsFlexSpace = QByteArray(caption).isEmpty();
        b->Sticky = !b->isText && !b->IsFlexSpace;
        view->AddButton(b);
    }
    // These indexes count the flexible space at 3, while the accessible children leave it out.
    // "Search Results" is 2 in both, but "Table" is button 4 and child 3, and "Graph" is button 5
    // and child 4.
    view->Button(2)->Disabled = true;
    view->SetValue(4, true);

    auto* addRemove = new AddRemoveButtons(&window);
    addRemove->setGeometry(300, 170, 45, 20);
    addRemove->OnAdd = [this] { log << "add"; };
    addRemove->OnRemove = [this] { log << "remove"; };
    Show();
    // Lets the opening finish first. Were Remove switched off before that, the opening would
    // switch it on again and the disabled check below would fail.
    qvtest::Pump(20);
    addRemove->SetRemoveEnabled(false); // opening enables both halves

    QAccessibleInterface* bar = Of(actions);
    EXPECT_EQ(bar->role(), QAccessible::ToolBar);
    EXPECT_EQ(Names(bar), QStringList({"Add Web Site", "Delete Web Site", "More actions"}));
    EXPECT_EQ(bar->child(1)->role(), QAccessible::Button);
    EXPECT_EQ(bar->indexOfChild(bar->child(2)), 2);
    // An accessible rectangle is in screen coordinates, so its centre is mapped back into the bar
    // before it is compared with the bar's own rectangle.
    EXPECT_TRUE(actions->rect().contains(actions->mapFromGlobal(bar->child(2)->rect().center())));
    bar->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    qvtest::WaitUntil([&] { return !log.isEmpty(); });
    EXPECT_EQ(log, QStringList{"Delete Web Site"});

    QAccessibleInterface* segments = Of(view);
    EXPECT_EQ(Names(segments), QStringList({"Show: ", "Ranking", "Search Results", "Table", "Graph"}));
    EXPECT_EQ(segments->child(0)->role(), QAccessible::StaticText);
    EXPECT_TRUE(segments->child(0)->actionInterface()->actionNames().isEmpty());
    EXPECT_TRUE(segments->child(2)->state().disabled);
    EXPECT_TRUE(segments->child(3)->state().checked);
    EXPECT_FALSE(segments->child(4)->state().checked);
    log.clear();
    segments->child(4)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    segments->child(2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // A fixed pump and not a wait for the first line, because the test also has to see that the
    // disabled "Search Results" adds nothing after "Graph".
    qvtest::Pump(20);
    EXPECT_EQ(log, QStringList{"Graph"});

    QAccessibleInterface* pair = Of(addRemove);
    EXPECT_EQ(Names(pair), QStringList({"Add", "Remove"}));
    EXPECT_TRUE(pair->child(1)->state().disabled);
    log.clear();
    pair->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    qvtest::Pump(20);
    EXPECT_EQ(log, QStringList{"add"});
}

TEST_F(DrawnWindow, TabReachesDrawnButtonsAndKeysPressThem) {
    // Qt's default tab order is the order in which widgets are made. Field, button and bar are
    // created in the order the Tab presses below expect, so moving these blocks would break the
    // test.
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 100, 22);
    auto* edit = new TigerButton(&window);
    edit->setGeometry(120, 10, 60, 18);
    edit->SetCaption(QStringLiteral("Edit"));
    edit->OnAction = [this] { log << "edit"; };
    auto* actions = new ActionBar(&window);
    actions->setGeometry(0, 170, 200, 23);
    actions->OnOpen = [actions] {
        for (const char* id : {"Add", "Delete"}) {
            auto b = std::make_shared<ActionButton>();
            b->SetPicture(Solid(30, 23, 0x00FF00), Solid(30, 23, 0x0000FF), nullptr);
            b->Identifier = QString::fromLatin1(id);
            actions->AddButton(b);
        }
    };
    actions->OnButtonAction = [this](ActionButton* b) { log << b->Identifier; };
    Show();
    qvtest::Pump(20);
    // A widget has the focus only while its window is active, so the window is activated first and
    // the focus is then waited for.
    window.activateWindow();
    field->setFocus();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return field->hasFocus(); }));

    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Space);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"edit", "edit"}));

    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(actions->hasFocus());
    log.clear();
    QTest::keyClick(actions, Qt::Key_Space);
    // Space has pressed part 0, "Add", without moving. Right goes on to part 1, and Enter, which
    // Qt tells apart from Return, presses "Delete" there.
    QTest::keyClick(actions, Qt::Key_Right);
    EXPECT_EQ(DrawnKeys::CurrentPart(actions), 1);
    QTest::keyClick(actions, Qt::Key_Right); // no button further right
    EXPECT_EQ(DrawnKeys::CurrentPart(actions), 1);
    QTest::keyClick(actions, Qt::Key_Enter);
    EXPECT_EQ(log, QStringList({"Add", "Delete"}));
    EXPECT_TRUE(Of(actions)->child(1)->state().focused);
    EXPECT_FALSE(Of(actions)->child(0)->state().focused);
    // The current button is framed while the bar has the keyboard.
    auto* mark = actions->findChild<QWidget*>(QStringLiteral("qvFocusMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    // Leaving the bar must hide the frame. The pointer found above is used again after the Tab, so
    // the mark has to outlive the loss of focus.
    QTest::keyClick(actions, Qt::Key_Tab);
    EXPECT_FALSE(mark->isVisible());

    // Keys with a command key held stay the window's.
    log.clear();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(log.isEmpty());
    // A click does not take the keyboard from the field.
    field->setFocus();
    // The point lies inside the 60 by 18 button. The log is still empty after Ctrl+Space, so the
    // single "edit" below can only come from this click.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(10, 9));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(log, QStringList{"edit"});
}
