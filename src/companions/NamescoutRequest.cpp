/*
 * Makes one D-Bus method call and turns what comes back into one of three outcomes. The bus is
 * first asked whether the service is there; only then is the message built and sent without
 * blocking. Both ways out end in the caller's callback, run later from the event loop and not
 * inside the caller's own call.
 */
#include "companions/NamescoutRequest.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace NamescoutRequest {

namespace {

// Whether the name has an owner now or the bus knows how to start one.
bool Found(const QDBusConnection& bus) {
    QDBusConnectionInterface* daemon = bus.interface();
    if (daemon == nullptr) {
        return false;
    }
    const QString name = QString::fromLatin1(kService);
    const QDBusReply<bool> owned = daemon->isServiceRegistered(name);
    if (owned.isValid() && owned.value()) {
        return true;
    }
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}

} // namespace

void AddDomain(const QString& domain, std::function<void(Outcome, const QString& error)> done, const Route& route) {
    const QDBusConnection bus = route.bus ? route.bus() : QDBusConnection::sessionBus();
    if (!bus.isConnected() || !Found(bus)) {
        // A zero timer puts the callback off until the event loop runs, so callers meet the same
        // order of events here as with a real answer.
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [done = std::move(done)] { done(Outcome::NotFound, QString()); });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QString::fromLatin1(kMethod));
    call << domain;
    call.setAutoStartService(true);
    // The watcher has no parent; the handler of its finished signal is what frees it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, route.timeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         const QDBusMessage reply = w->reply();
                         // A time-out also arrives as an error message, so this branch covers it
                         // too.
                         if (reply.type() == QDBusMessage::ErrorMessage) {
                             done(Outcome::Failed, reply.errorName() + QStringLiteral(": ") + reply.errorMessage());
                         } else {
                             done(Outcome::Added, QString());
                         }
                     });
}

} // namespace NamescoutRequest
