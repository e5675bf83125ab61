#include "ui/windows/DRWHistory.h"

#include "common/LocalizedStrings.h"
#include "common/MGlobals.h"
#include "common/Resources.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/AppRegistry.h"
#include "runtime/FontTable.h"
#include "runtime/Localization.h"
#include "runtime/ReadingOrder.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/controls/FWPushbutton.h"
#include "widgets/controls/WindowTransition.h"
#include "widgets/controls/WorkProgress.h"
#include "widgets/controls/cScroller.h"
#include "widgets/controls/canvasbutton.h"
#include "widgets/lists/cLSTKeywords.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>

namespace {
QV_LOCALIZED(kRemoveSearch, "DRWHistory", "Remove Search")
QV_LOCALIZED(kRemovingTheSearch, "DRWHistory", "Removing the search and its results…")
//: Progress while a search of the history is removed; %1: the parts done, %2: the parts in all.
QV_LOCALIZED(kRemovingTheSearchOf, "DRWHistory", "Removing the search and its results: %1 of %2")
//: Name a screen reader says for the history drawer's close box.
QV_LOCALIZED(kCloseHistoryName, "DRWHistory", "Close")
//: Button of the history drawer: shows the details of a check.
QV_LOCALIZED(kDetails, "DRWHistory", "Details")
//: Button of the history drawer: shows the list of checks again.
QV_LOCALIZED(kList, "DRWHistory", "List")

QV_LOCALIZED(kRankCheckHistory, "DRWHistory", "Rank Check History")
QV_LOCALIZED(kSearchEngines, "DRWHistory", "Search Engines")
//: Label of the history drawer's keyword count.
QV_LOCALIZED(kKeywords, "DRWHistory", "Keywords")
//: Row of the history of checks for an incomplete check; %1: the date and time, %2: how much was checked (such as "3 of
//: 7").
QV_LOCALIZED(kDateIncomplete, "DRWHistory", "%1 (%2)")
QV_LOCALIZED(kCantRemoveDuringCheck, "DRWHistory",
             "A search can not be removed while the rankings are being checked.\n\nRemove it once the check has "
             "finished.")
//: Question before a search is removed, then its explanation after the blank line; %1: the search's date and time as
//: listed, %2: the website's address.
QV_LOCALIZED(kConfirmRemoveSearchNamed, "DRWHistory",
             "Are you sure you want to delete the search of %1 for %2?\n\nThe data for this search will be lost. This "
             "action can not be undone.")
//: Message, then its explanation after the blank line.
QV_LOCALIZED(kSearchNotRemovedListChanged, "DRWHistory",
             "The search was not removed.\n\nThe list of searches changed while the question was open. Select the "
             "search again and remove it.")
//: Message, then its explanation after the blank line; %1: the website's address.
QV_LOCALIZED(kSearchNotRemovedGone, "DRWHistory",
             "The search was not removed.\n\nThe website %1 is no longer the one listed; the list shows the "
             "searches of the website chosen now.")

constexpr int kNoValue = -10000;
// The panel page control sits 23 pixels left of the window's edge and 18
// below its top; controls are placed in window coordinates.
constexpr int kRowHeightDates = 28;
constexpr int kRowHeightDetails = 24;

FWListbox* MakeList(QWidget* parent, int columns, int rowHeight) {
    auto* list = new FWListbox(parent);
    list->SetColumnCount(columns);
    list->SetHasHeading(false);
    list->SetScrollBarVertical(false);
    list->SetScrollBarHorizontal(false);
    list->SetDefaultRowHeight(rowHeight);
    list->SetTextFont(QStringLiteral("System"));
    return list;
}

QLabel* MakeLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(FontTable::MakeFont(QStringLiteral("SmallSystem"), 0));
    return label;
}

// The texts as people read them in the user's language (letter case and
// accents where a reader expects them, numbers by value), not by code point.
QStringList InReadingOrder(QStringList texts) {
    ReadingOrder::Sort(texts);
    return texts;
}

// The website the main window has selected, -1 for none (or no main window).
qint64 MainWindowWebsite() {
    const auto& selected = AppRegistry::Get().selectedWebsite;
    return selected ? selected() : -1;
}

} // namespace

