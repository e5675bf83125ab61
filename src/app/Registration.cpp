#include "app/Registration.h"

#include "app/App.h"
#include "cf/CFURL.h"
#include "crash/gui/GlobalMethods.h"
#include "search/gui/CaptchaWindows.h"
#include "shell/AppRegistry.h"
#include "ui/prefs/WNDPreferences.h"
#include "ui/reports/WNDReportOptions.h"
#include "update/gui/UpdateRegistration.h"

#include <QApplication>

namespace AppRegistration {

void RegisterAreas() {
    CaptchaWindows::Install();
    GlobalMethods::Install(App::BuildDate());
    CFURL::SetAlertSound([] { QApplication::beep(); });
    // The report appearance dialog's "Edit Company Details..." button.
    WNDReportOptions::OnCompanyDetails = [] { WNDPreferences::Get()->Show(3); };
    AppRegistry::Get().showPreferences = [](int pane) { WNDPreferences::Get()->Show(pane); };
    UpdateRegistration::Install();
    AppRegistry::Get().setUpdateFile = [](const QString& executable) {
        if (App* app = App::Instance()) {
            app->ourUpdateFile = executable;
        }
    };
}

} // namespace AppRegistration
