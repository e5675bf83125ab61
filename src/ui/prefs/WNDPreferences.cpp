/*
 * Builds a settings window of five panes, loads the stored values into its controls and writes
 * them back when it closes or when certain controls change. The toolbar and Show both lead to
 * ChangeToPanel, which blanks the page, resizes the window and shows the pane once the height has
 * settled. UpdatePrefs reads the controls of every pane and ends in StoreProfiles, which writes
 * the chosen website profiles to the database. Colour edits go straight to the shared colour list
 * instead. The Google sign-in advances through socket callbacks, and the website list stays
 * disabled until profiles have arrived.
 */
#include "ui/prefs/WNDPreferences.h"

#include "analytics/socketGoogleAPI.h"
#include "check/RankCheckPacing.h"
#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/Resources.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/GraphColors.h"
#include "prefs/PreferenceFields.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableValues.h"
#include "runtime/Dialogs.h"
#include "runtime/Graphics.h"
#include "runtime/mGraphics.h"
#include "ui/analytics/TrafficProgress.h"
#include "ui/check/WNDCheckRank.h"
#include "ui/prefs/DigitField.h"
#include "ui/reports/WNDReportOptions.h"
#include "widgets/base/Application.h"
#include "widgets/base/Canvas.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/base/StandardDialogs.h"
#include "widgets/base/TextRoom.h"
#include "widgets/controls/AddRemoveButtons.h"
#include "widgets/controls/AquaButton.h"
#include "widgets/controls/EnhancedCheckbox.h"
#include "widgets/controls/EnhancedPopup.h"
#include "widgets/controls/SpellCheckEditField.h"
#include "widgets/controls/TextFieldUndo.h"
#include "widgets/lists/MegaListboxPopup.h"
#include "widgets/lists/cLSTWebSites.h"
#include "widgets/platform/CarbonDeclares.h"

#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace PF = PreferenceFields;

