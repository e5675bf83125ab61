// How the main window's lists look at the sizes users give it, 1280x800 and
// a maximised 1920x1200: a website's keyword count never covers its name.
// Read from what the list paints, through a recording of its paint.

#include "MainFixture.h"
#include "PaintedTexts.h"

#include "prefs/DefaultFilters.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/lists/cLSTWebSites.h"

namespace {

// The first test runs at both sizes. The second builds its own lists of sizes per case, and its
// first case adds a narrow window to these two.
const QList<QSize> kSizes = {QSize(1280, 800), QSize(1920, 1200)};

// What the list paints in its viewport now, in viewport coordinates.
qvtest::PaintedTexts PaintedIn(ListBox* list) {
    // The recording stands in for the screen: g draws into it over the whole viewport, so a text
    // that the list paints nowhere is simply absent from the lines. Flush comes before the return
    // because g is destroyed only after the return value has been set up, which may be too late
    // for anything it still holds.
    qvtest::PaintedTexts texts;
    const QSize size = list->viewport()->size();
    Graphics g(&texts, size.width(), size.height());
    list->PaintContent(g, QRect(QPoint(0, 0), size));
    g.Flush();
    return texts;
}

// U+2026 is the single ellipsis character. Only a cut at the end of a text is noticed, and an
// empty text counts as whole.
bool Elided(const QString& text) {
    return text.endsWith(QChar(0x2026));
}

} // namespace

// The site gets an address too long for its column and a six-digit count, so the two compete for
// the same cell. The test then compares the right edge of the painted name with the left edge of
// the count's button.
TEST_F(MainFixture, AKeywordCountNeverCoversTheWebsitesName) {
    Seed();
    const qint64 client = db()->AddURL(QStringLiteral("http://www.a-rather-long-name-for-a-client-website.example"));
    // One statement makes all the keywords: n starts at 1 and grows while i < 100000, so 99999
    // still yields 100000 and 100000 yields nothing more. The only bound value is the website's
    // id.
    ASSERT_TRUE(db()->SQLExecute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                       "INSERT INTO keywords (urlId,keyword) SELECT ?, 'keyword ' || i FROM n"),
        {client}));
    db()->CommitDB();
    WNDMain* w = Open();
    cLSTWebSites* sites = w->LSTWebSites;
    // row stays -1 when the site is not listed, and the assertion after the loop stops the test
    // before that could be used as a row number.
    int row = -1;
    for (int r = 0; r < sites->ListCount(); ++r) {
        row = sites->GetIDForRow(r) == client ? r : row;
    }
    ASSERT_GE(row, 0);
    // Large websites are counted after the first frame.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return sites->getButtonCaptionForRow(row) == QLatin1String("100000"); }));
    for (const QSize& size : kSizes) {
        w->SetSize(size.width(), size.height());
        qvtest::Pump(5);
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        // The one slot expected is the count's button. Its left is measured from the cell's own
        // left edge, which is why cell.left() is added to it below.
        const QList<MegaListboxGeometry::ButtonSlot> slots = sites->ButtonSlots(row, sites->WidthActual(0));
        ASSERT_EQ(slots.size(), 1) << at;
        // CellRect answers in the list's coordinates while the recording is in the viewport's, so
        // the viewport's position is taken off. With a viewport at y 20, a cell at y 60 is looked
        // for at y 40.
        const QRect cell = sites->CellRect(row, 0).translated(-sites->viewport()->pos());
        const qvtest::PaintedTexts painted = PaintedIn(sites);
        bool named = false, counted = false;
        for (const qvtest::PaintedTexts::Line& line : painted.lines) {
            // A baseline starts at the text's left edge and runs under its letters, so it can lie
            // right on the cell's border. The point one pixel right and one up is within the
            // letters, which ties the text to its row and leaves out the other rows' texts.
            if (!cell.contains(line.baseline.toPoint() + QPoint(1, -1))) {
                continue;
            }
            if (line.text == QLatin1String("100000")) {
                counted = true;
            } else if (line.text.startsWith(QLatin1String("http://www.a-r"))) {
                // Only the start of the address is compared, because the painted text is expected
                // to end in an ellipsis. That ellipsis is required too: a name that fitted whole
                // would never come near the count and would prove nothing.
                named = true;
                EXPECT_TRUE(Elided(line.text)) << at << ": " << line.text.toStdString();
                // Text boxes have fractional widths, hence the half pixel of tolerance.
                EXPECT_LE(line.box.right(), cell.left() + slots[0].left + 0.5)
                    << at << ": \"" << line.text.toStdString() << "\" runs under the count";
            }
        }
        // Without this, a list that painted neither text would pass, since the checks above run
        // only for lines that were found.
        EXPECT_TRUE(named && counted) << at;
    }
}

