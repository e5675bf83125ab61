#include "runtime/SQLiteCheckpoints.h"

#include "runtime/SQLiteDatabase.h"
#include "runtime/Thread.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <thread>
#include <unordered_map>

namespace SQLiteCheckpoints {

namespace {

// The checkpoint thread. Its connection reads before every checkpoint: a
// connection that has never read the file has not opened its log, and SQLite
// then has nothing to checkpoint.
class Checkpointer {
public:
    explicit Checkpointer(QByteArray file) : file_(std::move(file)) {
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

    // The writing connection's commit hook (its own thread).
    static int Committed(void* self, sqlite3*, const char*, int frames) {
        auto* c = static_cast<Checkpointer*>(self);
        c->frames.store(frames);
        const int done = c->lastCheckpointed.load();
        if (frames - std::max(done, 0) >= kWakeFrames) {
            c->Wake(false);
        }
        return SQLITE_OK;
    }

    void Wake(bool truncate) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            woken_ = true;
            truncate_ = truncate_ || truncate;
        }
        wake_.notify_all();
    }

    bool Opened() {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return openDone_; });
        return opened_;
    }

    std::atomic<int> frames{0};
    std::atomic<int> passes{0};
    // What the last pass found in the log and wrote back (-1: it could not).
    std::atomic<int> lastLog{-1};
    std::atomic<int> lastCheckpointed{-1};
    // The writer's side only: the log size at which it next waits.
    int breatheAt = kWalBreatheFrames;

private:
    // A megabyte of 4 KB pages.
    static constexpr int kWakeFrames = 256;

    void Run() {
        sqlite3* db = nullptr;
        const bool ok =
            sqlite3_open_v2(file_.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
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
        while (!stop_) {
            wake_.wait_for(lock, std::chrono::milliseconds(kPeriodMs), [this] { return stop_ || woken_; });
            if (stop_) {
                break;
            }
            const bool truncate = truncate_;
            woken_ = false;
            truncate_ = false;
            lock.unlock();
            int log = -1;
            int written = -1;
            sqlite3_exec(db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
            sqlite3_wal_checkpoint_v2(db, "main", truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
                                      &log, &written);
            lastLog.store(log);
            lastCheckpointed.store(written);
            ++passes;
            lock.lock();
        }
        lock.unlock();
        sqlite3_close_v2(db);
    }

    QByteArray file_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool woken_ = false;
    bool truncate_ = false;
    bool openDone_ = false;
    bool opened_ = false;
};

// The connections that asked for the thread, and their threads. Connections
// live on any thread (a worker's own connection too), hence the lock.
struct Entry {
    bool wanted = false;
    std::shared_ptr<Checkpointer> worker;
};

std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}

std::unordered_map<const SQLiteDatabase*, Entry>& Registry() {
    static std::unordered_map<const SQLiteDatabase*, Entry> r;
    return r;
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
    auto worker = std::make_shared<Checkpointer>(QFile::encodeName(db.DatabaseFile()));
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

void Enable(SQLiteDatabase& db, bool on) {
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        Registry()[&db].wanted = on;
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

void RequestTruncate(const SQLiteDatabase& db) {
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
    if (frames < c->breatheAt) {
        return;
    }
    // Unless the log is written back, the next wait comes a quarter of the
    // bound later.
    c->breatheAt = frames + kWalBreatheFrames / 4;
    const int before = c->passes.load();
    c->Wake(false);
    QElapsedTimer clock;
    clock.start();
    const SQLiteDatabase* key = &db;
    while (clock.elapsed() < maxMs) {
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
        if (c->passes.load() == before || c->lastLog.load() != frames) {
            continue;
        }
        if (c->lastCheckpointed.load() == frames) {
            // All of it is in the file: the next write starts the log again.
            c->breatheAt = kWalBreatheFrames;
            return;
        }
        if (c->lastCheckpointed.load() >= 0) {
            return; // a reader holds an older snapshot
        }
    }
}

} // namespace SQLiteCheckpoints
