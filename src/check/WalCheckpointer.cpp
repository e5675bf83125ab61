#include "check/WalCheckpointer.h"

#include "db/DBGlobals.h"
#include "db/RankDB.h"

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>

class WalCheckpointer::Worker : public QThread {
public:
    explicit Worker(QString file) : file_(std::move(file)) {}
    ~Worker() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        wait();
    }
    std::atomic<int> checkpoints{0};

protected:
    void run() override {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file_.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            wake_.wait_for(lock, std::chrono::milliseconds(kPeriodMs), [this] { return stop_; });
            lock.unlock();
            // PASSIVE: copies what no reader still needs; a busy answer is fine.
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            ++checkpoints;
            lock.lock();
        }
        lock.unlock();
        sqlite3_close_v2(db);
    }

private:
    QString file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
};

WalCheckpointer::WalCheckpointer() = default;

WalCheckpointer::~WalCheckpointer() {
    Stop();
}

void WalCheckpointer::Start(cDB& db) {
    Stop();
    if (db.DataBaseFile.isEmpty()) {
        return;
    }
    db_ = &db;
    db.SQLExecute(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    worker_ = std::make_unique<Worker>(db.DataBaseFile);
    worker_->start(QThread::LowPriority);
}

void WalCheckpointer::Stop() {
    if (!worker_) {
        return;
    }
    worker_.reset();
    // Unless the shared database was closed meanwhile.
    if (db_ && static_cast<cDB*>(DBGlobals::MyDB()) == db_) {
        db_->SQLExecute(QStringLiteral("PRAGMA wal_autocheckpoint=1000"));
    }
    db_ = nullptr;
}

int WalCheckpointer::Checkpoints() const {
    return worker_ ? worker_->checkpoints.load() : 0;
}
