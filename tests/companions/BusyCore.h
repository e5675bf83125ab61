#pragma once
// BusyCore: the whole test process on one processor core shared with three
// busy loops, as on a loaded machine. Made on the test thread, it pins every
// thread of the process to the core the test thread runs on (threads started
// later share it too, since they inherit the pinning) and starts three
// threads spinning there; destroyed, it stops them and gives every thread
// (those started meanwhile too) the test thread's cores back. The loops stop by themselves after kMostSeconds, so that
// a test that hangs leaves no load behind it.

#include <QDir>
#include <atomic>
#include <chrono>
#include <sched.h>
#include <thread>
#include <vector>

namespace companiontest {

class BusyCore {
public:
    static constexpr int kLoops = 3;
    static constexpr int kMostSeconds = 600;

    BusyCore() {
        const int core = sched_getcpu();
        cpu_set_t one;
        CPU_ZERO(&one);
        if (core >= 0) {
            CPU_SET(core, &one);
        }
        pinned_ = core >= 0 && sched_getaffinity(0, sizeof(before_), &before_) == 0 && Pin(one);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kMostSeconds);
        for (int i = 0; i < kLoops; ++i) {
            running_.fetch_add(1);
            // Started from the pinned thread: on its core.
            loops_.emplace_back([this, until] {
                volatile unsigned long spin = 0;
                while (!stop_.load(std::memory_order_relaxed)) {
                    for (int k = 0; k < 100000; ++k) {
                        spin = spin + 1;
                    }
                    if (std::chrono::steady_clock::now() > until) {
                        break;
                    }
                }
                running_.fetch_sub(1);
            });
        }
    }
    ~BusyCore() {
        stop_.store(true);
        for (std::thread& t : loops_) {
            t.join();
        }
        if (pinned_) {
            Pin(before_);
        }
    }
    BusyCore(const BusyCore&) = delete;
    BusyCore& operator=(const BusyCore&) = delete;

    // Whether the test thread is on one core with every loop still spinning.
    bool Busy() const {
        cpu_set_t now;
        return pinned_ && sched_getaffinity(0, sizeof(now), &now) == 0 && CPU_COUNT(&now) == 1 &&
               running_.load() == kLoops;
    }

private:
    // Every thread of the process on these cores; false when the test
    // thread's could not be set.
    static bool Pin(const cpu_set_t& cores) {
        bool pinned = false;
        const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& task : tasks) {
            const pid_t tid = task.toInt();
            // A thread that ended meanwhile fails, and needs nothing.
            const bool set = sched_setaffinity(tid, sizeof(cores), &cores) == 0;
            pinned = pinned || (set && tid == gettid());
        }
        return pinned;
    }

    cpu_set_t before_{};
    bool pinned_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> running_{0};
    std::vector<std::thread> loops_;
};

} // namespace companiontest
