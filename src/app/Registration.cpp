#include "app/Registration.h"

#include "search/gui/CaptchaWindows.h"

namespace AppRegistration {

void RegisterAreas() {
    CaptchaWindows::Install();
}

} // namespace AppRegistration
