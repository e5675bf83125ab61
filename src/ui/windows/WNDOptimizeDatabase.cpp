#include "ui/windows/WNDOptimizeDatabase.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/DatabaseCheck.h"
#include "db/DatabaseOptimizer.h"
#include "db/DatabaseWorker.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "widgets/base/Application.h"
#include "widgets/base/DialogSupport.h"
#include "widgets/controls/WorkProgress.h"
#include "widgets/controls/cAppIcon.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
//: Question of the optimize window; %1: a number of results.
QV_LOCALIZED(kRemoveTheStoredResultsOf, "WNDOptimizeDatabase",
             "Remove the stored results of other sites below the top %1 for all "
             "websites?")
//: Question of the optimize window; %1: a number of results, %2: the website's address.
QV_LOCALIZED(kRemoveTheStoredResultsOf2, "WNDOptimizeDatabase",
             "Remove the stored results of other sites below the top %1 for %2?")
QV_LOCALIZED(kRemovingOldResults, "WNDOptimizeDatabase", "Removing old results…")

QV_LOCALIZED(kOptimizeDatabase, "WNDOptimizeDatabase", "Optimize Database")
QV_LOCALIZED(kOptimizeYourDatabaseByRemoving, "WNDOptimizeDatabase", "Optimize your database by removing uneeded data")
QV_LOCALIZED(kStoresUpTo100Results, "WNDOptimizeDatabase",
             "Quorvane stores up to 100 search results for all of your keywords and for each of your websites "
             "each time you check your search engine rankings. If Quorvane is not performing at its peak "
             "performance you can remove a set number of search results to help improve performance.\n\n"
             "NOTE: This will NOT remove the search history for your websites, just the top search results.")
//: Title of the optimize window's group of options.
QV_LOCALIZED(kOptions, "WNDOptimizeDatabase", "Options")
QV_LOCALIZED(kKeepTheTop, "WNDOptimizeDatabase", "Keep the top:")
//: First item of the optimize window's website menu: every website.
QV_LOCALIZED(kAllWebsites, "WNDOptimizeDatabase", "All")
//: Label after a number in the optimize window: keep the top [n] results.
QV_LOCALIZED(kResults, "WNDOptimizeDatabase", "results")
//: Label before the optimize window's website menu.
QV_LOCALIZED(kWebsite, "WNDOptimizeDatabase", "Website:")
//: Button of the optimize window's question: removes the results.
QV_LOCALIZED(kRemove, "WNDOptimizeDatabase", "Remove")
QV_LOCALIZED(kCompactingTheDatabase, "WNDOptimizeDatabase", "Compacting the database…")
QV_LOCALIZED(kKeepCountRange, "WNDOptimizeDatabase", "Enter how many of the top results to keep, from 1 to 99.")
QV_LOCALIZED(kNoDatabase, "WNDOptimizeDatabase", "There is no open database to optimize.")
//: Message, then its explanation after the blank line; %1: the website's address.
QV_LOCALIZED(kWebsiteGone, "WNDOptimizeDatabase",
             "Nothing was removed.\n\nThe website %1 was deleted in the meantime; choose the website again.")
//: Message of the optimize window; %n: how many results were removed.
QV_LOCALIZED_COUNT(kOptimized, "WNDOptimizeDatabase",
                   "The database is optimized: %n stored result(s) of other sites were removed.")
//: Progress of the optimize window once its close box was clicked during the work.
QV_LOCALIZED(kStopping, "WNDOptimizeDatabase", "Stopping…")
QV_LOCALIZED(kStoppedNothingRemoved, "WNDOptimizeDatabase", "The optimization was stopped; nothing was removed.")
QV_LOCALIZED(kStoppedNotCompacted, "WNDOptimizeDatabase",
             "The optimization was stopped. The old results were removed; the database was not compacted.")
QV_LOCALIZED(kOwnRankingsKept, "WNDOptimizeDatabase",
             "Your own rankings are kept. The removed results cannot be restored.")

QLabel* MakeLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

const char* kPreference = "Optimize_results";

