// A filter of two conditions made by keys alone on a real desktop, every key
// through the X server: the filter popup's Add Filter... opens the editor; the
// name is typed, a column goes to Columns To Show by its button, All is chosen,
// the first condition's column, operator and value are chosen and typed, a
// second condition is added by Ctrl+= and filled, and Return saves the filter.
// The stored filter holds both conditions, and Edit Filter, pressed by Space,
// shows them again.

#include "KeyRoad.h"

#include "prefs/FilterDetails.h"
#include "ui/filters/WNDFilterWindow.h"
#include "ui/main/WNDMain.h"
#include "widgets/accessibility/Accessibility.h"
#include "widgets/controls/EnhancedPopup.h"
#include "widgets/controls/FocusField.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/MegaListbox.h"

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

class FilterByKeys : public KeyRoad {
protected:
    void SetUp() override {
        // The drawn popups take the keyboard, as the program installs them.
        Accessibility::Install();
        KeyRoad::SetUp();
    }

    // The filter editor that shows, if one does.
    static WNDFilterWindow* ShownEditor() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* editor = qobject_cast<WNDFilterWindow*>(w);
            if (editor && editor->isVisible() && !editor->IsClosing()) {
                return editor;
            }
        }
        return nullptr;
    }

    // Presses the key on the control that has the keyboard, then runs the
    // steps that follow from inside whatever the key opens: the menu it pops
    // up (walked by menuKeys) and the editor it runs (walked by inEditor).
    void PressOpening(const char* key, const char* menuKeys, const std::function<void(WNDFilterWindow*)>& inEditor) {
        bool menuWalked = menuKeys == nullptr;
        bool editorWalked = false;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, &look, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menuWalked && menu && menu->isVisible()) {
                menuWalked = true;
                for (const QString& k : QString::fromLatin1(menuKeys).split(QLatin1Char(' '))) {
                    Key(k.toLatin1().constData());
                }
                return;
            }
            WNDFilterWindow* editor = ShownEditor();
            if (editorWalked || !editor) {
                return;
            }
            editorWalked = true;
            look.stop();
            inEditor(editor);
            // Whatever failed, its loop ends.
            if (WNDFilterWindow* left = ShownEditor()) {
                left->hide();
            }
        });
        look.start();
        Key(key);
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return editorWalked; })) << "the filter editor never opened";
        look.stop();
    }

    // Waits until the control has the keyboard.
    static bool FocusOn(QWidget* control) {
        return X11Probe::WaitUntil([control] { return QApplication::focusWidget() == control; });
    }
};

