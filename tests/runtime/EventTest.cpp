#include "runtime/Event.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A receiver of either kind, made and destroyed by the test, and the lambda it
// connects writes through a pointer into the receiver itself, so a call after
// its destruction is a use after free that ASan reports.
struct EventReceiver {
    virtual ~EventReceiver() = default;
    virtual void ConnectTo(Event<bool(int)>& event) = 0;
    int last = 0;
    int calls = 0;
};

struct ObjectReceiver : EventReceiver {
    QObject object;
    void ConnectTo(Event<bool(int)>& event) override {
        event.Connect(&object, [this](int value) {
            last = value;
            ++calls;
            return true;
        });
    }
};

struct ScopeReceiver : EventReceiver {
    EventScope scope;
    void ConnectTo(Event<bool(int)>& event) override {
        event.Connect(scope, [this](int value) {
            last = value;
            ++calls;
            return true;
        });
    }
};

struct ReceiverKind {
    const char* name;
    std::function<std::unique_ptr<EventReceiver>()> make;
};

const ReceiverKind kReceiverKinds[] = {
    {"QObject", [] { return std::unique_ptr<EventReceiver>(new ObjectReceiver); }},
    {"EventScope", [] { return std::unique_ptr<EventReceiver>(new ScopeReceiver); }},
};

TEST(Event, CallsTheReceiverWhileItLivesAndNothingOnceItIsGone) {
    for (const ReceiverKind& kind : kReceiverKinds) {
        SCOPED_TRACE(kind.name);
        Event<bool(int)> event;
        EXPECT_FALSE(event);
        EXPECT_FALSE(event(1)) << "an event nobody handles answers false";

        auto receiver = kind.make();
        receiver->ConnectTo(event);
        EXPECT_TRUE(event.IsConnected());
        EXPECT_TRUE(event(7));
        EXPECT_EQ(receiver->last, 7);
        EXPECT_EQ(receiver->calls, 1);

        receiver.reset();
        EXPECT_FALSE(event.IsConnected());
        EXPECT_FALSE(event(8)) << "a gone receiver is not called and answers false";
    }
}

TEST(Event, ConnectReplacesAndDisconnectOrResetCuts) {
    QObject first;
    QObject second;
    Event<void(const QString&)> event;
    QString seen;
    event.Connect(&first, [&](const QString& text) { seen = "first:" + text; });
    event.Connect(&second, [&](const QString& text) { seen = "second:" + text; });
    event(QStringLiteral("a"));
    EXPECT_EQ(seen, "second:a");
    event.Disconnect();
    event(QStringLiteral("b"));
    EXPECT_EQ(seen, "second:a");

    // A handler connected to no receiver never runs.
    event.Connect(static_cast<QObject*>(nullptr), [&](const QString&) { seen = "null"; });
    event(QStringLiteral("c"));
    EXPECT_EQ(seen, "second:a");

    // Reset cuts what was connected through the scope, later connections hold.
    EventScope scope;
    event.Connect(scope, [&](const QString& text) { seen = "scope:" + text; });
    scope.Reset();
    event(QStringLiteral("d"));
    EXPECT_EQ(seen, "second:a");
    event.Connect(scope, [&](const QString& text) { seen = "scope:" + text; });
    event(QStringLiteral("e"));
    EXPECT_EQ(seen, "scope:e");

    // A copied raiser does not take the receiver along.
    Event<void(const QString&)> copy(event);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(event);
}

TEST(Event, ReceiverDeletedLaterIsCalledUntilItIsDeleted) {
    Event<int()> event;
    auto* receiver = new QObject;
    event.Connect(receiver, [] { return 42; });
    receiver->deleteLater();
    EXPECT_EQ(event(), 42) << "deleteLater has not run yet";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(event(), 0);
}

TEST(Event, HandlerMayDestroyOrRewireTheRaiserWhileItRuns) {
    // The raiser is destroyed by its own handler: the handler's captures stay
    // valid until it returns and nothing of the raiser is touched afterwards.
    struct Raiser {
        Event<bool(int)> OnDone;
    };
    QObject receiver;
    auto raiser = std::make_unique<Raiser>();
    int seen = 0;
    auto payload = std::make_shared<int>(5);
    raiser->OnDone.Connect(&receiver, [&raiser, &seen, payload](int value) {
        raiser.reset();
        seen = value + *payload;
        return true;
    });
    EXPECT_TRUE(raiser->OnDone(1));
    EXPECT_EQ(raiser, nullptr);
    EXPECT_EQ(seen, 6);

    // The handler connects another one in its place: the running one finishes
    // with its own captures, the next raise reaches the new one.
    Event<void()> event;
    QStringList order;
    auto name = std::make_shared<QString>(QStringLiteral("old"));
    event.Connect(&receiver, [&, name] {
        event.Connect(&receiver, [&] { order << QStringLiteral("new"); });
        order << *name;
    });
    event();
    event();
    EXPECT_EQ(order, QStringList({QStringLiteral("old"), QStringLiteral("new")}));

    // The handler destroys its own receiver: it runs to its end, and the
    // event is cut from then on.
    auto owner = std::make_unique<QObject>();
    int calls = 0;
    event.Connect(owner.get(), [&] {
        ++calls;
        owner.reset();
    });
    event();
    event();
    EXPECT_EQ(calls, 1);
}

} // namespace
