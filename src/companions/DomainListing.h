#pragma once
// DomainListing: one listing of the Namescout library's domains (the library,
// a folder group or a smart group, NamescoutDB::ListDomains) on a worker
// thread, on a read-only connection of its own to the file, so that the
// window that shows the domains stays live however long the companion's
// query runs within CompanionDB's bounds.
//
// Made, cancelled and destroyed on the GUI thread. `done` hears the answer on
// that thread, from the event loop, once the listing has ended (a cancelled
// one answers stopped, with no domains); never after the object is gone.
// Destroying a listing under way stops its query and waits for the worker,
// which notices within a few of SQLite's steps.

#include "companions/NamescoutDB.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class DomainListing {
public:
    struct Answer {
        bool ok = false;
        bool stopped = false; // cancelled: nothing to tell
        QStringList domains;
        QString error; // why it failed, for the user
    };

    // Starts listing `group` (nullptr: the whole library; copied) of the file.
    DomainListing(const QString& file, const DomainGroup* group, std::function<void(const Answer&)> done);
    ~DomainListing();
    DomainListing(const DomainListing&) = delete;
    DomainListing& operator=(const DomainListing&) = delete;

    // Stops the query at its next step; the answer says stopped.
    void Cancel() { stop_.store(true); }
    bool Running() const { return running_; }

private:
    void Finish();

    QObject context_; // the GUI thread's end of the answer
    std::unique_ptr<NamescoutDB> db_;
    std::unique_ptr<DomainGroup> group_;
    std::function<void(const Answer&)> done_;
    std::atomic<bool> stop_{false};
    Answer answer_;
    std::thread thread_;
    bool running_ = false;
};
