#pragma once
// The rank-check window: the face of a rank check. The user ticks websites and
// search engines, chooses a speed and starts the check; the run itself
// (RankCheck) asks the engines, parses and stores, and the window shows its log
// and progress, at most one repaint per frame however fast the run reports.
// When the run has ended by itself (finished, or ended by a failed write) the
// window tells its messenger "rank-check-done"; when the user stopped it,
// "rank-check-stopped". Both are told from the event loop.

#include "check/RankCheck.h"
#include "check/RankCheckPacing.h"
#include "common/Messenger.h"
#include "db/WebsiteChanges.h"
#include "widgets/shell/WindowMenu.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QComboBox;
class RankDB;
class TrafficProgress;
class VisitsImport;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class WNDCheckRank : public WindowMenuWindow {
    Q_OBJECT
public:
    WNDCheckRank();
    ~WNDCheckRank() override;

    // The single window, created on first use; Exists tests without creating.
    static WNDCheckRank* Get();
    static bool Exists();

    // Opens the window for a website (-1 for none) when the database holds
    // enough engine definitions; otherwise sends the user to the update.
    void ShowMe(messenger* owner, qint64 websiteId);
    // Re-reads the depth and delays for a speed factor and re-estimates the time.
    void Initialize(double speedFactor);
    // The estimate shown before the check (s); while a check runs, the window
    // shows the time left instead, corrected as the check goes.
    double EstimatedSeconds() const { return estimateSeconds_; }

    bool isChecking = false;

    // Starts and stops a check (the Check/Stop button).
    void CheckRankings();
    void StopCheck();

    // The controls.
    QTreeWidget* LSTWebSites = nullptr;
    QTreeWidget* LSTSearchEngines = nullptr;
    QToolButton* BTNSelectEngines = nullptr;
    QComboBox* POPQueryTime = nullptr;
    QLabel* LBLEstimate = nullptr;
    QLabel* LBLCount = nullptr;
    QLabel* LBLStatus = nullptr;
    QProgressBar* PRGProgress = nullptr;
    QListWidget* LSTLog = nullptr;
    QPushButton* BTNCheck = nullptr;

    // Ticks.
    void SetWebsiteTicked(qint64 id, bool ticked);
    void SetEngineTicked(qint64 id, bool ticked);
    void SelectAllEngines(bool ticked);
    // The ticked websites' ids, and when asked the addresses their rows show.
    QList<qint64> TickedWebsites(QStringList* addresses = nullptr) const;
    QList<qint64> TickedEngines() const;

    // The run the window drives; tests and benchmarks may set its socket
    // time-out and random source before a check.
    RankCheck* Checker = nullptr;
    // The traffic import a check runs first while "CheckRank_GetGoogle_Analytics" is on.
    VisitsImport* Visits = nullptr;
    TrafficProgress* VisitsProgress = nullptr; // the import's progress window
    // The log as shown (the latest thousand lines), with the lines not painted yet.
    QStringList LogLines() const;
    const RankCheckPacing::Settings& GetSettings() const { return settings_; }

protected:
    void Open() override;
    bool CancelClose(bool appQuitting) override;
    // Escape closes the window, but not while a check runs.
    bool EscapeCloses() const override { return !isChecking; }
    void CloseWindow() override;

private:
    void BuildControls();
    void LoadWebsites();
    QTreeWidgetItem* WebsiteRow(qint64 id) const;
    void AddWebsiteRow(qint64 id, const QString& url);
    // Follows the database's changes of its websites and keywords at once.
    void FollowChanges(RankDB* db);
    QPointer<WebsiteChanges> followed_;
    void LoadEngines();
    void UpdateCountsAndButton();
    void SetChoicesEnabled(bool enabled);
    void Log(const QString& line);
    // Shows the log lines and progress gathered since the last frame.
    void ShowPending();
    void Checker_Finished();
    void ShowTimeLeft();
    // Sets the check's import hook from the preference.
    void SetUpVisitsImport();

    // Tells the messenger, from the event loop.
    void TellOwner(const QString& message);
    QPointer<QObject> ownerObject_;
    messenger* owner_ = nullptr;
    bool ownerIsObject_ = false;
    RankCheckPacing::Settings settings_;
    QStringList pendingLog_;
    bool progressPending_ = false;
    QTimer frameTimer_;
    QTimer leftTimer_;
    double estimateSeconds_ = 0;
};
