#include "db/DatabaseWait.h"

#include "common/LocalizedStrings.h"
#include "runtime/AppRegistry.h"
#include "runtime/WaitWindow.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QLoggingCategory>
#include <QPair>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <mutex>

Q_LOGGING_CATEGORY(lcDatabaseWait, "quorvane.db.wait")

namespace DatabaseWait {

namespace {

std::atomic<int> g_limitMs{kLimitMs};

// The long works under way, by database file (any thread may ask). Never
// destroyed: a work may end after main has returned.
struct WorkList {
    std::mutex lock;
    QList<QPair<QString, Holder>> works;
};
WorkList& Works() {
    static auto* list = new WorkList;
    return *list;
}

// The running action: what its waits took, and its refusal. The GUI thread's
// alone (the main context waits only there).
struct Action {
    qint64 spentMs = 0;
    std::optional<Failures::Failure> refusal;
};
Action g_action;
bool g_waiting = false;
int g_noWaits = 0;

// The event loop going idle outside a wait ends the action.
void WatchIdle() {
    static QPointer<QAbstractEventDispatcher> watched;
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        return;
    }
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread());
    if (!dispatcher || dispatcher == watched) {
        return;
    }
    watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
        if (!g_waiting) {
            g_action = {};
        }
    });
}

// While a wait runs, a window asked to close by the window system (its close
// box, the session's end) ends the wait, and closes once the wait is over:
// nothing closes, and nothing is deleted, under the change that waits. The
// wait window's own close is its Cancel. A window the program closes itself
// (a timer's, an update window that has finished) closes at once: that code
// knows what it closes, and the change goes on waiting.
//
// A loop run inside the wait (a box a timer or a cooperative thread asks for)
// is that box's: its modality refuses what is meant for the other windows,
// and the box closes as it is answered. So a close, and the user's input,
// are left alone while one runs.
bool InsideALoopOfTheWait(int ownLevel) {
    return QThread::currentThread()->loopLevel() > ownLevel;
}

class CloseCatcher : public QObject {
public:
    explicit CloseCatcher(int level) : ownLevel(level) {}
    std::function<void()> caught;
    // The wait window, and the window system's window of it.
    QPointer<QObject> own;
    QPointer<QObject> ownHandle;
    QList<QPointer<QObject>> asked;
    const int ownLevel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || watched == own || watched == ownHandle ||
            InsideALoopOfTheWait(ownLevel)) {
            return false;
        }
        if (watched->isWindowType()) {
            // A window of widgets hands the close on to its widget, which
            // tells the window system's asking (a spontaneous close) from
            // the program's own; any other window is asked by the system.
            if (watched->inherits("QWidgetWindow")) {
                return false;
            }
        } else if (!watched->isWidgetType() || !event->spontaneous()) {
            return false;
        }
        event->ignore();
        if (!asked.contains(watched)) {
            asked << watched;
        }
        caught();
        return true;
    }
};

// The user's input to the program's windows, as a modal window refuses it.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// From the first moment of a wait to its end, every click, key, shortcut and
// drop meant for a window other than the wait window's is refused, never held
// back: held input would come once the wait is over, to a list the change (or
// anything the loop ran meanwhile) has changed, and act on what the user never
// pointed at. Before the wait window shows nothing else refuses it; once it
// shows, its modality does the same. The Quit command's keys are heard all the
// same: they end the wait, and the program once the change has unwound.
class InputRefuser : public QObject {
public:
    explicit InputRefuser(int level) : ownLevel(level) {}
    const int ownLevel;
    // The wait window and the window system's window of it, once shown.
    QPointer<QObject> window;
    QPointer<QObject> handle;
    // The Quit command's keys, which are heard, as the wait window hears them.
    std::function<void()> quit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsUserInput(event->type()) || InsideALoopOfTheWait(ownLevel)) {
            return false;
        }
        for (const QObject* o = watched; o; o = o->parent()) {
            if ((window && o == window) || (handle && o == handle)) {
                return false;
            }
        }
        if (quit && WaitWindow::IsQuitKeys(event)) {
            quit();
        }
        event->ignore();
        return true;
    }
};

} // namespace

void SetLimitMs(int ms) {
    g_limitMs.store(ms > 0 ? ms : kLimitMs);
}

int LimitMs() {
    return g_limitMs.load();
}

