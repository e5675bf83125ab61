// The section list and the options of the selected section.

#include "ReportsFixture.h"
#include "VisibleMenu.h"

#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "ui/filters/WNDFilterWindow.h"
#include "ui/reports/WNDColumnWidths.h"
#include "widgets/controls/AddRemoveButtons.h"
#include "widgets/controls/AquaButton.h"
#include "widgets/controls/EnhancedCheckbox.h"
#include "widgets/controls/EnhancedPopup.h"
#include "widgets/controls/FocusField.h"
#include "widgets/controls/TBFilterList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Waits until the spy has seen a signal or the time is up.
int WaitFor(QSignalSpy& spy, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (spy.isEmpty() && clock.elapsed() < ms) {
        qvtest::Pump(10);
    }
    return int(clock.elapsed());
}

TEST_F(ReportsFixture, TextSectionsAreAddedRetitledAndDescribed) {
    WNDReports* w = Open(alpha);
    w->LSTFilters->SetListIndex(0);
    w->AddNewReportText();
    ASSERT_EQ(w->LSTFilters->ListCount(), 3);
    EXPECT_EQ(w->LSTFilters->Cell(2, 0), "Press Return To Edit Title");
    EXPECT_EQ(w->LSTFilters->ListIndex(), 0) << "the new row is not selected";
    EXPECT_TRUE(w->RowSection(2)->Where.isEmpty());
    EXPECT_TRUE(w->templateModified);

    // Selected, it offers Duplicate and Edit Description..., not the filter commands.
    w->LSTFilters->SetListIndex(2);
    EXPECT_TRUE(w->AQEditDescription->GetIsEnabled());
    EXPECT_FALSE(w->AQEditFilter->GetIsEnabled());
    QStringList offered;
    menus.Change([&](AppContext& c) {
        c.popUpChoice = [&](const QStringList& items) {
            offered = items;
            return -1;
        };
    });
    w->ARActionmenu_Action();
    EXPECT_EQ(offered, QStringList({"Duplicate", "", "Edit Description..."})) << "a separator between";

    // Return opens the title with the whole text selected, at most 200 characters.
    w->LSTFilters_KeyDown(QString(QChar(13)));
    ASSERT_NE(w->LSTFilters->ActiveCell(), nullptr);
    EXPECT_EQ(w->LSTFilters->ActiveCell()->SelText(), "Press Return To Edit Title");
    w->LSTFilters->ActiveCell()->SetText(QString(250, QLatin1Char('x')));
    EXPECT_EQ(w->LSTFilters->ActiveCell()->Text().size(), 200);
    w->LSTFilters->ActiveCell()->SetText(QStringLiteral("Summary"));
    QSignalSpy previews(w, &WNDReports::PreviewRequested);
    w->LSTFilters->EndEditing(true);
    EXPECT_EQ(w->RowSection(2)->FIltername, "Summary");
    EXPECT_EQ(previews.size(), 1);

    // A double-click on a text section opens the description editor on it.
    w->LSTFilters_DoubleClick(2);
    WNDReportEditor* editor = WNDReportEditor::Peek();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Item(), w->RowSection(2));
    EXPECT_EQ(editor->Mode(), "filter");
}

