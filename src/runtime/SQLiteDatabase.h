#pragma once
// The thin database class on the sqlite3 C API that the program's database
// wrappers build on.
//
//  - Every value reaches SQL as a bound parameter (QVariant: null, integer,
//    double, text, bytes); a date is bound as its SQL date-time text.
//  - Statements never throw: after each step Error(), ErrorCode() and
//    ErrorMessage() tell the outcome of the last step.
//  - Writes are held in an implicit transaction that Commit() ends (the
//    connection opens one before the first writing statement), so a batch of
//    inserts costs one sync. Savepoints let one operation undo its own work
//    without discarding what others have not committed yet.
//  - A query answers a RecordSet that holds all its rows, so nothing stays open
//    on the connection while the caller walks it (or yields in between).
//    ForEachRow hands the rows over one by one instead, for a caller that
//    keeps what it needs of each row and would otherwise copy the whole set.
//  - Every connection knows the SQL function folded_contains(text, part): 1
//    when text holds part, letter case folded for all of Unicode as
//    QString::toCaseFolded folds it and every character of part taken
//    literally (no wildcards); 0 otherwise; NULL when either is NULL.

#include "runtime/Date.h"
#include "runtime/WriteFailure.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One column value of a row, read in the forms the callers want. A NULL reads
// as 0, an empty text or no date.
class DatabaseField {
public:
    DatabaseField() = default;
    explicit DatabaseField(QVariant value) : value_(std::move(value)) {}

    const QVariant& Value() const { return value_; }
    bool IsNull() const { return value_.isNull(); }
    QString StringValue() const;
    int IntegerValue() const;
    qint64 Int64Value() const;
    double DoubleValue() const;
    bool BooleanValue() const { return Int64Value() != 0; }
    // The value read as an SQL date or date-time text; false when it is none.
    bool DateValue(Date& out) const;

private:
    QVariant value_;
};

class RecordSet {
public:
    explicit RecordSet(QStringList columns) : columns_(std::move(columns)) {}

    int RecordCount() const { return columns_.isEmpty() ? 0 : static_cast<int>(cells_.size() / columns_.size()); }
    int FieldCount() const { return static_cast<int>(columns_.size()); }
    const QStringList& ColumnNames() const { return columns_; }

    // The cursor: starts on the first row; EndOfFile() once past the last.
    bool EndOfFile() const { return static_cast<int>(pos_) >= RecordCount(); }
    void MoveNext() { ++pos_; }
    void MoveFirst() { pos_ = 0; }

    // A column of the current row by its 1-based position, or by its name
    // (letter case ignored). Outside the row (or past the end) a NULL field.
    DatabaseField IdxField(int index) const;
    DatabaseField Field(const QString& name) const;
    // What IdxField(index).StringValue() and .Int64Value() answer, read
    // straight from the stored value (for loops over many rows).
    QString TextAt(int index) const;
    qint64 Int64At(int index) const;
    // The same for any record (0-based), the cursor left where it is: for a
    // view that shows the records and reads only the ones on screen.
    QString TextAt(qsizetype record, int index) const;
    qint64 Int64At(qsizetype record, int index) const;
    // True when the two records hold the very same value in the column (same
    // type, same number or the same bytes); NULL equals NULL.
    bool SameValue(qsizetype a, qsizetype b, int index) const;

    // Empties the set for the records of another query with these columns,
    // keeping its memory (a view rebuilt with many records again and again
    // then reuses what it has instead of asking the system for fresh pages).
    void Reuse(QStringList columns);
    // Gives back what a reused set holds beyond about twice its records.
    void Squeeze();

    // Filling (the database does): one value after the other, row by row.
    void AppendNull() { cells_.push_back(Cell{}); }
    void AppendInteger(qint64 value);
    void AppendReal(double value);
    void AppendText(const char* utf8, int length);
    void AppendBlob(const void* data, int length);

private:
    // Values are kept compactly; text and bytes live in one buffer and become
    // QString or QByteArray only when read.
    enum class Kind : quint8 { Null, Integer, Real, Text, Blob };
    struct Cell {
        union {
            qint64 integer = 0;
            double real;
            qsizetype offset; // text and bytes: where they start in bytes_
        };
        int length = 0;
        Kind kind = Kind::Null;
    };
    // The record's cell of the 1-based column; nullptr outside the records.
    const Cell* CellOf(qsizetype record, int index) const;
    const Cell* CurrentCell(int index) const { return CellOf(qsizetype(pos_), index); }
    DatabaseField FieldOf(const Cell& c) const;
    QString TextOf(const Cell* c) const;
    qint64 Int64Of(const Cell* c) const;

    QStringList columns_;
    std::vector<Cell> cells_;
    QByteArray bytes_;
    size_t pos_ = 0;
};

