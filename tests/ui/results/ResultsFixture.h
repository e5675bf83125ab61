/*
 * Gives each test a window with a results pane, a seeded database and hooks that answer from the
 * fixture's own members. A test sets members such as keywords or history, picks a view with Press,
 * calls ShowResults and then reads the table through Rows, PaintedRow or the table itself. The
 * pane fills the table while the event loop runs, so the fixture's ShowResults waits for the last
 * row; tests that look at a fill under way call the pane directly. The window owns the controls,
 * and the pane goes with it.
 */
#pragma once
// A results pane on its own controls, over a rank database whose check rows
// the sqlite3 tool wrote: website 7 (www.example.com) checked twice, website 8
// never; three engines (a plain template, one of each API kind).

#include "PaintedTexts.h"
#include "ReaderHold.h"
#include "ScratchRankDB.h"
#include "TestSupport.h"

#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "ui/results/ResultsPane.h"
#include "ui/results/ResultsTable.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/platform/HISearchField.h"
#include "widgets/platform/MacMenu.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

class ResultsFixture : public ::testing::Test, protected qvtest::ScratchRankDB {
protected:
    // Year first and zero-padded, so the order of the texts is the order of the times.
    static constexpr const char* kNewest = "2011-03-09 10:15:00";
    static constexpr const char* kOlder = "2011-03-02 10:15:00";

    void SetUp() override {
        CreateScratchDB(session);
        // The sqlite3 tool opens the file on its own connection, and SQLite lets in one writer at
        // a time. A transaction still open here could keep Seed's rows out.
        db()->CommitDB();
        Seed();
        Dialogs::ClearMessageLog();
        // Message boxes are answered at once, so none waits for a user and holds the test up.
        session.AnswerMessages([](const Dialogs::MessageRequest&) { return Dialogs::Button::Action; });
        MGlobals::LoadResources();

        window = new QWidget();
        window->resize(900, 500);
        table = new MegaListbox(window);
        table->setGeometry(0, 47, 492, 354);
        table->SetHasHeading(true);
        table->SetDefaultRowHeight(20);
        table->SetColumnCount(6);
        const QStringList headings = {"Found URL", "Rank", "Change", "Visitors", "Keyword", "Title"};
        for (int i = 0; i < headings.size(); ++i) {
            table->SetHeading(i, headings[i]);
        }
        table->SetColumnWidths(QStringLiteral("173,50,50,50,84,138"));
        search = new HISearchField(window);
        search->setGeometry(713, 23, 173, 22);
        filters = new TBFilterList(window);
        filters->FirstLineText = QStringLiteral("No Filter");
        filters->setGeometry(412, 25, 141, 18);
        edit = new TigerButton(window);
        remove = new TigerButton(window);
        bar = new GradientCanvas(window);
        bar->setGeometry(400, 0, 492, 20);
        other = new QLineEdit(window);
        other->setGeometry(0, 0, 100, 20);

        ResultsPane::Controls controls{table, search, filters, edit, remove, bar, window};
        ResultsPane::Hooks hooks;
        // The hooks read the members when they are called, so a change to site or keywords counts
        // from the next rebuild without a new pane. The URL is fixed and does not follow site.
        hooks.websiteId = [this] { return site; };
        hooks.websiteURL = [this] { return QStringLiteral("http://www.example.com/"); };
        hooks.keywordIds = [this] { return keywords; };
        hooks.historyDate = [this] { return history; };
        hooks.graphShown = [this] { return graph; };
        hooks.renderGraph = [this] { ++graphDrawn; };
        hooks.showDomainDetails = [this](const QString& url) { details = url; };
        // A marker text tells a cleared panel from one that was never touched, for which details
        // is still empty.
        hooks.clearDomainDetails = [this] { details = QStringLiteral("<cleared>"); };
        // The hook holds its own share of the ReaderHold instead of reaching it through the
        // fixture, so the object lives as long as the hook does.
        hooks.readerProgress = [hold = readerHold] { hold->Progress(); };
        pane = new ResultsPane(controls, hooks, date, window);
        pane->BuildViewBar();
        window->show();
        // View() can still be null right after show(), so the event loop runs until it is there.
        // Type sets the focus through it.
        qvtest::WaitUntil([this] { return search->View() != nullptr; });
        pane->SetFilterMenu();
    }

