/*
 * Lets the user pick websites and engines, then asks each engine for each keyword at a measured
 * pace and stores the ranks found. StartWebsite fills queue_ with one website's keyword and engine
 * pairs, ScheduleNext arms the pause timer, and the timer's action hands queries to idle sockets.
 * Answers go through Parsers to ParseItem, which stores results and either queues the next page or
 * counts the pair as done. CheckWebsiteFinished is called wherever a stage may have run dry and
 * moves on to the next website or to FinishCheck. isChecking gates these steps, so it is cleared
 * first when a check ends.
 */
#include "check/WNDCheckRank.h"

#include "check/ResultPage.h"
#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/StringFunctions.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "search/SESocket.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Website and engine rows keep their database id under this role; country rows have none.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kMinimumEngines = 50; // more than 49 definitions are needed

RankDB* DB() {
    return DBGlobals::MyDB();
}

QString Plural(int n, const QString& one, const QString& many) {
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

// The QPointer turns null when the window is destroyed, so Get makes a new window instead of
// returning a dangling pointer.
QPointer<WNDCheckRank>& Single() {
    static QPointer<WNDCheckRank> single;
    return single;
}
} // namespace

// ------------------------------------------------------------------ lifecycle

WNDCheckRank::WNDCheckRank() {
    SetTitle(mLocalization::kCheckRankings());
    ShowMenuBar(false);
    MinWidth = 600;
    MinHeight = 520;
    ApplySizeLimits();
    SetSize(680, 600);
    random_ = RankCheckPacing::DefaultRandom();
    TMRCheckDelay.setSingleShot(true);
    connect(&TMRCheckDelay, &QTimer::timeout, this, [this] { TMRCheckDelay_Action(); });
    websiteTimer_.setSingleShot(true);
    connect(&websiteTimer_, &QTimer::timeout, this, [this] {
        // Cleared before StartWebsite, because ScheduleNext and CheckWebsiteFinished both return
        // at once while it is set.
        betweenWebsites_ = false;
        StartWebsite();
    });
    Parsers = new ThreadParseSEResult(this);
    Parsers->StackSize = 1024 * 1024;
    Parsers->OnRun = [this] { Parsers_Run(); };
    BuildControls();
    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        CloseWindowNow();
        return true;
    });
}

WNDCheckRank::~WNDCheckRank() {
    DropSockets();
}

WNDCheckRank* WNDCheckRank::Get() {
    // A window that is already closing is not handed out again; a new one takes its place.
    if (!Single() || Single()->IsClosing()) {
        Single() = new WNDCheckRank();
    }
    return Single().data();
}

bool WNDCheckRank::Exists() {
    return Single() && !Single()->IsClosing();
}

// A hook returned by reference so that other code can set it. While it is empty, CheckRankings
// skips the import.
std::function<void(const QList<qint64>&)>& WNDCheckRank::AnalyticsImport() {
    static std::function<void(const QList<qint64>&)> f;
    return f;
}

// Returned by reference and read in MakeSockets, so a changed value takes effect with the sockets
// of the next website.
int& WNDCheckRank::SocketTimeoutMs() {
    static int ms = 30000;
    return ms;
}

std::function<void()>& WNDCheckRank::ShowDefinitionsUpdate() {
    static std::function<void()> f;
    return f;
}

