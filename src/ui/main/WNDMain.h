#pragma once
// The main window: the websites list, the keywords of the selected website,
// the results pages (table and graph) with the details pane, the toolbar and
// the window's menu commands. Every change of websites and keywords is written
// to the rank database at once, as one operation: refused (the file busy past
// the wait's limit) or failed, nothing of it is written and the lists show
// what the file holds. Its question names what it deletes; after a question
// or a wait, rows are found by id.
//
// The graph page and the history panel's hooks are in WNDMainGraph.cpp, the
// exports, the report window's opening, the companions' details and the
// Termquarry import in WNDMainExport/Reports/Companions/Termquarry.cpp, and the
// results table's behaviour in ResultsPane (ui/results). A command whose
// window is not built yet keeps its menu item and toolbar button disabled.

#include "common/Messenger.h"
#include "ui/companions/CNVNamescoutDetails.h"
#include "widgets/shell/WindowMenu.h"

#include <QPointer>
#include <QStringList>
#include <QToolBar>
#include <functional>
#include <memory>
#include <vector>

class ActionBar;
class ActionButton;
class Canvas;
class GradientButton;
class GradientCanvas;
class HISearchField;
class MegaListbox;
class ResultsPane;
class Splitter;
class TigerButton;
class cLSTKeywords;
class cLSTWebSites;
class DragItem;
class ImportProgress;
class KeywordStore;
class Graphics;

// The heading row drawn above a list (its list's headings on a grey gradient).
class cListHeaders;
class TBFilterList;
// The results pages: page 0 the table, page 1 the graph.
class MainPagePanel;
class PlotmarkCanvas;
class SEStatsGraph;

// The main window's toolbar: its items carry the item names.
class TBMain : public QToolBar {
    Q_OBJECT
public:
    explicit TBMain(QWidget* parent = nullptr);
    // The button of that name (nullptr for a spacer or an unknown name).
    QAction* Item(const QString& name) const;
    QStringList ItemNames() const { return names_; }
    // Clicks the item of that name.
    void Click(const QString& name);
    std::function<void(const QString& name)> OnAction;

private:
    QStringList names_;
};

class WNDMain : public WindowMenuWindow, public messenger {
    Q_OBJECT
public:
    WNDMain();
    ~WNDMain() override;

    // The open main window, or a new one (opened and shown). When the window
    // finds the engine definitions due for an update, the update window opens
    // in front of it.
    static WNDMain* Get();
    static WNDMain* Peek();

    // The check date whose results the results pane shows; "" for the newest.
    QString dateToSearch;

    // ---- controls ------------------------------------------------------------
    cLSTWebSites* LSTWebSites = nullptr;
    MainPagePanel* PagePanel1 = nullptr;
    PlotmarkCanvas* cGraphWords = nullptr;
    MegaListbox* LSTResults = nullptr;
    QWidget* RectBackground = nullptr;
    HISearchField* HISearchField1 = nullptr;
    TBFilterList* popFilters = nullptr;
    TigerButton* btneditfilter = nullptr;
    TigerButton* btndeletefilter = nullptr;
    QWidget* RectBackground1 = nullptr;
    TigerButton* PopSearchEngines = nullptr;
    TigerButton* popMonths = nullptr;
    TigerButton* popRank = nullptr;
    CNVNamescoutDetails* cDomainDetails = nullptr;
    ActionBar* ActionBar1 = nullptr;
    HISearchField* SearchKeywords = nullptr;
    cLSTKeywords* LSTKeyWORDS = nullptr;
    ActionBar* ABAddKeyword = nullptr;
    GradientCanvas* GradientCanvas1 = nullptr;
    cListHeaders* cLHKeywords = nullptr;
    TBMain* TBMain1 = nullptr;
    Splitter* Splitter1 = nullptr;
    cListHeaders* cListHeaders1 = nullptr;

    int LastWidth = 0;
    int Lastheight = 0;

    // ---- lifecycle and messages ------------------------------------------------
    void AppBroughtToFront();
    bool SendMessage(const QString& message, const QVariant& value) override;
    void ToggleNamescoutView(bool fromMenu);
    // The companion programs' roads (WNDMainCompanions.cpp): the domain
    // library's adder, and the details of the selected website's domain.
    void WireCompanions();
    void ShowWebsiteDomainDetails();
    // Whether the definitions update is due (version differs, ignoring case, or
    // more than 2,000,000 seconds since the last update).
    static bool DefinitionsUpdateDue(const QString& storedVersion, const QString& runningVersion, double now,
                                     double lastUpdate);

    // ---- websites ----------------------------------------------------------------
    void AddNewWebsite();
    void EditWebSite(int row);
    // Asks, naming the selected website, then deletes it with its keywords
    // and results on a worker, once the file's lock is free and while the
    // selection still names it (asked again when it changed meanwhile).
    void DeleteWebSite();

