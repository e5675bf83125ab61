#pragma once
// DomainListing: one listing of the Namescout library's domains (the library,
// a folder group or a smart group, NamescoutDB::ListDomains) on a worker
// thread (companions/CompanionRead), on a read-only connection of its own to
// the file, so that the window that shows the domains stays live however long
// the companion's query runs within CompanionDB's bounds.
//
// Made, cancelled and destroyed on the GUI thread. `done` hears the answer on
// that thread, from the event loop, once the listing has ended (a cancelled
// one answers stopped, with no domains); never after the object is gone.
// Destroying a listing under way stops its query and waits for the worker,
// which notices within a few of SQLite's steps.

#include "companions/CompanionRead.h"
#include "companions/NamescoutDB.h"

#include <QStringList>
#include <functional>
#include <memory>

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
    DomainListing(const DomainListing&) = delete;
    DomainListing& operator=(const DomainListing&) = delete;

    // Stops the query at its next step; the answer says stopped.
    void Cancel() { read_->Cancel(); }
    bool Running() const { return read_->Running(); }

private:
    // What the worker finds, kept until the answer is told.
    std::shared_ptr<QStringList> domains_ = std::make_shared<QStringList>();
    std::unique_ptr<CompanionRead> read_;
};
