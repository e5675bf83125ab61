#include "ui/update/UpdateRegistration.h"

#include "runtime/AppRegistry.h"
#include "ui/update/OnOpenVersionCheck.h"

namespace UpdateRegistration {

void Install() {
    AppRegistry::Get().checkVersion = [](bool fromMenu) { OnOpenVersionCheck::Start(fromMenu); };
}

} // namespace UpdateRegistration
