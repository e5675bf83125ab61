#pragma once
// Puts a large file's new contents on the disk a part at a time, so that a
// stop waits for one part, never for the whole: the compacted copy of the
// database before it takes the file's place, the log of a large write before
// it is written back into the file.

#include <QString>
#include <QtGlobal>
#include <atomic>

namespace DiskSync {

// How much goes to the disk at a time.
constexpr qint64 kPart = qint64(16) << 20;

// Syncs the file (opened as the program opens its own) part by part, asking
// `stop` before each, then whole (little is left by then). When `device` and
// `inode` are given, only that very file is synced. False with errno set when
// the disk refused or the file is not the one given; false when stopped.
bool InParts(const QString& path, const std::atomic<bool>& stop, quint64 device = 0, quint64 inode = 0);

// The same for a file SQLite's connections of the program hold locks on (a
// database): done by a child process, since closing a descriptor of its own
// would let go of every lock the program holds on the file. A stop is
// answered at once: the child is ended and not waited for (false).
bool InPartsApart(const QString& path, const std::atomic<bool>& stop);

// The folder's entries on the disk (after a rename in it).
void Folder(const QString& folder);

// Follows a file that another writes (the compaction's copy), putting each
// whole part of it on the disk as soon as it is written: what is not yet on
// the disk stays within a part or two, however large the file grows, so that
// neither its last sync nor its removal waits for the whole of it.
class Follower {
public:
    Follower(const QString& path, quint64 device, quint64 inode);
    ~Follower();
    Follower(const Follower&) = delete;
    Follower& operator=(const Follower&) = delete;
    // Puts on the disk the parts written whole since the last call.
    void Step(const std::atomic<bool>& stop);

private:
    int fd_ = -1;
    qint64 synced_ = 0;
};

} // namespace DiskSync
