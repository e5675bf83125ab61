// The report window as a whole: layout, opening for a website, menus,
// toolbar, the close prompt and closing. Sections, options, templates and
// output have files of their own.

#include "ui/reports/WNDReports.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/Resources.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "reports/StoredIds.h"
#include "runtime/Dialogs.h"
#include "ui/publish/WNDFTPUpload.h"
#include "ui/reports/ReportsStrings.h"
#include "ui/reports/SaveProgressIndicator.h"
#include "ui/reports/WNDReportEditor.h"
#include "ui/reports/WNDReportsPreview.h"
#include "ui/reports/cPDFViewers.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/base/MenuItem.h"
#include "widgets/controls/AddRemoveButtons.h"
#include "widgets/controls/AquaButton.h"
#include "widgets/controls/EnhancedCheckbox.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/platform/MacMenu.h"
#include "widgets/shell/MenuAccessors.h"

#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Each text is read by calling its name, as in kFilters(). A text holding %1 or %2 has to be given
// its values with arg() where it is used; the order of the arguments is the one told in the note
// above it.
QV_LOCALIZED(kReportVariables, "WNDReports", "Report Variables")
//: Toolbar button of the reports window: the report's look.
QV_LOCALIZED(kAppearance, "WNDReports", "Appearance")
QV_LOCALIZED(kSectionActionsName, "WNDReports", "Section Actions")
QV_LOCALIZED(kPrintReport, "WNDReports", "Print Report")
QV_LOCALIZED(kPublishReport, "WNDReports", "Publish Report")
QV_LOCALIZED(kExportReport, "WNDReports", "Export Report")
//: Column heading of the reports window's list of sections.
QV_LOCALIZED(kFilters, "WNDReports", "Filters")
QV_LOCALIZED(kDateChecked, "WNDReports", "Date Checked")
QV_LOCALIZED(kAddHeader, "WNDReports", "Add Header")
QV_LOCALIZED(kAddFooter, "WNDReports", "Add Footer")
//: Button of the reports window: edits the header or the footer.
QV_LOCALIZED(kEdit, "WNDReports", "Edit...")
QV_LOCALIZED(kShowAllResults, "WNDReports", "Show All Results")
QV_LOCALIZED(kShowAllResultsTip, "WNDReports",
             "Whether or not to show all search results or just results for the selected website.")
//: Column heading of the reports window's keyword list.
QV_LOCALIZED(kKeywords, "WNDReports", "Keywords")
//: Button of the reports window: shows a section as a table.
QV_LOCALIZED(kTable, "WNDReports", "Table")
//: Button of the reports window: shows a section as a graph.
QV_LOCALIZED(kGraph, "WNDReports", "Graph")

QV_LOCALIZED(kCreateReport, "WNDReports", "Create Report[*]")
//: Label before the reports window's templates menu.
QV_LOCALIZED(kTemplates, "WNDReports", "Templates:")
QV_LOCALIZED(kGraphOptions, "WNDReports", "Graph options:")
//: Title of the reports window; %1: the website's address.
QV_LOCALIZED(kCreateReportPrefix, "WNDReports", "Create Report: %1")
//: Message, then its explanation after the blank line; %1: the website's address.
QV_LOCALIZED(kReportWebsiteDeleted, "WNDReports",
             "The website %1 was deleted.\n\nIts report window closes; nothing more is written for it.")
//: Message, then its explanation after the blank line; %1: what was not done, a sentence.
QV_LOCALIZED(kReportWebsiteGone, "WNDReports",
             "%1\n\nThe website of this report was deleted in the meantime; nothing was written for it.")
//: Message, then its explanation after the blank line; %1: the website's address.
QV_LOCALIZED(kReportChecksGone, "WNDReports",
             "The last check of %1 was removed.\n\nA report needs a check: its report window closes.")
//: Message, then its explanation after the blank line; %1: the newest check's date, %2: the sections' names.
QV_LOCALIZED(kSectionsOnRemovedCheck, "WNDReports",
             "A check this report showed was removed.\n\nThese sections now report on the newest check, of %1: "
             "%2.")
QV_LOCALIZED(kDontSave, "WNDReports", "Don\u2019t Save")
QV_LOCALIZED(kSaveTemplateBeforeClosing, "WNDReports",
             "Do you want to save changes to this report template before closing?")
QV_LOCALIZED(kSaveTemplateExplanation, "WNDReports",
             "If you don't save your report template, your changes will be lost the "
             "next time you create a report.")
} // namespace

// The first field of each item is its name, and TbReport1_Action picks the command by comparing
// that name. An item renamed here and not there would do nothing when clicked. CreateControls also
// looks up "TBPublish" by name.
TbReport::TbReport(QWidget* parent)
    : NamedToolbar(QStringLiteral("TbReport1"),
                   {{"TBVariables", Button, kReportVariables(), "editvariables.png"},
                    {"ToolItem2", Space, QString(), ""},
                    {"ToolItem3", Space, QString(), ""},
                    {"ToolItem4", Space, QString(), ""},
                    {"TBReportsFilter", Button, mLocalization::kAddResultsFilter(), "newreportsfilter.png"},
                    {"TBTextSection", Button, ReportsStrings::kAddTextSection(), "newtextitem.png"},
                    {"TBAppearance", Button, kAppearance(), "brand-report.png"},
                    {"ToolItem1", FlexibleSpace, QString(), ""},
                    {"TBPrintReport", Button, kPrintReport(), "print-report.png"},
                    {"TBPublish", Button, kPublishReport(), "publish-report.png"},
                    {"TBCreateReport", Button, kExportReport(), "export-report.png"}},
                   parent) {}

