// Clicks, keys and links of the results table.

#include "ResultsFixture.h"

#include "common/Launcher.h"
#include "ui/results/ResultsPainting.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
// Records what the desktop is asked to open, for every scheme a page may name.
class Opened : public QObject {
    Q_OBJECT
public:
    Opened() {
        for (const char* scheme : {"http", "https", "javascript", "file", "ftp"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
        }
    }
    ~Opened() override {
        for (const char* scheme : {"http", "https", "javascript", "file", "ftp"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    QList<QUrl> urls;
public Q_SLOTS:
    void Open(const QUrl& url) { urls << url; }
};

// The viewport x of the go-to arrow of the keyword column (4), scrolled into
// view as the user would, on the table as painted (the columns share their
// room by the texts the paint read).
int KeywordArrowInView(MegaListbox& table) {
    table.RenderViewport();
    qvtest::Pump(5); // the scroll bar reaches what the texts widened
    const int right = table.ColumnLeft(4) + table.WidthActual(4);
    table.SetScrollPositionX(std::max(0, right - table.viewport()->width()));
    return right - ResultsPainting::kArrowMargin - 2 - table.ScrollPositionX();
}
} // namespace

TEST_F(ResultsFixture, GoToArrowsOpenOnlyWebAddresses) {
    Sql(QStringLiteral("UPDATE checks SET foundurl='javascript:alert(1)' WHERE title='Plain'"));
    ShowResults();
    Opened opened;
    const int top = table->HeaderHeight();
    auto clickArrow = [&](int row, int column) {
        const int x = table->ColumnLeft(column) + table->WidthActual(column) - ResultsPainting::kArrowMargin - 2;
        const int y = top + row * 20 + 10;
        if (pane->MouseDown(x, y)) {
            pane->MouseUp(x, y);
        }
    };
    clickArrow(1, 0); // found URL
    clickArrow(3, 4); // keyword, Beta API (Yahoo kind) at rank 23
    clickArrow(6, 0); // a found URL that is no web address
    clickArrow(0, 0); // a group row
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls[0], QUrl(QStringLiteral("http://www.example.com/shoes")));
    EXPECT_EQ(opened.urls[1].toString(QUrl::FullyEncoded),
              QStringLiteral("http://search.yahoo.com/search?n=10&p=red+shoes&b=21&vc=uk"));

    // Presses on the heading, outside the arrow or on a plain column are not claimed.
    EXPECT_FALSE(pane->MouseDown(table->ColumnLeft(0) + table->WidthActual(0) - 12, 10));
    EXPECT_FALSE(pane->MouseDown(table->ColumnLeft(0) + 5, top + 30));
    EXPECT_FALSE(pane->MouseDown(table->ColumnLeft(5) + table->WidthActual(5) - 12, top + 30));
}

TEST_F(ResultsFixture, AKeywordLinkWithoutAnEngineBehindItsGroupOpensNothing) {
    ShowResults();
    ASSERT_TRUE(pane->SortColumn(4)); // grouped by keyword: group rows name no engine
    Opened opened;
    const int x = KeywordArrowInView(*table);
    const int y = table->HeaderHeight() + 30;
    ASSERT_EQ(table->Cell(1, 4), QStringLiteral("o'b%ar"));
    ASSERT_TRUE(pane->MouseDown(x, y));
    pane->MouseUp(x, y);
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST_F(ResultsFixture, GetHeaderForRowAnswersTheGroupRowAboveOrMinusOne) {
    // Layouts: "h" a group row (tag "<h>"), "H" one tagged "<H>", "r" a result row.
    struct Case {
        const char* layout;
        int row;
        int expected;
    };
    const Case cases[] = {
        {"hr", 1, 0},                       // just below a group row at index 0
        {"hr", 0, -1},                      // row 0 has nothing above it
        {"rrhr", 1, -1},                    // result rows before the first group row
        {"rrhr", 2, -1},                    // a group row is never its own answer
        {"rrhr", 3, 2},    {"hrHhr", 3, 2}, // a group row answers the group above it; any case of the tag
        {"hrHhr", 4, 3},   {"hrHhr", 2, 0}, {"hrHhr", 9, 3}, // past the last row: the last group
        {"hrHhr", -4, -1}, {"", 0, -1},     {"rrr", 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " row " + std::to_string(c.row));
        table->DeleteAllRows();
        for (const char* k = c.layout; *k; ++k) {
            table->AddRow(QStringList{QStringLiteral("Alpha Engine"), QStringLiteral("1")});
            if (*k != 'r') {
                table->SetCellTag(table->LastIndex(), 0, QString::fromLatin1(*k == 'h' ? "<h>" : "<H>"));
            }
        }
        EXPECT_EQ(ResultsTable::GetHeaderForRow(*table, c.row), c.expected);
    }
}

TEST_F(ResultsFixture, AKeywordLinkAboveTheFirstGroupRowOpensNothing) {
    // Rows without a change sort first under "Change" and get no group row;
    // the first of them holds a text that happens to name an engine.
    Sql(QStringLiteral("UPDATE checks SET foundurl='Alpha Engine' WHERE title='Plain'"));
    ShowResults();
    ASSERT_TRUE(pane->SortColumn(2));
    ASSERT_FALSE(ResultsTable::IsGroupRow(*table, 0));
    ASSERT_EQ(table->Cell(0, 0), QStringLiteral("Alpha Engine"));
    ASSERT_EQ(table->Cell(0, 4), QStringLiteral("ob-bar"));
    Opened opened;
    const int x = KeywordArrowInView(*table);
    const int y = table->HeaderHeight() + 10;
    ASSERT_TRUE(pane->MouseDown(x, y));
    pane->MouseUp(x, y);
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST_F(ResultsFixture, AKeywordWithPlusSignsReachesTheBrowserIntact) {
    Sql(QStringLiteral("UPDATE keywords SET keyword='c++ tips' WHERE id=1"));
    ShowResults();
    Opened opened;
    const int x = table->ColumnLeft(4) + table->WidthActual(4) - ResultsPainting::kArrowMargin - 2;
    const int y = table->HeaderHeight() + 30;
    ASSERT_TRUE(pane->MouseDown(x, y));
    pane->MouseUp(x, y);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toString(QUrl::FullyEncoded),
              QStringLiteral("http://alpha.example/search?q=c%2B%2B+tips&start=0&num=100&p=0"));
}

TEST_F(ResultsFixture, GroupRowsSelectTheirMembersAndArrowKeysLeaveThem) {
    ShowResults();
    table->SetListIndex(4); // Gamma API
    EXPECT_EQ(table->SelCount(), 4);
    EXPECT_TRUE(table->Selected(7));
    EXPECT_EQ(details, QString()); // a group leaves the details pane alone
    EXPECT_TRUE(pane->KeyDown(QString(QChar(31))));
    EXPECT_EQ(table->SelCount(), 1);
    EXPECT_EQ(table->ListIndex(), 5);
    EXPECT_EQ(details, QStringLiteral("http://www.example.com/ob"));

    table->SetListIndex(2); // Beta API with its one row
    EXPECT_EQ(table->SelCount(), 2);
    EXPECT_TRUE(pane->KeyDown(QString(QChar(30))));
    EXPECT_EQ(table->ListIndex(), 1);
    EXPECT_EQ(table->SelCount(), 1);

    table->SetListIndex(0); // the first group: up is taken but changes nothing
    EXPECT_TRUE(pane->KeyDown(QString(QChar(30))));
    EXPECT_EQ(table->ListIndex(), 0);
    EXPECT_FALSE(pane->KeyDown(QStringLiteral("a")));

    table->SetSelectionType(ListBox::SelectionSingle);
    table->SetListIndex(-1);
    EXPECT_EQ(details, QStringLiteral("<cleared>"));
    EXPECT_FALSE(pane->KeyDown(QString(QChar(31)))); // one row or none: the list's own
}

#include "ResultsInteractionTest.moc"
