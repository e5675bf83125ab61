// The main window's columns and panes through resizes after the owner has
// moved them (a pane hidden or shown, a column dragged wider or narrower): each
// control goes on from where it was put, and the columns give way in turn once
// the results table is at its narrowest.

#include "MainFixture.h"

#include "charts/gui/PlotmarkCanvas.h"
#include "platform/HISearchField.h"
#include "ui/controls/ActionBar.h"
#include "ui/controls/GradientCanvas.h"
#include "ui/controls/TBFilterList.h"
#include "ui/controls/TigerButton.h"
#include "ui/controls/cListHeaders.h"
#include "ui/main/MainWidgets.h"

#include <functional>

namespace {

// Drags the grip at the right end of a column's bar.
void Drag(ActionBar* bar, int by) {
    const int x = bar->width() - 3;
    ASSERT_TRUE(bar->MouseDown(x, 10));
    bar->MouseDrag(x + by, 10);
    bar->MouseUp(x + by, 10);
}

TEST_F(MainFixture, ControlsMovedByPanesAndColumnDragsFollowLaterResizes) {
    WNDMain* w = Open();
    qvtest::Pump(5);
    const QList<QWidget*> controls = {
        w->LSTWebSites,    w->ActionBar1,      w->cListHeaders1, w->LSTKeyWORDS,   w->SearchKeywords,  w->ABAddKeyword,
        w->cLHKeywords,    w->GradientCanvas1, w->PagePanel1,    w->LSTResults,    w->cDomainDetails,  w->cGraphWords,
        w->RectBackground, w->HISearchField1,  w->popFilters,    w->btneditfilter, w->RectBackground1, w->popRank};
    struct Step {
        const char* what;
        std::function<void()> act;
        QSize size;
        QList<QRect> rects; // in the order of the controls above
    };
    const Step steps[] = {
        {"details pane hidden, then larger",
         [&] {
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
             {400, 47, 700, 594},
             {400, 540, 700, 100},
             {400, 47, 700, 593},
             {400, 20, 700, 27},
             {921, 23, 173, 22},
             {412, 25, 141, 18},
             {560, 25, 45, 18},
             {400, 20, 700, 27},
             {727, 25, 105, 18},
         }},
        {"graph page, details pane back, then narrower",
         [&] {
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
             {400, 47, 505, 374},
             {400, 420, 505, 100},
             {400, 47, 505, 473},
             {400, 20, 505, 27},
             {726, 23, 173, 22},
             {412, 25, 141, 18},
             {560, 25, 45, 18},
             {400, 20, 505, 27},
             {727, 25, 105, 18},
         }},
        {"narrowed in steps past the table's minimum",
         [&] {
             for (int width = 895; width >= 780; width -= 5) {
                 w->SetContentSize(width, 520);
             }
         },
         {780, 520},
         {
             {0, 18, 170, 479},
             {0, 497, 170, 23},
             {0, -1, 171, 20},
             {170, 18, 145, 450},
             {177, 471, 131, 22},
             {170, 497, 145, 23},
             {170, -1, 145, 20},
             {315, 0, 465, 20},
             {315, 20, 466, 500},
             {285, 47, 495, 374},
             {285, 420, 495, 100},
             {285, 47, 495, 473},
             {285, 20, 495, 27},
             {601, 23, 173, 22},
             {297, 25, 141, 18},
             {445, 25, 45, 18},
             {285, 20, 495, 27},
             {612, 25, 105, 18},
         }},
        {"keywords column dragged narrower: it snaps to its minimum, the window widens",
         [&] { Drag(w->ABAddKeyword, -20); },
         {785, 520},
         {
             {0, 18, 170, 479},
             {0, 497, 170, 23},
             {0, -1, 171, 20},
             {170, 18, 150, 450},
             {177, 471, 136, 22},
             {170, 497, 150, 23},
             {170, -1, 150, 20},
             {320, 0, 465, 20},
             {320, 20, 466, 500},
             {285, 47, 500, 374},
             {285, 420, 500, 100},
             {285, 47, 500, 473},
             {285, 20, 500, 27},
             {606, 23, 173, 22},
             {297, 25, 141, 18},
             {445, 25, 45, 18},
             {285, 20, 500, 27},
             {612, 25, 105, 18},
         }},
        {"then larger",
         [&] { w->SetContentSize(1000, 560); },
         {1000, 560},
         {
             {0, 18, 170, 519},
             {0, 537, 170, 23},
             {0, -1, 171, 20},
             {170, 18, 150, 490},
             {177, 511, 136, 22},
             {170, 537, 150, 23},
             {170, -1, 150, 20},
             {320, 0, 680, 20},
             {320, 20, 681, 540},
             {285, 47, 715, 414},
             {285, 460, 715, 100},
             {285, 47, 715, 513},
             {285, 20, 715, 27},
             {821, 23, 173, 22},
             {297, 25, 141, 18},
             {445, 25, 45, 18},
             {285, 20, 715, 27},
             {612, 25, 105, 18},
         }},
        {"down to the smallest size and back: nothing drifts",
         [&] {
             w->SetContentSize(600, 400);
             w->SetContentSize(1000, 560);
         },
         {1000, 560},
         {
             {0, 18, 170, 519},
             {0, 537, 170, 23},
             {0, -1, 171, 20},
             {170, 18, 150, 490},
             {177, 511, 136, 22},
             {170, 537, 150, 23},
             {170, -1, 150, 20},
             {320, 0, 680, 20},
             {320, 20, 681, 540},
             {285, 47, 715, 414},
             {285, 460, 715, 100},
             {285, 47, 715, 513},
             {285, 20, 715, 27},
             {821, 23, 173, 22},
             {297, 25, 141, 18},
             {445, 25, 45, 18},
             {285, 20, 715, 27},
             {612, 25, 105, 18},
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        ASSERT_EQ(QSize(w->Width(), w->Height()), step.size);
        ASSERT_EQ(step.rects.size(), controls.size());
        for (int i = 0; i < controls.size(); ++i) {
            EXPECT_EQ(controls[i]->geometry(), step.rects[i])
                << controls[i]->objectName().toStdString() << " (" << i << ")";
        }
    }
}

} // namespace