WNDReports* WNDReports::Get() {
    return SingleInstance<WNDReports>::Instance();
}

WNDReports* WNDReports::Peek() {
    return SingleInstance<WNDReports>::Peek();
}

// Publisher is set before CreateControls and AddMenuHandlers because both test it: the first to
// enable the Publish button, the second to decide whether the publish command gets a handler. The
// window has no website yet; ShowMe supplies that and fills the lists.
WNDReports::WNDReports() {
    // Publishing hands the preview file to the FTP upload window, shown over
    // this window.
    Publisher = [](const QString& file, QWidget* parent) { WNDFTPUpload::Get()->ShowMe(file, parent); };
    // "[*]" is where the title shows the unsaved-changes mark.
    SetTitle(kCreateReport());
    MinWidth = 925;
    MinHeight = 500;
    ZoomIcon = false;
    ShowMenuBar(true);
    // The coordinates in CreateControls are written for this size: the preview starts at 376 and
    // is 675 wide, which makes 1051, and it is 588 high. Changing one side means changing the
    // other.
    SetSize(1051, 588);
    ApplySizeLimits();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE2, 0xE2, 0xE2));
    setPalette(pal);
    CreateControls();
    AddMenuHandlers();
    // CloseWindow, FollowDeletedWebsite and FollowChecks use preview_ without a null check, so it
    // has to exist by the end of the constructor.
    preview_ = std::make_unique<Preview>(this);

    CurrentReportTemplate = std::make_shared<ReportTemplate>();
    // The flag goes up when the window is built, not when it is shown. CloseWindow and the
    // destructor take it down again.
    MGlobals::ReportsWindowVisible = true;
    DontSetSaved = true;
}

WNDReports::~WNDReports() {
    // Only the window kept as the one (or the last one, now gone) clears the flag.
    if (!SingleInstance<WNDReports>::Exists() || SingleInstance<WNDReports>::Peek() == this) {
        // A window that has taken this one's place has already set the flag in its own
        // constructor. If the old window is destroyed after that, clearing the flag would report
        // the new one as not visible.
        MGlobals::ReportsWindowVisible = false;
    }
}

