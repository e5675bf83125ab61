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

#include "db/KeywordStore.h"

#include <QString>
#include <QStringList>
#include <functional>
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
    // (it is told first with 0 done) the answer no longer counts.
    using Progress = std::function<bool(Step step, qint64 done, qint64 total)>;

    // Asked on the calling thread once the worker holds the file for the
    // move and before anything moves: whether the keywords may still go to the
    // website (it is still the website they were chosen for). No answer, or
    // false, and nothing is stored.
    using Guard = std::function<bool()>;

    struct Outcome {
        // Withdrawn: the guard said no; nothing is stored and nothing is told.
        enum Kind { Stored, Cancelled, Failed, Withdrawn };
        Kind kind = Stored;
        // The id of the first keyword stored (the others follow in the order
        // given); -1 when none was.
        qint64 first = -1;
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

    // Keywords staged between two looks for a Cancel.
    static constexpr qsizetype kStagePart = 2000;
    // Keywords moved by one statement of the move.
    static constexpr qsizetype kMovePart = 50000;

private:
    RankDB& db_;
};
