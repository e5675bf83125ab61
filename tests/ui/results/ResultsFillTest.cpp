// A large check is read without freezing the window: the rebuild returns at
// once, the rows come in while the event loop runs, a new rebuild replaces a
// fill under way, exports wait for the last row, and a selection of any size
// reaches every row. The texts are read by check id as they are shown.

#include "ResultsFixture.h"

#include <QTimer>

namespace {

constexpr int kManyKeywords = 300000;

// Rows of the sqlite3 tool's answer, "|"-separated.
QStringList CliRows(const QString& file, const QString& sql) {
    return qvtest::SqliteQuery(file, sql).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class ResultsFillTest : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        // 300,000 more keywords of the website, each ranked on one of the
        // three engines in the newest check, one other result beside it.
        qvtest::SqliteQuery(
            dbFile(),
            QStringLiteral(
                "BEGIN;"
                "WITH RECURSIVE k(i) AS (SELECT 1000 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
                "INSERT INTO keywords (id,urlId,keyword) SELECT i,7,'keyword number '||i FROM k;"
                "INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,dateChecked) "
                "SELECT id, f, 7, 901+id%3, 1+(id*7)%90+f, 'Title '||id||' '||f, 'http://r'||f||'.example/'||id, '%2' "
                "FROM keywords, (SELECT 0 AS f UNION ALL SELECT 1) WHERE id>=1000;"
                "COMMIT;")
                .arg(1000 + kManyKeywords - 1)
                .arg(QString::fromLatin1(kNewest)));
        for (qint64 id = 1000; id < 1000 + kManyKeywords; ++id) {
            many << id;
        }
    }

    // Runs the event loop until the pane has every row; answers how often a
    // 1 ms timer fired meanwhile.
    int WaitFilled() {
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &tick, [&ticks] { ++ticks; });
        tick.start(1);
        EXPECT_TRUE(qvtest::WaitUntil([this] { return !pane->Filling(); }, 120000));
        return ticks;
    }

    QList<qint64> many;
};

TEST_F(ResultsFillTest, ALargeCheckFillsWhileTheWindowRuns) {
    Press("Search");
    const QString all =
        QStringLiteral("SELECT name,foundurl,rank,keyword,title,found FROM checks JOIN searchengines ON "
                       "checks.seId=searchengines.id "
                       "JOIN keywords ON checks.keywordId=keywords.id WHERE checks.urlId=7 AND dateChecked='%1' "
                       "ORDER BY name ASC,keywordid")
            .arg(QString::fromLatin1(kNewest));
    const QStringList expected = CliRows(dbFile(), all);
    ASSERT_EQ(expected.size(), 2 * kManyKeywords + 6);

    pane->ShowResults();
    ASSERT_TRUE(pane->Filling());
    EXPECT_FALSE(pane->CanExport());
    // A new rebuild while the rows come in (a heading click, the view) takes
    // the place of the one under way.
    qvtest::WaitUntil([this] { return table->ListCount() > 0; });
    pane->ShowResults();
    EXPECT_GT(WaitFilled(), 5);
    EXPECT_TRUE(pane->CanExport());

    // Three engines: a group row each, then every record in the query's order.
    ASSERT_EQ(table->ListCount(), expected.size() + 3);
    int group = 0;
    for (int r = 0, e = 0; r < table->ListCount(); ++r) {
        if (ResultsTable::IsGroupRow(*table, r)) {
            ++group;
            continue;
        }
        // The texts of a sample of rows, read by their ids a page at a time.
        if (r % 4999 == 1 || r == table->ListCount() - 1) {
            const QStringList cli = expected[e].split(QLatin1Char('|'));
            EXPECT_EQ(table->Cell(r, 0), cli[1]) << r;
            EXPECT_EQ(table->Cell(r, 1), cli[2]) << r;
            EXPECT_EQ(table->Cell(r, 4), cli[3]) << r;
            EXPECT_EQ(table->Cell(r, 5), cli[4]) << r;
            EXPECT_EQ(table->CellTag(r, 0).toString() == QLatin1String("<b>"), cli[5] == QLatin1String("1")) << r;
            EXPECT_EQ(table->CellAlignmentOffset(r, 0), 20);
        }
        ++e;
    }
    EXPECT_EQ(group, 3);
    EXPECT_EQ(table->Cell(0, 0), QStringLiteral("Alpha Engine"));

    // Destroyed while it fills: the thread ends with the pane.
    pane->ShowResults();
    ASSERT_TRUE(pane->Filling());
    delete window;
    window = nullptr;
    qvtest::WaitUntil([] { return false; }, 100);
}

