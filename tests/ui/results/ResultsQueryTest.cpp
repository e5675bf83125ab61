// The rebuild of the results table: rows, groups, tags and columns for the
// window's choices, on check rows the sqlite3 tool wrote.

#include "Context.h"
#include "ResultsFixture.h"

#include "db/FilterCondition.h"
#include "prefs/TransportableArray.h"

TEST_F(ResultsFixture, NewestCheckGroupedByEngineInBothViews) {
    ShowResults();
    EXPECT_EQ(date, QLatin1String(kNewest));
    EXPECT_EQ(Headings(), (QStringList{"Found URL", "Rank", "Change", "Visitors", "Keyword", "Title"}));
    EXPECT_EQ(Rows(), (QStringList{
                          "# Alpha Engine",
                          "http://www.example.com/shoes|3|12|40|red shoes|Red Shoes",
                          "# Beta API",
                          "http://www.example.com/red|23|-4|0|red shoes|Red, \"quoted\"\ttabbed",
                          "# Gamma API",
                          "http://www.example.com/ob|7|0|0|o'b%ar|@sum",
                          "http://www.example.com/ob-bar|12||0|ob-bar|Plain",
                          "http://www.example.com/obx|30|1|0|o'bxar|-2 days",
                      }));

    Press("Search");
    ShowResults();
    const QStringList all = Rows();
    ASSERT_EQ(all.size(), 9);
    EXPECT_EQ(all[1], QStringLiteral("http://www.example.com/shoes|3|12|40|red shoes|Red Shoes <b>"));
    EXPECT_EQ(all[2], QStringLiteral("http://other.example/|1|0|0|red shoes|=HYPERLINK(\"http://evil.example\")"));
    // found is selected but gets no column of its own.
    EXPECT_EQ(table->ColumnCount(), 6);
}

