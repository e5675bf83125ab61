#pragma once
// CompanionRead: one read of a companion program's file on a worker thread,
// on a read-only connection of its own, so that the window that asked stays
// live however long the companion's queries run within CompanionDB's bounds.
// DomainListing lists Namescout's domains through it; the windows read their
// companion's groups and websites through it.
//
// Made, cancelled and destroyed on the GUI thread. The connection is opened
// there, then used by `read` on the worker alone until it returns; `done`
// hears the outcome on the GUI thread, from the event loop, once the read has
// ended (a cancelled one answers stopped), with the connection still open so
// that its failure can be told; never after the object is gone. Destroying a
// read under way stops its query and waits for the worker, which notices
// within a few of SQLite's steps.

#include "companions/CompanionDB.h"
#include "runtime/Result.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class CompanionRead {
public:
    struct Outcome {
        bool ok = false;
        bool stopped = false; // cancelled: nothing to tell
        QString error;        // why it failed, for the user
    };
    // Reads through the connection; the failure, with its plain reason, when
    // it could not.
    using Read = std::function<Result<void>(CompanionDB& db)>;
    using Done = std::function<void(const Outcome& outcome, CompanionDB& db)>;

    // Opens `db` (made by the caller, its messages inhibited) on `file` and
    // starts `read` with it; a file that does not open answers its error.
    CompanionRead(std::unique_ptr<CompanionDB> db, const QString& file, Read read, Done done);
    ~CompanionRead();
    CompanionRead(const CompanionRead&) = delete;
    CompanionRead& operator=(const CompanionRead&) = delete;

    // Stops the query at its next step; the outcome says stopped.
    void Cancel() { stop_.store(true); }
    bool Running() const { return running_; }

private:
    void Finish();

    QObject context_; // the GUI thread's end of the outcome
    std::unique_ptr<CompanionDB> db_;
    Read read_;
    Done done_;
    std::atomic<bool> stop_{false};
    Outcome outcome_;
    std::thread thread_;
    bool running_ = false;
};
