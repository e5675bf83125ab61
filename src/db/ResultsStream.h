#pragma once
// A results query read on a thread of its own, on a read-only connection of
// its own, while the caller's event loop runs: the rows (each a check id and
// the text of the group column, the first two columns the query selects) are
// handed over in batches that the caller takes as it adds them to the table.
// Whatever the query costs (the sort of a large check included) is spent on
// the reader's thread.
//
// The query is one statement, or the parts of RankDB::ResultsByEngine read one
// engine name after the other. Every part is read in one read transaction, so
// the rows are those committed when the reading began. The reader keeps at
// most kAhead rows waiting: memory follows what the caller has taken, not the
// size of the check. A sort is made in chunks of at most kSortChunkKiB, each
// sorted at once: SQLite looks for a stop only between them.
//
// A query with a time limit (BoundSQL::timeLimitMs) fails once its statements
// have taken that much of the reader thread's processor time: the time spent
// waiting for the caller does not count, nor a busy machine's delays.
//
// Destroying the stream never waits for the reader: it tells the reader to
// stop (sqlite3_interrupt, and the progress handler's answer) and lets it go;
// the reader ends by itself as soon as SQLite returns, and that thread is
// joined on a worker of the global thread pool. A reader closes its
// connection on its own thread as soon as its reading ends (its rows wait in
// memory). After the destructor the `ready` call is never made again.
// While a reader's connection is open it is listed: StopAll, at the end of
// the session, tells every listed reader to stop and waits until each
// connection has closed, so that the rank database's own connection closes
// last.

#include "db/RankDB.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class ResultsStream {
public:
    struct Row {
        qint64 checkId = 0;
        std::string group;
    };
    static constexpr size_t kAhead = 100000;
    static constexpr int kSortChunkKiB = 4096;

    // Opens the file and prepares the query; Error() tells what failed.
    ResultsStream(const QString& file, const BoundSQL& query);
    ResultsStream(const QString& file, const RankDB::ResultsByEngine& parts);
    ~ResultsStream();
    ResultsStream(const ResultsStream&) = delete;
    ResultsStream& operator=(const ResultsStream&) = delete;

    bool IsValid() const;
    // Why the stream could not start, or why the reading failed.
    QString Error() const;

    // A statement answering how many rows the query gives at most, run once
    // the first rows are handed over; set before Start.
    void SetBound(const BoundSQL& bound);
    // Its answer; -1 until it is known (or when it failed).
    qint64 Bound() const;

    // Called on the reader's thread from SQLite's progress handler, while a
    // step of its statements runs (tests hold the reader inside its statement
    // there); set before Start.
    void SetProgressHook(std::function<void()> hook);

    // Starts the reader. `ready` is called on the reader's thread when rows
    // come (or the reading ends) after a Take found none waiting.
    void Start(std::function<void()> ready);

    // Tells every reader with an open connection to stop and waits, up to
    // maxMs, until each connection has closed. True when none is open. A
    // stream still held then ends Failed, with no Error(), and calls no more.
    static bool StopAll(int maxMs = kStopAllMs);
    // Far longer than SQLite takes to sort one chunk.
    static constexpr int kStopAllMs = 10000;

    enum class State { More, Done, Failed };
    // Appends up to `max` of the rows waiting, in the query's order; when none
    // waits, waits up to `waitMs` for some. Done once every row was taken.
    State Take(std::vector<Row>& rows, size_t max, int waitMs = 0);

    // Everything the reader's thread uses: shared by the stream and that
    // thread, so it outlives whichever of them ends first (ResultsStream.cpp).
    struct Reader;

private:
    std::shared_ptr<Reader> reader_;
    std::thread thread_;
};
