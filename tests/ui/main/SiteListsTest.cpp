// The websites and keywords lists on their own: loading, lookups by id and
// tick box, and adding rows through the database, refusals included.

#include "MainFixture.h"

#include <QLocale>
#include <QScopeGuard>

namespace {

// Exercises a websites list and a keywords list built directly by the fixture, against a database
// holding just three websites. Each test starts with both lists empty, then fills them through the
// lists' own calls and compares cells, row numbers and ids with what the database stores. Refusals
// come from triggers that abort inserts, or from a table renamed away, so the lists meet a real
// database error. Their sort column and sort direction are state that later fills depend on, so
// the tests set them before listing.
class SiteListsFixture : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        db()->SQLExecute(QStringLiteral("DELETE FROM urls"));
        db()->SQLExecute(QStringLiteral("DELETE FROM keywords"));
        // The gap after 2 keeps ids and row numbers apart: id 5 sits in row 2, so code that mixes
        // the two up gives a wrong answer.
        for (qint64 id : {1, 2, 5}) {
            db()->SQLExecute(QStringLiteral("INSERT INTO urls (id,url) VALUES(?,?)"),
                             {id, QStringLiteral("http://site%1.test").arg(id)});
        }
        db()->CommitDB();
        sites.SetColumnCount(1);
        sites.HideIconAndKeywordNumber = true;
    }
    cLSTWebSites sites;
    cLSTKeywords keywords;
};

TEST_F(SiteListsFixture, WebsitesLoadInIdOrderAndAnswerLookupsByIdAndTickBox) {
    EXPECT_EQ(sites.GetIDForSelectedURL(), -1);
    EXPECT_EQ(sites.GetCheckedWebsitesAsString(), QString());
    sites.LoadURLSFromDB();
    ASSERT_EQ(sites.ListCount(), 3);
    struct Case {
        qint64 id;
        int row;
    };
    // Id 3 falls in the gap between stored ids, and -1 is the "not found" answer passed back in;
    // neither may match a row.
    for (const Case& c : {Case{5, 2}, Case{3, -1}, Case{-1, -1}, Case{1, 0}, Case{2, 1}}) {
        EXPECT_EQ(sites.GetWebsiteRowByID(c.id), c.row) << c.id;
    }
    EXPECT_EQ(sites.GetIDForRow(3), -1);
    EXPECT_FALSE(sites.isURL(-1));
    EXPECT_TRUE(sites.isURL(2));
    EXPECT_FALSE(sites.isGroup(2));
    sites.SetColumnType(0, ListBox::TypeCheckBox);
    sites.CheckURLbyURLId(1);
    sites.CheckURLbyURLId(5);
    // No row has id 9, so this tick must change nothing: the answers below stay at 1 and 5.
    sites.CheckURLbyURLId(9);
    EXPECT_EQ(sites.GetCheckedWebsitesAsString(), QStringLiteral("1,5"));
    EXPECT_EQ(sites.GetIDsforCheckedURLS(), (QList<qint64>{1, 5}));
    EXPECT_EQ(sites.CountSelected(), 2);
    sites.SetListIndex(2);
    EXPECT_EQ(sites.GetIDForSelectedURL(), 5);
}

