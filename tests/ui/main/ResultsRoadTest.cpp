// The main window's results pane, reached the user's way: choosing a website,
// keywords, the view bar and the menu commands.

#include "MainFixture.h"

#include "ui/main/MainWidgets.h"
#include "widgets/base/MenuItem.h"
#include "widgets/controls/GradientButton.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/shell/MenuAccessors.h"

TEST_F(MainFixture, ChoosingAWebsiteAndKeywordsFillsTheResultsTable) {
    Seed();
    // The id goes through the name and back, so the checks carry the id that a lookup by name
    // gives.
    const qint64 engine = db()->GetSearchEngineIDForName(db()->GetSearchEngineNameForId(1));
    for (const char* k : {"red shoes", "blue hats"}) {
        ASSERT_TRUE(db()->SQLExecute(
            QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,foundurl,title,dateChecked) "
                           "VALUES(?,?,?,1,4,'http://www.alpha.test/x','T','2012-01-02 03:04:05')"),
            {alpha, kw[QString::fromLatin1(k)], engine}));
    }
    db()->CommitDB();
    WNDMain* w = Open();
    Select(w, alpha);
    EXPECT_EQ(w->LSTResults->ListCount(), 3); // the engine's group and both keywords
    // The test never picks a date: the window took it from the stored checks.
    EXPECT_EQ(w->dateToSearch, QStringLiteral("2012-01-02 03:04:05"));
    // The row is found by its text, so the order of the keywords does not matter. Choosing it
    // narrows the table from three rows to two: the engine's group at row 0 and blue hats at row
    // 1.
    for (int row = 0; row < w->LSTKeyWORDS->ListCount(); ++row) {
        if (w->LSTKeyWORDS->Cell(row, 0) == QLatin1String("blue hats")) {
            w->LSTKeyWORDS->SetListIndex(row);
        }
    }
    ASSERT_EQ(w->LSTResults->ListCount(), 2);
    EXPECT_EQ(w->LSTResults->Cell(1, 4), QStringLiteral("blue hats"));

    MenuItem* csv = MenuAccess::Find(QStringLiteral("ExportExportTableAsCSV"));
    ASSERT_TRUE(csv);
    // The item's state is worked out in this call, so it is repeated after the change of view,
    // before the state is read again.
    w->EnableMenuItems();
    EXPECT_TRUE(csv->Enabled());
    w->_ViewShowGraph_Action();
    EXPECT_EQ(w->PagePanel1->Value(), 1);
    // The graph view empties the table, which is why there is nothing to export as CSV.
    EXPECT_EQ(w->LSTResults->ListCount(), 0);
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0xFEFEFE));
    w->EnableMenuItems();
    EXPECT_FALSE(csv->Enabled());
    w->_ViewShowTable_Action();
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0x6F7B8D));
    // Two rows again, not three: the chosen keyword outlasts the trip to the graph.
    EXPECT_EQ(w->LSTResults->ListCount(), 2);
}

// The bar holds two groups, parted by the flexible space at index 3, and each starts with one
// button pressed. Buttons are looked up by tag, which can differ from the caption: "Search" finds
// Search Results.
TEST_F(MainFixture, TheViewBarOffersRankingOrSearchResultsAndTableOrGraph) {
    WNDMain* w = Open();
    QStringList captions;
    for (int i = 0; i < w->GradientCanvas1->Count(); ++i) {
        captions << w->GradientCanvas1->Button(i)->Caption;
    }
    EXPECT_EQ(captions, (QStringList{"Show: ", "Ranking", "Search Results", "", "Table", "Graph"}));
    EXPECT_TRUE(w->GradientCanvas1->GetButtonByTag(QStringLiteral("Ranking"))->Pressed());
    EXPECT_TRUE(w->GradientCanvas1->GetButtonByTag(QStringLiteral("table"))->Pressed());
    EXPECT_TRUE(w->GradientCanvas1->Button(0)->isText);
    EXPECT_TRUE(w->GradientCanvas1->Button(3)->IsFlexSpace);
    // The action is called directly, not through the bar, and the bar must follow: pressing one
    // button of the group releases the other.
    w->_ViewShowAllResults_Action();
    EXPECT_TRUE(w->GradientCanvas1->GetButtonByTag(QStringLiteral("Search"))->Pressed());
    EXPECT_FALSE(w->GradientCanvas1->GetButtonByTag(QStringLiteral("Ranking"))->Pressed());
}
