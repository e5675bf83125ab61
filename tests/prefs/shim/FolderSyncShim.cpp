// Preloaded (LD_PRELOAD) into a child copy of a test program, this writes down
// what reaches the disk in which order, with nothing in the program itself:
// each rename and each sync of a folder, one line each ("rename <to>",
// "sync-folder <path>") at the end of the file QV_SHIM_SYNC_LOG names.
//   QV_SHIM_FAIL_FOLDER_SYNC  set: a folder's sync fails (EIO), as on a disk
//                             that went away; it is written down all the same.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename F> F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void Note(const char* what, const char* path) {
    const char* log = getenv("QV_SHIM_SYNC_LOG");
    if (!log) {
        return;
    }
    char line[PATH_MAX + 32];
    const int n = snprintf(line, sizeof line, "%s %s\n", what, path ? path : "?");
    const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0 && n > 0) {
        [[maybe_unused]] const ssize_t written = write(fd, line, size_t(n) < sizeof line ? size_t(n) : sizeof line);
    }
    if (fd >= 0) {
        close(fd);
    }
}

} // namespace

extern "C" {

int fsync(int fd) {
    static int (*real)(int);
    if (!real) {
        real = Next<int (*)(int)>("fsync");
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        char proc[64];
        char path[PATH_MAX] = {};
        snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
        if (readlink(proc, path, sizeof path - 1) < 0) {
            strcpy(path, "?");
        }
        Note("sync-folder", path);
        if (getenv("QV_SHIM_FAIL_FOLDER_SYNC")) {
            errno = EIO;
            return -1;
        }
    }
    return real(fd);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) {
        real = Next<int (*)(const char*, const char*)>("rename");
    }
    const int answer = real(from, to);
    if (answer == 0) {
        Note("rename", to);
    }
    return answer;
}

} // extern "C"
