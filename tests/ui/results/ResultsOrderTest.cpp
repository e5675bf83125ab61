// The results table's rows in the order people read them: capitals and
// accented letters among their letters, whichever column the user clicks, in
// both directions and in the engine groups.

#include "ResultsFixture.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>

namespace {

// The added rows mix capitals, accents and ß with plain letters, so a sort by code points would
// fail here: it puts "Zoo" before "eta" and "É" after "zebra".
class ResultsOrder : public ResultsFixture {
protected:
    void SetUp() override {
        // The default locale is process-wide. It is set before the base fixture starts, so the
        // expected orders do not hang on the machine's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ResultsFixture::SetUp();
        QString sql = QStringLiteral("INSERT INTO searchengines (id,name,url,country) VALUES "
                                     "(904,'\u00c9clair Engine','http://eclair.example/?q=[^0]','fr');"
                                     "INSERT INTO keywords (id,urlId,keyword) VALUES (11,7,'zoo tickets'),"
                                     "(12,7,'\u00c9CLAIR widget'),(13,7,'Stra\u00dfe shoes'),(14,7,'STRASSE mugs'),"
                                     "(15,7,'blue widget'),(16,7,'apple pie');");
        sql += Check(11, 1, 901, 4, "http://www.example.com/zoo", "zebra", "0");
        // The one row of engine 904; without it that engine would have no group to place between
        // Beta and Gamma.
        sql += Check(12, 1, 904, 5, "http://www.example.com/eclair", "\u00e9t\u00e9", "0");
        sql += Check(13, 1, 901, 6, "http://www.example.com/strasse", "Zoo", "0");
        sql += Check(14, 1, 901, 8, "http://www.example.com/STRASSE", "eta", "0");
        sql += Check(15, 1, 901, 9, "http://www.example.com/blue", "\u00c9TAT", "0");
        sql += Check(16, 1, 901, 10, "http://www.example.com/apple", "Apfel", "0");
        qvtest::SqliteQuery(dbFile(), sql);
    }
    void TearDown() override {
        ResultsFixture::TearDown();
        QLocale::setDefault(QLocale::system());
    }

    QStringList Groups() {
        QStringList groups;
        for (int r = 0; r < table->ListCount(); ++r) {
            if (ResultsTable::IsGroupRow(*table, r)) {
                groups << table->Cell(r, 0);
            }
        }
        return groups;
    }

    // A click on the heading's middle, as the user gives it.
    void ClickHeading(int column) {
        // The scroll may stop short of the column, so x is worked out from the position read back.
        table->SetScrollPositionX(table->ColumnLeft(column));
        const int x = table->ColumnLeft(column) + table->WidthActual(column) / 2 - table->ScrollPositionX();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, table->HeaderHeight() / 2));
        // The refill ends after the click returns. A failed wait leaves only this helper, and the
        // calling test goes on.
        ASSERT_TRUE(qvtest::WaitUntil([this] { return !pane->Filling(); }));
    }
};

} // namespace

TEST_F(ResultsOrder, RowsComeInReadingOrderWhicheverColumnSortsThem) {
    struct Case {
        const char* name;
        std::vector<int> clicks; // headings clicked, in turn, after the first rebuild
        QStringList groups;
    };
    // ß sorts as "ss", so the first words of "STRASSE mugs" and "Straße shoes" tie and "mugs"
    // before "shoes" decides.
    const QStringList byKeyword = {"apple pie", "blue widget",  "\u00c9CLAIR widget", "o'b%ar",     "o'bxar", "ob-bar",
                                   "red shoes", "STRASSE mugs", "Stra\u00dfe shoes",  "zoo tickets"};
    QStringList backwards = byKeyword;
    std::reverse(backwards.begin(), backwards.end());
    // Letters decide before accents and case: "eta", "ÉTAT", "été" compare as eta, etat, ete.
    const std::vector<Case> cases = {
        {"grouped by engine", {}, {"Alpha Engine", "Beta API", "\u00c9clair Engine", "Gamma API"}},
        {"by keyword", {4}, byKeyword},
        {"by keyword, backwards", {4, 4}, backwards},
        {"by title",
         {5},
         {"-2 days", "@sum", "Apfel", "eta", "\u00c9TAT", "\u00e9t\u00e9", "Plain", "Red Shoes",
          "Red, \"quoted\"\ttabbed", "zebra", "Zoo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the engine groups. Otherwise "backwards" would begin already
        // sorted by keyword, and its two clicks would not end in the reversed order.
        table->SetSortedColumn(-1);
        ShowResults();
        for (int column : c.clicks) {
            ClickHeading(column);
        }
        // Only the order of the group rows is compared, not the order of results inside a group.
        EXPECT_EQ(Groups(), c.groups);
    }
}
