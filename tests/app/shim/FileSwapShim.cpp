// Preloaded (LD_PRELOAD) into a child copy of a test program, this puts the
// world's timing where a test wants it, with nothing in the program itself:
//   QV_SHIM_FIFO_AT  paths' ends, separated by ';': the first open of a path
//                    that ends so (after any look the program took at it)
//                    finds a named pipe there instead of the file, as a
//                    hostile or careless process could leave it.
//   QV_SHIM_HOLD_RENAME  a path's end: a rename onto such a path says "held"
//                    on standard output and never returns, so the write it
//                    finishes (an atomic save) is caught half done.
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxSwaps = 8;
bool swapped[kMaxSwaps];

bool EndsWith(const char* path, const char* end, size_t length) {
    const size_t n = strlen(path);
    return length > 0 && n >= length && memcmp(path + n - length, end, length) == 0;
}

// Puts a named pipe in place of the file the first time a wanted path is opened.
void SwapIfWanted(const char* path) {
    const char* list = getenv("QV_SHIM_FIFO_AT");
    if (!list || !path) {
        return;
    }
    int index = 0;
    for (const char* p = list; *p && index < kMaxSwaps; ++index) {
        const char* stop = strchr(p, ';');
        const size_t length = stop ? size_t(stop - p) : strlen(p);
        if (!swapped[index] && EndsWith(path, p, length)) {
            swapped[index] = true;
            unlink(path);
            mkfifo(path, 0600);
        }
        p += length + (stop ? 1 : 0);
    }
}

int Mode(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, int) : 0;
}

void HoldIfWanted(const char* to) {
    const char* end = getenv("QV_SHIM_HOLD_RENAME");
    if (end && to && EndsWith(to, end, strlen(end))) {
        if (write(1, "held\n", 5) != 5) {
            _exit(3);
        }
        for (;;) {
            pause();
        }
    }
}

// The real function of that name, the next one after this library.
template <typename F> F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

#define QV_OPEN(name)                                                                                                  \
    int name(const char* path, int flags, ...) {                                                                       \
        static int (*real)(const char*, int, ...);                                                                     \
        if (!real) {                                                                                                   \
            real = Next<int (*)(const char*, int, ...)>(#name);                                                        \
        }                                                                                                              \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        const int mode = Mode(flags, args);                                                                            \
        va_end(args);                                                                                                  \
        SwapIfWanted(path);                                                                                            \
        return real(path, flags, mode);                                                                                \
    }
QV_OPEN(open)
QV_OPEN(open64)

#define QV_OPENAT(name)                                                                                                \
    int name(int dir, const char* path, int flags, ...) {                                                              \
        static int (*real)(int, const char*, int, ...);                                                                \
        if (!real) {                                                                                                   \
            real = Next<int (*)(int, const char*, int, ...)>(#name);                                                   \
        }                                                                                                              \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        const int mode = Mode(flags, args);                                                                            \
        va_end(args);                                                                                                  \
        SwapIfWanted(path);                                                                                            \
        return real(dir, path, flags, mode);                                                                           \
    }
QV_OPENAT(openat)
QV_OPENAT(openat64)

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) {
        real = Next<int (*)(const char*, const char*)>("rename");
    }
    HoldIfWanted(to);
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static int (*real)(int, const char*, int, const char*);
    if (!real) {
        real = Next<int (*)(int, const char*, int, const char*)>("renameat");
    }
    HoldIfWanted(to);
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    static int (*real)(int, const char*, int, const char*, unsigned);
    if (!real) {
        real = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    }
    HoldIfWanted(to);
    return real(fromDir, from, toDir, to, flags);
}

} // extern "C"
