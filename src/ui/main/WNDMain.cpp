#include "ui/main/WNDMain.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/Resources.h"
#include "db/DBGlobals.h"
#include "db/KeywordImport.h"
#include "db/KeywordImporter.h"
#include "db/RankDB.h"
#include "graphs/SEStatsGraph.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "runtime/Date.h"
#include "runtime/Graphics.h"
#include "runtime/Thread.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/companions/CNVNamescoutDetails.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/filters/WNDFilterWindow.h"
#include "ui/main/ImportProgress.h"
#include "ui/main/MainStrings.h"
#include "ui/main/MainWidgets.h"
#include "ui/main/StoredIdsUpkeep.h"
#include "ui/main/WNDImportKeywords.h"
#include "ui/results/ResultsPane.h"
#include "ui/search/WNDUpdateSearchEngines.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"
#include "ui/windows/WNDOptimizeDatabase.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/base/StandardDialogs.h"
#include "widgets/charts/PlotmarkCanvas.h"
#include "widgets/controls/ActionBar.h"
#include "widgets/controls/FocusField.h"
#include "widgets/controls/GradientButton.h"
#include "widgets/controls/GradientCanvas.h"
#include "widgets/controls/Splitter.h"
#include "widgets/controls/TBFilterList.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/controls/WorkProgress.h"
#include "widgets/controls/cListHeaders.h"
#include "widgets/lists/cLSTKeywords.h"
#include "widgets/lists/cLSTWebSites.h"
#include "widgets/platform/HISearchField.h"
#include "widgets/platform/MacMenu.h"
#include "widgets/shell/MenuAccessors.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <numeric>
#include <optional>

namespace {
//: Progress of a keyword import; %1: keywords done, %2: keywords in all.
QV_LOCALIZED(kImportingKeywordsOf, "WNDMain", "Importing keywords: %1 of %2")
//: Progress of a keyword import as it starts; %1: keywords in all.
QV_LOCALIZED(kImportingKeywords0Of, "WNDMain", "Importing keywords: 0 of %1")
//: Progress of a keyword import; %1: keywords stored, %2: keywords in all.
QV_LOCALIZED(kStoringKeywordsOf, "WNDMain", "Storing keywords: %1 of %2")
QV_LOCALIZED(kDeleteWebsite, "WNDMain", "Delete Website")
QV_LOCALIZED(kDeletingTheWebsite, "WNDMain", "Deleting the website and its results…")
//: Progress while a website is deleted; %1: the parts done, %2: the parts in all.
QV_LOCALIZED(kDeletingTheWebsiteOf, "WNDMain", "Deleting the website and its results: %1 of %2")
QV_LOCALIZED(kSortingTheKeywordsList, "WNDMain", "Sorting the keywords list")
//: Progress of the main window's keyword list; %1: keywords listed so far.
QV_LOCALIZED(kListingKeywords, "WNDMain", "Listing keywords: %1")
//: Title of the main window: the program's name.
QV_LOCALIZED(kTitle, "WNDMain", "Quorvane")
QV_LOCALIZED(kNewWebSite, "WNDMain", "New Web Site")
QV_LOCALIZED(kCompetitorsAnalysis, "WNDMain", "Competitors Analysis")
//: Toolbar button of the main window: opens the reports window.
QV_LOCALIZED(kReports, "WNDMain", "Reports")
//: Toolbar button of the main window: shows the history of checks.
QV_LOCALIZED(kHistory, "WNDMain", "History")
//: Button of the main window: edits the chosen filter.
QV_LOCALIZED(kEdit, "WNDMain", "Edit")
//: Caption of a small button that deletes the chosen filter: a cross, keep it one character.
QV_LOCALIZED(kX, "WNDMain", "X")
QV_LOCALIZED(kMaxResults, "WNDMain", "Max Results")
//: Heading and screen reader name of the main window's keyword list.
QV_LOCALIZED(kKeywords, "WNDMain", "Keywords")
//: Column heading of the main window's keyword list: visits from Google Analytics.
QV_LOCALIZED(kVisitors, "WNDMain", "Visitors")
QV_LOCALIZED(kWebSitesListName, "WNDMain", "Web Sites")
// The keyword bar's buttons share the websites bar's identifiers; a screen
// reader hears what they act on.
QV_LOCALIZED(kAddKeywordButtonName, "WNDMain", "Add Keyword")
QV_LOCALIZED(kKeywordActionsButtonName, "WNDMain", "Keyword Actions")
QV_LOCALIZED(kDeleteKeywordButtonName, "WNDMain", "Delete Keyword")
//: Name a screen reader says for the main window's results list.
QV_LOCALIZED(kResultsListName, "WNDMain", "Results")
QV_LOCALIZED(kRankingGraphName, "WNDMain", "Ranking Graph")
QV_LOCALIZED(kDeleteFilterName, "WNDMain", "Delete Filter")
QV_LOCALIZED(kTextFiles, "WNDMain", "Text files (*.txt *.csv *.tab)")
QV_LOCALIZED(kAllFiles, "WNDMain", "All files (*)")

constexpr int kResultsMinimum = 500; // the results table stops shrinking at this width
constexpr int kListMinimum = 150;    // a list column narrows only while this wide
const QString kAddButton = QStringLiteral("Add Web Site");
const QString kDeleteButton = QStringLiteral("Delete Web Site");
const QString kActionButton = QStringLiteral("Action");
const QString kNewWebsite = QStringLiteral("http://www.example.com");

QV_LOCALIZED(kCantEditKeywordsURLSDuringScan, "WNDMain",
             "You can not change keywords or URLs while your website is being checked.\n\nYou must wait until the "
             "rank check has completed or cancel the rank check.")
//: Question before a keyword is deleted, then its explanation after the blank line; %1: the keyword.
QV_LOCALIZED(kConfirmDeleteKeyword, "WNDMain",
             "Are you sure you want to delete the keyword \"%1\"?\n\nYou will lose all past ranking data for this "
             "keyword. This action can not be undone.")
//: Question before several keywords are deleted, then the keywords one a line, then the explanation; %n: how many,
//: %1: the keywords' lines.
QV_LOCALIZED_COUNT(kConfirmDeleteKeywords, "WNDMain",
                   "Are you sure you want to delete these %n keywords?\n\n%1\n\nYou will lose all past ranking data "
                   "for these keywords. This action can not be undone.")
//: Last line of a cut-short list of keywords to delete; %n: how many more are not listed.
QV_LOCALIZED_COUNT(kMoreKeywords, "WNDMain", "and %n more")
//: Message, then its explanation after the blank line.
QV_LOCALIZED(kKeywordsNotDeletedListChanged, "WNDMain",
             "No keyword was deleted.\n\nThe keywords list changed while the question was open. Select the keywords "
             "again and delete them.")
//: Question before a website is deleted, then its explanation after the blank line; %1: the website's address.
QV_LOCALIZED(kConfirmDeleteWebsiteNamed, "WNDMain",
             "Are you sure you want to delete the website %1?\n\nYou will lose all past rank data for this website. "
             "This action can not be undone.")
//: Message, then its explanation after the blank line.
QV_LOCALIZED(kWebsiteNotDeletedListChanged, "WNDMain",
             "No website was deleted.\n\nThe websites list changed while the question was open. Select the website "
             "again and delete it.")
//: Message, then its explanation after the blank line; %1: the website's address.
QV_LOCALIZED(kWebsiteNotDeletedGone, "WNDMain",
             "The website %1 was not deleted.\n\nIt was deleted or changed while the question was open.")
QV_LOCALIZED(kErrorDeletingKeywords, "WNDMain", "error deleting keywords")
//: Message, then its explanation after the blank line; %1: the keyword, %2: the website's address.
QV_LOCALIZED(kKeywordNotAddedWebsiteGone, "WNDMain",
             "The keyword \"%1\" was not added.\n\nThe website %2 was deleted while it was typed.")
//: Message, then its explanation after the blank line; %1: the keyword as it was.
QV_LOCALIZED(kKeywordNotRenamedGone, "WNDMain",
             "The keyword \"%1\" was not renamed.\n\nIt was deleted while it was edited.")
//: Message, then its explanation after the blank line; %1: the website's address.
QV_LOCALIZED(kKeywordsNotImportedWebsiteGone, "WNDMain",
             "The keywords were not imported.\n\nThe website %1 was deleted or changed during the import.")

using cLSTKeywordsStrings::kEnterKeyword;
using SiteLists::Database;

ActionButtonPtr MakeButton(const QString& identifier, const QString& normal, const QString& pressed,
                           const QString& spoken = QString()) {
    auto button = std::make_shared<ActionButton>();
    button->SetPicture(Resources::GetPicture(normal), Resources::GetPicture(pressed), nullptr);
    button->Identifier = identifier;
    button->AccessibleName = spoken;
    return button;
}

void ConfigureList(MegaListbox* list) {
    list->EvenColor = 0xEDF3FE;
    list->OddColor = 0xFFFFFF;
    list->SelectionGradientStart = 0x50ABE9;
    list->SelectionGradientEnd = 0x0276D7;
    list->SelectionGradientTop = 0x0F91E0;
    list->SetTextFont(QStringLiteral("smallSystem"));
}

// A plain widget, not a frame: it only paints the grey behind the controls,
// and a screen reader meets a frame as a window of its own ("Quorvane frame"
// each time the view switch shows or hides one).
QWidget* MakeBand(QWidget* parent) {
    auto* band = new QWidget(parent);
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, QColor(0xE2, 0xE2, 0xE2));
    band->setPalette(palette);
    return band;
}

} // namespace

// ---------------------------------------------------------------- toolbar

TBMain::TBMain(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("TBMain1"));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    struct Tool {
        const char* name;
        int kind;                                    // 0 button, 1 separator, 2 space, 3 flexible space
        QString (*caption)(const QString& language); // a button's; nullptr for the others
        const char* icon;
    };
    static const Tool items[] = {{"TBNewWebsite", 0, kNewWebSite, "new-website.png"},
                                 {"TBImportKeywords", 0, MainStrings::kImportKeywords, "importkeywords.png"},
                                 {"ToolItem1", 1, nullptr, ""},
                                 {"TBCompetitor", 0, kCompetitorsAnalysis, "Globe-magnify.png"},
                                 {"ToolItem2", 2, nullptr, ""},
                                 {"ToolItem4", 2, nullptr, ""},
                                 {"TBReports", 0, kReports, "reports.png"},
                                 {"ToolItem3", 3, nullptr, ""},
                                 {"TBHistory", 0, kHistory, "history.png"},
                                 {"TBCheckRanking", 0, mLocalization::kCheckRankings, "check-rankings.png"}};
    for (const Tool& tool : items) {
        const QString name = QString::fromLatin1(tool.name);
        names_ << name;
        if (tool.kind == 1) {
            addSeparator()->setObjectName(name);
        } else if (tool.kind >= 2) {
            auto* gap = new QWidget(this);
            if (tool.kind == 3) {
                gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            } else {
                gap->setFixedWidth(12);
            }
            addWidget(gap)->setObjectName(name);
        } else {
            QAction* action = addAction(tool.caption(QString()));
            action->setObjectName(name);
            const PicturePtr icon = Resources::GetPNGPicture(QString::fromLatin1(tool.icon));
            if (icon) {
                action->setIcon(QIcon(QPixmap::fromImage(icon->Image())));
            }
            connect(action, &QAction::triggered, this, [this, name] {
                if (OnAction) {
                    OnAction(name);
                }
            });
        }
    }
}

