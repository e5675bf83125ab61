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

const QList<QSize> kSizes = {QSize(1280, 800), QSize(1920, 1200)};

// What the list paints in its viewport now, in viewport coordinates.
qvtest::PaintedTexts PaintedIn(ListBox* list) {
    qvtest::PaintedTexts texts;
    const QSize size = list->viewport()->size();
    Graphics g(&texts, size.width(), size.height());
    list->PaintContent(g, QRect(QPoint(0, 0), size));
    g.Flush();
    return texts;
}

bool Elided(const QString& text) {
    return text.endsWith(QChar(0x2026));
}

} // namespace

TEST_F(MainFixture, AKeywordCountNeverCoversTheWebsitesName) {
    Seed();
    const qint64 client = db()->AddURL(QStringLiteral("http://www.a-rather-long-name-for-a-client-website.example"));
    ASSERT_TRUE(db()->SQLExecute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                       "INSERT INTO keywords (urlId,keyword) SELECT ?, 'keyword ' || i FROM n"),
        {client}));
    db()->CommitDB();
    WNDMain* w = Open();
    cLSTWebSites* sites = w->LSTWebSites;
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
        const QList<MegaListboxGeometry::ButtonSlot> slots = sites->ButtonSlots(row, sites->WidthActual(0));
        ASSERT_EQ(slots.size(), 1) << at;
        const QRect cell = sites->CellRect(row, 0).translated(-sites->viewport()->pos());
        const qvtest::PaintedTexts painted = PaintedIn(sites);
        bool named = false, counted = false;
        for (const qvtest::PaintedTexts::Line& line : painted.lines) {
            if (!cell.contains(line.baseline.toPoint() + QPoint(1, -1))) {
                continue;
            }
            if (line.text == QLatin1String("100000")) {
                counted = true;
            } else if (line.text.startsWith(QLatin1String("http://www.a-r"))) {
                named = true;
                EXPECT_TRUE(Elided(line.text)) << at << ": " << line.text.toStdString();
                EXPECT_LE(line.box.right(), cell.left() + slots[0].left + 0.5)
                    << at << ": \"" << line.text.toStdString() << "\" runs under the count";
            }
        }
        EXPECT_TRUE(named && counted) << at;
    }
}

// The results table's columns share the window's room: long found URLs and
// keywords are painted whole beside a short title, in the table's own columns
// and in a filter's (keyword first), the Rank heading whole beside its sort
// arrow; the columns together keep the table's width.
TEST_F(MainFixture, TheResultsTableSharesItsRoomSoNoTextIsCut) {
    Seed();
    DefaultFilters::CreateDefaultFilters();
    const QStringList keywords = {QStringLiteral("blue widgets"), QStringLiteral("blue widgets for offices")};
    const QString url = QStringLiteral("http://www.acme-widgets.example/blue-widgets");
    for (const QString& keyword : keywords) {
        const qint64 id = db()->AddKeywordForURL(keyword, alpha);
        ASSERT_TRUE(db()->SQLExecute(
            QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,foundurl,title,dateChecked) "
                           "VALUES(?,?,?,1,3,?,'Widgets','2012-01-02 03:04:05')"),
            {alpha, id, FirstEngine(), url}));
    }
    WNDMain* w = OpenOnAllResults();
    MegaListbox* table = w->LSTResults;
    struct View {
        const char* name;
        int filter; // the filters menu's row, -1 for the table's own columns
        QString first;
    };
    const View views[] = {{"the table's own columns", -1, QStringLiteral("Found URL")},
                          {"a filter's columns", 1, QStringLiteral("Keyword")}};
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        if (view.filter >= 0) {
            w->popFilters->SetListIndex(view.filter); // "My Top Ranking Keywords": rank < 5
            w->popFilters_UserChange();
        }
        ASSERT_TRUE(qvtest::WaitUntil([&] { return table->Heading(0) == view.first && table->ListCount() > 0; }));
        int rank = -1;
        for (int c = 0; c < table->ColumnCount(); ++c) {
            rank = table->Heading(c) == QLatin1String("Rank") ? c : rank;
        }
        ASSERT_GE(rank, 0);
        table->SetSortedColumn(rank);
        table->SetColumnSortDirection(rank, ListBox::SortAscending);
        for (const QSize& size : kSizes) {
            w->SetSize(size.width(), size.height());
            qvtest::Pump(5);
            const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
            const qvtest::PaintedTexts painted = PaintedIn(table);
            QStringList texts;
            for (const qvtest::PaintedTexts::Line& line : painted.lines) {
                texts << line.text;
                EXPECT_FALSE(Elided(line.text)) << at << ": \"" << line.text.toStdString() << "\" is cut";
            }
            EXPECT_TRUE(texts.contains(QStringLiteral("Rank"))) << at;
            for (const QString& keyword : keywords) {
                EXPECT_TRUE(texts.contains(keyword)) << at << ": " << keyword.toStdString();
            }
            EXPECT_TRUE(texts.contains(url)) << at << ": " << texts.join(QLatin1Char('|')).toStdString();
            int shared = 0, given = 0;
            for (int c = 0; c < table->ColumnCount(); ++c) {
                shared += table->WidthActual(c);
                given += table->WidthGiven(c);
            }
            EXPECT_EQ(shared, given) << at;
        }
    }
}