TEST_F(ResultsFixture, ChoicesNarrowAndRegroupTheRows) {
    struct Case {
        const char* name;
        std::function<void()> choose;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"one keyword", [&] { keywords = {2}; }, {"# Gamma API", "http://www.example.com/ob|7|0|0|o'b%ar|@sum"}},
        {"history date",
         [&] { history = QString::fromLatin1(kOlder); },
         {"# Alpha Engine", "http://www.example.com/old|9|0|0|red shoes|Old"}},
        {"sorted by rank, ascending shown",
         [&] {
             table->SetSortedColumn(1);
             table->SetColumnSortDirection(1, ListBox::SortAscending);
         },
         {"# 3", "http://www.example.com/shoes|3|12|40|red shoes|Red Shoes", "# 7",
          "http://www.example.com/ob|7|0|0|o'b%ar|@sum", "# 12", "http://www.example.com/ob-bar|12||0|ob-bar|Plain",
          "# 23", "http://www.example.com/red|23|-4|0|red shoes|Red, \"quoted\"\ttabbed", "# 30",
          "http://www.example.com/obx|30|1|0|o'bxar|-2 days"}},
        {"sorted by rank, descending shown",
         [&] {
             table->SetSortedColumn(1);
             table->SetColumnSortDirection(1, ListBox::SortDescending);
         },
         {"# 30", "http://www.example.com/obx|30|1|0|o'bxar|-2 days", "# 23",
          "http://www.example.com/red|23|-4|0|red shoes|Red, \"quoted\"\ttabbed", "# 12",
          "http://www.example.com/ob-bar|12||0|ob-bar|Plain", "# 7", "http://www.example.com/ob|7|0|0|o'b%ar|@sum",
          "# 3", "http://www.example.com/shoes|3|12|40|red shoes|Red Shoes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keywords.clear();
        history.clear();
        date.clear();
        table->SetSortedColumn(-1);
        c.choose();
        ShowResults();
        EXPECT_EQ(Rows(), c.expected);
    }
}

TEST_F(ResultsFixture, EverySelectedKeywordIsQueried) {
    QString sql;
    for (int k = 10; k < 40; ++k) {
        sql += QStringLiteral("INSERT INTO keywords (id,urlId,keyword) VALUES (%1,7,'kw%1');").arg(k);
        sql += Check(k, 1, 901, k, QStringLiteral("http://www.example.com/%1").arg(k), QStringLiteral("T"), "0");
    }
    Sql(sql);
    for (int k = 10; k < 40; ++k) {
        keywords << k;
    }
    ShowResults();
    EXPECT_EQ(table->ListCount(), 31); // one group and all thirty keywords
    EXPECT_EQ(table->Cell(30, 4), QStringLiteral("kw39"));
}

TEST_F(ResultsFixture, SearchTextIsMatchedLiterallyInTheChosenColumn) {
    ShowResults();
    pane->SearchMenuItemSelected(5); // "Keyword"
    EXPECT_EQ(search->DescriptiveText(), QStringLiteral("Keyword"));
    EXPECT_EQ(table->ListCount(), 8); // choosing a column changes nothing yet
    Type(QStringLiteral("o'b%"));
    ASSERT_TRUE(search->HasFocus()) << "the search field never got the focus";
    EXPECT_TRUE(pane->SearchPending());
    EXPECT_EQ(table->ListCount(), 8);
    pane->RunPendingSearch();
    ASSERT_TRUE(qvtest::WaitUntil([this] { return !pane->Filling(); }));
    EXPECT_EQ(Rows(), (QStringList{"# Gamma API", "http://www.example.com/ob|7|0|0|o'b%ar|@sum"}));
    EXPECT_EQ(search->DescriptiveText(), QStringLiteral("Keyword")); // the ticked column survives

    // A typing pause rebuilds once on its own.
    search->SetText(QStringLiteral("shoe"));
    // The rebuild's reader may hand its rows over in turns on a busy machine.
    EXPECT_TRUE(qvtest::WaitUntil([this] { return !pane->SearchPending() && !pane->Filling(); }));
    EXPECT_EQ(table->ListCount(), 4);

    // A rebuild while the field has lost the focus empties it.
    other->setFocus();
    qvtest::WaitUntil([this] { return !search->HasFocus(); });
    ShowResults();
    EXPECT_EQ(search->Text(), QString());
    EXPECT_FALSE(pane->SearchPending());
    EXPECT_EQ(table->ListCount(), 8);
}

TEST_F(ResultsFixture, FiltersChooseColumnsGroupingAndCondition) {
    FilterDetailsPtr f = AddFilter(QStringLiteral("Top ten"),
                                   FilterCondition::Write({true, {{"rank", FilterCondition::kNumberLess, "10"}}}),
                                   QStringLiteral("keyword,rank,bogus"), QStringLiteral("keyword"));
    filters->SetListIndex(1);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    pane->SearchMenuItemSelected(6); // "Title", not among the filter's columns
    ShowResults();
    EXPECT_EQ(Headings(), (QStringList{"Keyword", "Rank", ""}));
    EXPECT_EQ(Rows(), (QStringList{"# o'b%ar", "o'b%ar|7|", "# red shoes", "red shoes|3|"}));
    EXPECT_EQ(search->DescriptiveText(), QStringLiteral("Keyword"));
    MacMenuPtr menu = search->Menu();
    ASSERT_EQ(menu->Count(), 3);
    EXPECT_TRUE(menu->Checked(1));

    // Widths are kept per heading; a new heading gets 150, none under 40.
    // The columns then share their room, each keeping its readable minimum
    // where its texts need it: the widths kept are the ones given, not the
    // shared ones.
    table->SetColumnWidths(QStringLiteral("30,77,60"));
    filters->SetListIndex(0);
    ShowResults();
    EXPECT_GT(table->ColumnMinWidthActual(4), 40);
    EXPECT_EQ(table->WidthGiven(4), 40);                    // Keyword: its 30 raised to 40
    EXPECT_GT(table->WidthActual(4), table->WidthGiven(4)); // and shared up to its short texts
    EXPECT_EQ(table->WidthGiven(1), 77);                    // Rank
    EXPECT_EQ(table->WidthGiven(0), 173);                   // Found URL, as given before
}

TEST_F(ResultsFixture, AConditionOutsideTheFilterGrammarIsRefused) {
    const QStringList hostile = {
        QStringLiteral("1=1) OR (1=1"),
        QStringLiteral("rank=1; DELETE FROM checks"),
        QStringLiteral("rank=1 -- comment"),
        QStringLiteral("(SELECT count(*) FROM urls)>0"),
    };
    for (const QString& where : hostile) {
        SCOPED_TRACE(where.toStdString());
        while (filters->ListCount() > 0 && filters->RowFilter(1)) {
            filters->RemoveRow(1);
        }
        AddFilter(QStringLiteral("Injected"), where, QString(), QString());
        filters->SetListIndex(1);
        Dialogs::ClearMessageLog();
        ShowResults();
        ShowResults();
        EXPECT_EQ(table->ListCount(), 0);
        ASSERT_EQ(Dialogs::MessageLog().size(), 1); // told once, not at every rebuild
        EXPECT_TRUE(Dialogs::MessageLog().front().message.contains(QStringLiteral("Injected")));
    }
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM checks")), QStringLiteral("7"));
}

TEST_F(ResultsFixture, NothingIsShownWithoutACheckedWebsiteOrOnTheGraphPage) {
    ShowResults();
    ASSERT_EQ(table->ListCount(), 8);
    site = 8; // never checked
    date.clear();
    ShowResults();
    EXPECT_EQ(table->ListCount(), 0);
    EXPECT_EQ(Headings(), (QStringList{"Found URL", "Rank", "Change", "Visitors", "Keyword", "Title"}));
    site = -1;
    ShowResults();
    EXPECT_EQ(table->ListCount(), 0);
    site = 7;
    graph = true;
    ShowResults();
    EXPECT_EQ(table->ListCount(), 0);
    EXPECT_EQ(graphDrawn, 1);
    EXPECT_FALSE(pane->CanExport());
}

TEST_F(ResultsFixture, HeadingClicksRegroupThroughTheQuery) {
    ShowResults();
    EXPECT_TRUE(pane->SortColumn(4)); // Keyword
    EXPECT_EQ(table->SortedColumn(), 4);
    EXPECT_EQ(table->ColumnSortDirection(4), ListBox::SortAscending);
    EXPECT_EQ(table->Cell(0, 0), QStringLiteral("o'b%ar"));
    EXPECT_TRUE(pane->SortColumn(4));
    EXPECT_EQ(table->ColumnSortDirection(4), ListBox::SortDescending);
    EXPECT_EQ(table->Cell(0, 0), QStringLiteral("red shoes"));
}

TEST_F(ResultsFixture, FilterButtonsDeleteAndStoredFiltersSurviveAReload) {
    AddFilter(QStringLiteral("First"), QStringLiteral("rank<10"), QString(), QString());
    AddFilter(QStringLiteral("Second"), QStringLiteral("keyword LIKE '%shoe%' ESCAPE '\\'"), QStringLiteral("keyword"),
              QStringLiteral("name"));
    ResultsPane::SaveFilters(*filters);
    EXPECT_TRUE(Preferences::Save().ok());
    const qvtest::Context nextRun([](AppContext& c) { c.NewRun(); });
    EXPECT_TRUE(Preferences::Load().ok());
    TBFilterList reloaded(window);
    reloaded.FirstLineText = QStringLiteral("No Filter");
    reloaded.show();
    qvtest::WaitUntil([&] { return reloaded.ListCount() > 0; });
    ASSERT_TRUE(reloaded.RowFilter(2));
    EXPECT_EQ(reloaded.RowFilter(1)->FIltername, QStringLiteral("First"));
    EXPECT_EQ(reloaded.RowFilter(2)->Where, QStringLiteral("keyword LIKE '%shoe%' ESCAPE '\\'"));
    EXPECT_EQ(reloaded.RowFilter(2)->Columns, QStringLiteral("keyword"));

    filters->SetListIndex(1);
    pane->DeleteFilter();
    EXPECT_EQ(filters->ListIndex(), 0);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    auto stored = std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("Filters")));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->Count(), 1);
    EXPECT_EQ(table->ListCount(), 8);
}