// The session manager ends the session with the application's Quit, which
// asks every window to close: this one would refuse while its work runs, and
// the session would not end. Taken as what it is, the end of the session:
// every window closes without asking, this one's work stopped.
class SessionQuit : public QObject {
public:
    explicit SessionQuit(QObject* parent) : QObject(parent) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            if (Application* app = Application::Instance()) {
                app->End(0);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

WNDOptimizeDatabase* WNDOptimizeDatabase::Get() {
    return SingleInstance<WNDOptimizeDatabase>::Instance();
}

bool WNDOptimizeDatabase::Exists() {
    return SingleInstance<WNDOptimizeDatabase>::Exists();
}

WNDOptimizeDatabase::WNDOptimizeDatabase()
    : WindowMenuWindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    SetTitle(kOptimizeDatabase());
    Frame = FrameMovableModal;
    MinimizeButton = false;
    ZoomIcon = false;
    SetSize(492, 302);
    MinWidth = MaxWidth = 492;
    MinHeight = MaxHeight = 302;
    ApplySizeLimits();

    cAppIcon1 = new cAppIcon(Content());
    Place(cAppIcon1, 20, 14, 64, 64);
    StaticText1 = MakeLabel(kOptimizeYourDatabaseByRemoving(), Content());
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    Place(StaticText1, 96, 14, 376, 21);
    StaticText2 = MakeLabel(kStoresUpTo100Results(), Content());
    StaticText2->setWordWrap(true);
    StaticText2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = StaticText2->font();
    small.setPixelSize(11);
    StaticText2->setFont(small);
    Place(StaticText2, 96, 38, 376, 109);

    GroupBox1 = new QGroupBox(kOptions(), Content());
    Place(GroupBox1, 96, 151, 376, 100);
    StaticText3 = MakeLabel(kKeepTheTop(), Content());
    Place(StaticText3, 115, 183, 100, 20);
    EditField1 = new QLineEdit(QStringLiteral("5"), Content());
    EditField1->setMaxLength(2);
    EditField1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), EditField1));
    Place(EditField1, 216, 182, 51, 22);
    StaticText4 = MakeLabel(kResults(), Content());
    Place(StaticText4, 279, 183, 100, 20);
    // Read as its line reads: "Keep the top: 5 results".
    StaticText3->setBuddy(EditField1);
    EditField1->setAccessibleDescription(kResults());
    StaticText6 = MakeLabel(kWebsite(), Content());
    Place(StaticText6, 115, 215, 100, 20);
    PopupMenu1 = new QComboBox(Content());
    Place(PopupMenu1, 216, 214, 237, 20);
    DialogSupport::NameByCaption(StaticText6, PopupMenu1);

    // The progress of the work, where the buttons' row has room for it.
    StatProgress = MakeLabel(QString(), Content());
    StatProgress->setFont(small);
    Place(StatProgress, 96, 252, 190, 14);
    Progress = new QProgressBar(Content());
    Progress->setRange(0, 0);
    Progress->setTextVisible(false);
    Place(Progress, 96, 266, 190, 14);
    StatProgress->hide();
    Progress->hide();

    PushButton2 = new QPushButton(kCommonStrings::kCancel(), Content());
    Place(PushButton2, 300, 263, 80, 20);
    PushButton1 = new QPushButton(kCommonStrings::kOK(), Content());
    PushButton1->setDefault(true);
    Place(PushButton1, 392, 263, 80, 20);
    setTabOrder(EditField1, PopupMenu1);
    setTabOrder(PopupMenu1, PushButton2);
    setTabOrder(PushButton2, PushButton1);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    auto* keys = new DialogKeys(this);
    keys->Watch(EditField1);
    keys->OnReturn = [this] {
        if (PushButton1->isEnabled()) {
            PushButton1->click();
        }
        return true;
    };
    keys->OnEscape = [this] {
        if (PushButton2->isEnabled()) {
            PushButton2->click();
        }
        return true;
    };
    WindowMenuManager::AddWindowMenuHandlers(this);
    PopupMenu1_Open();
}

WNDOptimizeDatabase::~WNDOptimizeDatabase() {
    StopWorker();
}

void WNDOptimizeDatabase::Open() {
    WindowMenuWindow::Open();
    EditField1->setText(Preferences::StringValue(QString::fromLatin1(kPreference), QStringLiteral("5")));
}

void WNDOptimizeDatabase::PopupMenu1_Open() {
    PopupMenu1->addItem(kAllWebsites());
    PopupMenu1->insertSeparator(1);
    if (RankDB* db = DBGlobals::MyDB()) {
        QStringList urls;
        QList<qint64> ids;
        db->GetURLS(urls, ids);
        for (int i = 0; i < urls.size() && i < ids.size(); ++i) {
            PopupMenu1->addItem(urls.at(i), QVariant::fromValue(ids.at(i)));
        }
    }
    PopupMenu1->setCurrentIndex(0);
}

qint64 WNDOptimizeDatabase::SelectedWebsite() const {
    const int row = PopupMenu1->currentIndex();
    return row >= 2 ? PopupMenu1->itemData(row).toLongLong() : -1;
}

