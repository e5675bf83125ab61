#include "ui/companions/WNDTermquarry.h"

#include "common/FileCommands.h"
#include "common/Launcher.h"
#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/Maker.h"
#include "companions/CompanionFiles.h"
#include "companions/KeywordImport.h"
#include "companions/TermquarryDB.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "db/WebsiteChanges.h"
#include "runtime/AppRegistry.h"
#include "runtime/Dialogs.h"
#include "runtime/Graphics.h"
#include "runtime/Thread.h"
#include "widgets/controls/cAppIcon.h"
#include "widgets/lists/MegaListbox.h"

#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>

namespace {
QV_LOCALIZED(kNoKeywordsHaveBeenImported, "WNDTermquarry", "No keywords have been imported into Quorvane")
QV_LOCALIZED(kYouMustFirstAssignWebsites, "WNDTermquarry",
             "You must first assign websites from Quorvane in the right column to the websites in "
             "Termquarry in the left column. The keywords for the websites in Termquarry will be added "
             "to the corresponding website in Quorvane. If a keyword already exists in Quorvane, it "
             "will not be imported from Termquarry.")
QV_LOCALIZED(kYouDoNotHaveTellmoor, "WNDTermquarry", "You do not have Tellmoor Termquarry installed on your computer.")
QV_LOCALIZED(kTellmoorTermquarryIsAFree, "WNDTermquarry",
             "Tellmoor Termquarry is a free application from Tellmoor Software that helps you discover "
             "and brainstorm profitable keywords based on your websites. Would you like to learn more "
             "and download your free copy?")

QV_LOCALIZED(kTellmoorTermquarryImport, "WNDTermquarry", "Tellmoor Termquarry Import")
QV_LOCALIZED(kImportYourKeywordsFromTermquarry, "WNDTermquarry", "Import Your Keywords From Termquarry.")
QV_LOCALIZED(kSelectTheTermquarryUrlsThat, "WNDTermquarry",
             "Select the Termquarry Urls that you would like to import and associate "
             "them with a Quorvane URL. Duplicate keywords will not be imported.")
//: Button of the Termquarry window: closes it without importing.
QV_LOCALIZED(kCancel, "WNDTermquarry", "Cancel")
//: Button of the Termquarry window: imports the keywords.
QV_LOCALIZED(kImport, "WNDTermquarry", "Import...")
QV_LOCALIZED(kImportingKeywords, "WNDTermquarry", "Importing keywords…")
//: Shown while the Termquarry window still reads Termquarry's websites.
QV_LOCALIZED(kListingTheWebsites, "WNDTermquarry", "Listing the websites…")
//: Progress of the Termquarry import; %1: websites done, %2: websites in all.
QV_LOCALIZED(kImportingKeywordsOfWebsites, "WNDTermquarry", "Importing keywords: %1 of %2 websites")
//: Column heading of the Termquarry window: the websites of Termquarry (a product name).
QV_LOCALIZED(kTermquarryHeading, "WNDTermquarry", "Termquarry")
//: Column heading of the Termquarry window: the websites of this program (its name).
QV_LOCALIZED(kQuorvaneHeading, "WNDTermquarry", "Quorvane")
//: First item of the Termquarry window's website menu: import into no website.
QV_LOCALIZED(kNoWebsite, "WNDTermquarry", "none")
//: Name a screen reader reads for the list of Termquarry's websites, each beside the website its keywords go to.
QV_LOCALIZED(kWebsitesListName, "WNDTermquarry", "Termquarry Websites")
//: Message after a Termquarry import that did not import every website; the explanation lists each website.
QV_LOCALIZED(kNotEveryWebsiteImported, "WNDTermquarry", "Not every website's keywords were imported into Quorvane")
//: One website of the Termquarry import's outcome; %1: its address, %2 and %3: numbers of keywords.
QV_LOCALIZED(kWebsiteImported, "WNDTermquarry", "“%1”: %2 keywords added, %3 already there.")
//: One website of the Termquarry import's outcome; %1: its address.
QV_LOCALIZED(kWebsiteDeletedBefore, "WNDTermquarry",
             "“%1” was deleted before the import: no keywords were imported into it.")
//: One website of the Termquarry import's outcome; %1: its address.
QV_LOCALIZED(kWebsiteDeletedDuring, "WNDTermquarry",
             "“%1” was deleted or renamed during the import: no keywords were imported into it.")
//: One website of the Termquarry import's outcome; %1: its address, %2: why (whole sentences).
QV_LOCALIZED(kWebsiteRefused, "WNDTermquarry",
             "“%1” was not imported, none of its keywords were kept: %2 The import stopped there.")
//: One website of the Termquarry import's outcome; %1: its address, %2: a number of keywords.
QV_LOCALIZED(kWebsiteTooMany, "WNDTermquarry",
             "“%1” was not imported: its Termquarry keywords are too many for this version to import "
             "(more than %2).")
//: One website of the Termquarry import's outcome; %1: its address, %2: why (whole sentences).
QV_LOCALIZED(kWebsiteUnread, "WNDTermquarry",
             "“%1” was not imported: its keywords could not be read from Termquarry's file. %2")
//: One website of the Termquarry import's outcome; %1: its address.
QV_LOCALIZED(kWebsiteNotReached, "WNDTermquarry", "“%1” was not imported: the import stopped before it.")

const QString kTwoLineEnds = QStringLiteral("\n\n");

QString NothingAssignedText() {
    return kNoKeywordsHaveBeenImported() + kTwoLineEnds + kYouMustFirstAssignWebsites();
}

QString NotInstalledText() {
    return kYouDoNotHaveTellmoor() + kTwoLineEnds + kTellmoorTermquarryIsAFree();
}

// One line of the import's outcome for the website.
QString OutcomeLine(const WebsiteImport& w) {
    switch (w.kind) {
    case WebsiteImport::Imported:
        return kWebsiteImported().arg(w.siteUrl, QLocale().toString(w.added), QLocale().toString(w.already));
    case WebsiteImport::Gone:
        return kWebsiteDeletedDuring().arg(w.siteUrl);
    case WebsiteImport::Refused:
        return kWebsiteRefused().arg(w.siteUrl, w.why);
    case WebsiteImport::TooMany:
        return kWebsiteTooMany().arg(w.siteUrl, QLocale().toString(TermquarryDB::kMostKeywords));
    case WebsiteImport::Unread:
        return kWebsiteUnread().arg(w.siteUrl, w.why);
    case WebsiteImport::NotReached:
        break;
    }
    return kWebsiteNotReached().arg(w.siteUrl);
}

// The user's data folder is there but cannot hold anything (not a readable
// folder). A folder not made yet only means that nothing is installed.
bool DataFolderUnusable() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!FileCommands::FileIsOK(folder)) {
        return false;
    }
    const QFileInfo info(folder);
    return !info.isDir() || !info.isReadable();
}