// The results table's columns share the window's room: long found URLs and
// keywords are painted whole beside a short title, in the table's own columns
// and in a filter's (keyword first), the headings whole beside the sort
// arrow; the website's own rows, painted bold, are measured bold; the
// columns together keep the table's width.
TEST_F(MainFixture, TheResultsTableSharesItsRoomSoNoTextIsCut) {
    struct Row {
        QString keyword;
        QString url;
        QString title;
        bool own; // the website's own row, painted bold
    };
    // Each case brings its own sizes because its texts need a certain width to be shown whole;
    // only at the narrow size may they be cut.
    struct Case {
        const char* name;
        QList<Row> rows;
        QList<QSize> sizes;
    };
    // The default window: too narrow for the long texts, never for a heading.
    const QSize narrow(892, 500);
    const QString acme = QStringLiteral("http://www.acme-widgets.example/blue-widgets");
    const Case cases[] = {
        {"own rows of a short address",
         {{QStringLiteral("blue widgets"), acme, QStringLiteral("Widgets"), true},
          {QStringLiteral("blue widgets for offices"), acme, QStringLiteral("Widgets"), true}},
         kSizes + QList<QSize>{narrow}},
        {"a short title beside a competitor's long address",
         {{QStringLiteral("industrial stainless steel"),
           QStringLiteral("http://www.some-very-long-competitor-domain-name.example/"), QStringLiteral("Home"), false},
          {QStringLiteral("industrial stainless steel"), QStringLiteral("http://www.alpha.test/pipes"),
           QStringLiteral("Home"), true}},
         {QSize(1280, 800), QSize(1440, 900), narrow}},
        {"a bold own row of a long address",
         {{QStringLiteral("green widget supplies for workshops"), QStringLiteral("http://www.other.example/"),
           QStringLiteral("Home"), false},
          {QStringLiteral("green widget supplies for workshops"),
           QStringLiteral("http://www.green-widget-supply.example/catalogue/green-widgets.html"),
           QStringLiteral("Home"), true}},
         {QSize(1438, 900)}},
    };
    Seed();
    DefaultFilters::CreateDefaultFilters();
    // The window is opened once, in the first case, after that case's rows are stored. Later cases
    // reuse it, so they also test a table that has already been sized for other texts.
    WNDMain* w = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("DELETE FROM checks")));
        // Ranks restart at 1 in each case, so the rows also pass the filter chosen below, which
        // wants a rank under 5.
        int position = 1;
        QHash<QString, qint64> ids;
        for (const Row& row : c.rows) {
            // Rows may share a keyword, as both do in the second case; it is stored once and its
            // id is used for each of them.
            if (!ids.contains(row.keyword)) {
                ids.insert(row.keyword, db()->AddKeywordForURL(row.keyword, alpha));
            }
            const qint64 id = ids.value(row.keyword);
            ASSERT_TRUE(db()->SQLExecute(
                QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,foundurl,title,dateChecked) "
                               "VALUES(?,?,?,?,?,?,?,'2012-01-02 03:04:05')"),
                {alpha, id, FirstEngine(), row.own ? 1 : 0, position++, row.url, row.title}));
        }
        if (!w) {
            w = OpenOnAllResults();
        } else {
            // The previous case ended on a filter, so row 0 of the menu is chosen to bring the
            // table's own columns back. SetListIndex is followed by the handler for a user's
            // choice, as in the filter view below.
            db()->CommitDB();
            w->popFilters->SetListIndex(0);
            w->popFilters_UserChange();
        }
        MegaListbox* table = w->LSTResults;
        struct View {
            const char* name;
            int filter; // the filters menu's row, -1 for the table's own columns
            QString first;
        };
        // The order matters: the first view chooses nothing and relies on the table showing its
        // own columns already.
        const View views[] = {{"the table's own columns", -1, QStringLiteral("Found URL")},
                              {"a filter's columns", 1, QStringLiteral("Keyword")}};
        for (const View& view : views) {
            SCOPED_TRACE(view.name);
            if (view.filter >= 0) {
                w->popFilters->SetListIndex(view.filter); // "My Top Ranking Keywords": rank < 5
                w->popFilters_UserChange();
            }
            const auto shows = [&](const QString& text) {
                for (int r = 0; r < table->ListCount(); ++r) {
                    for (int col = 0; col < table->ColumnCount(); ++col) {
                        if (table->Cell(r, col) == text) {
                            return true;
                        }
                    }
                }
                return false;
            };
            // The first heading tells the two views apart, and the first and last keywords tell
            // this case's rows from the last one's. Waiting for all three keeps the measurements
            // off a table that is still changing.
            ASSERT_TRUE(qvtest::WaitUntil([&] {
                return table->Heading(0) == view.first && shows(c.rows.first().keyword) && shows(c.rows.last().keyword);
            }));
            // The Rank column is looked up by its heading because the two views order their
            // columns differently.
            int rank = -1;
            for (int col = 0; col < table->ColumnCount(); ++col) {
                rank = table->Heading(col) == QLatin1String("Rank") ? col : rank;
            }
            ASSERT_GE(rank, 0);
            // Sorting by Rank puts the arrow into that heading, so the heading has to fit beside
            // it.
            table->SetSortedColumn(rank);
            table->SetColumnSortDirection(rank, ListBox::SortAscending);
            for (const QSize& size : c.sizes) {
                w->SetSize(size.width(), size.height());
                qvtest::Pump(5);
                const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
                const qvtest::PaintedTexts painted = PaintedIn(table);
                const int right = table->viewport()->width();
                QStringList texts;
                for (const qvtest::PaintedTexts::Line& line : painted.lines) {
                    // Past the right edge, a text is cut as surely as by an ellipsis.
                    if (line.box.right() <= right + 0.5) {
                        // Only texts that end within the viewport are collected, and they are
                        // later compared in full, so a text that is cut or runs off the edge
                        // counts as missing.
                        texts << line.text;
                    }
                    EXPECT_TRUE(size == narrow || !Elided(line.text))
                        << at << ": \"" << line.text.toStdString() << "\" is cut";
                }
                for (int col = 0; col < table->ColumnCount(); ++col) {
                    EXPECT_TRUE(table->Heading(col).isEmpty() || texts.contains(table->Heading(col)))
                        << at << ": the heading " << table->Heading(col).toStdString()
                        << " is not whole in view: " << texts.join(QLatin1Char('|')).toStdString();
                }
                // In the narrow window only the headings must be whole; the row texts and the sum
                // of the widths are not checked there.
                if (size == narrow) {
                    continue;
                }
                for (const Row& row : c.rows) {
                    EXPECT_TRUE(texts.contains(row.keyword)) << at << ": " << row.keyword.toStdString();
                    EXPECT_TRUE(texts.contains(row.url)) << at << ": " << texts.join(QLatin1Char('|')).toStdString();
                }
                // Room may move between columns but not appear or vanish: if one column gives up
                // 100 pixels, the others together must gain exactly 100.
                int shared = 0, given = 0;
                for (int col = 0; col < table->ColumnCount(); ++col) {
                    shared += table->WidthActual(col);
                    given += table->WidthGiven(col);
                }
                EXPECT_EQ(shared, given) << at;
            }
        }
    }
}
