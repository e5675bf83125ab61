#pragma once
// "Competitor Analysis": the user's own and competitors' websites side by
// side. Websites are ticked in one list, their keywords in a second; one
// engine and a highest rank are chosen, and one rank graph shows the found
// addresses of the first nine ticked keywords in that engine. A burst of
// ticks costs one rebuild, 500 ms after the last (Updater); popup choices,
// the keyword list's select-all and deselect-all and a loaded analysis
// rebuild at once. Analyses are saved by name into the preferences
// (CompetitorAnalyses.h) and listed in popTemplates, each row carrying its
// analysis object.
//
// One window at a time (Get); the main window opens it with Showme. The
// window's bounds are kept under "Compare_Left/Top/Width/Height" and restored
// inside the available screen. Keyword rows carry their id in column 0's cell
// tag; header rows carry the text "header" and never count as a keyword.
// The window follows the database's changes of websites and keywords at once;
// Save Analysis stores only the ticked websites (and their keywords) whose ids
// still name what the rows show, and says which it left out.
// Main thread only.

#include "db/KeywordCounts.h"
#include "ui/competitors/CompareKeywordList.h"
#include "widgets/shell/WindowMenu.h"

#include <QHash>
#include <QPoint>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class ActionBar;
class ActionButton;
class PlotmarkCanvas;
class QLabel;
class QPushButton;
class QTimer;
class ResultsStream;
class SEStatsGraph;
class TigerButton;
class TransportableDictionary;
class ListedKeywords;
class cLSTWebSites;
class cListHeaders;
class MegaListbox;

