#pragma once
// CompanionDB: a companion program's SQLite file opened in place. The file
// belongs to the companion: it is opened read-only (SQLite's read-only mode and
// query_only) with writing prevented, so neither the options bookkeeping on
// opening nor the write-back on closing touches it, and it stays byte for byte
// as the companion left it.
//
// The file is outside input: its tables may be views that never end, its
// queries (smart groups) may be anything, its values may be huge. Every query
// runs under bounds that count work, never the time on the clock, so that no
// outcome depends on how busy the machine is: a limit on SQLite's steps
// without a row (SQLite's progress handler; each row returned earns a few
// more), a limit on the processor time the reading thread spends on one
// statement (for steps that each cost much, on huge values: far past what any
// sound statement takes), a limit on the memory SQLite takes for one
// statement, a limit on the length of any value and of any statement
// (sqlite3_limit), and a limit on what a query's rows may hold.
// A query over a bound stops, fails with one plain reason (ErrorMessage(),
// OverBudget()) and leaves the connection usable. Every other failure is told
// in plain words too, never SQLite's own (which go to the log): a file SQLite
// finds damaged (one cut short or changed while it is read, say), one that is
// no database, and one that lacks a table or column the program reads (the
// file's shape, SetShape), named.
//
// Used by one thread at a time: the window's own file on the GUI thread, a
// read's on its worker (companions/CompanionRead).

#include "db/cDB.h"

#include <QList>
#include <QStringList>
#include <atomic>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

class CompanionDB : public cDB {
public:
    // The bounds of every query on a companion's file.
    static constexpr qint64 kStepLimit = 20000000;                // SQLite's steps before a row
    static constexpr qint64 kStepsPerRow = 100;                   // and more for each row returned
    static constexpr int kProcessorLimitMs = 10000;               // the thread's processor time for one statement
    static constexpr int kProcessorPerPartMs = 100;               // and more for each part of a statement's file
    static constexpr int kValueLimitBytes = 16 * 1024 * 1024;     // longest text or blob made or read
    static constexpr int kStatementLimitBytes = 1024 * 1024;      // longest statement text
    static constexpr qint64 kMemoryLimitBytes = 96 * 1024 * 1024; // SQLite's own memory for one statement
    static constexpr qint64 kAnswerLimitBytes = 64 * 1024 * 1024; // what the rows of one query may hold
    // What a kept value costs in the answer beyond its bytes, and what any row
    // stepped over costs, kept or not (so that endless rows end the answer).
    static constexpr qint64 kKeptValueBytes = 32;
    static constexpr qint64 kSteppedRowBytes = 8;

    CompanionDB();
    // Opens the existing file; true when it is open (LastErrorCode 0).
    bool Open(const QString& file);
    // Whether the file opened (a failed query since does not close it).
    bool IsOpen() const { return LinksDb && LinksDb->IsConnected() && opened_; }
    // The connection's last error message ("" when none).
    QString ErrorMessage() const;
    // The step limit of the queries from now on: a query stops once it has
    // taken more of SQLite's steps than `steps` plus kStepsPerRow for each
    // row it returned.
    void SetStepLimit(qint64 steps) { stepLimit_ = steps; }
    // The processor time limit of the queries from now on.
    void SetProcessorLimit(int ms) { processorLimitMs_ = ms; }
    // The step limit every connection made from now on starts with
    // (kStepLimit unless changed: a test that stops a read itself keeps it
    // running with a larger one).
    static void SetStepLimitOfNew(qint64 steps);
    // Whether the last query failed by going over one of the bounds.
    bool OverBudget() const { return overBudget_; }
    // A flag another thread may set to stop the query under way (it fails
    // with Stopped() true); nullptr for none. Set before the query starts.
    void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
    // Whether the last query failed because the flag was set.
    bool Stopped() const { return stopped_; }