TEST_F(ResultsFillTest, EveryRowComesHoweverLittleOfTheFirstScreenWasRead) {
    // A busy machine can hold the main thread up until the first screen's
    // time is gone, before it took a row or with rows still waiting; the
    // reader then calls no more, and the rest must come all the same.
    Press("Search");
    const qsizetype expected = 2 * qsizetype(kManyKeywords) + 6 + 3; // records and three group rows
    for (const int budget : {0, 1, ResultsPane::kFirstScreenMs}) {
        SCOPED_TRACE(budget);
        pane->SetFirstScreenMs(budget);
        pane->ShowResults();
        ASSERT_TRUE(qvtest::WaitUntil([this] { return !pane->Filling(); })) << table->ListCount();
        EXPECT_EQ(table->ListCount(), expected);
    }
}

// However long the first screen may take, the rebuild returns once the
// table holds a screenful (the window paints it before more rows come), and
// the rest follows in slices.
TEST_F(ResultsFillTest, TheRebuildReturnsOnceAScreenfulIsIn) {
    Press("Search");
    pane->SetFirstScreenMs(qvtest::kHangMs);
    pane->ShowResults();
    EXPECT_TRUE(pane->Filling()) << "the rebuild read every row before it returned";
    EXPECT_GT(table->ListCount(), table->VisibleRowCount());
    EXPECT_LT(table->ListCount(), 2 * kManyKeywords);
    ASSERT_TRUE(qvtest::WaitUntil([this] { return !pane->Filling(); })) << table->ListCount();
    EXPECT_EQ(table->ListCount(), 2 * qsizetype(kManyKeywords) + 6 + 3);
}

