#pragma once
// KeywordImporter: adds many keywords to a tracked website of the rank
// database at once, for every import there is (a keyword file, pasted or
// dropped keywords, the companion program's exported keywords). Widget-free:
// the windows show the progress it tells and the outcome it answers.
//
// The keywords are staged in a temporary table and then moved into `keywords`,
// both by a worker thread on a connection of its own, so that however large the
// import the event loop keeps running. The caller waits for the worker in short
// turns (a cooperative thread sleeps between them, so the event loop runs; the
// main context waits, which suits only small imports) and is told how far the
// worker is after each turn. The move is one transaction: after a failure or a
// Cancel `keywords` is as it was, and so after the caller's leaving while it
// moves (the end of the session ends the cooperative thread that waits), which
// stops the move and undoes it, as a long delete is stopped. Stored or not, the
// log is written back and cut to nothing before Store returns.
//
// While the worker writes, nothing else may write the file: the caller keeps
// the user out (a modal window), and statements of the rank database that write
// from a cooperative thread wait until the move has ended (cDB::HoldWriters).
// What the rank database's own connection holds pending is committed first.
//
// Keywords from a feed (the companion program's file, read a part at a time on
// the worker itself) are never held in memory: the worker stages them as the
// feed gives them and, as it moves them, leaves out those the website has
// (exact letters) and repeats, so that an import of any size needs the same
// few megabytes and the calling thread does no work that grows with it.

#include "db/KeywordStore.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <string_view>
#include <vector>

class RankDB;

class KeywordImporter {
public:
    enum class Step {
        Staging, // the keywords are copied aside; a Cancel still stops everything
        Storing  // they move into the website's keywords, all or nothing
    };
    // Told on the calling thread: the step, and the keywords done of the total.
    // While staging, answering false cancels the import; once storing starts
    // (it is told first with 0 done) the answer no longer counts. A feed's
    // total is -1 until it has given every keyword; it is then told once with
    // all of them staged (done == total), before storing starts.
    using Progress = std::function<bool(Step step, qint64 done, qint64 total)>;

    // Asked on the calling thread once the worker holds the file for the
    // move and before anything moves: whether the keywords may still go to the
    // website (it is still the website they were chosen for). No answer, or
    // false, and nothing is stored.
    using Guard = std::function<bool()>;

    // Hands keywords over on the worker's thread, one at a time and in order;
    // answers false once the import takes no more (it was stopped, or could
    // not stage them).
    using Take = std::function<bool(std::string_view keyword)>;
    // Run on the worker's thread: gives its keywords to `take`, and answers
    // whether it gave every one. False for a failure of its own (kept by it
    // for its caller) stores nothing. `stop` is set when the import is to
    // stop (the caller's leaving), for a long read of its own to look at.
    using Feed = std::function<bool(const Take& take, const std::atomic<bool>& stop)>;

    struct Outcome {
        // Withdrawn: the guard said no; nothing is stored and nothing is told.
        // Unfed: the feed failed; nothing is stored and nothing is told.
        enum Kind { Stored, Cancelled, Failed, Withdrawn, Unfed };
        Kind kind = Stored;
        // The id of the first keyword stored (the others follow in the order
        // given); -1 when none was.
        qint64 first = -1;
        // Of a feed: the keywords it gave (empty ones too), and those stored.
        qint64 given = 0;
        qint64 added = 0;
        bool Ok() const { return kind == Stored; }
    };

    explicit KeywordImporter(RankDB& db);

    // The positions in `indexes` whose keywords the website lacks (letter case
    // ignored), in the order given and, from a store that may hold repeats,
    // each once. In a cooperative thread the event loop has its turns meanwhile.
    // `letters`: how a keyword the website has is told apart from the ones given.
    std::vector<quint32> FreshKeywords(const KeywordStore& keywords, const std::vector<quint32>& indexes, qint64 urlId,
                                       KeywordStore::Letters letters = KeywordStore::Letters::IgnoreCase);
    // Adds the store's keywords at `fresh` to the website, in that order. A
    // failure has been reported through the rank database (so its messages
    // are held back while its inHibitMsgBox is set) and has set its
    // LastErrorCode.
    Outcome Store(const KeywordStore& keywords, const std::vector<quint32>& fresh, qint64 urlId,
                  const Progress& progress = {}, const Guard& guard = {});
    // The same for a list of keywords, all of them.
    Outcome Store(const QStringList& keywords, qint64 urlId, const Progress& progress = {});
    // Adds the keywords the feed gives that the website lacks, each once (exact
    // letters: another letter case is another keyword; an empty one is none),
    // in the order given: the first of repeats is stored. NUL characters are
    // never stored. Failures as the Store above; the feed's own as Unfed.
    Outcome Store(const Feed& feed, qint64 urlId, const Progress& progress = {}, const Guard& guard = {});

    // Keywords staged between two looks for a Cancel.
    static constexpr qsizetype kStagePart = 2000;
    // Keywords moved by one statement of the move.
    static constexpr qsizetype kMovePart = 50000;
    // The pages of the worker's own cache (KiB): the staged keywords are on the
    // disk, in the connection's temporary file, never in memory.
    static constexpr int kCacheKiB = 32768;

private:
    // `chosen`: the number of keywords the caller chose, which the feed gives
    // (each stored as given); -1 for a feed whose keywords the move picks.
    Outcome Run(const Feed& feed, qint64 chosen, qint64 urlId, const Progress& progress, const Guard& guard);

    RankDB& db_;
};
