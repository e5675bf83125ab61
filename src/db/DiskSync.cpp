/*
 * Large files are written out range by range with sync_file_range, and one fdatasync at the end
 * makes the result durable, so that last call finds little left to do. InParts does this on the
 * calling thread; InPartsApart has a cloned child do it and waits for one result byte on a pipe.
 * Follower keeps its descriptor and its position between calls to Step, and leaves the tail and
 * the final sync to others.
 */
#include "db/DiskSync.h"

#include "runtime/Folders.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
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
    // A device of 0 means that no identity was given, and the check is left out.
    if (ok && device != 0 && (quint64(st.st_dev) != device || quint64(st.st_ino) != inode)) {
        ok = false;
        errno = ESTALE;
    }
    // A file of 40 MiB goes in three ranges, from 0, 16 and 32 MiB; the last may reach past the
    // end of the file.
    for (qint64 at = 0; ok && at < qint64(st.st_size); at += kPart) {
        ok = !stop.load() &&
             ::sync_file_range(fd, at, kPart,
                               SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) == 0;
    }
    // sync_file_range writes neither metadata nor the disk's own cache, so only this call makes
    // the data durable.
    ok = ok && !stop.load() && ::fdatasync(fd) == 0;
    // close may change errno, which the caller reads for the reason.
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

namespace {
// In the child: system calls only (a copy of a process of many threads).
[[noreturn]] void SyncInChild(const char* name, int told) {
    const auto closeRange = [](unsigned from, unsigned to) {
        if (from <= to) {
            ::syscall(SYS_close_range, from, to, 0U);
        }
    };
    // With `told` at 5 this closes 3 to 4 and then 6 upwards; with `told` at 3 the first range is
    // empty and skipped.
    closeRange(3, unsigned(told) - 1);
    closeRange(unsigned(told) + 1, ~0U);
    char ok = 0;
    const int fd = ::open(name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ok = 1;
        for (off_t at = 0; ok && at < st.st_size; at += kPart) {
            ok = ::sync_file_range(fd, at, kPart,
                                   SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) ==
                 0;
        }
        ok = ok && ::fdatasync(fd) == 0;
    }
    ::syscall(SYS_write, told, &ok, 1);
    ::syscall(SYS_exit_group, 0);
    __builtin_unreachable();
}
} // namespace

bool InPartsApart(const QString& path, const std::atomic<bool>& stop) {
    // Encoded before the clone, because the child must not allocate memory.
    const QByteArray name = QFile::encodeName(path);
    int told[2] = {-1, -1};
    if (::pipe2(told, O_CLOEXEC) != 0) {
        return false;
    }
    // A copy of the process, as fork makes it, without the handlers a library
    // may have registered for fork.
    const long pid = ::syscall(SYS_clone, long(SIGCHLD), 0L, 0L, 0L, 0L);
    if (pid == 0) {
        SyncInChild(name.constData(), told[1]);
    }
    ::close(told[1]);
    if (pid < 0) {
        ::close(told[0]);
        return false;
    }
    for (;;) {
        pollfd ready{told[0], POLLIN, 0};
        // Each turn lasts 5 ms at most, so a stop is noticed quickly. An interrupted poll counts
        // as a turn without an answer.
        if (::poll(&ready, 1, 5) > 0) {
            char ok = 0;
            // A child that died without an answer closes the pipe, and the read gives 0 bytes: a
            // failure.
            const ssize_t n = ::read(told[0], &ok, 1);
            ::close(told[0]);
            ::waitpid(pid_t(pid), nullptr, 0);
            return n == 1 && ok == 1 && !stop.load();
        }
        if (stop.load()) {
            // The child may be inside a part the disk is writing: it ends
            // once the part is done, and nothing here waits for that.
            ::kill(pid_t(pid), SIGKILL);
            ::close(told[0]);
            // The killed child still has to be reaped, or it would stay as a zombie.
            std::thread([pid] { ::waitpid(pid_t(pid), nullptr, 0); }).detach();
            return false;
        }
    }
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
    // Another file under the same name is let go, and each Step then does nothing.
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
    // With 40 MiB written, the parts at 0 and 16 MiB go out; the one at 32 MiB waits until the
    // file reaches 48 MiB.
    while (!stop.load() && synced_ + kPart <= qint64(st.st_size)) {
        if (::sync_file_range(fd_, synced_, kPart,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
            // The position stays where it was, so the next call tries this part again.
            return;
        }
        synced_ += kPart;
    }
}

} // namespace DiskSync
