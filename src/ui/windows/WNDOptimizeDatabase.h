#pragma once
// "Optimize Database": removes the stored results of other sites beyond the
// top N (for one website or all) and compacts the database file. The user's
// own positions are never touched. The work runs on a worker thread with its
// own connection while the dialog shows which step is under way; a failure is
// told in plain words and leaves the file sound.
//
// Modal; one at a time, made afresh on each opening (the website list is read
// again).

#include "runtime/Event.h"
#include "widgets/shell/WindowMenu.h"

#include <QList>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class cAppIcon;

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

private:
    void PopupMenu1_Open();
    void SetBusy(bool busy, const QString& step);

    bool busy_ = false;
};
