#pragma once
// "Create Report": the report window. One report of one website, built from
// sections (saved filters shown as result tables or rank graphs, text
// sections, competitor comparisons), an optional header and footer, and the
// report's variables, with a live PDF preview on the right.
//
// The window is the one holder of the report's state; the rendering reads it
// through Source(). Every edit ends in UpdateReport, which marks the template
// changed (unless DontSetSaved absorbs the request) and asks for a new
// preview. Keyword ticks and drag reordering go through TMRReDoScan, a
// one-second single shot, so a burst of them renders once.
//
// Templates live in the popTemplates menu: "Custom", the stored templates and
// four commands (Save, Save As..., Rename, Delete). Commands are recognised by
// their place in the menu, never by their text, so a template may carry any
// name. The list goes back to "ReportTemplates" at each of the four commands
// and when the window closes, and only when the menu was filled.
//
// The window keeps its website's id with the address it had (URLAddress) and
// follows the database's changes at once: an edited address is the report's
// new title and "(%URL%)", changed keywords are listed anew (a deleted one
// leaves the sections), and a deleted website closes the window after saying
// so. Export, Print and Publish write only while the id still names that
// address, so nothing of another website is written under this one's name.
// A deleted website's or keyword's ids leave every section and template at
// once; the menus of analyses and filters are filled as they open (the filters
// also when they are stored anew), and the Date Checked list follows a check
// removed in History. A section added or a template saved keeps only what
// the file still holds, and says what it left out.
//
// Single instance (Get); Peek answers the open one. Main thread; the preview
// rendering runs on a cooperative thread that reads the window's sections
// between its yields.

#include "prefs/FilterDetails.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportVariables.h"
#include "reports/StoredIds.h"
#include "runtime/Date.h"
#include "runtime/Picture.h"
#include "ui/reports/NamedToolbar.h"
#include "widgets/lists/FollowedChanges.h"
#include "widgets/shell/WindowMenu.h"

#include <QPointer>
#include <functional>
#include <memory>

class AddRemoveButtons;
class AddRemoveExtension;
class AquaButton;
class EnhancedCheckbox;
class Graphics;
class MegaListbox;
class ReportPrinter;
struct PDFSheet;
class QFrame;
class QLabel;
class QTimer;
class SaveProgressIndicator;
class StyledText;
class TBFilterList;
class TigerButton;
class WNDReportEditor;
struct ReportInput;
class cPDFViewers;

// The report window's toolbar: report variables, three spaces, add filter
// section, add text section, appearance, a space, print, publish, export.
class TbReport : public NamedToolbar {
    Q_OBJECT
public:
    explicit TbReport(QWidget* parent = nullptr);
};

class WNDReports : public WindowMenuWindow {
    Q_OBJECT
public:
    WNDReports();
    ~WNDReports() override;

    // The report window, created (not shown) on first use.
    static WNDReports* Get();
    // The open report window, or nullptr.
    static WNDReports* Peek();

    // Opens the window for the website: title, variables, check dates,
    // templates, the first two saved filters as sections, keywords and
    // engines. A website without checks is told so and the window closes
    // without being shown.
    void ShowMe(qint64 urlId);

    // ---- state read by the rendering ---------------------------------------
    qint64 URLId = 0;
    QString URLAddress; // the website's address as the window shows it
    QList<Date> Dates;  // newest first
    ReportTemplatePtr CurrentReportTemplate;
    std::shared_ptr<VariableDictionary> Variables;
    std::shared_ptr<StyledText> reportHeader; // nullptr: none written
    std::shared_ptr<StyledText> reportFooter;
    PicturePtr DefaultPic;
    QString f;            // the file the last rendering wrote
    QString LastTempFile; // the last temporary preview file
    bool DontSetSaved = false;
    bool templateModified = false;

    // One section as the rendering takes it: the row's section and the check
    // date it reports on.
    struct Section {
        FilterDetailsPtr details;
        int dateIndex = 0; // index into Dates
    };
    // The sections in report order.
    QList<Section> Sections() const;
    // What a rendering reads: a copy of the report as the window shows it.
    ReportInput Snapshot() const;
    // The header and footer as printed: only while its box is ticked.
    std::shared_ptr<StyledText> PrintedHeader() const;
    std::shared_ptr<StyledText> PrintedFooter() const;
    // The engine the graph popup shows (0 without engines): the engine of a
    // graph section that has none of its own.
    qint64 ShownSearchEngine() const;

