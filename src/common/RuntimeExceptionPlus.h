#pragma once
// The exception trail. A handler that an exception passes on its way out adds
// one line naming where it was ("Class.Method") and lets the same exception
// travel on:
//
//     try { ... }
//     catch (RuntimeException& e) { RuntimeExceptionPlus::Cascade(e, "Preferences.Load"); }
//
// The trail lives inside the exception object, so it is released with it.

#include "runtime/RuntimeException.h"

#include <QString>

namespace RuntimeExceptionPlus {

// The line end that precedes every line of a trail.
inline QString EndOfLine() {
    return QStringLiteral("\n");
}

// Appends a line end and the context to the trail, then rethrows the exception
// being handled (the same object). Call it only from inside a catch block that
// caught `e`.
[[noreturn]] void Cascade(RuntimeException& e, const QString& context);

// The trail, "" when no handler added to it.
QString stackTrace(const RuntimeException& e);
void setStackTrace(RuntimeException& e, const QString& trail);

} // namespace RuntimeExceptionPlus

// The usual handler: adds "Class.Method" to a RuntimeException's trail and
// rethrows; any other exception passes unchanged.
#define QV_CASCADE(context)                                                                                            \
    catch (RuntimeException & qvCascadeException) {                                                                    \
        RuntimeExceptionPlus::Cascade(qvCascadeException, context);                                                    \
    }
