/*
 * Ends the program through qFatal when a registered callback reports something held while an event
 * loop turns or is about to run. Callbacks sit in two lists, one asked at dispatcher turns and by
 * Entering, the other when the loop is about to block. Signals of the GUI thread's dispatcher
 * drive the checks; since that object may not exist yet when holders register, Watch is tried
 * again from TurnOn, both registrations and Entering. A mutex protects the lists, and the
 * callbacks run on a copy outside it.
 */
#include "runtime/LoopGuard.h"

#include "runtime/Thread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <mutex>

namespace LoopGuard {

namespace {

std::atomic<bool> g_on {
#if !defined(NDEBUG) || defined(QV_DEBUG_CHECKS)
    true
#else
    false
#endif
};

using HolderList = QList<QPair<const void*, std::function<QString()>>>;
// A count rather than a flag, so Unguarded objects may nest: the guard resumes when the last one
// goes.
std::atomic<int> g_unguarded{0};

bool Guarding() {
    return g_on.load() && g_unguarded.load() == 0;
}

// Never destroyed: a holder may go after main has returned.
HolderList& Holders() {
    static auto* holders = new HolderList;
    return *holders;
}
HolderList& RestHolders() {
    static auto* holders = new HolderList;
    return *holders;
}
std::mutex& HoldersLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

bool OnTheGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void Stop(const QString& place, const QString& held) {
    qFatal("%s runs an event loop (%s) while it holds %s",
           Thread::InMainContext() ? "The main context" : "A cooperative thread", qPrintable(place), qPrintable(held));
}

// Checks the main context only; a cooperative thread is checked through Entering instead.
void DispatcherTurn() {
    if (!Guarding() || !Thread::InMainContext() || !OnTheGuiThread()) {
        return;
    }
    const QString held = Held();
    if (!held.isEmpty()) {
        Stop(QStringLiteral("a turn of the event dispatcher: a nested loop or processEvents"), held);
    }
}

// The loop is about to wait for events: the program rests.
void Resting() {
    if (!Guarding() || !Thread::InMainContext() || !OnTheGuiThread()) {
        return;
    }
    const QString open = OpenAtRest();
    if (!open.isEmpty()) {
        qFatal("The program went idle with %s: no transaction may stay open between two user actions",
               qPrintable(open));
    }
}

// Watches the GUI thread's dispatcher, once there is one (again when an
// application of the process makes a new one).
void Watch() {
    // QPointer turns null when the dispatcher is destroyed, so a new one at the same address is
    // still taken as new.
    static QPointer<QAbstractEventDispatcher> watched;
    // Tests g_on and not Guarding(), so the dispatcher is connected even while an Unguarded lives
    // and the checks work once it is gone.
    if (!g_on.load() || !OnTheGuiThread()) {
        return;
    }
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    if (!dispatcher || dispatcher == watched) {
        return;
    }
    watched = dispatcher;
    // Direct connections run the check inside the signal, before the loop goes on to block; a
    // queued one would have to wait for the very loop it checks.
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, &DispatcherTurn, Qt::DirectConnection);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &DispatcherTurn,
                     Qt::DirectConnection);
    // Connected last, so a held change is reported before an open transaction.
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &Resting, Qt::DirectConnection);
}

} // namespace

bool On() {
    return g_on.load();
}

void TurnOn() {
    g_on.store(true);
    Watch();
}

void AddHolder(const void* key, std::function<QString()> held) {
    {
        std::lock_guard<std::mutex> hold(HoldersLock());
        Holders().append({key, std::move(held)});
    }
    Watch();
}

void AddOpenAtRest(const void* key, std::function<QString()> open) {
    {
        std::lock_guard<std::mutex> hold(HoldersLock());
        RestHolders().append({key, std::move(open)});
    }
    Watch();
}

void RemoveHolder(const void* key) {
    std::lock_guard<std::mutex> hold(HoldersLock());
    for (HolderList* holders : {&Holders(), &RestHolders()}) {
        // Removes every entry under the key from both lists; an unknown key changes nothing.
        holders->removeIf([key](const HolderList::value_type& h) { return h.first == key; });
    }
}

QString OpenAtRest() {
    if (!OnTheGuiThread()) {
        return QString();
    }
    HolderList holders;
    {
        std::lock_guard<std::mutex> hold(HoldersLock());
        // The copy lets a callback add or remove holders without locking the non-recursive mutex
        // twice. Callbacks are asked in order of registration, and the first non-empty answer is
        // returned.
        holders = RestHolders();
    }
    for (const auto& holder : std::as_const(holders)) {
        const QString open = holder.second();
        if (!open.isEmpty()) {
            return open;
        }
    }
    return QString();
}

QString Held() {
    if (!OnTheGuiThread()) {
        return QString();
    }
    HolderList holders;
    {
        std::lock_guard<std::mutex> hold(HoldersLock());
        holders = Holders();
    }
    for (const auto& holder : std::as_const(holders)) {
        const QString held = holder.second();
        if (!held.isEmpty()) {
            return held;
        }
    }
    return QString();
}

Unguarded::Unguarded() {
    ++g_unguarded;
}

Unguarded::~Unguarded() {
    --g_unguarded;
}

void Entering(const QString& place) {
    if (!Guarding()) {
        return;
    }
    Watch();
    // Held() is empty off the GUI thread, so other threads pass.
    const QString held = Held();
    if (!held.isEmpty()) {
        Stop(place, held);
    }
}

} // namespace LoopGuard