void AddWork(const QString& file, Holder holder) {
    WorkList& list = Works();
    std::lock_guard<std::mutex> hold(list.lock);
    list.works.append({file, holder});
}

void RemoveWork(const QString& file, Holder holder) {
    WorkList& list = Works();
    std::lock_guard<std::mutex> hold(list.lock);
    list.works.removeOne(QPair<QString, Holder>(file, holder));
}

Holder HolderOf(const QString& file) {
    WorkList& list = Works();
    std::lock_guard<std::mutex> hold(list.lock);
    Holder found = Holder::AnotherProgram;
    for (const auto& work : std::as_const(list.works)) {
        if (work.first == file) {
            if (work.second == Holder::RankCheck) {
                return Holder::RankCheck;
            }
            found = work.second;
        }
    }
    return found;
}

std::optional<Failures::Failure> Refusal() {
    return g_action.refusal;
}

bool Waiting() {
    return g_waiting;
}

NoWaits::NoWaits() {
    ++g_noWaits;
}

NoWaits::~NoWaits() {
    --g_noWaits;
}

void ActionEnded() {
    if (!g_waiting) {
        g_action = {};
    }
}

Outcome Wait(const QString& file, const std::function<bool()>& retry,
             const std::function<void(const Failures::Failure&)>& tell) {
    WatchIdle();
    if (g_action.refusal) {
        // The action's change is refused whole: none of its writes runs alone.
        return Outcome::Ended;
    }
    if (g_noWaits > 0) {
        qCInfo(lcDatabaseWait).noquote() << "A write refused without a wait as the program ends:" << file;
        g_action.refusal = Failures::Failure{DatabaseWaitStrings::kNotSaved(), DatabaseWaitStrings::kEnded(),
                                             Failures::Severity::Caution};
        return Outcome::Ended;
    }
    if (g_waiting) {
        // Code the wait's loop ran (a timer) meets the lock too: one wait at
        // a time, so it is refused as busy at once.
        return Outcome::Ended;
    }
    const qint64 leftMs = LimitMs() - g_action.spentMs;
    const Holder holder = HolderOf(file);
    g_waiting = true;
    std::optional<Outcome> outcome;
    bool quitAsked = false;
    bool shownOnce = false;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    const auto end = [&](Outcome o) {
        if (!outcome) {
            outcome = o;
            loop.quit();
        }
    };
    // The level of the wait's own loop. A loop run inside it (a box that a
    // timer or a cooperative thread asks for meanwhile) waits for the user:
    // the lock taken then would be held, and every other program refused,
    // for as long as that box is up, since the wait returns only once that
    // loop has ended. So the lock is tried, and the window shown, only from
    // the wait's own turns; the limit counts on.
    const int ownLevel = QThread::currentThread()->loopLevel() + 1;
    WaitWindow::Shown shown;
    CloseCatcher closes(ownLevel);
    InputRefuser refuser(ownLevel);
    const auto quitNow = [&] {
        quitAsked = true;
        end(Outcome::Ended);
    };
    refuser.quit = quitNow;
    const auto show = [&] {
        WaitWindow::Request request;
        request.title = DatabaseWaitStrings::kTitle();
        request.message = DatabaseWaitStrings::kBusy();
        request.explanation = DatabaseWaitStrings::Waiting(holder, leftMs);
        request.cancelCaption = kCommonStrings::kCancel();
        request.cancel = [&] { end(Outcome::Cancelled); };
        request.quit = quitNow;
        shown = WaitWindow::Show(request);
        closes.own = shown.window.get();
        closes.ownHandle = shown.handle;
        refuser.window = shown.window.get();
        refuser.handle = shown.handle;
    };
    QTimer tick;
    tick.setInterval(kTryEveryMs);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (outcome) {
            return;
        }
        if (InsideALoopOfTheWait(ownLevel)) {
            if (clock.elapsed() >= leftMs) {
                end(Outcome::TimedOut);
            }
            return;
        }
        if (retry()) {
            end(Outcome::Taken);
        } else if (clock.elapsed() >= leftMs) {
            end(Outcome::TimedOut);
        } else if (!shownOnce && clock.elapsed() >= kShowAfterMs && WaitWindow::HasPresenter()) {
            // Shown from the loop's own turn: the window is modal from then on.
            shownOnce = true;
            show();
        }
    });
    closes.caught = [&] { end(Outcome::Ended); };
    QCoreApplication::instance()->installEventFilter(&closes);
    QCoreApplication::instance()->installEventFilter(&refuser);
    qCInfo(lcDatabaseWait).noquote() << "Waiting for the write lock of" << file;
    tick.start();
    // Whatever ends the loops (the end of the program) ends this one too, and
    // a loop asked for after that returns at once: either way the wait ends
    // without an outcome of its own.
    loop.exec();
    if (!outcome) {
        outcome = Outcome::Ended;
    }
    tick.stop();
    QCoreApplication::instance()->removeEventFilter(&refuser);
    QCoreApplication::instance()->removeEventFilter(&closes);
    shown = {};
    g_action.spentMs += clock.elapsed();
    static const char* const kOutcomes[] = {"the lock taken", "cancelled", "the limit reached", "the program ends"};
    qCInfo(lcDatabaseWait).noquote() << "The wait for" << file << "ended after" << clock.elapsed()
                                     << "ms:" << kOutcomes[static_cast<int>(*outcome)];
    switch (*outcome) {
    case Outcome::Taken:
        break;
    case Outcome::Cancelled:
        g_action.refusal = Failures::Failure{DatabaseWaitStrings::kNotSaved(), DatabaseWaitStrings::kCancelled(),
                                             Failures::Severity::Caution};
        break;
    case Outcome::Ended:
        g_action.refusal = Failures::Failure{DatabaseWaitStrings::kNotSaved(), DatabaseWaitStrings::kEnded(),
                                             Failures::Severity::Caution};
        break;
    case Outcome::TimedOut:
        g_action.refusal =
            Failures::Failure{DatabaseWaitStrings::kNotSaved(), DatabaseWaitStrings::TooLong(holder, LimitMs()),
                              Failures::Severity::Caution};
        // Told while the action still counts as waiting, so that the box's
        // loop going idle does not end the action under the refused change.
        if (tell) {
            tell(*g_action.refusal);
        }
        break;
    }
    g_waiting = false;
    // What the user asked for meanwhile, once the change has unwound.
    if (quitAsked) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            if (const auto& quit = AppRegistry::Get().quit) {
                quit(0);
            }
        });
    }
    for (const QPointer<QObject>& window : std::as_const(closes.asked)) {
        if (window) {
            QTimer::singleShot(0, window,
                               [window] { QMetaObject::invokeMethod(window, "close", Qt::DirectConnection); });
        }
    }
    return *outcome;
}

} // namespace DatabaseWait

