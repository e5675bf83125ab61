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

// The folder's entries on the disk (after a rename in it).
void Folder(const QString& folder);

} // namespace DiskSync