QAction* TBMain::Item(const QString& name) const {
    for (QAction* action : actions()) {
        if (action->objectName().compare(name, Qt::CaseInsensitive) == 0 && !action->isSeparator() &&
            !qobject_cast<QWidgetAction*>(action)) {
            return action;
        }
    }
    return nullptr;
}

void TBMain::Click(const QString& name) {
    if (OnAction) {
        OnAction(name);
    }
}

// ---------------------------------------------------------------- construction

WNDMain* WNDMain::Get() {
    return SingleInstance<WNDMain>::Get([](WNDMain* window) {
        window->ShowWindow();
        if (window->definitionsUpdateDue_) {
            window->definitionsUpdateDue_ = false;
            WNDUpdateSearchEngines::Show();
        }
    });
}

WNDMain* WNDMain::Peek() {
    return SingleInstance<WNDMain>::Peek();
}

WNDMain::WNDMain() {
    setAttribute(Qt::WA_DeleteOnClose, false);
    ClosedByCloseWindow = false; // the hub stays: Close Window is not its command
    SetTitle(kTitle());
    MinWidth = 801;
    MinHeight = 450;
    ShowMenuBar(true);
    TBMain1 = new TBMain(this);
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        box->insertWidget(0, TBMain1);
    }
    TBMain1->OnAction = [this](const QString& name) { TBMain1_Action(name); };
    SetContentSize(892, 500);
    CreateControls();
    SetUpGraphPage();
    AddMenuHandlers();
    Content()->installEventFilter(this);
    Content()->setFocusPolicy(Qt::ClickFocus);
}

WNDMain::~WNDMain() = default;

void WNDMain::SetContentSize(int width, int height) {
    SetSize(width, height);
}

void WNDMain::Put(QWidget* control, int left, int top, int width, int height, int locks) {
    // Unlocked along a direction, a control of this window keeps its place
    // there (rather than keeping to the middle): the columns only move when a
    // lock says so, and Resizing sets those locks from one resize to the next.
    if (!(locks & (LockLeft | LockRight))) {
        locks |= LockLeft;
    }
    if (!(locks & (LockTop | LockBottom))) {
        locks |= LockTop;
    }
    Place(control, left, top, width, height, locks);
    control->show();
}

void WNDMain::SetHorizontalLocks(QWidget* control, int locks) {
    SetLocks(control, (Locks(control) & (LockTop | LockBottom)) | locks);
}

void WNDMain::CreateControls() {
    // Created from right to left: where two panes touch, the left one's edge
    // (its list heading) lies on top.
    CreateResultsPages();
    CreateViewBar();
    CreateKeywordsPane();
    CreateWebsitesPane();

    Splitter1 = new Splitter(Content());
    Splitter1->drawAsSingleLine = true;
    Put(Splitter1, -87, -61, 94, 22, LockTop | LockBottom);
    Splitter1->AvoidControls << SearchKeywords << PagePanel1 << GradientCanvas1;

    CreateResultsPane();
    WireCompanions();
    // Tab reads the panes left to right, each top to bottom.
    SetTabOrder({cListHeaders1, LSTWebSites, ActionBar1, cLHKeywords, LSTKeyWORDS, SearchKeywords, ABAddKeyword,
                 GradientCanvas1, popFilters, btneditfilter, btndeletefilter, HISearchField1, LSTResults,
                 cDomainDetails, PopSearchEngines, popMonths, popRank, cGraphWords});
    GradientCanvas1->OnButtonAction = [this](GradientButton* button, int) { GradientCanvas1_ButtonAction(button); };
}

void WNDMain::CreateResultsPages() {
    QWidget* c = Content();
    const int L = LockLeft, T = LockTop, R = LockRight, B = LockBottom;

    PagePanel1 = new MainPagePanel(c);
    Put(PagePanel1, 400, 20, 493, 480, L | T | R | B);

    // Page 1: the graph and its three popups.
    graphWords_ = std::make_shared<SEStatsGraph>();
    cGraphWords = new PlotmarkCanvas(c, graphWords_);
    cGraphWords->setObjectName(QStringLiteral("cGraphWords"));
    cGraphWords->OnFailure = [this](const Failures::Failure& failure) { MGlobals::ShowNotice(failure.message, this); };
    cGraphWords->setAccessibleName(kRankingGraphName());
    Put(cGraphWords, 400, 47, 492, 453, L | T | R | B);
    PagePanel1->AddToPage(1, cGraphWords);

    // Page 0: the results table, its bar (filters, search) and the details pane.
    LSTResults = new MegaListbox(c);
    LSTResults->setObjectName(QStringLiteral("LSTResults"));
    LSTResults->setAccessibleName(kResultsListName());
    ConfigureList(LSTResults);
    LSTResults->SetColumnCount(6);
    LSTResults->SetColumnWidths(QStringLiteral("170,44,54,60,120,*"));
    LSTResults->SetHasHeading(true);
    const QStringList headings = {QStringLiteral("Found URL"), QStringLiteral("Rank"),    QStringLiteral("Change"),
                                  QStringLiteral("Visitors"),  QStringLiteral("Keyword"), QStringLiteral("Title")};
    for (int i = 0; i < headings.size(); ++i) {
        LSTResults->SetHeading(i, headings[i]);
    }
    LSTResults->SetDefaultRowHeight(20);
    LSTResults->SetScrollBarHorizontal(true);
    Put(LSTResults, 400, 47, 492, 354, L | T | R | B);
    PagePanel1->AddToPage(0, LSTResults);

    RectBackground = MakeBand(c);
    Put(RectBackground, 400, 20, 492, 27, L | R);
    PagePanel1->AddToPage(0, RectBackground);
    HISearchField1 = new HISearchField(c);
    HISearchField1->setObjectName(QStringLiteral("HISearchField1"));
    Put(HISearchField1, 713, 23, 173, 22, R);
    PagePanel1->AddToPage(0, HISearchField1);
    popFilters = new TBFilterList(c);
    popFilters->FirstLineText = mLocalization::kNoFilter();
    popFilters->IncludeAddFilter = true;
    popFilters->SetCaption(mLocalization::kNoFilter());
    Put(popFilters, 412, 25, 141, 18, L | T);
    PagePanel1->AddToPage(0, popFilters);
    btneditfilter = new TigerButton(c);
    btneditfilter->SetCaption(kEdit());
    btneditfilter->setEnabled(false);
    Put(btneditfilter, 560, 25, 45, 18, L | T);
    popFilters->OnUserChange = [this] { popFilters_UserChange(); };
    btneditfilter->OnAction = [this] { btneditfilter_Action(); };
    PagePanel1->AddToPage(0, btneditfilter);
    btndeletefilter = new TigerButton(c);
    btndeletefilter->SetCaption(kX());
    btndeletefilter->setAccessibleName(kDeleteFilterName());
    btndeletefilter->setEnabled(false);
    Put(btndeletefilter, 612, 25, 30, 18, L | T);
    PagePanel1->AddToPage(0, btndeletefilter);

    RectBackground1 = MakeBand(c);
    Put(RectBackground1, 400, 20, 492, 27, L | R);
    PagePanel1->AddToPage(1, RectBackground1);
    PopSearchEngines = new TigerButton(c);
    PopSearchEngines->HasMenu = true;
    PopSearchEngines->SetCaption(mLocalization::kSearchEngines());
    Put(PopSearchEngines, 412, 25, 174, 18, L | T);
    PagePanel1->AddToPage(1, PopSearchEngines);
    popMonths = new TigerButton(c);
    popMonths->HasMenu = true;
    popMonths->SetCaption(kMaxResults());
    Put(popMonths, 595, 25, 123, 18, L | T);
    PagePanel1->AddToPage(1, popMonths);
    popRank = new TigerButton(c);
    popRank->HasMenu = true;
    popRank->SetCaption(MainStrings::kMaxRanking()); // what it shows once its rows are filled
    Put(popRank, 727, 25, 105, 18, L | T);
    PagePanel1->AddToPage(1, popRank);

    cDomainDetails = new CNVNamescoutDetails(c);
    cDomainDetails->setObjectName(QStringLiteral("cDomainDetails"));
    Put(cDomainDetails, 400, 400, 492, 100, L | R | B);
    PagePanel1->AddToPage(0, cDomainDetails);

    // The search field takes its settings once its native field exists.
    HISearchField1->RaiseOpen();
    HISearchField1->SetCancelButton(true);
    HISearchField1->SetSearchIcon(true);
    LSTResults->AddMenuHandler(QStringLiteral("EditSelectAll"), [this] { return LSTResults->EditSelectAllAction(); });
}

void WNDMain::CreateViewBar() {
    // The bar above the results pages; its buttons come from the results pane.
    GradientCanvas1 = new GradientCanvas(Content());
    GradientCanvas1->StartColor = GradientCanvas1->EndColor = GradientCanvas1->TopColor = 0x000000;
    GradientCanvas1->TextFont = QStringLiteral("SmallSystem");
    Put(GradientCanvas1, 400, 0, 492, 20, LockLeft | LockTop | LockRight);
    // It switches the results between their table and their graph: named by
    // them in either view.
    GradientCanvas1->setAccessibleName(kResultsListName());
}

