/*
 * Runs cooperative threads as Boost fibers driven by the Qt event loop. A single-shot timer starts
 * a scheduler pass, which resumes the runnable fibers in turn; a fiber gives control back by
 * switching through its stored sink, and the scheduler then acts on the state it left. The state
 * must therefore be set before a switch, since it decides whether the timer, a posted job or
 * Resume() brings the fiber back. A kill is a flag that becomes a ThreadKilled exception on the
 * fiber's own stack.
 */
#include "runtime/Thread.h"

#include "runtime/RuntimeException.h"
#include "runtime/Unhandled.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace ctx = boost::context;

namespace ThreadDetail {
Thread* current = nullptr;
std::atomic<unsigned> tick{0};
// Tick value at the last resume. Yield() subtracts it from tick in unsigned arithmetic, so a wrap
// does not matter: start 4294967290 and tick 4 still give 10 elapsed.
unsigned sliceStart = 0;
int sliceMs = 10;
} // namespace ThreadDetail

namespace {
std::vector<Thread::SwitchCheck>& SwitchChecks() {
    static std::vector<Thread::SwitchCheck> checks;
    return checks;
}

Thread*& g_current = ThreadDetail::current;

long long PreciseNowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The slice clock: a helper thread counts milliseconds while a fiber runs and
// sleeps otherwise, so Yield() costs a relaxed load and a compare. Its state is
// never destroyed: the detached helper may still wait on it at exit.
struct Ticker {
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> fiberActive{false};
};

Ticker& TheTicker() {
    static Ticker* ticker = [] {
        auto* t = new Ticker();
        std::thread([t] {
            for (;;) {
                {
                    std::unique_lock<std::mutex> lock(t->mutex);
                    t->wake.wait(lock, [t] { return t->fiberActive.load(std::memory_order_relaxed); });
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ThreadDetail::tick.fetch_add(1, std::memory_order_relaxed);
            }
        }).detach();
        return t;
    }();
    return *ticker;
}

} // namespace

struct Thread::Impl {
    ctx::fiber fiber;              // the thread's own context while it is switched out
    ctx::fiber mainSink;           // the main context while the thread runs
    long long wakeAt = 0;          // for Sleeping
    std::function<void()> mainJob; // for Waiting on CallOnMain
    bool finished = false;
};

// Runs the ready fibers from the event loop, round robin, and keeps a timer for
// the sleepers. Lives as long as the application.
class ThreadScheduler : public QObject {
public:
    static ThreadScheduler& Instance() {
        static ThreadScheduler* s = new ThreadScheduler();
        return *s;
    }

    void Add(Thread* t) {
        if (std::find(threads_.begin(), threads_.end(), t) == threads_.end()) {
            threads_.push_back(t);
        }
        Schedule();
    }
    void Remove(Thread* t) { threads_.erase(std::remove(threads_.begin(), threads_.end(), t), threads_.end()); }

    void Schedule() {
        // A timer already due is left alone; otherwise it is restarted, because a new or woken
        // thread may want its turn before the sleeper the timer was set for.
        if (!timer_.isActive() || timer_.remainingTime() > 0) {
            long long next = NextDelay();
            if (next >= 0) {
                timer_.start(static_cast<int>(next));
            }
        }
    }

private:
    ThreadScheduler() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { RunReady(); });
        if (QCoreApplication::instance()) {
            setParent(QCoreApplication::instance());
        }
    }

    // Milliseconds until some thread wants to run, -1 when none does.
    long long NextDelay() const {
        long long best = -1;
        long long now = PreciseNowMs();
        for (Thread* t : threads_) {
            // A kill makes a suspended or sleeping thread due at once, as it needs a turn to
            // unwind. Otherwise the nearest sleeper decides: 40 ms and 15 ms left give 15, an
            // overdue one gives 0.
            if (t->state_ == Thread::State::Running || t->killRequested_) {
                return 0;
            }
            if (t->state_ == Thread::State::Sleeping) {
                long long d = std::max<long long>(0, t->impl_->wakeAt - now);
                if (best < 0 || d < best) {
                    best = d;
                }
            }
        }
        return best;
    }

    void RunReady() {
        if (running_) {
            return; // a nested event loop inside a fiber would land here; fibers never run nested loops
        }
        running_ = true;
        // Fibers may start, end or destroy threads during the pass, which changes threads_. The
        // pass therefore walks a copy whose pointers turn null on deletion, and looks each thread
        // up again before touching it.
        std::vector<QPointer<Thread>> snapshot;
        for (Thread* t : threads_) {
            snapshot.emplace_back(t);
        }
        long long now = PreciseNowMs();
        for (const QPointer<Thread>& p : snapshot) {
            Thread* t = p.data();
            if (!t || std::find(threads_.begin(), threads_.end(), t) == threads_.end()) {
                continue;
            }
            if (t->state_ == Thread::State::Sleeping && (t->impl_->wakeAt <= now || t->killRequested_)) {
                t->state_ = Thread::State::Running;
            }
            if (t->state_ == Thread::State::Suspended && t->killRequested_) {
                t->state_ = Thread::State::Running;
            }
            if (t->state_ == Thread::State::Running) {
                ResumeFiber(t);
            }
        }
        running_ = false;
        Schedule();
    }

