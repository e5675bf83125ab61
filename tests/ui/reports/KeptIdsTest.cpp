// What the report window keeps for later names only what still exists: a
// competitor graph and a template saved from the window keep no id of a
// website or keyword deleted meanwhile (the next one takes its id), the
// analyses and filters menus offer what is stored as they open, and the Date
// Checked list follows a check removed in History. What was left out is said.

#include "../main/MainWindowEdits.h"
#include "OrphanRows.h"
#include "ReportsFixture.h"

#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "reports/ReportRender.h"
#include "ui/competitors/CompetitorAnalyses.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/main/WNDMain.h"
#include "ui/reports/WNDAskReportName.h"
#include "ui/windows/DRWHistory.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/TBFilterList.h"

namespace {

QString Ids(const QList<qint64>& ids) {
    QStringList texts;
    for (const qint64 id : ids) {
        texts << QString::number(id);
    }
    return texts.join(QLatin1Char(','));
}

class KeptIds : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        // A message with its explanation, as the user reads it.
        session.AnswerMessages([this](const Dialogs::MessageRequest& r) {
            messages << r.message + QStringLiteral("\n\n") + r.explanation;
            return answers.isEmpty() ? Dialogs::Button::Action : answers.takeFirst();
        });
        gamma = db()->AddURL(QStringLiteral("http://www.gamma.test"));
        gammaWord = db()->AddKeywordForURL(QStringLiteral("gamma word"), gamma);
        // The newest keyword: the next one added takes its id once it goes.
        pink = db()->AddKeywordForURL(QStringLiteral("pink boots"), alpha);
        db()->CommitDB();
    }

    static void StoreAnalysis(const QString& name, const QList<qint64>& websites, const QList<qint64>& keywords) {
        ASSERT_TRUE(mCompetitorAnalysis::AddTemplate(
            mCompetitorAnalysis::Make(name, 9001, Ids(keywords), Ids(websites), name + QStringLiteral(" graph"), 0)));
    }
    // Opens the report window's analyses menu as the user does and chooses
    // the row of the text ("" dismisses it); the rows it offered.
    QStringList ChooseIn(TigerButton* menu, const QString& text) {
        QStringList offered;
        menus.Change([&offered, text](AppContext& c) {
            c.popUpChoice = [&offered, text](const QStringList& items) {
                offered = items;
                return qvtest::ItemOf(items, text);
            };
        });
        menu->MouseDown(1, 1);
        menus.Change([](AppContext& c) { c.popUpChoice = nullptr; });
        return offered;
    }
    // Templates > Save As with the name typed.
    void SaveAs(WNDReports* w, const QString& name) {
        WhenShown<WNDAskReportName>([name](WNDAskReportName& d) {
            d.txtName->SetText(name);
            d.PBOK_Action();
        });
        Pick(w->popTemplates, w->popTemplates->ListCount() - 3);
    }
    static ReportTemplatePtr StoredTemplate(const QString& name) {
        auto a =
            std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("ReportTemplates")));
        for (int i = 0; a && i < a->Count(); ++i) {
            auto t = std::dynamic_pointer_cast<ReportTemplate>(a->Item(i));
            if (t && t->ReportName == name) {
                return t;
            }
        }
        return nullptr;
    }
    static int KeywordRow(WNDReports* w, qint64 id) {
        for (int row = 0; row < w->LSTKeywords->ListCount(); ++row) {
            if (w->LSTKeywords->CellTag(row, 0).toLongLong() == id) {
                return row;
            }
        }
        return -1;
    }
    QString Told() const { return messages.join(QLatin1Char('|')); }

    qint64 gamma = -1, gammaWord = -1, pink = -1;
};

} // namespace

