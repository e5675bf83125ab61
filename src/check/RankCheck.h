#pragma once
// The run of a rank check, without a window. Given websites, engines and the
// pacing settings, it asks every engine for every keyword text of the websites,
// a page of ten results at a time until the depth "Max_Results" or an empty
// page, paced by the random pauses of RankCheckPacing; it parses each page with
// the engine's expression on its parse thread and, for every website of the
// check that has that keyword text, stores that website's own results within
// the depth and the top "Store_Results" results, committing page by page.
// So an engine is asked once per keyword text and engine in a check, and each
// website's rows are exactly those a check of that website alone would store.
// A website whose keywords were all answered with the pages of a website
// before it asks nothing itself.
//
// Each check has a moment of its own (a second later when an earlier check
// already stored rows at the same second), and records per website how many
// keyword x engine pairs it planned and answered (RankDB::BeginCheckRun): a
// pair counts with the first page that stores rows for it (or its last page,
// which may store none), in that page's transaction, so that the record names
// every pair whose rows are in the file however the check ended (stopped, a
// full disk, the process killed) and a check cut short shows as such.
//
// Everything runs on the GUI thread: sockets and timers raise their events from
// the event loop, the parser is a cooperative thread that yields after each page
// and never inside a transaction. No step between two returns to the event
// loop does work that grows with the number of keywords: the websites' keywords
// are matched up a slice per turn of the event loop.
//
// The owner (the rank-check window, a benchmark or a test) observes the run
// through the On… handlers; they may be called from socket, timer and parser
// callbacks and must not delete the run. OnFinished is raised once per run that
// ends by itself (not after Stop), including a run ended because its results
// could not be written.
//
// Ids are reused, so the run holds each website with the address it took at
// the start, and each keyword with its website and text: every page's rows
// are stored only after the page's transaction has confirmed that the id
// still names them (RankDB::WebsiteStillIs, KeywordStillIs). A website or
// keyword that is gone gets nothing; the log says so once, and its pairs count
// as failed (Tally::notStored), so that the check never reads as complete.

#include "analytics/AnalyticsFeeds.h"
#include "check/RankCheckPacing.h"
#include "check/ThreadParseSEResult.h"
#include "check/WalCheckpointer.h"
#include "db/SiteMatch.h"
#include "db/cDB.h"
#include "runtime/Date.h"
#include "search/QKeywords.h"
#include "search/SearchPage.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

class SESocket;

class RankCheck : public QObject {
    Q_OBJECT
public:
    explicit RankCheck(QObject* parent = nullptr);
    ~RankCheck() override;

    // What a check did.
    struct Tally {
        int queries = 0; // keyword x engine pairs to answer
        // Pairs done: counted in the check's record (rows of them stored, or
        // answered at their last page, as the record counts them once the
        // rows are committed), or ended failed; the count the window shows,
        // which a stopped check leaves equal to its record but for failures.
        int done = 0;
        int failed = 0;    // pairs that failed (notStored included)
        int notStored = 0; // pairs whose website or keyword was deleted or changed meanwhile: nothing stored
        int requests = 0;  // pages asked for
        int copied = 0;    // pairs answered with the pages asked for another pair (a website sharing the keyword)
        int fetches = 0;   // keyword text x engine pairs the engines were asked for
    };

    // Starts a check of the websites (in order) on the engines; false when a
    // check runs, there is no database or nothing to check. `addresses`, when
    // given, are the websites' addresses as the caller took them (one each): a
    // website whose id no longer names its address is not checked (said in
    // the log); without them each address is read now.
    bool Start(const QList<qint64>& websites, const QList<qint64>& engines, const RankCheckPacing::Settings& settings,
               const QStringList& addresses = {});
    // Ends the check at once: queued queries and waiting pages are dropped, what
    // was stored stays committed. OnFinished is not raised.
    void Stop();
    bool IsRunning() const { return running_; }

