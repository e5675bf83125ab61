// The competitor window beside the main window while a ticked website is
// deleted and the next website added takes its id: the window follows at
// once, Save Analysis stores nothing of the deleted website, and the stored
// analyses keep nothing of it either.

#include "CompetitorFixture.h"

#include "prefs/TransportableArray.h"
#include "reports/ReportTemplate.h"
#include "widgets/lists/cLSTWebSites.h"

namespace {

class DeletedWebsiteFixture : public CompetitorFixture {
protected:
    enum class When { BeforeSave, WhileTheNameIsAsked, ByAnotherProgram };

    // Third (id 3, the newest) and own are ticked with a keyword each; third
    // goes and delta comes with id 3 (by another program, with a keyword of
    // id 305, third's ticked keyword's id); then the analysis is saved.
    void SaveAfterDelete(When when) {
        WNDCompareGraph* w = Show(1);
        TickWebsite(w, 3, true);
        TickKeyword(w, 12, true);
        TickKeyword(w, 305, true);
        WaitForRebuild(w);
        messages.clear();
        auto replace = [this, when] {
            if (when == When::ByAnotherProgram) {
                Sql(QStringLiteral("SELECT 1")); // commits what the program's connection holds
                qvtest::SqliteQuery(dbFile(),
                                    QStringLiteral("DELETE FROM checks WHERE urlId=3; DELETE FROM keywords "
                                                   "WHERE urlId=3; DELETE FROM urls WHERE id=3; "
                                                   "INSERT INTO urls (id,url) VALUES (3,'http://delta.test/'); "
                                                   "INSERT INTO keywords (id,urlId,keyword) VALUES "
                                                   "(305,3,'k05');"));
                return;
            }
            ASSERT_TRUE(DeleteInMain(3));
            EXPECT_EQ(AddInMain(QStringLiteral("http://delta.test/")), 3) << "the new website did not take the id";
        };
        if (when == When::BeforeSave || when == When::ByAnotherProgram) {
            replace();
        }
        if (when == When::BeforeSave) {
            // Followed at once: third's row and keywords are gone, delta is listed unticked.
            ASSERT_GE(WebsiteRow(w, 3), 0);
            EXPECT_EQ(w->LSTWebsites->Cell(WebsiteRow(w, 3), 0), QStringLiteral("http://delta.test/"));
            EXPECT_FALSE(w->LSTWebsites->CellCheck(WebsiteRow(w, 3), 0));
            EXPECT_EQ(w->LSTWebsites->GetCheckedWebsitesAsString(), QStringLiteral("1"));
            EXPECT_EQ(TickedKeywords(w), QList<qint64>{12});
            EXPECT_FALSE(w->CheckedKeywords.contains(305));
        }
        session.AnswerModals([&](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
            EXPECT_EQ(kind, "competitor-analysis-name");
            if (when == When::WhileTheNameIsAsked) {
                replace();
            }
            return QVariant(QStringLiteral("Rivals"));
        });
        w->TBSaveAnalysis_Action();
        session.AnswerModals(nullptr);

        TransportableArrayPtr stored = mCompetitorAnalysis::LoadTemplates();
        ASSERT_EQ(stored->Count(), 1);
        const auto a = mCompetitorAnalysis::Read(*std::dynamic_pointer_cast<TransportableDictionary>(stored->Item(0)));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->websiteIDs, QStringLiteral("1")) << "the analysis holds the deleted website's id";
        EXPECT_EQ(a->keywordIDs, QStringLiteral("12")) << "the analysis holds the deleted website's keyword";
        EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
        const QString told = messages.join(QLatin1Char('|'));
        if (when == When::ByAnotherProgram) {
            // Not told of the change, the save finds the id naming another address.
            EXPECT_TRUE(told.contains(QStringLiteral("The analysis was saved without http://third.example/")))
                << qPrintable(told);
        } else {
            EXPECT_FALSE(told.contains(QStringLiteral("saved without"))) << qPrintable(told);
        }
        // Delta is shown unticked; choosing the analysis again ticks nothing of it.
        ASSERT_GE(WebsiteRow(w, 3), 0);
        EXPECT_EQ(w->LSTWebsites->Cell(WebsiteRow(w, 3), 0), QStringLiteral("http://delta.test/"));
        w->popTemplates->SetListIndex(w->popTemplates->GetRowByText(QStringLiteral("Rivals")));
        w->popTemplates_UserChange();
        EXPECT_EQ(w->LSTWebsites->GetCheckedWebsitesAsString(), QStringLiteral("1"));
        EXPECT_EQ(TickedKeywords(w), QList<qint64>{12});
    }
};

} // namespace

TEST_F(DeletedWebsiteFixture, DeletedBeforeSaveTheWindowFollowsAndTheAnalysisHoldsNothingOfIt) {
    SaveAfterDelete(When::BeforeSave);
}

TEST_F(DeletedWebsiteFixture, DeletedWhileTheNameIsAskedTheAnalysisHoldsNothingOfIt) {
    SaveAfterDelete(When::WhileTheNameIsAsked);
}

