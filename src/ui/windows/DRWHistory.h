#pragma once
// The history panel "Rank Check History": a small dark floating panel that
// lists the dates of the stored checks of the website chosen in the main
// window, newest first. The chosen row is the check whose results the main
// window shows; a second page lists the engines and keywords of that check
// (each list in reading order for the user's language),
// and "Remove Search" deletes every stored row of the check after asking (the
// question names the check's date and website; a selection changed under it
// is asked about again), once the file's lock is free as for every change.
//
// One at a time (Get creates and shows it). The main window, which sits above
// this area, hands the panel the chosen website through SelectedWebsite and is
// told of a newly chosen date through OnDateChosen; it reads the date back
// with SelectedDate. MGlobals::HistoryWindowOpened is true exactly while the
// panel is open. Its position is kept under "History_left" and "History_top"
// and restored inside the available screen.
//
// A check that was cut short (stopped, failed, the program ended) is marked
// in the list with how many keyword x engine pairs it checked of how many
// planned, and its details page says so in a sentence.
//
// A check is never removed while a rank check runs; the removal undoes only
// its own work when the database refuses it. The panel keeps the website it
// lists (id and address): it lists afresh at once when that website is
// deleted, and removes a check only while the id still names that address.
// Main thread only.

#include "widgets/lists/FollowedChanges.h"
#include "widgets/platform/WNDOSXFloatingWindow.h"

#include <QList>
#include <functional>

class FWListbox;
class FWPushbutton;
class QLabel;
class WindowTransition;
class canvasbutton;
class cScroller;

class DRWHistory : public WNDOSXFloatingWindow {
    Q_OBJECT
public:
    // The open panel, or a new one, opened and shown.
    static DRWHistory* Get();
    static bool Exists();
    static DRWHistory* Peek();

    // Refills the date list for the main window's website; selects nothing.
    void ShowHistory();
    // Fills the details page for the chosen date (nothing without one).
    void getSearchDetails();
    // The chosen check's date as stored ("2012-03-01 11:15:39"), "" for none.
    QString SelectedDate() const;

    // The button handlers (also reached by tests).
    void FWPRemove_Action();
    void FWPDetails_Action();

    // 0: the date page, 1: the details page.
    int PageValue() const { return page_; }

    FWListbox* LSTHistory = nullptr;
    cScroller* cScrollHistory = nullptr;
    QLabel* StaticText1 = nullptr;
    FWListbox* FWLEngines = nullptr;
    cScroller* cScrollSE = nullptr;
    QLabel* StaticText2 = nullptr;
    FWListbox* FWKeywords = nullptr;
    cScroller* cScrollKey = nullptr;
    // On the details page: the check was cut short, and how far it got.
    QLabel* LBLIncomplete = nullptr;
    canvasbutton* CNVCloseWindow = nullptr;
    FWPushbutton* FWPRemove = nullptr;
    FWPushbutton* FWPDetails = nullptr;
    WindowTransition* wTrans = nullptr;

    static constexpr int kWidth = 298;
    static constexpr int kHeight = 327;

protected:
    void Open() override;
    void CloseWindow() override;
    void Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SingleInstance<DRWHistory>;
    DRWHistory();
    void LSTHistory_Change();
    void wTrans_ChangeApearance();
    void SetButtonsEnabled(bool on);
    void PlaceThumb();
    void ShowPage(int page);

    int page_ = 0;
    // The website whose dates are listed, as it was when they were read.
    qint64 shownId_ = -1;
    QString shownUrl_;
    // A check of the website removed elsewhere leaves the list; a keyword's
    // delete may take a moment with it (its checks go too): listed anew.
    void FollowRemovedCheck(const QString& date);
    FollowedChanges changes_{[this](WebsiteChanges& changes) {
        return QList<QMetaObject::Connection>{
            connect(&changes, &WebsiteChanges::WebsiteDeleted, this,
                    [this](qint64 urlId) {
                        if (urlId == shownId_) {
                            ShowHistory();
                        }
                    }),
            connect(&changes, &WebsiteChanges::KeywordDeleted, this,
                    [this](qint64, qint64 urlId) {
                        if (urlId == shownId_) {
                            ShowHistory();
                        }
                    }),
            connect(&changes, &WebsiteChanges::CheckDeleted, this,
                    [this](qint64 urlId, const QString& date) {
                        if (urlId == shownId_) {
                            FollowRemovedCheck(date);
                        }
                    }),
            connect(&changes, &WebsiteChanges::ResultsRemoved, this, [this](qint64 urlId) {
                if (urlId < 0 || urlId == shownId_) {
                    ShowHistory();
                }
            })};
    }};
    QList<QWidget*> datePage_;
    QList<QWidget*> detailsPage_;
};