QLabel* MakeLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

constexpr int kColumnTermquarry = 1;
constexpr int kColumnQuorvane = 2;

} // namespace

// ------------------------------------------------------------------ accessor

bool WNDTermquarry::Show() {
    SingleInstance<WNDTermquarry>::Instance()->ShowWindow();
    return true;
}

WNDTermquarry* WNDTermquarry::Peek() {
    return SingleInstance<WNDTermquarry>::Peek();
}

// ------------------------------------------------------------------ building

WNDTermquarry::WNDTermquarry()
    : WindowMenuWindow(nullptr,
                       Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("WNDTermquarry"));
    SetTitle(kTellmoorTermquarryImport());
    Frame = FrameDocument;
    MinimizeButton = false;
    ZoomIcon = false;
    SetSize(561, 334);
    MinWidth = 550;
    MinHeight = 300;
    MaxWidth = MaxHeight = 32000;
    ApplySizeLimits();
    const int L = LockLeft, T = LockTop, R = LockRight, B = LockBottom;

    cAppIcon1 = new cAppIcon(Content());
    Place(cAppIcon1, 20, 14, 64, 64, 0);

    StaticText2 = MakeLabel(kImportYourKeywordsFromTermquarry(), Content());
    QFont bold = StaticText2->font();
    bold.setBold(true);
    StaticText2->setFont(bold);
    Place(StaticText2, 102, 14, 439, 20, 0);

    StaticText1 = MakeLabel(kSelectTheTermquarryUrlsThat(), Content());
    StaticText1->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = StaticText1->font();
    small.setPixelSize(11);
    StaticText1->setFont(small);
    Place(StaticText1, 102, 37, 439, 39, L | T | R);

    LSTTermquarrys = new MegaListbox(Content());
    LSTTermquarrys->setObjectName(QStringLiteral("LSTTermquarrys"));
    LSTTermquarrys->SetColumnCount(3);
    LSTTermquarrys->SetColumnWidths(QStringLiteral("20,200,*"));
    LSTTermquarrys->SetHasHeading(true);
    // Its first heading is blank (over the icons): named in words.
    LSTTermquarrys->setAccessibleName(kWebsitesListName());
    LSTTermquarrys->SetHeading(0, QStringLiteral(" "));
    LSTTermquarrys->SetHeading(kColumnTermquarry, QLatin1Char(' ') + kTermquarryHeading());
    LSTTermquarrys->SetHeading(kColumnQuorvane, QLatin1Char(' ') + kQuorvaneHeading());
    LSTTermquarrys->SetDefaultRowHeight(24);
    LSTTermquarrys->setFont(small);
    LSTTermquarrys->SetSelectionType(ListBox::SelectionSingle);
    LSTTermquarrys->SetScrollBarVertical(true);
    LSTTermquarrys->SetScrollBarHorizontal(false);
    LSTTermquarrys->SetColumnsResizable(true);
    LSTTermquarrys->UseAlternateRows = true;
    LSTTermquarrys->EvenColor = 0xEDF3FE;
    LSTTermquarrys->OddColor = 0xFFFFFF;
    LSTTermquarrys->UseGradient = true;
    LSTTermquarrys->SelectionGradientStart = 0x50ABE9;
    LSTTermquarrys->SelectionGradientEnd = 0x0276D7;
    LSTTermquarrys->SelectionGradientTop = 0x0F91E0;
    LSTTermquarrys->EnableTypeSelection = false;
    LSTTermquarrys->EnableTabColumns = false;
    LSTTermquarrys->OnOpen = [this] { LSTTermquarrys_Open(); };
    LSTTermquarrys->OnCellOptionChange = [this](int row, int column, const QString& text, int index) {
        LSTTermquarrys_CellOptionChange(row, column, text, index);
    };
    LSTTermquarrys->OnGetButtonCaption = [this](int row) { return LSTTermquarrys_GetButtonCaption(row); };
    LSTTermquarrys->OnCellTextPaint = [this](Graphics& g, int row, int column, int x, int y) {
        return LSTTermquarrys_CellTextPaint(g, row, column, x, y);
    };
    Place(LSTTermquarrys, 102, 82, 439, 200, L | T | R | B);

    StatProgress = MakeLabel(QString(), Content());
    StatProgress->setObjectName(QStringLiteral("StatProgress"));
    StatProgress->setFont(small);
    Place(StatProgress, 102, 288, 255, 14, L | R | B);
    Progress = new QProgressBar(Content());
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    Place(Progress, 102, 302, 255, 12, L | R | B);
    StatProgress->hide();
    Progress->hide();

    PushButton2 = new QPushButton(kCancel(), Content());
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    Place(PushButton2, 369, 294, 80, 20, R | B);
    PushButton1 = new QPushButton(kImport(), Content());
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setDefault(true);
    Place(PushButton1, 461, 294, 80, 20, R | B);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    // Return presses Import..., Escape presses Cancel.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        connect(new QShortcut(key, this), &QShortcut::activated, PushButton1, &QPushButton::click);
    }
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, PushButton2, &QPushButton::click);

    setTabOrder(LSTTermquarrys, PushButton1);
    setTabOrder(PushButton1, PushButton2);

    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        CloseWindowNow();
        return true;
    });
    // WindowMinimize, WindowZoom and WindowNextWindow are bound by WindowMenuWindow.

    LSTTermquarrys->OpenControl();
}

