/*
 * Runs the registered benchmarks inside a RuntimeApplication, offscreen unless QT_QPA_PLATFORM is
 * already set, with its home, config and data paths pointed at a temporary folder before the
 * application object exists.
 */
#include "runtime/Dialogs.h"
#include "widgets/base/Application.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    RuntimeApplication app(argc, argv);
    // Answers message requests without a person: Cancel where it is visible, Action otherwise.
    Dialogs::SetMessageResponder([](const Dialogs::MessageRequest& r) {
        return r.cancelVisible ? Dialogs::Button::Cancel : Dialogs::Button::Action;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
