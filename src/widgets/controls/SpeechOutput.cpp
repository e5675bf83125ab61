/*
 * Starts a detached process for each command and doesn't wait for it, unless the application
 * context supplies a runner, which then gets the argument list instead. Speak asks Available first
 * and sends its commands through Run.
 */
#include "widgets/controls/SpeechOutput.h"

#include "runtime/AppContext.h"

#include <QProcess>
#include <QStandardPaths>

namespace SpeechOutput {
namespace {

QString Program() {
    return QStandardPaths::findExecutable(QStringLiteral("spd-say"));
}

void Run(const QStringList& args) {
    if (const auto& runner = AppContext::Current().speechRunner) {
        runner(args);
        return;
    }
    const QString program = Program();
    if (!program.isEmpty()) {
        QProcess::startDetached(program, args);
    }
}

} // namespace

bool Available() {
    const auto& available = AppContext::Current().speechAvailable;
    return available ? available() : !Program().isEmpty();
}

void Speak(const QString& text, bool interrupt) {
    if (!Available()) {
        return;
    }
    // Cancelling has to come before the blank check, or a blank text could not silence speech in
    // progress.
    if (interrupt) {
        Run({QStringLiteral("--cancel")});
    }
    if (text.trimmed().isEmpty()) {
        return;
    }
    // "--" ends the options, so a text starting with "-" is spoken, not read
    // as an option.
    Run({QStringLiteral("--"), text});
}

} // namespace SpeechOutput
