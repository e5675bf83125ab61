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
// size of the check.
//
// A query with a time limit (BoundSQL::timeLimitMs) fails once its statements
// have run that long; the time spent waiting for the caller does not count.
// Destroying the stream stops the reader at once and waits for its thread.

#include "db/RankDB.h"

#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3_stmt;
class SQLiteDatabase;

class ResultsStream {
public:
    struct Row {
        qint64 checkId = 0;
        std::string group;
    };
    static constexpr size_t kAhead = 100000;

    // Opens the file and prepares the query; Error() tells what failed.
    ResultsStream(const QString& file, const BoundSQL& query);
    ResultsStream(const QString& file, const RankDB::ResultsByEngine& parts);
    ~ResultsStream();
    ResultsStream(const ResultsStream&) = delete;
    ResultsStream& operator=(const ResultsStream&) = delete;

    bool IsValid() const { return valid_; }
    // Why the stream could not start, or why the reading failed.
    QString Error() const;

    // A statement answering how many rows the query gives at most, run once
    // the first rows are handed over; set before Start.
    void SetBound(const BoundSQL& bound) { boundQuery_ = bound; }
    // Its answer; -1 until it is known (or when it failed).
    qint64 Bound() const { return bound_; }

    // Starts the reader. `ready` is called on the reader's thread when rows
    // come (or the reading ends) after a Take found none waiting.
    void Start(std::function<void()> ready);

    enum class State { More, Done, Failed };
    // Appends up to `max` of the rows waiting, in the query's order; when none
    // waits, waits up to `waitMs` for some. Done once every row was taken.
    State Take(std::vector<Row>& rows, size_t max, int waitMs = 0);

private:
    void Prepare(const QString& file);
    sqlite3_stmt* PrepareOne(const BoundSQL& query);
    void Read();
    // Steps the statement to its end, handing the rows over; false when it
    // failed or was stopped.
    bool ReadAll(sqlite3_stmt* stmt);
    void Hand(std::vector<Row>& batch);
    // Runs the bound's statement (once, after the first rows).
    void CountBound();
    void Finish(bool ok, const QString& error);
    static int Progress(void* self);

    std::unique_ptr<SQLiteDatabase> connection_;
    sqlite3_stmt* single_ = nullptr;
    sqlite3_stmt* engines_ = nullptr;
    sqlite3_stmt* one_ = nullptr;
    sqlite3_stmt* several_ = nullptr;
    BoundSQL query_;
    bool byEngine_ = false;
    bool valid_ = false;
    int limitMs_ = 0;
    qint64 ranNs_ = 0; // in finished steps
    QElapsedTimer stepClock_;
    std::function<void()> ready_;
    BoundSQL boundQuery_;
    std::atomic<qint64> bound_{-1};
    bool boundAsked_ = false;
    std::thread thread_;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Row> rows_;
    std::atomic<bool> stop_{false};
    bool finished_ = false;
    bool failed_ = false;
    bool overTime_ = false;
    bool wanted_ = false; // a Take found no row: call ready_ when some come
    QString error_;
};
