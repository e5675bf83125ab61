// The keyboard alone works each main window: Tab goes through every control
// that takes input, in the order the eye reads the window, and comes back to
// the first; every tool-bar and drawn button is pressed with Space.

#include "AccessFixture.h"

#include "ui/check/WNDCheckRank.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/reports/WNDReports.h"
#include "widgets/accessibility/DrawnKeys.h"
#include "widgets/accessibility/FocusMark.h"
#include "widgets/accessibility/ListKeys.h"
#include "widgets/lists/MegaListbox.h"

#include <QMenu>
#include <QMenuBar>

#include <QSignalSpy>
#include <QTimer>

namespace {

// Counts the releases of the mouse a control is given (a drawn button's key
// press is delivered as the click it stands for).
class ReleaseCounter : public QObject {
public:
    explicit ReleaseCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            ++count;
        }
        return false;
    }
};

class KeyboardFixture : public AccessFixture {
protected:
    void SetUp() override {
        AccessFixture::SetUp();
        answerOK = false; // a press that asks is answered Cancel
    }

    void Activate(QWidget* window) {
        window->raise();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        qvtest::WaitUntil([&] { return QApplication::activeWindow() == window; });
    }

    // Closes what a press opened, so that the window under test keeps the keyboard.
    static void CloseOthers(QWidget* window) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != window && modal != WNDMain::Peek() && !qobject_cast<Window*>(modal)) {
            modal->close();
        }
        for (Window* w : Window::AllWindows()) {
            if (w != window && w != WNDMain::Peek() && w->isVisible()) {
                w->CloseWindowNow();
            }
        }
    }

    // Sends the key to the control; a menu, dialog or window the press opens
    // and waits on is dismissed as a user would (the press returns then).
    void PressKey(QWidget* window, QWidget* control, Qt::Key key) {
        QTimer answer;
        answer.setInterval(50);
        QObject::connect(&answer, &QTimer::timeout, &answer, [window] { CloseOthers(window); });
        answer.start();
        QTest::keyClick(control, key);
        answer.stop();
        CloseOthers(window);
        qvtest::Pump(5);
    }

    void CheckTabCycle(QWidget* window) {
        Activate(window);
        const QList<QWidget*> inputs = InputControls(window);
        ASSERT_FALSE(inputs.isEmpty()) << window->windowTitle().toStdString();
        const QList<QWidget*> expected = ScreenOrder(inputs, window);
        const QList<QWidget*> cycle = TabCycle(expected.first(), int(inputs.size()) * 2 + 5);
        EXPECT_EQ(Describe(cycle).join('\n').toStdString(), Describe(expected).join('\n').toStdString())
            << window->windowTitle().toStdString();
    }

    // Each tool-bar and drawn button: reached by Tab, and pressed (each
    // button of a bar in turn) by Space.
    void CheckPresses(QWidget* window) {
        Activate(window);
        const QList<QWidget*> inputs = InputControls(window);
        const QList<QWidget*> pressable = PressableControls(window);
        for (const QPointer<QWidget> w : pressable) {
            if (!w || !w->isVisible() || !w->isEnabled()) {
                continue;
            }
            const std::string what = Describe({w.data()}).join(QString()).toStdString();
            EXPECT_TRUE(inputs.contains(w.data())) << what << " is not reached by Tab";
            Activate(window);
            w->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(w->hasFocus()) << what;
            if (auto* tool = qobject_cast<QToolButton*>(w.data())) {
                QSignalSpy clicked(tool, &QToolButton::clicked);
                PressKey(window, tool, Qt::Key_Space);
                EXPECT_EQ(clicked.count(), 1) << what;
                continue;
            }
            const QList<DrawnPart> parts = DrawnParts::Of(w);
            int pressableParts = 0;
            ReleaseCounter releases(w);
            DrawnKeys::SetCurrentPart(w, 0);
            for (int i = 0; i < parts.size() && w; ++i) {
                if (parts[i].enabled && parts[i].role != QAccessible::StaticText) {
                    ++pressableParts;
                    DrawnKeys::SetCurrentPart(w, i);
                    Activate(window);
                    w->setFocus(Qt::TabFocusReason);
                    PressKey(window, w, Qt::Key_Space);
                }
            }
            if (w) {
                EXPECT_EQ(releases.count, pressableParts) << what;
            }
        }
    }
};

} // namespace

TEST_F(KeyboardFixture, MainWindow) {
    WNDMain* w = OpenSeeded();
    CheckTabCycle(w);
    CheckPresses(w);
    // The graph page has its own controls.
    w->_ViewShowGraph_Action();
    CheckTabCycle(w);
}

TEST_F(KeyboardFixture, CheckWindow) {
    WNDCheckRank* w = OpenCheckWindow();
    CheckTabCycle(w);
    CheckPresses(w);
}

