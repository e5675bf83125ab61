#pragma once
// What a child copy of a test program says, read line by line for as long as
// it runs. A child doing real work (an import into a full disk, a copy of a
// large file) at the back of a busy machine's queue takes minutes: it is
// waited for while it lives, never against a clock of the test's own; CTest's
// time-out per case guards a hang.

#include "TestSupport.h"

#include <QByteArray>
#include <QProcess>
#include <limits>

namespace qvtest {

// Reads the child's standard output into `out` until it holds `line` or the
// child has ended; answers whether it holds the line.
inline bool WaitForChildLine(QProcess& child, QByteArray& out, const QByteArray& line) {
    WaitUntil(
        [&] {
            child.waitForReadyRead(20);
            out += child.readAllStandardOutput();
            return out.contains(line) || child.state() == QProcess::NotRunning;
        },
        std::numeric_limits<int>::max());
    out += child.readAllStandardOutput();
    return out.contains(line);
}

} // namespace qvtest