void WNDMain::CreateKeywordsPane() {
    QWidget* c = Content();
    const int L = LockLeft, T = LockTop, B = LockBottom;

    SearchKeywords = new HISearchField(c);
    SearchKeywords->setObjectName(QStringLiteral("SearchKeywords"));
    Put(SearchKeywords, 207, 451, 186, 22, B);

    LSTKeyWORDS = new cLSTKeywords(c);
    LSTKeyWORDS->setObjectName(QStringLiteral("LSTKeyWORDS"));
    LSTKeyWORDS->setAccessibleName(kKeywords());
    ConfigureList(LSTKeyWORDS);
    LSTKeyWORDS->SetColumnWidths(QStringLiteral("100%"));
    LSTKeyWORDS->SetDefaultRowHeight(24);
    LSTKeyWORDS->SetSelectionType(ListBox::SelectionMultiple);
    LSTKeyWORDS->EnableDrag = true;
    LSTKeyWORDS->UseGradient = true;
    LSTKeyWORDS->UseAlternateRows = true;
    Put(LSTKeyWORDS, 200, 18, 200, 429, L | T | B);

    ABAddKeyword = new ActionBar(c);
    ABAddKeyword->IncludeResizer = true;
    ABAddKeyword->Minimum = 150;
    ABAddKeyword->Maximum = 300;
    Put(ABAddKeyword, 200, 477, 200, 23, L | B);

    cLHKeywords = new cListHeaders(c);
    Put(cLHKeywords, 200, -1, 200, 20, 0);
    cLHKeywords->AllowSort = false;
    cLHKeywords->AllowColumnReorder = false;
    cLHKeywords->noDrawTopLine = false;
    cLHKeywords->HideSortArrows = true;

    // The search field takes its settings once its native field exists.
    SearchKeywords->RaiseOpen();
    SearchKeywords->SetCancelButton(true);
    SearchKeywords->SetSearchIcon(true);
    SearchKeywords->SetDescriptiveText(mLocalization::kSearchKeywords());
    SearchKeywords->OnCancel = [this] { SearchKeywords->SetText(QString()); };
    SearchKeywords->OnTextChanged = [this] {
        ListKeywordsForSelectedURLInTurns();
        SearchKeywords->update();
    };

    LSTKeyWORDS->SetColumnAlignmentOffset(0, 10);
    LSTKeyWORDS->EnableTypeSelection = true;
    LSTKeyWORDS->AddButton(std::make_shared<cListButton>());
    cLHKeywords->SetList(LSTKeyWORDS);
    LSTKeyWORDS->SetHeading(0, kKeywords());
    LSTKeyWORDS->SetHeading(1, QStringLiteral(" "));
    // The visitor counts stand at the right end of the keywords' column:
    // their name ends its heading, and is read as the blank heading's.
    cLHKeywords->SetEndCaption(0, kVisitors());
    LSTKeyWORDS->SpokenHeadings.insert(1, kVisitors());
    LSTKeyWORDS->AddMenuHandler(QStringLiteral("EditSelectAll"), [this] { return LSTKeyWORDS->EditSelectAllAction(); });
    LSTKeyWORDS->OnChange = [this] { ShowResults(); };
    LSTKeyWORDS->OnGetButtonCaption = [this](int row) -> QString {
        if (row >= LSTKeyWORDS->ListCount() || LSTKeyWORDS->GetKeywordID(row) < 0) {
            return row >= LSTKeyWORDS->ListCount() ? QString() : QStringLiteral("*nobutton*");
        }
        return QString::number(LSTKeyWORDS->VisitorCount(row));
    };
    LSTKeyWORDS->OnCellTextPaint = [this](Graphics& g, int row, int column, int, int) {
        return LSTKeyWORDS_CellTextPaint(g, row, column);
    };
    LSTKeyWORDS->OnDoubleClick = [this](int) { EditKeyWord(LSTKeyWORDS->ListIndex()); };
    LSTKeyWORDS->OnKeyDown = [this](const QString& key) { return LSTKeyWORDS_KeyDown(key); };
    LSTKeyWORDS->OnCellAction = [this](int row, int column) { LSTKeyWORDS_CellAction(row, column); };
    LSTKeyWORDS->OnCellLostFocus = [this](int row, int column) { LSTKeyWORDS_CellLostFocus(row, column); };
    LSTKeyWORDS->OnMouseDown = [this](int x, int y) {
        LSTKeyWORDS->EnableDrag = LSTKeyWORDS->CursorOverText(x, y);
        return false;
    };
    LSTKeyWORDS->OnDragRow = [](DragItem&, int) { return true; };

    // The bar below the list; its grip widens the column and moves the results pages.
    ABAddKeyword->AddButton(MakeButton(kAddButton, QStringLiteral("AddNew.tiff"), QStringLiteral("AddNewPressed.tiff"),
                                       kAddKeywordButtonName()));
    ABAddKeyword->AddButton(MakeButton(kActionButton, QStringLiteral("Action.tiff"),
                                       QStringLiteral("ActionPressed.tiff"), kKeywordActionsButtonName()));
    ABAddKeyword->AddButton(MakeButton(kDeleteButton, QStringLiteral("Delete.tiff"),
                                       QStringLiteral("Delete_Pressed.tiff"), kDeleteKeywordButtonName()));
    ABAddKeyword->SetResizerPic(Resources::GetPicture(QStringLiteral("SplitterHandle.tiff")));
    ABAddKeyword->AddControl(SearchKeywords, false, false);
    ABAddKeyword->AddControl(LSTKeyWORDS, false, false);
    ABAddKeyword->AddControl(PagePanel1, true, false);
    ABAddKeyword->AddControl(GradientCanvas1, true, false);
    ABAddKeyword->AddControl(cLHKeywords, false, false);
    MoveResultsPagesWith(ABAddKeyword);
    ABAddKeyword->OnButtonAction = [this](ActionButton* b) { ABAddKeyword_ButtonAction(b); };
    ABAddKeyword->OnControlsResized = [this](int d) { ABAddKeyword_ControlsResized(d); };
}

void WNDMain::CreateWebsitesPane() {
    QWidget* c = Content();
    const int L = LockLeft, T = LockTop, B = LockBottom;

    LSTWebSites = new cLSTWebSites(c);
    LSTWebSites->setAccessibleName(kWebSitesListName());
    LSTWebSites->setObjectName(QStringLiteral("LSTWebSites"));
    ConfigureList(LSTWebSites);
    LSTWebSites->SetColumnCount(1);
    LSTWebSites->SetDefaultRowHeight(24);
    LSTWebSites->setFrameShape(QFrame::NoFrame);
    LSTWebSites->SetSelectionType(ListBox::SelectionSingle);
    LSTWebSites->UseGradient = true;
    LSTWebSites->UseAlternateRows = true;
    Put(LSTWebSites, 0, 18, 200, 459, L | T | B);

    ActionBar1 = new ActionBar(c);
    ActionBar1->IncludeResizer = true;
    ActionBar1->Minimum = 150;
    ActionBar1->Maximum = 300;
    Put(ActionBar1, 0, 477, 200, 23, L | B);

    cListHeaders1 = new cListHeaders(c);
    Put(cListHeaders1, 0, -1, 201, 20, 0);
    cListHeaders1->AllowSort = false;
    cListHeaders1->AllowColumnReorder = false;
    cListHeaders1->noDrawTopLine = false;
    cListHeaders1->HideSortArrows = false;
    cListHeaders1->SetList(LSTWebSites);
    LSTWebSites->SetHeading(0, mLocalization::kWebsites());

    LSTWebSites->OnChange = [this] { LSTWebSites_Change(); };
    LSTWebSites->OnDoubleClick = [this](int) { EditWebSite(LSTWebSites->ListIndex()); };
    LSTWebSites->OnKeyDown = [this](const QString& key) { return LSTWebSites_KeyDown(key); };
    LSTWebSites->OnGetButtonCaption = [this](int row) -> QString {
        if (row >= LSTWebSites->ListCount()) {
            return QString();
        }
        if (!LSTWebSites->isURL(row)) {
            return QStringLiteral("*nobutton*");
        }
        // A paint reads a kept count or one of few keywords, never counts a
        // website of many (the first frame, a commit of an import, a repaint
        // after any change): those are counted in parts after it, and show
        // once known.
        if (const std::optional<int> known = Database().KeywordsCountForURLIfFew(LSTWebSites->GetIDForRow(row))) {
            return QString::number(*known);
        }
        if (!countsScheduled_) {
            // Posted from this paint, so it runs once the frame is on screen.
            countsScheduled_ = true;
            QTimer::singleShot(0, this, [this] { CountWebsitesKeywords(); });
        }
        return QStringLiteral("*nobutton*");
    };
    LSTWebSites->OnDroppedOnRow = [this](int row, DragItem& item) { LSTWebSites_DroppedOnRow(row, item); };
    LSTWebSites->OnRefuseEdit = [this](int) { return RefuseDuringCheck(false); };
    LSTWebSites->AddMenuHandler(QStringLiteral("EditSelectAll"), [this] { return LSTWebSites->EditSelectAllAction(); });

    // The bar below the list; its grip widens the column and moves the two beside it.
    ActionBar1->AddButton(MakeButton(kAddButton, QStringLiteral("AddNew.tiff"), QStringLiteral("AddNewPressed.tiff")));
    ActionBar1->AddButton(
        MakeButton(kDeleteButton, QStringLiteral("Delete.tiff"), QStringLiteral("Delete_Pressed.tiff")));
    ActionBar1->SetResizerPic(Resources::GetPicture(QStringLiteral("SplitterHandle.tiff")));
    ActionBar1->AddControl(SearchKeywords, false, false);
    ActionBar1->AddControl(ABAddKeyword, false, false);
    ActionBar1->AddControl(LSTKeyWORDS, false, false);
    ActionBar1->AddControl(LSTWebSites, false, false);
    ActionBar1->AddControl(PagePanel1, true, false);
    ActionBar1->AddControl(GradientCanvas1, true, false);
    ActionBar1->AddControl(cListHeaders1, false, false);
    ActionBar1->AddControl(cLHKeywords, false, false);
    MoveResultsPagesWith(ActionBar1);
    ActionBar1->OnButtonAction = [this](ActionButton* b) { ActionBar1_ButtonAction(b); };
    ActionBar1->OnControlsResized = [this](int d) { ActionBar1_ControlsResized(d); };
}

void WNDMain::CountWebsitesKeywords() {
    auto* counter = new Thread(this);
    counter->OnRun = [this] {
        // Rows may come and go while the thread yields: each pass looks again.
        bool kept = false;
        for (int row = 0; row < LSTWebSites->ListCount(); ++row) {
            if (!LSTWebSites->isURL(row)) {
                continue;
            }
            const qint64 id = LSTWebSites->GetIDForRow(row);
            if (!Database().KeywordsCountForURLIfFew(id)) {
                Database().RecountKeywordsForURL(id, [] { Thread::Yield(); });
                // Shown when it was kept (the file unchanged while it was
                // counted); otherwise the next change's repaint asks again.
                if (Database().KeywordsCountForURLIfFew(id)) {
                    kept = true;
                    LSTWebSites->Refresh();
                }
            }
            Thread::Yield();
        }
        // A repaint during the pass found it running and asked for nothing:
        // the one after it asks for what is still unknown.
        countsScheduled_ = false;
        if (kept) {
            LSTWebSites->Refresh();
        }
    };
    connect(counter, &Thread::Finished, counter, &QObject::deleteLater);
    counter->Start();
}

void WNDMain::MoveResultsPagesWith(ActionBar* bar) {
    const QList<QWidget*> pageWide = {LSTResults, cGraphWords, cDomainDetails, RectBackground, RectBackground1};
    const QList<QWidget*> barButtons = {popFilters,       btneditfilter, btndeletefilter,
                                        PopSearchEngines, popMonths,     popRank};
    for (QWidget* w : pageWide) {
        bar->AddControl(w, true, false);
    }
    for (QWidget* w : barButtons) {
        bar->AddControl(w, false, false);
    }
}

void WNDMain::GradientCanvas1_ButtonAction(GradientButton* button) {
    const QString tag = button->Tag.toString();
    auto release = [this](const char* partner) {
        GradientCanvas1->SetValue(GradientCanvas1->GetButtonIndexByTag(QString::fromLatin1(partner)), false);
    };
    if (tag.compare(QLatin1String("table"), Qt::CaseInsensitive) == 0) {
        release("graph");
        PagePanel1->SetValue(0);
    } else if (tag.compare(QLatin1String("graph"), Qt::CaseInsensitive) == 0) {
        release("table");
        PagePanel1->SetValue(1);
    } else if (tag.compare(QLatin1String("Ranking"), Qt::CaseInsensitive) == 0) {
        release("Search");
    } else if (tag.compare(QLatin1String("Search"), Qt::CaseInsensitive) == 0) {
        release("Ranking");
    } else {
        return; // the label and the space do nothing
    }
    GradientCanvas1->update();
    ShowResults();
    Application* app = Application::Instance();
    if (app) {
        app->InvalidateMenus();
    }
}

