#include "ui/main/StoredIdsUpkeep.h"

#include "prefs/Preferences.h"
#include "reports/StoredIds.h"
#include "runtime/Failures.h"
#include "ui/competitors/CompetitorAnalyses.h"

namespace StoredIdsUpkeep {

namespace {
bool ForgetGone(RankDB& db) {
    const bool analyses = mCompetitorAnalysis::ForgetDeleted(db);
    const bool templates = StoredIds::ForgetDeletedInReportTemplates(db);
    return analyses || templates;
}

void Write() {
    if (const Result<void> saved = Preferences::Save(); !saved) {
        Failures::Log(saved.failure());
    }
}
} // namespace

void AfterDelete(RankDB& db) {
    ForgetGone(db);
    // Written even when nothing went here: the file may still hold an id the
    // session dropped before (an analysis deleted since the last write).
    Write();
}

void AtStart(RankDB& db) {
    if (ForgetGone(db)) {
        Write();
    }
}

} // namespace StoredIdsUpkeep
