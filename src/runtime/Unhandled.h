#pragma once
// One road for every exception that no handler caught: the event dispatch
// (RuntimeApplication::notify), the cooperative threads and std::terminate all
// hand it to the handler that the application object installs. The handler runs
// in the main context; it answers true when it took the exception.

#include <QString>
#include <exception>
#include <functional>

namespace Runtime {

using UnhandledHandler = std::function<bool(std::exception_ptr)>;

void SetUnhandledExceptionHandler(UnhandledHandler handler);
// Reports an exception; from a cooperative thread the report is posted to the
// main context. Answers what the handler answered (false when posted).
bool ReportUnhandled(std::exception_ptr e);
// Installs std::set_terminate so an exception escaping everything is reported
// before the process ends.
void InstallTerminateHandler();

// Class name, message, error number and trail of any exception, for logs.
struct ExceptionInfo {
    QString className;
    QString message;
    int errorNumber = 0;
    QString trail;
};
ExceptionInfo Describe(std::exception_ptr e);

} // namespace Runtime