void WNDMain::AddMenuHandlers() {
    const QList<std::pair<const char*, bool (WNDMain::*)()>> bindings = {
        {"FileNewKeyword", &WNDMain::_FileNewKeyword_Action},
        {"FileNewWebSite", &WNDMain::_FileNewWebSite_Action},
        {"FileImportKeywords", &WNDMain::_FileImportKeywords_Action},
        {"ViewShowAllResults", &WNDMain::_ViewShowAllResults_Action},
        {"ViewShowGraph", &WNDMain::_ViewShowGraph_Action},
        {"ViewShowTable", &WNDMain::_ViewShowTable_Action},
        {"ViewShowYourRanking", &WNDMain::_ViewShowYourRanking_Action},
        {"FileCheckRankings", &WNDMain::_FileCheckRankings_Action},
        {"ViewSortKeywordsAlphabetically", &WNDMain::_ViewSortKeywordsAlphabetically_Action},
        {"EditPaste", &WNDMain::_EditPaste_Action},
        {"ViewShowDomainDetails", &WNDMain::_ViewShowDomainDetails_Action},
        {"ViewSortKeywordsbyVisitors", &WNDMain::_ViewSortKeywordsbyVisitors_Action},
        {"FileOptimizeDatabase", &WNDMain::_FileOptimizeDatabase_Action},
        {"ViewShowLegend", &WNDMain::_ViewShowLegend_Action},
        {"WindowHistory", &WNDMain::_WindowHistory_Action},
        {"FileExportAsXML", &WNDMain::_FileExportAsXML_Action},
        {"ExportExportTableAsCSV", &WNDMain::_ExportExportTableAsCSV_Action},
        {"ExportExportTableAsTabDelimited", &WNDMain::_ExportExportTableAsTabDelimited_Action},
        {"ReportsCreateReport", &WNDMain::_ReportsCreateReport_Action},
    };
    for (const auto& [name, handler] : bindings) {
        AddMenuHandler(QString::fromLatin1(name), [this, h = handler] { return (this->*h)(); });
    }
    AddMenuHandler(QStringLiteral("WindowMinimize"), [this] {
        WindowMenuManager::Minimize(this);
        return false;
    });
    AddMenuHandler(QStringLiteral("WindowZoom"), [this] {
        WindowMenuManager::Zoom(this);
        return false;
    });
    AddTermquarryHandlers();
}

// ---------------------------------------------------------------- lifecycle

bool WNDMain::DefinitionsUpdateDue(const QString& storedVersion, const QString& runningVersion, double now,
                                   double lastUpdate) {
    if (storedVersion.compare(runningVersion, Qt::CaseInsensitive) != 0) {
        return true;
    }
    return now - lastUpdate > 2000000.0;
}

void WNDMain::Open() {
    if (!Preferences::BooleanValue(QStringLiteral("DomainDetails_Visible"), true)) {
        ToggleNamescoutView(false);
    }
    LSTResults->SetColumnWidths(
        Preferences::StringValue(QStringLiteral("Main_Results_Column_Widths"), LSTResults->ColumnWidths()));
    // The columns the user sized keep their widths; the others share the room.
    const QStringList sized = Preferences::StringValue(QStringLiteral("Main_Results_Columns_User_Sized"), QString())
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& column : sized) {
        bool ok = false;
        const int c = column.trimmed().toInt(&ok);
        if (ok && c >= 0 && c + 1 < LSTResults->ColumnCount()) { // the last takes the rest
            LSTResults->SetColumnUserSized(c, true);
        }
    }
    LSTWebSites->EnableDragFeedback = true;
    LSTWebSites->SetAcceptDrops(true);
    SearchKeywords->SetVisible(false);
    SearchKeywords->hide();
    LSTKeyWORDS->resize(LSTKeyWORDS->width(), LSTKeyWORDS->height() + 31);

    const int left = Preferences::IntegerValue(QStringLiteral("Main_Left"), -10000);
    if (left != -10000) {
        SetContentSize(Preferences::IntegerValue(QStringLiteral("Main_Width"), 892),
                       Preferences::IntegerValue(QStringLiteral("Main_Height"), 500));
        SetPosition(left, Preferences::IntegerValue(QStringLiteral("Main_Top"), 0));
    }
    LastWidth = Width();
    Lastheight = Height();

    if (Preferences::BooleanValue(QStringLiteral("Sort_Keywords"), true)) {
        LSTKeyWORDS->SetSortedColumn(0);
    } else if (Preferences::BooleanValue(QStringLiteral("Sort_Keywords_Visitors"), false)) {
        LSTKeyWORDS->SetSortedColumn(1);
    } else {
        LSTKeyWORDS->SetSortedColumn(-1);
    }

    const double now = Date().TotalSeconds();
    const double updated = Preferences::DoubleValue(QStringLiteral("ses_updated"), now);
    const QString running = QCoreApplication::applicationVersion();
    const QString stored = Preferences::StringValue(QStringLiteral("Current_Version"), QString());
    // The update window opens once this one shows, so it comes up in front.
    definitionsUpdateDue_ = DefinitionsUpdateDue(stored, running, now, updated);
    Preferences::SetStringValue(QStringLiteral("Current_Version"), running);
}

void WNDMain::CloseWindow() {
    StorePlace(PlaceKeys::Of(QStringLiteral("Main")));
    Preferences::SetStringValue(QStringLiteral("Main_Results_Column_Widths"), LSTResults->ColumnWidths());
    QStringList sized;
    for (int c = 0; c < LSTResults->ColumnCount(); ++c) {
        if (LSTResults->ColumnUserSized(c)) {
            sized << QString::number(c);
        }
    }
    Preferences::SetStringValue(QStringLiteral("Main_Results_Columns_User_Sized"), sized.join(QLatin1Char(',')));
}

void WNDMain::AppBroughtToFront() {
    RankDB* db = DBGlobals::MyDB();
    // A quit closes the file before its last windows go: an activation then
    // has nothing to compare with, and must not empty the list.
    if (!db || !db->LinksDb || !db->LinksDb->IsConnected()) {
        return;
    }
    QStringList urls;
    QList<qint64> ids;
    db->GetURLS(urls, ids);
    bool same = ids.size() == LSTWebSites->ListCount() && !LSTWebSites->HasPendingRow();
    for (int row = 0; same && row < ids.size(); ++row) {
        same = LSTWebSites->GetIDForRow(row) == ids[row] && LSTWebSites->Cell(row, 0) == urls[row];
    }
    if (same || LSTWebSites->HasPendingRow()) {
        return;
    }
    const qint64 selected = LSTWebSites->GetIDForSelectedURL();
    LSTWebSites->DontFireChange = true;
    LSTWebSites->LoadURLSFromDB();
    int row = -1;
    for (int r = 0; r < LSTWebSites->ListCount(); ++r) {
        if (LSTWebSites->GetIDForRow(r) == selected) {
            row = r;
        }
    }
    LSTWebSites->SetListIndex(row);
    LSTWebSites->DontFireChange = false;
    if (row < 0 && selected >= 0) {
        LSTWebSites_Change(); // the selected website is gone
    }
    LSTWebSites->Refresh();
}

bool WNDMain::SendMessage(const QString& message, const QVariant&) {
    const bool done = messenger::Is(message, "rank-check-done");
    if (!done && !messenger::Is(message, "rank-check-stopped")) {
        return false;
    }
    ShowCheckedResults();
    if (done) {
        // A check adds many rows: the query statistics follow them.
        Database().Optimize();
        if (WNDCheckRank::Exists()) {
            WNDCheckRank::Get()->CloseWindowNow();
        }
    }
    return false;
}

void WNDMain::ShowCheckedResults() {
    // However the check ended, what it stored is offered everywhere: the
    // newest results, the graph's engines, the badges, the history's dates
    // and the competitor analysis.
    dateToSearch.clear();
    ListSearchEnginesInGraphPopup(true);
    ShowResults();
    Database().CommitDB();
    for (int row = 0; row < LSTKeyWORDS->ListCount(); ++row) {
        LSTKeyWORDS->SetCell(row, 1, QString());
    }
    LSTKeyWORDS->Refresh();
    LSTKeyWORDS->Sort();
    LSTWebSites->Refresh();
    if (MGlobals::HistoryWindowOpened && LSTWebSites->ListIndex() >= 0) {
        if (DRWHistory* history = DRWHistory::Peek()) {
            history->ShowHistory();
        }
    }
    if (WNDCompareGraph* compare = WNDCompareGraph::Peek()) {
        compare->ChecksChanged();
    }
}

void WNDMain::ShowResults() {
    results_->ShowResults();
}

// ---------------------------------------------------------------- saved filters

namespace {
void StoreFilters(TBFilterList* popup, const QString& name) {
    ResultsPane::SaveFilters(*popup, name);
}
} // namespace

void WNDMain::popFilters_UserChange() {
    const int last = popFilters->ListCount() - 1;
    if (last < 0 || popFilters->ListIndex() != last || popFilters->List(last) != TBFilterListStrings::kAddFilter()) {
        // No column is sorted, so the filter's grouping applies, and the
        // filter covers every keyword of the website.
        LSTResults->SetSortedColumn(-1);
        if (LSTKeyWORDS->SelCount() > 0) {
            LSTKeyWORDS->DeselectAll(); // its Change rebuilds the results
        } else {
            ShowResults();
        }
        return;
    }
    GetRidOfAnyTipsWindows();
    auto* editor = new WNDFilterWindow(); // it opens with its name selected
    DialogSupport::RunSheet(editor, this);
    if (editor->ButtonPressed == QLatin1String("OK")) {
        auto f = std::make_shared<FilterDetails>();
        editor->ResultInto(*f);
        // The new filter goes last among the filters, above the separator.
        const int at = std::max(1, last - 1);
        popFilters->InsertRow(at, f->FIltername);
        popFilters->SetRowTag(at, QVariant::fromValue(f));
        StoreFilters(popFilters, f->FIltername);
        popFilters->SetListIndex(at);
        // A sorted column would group the rows in its place: the table shows
        // the grouping the filter was just given.
        LSTResults->SetSortedColumn(-1);
        ShowResults();
    } else {
        popFilters->SetListIndex(0);
    }
    editor->CloseWindowNow();
    popFilters->CheckRow(popFilters->ListCount() - 1, false);
}

void WNDMain::btneditfilter_Action() {
    const int row = popFilters->ListIndex();
    FilterDetailsPtr f = row >= 0 ? popFilters->RowFilter(row) : nullptr;
    if (!f) {
        return;
    }
    auto* editor = new WNDFilterWindow();
    editor->EditFilter(*f);
    DialogSupport::RunSheet(editor, this);
    if (editor->ButtonPressed == QLatin1String("OK")) {
        editor->ResultInto(*f);
        if (editor->isEditing) {
            popFilters->SetRowTag(row, QVariant::fromValue(f));
            popFilters->SetList(row, f->FIltername);
            popFilters->SetCaption(f->FIltername);
            popFilters->update();
            StoreFilters(popFilters, f->FIltername);
            LSTResults->SetSortedColumn(-1);
            ShowResults();
        }
    }
    editor->CloseWindowNow();
}

// ---------------------------------------------------------------- layout