    void TearDown() override {
        // The pane and its reader go with the window while the session is still up, so this comes
        // before End(). A test that deletes the window itself must set the pointer to null, which
        // makes this delete do nothing.
        delete window;
        session.End();
    }
    qvtest::Session session;

    // One check row (the sqlite3 tool writes it).
    static QString Check(int keyword, int found, int engine, int rank, const QString& url, const QString& title,
                         const QString& change, const char* date = kNewest, int visitors = 0) {
        // Doubles each apostrophe, as SQL text needs: o'b becomes 'o''b'. The text is taken by
        // value because replace changes it in place.
        auto quote = [](QString t) {
            return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        };
        // The title, URL, date and change go in through one arg call, so none of them is searched
        // for another's marker. The last arg still searches the whole statement: a title or URL
        // must hold no percent sign before a digit. The change goes in unquoted and must be a
        // number, or empty for NULL.
        return QStringLiteral("INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,dateChecked,change,"
                              "lastRank,localSETraffic) VALUES (%1,%2,7,%3,%4,%5,%6,'%7',%8,NULL,%9);")
            .arg(keyword)
            .arg(found)
            .arg(engine)
            .arg(rank)
            .arg(quote(title), quote(url), QString::fromLatin1(date),
                 change.isEmpty() ? QStringLiteral("NULL") : change)
            .arg(visitors);
    }

    void Seed() {
        // The searchengines table is not emptied, so ids 901 to 903 must be free in it. The
        // keywords try out text matching: read as a LIKE pattern, o'b%ar would also match o'bxar,
        // but not ob-bar, which lacks the apostrophe.
        QString sql = QStringLiteral(
            "DELETE FROM urls; DELETE FROM keywords; DELETE FROM checks;"
            "INSERT INTO urls (id,url) VALUES (7,'http://www.example.com/'),(8,'never.example');"
            "INSERT INTO searchengines (id,name,url,country) VALUES "
            "(901,'Alpha Engine','http://alpha.example/search?q=[^0]&start=[^4]&num=[^1]&p=[^9]','uk'),"
            "(902,'Beta API','http://api.beta.example/?appid=[^YID]&query=[^0]&region=uk','uk'),"
            "(903,'Gamma API','http://api.gamma.example/?AppId=[^BID]&Query=[^0]&market=en-GB','uk');"
            "INSERT INTO keywords (id,urlId,keyword) VALUES (1,7,'red shoes'),(2,7,'o''b%ar'),(3,7,'ob-bar'),"
            "(4,7,'o''bxar');");
        sql += Check(1, 1, 901, 3, "http://www.example.com/shoes", "Red Shoes", "12", kNewest, 40);
        // The one row of the newest check that is not the website's own (found is 0). Its title
        // starts with an equals sign, which the exports must quote.
        sql += Check(1, 0, 901, 1, "http://other.example/", "=HYPERLINK(\"http://evil.example\")", "0");
        sql += Check(1, 1, 902, 23, "http://www.example.com/red", "Red, \"quoted\"\ttabbed", "-4");
        sql += Check(2, 1, 903, 7, "http://www.example.com/ob", "@sum", "0");
        sql += Check(3, 1, 903, 12, "http://www.example.com/ob-bar", "Plain", "");
        sql += Check(4, 1, 903, 30, "http://www.example.com/obx", "-2 days", "1");
        // The newest check holds six rows over three engines, so grouped by engine the table has
        // nine; this older row must not be among them.
        sql += Check(1, 1, 901, 9, "http://www.example.com/old", "Old", "0", kOlder);
        qvtest::SqliteQuery(dbFile(), sql);
    }

    // Each row as "cell0|tag0" (group rows) or "  cells joined by |" with
    // "<b>" after an own row; the indent is checked on every result row.
    QStringList Rows() {
        QStringList rows;
        for (int r = 0; r < table->ListCount(); ++r) {
            if (ResultsTable::IsGroupRow(*table, r)) {
                // A group row reads "# Alpha Engine", which no result row can be mistaken for.
                rows << QStringLiteral("# ") + table->Cell(r, 0);
                EXPECT_EQ(table->CellAlignmentOffset(r, 0), 0);
                continue;
            }
            EXPECT_EQ(table->CellAlignmentOffset(r, 0), 20) << r;
            QStringList cells;
            bool own = true;
            for (int c = 0; c < table->ColumnCount(); ++c) {
                cells << table->Cell(r, c);
                // One cell without the tag is enough to lose the mark, so a row bold only in part
                // does not pass as an own row.
                own = own && table->CellTag(r, c).toString() == QLatin1String("<b>");
            }
            rows << cells.join(QLatin1Char('|')) + (own ? QStringLiteral(" <b>") : QString());
        }
        return rows;
    }