public:
    // Switches into t and returns when t switches out or ends. The destructor also calls it,
    // possibly from another fiber, so the previous current thread is remembered and put back.
    void ResumeFiber(Thread* t) {
        Thread* previous = g_current;
        g_current = t;
        Ticker& ticker = TheTicker();
        ThreadDetail::sliceStart = ThreadDetail::tick.load(std::memory_order_relaxed);
        {
            // Without the lock the store and the notify could both fall between the helper's test
            // of the flag and its going to sleep, and the wake-up would be lost.
            std::lock_guard<std::mutex> lock(ticker.mutex);
            ticker.fiberActive.store(true, std::memory_order_relaxed);
        }
        ticker.wake.notify_one();
        if (Thread::SwitchChecksEnabled()) {
            for (const Thread::SwitchCheck& check : SwitchChecks()) {
                if (check.resumed) {
                    check.resumed();
                }
            }
        }
        // Resuming uses up the fiber object; what comes back is the context t left at its switch,
        // or an empty one once its body has returned. It is stored for the next turn.
        t->impl_->fiber = std::move(t->impl_->fiber).resume();
        ticker.fiberActive.store(previous != nullptr, std::memory_order_relaxed);
        g_current = previous;
        AfterSwitch(t);
    }

private:
    void AfterSwitch(Thread* t) {
        if (t->impl_->finished) {
            Remove(t);
            // Set before the signal, so a slot sees NotRunning and may call Start() again. Nothing
            // here touches t after the signal. A thread being destroyed emits none.
            t->state_ = Thread::State::NotRunning;
            if (!t->destroying_) {
                Q_EMIT t->Finished();
            }
            return;
        }
        if (t->state_ == Thread::State::Waiting && t->impl_->mainJob) {
            // Run the job from the event loop (never from inside this scheduler pass),
            // so a modal dialog's nested loop may keep other threads going.
            QPointer<Thread> guard(t);
            auto job = std::move(t->impl_->mainJob);
            t->impl_->mainJob = nullptr;
            QTimer::singleShot(0, this, [this, guard, job] {
                // A thread destroyed while waiting has unwound: its job must not run.
                if (!guard || guard->state_ != Thread::State::Waiting) {
                    return;
                }
                job();
                // The job may have run a nested event loop in which the thread was destroyed, so
                // the guard is tested again.
                if (guard && guard->state_ == Thread::State::Waiting) {
                    guard->state_ = Thread::State::Running;
                    Schedule();
                }
            });
        }
    }

    std::vector<Thread*> threads_;
    QTimer timer_;
    bool running_ = false;
};

