// The main window's roads into the filter editor: "Add Filter..." in the
// saved-filters popup and the edit button, with the editor answered in place
// of the user.

#include "MainFixture.h"

#include "prefs/DefaultFilters.h"
#include "prefs/FilterDetails.h"
#include "prefs/TransportableArray.h"
#include "runtime/Localization.h"
#include "ui/filters/WNDFilterWindow.h"
#include "ui/results/ResultsPane.h"
#include "ui/results/ResultsTable.h"
#include "widgets/controls/EnhancedPopup.h"
#include "widgets/controls/FocusField.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/controls/TigerButton.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// Answers each filter editor as it shows, on its own modal road (a sheet of
// the main window), in place of the user.
class EditorAnswerer : public QObject {
public:
    std::function<void(WNDFilterWindow&)> user;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* editor = event->type() == QEvent::Show ? qobject_cast<WNDFilterWindow*>(watched) : nullptr;
        if (editor && !editor->property("answered").toBool()) {
            editor->setProperty("answered", true);
            // Answered once the sheet waits for its user, within its modal loop.
            QTimer::singleShot(0, editor, [this, editor] {
                if (!user) {
                    ADD_FAILURE() << "a filter editor showed that the test did not answer";
                    editor->hide();
                    return;
                }
                user(*editor);
            });
            QTimer::singleShot(qvtest::kHangMs, editor, [editor] {
                if (editor->isVisible()) {
                    ADD_FAILURE() << "the filter editor was not dismissed";
                    editor->hide();
                }
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

class FilterRoads : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        DefaultFilters::CreateDefaultFilters();
        qApp->installEventFilter(&editors);
    }
    void TearDown() override {
        qApp->removeEventFilter(&editors);
        MainFixture::TearDown();
    }
    // The editors shown from now on are answered by the function instead of
    // the user.
    void Answer(std::function<void(WNDFilterWindow&)> user) {
        editors.user = [this, user](WNDFilterWindow& e) {
            shown++;
            user(e);
        };
    }
    QStringList StoredWheres() {
        QStringList out;
        auto a = std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("Filters")));
        for (int i = 0; a && i < a->Count(); ++i) {
            out << std::dynamic_pointer_cast<FilterDetails>(a->Item(i))->Where;
        }
        return out;
    }
    int shown = 0;
    EditorAnswerer editors;
};

} // namespace

TEST_F(FilterRoads, AddFilterStoresTheNewFilterAboveTheSeparator) {
    WNDMain* w = Open();
    TBFilterList* pop = w->popFilters;
    ASSERT_EQ(pop->ListCount(), 7);
    Answer([](WNDFilterWindow& e) {
        e.BevelButton1_Action();
        e.Row(0)->popCriteria->SelectText(QStringLiteral("Keyword"));
        e.Row(0)->txtContent->SetText(QStringLiteral("it's"));
        e.txtFilterName->SetText(QStringLiteral("Mine"));
        e.PushButton1_Action();
    });
    pop->SetListIndex(6);
    w->popFilters_UserChange();
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(pop->ListCount(), 8);
    EXPECT_EQ(pop->List(5), "Mine");
    EXPECT_EQ(pop->ListIndex(), 5);
    EXPECT_EQ(pop->List(7), TBFilterListStrings::kAddFilter());
    EXPECT_EQ(StoredWheres().size(), 5);
    EXPECT_EQ(StoredWheres().last(), "keyword  = 'it''s'");
    EXPECT_TRUE(w->btneditfilter->isEnabled());

    // Cancel stores nothing and goes back to "no filter".
    Answer([](WNDFilterWindow& e) { e.PushButton2_Action(); });
    pop->SetListIndex(7);
    w->popFilters_UserChange();
    EXPECT_EQ(pop->ListIndex(), 0);
    EXPECT_EQ(pop->ListCount(), 8);
    EXPECT_EQ(StoredWheres().size(), 5);
    EXPECT_FALSE(w->btneditfilter->isEnabled());
}

// The last row is known by its text: with a translation installed it shows
// the translated text and still opens the editor, and no other row does.
TEST_F(FilterRoads, AddFilterRowIsKnownUnderAnInstalledTranslation) {
    struct Translated {
        Translated() {
            Localization::InstallTranslations(
                QString(), {{QStringLiteral("TBFilterList.kAddFilter"), QStringLiteral("Filter anlegen …")}});
        }
        ~Translated() { Localization::ClearTranslations(); }
    } translated;
    WNDMain* w = Open();
    TBFilterList* pop = w->popFilters;
    ASSERT_EQ(pop->ListCount(), 7);
    EXPECT_EQ(pop->List(6), QStringLiteral("Filter anlegen …"));
    Answer([](WNDFilterWindow& e) { e.PushButton2_Action(); });
    pop->SetListIndex(4);
    w->popFilters_UserChange();
    EXPECT_EQ(shown, 0) << "a saved filter opens no editor";
    pop->SetListIndex(6);
    w->popFilters_UserChange();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pop->ListIndex(), 0) << "cancelled: back to no filter";
}

