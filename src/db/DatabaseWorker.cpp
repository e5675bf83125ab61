#include "db/DatabaseWorker.h"

#include "db/DiskSync.h"
#include "db/RankDB.h"
#include "runtime/SQLiteCheckpoints.h"
#include "runtime/SQLiteDatabase.h"
#include "runtime/SQLiteOpen.h"
#include "runtime/Thread.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace {

// The open worker connections and their workers. Never destroyed, like the
// list of open connections: a connection may close after main has returned.
// Lock order: this list's lock before a worker's own lock (StopAll); a worker
// never takes this lock while it holds its own.
struct Listed {
    DatabaseWorker* worker; // or only its stop flag
    std::atomic<bool>* stop;
    sqlite3* db;
};

// Set while GiveLogBack runs on this thread.
thread_local bool tGivingLogBack = false;

// While it lives, the connection's work outside any statement (a checkpoint,
// which no progress handler reaches) ends as soon as the stop flag is set: a
// thread of its own asks the flag every few milliseconds and, once it is set,
// interrupts the connection again at each ask, so an interrupt that came just
// before the work began (and was cleared by it) is not the last.
class InterruptOnStop {
public:
    InterruptOnStop(sqlite3* db, const std::atomic<bool>* stop) {
        if (!stop) {
            return;
        }
        watch_ = std::thread([this, db, stop] {
            std::unique_lock<std::mutex> hold(lock_);
            while (!over_) {
                if (stop->load()) {
                    sqlite3_interrupt(db);
                }
                ended_.wait_for(hold, std::chrono::milliseconds(2));
            }
        });
    }
    ~InterruptOnStop() {
        if (watch_.joinable()) {
            {
                const std::lock_guard<std::mutex> hold(lock_);
                over_ = true;
            }
            ended_.notify_all();
            watch_.join();
        }
    }
    InterruptOnStop(const InterruptOnStop&) = delete;
    InterruptOnStop& operator=(const InterruptOnStop&) = delete;

private:
    std::mutex lock_;
    std::condition_variable ended_;
    bool over_ = false;
    std::thread watch_;
};

// The pages of a log of at least this size are written back in parts, each
// part's sync answering the stop (below it, SQLite's own sync is short).
constexpr qint64 kLogInParts = 2 * DiskSync::kPart;

// A large log's pages written into the file with no sync that a stop would
// wait for: the log goes to the disk in parts, then its pages into the file
// without SQLite's sync of the file (the log they come from is on the disk),
// then the file to the disk in parts, by a child process (a descriptor of
// the program's own would, closed, let go of every lock its connections hold
// on the file). A read transaction on a connection of its own, begun first,
// bounds what is copied to what the log held before its sync, and keeps
// every other connection from starting the log again over pages the file
// does not yet hold on the disk (a reader of the log's pages forbids that; a
// reader of the file alone forbids the copy instead).
// False when stopped, or when the file could not be put on the disk: the log
// is then whole, and nothing is lost. True otherwise, also when SQLite's own
// checkpoint is left to do it all (a small log, another checkpoint under way).
bool WriteLogBackInParts(sqlite3* db, const std::atomic<bool>& stop) {
    const char* name = sqlite3_db_filename(db, "main");
    if (!name || !*name) {
        return true;
    }
    const QString file = QFile::decodeName(name);
    const QString log = file + QStringLiteral("-wal");
    if (QFileInfo(log).size() < kLogInParts) {
        return true;
    }
    sqlite3* reader = nullptr;
    const auto closed = qScopeGuard([&reader] { sqlite3_close_v2(reader); });
    if (sqlite3_open_v2(name, &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return true;
    }
    int synchronous = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA synchronous", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        synchronous = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    if (synchronous < 0 || !DiskSync::InParts(log, stop)) {
        return !stop.load();
    }
    int rc = SQLITE_ERROR;
    {
        const InterruptOnStop interrupts(db, &stop);
        if (!stop.load() && sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) == SQLITE_OK) {
            rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
    }
    const QByteArray restore = "PRAGMA synchronous=" + QByteArray::number(synchronous);
    sqlite3_exec(db, restore.constData(), nullptr, nullptr, nullptr);
    if (stop.load()) {
        return false;
    }
    // Whatever the copy wrote is put on the disk before the log may go.
    return rc != SQLITE_OK || DiskSync::InPartsApart(file, stop);
}

struct OpenList {
    std::mutex lock;
    std::condition_variable closed;
    std::vector<Listed> open;
};

OpenList& Open() {
    static auto* list = new OpenList;
    return *list;
}

void List(const Listed& listed) {
    OpenList& list = Open();
    std::lock_guard<std::mutex> hold(list.lock);
    list.open.push_back(listed);
}

