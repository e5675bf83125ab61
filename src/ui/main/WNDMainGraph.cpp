// The main window's graph page and its history panel: the rank graph of the
// selected website drawn from the selections and the three popups above it,
// the engine popup's rows, the legend fed from the graph, and the panel that
// chooses which check the window shows.

#include "ui/main/WNDMain.h"

#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "graphs/SEStatsGraph.h"
#include "runtime/AppRegistry.h"
#include "runtime/Date.h"
#include "runtime/Localization.h"
#include "ui/main/MainStrings.h"
#include "ui/main/MainWidgets.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"
#include "widgets/base/MenuItem.h"
#include "widgets/charts/PlotmarkCanvas.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/cLSTKeywords.h"
#include "widgets/lists/cLSTWebSites.h"
#include "widgets/shell/MenuAccessors.h"

namespace {
// The rank popup's first row: no highest rank (the same text as the main window's caption).
const char* const kRankRows[] = {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "500", "1000"};
} // namespace

// The pointer is followed without a check, so graphWords_ must be set before a caller asks for the
// graph.
SEStatsGraph& WNDMain::GraphWords() const {
    return *graphWords_;
}

// Fills the two popups whose rows are fixed, then wires all three. The engine popup's rows depend
// on the website and come from ListSearchEnginesInGraphPopup.
void WNDMain::SetUpGraphPage() {
    popMonths->DeleteAllRows();
    // renderGraph passes the chosen row's index to StartDateForPeriod, so the rows must keep the
    // order in which PeriodRows gives them.
    for (const QString& row : SEStatsGraph::PeriodRows()) {
        if (row == QLatin1String("-")) {
            popMonths->AddSeparator();
        } else {
            popMonths->AddRow(row);
        }
    }
    popMonths->SetListIndex(0);
    popRank->DeleteAllRows();
    popRank->AddRow(MainStrings::kMaxRanking());
    popRank->AddSeparator();
    for (const char* row : kRankRows) {
        popRank->AddRow(QString::fromLatin1(row));
    }
    popRank->SetListIndex(0);
    for (TigerButton* popup : {PopSearchEngines, popMonths, popRank}) {
        popup->OnUserChange = [this] { renderGraph(); };
    }
    // Both registry callbacks look the window up through Peek at each call instead of holding
    // this; with no window the website is -1 and a chosen date does nothing.
    AppRegistry::Get().selectedWebsite = [] {
        WNDMain* w = WNDMain::Peek();
        return w ? w->LSTWebSites->GetIDForSelectedURL() : qint64(-1);
    };
    AppRegistry::Get().historyDateChosen = [] {
        if (WNDMain* w = WNDMain::Peek()) {
            w->ShowResults();
        }
    };
}

// An empty string means that no check is chosen; renderGraph then ends the graph at the website's
// latest date.
QString WNDMain::ChosenCheckDate() const {
    if (MGlobals::HistoryWindowOpened) {
        if (DRWHistory* history = DRWHistory::Peek()) {
            return history->SelectedDate();
        }
    }
    return QString();
}