TEST_F(KeyboardFixture, PreferencesWindow) {
    WNDPreferences* w = WNDPreferences::Get();
    for (int pane = 0; pane < w->PagePanel1->count(); ++pane) {
        w->Show(pane);
        CheckTabCycle(w);
    }
    CheckPresses(w);
}

TEST_F(KeyboardFixture, ReportsWindow) {
    OpenSeeded();
    WNDReports* w = WNDReports::Get();
    w->ShowMe(alpha);
    CheckTabCycle(w);
    CheckPresses(w);
}

TEST_F(KeyboardFixture, CompetitorsWindow) {
    OpenSeeded();
    WNDCompareGraph* w = WNDCompareGraph::Get();
    w->Showme(alpha);
    CheckTabCycle(w);
    CheckPresses(w);
}

// The menus of the menu bar open with Alt and their access key, as the
// desktop's programs' menus do: every menu has one, no two share it, and a
// screen reader hears the caption without its mark.
TEST_F(KeyboardFixture, EveryMenuOfTheBarOpensWithAltAndItsAccessKey) {
    WNDMain* w = OpenSeeded();
    Activate(w);
    auto* bar = w->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAccessibleInterface* barFace = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(barFace, nullptr);
    QString keys;
    int menuCount = 0;
    for (QAction* item : bar->actions()) {
        if (!item->menu() || !item->isVisible()) {
            continue;
        }
        ++menuCount;
        const QString text = item->text();
        const qsizetype mark = text.indexOf(QLatin1Char('&'));
        ASSERT_TRUE(mark >= 0 && mark + 1 < text.size()) << text.toStdString() << " has no access key";
        const QChar key = text.at(mark + 1).toUpper();
        EXPECT_FALSE(keys.contains(key)) << text.toStdString() << " shares its key";
        keys += key;
        QStringList heard;
        for (int i = 0; i < barFace->childCount(); ++i) {
            heard << barFace->child(i)->text(QAccessible::Name);
        }
        EXPECT_TRUE(heard.contains(QString(text).remove(QLatin1Char('&')))) << heard.join(',').toStdString();

        QTest::keyClick(w, Qt::Key(key.unicode()), Qt::AltModifier);
        EXPECT_TRUE(qvtest::WaitUntil([&] { return QApplication::activePopupWidget() == item->menu(); }))
            << "Alt+" << QString(key).toStdString() << " did not open " << text.toStdString();
        // Escape closes the menu and then leaves the bar, as a user leaves it.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup, Qt::Key_Escape);
        }
        QTest::keyClick(bar, Qt::Key_Escape);
        qvtest::Pump(2);
        Activate(w);
    }
    EXPECT_EQ(menuCount, 6) << keys.toStdString();
}

// The results table is walked cell by cell as a stock table is: Right and
// Left move along the row, Up and Down keep the column, the dotted frame and
// the cell a screen reader finds focused follow; the focused websites list
// with no current row is framed as a whole.
TEST_F(KeyboardFixture, TheResultsTableIsWalkedCellByCellAndFocusIsAlwaysSeen) {
    WNDMain* w = OpenSeeded();
    Activate(w);
    MegaListbox* results = w->LSTResults;
    ASSERT_GT(results->ListCount(), 1);
    QList<int> shown;
    for (int c = 0; c < results->ColumnCount(); ++c) {
        if (results->WidthActual(c) > 0) {
            shown << c;
        }
    }
    ASSERT_GE(shown.size(), 3);
    results->setFocus(Qt::TabFocusReason);
    results->SetListIndex(0);
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(results)->tableInterface();
    ASSERT_NE(table, nullptr);
    auto focused = [&] {
        QStringList cells;
        for (int r = 0; r < results->ListCount(); ++r) {
            for (int c = 0; c < results->ColumnCount(); ++c) {
                if (table->cellAt(r, c)->state().focused) {
                    cells << QStringLiteral("%1,%2").arg(r).arg(c);
                }
            }
        }
        return cells.join(' ').toStdString();
    };
    auto cell = [](int r, int c) { return QStringLiteral("%1,%2").arg(r).arg(c).toStdString(); };
    auto markedCell = [&](int r, int c) {
        FocusMark* mark = FocusMark::Of(results->viewport());
        if (!mark || !mark->isVisible()) {
            return false;
        }
        const QRect at = results->CellRect(r, c).translated(-results->viewport()->pos());
        return at.contains(mark->geometry()) && mark->width() * 2 > at.width();
    };
    EXPECT_EQ(focused(), cell(0, shown[0]));

    QTest::keyClick(results, Qt::Key_Right);
    EXPECT_EQ(ListKeys::CurrentColumn(results), shown[1]);
    EXPECT_EQ(focused(), cell(0, shown[1]));
    EXPECT_TRUE(markedCell(0, shown[1]));
    QTest::keyClick(results, Qt::Key_Right);
    QTest::keyClick(results, Qt::Key_Down);
    EXPECT_EQ(results->ListIndex(), 1);
    EXPECT_EQ(focused(), cell(1, shown[2]));
    qvtest::Pump(3);
    EXPECT_TRUE(markedCell(1, shown[2]));
    for (int i = 0; i < shown.size() + 2; ++i) {
        QTest::keyClick(results, Qt::Key_Left);
    }
    EXPECT_EQ(focused(), cell(1, shown[0])) << "Left stops at the first column";
    for (int i = 0; i < shown.size() + 2; ++i) {
        QTest::keyClick(results, Qt::Key_Right);
    }
    EXPECT_EQ(focused(), cell(1, shown.last())) << "Right stops at the last column";

    ListBox* sites = w->LSTWebSites;
    sites->SetListIndex(-1);
    sites->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(sites->hasFocus());
    FocusMark* mark = FocusMark::Of(sites->viewport());
    ASSERT_NE(mark, nullptr) << "a focused list without a current row shows no focus";
    EXPECT_TRUE(mark->isVisible());
    EXPECT_GT(mark->height(), sites->viewport()->height() / 2);
    results->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(mark->isVisible()) << "the frame stays when the list loses the keyboard";
}

