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
    pane->ShowResults();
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
    pane->ShowResults();
    table->SetListIndex(1);
    const QImage selected = table->RenderViewport();
    const int y = table->HeaderHeight() + 20 + 10;
    const int left = table->ColumnLeft(2), right = left + table->WidthActual(2);
    EXPECT_EQ(CountColour(selected, y, left, right, ResultsPainting::kPillGreen), 0);
    EXPECT_GT(CountColour(selected, y, left, right, 0xFFFFFF), 8);

    site = 8;
    date.clear();
    pane->ShowResults();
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
    pane->ShowResults();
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