void WNDCheckRank::BuildControls() {
    const int w = Width();
    const int h = Height();
    auto* label = new QLabel(mLocalization::kSelectSearchEngines(), Content());
    label->setTextFormat(Qt::PlainText);
    Place(label, 16, 12, w - 32, 20, LockLeft | LockTop | LockRight);

    auto* sitesLabel = new QLabel(mLocalization::kWebsites(), Content());
    Place(sitesLabel, 16, 38, 200, 18);
    LSTWebSites = new QTreeWidget(Content());
    LSTWebSites->setHeaderHidden(true);
    LSTWebSites->setRootIsDecorated(false);
    LSTWebSites->setObjectName(QStringLiteral("LSTWebSites"));
    Place(LSTWebSites, 16, 58, 260, 220, LockLeft | LockTop);

    auto* enginesLabel = new QLabel(mLocalization::kSearchEngines(), Content());
    Place(enginesLabel, 292, 38, 200, 18);
    BTNSelectEngines = new QToolButton(Content());
    BTNSelectEngines->setText(kCommonStrings::kSelect());
    BTNSelectEngines->setPopupMode(QToolButton::InstantPopup);
    auto* selectMenu = new QMenu(BTNSelectEngines);
    selectMenu->addAction(kCommonStrings::kSelectAll(), this, [this] { SelectAllEngines(true); });
    selectMenu->addAction(kCommonStrings::kSelectNone(), this, [this] { SelectAllEngines(false); });
    BTNSelectEngines->setMenu(selectMenu);
    Place(BTNSelectEngines, w - 16 - 100, 34, 100, 22, LockTop | LockRight);
    LSTSearchEngines = new QTreeWidget(Content());
    LSTSearchEngines->setHeaderHidden(true);
    LSTSearchEngines->setObjectName(QStringLiteral("LSTSearchEngines"));
    Place(LSTSearchEngines, 292, 58, w - 292 - 16, 220, LockLeft | LockTop | LockRight);

    auto* speedLabel = new QLabel(tr("Speed:"), Content());
    Place(speedLabel, 16, 292, 60, 22);
    POPQueryTime = new QComboBox(Content());
    POPQueryTime->addItems({tr("Fastest (0.5x pauses)"), tr("Fast (0.8x pauses)"), tr("Normal"),
                            tr("Careful (1.5x pauses)"), tr("Slow (2x pauses)"), tr("Slowest (3x pauses)")});
    Place(POPQueryTime, 76, 290, 200, 24);
    // Connected after addItems, since filling an empty combo box changes its current index.
    // Initialize would then write to LBLEstimate, which is only created further down.
    connect(POPQueryTime, &QComboBox::currentIndexChanged, this,
            [this](int row) { Initialize(RankCheckPacing::FactorForRow(row)); });

    LBLCount = new QLabel(Content());
    LBLCount->setTextFormat(Qt::PlainText);
    Place(LBLCount, 292, 292, w - 292 - 16, 20, LockLeft | LockTop | LockRight);
    LBLEstimate = new QLabel(Content());
    LBLEstimate->setTextFormat(Qt::PlainText);
    Place(LBLEstimate, 16, 322, w - 32, 20, LockLeft | LockTop | LockRight);

    PRGProgress = new QProgressBar(Content());
    // A range of 0 to 0 would make Qt show a busy indicator, so the idle bar has a maximum of 1.
    PRGProgress->setRange(0, 1);
    PRGProgress->setValue(0);
    PRGProgress->setFormat(tr("%v of %m queries"));
    Place(PRGProgress, 16, 350, w - 32, 20, LockLeft | LockTop | LockRight);

    LSTLog = new QListWidget(Content());
    LSTLog->setObjectName(QStringLiteral("LSTLog"));
    LSTLog->setUniformItemSizes(true);
    Place(LSTLog, 16, 380, w - 32, h - 380 - 56, LockLeft | LockTop | LockRight | LockBottom);

    LBLStatus = new QLabel(mLocalization::kReady(), Content());
    LBLStatus->setTextFormat(Qt::PlainText);
    Place(LBLStatus, 16, h - 40, w - 16 - 180, 24, LockLeft | LockRight | LockBottom);
    BTNCheck = new QPushButton(mLocalization::kCheckRankings(), Content());
    BTNCheck->setDefault(true);
    Place(BTNCheck, w - 16 - 150, h - 42, 150, 28, LockRight | LockBottom);
    connect(BTNCheck, &QPushButton::clicked, this, [this] {
        if (isChecking) {
            StopCheck();
        } else {
            CheckRankings();
        }
    });

    connect(LSTWebSites, &QTreeWidget::itemChanged, this, [this] { UpdateCountsAndButton(); });
    connect(LSTSearchEngines, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        // A country ticks or clears all its engines.
        if (!item->parent() && item->childCount() > 0 && item->checkState(0) != Qt::PartiallyChecked) {
            // The blocker keeps the ticks set below from calling this handler again for each
            // engine; the counts are updated once at the end. A partly ticked country is not
            // copied down, as that state comes from its engines.
            const QSignalBlocker block(LSTSearchEngines);
            for (int i = 0; i < item->childCount(); ++i) {
                item->child(i)->setCheckState(0, item->checkState(0));
            }
        } else if (QTreeWidgetItem* country = item->parent()) {
            const QSignalBlocker block(LSTSearchEngines);
            int ticked = 0;
            for (int i = 0; i < country->childCount(); ++i) {
                ticked += country->child(i)->checkState(0) == Qt::Checked ? 1 : 0;
            }
            // With three engines in a country, none ticked clears its box, three tick it, and one
            // or two leave it partly ticked.
            country->setCheckState(0, ticked == 0                       ? Qt::Unchecked
                                      : ticked == country->childCount() ? Qt::Checked
                                                                        : Qt::PartiallyChecked);
        }
        UpdateCountsAndButton();
    });
}

