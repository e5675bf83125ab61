#include "ui/update/UpdateRegistration.h"

#include "runtime/AppRegistry.h"
#include "ui/update/OnOpenVersionCheck.h"

namespace UpdateRegistration {

void Install() {
    // The program's own updates: its built-in key, its own folder.
    AppRegistry::Get().checkVersion = [source = UpdateSource::Program()](bool fromMenu) {
        OnOpenVersionCheck::Start(fromMenu, source);
    };
}

} // namespace UpdateRegistration