WNDTermquarry::~WNDTermquarry() = default;

void WNDTermquarry::LSTTermquarrys_Open() {
    urls_.clear();
    ids.clear();
    if (RankDB* db = DBGlobals::MyDB()) {
        db->GetURLS(urls_, ids);
        WebsiteChanges& changes = db->Changes();
        connect(&changes, &WebsiteChanges::WebsiteDeleted, this, [this](qint64 urlId) { WebsiteDeleted(urlId); });
        connect(&changes, &WebsiteChanges::WebsiteEdited, this,
                [this](qint64 urlId, const QString& url) { WebsiteEdited(urlId, url); });
    }
    LSTTermquarrys->ActivePopupMenu = std::make_shared<MegaListPopup>();
    SetWebsiteMenu();
    LSTTermquarrys->AddButton(std::make_shared<cListButton>());
    LSTTermquarrys->ButtonColumn = kColumnTermquarry;
    LSTTermquarrys->SetColumnUserResizable(0, false);
    LSTTermquarrys->SetColumnMinWidthActual(kColumnTermquarry, 100);
    LSTTermquarrys->SetColumnMinWidthActual(kColumnQuorvane, 100);
}

void WNDTermquarry::SetWebsiteMenu() {
    QStringList entries = urls_;
    entries.prepend(kNoWebsite()); // entry 0: no website, told apart by its place
    LSTTermquarrys->SetColumnOptions(kColumnQuorvane, std::make_shared<MegaListOptions>(entries));
}