// The report's own website's keyword, ticked in a competitor graph and in a
// rank graph of the report, is deleted in the main window and a keyword of
// another website takes its id: neither section, nor the template saved from
// them, nor the stored analysis, names it.
TEST_F(KeptIds, AKeywordOfTheReportsWebsiteLeavesEveryGraphBeforeATemplateIsSaved) {
    StoreAnalysis(QStringLiteral("Rivals"), {alpha, gamma}, {kw["alpha"], pink});
    WNDReports* w = Open(alpha);
    ASSERT_NE(w, nullptr);
    // The first section as a rank graph of "alpha" and "pink boots".
    w->LSTFilters->SetListIndex(0);
    w->TBGraph_Action();
    for (const qint64 id : {kw["alpha"], pink}) {
        const int row = KeywordRow(w, id);
        ASSERT_GE(row, 0);
        w->LSTKeywords->SetCellCheck(row, 0, true);
        w->LSTKeywords_CellAction(row, 0);
    }
    // The second as a rank graph of "pink boots" alone.
    w->LSTFilters->SetListIndex(1);
    w->TBGraph_Action();
    w->LSTKeywords->SetCellCheck(KeywordRow(w, pink), 0, true);
    w->LSTKeywords_CellAction(KeywordRow(w, pink), 0);
    const int before = w->LSTFilters->ListCount();
    ChooseIn(w->popCompareGraphs, QStringLiteral("Rivals"));
    ASSERT_EQ(w->LSTFilters->ListCount(), before + 1);
    const FilterDetailsPtr compared = w->RowSection(before);
    const FilterDetailsPtr own = w->RowSection(0);
    const FilterDetailsPtr pinkAlone = w->RowSection(1);
    ASSERT_EQ(pinkAlone->selectedGraphKeywords, QString::number(pink));
    ASSERT_EQ(compared->selectedGraphKeywords, Ids({kw["alpha"], pink}));
    ASSERT_EQ(own->selectedGraphKeywords, Ids({kw["alpha"], pink}));

    ASSERT_TRUE(qvtest::DeleteKeywordInMainWindow(alpha, pink));
    ASSERT_EQ(db()->AddKeywordForURL(QStringLiteral("gamma new"), gamma), pink) << "the id taken again";
    EXPECT_EQ(compared->selectedGraphKeywords, QString::number(kw["alpha"]));
    EXPECT_EQ(own->selectedGraphKeywords, QString::number(kw["alpha"]));
    // Left with none, it names none: an empty choice would draw every keyword.
    EXPECT_EQ(pinkAlone->selectedGraphKeywords, QStringLiteral("0"));
    EXPECT_EQ(KeywordRow(w, pink), -1) << "the keyword list keeps the deleted keyword";

    SaveAs(w, QStringLiteral("Weekly"));
    const ReportTemplatePtr saved = StoredTemplate(QStringLiteral("Weekly"));
    ASSERT_NE(saved, nullptr) << "the template is stored as it is saved";
    ASSERT_EQ(saved->filterCount(), before + 1);
    EXPECT_EQ(saved->GetFilter(before)->GraphWebsiteIds, Ids({alpha, gamma}));
    EXPECT_EQ(saved->GetFilter(before)->selectedGraphKeywords, QString::number(kw["alpha"]));
    EXPECT_EQ(saved->GetFilter(0)->selectedGraphKeywords, QString::number(kw["alpha"]));
    EXPECT_EQ(saved->GetFilter(1)->selectedGraphKeywords, QStringLiteral("0"));
    const TransportableArrayPtr analyses = mCompetitorAnalysis::LoadTemplates();
    ASSERT_EQ(analyses->Count(), 1);
    EXPECT_EQ(
        mCompetitorAnalysis::Read(*std::dynamic_pointer_cast<TransportableDictionary>(analyses->Item(0)))->keywordIDs,
        QString::number(kw["alpha"]));
    EXPECT_FALSE(Told().contains(QStringLiteral("no longer holds"))) << "nothing was left to leave out";
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
}

