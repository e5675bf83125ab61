#include "runtime/SQLiteOpen.h"

#include "runtime/Folders.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace SQLiteOpen {

namespace {

thread_local Refusal tRefusal;
thread_local WriteFailure::Fault tWriteFault;

// The path of an open descriptor, as the system names it; a removed file
// (SQLite removes its temporary files at once) keeps the path it had.
QString PathOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) {
        return {};
    }
    QString path = QFile::decodeName(QByteArray(target, int(n)));
    const QString removed = QStringLiteral(" (deleted)");
    if (path.endsWith(removed)) {
        path.chop(removed.size());
    }
    return path;
}

void NoteRefused(int fd, int error) {
    if (error == EINTR || error == EAGAIN) {
        return;
    }
    tWriteFault = {error, PathOf(fd)};
    errno = error;
}

ssize_t Write(int fd, const void* bytes, size_t count) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0) {
        NoteRefused(fd, errno);
    }
    return n;
}

ssize_t Pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    const ssize_t n = ::pwrite(fd, bytes, count, offset);
    if (n < 0) {
        NoteRefused(fd, errno);
    }
    return n;
}

ssize_t Pwrite64(int fd, const void* bytes, size_t count, off_t offset) {
    const ssize_t n = ::pwrite64(fd, bytes, count, offset);
    if (n < 0) {
        NoteRefused(fd, errno);
    }
    return n;
}

// posix_fallocate answers its error instead of setting errno.
int Allocate(int fd, off_t offset, off_t length) {
    const int error = ::posix_fallocate(fd, offset, length);
    if (error != 0) {
        const int saved = errno;
        NoteRefused(fd, error);
        errno = saved;
    }
    return error;
}

// The files whose truncation is skipped once their stop is set
// (UntruncatedOnStop).
struct Untruncated {
    quint64 device = 0;
    quint64 inode = 0;
    const std::atomic<bool>* stop = nullptr;
};
struct UntruncatedList {
    std::mutex lock;
    std::vector<Untruncated> files;
};
UntruncatedList& Untruncateds() {
    static UntruncatedList list;
    return list;
}

int Truncate(int fd, off_t length) {
    UntruncatedList& list = Untruncateds();
    {
        const std::lock_guard<std::mutex> held(list.lock);
        struct stat st {};
        if (!list.files.empty() && ::fstat(fd, &st) == 0) {
            for (const Untruncated& u : list.files) {
                if (u.device == quint64(st.st_dev) && u.inode == quint64(st.st_ino) && u.stop->load()) {
                    return 0;
                }
            }
        }
    }
    return ::ftruncate(fd, length);
}

// Puts `replacement` in the place of the VFS's call `name` where SQLite uses
// one (the calls it was not built with have none). The replacements make the
// system's own calls, as SQLite's defaults do.
void Replace(sqlite3_vfs* system, const char* name, sqlite3_syscall_ptr replacement) {
    if (system->xGetSystemCall(system, name)) {
        system->xSetSystemCall(system, name, replacement);
    }
}

// The open SQLite's unix VFS calls in place of open(2) (its own takes these
// three arguments). Folders may be opened: SQLite opens the database's folder
// to make a new log's name durable, and refuses a folder as a database itself.
int Open(const char* path, int flags, int mode) {
    // The only devices SQLite's unix VFS opens itself: its randomness, and
    // the null device it puts on a standard descriptor's number. They are
    // none of the program's files; every other path, under /dev/ too (a data
    // folder in /dev/shm), is one.
    if (std::strcmp(path, "/dev/urandom") == 0 || std::strcmp(path, "/dev/null") == 0) {
        return ::open(path, flags | O_CLOEXEC, mode);
    }
    QString kind;
    const int fd = Folders::OpenOwnFile(path, flags, mode, &kind, true);
    if (fd < 0 && !kind.isEmpty()) {
        const int error = errno;
        tRefusal = {QFile::decodeName(path), kind};
        errno = error;
    }
    return fd;
}

} // namespace

void Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* system = sqlite3_vfs_find("unix");
        if (system && system->iVersion >= 3 && system->xSetSystemCall) {
            system->xSetSystemCall(system, "open", reinterpret_cast<sqlite3_syscall_ptr>(&Open));
            Replace(system, "write", reinterpret_cast<sqlite3_syscall_ptr>(&Write));
            Replace(system, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&Pwrite));
            Replace(system, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&Pwrite64));
            Replace(system, "fallocate", reinterpret_cast<sqlite3_syscall_ptr>(&Allocate));
            Replace(system, "ftruncate", reinterpret_cast<sqlite3_syscall_ptr>(&Truncate));
        }
    });
}

WriteFailure::Fault TakeWriteFault() {
    WriteFailure::Fault taken = std::move(tWriteFault);
    tWriteFault = {};
    return taken;
}

UntruncatedOnStop::UntruncatedOnStop(quint64 device, quint64 inode, const std::atomic<bool>* stop)
    : device_(device), inode_(inode) {
    Install();
    UntruncatedList& list = Untruncateds();
    const std::lock_guard<std::mutex> held(list.lock);
    list.files.push_back({device, inode, stop});
}

UntruncatedOnStop::~UntruncatedOnStop() {
    UntruncatedList& list = Untruncateds();
    const std::lock_guard<std::mutex> held(list.lock);
    std::erase_if(list.files, [this](const Untruncated& u) { return u.device == device_ && u.inode == inode_; });
}

Refusal TakeRefusal() {
    Refusal taken = std::move(tRefusal);
    tRefusal = {};
    return taken;
}

} // namespace SQLiteOpen