TEST_F(ResultsFillTest, EverySelectedKeywordOfAHugeSelectionIsShown) {
    struct Case {
        const char* name;
        QList<qint64> ids;
        qsizetype rows;
    };
    const Case cases[] = {
        {"Select All", many, kManyKeywords},
        {"all but one", many.mid(1), kManyKeywords - 1},
        {"one keyword clicked", {many[4321]}, 1},
        {"a few", many.mid(100, RankDB::kFewKeywords), RankDB::kFewKeywords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keywords = c.ids;
        pane->ShowResults();
        WaitFilled();
        qsizetype records = 0;
        QStringList engines;
        for (int r = 0; r < table->ListCount(); ++r) {
            if (ResultsTable::IsGroupRow(*table, r)) {
                engines << table->Cell(r, 0);
            } else {
                ++records;
            }
        }
        EXPECT_EQ(records, c.rows);
        EXPECT_EQ(engines.size(), std::min<qsizetype>(3, c.rows));
        EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    }
    keywords = {many[4321]};
    pane->ShowResults();
    EXPECT_FALSE(pane->Filling()); // a click is read whole at once
    ASSERT_EQ(table->ListCount(), 2);
    EXPECT_EQ(table->Cell(1, 4), QStringLiteral("keyword number %1").arg(many[4321]));
}

// Leaving a view whose rows are being sorted never waits for its reader: with
// the reader held inside its statement, the click on Ranking returns, the
// window answers and shows the ranking, all before the reader moves again.
TEST_F(ResultsFillTest, LeavingASortUnderWayNeverWaitsForItsReader) {
    Press("Search");
    readerHold->Arm();
    ASSERT_TRUE(pane->SortColumn(0)); // Found URL: the whole check is sorted before its first row
    ASSERT_TRUE(readerHold->WaitHeld());
    ASSERT_TRUE(pane->Filling());
    EXPECT_EQ(PaintedRow(0), QStringList{QStringLiteral("Sorting…")});

    Press("Ranking");
    QTimer::singleShot(0, table, [this] { readerHold->Note(QStringLiteral("the window answered")); });
    pane->ShowResults();
    readerHold->Note(QStringLiteral("Ranking started"));
    ASSERT_TRUE(qvtest::WaitUntil([this] { return !pane->Filling(); }));
    // The website's own rows, still by Found URL: a group row for each address.
    const QString own =
        QStringLiteral("FROM checks WHERE urlId=7 AND found=1 AND dateChecked='%1'").arg(QString::fromLatin1(kNewest));
    const QStringList counts =
        qvtest::SqliteQuery(dbFile(), QStringLiteral("SELECT count(*), count(DISTINCT foundurl) ") + own)
            .split(QLatin1Char('|'));
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(table->ListCount(), counts[0].toInt() + counts[1].toInt());
    ASSERT_TRUE(ResultsTable::IsGroupRow(*table, 0));
    EXPECT_EQ(PaintedRow(0).value(0), table->Cell(0, 0));
    EXPECT_TRUE(table->Cell(0, 0).startsWith(QLatin1String("http://r1.example/"))) << table->Cell(0, 0).toStdString();
    readerHold->Note(QStringLiteral("Ranking shown"));

    readerHold->Release();
    EXPECT_EQ(readerHold->Events().join(QStringLiteral(", ")).toStdString(),
              "reader held, Ranking started, the window answered, Ranking shown, reader released");
}

// While a sorted column's rows are sorted the table says so, not that there
// are none; an unsorted reading that has found no row yet says nothing; once
// the reading ends the rows show, or "No Rank Data Found" when there are none.
TEST_F(ResultsFillTest, WhatTheTableSaysWhileItsRowsAreRead) {
    Press("Search");
    // More keywords than a few, none of them in the check.
    QList<qint64> absent;
    for (qint64 id = 5000000; id < 5000000 + RankDB::kFewKeywords + 1; ++id) {
        absent << id;
    }
    const QString first =
        qvtest::SqliteQuery(dbFile(), QStringLiteral("SELECT min(foundurl) FROM checks WHERE urlId=7 AND "
                                                     "dateChecked='%1'")
                                          .arg(QString::fromLatin1(kNewest)));
    ASSERT_EQ(first, QStringLiteral("http://other.example/"));
    struct Case {
        const char* name;
        bool sorted;
        QList<qint64> keywords;
        QStringList whileRead;
        QString after;
    };
    const Case cases[] = {
        {"a sort of the whole check", true, {}, {QStringLiteral("Sorting…")}, first},
        {"a sort that keeps no row", true, absent, {QStringLiteral("Sorting…")}, QStringLiteral("No Rank Data Found")},
        {"a reading that keeps no row", false, absent, {}, QStringLiteral("No Rank Data Found")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keywords = c.keywords;
        table->SetSortedColumn(c.sorted ? 0 : -1);
        table->SetColumnSortDirection(0, ListBox::SortAscending);
        readerHold->Arm();
        pane->ShowResults();
        ASSERT_TRUE(readerHold->WaitHeld());
        EXPECT_EQ(table->ListCount(), 0);
        EXPECT_EQ(PaintedRow(0), c.whileRead);
        readerHold->Release();
        ASSERT_TRUE(qvtest::WaitUntil([this] { return !pane->Filling(); }));
        EXPECT_EQ(PaintedRow(0).value(0), c.after);
    }
}
