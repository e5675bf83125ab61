#pragma once
// What failed, in plain words, and the old road by which widget-free code
// hands a failure up to whoever shows it.
//
// A widget-free library opens no message box of its own: it answers its caller
// with a result that says what failed (a Failure, inside runtime/Result.h's
// Result<T> or the result type the operation already has), and the window that
// started the operation shows, batches or logs it. Where a library's box is
// part of its behaviour (the database wrapper's report), its owner installs a
// sink on the object that shows it. HandUp is what is left of the one
// process-wide receiver, for the few helpers not yet moved to a result: the
// windows install the receiver at start (the dialog service then shows the
// failure as a message, from a cooperative thread too); without a receiver (a
// tool, a benchmark, a fuzz target) the failure is logged. A receiver may be
// called from any fiber, never from a paint or mouse handler of the library's
// own.

#include <QString>
#include <QStringList>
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
    // The places the failure passed through on its way up, innermost first
    // (as an exception's trail); for the log, never part of the words shown.
    QStringList trail{};

    // The message and the explanation as one text, split again by the message
    // boxes at the blank line.
    QString Text() const;
    // The failure with one more place on its trail.
    Failure& Through(const QString& place) {
        trail << place;
        return *this;
    }
};

// A failure from one text: the message up to the first blank line, the
// explanation after it (the form of the program's message texts; line feeds
// or carriage returns).
Failure FromText(const QString& text, Severity severity = Severity::Stop);

// Writes the failure to the log, with its trail: what a window does with a
// failure nobody needs to see (a batch's later ones, a tool without windows).
void Log(const Failure& failure);

// Hands the failure up; returns when the receiver is done with it.
void HandUp(const Failure& failure);
inline void HandUp(const QString& message, const QString& explanation, Severity severity = Severity::Caution) {
    HandUp(Failure{message, explanation, severity});
}

// What the owner of a library object, or the caller of a library function,
// gives it where the library's own message box is part of its behaviour: it
// shows the failure and returns when the box is closed. Empty: nothing shows
// (the failure is still answered). The one spelling of a failure event: an
// object's `Failures::Sink OnFailure` member that its owner sets, or a sink
// the caller passes.
using Sink = std::function<void(const Failure&)>;

// Installed by the windows' start-up (nullptr: failures are only logged).
using Receiver = Sink;
void SetReceiver(Receiver receiver);

} // namespace Failures
