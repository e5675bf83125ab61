#pragma once
// How widget-free code hands an expected failure up to whoever shows it.
//
// A widget-free library (the database, the preferences, the parsers, the
// report renderer, the shared helpers) opens no message box of its own: it
// answers its caller with a result that says what failed, and hands the same
// words up here. (MGlobals::MsgBox and ShowNotice are the dialog service's text
// front for the windows, not a way around this.) The windows install the receiver at start (the dialog service then
// shows the failure as a message, from a cooperative thread too); without a
// receiver (a tool, a benchmark, a fuzz target) the failure is logged. A
// receiver may be called from any fiber, never from a paint or mouse handler
// of the library's own.

#include <QString>
#include <functional>

class QWidget;

namespace Failures {

enum class Severity { Note, Caution, Stop };

struct Failure {
    QString message;     // what failed, in one short sentence
    QString explanation; // why, and what the user can do
    Severity severity = Severity::Caution;
    // The window the failure belongs to, when the caller named one (the
    // message is then shown over it); only passed on, never used here.
    QWidget* parent = nullptr;
};

// Hands the failure up; returns when the receiver is done with it.
void HandUp(const Failure& failure);
inline void HandUp(const QString& message, const QString& explanation, Severity severity = Severity::Caution) {
    HandUp(Failure{message, explanation, severity});
}

// Installed by the windows' start-up (nullptr: failures are only logged).
using Receiver = std::function<void(const Failure&)>;
void SetReceiver(Receiver receiver);

} // namespace Failures