bool WNDMain::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Content() && e->type() == QEvent::MouseButtonPress) {
        // A click on the background takes the focus from every control and is not claimed.
        Content()->setFocus(Qt::MouseFocusReason);
    }
    if (e->type() == QEvent::KeyPress && LSTKeyWORDS && LSTKeyWORDS->ActiveCell() &&
        watched == LSTKeyWORDS->ActiveCell()->Widget() && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        keywordEditCancelled_ = true;
    }
    return WindowMenuWindow::eventFilter(watched, e);
}

void WNDMain::Resizing() {
    if (!LSTResults) {
        return; // the controls are not made yet
    }
    // The results pages take every change of width while the table is wider
    // than its minimum. Once it is that narrow and the window narrows further,
    // the results pages keep their width and move with the right edge, and a
    // list column gives way instead: the keywords down to their minimum, then
    // the websites (the keywords column moving along).
    const bool squeezing = Content()->width() < LastWidth && LSTResults->width() <= kResultsMinimum;
    const bool keywordsGive = squeezing && LSTKeyWORDS->width() >= kListMinimum;
    const bool websitesGive = squeezing && !keywordsGive && LSTWebSites->width() >= kListMinimum;
    const int L = LockLeft, R = LockRight;

    const QList<QWidget*> pages = {PagePanel1,     LSTResults,      cGraphWords,    cDomainDetails,
                                   RectBackground, RectBackground1, GradientCanvas1};
    const QList<QWidget*> pageBarButtons = {popFilters,       btneditfilter, btndeletefilter,
                                            PopSearchEngines, popMonths,     popRank};
    const QList<QWidget*> keywordsColumn = {LSTKeyWORDS, ABAddKeyword, cLHKeywords, SearchKeywords};
    const QList<QWidget*> websitesColumn = {LSTWebSites, ActionBar1, cListHeaders1};
    for (QWidget* w : pages) {
        SetHorizontalLocks(w, squeezing ? R : L | R);
    }
    for (QWidget* w : pageBarButtons) {
        SetHorizontalLocks(w, squeezing ? R : L);
    }
    for (QWidget* w : keywordsColumn) {
        SetHorizontalLocks(w, keywordsGive ? L | R : websitesGive ? R : L);
    }
    for (QWidget* w : websitesColumn) {
        SetHorizontalLocks(w, websitesGive ? L | R : L);
    }
    LastWidth = Content()->width();
    Lastheight = Content()->height();
}

void WNDMain::ToggleNamescoutView(bool) {
    const int h = cDomainDetails->height();
    if (!cDomainDetails->property("hiddenByOwner").toBool()) {
        Preferences::SetBooleanValue(QStringLiteral("DomainDetails_Visible"), false);
        cDomainDetails->setProperty("hiddenByOwner", true);
        cDomainDetails->hide();
        LSTResults->resize(LSTResults->width(), LSTResults->height() + h);
    } else {
        Preferences::SetBooleanValue(QStringLiteral("DomainDetails_Visible"), true);
        LSTResults->resize(LSTResults->width(), LSTResults->height() - h);
        cDomainDetails->setProperty("hiddenByOwner", false);
        cDomainDetails->setVisible(PagePanel1->Value() == 0);
    }
    if (Application* app = Application::Instance()) {
        app->InvalidateMenus();
    }
}

bool WNDMain::_ViewShowDomainDetails_Action() {
    ToggleNamescoutView(true);
    return true;
}

// ---------------------------------------------------------------- websites

bool WNDMain::RefuseDuringCheck(bool deleting) {
    if (!MGlobals::IsCheckingRanking) {
        return false;
    }
    QApplication::beep();
    MGlobals::ShowNotice(
        deleting ? mLocalization::kCantDeleteKeywordsURLSDuringScan() : kCantEditKeywordsURLSDuringScan(), this);
    return true;
}

void WNDMain::LSTWebSites_Change() {
    dateToSearch.clear();
    if (LSTWebSites->ListIndex() < 0) {
        LSTKeyWORDS->StopFilling();
        LSTKeyWORDS->DeleteAllRows();
    } else {
        SearchKeywords->SetText(QString());
    }
    WebsiteChangedForGraph();
    ShowWebsiteDomainDetails();
    ShowResults();
    if (Application* app = Application::Instance()) {
        app->InvalidateMenus();
    }
}

bool WNDMain::LSTWebSites_KeyDown(const QString& key) {
    if (LSTWebSites->SelCount() != 1 || key.isEmpty()) {
        return false;
    }
    const QChar c = key.at(0);
    if (c == QChar(13) || c == QChar(3)) {
        EditWebSite(LSTWebSites->ListIndex());
    } else if (c == QChar(8) && LSTWebSites->isURL(LSTWebSites->ListIndex())) {
        DeleteWebSite();
    }
    return false;
}

void WNDMain::AddNewWebsite() {
    LSTWebSites->AddPendingURL(kNewWebsite);
}

bool WNDMain::_FileNewWebSite_Action() {
    AddNewWebsite();
    return false;
}

void WNDMain::EditWebSite(int row) {
    if (row < 0 || row >= LSTWebSites->ListCount()) {
        return;
    }
    if (RefuseDuringCheck(false)) {
        return;
    }
    LSTWebSites->EditCell(row, 0);
    if (ListBoxEditField* field = LSTWebSites->ActiveCell()) {
        field->SetSelStart(11);
        field->SetSelLength(10000);
        field->Widget()->installEventFilter(LSTWebSites);
    }
}

void WNDMain::DeleteWebSite() {
    const int row = LSTWebSites->ListIndex();
    if (row < 0 || !LSTWebSites->isURL(row)) {
        return;
    }
    if (RefuseDuringCheck(true)) {
        return;
    }
    QPointer<WNDMain> self(this);
    // The question names the website it deletes. It lets the event loop run:
    // the selection is read again by id once it has closed, a selection
    // changed under it is asked about again, and the website deleted only
    // while its id still names the address the question named.
    auto selected = [this] {
        const int at = LSTWebSites->ListIndex();
        return LSTWebSites->SelCount() == 1 && LSTWebSites->isURL(at)
                   ? std::pair{LSTWebSites->GetIDForRow(at), LSTWebSites->GetURLForRow(at)}
                   : std::pair{qint64(-1), QString()};
    };
    std::pair<qint64, QString> asked = selected();
    for (;;) {
        if (asked.first < 0) {
            return;
        }
        if (MGlobals::MsgBox(kConfirmDeleteWebsiteNamed().arg(asked.second), 20, this) != 6 || !self ||
            RefuseDuringCheck(true)) {
            return;
        }
        const std::pair<qint64, QString> now = selected();
        if (now == asked) {
            break;
        }
        if (now.first < 0) {
            MGlobals::ShowNotice(kWebsiteNotDeletedListChanged(), this);
            return;
        }
        asked = now;
    }
    const qint64 urlId = asked.first;
    RankDB& db = Database();
    // A website may hold millions of results: a worker deletes them, all or
    // none, on a connection of its own, while the window shows how far it is
    // and the event loop runs on. The worker's connection waits for the
    // file's lock as every change waits (refused whole at the limit), and the
    // website is confirmed while it holds the lock the delete writes under.
    bool still = true;
    bool deleted = false;
    {
        WorkProgress progress(this, kDeleteWebsite(), kDeletingTheWebsite());
        progress.Run([&] {
            deleted = db.DeleteURL(
                urlId,
                [&progress](qint64 done, qint64 total) {
                    progress.Show(kDeletingTheWebsiteOf().arg(done).arg(total), done, total);
                },
                [&] { return still = db.WebsiteStillIs(urlId, asked.second); });
        });
    }
    if (self && !still) {
        MGlobals::ShowNotice(kWebsiteNotDeletedGone().arg(asked.second), this);
        if (self) {
            LSTWebSites->LoadURLSFromDB();
            LSTWebSites_Change();
        }
        return;
    }
    // A failure was told where it happened; the list shows what the file holds.
    if (!self || !deleted) {
        return;
    }
    ForgetDeletedInAnalyses();
    const int at = LSTWebSites->GetWebsiteRowByID(urlId);
    if (at >= 0) {
        LSTWebSites->RemoveSingleRow(at);
    }
    LSTWebSites_Change();
}

void WNDMain::ActionBar1_ButtonAction(ActionButton* button) {
    if (button->Identifier.compare(kAddButton, Qt::CaseInsensitive) == 0) {
        AddNewWebsite();
    } else if (button->Identifier.compare(kDeleteButton, Qt::CaseInsensitive) == 0) {
        DeleteWebSite();
    }
}

void WNDMain::ActionBar1_ControlsResized(int delta) {
    if (LSTResults->width() <= kResultsMinimum) {
        SetContentSize(Width() + delta, Height());
    }
}

// ---------------------------------------------------------------- keywords list

void WNDMain::ListKeywordsForSelectedURL(const std::function<void(qsizetype listed)>& progress) {
    const int selected = LSTWebSites->ListIndex();
    if (selected < 0 || !LSTWebSites->isURL(selected)) {
        return;
    }
    LSTKeyWORDS->ListKeywords(LSTWebSites->GetIDForSelectedURL(), SearchKeywords->Text(), progress);
    LSTKeyWORDS->SetScrollBarVertical(LSTKeyWORDS->ScrollBarVertical());
}

void WNDMain::ListKeywordsForSelectedURLInTurns() {
    const int selected = LSTWebSites->ListIndex();
    if (selected < 0 || !LSTWebSites->isURL(selected)) {
        return;
    }
    LSTKeyWORDS->ListKeywordsInTurns(LSTWebSites->GetIDForSelectedURL(), SearchKeywords->Text(),
                                     [this] { LSTKeyWORDS->SetScrollBarVertical(LSTKeyWORDS->ScrollBarVertical()); });
}

bool WNDMain::LSTKeyWORDS_CellTextPaint(Graphics& g, int row, int column) {
    const QString text = LSTKeyWORDS->List(row);
    const int offset = LSTKeyWORDS->ColumnAlignmentOffset(0);
    const int width = LSTKeyWORDS->TextRoom(row, column, offset);
    const int base = (LSTKeyWORDS->GetRowHeight() - g.TextHeight()) / 2 + g.TextAscent();
    if (LSTKeyWORDS->Selected(row)) {
        g.SetForeColor(0x000000);
        g.DrawString(text, offset, base + 1, width, true);
        g.SetForeColor(0xFFFFFF);
    }
    g.DrawString(text, offset, base, width, true);
    return true;
}

void WNDMain::SortKeywords(bool byVisitors) {
    const QString key = byVisitors ? QStringLiteral("Sort_Keywords_Visitors") : QStringLiteral("Sort_Keywords");
    const QString other = byVisitors ? QStringLiteral("Sort_Keywords") : QStringLiteral("Sort_Keywords_Visitors");
    const bool on = !Preferences::BooleanValue(key, !byVisitors);
    Preferences::SetBooleanValue(key, on);
    Preferences::SetBooleanValue(other, false);
    LSTKeyWORDS->SetSortedColumn(on ? (byVisitors ? 1 : 0) : -1);
    LSTKeyWORDS->Sort();
    if (Application* app = Application::Instance()) {
        app->InvalidateMenus();
    }
}

bool WNDMain::_ViewSortKeywordsAlphabetically_Action() {
    SortKeywords(false);
    return true;
}

bool WNDMain::_ViewSortKeywordsbyVisitors_Action() {
    SortKeywords(true);
    return true;
}

