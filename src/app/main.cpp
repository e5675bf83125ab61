#include "app/App.h"
#include "app/Registration.h"
#include "shell/MenuBar1.h"
#include "common/Resources.h"
#include "db/cDB.h"
#include "runtime/Unhandled.h"

int main(int argc, char** argv) {
    Runtime::InstallTerminateHandler();
    RuntimeApplication qapp(argc, argv);
    qapp.setApplicationName(QStringLiteral("Quorvane"));
    qapp.setApplicationDisplayName(QStringLiteral("Quorvane"));
    qapp.setApplicationVersion(QStringLiteral(QV_VERSION));
    qapp.setOrganizationDomain(QStringLiteral("tellmoorsoft.com"));

    int code = 0;
    {
        App app;
        cDB::SetApplicationVersion(QCoreApplication::applicationVersion());
        // A missing resource ends the program the orderly way.
        Resources::SetQuitHandler([&app] { app.Quit(1); });
        app.SetMenuBar(MenuBar1::Instance());
        app.Register();
        App::AddMenuHandlers();
        AppRegistration::RegisterAreas();
        code = app.Run();
    }
    MenuBar1::Release();
    return code;
}
