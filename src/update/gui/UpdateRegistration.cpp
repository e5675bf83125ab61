/*
 * Plugs OnOpenVersionCheck into AppRegistry's checkVersion hook, so a call through the registry
 * starts the check.
 */
#include "update/gui/UpdateRegistration.h"

#include "runtime/AppRegistry.h"
#include "update/gui/OnOpenVersionCheck.h"

namespace UpdateRegistration {

void Install() {
    AppRegistry::Get().checkVersion = [](bool fromMenu) { OnOpenVersionCheck::Start(fromMenu); };
}

} // namespace UpdateRegistration