namespace {
// Refused before it starts while another long work has the file (a rank
// check, an import): said in plain words.
bool RefusedWhileBusy(QWidget* over) {
    RankDB* db = DBGlobals::MyDB();
    if (!db || !db->DatabaseExists()) {
        return false;
    }
    const Failures::Failure busy = cDB::Busy(db->DataBaseFile);
    if (busy.message.isEmpty()) {
        return false;
    }
    Dialogs::ShowFailureOver(busy, over);
    return true;
}
} // namespace

void WNDOptimizeDatabase::ShowModal() {
    QPointer<WNDOptimizeDatabase> guard(this);
    if (RefusedWhileBusy(nullptr)) {
        CloseWindowNow();
        return;
    }
    // The close box asked while the work runs ends the sheet's loop, but the
    // window stays until the work has ended: it runs modally again meanwhile
    // (not once the program ends: every loop is ending then).
    const auto closeBoxWaits = [&guard] {
        const Application* app = Application::Instance();
        return guard && !guard->IsClosing() && guard->busy_ && guard->stopAsked_ && guard->isVisible() &&
               !(app && (app->EndRequested() || app->IsQuitting()));
    };
    do {
        DialogSupport::RunSheet(this, nullptr);
    } while (closeBoxWaits());
    if (guard && !guard->IsClosing()) {
        guard->CloseWindowNow();
    }
}

bool WNDOptimizeDatabase::CancelClose(bool appQuitting) {
    if (!busy_) {
        return false;
    }
    // The worker holds the database until it has ended, which a stop makes
    // it do at once. Quit asks every other window too (a report's unsaved
    // changes are not lost unasked), and once none refuses, this window's
    // close stops the work and joins the worker (the removal undone, or the
    // compacted copy removed) before the database closes, as at the end of
    // the session; the close box stops the work, and the window closes once
    // it has ended, saying what was kept.
    if (appQuitting) {
        return false;
    }
    if (worker_ && !stopAsked_) {
        stopAsked_ = true;
        worker_->Stop();
        StatProgress->setText(kStopping());
        Progress->setRange(0, 0);
    }
    return true;
}

void WNDOptimizeDatabase::SetBusy(bool busy, const QString& step) {
    busy_ = busy;
    StatProgress->setText(step);
    Progress->setRange(0, 0);
    StatProgress->setVisible(busy);
    Progress->setVisible(busy);
    for (QWidget* w : QList<QWidget*>{EditField1, PopupMenu1, PushButton1, PushButton2}) {
        w->setEnabled(!busy);
    }
}

void WNDOptimizeDatabase::PushButton1_Action() {
    if (busy_) {
        return;
    }
    const QString text = EditField1->text();
    const int keep = DatabaseOptimizer::KeepCount(text);
    if (keep < 1) {
        // An empty field would remove every stored result of other sites.
        MGlobals::ShowNotice(kKeepCountRange(), this);
        EditField1->setFocus();
        EditField1->selectAll();
        return;
    }
    RankDB* db = DBGlobals::MyDB();
    if (!db || !db->DatabaseExists()) {
        MGlobals::ShowNotice(kNoDatabase(), this);
        return;
    }
    const qint64 website = SelectedWebsite();
    Dialogs::MessageRequest ask;
    ask.message = website < 0 ? kRemoveTheStoredResultsOf().arg(keep)
                              : kRemoveTheStoredResultsOf2().arg(keep).arg(PopupMenu1->currentText());
    ask.explanation = kOwnRankingsKept();
    ask.actionCaption = kRemove();
    ask.cancelVisible = true;
    ask.parent = this;
    if (Dialogs::ShowMessage(ask) != Dialogs::Button::Action) {
        return;
    }
    // The chosen website by its address: deleted meanwhile, its id may name another.
    if (website >= 0 && !db->WebsiteStillIs(website, PopupMenu1->currentText())) {
        MGlobals::ShowNotice(kWebsiteGone().arg(PopupMenu1->currentText()), this);
        PopupMenu1->clear();
        PopupMenu1_Open();
        return;
    }
    Preferences::SetStringValue(QString::fromLatin1(kPreference), text);
    // A work may have begun while the dialog was open (the Termquarry import
    // goes on behind it): checked again as the work starts.
    if (RefusedWhileBusy(this)) {
        return;
    }

    // Pending work of the program's own connection is committed first, so the
    // worker's connection can write; when it cannot be (another part of the
    // program has a write open, or the disk refused it), nothing starts: the
    // removal is one change, made whole or not at all, and the commit has
    // said why.
    if (!db->CommitDB()) {
        return;
    }
    file_ = db->GetNewDBRef();
    website_ = website;
    stopAsked_ = false;
    SetBusy(true, DatabaseCheckStrings::kChecking());
    // The window answers the worker's end (Finished); until then it stays
    // (CancelClose), and a close without asking (the end of the session)
    // stops the worker and joins it, so the worker may post to the window.
    worker_ = std::make_unique<DatabaseWorker>(*db);
    sessionQuit_ = new SessionQuit(this);
    DatabaseOptimizer::Control control;
    control.stop = &worker_->stop;
    control.compacting = CompactingHook;
    control.checking = CheckingHook;
    // The compacted copy takes the file's place here, where the program's own
    // connection lives.
    control.putInPlaceLater = true;
    worker_->Start([this, file = file_, keep, website, control] {
        outcome_ = DatabaseOptimizer::Run(
            file, keep, website,
            [this](DatabaseOptimizer::Stage stage, qint64 done, qint64 total) {
                if (stage == DatabaseOptimizer::Stage::Checking) {
                    return;
                }
                const QString stageText =
                    stage == DatabaseOptimizer::Stage::Compacting ? kCompactingTheDatabase() : kRemovingOldResults();
                // Only the removal knows how far it is.
                const qint64 maximum = stage == DatabaseOptimizer::Stage::Removing ? total : 0;
                QMetaObject::invokeMethod(
                    this,
                    [this, stageText, done, maximum] {
                        if (stopAsked_) {
                            return;
                        }
                        StatProgress->setText(stageText);
                        WorkProgress::SetBar(Progress, done, maximum);
                    },
                    Qt::QueuedConnection);
            },
            control);
        QMetaObject::invokeMethod(
            this, [this] { Finished(); }, Qt::QueuedConnection);
    });
}

