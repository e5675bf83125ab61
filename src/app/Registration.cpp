#include "app/Registration.h"

#include "app/App.h"
#include "prefs/Preferences.h"
#include "runtime/AppRegistry.h"
#include "runtime/Failures.h"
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
    // Told once per session when the Secret Service cannot be reached: the
    // user reads plain words, the service's own error text goes to the log.
    // Through the windows' receiver, so nothing shows once the quit began.
    AppRegistry::Get().credentialsUnavailable = [](const QString& detail) {
        qWarning("Passwords are kept for this session only: %s", qUtf8Printable(detail));
        Failures::HandUp(Preferences::SessionOnlyNotice());
    };
    AppRegistry::Get().showPreferences = [](int pane) { WNDPreferences::Get()->Show(pane); };
    UpdateRegistration::Install();
    AppRegistry::Get().setUpdateFile = [](const QString& executable) {
        if (App* app = App::Instance()) {
            app->ourUpdateFile = executable;
        }
    };
}

} // namespace AppRegistration
