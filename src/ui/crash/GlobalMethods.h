#pragma once
// The handler of exceptions that no handler caught: it shows the crash report
// window with the crash text, then asks whether to end the program at once
// (Force Quit) or to let it run on (Keep Open). One report runs at a time.
//
// Both windows are shown through the dialog service, kinds "crash-reporter"
// (args: "text", the crash text) and "crash-quit" (answers 1 for Force Quit,
// 0 for Keep Open), so tests can answer them.

#include "runtime/Date.h"

#include <exception>
#include <functional>

class WNDCrashReporter;

namespace GlobalMethods {

// True from the start of a report until Keep Open (or until the handler left
// by an exception).
bool AppCrashed();

// Runs once the report window is made, before it shows (see WNDCrashReporter).
using ReporterBuilt = std::function<void(WNDCrashReporter&)>;

// Answers true when the exception was reported and the user chose Keep Open,
// false at once while another report is under way. Force Quit does not return.
bool HandleException(std::exception_ptr e, const ReporterBuilt& built = {});

// Writes the preferences file and the pending secrets, then ends the process
// at once with kForceQuitStatus, without the application's other quit steps.
constexpr int kForceQuitStatus = 0;
[[noreturn]] void ForceQuit();

// Makes HandleException the application's crash handler (its slot keeps
// `built` for each report window) and records the build date the reports name.
void Install(const Date& buildDate, ReporterBuilt built = {});

} // namespace GlobalMethods