// Which key opens which cell's options menu, in a list whose rows hold a box,
// a text and a cell of options: the keys of a combo box open the current
// cell's menu; elsewhere in the row Alt+Down and F4 open the row's options
// cell, while Space ticks the row's box as ever; a choice answered by the
// menu becomes the cell's text. A cell's own actions offer the menu.
TEST_F(KeyboardFixture, TheKeysOfAComboBoxOpenACellsOptionsMenu) {
    auto* window = new Window(nullptr, Qt::Window);
    auto* list = new MegaListbox(window->Content());
    list->setGeometry(0, 0, 400, 200);
    list->SetColumnCount(3);
    list->SetHasHeading(true);
    list->SetColumnType(0, ListBox::TypeCheckBox);
    list->AddRow(QStringList{QString(), QStringLiteral("first"), QStringLiteral("b")});
    list->ActivePopupMenu = std::make_shared<MegaListPopup>();
    list->SetColumnOptions(2, std::make_shared<MegaListOptions>(QStringList{"a", "b", "c"}));
    window->ShowWindow();
    Activate(window);
    list->setFocus();
    list->SetListIndex(0);
    QStringList opened;
    session.AnswerModals([&](const QString& kind, const QVariantMap& args) -> std::optional<QVariant> {
        opened << kind + QLatin1Char(' ') + args.value(QStringLiteral("options")).toStringList().join(',');
        return QVariant(2); // "c"
    });
    const struct {
        int column;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool menu;
    } cases[] = {
        {2, Qt::Key_Space, Qt::NoModifier, true},   {2, Qt::Key_Down, Qt::AltModifier, true},
        {2, Qt::Key_F4, Qt::NoModifier, true},      {1, Qt::Key_F4, Qt::NoModifier, true},
        {1, Qt::Key_Down, Qt::AltModifier, true},   {1, Qt::Key_Space, Qt::NoModifier, false},
        {2, Qt::Key_Return, Qt::NoModifier, false}, {2, Qt::Key_Down, Qt::ControlModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("column %1 key %2 modifiers %3")
                         .arg(c.column)
                         .arg(c.key, 0, 16)
                         .arg(int(c.modifiers))
                         .toStdString());
        opened.clear();
        list->SetCell(0, 2, QStringLiteral("b"));
        const bool ticked = list->CellCheck(0, 0);
        ListKeys::SetCurrentColumn(list, c.column);
        QTest::keyClick(list, c.key, c.modifiers);
        EXPECT_EQ(opened.size(), c.menu ? 1 : 0) << opened.join(" | ").toStdString();
        if (c.menu) {
            EXPECT_EQ(opened.value(0).toStdString(), "MegaListPopup a,b,c");
            EXPECT_EQ(list->Cell(0, 2).toStdString(), "c");
            EXPECT_EQ(ListKeys::CurrentColumn(list), 2) << "the keyboard goes to the cell whose menu opened";
        } else {
            EXPECT_EQ(list->Cell(0, 2).toStdString(), "b");
        }
        EXPECT_EQ(list->CellCheck(0, 0), c.key == Qt::Key_Space && !c.menu ? !ticked : ticked);
    }
    // The cells' actions: the options cell offers its menu, the others none.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(face, nullptr);
    QAccessibleActionInterface* options = face->tableInterface()->cellAt(0, 2)->actionInterface();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    EXPECT_TRUE(face->tableInterface()->cellAt(0, 2)->state().hasPopup);
    EXPECT_FALSE(face->tableInterface()->cellAt(0, 1)->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::showMenuAction()));
    opened.clear();
    list->SetCell(0, 2, QStringLiteral("a"));
    options->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(opened.isEmpty()) << "the action's call is answered before the menu opens";
    ASSERT_TRUE(qvtest::WaitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(list->Cell(0, 2).toStdString(), "c");
    window->CloseWindowNow(true);
}