DRWHistory* DRWHistory::Get() {
    return SingleInstance<DRWHistory>::Get();
}

bool DRWHistory::Exists() {
    return SingleInstance<DRWHistory>::Exists();
}

DRWHistory* DRWHistory::Peek() {
    return SingleInstance<DRWHistory>::Peek();
}

DRWHistory::DRWHistory() {
    SetTitle(kRankCheckHistory());
    Frame = FrameFloating;
    ZoomIcon = false;
    MinimizeButton = false;
    SetSize(kWidth, kHeight);
    MinWidth = MaxWidth = kWidth;
    MinHeight = MaxHeight = kHeight;
    ApplySizeLimits();
    QWidget* c = Content();

    LSTHistory = MakeList(c, 2, kRowHeightDates);
    LSTHistory->SetColumnWidths(QStringLiteral("20"));
    LSTHistory->ShowHelpTag = true;
    Place(LSTHistory, -1, 20, 280, 263);
    LSTHistory->setAccessibleName(kRankCheckHistory());
    cScrollHistory = new cScroller(c);
    cScrollHistory->WidgetHeight = 40;
    Place(cScrollHistory, 278, 20, 21, 263);
    datePage_ << LSTHistory << cScrollHistory;

    StaticText1 = MakeLabel(c, kSearchEngines());
    Place(StaticText1, 8, 26, 100, 20);
    FWLEngines = MakeList(c, 1, kRowHeightDetails);
    Place(FWLEngines, 8, 47, 261, 100);
    StaticText1->setBuddy(FWLEngines);
    cScrollSE = new cScroller(c);
    cScrollSE->WidgetHeight = 40;
    Place(cScrollSE, 268, 47, 21, 100);
    StaticText2 = MakeLabel(c, kKeywords());
    Place(StaticText2, 8, 157, 100, 20);
    FWKeywords = MakeList(c, 1, kRowHeightDetails);
    Place(FWKeywords, 8, 178, 261, 105);
    StaticText2->setBuddy(FWKeywords);
    cScrollKey = new cScroller(c);
    cScrollKey->WidgetHeight = 40;
    Place(cScrollKey, 268, 178, 21, 105);
    // Below the lists, where the date page has its Remove button: whether the
    // check was cut short (empty when complete).
    LBLIncomplete = MakeLabel(c, QString());
    LBLIncomplete->setWordWrap(true);
    LBLIncomplete->setStyleSheet(QStringLiteral("color: #F0C060;"));
    Place(LBLIncomplete, 8, 286, 178, 40);
    detailsPage_ << StaticText1 << FWLEngines << cScrollSE << StaticText2 << FWKeywords << cScrollKey << LBLIncomplete;

    CNVCloseWindow = new canvasbutton(c);
    CNVCloseWindow->setAccessibleName(kCloseHistoryName());
    CNVCloseWindow->SetStandbyPicture(Resources::GetPNGPicture(QStringLiteral("close.png")));
    CNVCloseWindow->SetPressedPicture(Resources::GetTiffPicture(QStringLiteral("closebutton.tiff")));
    // Pressable from the start: the pictures show and a click closes.
    CNVCloseWindow->SetEnablePress(true);
    Place(CNVCloseWindow, 3, 3, 16, 16);
    CNVCloseWindow->OnAction = [this] { CloseWindowNow(); };

    FWPRemove = new FWPushbutton(c);
    FWPRemove->TextFont = QStringLiteral("SmallSystem");
    Place(FWPRemove, 20, 293, 116, 22);
    FWPRemove->SetCaption(kRemoveSearch());
    FWPRemove->OnAction = [this] { FWPRemove_Action(); };
    FWPDetails = new FWPushbutton(c);
    FWPDetails->TextFont = QStringLiteral("SmallSystem");
    Place(FWPDetails, 190, 293, 89, 22);
    FWPDetails->SetCaption(kDetails());
    FWPDetails->OnAction = [this] { FWPDetails_Action(); };

    wTrans = new WindowTransition(c);
    wTrans->setVisible(false);
    wTrans->OnChangeApearance = [this] { wTrans_ChangeApearance(); };

    LSTHistory->OnChange = [this] { LSTHistory_Change(); };
    for (FWListbox* list : {LSTHistory, FWLEngines, FWKeywords}) {
        list->AddMenuHandler(QStringLiteral("EditSelectAll"), [list] { return list->EditSelectAllAction(); });
        list->installEventFilter(this);
        for (QObject* child : list->children()) {
            if (child->isWidgetType()) {
                child->installEventFilter(this);
            }
        }
    }
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
    ShowPage(0);
}