// Builds the controls and ties each to its handler. Place takes left, top, width and height, then
// the edges the control is locked to; B is for those that follow the lower edge of the window.
// What depends on a website (sections, dates, keywords, search engines) is left empty here and
// filled by ShowMe.
void WNDReports::CreateControls() {
    QWidget* c = Content();
    const int B = LockBottom | LockLeft;

    TbReport1 = new TbReport(this);
    // Index 0 puts the toolbar above what the layout already holds. Under a layout of another kind
    // the toolbar would still be a child of the window, but nothing would position it here.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        box->insertWidget(0, TbReport1);
    }
    TbReport1->OnAction = [this](const QString& name) { TbReport1_Action(name); };
    // Publishing is offered only where it is available.
    TbReport1->Item(QStringLiteral("TBPublish"))->setEnabled(bool(Publisher));

    PDFViewer1 = new cPDFViewers(c);
    // The viewer takes no focus itself; its two scroll bars stand at the end of the tab order
    // instead, so the page can still be reached from the keyboard.
    PDFViewer1->setFocusPolicy(Qt::NoFocus);
    PDFViewer1->OnPrint = [this](ReportPrinter& printer) { return PrintTo(printer); };
    Place(PDFViewer1, 376, 0, 675, 588, LockLeft | LockTop | LockRight | LockBottom);

    // The two command carriers lie outside the content, as in the layout.
    AQEditFilter = new AquaButton(c);
    AQEditFilter->SetCaption(mLocalization::kEditFilterProperties());
    AQEditFilter->SetIsEnabled(false);
    // Hidden, yet needed: the menu commands ReportsEditFilterProperties and ReportsEditDescription
    // work by calling Push() on these two buttons. Their OnAction handlers are therefore the way
    // those commands reach the code.
    AQEditFilter->hide();
    AQEditFilter->OnAction = [this] { AQEditFilter_Action(); };
    AQEditDescription = new AquaButton(c);
    AQEditDescription->SetCaption(mLocalization::kEditDescription());
    AQEditDescription->SetIsEnabled(false);
    AQEditDescription->hide();
    AQEditDescription->OnAction = [this] { AQEditDescription_Action(); };

    // Look and behaviour shared by the sections list and the keywords list. The inner lambda
    // copies the pointer, since the parameter is gone by the time the select-all command runs.
    auto setUpList = [](MegaListbox* list) {
        list->SetHasHeading(true);
        list->SetSelectionType(ListBox::SelectionSingle);
        list->SetTextFont(QStringLiteral("SmallSystem"));
        list->UseAlternateRows = true;
        list->EvenColor = 0xEDF3FE;
        list->OddColor = 0xFFFFFF;
        list->SelectionGradientStart = 0x50ABE9;
        list->SelectionGradientEnd = 0x0276D7;
        list->SelectionGradientTop = 0x0F91E0;
        list->SetScrollBarHorizontal(false);
        list->AddMenuHandler(QStringLiteral("EditSelectAll"), [list] { return list->EditSelectAllAction(); });
    };

    LSTFilters = new MegaListbox(c);
    LSTFilters->setObjectName(QStringLiteral("LSTFilters"));
    LSTFilters->SetColumnCount(2);
    setUpList(LSTFilters);
    LSTFilters->SetHeading(0, kFilters());
    LSTFilters->SetHeading(1, kDateChecked());
    // Only a starting split. ShowMe and FollowChecks call FitDateColumn after they have set the
    // texts of the date column.
    LSTFilters->SetColumnWidths(QStringLiteral("65%,*"));
    LSTFilters->SetDefaultRowHeight(24);
    LSTFilters->UseGradient = true;
    LSTFilters->EnableDragReorder = true;
    Place(LSTFilters, 20, 85, 347, 205, LockLeft | LockTop | LockBottom);
    LSTFilters->OnChange = [this] { LSTFilters_Change(); };
    LSTFilters->OnCellOptionChange = [this](int r, int col, const QString& t, int i) {
        LSTFilters_CellOptionChange(r, col, t, i);
    };
    LSTFilters->OnCellAction = [this](int r, int col) { LSTFilters_CellAction(r, col); };
    LSTFilters->OnDoubleClick = [this](int r) { LSTFilters_DoubleClick(r); };
    LSTFilters->OnKeyDown = [this](const QString& k) { return LSTFilters_KeyDown(k); };
    LSTFilters->OnCellTextPaint = [this](Graphics& g, int r, int col, int x, int y) {
        return LSTFilters_CellTextPaint(g, r, col, x, y);
    };
    LSTFilters->OnSortColumn = [](int) { return true; };
    // The list moves a section dragged within it; the window only follows.
    LSTFilters->OnDragReorderRows = [this](int to, int parent) { return LSTFilters_DragReorderRows(to, parent); };

    AddRemoveButtons1 = new AddRemoveButtons(c);
    Place(AddRemoveButtons1, 317, 296, 48, 21, B);
    AddRemoveButtons1->SetRemoveEnabled(false);
    AddRemoveButtons1->OnRemove = [this] { AddRemoveButtons1_Remove(); };
    AddRemoveButtons1->OnButtonDown = [this](int x, int y, int half) { AddRemoveButtons1_MouseDown(x, y, half); };

    SaveProgressIndicator1 = new SaveProgressIndicator(c);
    SaveProgressIndicator1->SetMaximum(100);
    SaveProgressIndicator1->hide();
    Place(SaveProgressIndicator1, 20, 548, 344, 20, B);

    ARActionmenu = new AddRemoveExtension(c);
    ARActionmenu->setAccessibleName(kSectionActionsName());
    ARActionmenu->ImageEnabled = Resources::GetPNGPicture(QStringLiteral("actionmenu.png"));
    ARActionmenu->ImageDisabled = Resources::GetPNGPicture(QStringLiteral("actionmenudisabled.png"));
    ARActionmenu->ImagePressed = Resources::GetPNGPicture(QStringLiteral("actionmenupressed.png"));
    ARActionmenu->setEnabled(false);
    Place(ARActionmenu, 287, 296, 23, 21, B);
    ARActionmenu->OnAction = [this] { ARActionmenu_Action(); };

    // Makes a checkbox locked to the lower left, with its text at 85% of the normal size: a 13
    // point font becomes 11.05 points. font() gives the current font, so the changed copy has to
    // be set back.
    auto check = [c, this](const QString& text, int l, int t, int w) {
        auto* box = new EnhancedCheckbox(c);
        box->setText(text);
        QFont small = box->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        box->setFont(small);
        Place(box, l, t, w, 20, LockBottom | LockLeft);
        return box;
    };
    // Makes a small button of fixed height 18. The menu argument decides whether it opens a menu
    // or acts as a plain button; the locks are passed in because some of these buttons stay at the
    // top of the window and others follow its lower edge.
    auto button = [c, this](const QString& caption, int l, int t, int w, bool menu, int locks) {
        auto* b = new TigerButton(c);
        b->HasMenu = menu;
        b->SetCaption(caption);
        b->AlignCaption = 2;
        b->setFocusPolicy(Qt::NoFocus);
        Place(b, l, t, w, 18, locks);
        return b;
    };

    chkUseHeader = check(kAddHeader(), 20, 515, 100);
    chkUseHeader->OnAction = [this] { chkUseHeader_Action(); };
    chkUseFooter = check(kAddFooter(), 204, 515, 88);
    chkUseFooter->OnAction = [this] { chkUseFooter_Action(); };

    lblTemplates = new QLabel(kTemplates(), c);
    lblTemplates->setTextFormat(Qt::PlainText);
    Place(lblTemplates, 73, 14, 72, 20);
    popTemplates = button(mLocalization::kCustom(), 157, 14, 156, true, LockLeft | LockTop);
    popTemplates->OnUserChange = [this] { popTemplates_UserChange(); };
    popTemplates->OnChange = [this] { popTemplates_Change(); };

    TBFilterList1 = new TBFilterList(c);
    TBFilterList1->FirstLineText = mLocalization::kAddAFilter();
    TBFilterList1->IncludeAddFilter = false;
    TBFilterList1->setFocusPolicy(Qt::NoFocus);
    Place(TBFilterList1, 244, 53, 122, 18, LockLeft | LockTop);
    TBFilterList1->OnUserChange = [this] { TBFilterList1_UserChange(); };
    // A filter deleted in the main window meanwhile is not offered.
    TBFilterList1->OnMenuOpening = [this] { TBFilterList1->Fill(); };

    // Single shot: one start leads to one call of TMRReDoScan_Action, and starting it again while
    // it runs begins the wait anew. Open replaces the 20 ms set here with 1000 before its own
    // start.
    TMRReDoScan = new QTimer(this);
    TMRReDoScan->setSingleShot(true);
    TMRReDoScan->setInterval(20);
    connect(TMRReDoScan, &QTimer::timeout, this, [this] { TMRReDoScan_Action(); });

    TBEditHeader = button(kEdit(), 127, 516, 60, false, B);
    TBEditHeader->OnAction = [this] { TBEditHeader_Action(); };
    TBEditFooter = button(kEdit(), 304, 516, 60, false, B);
    TBEditFooter->OnAction = [this] { TBEditFooter_Action(); };

    chkShowAllSearchResults = check(kShowAllResults(), 20, 296, 128);
    chkShowAllSearchResults->setToolTip(kShowAllResultsTip());
    // Disabled at first, like the table, graph, keyword and graph option controls below: they
    // concern one section, and none is selected while the window is being built.
    chkShowAllSearchResults->setEnabled(false);
    chkShowAllSearchResults->OnAction = [this] { chkShowAllSearchResults_Action(); };

    LSTKeywords = new MegaListbox(c);
    LSTKeywords->setObjectName(QStringLiteral("LSTKeywords"));
    LSTKeywords->SetColumnCount(2);
    setUpList(LSTKeywords);
    LSTKeywords->SetHeading(0, QStringLiteral(" "));
    LSTKeywords->SetHeading(1, kKeywords());
    // Named by the heading over its keywords (the first column holds the boxes).
    LSTKeywords->setAccessibleName(kKeywords());
    LSTKeywords->SetColumnWidths(QStringLiteral("20"));
    LSTKeywords->SetDefaultRowHeight(20);
    LSTKeywords->SetColumnType(0, ListBox::TypeCheckBox);
    LSTKeywords->setEnabled(false);
    Place(LSTKeywords, 20, 339, 347, 126, B);
    LSTKeywords->OnCellAction = [this](int r, int col) { LSTKeywords_CellAction(r, col); };
    LSTKeywords->OnDoubleClick = [this](int r) { LSTKeywords_DoubleClick(r); };
    LSTKeywords->OnSortColumn = [](int) { return true; };

    TBTable = button(kTable(), 149, 298, 60, false, B);
    TBTable->setEnabled(false);
    TBTable->OnAction = [this] { TBTable_Action(); };
    TBGraph = button(kGraph(), 215, 298, 60, false, B);
    TBGraph->setEnabled(false);
    TBGraph->OnAction = [this] { TBGraph_Action(); };

    auto separator = [c, this](int l, int t, int w) {
        auto* line = new QFrame(c);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        Place(line, l, t, w, 1, LockBottom | LockLeft);
        return line;
    };
    Separator1 = separator(19, 326, 345);
    Separator2 = separator(19, 507, 348);

    StaticText4 = new QLabel(kGraphOptions(), c);
    StaticText4->setTextFormat(Qt::PlainText);
    QFont small = StaticText4->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    StaticText4->setFont(small);
    Place(StaticText4, 25, 477, 98, 20, B);

    popStartDate = button(mLocalization::kCustom(), 135, 477, 110, true, B);
    popStartDate->setEnabled(false);
    for (const QString& period : GraphPeriods()) {
        // A "-" among the periods is no choice but the place of a dividing line in the menu.
        if (period == QLatin1String("-")) {
            popStartDate->AddSeparator();
        } else {
            popStartDate->AddRow(period);
        }
    }
    popStartDate->SetListIndex(0);
    popStartDate->OnUserChange = [this] { popStartDate_UserChange(); };
    popSearchEngines = button(mLocalization::kCustom(), 251, 477, 110, true, B);
    // The engines depend on the website, so there are no rows yet; ListSearchEnginesInGraphPopup
    // adds them from ShowMe and again from FollowChecks.
    popSearchEngines->setEnabled(false);
    popSearchEngines->OnUserChange = [this] { popSearchEngines_UserChange(); };

    popCompareGraphs = button(ReportsStrings::kAddCompetitorAnalysisGraph(), 25, 53, 207, true, LockLeft | LockTop);
    popCompareGraphs->OnUserChange = [this] { popCompareGraphs_UserChange(); };
    // Filled as it opens: an analysis deleted or saved since is followed.
    popCompareGraphs->OnMenuOpening = [this] { FillCompareGraphs(); };
    // Filled once here as well, so that the button has its rows before its menu is opened for the
    // first time.
    FillCompareGraphs();
    // Tab reads the sections column top to bottom, then the page's scroll bars.
    SetTabOrder({popTemplates, popCompareGraphs, TBFilterList1, LSTFilters, chkShowAllSearchResults, TBTable, TBGraph,
                 ARActionmenu, AddRemoveButtons1, LSTKeywords, popStartDate, popSearchEngines, chkUseHeader,
                 TBEditHeader, chkUseFooter, TBEditFooter, PDFViewer1->verticalScroll, PDFViewer1->horizontalScroll});
}

