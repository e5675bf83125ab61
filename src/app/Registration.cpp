#include "app/Registration.h"

#include "check/WNDCheckRank.h"
#include "search/gui/CaptchaWindows.h"
#include "search/gui/WNDUpdateSearchEngines.h"

namespace AppRegistration {

void RegisterAreas() {
    CaptchaWindows::Install();
    WNDCheckRank::ShowDefinitionsUpdate() = [] { WNDUpdateSearchEngines::Show(); };
}

} // namespace AppRegistration
