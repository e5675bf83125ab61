/*
 * Serves counts from a map that holds for one stamp at a time: a caller asks Kept, counts on
 * nullopt, then passes Keep the stamp Kept gave it.
 */
#include "db/KeywordCounts.h"

#include "runtime/SQLiteDatabase.h"

#include <sqlite3.h>

KeywordCounts::Stamp KeywordCounts::Now(SQLiteDatabase& db) {
    Stamp s;
    // Read past the connection's statement outcome, which its callers read.
    const qint64 version = db.DataVersion();
    if (version >= 0) {
        s.dataVersion = version;
        s.connection = db.Handle();
        s.ownChanges = sqlite3_total_changes64(s.connection);
    }
    return s;
}

std::optional<qint64> KeywordCounts::Kept(SQLiteDatabase& db, qint64 urlId, Stamp& now) {
    now = Now(db);
    // One stamp covers the whole map, so a change to any row drops every website's count.
    if (!now.IsValid() || now != stamp_) {
        counts_.clear();
        return std::nullopt;
    }
    const auto it = counts_.constFind(urlId);
    if (it == counts_.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

void KeywordCounts::Keep(SQLiteDatabase& db, const Stamp& before, qint64 urlId, qint64 count) {
    if (!before.IsValid() || !db.Handle() || !sqlite3_get_autocommit(db.Handle()) || Now(db) != before) {
        return;
    }
    // Kept empties the map but leaves stamp_ old; it moves here, so further counts under the same
    // stamp join this one.
    if (before != stamp_) {
        counts_.clear();
        stamp_ = before;
    }
    counts_.insert(urlId, count);
}

void KeywordCounts::Clear() {
    counts_.clear();
    stamp_ = Stamp();
}
