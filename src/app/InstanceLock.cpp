#include "app/InstanceLock.h"

#include "runtime/Folders.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

InstanceLock::~InstanceLock() {
    Release();
}

QString InstanceLock::FilePath(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(kFileName));
}

InstanceLock::Outcome InstanceLock::Take(const QString& folder, int* errorCode, QString* kind) {
    if (Held() && QDir(folder) == QDir(folder_)) {
        return Outcome::Taken;
    }
    Release();
    const QByteArray path = QFile::encodeName(FilePath(folder));
    // Non-blocking, so a named pipe in its place is found, not waited on.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int error = errno;
        struct stat link {};
        if (error == ELOOP && ::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
            if (kind) {
                *kind = Folders::kSymbolicLink();
            }
            return Outcome::NotAFile;
        }
        const QString other = Folders::NotAFileKind(FilePath(folder));
        if (!other.isEmpty()) {
            if (kind) {
                *kind = other;
            }
            return Outcome::NotAFile;
        }
        if (errorCode) {
            *errorCode = error;
        }
        return Outcome::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        if (!S_ISREG(info.st_mode) && info.st_mode != 0) {
            if (kind) {
                *kind = Folders::NotAFileKind(FilePath(folder));
            }
            return Outcome::NotAFile;
        }
        if (errorCode) {
            *errorCode = error;
        }
        return Outcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return Outcome::HeldByOther;
        }
        if (errorCode) {
            *errorCode = error;
        }
        return Outcome::Failed;
    }
    char state[16] = {};
    const ssize_t n = ::pread(fd, state, sizeof state - 1, 0);
    endedUncleanly_ = n >= 4 && std::strncmp(state, "open", 4) == 0;
    fd_ = fd;
    folder_ = folder;
    // A new lock file says at once that nothing is open, whether or not this
    // start goes on to open the database. An empty file, which a power cut
    // may leave of it, says the same: nothing waits for the disk.
    if (n == 0) {
        Write("closed\n", false);
    }
    return Outcome::Taken;
}

void InstanceLock::Write(const char* state, bool sync) {
    if (fd_ < 0) {
        return;
    }
    const size_t length = std::strlen(state);
    if (::pwrite(fd_, state, length, 0) == ssize_t(length)) {
        (void)::ftruncate(fd_, off_t(length));
        unsynced_ = !sync;
        if (sync) {
            ::fdatasync(fd_);
        }
    }
}

void InstanceLock::MarkOpen(bool waitForDisk) {
    Write("open\n", waitForDisk);
}

void InstanceLock::WaitForDisk() {
    if (fd_ >= 0 && unsynced_) {
        unsynced_ = false;
        ::fdatasync(fd_);
    }
}

void InstanceLock::MarkClosed() {
    Write("closed\n");
}

void InstanceLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_); // lets the lock go
    }
    fd_ = -1;
    unsynced_ = false;
    folder_.clear();
    endedUncleanly_ = false;
}
