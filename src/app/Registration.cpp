#include "app/Registration.h"

#include "app/App.h"
#include "check/WNDCheckRank.h"
#include "search/gui/CaptchaWindows.h"
#include "search/gui/WNDUpdateSearchEngines.h"

namespace AppRegistration {

void RegisterAreas() {
    CaptchaWindows::Install();
    const auto showUpdate = [] { WNDUpdateSearchEngines::Show(); };
    App::GetHooks().showDefinitionsUpdate = showUpdate;
    WNDCheckRank::ShowDefinitionsUpdate() = showUpdate;
}

} // namespace AppRegistration