// ---------------------------------------------------------------- keyword commands

void WNDMain::RedrawSelectedWebsiteBadge() {
    LSTWebSites->InvalidateCell(LSTWebSites->ListIndex(), 0);
}

void WNDMain::AddNewKeyword() {
    if (LSTWebSites->ListIndex() < 0 || !LSTWebSites->isURL(LSTWebSites->ListIndex())) {
        MGlobals::ShowNotice(mLocalization::kNoWebSiteSelected(), this);
        return;
    }
    if (LSTKeyWORDS->ActiveCell()) {
        LSTKeyWORDS->EndEditing(true);
    }
    // The keyword is stored when its text is committed.
    LSTKeyWORDS->AddKeywordRow(kEnterKeyword(), -1, QStringLiteral("0"));
    pendingKeywordUrl_ = LSTWebSites->GetIDForSelectedURL();
    pendingKeywordAddress_ = LSTWebSites->GetURLForRow(LSTWebSites->ListIndex());
    keywordEditCancelled_ = false;
    LSTKeyWORDS->EditCell(LSTKeyWORDS->LastIndex(), 0);
    if (ListBoxEditField* field = LSTKeyWORDS->ActiveCell()) {
        field->SetSelStart(0);
        field->SetSelLength(10000);
        field->Widget()->installEventFilter(this);
    }
}

bool WNDMain::_FileNewKeyword_Action() {
    AddNewKeyword();
    return true;
}

void WNDMain::EditKeyWord(int row) {
    if (row < 0 || row >= LSTKeyWORDS->ListCount()) {
        return;
    }
    if (LSTKeyWORDS->GetKeywordID(row) >= 0 && RefuseDuringCheck(false)) {
        return;
    }
    keywordEditCancelled_ = false;
    editedKeyword_ = {LSTKeyWORDS->GetKeywordID(row), LSTWebSites->GetIDForSelectedURL(), LSTKeyWORDS->Cell(row, 0)};
    LSTKeyWORDS->EditCell(row, 0);
    if (ListBoxEditField* field = LSTKeyWORDS->ActiveCell()) {
        field->SetSelStart(0);
        field->SetSelLength(10000);
        field->Widget()->installEventFilter(this);
    }
}

// The changes of the keywords list: each is one operation, begun or refused
// whole. Its question and its wait for the file let the event loop run, in
// which the list may be listed again or rows come and go: after either, rows
// are found by id, never by an index taken before.
class WNDMain::KeywordChange {
public:
    explicit KeywordChange(WNDMain* window) : window_(window) { ++window->keywordChanges_; }
    ~KeywordChange() {
        if (window_ && --window_->keywordChanges_ == 0 && window_->keywordsRelistDue_) {
            // After the editor's end has run its course (a rename's action
            // comes after its editor's focus loss).
            QTimer::singleShot(0, window_.data(), [w = window_.data()] { w->RelistKeywordsWhenFree(); });
        }
    }
    KeywordChange(const KeywordChange&) = delete;
    KeywordChange& operator=(const KeywordChange&) = delete;

private:
    QPointer<WNDMain> window_;
};

void WNDMain::RelistKeywordsWhenFree() {
    if (keywordChanges_ > 0 || LSTKeyWORDS->ActiveCell()) {
        keywordsRelistDue_ = true;
        return;
    }
    keywordsRelistDue_ = false;
    RelistKeywordsKeepingSelection();
}

void WNDMain::RelistKeywordsKeepingSelection() {
    const int site = LSTWebSites->ListIndex();
    if (site < 0 || !LSTWebSites->isURL(site)) {
        return;
    }
    QSet<qint64> selected;
    if (LSTKeyWORDS->SelCount() > 0) {
        for (int row = 0; row < LSTKeyWORDS->ListCount(); ++row) {
            if (LSTKeyWORDS->Selected(row)) {
                selected.insert(LSTKeyWORDS->GetKeywordID(row));
            }
        }
    }
    // In turns: a website of millions (one an import has just filled) is
    // read and sorted without holding the window; one of few is listed, and
    // its selection put back, before this returns.
    LSTKeyWORDS->ListKeywordsInTurns(LSTWebSites->GetIDForSelectedURL(), SearchKeywords->Text(), [this, selected] {
        LSTKeyWORDS->SetScrollBarVertical(LSTKeyWORDS->ScrollBarVertical());
        if (selected.isEmpty()) {
            return;
        }
        // One change for the whole selection, not one for each row.
        {
            LSTKeyWORDS->DontFireChange = true;
            const auto fire = qScopeGuard([this] { LSTKeyWORDS->DontFireChange = false; });
            for (int row = 0; row < LSTKeyWORDS->ListCount(); ++row) {
                if (selected.contains(LSTKeyWORDS->GetKeywordID(row))) {
                    LSTKeyWORDS->SetSelected(row, true);
                }
            }
        }
        ShowResults();
    });
}

WNDMain::PickedKeywords WNDMain::PickedKeywordsNow() const {
    PickedKeywords picked;
    picked.urlId = LSTWebSites->SelCount() == 1 ? LSTWebSites->GetIDForSelectedURL() : -1;
    if (picked.urlId < 0 || LSTKeyWORDS->SelCount() == 0) {
        return picked;
    }
    for (int row = 0; row < LSTKeyWORDS->ListCount(); ++row) {
        const qint64 id = LSTKeyWORDS->GetKeywordID(row);
        if (id >= 0 && LSTKeyWORDS->Selected(row)) {
            picked.ids << id;
            picked.texts << LSTKeyWORDS->Cell(row, 0);
        }
    }
    return picked;
}

int WNDMain::NewKeywordRow() const {
    // Added last; the list may have been sorted or listed again meanwhile.
    const int last = LSTKeyWORDS->LastIndex();
    if (last >= 0 && LSTKeyWORDS->GetKeywordID(last) < 0) {
        return last;
    }
    for (int row = 0; row < LSTKeyWORDS->ListCount(); ++row) {
        if (LSTKeyWORDS->GetKeywordID(row) < 0) {
            return row;
        }
    }
    return -1;
}

void WNDMain::LSTKeyWORDS_CellLostFocus(int row, int) {
    const KeywordChange change(this);
    if (LSTKeyWORDS->GetKeywordID(row) >= 0 || pendingKeywordUrl_ < 0) {
        return;
    }
    const qint64 urlId = pendingKeywordUrl_;
    pendingKeywordUrl_ = -1;
    const bool cancelled = keywordEditCancelled_;
    keywordEditCancelled_ = false;
    const QString address = std::exchange(pendingKeywordAddress_, QString());
    const QString text = KeywordImport::CleanKeyword(LSTKeyWORDS->Cell(row, 0)); // no tab or other control
    const QString stored = text.isEmpty() ? kEnterKeyword() : text;
    QPointer<WNDMain> self(this);
    qint64 id = -1;
    bool gone = false;
    bool began = true;
    SiteLists::Refusal refusal;
    if (!cancelled) {
        RankDB& db = Database();
        {
            cDB::Operation operation(db);
            began = operation.Started();
            if (!began) {
                refusal = SiteLists::Refusal::Of(db);
            } else {
                // The website the row was opened for, by its address: deleted
                // while the keyword was typed, its id may name another website.
                gone = !db.WebsiteStillIs(urlId, address);
                id = gone ? -1 : db.AddKeywordForURL(stored, urlId);
                operation.Finish(id >= 0 || gone);
            }
        }
        // The lock taken to look at the website is let go even when nothing
        // was written (the website gone): no transaction stays open at rest.
        const bool committed = !began || db.CommitDB();
        if (id >= 0 && !committed) {
            id = -1; // refused and reported; the windows that followed the add read the file again
            Q_EMIT db.Changes().KeywordsChanged(urlId);
        }
    }
    if (!self) {
        return;
    }
    // The wait and the messages above let the event loop run: the typed row
    // is found again.
    const int at = NewKeywordRow();
    if (id < 0) {
        if (at >= 0) {
            LSTKeyWORDS->RemoveRow(at);
        }
        if (!began) {
            refusal.Tell(Database());
        } else if (gone) {
            MGlobals::ShowNotice(kKeywordNotAddedWebsiteGone().arg(text, address), this);
        }
        return;
    }
    LSTKeyWORDS->LastAddedKeyId = id;
    const QString visitors = QString::number(Database().GetTrafficForKeyword(id));
    if (at >= 0) {
        LSTKeyWORDS->SetCell(at, 0, stored);
        LSTKeyWORDS->SetCellTag(at, 0, QVariant::fromValue<qint64>(id));
        LSTKeyWORDS->SetCell(at, 1, visitors);
    } else if (LSTWebSites->GetIDForSelectedURL() == urlId && LSTKeyWORDS->GetRowByKeywordByID(id) < 0) {
        // Listed again meanwhile, from the file as it was before the add.
        LSTKeyWORDS->AddKeywordRow(stored, id, visitors);
    }
    RedrawSelectedWebsiteBadge();
}

void WNDMain::LSTKeyWORDS_CellAction(int row, int column) {
    const KeywordChange change(this);
    const qint64 id = LSTKeyWORDS->GetKeywordID(row);
    if (id < 0) {
        return; // a new keyword, stored when its editing ends
    }
    RankDB& db = Database();
    const QString stored = db.GetKeywordForId(id);
    const QString typed = LSTKeyWORDS->Cell(row, column);
    // A change of letter case alone is written too.
    if (stored == typed) {
        return;
    }
    if (MGlobals::IsCheckingRanking) {
        LSTKeyWORDS->SetCell(row, 0, stored);
        RefuseDuringCheck(false);
        return;
    }
    QPointer<WNDMain> self(this);
    // The keyword as its editing found it: deleted meanwhile (with its
    // website), its id may name another keyword now, which is not renamed.
    const EditedKeyword held = std::exchange(editedKeyword_, EditedKeyword());
    auto gone = [&] {
        if (held.id != id || db.KeywordStillIs(id, held.urlId, held.text)) {
            return false;
        }
        MGlobals::ShowNotice(kKeywordNotRenamedGone().arg(held.text), this);
        if (self) {
            RelistKeywordsKeepingSelection();
        }
        return true;
    };
    // The row the keyword has now: the list may change while a question is
    // open or the change waits for the file.
    auto showStored = [&] {
        const int at = self ? LSTKeyWORDS->GetRowByKeywordByID(id) : -1;
        if (at >= 0) {
            LSTKeyWORDS->SetCell(at, 0, db.GetKeywordForId(id));
        }
    };
    // The question is asked before the change begins: other work (the engine
    // definitions' update, a check) runs and writes while it is open, so what
    // it answered is confirmed again inside the change, and asked again when
    // checks came meanwhile.
    bool checksGo = false;
    for (;;) {
        if (!self || gone()) {
            return;
        }
        if (!checksGo && db.HasKeywordBeenChecked(quint64(id))) {
            if (MGlobals::MsgBox(mLocalization::kDeleteKeywordChecks(), 1, this) != 6) {
                showStored();
                return;
            }
            checksGo = true;
            if (MGlobals::IsCheckingRanking) {
                showStored();
                RefuseDuringCheck(false);
                return;
            }
            continue;
        }
        bool ok = false;
        {
            cDB::Operation operation(db);
            if (!operation.Started()) {
                // Nothing of the rename is written: not the name, not the
                // removal of its checks.
                const SiteLists::Refusal refusal = SiteLists::Refusal::Of(db);
                showStored();
                refusal.Tell(db);
                return;
            }
            if (held.id == id && !db.KeywordStillIs(id, held.urlId, held.text)) {
                operation.Finish(true);
                continue; // said once the change has ended
            }
            if (!checksGo && db.HasKeywordBeenChecked(quint64(id))) {
                operation.Finish(true);
                continue; // checks came after the keyword was read: asked first
            }
            // The checks, the visitor count and the name go together, or
            // nothing does (a failure was reported, and is shown as the
            // operation ends).
            ok = (!checksGo || db.DeleteChecksForKeywords(id)) && db.updateKeywordVisitorCountforKeywordid(id, 0) &&
                 db.EditKeyword(id, typed);
            operation.Finish(ok);
        }
        if (ok && !db.CommitDB()) {
            ok = false;
            Q_EMIT db.Changes().KeywordsChanged(held.urlId >= 0 ? held.urlId : LSTWebSites->GetIDForSelectedURL());
        }
        if (!self) {
            return;
        }
        const int at = LSTKeyWORDS->GetRowByKeywordByID(id);
        if (ok && at >= 0) {
            LSTKeyWORDS->SetCell(at, 1, QStringLiteral("0"));
            LSTKeyWORDS->SetListIndex(-1);
            LSTKeyWORDS->Sort();
            LSTKeyWORDS->SetListIndex(-1);
        } else if (!ok) {
            showStored();
        }
        return;
    }
}

