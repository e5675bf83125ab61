// Rows that can be told apart and columns that stay readable: the engine tags
// and addresses the table paints, however narrow the user makes the first
// column, and the heading's two areas under real mouse drags: a drag on a
// column's boundary resizes it and never sorts, a click elsewhere sorts.

#include "ResultsFixture.h"

#include "PaintedTexts.h"

#include <QTest>
#include <algorithm>

namespace {

class ResultsHeading : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        QString sql = QStringLiteral("INSERT INTO searchengines (id,name,url,country) VALUES "
                                     "(905,'Fake Engine 01','http://one.example/?q=[^0]','uk'),"
                                     "(906,'Fake Engine 02','http://two.example/?q=[^0]','uk');"
                                     "INSERT INTO keywords (id,urlId,keyword) VALUES (21,7,'fake keyword');");
        sql += Check(21, 1, 905, 2, "http://www.example.com/fake-engine-one-page", "One", "0");
        sql += Check(21, 1, 906, 5, "http://www.example.com/fake-engine-two-page", "Two", "0");
        qvtest::SqliteQuery(dbFile(), sql);
    }

    QWidget* View() const { return table->viewport(); }
    int HeadingY() const { return table->HeaderHeight() / 2; }
    // The x of the right boundary of the column in the viewport.
    int Boundary(int column) const {
        return table->ColumnLeft(column) + table->WidthActual(column) - table->ScrollPositionX();
    }

    // The texts painted in the row's first cell, left to right.
    QStringList FirstCellTexts(int row) {
        const int top = table->HeaderHeight() + (row - table->ScrollPosition()) * table->RowHeight();
        qvtest::PaintedTexts painted;
        {
            Graphics g(&painted, View()->width(), View()->height());
            table->PaintContent(g, View()->rect());
        }
        painted.lines.removeIf([&](const qvtest::PaintedTexts::Line& t) { return t.baseline.x() >= Boundary(0); });
        return painted.Between(top, top + table->RowHeight() - 1);
    }

    // The rows as "group" or "cell 0", for an order that must not change.
    QStringList Order() {
        QStringList rows;
        for (int r = 0; r < table->ListCount(); ++r) {
            rows << table->Cell(r, 0);
        }
        return rows;
    }

    // Regrouped by keyword: the two engines' rows share the keyword's group
    // and each names its engine; "fake keyword" is the first group.
    void ShowByKeyword() {
        table->SetSortedColumn(4);
        table->SetColumnSortDirection(4, ListBox::SortAscending);
        ShowResults();
        ASSERT_TRUE(ResultsTable::IsGroupRow(*table, 0));
        ASSERT_EQ(table->Cell(0, 0), QStringLiteral("fake keyword"));
        ASSERT_EQ(ResultsTable::EngineOfRow(*table, 1), QStringLiteral("Fake Engine 01"));
        ASSERT_EQ(ResultsTable::EngineOfRow(*table, 2), QStringLiteral("Fake Engine 02"));
    }
};

} // namespace

// However wide the first column is made, the two rows' painted tags differ and
// each is its engine's whole name or the part that differs; the address keeps
// a readable start beside it.
TEST_F(ResultsHeading, RowsOfTwoEnginesShowTagsThatTellThemApart) {
    ShowByKeyword();
    // The tags at a width of the first column, its address kept readable.
    auto tagsAt = [&](int width) {
        table->SetWidthActual(0, width);
        QStringList tags;
        for (int row : {1, 2}) {
            const QStringList texts = FirstCellTexts(row);
            EXPECT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
            if (texts.size() != 2) {
                return tags;
            }
            tags << texts[0];
            // The address is cut, if at all, after a readable start.
            QString address = texts[1];
            if (address.endsWith(QChar(0x2026))) {
                address.chop(1);
            }
            EXPECT_TRUE(table->Cell(row, 0).startsWith(address)) << texts[1].toStdString();
            EXPECT_GE(address.size(), QStringLiteral("http://www.ex").size()) << texts[1].toStdString();
        }
        return tags;
    };
    struct Case {
        const char* name;
        int width; // asked of the first column
        QStringList tags;
    };
    const std::vector<Case> cases = {
        {"wide: the whole names", 420, {"Fake Engine 01", "Fake Engine 02"}},
        {"as narrow as it goes: the parts that differ", 30, {"\u202601", "\u202602"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tagsAt(c.width), c.tags);
    }
    // Every width between (as columns sharing their room give it): the whole
    // names or the parts, never an address cut before its readable start.
    const QStringList whole = cases[0].tags, parts = cases[1].tags;
    for (int width = table->ColumnMinWidthActual(0); width <= 420; ++width) {
        SCOPED_TRACE(width);
        const QStringList tags = tagsAt(width);
        EXPECT_TRUE(tags == whole || tags == parts) << tags.join(QLatin1Char('|')).toStdString();
    }
}

// Real drags and clicks on the heading: a boundary drag resizes (never below
// the column's readable minimum) and leaves the order alone; only a click on a
// heading, away from its boundaries, sorts.
TEST_F(ResultsHeading, ADragOnABoundaryResizesAndOnlyAClickSorts) {
    ShowByKeyword();
    table->SetSortedColumn(-1);
    ShowResults();
    const int minimum = table->ColumnMinWidthActual(0);
    ASSERT_GT(minimum, 100) << "the first column keeps room for a tag and an address";
    struct Case {
        const char* name;
        std::function<int()> pressX;
        std::vector<int> moves; // relative to the press
        int sorted;             // the sorted column after it (-1 none)
        std::function<void(int before, int after)> width;
    };
    const std::vector<Case> cases = {
        {"a boundary dragged inward",
         [&] { return Boundary(0); },
         {-20, -60},
         -1,
         [&](int before, int after) { EXPECT_EQ(after, std::max(minimum, before - 60)); }},
        {"a boundary dragged past the readable minimum",
         [&] { return Boundary(0); },
         {-40, -400},
         -1,
         [&](int, int after) { EXPECT_EQ(after, minimum); }},
        {"a boundary dragged outward",
         [&] { return Boundary(0); },
         {15, 30},
         -1,
         [&](int before, int after) { EXPECT_EQ(after, before + 30); }},
        {"a boundary pressed and released",
         [&] { return Boundary(1); },
         {},
         -1,
         [&](int before, int after) { EXPECT_EQ(after, before); }},
        {"a drag from a heading's middle",
         [&] { return table->ColumnLeft(1) + table->WidthActual(1) / 2 - table->ScrollPositionX(); },
         {20, 60},
         -1,
         [&](int before, int after) { EXPECT_EQ(after, before); }},
        {"a click on a heading's middle",
         [&] { return table->ColumnLeft(1) + table->WidthActual(1) / 2 - table->ScrollPositionX(); },
         {},
         1,
         [&](int before, int after) { EXPECT_EQ(after, before); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->SetSortedColumn(-1);
        table->SetWidthActual(0, 260);
        ShowResults();
        const QStringList order = Order();
        const int before = table->WidthActual(0);
        const int x = c.pressX();
        QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(x, HeadingY()));
        int last = x;
        for (int move : c.moves) {
            last = x + move;
            QTest::mouseMove(View(), QPoint(last, HeadingY()));
        }
        QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(last, HeadingY()));
        ASSERT_TRUE(qvtest::WaitUntil([this] { return !pane->Filling(); }));
        EXPECT_EQ(table->SortedColumn(), c.sorted);
        c.width(before, table->WidthActual(0));
        if (c.sorted < 0) {
            EXPECT_EQ(Order(), order) << "the rows moved";
        }
    }
}
