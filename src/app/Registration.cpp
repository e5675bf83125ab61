#include "app/Registration.h"

#include "app/App.h"
#include "crash/gui/GlobalMethods.h"
#include "search/gui/CaptchaWindows.h"

namespace AppRegistration {

void RegisterAreas() {
    CaptchaWindows::Install();
    GlobalMethods::Install(App::BuildDate());
}

} // namespace AppRegistration
