#pragma once
// The texts several files of the report window show.

#include "runtime/Localization.h"

namespace ReportsStrings {
QV_LOCALIZED(kAddTextSection, "WNDReports", "Add Text Section")
QV_LOCALIZED(kAddCompetitorAnalysisGraph, "WNDReports", "Add Competitor Analysis Graph")
} // namespace ReportsStrings
