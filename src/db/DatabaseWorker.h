#pragma once
// DatabaseWorker: work on the rank database's file that a thread of its own
// does on a connection of its own (a long delete, a keyword import), while the
// caller on the GUI thread waits for it in short turns: a cooperative thread
// sleeps between them, so the event loop runs on; the main context simply
// waits, which suits only small work.
//
// The caller makes the worker, starts the work, waits in turns until the work
// says it has ended, and joins it; or, waiting for nothing, answers the work's
// own word that it has ended, and joins it then (the database optimisation's
// window, which destroys the worker as it closes). However the caller leaves (a cooperative
// thread may be killed while it waits, as the end of the session ends the
// loop of the progress window it runs in), the destructor tells the work to
// stop (`stop`) and joins the thread. Once the work has ended, the rank
// database's writers held meanwhile (cDB::HoldWriters) are let go, and its
// checkpoint thread is asked to cut the log back, should a reader have held
// it as the work gave it back (GiveLogBack).
//
// The work opens its WorkerConnection on its own thread. While one is open it
// is listed (as is a ListedConnection): StopAll, at the end of the session,
// tells each listed worker to stop (its flag set, its statement interrupted)
// and waits until every such connection has closed, and until the results
// readers let go by their streams (ResultsStream) have closed theirs on the
// global thread pool, so that the rank database's own connection closes last
// (the last one writes the log back into the file and removes it) and the
// file can truthfully be marked closed.

#include "db/cDB.h"
#include "runtime/WriteFailure.h"

#include <QElapsedTimer>

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

class RankDB;
class SQLiteDatabase;
struct sqlite3;

class DatabaseWorker {
public:
    // Under way (cDB::Work) from now on; a worker that first waits for the
    // file's write lock (a long delete) is made `underWay` false and said to
    // be under way once it holds it, so that the wait meanwhile names what
    // really holds the file.
    explicit DatabaseWorker(RankDB& db, bool underWay = true);
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    // What the work and the waiting caller share: a change is told on
    // `changed` (by Tell), under `lock` where the state it guards changes.
    std::mutex lock;
    std::condition_variable changed;
    // Set when the work is to stop: by the caller leaving, or by StopAll.
    std::atomic<bool> stop{false};

    template <class F> void Start(F&& work) {
        thread_ = std::thread(std::forward<F>(work));
        started_ = true;
    }
    // The work is under way from now on (see the constructor).
    void UnderWay();
    // The rank database's writers on other cooperative threads wait from now
    // until the work has ended.
    void HoldWriters();
    // The work says that something changed (its state under `lock` first).
    void Tell() { changed.notify_all(); }
    // Sets `stop` under the lock and tells the work, so that a wait on
    // `changed` for it never misses it.
    void Stop();
    // One turn of waiting (see above).
    void Wait();
    void Join();

    // Tells every worker with an open connection to stop and waits, up to
    // maxMs, until each connection has closed and the global thread pool has
    // done its work (the readers let go end there). True when all of it has.
    static bool StopAll(int maxMs = kStopAllMs);
    // The worker connections open now.
    static int OpenConnections();
    // Whether a listed connection other than db is open (another work of
    // this program on the file).
    static bool AnotherListed(sqlite3* db);

    // Long enough for a delete or an import to stop between two statements
    // and roll back.
    static constexpr int kStopAllMs = 30000;

private:
    void Release();

    RankDB& db_;
    // Under way from the worker's making (or UnderWay) to its end (cDB::Busy).
    std::optional<cDB::Work> work_;
    std::thread thread_;
    bool holding_ = false;
    bool started_ = false;
};

// How a work's connection waits for the write lock: held by another work of
// this program (a listed connection: the optimisation, another import or
// deletion), until that work lets it go, however long it writes (it ends by
// itself, or is stopped with this one at the end of the session), or until
// `stop` is set; held by anything else (the program's own connection between
// two commits, the checkpoint thread, another program), as long as the busy
// timeout of every connection of the program allows (3 s).
class LockWait {
public:
    void Install(sqlite3* db, const std::atomic<bool>* stop);

private:
    static int Busy(void* self, int count);

    sqlite3* db_ = nullptr;
    const std::atomic<bool>* stop_ = nullptr;
    QElapsedTimer busy_;
};

// A worker's connection that the worker opened as an SQLiteDatabase (the
// database optimisation's), listed from now until Close, which closes it: the
// end of the session (StopAll) then sets `stop` and interrupts the statement,
// and waits for the connection as for a WorkerConnection. From now on the
// connection waits for the write lock as LockWait says. Made and closed on
// the worker's thread.
class ListedConnection {
public:
    ListedConnection(SQLiteDatabase& db, std::atomic<bool>& stop);
    ~ListedConnection() { Close(); }
    ListedConnection(const ListedConnection&) = delete;
    ListedConnection& operator=(const ListedConnection&) = delete;