// The row ForEachRow is at: its columns read as RecordSet's TextAt, Int64At
// and IdxField read them (1-based). Valid only inside the call it is given to.
class RowReader {
public:
    int FieldCount() const;
    QString TextAt(int index) const;
    // The column's text as SQLite holds it, UTF-8, without a copy (an empty
    // view for NULL); valid until the next row.
    std::string_view Utf8At(int index) const;
    qint64 Int64At(int index) const;
    DatabaseField IdxField(int index) const;

private:
    friend class SQLiteDatabase;
    explicit RowReader(sqlite3_stmt* stmt);
    sqlite3_stmt* stmt_;
    int columns_;
};

// A row to insert: column names with their values, in insertion order.
class DatabaseRecord {
public:
    void Column(const QString& name, const QString& value) { Set(name, value); }
    void IntegerColumn(const QString& name, int value) { Set(name, value); }
    void Int64Column(const QString& name, qint64 value) { Set(name, value); }
    void DoubleColumn(const QString& name, double value) { Set(name, value); }
    void BooleanColumn(const QString& name, bool value) { Set(name, value ? 1 : 0); }
    void DateColumn(const QString& name, const Date& value) { Set(name, value.SQLDateTime()); }
    void Set(const QString& name, const QVariant& value);

    const std::vector<std::pair<QString, QVariant>>& Columns() const { return columns_; }

private:
    std::vector<std::pair<QString, QVariant>> columns_;
};

class SQLiteDatabase {
public:
    SQLiteDatabase() = default;
    explicit SQLiteDatabase(QString path) : path_(std::move(path)) {}
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    // The database file.
    const QString& DatabaseFile() const { return path_; }
    void SetDatabaseFile(const QString& path) { path_ = path; }

    // Opened read-only the connection never writes the file: SQLite opens it
    // with SQLITE_OPEN_READONLY and PRAGMA query_only is on. Set before Connect.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Creates a new database file (failing when it exists) and connects to it.
    bool CreateDatabaseFile();
    // The same, for a file that appears complete or not at all: until
    // FinishNewFile the connection makes it as a working copy beside it
    // ("<file>-new"), written without waiting for the disk. A copy that is
    // never finished is removed when the connection closes, and one left by a
    // process that ended on the way is replaced by the next BeginNewFile.
    bool BeginNewFile();
    // Puts the new file on the disk once, gives it its name and connects to
    // it as to an existing file. False (Error says why) when that failed; no
    // file is left then.
    bool FinishNewFile();
    // Connects to the existing file (a connected database reconnects).
    bool Connect();
    bool IsConnected() const { return db_ != nullptr; }
    // Ends the connection; pending writes are committed first. False when that
    // commit failed: the writes were rolled back, and Error() tells why.
    bool Close();

    // Runs one statement; true on success.
    bool Execute(const QString& sql, const QVariantList& params = {});
    // Runs one query; no record set when it fails. A set given to reuse holds
    // the answer (see RecordSet::Reuse).
    std::unique_ptr<RecordSet> Select(const QString& sql, const QVariantList& params = {},
                                      std::unique_ptr<RecordSet> reuse = nullptr);
    // Runs one query, handing each row to `row` as it is read; answers false
    // when the query fails (the rows handed over before stay handed over).
    // `row` must not run statements on this connection.
    bool ForEachRow(const QString& sql, const QVariantList& params, const std::function<void(const RowReader&)>& row);
    // Inserts one row; the table and column names must be plain identifiers.
    bool InsertRecord(const QString& table, const DatabaseRecord& record);
    qint64 LastRowID() const;
    // Number of rows the last INSERT, UPDATE or DELETE changed.
    int Changes() const;

