#pragma once
// An event one object raises for another that it does not own. The raiser
// holds an `Event<R(Args...)>`; the receiver connects one handler together with
// what bounds its life:
//  - a QObject (usually the receiving window): the handler is dropped when that
//    object is destroyed;
//  - an EventScope the receiver keeps as a member: the handler is dropped when
//    the scope is destroyed or reset.
// Once the receiver is gone the event calls nothing and answers R() (false for
// a "handled" answer), so no handler ever runs on a destroyed receiver.
//
// One handler at a time, as before: Connect replaces the previous handler. A
// handler may reconnect, disconnect or destroy the raiser while it runs: the
// call holds its own reference to the handler and touches the event no more.
// GUI thread (and its fibers) only, like everything it connects.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Owned by a receiver that is not a QObject: every handler connected through it
// is cut when it is destroyed or reset. Not copyable: a copy would not know
// which connections are its own.
class EventScope {
public:
    EventScope() = default;
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;

    // Cuts everything connected through this scope so far; later connections
    // hold again.
    void Reset() { alive_ = std::make_shared<char>(0); }

private:
    template <typename> friend class Event;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

template <typename Signature> class Event;

template <typename R, typename... Args> class Event<R(Args...)> {
public:
    Event() = default;
    // A raiser that is copied does not take its receiver along.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    // Connects `handler` for as long as `receiver` lives. A null receiver
    // connects nothing.
    template <typename F> void Connect(const QObject* receiver, F&& handler) {
        auto link = std::make_shared<Link>();
        link->handler = std::forward<F>(handler);
        link->object = receiver;
        link->byObject = true;
        link_ = receiver ? std::move(link) : nullptr;
    }

    // Connects `handler` until `scope` is destroyed or reset.
    template <typename F> void Connect(const EventScope& scope, F&& handler) {
        auto link = std::make_shared<Link>();
        link->handler = std::forward<F>(handler);
        link->scope = scope.alive_;
        link_ = std::move(link);
    }

    void Disconnect() { link_.reset(); }

    // True while a handler is connected and its receiver lives.
    bool IsConnected() const { return link_ && link_->Alive(); }
    explicit operator bool() const { return IsConnected(); }

    // Raises the event: calls the handler when its receiver lives, and answers
    // what it answers (R() otherwise).
    R operator()(Args... args) const {
        const std::shared_ptr<const Link> link = link_;
        if (!link || !link->Alive()) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R();
            }
        }
        return link->handler(std::forward<Args>(args)...);
    }

private:
    struct Link {
        std::function<R(Args...)> handler;
        QPointer<const QObject> object;
        std::weak_ptr<char> scope;
        bool byObject = false;

        bool Alive() const {
            if (!handler) {
                return false;
            }
            return byObject ? !object.isNull() : !scope.expired();
        }
    };
    std::shared_ptr<const Link> link_;
};
