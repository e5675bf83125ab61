#pragma once
// Where the companion programs keep their databases: in the user's data
// folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS). An empty text means the
// companion is not installed.

#include <QString>

namespace CompanionFiles {

inline constexpr const char* kNamescoutFile = "Namescout/Namescout Database";
inline constexpr const char* kTermquarryFile = "Termquarrys/Termquarrys";

// The readable file, or "" when it is absent or not a readable file.
QString Locate(const char* relativePath);
inline QString NamescoutDatabase() {
    return Locate(kNamescoutFile);
}
inline QString TermquarryDatabase() {
    return Locate(kTermquarryFile);
}

} // namespace CompanionFiles