// The analyses menu is filled as it opens: an analysis deleted in Competitor
// Analysis after the window was made is not offered, one saved since is; and
// after gamma is deleted and a new website takes its id, the graph and the
// template saved from it name alpha alone.
TEST_F(KeptIds, TheAnalysesMenuOffersWhatIsStoredWhenItOpens) {
    StoreAnalysis(QStringLiteral("Rivals"), {alpha, gamma}, {kw["alpha"]});
    StoreAnalysis(QStringLiteral("Old"), {alpha, gamma}, {gammaWord});
    WNDReports* w = Open(alpha);
    ASSERT_NE(w, nullptr);

    WNDCompareGraph* competitors = WNDCompareGraph::Get();
    competitors->Showme(alpha);
    const int old = competitors->popTemplates->GetRowByText(QStringLiteral("Old"));
    ASSERT_GE(old, 0);
    competitors->popTemplates->SetListIndex(old);
    competitors->popTemplates_UserChange();
    competitors->TBDeleteAnalysis_Action();
    competitors->CloseWindowNow();
    StoreAnalysis(QStringLiteral("Later"), {alpha}, {kw["beta"]});
    ASSERT_TRUE(qvtest::DeleteInMainWindow(gamma));
    ASSERT_EQ(qvtest::AddInMainWindow(QStringLiteral("http://www.newcomer.test")), gamma) << "the id taken again";

    const int before = w->LSTFilters->ListCount();
    const QStringList offered = ChooseIn(w->popCompareGraphs, QStringLiteral("Rivals"));
    EXPECT_FALSE(offered.contains(QStringLiteral("Old"))) << qPrintable(offered.join(QLatin1Char('|')));
    EXPECT_TRUE(offered.contains(QStringLiteral("Later"))) << qPrintable(offered.join(QLatin1Char('|')));
    ASSERT_EQ(w->LSTFilters->ListCount(), before + 1);
    EXPECT_EQ(w->RowSection(before)->GraphWebsiteIds, QString::number(alpha));

    SaveAs(w, QStringLiteral("Weekly"));
    const ReportTemplatePtr saved = StoredTemplate(QStringLiteral("Weekly"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetFilter(before)->GraphWebsiteIds, QString::number(alpha))
        << "the new website under the deleted one's id";
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
}

// Another program deletes gamma with its keyword (nothing is raised): the
// template saved, and a graph added, keep what the file still holds and say
// what they left out; an analysis with no website left adds no graph.
TEST_F(KeptIds, WhatTheFileNoLongerHoldsIsLeftOutOfAGraphOrATemplateAndSaid) {
    StoreAnalysis(QStringLiteral("Rivals"), {alpha, gamma}, {kw["alpha"], gammaWord});
    StoreAnalysis(QStringLiteral("Gamma alone"), {gamma}, {gammaWord});
    WNDReports* w = Open(alpha);
    ASSERT_NE(w, nullptr);
    const int before = w->LSTFilters->ListCount();
    ChooseIn(w->popCompareGraphs, QStringLiteral("Rivals"));
    ASSERT_EQ(w->LSTFilters->ListCount(), before + 1);
    db()->CommitDB();
    qvtest::SqliteQuery(
        dbFile(), QStringLiteral("DELETE FROM keywords WHERE urlId=%1; DELETE FROM urls WHERE id=%1;").arg(gamma));

    messages.clear();
    SaveAs(w, QStringLiteral("Weekly"));
    const ReportTemplatePtr saved = StoredTemplate(QStringLiteral("Weekly"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetFilter(before)->GraphWebsiteIds, QString::number(alpha));
    EXPECT_EQ(saved->GetFilter(before)->selectedGraphKeywords, QString::number(kw["alpha"]));
    EXPECT_EQ(w->RowSection(before)->GraphWebsiteIds, QString::number(alpha)) << "the window keeps what it left out";
    // (The English plural forms are the program's translation file's; a test reads the texts as written.)
    EXPECT_TRUE(Told().contains(QStringLiteral("The template \u201CWeekly\u201D was saved without what the database no "
                                               "longer holds: 1 deleted website")))
        << qPrintable(Told());
    EXPECT_TRUE(Told().contains(QStringLiteral(", 1 deleted keyword"))) << qPrintable(Told());

    messages.clear();
    ChooseIn(w->popCompareGraphs, QStringLiteral("Rivals"));
    ASSERT_EQ(w->LSTFilters->ListCount(), before + 2);
    EXPECT_EQ(w->RowSection(before + 1)->GraphWebsiteIds, QString::number(alpha));
    EXPECT_EQ(w->RowSection(before + 1)->selectedGraphKeywords, QString::number(kw["alpha"]));
    EXPECT_TRUE(Told().contains(QStringLiteral("The graph of the analysis \u201CRivals\u201D leaves out what the "
                                               "database no longer holds: 1 deleted website")))
        << qPrintable(Told());
    EXPECT_TRUE(Told().contains(QStringLiteral(", 1 deleted keyword"))) << qPrintable(Told());

    messages.clear();
    ChooseIn(w->popCompareGraphs, QStringLiteral("Gamma alone"));
    EXPECT_EQ(w->LSTFilters->ListCount(), before + 2) << "a graph of no website became a graph of the report's own";
    EXPECT_TRUE(Told().contains(QStringLiteral("No graph was added for the analysis \u201CGamma alone\u201D.")))
        << qPrintable(Told());
}

// A filter deleted in the main window's filter popup leaves the report
// window's Add A Filter menu at once, and is not offered when it opens.
TEST_F(KeptIds, AFilterDeletedInTheMainWindowIsNotOffered) {
    WNDReports* w = Open(alpha);
    ASSERT_NE(w, nullptr);
    WNDMain* main = WNDMain::Get();
    main->show();
    ASSERT_TRUE(qvtest::WaitUntil([main] { return main->popFilters->GetRowByText(QStringLiteral("Movers")) > 0; }));
    main->popFilters->SetListIndex(main->popFilters->GetRowByText(QStringLiteral("Movers")));
    main->btndeletefilter->MouseDown(1, 1);
    main->btndeletefilter->MouseUp(1, 1);
    ASSERT_LT(main->popFilters->GetRowByText(QStringLiteral("Movers")), 0) << "the filter was not deleted";

    QStringList rows;
    for (int row = 0; row < w->TBFilterList1->ListCount(); ++row) {
        rows << w->TBFilterList1->List(row);
    }
    EXPECT_EQ(rows, QStringList({"Add A Filter", "Top Ten", "Third"}));
    const int before = w->LSTFilters->ListCount();
    const QStringList offered = ChooseIn(w->TBFilterList1, QStringLiteral("Movers"));
    EXPECT_FALSE(offered.contains(QStringLiteral("Movers"))) << qPrintable(offered.join(QLatin1Char('|')));
    EXPECT_TRUE(offered.contains(QStringLiteral("Third")));
    EXPECT_EQ(w->LSTFilters->ListCount(), before);
    ChooseIn(w->TBFilterList1, QStringLiteral("Third"));
    ASSERT_EQ(w->LSTFilters->ListCount(), before + 1);
    EXPECT_EQ(w->LSTFilters->Cell(before, 0), QStringLiteral("Third"));
}

// Checks removed in History: the Date Checked list offers the checks left, a
// section on a removed check reports on the newest one (said), one on a check
// that stays keeps it; the last check removed closes the window, as opening it
// for a website without checks does.
TEST_F(KeptIds, ACheckRemovedInHistoryLeavesTheDateCheckedList) {
    WNDReports* w = Open(alpha);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Dates.size(), 2);
    ASSERT_GE(w->LSTFilters->ListCount(), 2);
    const QString older = w->LSTFilters->ColumnOptions(1)->Options.at(1);
    // The second section on the older check, chosen in its cell's popup.
    w->LSTFilters_CellOptionChange(1, 1, older, 1);
    ASSERT_EQ(w->Sections().at(1).dateIndex, 1);
    // A text section reports on no check: it moves unsaid.
    w->AddNewReportText();
    const QString text = w->LSTFilters->Cell(w->LSTFilters->LastIndex(), 0);

    ASSERT_TRUE(qvtest::SelectInMainWindow(alpha));
    qvtest::Pump(5);
    DRWHistory* history = DRWHistory::Get();
    messages.clear();
    ASSERT_TRUE(qvtest::RemoveInHistory(QStringLiteral("2026-12-01 09:30:00")));
    ASSERT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks WHERE dateChecked='2026-12-01 09:30:00'")), "0");
    EXPECT_EQ(w->LSTFilters->ColumnOptions(1)->Options, QStringList{older});
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(w->LSTFilters->Cell(row, 1), older) << row;
        EXPECT_EQ(w->Snapshot().sections.at(row).dateText, older) << "a section reports on a removed check";
    }
    EXPECT_TRUE(Told().contains(QStringLiteral("These sections now report on the newest check, of %1: \u201C%2\u201D.")
                                    .arg(older, w->LSTFilters->Cell(0, 0))))
        << qPrintable(Told());
    EXPECT_FALSE(Told().contains(w->LSTFilters->Cell(1, 0))) << "a section whose check stayed was said to move";
    EXPECT_FALSE(Told().contains(text)) << "a text section was said to move";
    EXPECT_EQ(w->LSTFilters->Cell(w->LSTFilters->LastIndex(), 1), older);

    w->SetSaved(); // the close asks nothing
    ASSERT_TRUE(qvtest::RemoveInHistory(QStringLiteral("2026-11-02 10:00:00")));
    qvtest::Pump(5);
    EXPECT_TRUE(Told().contains(QStringLiteral("The last check of http://www.alpha.test was removed.")))
        << qPrintable(Told());
    EXPECT_EQ(WNDReports::Peek(), nullptr) << "the window stayed open without a check";
    history->CloseWindowNow();
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
}