namespace DatabaseWaitStrings {

using DatabaseWait::Holder;

QString Waiting(Holder holder, qint64 leftMs) {
    // A limit set under a second is told as it is, not as "0 seconds" or
    // "1 second"; from a second on the whole seconds it waits at least.
    if (leftMs < 1000) {
        const qint64 ms = std::max<qint64>(0, leftMs);
        switch (holder) {
        case Holder::RankCheck:
            return kRankCheckMs(ms);
        case Holder::Worker:
            return kWorkerMs(ms);
        case Holder::AnotherProgram:
            break;
        }
        return kOtherProgramMs(ms);
    }
    const qint64 seconds = leftMs / 1000;
    switch (holder) {
    case Holder::RankCheck:
        return kRankCheck(seconds);
    case Holder::Worker:
        return kWorker(seconds);
    case Holder::AnotherProgram:
        break;
    }
    return kOtherProgram(seconds);
}

QString TooLong(Holder holder, qint64 limitMs) {
    // "More than": the whole seconds the wait did take, never more.
    if (limitMs < 1000) {
        const qint64 ms = std::max<qint64>(0, limitMs);
        switch (holder) {
        case Holder::RankCheck:
            return kRankCheckTooLongMs(ms);
        case Holder::Worker:
            return kWorkerTooLongMs(ms);
        case Holder::AnotherProgram:
            break;
        }
        return kOtherProgramTooLongMs(ms);
    }
    const qint64 seconds = limitMs / 1000;
    switch (holder) {
    case Holder::RankCheck:
        return kRankCheckTooLong(seconds);
    case Holder::Worker:
        return kWorkerTooLong(seconds);
    case Holder::AnotherProgram:
        break;
    }
    return kOtherProgramTooLong(seconds);
}

} // namespace DatabaseWaitStrings