void WNDMain::renderGraph() {
    const int row = LSTWebSites->ListIndex();
    if (row < 0 || !LSTWebSites->isURL(row)) {
        return;
    }
    if (PopSearchEngines->ListCount() == 0) {
        ListSearchEnginesInGraphPopup();
    }
    const qint64 websiteId = LSTWebSites->GetIDForSelectedURL();
    QList<qint64> keywords;
    // Selected keywords are taken in list order until kMaxCurves is reached; selections further
    // down are left out of the graph.
    for (int k = 0; k < LSTKeyWORDS->ListCount() && keywords.size() < SEStatsGraph::kMaxCurves; ++k) {
        if (LSTKeyWORDS->Selected(k)) {
            keywords << LSTKeyWORDS->GetKeywordID(k);
        }
    }
    QString endDate = ChosenCheckDate();
    if (endDate.isEmpty()) {
        RankDB* db = DBGlobals::MyDB();
        endDate = db ? db->GetMaxDateForUrl(websiteId) : QString();
    }
    const QString startDate = SEStatsGraph::StartDateForPeriod(popMonths->ListIndex(), Clock::NowDateTime());
    // Row 0 is the caption for no limit and gives -1, as does no row at all. A numbered row gives
    // its own text, so "30" becomes 30.
    const int highestRank = popRank->ListIndex() < 1 ? -1 : popRank->List(popRank->ListIndex()).toInt();
    const int engineRow = PopSearchEngines->ListIndex();
    // Without a chosen engine the id is 0.
    const qint64 engineId = engineRow < 0 ? 0 : PopSearchEngines->RowTag(engineRow).toLongLong();
    // What the chart reports while it draws anew is shown over this window
    // (through OnFailure); nothing more to do with it here.
    (void)cGraphWords->Run([&] {
        // The lambda takes the locals by reference, so Run must have finished with it before this
        // method returns.
        SEStatsGraph& graph = GraphWords();
        graph.ClearAllNodes();
        graph.TitleChange(LSTWebSites->Cell(row, 0));
        graph.renderGraph(websiteId, SEStatsGraph::KeywordClause(keywords), startDate, endDate, engineId, highestRank);
    });
    cGraphWords->Refresh(false);
    // The legend reads its curves from the graph, so it is fed after the graph is drawn.
    if (MGlobals::LegendWindowVisible) {
        RefreshLegend();
    }
}

void WNDMain::ListSearchEnginesInGraphPopup(bool keepChoice) {
    const int row = LSTWebSites->ListIndex();
    if (row < 0 || !LSTWebSites->isURL(row)) {
        return;
    }
    const int chosenRow = PopSearchEngines->ListIndex();
    // Read before the rows are deleted, and kept as an id because the new rows may stand in
    // another order. With id 7 chosen and new ids 3 and 7, row 1 is selected; if 7 is gone, row 0.
    const QVariant chosen = !keepChoice || chosenRow < 0 ? QVariant() : PopSearchEngines->RowTag(chosenRow);
    PopSearchEngines->DeleteAllRows();
    QStringList names;
    QList<qint64> ids;
    if (RankDB* db = DBGlobals::MyDB()) {
        db->GetSearchEnginesForSite(LSTWebSites->GetIDForSelectedURL(), names, ids);
    }
    int choose = 0;
    // Names and ids are parallel lists; the shorter one sets the number of rows.
    for (int i = 0; i < names.size() && i < ids.size(); ++i) {
        PopSearchEngines->AddRow(names.at(i), QVariant::fromValue(ids.at(i)));
        if (chosen.isValid() && chosen.toLongLong() == ids.at(i)) {
            choose = i;
        }
    }
    if (PopSearchEngines->ListCount() > 0) {
        PopSearchEngines->SetListIndex(choose);
    }
}

void WNDMain::RefreshLegend() {
    // The legend gets a plain pointer; graphWords_ keeps the ownership.
    WNDLegend::Get()->AddCurves(graphWords_.get());
}

// Brings the history panel and the engine popup in line with the website; the drawing is left to
// renderGraph.
void WNDMain::WebsiteChangedForGraph() {
    if (LSTWebSites->ListIndex() >= 0 && MGlobals::HistoryWindowOpened) {
        if (DRWHistory* history = DRWHistory::Peek()) {
            history->ShowHistory();
        }
    }
    ListSearchEnginesInGraphPopup();
}

void WNDMain::ShowHistoryWindow() {
    DRWHistory* history = DRWHistory::Get();
    history->ShowWindow();
    history->raise();
}

void WNDMain::ToggleHistoryWindow() {
    if (DRWHistory* history = DRWHistory::Peek()) {
        history->CloseWindowNow();
        return;
    }
    ShowHistoryWindow();
    if (DRWHistory* history = DRWHistory::Peek()) {
        history->TakeKeyboardIfKeysChose();
    }
}

bool WNDMain::_WindowHistory_Action() {
    // The panel shows beside this window; chosen by the keyboard, or while
    // it shows, it takes the keyboard.
    SingleInstance<DRWHistory>::Reach([this](DRWHistory*) { ShowHistoryWindow(); });
    return true;
}
