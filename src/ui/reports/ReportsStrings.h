#pragma once
// The texts several files of the report window show.

#include "runtime/Localization.h"

namespace ReportsStrings {
QV_LOCALIZED(kAddTextSection, "WNDReports", "Add Text Section")
QV_LOCALIZED(kAddCompetitorAnalysisGraph, "WNDReports", "Add Competitor Analysis Graph")
//: One of the keywords listed in a message; %n: how many deleted keywords.
QV_LOCALIZED_COUNT(kDeletedKeywords, "WNDReports", "%n deleted keyword(s)")
//: One of the websites listed in a message; %n: how many deleted websites.
QV_LOCALIZED_COUNT(kDeletedWebsites, "WNDReports", "%n deleted website(s)")
} // namespace ReportsStrings
