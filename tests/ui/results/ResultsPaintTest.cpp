// The results table's look, probed pixel by pixel on the rendered list.

#include "ResultsFixture.h"

#include "ui/results/ResultsPainting.h"

#include <QImage>

namespace {
int CountColour(const QImage& image, int y, int left, int right, QRgb colour) {
    int n = 0;
    for (int x = std::max(0, left); x < std::min(image.width(), right); ++x) {
        n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return n;
}
} // namespace

TEST_F(ResultsFixture, PillsBandsAndLinesHaveTheirColours) {
    ShowResults();
    const QImage image = table->RenderViewport();
    const int top = table->HeaderHeight();
    auto middle = [&](int row) { return top + row * 20 + 10; };
    auto columnSpan = [&](int column) {
        const int left = table->ColumnLeft(column);
        return std::pair{left, left + table->WidthActual(column)};
    };
    struct Probe {
        const char* what;
        int row;
        int column;
        QRgb colour;
        bool present;
    };
    // Rows: 0 Alpha group, 1 change 12, 2 Beta group, 3 change -4, 4 Gamma group, 5 change 0, 6 no change, 7 change 1.
    const Probe probes[] = {
        {"a gain is green", 1, 2, ResultsPainting::kPillGreen, true},
        {"a gain is not red", 1, 2, ResultsPainting::kPillRed, false},
        {"a loss is red", 3, 2, ResultsPainting::kPillRed, true},
        {"no change is grey", 5, 2, ResultsPainting::kPillGrey, true},
        {"no change is not green", 5, 2, ResultsPainting::kPillGreen, false},
        {"an empty change has no pill", 6, 2, ResultsPainting::kPillGrey, false},
        {"a rank is a grey pill", 1, 1, ResultsPainting::kPillGrey, true},
        {"a group row is a band", 0, 3, ResultsPainting::kGroupBand, true},
        {"a result row has its background", 1, 5, ResultsPainting::kRowBackground, true},
        {"a group row shows no pill", 0, 2, ResultsPainting::kPillGrey, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        const auto [left, right] = columnSpan(p.column);
        const int n = CountColour(image, middle(p.row), left, right, p.colour);
        if (p.present) {
            EXPECT_GT(n, 8);
        } else {
            EXPECT_EQ(n, 0);
        }
    }
    // The group colour runs down the left edge of result rows, and each
    // column ends in a line.
    EXPECT_EQ(image.pixel(10, middle(1)) & 0xFFFFFF, ResultsPainting::kGroupBand);
    EXPECT_EQ(image.pixel(table->WidthActual(0) - 1, middle(1)) & 0xFFFFFF, ResultsPainting::kColumnLine);
    // Rows below the last have the row background.
    EXPECT_EQ(image.pixel(100, middle(12)) & 0xFFFFFF, ResultsPainting::kRowBackground);
}

TEST_F(ResultsFixture, ASelectedRowHasWhitePillsAndAnEmptyTableSaysSo) {
    ShowResults();
    table->SetListIndex(1);
    const QImage selected = table->RenderViewport();
    const int y = table->HeaderHeight() + 20 + 10;
    const int left = table->ColumnLeft(2), right = left + table->WidthActual(2);
    EXPECT_EQ(CountColour(selected, y, left, right, ResultsPainting::kPillGreen), 0);
    EXPECT_GT(CountColour(selected, y, left, right, 0xFFFFFF), 8);

    site = 8;
    date.clear();
    ShowResults();
    const QImage empty = table->RenderViewport();
    const int top = table->HeaderHeight();
    int black = 0;
    for (int x = 0; x < 200; ++x) {
        for (int yy = top; yy < top + 20; ++yy) {
            black += (empty.pixel(x, yy) & 0xFFFFFF) == 0;
        }
    }
    EXPECT_GT(black, 20) << "the empty-table message is missing";
    // No column lines without rows; every row is painted in the row background.
    EXPECT_EQ(empty.pixel(table->WidthActual(0) - 1, top + 60) & 0xFFFFFF, ResultsPainting::kRowBackground);
}

// A group's title runs across the row, not cut at the first column's edge,
// and no column line crosses it.
TEST_F(ResultsFixture, AGroupTitleRunsAcrossItsRow) {
    ShowResults();
    // A first column narrower than its title (below the readable minimum the
    // table keeps, set aside here).
    table->SetColumnMinWidthActual(0, 0);
    table->SetColumnWidths(QStringLiteral("30,30,60,60,60,*"));
    const QImage image = table->RenderViewport();
    const int y = table->HeaderHeight() + 10; // row 0, the first group
    const int left = table->ColumnLeft(1);
    const int right = table->ColumnLeft(3);
    EXPECT_GT(CountColour(image, y, left, right, 0x000000) + CountColour(image, y - 2, left, right, 0x000000) +
                  CountColour(image, y + 2, left, right, 0x000000),
              3)
        << "the title stops at the first column";
    EXPECT_NE(image.pixel(table->WidthActual(0) - 1, y - 6) & 0xFFFFFF, ResultsPainting::kColumnLine);
}

// Grouped by another column than the engine, rows of one group come from
// several engines: each result row names its own, read back from the table
// and seen in the first cell's tag; where a group row or a column names the
// engine, no row repeats it.
TEST_F(ResultsFixture, EachRowOfAGroupNamesItsEngineWhereNothingElseDoes) {
    // "# group" rows; result rows as "found URL @ engine" ("@ -" for none).
    auto engines = [&] {
        QStringList rows;
        for (int r = 0; r < table->ListCount(); ++r) {
            if (ResultsTable::IsGroupRow(*table, r)) {
                rows << QStringLiteral("# ") + table->Cell(r, 0);
                EXPECT_EQ(ResultsTable::EngineOfRow(*table, r), QString()) << r;
                continue;
            }
            const QString engine = ResultsTable::EngineOfRow(*table, r);
            rows << table->Cell(r, 0) + QStringLiteral(" @ ") + (engine.isEmpty() ? QStringLiteral("-") : engine);
        }
        return rows;
    };
    // Pixels of the engine tag's colour in the first cell of a row.
    auto tagPixels = [&](int row) {
        const QImage image = table->RenderViewport();
        const int y = table->HeaderHeight() + row * 20 + 10;
        return CountColour(image, y, 0, table->WidthActual(0), ResultsPainting::kEngineTag);
    };
    struct Case {
        const char* name;
        std::function<void()> choose;
        QStringList expected;
        bool anyOrder = false; // rows of one keyword in the every-result view
    };
    auto byKeyword = [&] {
        table->SetSortedColumn(4);
        table->SetColumnSortDirection(4, ListBox::SortAscending);
    };
    const std::vector<Case> cases = {
        {"grouped by engine: the group rows name it",
         [] {},
         {"# Alpha Engine", "http://www.example.com/shoes @ -", "# Beta API", "http://www.example.com/red @ -",
          "# Gamma API", "http://www.example.com/ob @ -", "http://www.example.com/ob-bar @ -",
          "http://www.example.com/obx @ -"}},
        {"regrouped by keyword: two engines share a group",
         byKeyword,
         {"# o'b%ar", "http://www.example.com/ob @ Gamma API", "# o'bxar", "http://www.example.com/obx @ Gamma API",
          "# ob-bar", "http://www.example.com/ob-bar @ Gamma API", "# red shoes",
          "http://www.example.com/shoes @ Alpha Engine", "http://www.example.com/red @ Beta API"}},
        {"every result, by keyword: other sites' rows too",
         [&] {
             byKeyword();
             Press("Search");
             keywords = {1};
         },
         {"# red shoes", "http://other.example/ @ Alpha Engine", "http://www.example.com/red @ Beta API",
          "http://www.example.com/shoes @ Alpha Engine"},
         true},
        {"a filter by keyword whose columns show the engine",
         [&] {
             AddFilter(QStringLiteral("By keyword"), QString(), QStringLiteral("foundurl,name"),
                       QStringLiteral("keyword"));
             filters->SetListIndex(1);
             keywords = {1};
         },
         {"# red shoes", "http://www.example.com/shoes @ -", "http://www.example.com/red @ -"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->SetSortedColumn(-1);
        Press("Ranking");
        keywords.clear();
        filters->SetListIndex(0);
        c.choose();
        ShowResults();
        QStringList shown = engines();
        if (c.anyOrder) {
            shown.sort();
        }
        EXPECT_EQ(shown, c.expected);
        for (int r = 0; r < table->ListCount(); ++r) {
            if (ResultsTable::IsGroupRow(*table, r)) {
                EXPECT_EQ(tagPixels(r), 0) << r;
            } else if (ResultsTable::EngineOfRow(*table, r).isEmpty()) {
                EXPECT_EQ(tagPixels(r), 0) << r;
            } else {
                EXPECT_GT(tagPixels(r), 20) << "row " << r << " shows no engine tag";
            }
        }
    }
    // The column of a filter that shows the engine holds it.
    EXPECT_EQ(table->Cell(1, 1), QStringLiteral("Alpha Engine"));
}
