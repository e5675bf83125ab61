#pragma once
// "Optimize Database": removes the stored results of other sites beyond the
// top N (for one website or all) and compacts the database file. The user's
// own positions are never touched. The work runs on a worker thread with its
// own connection while the dialog shows which step is under way; the dialog
// waits for it in no loop of its own but answers its end. A failure is told
// in plain words and leaves the file sound. The end of the session (the
// dialog closed without asking) stops the work: the removal undone, or once it
// is committed the compacted copy removed, the file as the removal left it.
// Quit during the work (its keys work in the dialog too, as in every modal
// window) asks the other windows first, as any Quit does, and then ends it so;
// the close box stops the work, and the dialog closes once it has ended,
// telling what was kept. No end waits for the
// stopped copy to be given back to the disk (DatabaseOptimizer). Nothing
// starts while the program's own pending work cannot be committed.
//
// Modal; one at a time, made afresh on each opening (the website list is read
// again).

#include "db/DatabaseOptimizer.h"
#include "runtime/Event.h"
#include "widgets/shell/WindowMenu.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class cAppIcon;
class DatabaseWorker;

class WNDOptimizeDatabase : public WindowMenuWindow {
    Q_OBJECT
public:
    // The open dialog, or a new one (not shown yet).
    static WNDOptimizeDatabase* Get();
    static bool Exists();

    // Shows the dialog modally; returns when it has closed.
    void ShowModal();

    // Called after OK has run the optimisation, whatever its outcome, before
    // the dialog closes: the caller's views must show the database again.
    // The opener connects with itself as the receiver.
    Event<void()> OnOptimized;
    // Set once the old results were removed (whether or not compacting then
    // succeeded).
    bool Optimized = false;
    // True while the worker runs.
    bool Busy() const { return busy_; }
    // Given to the work as DatabaseOptimizer::Control::compacting (set before
    // OK; tests hold the compaction with it).
    std::function<void(const std::atomic<bool>& stop)> CompactingHook;
    // Given to the work as DatabaseOptimizer::Control::checking (tests hold
    // the check with it).
    std::function<void(const std::atomic<bool>& stop)> CheckingHook;

    cAppIcon* cAppIcon1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLineEdit* EditField1 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLabel* StaticText6 = nullptr;
    QComboBox* PopupMenu1 = nullptr;
    QPushButton* PushButton1 = nullptr; // OK
    QPushButton* PushButton2 = nullptr; // Cancel
    QLabel* StatProgress = nullptr;
    QProgressBar* Progress = nullptr;

    void PushButton1_Action();
    void PushButton2_Action();

    // The website chosen in the popup: -1 for all.
    qint64 SelectedWebsite() const;

    WNDOptimizeDatabase();
    ~WNDOptimizeDatabase() override;

protected:
    void Open() override;
    bool CancelClose(bool appQuitting) override;
    void CloseWindow() override;

private:
    void PopupMenu1_Open();
    void SetBusy(bool busy, const QString& step);
    // The worker has ended: what it did is told, and the dialog closes.
    void Finished();
    // Stops the worker, if one runs, and joins it.
    void StopWorker();

    bool busy_ = false;
    // The close box asked the work to stop.
    bool stopAsked_ = false;
    std::unique_ptr<DatabaseWorker> worker_;
    DatabaseOptimizer::Outcome outcome_; // written by the worker, read once it has ended
    QString file_;
    // The website whose results are removed (< 0: every website's).
    qint64 website_ = -1;
    // While the worker runs: the session manager's quit taken as the end.
    QPointer<QObject> sessionQuit_;
};
