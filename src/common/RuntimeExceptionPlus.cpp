#include "common/RuntimeExceptionPlus.h"

namespace RuntimeExceptionPlus {

void Cascade(RuntimeException& e, const QString& context) {
    setStackTrace(e, stackTrace(e) + EndOfLine() + context);
    throw; // the exception being handled: the same object
}

QString stackTrace(const RuntimeException& e) {
    return e.Trail();
}

void setStackTrace(RuntimeException& e, const QString& trail) {
    e.SetTrail(trail);
}

} // namespace RuntimeExceptionPlus