    // ---- keywords ----------------------------------------------------------------
    // `progress`, when given, is told the rows listed so far (see cLSTKeywords).
    void ListKeywordsForSelectedURL(const std::function<void(qsizetype listed)>& progress = {});
    // The same without holding the event loop on a website of many keywords
    // (they show once all are read and sorted): on selecting a website and
    // searching its keywords.
    void ListKeywordsForSelectedURLInTurns();
    void AddNewKeyword();
    void EditKeyWord(int row);
    // Asks, naming the selected keywords, then deletes those still selected
    // and still what the question named, all or none (asked again when the
    // selection changed meanwhile, refused in words when none is left).
    void DeleteKeyWord();
    void ToggleKeywordSearch();
    // The text of a drag of the selected keywords (one a line, list order).
    QString SelectedKeywordsDragText() const;
    // Stores the keywords the website lacks (trimmed, empty ones and repeats
    // left out), all or nothing; id -1 is the selected website. A large import
    // shows its progress in a modal window with Cancel. False when no website
    // is selected, the import was cancelled or the database refused it.
    bool LoadKeywords(const QStringList& keywords, qint64 urlId);
    // The same for the store's keywords at the indexes given (each stored as
    // it is: the store holds them cleaned). added, when given, receives how
    // many keywords were stored.
    bool LoadKeywords(std::shared_ptr<const KeywordStore> keywords, const std::vector<quint32>& indexes, qint64 urlId,
                      qsizetype* added = nullptr);
    // The same with the indexes answered by `choose` once the import runs (in
    // the progress window's cooperative thread when it shows, so that choosing
    // among a million keywords may give the event loop its turns); `most` is
    // how many it may answer at most.
    bool LoadKeywords(std::shared_ptr<const KeywordStore> keywords, qsizetype most,
                      const std::function<std::vector<quint32>()>& choose, qint64 urlId, qsizetype* added = nullptr);
    // Asks for a keyword list file and opens the import panel for it; false,
    // with nothing asked, when no website is selected (the user is told).
    bool ImportKeywords();
    // Tells the user and answers true when no website row is selected.
    bool RefuseWithoutWebsite();
    // Rebuilds the results table for the present choices (ResultsPane).
    void ShowResults();
    // The main window shows no tip windows; the results pane calls this before
    // it acts on a choice in its filter popup.
    void GetRidOfAnyTipsWindows() {}
    // The saved-filters popup: its last row "Add Filter..." opens the filter
    // editor for a new filter; the edit button opens it on the chosen filter.
    void popFilters_UserChange();
    void btneditfilter_Action();
    void CheckRankings();
    // Brings the open report window to the front, or opens one for the
    // selected website (a message when none is selected).
    void ShowReportWindow();
    bool _ReportsCreateReport_Action();
    void TBMain1_Action(const QString& item);

    // ---- menu handlers ------------------------------------------------------------
    bool _FileNewKeyword_Action();
    bool _FileNewWebSite_Action();
    bool _FileImportKeywords_Action();
    bool _ViewShowAllResults_Action();
    bool _ViewShowGraph_Action();
    bool _ViewShowTable_Action();
    bool _ViewShowYourRanking_Action();
    bool _FileCheckRankings_Action();
    bool _ViewSortKeywordsAlphabetically_Action();
    bool _EditPaste_Action();
    bool _ViewShowDomainDetails_Action();
    bool _FileOptimizeDatabase_Action();
    bool _ViewShowLegend_Action();
    // Hands the legend the chart of the graph page.
    void RefreshLegend();

    // ---- graph page and history (WNDMainGraph.cpp) ------------------------------
    // The rank graph shown on the graph page.
    SEStatsGraph& GraphWords() const;
    // Redraws the graph from the selected website and keywords, the chosen
    // check and the three popups; nothing without a selected website.
    void renderGraph();
    // Fills the engine popup with the engines that checked the website.
    // Lists the engines the website has results of and chooses the first, or
    // (keepChoice) the one chosen before when it is still listed.
    void ListSearchEnginesInGraphPopup(bool keepChoice = false);
    // Shows what a check stored, however it ended (finished, stopped, failed).
    void ShowCheckedResults();
    // The check chosen in the history panel while it is open; "" otherwise.
    QString ChosenCheckDate() const;
    // Opens the history panel, or brings it forward.
    void ShowHistoryWindow();
    // The toolbar's History button: shows the panel, or closes an open one.
    void ToggleHistoryWindow();
    bool _WindowHistory_Action();
    bool _ViewSortKeywordsbyVisitors_Action();
    // Saves the results table as indented XML (WNDMainExport.cpp).
    void ExportAsXML();
    bool _FileExportAsXML_Action();
    bool _ExportExportTableAsCSV_Action();
    bool _ExportExportTableAsTabDelimited_Action();
    // ---- keyword companion (WNDMainTermquarry.cpp) -------------------------------
    // Opens the Termquarry import window, or brings it forward.
    bool _FileImportFromTellmoorTermquarry_Action();
    // After an import from Termquarry: the websites' keyword counts and the
    // selected website's keywords are read again, the selection kept, once no
    // change of the keywords is under way and no keyword is being typed.
    void TermquarryKeywordsImported();
    void EnableMenuItems() override;
    // The behaviour of the results pane (table, search, filters, exports).
    ResultsPane* Results() const { return results_; }

