#pragma once
// Cooperative threads. Each Thread is a fiber that runs on the GUI thread and
// switches only inside Yield(), Sleep() or a wait for the main context, so the
// widgets, the database handle and the preferences need no locks.
//
//  - Run() is the thread's body: override it, or set OnRun.
//  - Yield() returns to the event loop only once the running fiber's time slice
//    (about 10 ms) is used up; in a tight loop it costs a coarse clock read.
//  - Kill() unwinds the fiber at its next switch point: destructors run. Code that
//    catches (...) inside a thread must rethrow ThreadKilled.
//  - An exception escaping Run() goes to the unhandled-exception path on the main
//    context; exceptions never cross a fiber boundary.
//  - CallOnMain() runs a function (a modal dialog, say) in the main context while
//    the calling fiber waits, and returns its result to the fiber.

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class Thread;
namespace ThreadDetail {
// The state Yield() reads on its fast path.
extern Thread* current;
extern std::atomic<unsigned> tick; // milliseconds counted while a fiber runs
extern unsigned sliceStart;
extern int sliceMs;
} // namespace ThreadDetail

// Thrown inside a killed thread at its next switch point. Deliberately not a
// std::exception, so ordinary handlers do not swallow it.
struct ThreadKilled {};

class Thread : public QObject {
    Q_OBJECT
public:
    enum class State { Running = 0, Waiting = 1, Suspended = 2, Sleeping = 3, NotRunning = 4 };

    explicit Thread(QObject* parent = nullptr);
    ~Thread() override;

    // Starts the thread. Starting a thread that runs already raises.
    void Start();
    // Ends the thread at its next switch point; from inside the thread itself it
    // unwinds at once.
    void Kill();
    void Suspend();
    void Resume();
    State GetState() const { return state_; }
    bool IsRunning() const { return state_ != State::NotRunning; }

    size_t StackSize = 512 * 1024;

    // The body, when no subclass overrides Run().
    std::function<void()> OnRun;

    // The thread whose fiber runs now, or nullptr in the main context.
    static Thread* Current();
    static bool InMainContext() { return Current() == nullptr; }

    // Gives the event loop its turn when the current slice is used up. A no-op in
    // the main context.
    static void Yield() {
        Thread* t = ThreadDetail::current;
        if (!t) {
            return;
        }
        if (!t->killRequested_ && ThreadDetail::sliceMs > 0 &&
            ThreadDetail::tick.load(std::memory_order_relaxed) - ThreadDetail::sliceStart <
                static_cast<unsigned>(ThreadDetail::sliceMs)) {
            return;
        }
        YieldSlow();
    }
    // Sleeps the current thread for ms milliseconds (a no-op in the main context,
    // where nothing may block).
    static void Sleep(int ms);
    // Runs fn in the main context; from a fiber the fiber waits until fn returns.
    static void CallOnMain(const std::function<void()>& fn);

    // The time slice after which Yield() switches, in milliseconds.
    static void SetTimeSliceMs(int ms);

    // Checks made at every switch of a fiber in builds with debug checks (no
    // NDEBUG, or QV_DEBUG_CHECKS): `resumed` runs as a fiber is resumed,
    // `yielding` as it gives the event loop its turn. A non-empty answer of
    // `yielding` names a fault and stops the program.
    struct SwitchCheck {
        std::function<void()> resumed;
        std::function<QString()> yielding;
    };
    static void AddSwitchCheck(SwitchCheck check);
    // Whether this build makes those checks.
    static bool SwitchChecksEnabled();

Q_SIGNALS:
    void Finished();

protected:
    virtual void Run();

private:
    friend class ThreadScheduler;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    State state_ = State::NotRunning;
    bool killRequested_ = false;
    bool destroying_ = false;
    void SwitchToMain();
    void CheckKilled();
    static void YieldSlow();
};