// With no one answering in the user's place, the add button's menu is a real
// menu: its items as offered, its corner just below the button, and the item
// the user takes with the keyboard is what the window does.
TEST_F(ReportsFixture, TheAddMenuIsARealMenuBelowItsButton) {
    WNDReports* w = Open(alpha);
    ASSERT_EQ(w->LSTFilters->ListCount(), 2);
    QStringList offered;
    QPoint poppedAt;
    bool found = false;
    // Takes the menu's second item once it shows; a menu never found is
    // looked for a bounded number of times, so the test cannot hang.
    int tries = 0;
    std::function<void()> takeSecond = [&] {
        QMenu* menu = qvtest::VisibleMenu();
        if (!menu) {
            if (++tries < 250) {
                QTimer::singleShot(20, w, takeSecond);
            }
            return;
        }
        found = true;
        poppedAt = menu->pos();
        for (QAction* a : menu->actions()) {
            offered << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        menu->setActiveAction(menu->actions().value(1));
        QTest::keyClick(menu, Qt::Key_Return);
        if (menu->isVisible()) {
            menu->close();
        }
    };
    QTimer::singleShot(0, w, takeSecond);
    w->AddRemoveButtons1_MouseDown(0, 0, 1);
    ASSERT_TRUE(found) << "no menu showed";
    EXPECT_EQ(offered, QStringList({"Add Results Filter", "Add Text Section"}));
    const QPoint below = w->AddRemoveButtons1->mapToGlobal(QPoint(0, w->AddRemoveButtons1->height() + 5));
    EXPECT_EQ(poppedAt.x(), below.x()) << "the menu's corner below the button";
    if (const QScreen* screen = w->screen(); screen && below.y() + 80 < screen->availableGeometry().bottom()) {
        EXPECT_EQ(poppedAt.y(), below.y()) << "the menu's corner below the button";
    }
    ASSERT_EQ(w->LSTFilters->ListCount(), 3) << "Add Text Section was taken";
    EXPECT_EQ(w->LSTFilters->Cell(2, 0), "Press Return To Edit Title");
}

TEST_F(ReportsFixture, DuplicateReDateRemoveAndReorder) {
    WNDReports* w = Open(alpha);
    // Row 1 reports on the older check.
    w->LSTFilters->SetCell(1, 1, w->LSTFilters->ColumnOptions(1)->Options[1]);
    w->LSTFilters_CellOptionChange(1, 1, QString(), 1);
    EXPECT_EQ(w->LSTFilters->CellTag(1, 1).toInt(), 1);
    EXPECT_EQ(w->Sections()[1].dateIndex, 1);
    w->LSTFilters_CellOptionChange(1, 1, QString(), -1);
    EXPECT_EQ(w->Sections()[1].dateIndex, 1) << "an index below 0 is ignored";

    // Its duplicate goes last, same title, newest check, its own object.
    w->LSTFilters->SetListIndex(1);
    w->HandleMenuCommand(QStringLiteral("ReportsDuplicate"));
    ASSERT_EQ(w->LSTFilters->ListCount(), 3);
    EXPECT_EQ(w->LSTFilters->Cell(2, 0), "Movers");
    EXPECT_EQ(w->Sections()[2].dateIndex, 0);
    EXPECT_NE(w->RowSection(2), w->RowSection(1));
    EXPECT_EQ(w->LSTFilters->ListIndex(), 1);

    // Reordering by dragging: the preview follows once, a second after the last drop.
    QSignalSpy previews(w, &WNDReports::PreviewRequested);
    DragSection(w, 2, 0);
    DragSection(w, 2, 1);
    EXPECT_EQ(SectionTitles(w), QStringList({"Movers", "Movers", "Top Ten"}));
    EXPECT_EQ(previews.size(), 0);
    const int waited = WaitFor(previews, qvtest::kHangMs);
    EXPECT_EQ(previews.size(), 1);
    EXPECT_GE(waited, 900);
    qvtest::Pump(1200);
    EXPECT_EQ(previews.size(), 1);

    // Removing the selected last row selects the row above; removing the only
    // row leaves nothing selected and the section controls disabled.
    w->LSTFilters->SetListIndex(2);
    w->AddRemoveButtons1_Remove();
    EXPECT_EQ(w->LSTFilters->ListIndex(), 1);
    while (w->LSTFilters->ListCount() > 0) {
        w->LSTFilters->SetListIndex(0);
        w->AddRemoveButtons1_Remove();
    }
    EXPECT_EQ(w->LSTFilters->ListIndex(), -1);
    EXPECT_FALSE(w->AddRemoveButtons1->RemoveEnabled());
    EXPECT_FALSE(w->ARActionmenu->isEnabled());
    EXPECT_FALSE(w->TBGraph->isEnabled());
    EXPECT_FALSE(w->AQEditDescription->GetIsEnabled());
    // With nothing selected these commands do nothing.
    w->AddRemoveButtons1_Remove();
    w->DuplicateReport(-1);
    w->LSTFilters_DoubleClick(0);
    EXPECT_EQ(w->LSTFilters->ListCount(), 0);
}

TEST_F(ReportsFixture, FilterSectionsComeFromTheEditorAndTheSavedFilters) {
    WNDReports* w = Open(alpha);
    // Adding through the editor; Cancel adds nothing.
    WhenShown<WNDFilterWindow>([](WNDFilterWindow& e) { e.PushButton2_Action(); });
    w->AddNewReportFilter();
    EXPECT_EQ(w->LSTFilters->ListCount(), 2);
    // Closed by the window manager's button: nothing added, the editor gone
    // once the window is back in the event loop.
    QPointer<WNDFilterWindow> closed;
    WhenShown<WNDFilterWindow>([&closed](WNDFilterWindow& e) {
        closed = &e;
        e.close();
    });
    w->AddNewReportFilter();
    EXPECT_EQ(w->LSTFilters->ListCount(), 2);
    qvtest::Pump(5);
    EXPECT_TRUE(closed.isNull());
    WhenShown<WNDFilterWindow>([](WNDFilterWindow& e) {
        e.BevelButton1_Action();
        e.Row(0)->popCriteria->SelectText(QStringLiteral("Keyword"));
        e.Row(0)->txtContent->SetText(QStringLiteral("beta"));
        e.txtFilterName->SetText(QStringLiteral("Beta only"));
        e.PushButton1_Action();
    });
    w->AddNewReportFilter();
    ASSERT_EQ(w->LSTFilters->ListCount(), 3);
    EXPECT_EQ(w->LSTFilters->Cell(2, 0), "Beta only");
    EXPECT_EQ(w->RowSection(2)->Where, "keyword  = 'beta'");

    // Edit Filter... on a text section gives it a condition.
    w->AddNewReportText();
    w->LSTFilters->SetListIndex(3);
    WhenShown<WNDFilterWindow>([](WNDFilterWindow& e) {
        e.BevelButton1_Action();
        e.Row(0)->popCriteria->SelectText(QStringLiteral("Keyword"));
        e.Row(0)->txtContent->SetText(QStringLiteral("gamma"));
        e.txtFilterName->SetText(QStringLiteral("Gamma"));
        e.PushButton1_Action();
    });
    w->HandleMenuCommand(QStringLiteral("ReportsEditFilterProperties"));
    EXPECT_EQ(w->LSTFilters->Cell(3, 0), "Gamma");
    EXPECT_EQ(w->RowSection(3)->Where, "keyword  = 'gamma'");
    EXPECT_TRUE(w->AQEditFilter->GetIsEnabled());

    // The same saved filter twice: two independent sections.
    Pick(w->TBFilterList1, 3);
    Pick(w->TBFilterList1, 3);
    ASSERT_EQ(w->LSTFilters->ListCount(), 6);
    EXPECT_EQ(w->LSTFilters->Cell(5, 0), "Third");
    EXPECT_NE(w->RowSection(4), w->RowSection(5));
    EXPECT_EQ(w->TBFilterList1->ListIndex(), 0);
    w->RowSection(5)->FIltername = QStringLiteral("edited");
    EXPECT_EQ(w->RowSection(4)->FIltername, "Third");
    EXPECT_EQ(w->TBFilterList1->RowFilter(3)->FIltername, "Third");
    Pick(w->TBFilterList1, 0);
    EXPECT_EQ(w->LSTFilters->ListCount(), 6) << "the first row adds nothing";
}

// The report window's editor opens with "New Filter" selected: a name typed
// at once replaces it.
TEST_F(ReportsFixture, ANewSectionsNameTypedAtOnceReplacesTheEditorsOwn) {
    WNDReports* w = Open(alpha);
    const int before = w->LSTFilters->ListCount();
    WhenShown<WNDFilterWindow>([](WNDFilterWindow& e) {
        e.BevelButton1_Action();
        e.Row(0)->popCriteria->SelectText(QStringLiteral("Rank"));
        e.Row(0)->popType->setCurrentIndex(2);
        e.Row(0)->txtContent->SetText(QStringLiteral("30"));
        QWidget* focus = e.focusWidget() ? e.focusWidget() : &e;
        QTest::keyClicks(focus, QStringLiteral("Ranks under 30"));
        QTest::keyClick(focus, Qt::Key_Return);
    });
    w->AddNewReportFilter();
    ASSERT_EQ(w->LSTFilters->ListCount(), before + 1);
    EXPECT_EQ(w->LSTFilters->Cell(before, 0), "Ranks under 30");
    EXPECT_EQ(w->RowSection(before)->Where, "rank  < 30");
}

TEST_F(ReportsFixture, CompetitorAnalysesBecomeGraphSections) {
    auto analyses = std::make_shared<TransportableArray>();
    auto named = std::make_shared<TransportableDictionary>();
    named->SetValue(QStringLiteral("MyName"), std::make_shared<TransportableString>(QStringLiteral("Rivals")));
    named->SetValue(QStringLiteral("websiteIDs"), std::make_shared<TransportableString>(QStringLiteral("1,2")));
    auto nameless = std::make_shared<TransportableDictionary>();
    nameless->SetValue(QStringLiteral("Title"), std::make_shared<TransportableString>(QStringLiteral("x")));
    // Damaged: its rank limit is a text.
    auto damaged = std::make_shared<TransportableDictionary>();
    damaged->SetValue(QStringLiteral("MyName"), std::make_shared<TransportableString>(QStringLiteral("Broken")));
    damaged->SetValue(QStringLiteral("MaxRank"), std::make_shared<TransportableString>(QStringLiteral("fifty")));
    analyses->Append(named);
    analyses->Append(nameless);
    analyses->Append(damaged);
    Preferences::SetObjectValue(QStringLiteral("Competitor_Analysis_Templates"), analyses);

    WNDReports* w = Open(alpha);
    ASSERT_EQ(w->popCompareGraphs->ListCount(), 3) << "the analyses without a name or damaged are not offered";
    EXPECT_EQ(w->popCompareGraphs->List(2), "Rivals");
    Pick(w->popCompareGraphs, 2);
    ASSERT_EQ(w->LSTFilters->ListCount(), 3);
    const FilterDetailsPtr graph = w->RowSection(2);
    EXPECT_EQ(graph->FIltername, "Competitor Analysis");
    EXPECT_EQ(graph->GraphSearchEngineId, 1);
    EXPECT_EQ(graph->GraphWebsiteIds, "1,2");
    EXPECT_TRUE(graph->ShowAsGraph);
    EXPECT_EQ(w->popCompareGraphs->ListIndex(), 0);

    // Selected: no table form, no keyword choice; its own choice untouched.
    graph->selectedGraphKeywords = QStringLiteral("0");
    w->LSTFilters->SetListIndex(2);
    EXPECT_FALSE(w->TBTable->isEnabled());
    EXPECT_TRUE(w->TBGraph->isEnabled());
    EXPECT_FALSE(w->LSTKeywords->isEnabled());
    EXPECT_FALSE(w->LSTKeywords->HasACheckedRow(0));
    EXPECT_EQ(graph->selectedGraphKeywords, "0");
    // Its condition is empty, so a double-click edits its description.
    w->LSTFilters_DoubleClick(2);
    EXPECT_NE(WNDReportEditor::Peek(), nullptr);
}

TEST_F(ReportsFixture, SelectingASectionShowsItsOptionsWithoutChangingIt) {
    WNDReports* w = Open(alpha);
    const FilterDetailsPtr s = w->RowSection(1);
    s->ShowAsGraph = true;
    s->ShowAllResults = true;
    s->GraphFirstDate = QStringLiteral("3 MONTHS");
    s->GraphSearchEngineId = 424242; // no such engine in the popup
    s->selectedGraphKeywords = QString::number(kw["gamma"]) + ",999," + QString::number(kw["alpha"]);
    auto xml = [](const FilterDetails& f) {
        QDomDocument doc;
        doc.appendChild(doc.importNode(f.AsXMLElement(), true));
        return doc.toString();
    };
    const QString beforeText = xml(*s);

    w->LSTFilters->SetListIndex(1);
    EXPECT_EQ(xml(*s), beforeText) << "selection changes no section";
    EXPECT_FALSE(w->templateModified);

    EXPECT_TRUE(w->TBGraph->Value());
    EXPECT_FALSE(w->TBTable->Value());
    EXPECT_FALSE(w->chkShowAllSearchResults->isEnabled());
    EXPECT_TRUE(w->chkShowAllSearchResults->Value());
    EXPECT_TRUE(w->popStartDate->isEnabled());
    EXPECT_EQ(w->popStartDate->List(w->popStartDate->ListIndex()), "3 months");
    EXPECT_EQ(w->popSearchEngines->ListIndex(), 0) << "an unknown engine shows the first row";
    EXPECT_TRUE(w->LSTKeywords->CellCheck(0, 0));  // alpha
    EXPECT_FALSE(w->LSTKeywords->CellCheck(1, 0)); // beta
    EXPECT_TRUE(w->LSTKeywords->CellCheck(2, 0));  // gamma

    // Back to a table: Show All Results comes back with its value.
    w->TBTable_Action();
    EXPECT_FALSE(s->ShowAsGraph);
    EXPECT_TRUE(w->chkShowAllSearchResults->isEnabled());
    EXPECT_TRUE(w->chkShowAllSearchResults->Value());
    EXPECT_FALSE(w->popStartDate->isEnabled());
    EXPECT_TRUE(w->templateModified);
    // Graph twice stays Graph.
    QSignalSpy previews(w, &WNDReports::PreviewRequested);
    w->TBGraph_Action();
    w->TBGraph_Action();
    EXPECT_TRUE(s->ShowAsGraph);
    EXPECT_TRUE(w->TBGraph->Value());
    EXPECT_EQ(previews.size(), 2);

    // Period and engine picks are stored by text and id.
    Pick(w->popStartDate, 7);
    EXPECT_EQ(s->GraphFirstDate, "1 month");
    Pick(w->popSearchEngines, 1);
    EXPECT_EQ(s->GraphSearchEngineId, w->popSearchEngines->RowTag(1).toLongLong());
}

TEST_F(ReportsFixture, KeywordTicksAreStoredInListOrderAndRenderOnceASecondAfterTheLast) {
    WNDReports* w = Open(alpha);
    w->LSTFilters->SetListIndex(0);
    QSignalSpy previews(w, &WNDReports::PreviewRequested);
    // Each tick starts the second again, so the render waits for the last
    // one (no wall-clock pause between the ticks, which a busy machine stretches).
    for (int row : {2, 0, 1}) {
        w->TMRReDoScan->stop(); // so that the tick shows it starts the second itself
        w->LSTKeywords->SetCellCheck(row, 0, true);
        w->LSTKeywords_CellAction(row, 0);
        EXPECT_TRUE(w->TMRReDoScan->isActive()) << row;
        EXPECT_EQ(w->TMRReDoScan->interval(), 1000) << row;
        EXPECT_EQ(previews.size(), 0) << row;
    }
    EXPECT_EQ(w->RowSection(0)->selectedGraphKeywords,
              QString::number(kw["alpha"]) + "," + QString::number(kw["beta"]) + "," + QString::number(kw["gamma"]));
    WaitFor(previews, qvtest::kHangMs);
    EXPECT_EQ(previews.size(), 1);
    qvtest::Pump(1200);
    EXPECT_EQ(previews.size(), 1);

    // A double-click toggles like a click; clearing every tick stores "".
    w->LSTKeywords_DoubleClick(0);
    EXPECT_FALSE(w->LSTKeywords->CellCheck(0, 0));
    for (int row : {1, 2}) {
        w->LSTKeywords->SetCellCheck(row, 0, false);
        w->LSTKeywords_CellAction(row, 0);
    }
    EXPECT_EQ(w->RowSection(0)->selectedGraphKeywords, "");
    // Without a selected section nothing is stored and nothing rendered.
    WaitFor(previews, 0);
    qvtest::Pump(1200);
    const int seen = previews.size();
    w->LSTFilters->SetListIndex(-1);
    w->KeywordListCellAction(true);
    EXPECT_FALSE(w->TMRReDoScan->isActive());
    qvtest::Pump(1200);
    EXPECT_EQ(previews.size(), seen);
}

TEST_F(ReportsFixture, HeaderAndFooterBoxesRenderOnlyWithAText) {
    WNDReports* w = Open(alpha);
    QSignalSpy previews(w, &WNDReports::PreviewRequested);
    w->chkUseHeader->setChecked(true);
    EXPECT_EQ(previews.size(), 0);
    EXPECT_EQ(w->PrintedHeader(), nullptr);
    auto text = std::make_shared<StyledText>();
    text->SetText(QStringLiteral("Head"));
    w->UpdateHeader(text);
    EXPECT_EQ(previews.size(), 1);
    EXPECT_EQ(w->PrintedHeader(), text);
    w->chkUseHeader->setChecked(false);
    EXPECT_EQ(previews.size(), 2);
    EXPECT_EQ(w->PrintedHeader(), nullptr);
    w->UpdateFooter(text);
    EXPECT_EQ(w->PrintedFooter(), nullptr) << "not printed until its box is ticked";
}

TEST_F(ReportsFixture, ColumnWidthsAreCompletedOnOKAndUntouchedOnCancel) {
    WNDReports* w = Open(alpha);
    const FilterDetailsPtr s = w->RowSection(0);
    s->Columns = QStringLiteral("keyword,rank,change");
    s->ColumnWidths = QStringLiteral("120");
    w->LSTFilters->SetListIndex(0);
    w->SetSaved();
    WhenShown<WNDColumnWidths>([](WNDColumnWidths& d) { d.PushButton2_Action(); });
    w->DoEditColumnWidths();
    EXPECT_EQ(s->ColumnWidths, "120");
    EXPECT_FALSE(w->templateModified);
    QStringList shown;
    WhenShown<WNDColumnWidths>([&shown](WNDColumnWidths& d) {
        for (int row = 0; row < d.Listbox1->ListCount(); ++row) {
            shown << d.Listbox1->Cell(row, 1);
        }
        d.PushButton1_Action();
    });
    w->DoEditColumnWidths();
    EXPECT_EQ(shown, QStringList({"120", "0", "0"}));
    EXPECT_EQ(s->ColumnWidths, "120,0,0");
    EXPECT_TRUE(w->templateModified);
    // Without a selected section the command does not fail.
    w->LSTFilters->SetListIndex(-1);
    w->DoEditColumnWidths();
}

} // namespace