void WNDTermquarry::WebsiteDeleted(qint64 urlId) {
    const qsizetype at = ids.indexOf(urlId);
    if (at < 0) {
        return;
    }
    const QString url = urls_.at(at);
    ids.removeAt(at);
    urls_.removeAt(at);
    SetWebsiteMenu();
    for (int row = 0; row < LSTTermquarrys->ListCount(); ++row) {
        if (LSTTermquarrys->CellTag(row, kColumnQuorvane).toLongLong() == urlId) {
            LSTTermquarrys->SetCell(row, kColumnQuorvane, QString());
            LSTTermquarrys->SetCellTag(row, kColumnQuorvane, qint64(0));
            // The import under way tells it itself.
            if (!busy_ && !gone_.contains(url)) {
                gone_ << url;
            }
        }
    }
}

QStringList WNDTermquarry::TakeGoneLines() {
    QStringList lines;
    for (const QString& url : gone_) {
        lines << kWebsiteDeletedBefore().arg(url);
    }
    gone_.clear();
    return lines;
}

void WNDTermquarry::WebsiteEdited(qint64 urlId, const QString& url) {
    const qsizetype at = ids.indexOf(urlId);
    if (at < 0) {
        return;
    }
    urls_[at] = url;
    SetWebsiteMenu();
    for (int row = 0; row < LSTTermquarrys->ListCount(); ++row) {
        if (LSTTermquarrys->CellTag(row, kColumnQuorvane).toLongLong() == urlId) {
            LSTTermquarrys->SetCell(row, kColumnQuorvane, url);
        }
    }
}

void WNDTermquarry::CenterOnFrontScreen() {
    Window* front = Window::FrontWindow();
    QScreen* screen = front && front != this ? front->screen() : this->screen();
    if (!screen) {
        return;
    }
    const QRect a = screen->availableGeometry();
    SetPosition(a.left() + std::max(0, (a.width() - Width()) / 2), a.top() + std::max(0, (a.height() - Height()) / 2));
}

void WNDTermquarry::Open() {
    CenterOnFrontScreen();
    if (DataFolderUnusable()) {
        MGlobals::ShowNotice(kCommonStrings::kUnableToCreateDatabase() + kTwoLineEnds +
                             kCommonStrings::kUnableToMakeDatabaseMSG());
        ShowNotInstalledMessage();
        return;
    }
    const QString file = CompanionFiles::TermquarryDatabase();
    if (file.isEmpty()) {
        ShowNotInstalledMessage();
        return;
    }
    DBTermquarrys = std::make_unique<TermquarryDB>();
    DBTermquarrys->OnFailure = [this](const Failures::Failure& failure) { Dialogs::ShowFailureOver(failure, this); };
    // A file that cannot be read has been reported by the database layer; the
    // list stays empty.
    if (!DBTermquarrys->Open(file)) {
        return;
    }
    // What the worker finds, kept until it is listed.
    struct Found {
        QStringList urls;
        QList<qint64> ids;
        QHash<qint64, qint64> counts;
    };
    auto found = std::make_shared<Found>();
    auto db = std::make_unique<TermquarryDB>();
    db->inHibitMsgBox = true; // reported on this thread, below
    db->OnFailure = [this](const Failures::Failure& failure) { Dialogs::ShowFailureOver(failure, this); };
    read_ = std::make_unique<CompanionRead>(
        std::move(db), file,
        [found](CompanionDB& companion) -> Result<void> {
            auto& termquarry = static_cast<TermquarryDB&>(companion);
            termquarry.GetUrls(found->urls, found->ids);
            // Read once: the buttons are painted often, and a file that cannot
            // answer is reported once, not on every paint.
            bool ok = termquarry.LastErrorCode == 0;
            if (ok && !found->urls.isEmpty()) {
                ok = termquarry.GetKeywordCounts(found->counts);
            }
            if (!ok) {
                return Failures::Caution(termquarry.ErrorMessage());
            }
            return {};
        },
        [this, found](const CompanionRead::Outcome& outcome, CompanionDB& companion) {
            ShowReading(false);
            counts_ = std::move(found->counts);
            ListRows(found->urls, found->ids);
            if (!outcome.ok && !outcome.stopped) {
                companion.inHibitMsgBox = false;
                companion.ReportFailure(companion.currentSQL);
            }
        });
    QTimer::singleShot(kReadingShowsAfterMs, this, [this, read = read_.get()] {
        if (read_.get() == read && read->Running()) {
            ShowReading(true);
        }
    });
}

