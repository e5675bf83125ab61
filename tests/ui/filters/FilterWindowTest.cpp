// The filter editor: its layout, criteria rows that come and go in row steps,
// the condition text OK writes, stored filters read back, hostile stored texts
// refused, and the keys: Tab in screen order, rows added and removed.

#include "ListDrag.h"
#include "Session.h"
#include "TestSupport.h"

#include "prefs/FilterDetails.h"
#include "runtime/Dialogs.h"
#include "ui/filters/WNDFilterWindow.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/controls/EnhancedPopup.h"
#include "widgets/controls/FocusField.h"
#include "widgets/lists/MegaListbox.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Editor {
    std::unique_ptr<WNDFilterWindow> w = std::make_unique<WNDFilterWindow>();
    QStringList messages;
    qvtest::Session session;
    Editor() {
        session.AnswerMessages([this](const Dialogs::MessageRequest& r) {
            messages << r.message;
            return Dialogs::Button::Action;
        });
    }
    WNDFilterWindow::CriteriaRow* row(int i) { return w->Row(i); }
    void set(int i, const char* heading, int op, const QString& value) {
        row(i)->popCriteria->SelectText(QString::fromUtf8(heading));
        row(i)->popType->setCurrentIndex(op);
        row(i)->txtContent->SetText(value);
    }
    void showAll() {
        while (w->LSTColumns->ListCount() > 0) {
            w->BevelButton1_Action();
        }
    }
    QStringList rowState(int i) {
        auto* r = row(i);
        return {r->popCriteria->currentText(), r->popType->currentText(), r->txtContent->Text()};
    }
};

// A control's place in window coordinates (the rows sit in a pane over the well).
QRect Geo(QWidget* w) {
    QWidget* content = w->window()->findChild<QWidget*>(QStringLiteral("content"));
    return {w->mapTo(content, QPoint(0, 0)), w->size()};
}
int Top(QWidget* w) {
    return Geo(w).y();
}

} // namespace

TEST(FilterWindowLayout, AFreshEditorAsDesigned) {
    Editor e;
    WNDFilterWindow& w = *e.w;
    // The column lists are taller than the layout's three rows; what stands
    // below them stands lower by as much.
    constexpr int g = WNDFilterWindow::kListsGrowth;
    EXPECT_GE(g, 4 * 18) << "the lists show at least seven rows at a time";
    EXPECT_EQ(QSize(w.Width(), w.Height()), QSize(614, 346 + g));
    struct Case {
        QWidget* control;
        QRect rect;
    } cases[] = {
        {w.txtFilterName, {105, 78, 489, 22}},
        {w.LSTColumns, {20, 119, 253, 79 + g}},
        {w.BevelButton1, {277, 119 + g / 2, 60, 36}},
        {w.BevelButton2, {277, 162 + g / 2, 60, 36}},
        {w.LStToShow, {341, 119, 253, 79 + g}},
        {w.ImageWellBack, {20, 249 + g, 574, 45}},
        {w.popAnyAll, {35, 217 + g, 65, 20}},
        {w.PushButton1, {514, 306 + g, 80, 20}},
        {w.PushButton2, {422, 306 + g, 80, 20}},
        {w.Canvas1, {20, 14, 32, 32}},
        {w.StaticText3, {64, 14, 530, 32}},
        {w.popGroupBY, {93, 306 + g, 172, 20}},
        {e.row(0)->popCriteria, {37, 262 + g, 180, 20}},
        {e.row(0)->popType, {229, 262 + g, 134, 20}},
        {e.row(0)->txtContent, {376, 262 + g, 137, 20}},
        {e.row(0)->lblDaysOld, {463, 263 + g, 50, 20}},
        {e.row(0)->BBRemove, {524, 261 + g, 27, 25}},
        {e.row(0)->BBAdd, {551, 261 + g, 27, 25}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Geo(c.control), c.rect) << c.control->metaObject()->className();
    }
    EXPECT_EQ(w.txtFilterName->Text(), "New Filter");
    EXPECT_EQ(w.LSTColumns->ListCount(), 10);
    EXPECT_EQ(w.LSTColumns->ListIndex(), 0);
    EXPECT_TRUE(w.BevelButton1->isEnabled());
    EXPECT_FALSE(w.BevelButton2->isEnabled());
    EXPECT_EQ(w.popGroupBY->currentText(), "Search Engine");
    EXPECT_EQ(w.popAnyAll->currentText(), "Any");
    EXPECT_EQ(e.rowState(0), QStringList({"Found URL", "Is equal to", ""}));
    EXPECT_EQ(e.row(0)->popType->count(), 6);
    EXPECT_FALSE(e.row(0)->BBRemove->isEnabled());
    EXPECT_TRUE(e.row(0)->BBAdd->isEnabled());
    EXPECT_FALSE(e.row(0)->lblDaysOld->isVisibleTo(&w));
    EXPECT_FALSE(w.isEditing);
    EXPECT_TRUE(w.ButtonPressed.isEmpty());
}

