// The main window's columns and panes through resizes after the owner has
// moved them (a pane hidden or shown, a column dragged wider or narrower): each
// control goes on from where it was put, and the columns give way in turn once
// the results table is at its narrowest. The results pages follow the
// keywords column wherever a grip drag or a resize takes it.

#include "MainFixture.h"

#include "ui/main/MainWidgets.h"
#include "widgets/charts/PlotmarkCanvas.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/controls/cListHeaders.h"
#include "widgets/platform/HISearchField.h"

#include <functional>

namespace {

// Drags the grip at the right end of a column's bar.
void Drag(ActionBar* bar, int by) {
    // The grip is taken three pixels inside the bar's right end: on a bar 200 wide the press is at
    // 197, and a drag by 30 ends at 227. A negative distance drags to the left.
    const int x = bar->width() - 3;
    // A failed ASSERT leaves only this function, not the test that called it. The failure is
    // recorded, but the calling step goes on to check its sizes, so more failures may follow from
    // this one.
    ASSERT_TRUE(bar->MouseDown(x, 10));
    bar->MouseDrag(x + by, 10);
    bar->MouseUp(x + by, 10);
}

// The window's content is never smaller than 801 x 450, whether the program
// or the user sizes it, and the window itself holds it.
TEST_F(MainFixture, TheContentKeepsTheWindowsSmallestSize) {
    WNDMain* w = Open();
    qvtest::Pump(5);
    // The first request goes through the program's own call and the second through the widget's
    // plain resize, which stands for the user. Both ask for less than the minimum and must end at
    // the same size.
    w->SetContentSize(600, 400);
    EXPECT_EQ(QSize(w->Width(), w->Height()), QSize(801, 450));
    w->resize(300, 200);
    qvtest::Pump(5);
    EXPECT_EQ(QSize(w->Width(), w->Height()), QSize(801, 450));
    // A size above the minimum must be taken as asked, which shows that the limit does not hold
    // the window at 801 x 450.
    w->SetContentSize(900, 520);
    EXPECT_EQ(QSize(w->Width(), w->Height()), QSize(900, 520));
}

// The steps form one story on one window: each starts from the panes, columns and size that the
// step before it left. A step that is moved, removed or changed alters the expected rectangles of
// those after it.
TEST_F(MainFixture, ControlsMovedByPanesAndColumnDragsFollowLaterResizes) {
    WNDMain* w = Open();
    qvtest::Pump(5);
    // The layout's thresholds are walked below the window's own smallest size.
    w->MinWidth = 600;
    w->MinHeight = 400;
    // The new minima are set first and then applied. With the usual limit of 801 the window could
    // not reach the 780 that a later step needs.
    w->ApplySizeLimits();
    // Each control is matched to its rectangle by position alone, so a control added here needs a
    // rectangle at the same place in every step. Not all of them follow the keywords column:
    // HISearchField1 keeps its right end 6 pixels from the window's edge (821 + 173 = 994 at width
    // 1000), while popRank stays 327 pixels right of the column's end (400 + 327 = 727).
    const QList<QWidget*> controls = {
        w->LSTWebSites,    w->ActionBar1,      w->cListHeaders1, w->LSTKeyWORDS,   w->SearchKeywords,  w->ABAddKeyword,
        w->cLHKeywords,    w->GradientCanvas1, w->PagePanel1,    w->LSTResults,    w->cDomainDetails,  w->cGraphWords,
        w->RectBackground, w->HISearchField1,  w->popFilters,    w->btneditfilter, w->RectBackground1, w->popRank};
    // size is the content size expected after the action, which need not be one the action asked
    // for: a column drag can widen the window. The rectangles are x, y, width and height within
    // the control's parent, and some reach one pixel past the window on purpose of the layout, as
    // 400 + 601 does at width 1000.
    struct Step {
        const char* what;
        std::function<void()> act;
        QSize size;
        QList<QRect> rects; // in the order of the controls above
    };
    const Step steps[] = {
        {"details pane hidden, then larger",
         [&] {
             // The same call with the same argument hides the pane here and brings it back in the
             // graph step, so it switches the state rather than setting it. With the pane hidden
             // the results table runs down to 47 + 554 = 601; with it back, at height 520, the
             // table ends at 47 + 374 = 421, where the pane begins at 420.
             w->ToggleNamescoutView(true);
             w->SetContentSize(1000, 600);
         },
         {1000, 600},
         {
             {0, 18, 200, 559},
             {0, 577, 200, 23},
             {0, -1, 201, 20},
             {200, 18, 200, 560},
             {207, 551, 186, 22},
             {200, 577, 200, 23},
             {200, -1, 200, 20},
             {400, 0, 600, 20},
             {400, 20, 601, 580},
             {400, 47, 600, 554},
             {400, 500, 600, 100},
             {400, 47, 600, 553},
             {400, 20, 600, 27},
             {821, 23, 173, 22},
             {412, 25, 141, 18},
             {560, 25, 45, 18},
             {400, 20, 600, 27},
             {727, 25, 105, 18},
         }},
        {"keyword search shown, then smaller",
         [&] {
             // The keywords list makes room for the search field: it now ends at 18 + 490 = 508,
             // above the field at 511. In the step before, it ran on to 578, over the place kept
             // for the hidden field.
             w->ToggleKeywordSearch();
             w->SetContentSize(950, 560);
         },
         {950, 560},
         {
             {0, 18, 200, 519},
             {0, 537, 200, 23},
             {0, -1, 201, 20},
             {200, 18, 200, 490},
             {207, 511, 186, 22},
             {200, 537, 200, 23},
             {200, -1, 200, 20},
             {400, 0, 550, 20},
             {400, 20, 551, 540},
             {400, 47, 550, 514},
             {400, 460, 550, 100},
             {400, 47, 550, 513},
             {400, 20, 550, 27},
             {771, 23, 173, 22},
             {412, 25, 141, 18},
             {560, 25, 45, 18},
             {400, 20, 550, 27},
             {727, 25, 105, 18},
         }},
        {"websites column dragged 30 wider",
         [&] { Drag(w->ActionBar1, 30); },
         {950, 560},
         {
             {0, 18, 230, 519},
             {0, 537, 230, 23},
             {0, -1, 231, 20},
             {230, 18, 200, 490},
             {237, 511, 186, 22},
             {230, 537, 200, 23},
             {230, -1, 200, 20},
             {430, 0, 520, 20},
             {430, 20, 521, 540},
             {430, 47, 520, 514},
             {430, 460, 520, 100},
             {430, 47, 520, 513},
             {430, 20, 520, 27},
             {771, 23, 173, 22},
             {442, 25, 141, 18},
             {590, 25, 45, 18},
             {430, 20, 520, 27},
             {757, 25, 105, 18},
         }},
        {"then larger",
         [&] { w->SetContentSize(1100, 640); },
         {1100, 640},
         {
             {0, 18, 230, 599},
             {0, 617, 230, 23},
             {0, -1, 231, 20},
             {230, 18, 200, 570},
             {237, 591, 186, 22},
             {230, 617, 200, 23},
             {230, -1, 200, 20},
             {430, 0, 670, 20},
             {430, 20, 671, 620},
             {430, 47, 670, 594},
             {430, 540, 670, 100},
             {430, 47, 670, 593},
             {430, 20, 670, 27},
             {921, 23, 173, 22},
             {442, 25, 141, 18},
             {590, 25, 45, 18},
             {430, 20, 670, 27},
             {757, 25, 105, 18},
         }},
        {"graph page, details pane back, then narrower",
         [&] {
             // The details pane returns while the graph page is chosen, yet the table and the pane
             // must still get their places. At width 905 the columns of 230 and 200 leave the
             // table exactly 475, its narrowest, so the next step begins right where the columns
             // must start to give way.
             w->_ViewShowGraph_Action();
             w->ToggleNamescoutView(true);
             w->SetContentSize(905, 520);
         },
         {905, 520},
         {
             {0, 18, 230, 479},
             {0, 497, 230, 23},
             {0, -1, 231, 20},
             {230, 18, 200, 450},
             {237, 471, 186, 22},
             {230, 497, 200, 23},
             {230, -1, 200, 20},
             {430, 0, 475, 20},
             {430, 20, 476, 500},
             {430, 47, 475, 374},
             {430, 420, 475, 100},
             {430, 47, 475, 473},
             {430, 20, 475, 27},
             {726, 23, 173, 22},
             {442, 25, 141, 18},
             {590, 25, 45, 18},
             {430, 20, 475, 27},
             {757, 25, 105, 18},
         }},
        {"narrowed in steps past the table's minimum",
         [&] {
             // Twenty-four small resizes take the room away bit by bit, so the columns have to
             // give way across many layouts rather than in one jump. Of the 125 pixels lost since
             // 905, the websites column gives 70 (230 to 160) and the keywords column 55 (200 to
             // 145), while the table keeps its 475. The next drag builds on that 145: the column
             // snaps to 150, the table cannot shrink, and so the window grows from 780 to 785.
             for (int width = 895; width >= 780; width -= 5) {
                 w->SetContentSize(width, 520);
             }
         },
         {780, 520},
         {
             {0, 18, 160, 479},
             {0, 497, 160, 23},
             {0, -1, 161, 20},
             {160, 18, 145, 450},
             {167, 471, 131, 22},
             {160, 497, 145, 23},
             {160, -1, 145, 20},
             {305, 0, 475, 20},
             {305, 20, 476, 500},
             {305, 47, 475, 374},
             {305, 420, 475, 100},
             {305, 47, 475, 473},
             {305, 20, 475, 27},
             {601, 23, 173, 22},
             {317, 25, 141, 18},
             {465, 25, 45, 18},
             {305, 20, 475, 27},
             {632, 25, 105, 18},
         }},
        {"keywords column dragged narrower: it snaps to its minimum, the window widens",
         [&] { Drag(w->ABAddKeyword, -20); },
         {785, 520},
         {
             {0, 18, 160, 479},
             {0, 497, 160, 23},
             {0, -1, 161, 20},
             {160, 18, 150, 450},
             {167, 471, 136, 22},
             {160, 497, 150, 23},
             {160, -1, 150, 20},
             {310, 0, 475, 20},
             {310, 20, 476, 500},
             {310, 47, 475, 374},
             {310, 420, 475, 100},
             {310, 47, 475, 473},
             {310, 20, 475, 27},
             {606, 23, 173, 22},
             {322, 25, 141, 18},
             {470, 25, 45, 18},
             {310, 20, 475, 27},
             {637, 25, 105, 18},
         }},
        {"then larger",
         [&] { w->SetContentSize(1000, 560); },
         {1000, 560},
         {
             {0, 18, 160, 519},
             {0, 537, 160, 23},
             {0, -1, 161, 20},
             {160, 18, 150, 490},
             {167, 511, 136, 22},
             {160, 537, 150, 23},
             {160, -1, 150, 20},
             {310, 0, 690, 20},
             {310, 20, 691, 540},
             {310, 47, 690, 414},
             {310, 460, 690, 100},
             {310, 47, 690, 513},
             {310, 20, 690, 27},
             {821, 23, 173, 22},
             {322, 25, 141, 18},
             {470, 25, 45, 18},
             {310, 20, 690, 27},
             {637, 25, 105, 18},
         }},
        {"down to the smallest size and back: nothing drifts",
         [&] {
             // At 600 the columns and the table cannot all keep their widths, as 160 + 150 + 475
             // is already 785. The way back must undo whatever was squeezed, so the rectangles
             // expected here are the same as in the step before.
             w->SetContentSize(600, 400);
             w->SetContentSize(1000, 560);
         },
         {1000, 560},
         {
             {0, 18, 160, 519},
             {0, 537, 160, 23},
             {0, -1, 161, 20},
             {160, 18, 150, 490},
             {167, 511, 136, 22},
             {160, 537, 150, 23},
             {160, -1, 150, 20},
             {310, 0, 690, 20},
             {310, 20, 691, 540},
             {310, 47, 690, 414},
             {310, 460, 690, 100},
             {310, 47, 690, 513},
             {310, 20, 690, 27},
             {821, 23, 173, 22},
             {322, 25, 141, 18},
             {470, 25, 45, 18},
             {310, 20, 690, 27},
             {637, 25, 105, 18},
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The size is checked before anything else and ends the test when it is wrong, since
        // nearly every rectangle depends on it. The count is checked next because the loop below
        // uses one index for both lists.
        step.act();
        ASSERT_EQ(QSize(w->Width(), w->Height()), step.size);
        ASSERT_EQ(step.rects.size(), controls.size());
        // The results pages and their bar start where the keywords column
        // ends, whichever grip or resize moved it.
        const int keywordsEnd = w->LSTKeyWORDS->x() + w->LSTKeyWORDS->width();
        const QList<QWidget*> pages = {w->GradientCanvas1, w->PagePanel1,  w->LSTResults,
                                       w->cDomainDetails,  w->cGraphWords, w->RectBackground};
        // This rule is checked apart from the tables, so a mistyped rectangle cannot hide a page
        // that has come away from its column. In the first step the column ends at 200 + 200 =
        // 400, and all six must start there.
        for (QWidget* c : pages) {
            EXPECT_EQ(c->x(), keywordsEnd) << c->objectName().toStdString();
        }
        // The filters menu keeps a margin of 12 from the column's end: 412 at first, and 442 once
        // the websites column is 30 wider.
        EXPECT_EQ(w->popFilters->x(), keywordsEnd + 12);
        for (int i = 0; i < controls.size(); ++i) {
            // Rectangles must match to the pixel. The check does not stop at a failure, so one run
            // reports every control that is out of place, with its index for finding the row in
            // the step's table.
            EXPECT_EQ(controls[i]->geometry(), step.rects[i])
                << controls[i]->objectName().toStdString() << " (" << i << ")";
        }
    }
}

} // namespace
