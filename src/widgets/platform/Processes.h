#pragma once
// Bringing another running program to the front by its four-character creator
// code. Programs here carry no creator codes, so no running program ever has
// one: the answer is always "not running", and callers start the program
// themselves.

#include <QString>

namespace Processes {

// True when a running program with that creator code (any letter case) was
// brought to the front; always false here.
bool BringProcessToFront(const QString& creator);

} // namespace Processes