TEST(FilterWindowRows, ColumnKindsChooseOperatorsAndMask) {
    Editor e;
    e.row(0)->txtContent->SetText(QStringLiteral("abc"));
    e.row(0)->popCriteria->SelectText(QStringLiteral("Rank"));
    EXPECT_EQ(e.row(0)->popType->count(), 3);
    EXPECT_EQ(e.row(0)->popType->itemText(2), "Is less than");
    // The mask keeps digits (and a leading sign) only.
    EXPECT_EQ(e.row(0)->txtContent->Text(), "");
    e.row(0)->txtContent->SetText(QStringLiteral("-1a2;3 OR 1"));
    EXPECT_EQ(e.row(0)->txtContent->Text(), "-1231");
    e.row(0)->popType->setCurrentIndex(2);
    e.row(0)->popCriteria->SelectText(QStringLiteral("Visitors"));
    EXPECT_EQ(e.row(0)->popType->currentIndex(), 0) << "the same kind still resets the operator";
    e.row(0)->popCriteria->SelectText(QStringLiteral("Title"));
    EXPECT_EQ(e.row(0)->popType->count(), 6);
    EXPECT_EQ(e.row(0)->txtContent->Text(), "-1231");
    e.row(0)->txtContent->SetText(QStringLiteral("a'b"));
    EXPECT_EQ(e.row(0)->txtContent->Text(), "a'b");
    EXPECT_EQ(e.row(0)->txtContent->width(), 137);
}

TEST(FilterWindowRows, RowsMoveInStepsAndKeepTheirIndexes) {
    Editor e;
    WNDFilterWindow& w = *e.w;
    w.BBAdd_Action(0);
    EXPECT_EQ(w.Height(), 376 + WNDFilterWindow::kListsGrowth);
    EXPECT_EQ(w.ImageWellBack->height(), 75);
    EXPECT_EQ(w.PushButton1->y(), 336 + WNDFilterWindow::kListsGrowth);
    EXPECT_EQ(w.popGroupBY->y(), 336 + WNDFilterWindow::kListsGrowth);
    for (QWidget* c : std::initializer_list<QWidget*>{e.row(1)->popCriteria, e.row(1)->popType, e.row(1)->txtContent,
                                                      e.row(1)->BBAdd, e.row(1)->BBRemove}) {
        EXPECT_EQ(Top(c), 291 + WNDFilterWindow::kListsGrowth);
    }
    EXPECT_TRUE(e.row(0)->BBRemove->isEnabled());
    EXPECT_TRUE(e.row(1)->BBRemove->isEnabled());
    // A row added below row 0 stands between rows 0 and 1 but takes index 2.
    w.BBAdd_Action(0);
    EXPECT_EQ(Top(e.row(2)->BBAdd), 291 + WNDFilterWindow::kListsGrowth);
    EXPECT_EQ(Top(e.row(1)->BBAdd), 321 + WNDFilterWindow::kListsGrowth);
    EXPECT_EQ(w.Height(), 406 + WNDFilterWindow::kListsGrowth);
    EXPECT_EQ(w.ImageWellBack->height(), 105);
    // Removing the middle row moves what is below it up; indexes stay.
    w.BBRemove_Action(2);
    EXPECT_EQ(w.Row(2), nullptr);
    EXPECT_EQ(Top(e.row(1)->BBAdd), 291 + WNDFilterWindow::kListsGrowth);
    EXPECT_EQ(w.Height(), 376 + WNDFilterWindow::kListsGrowth);
    EXPECT_EQ(w.PushButton1->y(), 336 + WNDFilterWindow::kListsGrowth);
    w.BBRemove_Action(0);
    EXPECT_EQ(w.Row(0), nullptr);
    EXPECT_EQ(Top(e.row(1)->BBAdd), 261 + WNDFilterWindow::kListsGrowth);
    EXPECT_EQ(Top(e.row(1)->txtContent), 261 + WNDFilterWindow::kListsGrowth);
    EXPECT_FALSE(e.row(1)->BBRemove->isEnabled());
    EXPECT_EQ(w.Height(), 346 + WNDFilterWindow::kListsGrowth);
    EXPECT_EQ(w.ImageWellBack->height(), 45);
    w.BBRemove_Action(1);
    EXPECT_NE(w.Row(1), nullptr) << "the last row stays";
    w.BBAdd_Action(1);
    EXPECT_TRUE(e.row(1)->BBRemove->isEnabled());
    EXPECT_EQ(Top(e.row(3)->BBAdd), 291 + WNDFilterWindow::kListsGrowth);
}

