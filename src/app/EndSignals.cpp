#include "app/EndSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe the handler writes to; -1 when none.
int gPipe[2] = {-1, -1};

// Only async-signal-safe calls here: write, and errno kept as it was.
void OnSignal(int signal) {
    const int saved = errno;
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
    // A second request ends the process at once.
    SetAction(SIG_DFL);
    if (onEnd_) {
        onEnd_(signal);
    }
}