void DRWHistory::Open() {
    // The date list opens first: filled, its newest date chosen without
    // telling the main window, and the details of that date ready.
    ShowHistory();
    if (LSTHistory->ListCount() > 0) {
        LSTHistory->DontFireChange = true;
        const auto reset = qScopeGuard([this] { LSTHistory->DontFireChange = false; });
        LSTHistory->SetListIndex(0);
        getSearchDetails();
    }
    MGlobals::HistoryWindowOpened = true;
    const int left = Preferences::IntegerValue(QStringLiteral("History_left"), kNoValue);
    const int top = Preferences::IntegerValue(QStringLiteral("History_top"), kNoValue);
    if (left != kNoValue) {
        // A stored place that lies off every screen (another monitor, a
        // damaged setting) is brought back inside the available area.
        QScreen* screen = QGuiApplication::screenAt(QPoint(left, top));
        if (!screen) {
            screen = QGuiApplication::primaryScreen();
        }
        int x = left;
        int y = top;
        if (screen) {
            const QRect area = screen->availableGeometry();
            x = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - Width()));
            y = std::clamp(top, area.top(), std::max(area.top(), area.bottom() + 1 - Height()));
        }
        SetPosition(x, y);
    }
    LSTHistory->setFocus();
}

void DRWHistory::CloseWindow() {
    StorePlace({QStringLiteral("History_left"), QStringLiteral("History_top"), {}, {}});
    MGlobals::HistoryWindowOpened = false;
}

void DRWHistory::Activate() {
    FWPDetails->SetCaption(FWPDetails->Caption());
    FWPRemove->SetCaption(FWPRemove->Caption());
    update();
}

void DRWHistory::ShowHistory() {
    LSTHistory->DeleteAllRows();
    changes_.Follow();
    const qint64 id = MainWindowWebsite();
    RankDB* db = DBGlobals::MyDB();
    shownId_ = id;
    shownUrl_ = db && id >= 0 ? db->GetURLForID(id) : QString();
    const std::optional<QList<Date>> dates =
        db && id >= 0 ? db->GetAllDates(id) : std::optional<QList<Date>>(QList<Date>());
    if (dates) {
        // A check cut short says so, with how far it got.
        const QHash<QString, RankDB::CheckRun> runs =
            db && id >= 0 ? db->GetCheckRuns(id) : QHash<QString, RankDB::CheckRun>();
        for (const Date& d : *dates) {
            const auto run = runs.constFind(d.SQLDateTime());
            const bool incomplete = run != runs.constEnd() && !run->Complete();
            // Marked "!", with a shorter date so that the count fits (the
            // whole text shows on hover when it does not).
            const QString text = incomplete ? kDateIncomplete().arg(d.ShortDate() + QLatin1Char(' ') + d.ShortTime(),
                                                                    RankDB::IncompleteCheckMark(*run))
                                            : d.LongDate() + QLatin1Char(' ') + d.ShortTime();
            LSTHistory->AddRow(incomplete ? QStringLiteral("!") : QString(), text);
            LSTHistory->SetCellTag(LSTHistory->LastIndex(), 0, d.SQLDateTime());
        }
    }
    LSTHistory->SetScrollBarVertical(false);
    if (LSTHistory->ListCount() == 0) {
        SetButtonsEnabled(false);
    }
    cScrollHistory->SetRowHeight(LSTHistory->GetRowHeight());
    cScrollHistory->BindListbox(LSTHistory);
    // A bar that shows itself for the new rows stays on its own page.
    ShowPage(page_);
}