    const Tally& GetTally() const { return tally_; }
    const RankCheckPacing::Settings& GetSettings() const { return settings_; }
    // The moment every row of the running (or last) check is stored with.
    const Date& CheckDate() const { return checkDate_; }
    // The time the rest of the running check will take (s): the pacing's
    // estimate of what is left, scaled by how the estimate of what is done
    // compares with the time it took. 0 when no check runs.
    double RemainingSeconds() const;
    // The workload the check started with, as the estimate counts it.
    const RankCheckPacing::Workload& GetWorkload() const { return workload_; }

    // The random source of the pacing (tests make it fixed) and the pauses the
    // timer was given during the last check.
    void SetRandom(RankCheckPacing::Random random) { random_ = std::move(random); }
    const QList<int>& Pauses() const { return pauses_; }
    // What keeps each pause between passes: unset, the pacing timer. When set,
    // a pause is handed here with the pass to run once it ends (a test decides
    // when each pass runs, for instance once every answer is in).
    using Pacer = std::function<void(int periodMs, std::function<void()> pass)>;
    void SetPacer(Pacer pacer) { pacer_ = std::move(pacer); }
    // Whether a page asked for is still being fetched or parsed.
    bool AnswersPending() const;
    // How long a search socket waits for an answer that does not move; 0
    // follows the settings ("Connection_Timeout", in seconds).
    int SocketTimeoutMs = 0;

    // A line for the log.
    std::function<void(const QString& line)> OnLog;
    // The tally changed.
    std::function<void()> OnProgress;
    // A website's turn begins (its address).
    std::function<void(const QString& websiteUrl)> OnWebsite;
    // The check has ended by itself.
    std::function<void()> OnFinished;
    // The traffic import run before the first query (unset: none). It is given
    // the websites with the addresses the check holds (one each) and calls
    // `done` once, with the visits it read by website,
    // when it ended, failed or was cancelled; the first website starts then.
    // Each found result stores the visits of its keyword from its engine's
    // source. A `done` that comes after Stop is ignored.
    using VisitsByWebsite = QHash<qint64, KeywordVisits>;
    std::function<void(const QList<qint64>& websites, const QStringList& addresses,
                       std::function<void(const VisitsByWebsite&)> done)>
        AnalyticsImport;
    bool IsImporting() const { return importing_; }

    // The pacing timer: single shot, a new random period each start.
    SETimer TMRCheckDelay;
    // The parse thread; its body is Parsers_Run.
    ThreadParseSEResult* Parsers = nullptr;

private:
    // One engine as the check uses it, read once per check.
    struct Engine {
        QString name;
        QString urlTemplate;
        QRegularExpression expression;
        QString problem; // why pages of this engine cannot be read ("" when they can)
        bool problemLogged = false;
    };
    // A website of the check, read when the check starts.
    struct Website {
        QString url;
        SiteMatch site;
        QString previousDate; // its latest check before this one ("" for none)
        int planned = 0;      // its keyword x engine pairs when the check started
        int counted = 0;      // of them, pairs counted done so far
        bool gone = false;    // deleted or its address changed: nothing more is stored for it
    };
    // A keyword of a website whose rows a fetched page gives.
    struct Target {
        qint64 urlId = 0;
        qint64 keywordId = 0;
        QString keyword;
    };
    using Pair = QPair<qint64, qint64>; // keyword id, engine id