    // The texts the table paints on the row (on screen), left to right, each
    // once (an engraved text is drawn twice, a group's title in every cell).
    QStringList PaintedRow(int row) {
        QWidget* view = table->viewport();
        // The scroll position counts in rows: with rows of 20, row 5 scrolled to row 3 starts 40
        // below the header. Row 0 also works on an empty table, where it finds the message painted
        // in place of rows.
        const int top = table->HeaderHeight() + (row - table->ScrollPosition()) * table->RowHeight();
        qvtest::PaintedTexts painted;
        {
            // The inner block ends the Graphics before the recorded texts are read.
            Graphics g(&painted, view->width(), view->height());
            table->PaintContent(g, view->rect());
        }
        QStringList texts = painted.Between(top, top + table->RowHeight() - 1);
        // Two cells of a row with equal text also come back as one, so the result's length is no
        // count of cells.
        texts.removeDuplicates();
        return texts;
    }

    QStringList Headings() {
        QStringList h;
        for (int c = 0; c < table->ColumnCount(); ++c) {
            h << table->Heading(c);
        }
        return h;
    }

    void Press(const char* tag) {
        // Both buttons are set, so one view is on and the other off; any other tag would turn both
        // off. The table is rebuilt by the ShowResults that follows.
        bar->SetValue(bar->GetButtonIndexByTag(QStringLiteral("Ranking")), QLatin1String(tag) == "Ranking");
        bar->SetValue(bar->GetButtonIndexByTag(QStringLiteral("Search")), QLatin1String(tag) == "Search");
    }

    // Types into the search field while it holds the focus.
    void Type(const QString& text) {
        // Qt gives keyboard focus only within the active window, so the window is activated first.
        window->activateWindow();
        QApplication::setActiveWindow(window);
        search->View()->setFocus();
        qvtest::WaitUntil([this] { return search->HasFocus(); });
        search->SetText(text);
    }

    FilterDetailsPtr AddFilter(const QString& name, const QString& where, const QString& columns,
                               const QString& groupBy) {
        auto f = std::make_shared<FilterDetails>();
        f->FIltername = name;
        f->Where = where;
        f->Columns = columns;
        f->GroupBy = groupBy;
        // New filters go before the last two rows and never above row 0: with 5 rows the new one
        // gets index 3, with 1 row index 1.
        const int at = std::max(1, filters->ListCount() - 2);
        filters->InsertRow(at, name);
        // The tag and the returned pointer share one object, so a test can still change the filter
        // after it is listed.
        filters->SetRowTag(at, QVariant::fromValue(f));
        return f;
    }

    // Rebuilds the table and waits for its reader to hand every row over: the
    // pane shows what came within its first-screen budget, which on a busy
    // machine may be no row at all.
    void ShowResults() {
        pane->ShowResults();
        // A failed ASSERT leaves only this helper; the test body goes on with whatever rows have
        // come.
        ASSERT_TRUE(qvtest::WaitUntil([this] { return !pane->Filling(); }));
    }

    QWidget* window = nullptr;
    MegaListbox* table = nullptr;
    HISearchField* search = nullptr;
    TBFilterList* filters = nullptr;
    TigerButton* edit = nullptr;
    TigerButton* remove = nullptr;
    GradientCanvas* bar = nullptr;
    QLineEdit* other = nullptr;
    ResultsPane* pane = nullptr;
    // Every results reader's progress hook (unarmed, it holds none).
    std::shared_ptr<qvtest::ReaderHold> readerHold = qvtest::ReaderHold::Make();
    qint64 site = 7;
    // Left empty, the rows are not narrowed to chosen keywords.
    QList<qint64> keywords;
    QString history;
    QString date;
    bool graph = false;
    int graphDrawn = 0;
    QString details;
};