TEST_F(SiteListsFixture, AddingAWebsiteTheDatabaseRefusesAddsNoRowAndAnswersFalse) {
    sites.LoadURLSFromDB();
    // The apostrophe would end a quoted SQL text early if the address were pasted into the
    // statement as it is.
    EXPECT_TRUE(sites.AddURL(QStringLiteral("http://www.o'neil.test")));
    EXPECT_EQ(sites.Cell(3, 0), QStringLiteral("http://www.o'neil.test"));
    // Looking the address up by the new row's id shows that the row carries the id the database
    // gave it.
    EXPECT_EQ(Sql(QStringLiteral("SELECT url FROM urls WHERE id=%1").arg(sites.GetIDForRow(3))),
              QStringLiteral("http://www.o'neil.test"));
    // RAISE(ABORT) makes the insert fail and undoes that statement, so the refusal comes from
    // SQLite itself.
    ASSERT_TRUE(db()->SQLExecute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON urls BEGIN SELECT RAISE(ABORT,'refused'); END")));
    db()->CommitDB();
    EXPECT_FALSE(sites.AddURL(QStringLiteral("http://www.refused.test")));
    EXPECT_EQ(sites.ListCount(), 4);
}

TEST_F(SiteListsFixture, AddingKeywordsStoresRowsWithTheirIdsAndKeepsTheLastIdOnFailure) {
    keywords.SetSortedColumn(0);
    EXPECT_EQ(keywords.GetRowByKeywordByID(7), -1);
    EXPECT_EQ(keywords.AddKeywords(QStringLiteral("zebra"), 1, false), 0);
    // With the last argument false the row goes at the end, although column 0 is the sort column:
    // "Enter Keyword" lands in row 1, after "zebra".
    EXPECT_EQ(keywords.AddKeywords(QString(), 1, false), 1);
    EXPECT_EQ(keywords.Cell(1, 0), QStringLiteral("Enter Keyword"));
    EXPECT_EQ(keywords.Cell(1, 1), QStringLiteral("0"));
    const qint64 last = keywords.LastAddedKeyId;
    EXPECT_EQ(keywords.GetKeywordID(1), last);
    // Sorted in: "apple" comes first.
    EXPECT_EQ(keywords.AddKeywords(QStringLiteral("apple"), 1, true), 0);
    // The whole list was sorted, not just the new row placed: putting "apple" in front of "zebra"
    // and "Enter Keyword" would have left the latter in row 2, not 1.
    EXPECT_EQ(keywords.GetRowByKeywordByID(last), 1);
    ASSERT_TRUE(db()->SQLExecute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON keywords BEGIN SELECT RAISE(ABORT,'refused'); END")));
    db()->CommitDB();
    const qint64 before = keywords.LastAddedKeyId;
    EXPECT_EQ(keywords.AddKeywords(QStringLiteral("refused"), 1, false), -1);
    EXPECT_EQ(keywords.ListCount(), 3);
    EXPECT_EQ(keywords.LastAddedKeyId, before);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords")), QStringLiteral("3"));
}

// Selecting a website refills the keywords list in one query: texts, ids and
// visitor counts (none stored reads "0"), narrowed by the search text taken
// literally, sorted once by the list's sort column or left in id order.
TEST_F(SiteListsFixture, RefillListsTheWebsitesKeywordsWithTheirVisitorCounts) {
    struct Row {
        const char* keyword;
        // An empty QVariant is bound as NULL, which is distinct from a stored 0; both must read
        // "0" in the list.
        QVariant traffic;
        qint64 site;
    };
    const Row rows[] = {
        {"red shoes", 12, 1}, {"Blue 100% wool", QVariant(), 1}, {"o'neil's red", 0, 1},
        {"green_hat", 7, 1},  {"red elsewhere", 99, 2},          {"", 3, 1},
    };
    // Runs parallel to rows: ids[i] is the id of rows[i], which is why LastRowID is read straight
    // after each insert.
    QList<qint64> ids;
    for (const Row& r : rows) {
        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("INSERT INTO keywords (urlId, keyword, traffic) VALUES (?,?,?)"),
                                     {r.site, QString::fromUtf8(r.keyword), r.traffic}));
        ids << db()->LastRowID();
    }
    db()->CommitDB();
    auto texts = [this] {
        QStringList out;
        for (int row = 0; row < keywords.ListCount(); ++row) {
            out << keywords.Cell(row, 0) + QLatin1Char('=') + keywords.Cell(row, 1);
        }
        return out;
    };
    // A leftover row that the refill must clear; it would show up as "stale=1" in the texts below.
    keywords.AddKeywordRow(QStringLiteral("stale"), 999, QStringLiteral("1"));
    keywords.SetSortedColumn(-1);
    keywords.ListKeywords(1, QString());
    EXPECT_EQ(texts(), (QStringList{"red shoes=12", "Blue 100% wool=0", "o'neil's red=0", "green_hat=7", "=3"}));
    EXPECT_EQ(keywords.GetKeywordID(3), ids[3]);
    // rows[5] is in list row 4 because rows[4] belongs to website 2 and is left out.
    EXPECT_EQ(keywords.GetRowByKeywordByID(ids[5]), 4);

    keywords.SetSortedColumn(0);
    keywords.ListKeywords(1, QString());
    EXPECT_EQ(texts(), (QStringList{"=3", "Blue 100% wool=0", "green_hat=7", "o'neil's red=0", "red shoes=12"}));
    keywords.SetSortedColumn(1);
    keywords.ListKeywords(1, QString());
    // Counts sort as numbers, largest first. Compared as text in that direction, "7" would come
    // ahead of "12".
    EXPECT_EQ(texts().first(), QStringLiteral("red shoes=12"));
    // Two keywords tie at 0, so only the count of the last row is checked, not which of them it
    // is.
    EXPECT_EQ(texts().last().section(QLatin1Char('='), 1), QStringLiteral("0"));

    keywords.SetSortedColumn(-1);
    struct Search {
        const char* text;
        QStringList expected;
    };
    // "%" and "_" are LIKE wildcards and would match nearly everything if not escaped; the quoted
    // OR would list every row if it became part of the statement. "elsewhere" occurs only in a
    // keyword of website 2.
    const Search searches[] = {
        {"RED", {"red shoes=12", "o'neil's red=0"}},
        {"%", {"Blue 100% wool=0"}},
        {"_", {"green_hat=7"}},
        {"'", {"o'neil's red=0"}},
        {"' OR 1=1 --", {}},
        {"elsewhere", {}},
    };
    for (const Search& s : searches) {
        keywords.ListKeywords(1, QString::fromUtf8(s.text));
        EXPECT_EQ(texts(), s.expected) << s.text;
    }
    // A website without keywords, and a query that fails, leave the list empty.
    keywords.ListKeywords(42, QString());
    EXPECT_EQ(keywords.ListCount(), 0);
    // Fills the list again first, so that the failing query below has rows to clear.
    keywords.ListKeywords(1, QString());
    ASSERT_TRUE(db()->SQLExecute(QStringLiteral("ALTER TABLE keywords RENAME TO gone")));
    db()->CommitDB();
    db()->inHibitMsgBox = true;
    keywords.ListKeywords(1, QString());
    EXPECT_EQ(keywords.ListCount(), 0);
}

