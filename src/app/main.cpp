#include "app/App.h"
#include "app/shell/MenuBar1.h"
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
        app.SetMenuBar(MenuBar1::Instance());
        app.Register();
        App::AddMenuHandlers();
        code = app.Run();
    }
    MenuBar1::Release();
    return code;
}