    // ---- controls ------------------------------------------------------------
    TbReport* TbReport1 = nullptr;
    QLabel* lblTemplates = nullptr;
    TigerButton* popTemplates = nullptr;
    TigerButton* popCompareGraphs = nullptr;
    TBFilterList* TBFilterList1 = nullptr;
    MegaListbox* LSTFilters = nullptr;
    // What a Date Checked cell of LSTFilters leaves to the popup's arrows.
    static constexpr int kDateArrowsRoom = 12;
    AddRemoveExtension* ARActionmenu = nullptr;
    AddRemoveButtons* AddRemoveButtons1 = nullptr;
    EnhancedCheckbox* chkShowAllSearchResults = nullptr;
    TigerButton* TBTable = nullptr;
    TigerButton* TBGraph = nullptr;
    QFrame* Separator1 = nullptr;
    MegaListbox* LSTKeywords = nullptr;
    QLabel* StaticText4 = nullptr;
    TigerButton* popStartDate = nullptr;
    TigerButton* popSearchEngines = nullptr;
    QFrame* Separator2 = nullptr;
    EnhancedCheckbox* chkUseHeader = nullptr;
    TigerButton* TBEditHeader = nullptr;
    EnhancedCheckbox* chkUseFooter = nullptr;
    TigerButton* TBEditFooter = nullptr;
    SaveProgressIndicator* SaveProgressIndicator1 = nullptr;
    cPDFViewers* PDFViewer1 = nullptr;
    QTimer* TMRReDoScan = nullptr;
    // Command carriers, never shown: their enabled state says whether the
    // command applies to the selected row; Push runs it.
    AquaButton* AQEditFilter = nullptr;
    AquaButton* AQEditDescription = nullptr;

    // ---- the preview ---------------------------------------------------------
    // Marks the template changed (or clears DontSetSaved) and asks for a new
    // preview rendering.
    void UpdateReport();
    // Renders the report into the file and shows why when it could not be
    // written; an empty path asks for a new temporary preview file instead
    // (answered as not written). True when the file was written.
    bool RenderTemplate(const QString& target);
    // Shows the file the last rendering wrote (f) in the preview.
    void TMRUpdateReport_Action();
    void TMRReDoScan_Action();
    // Restarts the one-second countdown to the next preview.
    void RestartReDoScan();

    // ---- sections ----------------------------------------------------------
    // Appends a row for a copy of the section (newest check date); no preview.
    void AddFilterToList(const FilterDetails& section);
    void AddNewReportFilter();
    void AddNewReportText();
    void DuplicateReport(int row);
    // A section changed elsewhere (the text editor): asks for a preview when a
    // row holds that very object.
    void UpdateFilter(const FilterDetailsPtr& section);
    // The section of the selected row, or nullptr.
    FilterDetailsPtr SelectedSection() const;
    FilterDetailsPtr RowSection(int row) const;

    void AQEditFilter_Action();
    void AQEditDescription_Action();
    void LSTFilters_Change();
    void LSTFilters_CellOptionChange(int row, int column, const QString& text, int index);
    void LSTFilters_CellAction(int row, int column);
    void LSTFilters_DoubleClick(int row);
    bool LSTFilters_KeyDown(const QString& key);
    bool LSTFilters_CellTextPaint(Graphics& g, int row, int column, int x, int y);
    bool LSTFilters_DragReorderRows(int newPosition, int parentRow);
    void AddRemoveButtons1_Remove();
    void AddRemoveButtons1_MouseDown(int x, int y, int part);
    void ARActionmenu_Action();

    // ---- section options, header and footer ------------------------------------
    void TBTable_Action();
    void TBGraph_Action();
    void chkShowAllSearchResults_Action();
    void LSTKeywords_CellAction(int row, int column);
    void LSTKeywords_DoubleClick(int row);
    void popStartDate_UserChange();
    void popSearchEngines_UserChange();
    void popCompareGraphs_UserChange();
    void TBFilterList1_UserChange();
    void chkUseHeader_Action();
    void chkUseFooter_Action();
    void TBEditHeader_Action();
    void TBEditFooter_Action();
    void UpdateHeader(const std::shared_ptr<StyledText>& text);
    void UpdateFooter(const std::shared_ptr<StyledText>& text);
    // Fills the keyword list and the engine popup for the website.
    void LoadKeywords();
    void ListSearchEnginesInGraphPopup();
    // Stores the ticked keywords in the selected section; with update, the
    // preview follows one second after the last tick.
    void KeywordListCellAction(bool update);
    void SetUnsaved();
    void SetSaved();

    // The period rows of popStartDate, part of the stored section format.
    static const QStringList& GraphPeriods();