// A check removed in History took the last results of an engine: the graph's
// engine popup no longer offers it, and a graph section on it shows the first
// engine left, as the popup does.
TEST_F(KeptIds, AnEngineWhoseLastResultsWentLeavesTheGraphsEnginePopup) {
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("INSERT INTO searchengines (id,name,url,country,parsecode) VALUES "
                                                "(9003,'Gamma Search','http://g.test','US','')")));
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,"
                                                "dateChecked) VALUES (?,1,?,9003,2,'t','http://www.alpha.test/',"
                                                "'2026-12-20 08:00:00')"),
                                 {kw["alpha"], alpha}));
    db()->CommitDB();
    WNDReports* w = Open(alpha);
    ASSERT_NE(w, nullptr);
    auto offered = [w] {
        QStringList names;
        for (int row = 0; row < w->popSearchEngines->ListCount(); ++row) {
            names << w->popSearchEngines->List(row);
        }
        return names;
    };
    ASSERT_EQ(offered(), QStringList({"Alpha Search", "Beta Search", "Gamma Search"}));
    // The first section as a graph of Gamma Search, chosen in the popup.
    w->LSTFilters->SetListIndex(0);
    w->TBGraph_Action();
    Pick(w->popSearchEngines, 2);
    ASSERT_EQ(w->RowSection(0)->GraphSearchEngineId, 9003);

    ASSERT_TRUE(qvtest::SelectInMainWindow(alpha));
    qvtest::Pump(5);
    ASSERT_TRUE(qvtest::RemoveInHistory(QStringLiteral("2026-12-20 08:00:00")));
    DRWHistory::Get()->CloseWindowNow();
    ASSERT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks WHERE seId=9003")), "0");
    EXPECT_EQ(offered(), QStringList({"Alpha Search", "Beta Search"}));
    EXPECT_EQ(w->RowSection(0)->GraphSearchEngineId, 9001);
    ASSERT_EQ(w->LSTFilters->ListIndex(), 0);
    EXPECT_EQ(w->popSearchEngines->List(w->popSearchEngines->ListIndex()), QStringLiteral("Alpha Search"));
}