void WNDTermquarry::ListRows(const QStringList& urls, const QList<qint64>& termquarryIds) {
    ListBox::LayoutHold hold(*LSTTermquarrys);
    for (int i = 0; i < urls.size() && i < termquarryIds.size(); ++i) {
        LSTTermquarrys->AddRow(QStringList{QString(), urls.at(i), QStringLiteral(" ")});
        const int row = LSTTermquarrys->LastIndex();
        LSTTermquarrys->SetCellTag(row, kColumnTermquarry, termquarryIds.at(i));
    }
}

void WNDTermquarry::ShowReading(bool on) {
    StatProgress->setText(on ? kListingTheWebsites() : QString());
    Progress->setRange(0, 0); // no measure of how far the read is
    StatProgress->setVisible(on);
    Progress->setVisible(on);
}

void WNDTermquarry::CloseWindow() {
    // Closing is the read's Cancel. An import still under way is closed only
    // by Quit or without asking (the end of the session): it ends here, and
    // ending its thread stops the importer's worker and undoes the website
    // under way.
    read_.reset();
    import_.reset();
}

void WNDTermquarry::ShowNotInstalledMessage() {
    if (MGlobals::MsgBox(NotInstalledText(), 20, nullptr) == 6) {
        if (const Result<void> opened =
                Launcher::OpenURLForUser(Maker::Url(QStringLiteral("/products/termquarry.html")));
            !opened) {
            Dialogs::ShowFailure(opened.failure());
        }
    }
    CloseWindowNow();
}

// ------------------------------------------------------------------ the list

void WNDTermquarry::LSTTermquarrys_CellOptionChange(int row, int column, const QString& text, int index) {
    Q_UNUSED(text);
    if (column != kColumnQuorvane) {
        return;
    }
    if (index > 0 && index - 1 < ids.size()) {
        LSTTermquarrys->SetCellTag(row, column, ids.at(index - 1));
    } else if (index == 0) {
        LSTTermquarrys->SetCell(row, column, QString());
        LSTTermquarrys->SetCellTag(row, column, qint64(0));
    }
}

QString WNDTermquarry::LSTTermquarrys_GetButtonCaption(int row) {
    const qint64 id = LSTTermquarrys->CellTag(row, kColumnTermquarry).toLongLong();
    return QString::number(counts_.value(id, 0));
}

bool WNDTermquarry::LSTTermquarrys_CellTextPaint(Graphics& g, int row, int column, int x, int y) {
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (column != kColumnTermquarry) {
        return false;
    }
    const QString text = LSTTermquarrys->Cell(row, column);
    const int left = LSTTermquarrys->ColumnAlignmentOffset(column);
    const int base = (LSTTermquarrys->GetRowHeight() - g.TextHeight()) / 2 + g.TextAscent();
    // Clear of the count's button at the cell's right end, as wide as its
    // caption makes it (a count of millions too): the address is elided there.
    const int wrap = LSTTermquarrys->TextRoom(row, column, left);
    if (LSTTermquarrys->Selected(row)) {
        g.SetBold(true);
        g.SetForeColor(QColor(0, 0, 0));
        g.DrawString(text, left, base + 1, wrap, true);
        g.SetForeColor(QColor(255, 255, 255));
    }
    g.DrawString(text, left, base, wrap, true);
    return true;
}

