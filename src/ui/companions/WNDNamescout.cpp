/*
 * Shows the groups of a Namescout library beside the domains of the chosen one, and adds the
 * selected domains to the tracked websites. Opening finds the database and reads the groups;
 * selecting the first row then starts a listing, whose parts are appended to the domain list as
 * they arrive. Cancel stops either read, a new choice replaces the listing, and closing drops
 * both. The controls form two pages, of which one shows at a time; the second takes over when no
 * database is found.
 */
#include "ui/companions/WNDNamescout.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/Resources.h"
#include "companions/NamescoutDB.h"
#include "db/DBGlobals.h"
#include "db/KeywordStore.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Graphics.h"
#include "ui/companions/CompanionPages.h"
#include "ui/companions/NamescoutSpecific.h"
#include "ui/companions/cNamescoutLibraryList.h"
#include "widgets/controls/AquaButton.h"
#include "widgets/controls/Splitter.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/lists/MegaListbox.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace {
QV_LOCALIZED(kAddWebsites, "WNDNamescout", "Add websites")
QV_LOCALIZED(kDownloadNamescoutEllipsis, "WNDNamescout", "Download Namescout...")

QV_LOCALIZED(kErrorOpeningNamescoutDatabase, "WNDNamescout", "Error opening namescout database.")
QV_LOCALIZED(kTheGroupsCouldNotBeRead, "WNDNamescout", "The groups of the Namescout library could not be read.")
//: Message of the Namescout window; %1: the group's name.
QV_LOCALIZED(kTheDomainsOfCouldNot, "WNDNamescout", "The domains of \"%1\" could not be listed.")
QV_LOCALIZED(kListingTheDomains, "WNDNamescout", "Listing the domains…")
//: Status of the Namescout window; %1: how many domains are listed so far.
QV_LOCALIZED(kListingTheDomainsSoFar, "WNDNamescout", "Listing the domains… %1 so far")
//: Why the Namescout window could not list a group's domains.
QV_LOCALIZED(kTooManyDomains, "WNDNamescout",
             "They hold more than 4 GB of text, more than the list holds, and were not listed.")
QV_LOCALIZED(kListingTheGroups, "WNDNamescout", "Listing the groups…")

//: Title of the Namescout window (a product name).
QV_LOCALIZED(kNamescout, "WNDNamescout", "Namescout")
QV_LOCALIZED(kAddAWebsiteFromThe, "WNDNamescout", "Add a website from the list below")
//: Heading of the Namescout window's list of groups.
QV_LOCALIZED(kGroups, "WNDNamescout", "Groups")
//: Heading of the Namescout window's list of domains.
QV_LOCALIZED(kDomains, "WNDNamescout", "Domains")
//: Message of the Namescout window; %1: the domain.
QV_LOCALIZED(kAlreadyTrackedWebsite, "WNDNamescout", "\"%1\" is already a tracked website.")
//: Message of the Namescout window; %1: how many domains (2 or more).
QV_LOCALIZED(kAlreadyTrackedWebsites, "WNDNamescout", "%1 of these domains are already tracked websites.")
//: Explanation of the Namescout window's message; %1: the domains, one a line.
QV_LOCALIZED(kNotAddedAgain, "WNDNamescout", "Already tracked, so not added again:\n%1")
QV_LOCALIZED(kNoteNamescoutHasNotBeen, "WNDNamescout", "Note: Namescout has not been installed")
QV_LOCALIZED(kUseTheMostPowerfulDomain, "WNDNamescout", "Use The Most Powerful Domain Tracker")
QV_LOCALIZED(kNamescoutAdvert, "WNDNamescout",
             "With Namescout You Can;\n1) Keep track of your domains\n2) Find niche domains to "
             "invest in\n3) Get a quick glance at important SEO details included; Incoming "
             "links, PageRank, AlexaRank & Social Bookmarks\n4) Sync domain expiration "
             "dates with iCal")

constexpr int kNoValue = -10000;