// Optimize Database removes the results past the kept rank, and with them a
// moment none of whose results was within it: the report window's Date
// Checked list and the History panel no longer offer it.
TEST_F(KeptIds, AMomentOptimizeDatabaseTookLeavesTheDateCheckedList) {
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,"
                                                "dateChecked) VALUES (?,0,?,9001,80,'t','http://other.test/',"
                                                "'2026-12-20 08:00:00')"),
                                 {kw["alpha"], alpha}));
    db()->CommitDB();
    WNDReports* w = Open(alpha);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Dates.size(), 3);
    const QStringList before = w->LSTFilters->ColumnOptions(1)->Options;
    ASSERT_TRUE(qvtest::SelectInMainWindow(alpha));
    qvtest::Pump(5);
    ASSERT_TRUE(qvtest::HistoryMoments().contains(QStringLiteral("2026-12-20 08:00:00")));
    ASSERT_TRUE(qvtest::OptimizeInWindow(QStringLiteral("http://www.alpha.test"), QStringLiteral("50")));
    qvtest::Pump(5);
    ASSERT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks WHERE dateChecked='2026-12-20 08:00:00'")), "0");
    EXPECT_EQ(qvtest::HistoryMoments(), QStringList({"2026-12-01 09:30:00", "2026-11-02 10:00:00"}));
    DRWHistory::Get()->CloseWindowNow();
    ASSERT_EQ(WNDReports::Peek(), w);
    EXPECT_EQ(w->Dates.size(), 2);
    EXPECT_EQ(w->LSTFilters->ColumnOptions(1)->Options, before.mid(1));
}

