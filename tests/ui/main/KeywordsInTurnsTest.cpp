// Selecting a website of many keywords lists them without holding the event
// loop: the list empties at once, the event loop turns while they are read
// and sorted, and they show with the very rows, order and selection a full
// listing gives. Whatever else lists or adds keywords meanwhile takes the
// listing's place or finishes it first; nothing is lost or mixed.

#include "MainFixture.h"
#include "QueryPlans.h"
#include "widgets/lists/cLSTKeywords.h"
#include "widgets/platform/HISearchField.h"

#include <QTimer>

namespace {

// More keywords than a listing takes at once, in mixed letter case and with
// texts equal but for case (they keep their id order), and visitor counts.
constexpr int kManyKeywordsInTurns = 45000;

void AddManyKeywords(RankDB& db, qint64 urlId) {
    ASSERT_TRUE(db.SQLExecute(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<?) "
            "INSERT INTO keywords (urlId, keyword, traffic) SELECT ?, CASE i%4 WHEN 0 THEN "
            "upper('cheap hotel '||(i%9000)) WHEN 1 THEN 'Cheap hotel '||(i%9000) WHEN 2 THEN "
            "'best flight '||(i*7919%20011) ELSE 'ébène '||(i%500) END, CASE WHEN i%3=0 THEN i%97 END FROM k"),
        {kManyKeywordsInTurns, urlId}));
    db.CommitDB();
}

// What the list shows: each row's keyword id and visitors, and which rows are selected.
struct KeywordListing {
    std::vector<qint64> ids;
    QStringList visitors;
    std::vector<int> selected;
    bool operator==(const KeywordListing&) const = default;
};

KeywordListing ListingOf(cLSTKeywords* list) {
    KeywordListing out;
    for (int row = 0; row < list->ListCount(); ++row) {
        out.ids.push_back(list->GetKeywordID(row));
        out.visitors << list->Cell(row, 1);
        if (list->Selected(row)) {
            out.selected.push_back(row);
        }
    }
    return out;
}

class KeywordsInTurns : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        Seed();
        AddManyKeywords(*db(), gamma);
        w = Open();
    }
    // Turns of the event loop until the listing ends.
    int WaitListed() {
        int turns = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] { ++turns; });
        tick.start(0);
        EXPECT_TRUE(qvtest::WaitUntil([this] { return !w->LSTKeyWORDS->Filling(); }));
        return turns;
    }
    WNDMain* w = nullptr;
};

} // namespace

TEST_F(KeywordsInTurns, ALargeWebsiteIsListedWhileTheEventLoopRunsAsAFullListingListsIt) {
    struct Case {
        const char* name;
        int column;
        int direction;
        const char* search;
    };
    const Case cases[] = {
        {"by keyword", 0, ListBox::SortAscending, ""},
        {"by keyword, descending", 0, ListBox::SortDescending, ""},
        {"by visitors", 1, ListBox::SortDescending, ""},
        {"unsorted", -1, ListBox::SortNone, ""},
        {"searched, by keyword", 0, ListBox::SortAscending, "hotel"},
    };
    cLSTKeywords* list = w->LSTKeyWORDS;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(w, alpha);
        ASSERT_EQ(list->ListCount(), 3) << "a small website is listed at once";
        EXPECT_FALSE(list->Filling());
        list->SetListIndex(1);
        list->SetSortedColumn(c.column);
        if (c.column >= 0) {
            list->SetColumnSortDirection(c.column, c.direction);
        }
        Select(w, gamma);
        if (*c.search) {
            w->SearchKeywords->SetText(QString::fromUtf8(c.search));
        }
        // Emptied at once: none of alpha's rows, nor its selection, stays.
        EXPECT_EQ(list->ListCount(), 0);
        EXPECT_TRUE(list->Filling());
        EXPECT_GT(WaitListed(), 0) << "the event loop never turned while the keywords were listed";
        const KeywordListing inTurns = ListingOf(list);
        w->ListKeywordsForSelectedURL();
        const KeywordListing full = ListingOf(list);
        EXPECT_TRUE(inTurns == full);
        if (*c.search) {
            EXPECT_GT(full.ids.size(), size_t(20000));
        } else {
            EXPECT_EQ(full.ids.size(), size_t(kManyKeywordsInTurns));
        }
        EXPECT_TRUE(full.selected.empty());
        w->SearchKeywords->SetText(QString());
        qvtest::Pump(1);
    }
}

TEST_F(KeywordsInTurns, WhatListsOrAddsKeywordsMeanwhileTakesTheListingsPlaceOrFinishesItFirst) {
    cLSTKeywords* list = w->LSTKeyWORDS;
    // Another website chosen: its keywords, and only they, stay.
    Select(w, gamma);
    ASSERT_TRUE(list->Filling());
    Select(w, beta);
    EXPECT_FALSE(list->Filling());
    qvtest::Pump(200);
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_GE(list->GetRowByKeywordByID(kw[QStringLiteral("100% cotton")]), 0);

    // No website chosen: the list stays empty.
    Select(w, gamma);
    ASSERT_TRUE(list->Filling());
    w->LSTWebSites->SetListIndex(-1);
    qvtest::Pump(200);
    EXPECT_FALSE(list->Filling());
    EXPECT_EQ(list->ListCount(), 0);

    // A keyword added meanwhile: every keyword of the website, in order, with
    // the new one among them.
    Select(w, gamma);
    ASSERT_TRUE(list->Filling());
    const int row = list->AddKeywords(QStringLiteral("added while listing"), gamma, true);
    EXPECT_FALSE(list->Filling());
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->Cell(row, 0), QStringLiteral("added while listing"));
    EXPECT_EQ(list->ListCount(), kManyKeywordsInTurns + 1);
    const KeywordListing added = ListingOf(list);
    w->ListKeywordsForSelectedURL();
    EXPECT_TRUE(added == ListingOf(list));
}

// The click that chooses a large website reads none of its keywords: the
// first slice comes in a later turn, after the window could paint the click.
// A small website's keywords are read in the click, all at once.
TEST_F(KeywordsInTurns, TheClickOnALargeWebsiteReadsNoneOfItsKeywords) {
    const QString slice =
        QStringLiteral("SELECT id,keyword,traffic FROM keywords WHERE urlid=? AND id>? ORDER BY id LIMIT ?");
    cLSTKeywords* list = w->LSTKeyWORDS;
    qvtest::StatementTrace trace(db()->LinksDb->Handle());
    Select(w, gamma);
    EXPECT_EQ(trace.Runs(slice), 0);
    EXPECT_TRUE(list->Filling());
    WaitListed();
    EXPECT_EQ(trace.Runs(slice), 0) << "read by a reader of its own, not on the program's connection";
    EXPECT_EQ(list->ListCount(), kManyKeywordsInTurns);
    const int before = trace.Runs(slice);
    Select(w, alpha);
    EXPECT_GT(trace.Runs(slice), before);
    EXPECT_FALSE(list->Filling());
    EXPECT_EQ(list->ListCount(), 3);
}