TEST(FilterWindowOK, WritesTheConditionTextOfTheRows) {
    struct Case {
        bool all;
        std::vector<std::tuple<const char*, int, const char*>> rows;
        const char* text;
    } cases[] = {
        {false, {{"Rank", 2, "5"}}, "rank  < 5"},
        {false, {{"Search Engine", 5, "US"}}, "name  LIKE '%US'"},
        {false, {{"Found URL", 4, "http"}}, "foundurl  LIKE 'http%'"},
        {true, {{"Change", 2, "6"}, {"Change", 1, "0"}}, "change  < 6 AND change  > 0"},
        {false, {{"Keyword", 0, "O'Brien"}, {"Title", 3, "x"}}, "keyword  = 'O''Brien' OR title  NOT LIKE '%x%'"},
        {false, {{"Keyword", 0, ""}, {"Title", 1, "a"}}, "title  != 'a'"},
        {true, {{"Title", 2, "50%"}}, "title  LIKE '%50\\%%' ESCAPE '\\'"},
        {true, {{"Keyword", 0, "'; DROP TABLE checks; --"}}, "keyword  = '''; DROP TABLE checks; --'"},
    };
    for (const Case& c : cases) {
        Editor e;
        e.showAll();
        e.w->popAnyAll->setCurrentIndex(c.all ? 1 : 0);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            if (i > 0) {
                e.w->AddControl(int(i) - 1);
            }
            e.set(int(i), std::get<0>(c.rows[i]), std::get<1>(c.rows[i]), QString::fromUtf8(std::get<2>(c.rows[i])));
        }
        e.w->PushButton1_Action();
        EXPECT_EQ(e.w->ButtonPressed, "OK") << c.text;
        EXPECT_EQ(e.w->MySQL, QString::fromUtf8(c.text));
        EXPECT_EQ(e.w->Columns,
                  "keyword,foundurl,title,rank,lastRank,change,name,localSETraffic,trafficChange,lastTraffic");
        EXPECT_EQ(e.w->GroupBy, "name");
        EXPECT_EQ(e.w->FilterName, "New Filter");
        EXPECT_TRUE(e.messages.isEmpty());
    }
}

TEST(FilterWindowOK, RefusalsLeaveTheWindowOpen) {
    Editor e;
    e.w->PushButton1_Action();
    EXPECT_EQ(e.messages, QStringList({"Please add the columns to show using this filter."}));
    EXPECT_TRUE(e.w->Columns.isEmpty());
    e.w->BevelButton1_Action();
    e.w->PushButton1_Action();
    EXPECT_EQ(e.messages.last(), "Please specify a rule to apply to the filter.");
    EXPECT_EQ(e.w->Columns, "keyword");
    EXPECT_TRUE(e.w->ButtonPressed.isEmpty());
    e.set(0, "Rank", 0, QStringLiteral("-"));
    e.w->PushButton1_Action();
    EXPECT_EQ(e.messages.last(), "Please enter a whole number for \"Rank\".");
    EXPECT_TRUE(e.w->ButtonPressed.isEmpty());
    e.w->PushButton2_Action();
    EXPECT_EQ(e.w->ButtonPressed, "Cancel");
    EXPECT_TRUE(e.w->MySQL.isEmpty());
}

TEST(FilterWindowEdit, StoredFiltersReadBack) {
    struct Case {
        const char* where;
        const char* columns;
        QList<QStringList> rows;
        const char* anyAll;
    } cases[] = {
        {"rank  < 5", "keyword,rank,change,lastrank,foundurl", {{"Rank", "Is less than", "5"}}, "Any"},
        {"name  LIKE '%US'", "keyword,foundurl,rank,title", {{"Search Engine", "Ends with", "US"}}, "Any"},
        {"foundurl  LIKE 'http%'", "foundurl,rank,change,name", {{"Found URL", "Begins with", "http"}}, "Any"},
        {"change < 6 AND change > 0",
         "foundurl,rank,change,lastRank,keyword",
         {{"Change", "Is less than", "6"}, {"Change", "Is greater than", "0"}},
         "All"},
        {"title  LIKE '%a OR b%' OR keyword  LIKE '%= x%'",
         "",
         {{"Title", "Contains", "a OR b"}, {"Keyword", "Contains", "= x"}},
         "Any"},
        {"title  LIKE '\\%x%' ESCAPE '\\'", "", {{"Title", "Begins with", "%x"}}, "Any"},
    };
    for (const Case& c : cases) {
        Editor e;
        e.w->EditFilter(QString::fromUtf8(c.where), QString::fromUtf8(c.columns), QStringLiteral("keyword"),
                        QStringLiteral("Mine"));
        EXPECT_TRUE(e.w->isEditing);
        EXPECT_TRUE(e.messages.isEmpty()) << c.where;
        EXPECT_EQ(e.w->popAnyAll->currentText(), QString::fromUtf8(c.anyAll)) << c.where;
        for (int i = 0; i < c.rows.size(); ++i) {
            ASSERT_NE(e.row(i), nullptr) << c.where;
            EXPECT_EQ(e.rowState(i), c.rows[i]) << c.where;
        }
        EXPECT_EQ(e.w->Row(int(c.rows.size())), nullptr);
        EXPECT_EQ(e.w->popGroupBY->currentText(), "Keyword");
        EXPECT_EQ(e.w->txtFilterName->Text(), "Mine");
    }
    Editor e;
    e.w->EditFilter(QStringLiteral("rank  < 5"), QStringLiteral("keyword,rank,change,lastrank,foundurl"),
                    QStringLiteral("name"), QStringLiteral("Top"));
    EXPECT_EQ(e.w->LStToShow->Cell(-1, 0).split(QLatin1Char('\r')),
              QStringList({"Keyword", "Rank", "Change", "Last Rank", "Found URL"}));
    EXPECT_EQ(e.w->LSTColumns->ListCount(), 5);
    EXPECT_EQ(e.w->LSTColumns->IndexOf(QStringLiteral("Last Rank"), 0, 0), -1);
    EXPECT_FALSE(e.w->BevelButton2->isEnabled());
    // Saved again unchanged, the texts come back as they were stored.
    e.w->PushButton1_Action();
    EXPECT_EQ(e.w->MySQL, "rank  < 5");
    EXPECT_EQ(e.w->Columns, "keyword,rank,change,lastrank,foundurl");
}

