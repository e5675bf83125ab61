#pragma once
// DomainListing: one listing of the Namescout library's domains (the library,
// a folder group or a smart group, NamescoutDB::ListDomains) on a worker
// thread (companions/CompanionRead), on a read-only connection of its own to
// the file, so that the window that shows the domains stays live however long
// the companion's query runs within CompanionDB's bounds.
//
// Made, cancelled and destroyed on the GUI thread. Given `part`, the domains
// come to it a part at a time (at most NamescoutDB::kDomainPart) on that
// thread, from the event loop, as they are read; the worker reads on while
// at most kPartsWaiting parts wait to be taken, and waits past that, so that
// what the listing holds is bounded by a part whatever the library's size.
// Without it they come whole with the answer. `done` hears the answer on the
// GUI thread, from the event loop, once the listing has ended and every part
// read has been taken (a cancelled one answers stopped, with no domains, and
// hands over no part after the Cancel); never after the object is gone. A
// listing that failed may have handed over parts: they are not the whole.
// Destroying a listing under way stops its query and waits for the worker,
// which notices within a few of SQLite's steps.

#include "companions/CompanionRead.h"
#include "companions/NamescoutDB.h"
#include "db/KeywordStore.h"

#include <QObject>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class DomainListing {
public:
    struct Answer {
        bool ok = false;
        bool stopped = false; // cancelled: nothing to tell
        QStringList domains;  // without a part handler
        QString error;        // why it failed, for the user
    };
    using Part = std::function<void(KeywordStore& part)>;
    static constexpr int kPartsWaiting = 2;

    // Starts listing `group` (nullptr: the whole library; copied) of the file.
    DomainListing(const QString& file, const DomainGroup* group, std::function<void(const Answer&)> done);
    DomainListing(const QString& file, const DomainGroup* group, Part part, std::function<void(const Answer&)> done);
    ~DomainListing();
    DomainListing(const DomainListing&) = delete;
    DomainListing& operator=(const DomainListing&) = delete;

    // Stops the query at its next step; the answer says stopped.
    void Cancel();
    bool Running() const { return read_->Running(); }

private:
    // The parts read and not yet taken, between the worker and the GUI thread.
    struct Waiting {
        std::mutex lock;
        std::condition_variable taken;
        std::deque<KeywordStore> parts;
        bool closing = false; // cancelled or going: nothing more is handed over
    };
    // Hands the first waiting part, or all, to `part_` (GUI thread): one a
    // turn of the event loop while the worker reads.
    void TakeParts(bool all);

    QObject context_; // the GUI thread's end of the parts
    Part part_;
    bool cancelled_ = false;
    std::shared_ptr<Waiting> waiting_ = std::make_shared<Waiting>();
    // What the worker finds without a part handler, kept until the answer is told.
    std::shared_ptr<QStringList> domains_ = std::make_shared<QStringList>();
    std::unique_ptr<CompanionRead> read_;
};
