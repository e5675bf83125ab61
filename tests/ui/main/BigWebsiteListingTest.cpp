// A website of hundreds of thousands of keywords chosen in the main window:
// the keywords list shows every keyword, in reading order (numbers by value,
// texts equal but for case in id order) either way the keyword column is
// sorted, with the ids the file gives them, and a screen reader reads the rows
// painted; the event loop answers throughout (the thread's own unanswered
// time, not the clock), while the keywords are listed and when another website
// takes their place.

#include "MainFixture.h"
#include "widgets/accessibility/Accessibility.h"

#include <QAccessible>
#include <QAccessibleTableInterface>

namespace {

// Keywords "kw <n>" for n of 0..kMany-1, stored in an order unlike reading
// order (id kFirstId+i holds n = i*7919 mod kMany), with n mod 97 visitors,
// then "Tie" and "tie" (5 and 6 visitors).
constexpr int kMany = 400000;
constexpr qint64 kFirstId = 100000;
constexpr qint64 kTieId = 900000;
// The longest the window may leave the event loop unanswered.
constexpr qint64 kHoldBoundMs = 100;

const std::vector<qint64>& IdsByNumber() {
    static const std::vector<qint64> ids = [] {
        std::vector<qint64> v(kMany);
        for (qint64 i = 1; i <= kMany; ++i) {
            v[size_t((i * 7919) % kMany)] = kFirstId + i;
        }
        return v;
    }();
    return ids;
}

class BigWebsiteListing : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        Accessibility::Install();
        Seed();
        ASSERT_TRUE(
            db()->SQLExecute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < ?) "
                                            "INSERT INTO keywords (id, urlId, keyword, traffic) "
                                            "SELECT ?+i, ?, 'kw ' || ((i*7919) % ?), ((i*7919) % ?) % 97 FROM n"),
                             {kMany, kFirstId, gamma, kMany, kMany}));
        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("INSERT INTO keywords (id, urlId, keyword, traffic) VALUES "
                                                    "(?, ?, 'Tie', 5), (?, ?, 'tie', 6)"),
                                     {kTieId, gamma, kTieId + 1, gamma}));
        db()->CommitDB();
        w = Open();
    }

    struct Row {
        QString keyword;
        qint64 id = 0;
        int visitors = 0;
    };
    // The rows expected, in reading order.
    static std::vector<Row> Expected(bool descending) {
        std::vector<Row> rows;
        rows.reserve(kMany + 2);
        for (int n = 0; n < kMany; ++n) {
            rows.push_back({QStringLiteral("kw %1").arg(n), IdsByNumber()[size_t(n)], n % 97});
        }
        const Row ties[] = {{QStringLiteral("Tie"), kTieId, 5}, {QStringLiteral("tie"), kTieId + 1, 6}};
        if (descending) {
            std::reverse(rows.begin(), rows.end());
            rows.insert(rows.begin(), std::begin(ties), std::end(ties));
        } else {
            rows.insert(rows.end(), std::begin(ties), std::end(ties));
        }
        return rows;
    }

    // Each row as expected; the first five that are not are named.
    static void ExpectRows(cLSTKeywords* list, const std::vector<Row>& expected) {
        ASSERT_EQ(list->ListCount(), int(expected.size()));
        int wrong = 0;
        for (int row = 0; row < list->ListCount() && wrong < 5; ++row) {
            const Row& e = expected[size_t(row)];
            if (list->Cell(row, 0) != e.keyword || list->GetKeywordID(row) != e.id ||
                list->Cell(row, 1) != QString::number(e.visitors)) {
                ADD_FAILURE() << "row " << row << ": " << list->Cell(row, 0).toStdString() << " (id "
                              << list->GetKeywordID(row) << ", visitors " << list->Cell(row, 1).toStdString()
                              << "), expected " << e.keyword.toStdString() << " (id " << e.id << ", visitors "
                              << e.visitors << ")";
                ++wrong;
            }
        }
    }

    // What a screen reader reads of a row's keyword.
    static QString ReadCell(ListBox* list, int row) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
        QAccessibleTableInterface* table = reader ? reader->tableInterface() : nullptr;
        if (!table) {
            return QStringLiteral("(no table read)");
        }
        if (table->rowCount() != list->ListCount()) {
            return QStringLiteral("(%1 rows read)").arg(table->rowCount());
        }
        QAccessibleInterface* cell = table->cellAt(row, 0);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)");
    }

    WNDMain* w = nullptr;
};

} // namespace

TEST_F(BigWebsiteListing, EveryKeywordIsListedInReadingOrderWhileTheWindowAnswers) {
    struct Case {
        const char* name;
        int direction;
    };
    const Case cases[] = {
        {"ascending", ListBox::SortAscending},
        {"descending", ListBox::SortDescending},
    };
    cLSTKeywords* list = w->LSTKeyWORDS;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A keyword of a small website selected first: it does not stay selected.
        Select(w, alpha);
        ASSERT_EQ(list->ListCount(), 3);
        list->SetListIndex(1);
        list->SetSortedColumn(0);
        list->SetColumnSortDirection(0, c.direction);

        qvtest::UnansweredGaps gaps;
        Select(w, gamma);
        EXPECT_EQ(list->ListCount(), 0) << "emptied at once";
        EXPECT_TRUE(list->Filling());
        ASSERT_TRUE(qvtest::WaitUntil([list] { return !list->Filling(); }, 120000));
        const qint64 listing = gaps.LongestUntilNow();
        EXPECT_LT(listing, kHoldBoundMs) << "the event loop waited while the keywords were listed";
        EXPECT_GT(gaps.Turns(), 10);

        const std::vector<Row> expected = Expected(c.direction == ListBox::SortDescending);
        ExpectRows(list, expected);
        EXPECT_EQ(list->SelCount(), 0);
        EXPECT_EQ(list->ListIndex(), -1);

        // A row chosen far down is the one selected, and read as painted: its
        // keyword and the visitors' badge.
        for (const int row : {0, kMany / 2, kMany + 1}) {
            list->SetListIndex(row);
            EXPECT_EQ(list->ListIndex(), row);
            EXPECT_EQ(list->SelCount(), 1);
            const Row& e = expected[size_t(row)];
            EXPECT_EQ(ReadCell(list, row), QStringLiteral("%1, %2").arg(e.keyword).arg(e.visitors));
        }

        // Another website takes their place at once.
        qvtest::UnansweredGaps switching;
        Select(w, beta);
        qvtest::Pump(50);
        EXPECT_LT(switching.LongestUntilNow(), kHoldBoundMs) << "the event loop waited while the rows went";
        QStringList small{QStringLiteral("100% cotton"), QStringLiteral("o'brien shoes")};
        if (c.direction == ListBox::SortDescending) {
            std::reverse(small.begin(), small.end());
        }
        EXPECT_EQ(KeywordRows(w), small);
    }
}