// Takes the connection off the list and closes it, under the list's lock:
// StopAll, once the list is empty, finds every connection closed, not closing.
template <class F> void CloseListed(sqlite3* db, F close) {
    OpenList& list = Open();
    {
        std::lock_guard<std::mutex> hold(list.lock);
        list.open.erase(std::find_if(list.open.begin(), list.open.end(), [db](const Listed& l) { return l.db == db; }));
        close();
    }
    list.closed.notify_all();
}

} // namespace

// --- DatabaseWorker -------------------------------------------------------------

DatabaseWorker::DatabaseWorker(RankDB& db, bool underWay) : db_(db) {
    if (underWay) {
        UnderWay();
    }
}

void DatabaseWorker::UnderWay() {
    if (!work_) {
        work_.emplace(db_.DataBaseFile, cDB::WorkKind::Worker);
    }
}

DatabaseWorker::~DatabaseWorker() {
    if (thread_.joinable()) {
        Stop();
        thread_.join();
    }
    Release();
}

void DatabaseWorker::HoldWriters() {
    if (!holding_) {
        db_.HoldWriters(this, true);
        holding_ = true;
    }
}

void DatabaseWorker::Release() {
    if (holding_) {
        db_.HoldWriters(this, false);
        holding_ = false;
    }
    if (started_) {
        started_ = false;
        // The work cuts the log itself at its end; what it could not cut (a
        // reader held it) is left to the checkpoint thread.
        if (db_.LinksDb) {
            SQLiteCheckpoints::RequestTruncate(*db_.LinksDb);
        }
    }
}

void DatabaseWorker::Stop() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stop.store(true);
    }
    changed.notify_all();
}

void DatabaseWorker::Wait() {
    if (Thread::InMainContext()) {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait_for(hold, std::chrono::milliseconds(20));
    } else {
        Thread::Sleep(15);
    }
}

void DatabaseWorker::Join() {
    thread_.join();
    Release();
}

bool DatabaseWorker::StopAll(int maxMs) {
    OpenList& list = Open();
    std::unique_lock<std::mutex> hold(list.lock);
    for (const Listed& l : list.open) {
        if (l.worker) {
            l.worker->Stop();
        } else {
            l.stop->store(true);
        }
        // Safe from any thread while the connection is open: it closes only
        // once it has left the list, under this lock.
        sqlite3_interrupt(l.db);
    }
    QElapsedTimer clock;
    clock.start();
    const bool closed =
        list.closed.wait_for(hold, std::chrono::milliseconds(maxMs), [&list] { return list.open.empty(); });
    hold.unlock();
    const int left = int(std::max<qint64>(0, maxMs - clock.elapsed()));
    // At exit the pool may have gone already (with whatever it ran).
    QThreadPool* pool = QThreadPool::globalInstance();
    return (!pool || pool->waitForDone(left)) && closed;
}

bool DatabaseWorker::AnotherListed(sqlite3* db) {
    OpenList& list = Open();
    std::lock_guard<std::mutex> hold(list.lock);
    return std::any_of(list.open.begin(), list.open.end(), [db](const Listed& l) { return l.db != db; });
}

int DatabaseWorker::OpenConnections() {
    OpenList& list = Open();
    std::lock_guard<std::mutex> hold(list.lock);
    return int(list.open.size());
}

// --- ListedConnection -----------------------------------------------------------

ListedConnection::ListedConnection(SQLiteDatabase& db, std::atomic<bool>& stop) : db_(db), listed_(db.Handle()) {
    if (listed_) {
        List({nullptr, &stop, listed_});
        lockWait_.Install(listed_, &stop);
    }
}

bool ListedConnection::Close() {
    bool closed = true;
    if (listed_) {
        CloseListed(listed_, [&] { closed = db_.Close(); });
        listed_ = nullptr;
    }
    return closed;
}

// --- StopAnswered -----------------------------------------------------------------

StopAnswered::StopAnswered(sqlite3* db, const std::atomic<bool>* stop, Look look)
    : db_(stop ? db : nullptr), stop_(stop), look_(std::move(look)) {
    if (db_) {
        sqlite3_progress_handler(db_, 1000, &StopAnswered::Turn, this);
    }
}

int StopAnswered::Turn(void* self) {
    const auto* answered = static_cast<const StopAnswered*>(self);
    if (answered->look_) {
        answered->look_(*answered->stop_);
    }
    return answered->stop_->load() ? 1 : 0;
}

StopAnswered::~StopAnswered() {
    if (db_) {
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }
}

// --- GiveLogBack -------------------------------------------------------------------

