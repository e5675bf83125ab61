#pragma once
// The one way up: the few calls the application and the shell make into areas
// built above them. Everything else calls downward directly. Each slot stays
// empty until its area sets it at start-up; the command or step that needs an
// empty slot is disabled or skipped, never silent.

#include <QString>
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
    // The preferences window on one of its panes (0 General … 4 Google
    // Analytics), for windows below it that send the user there.
    std::function<void(int pane)> showPreferences;
    // An installed update: the new program, started when this one quits.
    std::function<void(const QString& executable)> setUpdateFile;
    // Keywords were added to tracked websites from outside the main window (the
    // Termquarry import): the main window reads their counts and keywords again.
    std::function<void()> keywordsImported;
};

Calls& Get();

} // namespace AppRegistry
