#include "ui/check/WNDCheckRank.h"

#include "analytics/VisitsImport.h"
#include "analytics/socketGoogleAPI.h"
#include "check/ResultPage.h"
#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/StringFunctions.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "ui/analytics/TrafficProgress.h"
#include "ui/search/WNDUpdateSearchEngines.h"
#include "widgets/accessibility/ReaderNotice.h"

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
//: Status line of the rank check window; %1: the website's address.
QV_LOCALIZED(kCheckingStatus, "WNDCheckRank", "Checking %1")
//: Name a screen reader says for the rank check window's list of what the check did.
QV_LOCALIZED(kCheckLogName, "WNDCheckRank", "Check Log")
//: Label before the rank check's speed menu.
QV_LOCALIZED(kSpeed, "WNDCheckRank", "Speed:")
QV_LOCALIZED(kFastest05xPauses, "WNDCheckRank", "Fastest (0.5x pauses)")
QV_LOCALIZED(kFast08xPauses, "WNDCheckRank", "Fast (0.8x pauses)")
//: Item of the rank check's speed menu: the usual pauses between queries.
QV_LOCALIZED(kNormal, "WNDCheckRank", "Normal")
QV_LOCALIZED(kCareful15xPauses, "WNDCheckRank", "Careful (1.5x pauses)")
QV_LOCALIZED(kSlow2xPauses, "WNDCheckRank", "Slow (2x pauses)")
QV_LOCALIZED(kSlowest3xPauses, "WNDCheckRank", "Slowest (3x pauses)")
QV_LOCALIZED(kProgressFormat, "WNDCheckRank", "%v of %m queries")
QV_LOCALIZED(kUpdateScripts, "WNDCheckRank", "Your search engine scripts must be updated.")
QV_LOCALIZED(kUpdateScriptsExplanation, "WNDCheckRank",
             "In order to check your search engine rankings, you must update your search "
             "engine scripts.")
//: Heading of the search engines that belong to no country, in the rank check's engine list.
QV_LOCALIZED(kOther, "WNDCheckRank", "Other")
//: Label of the rank check window; %1: a duration such as "2 minutes".
QV_LOCALIZED(kEstimate, "WNDCheckRank", "Your search will take approximately: %1")
//: Label of the rank check window while it checks; %1: a duration such as "2 minutes".
QV_LOCALIZED(kTimeLeft, "WNDCheckRank", "Time left: approximately %1")
//: Button of the rank check window while it checks: stops the check.
QV_LOCALIZED(kStop, "WNDCheckRank", "Stop")
//: Status line of the rank check window; %1: how many queries failed.
QV_LOCALIZED(kFinishedWithFailedQueries, "WNDCheckRank", "Finished with %1 failed queries")
//: Status line of the rank check window when the check is over.
QV_LOCALIZED(kFinished, "WNDCheckRank", "Finished")
QV_LOCALIZED(kGettingVisitorDataFromGoogle, "WNDCheckRank", "Getting visitor data from Google Analytics")
//: Status line of the rank check window when the user stopped the check.
QV_LOCALIZED(kStopped, "WNDCheckRank", "Stopped")
//: What a screen reader says when a rank check starts.
QV_LOCALIZED(kCheckStarted, "WNDCheckRank", "Checking rankings")

constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kMinimumEngines = 50; // more than 49 definitions are needed
constexpr int kFrameMs = 16;        // log and progress are shown at most once per frame
constexpr int kLogLines = 1000;     // the log keeps the latest lines; a longer list costs every frame

QString Plural(int n, const QString& one, const QString& many) {
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}
} // namespace

// ------------------------------------------------------------------ lifecycle

