/*
 * Flattens the stored analyses and report template sections into one list of strings that a test
 * can compare whole. Nothing marks where the analyses end and the sections begin, so position
 * alone tells them apart.
 */
#pragma once
// What the preferences name of the database's ids: "websites/keywords" of every
// stored analysis, then of every report template's section, in their order.

#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableDictionary.h"
#include "reports/ReportTemplate.h"
#include "ui/competitors/CompetitorAnalyses.h"

#include <QLatin1Char>
#include <QStringList>
#include <memory>

namespace qvtest {

inline QStringList StoredKeptIds() {
    QStringList out;
    const TransportableArrayPtr analyses = mCompetitorAnalysis::LoadTemplates();
    for (int i = 0; i < analyses->Count(); ++i) {
        // An analysis that can't be read still adds an entry, so those after it keep their
        // positions.
        const auto a =
            mCompetitorAnalysis::Read(*std::dynamic_pointer_cast<TransportableDictionary>(analyses->Item(i)));
        out << (a ? a->websiteIDs + QLatin1Char('/') + a->keywordIDs : QStringLiteral("<damaged>"));
    }
    const auto templates =
        std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("ReportTemplates")));
    // With no template array stored, the cast gives null and the list ends with the analyses.
    for (int i = 0; templates && i < templates->Count(); ++i) {
        const auto t = std::dynamic_pointer_cast<ReportTemplate>(templates->Item(i));
        for (int s = 0; t && s < t->filterCount(); ++s) {
            out << t->GetFilter(s)->GraphWebsiteIds + QLatin1Char('/') + t->GetFilter(s)->selectedGraphKeywords;
        }
    }
    return out;
}

} // namespace qvtest