    // The content size of the window (the toolbar and menu bar excluded).
    void SetContentSize(int width, int height);

Q_SIGNALS:
    // An import has staged another chunk of its keywords: `staged` of `total`
    // (the progress window, when one shows, says the same).
    void KeywordsStaged(qint64 staged, qint64 total);

protected:
    void Open() override;
    void Activate() override;
    void CloseWindow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Decides which column gives way to a change of width (see the locks).
    void Resizing() override;

private:
    // The websites' keyword counts that no paint reads (a website of
    // RankDB::kFewToCount keywords or more whose count is not kept), read in
    // parts on a cooperative thread; a paint posts it when it is not already
    // posted or running.
    void CountWebsitesKeywords();
    bool countsScheduled_ = false;
    // Shows the rows of an import (stored or not) in the keywords list and
    // the website's new count in the websites list.
    void ListImportedKeywords(bool stored, qint64 target, std::shared_ptr<const KeywordStore> keywords,
                              std::vector<quint32> fresh, qint64 first, ImportProgress* progress);
    // The controls, pane by pane (each with its own set-up and handlers).
    void CreateControls();
    void CreateResultsPages();
    void CreateViewBar();
    void CreateKeywordsPane();
    void CreateWebsitesPane();
    // Has a column's bar move the results pages' own controls with the page
    // panel when its grip is dragged: the page-wide ones narrow as the column
    // widens, the bar's left-hand buttons move along, the search field keeps
    // to the right edge.
    void MoveResultsPagesWith(ActionBar* bar);
    // The results pane's behaviour over the table page's controls.
    void CreateResultsPane();
    void AddMenuHandlers();
    void AddTermquarryHandlers();
    // Places a control and shows it; unlocked along a direction it keeps its place there.
    void Put(QWidget* control, int left, int top, int width, int height, int locks);
    // Sets the left and right locks, keeping the top and bottom ones.
    void SetHorizontalLocks(QWidget* control, int locks);
    void GradientCanvas1_ButtonAction(GradientButton* button);
    bool RefuseDuringCheck(bool deleting);
    void RedrawSelectedWebsiteBadge();
    void LSTWebSites_Change();
    bool LSTWebSites_KeyDown(const QString& key);
    void LSTWebSites_DroppedOnRow(int row, DragItem& item);
    void ActionBar1_ButtonAction(ActionButton* button);
    void ActionBar1_ControlsResized(int delta);
    void ABAddKeyword_ButtonAction(ActionButton* button);
    void ABAddKeyword_ControlsResized(int delta);
    bool LSTKeyWORDS_KeyDown(const QString& key);
    void LSTKeyWORDS_CellAction(int row, int column);
    void LSTKeyWORDS_CellLostFocus(int row, int column);
    bool LSTKeyWORDS_CellTextPaint(Graphics& g, int row, int column);
    void SortKeywords(bool byVisitors);
    void SetUpGraphPage();
    // The history panel's dates and the engine popup follow a new website.
    void WebsiteChangedForGraph();
    std::shared_ptr<SEStatsGraph> graphWords_;

    bool keywordEditCancelled_ = false;
    bool definitionsUpdateDue_ = false; // found by Open, acted on once the window shows
    ResultsPane* results_ = nullptr;
    qint64 pendingKeywordUrl_ = -1; // the website of the keyword row being typed, -1 for none
    QString pendingKeywordAddress_; // and its address when the row was opened
    // The keyword whose text is being edited, as it was when its editing began.
    struct EditedKeyword {
        qint64 id = -1;
        qint64 urlId = -1;
        QString text;
    };
    EditedKeyword editedKeyword_;
    void ForgetDeletedInAnalyses();
    // A change of the keywords under way (its question open, its wait for
    // the file): it finds its rows again by id once the event loop has
    // turned, and a re-list asked for meanwhile (an import's end) waits for
    // it, and for an open editor, to end.
    class KeywordChange;
    int keywordChanges_ = 0;
    bool keywordsRelistDue_ = false;
    void RelistKeywordsWhenFree();
    // Lists the selected website's keywords again, the selected ones still
    // selected: in turns, as a click lists them (a website of few is listed
    // before this returns).
    void RelistKeywordsKeepingSelection();
    // The selected website and its selected stored keywords, by id and text.
    struct PickedKeywords {
        qint64 urlId = -1;
        QList<qint64> ids;
        QStringList texts;
        bool operator==(const PickedKeywords& o) const { return urlId == o.urlId && ids == o.ids; }
    };
    PickedKeywords PickedKeywordsNow() const;
    // The row of the keyword being added (it has no id yet); -1 when the
    // list no longer holds it.
    int NewKeywordRow() const;
};
