#include "db/KeywordCounts.h"

#include "runtime/SQLiteDatabase.h"

#include <sqlite3.h>

KeywordCounts::Stamp KeywordCounts::Now(SQLiteDatabase& db) {
    Stamp s;
    sqlite3* handle = db.Handle();
    if (!handle) {
        return s;
    }
    // Read straight from SQLite: the connection's own statement outcome (which
    // its callers read) stays as it is.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        s.dataVersion = sqlite3_column_int64(stmt, 0);
        s.connection = handle;
        s.ownChanges = sqlite3_total_changes64(handle);
    }
    sqlite3_finalize(stmt);
    return s;
}

std::optional<qint64> KeywordCounts::Kept(SQLiteDatabase& db, qint64 urlId, Stamp& now) {
    now = Now(db);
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
