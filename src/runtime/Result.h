#pragma once
// The answer of an operation that can fail: its value, or the failure in plain
// words (what failed, why, and the trail of places it passed through). The
// caller decides what the user sees: the window that started the operation
// shows the failure (Dialogs::ShowFailure), batches it or logs it
// (Failures::Log). Nothing here shows anything.
//
//   Result<QString> r = Make();
//   if (!r) { Dialogs::ShowFailure(r.failure()); return; }
//   Use(*r);
//
// Result<void> answers only whether it worked. Every result must be looked
// at: a caller with nothing to show logs the failure (Failures::Log), and one
// that drops it on purpose writes (void) with a comment that says why.

#include "runtime/Failures.h"

#include <optional>
#include <utility>
#include <variant>

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failures::Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    // The value, or fallback when it failed.
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

    // The failure; only when !ok().
    const Failures::Failure& failure() const { return std::get<1>(state_); }
    // Adds a place to the failure's trail (nothing when it worked).
    Result& Through(const QString& place) {
        if (!ok()) {
            std::get<1>(state_).Through(place);
        }
        return *this;
    }

private:
    std::variant<T, Failures::Failure> state_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failures::Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }
    const Failures::Failure& failure() const { return *failure_; }
    Result& Through(const QString& place) {
        if (failure_) {
            failure_->Through(place);
        }
        return *this;
    }

private:
    std::optional<Failures::Failure> failure_;
};

namespace Failures {
// A failure with the caution severity: what failed and why.
inline Failure Caution(QString message, QString explanation = {}) {
    return Failure{std::move(message), std::move(explanation), Severity::Caution, nullptr, {}};
}
// A failure with the stop severity.
inline Failure Stop(QString message, QString explanation = {}) {
    return Failure{std::move(message), std::move(explanation), Severity::Stop, nullptr, {}};
}
// Writes the failure a result holds to the log (nothing when it worked): for a
// caller with nothing to show.
template <typename T> void LogIfFailed(const Result<T>& result) {
    if (!result.ok()) {
        Log(result.failure());
    }
}
} // namespace Failures