// The only keyword checked at the newest moment is deleted in the main
// window, its checks with it: that moment leaves the Date Checked list and
// the History list too.
TEST_F(KeptIds, AMomentGoneWithItsOnlyKeywordLeavesTheDateCheckedList) {
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,"
                                                "dateChecked) VALUES (?,1,?,9001,4,'t','http://www.alpha.test/',"
                                                "'2026-12-15 08:00:00')"),
                                 {pink, alpha}));
    db()->CommitDB();
    WNDReports* w = Open(alpha);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Dates.size(), 3);
    const QString newest = w->LSTFilters->ColumnOptions(1)->Options.at(0);
    const QString next = w->LSTFilters->ColumnOptions(1)->Options.at(1);
    ASSERT_TRUE(qvtest::SelectInMainWindow(alpha));
    qvtest::Pump(5);
    DRWHistory* history = DRWHistory::Get();
    ASSERT_TRUE(qvtest::HistoryMoments().contains(QStringLiteral("2026-12-15 08:00:00")));
    messages.clear();
    ASSERT_TRUE(qvtest::DeleteKeywordInMainWindow(alpha, pink));
    EXPECT_EQ(qvtest::HistoryMoments(), QStringList({"2026-12-01 09:30:00", "2026-11-02 10:00:00"}));
    history->CloseWindowNow();
    EXPECT_EQ(w->Dates.size(), 2);
    EXPECT_FALSE(w->LSTFilters->ColumnOptions(1)->Options.contains(newest));
    EXPECT_EQ(w->LSTFilters->Cell(0, 1), next);
    EXPECT_TRUE(Told().contains(QStringLiteral("These sections now report on the newest check, of %1:").arg(next)))
        << qPrintable(Told());
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
}