// The first preview is started through the timer, one second after opening, and the viewer is
// marked as rendering for that time. ShowMe shows the window as its last step, so the sections are
// in the list by the time the timer fires.
void WNDReports::Open() {
    TbReport1->SetIcons();
    TMRReDoScan->setInterval(1000);
    TMRReDoScan->start();
    // The first rendering is on its way.
    PDFViewer1->SetRendering(true);
}

// Prepares the window for one website and shows it at the very end. URLId and URLAddress are set
// first, because the change handlers compare with them as soon as changes are followed. The dates
// are read before any section is added, since a section refers to its check by its place in Dates.
// A website without checks gets a notice, and the window closes without having been shown.
void WNDReports::ShowMe(qint64 urlId) {
    URLId = urlId;
    RankDB* db = DBGlobals::MyDB();
    const QString url = db ? db->GetURLForID(urlId) : QString();
    URLAddress = url;
    changes_.Follow();
    SetTitle(kCreateReportPrefix().arg(url) + QStringLiteral("[*]"));
    DefaultPic = Resources::GetPicture(QStringLiteral("tellmoorlogo.jpg"));

    // The saved variables are loaded first and the built-in ones set afterwards, so that a stored
    // value under a name such as (%URL%) gives way to the current one.
    Variables = std::make_shared<VariableDictionary>();
    VariableSaving::Load(*Variables);
    // One moment serves all the date and time variables. Reading the clock for each could, around
    // midnight, give a (%TODAY%) and a (%DAY%) that name different days.
    const Date now;
    Variables->SetValue(QStringLiteral("(%URL%)"), url);
    Variables->SetValue(QStringLiteral("(%TODAY%)"), now.LongDate());
    Variables->SetValue(QStringLiteral("(%TIME%)"), now.LongTime());
    Variables->SetValue(QStringLiteral("(%DAY%)"), now.Day());
    Variables->SetValue(QStringLiteral("(%MONTH%)"), now.Month());
    Variables->SetValue(QStringLiteral("(%YEAR%)"), now.Year());

    LSTFilters->ActivePopupMenu = std::make_shared<MegaListPopup>();
    // A failed read counts as "no checks" here. FollowChecks tells the two apart, because there a
    // filled window would be closed over a mere read error.
    Dates = db ? db->GetAllDates(urlId).value_or(QList<Date>()) : QList<Date>();
    if (Dates.isEmpty()) {
        MGlobals::ShowNotice(mLocalization::kErrorWebSiteNotScanned());
        CloseWindowNow();
        return;
    }
    // One option for each check, in the order of Dates, so the number of an option is also the
    // index of its check. FollowChecks relies on this when it turns a row's tag back into a
    // moment.
    QStringList options;
    for (int i = 0; i < Dates.size(); ++i) {
        options << DateText(i);
    }
    LSTFilters->SetColumnOptions(1, std::make_shared<MegaListOptions>(options));
    FitDateColumn();

    LoadReportsToPopupmenu();

    // A new report starts with the first two saved filters.
    TBFilterList1->RaiseOpen();
    // Rows 0, 1 and 2 are looked at at most, and fewer when the list is shorter: with two rows n
    // is 2. A row for which RowFilter gives null, being no saved filter, adds no section.
    const int n = std::min(3, TBFilterList1->ListCount());
    for (int row = 0; row < n; ++row) {
        if (FilterDetailsPtr saved = TBFilterList1->RowFilter(row)) {
            AddFilterToList(*saved);
        }
    }
    LoadKeywords();
    ListSearchEnginesInGraphPopup();
    ShowWindow();
}

