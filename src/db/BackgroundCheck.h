#pragma once
// The full check of a database file (DatabaseCheck::Examine with quick_check)
// on a thread of its own and a read-only connection of its own, while the
// program goes on working with the file: nobody waits for it. Made and driven
// on the GUI thread, which polls Progress and hears of the end through
// Finished, delivered there.
//
// Progress is the share of the database's pages read so far, counted by a
// VFS that passes every call on to the system's own and counts the pages the
// check's connection reads, of the main file and of its -wal log (where the
// pages written since the last checkpoint are read). quick_check reads each
// page in use once (never the free ones), then the pages of the tables once
// more; how many those are is estimated from the pages read so far, so the
// figure grows evenly, reaches the end as the reading does, and stays below 1
// until the check has ended.
//
// Cancel (or destroying the object) interrupts the check within a page or
// two (sqlite3_interrupt) and waits for its thread; a cancelled check reports
// Finished with `cancelled` and no verdict. The check changes nothing in the
// file.

#include "db/DatabaseCheck.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class BackgroundCheck : public QObject {
    Q_OBJECT
public:
    // Runs on the check's thread after each page it reads of the main file,
    // with the count of pages read (a test holds the check there, in the
    // middle of its reading, or cancels it).
    using PageRead = std::function<void(qint64 pagesRead)>;

    explicit BackgroundCheck(const QString& file, QObject* parent = nullptr, PageRead pageRead = {});
    ~BackgroundCheck() override;
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;

    const QString& File() const { return file_; }
    void Start();
    // Asks the check to stop; Finished follows with `cancelled`.
    void Cancel();
    bool Running() const { return running_; }
    // 0 to just under 1 while it runs; 1 once it has ended.
    double Progress() const;

    // The counts behind Progress, shared with the counting VFS.
    struct Counts {
        std::atomic<qint64> pageReads{0};     // pages read, each time
        std::atomic<qint64> distinctPages{0}; // pages read at least once
        std::atomic<qint64> tablePages{0};    // of those, pages of a table's tree
        std::atomic<qint64> pageSize{0};
        std::atomic<qint64> pagesInUse{0}; // the database's pages less its free ones; 0 until known
        PageRead pageRead;                 // set before the check's thread starts
        // Set: the check ends at the next page it reads (its connection is
        // interrupted from inside the read, while its statement runs).
        const std::atomic<bool>* stop = nullptr;
        // The check's own connection while it is open: written on the
        // check's thread under the lock, read there or under the lock.
        std::mutex connectionLock;
        void* connection = nullptr;
    };

    // The full check on the calling thread, counted into `counts`: what the
    // check's thread runs, and what a worker that checks a file before it
    // changes it runs itself. Every page the check reads, from its first
    // statement on (the tables' ends before quick_check, and quick_check's
    // reading of the trees, which no progress handler reaches), asks
    // `counts.stop`, so a stop is answered within a page at any point.
    static DatabaseCheck::Result ExamineCounted(const QString& file, Counts& counts);

    // The distinct pages of the file read so far, and how many it has.
    qint64 PagesRead() const { return counts_->distinctPages.load(); }
    qint64 PageCount() const {
        const qint64 pageSize = counts_->pageSize.load();
        return pageSize > 0 ? fileSize_ / pageSize : 0;
    }

Q_SIGNALS:
    void Finished(const DatabaseCheck::Result& result, bool cancelled);

private:
    void Run();
    QString file_;
    qint64 fileSize_ = 0;
    std::unique_ptr<Counts> counts_;
    std::atomic<bool> cancelled_{false};
    bool running_ = false;
    bool done_ = false;
    std::thread thread_;
};