QString DRWHistory::SelectedDate() const {
    const int row = LSTHistory->ListIndex();
    return row < 0 ? QString() : LSTHistory->CellTag(row, 0).toString();
}

void DRWHistory::getSearchDetails() {
    const QString date = SelectedDate();
    if (date.isEmpty()) {
        return;
    }
    FWLEngines->DeleteAllRows();
    FWKeywords->DeleteAllRows();
    const qint64 id = MainWindowWebsite();
    LBLIncomplete->clear();
    if (RankDB* db = DBGlobals::MyDB()) {
        if (const std::optional<RankDB::CheckRun> run = db->GetCheckRun(id, date); run && !run->Complete()) {
            LBLIncomplete->setText(RankDB::IncompleteCheckText(*run));
        }
        if (const std::optional<QStringList> engines = db->GetSearchEnginesForDate(date, id)) {
            FWLEngines->AddArray(InReadingOrder(*engines), false);
        }
        if (const std::optional<QStringList> keywords = db->GetKeywordsForDate(date, id)) {
            FWKeywords->AddArray(InReadingOrder(*keywords), false);
        }
    }
    cScrollSE->BindListbox(FWLEngines);
    cScrollKey->BindListbox(FWKeywords);
    ShowPage(page_);
}

void DRWHistory::LSTHistory_Change() {
    if (const auto& chosen = AppRegistry::Get().historyDateChosen) {
        chosen();
    }
    SetButtonsEnabled(LSTHistory->ListIndex() >= 0);
    PlaceThumb();
}

void DRWHistory::SetButtonsEnabled(bool on) {
    FWPDetails->SetEnabledState(on);
    FWPRemove->SetEnabledState(on);
}

void DRWHistory::PlaceThumb() {
    // The chosen row is scrolled into view, and the thumb stands where the
    // list's first visible row puts it.
    const int row = LSTHistory->ListIndex();
    const int rowHeight = std::max(1, LSTHistory->GetRowHeight());
    const int fit = std::max(1, LSTHistory->height() / rowHeight);
    int first = LSTHistory->ScrollPosition();
    if (row >= 0 && row < first) {
        first = row;
    } else if (row >= first + fit) {
        first = row - fit + 1;
    }
    if (first != LSTHistory->ScrollPosition()) {
        LSTHistory->SetScrollPosition(first);
    }
    if (cScrollHistory->WidgetHeight >= 0) {
        const double perRow = double(cScrollHistory->height() - 12) / std::max(cScrollHistory->Maximum(), 1);
        cScrollHistory->SetWidgetTop(4 + int(first * perRow));
    }
    cScrollHistory->update();
}

void DRWHistory::ShowPage(int page) {
    page_ = page;
    for (QWidget* w : datePage_) {
        w->setVisible(page == 0 && !(w == cScrollHistory && cScrollHistory->WidgetHeight < 0));
    }
    for (QWidget* w : detailsPage_) {
        w->setVisible(page == 1 && !((w == cScrollSE && cScrollSE->WidgetHeight < 0) ||
                                     (w == cScrollKey && cScrollKey->WidgetHeight < 0)));
    }
}

void DRWHistory::FWPDetails_Action() {
    if (page_ == 0) {
        getSearchDetails();
        wTrans->TransitionWindow(this, 0.5, WindowTransition::kTransitionFlip, WindowTransition::kOptionLeft);
        FWLEngines->setFocus();
    } else {
        wTrans->TransitionWindow(this, 0.5, WindowTransition::kTransitionFlip, WindowTransition::kOptionRight);
        LSTHistory->setFocus();
    }
}

void DRWHistory::wTrans_ChangeApearance() {
    if (page_ == 1) {
        ShowPage(0);
        FWPDetails->SetCaption(kDetails());
        FWPRemove->setVisible(true);
    } else {
        FWPDetails->SetCaption(kList());
        FWPRemove->setVisible(false);
        ShowPage(1);
    }
}