// ---------------------------------------------------------------- the website

QList<QMetaObject::Connection> WNDReports::ConnectChanges(WebsiteChanges& changes) {
    // The connections are returned so that the caller can undo them together. With this window as
    // the receiver, Qt also drops them when the window is destroyed. The signals come for any
    // website, so the handlers compare ids, and URLId is read when a signal arrives, not when it
    // is connected.
    return {connect(&changes, &WebsiteChanges::WebsiteEdited, this,
                    [this](qint64 urlId, const QString& url) {
                        if (urlId == URLId) {
                            FollowEditedWebsite(url);
                        }
                    }),
            connect(&changes, &WebsiteChanges::WebsiteDeleted, this,
                    [this](qint64 urlId) {
                        // Another website's deletion matters too, as a competitor graph may name
                        // it. The options and the preview are redone only when a section really
                        // lost something.
                        if (urlId == URLId) {
                            FollowDeletedWebsite();
                        } else if (ForgetDeletedInSections()) {
                            ShowSectionOptions();
                            StartPreview();
                        }
                    }),
            // Any website's keyword: a competitor graph names other websites'
            // keywords and the website's own alike.
            connect(&changes, &WebsiteChanges::KeywordDeleted, this,
                    [this](qint64, qint64 urlId) {
                        // Done before the ids are compared, so that it runs for any website's
                        // keyword. For the window's own website the result is not needed, since
                        // FollowKeywords starts a new preview in any case.
                        const bool changed = ForgetDeletedInSections();
                        if (urlId == URLId) {
                            FollowKeywords();
                            // Its checks went with it: a moment checked for it
                            // alone is no check of the website any more.
                            FollowChecksSoon();
                        } else if (changed) {
                            ShowSectionOptions();
                            StartPreview();
                        }
                    }),
            connect(&changes, &WebsiteChanges::KeywordsChanged, this,
                    [this](qint64 urlId) {
                        if (urlId == URLId) {
                            FollowKeywords();
                        }
                    }),
            connect(&changes, &WebsiteChanges::CheckDeleted, this,
                    [this](qint64 urlId, const QString&) {
                        if (urlId == URLId) {
                            FollowChecksSoon();
                        }
                    }),
            connect(&changes, &WebsiteChanges::ResultsRemoved, this,
                    [this](qint64 urlId) {
                        // A negative id is taken as concerning this website too: -1 passes
                        // whatever URLId is, while 7 passes only in the window of website 7.
                        if (urlId < 0 || urlId == URLId) {
                            FollowChecksSoon();
                        }
                    }),
            connect(&changes, &WebsiteChanges::FiltersChanged, this, [this] { TBFilterList1->Fill(); })};
}

