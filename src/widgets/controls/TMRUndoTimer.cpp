/*
 * Wraps a single-shot QTimer; each Restart puts the "undoAction" message off by a full period.
 */
#include "widgets/controls/TMRUndoTimer.h"

TMRUndoTimer::TMRUndoTimer(undoMessenger* messenger, QObject* parent) : QObject(parent), myMessenger(messenger) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TMRUndoTimer::Fire);
}

TMRUndoTimer::~TMRUndoTimer() {
    myMessenger = nullptr;
}

void TMRUndoTimer::Restart() {
    timer_.start();
}

void TMRUndoTimer::Stop() {
    timer_.stop();
}

void TMRUndoTimer::Fire() {
    // A direct call may come during a countdown, which would otherwise fire a second time.
    timer_.stop();
    if (myMessenger == nullptr) {
        return;
    }
    myMessenger->sendMessage(QStringLiteral("undoAction"), QVariant());
}
