/*
 * Turns an uncaught exception into a log line and a call of the one installed handler. A report
 * from a cooperative thread is posted to the event loop and made there later. The terminate
 * handler is the last resort: it writes to stderr, offers the exception to the same handler when
 * in the main context, and then aborts.
 */
#include "runtime/Unhandled.h"

#include "runtime/AppRegistry.h"
#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace Runtime {

namespace {
UnhandledHandler& Handler() {
    return AppRegistry::Get().unhandledExceptionHandler;
}
bool g_inTerminate = false;

QString DemangledTypeName(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && readable ? readable : mangled);
    // __cxa_demangle allocates with malloc, and name already holds a copy.
    std::free(readable);
    return name;
}
} // namespace

void SetUnhandledExceptionHandler(UnhandledHandler handler) {
    Handler() = std::move(handler);
}

// Rethrows e to learn its type, so e must not be null; both callers here test for that. A
// std::out_of_range gives its class name and what(), with error number 0 and an empty trail.
ExceptionInfo Describe(std::exception_ptr e) {
    ExceptionInfo info;
    try {
        std::rethrow_exception(e);
    } catch (const RuntimeException& r) {
        info.className = r.ClassName();
        info.message = r.Message();
        info.errorNumber = r.ErrorNumber();
        info.trail = r.Trail();
    } catch (const std::exception& s) {
        info.className = DemangledTypeName(typeid(s).name());
        info.message = QString::fromUtf8(s.what());
    } catch (...) {
        info.className = QStringLiteral("unknown exception");
    }
    return info;
}

bool ReportUnhandled(std::exception_ptr e) {
    if (!e) {
        return false;
    }
    if (!Thread::InMainContext()) {
        // The captured e keeps the exception alive after the fiber has unwound.
        QTimer::singleShot(0, QCoreApplication::instance(), [e] { ReportUnhandled(e); });
        return false;
    }
    ExceptionInfo info = Describe(e);
    qWarning().noquote() << "Unhandled exception:" << info.className << info.message << info.trail;
    if (Handler()) {
        try {
            return Handler()(e);
        } catch (...) {
            qWarning() << "The unhandled-exception handler itself failed.";
            return false;
        }
    }
    return false;
}

void InstallTerminateHandler() {
    std::set_terminate([] {
        // A second terminate while reporting goes straight to abort().
        if (!g_inTerminate) {
            g_inTerminate = true;
            if (std::exception_ptr e = std::current_exception()) {
                ExceptionInfo info = Describe(e);
                std::fprintf(stderr, "Quorvane: fatal exception %s: %s%s\n", qPrintable(info.className),
                             qPrintable(info.message), qPrintable(info.trail));
                // The handler's answer is ignored here, as the process ends either way.
                if (Handler() && Thread::InMainContext()) {
                    try {
                        Handler()(e);
                    } catch (...) {
                    }
                }
            }
        }
        std::abort();
    });
}

} // namespace Runtime