    // ---- templates -----------------------------------------------------------
    void LoadReportsToPopupmenu();
    void SaveReportTemplates();
    // Stores the list and writes the preferences file at once; a failure is
    // told over the window with `notSaved`, naming what was not written.
    bool WriteReportTemplates(const QString& notSaved);
    // Saves the window into the template of the row (-1: a new template under
    // a name the user gives). False when nothing was saved.
    bool ReportSave(int row);
    void ReportDelete(int row);
    void ReportRename(int row);
    void popTemplates_UserChange();
    void popTemplates_Change();
    // The Save Report command and the close prompt's Save.
    bool SaveReport();
    // The template of a menu row, or nullptr.
    ReportTemplatePtr RowTemplate(int row) const;

    // ---- output -----------------------------------------------------------------
    void ExportReport();
    void PrintReport();
    // Prints the report's own pages fitted to the printer's paper: into the
    // printer's file for "Print to File", else through the printer's queue.
    // False (the reason shown) when it could not.
    bool PrintTo(ReportPrinter& printer);
    // Renders the pages fitted to the sheet into the file; false (the reason
    // shown) when it could not.
    bool PrintInto(const QString& file, const PDFSheet& sheet);
    void DoEditColumnWidths();
    void PublishReport();
    void ShowAppearance();
    void ShowVariables();

    void TbReport1_Action(const QString& item);

    // Hands the preview file on to be published: the FTP upload window over
    // this one, set when the window is made (empty: publishing is not
    // available, and the command and its toolbar button are disabled).
    std::function<void(const QString& file, QWidget* parent)> Publisher;

Q_SIGNALS:
    // A preview rendering was asked for (the rendering starts or restarts).
    void PreviewRequested();
    // A rendering wrote a file (f names it).
    void PreviewWritten(const QString& file);

public:
    void EnableMenuItems() override;

protected:
    void Open() override;
    bool CancelClose(bool appQuitting) override;
    void CloseWindow() override;

private:
    void CreateControls();
    void AddMenuHandlers();
    // Shows the section's settings in the option controls without changing it.
    void ShowSectionOptions();
    void SetSectionDate(int row, int dateIndex);
    QString DateText(int index) const;
    // The Date Checked column as wide as its widest date (and its heading)
    // beside the popup's arrows, so that two checks of one day read apart in
    // every row; the filters' names take the rest of the list.
    void FitDateColumn();
    void FillTemplateFromWindow(ReportTemplate& t, const QString& name);
    void OpenEditor(const FilterDetailsPtr& item, const QString& mode);
    // Pops a menu of texts ("-" a separator) below the control, through
    // MacMenu::PopUp, and answers the text chosen ("" for none).
    QString Choose(const QStringList& items, QWidget* under);
    // Starts or restarts the preview rendering.
    void StartPreview();

    // Fills the analyses menu from the stored analyses: when the window is
    // made and each time the menu opens.
    void FillCompareGraphs();

    // Whether the window's website is still the one it shows; when not, the
    // user is told that `what` was not done.
    bool WebsiteStillShown(const QString& what);
    // After an output was written: false, with the file removed, when the
    // website went while it was written.
    bool StillShownAfterWriting(const QString& file, const QString& what);
    void FollowEditedWebsite(const QString& url);
    void FollowDeletedWebsite();
    // Lists the website's keywords anew and shows the selected section again.
    void FollowKeywords();
    // A check of the website was removed (in History, or with the only keyword
    // checked at that moment): the Date Checked list offers the
    // checks the file holds, a section on the removed check reports on the
    // newest one (the user told which), and a website left without checks
    // closes the window as when it is opened for one.
    void FollowChecks();
    // FollowChecks once the current event is done (once for a burst).
    void FollowChecksSoon();
    // Drops the ids of deleted websites and keywords from every section shown
    // (competitor graphs and the website's own graphs alike) and from the
    // templates of the menu; whether a section changed.
    bool ForgetDeletedInSections();
    // Drops from the section the ids of websites and keywords the file no
    // longer holds; how many went, and in words ("1 deleted website").
    static StoredIds::Dropped LeaveOutGone(FilterDetails& section);
    static QString DroppedText(const StoredIds::Dropped& dropped);
    // Closes the window as the user closes it, once the current event is done.
    void CloseSoon();
    QList<QMetaObject::Connection> ConnectChanges(WebsiteChanges& changes);
    FollowedChanges changes_{[this](WebsiteChanges& changes) { return ConnectChanges(changes); }};

    bool templatesLoaded_ = false;
    bool checksFollowPending_ = false;
    QPointer<WNDReportEditor> editor_;
    struct Preview;
    std::unique_ptr<Preview> preview_;
};
