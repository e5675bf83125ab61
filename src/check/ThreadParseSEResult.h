#pragma once
// The rank check's parse queue and the thread that empties it. The queue holds
// the pages the search sockets handed over (SearchPage, each a value with the
// query it answers). The thread's work is its owner's (OnRun, set by the rank
// check, RankCheck): it sets isWorking, takes NextQueue until HasQueue is
// false, yielding after each page, and clears isWorking. The queue is last in,
// first out: of the pages waiting, the one that arrived last is parsed first.
//
// Also here: ParseError, raised when a page cannot be parsed because its engine
// has no parse code, and SETimer, the class of the check's pacing timer.

#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"
#include "search/SearchPage.h"

#include <QList>
#include <QTimer>
#include <optional>

class ThreadParseSEResult : public Thread {
    Q_OBJECT
public:
    explicit ThreadParseSEResult(QObject* parent = nullptr);

    // Appends the page and starts the thread unless it runs already. A page
    // added while the body is finishing is picked up by a new run as soon as
    // the current one has ended, so no page is ever stranded (a killed run is
    // not restarted).
    void AddQueue(SearchPage page);
    // The page added most recently (removed from the queue), or none.
    std::optional<SearchPage> NextQueue();
    bool HasQueue() const { return !myQueues.isEmpty(); }

    bool isWorking = false;

protected:
    void Run() override;

private:
    void RestartIfWaiting();
    QList<SearchPage> myQueues;
    bool endedNormally_ = false;
};

class ParseError : public RuntimeException {
public:
    // The message is the exception's message; the detail is not kept.
    ParseError(const QString& message, const QString& detail = QString());
    QString ClassName() const override { return QStringLiteral("ParseError"); }
};

// The rank check's pacing timer (single shot, a new random period each start).
class SETimer : public QTimer {
    Q_OBJECT
public:
    using QTimer::QTimer;
};
