#pragma once
// The behaviour of the main window's results pane: the rebuild of the results
// table (ShowResults), its search field and column menu, the saved-filter
// popup's Edit and X buttons, the table's painting, clicks, keys and heading
// clicks, the exports, and the view bar's six segments.
//
// The window owns the controls and hands them over; what the pane needs from
// the rest of the window (the selected website and keywords, the history
// window's date, the graph page, the domain-details pane) comes through the
// hooks, each optional. The pane changes nothing else of the window.
//
// Main thread. Typing in the search field rebuilds the table once the typing
// pauses (kSearchPauseMs), not at every keystroke. A rebuild shows its first
// rows at once; its query runs on a thread of its own, on a connection of its
// own, and the rest of the rows are added in short slices as they come (the
// window never waits for a large check, nor for its sort, and a rebuild never
// waits for the reader of the one before: it is told to stop and let go); the
// rows hold check ids and their texts are read as they are shown. While a
// sorted column's rows are sorted the table says so. Exports wait until every
// row is read.

#include "db/ResultsStream.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class GradientButton;
class GradientCanvas;
class Graphics;
class HISearchField;
class MegaListbox;
class RankDB;
class RecordSet;
namespace ResultsPlan {
struct Plan;
}
class TBFilterList;
class TigerButton;
class QWidget;

class ResultsPane : public QObject {
    Q_OBJECT
public:
    struct Controls {
        MegaListbox* table = nullptr;
        HISearchField* search = nullptr;
        TBFilterList* filters = nullptr;
        TigerButton* editFilter = nullptr;
        TigerButton* deleteFilter = nullptr;
        GradientCanvas* viewBar = nullptr;
        QWidget* window = nullptr; // parent of the save dialog and messages
    };
    struct Hooks {
        // The selected website's id; -1 when no website row is selected.
        std::function<qint64()> websiteId;
        std::function<QString()> websiteURL;
        // The ids of the selected keywords, in list order.
        std::function<QList<qint64>()> keywordIds;
        // The check date chosen in the history window ("" for none).
        std::function<QString()> historyDate;
        // Whether the graph page is shown, and its drawing.
        std::function<bool()> graphShown;
        std::function<void()> renderGraph;
        // The domain-details pane below the table.
        std::function<void(const QString& url)> showDomainDetails;
        std::function<void()> clearDomainDetails;
        // The database; DBGlobals::MyDB() when not set.
        std::function<RankDB*()> database;
        // Opens an address in the browser (Launcher::OpenURL when not set).
        std::function<bool(const QString& address)> openURL;
        // Called on each results reader's thread from inside its statement
        // (ResultsStream::SetProgressHook; tests hold a reader there).
        std::function<void()> readerProgress;
    };

    static constexpr int kSearchPauseMs = 200;

    // dateToSearch is the window's remembered check date ("" for the newest).
    ResultsPane(const Controls& controls, Hooks hooks, QString& dateToSearch, QObject* parent = nullptr);
    ~ResultsPane() override;

    // Rebuilds the table from the window's present choices.
    void ShowResults();
    // The heading widths the pane remembers (every heading ever shown).
    const QHash<QString, int>& ColWidths() const { return colWidths_; }

    // --- search field ---
    // A new column menu (text size 12) with the table's headings; nothing ticked.
    void SetFilterMenu();
    void SearchMenuItemSelected(int item);
    // True while a rebuild waits for the typing to pause.
    bool SearchPending() const { return searchTimer_.isActive(); }
    // Runs the waiting rebuild now (nothing when none waits).
    void RunPendingSearch();

    // --- saved filters ---
    void FiltersChanged();
    void DeleteFilter();
    // Stores the filters the popup carries, in row order, under "Filters",
    // and writes the preferences file at once; a failure is told, naming the
    // filter `name` saved (or, with `deleted`, deleted), "" for the list.
    static void SaveFilters(TBFilterList& popup, const QString& name = QString(), bool deleted = false);

    // --- view bar ---
    // Fills the bar with its segments: the label "Show: ", "Ranking" and
    // "Search Results", a flexible space, "Table" and "Graph".
    void BuildViewBar();
    bool AllResults() const;

    // --- the table's events ---
    bool MouseDown(int x, int y);
    void MouseUp(int x, int y);
    bool SortColumn(int column);
    void SelectionChanged();
    bool KeyDown(const QString& key);
    // Whether x (list coordinates) lies on the go-to arrow of the column.
    bool InGoToArea(int column, int x) const;
    // The address the go-to arrow of the cell opens ("" for none).
    QString LinkFor(int row, int column);

    // --- exports ---
    // Asks for a file and writes the table as CSV or tab-separated text.
    void ExportTable(bool csv);
    // Whether the exports are available (a website selected, the table shown).
    bool CanExport() const;
    // Whether the table's rows are still of the website they were read for
    // (its id names the address it had then); when not, the user is told that
    // the export was not written. An export asks after its file is chosen.
    bool TableStillOfItsWebsite();

    // True while the rows of the last rebuild are still being read.
    bool Filling() const { return fill_ != nullptr; }
    // The time a rebuild waits for rows before it returns (the first screen of
    // a large check, all of a small one); the rest is added in slices of at
    // most kSliceMs between turns of the event loop, as the reader hands them
    // over.
    static constexpr int kFirstScreenMs = 30;
    static constexpr int kSliceMs = 8;
    static constexpr int kSliceRows = 2048;
    // The first screen's budget, kFirstScreenMs unless set (0: the rebuild
    // returns before it takes any row, as on a machine that holds the thread
    // up that long).
    void SetFirstScreenMs(int ms) { firstScreenMs_ = ms; }

private:
    RankDB* Database() const;
    // The website of the last rebuild, as it was then.
    qint64 shownId_ = -1;
    QString shownUrl_;
    // Reads the rows of the plan into the table: the query runs on a reader
    // thread (ResultsStream); its rows are added for up to kFirstScreenMs
    // at once, then in slices.
    void FillTable(RankDB& db, const ResultsPlan::Plan& plan, std::unique_ptr<RecordSet> shown);
    void AddBatch();
    void FillSlice();
    // The next slice, after the events that came meanwhile (once).
    void QueueSlice();
    void EndFill(ResultsStream::State state);
    void StopFilling();
    void ReportReadFailure(const QString& why);
    void SearchTextChanged();
    void ReportRefusedFilter(const QString& name, const QString& why);

    Controls c_;
    Hooks hooks_;
    QString& dateToSearch_;
    QHash<QString, int> colWidths_;
    QSet<QString> userSized_; // headings whose width the user gave by a drag
    bool preventFilterChange_ = false;
    bool inSelectionChange_ = false;
    QTimer searchTimer_;
    QString lastRefused_;
    // The heading the exports give the group's value, "" when a column shows it.
    QString exportGroupHeading_;
    struct Fill;
    std::unique_ptr<Fill> fill_;
    int firstScreenMs_ = kFirstScreenMs;
};