    void Log(const QString& line);
    void Progress();
    void StartWebsite();
    // Queues the next slice of the website's keywords (each keyword text and
    // engine not answered yet, with every website's keyword of that text as
    // its targets) and schedules the rest.
    void QueueKeywords();
    void MakeSockets();
    void DropSockets();
    void TMRCheckDelay_Action();
    // Hands the query at the end of the queue to the idle socket.
    void Hand(SESocket* s);
    // The pacing timer runs, or a test holds the pause.
    bool PauseRunning() const;
    void ScheduleNext();
    void CheckWebsiteFinished();
    void FinishCheck();
    void Parsers_Run();
    void ParseItem(SearchPage page);
    // The pair of the item is answered (or failed) for all its targets.
    void PairDone(const QKeywordsPtr& item, bool failed);
    QList<Target> TargetsOf(const QKeywords& item) const;
    // Whether the target's website and keyword are still what the check took;
    // asked inside the transaction of the page's rows. A target found gone is
    // said once in the log and its pair counts as not stored.
    bool Holds(const Target& target, qint64 seId);
    // Marks the website gone, saying so once (`line`: its address as %1).
    void WebsiteGone(qint64 urlId, const QString& line);
    // A website found gone before its turn: its pairs not counted yet (none
    // of them is queued) count as not stored.
    void SkipWebsite(qint64 urlId);
    // Commits what the check stored, with the answered pairs counted in its
    // record; on a failure ends the check (once).
    bool Commit();
    // Ends the check after a write the database could not make (reported
    // already): the rest is dropped, once, from the event loop.
    void EndAfterFailedWrite();
    Engine& EngineFor(qint64 seId);

    bool running_ = false;
    bool importing_ = false;
    quint64 runNumber_ = 0; // counts the checks started, so a late import answer is dropped
    VisitsByWebsite visits_;
    bool storeFailed_ = false; // a write failed: nothing more is stored
    // From the start to the end: Optimize Database is refused meanwhile.
    std::optional<cDB::Work> work_;
    WalCheckpointer checkpointer_;
    RankCheckPacing::Settings settings_;
    RankCheckPacing::Workload workload_;
    RankCheckPacing::Random random_;
    QList<int> pauses_;
    Tally tally_;
    QElapsedTimer clock_; // since the check started

    QList<qint64> websites_;
    QList<qint64> engines_;
    QHash<qint64, Engine> engineInfo_;
    QHash<qint64, Website> sites_;
    int websiteIndex_ = -1;
    Date checkDate_;
    qint64 urlId_ = 0;
    QString websiteUrl_;
    QSet<Pair> foundLogged_;
    QSet<qint64> goneKeywords_; // keywords found deleted or changed during the check
    QSet<Pair> notStored_;      // pairs of which something was not stored for that reason
    // The website's keywords and how far they are queued.
    QStringList keywords_;
    QList<qint64> keywordIds_;
    QHash<QString, QList<qint64>> ownKeywordsByText_;
    qsizetype nextKeyword_ = 0;
    int copiedThisWebsite_ = 0;
    bool sharingFailed_ = false;
    // Pairs answered, or being answered, by a page asked for in this check.
    QSet<Pair> claimed_;
    // The pair a query was queued for → every pair its pages answer (its own first).
    QHash<Pair, QList<Target>> targets_;
    // Pairs counted per website since the last commit, and every pair the
    // record counts (each once).
    QHash<qint64, int> answeredUncommitted_;
    QSet<Pair> recorded_;
    // The pairs the record counts since the last commit, and every pair the
    // tally counts as done (each once).
    QList<Pair> recordedUncommitted_;
    QSet<Pair> counted_;
    // Counts the pair as done, once.
    void CountDone(const Pair& pair);
    // The query each busy socket holds.
    QHash<SESocket*, QKeywordsPtr> sent_;
    // About this many keyword x engine pairs are matched up and queued per
    // turn of the event loop.
    static constexpr qsizetype kPairsPerTurn = 120;
    QList<QKeywordsPtr> queue_;
    // Each query handed out, numbered in the order it went; the next page of
    // an answered query waits here under that number until the next pass, so
    // the pass sees them in the order their queries went, not in the order
    // the answers happened to come back.
    QHash<const QKeywords*, quint64> handedAt_;
    QMap<quint64, QKeywordsPtr> answered_;
    quint64 handed_ = 0;
    bool NothingQueued() const { return queue_.isEmpty() && answered_.isEmpty(); }
    QList<SESocket*> sockets_;
    SETimer websiteTimer_;
    int keywordsSent_ = 0;
    bool fixedPausePending_ = false;
    Pacer pacer_;
    bool pauseHeld_ = false; // the pacer holds a pause
    bool betweenWebsites_ = false;
};