// An analysis whose every website was deleted, whatever its file says of it
// (an older clean-up left "", this one "0"), is never taken for a graph of the
// report's own website: Add Competitor Analysis Graph says it has no website
// left and adds nothing, and a template saved then names nothing of a website
// that took the deleted id.
TEST_F(KeptIds, AnAnalysisWithNoWebsiteLeftIsNeverAGraphOfTheReportsOwnWebsite) {
    StoreAnalysis(QStringLiteral("Gamma alone"), {gamma}, {gammaWord});
    ASSERT_TRUE(mCompetitorAnalysis::AddTemplate(mCompetitorAnalysis::Make(
        QStringLiteral("Emptied before"), 9001, QString(), QString(), QStringLiteral("E"), 0)));
    WNDMain::Get();
    ASSERT_TRUE(qvtest::DeleteInMainWindow(gamma));
    // The clean-up writes what names none.
    const TransportableArrayPtr stored = mCompetitorAnalysis::LoadTemplates();
    const auto gammaAlone =
        mCompetitorAnalysis::Read(*std::dynamic_pointer_cast<TransportableDictionary>(stored->Item(0)));
    ASSERT_TRUE(gammaAlone);
    EXPECT_EQ(gammaAlone->websiteIDs, QStringLiteral("0"));
    EXPECT_EQ(gammaAlone->keywordIDs, QStringLiteral("0"));
    // A new website takes the deleted id.
    ASSERT_EQ(db()->AddURL(QStringLiteral("http://newcomer.test")), gamma);
    db()->AddKeywordForURL(QStringLiteral("newcomer word"), gamma);
    db()->CommitDB();

    WNDReports* w = Open(alpha);
    ASSERT_NE(w, nullptr);
    const int before = w->LSTFilters->ListCount();
    for (const QString& name : {QStringLiteral("Gamma alone"), QStringLiteral("Emptied before")}) {
        SCOPED_TRACE(qPrintable(name));
        messages.clear();
        ChooseIn(w->popCompareGraphs, name);
        EXPECT_EQ(w->LSTFilters->ListCount(), before) << "a graph of no website became a graph of the report's own";
        EXPECT_TRUE(Told().contains(QStringLiteral("No graph was added for the analysis \u201C%1\u201D.\n\nIt has no "
                                                   "website left to compare")
                                        .arg(name)))
            << qPrintable(Told());
    }
    SaveAs(w, QStringLiteral("After"));
    const ReportTemplatePtr saved = StoredTemplate(QStringLiteral("After"));
    ASSERT_NE(saved, nullptr);
    for (int s = 0; s < saved->filterCount(); ++s) {
        EXPECT_FALSE(mCompetitorAnalysis::ParseIds(saved->GetFilter(s)->GraphWebsiteIds).contains(gamma));
        EXPECT_TRUE(saved->GetFilter(s)->GraphWebsiteIds.isEmpty()) << "a section of another website";
    }
}

// A template whose graphs a delete's clean-up left naming nothing ("0") loads
// as it is: no keyword is told as deleted or missing, and no graph becomes one
// of every keyword or of the report's own website.
TEST_F(KeptIds, ATemplateWhoseGraphsNameNothingLoadsWithoutAWord) {
    auto emptied = std::make_shared<ReportTemplate>();
    emptied->ReportName = QStringLiteral("Emptied");
    auto ranks = std::make_shared<FilterDetails>();
    ranks->FIltername = QStringLiteral("Ranks");
    ranks->ShowAsGraph = true;
    ranks->selectedGraphKeywords = QStringLiteral("0");
    auto rivals = std::make_shared<FilterDetails>(*ranks);
    rivals->FIltername = QStringLiteral("Rivals");
    rivals->GraphWebsiteIds = QStringLiteral("0");
    emptied->AddFilter(ranks);
    emptied->AddFilter(rivals);
    auto list = std::make_shared<TransportableArray>();
    list->Append(emptied);
    Preferences::SetObjectValue(QStringLiteral("ReportTemplates"), list);
    WNDReports* w = Open(alpha);
    ASSERT_NE(w, nullptr);
    messages.clear();
    Pick(w->popTemplates, w->popTemplates->GetRowByText(QStringLiteral("Emptied")));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(Told());
    ASSERT_EQ(w->LSTFilters->ListCount(), 2);
    EXPECT_EQ(w->RowSection(0)->selectedGraphKeywords, QStringLiteral("0"));
    EXPECT_EQ(w->RowSection(0)->GraphWebsiteIds, QString());
    EXPECT_EQ(w->RowSection(1)->GraphWebsiteIds, QStringLiteral("0"));
}
