#pragma once
// Checks and shrinks the rank database: reads the whole file (SQLite's
// quick_check) and stops with nothing changed when it is damaged; deletes the
// stored results of other sites ranked
// below the top N (for one website or all) in a transaction of its own
// (LongDeletes, in parts), then
// compacts the file. It works on a connection of its own, so it may run on a
// worker thread while the window stays responsive; the caller commits its own
// pending work first.
//
// The compaction writes a compacted copy beside the file (VACUUM INTO, in the
// folder of the real file, symbolic links followed, so on the same disk),
// checks it whole, puts it on the disk in parts, gives it the file's mode,
// owner and group, and only then puts it in the file's place by a rename,
// once every connection to the file is closed (PutInPlace; reopened after).
// A link to the file stays a link, to the compacted file. Until the rename
// the file is untouched, and no log grows with the copy: the work may be
// abandoned at any point, the half-written copy removed (only the very file
// the compaction made, told by its device and inode), the file as the
// removal left it.
//
// No write committed before the copy is in place is lost, whatever made it:
// from before the copy's snapshot until the rename the file's write lock is
// held by a connection of the compaction's own (WriteHold), so no other
// connection, of this program or another, commits meanwhile. To put the copy
// in place that connection takes the file to itself (it leaves write-ahead
// logging, which only the file's one connection may do, and locks the file
// whole); should another connection still hold the file, or have committed in
// the instant between, nothing is moved, the removal is kept, and the user is
// told so in plain words.
//
// Every copy is listed in a record beside the file ("<name>.compacting-record")
// before it has a name, so a copy a kill left behind is known as the
// program's own: the next start and the next optimisation remove it (and
// nothing else), or name it when it cannot be removed. The record is read
// with a bound (kRecordBound); what stands at its name and cannot be it (a
// named pipe, a folder, a link, a file over the bound) is set aside unread,
// so neither the start nor an optimisation waits on it or fills the memory.
// The old file's blocks and those of a removed copy are given back to the
// disk by a child process of their own, so neither a window nor the end of
// the program waits while the disk frees gigabytes; a copy whose work was
// stopped is removed whole, never cut back page by page first.
//
// A failed delete is rolled back and nothing is compacted; a failed compaction
// leaves the file as the delete left it. Either way the reason is told in
// plain words.
//
// A stop (the caller's flag, or the end of the session: the connection is
// listed for DatabaseWorker::StopAll) reaches every step at once: the check
// at the next page it reads (its opening and first reads included), the
// removal and the copy within SQLite's progress handler's turn, the copy's
// check at its next page, its syncing between two parts. Nothing is
// half-done.

#include "runtime/WriteFailure.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class RankDB;

namespace DatabaseOptimizer {

enum class Stage { Checking, Removing, Compacting };

// The compacted copy, whole, checked and on the disk, until it is put in the
// file's place or removed; known by what the compaction made (device and
// inode), so that nothing else of that name is ever removed or moved. While
// it lives the copy is held open and its record locked (a start of another
// copy of the program leaves it alone).
struct CopyFile;
struct Copy {
    QString path; // empty: none
    QString file; // the real database file it is a copy of
    quint64 device = 0;
    quint64 inode = 0;
    std::shared_ptr<CopyFile> handle;
    // Whether the path still names the file the compaction made.
    bool StillOurs() const;
    // Removes it (and SQLite's journal of it) when it is still ours, its
    // blocks given back by a process of their own; clears the path. False when
    // it is still there (listed for the next start).
    bool Remove();
};

// The file's write lock, held by a connection of its own from before the
// copy's snapshot until the copy is in place (see above).
class WriteHold;

struct Outcome {
    bool removed = false;   // the delete was committed
    bool compacted = false; // the compacted copy is in the file's place
    qint64 rowsRemoved = 0;
    bool damaged = false; // the check found damage; nothing was changed
    QString error;        // empty on success; what went wrong, for the user
    // For a damaged file: the whole list of faults, for the message's details
    // (error holds their count and the first).
    QString details;
    // Set when the copy waits to be put in place (Control::putInPlaceLater),
    // with the write lock held until then.
    Copy copy;
    std::shared_ptr<WriteHold> hold;
    // Copies an earlier optimisation made and left (a kill) that could not be
    // removed: named to the user.
    QStringList left;
    // What stood at the record's name and could not be the program's record
    // (not a regular file, or longer than kRecordBound): the name it was
    // kept under, unread, told with the copies left.
    QString recordSetAside;
};

// The longest record of copies read: a record lists at most the 99 names a
// copy may take, some 33 KB.
constexpr qint64 kRecordBound = qint64(1) << 20;

// The database file with every symbolic link on its way followed: the file
// that is compacted, in whose folder the copy is made; empty when there is none.
QString RealFile(const QString& databaseFile);

// Removes the copies an earlier optimisation of the file made and left behind
// (listed in its record), nothing else; answers those that could not be
// removed. The start calls it before it opens the file; the optimisation too.
QStringList RemoveLeftCopies(const QString& databaseFile);
// What the user is told of out.left and out.recordSetAside; empty when
// nothing was left.
QString LeftCopiesNotice(const Outcome& out);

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
    // Called on the running thread at each page the checks read (the file's
    // and the copy's), with the stop flag they answer (tests hold a check
    // there).
    std::function<void(const std::atomic<bool>& stop)> checking;
    // Called on the thread that puts the copy in place, once the write lock
    // was let go and before the file is taken alone (tests commit there).
    std::function<void()> beforeTakingAlone;
    // Called there once the file is taken alone, before the copy takes its
    // place (tests open another connection there).
    std::function<void()> afterTakingAlone;
    // The copy is left for the caller to put in place (PutInPlace, on the
    // thread of the file's other connections) instead of being put there by
    // Run, which has only its own to close.
    bool putInPlaceLater = false;
};

// Runs both steps on the database file. urlId < 0 means every website.
// progress (called on the running thread) tells which step starts (done and
// total 0) and, while the old results go, how far the removal is. Stopped,
// the outcome says what was done (error empty: nobody is told of it).
Outcome Run(const QString& databaseFile, int keep, qint64 urlId, const Progress& progress = nullptr,
            const Control& control = {});

// Puts the compacted copy in the file's place: `closeAll` closes every
// connection to the file (false: one could not be closed, nothing is moved),
// the copy takes the file's name (and that is on the disk), and `reopen`
// opens what closeAll closed, moved or not. Should another connection still
// hold the file, or another have committed since the copy's snapshot,
// nothing is moved. Sets out.compacted, or out.error; the copy is removed
// when it is not moved, and the write lock let go either way. The old file's
// blocks are given back by a process of their own.
void PutInPlace(const QString& databaseFile, Outcome& out, const std::function<bool()>& closeAll,
                const std::function<void()>& reopen);
// The same on the thread of the rank database's own connection (the GUI
// thread), which is closed meanwhile and opened again. Nothing is moved while
// another work's connection is open or a write of the program's own is under
// way; the results readers are stopped (the views read again after the work).
void PutInPlace(RankDB& db, Outcome& out);

} // namespace DatabaseOptimizer
