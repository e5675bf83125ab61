#pragma once
// Where the program keeps its files.
//  - Preferences: $XDG_CONFIG_HOME (the preferences file lives directly in it).
//  - Application support: $XDG_DATA_HOME; the program's own data folder is
//    "Quorvane" inside it.
//  - Temporary files: one private folder per process, removed at exit.
//  - Resources: ../share/quorvane/Resources beside the executable, else the
//    source tree's resources/ (a build tree).

#include <QString>

namespace Folders {

QString PreferencesFolder();
QString ApplicationSupportFolder();
// The application's data folder (not created here).
QString ApplicationDataFolder();
// The private temporary folder of this process (created on first use).
QString TemporaryFolder();
// A new unique path inside TemporaryFolder() with the given suffix; the file is
// not created.
QString NewTemporaryPath(const QString& suffix = {});
QString ResourcesFolder();
// Overrides the resources folder (tests); an empty text restores the default.
void SetResourcesFolderForTesting(const QString& folder);

inline constexpr const char* kApplicationFolderName = "Quorvane";
inline constexpr const char* kApplicationIdentifier = "com.tellmoorsoft.quorvane";

} // namespace Folders