    // One query under the bounds: its rows, or none when it failed; the failure
    // is reported once (handed up unless inHibitMsgBox) and ErrorMessage()
    // tells why.
    std::unique_ptr<RecordSet> Query(const QString& sql, const QVariantList& params = {});
    // Reports the last failure of sql once, as Query does (a read on a worker
    // keeps its failure for the GUI thread to report).
    void ReportFailure(const QString& sql);

protected:
    // A table the program reads of the file, with the columns it names.
    struct Table {
        QString name;
        QStringList columns;
    };
    // What the file is, in the user's words (kind: "a Termquarry keyword
    // file"), and the tables read of it besides "options"; a statement that
    // fails for another reason than a bound or damage is told by the first of
    // them it names that the file lacks, or lacks a column of that it names.
    void SetShape(const QString& kind, const QList<Table>& tables);
    // The same without the report, for a caller that handles some failures
    // itself; LastErrorCode and ErrorMessage() tell the outcome.
    std::unique_ptr<RecordSet> RunQuery(const QString& sql, const QVariantList& params);
    // One query under the bounds whose rows go to `row` (which answers the
    // bytes it kept of each) and nowhere else; `prepared` sees the statement
    // before its first step. False when it failed, as RunQuery fails.
    bool EachRow(const QString& sql, const QVariantList& params, const std::function<qint64(sqlite3_stmt*)>& row,
                 const std::function<void(sqlite3_stmt*)>& prepared = {});
    // Binds the values (1-based, in order) to a prepared statement.
    static void Bind(sqlite3_stmt* stmt, const QVariantList& params);
    // Fails as a file SQLite cannot read whole fails (for what a caller finds
    // out of order in the rows); false.
    bool FailDamaged();
    // Steps a prepared statement (currentSQL's) to its end under the bounds,
    // handing each row to `row`, which answers the bytes it kept of it. False
    // when the statement failed or went over a bound: ErrorMessage() and
    // LastErrorCode say why (`otherwise` for a failure that neither a bound,
    // damage nor the file's shape explains; empty: that the file is not of
    // its kind).
    // A statement over a file of `parts` parts (see EachPart) has the bounds
    // of as many part queries: their steps and their answer; and
    // kProcessorPerPartMs more of the processor for each part past the first.
    bool StepAll(sqlite3_stmt* stmt, const std::function<qint64(sqlite3_stmt*)>& row, const QString& otherwise = {},
                 qint64 parts = 1);
    // Steps over the rows of `table` in parts of `partRows` of its rows, by
    // row number, each part one query under the bounds whatever the rows
    // hold, so that none grows with the file; `betweenParts` is called
    // between them, and its false ends the walk there (Done). `partSql` selects a part: the row number as its column 0,
    // the rows numbered after ?(n+1) in rising order, at most ?(n+2) numbers,
    // where n is the number of `params` (bound from ?1; the first part's
    // ?(n+1) is a real number below every row number); `row` as EachRow's.
    // Numbers must rise from row to row (else the file is told as damaged,
    // or the walk would never end); with RiseOrRepeat a number may come in
    // several rows one after another (a part that joins a row to several).
    // A table without row numbers (a view, a table without rowid, one whose
    // column named "rowid" hides them) is left to the caller: Unnumbered.
    enum class Numbers { Rise, RiseOrRepeat };
    enum class Walk { Done, Failed, Unnumbered };
    Walk EachPart(const QString& table, const QString& partSql, const QVariantList& params,
                  const std::function<qint64(sqlite3_stmt*)>& row, const std::function<bool()>& betweenParts,
                  qint64 partRows, Numbers numbers = Numbers::Rise);
    // Fails with the plain reason for SQLite's code `rc` on currentSQL (a
    // bound's, a damaged file's, what the file lacks, or `otherwise`), SQLite's
    // own words to the log; false.
    bool FailWith(int rc, const QString& otherwise = {});

private:
    class Budget;
    enum class Why { Failed, Bound };
    bool Fail(int code, const QString& message, Why why);
    // What of the shape the file lacks that currentSQL names, in plain words;
    // `otherwise` (or that the file is not of its kind) when it lacks nothing.
    QString Lacking(const QString& otherwise);
    bool overBudget_ = false;
    bool stopped_ = false;
    bool describing_ = false;
    QString kind_;
    QList<Table> tables_;
    QString openError_; // why no connection was made
    const std::atomic<bool>* stop_ = nullptr;
    bool opened_ = false;
    qint64 stepLimit_;
    int processorLimitMs_ = kProcessorLimitMs;
};