bool GiveLogBack(sqlite3* db, const std::atomic<bool>* stop) {
    // Readers are waited for only as the busy timeout allows, whoever they are.
    tGivingLogBack = true;
    const auto given = qScopeGuard([] { tGivingLogBack = false; });
    if (stop && !WriteLogBackInParts(db, *stop)) {
        return false;
    }
    while (!(stop && stop->load())) {
        int log = -1;
        int written = -1;
        const int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, &log, &written);
        if (rc == SQLITE_OK) {
            return true;
        }
        // Busy before the log was read: another connection holds the
        // checkpoint lock for its own pass, which ends by itself. Busy after
        // it: a reader or a writer holds the log, for as long as it likes.
        if (rc != SQLITE_BUSY || log >= 0) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// --- FirstFailure, WorkerConnection -----------------------------------------------------------

bool FirstFailure::Keep(sqlite3* db, const char* statement, const std::atomic<bool>* stop) {
    if (stop && stop->load()) {
        KeepStop();
        return false;
    }
    if (code == 0) {
        code = db ? sqlite3_errcode(db) & 0xff : SQLITE_CANTOPEN;
        if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) {
            code = SQLITE_ERROR;
        }
        message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        sql = QString::fromUtf8(statement);
        fault = SQLiteOpen::TakeWriteFault();
    }
    return false;
}

void FirstFailure::KeepStop() {
    if (code == 0) {
        code = SQLITE_INTERRUPT;
        message = QString::fromUtf8(sqlite3_errstr(SQLITE_INTERRUPT));
    }
}

WorkerConnection::WorkerConnection(DatabaseWorker& worker, const QString& file, int cacheKiB) : worker_(worker) {
    // No write an earlier work on this thread had refused counts for this one.
    SQLiteOpen::Install();
    SQLiteOpen::TakeWriteFault();
    const QByteArray name = QFile::encodeName(file);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        failure_.code = rc & 0xff;
        failure_.message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return;
    }
    List({&worker_, nullptr, db});
    db_ = db;
    lockWait_.Install(db_, &worker_.stop);
    const QByteArray cache = "PRAGMA cache_size=-" + QByteArray::number(cacheKiB);
    Exec(cache.constData());
    const QByteArray limit = "PRAGMA journal_size_limit=" + QByteArray::number(SQLiteCheckpoints::kWalSizeLimit);
    Exec(limit.constData());
}

// --- LockWait ---------------------------------------------------------------------

void LockWait::Install(sqlite3* db, const std::atomic<bool>* stop) {
    db_ = db;
    stop_ = stop;
    if (db_) {
        sqlite3_busy_handler(db_, &LockWait::Busy, this);
    }
}

int LockWait::Busy(void* self, int count) {
    auto* wait = static_cast<LockWait*>(self);
    if (wait->stop_ && wait->stop_->load()) {
        return 0;
    }
    if (count == 0) {
        wait->busy_.start();
    }
    // Another work of this program holds the file (the optimisation, another
    // import or deletion): it ends by itself, or is stopped with this one at
    // the end of the session, so it is waited for however long it writes.
    // Anything else (the program's own connection between two commits, the
    // checkpoint thread, another program) as long as the busy timeout allows.
    if ((tGivingLogBack || !DatabaseWorker::AnotherListed(wait->db_)) &&
        wait->busy_.elapsed() >= SQLiteDatabase::kBusyTimeoutMs) {
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 1;
}

WorkerConnection::~WorkerConnection() {
    if (db_) {
        CloseListed(db_, [this] { sqlite3_close_v2(db_); });
        db_ = nullptr;
    }
}

bool WorkerConnection::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail(sql);
}

bool WorkerConnection::Stopped() {
    if (!worker_.stop.load()) {
        return false;
    }
    failure_.KeepStop();
    return true;
}

void WorkerConnection::RollBack() {
    if (db_ && !sqlite3_get_autocommit(db_)) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

WorkerConnection::Lock WorkerConnection::TryWriteLock() {
    if (!db_) {
        return Lock::Failed;
    }
    // One try: the caller waits between tries (the one wait of the main
    // context), not the busy handler.
    sqlite3_busy_handler(db_, nullptr, nullptr);
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    lockWait_.Install(db_, &worker_.stop);
    if (rc == SQLITE_OK) {
        return Lock::Taken;
    }
    RollBack();
    if ((rc & 0xff) == SQLITE_BUSY && !worker_.stop.load()) {
        return Lock::Busy;
    }
    Fail("BEGIN IMMEDIATE");
    return Lock::Failed;
}

WorkerConnection::Lock WorkerConnection::TakeWriteLock() {
    if (!db_) {
        return Lock::Failed;
    }
    if (Exec("BEGIN IMMEDIATE")) {
        return Lock::Taken;
    }
    RollBack();
    return Lock::Failed;
}