TEST_F(FilterRoads, EditChangesTheChosenFilterOnlyOnOK) {
    WNDMain* w = Open();
    TBFilterList* pop = w->popFilters;
    EXPECT_FALSE(w->btneditfilter->isEnabled());
    w->btneditfilter_Action();
    EXPECT_EQ(shown, 0) << "no filter chosen, nothing opens";
    pop->SetListIndex(4);
    ASSERT_TRUE(w->btneditfilter->isEnabled());
    QStringList seen;
    Answer([&](WNDFilterWindow& e) {
        seen << e.Row(0)->popType->currentText() << e.Row(1)->popType->currentText() << e.popAnyAll->currentText();
        e.PushButton2_Action();
    });
    w->btneditfilter_Action();
    EXPECT_EQ(seen, QStringList({"Is less than", "Is greater than", "All"}));
    EXPECT_EQ(StoredWheres()[3], "change < 6 AND change > 0");
    Answer([](WNDFilterWindow& e) {
        e.Row(1)->txtContent->SetText(QStringLiteral("2"));
        e.txtFilterName->SetText(QStringLiteral("Gains"));
        e.PushButton1_Action();
    });
    w->btneditfilter_Action();
    EXPECT_EQ(StoredWheres()[3], "change  < 6 AND change  > 2");
    EXPECT_EQ(pop->List(4), "Gains");
}

TEST_F(FilterRoads, EditedFiltersKeepTheirRowsBesideTheText) {
    WNDMain* w = Open();
    w->popFilters->SetListIndex(1); // "rank  < 5", stored without rows
    Answer([](WNDFilterWindow& e) {
        e.popAnyAll->setCurrentIndex(1); // All
        e.AddControl(0);                 // a second row left empty
        e.PushButton1_Action();
    });
    w->btneditfilter_Action();
    auto a = std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("Filters")));
    auto f = std::dynamic_pointer_cast<FilterDetails>(a->Item(0));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Where, "rank  < 5");
    EXPECT_EQ(f->CriteriaRows, (QList<FilterDetails::CriteriaRow>{{"rank", 2, "5"}, {"foundurl", 0, ""}}));
    EXPECT_TRUE(f->CriteriaAll);
    // Opened again, the editor shows the rows as they were left.
    QStringList seen;
    Answer([&](WNDFilterWindow& e) {
        seen << e.popAnyAll->currentText() << QString::number(e.RowsByIndex().size());
        e.PushButton2_Action();
    });
    w->btneditfilter_Action();
    EXPECT_EQ(seen, QStringList({"All", "2"}));
}

// The grouping chosen in the editor is the table's, also when a column was
// sorted before (a sorted column groups the rows in its place): on both
// roads, the editor shown as a sheet of the main window and answered there.
TEST_F(FilterRoads, TheTableGroupsAsTheEditorSaysAfterASortedColumn) {
    WNDMain* w = OpenWithOneCheck(2);
    const qint64 engine = FirstEngine();
    auto groups = [w] {
        // A busy machine fills the table in turns.
        EXPECT_TRUE(qvtest::WaitUntil([w] { return !w->Results()->Filling(); }));
        QStringList out;
        for (int row = 0; row < w->LSTResults->ListCount(); ++row) {
            if (ResultsTable::IsGroupRow(*w->LSTResults, row)) {
                out << w->LSTResults->Cell(row, 0);
            }
        }
        return out;
    };
    // The editor on screen: the grouping chosen in its popup, then OK.
    auto shownAndGroupedBy = [this, w](const QString& column, bool addColumn) {
        Answer([w, column, addColumn](WNDFilterWindow& e) {
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(e.parentWidget(), w) << "a sheet of the main window";
            if (addColumn) {
                e.BevelButton1_Action();
                e.Row(0)->popCriteria->SelectText(QStringLiteral("Rank"));
                e.Row(0)->txtContent->SetText(QStringLiteral("30"));
                e.Row(0)->popType->setCurrentIndex(2);
            }
            e.popGroupBY->SelectRowTag(column);
            QTest::mouseClick(e.PushButton1, Qt::LeftButton);
        });
    };
    TBFilterList* pop = w->popFilters;
    pop->SetListIndex(1); // "My Top Ranking Keywords", grouped by engine
    w->popFilters_UserChange();
    ASSERT_EQ(groups(), QStringList{db()->GetSearchEngineNameForId(engine)});
    ASSERT_TRUE(w->Results()->SortColumn(1)); // Rank
    ASSERT_EQ(groups(), QStringList({"2", "3"}));

    shownAndGroupedBy(QStringLiteral("keyword"), false);
    w->btneditfilter_Action();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(groups(), QStringList({"blue hats", "red shoes"}));

    ASSERT_TRUE(w->Results()->SortColumn(1));
    ASSERT_EQ(groups(), QStringList({"2", "3"}));
    shownAndGroupedBy(QStringLiteral("keyword"), true);
    pop->SetListIndex(pop->ListCount() - 1); // "Add Filter..."
    w->popFilters_UserChange();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(groups(), QStringList({"blue hats", "red shoes"}));
}
