#pragma once
// Every file SQLite opens (a database, its -wal log and -shm index, a journal)
// is opened the way the program opens its own files (Folders::OpenOwnFile):
// without waiting, without following a symbolic link at the last step, and
// refused unless it is a regular file, as seen on the open descriptor. So a
// named pipe, a socket or a device put where the database was a moment
// before its open cannot hold the program: the open fails at once
// (SQLITE_CANTOPEN) and what stood there is kept for the words the user
// reads. SQLite itself follows a link the user made to the database by name
// first (its companions have to be files of their own).
//
// Done in the system VFS's own open call (its xSetSystemCall), so every VFS
// built on it, and every connection of the process, is covered.
//
// Its writes go through the same road: a write the system refuses is recorded
// for the thread with its error number and the file it went to (the database,
// its log, or a temporary file of a large sort or temporary table), so the
// words for a refused write name the disk that refused it.

#include "runtime/WriteFailure.h"

#include <QString>
#include <atomic>

namespace SQLiteOpen {

// Puts the open in place, once for the process; any thread, any number of
// times. Done before the first connection of the program opens.
void Install();

// What the last open that was refused for its kind on this thread found:
// the path SQLite opened and what stands there in plain words (Folders'
// kinds); both empty when none. Taking it clears it.
struct Refusal {
    QString path;
    QString kind;
};
Refusal TakeRefusal();

// The last write SQLite's VFS made on this thread that the system refused:
// its error number and the file's path (a temporary file's path as it was
// before it was removed); empty when none. Taking it clears it.
WriteFailure::Fault TakeWriteFault();

// While it lives, a truncation SQLite's VFS makes of the file (known by its
// device and inode) is skipped once `stop` is set, and taken by SQLite as
// done: the file is abandoned, and its rollback would otherwise give its
// gigabytes back to the disk page by page while the stop waits (the
// optimisation's compacted copy, removed whole instead). Any thread.
class UntruncatedOnStop {
public:
    UntruncatedOnStop(quint64 device, quint64 inode, const std::atomic<bool>* stop);
    ~UntruncatedOnStop();
    UntruncatedOnStop(const UntruncatedOnStop&) = delete;
    UntruncatedOnStop& operator=(const UntruncatedOnStop&) = delete;

private:
    quint64 device_;
    quint64 inode_;
};

} // namespace SQLiteOpen
