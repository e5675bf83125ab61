#include "runtime/SQLiteCheckpoints.h"

#include "runtime/SQLiteDatabase.h"
#include "runtime/Thread.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <thread>
#include <unordered_map>

namespace SQLiteCheckpoints {

namespace {

// Whether the connection's log file is empty (or missing): a cut of it would
// write nothing back and give no space back.
bool LogFileEmpty(sqlite3* db) {
    const char* wal = db ? sqlite3_filename_wal(sqlite3_db_filename(db, "main")) : nullptr;
    return wal && QFileInfo(QFile::decodeName(wal)).size() == 0;
}

// A frame of the log: a page and its header.
constexpr int kFrameHeader = 24;
// Of the disk's free space, the share the log may take before the writer
// writes it back itself.
constexpr qint64 kFreeShare = 4;
// What a commit leaves free beyond the log's pages and the transaction's: the
// -shm file's growth, the file system's own blocks.
constexpr qint64 kSpareBytes = 256 * 1024;

// The free space of the disk that holds the folder, in bytes (-1: unknown,
// as on a file system that tells no sizes at all).
qint64 FreeBytes(const QByteArray& folder) {
    struct statvfs s {};
    if (statvfs(folder.constData(), &s) != 0 || s.f_blocks == 0) {
        return -1;
    }
    return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_frsize);
}

// The checkpoint thread. Its connection reads once before its first
// checkpoint: a connection that has never read the file has not opened its
// log, and SQLite then has nothing to checkpoint.
class Checkpointer {
public:
    Checkpointer(QByteArray file, Options options)
        : file_(std::move(file)), folder_(QFile::encodeName(QFileInfo(QFile::decodeName(file_)).absolutePath())),
          options_(options) {
        thread_ = std::thread([this] { Run(); });
    }
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // The writing connection's commit hook (its own thread), called once the
    // commit is done and its locks are given back.
    static int Committed(void* self, sqlite3* db, const char*, int frames) {
        static_cast<Checkpointer*>(self)->AfterCommit(db, frames);
        return SQLITE_OK;
    }

    void Wake(bool truncate) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            woken_ = true;
            if (truncate) {
                ++truncateAsked_;
            }
        }
        wake_.notify_all();
    }

    bool Opened() {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return openDone_; });
        return opened_;
    }

    // The writer's side (see RoomToCommit).
    bool RoomToCommit() const {
        const qint64 free = FreeBytes(folder_);
        if (free < 0) {
            return true;
        }
        const int log = frames.load();
        // What the last checkpoint left, when it saw the log as it is now;
        // otherwise all of the log may still wait.
        const int seen = lastLog.load();
        const int written = lastCheckpointed.load();
        const int waiting = seen == log && written >= 0 ? log - written : log;
        // The transaction's pages go to the log and later to the file: as many
        // as the last commit's, up to a megabyte (so that one large import does
        // not turn the small edits after it away; a larger transaction that
        // finds no room fails as SQLite fails it).
        const qint64 transaction = std::min(lastCommit_.load(), kWakeFrames);
        const qint64 needed = (static_cast<qint64>(waiting) + 2 * transaction) * FrameBytes() + kSpareBytes;
        return free >= needed;
    }

    // The writer's own checkpoint, when the thread has not kept the log under
    // its bound. PASSIVE never waits for a reader; SQLITE_BUSY means another
    // connection checkpoints (the thread's pass, a worker giving back the log
    // its long write grew, another program), which writes the log back
    // itself: the writer, on the GUI thread, never waits for it, and the next
    // commit looks again. A failure (a full disk) leaves the commit as it is:
    // the log holds it.
    void WriteBackHere(sqlite3* db) {
        int log = -1;
        int written = -1;
        if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &written) == SQLITE_OK) {
            lastLog.store(log);
            lastCheckpointed.store(written);
            ++writerPasses;
        }
    }

    // The log's hard bound in pages, as the writer's commits see it.
    int HardBound() const { return HardFrames(); }

    std::atomic<int> frames{0};
    std::atomic<int> passes{0};
    // The thread is writing the log back right now.
    std::atomic<bool> passRunning{false};
    std::atomic<int> writerPasses{0};
    // What the last checkpoint that read the log (the thread's or the
    // writer's) found in it and wrote back (-1: none yet).
    std::atomic<int> lastLog{-1};
    std::atomic<int> lastCheckpointed{-1};
    // The writer's side only: the log size at which it next waits.
    int breatheAt = kWalBreatheFrames;

