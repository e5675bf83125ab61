#pragma once
// The texts several files of the main window's area show.

#include "runtime/Localization.h"

namespace MainStrings {
QV_LOCALIZED(kImportKeywords, "WNDMain", "Import Keywords")
QV_LOCALIZED(kMaxRanking, "WNDMain", "Max Ranking")
} // namespace MainStrings