void SetUpList(MegaListbox* list, const QString& heading) {
    list->SetColumnCount(1);
    list->SetHeading(0, heading);
    list->SetHasHeading(true);
    list->SetTextFont(QStringLiteral("SmallSystem"));
    list->SetDefaultRowHeight(20);
    list->SetScrollBarVertical(true);
    list->SetScrollBarHorizontal(false);
    list->SelectionGradientStart = 0x50ABE9;
    list->SelectionGradientEnd = 0x0276D7;
    list->SelectionGradientTop = 0x0F91E0;
    list->OddColor = 0xFFFFFF;
    list->EvenColor = 0xEDF3FE;
    // Clicking a heading never sorts.
    list->OnSortColumn = [list](int) {
        list->SetSortedColumn(-1);
        return true;
    };
    list->AddMenuHandler(QStringLiteral("EditSelectAll"), [list] { return list->EditSelectAllAction(); });
}

QLabel* Label(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    // QLabel otherwise guesses the format, and a text that looks like HTML would be drawn as
    // markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The domains of the chosen entry, their UTF-8 texts one after another: a
// million of them cost little more than their text.
class DomainRows : public ListBoxModel {
public:
    // A row outside the store gives an empty text, so a list that asks for a row already cleared
    // does not read past the end.
    QString CellText(qsizetype row, int column) const override {
        return column == 0 && row >= 0 && row < domains.Count() ? domains.At(row) : QString();
    }
    KeywordStore domains;
};

WNDNamescout* WNDNamescout::Get() {
    return SingleInstance<WNDNamescout>::Get();
}

WNDNamescout* WNDNamescout::Peek() {
    return SingleInstance<WNDNamescout>::Peek();
}

WNDNamescout::WNDNamescout() : Window(nullptr, Qt::Tool) {
    // Closing also destroys the window, so code that goes on after a message box must first check
    // that the window still exists.
    setAttribute(Qt::WA_DeleteOnClose);
    SetTitle(kNamescout());
    Frame = FrameFloating;
    ZoomIcon = false;
    MinimizeButton = true;
    SetSize(kWidth, kHeight);
    MinWidth = kWidth;
    MinHeight = kHeight;
    ApplySizeLimits();
    QWidget* c = Content();

    StaticText1 = Label(c, kAddAWebsiteFromThe());
    Place(StaticText1, 20, 14, 450, 20, LockLeft | LockTop);
    LSTGroups = new cNamescoutLibraryList(c);
    Place(LSTGroups, 20, 47, 175, 141, LockLeft | LockTop | LockBottom);
    SetUpList(LSTGroups, kGroups());
    LSTGroups->SetSelectionType(ListBox::SelectionSingle);
    LSTGroups->UseGradient = true;
    LSTGroups->UseAlternateRows = false;
    Splitter1 = new Splitter(c);
    Place(Splitter1, 196, 47, 11, 141, LockLeft | LockTop | LockBottom);
    Splitter1->DrawTransparent = true;
    Splitter1->drawAsSingleLine = false;
    Splitter1->Minimum = 150;
    Splitter1->Maximum = 100;
    LSTDomains = new MegaListbox(c);
    Place(LSTDomains, 207, 47, 283, 141, LockLeft | LockTop | LockRight | LockBottom);
    SetUpList(LSTDomains, kDomains());
    LSTDomains->SetSelectionType(ListBox::SelectionMultiple);
    LSTDomains->UseGradient = false;
    LSTDomains->UseAlternateRows = true;
    LSTDomains->SetColumnAlignmentOffset(0, cNamescoutLibraryList::kTextOffset);
    // The window keeps its own pointer to the list's model, because DomainsRead fills the rows
    // through it while the list is showing them.
    domains_ = std::make_shared<DomainRows>();
    LSTDomains->SetModel(domains_);
    ABAddSites = new AquaButton(c);
    Place(ABAddSites, 390, 200, 100, 23, LockRight | LockBottom);
    ABAddSites->SetCaption(kAddWebsites());
    ABAddSites->TextFont = QStringLiteral("SmallSystem");
    ABAddSites->TextSize = 0;
    ABAddSites->SetBackgroundColor(QColor(0xEB, 0xEB, 0xEB));
    // Nothing is selected yet; LSTDomains_Change enables the button once a row is.
    ABAddSites->SetIsEnabled(false);
    StatListing = Label(c, kListingTheDomains());
    Place(StatListing, 20, 203, 255, 18, LockLeft | LockRight | LockBottom);
    ABCancelListing = new AquaButton(c);
    Place(ABCancelListing, 284, 200, 100, 23, LockRight | LockBottom);
    ABCancelListing->SetCaption(kCommonStrings::kCancel());
    ABCancelListing->TextFont = QStringLiteral("SmallSystem");
    ABCancelListing->TextSize = 0;
    ABCancelListing->SetBackgroundColor(QColor(0xEB, 0xEB, 0xEB));
    setTabOrder(LSTGroups, LSTDomains);
    // StatListing and ABCancelListing are left out of both pages on purpose: SetPage would show
    // them with the rest, while they may show only during a read, which ShowListing sees to.
    pages_[0] = {StaticText1, LSTGroups, Splitter1, LSTDomains, ABAddSites};

    StaticText5 = Label(c, kNoteNamescoutHasNotBeen());
    Place(StaticText5, 15, 4, 481, 20, LockLeft | LockRight);
    QFont small = StaticText5->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    StaticText5->setFont(small);
    StaticText5->setStyleSheet(QStringLiteral("color: rgb(113, 113, 113);"));
    Canvas1 = new Canvas(c);
    Place(Canvas1, 15, 33, 128, 128, LockLeft | LockTop);
    StaticText3 = Label(c, kUseTheMostPowerfulDomain());
    Place(StaticText3, 158, 28, 334, 25, LockLeft | LockTop);
    QFont title = StaticText3->font();
    title.setBold(true);
    title.setPointSize(16);
    StaticText3->setFont(title);
    StaticText4 = Label(c, kNamescoutAdvert());
    StaticText4->setWordWrap(true);
    StaticText4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(StaticText4, 158, 57, 314, 120, LockLeft | LockTop);
    TigerButton1 = new TigerButton(c);
    Place(TigerButton1, 301, 189, 195, 25, LockRight | LockBottom);
    TigerButton1->SetCaption(kDownloadNamescoutEllipsis());
    TigerButton1->AlignCaption = 2;
    TigerButton1->HasMenu = false;
    TigerButton1->hasDot = false;
    pages_[1] = {StaticText5, Canvas1, StaticText3, StaticText4, TigerButton1};
    // Comes after both pages are filled, since SetPage walks them, and before ShowListing, which
    // reads the page set here.
    SetPage(0);
    ShowListing(false);

    LSTGroups->OnGroupSelected = [this](const DomainGroup* group) { LSTGroups_GroupSelected(group); };
    LSTDomains->OnChange = [this] { LSTDomains_Change(); };
    LSTDomains->OnCellBackgroundPaint = [this](Graphics& g, int row, int column) {
        // The row test keeps the picture off the empty rows below the last domain, and the picture
        // itself is null until Open has loaded it. It is centred in the row's height: 16 pixels
        // high in a row of 20, it starts 2 pixels down.
        if (column == 0 && row >= 0 && row < LSTDomains->ListCount() && WebSitePic) {
            g.DrawPicture(WebSitePic, 5, (LSTDomains->GetRowHeight() - WebSitePic->Height()) / 2);
        }
        return false;
    };
    ABAddSites->OnAction = [this] { ABAddSites_Action(); };
    ABCancelListing->OnAction = [this] { ABCancelListing_Action(); };
    TigerButton1->OnAction = [this] { TigerButton1_Action(); };
    // Set before RaiseOpen is called below; a handler set later would miss that call and leave the
    // canvas without its picture.
    Canvas1->OnOpen = [this] { Canvas1->SetBackdrop(Resources::GetPNGPicture(QStringLiteral("namescout.png"))); };
    LSTGroups->OpenControl();
    LSTDomains->OpenControl();
    Canvas1->RaiseOpen();
}

// Defined here, where NamescoutDB is a complete type, as destroying a unique_ptr to it requires.
WNDNamescout::~WNDNamescout() = default;

// A finished read stays in its pointer until it is replaced or the window closes, so a pointer
// that is set does not yet mean a read is under way; Running() has to be asked too.
bool WNDNamescout::Listing() const {
    return (listing_ && listing_->Running()) || (groups_ && groups_->Running());
}

// Asking for the status while the second page shows has no effect: the two controls sit in the
// first page's layout and would lie over the download page.
void WNDNamescout::ShowListing(bool on) {
    StatListing->setVisible(on && page_ == 0);
    ABCancelListing->setVisible(on && page_ == 0);
}

void WNDNamescout::SetPage(int page) {
    page_ = page;
    for (int p = 0; p < 2; ++p) {
        for (QWidget* w : pages_[p]) {
            w->setVisible(p == page);
        }
    }
}

void WNDNamescout::ShowNotInstalledMessage() {
    SetPage(1);
}

void WNDNamescout::Message(const QString& message, const QString& explanation, QWidget* list) {
    // The box takes the keyboard, and gives it back to whichever window the
    // window manager picks (a palette such as this one is not picked); a
    // control that had it may hide meanwhile (the Cancel of a listing). It
    // goes back to this window's list.
    QWidget* had = focusWidget();
    QWidget* back = had == LSTDomains || had == LSTGroups ? had : list;
    Dialogs::MessageRequest r;
    r.message = message;
    r.explanation = explanation;
    r.parent = this;
    // The window may be closed and deleted while the box is up. The guarded pointer is then null
    // and is tested first, before any member is used; "back" is a child of the window and lives no
    // longer than it does.
    const QPointer<WNDNamescout> self(this);
    Dialogs::ShowMessage(r);
    if (self && !IsClosing() && isVisible() && back->isVisibleTo(this)) {
        TakeKeyboard();
        back->setFocus(Qt::OtherFocusReason);
    }
}

void WNDNamescout::Open() {
    const int left = Preferences::IntegerValue(QStringLiteral("Namescout_Left"), kNoValue);
    // The left edge decides for all four values: when it is missing, the default of -10000 comes
    // back and no bounds are applied.
    if (left != kNoValue) {
        SetBounds(left, Preferences::IntegerValue(QStringLiteral("Namescout_Top"), kNoValue),
                  Preferences::IntegerValue(QStringLiteral("Namescout_Width"), kNoValue),
                  Preferences::IntegerValue(QStringLiteral("Namescout_Height"), kNoValue));
    }
    // Else placed as every palette is the first time: over the window it
    // belongs to, clear of the other panels that show.
    MGlobals::NamescoutWindowVisible = true;

    const QString file = CompanionPages::FindNamescoutDatabase(this);
    if (file.isEmpty()) {
        // DBNamescout stays null on this path, which is what LSTGroups_GroupSelected tests before
        // it starts a listing.
        ShowNotInstalledMessage();
        return;
    }
    // This object reports a file that cannot be opened and later supplies the path for each
    // listing. The group read below gets a NamescoutDB of its own and does not use this one.
    DBNamescout = std::make_unique<NamescoutDB>();
    DBNamescout->inHibitMsgBox = true; // the window says it once, below
    if (!DBNamescout->Open(file)) {
        Message(kErrorOpeningNamescoutDatabase(), DBNamescout->ErrorMessage(), LSTGroups);
        return;
    }
    WebSitePic = Resources::GetPNGPicture(QStringLiteral("network-small.png"));
    // Shared by the two callbacks below: the first fills the list and the second hands it to
    // GroupsDone, so it has to outlive this function. The first captures nothing else and so
    // touches neither the window nor its controls.
    auto groups = std::make_shared<QList<DomainGroup>>();
    auto db = std::make_unique<NamescoutDB>();
    db->inHibitMsgBox = true;
    StatListing->setText(kListingTheGroups());
    groups_ = std::make_unique<CompanionRead>(
        std::move(db), file,
        [groups](CompanionDB& companion) { return static_cast<NamescoutDB&>(companion).GetGroupNames(*groups); },
        [this, groups](const CompanionRead::Outcome& outcome, CompanionDB&) { GroupsDone(outcome, *groups); });
    // A read that ends within kCancelAfterMs shows no status, which spares a flicker. The captured
    // pointer is compared with the current one before use: once CloseWindow has reset groups_ they
    // differ, and the stale pointer is not followed.
    QTimer::singleShot(kCancelAfterMs, this, [this, read = groups_.get()] {
        if (groups_.get() == read && read->Running()) {
            ShowListing(true);
        }
    });
}

// Takes every outcome of the group read. After a failure or a cancel the library entry is still
// added, along with whatever groups were read by then, so there is something to choose from.
void WNDNamescout::GroupsDone(const CompanionRead::Outcome& outcome, const QList<DomainGroup>& groups) {
    ShowListing(false);
    if (!outcome.ok && !outcome.stopped) {
        Message(kTheGroupsCouldNotBeRead(), outcome.error, LSTGroups);
    }
    // Added before the groups because the selection below counts on the library being row 0.
    LSTGroups->AddLibrary();
    for (const DomainGroup& group : groups) {
        LSTGroups->AddGroup(group);
    }
    // After a cancel nothing is selected, or the user's Cancel would at once be followed by the
    // longest listing of all, the whole library.
    if (!outcome.stopped) {
        LSTGroups->SetListIndex(0); // lists the whole library
    }
}

void WNDNamescout::CloseWindow() {
    MGlobals::NamescoutWindowVisible = false;
    StorePlace(PlaceKeys::Of(QStringLiteral("Namescout")));
    // Both reads hold callbacks that use this window, so they are released while it still exists.
    // Timers still pending for them then find a null pointer and do nothing.
    groups_.reset();
    listing_.reset();
    DBNamescout.reset();
}

// The list drops its rows before the store is emptied; the other way round it would for a moment
// count rows that have no text behind them. The change handler is called directly so that the add
// button is disabled with the selection gone.
void WNDNamescout::ClearDomains() {
    LSTDomains->DeleteAllRows();
    domains_->domains.Clear();
    LSTDomains_Change();
}

// Called once for each part of a listing, in turn. When a part did not fit, those that still
// arrive after it are ignored, since ListingDone will clear the rows anyway.
void WNDNamescout::DomainsRead(KeywordStore& part) {
    if (tooMany_) {
        return;
    }
    KeywordStore& domains = domains_->domains;
    const qsizetype from = domains.Count();
    // Only the first part sets the store's size in advance; for later parts it grows as texts are
    // added.
    if (from == 0) {
        domains.Reserve(part.Count(), part.TextBytes());
    }
    for (qsizetype i = 0; i < part.Count(); ++i) {
        // The texts go from store to store as UTF-8, with no QString made for each. A refusal
        // means the store can take no more text, the case kTooManyDomains explains.
        if (!domains.AddUtf8(part.Utf8At(i))) {
            // Listed whole or not at all: the rest is not read.
            tooMany_ = true;
            // Cancelled, not reset: this code runs inside a callback that listing_ owns, and
            // ListingDone must still be called to clear the rows and give the reason.
            listing_->Cancel();
            break;
        }
    }
    // Tells the list which rows are new: with 500 domains listed and a part of 200, the arguments
    // are 500 and 700.
    LSTDomains->AddModelRows(from, domains.Count());
    StatListing->setText(kListingTheDomainsSoFar().arg(QLocale().toString(domains.Count())));
}

void WNDNamescout::LSTGroups_GroupSelected(const DomainGroup* group) {
    // A listing under way gives way to the new one.
    listing_.reset();
    ShowListing(false);
    // The old listing is gone by now, so none of its parts can land among the new entry's domains.
    // tooMany_ describes a single listing and starts afresh with each.
    ClearDomains();
    tooMany_ = false;
    if (!DBNamescout) {
        return;
    }
    // A null group stands for the whole library. The name is copied for the callback, which runs
    // after this call has returned and needs it only for a failure message.
    const QString name = group ? group->Name : mLocalization::kLibrary();
    StatListing->setText(kListingTheDomains());
    listing_ = std::make_unique<DomainListing>(
        DBNamescout->DataBaseFile, group, [this](KeywordStore& part) { DomainsRead(part); },
        [this, name](const DomainListing::Answer& answer) { ListingDone(name, answer); });
    // Quick choices leave several timers pending. Each compares the listing it was set for with
    // the current one, so a timer of a replaced listing does not show the status for it.
    QTimer::singleShot(kCancelAfterMs, this, [this, listing = listing_.get()] {
        if (listing_.get() == listing && listing->Running()) {
            ShowListing(true);
        }
    });
}

void WNDNamescout::ListingDone(const QString& name, const DomainListing::Answer& answer) {
    ShowListing(false);
    if (answer.ok) {
        return; // every part is listed
    }
    // The domains listed so far are not the entry's.
    ClearDomains();
    // Tested before "stopped": DomainsRead ends an oversized listing with the same Cancel the
    // user's button calls, so by the answer alone it would pass for the user's own wish and the
    // list would empty without a word.
    if (tooMany_) {
        Message(kTheDomainsOfCouldNot().arg(name), kTooManyDomains(), LSTGroups);
    } else if (!answer.stopped) { // else the user's own Cancel
        Message(kTheDomainsOfCouldNot().arg(name), answer.error, LSTGroups);
    }
}

// The reads are asked to stop but kept, so that GroupsDone and ListingDone still run: the first
// keeps the groups read so far, the second empties the domain list. The status is hidden at once,
// without waiting for them.
void WNDNamescout::ABCancelListing_Action() {
    if (groups_) {
        groups_->Cancel();
    }
    if (listing_) {
        listing_->Cancel();
    }
    ShowListing(false);
}

void WNDNamescout::LSTDomains_Change() {
    ABAddSites->SetIsEnabled(LSTDomains->ListIndex() >= 0);
}

void WNDNamescout::ABAddSites_Action() {
    if (LSTDomains->ListIndex() < 0) {
        return;
    }
    // The websites tracked now, as NamescoutSpecific compares them.
    QSet<QString> tracked;
    // Without an open database the set stays empty, and whether a domain is stored is then left to
    // the answer of AddURLPressed.
    if (RankDB* db = DBGlobals::MyDB()) {
        QStringList urls;
        QList<qint64> ids;
        db->GetURLS(urls, ids);
        for (const QString& url : urls) {
            tracked.insert(NamescoutSpecific::WebsiteKey(url));
        }
    }
    QStringList skipped;
    for (int row = 0; row < LSTDomains->ListCount(); ++row) {
        if (!LSTDomains->Selected(row)) {
            continue;
        }
        const QString domain = LSTDomains->Cell(row, 0);
        const QString key = NamescoutSpecific::WebsiteKey(domain);
        if (tracked.contains(key)) {
            if (!skipped.contains(domain, Qt::CaseInsensitive)) {
                skipped << domain;
            }
            continue;
        }
        if (NamescoutSpecific::AddURLPressed(domain)) {
            tracked.insert(key);
        }
    }
    // Told once, after the loop, so that a large selection does not raise a box for each domain
    // and the new websites are already stored when it appears.
    if (!skipped.isEmpty()) {
        Message(skipped.size() == 1 ? kAlreadyTrackedWebsite().arg(skipped.first())
                                    : kAlreadyTrackedWebsites().arg(skipped.size()),
                kNotAddedAgain().arg(skipped.join(QLatin1Char('\n'))), LSTDomains);
    }
}

void WNDNamescout::TigerButton1_Action() {
    // The empty message selects the standard question. The answer is dropped because ShowInWeb has
    // already shown a launch that failed.
    CompanionPages::ShowInWeb(CompanionPages::NamescoutPage(), QString(), this);
}
