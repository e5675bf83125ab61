// The results table's column widths from one start of the program to the
// next: a width the user gave a column by dragging its boundary comes back
// as it was, and the room the columns share among themselves is never stored
// as if the user had given it.

#include "Context.h"
#include "MainFixture.h"

#include "ui/results/ResultsPane.h"
#include "widgets/lists/MegaListbox.h"

#include <QPointer>

namespace {

const QString kWidthsKey = QStringLiteral("Main_Results_Column_Widths");

class ResultsWidths : public MainFixture {
protected:
    // The main window, maximised on a 1440x900 screen, on alpha's results:
    // its found addresses longer than any width a user would give them.
    WNDMain* OpenOnLongAddresses() {
        WNDMain* w = Open();
        w->SetSize(1440, 900);
        Select(w, alpha);
        qvtest::Pump(5);
        EXPECT_TRUE(qvtest::WaitUntil([w] { return w->LSTResults->ListCount() > 0 && !w->Results()->Filling(); }));
        w->LSTResults->RenderViewport(); // as the window paints it: its rows' texts read
        return w;
    }
    // The program ends (its windows close, the preferences are written) and
    // starts again, reading them afresh.
    WNDMain* Restart(WNDMain* w) {
        QPointer<WNDMain> closed(w);
        w->CloseWindowNow();
        qvtest::Pump(5);
        EXPECT_TRUE(closed.isNull());
        EXPECT_TRUE(Preferences::Save().ok());
        nextRun.emplace([](AppContext& c) { c.NewRun(); });
        EXPECT_TRUE(Preferences::Load().ok());
        return OpenOnLongAddresses();
    }
    static QWidget* View(WNDMain* w) { return w->LSTResults->viewport(); }
    static int HeadingY(WNDMain* w) { return w->LSTResults->HeaderHeight() / 2; }
    // A click on the middle of a column's heading: it sorts the table.
    static void ClickHeading(WNDMain* w, int column) {
        const MegaListbox* t = w->LSTResults;
        const int x = t->ColumnLeft(column) + t->WidthActual(column) / 2 - t->ScrollPositionX();
        QTest::mouseClick(View(w), Qt::LeftButton, {}, QPoint(x, HeadingY(w)));
        EXPECT_TRUE(qvtest::WaitUntil([&] { return t->SortedColumn() == column && !w->Results()->Filling(); }));
        w->LSTResults->RenderViewport();
    }
    // Drags the right boundary of the column until the column is `width` wide.
    static void DragBoundary(WNDMain* w, int column, int width) {
        const MegaListbox* t = w->LSTResults;
        const int x = t->ColumnLeft(column) + t->WidthActual(column) - t->ScrollPositionX();
        const int to = x + width - t->WidthActual(column);
        QTest::mousePress(View(w), Qt::LeftButton, {}, QPoint(x, HeadingY(w)));
        QTest::mouseMove(View(w), QPoint((x + to) / 2, HeadingY(w)));
        QTest::mouseMove(View(w), QPoint(to, HeadingY(w)));
        QTest::mouseRelease(View(w), Qt::LeftButton, {}, QPoint(to, HeadingY(w)));
    }

    void SetUp() override {
        MainFixture::SetUp();
        Seed();
        for (const char* k : {"red shoes", "blue hats"}) {
            ASSERT_TRUE(db()->SQLExecute(
                QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,found,rank,foundurl,title,dateChecked) "
                               "VALUES(?,?,?,1,2,?,'Home','2012-01-02 03:04:05')"),
                {alpha, kw[QString::fromLatin1(k)], FirstEngine(),
                 QStringLiteral("http://www.alpha.test/a/rather/long/address/of/the/page/about/") +
                     QString::fromLatin1(k).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".html")}));
        }
        db()->CommitDB();
    }
    std::optional<qvtest::Context> nextRun;
};

} // namespace

// Sorts, a restart between them, store the widths as they were: the columns
// widened for the long addresses are shared room, not the user's.
TEST_F(ResultsWidths, ASortWithoutADragLeavesTheStoredWidthsAsTheyWere) {
    const QString stored = QStringLiteral("170,44,54,60,120,*");
    Preferences::SetStringValue(kWidthsKey, stored);
    WNDMain* w = OpenOnLongAddresses();
    ASSERT_GT(w->LSTResults->WidthActual(0), 300) << "the long addresses take room";
    ClickHeading(w, 1);
    ClickHeading(w, 4);
    w = Restart(w);
    EXPECT_EQ(Preferences::StringValue(kWidthsKey, QString()), stored);
    ClickHeading(w, 2);
    w->CloseWindowNow();
    qvtest::Pump(5);
    EXPECT_EQ(Preferences::StringValue(kWidthsKey, QString()), stored);
}

// A column dragged narrower than its texts keeps the width dragged to, through
// sorts and restarts; the others share what is left.
TEST_F(ResultsWidths, ADraggedWidthComesBackAfterARestart) {
    WNDMain* w = OpenOnLongAddresses();
    ASSERT_GT(w->LSTResults->WidthActual(0), 340) << "the long addresses take room";
    DragBoundary(w, 0, 300);
    ASSERT_EQ(w->LSTResults->WidthActual(0), 300);
    ClickHeading(w, 1);
    EXPECT_EQ(w->LSTResults->WidthActual(0), 300) << "a sort";
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        w = Restart(w);
        EXPECT_TRUE(Preferences::StringValue(kWidthsKey, QString()).startsWith(QStringLiteral("300,")));
        EXPECT_EQ(w->LSTResults->WidthActual(0), 300) << "after a restart";
        ClickHeading(w, 4);
        EXPECT_EQ(w->LSTResults->WidthActual(0), 300) << "a sort after a restart";
    }
}
