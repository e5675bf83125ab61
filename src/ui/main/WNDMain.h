#pragma once
// The main window: the websites list, the keywords of the selected website,
// the results pages (table and graph) with the details pane, the toolbar and
// the window's menu commands. Every change of websites and keywords is written
// to the rank database at once.
//
// The results table, the graph, the details pane, the report, history, legend,
// competitor-analysis and database-optimisation windows are not built yet:
// their menu commands and toolbar buttons stay disabled until they are.

#include "shell/WindowMenu.h"
#include "common/Messenger.h"

#include <QPointer>
#include <QStringList>
#include <QToolBar>
#include <functional>

class ActionBar;
class ActionButton;
class Canvas;
class GradientCanvas;
class HISearchField;
class MegaListbox;
class Splitter;
class TigerButton;
class cLSTKeywords;
class cLSTWebSites;
class DragItem;
class Graphics;
class QFrame;

// The heading row drawn above a list (its list's headings on a grey gradient).
class cListHeaders;
class TBFilterList;
// The results pages: page 0 the table, page 1 the graph.
class MainPagePanel;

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
    Canvas* cGraphWords = nullptr;
    MegaListbox* LSTResults = nullptr;
    QFrame* RectBackground = nullptr;
    HISearchField* HISearchField1 = nullptr;
    TBFilterList* popFilters = nullptr;
    TigerButton* btneditfilter = nullptr;
    TigerButton* btndeletefilter = nullptr;
    QFrame* RectBackground1 = nullptr;
    TigerButton* PopSearchEngines = nullptr;
    TigerButton* popMonths = nullptr;
    TigerButton* popRank = nullptr;
    Canvas* cDomainDetails = nullptr;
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
    // Whether the definitions update is due (version differs, ignoring case, or
    // more than 2,000,000 seconds since the last update).
    static bool DefinitionsUpdateDue(const QString& storedVersion, const QString& runningVersion, double now,
                                     double lastUpdate);

    // ---- websites ----------------------------------------------------------------
    void AddNewWebsite();
    void EditWebSite(int row);
    void DeleteWebSite();

    // ---- keywords ----------------------------------------------------------------
    void ListKeywordsForSelectedURL();
    void AddNewKeyword();
    void EditKeyWord(int row);
    void DeleteKeyWord();
    void ToggleKeywordSearch();
    // The text of a drag of the selected keywords (one a line, list order).
    QString SelectedKeywordsDragText() const;
    // Stores the keywords the website lacks (trimmed, empty ones and repeats
    // left out) in one transaction; id -1 is the selected website. False when
    // no website is selected or the database refused the import.
    bool LoadKeywords(const QStringList& keywords, qint64 urlId);
    void ImportKeywords();
    // Refreshes the results pane; the table and graph are not built yet.
    void ShowResults();
    // The main window shows no tip windows; the results pane calls this before
    // it acts on a choice in its filter popup.
    void GetRidOfAnyTipsWindows() {}
    // The saved-filters popup: its last row "Add Filter..." opens the filter
    // editor for a new filter; the edit button opens it on the chosen filter.
    void popFilters_UserChange();
    void btneditfilter_Action();
    // Runs a filter editor as a sheet of this window (tests answer it).
    static std::function<void(class WNDFilterWindow* editor, QWidget* parent)>& FilterEditorRunner();
    void CheckRankings();
    void TBMain1_Action(const QString& item);
    // The Action menu of the keywords bar (tests answer it through the hook).
    static std::function<QString(const QStringList& items)>& ActionMenuChooser();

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
    bool _ViewSortKeywordsbyVisitors_Action();
    void EnableMenuItems() override;

    // The content size of the window (the toolbar and menu bar excluded).
    void SetContentSize(int width, int height);

protected:
    void Open() override;
    void Activate() override;
    void CloseWindow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateControls();
    void AddMenuHandlers();
    void PlaceControl(QWidget* control, int left, int top, int width, int height, int locks);
    void SetLock(QWidget* control, int lock, bool on);
    void Resizing();
    // The controls of the right side (results pages and their bars).
    QList<QWidget*> RightSide() const;
    void ApplyAnchors(const QSize& from, const QSize& to);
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

    QHash<QWidget*, int> locks_;
    QSize lastContentSize_;
    bool applyingAnchors_ = false;
    bool keywordEditCancelled_ = false;
    bool definitionsUpdateDue_ = false; // found by Open, acted on once the window shows
    qint64 pendingKeywordUrl_ = -1; // the website of the keyword row being typed, -1 for none
};