    // Closes the connection (pending writes committed, as SQLiteDatabase::Close).
    bool Close();

private:
    SQLiteDatabase& db_;
    sqlite3* listed_ = nullptr;
    LockWait lockWait_;
};

// While it lives, the statements of the connection end (SQLITE_INTERRUPT) as
// soon as the stop flag is set: SQLite asks the flag itself every thousand
// steps. sqlite3_interrupt (StopAll) reaches only a statement already running:
// one asked between the work's own look at the flag and its next statement
// would be lost, and that statement run to its end, however long. `look`,
// when given, is called on the connection's thread at each of those asks,
// before the flag is read.
class StopAnswered {
public:
    using Look = std::function<void(const std::atomic<bool>& stop)>;
    StopAnswered(sqlite3* db, const std::atomic<bool>* stop, Look look = {});
    ~StopAnswered();
    StopAnswered(const StopAnswered&) = delete;
    StopAnswered& operator=(const StopAnswered&) = delete;

private:
    static int Turn(void* self);

    sqlite3* db_;
    const std::atomic<bool>* stop_;
    Look look_;
};

// How every write on a worker's connection ends, committed or rolled back (a
// long delete, a keyword import, the database optimisation's removal and
// compaction): a TRUNCATE checkpoint, the log written back into the file and
// its file cut to nothing; true when it was. The log of a large write is as
// large as what it wrote, the pages a refused one wrote stay in it, and SQLite
// would otherwise keep that space on the disk until the last connection
// closes: a disk a refused write filled would stay full until then.
// A checkpoint running on another connection (the checkpoint thread's pass
// over the same log) is waited for however long it takes, until `stop` is
// set: it ends by itself. A reader or a writer on another connection may hold
// the log for as long as it likes: it is waited for only as the connection's
// busy handler waits, and the log is then left to the checkpoint thread, which
// cuts it once it is let go (SQLiteCheckpoints::RequestTruncate, which the
// worker asks once its work has ended, when the log is not empty).
// With `stop`, a large log is written back so that a stop waits for one part
// of it at most (SQLite's own checkpoint ends with one sync of everything it
// wrote, which no stop reaches): false when stopped, the log then left whole.
bool GiveLogBack(sqlite3* db, const std::atomic<bool>* stop = nullptr);

// The first failure of a connection's statements, for the caller's report.
struct FirstFailure {
    int code = 0; // SQLite's primary result code; 0 while none failed
    QString message;
    QString sql;
    // For a refused write: what the system refused on the worker's thread.
    WriteFailure::Fault fault;
    // Keeps the connection's failure of the statement (SQLITE_CANTOPEN without
    // a connection) unless one is kept already; always false. Once `stop` is
    // set the failure is the stop's, however SQLite names it (an interrupted
    // schema read fails as an ordinary error, "interrupted").
    bool Keep(sqlite3* db, const char* statement, const std::atomic<bool>* stop = nullptr);
    // Keeps a stop (SQLITE_INTERRUPT) the same way.
    void KeepStop();
};

// The worker's own connection to the database file, opened for writing on the
// worker's thread and closed there, listed meanwhile (see StopAll). It waits
// for the write lock as LockWait says. Should the connection start the log
// again, it cuts it back to
// SQLiteCheckpoints::kWalSizeLimit, as every connection of the program does.
class WorkerConnection {
public:
    WorkerConnection(DatabaseWorker& worker, const QString& file, int cacheKiB);
    ~WorkerConnection();
    WorkerConnection(const WorkerConnection&) = delete;
    WorkerConnection& operator=(const WorkerConnection&) = delete;

    // False when the file could not be opened (the failure kept).
    bool Ok() const { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }

    // Runs statements without rows; false (the failure kept) when one fails.
    bool Exec(const char* sql);
    // Keeps the failure of the statement (FirstFailure::Keep); always false.
    bool Fail(const char* sql) { return failure_.Keep(db_, sql, &worker_.stop); }
    // True when the worker was told to stop (the stop kept as the failure).
    bool Stopped();
    // Rolls back a transaction left open by a failure.
    void RollBack();
    // Takes the file's write lock in a transaction the caller then ends:
    // TryWriteLock tries once, without waiting (Busy while another
    // connection holds it); TakeWriteLock waits for it as LockWait says.
    // Failed: the failure kept.
    enum class Lock { Taken, Busy, Failed };
    Lock TryWriteLock();
    Lock TakeWriteLock();

    const FirstFailure& Failure() const { return failure_; }

private:
    DatabaseWorker& worker_;
    sqlite3* db_ = nullptr;
    FirstFailure failure_;
    LockWait lockWait_;
};