private:
    // A megabyte of 4 KB pages.
    static constexpr int kWakeFrames = 256;

    qint64 FrameBytes() const { return pageSize_.load() + kFrameHeader; }

    // The hard bound in pages: a quarter of the free space when that is less.
    int HardFrames() const {
        const qint64 free = FreeBytes(folder_);
        if (free < 0) {
            return kWalHardFrames;
        }
        return static_cast<int>(std::clamp<qint64>(free / kFreeShare / FrameBytes(), 1, kWalHardFrames));
    }

    void AfterCommit(sqlite3* db, int logFrames) {
        const int before = frames.exchange(logFrames);
        // The transaction's own pages (all of the log when it started it again).
        lastCommit_.store(logFrames > before ? logFrames - before : logFrames);
        const int bound = HardFrames();
        int done = lastCheckpointed.load();
        if (done > logFrames) {
            done = 0; // the log has been started again since
        }
        if (logFrames - std::max(done, 0) >= std::clamp(bound / 4, 1, kWakeFrames)) {
            Wake(false);
        }
        if (logFrames >= bound) {
            WriteBackHere(db);
        }
    }

    void Run() {
        sqlite3* db = nullptr;
        const bool ok =
            sqlite3_open_v2(file_.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
        if (ok) {
            ReadPageSize(db);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            opened_ = ok;
            openDone_ = true;
        }
        wake_.notify_all();
        if (!ok) {
            sqlite3_close_v2(db);
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        if (options_.heldBack) {
            wake_.wait(lock, [this] { return stop_; });
        }
        while (!stop_) {
            wake_.wait_for(lock, std::chrono::milliseconds(kPeriodMs), [this] { return stop_ || woken_; });
            if (stop_) {
                break;
            }
            const unsigned asked = truncateAsked_;
            const bool truncate = asked != truncateDone_;
            woken_ = false;
            lock.unlock();
            int log = -1;
            int written = -1;
            passRunning.store(true);
            int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &written);
            if (rc == SQLITE_OK && log < 0) {
                // The log was not open yet: a read opens it, for the next pass.
                sqlite3_exec(db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
            }
            // Asked to cut the log back: once all of it is in the file, so
            // that the writer's lock is taken only for the cut itself.
            bool truncated = false;
            if (truncate && rc == SQLITE_OK && log >= 0 && written == log) {
                // A cut moves the file's version as every other connection
                // reads it (PRAGMA data_version), which drops what they keep
                // by it: a log that is empty already is left as it is.
                if (log == 0 && LogFileEmpty(db)) {
                    truncated = true;
                } else {
                    rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, &log, &written);
                    truncated = rc == SQLITE_OK;
                }
            }
            if (log >= 0) {
                lastLog.store(log);
                lastCheckpointed.store(written);
            }
            ++passes;
            passRunning.store(false);
            lock.lock();
            // Until the cut is done, each pass tries again: another
            // connection's reader or writer holds the log only until it ends.
            if (truncated) {
                truncateDone_ = asked;
            }
        }
        lock.unlock();
        sqlite3_close_v2(db);
    }

    // Reads the file, which opens the log (a pass reads again while it finds
    // none), and its page size.
    void ReadPageSize(sqlite3* db) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            pageSize_.store(std::max(512, sqlite3_column_int(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    }

    QByteArray file_;
    QByteArray folder_;
    Options options_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool woken_ = false;
    // Cuts asked for (RequestTruncate) and, of them, those a done cut answers.
    unsigned truncateAsked_ = 0;
    unsigned truncateDone_ = 0;
    bool openDone_ = false;
    bool opened_ = false;
    std::atomic<int> pageSize_{4096};
    std::atomic<int> lastCommit_{0};
};

// The connections that asked for the thread, and their threads. Connections
// live on any thread (a worker's own connection too), hence the lock.
struct Entry {
    bool wanted = false;
    Options options;
    std::shared_ptr<Checkpointer> worker;
};

// Neither is ever destroyed: a database that a global holds (the rank file)
// is closed by that global's destructor after main has returned, in any order
// with the other statics, and its closing commit still reaches its thread.
std::mutex& RegistryMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::unordered_map<const SQLiteDatabase*, Entry>& Registry() {
    static auto* r = new std::unordered_map<const SQLiteDatabase*, Entry>;
    return *r;
}

std::shared_ptr<Checkpointer> WorkerOf(const SQLiteDatabase& db) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(&db);
    return it == Registry().end() ? nullptr : it->second.worker;
}

void Start(SQLiteDatabase& db) {
    if (!db.IsConnected() || db.ReadOnly() || WorkerOf(db)) {
        return;
    }
    Options options;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        options = Registry()[&db].options;
    }
    auto worker = std::make_shared<Checkpointer>(QFile::encodeName(db.DatabaseFile()), options);
    if (!worker->Opened()) {
        return; // SQLite's own checkpoints stay on
    }
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        Registry()[&db].worker = worker;
    }
    // The hook takes the place of SQLite's automatic checkpoint.
    sqlite3_wal_hook(db.Handle(), &Checkpointer::Committed, worker.get());
    const QByteArray limit = "PRAGMA journal_size_limit=" + QByteArray::number(kWalSizeLimit);
    sqlite3_exec(db.Handle(), limit.constData(), nullptr, nullptr, nullptr);
}