void WNDMain::DeleteKeyWord() {
    if (LSTKeyWORDS->SelCount() == 0) {
        return;
    }
    if (RefuseDuringCheck(true)) {
        return;
    }
    const KeywordChange change(this);
    QPointer<WNDMain> self(this);
    // The question names what it deletes. It lets the event loop run: the
    // selection is read again by id once it has closed, and a selection
    // changed under it is asked about again.
    PickedKeywords asked = PickedKeywordsNow();
    for (;;) {
        if (asked.ids.isEmpty()) {
            return;
        }
        QString question;
        if (asked.ids.size() == 1) {
            question = kConfirmDeleteKeyword().arg(asked.texts.first());
        } else {
            // Ten at most, then how many more.
            const qsizetype more = asked.texts.size() - 10;
            QStringList lines = asked.texts.mid(0, 10);
            if (more > 0) {
                lines << kMoreKeywords(more);
            }
            question = kConfirmDeleteKeywords(asked.ids.size()).arg(lines.join(u'\n'));
        }
        if (MGlobals::MsgBox(question, 1, this) != 6 || !self || RefuseDuringCheck(true)) {
            return;
        }
        const PickedKeywords now = PickedKeywordsNow();
        if (now == asked) {
            break;
        }
        if (now.ids.isEmpty()) {
            MGlobals::ShowNotice(kKeywordsNotDeletedListChanged(), this);
            return;
        }
        asked = now;
    }
    // All the confirmed keywords that still are what the question named go,
    // or none does.
    RankDB& db = Database();
    bool began = true;
    bool ok = true;
    SiteLists::Refusal refusal;
    {
        cDB::Operation operation(db);
        began = operation.Started();
        if (!began) {
            refusal = SiteLists::Refusal::Of(db);
        } else {
            for (qsizetype i = 0; ok && i < asked.ids.size(); ++i) {
                if (db.KeywordStillIs(asked.ids[i], asked.urlId, asked.texts[i])) {
                    ok = db.DeleteKeywordForURL(asked.ids[i], asked.urlId);
                }
            }
            operation.Finish(ok);
        }
    }
    const bool stored = began && ok && db.CommitDB();
    if (began && !stored) {
        // Failed or refused at the commit (told), the deletes the windows
        // beside followed were undone: they read the file again.
        Q_EMIT db.Changes().KeywordsChanged(asked.urlId);
    }
    if (!self) {
        return;
    }
    if (!began) {
        refusal.Tell(db);
        return;
    }
    if (!ok) {
        MGlobals::ShowNotice(kErrorDeletingKeywords(), this);
    }
    // The rows by id: the wait for the file let the event loop run.
    if (stored && PickedKeywordsNow() == asked) {
        LSTKeyWORDS->RemoveSelectedRows();
    } else {
        RelistKeywordsKeepingSelection(); // what the file holds
    }
    if (stored) {
        ForgetDeletedInAnalyses();
    }
    RedrawSelectedWebsiteBadge();
}

void WNDMain::ForgetDeletedInAnalyses() {
    // Before a new website or keyword can take a deleted one's id, in memory
    // and in the preferences file.
    StoredIdsUpkeep::AfterDelete(Database());
}

bool WNDMain::LSTKeyWORDS_KeyDown(const QString& key) {
    if (LSTWebSites->SelCount() != 1 || key.isEmpty()) {
        return false;
    }
    const QChar c = key.at(0);
    if (c == QChar(13) || c == QChar(3)) {
        EditKeyWord(LSTKeyWORDS->ListIndex());
        return true;
    }
    if (c == QChar(8)) {
        DeleteKeyWord();
        return true;
    }
    return false;
}

QString WNDMain::SelectedKeywordsDragText() const {
    QStringList texts;
    for (int row = 0; row < LSTKeyWORDS->ListCount(); ++row) {
        if (LSTKeyWORDS->Selected(row)) {
            texts << LSTKeyWORDS->Cell(row, 0);
        }
    }
    return texts.join(QLatin1Char('\n'));
}

void WNDMain::ToggleKeywordSearch() {
    if (SearchKeywords->SetVisible()) {
        SearchKeywords->SetText(QString());
        SearchKeywords->SetVisible(false);
        SearchKeywords->hide();
        LSTKeyWORDS->resize(LSTKeyWORDS->width(), Height() - LSTKeyWORDS->y() - ABAddKeyword->height() + 1);
    } else {
        LSTKeyWORDS->resize(LSTKeyWORDS->width(), LSTKeyWORDS->height() - 30);
        SearchKeywords->show();
        SearchKeywords->SetVisible(true);
        SearchKeywords->setFocus();
        SearchKeywords->HandleClick(48, 11);
    }
}

void WNDMain::ABAddKeyword_ButtonAction(ActionButton* button) {
    if (button->Identifier.compare(kAddButton, Qt::CaseInsensitive) == 0) {
        AddNewKeyword();
        RedrawSelectedWebsiteBadge();
    } else if (button->Identifier.compare(kDeleteButton, Qt::CaseInsensitive) == 0) {
        DeleteKeyWord();
    } else if (button->Identifier.compare(kActionButton, Qt::CaseInsensitive) == 0) {
        if (LSTWebSites->ListIndex() < 0) {
            MGlobals::ShowNotice(mLocalization::kNoWebSiteSelected(), this);
            return;
        }
        const QStringList items = {mLocalization::kSearchKeywords(), QStringLiteral("-"),
                                   mLocalization::kImportKeywords()};
        const QPoint at = ABAddKeyword->mapToGlobal(QPoint(30, ABAddKeyword->height() + 5));
        const QString chosen = MacMenu::PopUpTexts(items, at, this);
        if (chosen == mLocalization::kSearchKeywords()) {
            ToggleKeywordSearch();
        } else if (chosen == mLocalization::kImportKeywords()) {
            ImportKeywords();
        }
    }
}

void WNDMain::ABAddKeyword_ControlsResized(int delta) {
    if (LSTResults->width() <= kResultsMinimum) {
        SetContentSize(Width() + delta, Height());
    }
}

// ---------------------------------------------------------------- import

bool WNDMain::LoadKeywords(const QStringList& keywords, qint64 urlId) {
    auto store = std::make_shared<KeywordStore>(true);
    for (const QString& raw : keywords) {
        const QString keyword = KeywordImport::CleanKeyword(raw);
        if (!keyword.isEmpty()) {
            store->Add(keyword);
        }
    }
    store->ForgetRepeats(); // none left to find
    std::vector<quint32> all(size_t(store->Count()));
    std::iota(all.begin(), all.end(), 0u);
    return LoadKeywords(store, all, urlId);
}

bool WNDMain::LoadKeywords(std::shared_ptr<const KeywordStore> store, const std::vector<quint32>& indexes, qint64 urlId,
                           qsizetype* added) {
    return LoadKeywords(
        std::move(store), qsizetype(indexes.size()), [&indexes] { return indexes; }, urlId, added);
}

bool WNDMain::LoadKeywords(std::shared_ptr<const KeywordStore> store, qsizetype most,
                           const std::function<std::vector<quint32>()>& choose, qint64 urlId, qsizetype* added) {
    const KeywordStore& keywords = *store;
    static bool importing = false;
    if (importing) {
        return false; // one import at a time
    }
    if (RefuseWithoutWebsite()) {
        return false;
    }
    const qint64 target = urlId == -1 ? LSTWebSites->GetIDForSelectedURL() : urlId;
    RankDB& db = Database();
    // The website the keywords were chosen for, by its address: deleted while
    // they are staged, its id may name another website by the move.
    const int targetRow = LSTWebSites->GetWebsiteRowByID(target);
    const QString address = targetRow >= 0 ? LSTWebSites->GetURLForRow(targetRow) : db.GetURLForID(target);
    KeywordImporter importer(db);
    importing = true;
    QPointer<WNDMain> self(this);
    // A large import shows its progress, from the choice of the keywords the
    // website lacks to the list.
    std::unique_ptr<ImportProgress> progress;
    if (most > KeywordImporter::kStagePart && Thread::InMainContext()) {
        progress = std::make_unique<ImportProgress>(this);
        progress->Show(kImportingKeywords0Of().arg(most), 0, most);
    }
    std::vector<quint32> fresh;
    KeywordImporter::Outcome outcome;
    auto storeAll = [&] {
        fresh = importer.FreshKeywords(keywords, choose(), target);
        if (progress) {
            progress->Show(kImportingKeywords0Of().arg(fresh.size()), 0, qsizetype(fresh.size()));
        }
        outcome = importer.Store(
            keywords, fresh, target,
            [&](KeywordImporter::Step step, qint64 done, qint64 all) {
                if (step == KeywordImporter::Step::Storing) {
                    if (progress) {
                        progress->SetCancellable(false); // the move is all or nothing
                        progress->Show(kStoringKeywordsOf().arg(done).arg(all), done, all);
                    }
                    return true;
                }
                if (progress) {
                    progress->Show(kImportingKeywordsOf().arg(done).arg(all), done, all);
                }
                if (self) {
                    Q_EMIT self->KeywordsStaged(done, all);
                }
                return !(progress && progress->Cancelled());
            },
            [&db, target, &address] { return db.WebsiteStillIs(target, address); });
    };
    if (progress) {
        progress->Run(storeAll);
    } else {
        storeAll();
    }
    importing = false;
    if (!self) {
        return false;
    }
    const qsizetype total = qsizetype(fresh.size());
    const bool ok = outcome.Ok();
    if (outcome.kind == KeywordImporter::Outcome::Withdrawn) {
        MGlobals::ShowNotice(kKeywordsNotImportedWebsiteGone().arg(address), this);
    }
    // After a refused or cancelled import nothing of it is stored (the database
    // layer has reported a failure); the list shows what the file holds and the
    // caller keeps its keywords.
    if (ok) {
        db.Optimize();
        if (added) {
            *added = total;
        }
    }
    ListImportedKeywords(ok, target, store, std::move(fresh), outcome.first, progress.get());
    return ok;
}

