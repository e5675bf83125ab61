#include "runtime/Failures.h"

#include <QDebug>

namespace Failures {

namespace {
Receiver& TheReceiver() {
    static Receiver r;
    return r;
}
} // namespace

void HandUp(const Failure& failure) {
    if (const Receiver& r = TheReceiver()) {
        r(failure);
        return;
    }
    qWarning().noquote() << "Failure (nobody shows it):" << failure.message << failure.explanation;
}

void SetReceiver(Receiver receiver) {
    TheReceiver() = std::move(receiver);
}

} // namespace Failures