void Stop(SQLiteDatabase& db) {
    std::shared_ptr<Checkpointer> worker;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        auto it = Registry().find(&db);
        if (it == Registry().end() || !it->second.worker) {
            return;
        }
        worker = std::move(it->second.worker);
    }
    if (db.Handle()) {
        sqlite3_wal_autocheckpoint(db.Handle(), 1000); // SQLite's default
    }
    worker.reset(); // ends the thread (a waiting LetCatchUp holds its own reference)
}

} // namespace

void Enable(SQLiteDatabase& db, bool on, Options options) {
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        Entry& entry = Registry()[&db];
        entry.wanted = on;
        entry.options = options;
    }
    if (on) {
        Start(db);
    } else {
        Stop(db);
    }
}

void Opened(SQLiteDatabase& db) {
    bool wanted = false;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        auto it = Registry().find(&db);
        wanted = it != Registry().end() && it->second.wanted;
    }
    if (wanted) {
        Start(db);
    }
}

void Closing(SQLiteDatabase& db) {
    Stop(db);
}

void Forget(const SQLiteDatabase& db) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry().erase(&db);
}

bool Running(const SQLiteDatabase& db) {
    return WorkerOf(db) != nullptr;
}

int WalFrames(const SQLiteDatabase& db) {
    const std::shared_ptr<Checkpointer> c = WorkerOf(db);
    return c ? c->frames.load() : 0;
}

int Done(const SQLiteDatabase& db) {
    const std::shared_ptr<Checkpointer> c = WorkerOf(db);
    return c ? c->passes.load() : 0;
}

int DoneByWriter(const SQLiteDatabase& db) {
    const std::shared_ptr<Checkpointer> c = WorkerOf(db);
    return c ? c->writerPasses.load() : 0;
}

bool RoomToCommit(const SQLiteDatabase& db) {
    const std::shared_ptr<Checkpointer> c = WorkerOf(db);
    return !c || c->RoomToCommit();
}

void RequestTruncate(const SQLiteDatabase& db) {
    // A cut moves the file's version as every other connection reads it: none
    // is asked of a log that is empty already.
    if (LogFileEmpty(db.Handle())) {
        return;
    }
    if (const std::shared_ptr<Checkpointer> c = WorkerOf(db)) {
        c->Wake(true);
    }
}

void LetCatchUp(SQLiteDatabase& db, int maxMs) {
    const std::shared_ptr<Checkpointer> c = WorkerOf(db);
    if (!c || Thread::InMainContext() || db.InTransaction()) {
        return;
    }
    const int frames = c->frames.load();
    if (frames < kWalBreatheFrames) {
        c->breatheAt = kWalBreatheFrames; // the log started again
        return;
    }
    // Past the hard bound the writer always waits: a log that a reader held
    // is written back before it grows on.
    const bool pastBound = frames >= c->HardBound();
    if (frames < c->breatheAt && !pastBound) {
        return;
    }
    // Unless the log is written back, the next wait comes a quarter of the
    // bound later.
    c->breatheAt = frames + kWalBreatheFrames / 4;
    c->Wake(false);
    QElapsedTimer clock;
    clock.start();
    const SQLiteDatabase* key = &db;
    for (;;) {
        // What the last checkpoint (the thread's or the writer's own) found,
        // when it saw the log as it is now.
        if (c->lastLog.load() == frames) {
            if (c->lastCheckpointed.load() == frames) {
                // All of it is in the file: the next write starts the log again.
                c->breatheAt = kWalBreatheFrames;
                return;
            }
            if (c->lastCheckpointed.load() >= 0) {
                return; // a reader holds an older snapshot
            }
        }
        // Past the bound, the thread's pass that refused the writer its own
        // write-back is waited for to its end, however long the disk takes.
        const bool passToEnd = pastBound && c->passRunning.load();
        if (clock.elapsed() >= maxMs && !passToEnd) {
            // The thread is behind: the writer writes the log back itself
            // rather than let it grow on to the hard bound (unless another
            // fiber has begun a transaction on the connection meanwhile).
            if (!db.InTransaction()) {
                c->WriteBackHere(db.Handle());
            }
            if (c->lastLog.load() == frames && c->lastCheckpointed.load() == frames) {
                c->breatheAt = kWalBreatheFrames;
            }
            return;
        }
        Thread::Sleep(2);
        // The connection may have closed meanwhile: only its address is used.
        {
            std::lock_guard<std::mutex> lock(RegistryMutex());
            auto it = Registry().find(key);
            if (it == Registry().end() || it->second.worker != c) {
                return;
            }
        }
        if (c->frames.load() != frames) {
            return; // written to meanwhile
        }
    }
}

} // namespace SQLiteCheckpoints
