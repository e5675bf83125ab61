// The results table's look, probed pixel by pixel on the rendered list.

#include "ResultsFixture.h"

#include "ui/results/ResultsPainting.h"

#include <QBackingStore>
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
    // Column -1: the whole row, whatever room its columns share.
    auto columnSpan = [&](int column) {
        if (column < 0) {
            return std::pair{0, table->ContentWidth()};
        }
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
        {"a result row has its background", 1, -1, ResultsPainting::kRowBackground, true},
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

// The window's first paint of a rebuild reads no rows: it draws the rows'
// bands without their texts or pills, the rows' records are read in the next
// turn of the event loop, and the window paints again by itself, with the
// rows a synchronous drawing of the table shows, at the scroll position the
// user gave meanwhile; the selection reads its row at once.
TEST_F(ResultsFixture, TheFirstPaintOfARebuildShowsTheRowsOnceTheyAreRead) {
    // 400 more keywords ranked in the newest check: three pages of rows.
    QString more = QStringLiteral("BEGIN;");
    for (int k = 100; k < 500; ++k) {
        more += QStringLiteral("INSERT INTO keywords (id,urlId,keyword) VALUES (%1,7,'keyword %1');").arg(k);
        more += Check(k, 1, 901, 1 + k % 90, QStringLiteral("http://www.example.com/%1").arg(k),
                      QStringLiteral("Title %1").arg(k), k % 2 ? QStringLiteral("5") : QStringLiteral("-5"));
    }
    qvtest::SqliteQuery(dbFile(), more + QStringLiteral("COMMIT;"));
    // What the window's last paint left of the table, from its backing store.
    auto onScreen = [&] {
        QPaintDevice* device = window->backingStore()->paintDevice();
        if (!device || device->devType() != QInternal::Image) {
            ADD_FAILURE() << "the window's backing store is not an image";
            return QImage();
        }
        const QImage& whole = *static_cast<QImage*>(device);
        const QPoint at = table->viewport()->mapTo(window, QPoint(0, 0));
        return whole.copy(QRect(at, table->viewport()->size())).convertToFormat(QImage::Format_RGB32);
    };
    // The paint events that reach the table's viewport, each with what the
    // paint before it left on screen.
    struct Paints : QObject {
        std::function<QImage()> look;
        std::vector<QImage> before;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) {
                before.push_back(look());
            }
            return false;
        }
    } paints;
    paints.look = onScreen;
    table->viewport()->installEventFilter(&paints);
    auto painted = [&] { return table->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    auto drawn = [&] { return table->RenderViewport().convertToFormat(QImage::Format_RGB32); };
    auto pills = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (const QRgb pill : {ResultsPainting::kPillGreen, ResultsPainting::kPillRed}) {
                n += CountColour(image, y, 0, image.width(), pill);
            }
        }
        return n;
    };
    for (const char* view : {"Ranking", "Search"}) {
        SCOPED_TRACE(view);
        Press(view);
        // The window paints the table once the rows are in, as after a click.
        table->setUpdatesEnabled(false);
        pane->ShowResults();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return table->ListCount() > 300; }));
        // Before the window paints the table, the user scrolls.
        table->SetScrollPosition(200);
        const size_t before = paints.before.size();
        table->setUpdatesEnabled(true);
        ASSERT_TRUE(qvtest::WaitUntil([&] { return paints.before.size() > before + 1; }))
            << "the rows were read but the table was not painted again";
        EXPECT_EQ(pills(paints.before[before + 1]), 0) << "the first paint drew rows it had not read";
        ASSERT_TRUE(qvtest::WaitUntil([&] { return !pane->Filling(); }));
        const QImage expected = drawn();
        EXPECT_GT(pills(expected), 0);
        EXPECT_EQ(onScreen(), expected) << "the rows painted after the read are not the table's";
        EXPECT_EQ(painted(), expected);
        EXPECT_EQ(table->ScrollPosition(), 200);
        // Later paints read what they reach at once; a selection reads its row.
        table->SetScrollPosition(0);
        table->SetListIndex(3);
        EXPECT_EQ(painted(), drawn());
        EXPECT_EQ(table->ListIndex(), 3);
    }
    table->viewport()->removeEventFilter(&paints);
}