// ------------------------------------------------------------------ buttons

void WNDTermquarry::SetBusy(bool busy) {
    busy_ = busy;
    StatProgress->setVisible(busy);
    Progress->setVisible(busy);
    for (QWidget* w : QList<QWidget*>{LSTTermquarrys, PushButton1, PushButton2}) {
        w->setEnabled(!busy);
    }
}

void WNDTermquarry::PushButton1_Action() {
    if (busy_) {
        return;
    }
    QList<KeywordAssignment> rows;
    bool anyAssigned = false;
    for (int row = 0; row < LSTTermquarrys->ListCount(); ++row) {
        KeywordAssignment a{LSTTermquarrys->CellTag(row, kColumnTermquarry).toLongLong(),
                            LSTTermquarrys->CellTag(row, kColumnQuorvane).toLongLong(), QString()};
        // The address the menu gave for the id: the website the user chose.
        const qsizetype at = a.siteId > 0 ? ids.indexOf(a.siteId) : -1;
        if (at < 0) {
            a.siteId = 0;
        } else {
            a.siteUrl = urls_.at(at);
        }
        anyAssigned = anyAssigned || a.siteId > 0;
        rows << a;
    }
    RankDB* db = DBGlobals::MyDB();
    if (!anyAssigned || !DBTermquarrys || !db) {
        const QStringList gone = TakeGoneLines();
        MGlobals::ShowNotice(gone.isEmpty()
                                 ? NothingAssignedText()
                                 : kNoKeywordsHaveBeenImported() + kTwoLineEnds + gone.join(QLatin1Char('\n')),
                             this);
        return;
    }
    outcome_ = {};
    SetBusy(true);
    Progress->setRange(0, 0);
    StatProgress->setText(kImportingKeywords());
    // On a cooperative thread of the window's own, whose waits for the
    // importer's worker give the event loop its turns: the window shows how
    // far it is and answers the thread's end (ImportEnded). Closed without
    // asking meanwhile (the end of the session), the window ends the thread,
    // and with it the import of the website under way (undone); the websites
    // before it stay, each stored whole.
    if (!import_) {
        import_ = std::make_unique<Thread>();
        // From the event loop, not the scheduler's switch: the end may show a message.
        connect(
            import_.get(), &Thread::Finished, this, [this] { ImportEnded(); }, Qt::QueuedConnection);
    }
    import_->OnRun = [this, db, rows] {
        outcome_ = ImportKeywords(
            *DBTermquarrys, *db, rows,
            [this](int done, int total) {
                Progress->setRange(0, total);
                Progress->setValue(done);
                StatProgress->setText(kImportingKeywordsOfWebsites().arg(done).arg(total));
            },
            [this](qint64 siteId, qint64 staged, qint64 total) {
                if (StagingHook) {
                    StagingHook(siteId, staged, total);
                }
            });
    };
    import_->Start();
}

void WNDTermquarry::ImportEnded() {
    if (IsClosing()) {
        return;
    }
    SetBusy(false);
    if (RankDB* db = DBGlobals::MyDB()) {
        db->Optimize();
    }
    if (AppRegistry::Get().keywordsImported) {
        AppRegistry::Get().keywordsImported();
    }
    // Everything imported: nothing to tell. Otherwise every website is told,
    // those imported with their counts.
    if (!outcome_.Whole() || !gone_.isEmpty()) {
        QStringList lines = TakeGoneLines();
        for (const WebsiteImport& w : outcome_.websites) {
            lines << OutcomeLine(w);
        }
        MGlobals::ShowNotice(kNotEveryWebsiteImported() + kTwoLineEnds + lines.join(QLatin1Char('\n')), this);
    }
    CloseWindowNow();
}

void WNDTermquarry::PushButton2_Action() {
    CloseWindowNow();
}

bool WNDTermquarry::CancelClose(bool appQuitting) {
    // Closing the window waits for the import; Quit ends it (CloseWindow):
    // the website under way is undone, each website before it stays whole.
    return busy_ && !appQuitting;
}
