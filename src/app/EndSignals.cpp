#include "app/EndSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe the handler writes to; -1 when none.
int gPipe[2] = {-1, -1};

// Whether a request to end has arrived since the handlers were put in place.
// Lock-free, so the handler may test and set it on whichever thread it runs.
std::atomic<bool> gAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Only async-signal-safe calls here: write, sigaction and raise, and errno
// kept as it was. The first request goes to the event loop; the second ends
// the process from here, so a GUI thread that never returns to its loop (or
// sits in a call that SA_RESTART restarts) cannot hold it.
void OnSignal(int signal) {
    const int saved = errno;
    if (gAsked.exchange(true)) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
        // Blocked while this handler runs; delivered, with the system's own
        // action, the moment it returns.
        ::raise(signal);
        errno = saved;
        return;
    }
    const unsigned char number = static_cast<unsigned char>(signal);
    if (gPipe[1] >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &number, 1);
    }
    errno = saved;
}

void SetAction(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

EndSignals::EndSignals(std::function<void(int)> onEnd, QObject* parent) : QObject(parent), onEnd_(std::move(onEnd)) {
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::Arrived);
    gAsked = false;
    SetAction(OnSignal);
}

EndSignals::~EndSignals() {
    if (!notifier_) {
        return;
    }
    SetAction(SIG_DFL);
    delete notifier_;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

void EndSignals::Arrived() {
    unsigned char number = 0;
    int signal = 0;
    while (::read(gPipe[0], &number, 1) == 1) {
        signal = signal ? signal : number;
    }
    if (signal == 0 || ending_) {
        return;
    }
    ending_ = true;
    if (onEnd_) {
        onEnd_(signal);
    }
}
