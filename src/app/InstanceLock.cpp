#include "app/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::~InstanceLock() {
    Release();
}

InstanceLock::Outcome InstanceLock::Take(const QString& folder, int* errorCode) {
    if (Held() && QDir(folder) == QDir(folder_)) {
        return Outcome::Taken;
    }
    Release();
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(kFileName)));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errorCode) {
            *errorCode = errno;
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
    return Outcome::Taken;
}

void InstanceLock::Write(const char* state) {
    if (fd_ < 0) {
        return;
    }
    const size_t length = std::strlen(state);
    if (::pwrite(fd_, state, length, 0) == ssize_t(length)) {
        (void)::ftruncate(fd_, off_t(length));
        ::fdatasync(fd_);
    }
}

void InstanceLock::MarkOpen() {
    Write("open\n");
}

void InstanceLock::MarkClosed() {
    Write("closed\n");
}

void InstanceLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_); // lets the lock go
    }
    fd_ = -1;
    folder_.clear();
    endedUncleanly_ = false;
}