void WNDCheckRank::Open() {
    const int left = Preferences::IntegerValue(QStringLiteral("Check_Left"), -10000);
    const int top = Preferences::IntegerValue(QStringLiteral("Check_Top"), -10000);
    const int width = Preferences::IntegerValue(QStringLiteral("Check_Width"), -10000);
    const int height = Preferences::IntegerValue(QStringLiteral("Check_Height"), -10000);
    // -10000 stands for a value not saved yet. Size and position are each applied only as a
    // complete pair, and a saved size below the minimum is raised to it.
    if (width != -10000 && height != -10000) {
        SetSize(std::max(width, MinWidth), std::max(height, MinHeight));
    }
    if (left != -10000 && top != -10000) {
        SetPosition(left, top);
    }
    LoadEngines();
}

void WNDCheckRank::ShowMe(messenger* owner, qint64 websiteId) {
    if (!DB() || DB()->GetSearchEnginesCount() < kMinimumEngines) {
        MGlobals::MsgBox(tr("Your search engine scripts must be updated.") + QStringLiteral("\r\r") +
                             tr("In order to check your search engine rankings, you must update your search "
                                "engine scripts."),
                         0, this);
        hide();
        if (ShowDefinitionsUpdate()) {
            ShowDefinitionsUpdate()();
        }
        CloseWindowNow();
        return;
    }
    owner_ = owner;
    // An owner need not be a QObject. Remembering whether it was one lets FinishCheck tell an
    // owner that never was an object, which is still told, from an object that has since gone,
    // which is not.
    ownerObject_ = dynamic_cast<QObject*>(owner);
    ownerIsObject_ = ownerObject_ != nullptr;
    // Reloading clears the ticks of all websites, so the website asked for is ticked afterwards.
    LoadWebsites();
    ShowWindow();
    if (websiteId != -1) {
        SetWebsiteTicked(websiteId, true);
    }
    {
        // Blocked so that restoring the choice does not call Initialize; the call below does it
        // once, also when the index stays the same. The clamp keeps a saved row inside the list: 9
        // becomes 5, -1 becomes 0.
        const QSignalBlocker block(POPQueryTime);
        POPQueryTime->setCurrentIndex(std::clamp(Preferences::IntegerValue(QStringLiteral("Query_Times"), 2), 0,
                                                 RankCheckPacing::kSpeedRows - 1));
    }
    Initialize(RankCheckPacing::FactorForRow(POPQueryTime->currentIndex()));
}

bool WNDCheckRank::CancelClose(bool appQuitting) {
    Q_UNUSED(appQuitting);
    if (!isChecking) {
        return false;
    }
    const int answer = MGlobals::MsgBox(mLocalization::kIsCheckingRanking() + QStringLiteral("\r\r") +
                                            mLocalization::kIsCheckingRankingDesc(),
                                        1, this);
    // True keeps the window open: any answer but 6 lets the check run on.
    return answer != 6;
}

void WNDCheckRank::CloseWindow() {
    MGlobals::IsCheckingRanking = false;
    if (isChecking) {
        // Stops the check while the controls and sockets still exist. StopCheck drops the sockets
        // itself, so the call below matters when no check is running.
        StopCheck();
    }
    DropSockets();
    Preferences::SetIntegerValue(QStringLiteral("Check_Left"), Left());
    Preferences::SetIntegerValue(QStringLiteral("Check_Top"), Top());
    Preferences::SetIntegerValue(QStringLiteral("Check_Width"), Width());
    Preferences::SetIntegerValue(QStringLiteral("Check_Height"), Height());
    Preferences::SetIntegerValue(QStringLiteral("Query_Times"), POPQueryTime->currentIndex());
    Preferences::SetStringValue(QStringLiteral("Selected_Search_Engines"),
                                StringFunctions::JoinInt64(TickedEngines(), QStringLiteral(",")));
}