// The title, the (%URL%) variable and URLAddress all hold the address and have to change together.
// WebsiteStillShown compares URLAddress with the database, so an old value left there would make
// it refuse a website that was only renamed.
void WNDReports::FollowEditedWebsite(const QString& url) {
    URLAddress = url;
    SetTitle(kCreateReportPrefix().arg(url) + QStringLiteral("[*]"));
    // Changes are followed from early in ShowMe, before Variables is created there, hence the
    // test.
    if (Variables) {
        Variables->SetValue(QStringLiteral("(%URL%)"), url);
    }
    StartPreview();
}

// Closes on a later turn of the event loop, once the code that reported the change has returned.
// Closing at once could take the window down in the middle of the signal that called it.
void WNDReports::CloseSoon() {
    // Closed as the user closes it: a changed template may still be saved.
    QTimer::singleShot(0, this, [self = QPointer<WNDReports>(this)] {
        // Two changes in a row can each ask for a close, for instance a removed last check
        // followed by the deletion of the website. The second request then finds the window
        // closing or gone and does nothing.
        if (self && !self->IsClosing()) {
            self->CloseWindowNow();
        }
    });
}

void WNDReports::FollowDeletedWebsite() {
    // Stopped first, so that no rendering for the deleted website goes on behind the notice.
    preview_->Stop();
    // The notice still names the address, so it is copied before the member is cleared. An empty
    // URLAddress makes WebsiteStillShown answer false, which also holds if the user cancels the
    // close prompt and the window stays.
    const QString url = URLAddress;
    URLAddress.clear(); // no output passes for it any more
    MGlobals::ShowNotice(kReportWebsiteDeleted().arg(url), this);
    CloseSoon();
}

// Removes the ids of deleted websites and keywords from the listed sections, the templates of the
// menu and the current template. True means that a listed section changed, which is when callers
// redraw; a change in a template alone is not reported. Without a database nothing can be checked,
// so nothing is touched and the answer is false.
bool WNDReports::ForgetDeletedInSections() {
    // No section keeps an id that a new website or keyword may take, as the
    // stored templates keep none; the menu's templates are the stored ones.
    RankDB* db = DBGlobals::MyDB();
    if (!db) {
        return false;
    }
    const auto website = StoredIds::WebsiteExists(*db);
    const auto keyword = StoredIds::KeywordExists(*db);
    bool changed = false;
    for (int row = 0; row < LSTFilters->ListCount(); ++row) {
        if (FilterDetailsPtr section = RowSection(row)) {
            // The call stands to the left of || so that it runs for every section. Written as
            // "changed || ...", it would be skipped for all rows after the first one that changed.
            changed = StoredIds::ForgetDeletedInGraph(*section, website, keyword) || changed;
        }
    }
    for (int row = 0; row < popTemplates->ListCount(); ++row) {
        if (const ReportTemplatePtr t = RowTemplate(row)) {
            StoredIds::ForgetDeletedInTemplate(*t, website, keyword);
        }
    }
    // Handled on its own because the current template need not be a row of the menu: the
    // constructor starts with a new one that belongs to no row.
    if (CurrentReportTemplate) {
        StoredIds::ForgetDeletedInTemplate(*CurrentReportTemplate, website, keyword);
    }
    return changed;
}

// Cleans one section in place and returns how many websites and keywords it lost; DroppedText
// turns that into words. Without a database the section stays as it is and no loss is counted.
StoredIds::Dropped WNDReports::LeaveOutGone(FilterDetails& section) {
    StoredIds::Dropped dropped;
    if (RankDB* db = DBGlobals::MyDB()) {
        StoredIds::ForgetDeletedInGraph(section, StoredIds::WebsiteExists(*db), StoredIds::KeywordExists(*db),
                                        &dropped);
    }
    return dropped;
}

// Kinds with a count of zero are left out. Two websites and one keyword give two parts joined by a
// comma, one keyword alone gives a single part, and no loss gives an empty text.
QString WNDReports::DroppedText(const StoredIds::Dropped& dropped) {
    QStringList parts;
    if (dropped.websites > 0) {
        parts << ReportsStrings::kDeletedWebsites(dropped.websites);
    }
    if (dropped.keywords > 0) {
        parts << ReportsStrings::kDeletedKeywords(dropped.keywords);
    }
    return parts.join(QStringLiteral(", "));
}