void DRWHistory::FWPRemove_Action() {
    if (LSTHistory->ListIndex() < 0) {
        return;
    }
    if (MGlobals::IsCheckingRanking) {
        // The check writes rows of its own date as it goes; removing one
        // meanwhile could lose them, so the removal waits for the check.
        QApplication::beep();
        MGlobals::ShowNotice(kCantRemoveDuringCheck(), this);
        return;
    }
    // The check and its website as the user chose them, named by the
    // question. The question lets the event loop run: the list may be read
    // again meanwhile, and a website deleted may give its id to another,
    // whose checks are not this list's. The selection is read again once it
    // has closed, and a selection changed under it asked about again.
    QPointer<DRWHistory> self(this);
    const qint64 id = shownId_;
    const QString url = shownUrl_;
    auto selected = [this] {
        const int row = LSTHistory->ListIndex();
        return row < 0 ? std::pair{QString(), QString()}
                       : std::pair{LSTHistory->CellTag(row, 0).toString(), LSTHistory->Cell(row, 1)};
    };
    std::pair<QString, QString> asked = selected();
    for (;;) {
        if (MGlobals::MsgBox(kConfirmRemoveSearchNamed().arg(asked.second, url), 20, this) != 6 || !self) {
            return;
        }
        if (MGlobals::IsCheckingRanking) {
            QApplication::beep();
            MGlobals::ShowNotice(kCantRemoveDuringCheck(), this);
            return;
        }
        const std::pair<QString, QString> now = selected();
        if (now.first == asked.first && id == shownId_) {
            break;
        }
        if (now.first.isEmpty() || id != shownId_) {
            MGlobals::ShowNotice(kSearchNotRemovedListChanged(), this);
            return;
        }
        asked = now;
    }
    const QString date = asked.first;
    RankDB* db = DBGlobals::MyDB();
    if (!db) {
        return;
    }
    if (id < 0 || id != MainWindowWebsite()) {
        MGlobals::ShowNotice(kSearchNotRemovedGone().arg(url), this);
        if (self) {
            ShowHistory();
        }
        return;
    }
    // A check may hold millions of results: a worker deletes them, all or
    // none, on a connection of its own, while a window shows how far it is
    // and the event loop runs on. The worker's connection waits for the
    // file's lock as every change waits (refused whole at the limit), and the
    // website is confirmed while it holds the lock the removal writes under.
    bool still = true;
    bool removed = false;
    {
        WorkProgress progress(this, kRemoveSearch(), kRemovingTheSearch());
        progress.Run([&] {
            removed = db->RemoveAllForDate(
                date, id,
                [&progress](qint64 done, qint64 total) {
                    progress.Show(kRemovingTheSearchOf().arg(done).arg(total), done, total);
                },
                [&] { return still = db->WebsiteStillIs(id, url); });
        });
    }
    if (self && !still) {
        MGlobals::ShowNotice(kSearchNotRemovedGone().arg(url), this);
        if (self) {
            ShowHistory();
        }
        return;
    }
    // A failure was told where it happened; the list keeps the search. The
    // removal's change took its row out (FollowRemovedCheck).
    if (!self || !removed) {
        return;
    }
    FollowRemovedCheck(date);
}

void DRWHistory::FollowRemovedCheck(const QString& date) {
    for (int at = 0; at < LSTHistory->ListCount(); ++at) {
        if (LSTHistory->CellTag(at, 0).toString() == date) {
            LSTHistory->RemoveSingleRow(at);
            cScrollHistory->ListRowsChanged();
            return;
        }
    }
}

bool DRWHistory::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        QWidget* w = qobject_cast<QWidget*>(watched);
        cScroller* scroller = nullptr;
        for (auto [list, bar] : {std::pair{LSTHistory, cScrollHistory}, std::pair{FWLEngines, cScrollSE},
                                 std::pair{FWKeywords, cScrollKey}}) {
            if (w && (w == list || list->isAncestorOf(w))) {
                scroller = bar;
            }
        }
        if (scroller) {
            const int delta = -static_cast<QWheelEvent*>(event)->angleDelta().y() / 12;
            if (delta != 0) {
                scroller->DoMouseWheel(delta);
            }
            return true;
        }
    }
    return WNDOSXFloatingWindow::eventFilter(watched, event);
}