// ------------------------------------------------------------------ lists

void WNDCheckRank::LoadWebsites() {
    // Without the blocker each new row would trigger a recount with its database queries; one
    // recount at the end is enough.
    const QSignalBlocker block(LSTWebSites);
    LSTWebSites->clear();
    if (!DB()) {
        return;
    }
    QStringList urls;
    QList<qint64> ids;
    DB()->GetURLS(urls, ids);
    for (int i = 0; i < urls.size(); ++i) {
        auto* item = new QTreeWidgetItem(LSTWebSites, {urls[i]});
        item->setData(0, kIdRole, ids[i]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    UpdateCountsAndButton();
}

void WNDCheckRank::LoadEngines() {
    const QSignalBlocker block(LSTSearchEngines);
    LSTSearchEngines->clear();
    if (!DB()) {
        return;
    }
    // Ticks come from the saved selection, not from the list being replaced. Saved ids that no
    // longer match an engine are simply ignored.
    const QList<qint64> selected = StringFunctions::SplitInt64(
        Preferences::StringValue(QStringLiteral("Selected_Search_Engines"), QString()), QStringLiteral(","));
    QStringList countries;
    DB()->GetSearchEngineCountries(countries);
    countries.sort(Qt::CaseInsensitive);
    countries.removeDuplicates();
    for (const QString& country : countries) {
        QStringList names;
        QList<qint64> ids;
        DB()->GetSearchEngines(names, ids, country, QStringLiteral("name"));
        if (names.isEmpty()) {
            continue;
        }
        auto* group = new QTreeWidgetItem(LSTSearchEngines, {country.isEmpty() ? tr("Other") : country});
        // With ItemIsAutoTristate the country's box follows its engines by itself, which is needed
        // here because the itemChanged handler is blocked.
        group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        QList<QPair<QString, qint64>> engines;
        for (int i = 0; i < names.size(); ++i) {
            engines.append({names[i], ids[i]});
        }
        std::sort(engines.begin(), engines.end(),
                  [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
        for (const auto& e : engines) {
            auto* item = new QTreeWidgetItem(group, {e.first});
            item->setData(0, kIdRole, e.second);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, selected.contains(e.second) ? Qt::Checked : Qt::Unchecked);
        }
    }
    LSTSearchEngines->collapseAll();
    UpdateCountsAndButton();
}

void WNDCheckRank::SetWebsiteTicked(qint64 id, bool ticked) {
    for (int i = 0; i < LSTWebSites->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LSTWebSites->topLevelItem(i);
        if (item->data(0, kIdRole).toLongLong() == id) {
            // Not blocked on purpose of the counts: the change reaches itemChanged, which
            // refreshes the counts, the button and the estimate. An id that is not listed changes
            // nothing.
            item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void WNDCheckRank::SetEngineTicked(qint64 id, bool ticked) {
    for (int i = 0; i < LSTSearchEngines->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = LSTSearchEngines->topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j) {
            if (group->child(j)->data(0, kIdRole).toLongLong() == id) {
                group->child(j)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
            }
        }
    }
}

void WNDCheckRank::SelectAllEngines(bool ticked) {
    for (int i = 0; i < LSTSearchEngines->topLevelItemCount(); ++i) {
        // Only the country boxes are set; the change is passed on to the engines below them.
        LSTSearchEngines->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    BTNSelectEngines->setText(kCommonStrings::kSelect());
}

// The ids come in list order, which is also the order in which the websites are checked.
QList<qint64> WNDCheckRank::TickedWebsites() const {
    QList<qint64> ids;
    for (int i = 0; i < LSTWebSites->topLevelItemCount(); ++i) {
        if (LSTWebSites->topLevelItem(i)->checkState(0) == Qt::Checked) {
            ids << LSTWebSites->topLevelItem(i)->data(0, kIdRole).toLongLong();
        }
    }
    return ids;
}

QList<qint64> WNDCheckRank::TickedEngines() const {
    QList<qint64> ids;
    for (int i = 0; i < LSTSearchEngines->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = LSTSearchEngines->topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j) {
            if (group->child(j)->checkState(0) == Qt::Checked) {
                ids << group->child(j)->data(0, kIdRole).toLongLong();
            }
        }
    }
    return ids;
}

void WNDCheckRank::UpdateCountsAndButton() {
    const int sites = static_cast<int>(TickedWebsites().size());
    const int engines = static_cast<int>(TickedEngines().size());
    LBLCount->setText(Plural(sites, mLocalization::kWebsite(), mLocalization::kWebsites()) + QStringLiteral(", ") +
                      Plural(engines, mLocalization::kSearchEngine(), mLocalization::kSearchEngines()));
    // During a check this is the Stop button and must stay usable; otherwise at least one website
    // and one engine are needed.
    BTNCheck->setEnabled(isChecking || (sites > 0 && engines > 0));
    // Skipped during a check, because Initialize replaces settings_, which the running check reads
    // for its pauses and depth.
    if (!isChecking && POPQueryTime) {
        Initialize(RankCheckPacing::FactorForRow(POPQueryTime->currentIndex()));
    }
}

void WNDCheckRank::Initialize(double speedFactor) {
    settings_ = RankCheckPacing::Read(speedFactor);
    int keywords = 0;
    const QList<qint64> sites = TickedWebsites();
    if (DB()) {
        for (qint64 id : sites) {
            // A keyword used by two websites counts twice here. Two websites with 10 and 15
            // keywords and 4 engines make 25 * 4 = 100 queries.
            keywords += DB()->GetKeywordsCountForURL(id);
        }
    }
    const int queries = keywords * static_cast<int>(TickedEngines().size());
    const double seconds = RankCheckPacing::EstimateSeconds(settings_, queries, static_cast<int>(sites.size()));
    LBLEstimate->setText(tr("Your search will take approximately: ") + Math::ConvertSecondsToTime(seconds));
}

void WNDCheckRank::SetChoicesEnabled(bool enabled) {
    // While a check runs only its Stop button stays live.
    LSTWebSites->setEnabled(enabled);
    LSTSearchEngines->setEnabled(enabled);
    BTNSelectEngines->setEnabled(enabled);
    POPQueryTime->setEnabled(enabled);
    BTNCheck->setText(enabled ? mLocalization::kCheckRankings() : tr("Stop"));
    // UpdateCountsAndButton looks at isChecking, so callers clear that flag before they enable the
    // choices; otherwise the button and the estimate would still be treated as in a running check.
    if (enabled) {
        UpdateCountsAndButton();
    } else {
        BTNCheck->setEnabled(true);
    }
}

void WNDCheckRank::Log(const QString& line) {
    LSTLog->addItem(line);
    LSTLog->scrollToBottom();
}

QStringList WNDCheckRank::LogLines() const {
    QStringList lines;
    for (int i = 0; i < LSTLog->count(); ++i) {
        lines << LSTLog->item(i)->text();
    }
    return lines;
}

// ------------------------------------------------------------------ the check

void WNDCheckRank::CheckRankings() {
    if (isChecking || !DB()) {
        return;
    }
    websites_ = TickedWebsites();
    const QList<qint64> engines = TickedEngines();
    if (websites_.isEmpty() || engines.isEmpty()) {
        return;
    }
    Preferences::SetStringValue(QStringLiteral("Selected_Search_Engines"),
                                StringFunctions::JoinInt64(engines, QStringLiteral(",")));
    // Reads the preferences again, so a change made since the last estimate applies to this check.
    Initialize(RankCheckPacing::FactorForRow(POPQueryTime->currentIndex()));
    if (Preferences::BooleanValue(QStringLiteral("CheckRank_GetGoogle_Analytics"), false) && AnalyticsImport()) {
        AnalyticsImport()(websites_);
    }
    isChecking = true;
    doneSent_ = false;
    tally_ = Tally();
    pauses_.clear();
    enginesWithoutCode_.clear();
    keywordsSent_ = 0;
    checkDate_ = Clock::Now();
    // One moment for the whole check, as stored: whole seconds.
    checkDate_ = Date::FromTotalSeconds(std::floor(checkDate_.TotalSeconds()));
    for (qint64 id : websites_) {
        // Counts keyword and engine pairs, not pages: further pages of a pair raise
        // tally_.requests only. This way the progress bar has a fixed maximum from the start.
        tally_.queries += DB()->GetKeywordsCountForURL(id) * static_cast<int>(engines.size());
    }
    PRGProgress->setRange(0, std::max(1, tally_.queries));
    PRGProgress->setValue(0);
    SetChoicesEnabled(false);
    LSTLog->clear();
    // The counters, the date and the log must be reset before this point, since StartWebsite may
    // already log lines and count pairs as done.
    websiteIndex_ = 0;
    StartWebsite();
}

void WNDCheckRank::MakeSockets() {
    DropSockets();
    for (int i = 0; i < settings_.maxConnections; ++i) {
        auto* s = new SESocket(this);
        s->SetTransferTimeout(SocketTimeoutMs());
        s->OnUpdateStatus = [this](const QString& line) { Log(line); };
        s->OnNextItem = [this] {
            // ScheduleNext comes first: if queries are waiting, the check after it finds the
            // website unfinished. With an empty queue this may be the call that ends the website.
            ScheduleNext();
            CheckWebsiteFinished();
        };
        s->OnFinishedScan = [this](const QKeywordsPtr& item) { Parsers->AddQueue(item); };
        s->OnError = [this](int code) {
            Q_UNUSED(code);
            // The failed query stores nothing: it counts as done, and failed.
            PairDone(true);
        };
        // The callbacks are set before Start, so that whatever the socket reports from here on
        // finds its handler.
        s->Start(websiteUrl_);
        sockets_.append(s);
    }
}

void WNDCheckRank::DropSockets() {
    for (SESocket* s : sockets_) {
        s->ClosePlix();
        // Deleted later, not at once: a socket's own OnNextItem can lead through
        // CheckWebsiteFinished and FinishCheck to this loop, and the socket must outlive its
        // callback.
        s->deleteLater();
    }
    sockets_.clear();
}

void WNDCheckRank::StartWebsite() {
    if (!isChecking) {
        return;
    }
    if (websiteIndex_ >= websites_.size()) {
        FinishCheck();
        return;
    }
    MGlobals::IsCheckingRanking = true;
    urlId_ = websites_[websiteIndex_];
    websiteUrl_ = DB()->GetURLForID(urlId_);
    sitePattern_ = ResultPage::SitePattern(websiteUrl_, Preferences::BooleanValue(QStringLiteral("Treat_WWW"), true));
    // Read before any page of this website is queued, so that rows stored by ParseItem during this
    // run cannot influence it.
    previousDate_ = DB()->GetMaxDateForUrl(urlId_);
    LBLStatus->setText(tr("Checking %1").arg(websiteUrl_));
    Log(tr("Checking %1").arg(websiteUrl_));
    MakeSockets();

    QStringList keywords;
    QList<qint64> keywordIds;
    DB()->GetkeywordsForURL(urlId_, keywords, keywordIds);
    // Read from the list again for each website. The list is disabled during a check, so the
    // engines match those counted in CheckRankings.
    const QList<qint64> engines = TickedEngines();
    for (int k = 0; k < keywords.size(); ++k) {
        for (qint64 engine : engines) {
            // From the second website on, an earlier one may have asked the same keyword in the
            // same engine. The date shared by the whole check finds such results; the pair then
            // counts as done without a query.
            if (websiteIndex_ > 0 &&
                DB()->HasKeywordBeenCheckedInSEForDate(keywords[k], sitePattern_, engine, checkDate_, urlId_)) {
                Log(tr("Results for '%1' in %2 taken from this check")
                        .arg(keywords[k], DB()->GetSearchEngineNameForId(engine)));
                PairDone(false);
                continue;
            }
            auto item = std::make_shared<QKeywords>();
            item->keywordId = keywordIds[k];
            item->urlId = urlId_;
            item->seId = engine;
            item->URL = websiteUrl_;
            item->Keyword = keywords[k];
            item->SearchEngineURL = DB()->GetSEURLForId(engine);
            // Queries are taken from the end. Keywords A and B with engines 1 and 2 are queued as
            // A1, A2, B1, B2 and sent as B2, B1, A2, A1, so with several engines neighbouring
            // entries differ in engine.
            queue_.append(item);
        }
    }
    DB()->CommitDB();
    // If nothing was queued, because there are no keywords or all pairs were already answered,
    // ScheduleNext does nothing and CheckWebsiteFinished moves on by itself.
    ScheduleNext();
    CheckWebsiteFinished();
}

void WNDCheckRank::ScheduleNext() {
    // May be called at any time: an active timer is left alone, so pauses neither overlap nor
    // start over.
    if (!isChecking || queue_.isEmpty() || TMRCheckDelay.isActive() || betweenWebsites_) {
        return;
    }
    int period;
    if (fixedPausePending_) {
        // The fixed pause replaces the random one and is used up here, so it is taken once per run
        // of keywords.
        fixedPausePending_ = false;
        period = RankCheckPacing::FixedPauseMs(settings_);
    } else {
        period = RankCheckPacing::QueryDelayMs(settings_, random_);
    }
    pauses_.append(period);
    TMRCheckDelay.start(period);
}

void WNDCheckRank::TMRCheckDelay_Action() {
    if (!isChecking) {
        return;
    }
    qint64 served = -1;
    for (SESocket* s : sockets_) {
        if (queue_.isEmpty()) {
            break;
        }
        if (s->InUse) {
            continue;
        }
        const QKeywordsPtr item = queue_.last();
        // With engine 7 next twice in a row, the first idle socket gets the first query and the
        // pass ends, even if more sockets are idle. A check with a single engine therefore sends
        // one query per pause.
        if (item->seId == served) {
            break; // the next query is for the engine just served: wait for the next pass
        }
        queue_.removeLast();
        served = item->seId;
        // Position 0 marks the first page of a pair. Further pages do not count towards the fixed
        // pause.
        if (item->Position == 0) {
            ++keywordsSent_;
            if (RankCheckPacing::FixedPauseDue(settings_, keywordsSent_)) {
                fixedPausePending_ = true;
            }
        }
        ++tally_.requests;
        s->GetNextItem(item);
    }
    // Sockets left idle by the engine rule get the rest after the next pause.
    ScheduleNext();
    CheckWebsiteFinished();
}

// Called once for each pair, when it has ended: answered, failed or taken over from this check.
// Failed pairs are part of done as well, so done can reach the total.
void WNDCheckRank::PairDone(bool failed) {
    ++tally_.done;
    if (failed) {
        ++tally_.failed;
    }
    PRGProgress->setValue(std::min(tally_.done, PRGProgress->maximum()));
}

void WNDCheckRank::Parsers_Run() {
    Parsers->isWorking = true;
    while (QKeywordsPtr item = Parsers->NextQueue()) {
        ParseItem(item);
        // Everything of the page is committed: switching here loses nothing.
        Thread::Yield();
    }
    Parsers->isWorking = false;
    // Posted to the event loop because the thread still counts as running here, and
    // CheckWebsiteFinished returns while it does.
    QTimer::singleShot(0, this, [this] { CheckWebsiteFinished(); });
}

void WNDCheckRank::ParseItem(const QKeywordsPtr& item) {
    RankDB* db = DB();
    if (!db) {
        return;
    }
    const QString engineName = db->GetSearchEngineNameForId(item->seId);
    QString expression = db->GetRegExForSeID(item->seId);
    QString error;
    QList<ResultPage::Result> results;
    try {
        if (expression.isEmpty()) {
            throw ParseError(QStringLiteral("Could not get parse code for the selected search engine"), engineName);
        }
        results = ResultPage::Parse(item->Content, expression, &error);
        if (!error.isEmpty()) {
            throw ParseError(QStringLiteral("The parse code of %1 is not valid: %2").arg(engineName, error));
        }
    } catch (const ParseError& e) {
        // Said once per engine and check; the pair counts as failed.
        if (!enginesWithoutCode_.contains(item->seId)) {
            enginesWithoutCode_.insert(item->seId);
            Log(e.Message() + QStringLiteral(" (") + engineName + QStringLiteral(")"));
        }
        PairDone(true);
        return;
    }

    bool foundOnPage = false;
    bool storing = true;
    const int visitors = db->GetTrafficForKeyword(item->keywordId);
    for (int i = 0; i < results.size(); ++i) {
        // Position holds the number of results read on earlier pages. After 10 of them, the third
        // result of this page (i = 2) has rank 13.
        const int position = item->Position + i + 1;
        if (position > settings_.maxResults) {
            break;
        }
        const bool found = RankDB::UrlIsOurs(results[i].url, sitePattern_);
        if (found) {
            foundOnPage = true;
        }
        // The website's own hits are stored down to maxResults, others only near the top. With
        // storeResults at 5, a foreign result at rank 4 is stored, one at rank 6 is not, and an
        // own hit at rank 37 is.
        if (storing && (found || position <= settings_.storeResults)) {
            if (!db->AddSearchResult(*item, results[i].url, results[i].title, position, checkDate_, found,
                                     found ? visitors : 0, previousDate_)) {
                // Stops storing for the rest of this page, so the failure is logged once. The loop
                // goes on, because foundOnPage decides whether another page is needed.
                storing = false;
                Log(tr("Could not store the results for '%1' in %2").arg(item->Keyword, engineName));
            }
        }
    }
    db->CommitDB();
    if (foundOnPage) {
        Log(tr("'%1' found in %2").arg(item->Keyword, engineName));
    }

    // Counts results, not pages: 10 read before and 9 on this page make the next page start at 19.
    const int read = item->Position + static_cast<int>(results.size());
    // The next page is asked for only while the website is not found, this page had results and
    // the depth is not reached. An empty page thus ends the pair instead of repeating the same
    // position for ever.
    if (!foundOnPage && !results.isEmpty() && read < settings_.maxResults && isChecking) {
        auto next = std::make_shared<QKeywords>(*item);
        next->Content.clear();
        next->Position = read;
        // Appended at the end, from which queries are taken, so this pair is continued before new
        // ones. It is not counted as done yet.
        queue_.append(next);
        QTimer::singleShot(0, this, [this] { ScheduleNext(); });
    } else {
        PairDone(false);
    }
}

void WNDCheckRank::CheckWebsiteFinished() {
    if (!isChecking || betweenWebsites_ || websiteIndex_ < 0 || websiteIndex_ >= websites_.size()) {
        return;
    }
    for (SESocket* s : sockets_) {
        if (s->InUse) {
            return;
        }
    }
    // Every stage has to be empty: pause, queue, waiting pages and parser. A page still being
    // parsed may queue a further query, so moving on earlier would mix two websites.
    if (TMRCheckDelay.isActive() || !queue_.isEmpty() || Parsers->HasQueue() || Parsers->isWorking ||
        Parsers->IsRunning()) {
        return;
    }
    DB()->CommitDB();
    ++websiteIndex_;
    if (websiteIndex_ < websites_.size()) {
        // Set before the pause, so that later calls from sockets or the parser do not advance
        // websiteIndex_ a second time.
        betweenWebsites_ = true;
        const int pause = RankCheckPacing::WebsiteDelayMs(settings_, random_);
        pauses_.append(pause);
        websiteTimer_.start(pause);
    } else {
        FinishCheck();
    }
}

void WNDCheckRank::FinishCheck() {
    isChecking = false;
    DropSockets();
    if (DB()) {
        DB()->CommitDB();
    }
    Log(tr("Finished: %1 queries, %2 failed.").arg(tally_.done).arg(tally_.failed));
    LBLStatus->setText(tally_.failed > 0 ? tr("Finished with %1 failed queries").arg(tally_.failed) : tr("Finished"));
    SetChoicesEnabled(true);
    // The owner is told at most once per check; CheckRankings resets the flag.
    if (doneSent_) {
        return;
    }
    doneSent_ = true;
    // Told from the event loop, never from inside a socket, timer or parser call:
    // the receiver may close this window.
    QPointer<WNDCheckRank> self(this);
    QTimer::singleShot(0, this, [self] {
        // An owner that is an object and has gone away is not told.
        if (self && self->owner_ && (!self->ownerIsObject_ || self->ownerObject_)) {
            self->owner_->SendMessage(QStringLiteral("rank-check-done"), QString());
        }
    });
}

void WNDCheckRank::StopCheck() {
    if (!isChecking) {
        return;
    }
    // Cleared first, so that callbacks set off by the teardown below neither schedule queries nor
    // finish the website.
    isChecking = false;
    TMRCheckDelay.stop();
    websiteTimer_.stop();
    betweenWebsites_ = false;
    DropSockets();
    queue_.clear();
    // The parser is killed before its queue is emptied, so it cannot take another page meanwhile.
    if (Parsers->IsRunning()) {
        Parsers->Kill();
    }
    while (Parsers->NextQueue()) {
        // pages of the stopped check are dropped
    }
    // Results stored before the stop are kept. Unlike FinishCheck, stopping sends no message to
    // the owner.
    if (DB()) {
        DB()->CommitDB();
    }
    Log(tr("Stopped: %1 of %2 queries done.").arg(tally_.done).arg(tally_.queries));
    LBLStatus->setText(tr("Stopped"));
    SetChoicesEnabled(true);
}