    // Transactions. Commit and Rollback end the open transaction (and with it
    // every savepoint); with none open they do nothing. A commit that fails
    // rolls the whole transaction back and answers false. With the checkpoint
    // thread on, a commit that writes (a statement that may write ran since
    // the last commit or rollback) fails as on a full disk (SQLITE_FULL)
    // when the disk has no room left for it and for writing the log back
    // (SQLiteCheckpoints::RoomToCommit).
    bool InTransaction() const;
    // Begins a transaction; a writing connection takes the write lock with
    // it. Held by another connection, the lock is waited for as the owner's
    // wait says (SetLockTurn), else as the busy timeout allows. Should another
    // cooperative thread begin one on this connection during that wait, that
    // one holds the lock for the caller too: `joined` is then set, and the
    // transaction is not the caller's to end.
    bool Begin(bool* joined = nullptr);
    // How this connection waits for a write lock another connection holds as
    // a transaction begins. `turn` is asked, with the ms waited so far and
    // `retry` (which tries the lock once: true when it is had, or when the
    // try failed otherwise than busy), and answers:
    //  - Again: it waited one turn; the lock is tried again (a cooperative
    //    thread sleeps a moment);
    //  - Done: it waited until `retry` answered true; that try's outcome is
    //    the Begin's (the main context's wait, db/DatabaseWait.h);
    //  - Refused: the wait ended without the lock (the user stopped it, its
    //    limit was reached, the program ends): the Begin fails as busy at
    //    once, with no further try;
    //  - BusyTimeout: this thread cannot wait in turns; the busy timeout
    //    (3 s) waits instead;
    //  - GiveUp: the lock is tried once more, and the Begin fails as busy.
    enum class LockTurn { Again, Done, Refused, BusyTimeout, GiveUp };
    using LockWait = std::function<LockTurn(qint64 waitedMs, const std::function<bool()>& retry)>;
    void SetLockTurn(LockWait turn) { lockTurn_ = std::move(turn); }
    // The statement that began the open transaction, as it was written (""
    // with none open, or for one begun by BEGIN itself): for the guard that
    // names what was left open.
    QString TransactionBegunBy() const { return InTransaction() ? begunBy_ : QString(); }
    // How many transactions Begin has begun on this connection so far.
    quint64 Begins() const { return begins_; }
    static constexpr int kBusyTimeoutMs = 3000;
    bool Commit();
    bool Rollback();
    // A named savepoint inside the current transaction (one is begun when none
    // is open, so releasing the savepoint never commits).
    bool Savepoint(const QString& name);
    bool ReleaseSavepoint(const QString& name);
    // Undoes the savepoint's work and ends it.
    bool RollbackToSavepoint(const QString& name);

    // Schema lists.
    QStringList TableNames();
    QStringList ColumnNames(const QString& table);
    static bool IsPlainIdentifier(const QString& name);
    // Takes the group's and others' access away from a file (not a link).
    static void RestrictToOwner(const QString& file);

    // A time limit for the statements run from now on (0: none): a statement
    // that has taken that much of the thread's processor time is stopped and
    // fails with SQLITE_INTERRUPT.
    void SetTimeLimit(int ms) { timeLimitMs_ = ms; }
    int TimeLimit() const { return timeLimitMs_; }

    // The outcome of the last step.
    bool Error() const { return errorCode_ != 0; }
    int ErrorCode() const { return errorCode_; }
    const QString& ErrorMessage() const { return errorMessage_; }
    // For a refused write (SQLITE_FULL, SQLITE_IOERR and the like): the system
    // call that failed, its error number and the file it went to; empty
    // otherwise. The words for it: WriteFailure::ForDatabase.
    const WriteFailure::Fault& ErrorFault() const { return errorFault_; }
    // Sets the outcome (for failures found before SQLite is asked, or one kept
    // across a rollback): the message is this program's own words.
    void SetError(int code, const QString& message, const WriteFailure::Fault& fault = {});
    // The same with SQLite's words (one kept across a rollback).
    void SetSQLiteError(int code, const QString& message, const WriteFailure::Fault& fault = {});
    // Whether ErrorMessage is SQLite's words (for the log, never for the user)
    // rather than this program's own reason.
    bool ErrorFromSQLite() const { return errorFromSQLite_; }

    sqlite3* Handle() const { return db_; }

    // PRAGMA data_version of the main file (it moves when another connection
    // commits), -1 when it cannot be read. Its statement stays prepared: a
    // list that repaints asks at every repaint. The outcome of the last
    // statement (Error and the like) stays as it was.
    qint64 DataVersion();

private:
    sqlite3_stmt* Prepare(const QString& sql, bool* cached);
    void Finish(sqlite3_stmt* stmt, bool cached);
    bool BindAll(sqlite3_stmt* stmt, const QVariantList& params);
    bool Open(int flags);
    bool Create(bool workingCopy);
    void TakeError();
    void ClearError() {
        errorCode_ = 0;
        errorMessage_.clear();
        errorFault_ = {};
        errorFromSQLite_ = false;
    }
    // Whether running the statement begins the write transaction first.
    bool NeedsWriteTransaction(sqlite3_stmt* stmt) const;
    // Prepare, with that transaction begun.
    sqlite3_stmt* PrepareToRun(const QString& sql, bool* cached);
    bool Simple(const char* sql);
    bool EndTransaction(const char* sql);
    QStringList FirstColumn(const QString& sql, const QVariantList& params);
    void DropCache();

    QString path_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    // Between CreateDatabaseFile and FinishNewFile.
    bool making_ = false;
    int errorCode_ = 0;
    QString errorMessage_;
    WriteFailure::Fault errorFault_;
    bool errorFromSQLite_ = false;
    QHash<QString, sqlite3_stmt*> cache_;
    sqlite3_stmt* dataVersion_ = nullptr;
    int timeLimitMs_ = 0;
    LockWait lockTurn_;
    QString begunBy_;
    quint64 begins_ = 0;
    bool BeginWaiting(bool* joined);
    // Whether a statement that may write ran since the last commit or
    // rollback (a commit that writes nothing needs no room on the disk).
    bool writes_ = false;
    class Deadline;
};
