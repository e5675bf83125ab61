#pragma once
// Hands a domain to the Namescout program over the session bus: the method
// AddDomain(s) of the object /com/tellmoorsoft/namescout on the name
// com.tellmoorsoft.namescout (interface of the same name). Namescout counts as
// found when it owns the name or the bus can start it (activatable); the bus
// starts it on the call, and raising its window is Namescout's own business.
// An error answer, or no answer within the time-out, is a failure. Nothing
// waits: the outcome comes back once, from the event loop.

#include <QDBusConnection>
#include <QString>
#include <functional>

namespace NamescoutRequest {

inline constexpr const char* kService = "com.tellmoorsoft.namescout";
inline constexpr const char* kPath = "/com/tellmoorsoft/namescout";
inline constexpr const char* kInterface = "com.tellmoorsoft.namescout";
inline constexpr const char* kMethod = "AddDomain";
inline constexpr int kTimeoutMs = 5000;

enum class Outcome {
    NotFound, // no bus, or Namescout neither runs nor can be started: nothing was sent
    Added,    // Namescout answered the call
    Failed,   // an error answer or none in time (the error's text alongside)
};

// Where a request goes and how long its answer is waited for: the session
// bus and kTimeoutMs unless the sender says otherwise (a test's own bus).
struct Route {
    std::function<QDBusConnection()> bus; // empty: the session bus
    int timeoutMs = kTimeoutMs;
};

// Sends the request; `done` runs once with the outcome (also for NotFound,
// from the event loop as well).
void AddDomain(const QString& domain, std::function<void(Outcome, const QString& error)> done, const Route& route = {});

} // namespace NamescoutRequest