Thread::Thread(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {}

Thread::~Thread() {
    if (state_ != State::NotRunning && impl_->fiber) {
        if (g_current == this) {
            // Destroying a thread from inside itself cannot unwind it safely; the
            // fiber's stack is released with the object.
            std::terminate();
        }
        // Unwind the fiber now so its destructors run.
        destroying_ = true;
        // With the flag set, the resumed fiber throws ThreadKilled at its switch point. It is
        // resumed directly, as no later scheduler pass could reach this object.
        killRequested_ = true;
        state_ = State::Running;
        ThreadScheduler::Instance().ResumeFiber(this);
    }
    ThreadScheduler::Instance().Remove(this);
}

void Thread::Run() {
    if (OnRun) {
        OnRun();
    }
}

void Thread::Start() {
    if (state_ != State::NotRunning) {
        throw RuntimeException(QStringLiteral("The thread is already running."));
    }
    killRequested_ = false;
    impl_->finished = false;
    // StackSize is read here, so a change counts from the next Start(). The allocator adds a guard
    // page, so running off the stack faults instead of overwriting other memory. The body is first
    // entered when the scheduler resumes the fiber.
    impl_->fiber = ctx::fiber(std::allocator_arg, ctx::protected_fixedsize_stack(StackSize), [this](ctx::fiber&& sink) {
        impl_->mainSink = std::move(sink);
        try {
            // A thread killed or destroyed before its first turn ends here without entering Run().
            CheckKilled();
            Run();
        } catch (const ThreadKilled&) {
            // Killed: the stack has unwound.
        } catch (...) {
            Runtime::ReportUnhandled(std::current_exception());
        }
        impl_->finished = true;
        return std::move(impl_->mainSink);
    });
    // Add() computes the timer from the state, so this comes first; as NotRunning the thread would
    // not be scheduled.
    state_ = State::Running;
    ThreadScheduler::Instance().Add(this);
}

void Thread::Kill() {
    if (state_ == State::NotRunning) {
        return;
    }
    killRequested_ = true;
    if (g_current == this) {
        throw ThreadKilled{};
    }
    ThreadScheduler::Instance().Schedule();
}

void Thread::Suspend() {
    if (state_ == State::NotRunning) {
        return;
    }
    state_ = State::Suspended;
    if (g_current == this) {
        SwitchToMain();
    }
}

void Thread::Resume() {
    // A sleeper is woken early. A waiting thread is left alone: its fiber must not go on before
    // the job on the main context is done.
    if (state_ == State::Suspended || state_ == State::Sleeping) {
        state_ = State::Running;
        ThreadScheduler::Instance().Schedule();
    }
}

Thread* Thread::Current() {
    return g_current;
}

void Thread::SetTimeSliceMs(int ms) {
    ThreadDetail::sliceMs = std::max(0, ms);
}

void Thread::AddSwitchCheck(SwitchCheck check) {
    SwitchChecks().push_back(std::move(check));
}

bool Thread::SwitchChecksEnabled() {
#if !defined(NDEBUG) || defined(QV_DEBUG_CHECKS)
    return true;
#else
    return false;
#endif
}

void Thread::SwitchToMain() {
    if (SwitchChecksEnabled()) {
        for (const SwitchCheck& check : SwitchChecks()) {
            const QString fault = check.yielding ? check.yielding() : QString();
            if (!fault.isEmpty()) {
                qFatal("A cooperative thread gives up its turn in a bad state: %s", qPrintable(fault));
            }
        }
    }
    // The switch uses up the sink, and the one returned leads back to whoever resumed the fiber
    // this time. Execution continues here at that later turn, where a kill made meanwhile takes
    // effect.
    impl_->mainSink = std::move(impl_->mainSink).resume();
    CheckKilled();
}

void Thread::CheckKilled() {
    if (killRequested_) {
        throw ThreadKilled{};
    }
}

void Thread::YieldSlow() {
    Thread* t = g_current;
    if (!t) {
        return;
    }
    t->CheckKilled();
    t->SwitchToMain();
}

void Thread::Sleep(int ms) {
    Thread* t = g_current;
    if (!t) {
        return;
    }
    t->impl_->wakeAt = PreciseNowMs() + std::max(0, ms);
    t->state_ = State::Sleeping;
    t->SwitchToMain();
}

void Thread::CallOnMain(const std::function<void()>& fn) {
    Thread* t = g_current;
    if (!t) {
        fn();
        return;
    }
    // The job stores an exception of fn here on the main context, and the fiber rethrows it once
    // it runs again. A kill during the wait makes SwitchToMain() throw first, so a failure of fn
    // is then dropped.
    auto failure = std::make_shared<std::exception_ptr>();
    t->impl_->mainJob = [fn, failure] {
        try {
            fn();
        } catch (...) {
            *failure = std::current_exception();
        }
    };
    t->state_ = State::Waiting;
    t->SwitchToMain();
    if (*failure) {
        std::rethrow_exception(*failure);
    }
}