void WNDOptimizeDatabase::Finished() {
    if (!worker_) {
        return;
    }
    // Had a reader held the log as the worker gave it back, the checkpoint
    // thread cuts it once that reader lets go (asked as the worker goes).
    worker_->Join();
    worker_.reset();
    delete sessionQuit_.data();
    // A copy made whole before the stop was asked is put in place all the same.
    if (RankDB* db = DBGlobals::MyDB()) {
        DatabaseOptimizer::PutInPlace(*db, outcome_);
        if (outcome_.removed) {
            Q_EMIT db->Changes().ResultsRemoved(website_);
        }
    } else {
        outcome_.copy.Remove();
        outcome_.hold.reset();
    }
    SetBusy(false, QString());
    const DatabaseOptimizer::Outcome outcome = outcome_;
    Optimized = outcome.removed;
    if (outcome.damaged) {
        // Checked at the next start again, where it may be set aside.
        DatabaseCheck::ReportDamage(file_, true);
    }
    QPointer<WNDOptimizeDatabase> self(this);
    if (!outcome.details.isEmpty()) {
        // The faults' count and the first in the text, their list behind its
        // details: the box fits the screen however long the list.
        Dialogs::MessageRequest r;
        r.icon = Dialogs::Icon::Caution;
        r.message = DatabaseCheckStrings::kDamaged();
        r.explanation = outcome.error;
        r.details = outcome.details;
        r.parent = this;
        Dialogs::ShowMessage(r);
    } else if (!outcome.error.isEmpty()) {
        MGlobals::ShowNotice(outcome.error, this);
    } else if (stopAsked_ && !outcome.compacted) {
        MGlobals::ShowNotice(outcome.removed ? kStoppedNotCompacted() : kStoppedNothingRemoved(), this);
    } else if (outcome.removed) {
        MGlobals::ShowNotice(kOptimized(outcome.rowsRemoved), this);
    }
    if (self && !DatabaseOptimizer::LeftCopiesNotice(outcome).isEmpty()) {
        MGlobals::ShowNotice(DatabaseOptimizer::LeftCopiesNotice(outcome), this);
    }
    if (!self) {
        return;
    }
    if (OnOptimized) {
        OnOptimized();
    }
    CloseWindowNow();
}

void WNDOptimizeDatabase::CloseWindow() {
    // Closed while the worker runs only without asking (Quit once no window
    // refused, the end of the session): the work stops (the removal undone,
    // or the compaction left out) and the worker is joined, before the
    // database closes.
    StopWorker();
    WindowMenuWindow::CloseWindow();
}

void WNDOptimizeDatabase::StopWorker() {
    worker_.reset();
    // A copy the work had made whole, ended before it was put in place; its
    // blocks go back on a thread of their own.
    outcome_.copy.Remove();
    outcome_.hold.reset();
}

void WNDOptimizeDatabase::PushButton2_Action() {
    CloseWindowNow();
}
