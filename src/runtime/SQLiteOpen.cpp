#include "runtime/SQLiteOpen.h"

#include "runtime/Folders.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>

namespace SQLiteOpen {

namespace {

thread_local Refusal tRefusal;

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
        }
    });
}

Refusal TakeRefusal() {
    Refusal taken = std::move(tRefusal);
    tRefusal = {};
    return taken;
}

} // namespace SQLiteOpen
