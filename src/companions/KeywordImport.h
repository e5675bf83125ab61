#pragma once
// Takes the keywords a Termquarry user exported over into tracked websites of
// the rank database: each assigned Termquarry website's exported keywords are
// added to its tracked website, skipping those the website has already (exact
// text). A failed insert stops that website's remaining keywords only; the
// keywords before it stay.

#include <QList>
#include <functional>

class RankDB;
class TermquarryDB;

struct KeywordAssignment {
    qint64 termquarryId = 0; // the website's id in Termquarry's file
    qint64 siteId = 0;       // the tracked website's id (not > 0: unassigned)
};

struct KeywordImportOutcome {
    bool anyAssigned = false; // at least one row had a tracked website
    int added = 0;
    int skipped = 0;    // already tracked
    int failedRows = 0; // rows stopped by a failed insert
};

// Called after each assigned row with the rows done and the rows assigned.
using KeywordImportProgress = std::function<void(int done, int total)>;

KeywordImportOutcome ImportKeywords(TermquarryDB& source, RankDB& target, const QList<KeywordAssignment>& rows,
                                    const KeywordImportProgress& progress = {});