WNDCheckRank::WNDCheckRank() {
    SetTitle(mLocalization::kCheckRankings());
    AccessibleDialog = true;
    MinWidth = 600;
    MinHeight = 520;
    ApplySizeLimits();
    SetSize(680, 600);
    Checker = new RankCheck(this);
    Checker->OnLog = [this](const QString& line) { Log(line); };
    Checker->OnProgress = [this] {
        progressPending_ = true;
        if (!frameTimer_.isActive()) {
            frameTimer_.start();
        }
    };
    Checker->OnWebsite = [this](const QString& url) { LBLStatus->setText(kCheckingStatus().arg(url)); };
    Checker->OnFinished = [this] { Checker_Finished(); };
    Visits = new VisitsImport(this);
    VisitsProgress = new TrafficProgress(Visits->Socket(), Visits->Socket());
    Visits->Socket()->OnFailure = [](const Failures::Failure& failure) { Dialogs::ShowFailure(failure); };
    Visits->OnLog = [this](const QString& line) { Log(line); };
    frameTimer_.setSingleShot(true);
    frameTimer_.setInterval(kFrameMs);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { ShowPending(); });
    // The time left is shown again every second while a check runs.
    leftTimer_.setInterval(1000);
    connect(&leftTimer_, &QTimer::timeout, this, [this] {
        ShowTimeLeft();
        if (!isChecking) {
            leftTimer_.stop();
        }
    });
    BuildControls();
    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        CloseWindowNow();
        return true;
    });
}

WNDCheckRank::~WNDCheckRank() = default;

WNDCheckRank* WNDCheckRank::Get() {
    return SingleInstance<WNDCheckRank>::Instance();
}

bool WNDCheckRank::Exists() {
    return SingleInstance<WNDCheckRank>::Exists();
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
    sitesLabel->setBuddy(LSTWebSites);
    LSTWebSites->setAccessibleName(sitesLabel->text()); // an item view reads no buddy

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
    enginesLabel->setBuddy(LSTSearchEngines);
    LSTSearchEngines->setAccessibleName(enginesLabel->text());
    // Tab reads top to bottom: the Select button stands above both lists.
    SetTabOrder({BTNSelectEngines, LSTWebSites, LSTSearchEngines});

    auto* speedLabel = new QLabel(kSpeed(), Content());
    Place(speedLabel, 16, 292, 60, 22);
    POPQueryTime = new QComboBox(Content());
    POPQueryTime->addItems(
        {kFastest05xPauses(), kFast08xPauses(), kNormal(), kCareful15xPauses(), kSlow2xPauses(), kSlowest3xPauses()});
    Place(POPQueryTime, 76, 290, 200, 24);
    speedLabel->setBuddy(POPQueryTime);
    connect(POPQueryTime, &QComboBox::currentIndexChanged, this,
            [this](int row) { Initialize(RankCheckPacing::FactorForRow(row)); });

    LBLCount = new QLabel(Content());
    LBLCount->setTextFormat(Qt::PlainText);
    Place(LBLCount, 292, 292, w - 292 - 16, 20, LockLeft | LockTop | LockRight);
    LBLEstimate = new QLabel(Content());
    LBLEstimate->setTextFormat(Qt::PlainText);
    Place(LBLEstimate, 16, 322, w - 32, 20, LockLeft | LockTop | LockRight);

    PRGProgress = new QProgressBar(Content());
    PRGProgress->setRange(0, 1);
    PRGProgress->setValue(0);
    PRGProgress->setFormat(kProgressFormat());
    // No count until a check has one.
    PRGProgress->setTextVisible(false);
    Place(PRGProgress, 16, 350, w - 32, 20, LockLeft | LockTop | LockRight);

    LSTLog = new QListWidget(Content());
    LSTLog->setObjectName(QStringLiteral("LSTLog"));
    LSTLog->setUniformItemSizes(true);
    LSTLog->setAccessibleName(kCheckLogName());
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
    if (width != -10000 && height != -10000) {
        SetSize(std::max(width, MinWidth), std::max(height, MinHeight));
    }
    if (left != -10000 && top != -10000) {
        SetPosition(left, top);
    }
    LoadEngines();
}