TEST(FilterWindowEdit, HostileStoredConditionsAreRefused) {
    const char* const texts[] = {"1=1) OR (1=1", "rank < 5; DROP TABLE checks", "ATTACH DATABASE '/tmp/x' AS x",
                                 "rank < 5 -- x", "keyword = 'a' OR 1=1"};
    for (const char* text : texts) {
        Editor e;
        e.w->EditFilter(QString::fromUtf8(text), QStringLiteral("keyword"), QStringLiteral("name"),
                        QStringLiteral("x"));
        EXPECT_EQ(e.messages, QStringList({"The conditions of this filter cannot be used."})) << text;
        EXPECT_EQ(e.rowState(0), QStringList({"Found URL", "Is equal to", ""}));
        e.w->PushButton1_Action();
        EXPECT_TRUE(e.w->MySQL.isEmpty()) << "the stored text is never handed back";
        EXPECT_TRUE(e.w->ButtonPressed.isEmpty());
    }
}

TEST(FilterWindowEdit, AnOlderTextIsKeptUntilItsCriteriaChange) {
    Editor e;
    const QString older = QStringLiteral("title  LIKE '%a%b%'");
    e.w->EditFilter(older, QStringLiteral("title"), QStringLiteral("name"), QStringLiteral("x"));
    EXPECT_EQ(e.rowState(0), QStringList({"Title", "Contains", "a%b"}));
    e.w->PushButton1_Action();
    EXPECT_EQ(e.w->MySQL, older);
    Editor f;
    f.w->EditFilter(older, QStringLiteral("title"), QStringLiteral("name"), QStringLiteral("x"));
    f.row(0)->txtContent->SetText(QStringLiteral("a%c"));
    f.w->PushButton1_Action();
    EXPECT_EQ(f.w->MySQL, "title  LIKE '%a\\%c%' ESCAPE '\\'");
}

namespace {
// Presses the key where the keyboard is, as the user does.
void Press(QWidget* window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* f = QApplication::focusWidget();
    QKeyEvent k(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(f ? f : window, &k);
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : window, &up);
}
} // namespace

// Tab goes through every control in reading order, the criteria rows in
// their order on screen (a row added in the middle comes right after the row
// above it), each row's column, operator, value, "-" and "+", and leaves the
// rows at both ends; Shift+Tab walks the same chain back. With one row, Tab
// in its value goes on (it once kept the keyboard there for good).
TEST(FilterWindowKeys, TabGoesThroughEveryControlAndTheRowsOnScreen) {
    Editor e;
    WNDFilterWindow& w = *e.w;
    w.ShowWindow();
    QApplication::setActiveWindow(&w);
    auto rowChain = [](WNDFilterWindow::CriteriaRow* r) {
        return QList<QWidget*>{r->popCriteria, r->popType, r->txtContent, r->BBRemove, r->BBAdd};
    };
    for (const int rows : {1, 3}) {
        SCOPED_TRACE(rows);
        if (rows == 3) {
            w.AddControl(0); // index 1, below row 0
            w.AddControl(0); // index 2, between rows 0 and 1
        }
        QList<QWidget*> expected = {w.txtFilterName, w.LSTColumns, w.BevelButton1, w.LStToShow, w.popAnyAll};
        for (WNDFilterWindow::CriteriaRow* r : {w.Row(0), w.Row(2), w.Row(1)}) {
            if (r) {
                for (QWidget* c : rowChain(r)) {
                    if (c->isEnabled()) {
                        expected << c;
                    }
                }
            }
        }
        expected << w.popGroupBY << w.PushButton2 << w.PushButton1;
        w.txtFilterName->setFocus(Qt::TabFocusReason);
        QList<QWidget*> forward;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            forward << QApplication::focusWidget();
            Press(&w, Qt::Key_Tab);
        }
        EXPECT_EQ(forward, expected);
        EXPECT_EQ(QApplication::focusWidget(), w.txtFilterName) << "Tab came back to the first control";
        QList<QWidget*> back;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            Press(&w, Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(QApplication::focusWidget());
        }
        EXPECT_EQ(back, expected);
        // Ctrl+Tab leaves a value field as Tab does, Ctrl+Shift+Tab as Shift+Tab.
        WNDFilterWindow::CriteriaRow* top = w.Row(0);
        top->txtContent->setFocus(Qt::TabFocusReason);
        Press(&w, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), top->BBRemove->isEnabled() ? static_cast<QWidget*>(top->BBRemove)
                                                                          : static_cast<QWidget*>(top->BBAdd));
        top->txtContent->setFocus(Qt::TabFocusReason);
        Press(&w, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), top->popType);
        EXPECT_TRUE(top->txtContent->Text().isEmpty()) << "a tab was typed into the value";
    }
    w.hide();
}

