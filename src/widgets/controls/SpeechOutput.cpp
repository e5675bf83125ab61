#include "widgets/controls/SpeechOutput.h"

#include <QProcess>
#include <QStandardPaths>

namespace SpeechOutput {
namespace {

std::function<void(const QStringList&)>& Runner() {
    static std::function<void(const QStringList&)> runner;
    return runner;
}

std::function<bool()>& AvailableHook() {
    static std::function<bool()> hook;
    return hook;
}

QString Program() {
    return QStandardPaths::findExecutable(QStringLiteral("spd-say"));
}

void Run(const QStringList& args) {
    if (Runner()) {
        Runner()(args);
        return;
    }
    const QString program = Program();
    if (!program.isEmpty()) {
        QProcess::startDetached(program, args);
    }
}

} // namespace

bool Available() {
    return AvailableHook() ? AvailableHook()() : !Program().isEmpty();
}

void Speak(const QString& text, bool interrupt) {
    if (!Available()) {
        return;
    }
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

void SetRunnerForTesting(std::function<void(const QStringList& args)> runner) {
    Runner() = std::move(runner);
}
void SetAvailableForTesting(std::function<bool()> available) {
    AvailableHook() = std::move(available);
}

} // namespace SpeechOutput
