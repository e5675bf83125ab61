#pragma once
// The processor time the calling system thread has run, for limits that bound
// the work a piece of code does rather than the time on the clock: a busy
// machine delays a thread without moving this count. The program's
// cooperative threads share the GUI thread, so a limit that yields counts only
// between its yields (what runs after a yield is another fiber's).

#include <QtGlobal>
#include <time.h>

namespace ProcessorTime {

inline qint64 ThreadNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline qint64 ThreadMs() {
    return ThreadNs() / 1000000;
}

} // namespace ProcessorTime