void WNDCheckRank::ShowMe(messenger* owner, qint64 websiteId) {
    if (!DBGlobals::MyDB() || DBGlobals::MyDB()->GetSearchEnginesCount() < kMinimumEngines) {
        MGlobals::MsgBox(kUpdateScripts() + QStringLiteral("\r\r") + kUpdateScriptsExplanation(), 0, this);
        hide();
        WNDUpdateSearchEngines::Show();
        CloseWindowNow();
        return;
    }
    owner_ = owner;
    ownerObject_ = dynamic_cast<QObject*>(owner);
    ownerIsObject_ = ownerObject_ != nullptr;
    LoadWebsites();
    ShowWindow();
    if (websiteId != -1) {
        SetWebsiteTicked(websiteId, true);
    }
    {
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
    return answer != 6;
}

void WNDCheckRank::CloseWindow() {
    MGlobals::IsCheckingRanking = false;
    if (isChecking) {
        StopCheck();
    }
    Checker->Stop();
    Visits->Stop();
    // A window that never showed (the engines' update offered instead)
    // stores no place.
    StorePlace(PlaceKeys::Of(QStringLiteral("Check")));
    Preferences::SetIntegerValue(QStringLiteral("Query_Times"), POPQueryTime->currentIndex());
    Preferences::SetStringValue(QStringLiteral("Selected_Search_Engines"),
                                StringFunctions::JoinInt64(TickedEngines(), QStringLiteral(",")));
}

// ------------------------------------------------------------------ lists

void WNDCheckRank::LoadWebsites() {
    const QSignalBlocker block(LSTWebSites);
    LSTWebSites->clear();
    if (!DBGlobals::MyDB()) {
        return;
    }
    FollowChanges(DBGlobals::MyDB());
    QStringList urls;
    QList<qint64> ids;
    DBGlobals::MyDB()->GetURLS(urls, ids);
    for (int i = 0; i < urls.size(); ++i) {
        AddWebsiteRow(ids[i], urls[i]);
    }
    UpdateCountsAndButton();
}

QTreeWidgetItem* WNDCheckRank::WebsiteRow(qint64 id) const {
    for (int i = 0; i < LSTWebSites->topLevelItemCount(); ++i) {
        if (LSTWebSites->topLevelItem(i)->data(0, kIdRole).toLongLong() == id) {
            return LSTWebSites->topLevelItem(i);
        }
    }
    return nullptr;
}

void WNDCheckRank::AddWebsiteRow(qint64 id, const QString& url) {
    // In id order, as the list is read.
    int at = LSTWebSites->topLevelItemCount();
    while (at > 0 && LSTWebSites->topLevelItem(at - 1)->data(0, kIdRole).toLongLong() > id) {
        --at;
    }
    auto* item = new QTreeWidgetItem({url});
    item->setData(0, kIdRole, id);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    LSTWebSites->insertTopLevelItem(at, item);
}

void WNDCheckRank::FollowChanges(RankDB* db) {
    WebsiteChanges* changes = &db->Changes();
    if (followed_ == changes) {
        return;
    }
    if (followed_) {
        disconnect(followed_, nullptr, this, nullptr);
    }
    followed_ = changes;
    // Each change shows at once: a deleted website's row goes (with its
    // tick), an edited one shows its new address, a new one comes unticked.
    connect(changes, &WebsiteChanges::WebsiteAdded, this, [this](qint64 id, const QString& url) {
        if (!WebsiteRow(id)) {
            const QSignalBlocker block(LSTWebSites);
            AddWebsiteRow(id, url);
        }
        UpdateCountsAndButton();
    });
    connect(changes, &WebsiteChanges::WebsiteEdited, this, [this](qint64 id, const QString& url) {
        if (QTreeWidgetItem* row = WebsiteRow(id)) {
            const QSignalBlocker block(LSTWebSites);
            row->setText(0, url);
        }
    });
    connect(changes, &WebsiteChanges::WebsiteDeleted, this, [this](qint64 id) {
        if (QTreeWidgetItem* row = WebsiteRow(id)) {
            const QSignalBlocker block(LSTWebSites);
            delete row;
        }
        UpdateCountsAndButton();
    });
    // The estimate counts the ticked websites' keywords.
    connect(changes, &WebsiteChanges::KeywordsChanged, this, [this](qint64) { UpdateCountsAndButton(); });
}

void WNDCheckRank::LoadEngines() {
    const QSignalBlocker block(LSTSearchEngines);
    LSTSearchEngines->clear();
    if (!DBGlobals::MyDB()) {
        return;
    }
    const QList<qint64> selected = StringFunctions::SplitInt64(
        Preferences::StringValue(QStringLiteral("Selected_Search_Engines"), QString()), QStringLiteral(","));
    QStringList countries;
    DBGlobals::MyDB()->GetSearchEngineCountries(countries);
    countries.sort(Qt::CaseInsensitive);
    countries.removeDuplicates();
    for (const QString& country : countries) {
        QStringList names;
        QList<qint64> ids;
        DBGlobals::MyDB()->GetSearchEngines(names, ids, country, QStringLiteral("name"));
        if (names.isEmpty()) {
            continue;
        }
        auto* group = new QTreeWidgetItem(LSTSearchEngines, {country.isEmpty() ? kOther() : country});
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
        LSTSearchEngines->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    BTNSelectEngines->setText(kCommonStrings::kSelect());
}

QList<qint64> WNDCheckRank::TickedWebsites(QStringList* addresses) const {
    QList<qint64> ids;
    for (int i = 0; i < LSTWebSites->topLevelItemCount(); ++i) {
        if (LSTWebSites->topLevelItem(i)->checkState(0) == Qt::Checked) {
            ids << LSTWebSites->topLevelItem(i)->data(0, kIdRole).toLongLong();
            if (addresses) {
                *addresses << LSTWebSites->topLevelItem(i)->text(0);
            }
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
    BTNCheck->setEnabled(isChecking || (sites > 0 && engines > 0));
    if (!isChecking && POPQueryTime) {
        Initialize(RankCheckPacing::FactorForRow(POPQueryTime->currentIndex()));
    }
}

void WNDCheckRank::Initialize(double speedFactor) {
    settings_ = RankCheckPacing::Read(speedFactor);
    const QList<qint64> sites = TickedWebsites();
    RankCheckPacing::Workload work;
    work.engines = static_cast<int>(TickedEngines().size());
    work.websites = static_cast<int>(sites.size());
    // A keyword text that several websites share is asked for once.
    work.fetches = DBGlobals::MyDB() ? DBGlobals::MyDB()->CountDistinctKeywords(sites) * work.engines : 0;
    estimateSeconds_ = RankCheckPacing::EstimateSeconds(settings_, work);
    LBLEstimate->setText(kEstimate().arg(Math::ConvertSecondsToTime(estimateSeconds_)));
}

void WNDCheckRank::ShowTimeLeft() {
    if (!isChecking || !Checker->IsRunning() || Checker->IsImporting()) {
        return;
    }
    const double left = Checker->RemainingSeconds();
    LBLEstimate->setText(kTimeLeft().arg(Math::ConvertSecondsToTime(left)));
}

void WNDCheckRank::SetChoicesEnabled(bool enabled) {
    // While a check runs only its Stop button stays live.
    LSTWebSites->setEnabled(enabled);
    LSTSearchEngines->setEnabled(enabled);
    BTNSelectEngines->setEnabled(enabled);
    POPQueryTime->setEnabled(enabled);
    BTNCheck->setText(enabled ? mLocalization::kCheckRankings() : kStop());
    if (enabled) {
        UpdateCountsAndButton();
    } else {
        BTNCheck->setEnabled(true);
    }
}

void WNDCheckRank::Log(const QString& line) {
    pendingLog_ << line;
    if (!frameTimer_.isActive()) {
        frameTimer_.start();
    }
}

void WNDCheckRank::ShowPending() {
    frameTimer_.stop();
    if (!pendingLog_.isEmpty()) {
        if (pendingLog_.size() > kLogLines) {
            pendingLog_.remove(0, pendingLog_.size() - kLogLines);
        }
        const int drop = std::max(0, LSTLog->count() + static_cast<int>(pendingLog_.size()) - kLogLines);
        for (int i = 0; i < drop; ++i) {
            delete LSTLog->takeItem(0);
        }
        LSTLog->addItems(pendingLog_);
        pendingLog_.clear();
        LSTLog->scrollToBottom();
    }
    if (progressPending_) {
        progressPending_ = false;
        const RankCheck::Tally& tally = Checker->GetTally();
        PRGProgress->setValue(std::min(tally.done, PRGProgress->maximum()));
    }
}

QStringList WNDCheckRank::LogLines() const {
    QStringList lines;
    for (int i = 0; i < LSTLog->count(); ++i) {
        lines << LSTLog->item(i)->text();
    }
    return lines + pendingLog_;
}

// ------------------------------------------------------------------ the check

void WNDCheckRank::CheckRankings() {
    if (isChecking || !DBGlobals::MyDB()) {
        return;
    }
    // Each ticked row's id with the address it shows: the check runs only a
    // website whose id still names that address.
    QStringList addresses;
    const QList<qint64> websites = TickedWebsites(&addresses);
    const QList<qint64> engines = TickedEngines();
    if (websites.isEmpty() || engines.isEmpty()) {
        return;
    }
    // Refused before it starts while an import or a long delete writes the
    // file: the check's first writes could not wait for it.
    const Failures::Failure busy = cDB::Busy(DBGlobals::MyDB()->DataBaseFile);
    if (!busy.message.isEmpty()) {
        Dialogs::ShowFailureOver(busy, this);
        return;
    }
    Preferences::SetStringValue(QStringLiteral("Selected_Search_Engines"),
                                StringFunctions::JoinInt64(engines, QStringLiteral(",")));
    Initialize(RankCheckPacing::FactorForRow(POPQueryTime->currentIndex()));
    LSTLog->clear();
    pendingLog_.clear();
    int queries = 0;
    for (qint64 id : websites) {
        queries += DBGlobals::MyDB()->GetKeywordsCountForURL(id) * static_cast<int>(engines.size());
    }
    PRGProgress->setRange(0, std::max(1, queries));
    PRGProgress->setValue(0);
    PRGProgress->setTextVisible(true);
    isChecking = true;
    // Deletes and address edits wait from here to the check's end, its
    // visitor import included.
    MGlobals::IsCheckingRanking = true;
    SetChoicesEnabled(false);
    SetUpVisitsImport();
    if (!Checker->Start(websites, engines, settings_, addresses)) {
        isChecking = false;
        MGlobals::IsCheckingRanking = false;
        SetChoicesEnabled(true);
        ShowPending(); // why nothing was checked
        return;
    }
    // The check's own count of its pairs: the bar and the log's last line
    // count the same pairs, as the check's record does.
    PRGProgress->setRange(0, std::max(1, Checker->GetTally().queries));
    progressPending_ = true;
    if (isChecking) {
        ReaderNotice::Tell(this, kCheckStarted());
    }
    leftTimer_.start();
}

void WNDCheckRank::Checker_Finished() {
    isChecking = false;
    MGlobals::IsCheckingRanking = false;
    const RankCheck::Tally& tally = Checker->GetTally();
    LBLStatus->setText(tally.failed > 0 ? kFinishedWithFailedQueries().arg(tally.failed) : kFinished());
    progressPending_ = true;
    ShowPending();
    leftTimer_.stop();
    SetChoicesEnabled(true);
    // Told where it stays: the owner closes this window once it hears of the
    // end, and a reader reads the news from the window after it has gone.
    auto* owner = ownerIsObject_ ? qobject_cast<QWidget*>(ownerObject_.data()) : nullptr;
    ReaderNotice::Tell(owner ? owner->window() : this, LBLStatus->text());
    // Told from the event loop, never from inside a socket, timer or parser call:
    // the receiver may close this window.
    TellOwner(QStringLiteral("rank-check-done"));
}

void WNDCheckRank::TellOwner(const QString& message) {
    messenger* owner = owner_;
    if (!owner) {
        return;
    }
    if (ownerIsObject_) {
        // Told also when this window closes meanwhile (a check stopped by
        // closing it); an owner that has gone away is not told.
        QPointer<QObject> object = ownerObject_;
        if (object) {
            QTimer::singleShot(0, object, [object, owner, message] {
                if (object) {
                    owner->SendMessage(message, QString());
                }
            });
        }
        return;
    }
    QPointer<WNDCheckRank> self(this);
    QTimer::singleShot(0, this, [self, message] {
        if (self && self->owner_) {
            self->owner_->SendMessage(message, QString());
        }
    });
}

void WNDCheckRank::SetUpVisitsImport() {
    if (!Preferences::BooleanValue(QStringLiteral("CheckRank_GetGoogle_Analytics"), false)) {
        Checker->AnalyticsImport = nullptr;
        return;
    }
    Checker->AnalyticsImport = [this](const QList<qint64>& websites, const QStringList& addresses,
                                      std::function<void(const RankCheck::VisitsByWebsite&)> done) {
        LBLStatus->setText(kGettingVisitorDataFromGoogle());
        Visits->OnFinished = [this, done = std::move(done)] { done(Visits->Visits()); };
        Visits->Start(websites, addresses);
    };
}

void WNDCheckRank::StopCheck() {
    if (!isChecking) {
        return;
    }
    isChecking = false;
    MGlobals::IsCheckingRanking = false;
    Visits->Stop();
    Checker->Stop();
    LBLStatus->setText(kStopped());
    progressPending_ = true;
    ShowPending();
    leftTimer_.stop();
    SetChoicesEnabled(true);
    ReaderNotice::Tell(this, kStopped());
    // What the check stored before the stop is offered at once; the window stays.
    TellOwner(QStringLiteral("rank-check-stopped"));
}