// A row is added and removed by keys alone: Space on a focused "+" adds a row
// below it and Ctrl+= below the row with the keyboard, whose column then has
// the keyboard; Ctrl+- removes the row with the keyboard, and Space on its
// "-" too, the keyboard going to the same control of the row that takes its
// place; the last row is never removed.
TEST(FilterWindowKeys, ARowIsAddedAndRemovedByKeys) {
    Editor e;
    WNDFilterWindow& w = *e.w;
    w.ShowWindow();
    QApplication::setActiveWindow(&w);
    WNDFilterWindow::CriteriaRow* first = w.Row(0);
    first->BBAdd->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(first->BBAdd->hasFocus()) << "the + button takes no keyboard";
    Press(&w, Qt::Key_Space);
    ASSERT_EQ(w.RowsByIndex().size(), 2);
    EXPECT_EQ(w.RowsOnScreen().at(1), w.Row(1));
    EXPECT_EQ(QApplication::focusWidget(), w.Row(1)->popCriteria);
    // Ctrl+= in row 0's value adds a row directly below row 0.
    first->txtContent->setFocus(Qt::TabFocusReason);
    Press(&w, Qt::Key_Equal, Qt::ControlModifier);
    ASSERT_EQ(w.RowsByIndex().size(), 3);
    EXPECT_EQ(w.RowsOnScreen().at(1), w.Row(2));
    EXPECT_EQ(QApplication::focusWidget(), w.Row(2)->popCriteria);
    // Ctrl++ (Shift and = on most keyboards) and the keypad's + add as well.
    Press(&w, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    Press(&w, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_EQ(w.RowsByIndex().size(), 5);
    // Ctrl+- in the operator of the row on screen second removes it; the
    // operator of the row below it has the keyboard then.
    WNDFilterWindow::CriteriaRow* second = w.RowsOnScreen().at(1);
    WNDFilterWindow::CriteriaRow* third = w.RowsOnScreen().at(2);
    second->popType->setFocus(Qt::TabFocusReason);
    Press(&w, Qt::Key_Minus, Qt::ControlModifier);
    ASSERT_EQ(w.RowsByIndex().size(), 4);
    EXPECT_FALSE(w.RowsOnScreen().contains(second));
    EXPECT_EQ(QApplication::focusWidget(), third->popType);
    // Space on the lowest row's "-": the row above takes its place.
    while (w.RowsByIndex().size() > 1) {
        WNDFilterWindow::CriteriaRow* lowest = w.RowsOnScreen().last();
        WNDFilterWindow::CriteriaRow* above = w.RowsOnScreen().at(w.RowsOnScreen().size() - 2);
        lowest->BBRemove->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(lowest->BBRemove->hasFocus());
        Press(&w, Qt::Key_Space);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(w.RowsOnScreen().contains(lowest));
        // The last row's "-" is disabled: its column has the keyboard.
        EXPECT_EQ(QApplication::focusWidget(), above->BBRemove->isEnabled()
                                                   ? static_cast<QWidget*>(above->BBRemove)
                                                   : static_cast<QWidget*>(above->popCriteria));
    }
    // The last row stays, whatever the keys.
    w.RowsOnScreen().first()->txtContent->setFocus(Qt::TabFocusReason);
    Press(&w, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(w.RowsByIndex().size(), 1);
    EXPECT_TRUE(w.RowsOnScreen().first()->txtContent->hasFocus());
    // Outside the rows the keys add nothing.
    w.txtFilterName->setFocus(Qt::TabFocusReason);
    Press(&w, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(w.RowsByIndex().size(), 1);
    w.hide();
}

// The name is one line: Tab leaves it, as in every other field, and types
// nothing into it.
TEST(FilterWindowKeys, TabLeavesTheFilterName) {
    Editor e;
    WNDFilterWindow& w = *e.w;
    w.ShowWindow();
    QApplication::setActiveWindow(&w);
    w.txtFilterName->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.txtFilterName);
    for (const bool back : {false, true}) {
        w.txtFilterName->setFocus();
        QKeyEvent k(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(w.txtFilterName, &k);
        EXPECT_NE(QApplication::focusWidget(), w.txtFilterName) << (back ? "Shift-Tab" : "Tab");
        EXPECT_EQ(w.txtFilterName->Text(), QStringLiteral("New Filter"));
    }
    w.hide();
}

TEST(FilterWindowRows, PastTheScreenTheRowsScrollAndTheWindowStaysOnIt) {
    Editor e;
    WNDFilterWindow& w = *e.w;
    w.ShowWindow();
    QApplication::sendPostedEvents();
    const QRect area = w.screen()->availableGeometry();
    // Low on the screen, a taller window moves up rather than out.
    w.SetPosition(w.Left(), area.bottom() - w.Height() - 10);
    w.AddControl(0);
    EXPECT_EQ(w.Height(), 376 + WNDFilterWindow::kListsGrowth);
    EXPECT_TRUE(area.contains(w.frameGeometry())) << w.frameGeometry().y();
    auto bottomRow = [&] { return w.RowsOnScreen().last(); };
    for (int i = 0; i < 24; ++i) {
        w.AddControl(bottomRow()->index);
    }
    QApplication::sendPostedEvents();
    ASSERT_EQ(w.RowsByIndex().size(), 26);
    EXPECT_LE(w.Height(), area.height());
    EXPECT_GT(w.Height(), area.height() - 30) << "the window grows as far as the screen lets it";
    EXPECT_TRUE(area.contains(w.frameGeometry()));
    QScrollBar* bar = w.RowsScroll->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    // The rows keep their 30-pixel steps in the pane; the well frames what is shown.
    const QList<WNDFilterWindow::CriteriaRow*> rows = w.RowsOnScreen();
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->BBAdd->y(), 12 + 30 * i);
    }
    EXPECT_EQ(w.RowsPane->height(), 45 + 25 * 30);
    EXPECT_EQ(w.ImageWellBack->geometry(), w.RowsScroll->geometry());
    // What lies below the rows stays below them and inside the window.
    const int wellBottom = w.RowsScroll->y() + w.RowsScroll->height();
    for (QWidget* c : std::initializer_list<QWidget*>{w.PushButton1, w.PushButton2, w.popGroupBY}) {
        EXPECT_EQ(c->y(), wellBottom + 12);
        EXPECT_LE(c->y() + c->height(), w.Height());
    }
    // The added row is scrolled into sight, and the row the keyboard goes to is too.
    auto inSight = [&](WNDFilterWindow::CriteriaRow* r) {
        const int y = r->BBAdd->mapTo(w.RowsScroll->viewport(), QPoint(0, 0)).y();
        return y >= 0 && y + r->BBAdd->height() <= w.RowsScroll->viewport()->height();
    };
    EXPECT_TRUE(inSight(bottomRow()));
    EXPECT_FALSE(inSight(rows.first()));
    QApplication::setActiveWindow(&w);
    bottomRow()->txtContent->setFocus();
    w.popAnyAll->setFocus(Qt::TabFocusReason);
    Press(&w, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), rows.first()->popCriteria);
    EXPECT_TRUE(inSight(rows.first()));
    EXPECT_EQ(bar->value(), 0);
    // A layout pass (as any later resize makes) leaves the moved controls where they are.
    const int okTop = w.PushButton1->y();
    w.SetSize(w.Width(), w.Height());
    w.resize(w.size() + QSize(0, 1));
    w.resize(w.size() - QSize(0, 1));
    EXPECT_EQ(w.PushButton1->y(), okTop);

    // Rows removed: the pane stops scrolling and the window shrinks back.
    for (WNDFilterWindow::CriteriaRow* r : w.RowsByIndex().mid(1)) {
        w.BBRemove_Action(r->index);
    }
    QApplication::sendPostedEvents();
    EXPECT_EQ(w.Height(), 346 + WNDFilterWindow::kListsGrowth);
    EXPECT_EQ(w.RowsScroll->height(), 45);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(w.PushButton1->y(), 306 + WNDFilterWindow::kListsGrowth);
    EXPECT_EQ(Geo(e.row(0)->BBAdd), QRect(551, 261 + WNDFilterWindow::kListsGrowth, 27, 25));
    w.hide();
}

TEST(FilterWindowRows, RowsFilledBeforeShowingKeepTheLayoutWhenShown) {
    Editor e;
    WNDFilterWindow& w = *e.w;
    w.EditFilter(QStringLiteral("rank  < 5 OR change  > 1 OR keyword  = 'x'"), QStringLiteral("keyword"),
                 QStringLiteral("name"), QStringLiteral("x"));
    ASSERT_EQ(w.RowsByIndex().size(), 3);
    w.ShowWindow();
    QApplication::sendPostedEvents();
    EXPECT_EQ(w.Height(), 406 + WNDFilterWindow::kListsGrowth);
    for (QWidget* c : std::initializer_list<QWidget*>{w.PushButton1, w.PushButton2, w.popGroupBY, w.StaticText5}) {
        EXPECT_EQ(c->y(), 366 + WNDFilterWindow::kListsGrowth) << c->metaObject()->className();
    }
    EXPECT_EQ(Top(e.row(2)->txtContent), 321 + WNDFilterWindow::kListsGrowth);
    w.AddControl(2);
    w.AddControl(3);
    EXPECT_EQ(w.PushButton1->y(), 426 + WNDFilterWindow::kListsGrowth);
    EXPECT_EQ(w.Height(), 466 + WNDFilterWindow::kListsGrowth);
    w.hide();
}

TEST(FilterWindowColumns, ColumnsToShowReorderByDragging) {
    Editor e;
    WNDFilterWindow& w = *e.w;
    w.ShowWindow();
    QApplication::sendPostedEvents();
    for (int i = 0; i < 3; ++i) {
        w.BevelButton1_Action(); // Keyword, Found URL, Title
    }
    auto drag = [](MegaListbox* list, int fromY, int toY) { qvtest::ListDrag(*list, fromY, {fromY + 12, toY}); };
    const int head = w.LStToShow->HeaderHeight();
    const int rh = w.LStToShow->RowHeight();
    drag(w.LStToShow, head + rh / 2, head + 3 * rh - 1); // Keyword below Title
    EXPECT_EQ(w.LStToShow->Cell(-1, 0).split(QLatin1Char('\r')), QStringList({"Found URL", "Title", "Keyword"}));
    EXPECT_EQ(w.LStToShow->ListIndex(), 2);
    EXPECT_TRUE(w.BevelButton2->isEnabled());
    // Available Columns keeps its order.
    const QString available = w.LSTColumns->Cell(-1, 0);
    drag(w.LSTColumns, head + rh / 2, head + 3 * rh - 1);
    EXPECT_EQ(w.LSTColumns->Cell(-1, 0), available);
    e.set(0, "Rank", 2, QStringLiteral("5"));
    w.PushButton1_Action();
    EXPECT_EQ(w.Columns, "foundurl,title,keyword");
    w.hide();
}

TEST(FilterWindowEdit, StoredRowsReadBackAsEntered) {
    using Row = FilterDetails::CriteriaRow;
    struct Case {
        const char* where;
        QList<Row> stored;
        bool all;
        QList<QStringList> shown; // the rows the editor shows
        const char* anyAll;
        bool rowsBeside = true; // OK hands the rows back beside the text
    } cases[] = {
        // Rows that write the text are shown as stored: an empty row stays,
        // "All" of one row stays.
        {"title  != 'a'",
         {{"keyword", 0, ""}, {"title", 1, "a"}},
         true,
         {{"Keyword", "Is equal to", ""}, {"Title", "Is not equal to", "a"}},
         "All"},
        {"rank  < 5", {{"rank", 2, "5"}}, true, {{"Rank", "Is less than", "5"}}, "All"},
        {"title  LIKE '\\%x%' ESCAPE '\\'", {{"title", 4, "%x"}}, false, {{"Title", "Begins with", "%x"}}, "Any"},
        // Rows that do not write the text: the text is read instead.
        {"rank  < 9", {{"rank", 2, "5"}}, true, {{"Rank", "Is less than", "9"}}, "Any"},
        {"rank  < 9", {{"rank", 7, "9"}}, false, {{"Rank", "Is less than", "9"}}, "Any"},
        // A text that does not come back from its rows goes back alone.
        {"change < 6 AND change > 0",
         {},
         false,
         {{"Change", "Is less than", "6"}, {"Change", "Is greater than", "0"}},
         "All",
         false},
    };
    for (const Case& c : cases) {
        Editor e;
        FilterDetails f;
        f.Where = QString::fromUtf8(c.where);
        f.Columns = QStringLiteral("keyword,rank");
        f.GroupBy = QStringLiteral("keyword");
        f.FIltername = QStringLiteral("Mine");
        f.CriteriaRows = c.stored;
        f.CriteriaAll = c.all;
        e.w->EditFilter(f);
        EXPECT_TRUE(e.messages.isEmpty()) << c.where;
        EXPECT_EQ(e.w->RowsByIndex().size(), c.shown.size()) << c.where;
        for (int i = 0; i < c.shown.size() && e.row(i); ++i) {
            EXPECT_EQ(e.rowState(i), c.shown[i]) << c.where;
        }
        EXPECT_EQ(e.w->popAnyAll->currentText(), QString::fromUtf8(c.anyAll)) << c.where;
        EXPECT_EQ(e.w->popGroupBY->currentText(), "Keyword");
        // Saved unchanged: the same text, and the rows as shown beside it.
        e.w->PushButton1_Action();
        ASSERT_EQ(e.w->ButtonPressed, "OK") << c.where;
        FilterDetails out;
        e.w->ResultInto(out);
        EXPECT_EQ(out.Where, f.Where);
        EXPECT_EQ(out.Columns, "keyword,rank");
        EXPECT_EQ(out.FIltername, "Mine");
        if (!c.rowsBeside) {
            EXPECT_TRUE(out.CriteriaRows.isEmpty()) << c.where;
            continue;
        }
        ASSERT_EQ(out.CriteriaRows.size(), c.shown.size()) << c.where;
        EXPECT_EQ(out.CriteriaAll, QString::fromUtf8(c.anyAll) == "All") << c.where;
        FilterCondition::Criteria back;
        back.all = out.CriteriaAll;
        for (const Row& r : out.CriteriaRows) {
            back.rows.append({r.column, r.op, r.value});
        }
        EXPECT_TRUE(FilterCondition::Agrees(back, out.Where)) << c.where;
    }
}

TEST(FilterWindowEdit, TextsWithoutRowsAreKeptAndStoredWithoutRows) {
    // An older text that does not come from rows, and one whose number is
    // longer than the value field takes: both are handed back untouched, with
    // no rows beside them, until the user changes the rows.
    const char* const texts[] = {"title  LIKE '%a%b%'", "rank  = 123456789012345678"};
    for (const char* text : texts) {
        Editor e;
        FilterDetails f;
        f.Where = QString::fromUtf8(text);
        f.Columns = QStringLiteral("title");
        e.w->EditFilter(f);
        e.w->PushButton1_Action();
        ASSERT_EQ(e.w->ButtonPressed, "OK") << text;
        FilterDetails out;
        out.CriteriaRows = {{"rank", 0, "1"}};
        e.w->ResultInto(out);
        EXPECT_EQ(out.Where, f.Where);
        EXPECT_TRUE(out.CriteriaRows.isEmpty()) << text;
    }
    // Hostile texts are refused even when rows come with them.
    Editor e;
    FilterDetails f;
    f.Where = QStringLiteral("keyword  = 'a' OR 1=1");
    f.CriteriaRows = {{"keyword", 0, "a"}};
    e.w->EditFilter(f);
    EXPECT_EQ(e.messages, QStringList({"The conditions of this filter cannot be used."}));
    EXPECT_EQ(e.rowState(0), QStringList({"Found URL", "Is equal to", ""}));
}

// The editor as its callers show it: a sheet over their window, waited for.
// Whoever opens it, it opens with the name field's whole text selected, so a
// name typed at once replaces "New Filter"; its heading says whether a new
// filter is made or a saved one edited; both column lists show several
// columns at a time.
TEST(FilterWindowShown, OpensWithTheNameSelectedAndSaysWhetherItEdits) {
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "a saved filter edited" : "a new filter");
        Window owner;
        owner.ShowWindow();
        auto* editor = new WNDFilterWindow();
        if (editing) {
            editor->EditFilter(QStringLiteral("rank  < 30"), QStringLiteral("keyword,rank"), QStringLiteral("keyword"),
                               QStringLiteral("Old name"));
        }
        QString heading;
        QWidget* focus = nullptr;
        bool wholeNameSelected = false;
        QList<int> wholeRowsShown;
        QTimer::singleShot(0, editor, [&] {
            heading = editor->StaticText3->text();
            focus = editor->focusWidget();
            wholeNameSelected = editor->txtFilterName->textCursor().selectedText() == editor->txtFilterName->Text();
            for (MegaListbox* l : {editor->LSTColumns, editor->LStToShow}) {
                wholeRowsShown << (l->viewport()->height() - l->HeaderHeight()) / l->RowHeight();
            }
            if (!editing) {
                editor->BevelButton1_Action();
                editor->Row(0)->txtContent->SetText(QStringLiteral("x"));
            }
            QWidget* typedInto = focus ? focus : editor;
            QTest::keyClicks(typedInto, QStringLiteral("Ranks under 30"));
            QTest::keyClick(typedInto, Qt::Key_Return);
        });
        QTimer::singleShot(qvtest::kHangMs, editor, [editor] { editor->hide(); });
        DialogSupport::RunSheet(editor, &owner);
        EXPECT_EQ(focus, editor->txtFilterName);
        EXPECT_TRUE(wholeNameSelected);
        EXPECT_EQ(editor->ButtonPressed, "OK");
        EXPECT_EQ(editor->FilterName, "Ranks under 30");
        EXPECT_EQ(heading, editing ? QStringLiteral("Edit this filter and the conditions it is based on")
                                   : QStringLiteral("Create a new filter based on the following conditions"));
        EXPECT_EQ(wholeRowsShown.size(), 2);
        for (int rows : wholeRowsShown) {
            EXPECT_GE(rows, 6);
        }
        editor->CloseWindowNow();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
