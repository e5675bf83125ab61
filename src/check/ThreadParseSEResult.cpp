#include "check/ThreadParseSEResult.h"

ThreadParseSEResult::ThreadParseSEResult(QObject* parent) : Thread(parent) {
    connect(this, &Thread::Finished, this, &ThreadParseSEResult::RestartIfWaiting, Qt::QueuedConnection);
}

void ThreadParseSEResult::AddQueue(const QKeywordsPtr& item) {
    myQueues.append(item);
    if (!IsRunning()) {
        Start();
    }
}

QKeywordsPtr ThreadParseSEResult::NextQueue() {
    if (myQueues.isEmpty()) {
        return nullptr;
    }
    return myQueues.takeLast();
}

void ThreadParseSEResult::Run() {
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