TEST_F(DeletedWebsiteFixture, DeletedByAnotherProgramTheSaveLeavesItOutAndSaysSo) {
    SaveAfterDelete(When::ByAnotherProgram);
}

TEST_F(DeletedWebsiteFixture, AWebsiteOrKeywordDeletedLeavesNothingOfItsOwnInStoredAnalyses) {
    // Stored analyses name third and its keyword, and own's keywords; a piece
    // that is no id stays as it is.
    mCompetitorAnalysis::AddTemplate(mCompetitorAnalysis::Make("Both", 900, "12,305,x", "1,3", "T", 0));
    mCompetitorAnalysis::AddTemplate(mCompetitorAnalysis::Make("Own", 900, "11,12", "1", "U", 0));
    // A report template's rank graph of third's and own's keywords, and its
    // copy of a competitor analysis.
    auto report = std::make_shared<ReportTemplate>();
    auto rankGraph = std::make_shared<FilterDetails>();
    rankGraph->ShowAsGraph = true;
    rankGraph->selectedGraphKeywords = QStringLiteral("305,12");
    auto compared = std::make_shared<FilterDetails>();
    compared->ShowAsGraph = true;
    compared->GraphWebsiteIds = QStringLiteral("3,1");
    compared->selectedGraphKeywords = QStringLiteral("12,305");
    report->AddFilter(rankGraph);
    report->AddFilter(compared);
    auto reports = std::make_shared<TransportableArray>();
    reports->Append(report);
    Preferences::SetObjectValue(QStringLiteral("ReportTemplates"), reports);
    ASSERT_TRUE(DeleteInMain(3));
    ASSERT_EQ(AddInMain(QStringLiteral("http://delta.test/")), 3);
    // A keyword deleted in the main window goes from the analyses too.
    WNDMain* main = WNDMain::Get();
    Select(main, 1);
    qvtest::Pump(5);
    for (int row = 0; row < main->LSTKeyWORDS->ListCount(); ++row) {
        main->LSTKeyWORDS->SetSelected(row, main->LSTKeyWORDS->GetKeywordID(row) == 11);
    }
    main->DeleteKeyWord();
    ASSERT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE id=11")), QStringLiteral("0"));

    QStringList seen;
    TransportableArrayPtr stored = mCompetitorAnalysis::LoadTemplates();
    for (int i = 0; i < stored->Count(); ++i) {
        const auto a = mCompetitorAnalysis::Read(*std::dynamic_pointer_cast<TransportableDictionary>(stored->Item(i)));
        ASSERT_TRUE(a);
        seen << a->name + QLatin1Char(':') + a->websiteIDs + QLatin1Char('/') + a->keywordIDs;
    }
    EXPECT_EQ(seen, (QStringList{"Both:1/12,x", "Own:1/12"}));
    EXPECT_EQ(rankGraph->selectedGraphKeywords, QStringLiteral("12"));
    EXPECT_EQ(compared->GraphWebsiteIds, QStringLiteral("1"));
    EXPECT_EQ(compared->selectedGraphKeywords, QStringLiteral("12"));
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
    WNDCompareGraph* w = Show(-1);
    w->popTemplates->SetListIndex(w->popTemplates->GetRowByText(QStringLiteral("Both")));
    w->popTemplates_UserChange();
    EXPECT_EQ(w->LSTWebsites->GetCheckedWebsitesAsString(), QStringLiteral("1"));
}

TEST_F(DeletedWebsiteFixture, KeywordsRenamedOrDeletedInTheMainWindowAreListedAnewAtOnce) {
    WNDCompareGraph* w = Show(1);
    TickKeyword(w, 11, true);
    WNDMain* main = WNDMain::Get();
    main->LSTWebSites->LoadURLSFromDB();
    Select(main, 1);
    qvtest::Pump(5);
    // "boots" becomes "wellies"; "shoes", ticked, is deleted.
    const int boots = main->LSTKeyWORDS->GetRowByKeywordByID(12);
    ASSERT_GE(boots, 0);
    main->EditKeyWord(boots);
    TypeAndCommit(main->LSTKeyWORDS, QStringLiteral("wellies"));
    ASSERT_GE(w->GetKeywordForID(12), 0);
    EXPECT_EQ(w->LSTKeywords->Cell(w->GetKeywordForID(12), 0), QStringLiteral("wellies"));
    for (int row = 0; row < main->LSTKeyWORDS->ListCount(); ++row) {
        main->LSTKeyWORDS->SetSelected(row, main->LSTKeyWORDS->GetKeywordID(row) == 11);
    }
    main->DeleteKeyWord();
    EXPECT_EQ(w->GetKeywordForID(11), -1) << "the deleted keyword stayed listed";
    EXPECT_FALSE(w->CheckedKeywords.contains(11));
    EXPECT_EQ(TickedKeywords(w), QList<qint64>{});
    EXPECT_EQ(qvtest::OrphanRows(dbFile()), QStringList());
}