// The painted rounded frame behind the introduction.
class RoundRectangle : public QWidget {
public:
    explicit RoundRectangle(QWidget* parent = nullptr) : QWidget(parent) {}
    quint32 FillColor = 0xC9C9C9;
    quint32 BorderColor = 0xBBBBBB;
    int BorderWidth = 1;
    int CornerWidth = 16;
    int CornerHeight = 16;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class WNDCompareGraph : public WindowMenuWindow {
    Q_OBJECT
public:
    // The open window, or a new one (created, opened and shown).
    static WNDCompareGraph* Get();
    static WNDCompareGraph* Peek();
    static bool Exists();

    // Shows the window; on its first showing lists the websites and ticks the
    // one with the id (none for a negative id or one not listed).
    void Showme(qint64 urlId);

    // The ids of the ticked keyword rows in list order, joined by ","; header
    // rows never count.
    QString GetSelectedKeywordsAsString() const;
    // The list row of the keyword with the id (LSTKeywords->ShowRow shows
    // it); -1 when no keyword row has it.
    int GetKeywordForID(qint64 id) const;
    // A check has stored results: the graph is drawn again from them, in the
    // first engine a ticked website has results of unless the user chose one.
    void ChecksChanged();
    // Lists a stored analysis in popTemplates (a damaged one gets no row).
    void AddTemplate(const std::shared_ptr<TransportableDictionary>& analysis);

    // Keyword id → ticked, as the user ticked them one by one.
    QHash<qint64, bool> CheckedKeywords;

    // Controls, named as in the layout.
    std::shared_ptr<SEStatsGraph> graph;
    PlotmarkCanvas* cGraphCompare = nullptr;
    cLSTWebSites* LSTWebsites = nullptr;
    CompareKeywordList* LSTKeywords = nullptr;
    cListHeaders* cListHeaders1 = nullptr;
    cListHeaders* cListHeaders2 = nullptr;
    TigerButton* PopSearchEngines = nullptr;
    QLabel* txtShowRank = nullptr;
    TigerButton* popRank = nullptr;
    ActionBar* ActionBar1 = nullptr;
    ActionBar* ABAddKeyword = nullptr;
    QLabel* txtSearchEngine = nullptr;
    QPushButton* PushButton1 = nullptr;
    RoundRectangle* RoundRectangle1 = nullptr;
    QLabel* StaticText1 = nullptr;
    TigerButton* popTemplates = nullptr;
    TigerButton* TBSaveAnalysis = nullptr;
    TigerButton* TBDeleteAnalysis = nullptr;
    QTimer* Updater = nullptr;

    // Handlers (public so that tests reach them as the user would).
    void LSTWebsites_CellAction(int row, int column);
    void LSTWebsites_DoubleClick(int row);
    void LSTKeywords_CellAction(int row, int column);
    void LSTKeywords_ItemDoubleClicked(int row);
    void PopSearchEngines_UserChange();
    void popRank_UserChange();
    void ActionBar1_ButtonAction(ActionButton* button);
    void ABAddKeyword_ButtonAction(ActionButton* button);
    void PushButton1_Action();
    void popTemplates_Change();
    void popTemplates_UserChange();
    void TBSaveAnalysis_Action();
    void TBDeleteAnalysis_Action();
    bool _FileClose_Action();
    bool _ViewShowLegend_Action();

    // The highest rank of popRank's text (0 for "Max Ranking").
    int MaxRank() const;
    // How many times the graph was rebuilt (the window's own count).
    int GraphRebuilds() const { return rebuilds_; }
    // Whether a ticked website's keywords are still coming (read in turns).
    bool KeywordsComing() const;
    // How many keyword rows the window keeps in memory beside the list's
    // window: those of the ticked websites of few keywords (and of websites
    // unticked since, until the list is filled afresh).
    qsizetype KeywordRowsKept() const;

    static constexpr int kWidth = 900;
    static constexpr int kHeight = 433;
    static constexpr int kMaxGraphKeywords = 9;

    WNDCompareGraph();
    ~WNDCompareGraph() override;

    void Activate() override;
    void EnableMenuItems() override;

protected:
    void Open() override;
    void CloseWindow() override;
    void Resized() override;

private:
    void CreateControls();
    // Lays the graph out again once it is open.
    void ResizeGraph();
    void AddMenuHandlers();
    void DoCellActionForWebsites();
    // A followed change of the website (added, edited or deleted).
    void FollowWebsite(qint64 urlId);
    // The ticked websites and keywords that still are what their rows show;
    // the addresses of ticked websites that are not (they are unticked). False
    // when the database cannot answer.
    bool ConfirmTicked(QStringList* websiteIds, QStringList* keywordIds, QStringList* gone);
    // Selects the first engine of the popup that has checks of a ticked
    // website; with none, the popup stays as it is.
    void ChooseEngineWithChecks();
    void DoCellActionForKeywords(int row, int column);
    void GetKeywordsForSelectedWebsites();
    void UPDATEGraph();
    void renderGraph(qint64 engineId, const QString& keywordClause);
    void RestartUpdater();
    void ResetTemplatesPopup();
    void RefreshLegend();
    // The select-all / deselect-all menu under a bar; true when a choice
    // changed the list.
    bool SelectionMenu(ActionBar* bar, MegaListbox* list, bool keywordList);
    bool IsKeywordRow(int row) const;
    void RestoreBounds();

    int rebuilds_ = 0;
    // The name of the last save the preferences file refused, offered again.
    QString unsavedName_;
    // The user (or a saved analysis) picked the engine: ticking websites
    // leaves it alone.
    bool engineChosen_ = false;

    // The keyword list's rows (LSTKeywords holds only those around what it
    // shows and reads them from here): each ticked website's block, a header
    // and its keywords, in the websites list's order. A tick adds or removes
    // one block; the others stay as they are while the file is as it was when
    // they were read (stamp_). A website of fewer than RankDB::kFewToCount
    // keywords keeps its rows in KeywordRows (the .cpp: texts, ids and sort
    // keys, read and sorted at once).
    class KeywordRows;
    std::shared_ptr<KeywordRows> keywordRows_;
    //
    // A website of many keywords is read by a reader of its own
    // (db/ResultsStream, the order db/KeywordOrder's): its header shows at
    // once and its rows come in slices between turns of the event loop
    // (FillSlice) into a file of their own (ListedKeywords), so no turn waits
    // for the website's size and memory does not grow with it.
    //
    // What is ticked is kept per block, never per row: a base (as the user
    // ticked them one by one in CheckedKeywords, as the applied analysis says,
    // all, none) and the keywords ticked or unticked one by one since.
    struct Ticks {
        enum class Base { Checked, Analysis, All, None };
        Base base = Base::Checked;
        std::shared_ptr<const QSet<qint64>> analysis;
        QHash<qint64, bool> own;
    };
    struct Block {
        qint64 urlId = 0;
        QString title;
        // The rows in KeywordRows (a website of few), from `first` on.
        qsizetype first = 0;
        qsizetype few = 0;
        // The rows of a website of many, and its reader until the last came.
        std::shared_ptr<ListedKeywords> listed;
        std::shared_ptr<ResultsStream> stream;
        // The places of its keywords looked up so far (-1: not listed).
        std::shared_ptr<QHash<qint64, qsizetype>> places = std::make_shared<QHash<qint64, qsizetype>>();
        QString failure; // told at the next slice
        Ticks ticks;
    };
    std::vector<Block> blocks_;
    KeywordCounts::Stamp stamp_;
    // How many keywords the block lists (its header not counted).
    static qsizetype KeywordsOf(const Block& b);
    // Every row of the list, headers included.
    qsizetype RowCount() const;
    // LSTKeywords' lines of the list rows first to first + count - 1.
    void ReadRows(qsizetype first, qsizetype count, std::vector<CompareKeywordList::Line>& out) const;
    bool Ticked(const Block& b, qint64 id) const;
    // The block's ticked keywords in list order (their index in the block and
    // id) until `each` answers false; false then.
    bool ForEachTicked(const Block& b, const std::function<bool(qsizetype index, qint64 id)>& each) const;
    // The same over every block, in list order.
    void ForEachTicked(const std::function<bool(const Block& b, qsizetype index, qint64 id)>& each) const;
    QString KeywordText(const Block& b, qsizetype index) const;
    // The text of the list row's keyword ("" for a header or no row).
    QString TextOfRow(qsizetype row) const;
    // The keyword's index in a block of many; -1 when it is not there.
    qsizetype PlaceIn(const Block& b, qint64 id) const;
    // The keyword's index in the block; -1 when it is not there.
    qsizetype IndexIn(const Block& b, qint64 id) const;
    // The block the list row is in, or nullptr.
    Block* BlockOfRow(qsizetype row);
    // The website's block: its header, and its keywords at once or a reader
    // for them.
    Block MakeBlock(qint64 urlId, const QString& title);
    // Takes what the readers hold, for a few milliseconds, into their blocks.
    void FillSlice();
    void QueueFill();
    QTimer* fillTurn_ = nullptr;
    // A row listed by a slice came ticked: the graph is rebuilt at the end.
    bool tickedInFill_ = false;
};
