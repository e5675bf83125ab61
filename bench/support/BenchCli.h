#pragma once
// What the benchmarks that time the sqlite3 CLI beside the program share: the
// tool itself, and the clocks their figures read (wall, the thread's own
// processor time, and the processor time of the children that ended).

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <cstdio>
#include <sys/resource.h>
#include <time.h>

namespace bench {

// The sqlite3 CLI on the PATH, or "" (the anchors are then left out).
inline QString SqliteCli() {
    static const QString path = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    return path;
}

// A statement of the program's as the CLI can run it. The CLI lacks the
// program's "reading" collation (texts as people read them), so a sort by it
// becomes a sort by NOCASE, the nearest one the CLI has: the same plan, with
// comparisons cheaper than the program's.
inline QString ForCli(QString statement) {
    return statement.replace(QStringLiteral(" COLLATE reading"), QStringLiteral(" COLLATE NOCASE"));
}

// True (and the CLI's words printed) when the finished CLI refused a
// statement: such a run is no anchor, and its figure is left out.
inline bool CliRefused(QProcess& cli) {
    const QByteArray refused = cli.readAllStandardError();
    if (refused.isEmpty() && cli.exitCode() == 0) {
        return false;
    }
    std::fprintf(stderr, "sqlite3: %s\n", refused.left(400).constData());
    return true;
}

// Wall and processor seconds (user and system) of a run or a measurement.
struct Spent {
    double wall = 0;
    double cpu = 0;
};

inline double ChildrenCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace bench
