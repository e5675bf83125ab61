#pragma once
// Keeps the rank database's write-ahead log from being written back to the
// file on the event loop while a check runs. A check commits every page; every
// thousand log pages SQLite would copy the log into the file and sync it from
// inside one of those commits, a stall of tens to hundreds of milliseconds on
// a busy disk. While started, the main connection's automatic checkpoint is off
// and a thread of its own, with its own connection to the file, checkpoints the
// log twice a second in PASSIVE mode (it never waits for, nor blocks, the
// connection that writes). Stop switches the automatic checkpoint on again.

#include <QString>
#include <memory>

class cDB;

class WalCheckpointer {
public:
    WalCheckpointer();
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Nothing happens for a database without a file.
    void Start(cDB& db);
    void Stop();
    bool IsRunning() const { return worker_ != nullptr; }
    // Checkpoints the worker has run (tests).
    int Checkpoints() const;

    static constexpr int kPeriodMs = 500;

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
    cDB* db_ = nullptr;
};
