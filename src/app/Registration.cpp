#include "app/Registration.h"

#include "app/App.h"
#include "runtime/AppRegistry.h"
#include "ui/crash/GlobalMethods.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/search/CaptchaWindows.h"
#include "ui/update/UpdateRegistration.h"

#include <QApplication>

namespace AppRegistration {

void RegisterAreas() {
    CaptchaWindows::Install();
    GlobalMethods::Install(App::BuildDate());
    AppRegistry::Get().alertSound = [] { QApplication::beep(); };
    AppRegistry::Get().showPreferences = [](int pane) { WNDPreferences::Get()->Show(pane); };
    UpdateRegistration::Install();
    AppRegistry::Get().setUpdateFile = [](const QString& executable) {
        if (App* app = App::Instance()) {
            app->ourUpdateFile = executable;
        }
    };
}

} // namespace AppRegistration
