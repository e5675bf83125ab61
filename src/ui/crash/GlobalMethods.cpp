/*
 * Takes an uncaught exception through two modal windows in turn, the report and then the quit
 * question. The appCrashed flag spans both, and the scope guards close the windows and clear it on
 * return or on a throw. Force Quit leaves through _exit, so no guard runs on that path.
 */
#include "ui/crash/GlobalMethods.h"

#include "crash/CrashReport.h"
#include "crash/CrashText.h"
#include "prefs/Preferences.h"
#include "runtime/AppRegistry.h"
#include "runtime/CredentialStore.h"
#include "runtime/Dialogs.h"
#include "runtime/Unhandled.h"
#include "ui/crash/WNDCrashQuit.h"
#include "ui/crash/WNDCrashReporter.h"
#include "widgets/controls/TextAreaUndo.h"

#include <QDebug>
#include <QPointer>
#include <cstdio>
#include <unistd.h>

namespace GlobalMethods {

namespace {
bool appCrashed = false;

// Clears the guard on every way out of a report but Force Quit.
struct GuardReset {
    ~GuardReset() { appCrashed = false; }
};

// Closes a window the handler made, however the handler is left.
template <class W> struct Closer {
    // QPointer turns null when the window is deleted elsewhere, so the destructor never touches a
    // dead window.
    QPointer<W> window;
    ~Closer() {
        if (window && !window->IsClosing()) {
            window->CloseWindowNow(true);
        }
    }
};
} // namespace

bool AppCrashed() {
    return appCrashed;
}

bool HandleException(std::exception_ptr e, const ReporterBuilt& built) {
    // The modal windows keep events running, so a second exception can arrive here; it is only
    // logged.
    if (appCrashed) {
        const Runtime::ExceptionInfo info = Runtime::Describe(e);
        qWarning().noquote() << "Another exception arrived during a crash report:" << info.className << info.message
                             << info.trail;
        return false;
    }
    appCrashed = true;
    // Declared before both closers and so destroyed after them: the flag clears once the windows
    // are closed.
    GuardReset reset;

    const CrashText::Pieces text = CrashText::Build(e);
    Closer<WNDCrashReporter> reporter{new WNDCrashReporter(built)};
    TextAreaUndo* area = reporter.window->txtCrashReport;
    area->SetText(text.type);
    area->SetText(area->Text() + text.trailAndStack);
    if (!text.message.isEmpty()) {
        area->SetText(area->Text() + text.message);
    }
    area->SetText(area->Text() + text.number);
    Dialogs::RunModal(QStringLiteral("crash-reporter"), {{QStringLiteral("text"), area->Text()}}, [&reporter] {
        if (reporter.window) {
            reporter.window->ShowModal();
        }
        return QVariant();
    });

    Closer<WNDCrashQuit> quit{new WNDCrashQuit()};
    const QVariant choice = Dialogs::RunModal(QStringLiteral("crash-quit"), {}, [&quit] {
        if (quit.window) {
            quit.window->ShowModal();
            return QVariant(quit.window->iChoice);
        }
        // A window already gone counts as Keep Open.
        return QVariant(0);
    });
    // Just 1 ends the program; an empty answer converts to 0 and lets it run on.
    if (choice.toInt() == 1) {
        ForceQuit();
    }
    return true;
}

void ForceQuit() {
    // A failed save is shown but does not stop the quit.
    if (const Result<void> saved = Preferences::Save(); !saved) {
        Dialogs::ShowFailure(saved.failure());
    }
    CredentialStore::Flush();
    // _exit does not flush stdio buffers, so they are written out here first.
    std::fflush(nullptr);
    ::_exit(kForceQuitStatus);
}

void Install(const Date& buildDate, ReporterBuilt built) {
    CrashReport::SetBuildDate(buildDate);
    AppRegistry::Get().handleException = [built = std::move(built)](std::exception_ptr e) {
        return HandleException(e, built);
    };
}

} // namespace GlobalMethods
