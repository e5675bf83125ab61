#include "db/DiskSync.h"

#include "runtime/Folders.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DiskSync {

bool InParts(const QString& path, const std::atomic<bool>& stop, quint64 device, quint64 inode) {
    QString kind;
    const int fd = Folders::OpenOwnFile(QFile::encodeName(path).constData(), O_RDWR, 0, &kind);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && device != 0 && (quint64(st.st_dev) != device || quint64(st.st_ino) != inode)) {
        ok = false;
        errno = ESTALE;
    }
    for (qint64 at = 0; ok && at < qint64(st.st_size); at += kPart) {
        ok = !stop.load() &&
             ::sync_file_range(fd, at, kPart,
                               SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) == 0;
    }
    ok = ok && !stop.load() && ::fdatasync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

void Folder(const QString& folder) {
    QString kind;
    const int fd = Folders::OpenOwnFile(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY, 0, &kind, true);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

Follower::Follower(const QString& path, quint64 device, quint64 inode) {
    QString kind;
    fd_ = Folders::OpenOwnFile(QFile::encodeName(path).constData(), O_RDWR, 0, &kind);
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || quint64(st.st_dev) != device || quint64(st.st_ino) != inode)) {
        ::close(fd_);
        fd_ = -1;
    }
}

Follower::~Follower() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void Follower::Step(const std::atomic<bool>& stop) {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        return;
    }
    while (!stop.load() && synced_ + kPart <= qint64(st.st_size)) {
        if (::sync_file_range(fd_, synced_, kPart,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
            return;
        }
        synced_ += kPart;
    }
}

} // namespace DiskSync
