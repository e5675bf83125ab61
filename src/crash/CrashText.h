#pragma once
// The crash text of an exception that no handler caught, in four pieces:
//   1. "Error Type: " and the exception's class;
//   2. a line end, the handler trail (each context preceded by a line end), a
//      line end, "-", a line end and the call stack, one frame per line;
//   3. only with a message: two line ends and the message;
//   4. a line end and "Error Number: " with the error number.
// Line ends are LF.

#include <QString>
#include <QStringList>
#include <exception>

namespace CrashText {

struct Pieces {
    QString type;
    QString trailAndStack;
    QString message; // empty when the exception has no message
    QString number;
    QString Whole() const { return type + trailAndStack + message + number; }
};

Pieces Build(std::exception_ptr e);

// One line per return address: "<frame> <module> <function> + <offset>", the
// function demangled; an address without a symbol is written in hex.
QStringList StackLines(void* const* addresses, int depth);

} // namespace CrashText
