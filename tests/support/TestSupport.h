#pragma once
// Shared helpers of every test binary. The shared main() sets
// QT_QPA_PLATFORM=offscreen when unset, creates the application, and gives every
// test a fresh temporary HOME (XDG folders inside it), a fixed dialog responder
// and the real clock.

#include "runtime/ProcessorTime.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>

namespace qvtest {

// The temporary HOME of the running test.
QString Home();
// Makes `home` this process's HOME, with its data and preferences folders
// inside it (.local/share, .config), as a child copy of a test program that
// was given its parent's folder for it starts.
void UseChildHome(const QByteArray& home);
// Writes the bytes to a file of that name in Home(), replacing one there; answers its path.
QString WriteHomeFile(const QString& name, const QByteArray& bytes);
// How long a test waits at most for what comes by construction (a state, an
// answer, a window, a thread's or a tool's end): a guard against a hang only,
// far past what the busiest machine takes, never a margin the test measures.
inline constexpr int kHangMs = 120000;

// Runs the event loop until pred() holds or the time runs out; answers pred().
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = kHangMs);
// Runs the event loop for a while.
void Pump(int ms);
// The absolute path of a tool, or an empty text; RequireTool fails the running
// test with a clear message when it is missing.
QString FindTool(const QString& name);
QString RequireTool(const QString& name);
// Runs a program with arguments (no shell), `input` on its standard input;
// answers its exit code and fills the captured standard output and error. It
// waits for the program's end, however long a starved machine takes to run it
// (an integrity check of a large file, a release build at the back of a
// loaded machine's queue take minutes): a run has no limit of its own, and
// CTest's time-out per case guards against a hang.
int RunProgram(const QString& program, const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr,
               const QByteArray& input = {});
// Runs one statement with the sqlite3 command-line tool on a database file and
// answers its output, trimmed (the test fails when the tool fails).
QString SqliteQuery(const QString& databaseFile, const QString& sql);
// Debian's python3 (sees the python3-* packages).
QString Python();
// A file of tests/fixtures.
QString Fixture(const QString& relative);

// The calling thread's processor time in ms: what a bound on a piece of work
// measures, since a busy machine stretches wall-clock time by any amount.
inline qint64 ThreadCpuMs() {
    return ProcessorTime::ThreadMs();
}

// Runs fn() and answers whether it returned without the event loop having
// turned inside it (no nested loop, no processEvents, no wait that dispatches
// events): an event posted just before it is still undelivered. This is how a
// test knows a call "returns at once" whatever the machine's load.
bool ReturnsWithoutTurningTheLoop(const std::function<void()>& fn);

// Time as the event loop counts it, from the object's making on: beats of a
// precise timer, which never fires early and never catches up on beats it
// missed, so a busy machine that holds the loop up makes them fewer, never
// more. An upper bound in these ms ("the deadline ended it") holds on any
// machine, however loaded, where one in wall-clock time does not.
class LoopBeats {
public:
    explicit LoopBeats(int beatMs = 100) : beatMs_(beatMs) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { ++beats_; });
        timer_.start(beatMs_);
    }
    qint64 Ms() const { return beats_ * beatMs_; }

private:
    QTimer timer_;
    int beatMs_;
    qint64 beats_ = 0;
};

// The longest event-loop gap, in ms of the main thread's processor time, that
// a test takes for a loop that kept turning. Work held on the loop for seconds,
// what these tests guard against, is far past it; how short the gaps really
// are is for the benchmarks to measure, beside the machine's load. A busy
// machine stretches processor time too (shared caches and cores, SQLite's
// allocator lock): a 60-80 ms slice took 112 ms under a full CI run. Under
// AddressSanitizer every allocation and access runs the sanitizer's checks
// as well.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr qint64 kTurningLoopMs = 600;
#else
inline constexpr qint64 kTurningLoopMs = 250;
#endif

// The longest time in ms between two turns of the event loop, from the
// object's making on: a 5 ms timer notes when it runs. Time is the main
// thread's processor time, so work that holds the loop up counts and a busy
// machine that only delays the thread does not.
class EventLoopGaps {
public:
    EventLoopGaps() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(5);
        last_ = ThreadMs();
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            const qint64 now = ThreadMs();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        timer_.start();
    }
    qint64 Longest() const { return longest_; }
    // The same, counting the time since the last turn as a gap too (for work
    // that ends without the loop having turned once more).
    qint64 LongestUntilNow() const { return std::max(longest_, ThreadMs() - last_); }

private:
    static qint64 ThreadMs() { return ThreadCpuMs(); }
    QTimer timer_;
    qint64 last_ = 0, longest_ = 0;
};

// The longest moment in ms the GUI thread left the event loop unanswered,
// from the object's making on, as the user sees it: a 5 ms timer notes each
// turn, and the time between two turns counts what the thread ran and what
// it slept or blocked in (a busy wait for a lock, a disk), but not the time
// it waited for a processor to run on (the kernel's count of the thread's
// run-queue delay), so a loaded machine that only delays the thread does not
// count, where a wait that holds the loop always does.
class UnansweredGaps {
public:
    UnansweredGaps() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(5);
        last_ = HeldNs();
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            const qint64 now = HeldNs();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
            ++turns_;
        });
        timer_.start();
    }
    qint64 LongestUntilNow() const { return std::max(longest_, HeldNs() - last_) / 1000000; }
    qint64 Turns() const { return turns_; }

private:
    // Wall-clock time less the run-queue delay of the calling thread, in ns.
    static qint64 HeldNs() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        const qint64 wall = qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
        long long ran = 0, queued = 0;
        if (FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
            if (std::fscanf(f, "%lld %lld", &ran, &queued) != 2) {
                queued = 0;
            }
            std::fclose(f);
        }
        return wall - queued;
    }
    QTimer timer_;
    qint64 last_ = 0, longest_ = 0, turns_ = 0;
};

} // namespace qvtest
