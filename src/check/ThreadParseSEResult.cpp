/*
 * Queues pages and starts the thread on demand; the queued Finished connection looks at the queue
 * again after a run has ended.
 */
#include "check/ThreadParseSEResult.h"

ThreadParseSEResult::ThreadParseSEResult(QObject* parent) : Thread(parent) {
    connect(this, &Thread::Finished, this, &ThreadParseSEResult::RestartIfWaiting, Qt::QueuedConnection);
}

void ThreadParseSEResult::AddQueue(SearchPage page) {
    myQueues.append(std::move(page));
    if (!IsRunning()) {
        Start();
    }
}

std::optional<SearchPage> ThreadParseSEResult::NextQueue() {
    if (myQueues.isEmpty()) {
        return std::nullopt;
    }
    return myQueues.takeLast();
}

void ThreadParseSEResult::Run() {
    // Stays false if Thread::Run does not return normally, and RestartIfWaiting then leaves the
    // waiting pages alone.
    endedNormally_ = false;
    Thread::Run();
    endedNormally_ = true;
}

void ThreadParseSEResult::RestartIfWaiting() {
    if (endedNormally_ && !IsRunning() && HasQueue()) {
        Start();
    }
}

ParseError::ParseError(const QString& message, const QString& detail) : RuntimeException(message) {
    Q_UNUSED(detail);
}
