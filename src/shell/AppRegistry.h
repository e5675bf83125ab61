#pragma once
// The one way up: the few calls the application and the shell make into areas
// built above them. Everything else calls downward directly. Each slot stays
// empty until its area sets it at start-up; the command or step that needs an
// empty slot is disabled or skipped, never silent.

#include <exception>
#include <functional>

namespace AppRegistry {

struct Calls {
    // The crash reporter: answers true when it took care of the exception.
    std::function<bool(std::exception_ptr)> handleException;
    // The version check against the maker's application description
    // (Maker::VersionDescriptionUrl()); `fromMenu` when the user asked for it
    // with Check For Update..., false for the check at launch.
    std::function<void(bool fromMenu)> checkVersion;
};

Calls& Get();

} // namespace AppRegistry
