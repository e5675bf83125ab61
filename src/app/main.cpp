#include "app/App.h"
#include "app/EndSignals.h"
#include "app/FirstFrameMark.h"
#include "app/Registration.h"
#include "app/StartupWarmUp.h"
#include "db/cDB.h"
#include "runtime/AppContext.h"
#include "runtime/AppRegistry.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "runtime/Unhandled.h"
#include "widgets/accessibility/Accessibility.h"
#include "widgets/shell/MenuBar1.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // `quorvane --version` says which version this is and ends, without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Quorvane %s\n", QV_VERSION);
        return 0;
    }
    Runtime::InstallTerminateHandler();
    // The main window's texts need the font configuration: read meanwhile.
    StartupWarmUp fonts;
    RuntimeApplication qapp(argc, argv);
    fonts.ApplicationReady();
    // Tells the start-up benchmark when the first frame is painted (only when
    // it asks, through the environment).
    FirstFrameMark::Install();
    qapp.setApplicationName(QStringLiteral("Quorvane"));
    qapp.setApplicationDisplayName(QStringLiteral("Quorvane"));
    qapp.setApplicationVersion(QStringLiteral(QV_VERSION));
    qapp.setOrganizationDomain(QStringLiteral("tellmoorsoft.com"));
    Accessibility::Install();
    // The texts in the user's language where the program carries a translation for
    // it (English otherwise), and Qt's own for the standard dialogs.
    Localization::LoadTranslation(QLocale(), QStringLiteral(":/translations"));
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtTexts);
    }

    // The program runs with its own clock, folders, addresses and authorities;
    // a test makes a context of its own instead.
    const AppContext::Use context{AppContext()};
    int code = 0;
    {
        App app;
        cDB::SetApplicationVersion(QCoreApplication::applicationVersion());
        // A missing resource ends the program the orderly way.
        AppRegistry::Get().quit = [&app](int exitCode) { app.Quit(exitCode); };
        AppRegistry::Get().missingResource = [](const Failures::Failure& notice) { Dialogs::ShowFailure(notice); };
        app.SetMenuBar(MenuBar1::Instance());
        app.Register();
        App::AddMenuHandlers();
        AppRegistration::RegisterAreas();
        // The system's requests to end (logout, shutdown, a closed terminal)
        // take the road of Quit, without asking.
        EndSignals endSignals([&app](int) { app.End(0); });
        code = app.Run();
        AppRegistry::Get().quit = nullptr;
        AppRegistry::Get().missingResource = nullptr;
    }
    fonts.Finish();
    MenuBar1::Release();
    return code;
}
