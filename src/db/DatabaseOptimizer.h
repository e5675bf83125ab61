#pragma once
// Checks and shrinks the rank database: reads the whole file (SQLite's
// quick_check) and stops with nothing changed when it is damaged; deletes the
// stored results of other sites ranked
// below the top N (for one website or all) in a transaction of its own
// (LongDeletes, in parts), then
// compacts the file with VACUUM outside any transaction. It works on a
// connection of its own, so it may run on a worker thread while the window
// stays responsive; the caller commits its own pending work first.
//
// A failed delete is rolled back and nothing is compacted; a failed compaction
// leaves the file as the delete left it (SQLite undoes the half-made copy).
// Either way the reason is told in plain words.
//
// A stop (the caller's flag, or the end of the session: the connection is
// listed for DatabaseWorker::StopAll) reaches every step within SQLite's
// progress handler's turn: the check ends, the removal is undone, or, once it
// is committed, the compaction is left out or undone. Nothing is half-done.

#include "runtime/WriteFailure.h"

#include <QString>
#include <atomic>
#include <functional>

namespace DatabaseOptimizer {

enum class Stage { Checking, Removing, Compacting };

struct Outcome {
    bool removed = false;   // the delete was committed
    bool compacted = false; // VACUUM finished
    qint64 rowsRemoved = 0;
    bool damaged = false; // the check found damage; nothing was changed
    QString error;        // empty on success; what went wrong, for the user
};

// The keep-the-top text as the dialog takes it: a whole number from 1 to 99,
// or 0 when the text is empty, not a number or out of range.
int KeepCount(const QString& text);

// What an SQLite result code means to a user. With the database file, a
// refused write names its cause and place (the database's disk, the
// temporary folder VACUUM writes its copy in), from what the system refused
// (`fault`) or what the place shows.
QString PlainReason(int sqliteCode, const QString& sqliteMessage, const QString& databaseFile = {},
                    const WriteFailure::Fault& fault = {});

using Progress = std::function<void(Stage, qint64 done, qint64 total)>;

// What the caller may add to a run.
struct Control {
    // Set (on any thread) to stop the work; nullptr: only the end of the
    // session stops it.
    std::atomic<bool>* stop = nullptr;
    // Called on the running thread from SQLite's progress handler while the
    // compaction's statement runs, with the stop flag the handler answers
    // (tests hold the compaction there until it is stopped).
    std::function<void(const std::atomic<bool>& stop)> compacting;
};

// Runs both steps on the database file. urlId < 0 means every website.
// progress (called on the running thread) tells which step starts (done and
// total 0) and, while the old results go, how far the removal is. Stopped,
// the outcome says what was done (error empty: nobody is told of it).
Outcome Run(const QString& databaseFile, int keep, qint64 urlId, const Progress& progress = nullptr,
            const Control& control = {});

} // namespace DatabaseOptimizer