// The keyword list is reloaded first, so that ShowSectionOptions works on the new rows and not on
// those of before the change.
void WNDReports::FollowKeywords() {
    LoadKeywords();
    ShowSectionOptions();
    StartPreview();
}

void WNDReports::FollowChecksSoon() {
    // Once the change's own work is over (a delete's savepoint, its progress
    // window): what the window says is then not shown in the middle of it.
    if (checksFollowPending_) {
        return;
    }
    // One pass covers any number of changes reported before it runs: a deletion that sends both
    // KeywordDeleted and CheckDeleted leads to a single FollowChecks.
    checksFollowPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Reset before FollowChecks and not after it, so that a change reported while that method
        // runs, its notice included, queues another pass and is not lost.
        checksFollowPending_ = false;
        if (!IsClosing()) {
            FollowChecks();
        }
    });
}

// Brings the dates, the sections and the graph engines in line with the checks that are left. A
// section stores an index, which shifts when a check goes, so it is translated through the moment.
// With checks C, B, A (newest first) and B removed, a section on A goes from index 2 to 1, while a
// section on B finds nothing and goes to 0, the newest.
void WNDReports::FollowChecks() {
    RankDB* db = DBGlobals::MyDB();
    const std::optional<QList<Date>> read = db ? db->GetAllDates(URLId) : std::nullopt;
    if (!read) {
        return; // told where it failed; the list stays as it was
    }
    if (read->isEmpty()) {
        preview_->Stop();
        MGlobals::ShowNotice(kReportChecksGone().arg(URLAddress), this);
        CloseSoon();
        return;
    }
    // Each section keeps its check by its moment; one whose check went
    // reports on the newest.
    QList<int> kept;
    QStringList moved;
    for (int row = 0; row < LSTFilters->ListCount(); ++row) {
        // A row without a tag counts as being on index 0.
        const QVariant tag = LSTFilters->CellTag(row, 1);
        const int old = tag.isValid() ? tag.toInt() : 0;
        // Looks up the old index in the old Dates, so this loop has to finish before Dates is
        // replaced below. An index outside the old list gives -1 and is treated like a removed
        // check.
        const int now = old >= 0 && old < Dates.size() ? int(read->indexOf(Dates[old])) : -1;
        // A text section reports on no check: it moves unsaid.
        const FilterDetailsPtr section = RowSection(row);
        // Only a graph, or a section with a search condition, reports on a check, so only these
        // are named in the notice.
        if (now < 0 && section && (section->ShowAsGraph || !section->Where.isEmpty())) {
            moved << QStringLiteral("\u201C") + LSTFilters->Cell(row, 0) + QStringLiteral("\u201D");
        }
        // One entry for each row, text sections included, so that kept[row] belongs to the same
        // row in the loop that sets the dates. The -1 of a removed check becomes 0 here.
        kept << std::max(now, 0);
    }
    Dates = *read;
    QStringList options;
    for (int i = 0; i < Dates.size(); ++i) {
        options << DateText(i);
    }
    LSTFilters->SetColumnOptions(1, std::make_shared<MegaListOptions>(options));
    FitDateColumn();
    for (int row = 0; row < LSTFilters->ListCount() && row < kept.size(); ++row) {
        SetSectionDate(row, kept[row]);
    }
    // The graph's engines are those with results of the website: a removed
    // check may have taken an engine's last ones. A graph on such an engine
    // shows the first one left, as the popup does.
    ListSearchEnginesInGraphPopup();
    bool enginesMoved = false;
    // With no engine left there is no first row to fall back on, and the graphs keep the engine
    // they have.
    if (popSearchEngines->ListCount() > 0) {
        const qint64 first = popSearchEngines->RowTag(0).toLongLong();
        for (int row = 0; row < LSTFilters->ListCount(); ++row) {
            const FilterDetailsPtr section = RowSection(row);
            // A graph that names websites of its own is passed over, because the popup lists only
            // the engines of this window's website. For the others, a negative row means that
            // their engine is no longer offered.
            if (section && section->ShowAsGraph && section->GraphWebsiteIds.isEmpty() &&
                popSearchEngines->GetRowByRowTag(QVariant(qint64(section->GraphSearchEngineId))) < 0) {
                section->GraphSearchEngineId = first;
                enginesMoved = true;
            }
        }
    }
    ShowSectionOptions();
    LSTFilters->Refresh();
    // Indexes that merely shifted still mean the same checks, so removing a check that no section
    // showed costs no new rendering.
    if (enginesMoved || !moved.isEmpty()) {
        StartPreview();
    }
    // Told last: the list and the preview already follow the new state when the message appears.
    if (!moved.isEmpty()) {
        MGlobals::ShowNotice(kSectionsOnRemovedCheck().arg(DateText(0), moved.join(QStringLiteral(", "))), this);
    }
}

// To be asked before anything is written or output for the website. The id alone is not enough,
// since a new website may take the id of a deleted one, so the address has to match as well. On a
// mismatch, a missing database or a cleared address, the user is told what was not done (the
// sentence in what) and the answer is false.
bool WNDReports::WebsiteStillShown(const QString& what) {
    RankDB* db = DBGlobals::MyDB();
    if (db && !URLAddress.isEmpty() && db->WebsiteStillIs(URLId, URLAddress)) {
        return true;
    }
    MGlobals::ShowNotice(kReportWebsiteGone().arg(what), this);
    return false;
}