void WNDMain::ListImportedKeywords(bool stored, qint64 target, std::shared_ptr<const KeywordStore> keywords,
                                   std::vector<quint32> fresh, qint64 first, ImportProgress* progress) {
    if (target != LSTWebSites->GetIDForSelectedURL()) {
        LSTWebSites->Refresh();
        return;
    }
    const qsizetype total = qsizetype(fresh.size());
    auto list = [&] {
        if (stored && SearchKeywords->Text().isEmpty()) {
            // The new rows follow from what was stored: nothing is read back,
            // and the rows share the import's keywords. They come in the
            // list's order (their ids, in the order given, go with them), so
            // that the list only merges them with the rows it has.
            const std::vector<quint32> listed = KeywordImport::ListedOrder(*keywords, fresh);
            // Filled as they are reserved: a million rows' pages touched at
            // once would hold the event loop.
            std::vector<quint32> indexes;
            std::vector<qint64> ids;
            indexes.reserve(listed.size());
            ids.reserve(listed.size());
            for (size_t k = 0; k < listed.size(); ++k) {
                indexes.push_back(fresh[listed[k]]);
                ids.push_back(first + qint64(listed[k]));
                if ((k & 0x3FFF) == 0x3FFF) {
                    Thread::Yield();
                }
            }
            LSTKeyWORDS->AddStoredKeywordRows(std::move(keywords), std::move(indexes), std::move(ids));
            if (total > 0) {
                LSTKeyWORDS->LastAddedKeyId = first + total - 1;
            }
            if (progress) {
                progress->Show(kSortingTheKeywordsList(), total, total);
            }
            LSTKeyWORDS->Sort([] { Thread::Yield(); });
        } else {
            // Read again from the file (it sorts the list itself).
            ListKeywordsForSelectedURL([&](qsizetype listed) {
                if (progress) {
                    progress->Show(kListingKeywords().arg(listed), listed, std::max(listed, total));
                }
            });
        }
        // The websites list shows the website's new count: counted here in
        // parts with the event loop's turns between them, and kept for its
        // repaint.
        Thread::Sleep(0);
        Database().RecountKeywordsForURL(target, [] { Thread::Yield(); });
        LSTWebSites->Refresh();
    };
    if (progress) {
        progress->Run(list);
    } else {
        list();
    }
}

bool WNDMain::RefuseWithoutWebsite() {
    const int selected = LSTWebSites->ListIndex();
    if (selected >= 0 && LSTWebSites->isURL(selected)) {
        return false;
    }
    MGlobals::ShowNotice(mLocalization::kNoWebSiteSelected(), this);
    return true;
}

bool WNDMain::ImportKeywords() {
    // Said before the file is asked for: the keywords could go nowhere.
    if (RefuseWithoutWebsite()) {
        return false;
    }
    Dialogs::FileRequest request;
    request.kind = QStringLiteral("open");
    request.prompt = mLocalization::kImportKeywordsFilterMsg();
    request.filters = {kTextFiles(), kAllFiles()};
    request.parent = this;
    const std::optional<QString> path = Dialogs::ChooseFile(request);
    if (path && !path->isEmpty()) {
        QPointer<WNDImportKeywords> panel = WNDImportKeywords::Get();
        panel->LoadFile(*path, this);
        if (panel && panel->isVisible()) {
            panel->TakeKeyboardIfKeysChose();
        }
    }
    return true;
}

bool WNDMain::_FileImportKeywords_Action() {
    return !ImportKeywords();
}

bool WNDMain::_EditPaste_Action() {
    if (!LSTWebSites->hasFocus() || LSTWebSites->SelCount() != 1) {
        return false;
    }
    const QString text = QApplication::clipboard()->text();
    const QStringList keywords = KeywordImport::SplitLines(text);
    if (!keywords.isEmpty()) {
        LoadKeywords(keywords, -1);
    }
    return true;
}

void WNDMain::LSTWebSites_DroppedOnRow(int row, DragItem& item) {
    if (row < 0 || !LSTWebSites->isURL(row) || !item.TextAvailable()) {
        return;
    }
    // Rows dragged out of the keywords list arrive as one item each.
    QStringList keywords;
    do {
        keywords << KeywordImport::SplitLines(item.Text());
    } while (item.NextItem());
    if (!keywords.isEmpty()) {
        LoadKeywords(keywords, LSTWebSites->GetIDForRow(row));
    }
}

// ---------------------------------------------------------------- toolbar and window commands

void WNDMain::TBMain1_Action(const QString& item) {
    auto is = [&item](const char* name) { return item.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("TBCheckRanking")) {
        CheckRankings();
    } else if (is("TBImportKeywords")) {
        ImportKeywords();
    } else if (is("TBNewWebsite")) {
        AddNewWebsite();
    } else if (is("TBHistory")) {
        ToggleHistoryWindow();
    } else if (is("TBReports")) {
        ShowReportWindow();
    } else if (is("TBCompetitor")) {
        WNDCompareGraph::Get()->Showme(LSTWebSites->GetIDForSelectedURL());
    }
}

void WNDMain::CheckRankings() {
    WNDCheckRank::Get()->ShowMe(this, LSTWebSites->GetIDForSelectedURL());
}

// ---------------------------------------------------------------- menus

namespace {
bool Press(GradientCanvas* bar, const char* tag) {
    const int index = bar->GetButtonIndexByTag(QString::fromLatin1(tag));
    if (index >= 0) {
        bar->Pressbutton(index);
    }
    return false;
}
} // namespace

bool WNDMain::_ViewShowAllResults_Action() {
    return Press(GradientCanvas1, "Search");
}

bool WNDMain::_ViewShowGraph_Action() {
    return Press(GradientCanvas1, "Graph");
}

bool WNDMain::_ViewShowTable_Action() {
    return Press(GradientCanvas1, "Table");
}

bool WNDMain::_ViewShowYourRanking_Action() {
    return Press(GradientCanvas1, "Ranking");
}

bool WNDMain::_FileOptimizeDatabase_Action() {
    WNDOptimizeDatabase* dialog = WNDOptimizeDatabase::Get();
    // The newest check of the selected website is shown again afterwards.
    dialog->OnOptimized.Connect(this, [this] {
        dateToSearch.clear();
        ShowResults();
    });
    dialog->ShowModal();
    return true;
}

bool WNDMain::_ViewShowLegend_Action() {
    if (WNDLegend::Exists()) {
        WNDLegend::Get()->CloseWindowNow();
    } else {
        SingleInstance<WNDLegend>::Reach([this](WNDLegend*) { RefreshLegend(); });
    }
    return true;
}

void WNDMain::Activate() {
    if (MGlobals::LegendWindowVisible && WNDLegend::Exists()) {
        RefreshLegend();
    }
}

bool WNDMain::_FileCheckRankings_Action() {
    CheckRankings();
    return true;
}

void WNDMain::EnableMenuItems() {
    auto item = [](const char* name) { return MenuAccess::Find(QString::fromLatin1(name)); };
    auto check = [&](const char* name, bool on) {
        if (MenuItem* i = item(name)) {
            i->SetChecked(on);
        }
    };
    auto enable = [&](const char* name, bool on) {
        if (MenuItem* i = item(name)) {
            i->SetEnabled(on);
        }
    };
    GradientButton* search = GradientCanvas1->GetButtonByTag(QStringLiteral("Search"));
    const bool allResults = search && search->Value();
    check("ViewShowAllResults", allResults);
    check("ViewShowYourRanking", !allResults);
    const bool graph = PagePanel1->Value() == 1;
    check("ViewShowGraph", graph);
    check("ViewShowTable", !graph);
    enable("FileCheckRankings", LSTWebSites->SelCount() == 1);
    enable("FileExportAsXML", results_->CanExport());
    enable("ExportExportTableAsCSV", results_->CanExport());
    enable("ExportExportTableAsTabDelimited", results_->CanExport());
    check("ViewShowLegend", MGlobals::LegendWindowVisible);
    check("WindowHistory", MGlobals::HistoryWindowOpened);
    check("ViewSortKeywordsAlphabetically", Preferences::BooleanValue(QStringLiteral("Sort_Keywords"), true));
    check("ViewSortKeywordsbyVisitors", Preferences::BooleanValue(QStringLiteral("Sort_Keywords_Visitors"), false));
    if (MenuItem* details = item("ViewShowDomainDetails")) {
        details->SetText(cDomainDetails->property("hiddenByOwner").toBool() ? mLocalization::kShowDomainDetails()
                                                                            : mLocalization::kHideDomainDetails());
    }
}

// ---------------------------------------------------------------- results pane

void WNDMain::CreateResultsPane() {
    ResultsPane::Controls controls;
    controls.table = LSTResults;
    controls.search = HISearchField1;
    controls.filters = popFilters;
    controls.editFilter = btneditfilter;
    controls.deleteFilter = btndeletefilter;
    controls.viewBar = GradientCanvas1;
    controls.window = this;
    ResultsPane::Hooks hooks;
    hooks.websiteId = [this]() -> qint64 {
        const int row = LSTWebSites->ListIndex();
        return row >= 0 && LSTWebSites->isURL(row) ? LSTWebSites->GetIDForSelectedURL() : -1;
    };
    hooks.websiteURL = [this] {
        // The address the row took with its id (not text being typed over it).
        const int row = LSTWebSites->ListIndex();
        return row >= 0 ? LSTWebSites->GetURLForRow(row) : QString();
    };
    hooks.keywordIds = [this] {
        QList<qint64> ids;
        for (int row = 0; row < LSTKeyWORDS->ListCount(); ++row) {
            if (LSTKeyWORDS->Selected(row) && LSTKeyWORDS->GetKeywordID(row) >= 0) {
                ids << LSTKeyWORDS->GetKeywordID(row);
            }
        }
        return ids;
    };
    hooks.graphShown = [this] { return PagePanel1->Value() == 1; };
    hooks.renderGraph = [this] { renderGraph(); };
    hooks.historyDate = [this] { return ChosenCheckDate(); };
    hooks.showDomainDetails = [this](const QString& url) { cDomainDetails->GetInfo(url); };
    hooks.clearDomainDetails = [this] { cDomainDetails->Clear(); };
    results_ = new ResultsPane(controls, std::move(hooks), dateToSearch, this);
    results_->BuildViewBar();
    results_->SetFilterMenu();
    if (MacMenuPtr menu = HISearchField1->Menu(); menu && menu->Count() > 0) {
        menu->SetChecked(1, true);
        HISearchField1->SetDescriptiveText(menu->Text(1));
    }
    PagePanel1->OnChange = [this] {
        QPalette p = palette();
        p.setColor(QPalette::Window, PagePanel1->Value() == 0 ? QColor(0x6F7B8D) : QColor(0xFEFEFE));
        setPalette(p);
    };
}

bool WNDMain::_ExportExportTableAsCSV_Action() {
    results_->ExportTable(true);
    return true;
}

bool WNDMain::_ExportExportTableAsTabDelimited_Action() {
    results_->ExportTable(false);
    return true;
}