// The keywords as people read them: capitals and accented letters among their
// letters, whether the website's keywords are listed at once, in turns, or
// one is sorted in; keywords equal but for letter case keep their id order.
TEST_F(SiteListsFixture, KeywordsAreListedInReadingOrder) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The default locale is shared by the whole process, so it is put back even when an ASSERT
    // leaves the test early.
    const auto reset = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    // The literals are split after the escapes because a hex escape takes in every hex digit that
    // follows: the C of "CLAIR" and the e after \x9f would otherwise join it.
    for (const char* keyword : {"zoo tickets",
                                "\xc3\x89"
                                "CLAIR widget",
                                "Stra\xc3\x9f"
                                "e shoes",
                                "apple pie", "STRASSE mugs", "blue widget", "Apple pie"}) {
        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("INSERT INTO keywords (urlId, keyword) VALUES (1,?)"),
                                     {QString::fromUtf8(keyword)}));
    }
    db()->CommitDB();
    // É sorts as an E and ß as ss, so "STRASSE mugs" precedes "Straße shoes" by m before s. "apple
    // pie" was inserted before "Apple pie" and so has the lower id.
    const QStringList ascending = {"apple pie",
                                   "Apple pie",
                                   "blue widget",
                                   QString::fromUtf8("\xc3\x89"
                                                     "CLAIR widget"),
                                   "STRASSE mugs",
                                   QString::fromUtf8("Stra\xc3\x9f"
                                                     "e shoes"),
                                   "zoo tickets"};
    // Not the ascending list reversed: the two apple pies still stand in id order.
    const QStringList descending = {"zoo tickets",
                                    QString::fromUtf8("Stra\xc3\x9f"
                                                      "e shoes"),
                                    "STRASSE mugs",
                                    QString::fromUtf8("\xc3\x89"
                                                      "CLAIR widget"),
                                    "blue widget",
                                    "apple pie",
                                    "Apple pie"};
    auto texts = [this] {
        QStringList out;
        for (int row = 0; row < keywords.ListCount(); ++row) {
            out << keywords.Cell(row, 0);
        }
        return out;
    };
    struct Case {
        const char* name;
        int direction;
        std::function<void()> list;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"at once", ListBox::SortAscending, [&] { keywords.ListKeywords(1, QString()); }, ascending},
        {"at once, descending", ListBox::SortDescending, [&] { keywords.ListKeywords(1, QString()); }, descending},
        {"in turns", ListBox::SortAscending,
         [&] {
             keywords.ListKeywordsInTurns(1, QString());
             // The fill goes on after the call returns, so the texts are complete only once
             // Filling() is false. A failed ASSERT here leaves just the lambda, and the comparison
             // after it still runs.
             ASSERT_TRUE(qvtest::WaitUntil([&] { return !keywords.Filling(); }));
         },
         ascending},
        {"in turns, descending", ListBox::SortDescending,
         [&] {
             keywords.ListKeywordsInTurns(1, QString());
             ASSERT_TRUE(qvtest::WaitUntil([&] { return !keywords.Filling(); }));
         },
         descending},
        {"unsorted, then sorted by the list", ListBox::SortAscending,
         [&] {
             // Overrides the sort column the loop has set, so the rows arrive in id order and
             // Sort() has to order rows already in the list.
             keywords.SetSortedColumn(-1);
             keywords.ListKeywords(1, QString());
             keywords.SetSortedColumn(0);
             keywords.Sort();
         },
         ascending},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the listing, since the fill itself applies the sort column and direction.
        keywords.SetSortedColumn(0);
        keywords.SetColumnSortDirection(0, c.direction);
        c.list();
        EXPECT_EQ(texts(), c.expected);
    }
    // One keyword added and sorted in takes its place among the E's.
    keywords.SetSortedColumn(0);
    keywords.SetColumnSortDirection(0, ListBox::SortAscending);
    keywords.ListKeywords(1, QString());
    const int row = keywords.AddKeywords(QString::fromUtf8("\xc3\xa9"
                                                           "clat"),
                                         1, true);
    // "éclat" follows "ÉCLAIR widget" because i comes before t, so it takes row 4, behind the two
    // apple pies, "blue widget" and "ÉCLAIR widget" in rows 0 to 3.
    EXPECT_EQ(row, 4);
    EXPECT_EQ(keywords.Cell(3, 0), QString::fromUtf8("\xc3\x89"
                                                     "CLAIR widget"));
}

} // namespace
