#pragma once
// The data folder's lock: one running copy of the application per data folder,
// and the record of whether the last one ended properly.
//
// The lock is an flock on "Quorvane.lock" in the data folder, which the system
// lets go when the process ends however it ends, so a crash never leaves a
// stale lock. The file also says whether the database is open ("open") or was
// closed properly ("closed"): found "open" when the lock is taken, the copy
// before ended without closing it, and the start-up checks the whole file.
// The file is never removed (removing a locked file would let a third copy
// lock a new one beside it). Only a regular file serves: anything else in its
// place (a symbolic link, a named pipe, a socket, a folder, a device) is
// refused without being read or written, and never waited on.

#include <QString>

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Outcome { Taken, HeldByOther, Failed, NotAFile };
    // Takes the folder's lock (a lock held already by this object for the
    // folder is kept). Failed: the lock file could not be made or read, with
    // the system's error in errorCode. NotAFile: something else has the lock
    // file's name, its kind in plain words in `kind` (Folders::kSymbolicLink,
    // Folders::NotAFileKind).
    Outcome Take(const QString& folder, int* errorCode = nullptr, QString* kind = nullptr);
    // The lock file's path in the folder.
    static QString FilePath(const QString& folder);
    bool Held() const { return fd_ >= 0; }
    const QString& Folder() const { return folder_; }
    // Whether the copy before left the database open, as found when the lock
    // was taken.
    bool EndedUncleanly() const { return endedUncleanly_; }
    // An end without MarkClosed after MarkOpen counts as unclean; MarkClosed
    // says so only once every connection to the database has closed (the
    // workers' first, then the program's own, which removes the log), so
    // "closed" never stands beside a log still in use. MarkOpen also
    // serves to ask for a full check at the next start. Each waits until the
    // state is on the disk, unless `waitForDisk` is false: then the state is
    // written (an end by a kill or a crash finds it) and WaitForDisk puts it
    // on the disk later.
    void MarkOpen(bool waitForDisk = true);
    void MarkClosed();
    // Waits until the state last written without waiting is on the disk (at
    // once when there is none).
    void WaitForDisk();
    void Release();

    static constexpr const char* kFileName = "Quorvane.lock";

private:
    // `sync`: waits until the state is on the disk.
    void Write(const char* state, bool sync = true);
    int fd_ = -1;
    // A state written without waiting for the disk.
    bool unsynced_ = false;
    QString folder_;
    bool endedUncleanly_ = false;
};
