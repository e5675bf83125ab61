#pragma once
// KeywordCounts: how many keywords each website has, as the rank database's own
// connection counted them, kept so that a list that shows the counts (the
// websites list repaints often) reads each from memory instead of counting a
// website's keywords again every time.
//
// A count is kept with a stamp of the file's state when it was read, and
// trusted only while the state is the same: the connection has changed no row
// since (SQLite's count of the rows it changed, which every insert, update and
// delete moves, whether committed, undone or pending), and no other connection
// or process has committed since (PRAGMA data_version). Counts are kept only
// when the connection has no transaction open, so that what is kept is
// committed: undoing writes made later cannot make it wrong. Nothing is written
// to the file. Used on the thread that owns the connection.

#include <QHash>
#include <optional>

class SQLiteDatabase;
struct sqlite3;

class KeywordCounts {
public:
    // The state of the connection's file at one moment; invalid when it could
    // not be read (nothing is kept then).
    struct Stamp {
        sqlite3* connection = nullptr;
        qint64 ownChanges = -1;
        qint64 dataVersion = -1;
        bool IsValid() const { return connection && dataVersion >= 0; }
        bool operator==(const Stamp&) const = default;
    };
    static Stamp Now(SQLiteDatabase& db);

    // The website's kept count while the file is as it was when it was
    // counted; nullopt otherwise. `now` is set to the file's state, to hand to
    // Keep with a count read next.
    std::optional<qint64> Kept(SQLiteDatabase& db, qint64 urlId, Stamp& now);
    // Keeps a count read after `before` was taken, when the file is still in
    // that state and no transaction is open; otherwise keeps nothing.
    void Keep(SQLiteDatabase& db, const Stamp& before, qint64 urlId, qint64 count);
    void Clear();

private:
    Stamp stamp_;
    QHash<qint64, qint64> counts_;
};