namespace {
// Each of these names is a function that returns the text; the toolbar's table keeps pointers to
// some of them. Texts with %1 or %2 need their arg() calls before they are shown.
QV_LOCALIZED(kPreferencesNotSaved, "WNDPreferences", "The preferences you set could not be saved.")
QV_LOCALIZED(kDefaultColor, "WNDPreferences", "Default Color")
QV_LOCALIZED(kSelectColor, "WNDPreferences", "Select Color...")
//: What a screen reader says for a colour swatch of the list; %1: its place, %2: the colour as #RRGGBB.
QV_LOCALIZED(kColorSwatch, "WNDPreferences", "Color %1, %2")
//: Column heading of the preferences' list of websites: their addresses.
QV_LOCALIZED(kURL, "WNDPreferences", "URL")
//: Column heading of the preferences' list of websites: their Google Analytics account.
QV_LOCALIZED(kAccount, "WNDPreferences", "Account")
QV_LOCALIZED(kRankCheck, "WNDPreferences", "Rank Check")
QV_LOCALIZED(k7Days, "WNDPreferences", "7 days")
QV_LOCALIZED(k30Days, "WNDPreferences", "30 Days")
QV_LOCALIZED(k90Days, "WNDPreferences", "90 days")
QV_LOCALIZED(k180Days, "WNDPreferences", "180 days")
QV_LOCALIZED(k365Days, "WNDPreferences", "365 Days")
QV_LOCALIZED(kSelectColor2, "WNDPreferences", "Select color")

QV_LOCALIZED(kTheFollowingOptionsWillTake, "WNDPreferences",
             "The following options will take effect on your next rank check. Previous "
             "checks will be unaffected by these settings.")
QV_LOCALIZED(kPagesBelowTheAddressOf, "WNDPreferences",
             "Pages below the address of a website still count as a match: its index and "
             "main pages (index.html, main.html and the same names ending in .php, .shtml "
             "or .htm) are treated as the website's own address.")
QV_LOCALIZED(kCheckUpTo, "WNDPreferences", "Check up to:")
QV_LOCALIZED(kResultsAndKeepTheTop, "WNDPreferences", "results and keep the top")
//: Label after a number in the preferences: how many search results to read.
QV_LOCALIZED(kResults, "WNDPreferences", "results")
QV_LOCALIZED(kChecking100ResultsAtA, "WNDPreferences",
             "Checking 100 results at a time is less precise and may produce results "
             "that are 1-4 rankings off. However, this will significantly speed up your "
             "rank checks.")
QV_LOCALIZED(kMaxConnections, "WNDPreferences", "Max Connections:")
QV_LOCALIZED(kDelayBetweenKeywordLookupsSeconds, "WNDPreferences", "Delay between keyword lookups (seconds):")
QV_LOCALIZED(kQuorvaneWillWaitARandom, "WNDPreferences",
             "Quorvane will wait a random number of seconds up to the number of seconds specified above. "
             "Setting this to a higher number will make rank checks take longer but can avoid the "
             "possibility of search engines recognizing it as an automated system.")
QV_LOCALIZED(kDelayBetweenWebsiteLookupsSeconds, "WNDPreferences", "Delay between website lookups (seconds):")
QV_LOCALIZED(kSetThisAmountToA, "WNDPreferences",
             "Set this amount to a higher value than the keyword connection delay. It only effects "
             "checking multiple URLs at a time.")
QV_LOCALIZED(kMinDelay, "WNDPreferences", "Min Delay:")
QV_LOCALIZED(kMaxDelay, "WNDPreferences", "Max Delay:")
QV_LOCALIZED(kRandomDelayAfterXKeyword, "WNDPreferences", "Random delay after X keyword lookups (seconds):")
//: Label before a number in the preferences: "Wait" [n] seconds "after" [n] queries.
QV_LOCALIZED(kWait, "WNDPreferences", "Wait")
//: Label between two numbers in the preferences: "Wait" [n] seconds "after" [n] queries.
QV_LOCALIZED(kAfter, "WNDPreferences", "after")
QV_LOCALIZED(kKeywordLookups, "WNDPreferences", "keyword lookups.")
QV_LOCALIZED(kTimeoutConnectionsAfterSeconds, "WNDPreferences", "Timeout connections after (seconds):")
QV_LOCALIZED(kSpecifyTheDefaultColorsUsed, "WNDPreferences",
             "Specify the default colors used by the Graphing features. You can add as many "
             "colors as needed. Double click a color to change it.")
QV_LOCALIZED(kTheFollowingDetailsAreUsed, "WNDPreferences",
             "The following details are used when creating customized reports.")
QV_LOCALIZED(kCompanyDetails, "WNDPreferences", "Company Details:")
QV_LOCALIZED(kDefaultLogo, "WNDPreferences", "Default Logo:")
QV_LOCALIZED(kProvideADefaultReportLogo, "WNDPreferences", "Provide a default report logo here.")
QV_LOCALIZED(kEnterYourGoogleAccountDetails, "WNDPreferences",
             "Enter your Google account details below. They are kept completely confidential and "
             "are used to get your website visitor data for your keywords when checking your "
             "website's rankings.")
//: Label of the Google Analytics user name field.
QV_LOCALIZED(kUsername, "WNDPreferences", "Username:")
//: Label of the Google Analytics password field.
QV_LOCALIZED(kPassword, "WNDPreferences", "Password:")
//: Status of the Google Analytics sign-in before it starts.
QV_LOCALIZED(kStatus, "WNDPreferences", "Status")
QV_LOCALIZED(kGetVisitorDataBasedOn, "WNDPreferences", "Get visitor data based on the last:")

QV_LOCALIZED(kTreatURLsWithWWWAnd, "WNDPreferences", "Treat URLs with WWW and without WWW the same")
QV_LOCALIZED(kShowExactMatchesOnly, "WNDPreferences", "Show exact matches only")
QV_LOCALIZED(kOnlyShowTopRankingWebsite, "WNDPreferences", "Only show top ranking website in the graph")
QV_LOCALIZED(kInGraphViewOnlyThe, "WNDPreferences",
             "In graph view only the top ranking address of the selected website is "
             "shown for each keyword.")
QV_LOCALIZED(kCheckForUpdateOnOpen, "WNDPreferences", "Check for update on open")
QV_LOCALIZED(kCheck100ResultsAtA, "WNDPreferences", "Check 100 results at a time in Google (NOT VISIBLE)")
//: Button of the preferences: chooses a file.
QV_LOCALIZED(kChoose, "WNDPreferences", "Choose...")
QV_LOCALIZED(kLogOut, "WNDPreferences", "Log out")
//: Button of the preferences: signs in to Google Analytics.
QV_LOCALIZED(kAuthenticate, "WNDPreferences", "Authenticate")
//: Status of the Google Analytics sign-in when the user cancelled it.
QV_LOCALIZED(kCancelled, "WNDPreferences", "Cancelled")
//: Status of the Google Analytics sign-in while it connects.
QV_LOCALIZED(kConnecting, "WNDPreferences", "Connecting...")
QV_LOCALIZED(kGettingProfiles, "WNDPreferences", "Getting Profiles...")
QV_LOCALIZED(kAuthenticationError, "WNDPreferences", "Authentication Error")
QV_LOCALIZED(kConnectionError, "WNDPreferences", "Connection Error")
QV_LOCALIZED(kProfilesRetrieved, "WNDPreferences", "Profiles Retrieved")
QV_LOCALIZED(kNoProfiles, "WNDPreferences", "No Profiles")
QV_LOCALIZED(kEnterGoogleLogin, "WNDPreferences", "Enter Google Login")
QV_LOCALIZED(kAnalyticsSignInFailed, "WNDPreferences",
             "Could not authenticate your Google Analytics account\n\nPlease make sure you are "
             "entering your account details correctly in the fields provided.")
//: Message, then its explanation after the blank line; %1: why the profiles could not be fetched.
QV_LOCALIZED(kAnalyticsProfilesFailed, "WNDPreferences", "Could not get your Google Analytics profiles\n\n%1")
QV_LOCALIZED(kNoAnalyticsProfiles, "WNDPreferences",
             "No profiles have been added to this Google Account.\n\nAdd your websites to "
             "your Google Analytics account so Quorvane can get visitor data for your "
             "website.")

// Pane heights: General, Connections, Colors, Company Details, Google Analytics.
constexpr int kPaneHeights[] = {331, 334, 233, 400, 400};
// The constructor makes six pages and fills the first five; the one at index 5 stays blank and is
// shown while the window changes its height. A further pane would have to move this index.
constexpr int kEmptyPage = 5;
// The animated resize lasts 200 ms; the page shows once it is over.
constexpr int kResizeSettleMs = 230;
// Then it looks again every kResizeRetryMs, kResizeTries times at the most.
constexpr int kResizeRetryMs = 50;
// With the first wait this makes 230 + 40 * 50 = 2230 ms, after which the page shows even if the
// wanted height was never reached.
constexpr int kResizeTries = 40;

QV_LOCALIZED(kNoProfile, "WNDPreferences", "No Profile")
QV_LOCALIZED(kNoProfileHint, "WNDPreferences", "no profile")
//: Message, then its explanation after the blank line; %1: the websites' addresses.
QV_LOCALIZED(kProfilesNotStored, "WNDPreferences",
             "The Google Analytics profile chosen for %1 was not stored.\n\nThe website was deleted in the "
             "meantime; no other website gets its profile.")
QV_LOCALIZED(kNoLogo, "WNDPreferences", "No Logo")
//: Message of the preferences; %1: why the answer could not be read.
QV_LOCALIZED(kAnalyticsAnswerUnreadable, "WNDPreferences", "The answer of Google Analytics could not be read: %1")
//: Toolbar button and page of the preferences window.
QV_LOCALIZED(kGeneralPage, "WNDPreferences", "General")
//: Toolbar button and page of the preferences window.
QV_LOCALIZED(kConnectionsPage, "WNDPreferences", "Connections")
//: Toolbar button and page of the preferences window.
QV_LOCALIZED(kColorsPage, "WNDPreferences", "Colors")
QV_LOCALIZED(kCompanyDetailsPage, "WNDPreferences", "Company Details")
QV_LOCALIZED(kGoogleAnalyticsPage, "WNDPreferences", "Google Analytics")

// Places a control on a page; the page lies at (-2, -2) in the window, so the
// coordinates given are the window's.
template <class W> W* Put(QWidget* page, W* widget, int left, int top, int width, int height) {
    // The page becomes the owner of the widget. Adding 2 cancels the page's offset: a left of 20
    // is 22 on the page and 20 in the window.
    widget->setParent(page);
    widget->setGeometry(left + 2, top + 2, width, height);
    return widget;
}

// Plain text is forced so that a caption holding something like markup is shown letter by letter
// and not interpreted.
QLabel* Text(QWidget* page, const QString& text, int left, int top, int width, int height) {
    auto* label = Put(page, new QLabel(text), left, top, width, height);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Starts from Text and then replaces its vertical centring: a wrapped note has to begin at the top
// of its rectangle. The font is reduced to 85 percent of the label's own size.
QLabel* Note(QWidget* page, const QString& text, int left, int top, int width, int height) {
    QLabel* label = Text(page, text, left, top, width, height);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    label->setFont(small);
    return label;
}

QLabel* Heading(QWidget* page, const QString& text, int left, int top, int width, int height) {
    QLabel* label = Text(page, text, left, top, width, height);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A picture that cannot be found gives an empty icon, so the toolbar button still appears with its
// caption.
QIcon IconOf(const QString& file) {
    const PicturePtr picture = Resources::GetPNGPicture(file);
    return picture ? QIcon(QPixmap::fromImage(picture->ComposedImage())) : QIcon();
}

} // namespace

// ---------------------------------------------------------------- toolbar

TBPrefs::TBPrefs(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("TBPrefs1"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    auto* group = new QActionGroup(this);
    // Checking one pane's button unchecks the former one, so no code here has to clear the old
    // button.
    group->setExclusive(true);
    struct Tool {
        const char* name;
        QString (*caption)(const QString& language);
        const char* icon;
        QAction** member;
    };
    // The order of the rows is the order of the panes, and Item and TBPrefs1_Action repeat it. The
    // object names are what TBPrefs1_Action compares, so a name changed here has to be changed
    // there too.
    const Tool tools[] = {{"TBGeneral", kGeneralPage, "GeneralPreferences.png", &TBGeneral},
                          {"TBConnections", kConnectionsPage, "Globe.png", &TBConnections},
                          {"TBColors", kColorsPage, "color.png", &TBColors},
                          {"TBCompanyDetails", kCompanyDetailsPage, "edit.png", &TBCompanyDetails},
                          {"TBAnalytics", kGoogleAnalyticsPage, "users.png", &TBAnalytics}};
    for (const Tool& tool : tools) {
        QAction* action = addAction(IconOf(QString::fromLatin1(tool.icon)), tool.caption(QString()));
        action->setObjectName(QString::fromLatin1(tool.name));
        action->setCheckable(true);
        group->addAction(action);
        *tool.member = action;
        // triggered comes from a click or from trigger(), not from setChecked. Show can therefore
        // mark a button and switch the pane itself without a second switch through OnAction.
        connect(action, &QAction::triggered, this, [this, action] {
            if (OnAction) {
                OnAction(action);
            }
        });
    }
    TBGeneral->setChecked(true);
}

// An index outside the five panes gives null, which Click and Show test before they use the
// action.
QAction* TBPrefs::Item(int index) const {
    const QList<QAction*> items = {TBGeneral, TBConnections, TBColors, TBCompanyDetails, TBAnalytics};
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

void TBPrefs::Click(int index) {
    if (QAction* item = Item(index)) {
        // Works like a click of the user: it raises OnAction and so switches the pane, where
        // setChecked would move the mark alone.
        item->trigger();
    }
}

// ---------------------------------------------------------------- window

WNDPreferences* WNDPreferences::Get() {
    // Opening reads the settings; the window stays invisible until Show.
    return SingleInstance<WNDPreferences>::Get([](WNDPreferences* window) { window->RaiseOpen(); });
}

bool WNDPreferences::Exists() {
    return SingleInstance<WNDPreferences>::Exists();
}

int WNDPreferences::PaneHeight(int pane) const {
    // Gives the height measured in the constructor, with the room its captions needed, not the
    // bare constant. An index outside 0 to 4 gets the height of the first pane.
    return paneHeights_[pane >= 0 && pane < 5 ? pane : 0];
}

// The order matters: the window first gets its nominal size, then the panes are built, then their
// text is measured, and only then are the final width and heights known and pinned.
WNDPreferences::WNDPreferences() : WindowMenuWindow(nullptr, Qt::Window) {
    SetTitle(kCommonStrings::kPreferences(QString()));
    AccessibleDialog = true;
    MinimizeButton = false;
    ZoomIcon = false;
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    TBPrefs1 = new TBPrefs(this);
    // Index 0 puts the toolbar above the content in the window's own layout.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        box->insertWidget(0, TBPrefs1);
    }
    TBPrefs1->OnAction = [this](QAction* item) { TBPrefs1_Action(item); };
    SetSize(kWidth, kPaneHeights[0]);
    // Equal minimum and maximum keep the user from resizing the window; ChangeToPanel loosens the
    // height limits for the time of its animation.
    MinWidth = MaxWidth = kWidth;
    MinHeight = MaxHeight = kPaneHeights[0];
    ApplySizeLimits();

    PagePanel1 = new QStackedWidget(Content());
    Place(PagePanel1, -2, -2, 538, 402);
    QWidget* pages[6];
    // The loop variable is a reference to the pointer, so the new page lands in the array that the
    // Build methods are given below.
    for (QWidget*& page : pages) {
        page = new QWidget(PagePanel1);
        PagePanel1->addWidget(page);
    }
    BuildGeneral(pages[0]);
    BuildConnections(pages[1]);
    BuildColors(pages[2]);
    BuildCompanyDetails(pages[3]);
    BuildAnalytics(pages[4]);
    // Each pane makes room for its captions at the present font; the window
    // takes the widest pane's width and each pane's own height.
    QSize grow;
    for (int pane = 0; pane < 5; ++pane) {
        const QSize paneGrow = TextRoom::Reflow(pages[pane]);
        // Each pane keeps its own growth: a General pane that needs 12 more pixels gets 331 + 12 =
        // 343. The grow variable collects the largest width and the largest height, which may come
        // from different panes.
        paneHeights_[pane] = kPaneHeights[pane] + paneGrow.height();
        grow = grow.expandedTo(paneGrow);
    }
    // The toolbar shows every pane's button, none behind an overflow arrow.
    paneWidth_ = std::max(kWidth + grow.width(), TBPrefs1->sizeHint().width());
    // The stack has one size for all its pages, so it takes the largest growth of both directions.
    // Its starting height of 402 covers the tallest nominal pane, 400, and the offset of 2.
    PagePanel1->resize(paneWidth_ + 2, PagePanel1->height() + grow.height());
    MinWidth = MaxWidth = paneWidth_;
    MinHeight = MaxHeight = paneHeights_[0];
    // The new limits are applied before the size is set, as the earlier ones still pin the window
    // to kWidth.
    ApplySizeLimits();
    SetSize(paneWidth_, paneHeights_[0]);
    PagePanel1->setCurrentIndex(0);
    AddMenuHandlers();
}

WNDPreferences::~WNDPreferences() = default;

void WNDPreferences::BuildGeneral(QWidget* page) {
    StaticText4 = Note(page, kTheFollowingOptionsWillTake(), 20, 14, 496, 32);
    chkWWWUrls = Put(page, new EnhancedCheckbox, 20, 54, 496, 20);
    chkWWWUrls->setText(kTreatURLsWithWWWAnd());
    chkExactMatches = Put(page, new EnhancedCheckbox, 20, 78, 496, 20);
    chkExactMatches->setText(kShowExactMatchesOnly());
    StaticText5 = Note(page, kPagesBelowTheAddressOf(), 38, 100, 478, 52);
    QLabel* checkUpTo = Text(page, kCheckUpTo(), 20, 166, 88, 22);
    popMaxResults = Put(page, new EnhancedPopup, 108, 164, 80, 26);
    checkUpTo->setBuddy(popMaxResults);
    // Open selects a row by its text, so a stored number is found here only if it is one of these.
    for (const int n : {10, 20, 30, 40, 50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}) {
        popMaxResults->AddRow(QString::number(n));
    }
    popMaxResults->SetListIndex(0);
    QLabel* keepTheTop = Text(page, kResultsAndKeepTheTop(), 196, 166, 160, 22);
    // Two digits limit the entry to 99.
    txtStoreResults = Put(page, new DigitField(2), 358, 165, 32, 22);
    keepTheTop->setBuddy(txtStoreResults);
    txtStoreResults->SetText(QStringLiteral("5"));
    Text(page, kResults(), 396, 166, 80, 22);
    chkOneResult = Put(page, new EnhancedCheckbox, 20, 200, 496, 20);
    chkOneResult->setText(kOnlyShowTopRankingWebsite());
    chkOneResult->setToolTip(kInGraphViewOnlyThe());
    chkOneResult->SetValueNoAction(true);
    auto* separator = Put(page, new QFrame, 20, 232, 496, 4);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    chkCheckUpdate = Put(page, new EnhancedCheckbox, 20, 246, 496, 20);
    chkCheckUpdate->setText(kCheckForUpdateOnOpen());
    // Kept for the stored setting; never shown.
    chk100Results = Put(page, new QCheckBox, 20, 272, 496, 20);
    chk100Results->setText(kCheck100ResultsAtA());
    chk100Results->setVisible(false);
    QLabel* hidden = Note(page, kChecking100ResultsAtA(), 38, 294, 478, 30);
    hidden->setVisible(false);

    // The handlers come last and must not fire during the build: UpdatePrefs reads controls of the
    // other panes, which do not exist yet at this point. The number of kept results and the update
    // check have no handler; they are stored by the next UpdatePrefs, at the latest when the
    // window closes.
    popMaxResults->OnUserSelected = [this] { UpdatePrefs(); };
    chkWWWUrls->OnAction = [this] { UpdatePrefs(); };
    chkExactMatches->OnAction = [this] { UpdatePrefs(); };
    chkOneResult->OnAction = [this] { UpdatePrefs(); };
}

void WNDPreferences::BuildConnections(QWidget* page) {
    QLabel* maxConnections = Heading(page, kMaxConnections(), 20, 14, 130, 22);
    popMaxConnections = Put(page, new EnhancedPopup, 152, 12, 60, 26);
    maxConnections->setBuddy(popMaxConnections);
    // The rows run from 1 to 8 without a gap, so a row's index is its number less one. Open uses
    // this when it turns a stored 3 into row 2.
    for (int n = 1; n <= 8; ++n) {
        popMaxConnections->AddRow(QString::number(n));
    }
    popMaxConnections->SetListIndex(0);
    // The argument of setBuddy also creates the field and assigns the member, so the label and its
    // field are tied in one statement. The timeout and the two website delays are built in the
    // same way.
    Heading(page, kDelayBetweenKeywordLookupsSeconds(), 20, 48, 320, 22)
        ->setBuddy(txtDelay = Put(page, new DigitField(3), 340, 48, 44, 22));
    Note(page, kQuorvaneWillWaitARandom(), 20, 74, 496, 54);
    Heading(page, kDelayBetweenWebsiteLookupsSeconds(), 20, 134, 320, 22);
    Note(page, kSetThisAmountToA(), 20, 158, 496, 28);
    Text(page, kMinDelay(), 20, 192, 72, 22)->setBuddy(txtURLMinDelay = Put(page, new DigitField(3), 94, 192, 44, 22));
    Text(page, kMaxDelay(), 156, 192, 72, 22)->setBuddy(txtURLDelay = Put(page, new DigitField(3), 230, 192, 44, 22));
    Heading(page, kRandomDelayAfterXKeyword(), 20, 228, 496, 22);
    // Returns the label it was given, so that the result of Text can be passed through it and kept
    // for setBuddy.
    auto small = [](QLabel* label) {
        QFont f = label->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        label->setFont(f);
        return label;
    };
    QLabel* wait = small(Text(page, kWait(), 20, 254, 34, 22));
    txtRandomDelay = Put(page, new DigitField(3), 56, 254, 40, 22);
    wait->setBuddy(txtRandomDelay);
    QLabel* after = small(Text(page, kAfter(), 102, 254, 38, 22));
    // Three digits: the default, 100, must fit.
    txtRandomDelayKeywords = Put(page, new DigitField(3), 140, 254, 40, 22);
    after->setBuddy(txtRandomDelayKeywords);
    small(Text(page, kKeywordLookups(), 186, 254, 200, 22));
    Heading(page, kTimeoutConnectionsAfterSeconds(), 20, 292, 290, 22)
        ->setBuddy(txtTimeout = Put(page, new DigitField(2), 312, 292, 44, 22));

    popMaxConnections->OnUserSelected = [this] { UpdatePrefs(); };
    // Field and bounds are captured by value because the handler outlives this method. It corrects
    // the text of the field and stores nothing; the number reaches the preferences with the next
    // UpdatePrefs.
    auto bound = [](DigitField* field, PF::Bounds bounds) {
        field->OnLostFocus = [field, bounds] { field->SetText(PF::BoundedText(field->Text(), bounds)); };
    };
    bound(txtDelay, PF::kKeywordDelay);
    bound(txtRandomDelay, PF::kFixedPause);
    bound(txtRandomDelayKeywords, PF::kFixedPauseKeywords);
    // The flag tells WebsiteDelayLeft which of the two fields was left, and so which of them it
    // has to bound and which may have to follow.
    txtURLMinDelay->OnLostFocus = [this] { WebsiteDelayLeft(true); };
    txtURLDelay->OnLostFocus = [this] { WebsiteDelayLeft(false); };
    txtTimeout->OnLostFocus = [this] {
        // The text is bounded before UpdatePrefs reads it. Unlike the delays, the timeout is
        // stored as soon as its field is left.
        txtTimeout->SetText(PF::BoundedText(txtTimeout->Text(), PF::kTimeout));
        UpdatePrefs();
    };
}

// Bounds the field just left, then puts the pair in order with that field leading. If the fields
// hold 60 and 120 and the user enters a minimum of 200 that lies within the bound, the maximum is
// raised to 200 as well.
void WNDPreferences::WebsiteDelayLeft(bool minimum) {
    DigitField* left = minimum ? txtURLMinDelay : txtURLDelay;
    left->SetText(PF::BoundedText(left->Text(), PF::kWebsiteDelay));
    const PF::WebsiteDelays before{PF::NumberOfText(txtURLMinDelay->Text()), PF::NumberOfText(txtURLDelay->Text())};
    const PF::WebsiteDelays after = PF::OrderWebsiteDelays(before, minimum);
    // A field is rewritten only if its number changed, because setting the text of a line edit
    // moves its cursor and clears its undo history.
    if (after.minimum != before.minimum) {
        txtURLMinDelay->SetText(QString::number(after.minimum));
    }
    if (after.maximum != before.maximum) {
        txtURLDelay->SetText(QString::number(after.maximum));
    }
}

void WNDPreferences::BuildColors(QWidget* page) {
    StaticText10 = Note(page, kSpecifyTheDefaultColorsUsed(), 20, 12, 496, 32);
    LSTColors = Put(page, new MegaListbox, 20, 48, 496, 140);
    // Column 0 stays empty; column 1 has no text either and carries its colour in the cell's tag,
    // from which it is painted, read aloud and edited.
    LSTColors->SetColumnCount(2);
    LSTColors->SetHasHeading(true);
    LSTColors->SetHeading(0, QStringLiteral(" "));
    LSTColors->SetHeading(1, kDefaultColor());
    LSTColors->SetColumnWidths(QStringLiteral("20,*"));
    LSTColors->SetSelectionType(ListBox::SelectionMultiple);
    LSTColors->SetDefaultRowHeight(24);
    LSTColors->UseAlternateRows = true;
    LSTColors->disableHeaders = true;
    // Named by the caption of its colour column; the note above says how it works.
    LSTColors->setAccessibleName(kDefaultColor());
    LSTColors->setAccessibleDescription(StaticText10->text());
    ABSelectColor = Put(page, new AquaButton, 20, 196, 120, 20);
    ABSelectColor->SetCaption(kSelectColor());
    ABSelectColor->SetIsEnabled(false);
    AddRemoveButtons1 = Put(page, new AddRemoveButtons, 471, 196, 45, 20);

    // The list holds the shared colours themselves, in their order.
    for (const QColor& colour : MGlobals::GraphColors) {
        // Row n stands for GraphColors[n]. Adding, removing and choosing a colour change both
        // sides by the same index, so the rows must not be sorted or moved on their own.
        LSTColors->AddRow(QString());
        LSTColors->SetCellTag(LSTColors->LastIndex(), 1, colour);
    }
    // A swatch is read by its place and its colour, as the eye tells them apart.
    LSTColors->OnCellSpokenText = [this](int row, int column) {
        if (column != 1 || row < 0 || row >= LSTColors->ListCount()) {
            return QString();
        }
        const QColor colour = LSTColors->CellTag(row, 1).value<QColor>();
        // Places are counted from 1: a pure red in row 0 is read as "Color 1, #FF0000". Cells
        // outside the colour column give an empty text.
        return kColorSwatch().arg(row + 1).arg(colour.name(QColor::HexRgb).toUpper());
    };
    LSTColors->OnChange = [this] { LSTColors_Change(); };
    LSTColors->OnCellBackgroundPaint = [this](Graphics& g, int row, int column) {
        return LSTColors_CellBackgroundPaint(g, row, column);
    };
    // The double click pushes the button instead of calling the action itself, so both ways to
    // choose a colour share one path.
    LSTColors->OnDoubleClick = [this](int) { ABSelectColor->Push(); };
    // The handler has to be set before RaiseOpen runs it; this is how Remove starts disabled while
    // no colour is selected.
    AddRemoveButtons1->OnOpen = [this] { AddRemoveButtons1->SetRemoveEnabled(false); };
    AddRemoveButtons1->RaiseOpen();
    AddRemoveButtons1->OnAdd = [this] { AddRemoveButtons1_Add(); };
    AddRemoveButtons1->OnRemove = [this] { AddRemoveButtons1_Remove(); };
    ABSelectColor->OnAction = [this] { ABSelectColor_Action(); };
}

void WNDPreferences::BuildCompanyDetails(QWidget* page) {
    Note(page, kTheFollowingDetailsAreUsed(), 20, 14, 496, 20);
    QLabel* details = Text(page, kCompanyDetails(), 20, 44, 116, 22);
    txtCompanyDetails = Put(page, new SpellCheckEditField, 140, 44, 376, 150);
    details->setBuddy(txtCompanyDetails);
    // UpdatePrefs stores the plain text, so formatting pasted into the field would be lost; it is
    // refused at the start.
    txtCompanyDetails->setAcceptRichText(false);
    txtCompanyDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DialogSupport::LimitText(txtCompanyDetails, kCompanyDetailsLimit, true, false);
    Text(page, kDefaultLogo(), 20, 208, 116, 22);
    CVLogo = Put(page, new Canvas, 140, 208, 261, 175);
    CVLogo->OnPaint = [this](Graphics& g) { CVLogo_Paint(g); };
    PushButton1 = Put(page, new QPushButton(kChoose()), 410, 206, 106, 26);
    Note(page, kProvideADefaultReportLogo(), 410, 238, 106, 60);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
}

void WNDPreferences::BuildAnalytics(QWidget* page) {
    Label4 = Note(page, kEnterYourGoogleAccountDetails(), 20, 12, 496, 44);
    QLabel* user = Text(page, kUsername(), 20, 64, 100, 22);
    user->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtGoogleUsername = Put(page, new TextFieldUndo, 126, 64, 390, 22);
    user->setBuddy(txtGoogleUsername);
    QLabel* password = Text(page, kPassword(), 20, 92, 100, 22);
    password->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtGooglePassword = Put(page, new TextFieldUndo, 126, 92, 390, 22);
    password->setBuddy(txtGooglePassword);
    txtGooglePassword->SetPassword(true);
    lblGoogleStatus = Text(page, kStatus(), 126, 124, 190, 22);
    QFont small = lblGoogleStatus->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblGoogleStatus->setFont(small);
    PBGoogleAuthenticate1 = Put(page, new QPushButton(kLogOut()), 320, 122, 92, 26);
    PBGoogleAuthenticate = Put(page, new QPushButton(kAuthenticate()), 416, 122, 100, 26);
    LSTWebSites = Put(page, new cLSTWebSites, 20, 156, 496, 194);
    LSTWebSites->HideIconAndKeywordNumber = true;
    LSTWebSites->SetColumnCount(2);
    LSTWebSites->SetHasHeading(true);
    LSTWebSites->SetHeading(0, kURL());
    LSTWebSites->SetHeading(1, kAccount());
    LSTWebSites->SetSelectionType(ListBox::SelectionSingle);
    LSTWebSites->SetDefaultRowHeight(22);
    LSTWebSites->disableHeaders = true;
    // The list stays disabled until a sign-in has delivered profiles. StoreProfiles tests the same
    // state and writes no profile while it is disabled.
    LSTWebSites->setEnabled(false);
    LSTWebSites->FollowChanges();
    // Keeps the pending choices in step with websites changed elsewhere. A website that is gone
    // loses its choice. One still listed gets its present address noted, as StoreProfiles would
    // otherwise take a changed address for another website and refuse the profile.
    LSTWebSites->OnWebsitesFollowed = [this](qint64 urlId) {
        const int row = LSTWebSites->GetWebsiteRowByID(urlId);
        if (row < 0) {
            profileChoices_.remove(urlId);
        } else if (profileChoices_.contains(urlId)) {
            profileChoices_.insert(urlId, LSTWebSites->GetURLForRow(row));
        }
    };
    QLabel* dataBasedOn = Text(page, kGetVisitorDataBasedOn(), 20, 362, 230, 24);
    popGoogleDate = Put(page, new EnhancedPopup, 256, 360, 140, 26);
    dataBasedOn->setBuddy(popGoogleDate);
    // The number beside each text is the row's tag and the value that is stored; the rank check
    // row stands for 0.
    const QList<QPair<QString, int>> dates = {{kRankCheck(), 0}, {k7Days(), 7},     {k30Days(), 30},
                                              {k90Days(), 90},   {k180Days(), 180}, {k365Days(), 365}};
    for (const auto& [text, days] : dates) {
        popGoogleDate->AddRow(text, days);
    }
    // Cleared first, so that a stored period matching no row leaves the popup without a choice.
    // UpdatePrefs sees the missing row and keeps the stored value.
    popGoogleDate->setCurrentIndex(-1);
    popGoogleDate->SelectRowTag(QString::number(Preferences::IntegerValue(QStringLiteral("Google_Analytics_Date"), 0)));

    LSTWebSites->OnCellOptionChange = [this](int row, int column, const QString& text, int index) {
        LSTWebSites_CellOptionChange(row, column, text, index);
    };
    LSTWebSites->OnCellBackgroundPaint = [this](Graphics& g, int row, int column) {
        return LSTWebSites_CellBackgroundPaint(g, row, column);
    };
    LSTWebSites->OnGetButtonCaption = [](int) { return QStringLiteral("*nobutton*"); };
    connect(PBGoogleAuthenticate1, &QPushButton::clicked, this, [this] { PBGoogleAuthenticate1_Action(); });
    connect(PBGoogleAuthenticate, &QPushButton::clicked, this, [this] { PBGoogleAuthenticate_Action(); });

    sockGaAPI = new socketGoogleAPI(this);
    gaProgress = new TrafficProgress(sockGaAPI, sockGaAPI);
    sockGaAPI->keywordDateRange = 30;
    // The steps follow one another: Authenticate leads to the success handler, which asks for the
    // account feed, and the answer to that arrives in the parse handler. An error on the way ends
    // the attempt.
    sockGaAPI->OnAuthenticationSuccess = [this] { sockGaAPI_AuthenticationSuccess(); };
    sockGaAPI->OnAuthenticationError = [this] { sockGaAPI_AuthenticationError(); };
    sockGaAPI->OnParseAccountDetails = [this](const QString& answer) { sockGaAPI_ParseAccountDetails(answer); };
    // A refused feed, an unexpected status and a transport error (which the
    // socket has shown already) end here; so does a cancel in the progress window.
    sockGaAPI->OnCustomError = [this](const QString& text) {
        SignInFailed(text, text.startsWith(socketGoogleAPI::TransportErrorText()));
    };
    sockGaAPI->OnFailure = [](const Failures::Failure& failure) { Dialogs::ShowFailure(failure); };
    sockGaAPI->OnCancelled = [this] {
        // SignInFailed writes its own status for a connection error, so the text for a cancel has
        // to be set after it. Passing true keeps the message box away, since the user broke off
        // the sign-in himself.
        SignInFailed(QString(), true);
        lblGoogleStatus->setText(kCancelled());
    };
}

void WNDPreferences::AddMenuHandlers() {
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    WindowMenuManager::AddWindowMenuHandlers(this);
}

bool WNDPreferences::_FileClose_Action() {
    CloseWindowNow();
    return true;
}

// ---------------------------------------------------------------- open and save

void WNDPreferences::Open() {
    // The second argument of these reads stands in for a setting that was never stored, such as 50
    // results to check.
    popMaxResults->SelectText(QString::number(Preferences::IntegerValue(QStringLiteral("Max_Results"), 50)));
    txtStoreResults->SetText(QString::number(Preferences::IntegerValue(QStringLiteral("Store_Results"), 5)));
    // A number the window never stores (outside 1 to 8) shows the nearest row.
    popMaxConnections->SetListIndex(
        std::clamp(Preferences::IntegerValue(QStringLiteral("Max_Connections"), 3) - 1, 0, 7));
    txtDelay->SetText(QString::number(Preferences::IntegerValue(QStringLiteral("Connection_Delay"), 5)));
    txtURLDelay->SetText(QString::number(Preferences::IntegerValue(QStringLiteral("URL_Connection_Delay"), 120)));
    txtURLMinDelay->SetText(QString::number(Preferences::IntegerValue(QStringLiteral("URL_Min_Connection_Delay"), 60)));
    txtRandomDelay->SetText(
        QString::number(Preferences::IntegerValue(QStringLiteral("Random_Seconds_Connection_Delay"), 30)));
    txtRandomDelayKeywords->SetText(
        QString::number(Preferences::IntegerValue(QStringLiteral("Random_Keywords_Connection_Delay"), 100)));
    txtTimeout->SetText(QString::number(Preferences::IntegerValue(QStringLiteral("Connection_Timeout"), 5)));
    // These boxes run UpdatePrefs when their action is raised. Raised here, it would write back
    // the fields further down before they are loaded, among them the company details and the
    // sign-in, so the values are set without the action.
    chkExactMatches->SetValueNoAction(Preferences::BooleanValue(QStringLiteral("Exact_URL_Match"), false));
    chkWWWUrls->SetValueNoAction(Preferences::BooleanValue(QStringLiteral("Treat_WWW"), true));
    chkCheckUpdate->SetValueNoAction(Preferences::BooleanValue(QStringLiteral("Check_Version"), true));
    chkOneResult->SetValueNoAction(Preferences::BooleanValue(QStringLiteral("One_Result"), true));
    txtCompanyDetails->setPlainText(
        Preferences::StringValue(QStringLiteral("Company_Details"), Preferences::DefaultCompanyDetails()));
    // User name and password are kept as UTF-8 bytes; UpdatePrefs encodes them in the same way.
    txtGooglePassword->SetText(QString::fromUtf8(Preferences::BinaryValue(QStringLiteral("ga_idp"), QByteArray())));
    txtGoogleUsername->SetText(QString::fromUtf8(Preferences::BinaryValue(QStringLiteral("ga_idu"), QByteArray())));
    chk100Results->setChecked(Preferences::BooleanValue(QStringLiteral("100_results"), false));
    // The reference is kept as stored even when its file is gone, so the save
    // does not lose it.
    LogoFile.clear();
    // A stored object of another type, or none, fails the cast and leaves LogoFile empty, which
    // means no logo.
    if (const auto stored = std::dynamic_pointer_cast<TransportableFolderItem>(
            Preferences::ObjectValue(QStringLiteral("Company_Logo")))) {
        LogoFile = stored->Value;
    }
    // Only the picture depends on the file. If none comes back, CVLogo_Paint draws its caption,
    // while LogoFile keeps the stored reference.
    MyLogo = LogoFile.isEmpty() ? nullptr : WNDReportOptions::OpenLogo(LogoFile);
    if (DBGlobals::MyDB()) {
        LSTWebSites->LoadURLSFromDB();
    }
}

// Reads all panes, whichever control caused the call, and sets the values in the preferences.
// Writing the preferences to disk is left to CloseWindow or the quit; the database part is done by
// StoreProfiles at the end.
void WNDPreferences::UpdatePrefs() {
    auto number = [](const QString& text) { return PF::NumberOfText(text); };
    Preferences::SetIntegerValue(QStringLiteral("Max_Results"),
                                 number(popMaxResults->List(popMaxResults->ListIndex())));
    Preferences::SetIntegerValue(QStringLiteral("Max_Connections"),
                                 number(popMaxConnections->List(popMaxConnections->ListIndex())));
    // Bounded again although leaving the field does so too: another control's change can call this
    // while a number is still being typed.
    Preferences::SetIntegerValue(QStringLiteral("Connection_Delay"),
                                 PF::Clamp(number(txtDelay->Text()), PF::kKeywordDelay));
    Preferences::SetIntegerValue(QStringLiteral("Connection_Timeout"),
                                 PF::Clamp(number(txtTimeout->Text()), PF::kTimeout));
    Preferences::SetIntegerValue(QStringLiteral("Store_Results"), number(txtStoreResults->Text()));
    Preferences::SetBooleanValue(QStringLiteral("Exact_URL_Match"), chkExactMatches->Value());
    Preferences::SetBooleanValue(QStringLiteral("Treat_WWW"), chkWWWUrls->Value());
    Preferences::SetBooleanValue(QStringLiteral("Check_Version"), chkCheckUpdate->Value());
    Preferences::SetBooleanValue(QStringLiteral("One_Result"), chkOneResult->Value());
    Preferences::SetStringValue(QStringLiteral("Company_Details"), txtCompanyDetails->toPlainText());
    // Both website delays within their bound and in order (a minimum above the
    // maximum raises the maximum), whether or not their fields were left.
    const PF::WebsiteDelays delays =
        PF::OrderWebsiteDelays({PF::Clamp(number(txtURLMinDelay->Text()), PF::kWebsiteDelay),
                                PF::Clamp(number(txtURLDelay->Text()), PF::kWebsiteDelay)},
                               true);
    // The pair is stored in order, but the fields are not rewritten here. With 200 and 120 in
    // them, both within the bound, 200 is stored as minimum and as maximum.
    Preferences::SetIntegerValue(QStringLiteral("URL_Connection_Delay"), delays.maximum);
    Preferences::SetIntegerValue(QStringLiteral("URL_Min_Connection_Delay"), delays.minimum);
    Preferences::SetIntegerValue(QStringLiteral("Random_Seconds_Connection_Delay"),
                                 PF::Clamp(number(txtRandomDelay->Text()), PF::kFixedPause));
    Preferences::SetIntegerValue(QStringLiteral("Random_Keywords_Connection_Delay"),
                                 PF::Clamp(number(txtRandomDelayKeywords->Text()), PF::kFixedPauseKeywords));
    Preferences::SetObjectValue(QStringLiteral("Company_Logo"), std::make_shared<TransportableFolderItem>(LogoFile));
    // The password goes to the credential store (a secret key), never to the file.
    Preferences::SetBinaryValue(QStringLiteral("ga_idp"), txtGooglePassword->Text().toUtf8());
    Preferences::SetBinaryValue(QStringLiteral("ga_idu"), txtGoogleUsername->Text().toUtf8());
    // A stored period that is no row of the popup stays as it is.
    if (popGoogleDate->ListIndex() >= 0) {
        Preferences::SetIntegerValue(QStringLiteral("Google_Analytics_Date"),
                                     popGoogleDate->RowTag(popGoogleDate->ListIndex()).toInt());
    }
    Preferences::SetBooleanValue(QStringLiteral("100_results"), chk100Results->isChecked());
    // The edits have changed the shared colours already, so no colour is read from the list here.
    MGlobals::SaveGraphColors();
    // Comes after the settings above have been set, so that a check window set up anew does not
    // start from the former ones.
    ReinitializeRankCheck();
    StoreProfiles();
}

void WNDPreferences::ReinitializeRankCheck() {
    // Asked before Get, so that saving the preferences does not call for a check window nobody has
    // opened.
    if (!WNDCheckRank::Exists()) {
        return;
    }
    WNDCheckRank* check = WNDCheckRank::Get();
    // A check under way is not initialised again; it is left to run on as it was started.
    if (check->isChecking) {
        return;
    }
    // The window's own speed choice stays in force.
    const int row = check->POPQueryTime ? check->POPQueryTime->currentIndex() : 2;
    // Row 2 is used when the check window has no speed popup.
    check->Initialize(RankCheckPacing::FactorForRow(row));
}

// Writes the pending choices as one unit, commits, and then brings the list in line with the
// database if something was refused. There are three ends: nothing stored, everything stored, or
// everything stored except for websites that no longer match their choice.
void WNDPreferences::StoreProfiles() {
    RankDB* db = DBGlobals::MyDB();
    if (!db) {
        return;
    }
    QStringList gone;
    QList<int> goneRows;
    bool stored = true;
    // A disabled list means that no profiles are on offer, either before a sign-in or after
    // logging out; the pending choices are then left unwritten.
    if (LSTWebSites->isEnabled() && !profileChoices_.isEmpty()) {
        // One savepoint: either every chosen profile is stored or none is; the
        // database layer reports a failure when the savepoint ends. A website
        // whose id no longer names the address it was chosen for (deleted,
        // its id perhaps taken by a new one) gets nothing. Refused as it
        // begins (the busy database's wait told why, or the program ends),
        // nothing of it is written.
        cDB::Operation operation(*db);
        bool ok = operation.Started();
        for (int row = 0; row < LSTWebSites->ListCount() && ok; ++row) {
            const qint64 urlId = LSTWebSites->GetIDForRow(row);
            const auto choice = profileChoices_.constFind(urlId);
            // Only rows with a recorded choice are written. A website whose stored profile belongs
            // to another Google account has none and keeps what it has.
            if (choice == profileChoices_.constEnd()) {
                continue;
            }
            // A website that no longer matches does not fail the operation: it is noted for the
            // notice below, and the other choices are still stored.
            if (!db->WebsiteStillIs(urlId, *choice)) {
                gone << *choice;
                goneRows << row;
                continue;
            }
            // A row set to no profile has an invalid tag, which turns into an empty text, so the
            // former profile is overwritten.
            ok = db->SetgaTableIdForURLId(urlId, LSTWebSites->CellTag(row, 1).toString());
        }
        // Finish is told whether every write succeeded and has the last word: even when all rows
        // went well, its own result can still be a failure.
        stored = operation.Finish(ok);
    }
    // CommitDB stands first so that it runs in either case; with the operands swapped, a failed
    // operation would skip the commit.
    stored = db->CommitDB() && stored;
    if (!stored) {
        // Refused whole (and told, unless the program ends): the rows show
        // the profiles the file holds, and no choice is left over for a
        // later save to store on its own.
        profileChoices_.clear();
        LSTWebSites->LoadURLSFromDB();
        // This records choices again, but only for profiles the database holds, so a later save
        // writes the same values once more.
        ShowStoredProfiles();
        return;
    }
    // With nothing refused the rows are right already, and the list is not read again.
    if (gone.isEmpty()) {
        return;
    }
    // The rows show what the file holds now: the website that has the id, if
    // any, with no profile chosen.
    for (int row : goneRows) {
        // The row numbers were taken from the present list, so the ids must be looked up before it
        // is loaded anew. Without the removal, the next save would refuse the same websites and
        // show the notice again.
        profileChoices_.remove(LSTWebSites->GetIDForRow(row));
    }
    LSTWebSites->LoadURLSFromDB();
    ShowStoredProfiles();
    MGlobals::ShowNotice(kProfilesNotStored().arg(gone.join(QStringLiteral(", "))), this);
}

// Puts the title and id of the stored profile into each row and records it as that row's choice.
// Without a database or an account read from Google the loop does not run.
void WNDPreferences::ShowStoredProfiles() {
    RankDB* db = DBGlobals::MyDB();
    for (int row = 0; row < LSTWebSites->ListCount() && db && account; ++row) {
        const QString stored = db->GetgaTableIdForURLId(LSTWebSites->GetIDForRow(row));
        // A stored id that the account does not know leaves the row untouched and records no
        // choice here, so showing the list does not cause that id to be overwritten by a save.
        if (const analyticsProfileInfo* profile = account->getProfileByTableId(stored)) {
            LSTWebSites->SetCell(row, 1, profile->title);
            LSTWebSites->SetCellTag(row, 1, profile->tableID);
            ChooseProfileOfRow(row);
        }
    }
}

void WNDPreferences::ChooseProfileOfRow(int row) {
    // The address is kept beside the id because an id alone may later name another website;
    // StoreProfiles compares the two. A second choice for the same website replaces the first.
    profileChoices_.insert(LSTWebSites->GetIDForRow(row), LSTWebSites->GetURLForRow(row));
}

void WNDPreferences::CloseWindow() {
    // Runs during a quit as well: the quit's own save can only write what has been set in the
    // preferences by then.
    UpdatePrefs();
    // The window's close is its OK: what the user set is on the disk now
    // (closed by the quit, the quit's own save writes it).
    if (const Application* app = Application::Instance(); !app || !app->IsQuitting()) {
        Preferences::SaveNow(kPreferencesNotSaved(), Dialogs::ShowFailure);
    }
}

// ---------------------------------------------------------------- panes

void WNDPreferences::Show(int pane) {
    // With -1 the window comes forward with the pane it shows already, and the keyboard focus is
    // not moved to a pane.
    if (pane != -1) {
        if (QAction* item = TBPrefs1->Item(pane)) {
            // This moves the mark in the toolbar and raises no OnAction, so the pane has to be
            // switched separately below.
            item->setChecked(true);
        }
        // A pane a command asks for is what the user came to work in: the
        // keyboard goes into it as it shows (the pane switch asked next).
        focusRequest_ = panelRequest_ + 1;
        // Has to follow the line above, which foretells the number this call will give its
        // request. With panelRequest_ at 4, focusRequest_ becomes 5, and so does the request made
        // here.
        ChangeToPanel(pane);
    }
    ShowWindow();
    raise();
    activateWindow();
}

int WNDPreferences::CurrentPanel() const {
    return PagePanel1->currentIndex();
}

void WNDPreferences::TBPrefs1_Action(QAction* item) {
    // The position of a name in this list is its pane's index. An action with another name
    // switches nothing.
    static const QStringList names = {QStringLiteral("TBGeneral"), QStringLiteral("TBConnections"),
                                      QStringLiteral("TBColors"), QStringLiteral("TBCompanyDetails"),
                                      QStringLiteral("TBAnalytics")};
    for (int pane = 0; pane < names.size(); ++pane) {
        if (item && item->objectName().compare(names[pane], Qt::CaseInsensitive) == 0) {
            ChangeToPanel(pane);
            break;
        }
    }
    if (item) {
        // An action set from code raises no trigger, so this cannot lead back into this method.
        item->setChecked(true);
    }
}

// Starts a switch and returns before the page is visible if the height has still to change.
// ShowPanelOnceResized completes it, and the request number decides which of several quick
// switches may do so.
void WNDPreferences::ChangeToPanel(int pane) {
    if (pane < 0 || pane > 4) {
        return;
    }
    // The blank page covers the time of the animation, in which the controls of a pane would be
    // cut off or surrounded by empty space.
    PagePanel1->setCurrentIndex(kEmptyPage);
    update();
    const int height = PaneHeight(pane);
    // The limits are opened to span both heights, since the pinned ones would hold the window
    // where it is. Going from 331 to 400 gives a minimum of 331 and a maximum of 400.
    MinHeight = std::min(Height(), height);
    MaxHeight = std::max(Height(), height);
    ApplySizeLimits();
    CarbonDeclares::SmoothResize(this, paneWidth_, height, 0);
    // Makes all earlier requests stale: their timers still fire, find another number and do
    // nothing.
    const int request = ++panelRequest_;
    if (Height() == height) {
        // The height is right already, so the page shows at once and needs no further tries.
        ShowPanelOnceResized(pane, height, request, 0);
    } else {
        // The window is the timer's context object, so the call is dropped if the window is
        // destroyed before the time is up.
        QTimer::singleShot(kResizeSettleMs, this, [this, pane, height, request] {
            ShowPanelOnceResized(pane, height, request, kResizeTries);
        });
    }
}

void WNDPreferences::ShowPanelOnceResized(int pane, int height, int request, int triesLeft) {
    // Tested before anything else, because a stale call would pin the window to the height of a
    // pane nobody wants any longer.
    if (request != panelRequest_) {
        return; // a later switch asked for another pane
    }
    // On a busy desktop the window manager can answer the animation's steps
    // late, the last after the final size; one that keeps the window shorter
    // (a small screen) never gives it. The page shows all the same.
    if (Height() != height && triesLeft > 0) {
        QTimer::singleShot(kResizeRetryMs, this, [this, pane, height, request, triesLeft] {
            ShowPanelOnceResized(pane, height, request, triesLeft - 1);
        });
        return;
    }
    // Pins the height again after ChangeToPanel opened the limits. This also happens when the
    // tries have run out and the window still has another height.
    MinHeight = MaxHeight = height;
    ApplySizeLimits();
    PagePanel1->setCurrentIndex(pane);
    // True only for the switch that Show asked for. After a click in the toolbar the numbers
    // differ, and the focus stays where it was.
    if (request == focusRequest_) {
        FocusPane(PagePanel1->widget(pane));
    }
}

void WNDPreferences::FocusPane(QWidget* page) {
    // The first control of the pane in the Tab chain.
    for (QWidget* w = page ? page->nextInFocusChain() : nullptr; w && w != page; w = w->nextInFocusChain()) {
        // The chain is a ring through the whole window, so controls of the toolbar and of other
        // panes come up and are passed over, as are hidden ones such as chk100Results. Disabled
        // controls cannot take the focus, and one with a proxy would hand it on. If none fits, the
        // walk ends back at the page and the focus does not move.
        if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// ---------------------------------------------------------------- Colors

void WNDPreferences::LSTColors_Change() {
    // Both buttons need a selection. ABSelectColor_Action then works on the row ListIndex gives,
    // even if several are selected.
    const bool any = LSTColors->SelCount() > 0;
    AddRemoveButtons1->SetRemoveEnabled(any);
    ABSelectColor->SetIsEnabled(any);
}

bool WNDPreferences::LSTColors_CellBackgroundPaint(Graphics& g, int row, int column) {
    if (row < 0 || row >= LSTColors->ListCount() || column != 1) {
        return false;
    }
    const QColor colour = LSTColors->CellTag(row, 1).value<QColor>();
    // rgb() carries the opacity in its top byte, and the mask removes it: an opaque red,
    // 0xFFFF0000, becomes 0xFF0000.
    g.SetForeColor(colour.rgb() & 0xFFFFFF);
    // The swatch keeps 3 pixels free on each side, so a row of 24 has a swatch 18 high.
    g.FillRoundRect(3, 3, g.Width() - 6, LSTColors->DefaultRowHeight() - 6, 10, 10);
    return true;
}

void WNDPreferences::AddRemoveButtons1_Add() {
    QRandomGenerator* random = QRandomGenerator::global();
    // bounded(256) gives 0 to 255, the full range of a colour part. The new colour is only a
    // start; the user changes it by a double click.
    const QColor colour(random->bounded(256), random->bounded(256), random->bounded(256));
    LSTColors->AddRow(QString());
    LSTColors->SetCellTag(LSTColors->LastIndex(), 1, colour);
    // Appended at the end like the row above, so the last row and the last colour keep the same
    // index.
    MGlobals::GraphColors.append(colour);
}

void WNDPreferences::AddRemoveButtons1_Remove() {
    // With several rows selected nothing is removed, as the code below takes out a single index.
    if (LSTColors->SelCount() != 1) {
        return;
    }
    const int row = LSTColors->ListIndex();
    if (row >= 0 && row < MGlobals::GraphColors.size()) {
        // The same index is used for the colour and for its row, so the entries behind it move up
        // together on both sides.
        MGlobals::GraphColors.removeAt(row);
    }
    LSTColors->RemoveSingleRow(row);
}

void WNDPreferences::ABSelectColor_Action() {
    const int row = LSTColors->ListIndex();
    if (row < 0) {
        return;
    }
    const QColor before = LSTColors->CellTag(row, 1).value<QColor>();
    const std::optional<QColor> chosen = Dialogs::ChooseColor(before, kSelectColor2(), this);
    // A cancelled choice leaves the row and the shared colour as they were.
    if (!chosen || !chosen->isValid()) {
        return;
    }
    LSTColors->SetCellTag(row, 1, *chosen);
    if (row < MGlobals::GraphColors.size()) {
        // The shared colour changes at once, while SaveGraphColors is called with the next
        // UpdatePrefs.
        MGlobals::GraphColors[row] = *chosen;
    }
    // The swatch is painted from the tag, so the view is asked to paint again after the tag has
    // changed.
    LSTColors->viewport()->update();
}

// ---------------------------------------------------------------- Company Details

void WNDPreferences::PushButton1_Action() {
    const std::optional<WNDReportOptions::ChosenLogo> chosen = WNDReportOptions::ChooseLogo(this);
    if (!chosen) {
        return;
    }
    // Picture and file are replaced together, so the logo shown is the one whose reference is
    // stored later. A cancelled choice has returned above and keeps both.
    MyLogo = chosen->picture;
    LogoFile = chosen->file;
    CVLogo->Refresh();
}

QRect WNDPreferences::LogoPlace(int logoWidth, int logoHeight) {
    // An empty picture of the given size is enough, as only its measures count here. 261 by 175 is
    // the size BuildCompanyDetails gives the canvas.
    return WNDReportOptions::FitLogo(Picture::Create(logoWidth, logoHeight), 261, 175);
}

void WNDPreferences::CVLogo_Paint(Graphics& g) {
    const int w = CVLogo->Width();
    const int h = CVLogo->Height();
    if (MyLogo) {
        const PicturePtr fitted = mGraphics::ScaleAspectRatio(MyLogo, w, h);
        if (fitted) {
            // Half of the free space goes on each side: a picture 175 wide on a canvas of 261
            // starts at (261 - 175) / 2 = 43.
            g.DrawPicture(fitted, (w - fitted->Width()) / 2, (h - fitted->Height()) / 2);
        }
        // With a logo set the caption is not drawn, even if scaling gave no picture.
        return;
    }
    g.SetForeColor(0xD8E2EA);
    g.FillRect(0, 0, w - 1, h - 1);
    g.SetBold(true);
    g.SetTextSize(16);
    g.SetTextFont(QStringLiteral("System"));
    const QString text = kNoLogo();
    const int x = (w - static_cast<int>(g.StringWidth(text))) / 2;
    // The text is drawn from its baseline, hence the ascent. On a height of 175, a text 20 high
    // with an ascent of 15 gets (175 - 20) / 2 + 15 = 92.
    const int y = (h - g.TextHeight()) / 2 + g.TextAscent();
    // The white copy goes first and one pixel lower, so the dark text drawn over it leaves a light
    // edge below the letters.
    g.SetForeColor(0xFFFFFF);
    g.DrawString(text, x, y + 1);
    g.SetForeColor(0x445D79);
    g.DrawString(text, x, y);
}

// ---------------------------------------------------------------- Google Analytics

void WNDPreferences::SetSignInEnabled(bool enabled) {
    // The Log out button is left out on purpose of use: it stays available while a sign-in runs
    // and is the way back when the fields are locked.
    txtGooglePassword->setEnabled(enabled);
    txtGoogleUsername->setEnabled(enabled);
    PBGoogleAuthenticate->setEnabled(enabled);
}

void WNDPreferences::PBGoogleAuthenticate_Action() {
    // Locked before the connection starts, so that a second sign-in cannot begin while this one
    // runs.
    SetSignInEnabled(false);
    lblGoogleStatus->setText(kConnecting());
    // The socket gets what the fields hold now, whether or not it has been stored in the
    // preferences.
    sockGaAPI->password = txtGooglePassword->Text();
    sockGaAPI->userName = txtGoogleUsername->Text();
    sockGaAPI->Authenticate();
}

void WNDPreferences::sockGaAPI_AuthenticationSuccess() {
    lblGoogleStatus->setText(kGettingProfiles());
    // The fields stay locked, because the sign-in is not over until the account feed has been
    // answered.
    sockGaAPI->GetAccountFeed();
}

void WNDPreferences::sockGaAPI_AuthenticationError() {
    // The socket is finished before the message is shown; the fields open again only after the
    // call that shows it has returned.
    sockGaAPI->Done();
    MGlobals::MsgBox(kAnalyticsSignInFailed(), 0, this);
    SetSignInEnabled(true);
    lblGoogleStatus->setText(kAuthenticationError());
}

// The common end of a sign-in that broke off after or before the feed. The reason appears only in
// the message box, so with alreadyShown set it is not used and may be empty.
void WNDPreferences::SignInFailed(const QString& reason, bool alreadyShown) {
    sockGaAPI->Done();
    if (!alreadyShown) {
        MGlobals::MsgBox(kAnalyticsProfilesFailed().arg(reason), 0, this);
    }
    SetSignInEnabled(true);
    lblGoogleStatus->setText(kConnectionError());
}

void WNDPreferences::sockGaAPI_ParseAccountDetails(const QString& answer) {
    lblGoogleStatus->setText(kProfilesRetrieved());
    std::unique_ptr<googleAccounts> read;
    try {
        // Read into a local first: if the answer cannot be parsed, the account of an earlier
        // sign-in stays in place.
        read = std::make_unique<googleAccounts>(answer);
    } catch (const RuntimeException& e) {
        SignInFailed(kAnalyticsAnswerUnreadable().arg(e.Message()), false);
        return;
    }
    account = std::move(read);
    // An account without profiles ends here with the website list left as it was. The sign-in
    // fields remain locked, as after a success, until Log out opens them.
    if (account->profiles.isEmpty()) {
        MGlobals::MsgBox(kNoAnalyticsProfiles(), 0, this);
        lblGoogleStatus->setText(kNoProfiles());
        sockGaAPI->Done();
        return;
    }
    // "No Profile" takes place 0 and moves every profile back by one, which
    // LSTWebSites_CellOptionChange undoes. Both have to change together.
    QStringList options = {kNoProfile()};
    for (const analyticsProfileInfo& profile : account->profiles) {
        options << profile.title;
    }
    LSTWebSites->SetColumnOptions(1, std::make_shared<MegaListOptions>(options));
    LSTWebSites->ActivePopupMenu = std::make_shared<MegaListPopup>();
    // Needs the account set above, since the stored ids are looked up in its profiles.
    ShowStoredProfiles();
    sockGaAPI->Done();
    // Enabled only now that the rows show their stored profiles; from here on StoreProfiles writes
    // the choices.
    LSTWebSites->setEnabled(true);
    LSTWebSites->setFocus();
}

void WNDPreferences::PBGoogleAuthenticate1_Action() {
    sockGaAPI->Close();
    LSTWebSites->DeselectAll();
    // Disabling the list also stops StoreProfiles from writing profiles while the user is logged
    // out.
    LSTWebSites->setEnabled(false);
    SetSignInEnabled(true);
    lblGoogleStatus->setText(kEnterGoogleLogin());
}

void WNDPreferences::LSTWebSites_CellOptionChange(int row, int column, const QString& text, int index) {
    Q_UNUSED(text);
    // Without an account there are no profiles to choose from, so the change is refused with a
    // beep and the row stays as it is.
    if (!account) {
        QApplication::beep();
        return;
    }
    if (column != 1 || row < 0 || row >= LSTWebSites->ListCount()) {
        return;
    }
    // The options are "No Profile" and then the profiles in the account's
    // order, so the index names the profile even when titles repeat.
    if (index <= 0 || index > account->profiles.size()) {
        // Text and tag are cleared together: the empty text brings up the hint in
        // LSTWebSites_CellBackgroundPaint, and the empty tag is what StoreProfiles writes.
        LSTWebSites->SetCell(row, 1, QString());
        LSTWebSites->SetCellTag(row, 1, QVariant());
    } else {
        // Option 2 is the second profile, at index 1 of the account's list.
        const analyticsProfileInfo& profile = account->profiles[index - 1];
        LSTWebSites->SetCell(row, 1, profile.title);
        LSTWebSites->SetCellTag(row, 1, profile.tableID);
    }
    // Recorded for "No Profile" as well, since a row without a choice is skipped by StoreProfiles
    // and would keep its former profile.
    ChooseProfileOfRow(row);
}

bool WNDPreferences::LSTWebSites_CellBackgroundPaint(Graphics& g, int row, int column) {
    // The hint belongs to real rows whose account column is empty; a row with a profile title is
    // left to the list's own painting.
    if (column != 1 || row < 0 || row >= LSTWebSites->ListCount() || !LSTWebSites->Cell(row, 1).isEmpty()) {
        return false;
    }
    g.SetForeColor(0xC0C0C0);
    // Centred in the row and drawn from the baseline: a row of 22 with a text 14 high and an
    // ascent of 11 gives 4 + 11 = 15.
    g.DrawString(kNoProfileHint(), 1, (LSTWebSites->RowHeight() - g.TextHeight()) / 2 + g.TextAscent());
    return true;
}
