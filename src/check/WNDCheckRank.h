#pragma once
// The rank-check window: the user ticks websites and search engines, chooses a
// speed and starts the check. The check asks every ticked engine for every
// keyword of each ticked website, a page of ten results at a time up to the
// depth "Max_Results", paced by random pauses; it parses each page with the
// engine's expression and stores the website's own positions and the top
// results, committing page by page. When no website is left it tells its
// messenger "rank-check-done".

#include "shell/WindowMenu.h"
#include "check/RankCheckPacing.h"
#include "common/Messenger.h"
#include "runtime/Date.h"
#include "search/QKeywords.h"
#include "search/ThreadParseSEResult.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class SESocket;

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
    QList<qint64> TickedWebsites() const;
    QList<qint64> TickedEngines() const;

    // What a check did.
    struct Tally {
        int queries = 0;  // keyword x engine pairs to answer
        int done = 0;     // pairs answered (found, paged out, copied or failed)
        int failed = 0;   // pairs that failed
        int requests = 0; // pages asked for
    };
    const Tally& GetTally() const { return tally_; }
    QStringList LogLines() const;
    const RankCheckPacing::Settings& GetSettings() const { return settings_; }

    // Tests: the random source of the pacing and the pauses the timer was given.
    void SetRandomForTesting(RankCheckPacing::Random random) { random_ = std::move(random); }
    const QList<int>& PausesForTesting() const { return pauses_; }

    // How long a search socket waits for an answer that does not move.
    static int& SocketTimeoutMs();

    // Runs before a check when "CheckRank_GetGoogle_Analytics" is on (the
    // traffic import registers itself here).
    static std::function<void(const QList<qint64>& websiteIds)>& AnalyticsImport();
    // Shows the engine-definitions update (its window registers itself here).
    static std::function<void()>& ShowDefinitionsUpdate();

protected:
    void Open() override;
    bool CancelClose(bool appQuitting) override;
    void CloseWindow() override;

private:
    void BuildControls();
    void LoadWebsites();
    void LoadEngines();
    void UpdateCountsAndButton();
    void SetChoicesEnabled(bool enabled);
    void Log(const QString& line);

    void StartWebsite();
    void MakeSockets();
    void DropSockets();
    void TMRCheckDelay_Action();
    void ScheduleNext();
    void CheckWebsiteFinished();
    void FinishCheck();
    void Parsers_Run();
    void ParseItem(const QKeywordsPtr& item);
    void PairDone(bool failed);

    QPointer<QObject> ownerObject_;
    messenger* owner_ = nullptr;
    bool ownerIsObject_ = false;
    RankCheckPacing::Settings settings_;
    RankCheckPacing::Random random_;
    QList<int> pauses_;

    // The running check.
    QList<qint64> websites_;
    int websiteIndex_ = -1;
    Date checkDate_;
    qint64 urlId_ = 0;
    QString websiteUrl_;
    QString sitePattern_;
    QString previousDate_;
    int visitors_ = 0;
    QList<QKeywordsPtr> queue_;
    QList<SESocket*> sockets_;
    QTimer TMRCheckDelay;
    QTimer websiteTimer_;
    ThreadParseSEResult* Parsers = nullptr;
    int keywordsSent_ = 0;
    bool fixedPausePending_ = false;
    bool betweenWebsites_ = false;
    bool doneSent_ = false;
    QSet<qint64> enginesWithoutCode_;
    Tally tally_;
};