// Index 0 is the newest check. The time is part of the text because two checks of one day would
// otherwise look alike in the list. An index outside Dates, such as -1, gives an empty text.
QString WNDReports::DateText(int index) const {
    if (index < 0 || index >= Dates.size()) {
        return QString();
    }
    return Dates[index].ShortDate() + QStringLiteral("; ") + Dates[index].ShortTime();
}

// ---------------------------------------------------------------- menus

void WNDReports::AddMenuHandlers() {
    // Wraps a command without a result into a menu handler that returns the fixed result given
    // here, whatever the command did. The command is moved into the handler, as it has to outlive
    // this call.
    auto bind = [this](const char* name, bool result, std::function<void()> command) {
        AddMenuHandler(QString::fromLatin1(name), [command = std::move(command), result] {
            command();
            return result;
        });
    };
    bind("ReportsNewFilter", false, [this] { AddNewReportFilter(); });
    bind("ReportsAddTextItem", false, [this] { AddNewReportText(); });
    bind("ReportsEditDescription", false, [this] { AQEditDescription->Push(); });
    bind("ReportsEditFilterProperties", false, [this] { AQEditFilter->Push(); });
    bind("ReportsDuplicate", false, [this] { DuplicateReport(LSTFilters->ListIndex()); });
    bind("ReportsSaveReportTemplateAs", false, [this] {
        if (LSTFilters->ListIndex() > -1) {
            ReportSave(-1);
        }
    });
    bind("FileClose", true, [this] { CloseWindowNow(); });
    bind("ReportsExportReportAsPDF", false, [this] { ExportReport(); });
    bind("FilePrint", true, [this] { PrintReport(); });
    bind("ReportsEditColumnWidths", true, [this] { DoEditColumnWidths(); });
    bind("ReportsSaveReport", false, [this] { SaveReport(); });
    // Without a Publisher the command gets no handler in this window, in step with the disabled
    // toolbar button.
    if (Publisher) {
        bind("ReportsPublishReport", true, [this] { PublishReport(); });
    }
    WindowMenuManager::AddWindowMenuHandlers(this);
}

// An accessor can give null for an item the menu does not have, so each one is tested before use.
// Duplicating and the two edit commands work on the selected section and need one.
void WNDReports::EnableMenuItems() {
    const bool selected = LSTFilters->ListIndex() > -1;
    if (MenuItem* item = ReportsSaveReportTemplateAs()) {
        item->SetEnabled(popTemplates->ListIndex() > -1 && LSTFilters->ListCount() > 0);
    }
    for (MenuItem* item : {ReportsDuplicate(), ReportsEditDescription(), ReportsEditFilterProperties()}) {
        if (item) {
            item->SetEnabled(selected);
        }
    }
}

// The names are those given to the items in the TbReport constructor, compared without regard to
// case. A name not listed here, such as that of a spacer, does nothing.
void WNDReports::TbReport1_Action(const QString& item) {
    auto is = [&item](const char* name) { return item.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("TBCreateReport")) {
        ExportReport();
    } else if (is("TBReportsFilter")) {
        AddNewReportFilter();
    } else if (is("TBTextSection")) {
        AddNewReportText();
    } else if (is("TBPrintReport")) {
        PrintReport();
    } else if (is("TBAppearance")) {
        ShowAppearance();
    } else if (is("TBPublish")) {
        // The same test as for the button and the menu command, so that all the ways to publish
        // are open or shut together.
        if (Publisher) {
            PublishReport();
        }
    } else if (is("TBVariables")) {
        ShowVariables();
    }
}

QString WNDReports::Choose(const QStringList& items, QWidget* under) {
    // The menu's corner goes just below the control.
    return MacMenu::PopUpTexts(items, under->mapToGlobal(QPoint(0, under->height() + 5)));
}

// ---------------------------------------------------------------- closing

bool WNDReports::CancelClose(bool appQuitting) {
    // True keeps the window open and false lets it close. The question is the same whether only
    // the window is closed or the whole application quits.
    Q_UNUSED(appQuitting);
    // An unchanged template needs no question, so the window closes at once.
    if (!templateModified) {
        return false;
    }
    Dialogs::MessageRequest question;
    question.icon = Dialogs::Icon::Caution;
    question.message = kSaveTemplateBeforeClosing();
    question.explanation = kSaveTemplateExplanation();
    question.actionCaption = kCommonStrings::kSave();
    question.alternateCaption = kDontSave();
    question.cancelVisible = true;
    question.parent = this;
    switch (Dialogs::ShowMessage(question)) {
    case Dialogs::Button::Action:
        // The window stays open when the template was not saved after all.
        return !SaveReport();
    case Dialogs::Button::Alternate:
        return false;
    default:
        // Cancel, or any other way of leaving the question, keeps the window open with its
        // changes.
        return true;
    }
}

// Rendering is stopped and an open editor closed before the templates are saved, so that neither
// is still at work on the report while SaveReportTemplates runs. editor_ is null when there is no
// editor to close.
void WNDReports::CloseWindow() {
    preview_->Stop();
    if (editor_) {
        editor_->CloseForReportWindow();
    }
    SaveReportTemplates();
    // Cleared already on closing, because the object may live on for a while before its destructor
    // runs.
    MGlobals::ReportsWindowVisible = false;
}