TEST_F(FilterByKeys, AFilterOfTwoConditionsIsMadeAndReadBackByKeysAlone) {
    ASSERT_TRUE(xkeys::ActivateForKeys(main)) << KeyboardHolder();
    ASSERT_TRUE(TabTo(main->popFilters)) << "Tab never reached the filter popup: " << KeyboardHolder();
    const int filtersBefore = main->popFilters->ListCount();
    QString movedColumn;
    // Space opens the popup's menu; Up goes to its last row, Add Filter...
    PressOpening("space", "Up Return", [&](WNDFilterWindow* editor) {
        ASSERT_TRUE(HasKeyboard(editor)) << KeyboardHolder();
        ASSERT_TRUE(FocusOn(editor->txtFilterName)) << KeyboardHolder();
        Type(QStringLiteral("Two conditions"));
        // A column to show, by the move button.
        ASSERT_TRUE(TabTo(editor->BevelButton1)) << KeyboardHolder();
        movedColumn = editor->LSTColumns->CellTag(editor->LSTColumns->ListIndex(), 0).toString();
        Key("space");
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return editor->LStToShow->ListCount() == 1; }));
        // Every condition must be met.
        ASSERT_TRUE(TabTo(editor->popAnyAll)) << KeyboardHolder();
        Key("Down");
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return editor->popAnyAll->currentIndex() == 1; }));
        // The first condition: Keyword contains "shoes".
        WNDFilterWindow::CriteriaRow* first = editor->Row(0);
        Key("Tab");
        ASSERT_TRUE(FocusOn(first->popCriteria)) << KeyboardHolder();
        Type(QStringLiteral("k"));
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return first->popCriteria->currentText() == QLatin1String("Keyword"); }));
        Key("Tab");
        ASSERT_TRUE(FocusOn(first->popType)) << KeyboardHolder();
        Key("Down");
        Key("Down");
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return first->popType->currentText() == QLatin1String("Contains"); }));
        Key("Tab");
        ASSERT_TRUE(FocusOn(first->txtContent)) << KeyboardHolder();
        Type(QStringLiteral("shoes"));
        // A second condition below it, whose column has the keyboard: Rank
        // is less than 10.
        Key("ctrl+equal");
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return editor->RowsOnScreen().size() == 2; }))
            << "Ctrl+= added no condition";
        WNDFilterWindow::CriteriaRow* second = editor->RowsOnScreen().at(1);
        ASSERT_TRUE(FocusOn(second->popCriteria)) << KeyboardHolder();
        Type(QStringLiteral("r"));
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return second->popCriteria->currentText() == QLatin1String("Rank"); }));
        Key("Tab");
        ASSERT_TRUE(FocusOn(second->popType)) << KeyboardHolder();
        Key("Down");
        Key("Down");
        EXPECT_TRUE(
            X11Probe::WaitUntil([&] { return second->popType->currentText() == QLatin1String("Is less than"); }));
        Key("Tab");
        ASSERT_TRUE(FocusOn(second->txtContent)) << KeyboardHolder();
        Type(QStringLiteral("10"));
        // Both of the row's buttons are on the way on, then the rows end.
        Key("Tab");
        EXPECT_TRUE(FocusOn(second->BBRemove)) << KeyboardHolder();
        Key("Tab");
        EXPECT_TRUE(FocusOn(second->BBAdd)) << KeyboardHolder();
        Key("Tab");
        EXPECT_TRUE(FocusOn(editor->popGroupBY)) << KeyboardHolder();
        Key("Return");
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return !editor->isVisible(); })) << "Return did not save the filter";
    });
    ASSERT_EQ(main->popFilters->ListCount(), filtersBefore + 1) << "no filter was added";
    const FilterDetailsPtr saved = main->popFilters->RowFilter(main->popFilters->ListIndex());
    ASSERT_TRUE(saved) << "the new filter is not the one chosen";
    EXPECT_EQ(saved->FIltername.toStdString(), "Two conditions");
    EXPECT_EQ(saved->Columns, movedColumn);
    EXPECT_TRUE(saved->CriteriaAll);
    const QList<FilterDetails::CriteriaRow> expected = {{QStringLiteral("keyword"), 2, QStringLiteral("shoes")},
                                                        {QStringLiteral("rank"), 2, QStringLiteral("10")}};
    EXPECT_EQ(saved->CriteriaRows, expected);
    EXPECT_TRUE(saved->Where.contains(QLatin1String("shoes")) && saved->Where.contains(QLatin1String("10")))
        << saved->Where.toStdString();

    // Edit Filter, by Space, shows both conditions as they were made; Escape
    // leaves them.
    ASSERT_TRUE(HasKeyboard(main)) << KeyboardHolder();
    ASSERT_TRUE(TabTo(main->btneditfilter)) << KeyboardHolder();
    QStringList shown;
    PressOpening("space", nullptr, [&](WNDFilterWindow* editor) {
        ASSERT_TRUE(HasKeyboard(editor)) << KeyboardHolder();
        for (WNDFilterWindow::CriteriaRow* r : editor->RowsOnScreen()) {
            shown << QStringLiteral("%1 %2 %3")
                         .arg(r->popCriteria->currentText(), r->popType->currentText(), r->txtContent->Text());
        }
        shown << editor->popAnyAll->currentText() << editor->txtFilterName->Text();
        Key("Escape");
        EXPECT_TRUE(X11Probe::WaitUntil([&] { return !editor->isVisible(); })) << "Escape left the editor open";
    });
    EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(),
              "Keyword Contains shoes | Rank Is less than 10 | All | Two conditions");
    EXPECT_EQ(main->popFilters->RowFilter(main->popFilters->ListIndex())->CriteriaRows, expected);
}

} // namespace
