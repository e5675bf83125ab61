/*
 * Turns an exception into the pieces of a crash text. Build takes the class, trail, message and
 * number from Runtime::Describe, and has StackLines name the return addresses that a
 * RuntimeException carries.
 */
#include "crash/CrashText.h"

#include "runtime/RuntimeException.h"
#include "runtime/Unhandled.h"

#include <QFileInfo>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>

namespace CrashText {

QStringList StackLines(void* const* addresses, int depth) {
    QStringList lines;
    for (int i = 0; i < depth; ++i) {
        const auto address = reinterpret_cast<quintptr>(addresses[i]);
        QString line = QString::number(i) + QLatin1Char(' ');
        // Zeroed, so that a failed lookup leaves dli_sname null and the line falls back to the hex
        // address.
        Dl_info info{};
        if (dladdr(addresses[i], &info) != 0 && info.dli_fname) {
            line += QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName() + QLatin1Char(' ');
        }
        if (info.dli_sname) {
            int status = 0;
            // A plain C name such as main does not demangle and is shown as it is. The result is
            // malloc memory, hence the free, which accepts null.
            char* readable = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
            line += QString::fromLocal8Bit(status == 0 && readable ? readable : info.dli_sname);
            std::free(readable);
            // The offset is decimal: 0x1040 in a function at 0x1000 gives "+ 64".
            line += QStringLiteral(" + ") + QString::number(address - reinterpret_cast<quintptr>(info.dli_saddr));
        } else {
            line += QStringLiteral("0x") + QString::number(address, 16);
        }
        lines.append(line);
    }
    return lines;
}

Pieces Build(std::exception_ptr e) {
    const Runtime::ExceptionInfo info = Runtime::Describe(e);
    // Our own exceptions carry the return addresses of the place they were made;
    // other exceptions have no stack to show.
    QStringList stack;
    // A null exception_ptr must not be rethrown; it gets an empty stack, as foreign exceptions do.
    if (e) {
        try {
            std::rethrow_exception(e);
        } catch (const RuntimeException& r) {
            stack = StackLines(r.StackAddresses(), r.StackDepth());
        } catch (...) {
        }
    }
    const QChar lf = QLatin1Char('\n');
    Pieces p;
    p.type = QStringLiteral("Error Type: ") + info.className;
    p.trailAndStack = lf + info.trail + lf + QLatin1Char('-') + lf + stack.join(lf);
    if (!info.message.isEmpty()) {
        p.message = QString(lf) + lf + info.message;
    }
    p.number = lf + QStringLiteral("Error Number: ") + QString::number(info.errorNumber);
    return p;
}

} // namespace CrashText
