#pragma once
// cDB: one SQLite database file with a small key/value options table inside it
// (the key "version" records the version of the application that last wrote
// the file), events through which a subclass creates its tables and upgrades a
// file of another version, statements that remember their text for the error
// report, transactions, and the error report itself (a message box through
// the sink the object's owner installs, OnFailure, and the log).
//
// Statements never throw: after each one LastErrorCode is 0 or SQLite's result
// code, and a failure has been reported (shown through OnFailure unless
// inHibitMsgBox, a log entry always) and answered: the statement answers false
// or no record set, and LastFailure keeps the words reported last. Values always travel as bound parameters; table and
// column names must be plain identifiers.
//
// Transactions: writes are held in an implicit transaction until CommitDB.
// A write that may have to be undone runs inside its own savepoint
// (cDB::Operation), so undoing it never discards what another part of the
// program wrote and has not committed yet. VACUUM never runs inside a
// transaction.
//
// An open operation, and a transaction begun by BeginTransaction or
// TakeWriteLock, belong to the context that opened them (the main context or
// one cooperative thread). A cooperative thread that would write, begin,
// commit or roll back while another context's is open waits until it has
// ended, as a writer on another connection waits: it never joins it, commits
// it or undoes it. The main context never runs an event loop while one of
// its own is open (runtime/LoopGuard.h stops a program that does, naming
// where it was opened), and never goes idle with a transaction open on the
// connection (the same guard stops that too). A main-context write meeting
// another connection's write lock waits for it as db/DatabaseWait.h says:
// the one wait of every road, seen (its window, modal, names what holds the
// file), ended by Cancel, by its limit (counted once per user action) or by
// the end of the program, and refused whole then.

#include "db/DatabaseWait.h"
#include "runtime/CodePlace.h"
#include "runtime/Failures.h"
#include "runtime/Localization.h"
#include "runtime/SQLiteDatabase.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace cDBStrings {
QV_LOCALIZED(kDBError, "cDB", "An error occurred during the operation.")
QV_LOCALIZED(kNewerDatabase, "cDB", "This database was written by a newer version of the application.")
QV_LOCALIZED(kNewerDatabaseMSG, "cDB",
             "It is opened read-only so that nothing in it is changed or lost. Install the newer version of the "
             "application to work with it.")
QV_LOCALIZED(kUpgradeFailed, "cDB", "The database could not be brought up to date.")
QV_LOCALIZED(kCreateFailed, "cDB", "Could not Create Database File")
QV_LOCALIZED(kWriteFailed, "cDB", "Your changes could not be saved.")
//: Why a filter's results stopped; %1: a number of seconds.
QV_LOCALIZED(kTooSlow, "cDB", "The query took longer than %1 seconds and was stopped. Simplify the filter's condition.")
//: Explanation of a refused write; %1: why, a whole sentence that names the disk or folder (such as "The disk
//: that holds the folder “/home/me” is full. Free some space on it and try again.").
QV_LOCALIZED(kRefusedWrite, "cDB", "%1 Nothing of the last change was kept.")
QV_LOCALIZED(kWriteFailedMSG, "cDB", "The database file could not be written. Nothing of the last change was kept.")
QV_LOCALIZED(kInUse, "cDB",
             "Another task of Quorvane, or another program, was writing the database and did not finish in time. "
             "Nothing of the last change was kept. Try again when it has finished.")
QV_LOCALIZED(kDamaged, "cDB",
             "The database file is damaged. Quit Quorvane: when it next starts, it checks the file and offers to set "
             "it aside.")
QV_LOCALIZED(kNotOpened, "cDB", "The database file could not be opened.")
QV_LOCALIZED(kOutOfMemory, "cDB", "There is not enough memory for the operation. Close other programs and try again.")
QV_LOCALIZED(kCheckUnderWay, "cDB", "A rank check is under way.")
QV_LOCALIZED(kCheckUnderWayMSG, "cDB", "Wait for the check to finish, or stop it, then try again.")
QV_LOCALIZED(kWorkUnderWay, "cDB", "Keywords are being imported or results deleted.")
QV_LOCALIZED(kWorkUnderWayMSG, "cDB", "Wait until that has finished, then try again.")
} // namespace cDBStrings

// A statement with its bound values, as the query builders hand it out. An
// invalid request leaves sql empty and says why in error.
struct BoundSQL {
    QString sql;
    QVariantList params;
    QString error;
    // Milliseconds the statement may run before it is stopped (0: no limit);
    // set where user-written conditions take part.
    int timeLimitMs = 0;
    bool IsValid() const { return error.isEmpty() && !sql.isEmpty(); }
};

class cDB {
public:
    cDB();
    // Writes the options (unless writing is prevented) and closes the file.
    virtual ~cDB();
    cDB(const cDB&) = delete;
    cDB& operator=(const cDB&) = delete;

    // The running application's version, stored as the "version" option of the
    // files it writes. The start-up sets it from the application (it is kept in
    // the application registry); until then it is kDefaultApplicationVersion.
    static void SetApplicationVersion(const QString& version);
    static QString ApplicationVersion();
    static constexpr const char* kDefaultApplicationVersion = "2.2";
    // Compares dotted version texts number by number ("1.10" > "1.9"; missing
    // parts count as 0): negative, 0 or positive.
    static int CompareVersions(const QString& a, const QString& b);

    // --- properties ---
    std::unique_ptr<SQLiteDatabase> LinksDb;
    int LastErrorCode = 0;
    QString DataBaseFile;
    bool PreventDBWriting = false;
    bool inHibitMsgBox = false;
    // Shows a failure the wrapper reports (its message box): set by the owner
    // that made the object (the application for the rank database, a
    // companion's window for the file it opens). Without
    // one, the failure goes to the process-wide receiver (runtime/Failures.h),
    // which logs it when no window installed one.
    Failures::Sink OnFailure;
    QString currentSQL;
    // Set before NewDB: the file is opened read-only (SQLite's read-only mode and
    // PRAGMA query_only) and never written, the options table included.
    bool OpenReadOnly = false;
    // True once the file is open read-only, asked for or not.
    bool IsReadOnly() const { return LinksDb && LinksDb->ReadOnly(); }
    // The "version" the file recorded when it was opened ("" for none; the
    // running version for a file created now).
    const QString& OpenedVersion() const { return openedVersion_; }

    // --- options ---
    void AddOption(const QString& key, const QString& value);
    QString GetOption(const QString& key) const;
    void ReadOptionsFromDB();
    void WriteOptionsToDB();

    // --- file ---
    // Opens the file of that name in the folder, creating it when absent.
    void NewDB(const QString& name, const QString& folder);
    // Opens an existing file; does nothing when it is absent.
    void NewDB(const QString& file);
    void DBConnect();
    // Keeps the query planner's statistics current, as SQLite advises for a
    // connection that lives long: after work that changed many rows (a rank
    // check, an import) and when the file closes. Bounded in time; does
    // nothing on a file that is not written, and a failure is only logged.
    void Optimize();
    // Optimizes, then closes the file, committing what is pending; false
    // (reported) when that commit failed.
    bool CloseDB();
    void SaveDB();
    bool DatabaseExists() const { return LinksDb != nullptr; }
    QString GetNewDBRef() const { return DataBaseFile; }
    // Opens or creates the file `name` in a folder of the same name in the
    // application support folder. On failure it shows why and answers false;
    // the caller ends the application.
    bool CreateSupportDB(const QString& name);
    bool CreateDBinApplicationSupport(const QString& folderName, const QString& fileName);

    // --- statements ---
    // `place`: the caller, named by the guard should the write leave its
    // transaction open at rest.
    bool SQLExecute(const QString& sql, const QVariantList& params = {}, CodePlace place = CodePlace::Here());
    std::unique_ptr<RecordSet> SQLSelect(const QString& sql, const QVariantList& params = {});
    // A set given to reuse holds the answer (a view that runs the same large
    // query again hands back the records it showed).
    std::unique_ptr<RecordSet> SQLSelect(const BoundSQL& query, std::unique_ptr<RecordSet> reuse = nullptr);
    // The query's rows handed to `row` one by one as they are read (nothing is
    // copied into a record set); false (reported) when the query failed.
    // `row` must not run statements on this file.
    bool SQLForEachRow(const QString& sql, const QVariantList& params,
                       const std::function<void(const RowReader&)>& row);
    bool InsertRecord(const QString& table, const DatabaseRecord& record, CodePlace place = CodePlace::Here());
    qint64 LastRowID() const;

    // While another connection of this program writes the file (a keyword
    // import's worker, `holder`), statements of this one that write wait, on
    // a cooperative thread other than the one that set the hold, until every
    // hold has ended; in the main context they run (a modal window keeps the
    // user out).
    void HoldWriters(const void* holder, bool on);

    // Makes sure this connection holds the file's write lock, in a
    // transaction that the caller's next commit ends: what it reads next
    // cannot be refused because another connection writes, and what it writes
    // next is written. On a cooperative thread the lock is waited for in
    // turns for as long as another connection holds it (the event loop runs
    // on; `waiting` is called once as the wait begins, for the caller to say
    // so); in the main context, as every main-context write waits
    // (db/DatabaseWait.h). False (reported) when the lock could not be had.
    bool TakeWriteLock(const std::function<void()>& waiting = nullptr, CodePlace place = CodePlace::Here());
    // For a connection of this program's own that is to write the file (a
    // long delete's worker, before its one transaction begins): waits for
    // the write lock another connection holds as a main-context write of
    // this object waits (db/DatabaseWait.h: its window, Cancel, one limit),
    // in the main context also when a cooperative thread asks (it waits
    // meanwhile). `tryOnce` tries the lock once: true when it is had, or the
    // try failed otherwise than busy. Taken once it said true; Refused when
    // the wait ended without it (told as the wait tells it: nothing more is
    // to be said); Unwaited where the main context cannot wait (off the GUI
    // thread), and the caller waits as its connection's busy timeout allows.
    enum class LockWaited { Taken, Refused, Unwaited };
    LockWaited WaitForLockOf(const std::function<bool()>& tryOnce);
    // How long a main-context write waits for another connection's write
    // lock, all the waits of one user action together, before it is refused
    // as busy (DatabaseWait::kLimitMs).
    static constexpr int kMainLockWaitMs = DatabaseWait::kLimitMs;
    // That limit from now on (tests; 0: kMainLockWaitMs).
    static void SetMainLockWaitMs(int ms);

    // Long works on a database file, under way now: a rank check, and each
    // DatabaseWorker (an import, a long deletion, the optimisation). A work
    // that needs the file to itself asks Busy before it starts.
    enum class WorkKind { RankCheck, Worker };
    class Work {
    public:
        Work(QString file, WorkKind kind);
        ~Work();
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;

    private:
        QString file_;
        WorkKind kind_;
    };
    // Why a work that needs the file to itself (Optimize Database) may not
    // start now, in plain words: which work runs and what the user can do;
    // empty (no message) while no long work is under way on the file.
    static Failures::Failure Busy(const QString& file);

    // --- transactions ---
    // Starts a transaction of the caller's own, with the write lock (work
    // pending from others, of no open operation or transaction, is committed
    // first, so RollBackDB never discards it). Inside the caller's own
    // operation it does nothing: the operation holds the caller's work.
    void BeginTransaction(CodePlace place = CodePlace::Here());
    // Inside the caller's own Operation these do nothing: the operation ends
    // its own work and its caller commits. A commit that cannot be written (a
    // full disk, an I/O error) is rolled back as a whole, reported to the user
    // and answers false, with LastErrorCode set; the caller shows what the
    // file holds. Neither ever ends another context's open operation or
    // transaction (a cooperative thread waits for it to end; the main context,
    // which cannot wait, commits nothing, answers false and says the database
    // is busy): CommitDB answers true only when what is pending is in the file.
    bool CommitDB();
    void RollBackDB();
    // Commits, then raises SetFileType; false when the commit failed.
    bool WriteDB();
    // Runs `told` once what is pending on the connection now is in the file:
    // at once when nothing is pending, else right after the commit that
    // writes it (CommitDB, WriteDB, CloseDB); never when it is undone
    // instead (the operation it was asked in rolls back, the commit is
    // refused, RollBackDB, SQLite undoing the transaction itself). What tells
    // the windows of a change asks this, so that no window follows a change
    // the file never took. A `once` key given again while one with it waits
    // adds nothing (a change that many writes of one action make is told
    // once). Dropped unrun when the object goes.
    void AfterCommit(std::function<void()> told, const QString& once = QString());

    // --- errors ---
    // While it lives, the failures that the cooperative thread which made it
    // (or the main context) meets on this database are logged and kept
    // (LastFailure) but not shown: its caller tells them in words of its own.
    // Statements of every other thread report as usual, so work that yields
    // meanwhile never silences another window's failure.
    class QuietHere {
    public:
        explicit QuietHere(cDB& db);
        ~QuietHere();
        QuietHere(const QuietHere&) = delete;
        QuietHere& operator=(const QuietHere&) = delete;

    private:
        cDB& db_;
        bool held_;
        const void* holder_;
    };
    // Whether a failure met now is held back: inHibitMsgBox, or a QuietHere
    // of the running thread.
    bool Quiet() const;
    // Whether a result code (LastErrorCode) says the disk refused a write: it
    // is full or failing, so every further write fails as well. Such a failure
    // of a statement that writes is reported in the words of a failed commit.
    static bool IsWriteFailure(int code);
    // Reports the failure of a statement that another connection of this
    // program ran on the file (code and message as SQLite gave them) as a
    // failure of this one's own is reported, and sets LastErrorCode.
    // `fault`: what the failing system call left on that connection's thread
    // (SQLiteOpen::TakeWriteFault), for the words of a refused write.
    void ReportFailure(int code, const QString& message, const QString& sql, bool writing,
                       const WriteFailure::Fault& fault = {});
    void DisplayError();
    // The words of the failure reported last (empty before the first).
    const Failures::Failure& LastFailure() const { return lastFailure_; }
    void MSGError(const QString& message, const QString& detail);

    // --- table operations ---
    QVariant GetFieldFromTable(const QString& table, const QString& field, const QString& keyColumn,
                               const QString& keyValue);
    // Columns as (name, declared type) pairs, in order.
    bool CreateTable(const QString& table, const QList<QPair<QString, QString>>& columns);
    bool HasTable(const QString& table);
    bool HasColumnForTable(const QString& table, const QString& column);
    QString GetTableAsCSV(const QString& table);
    void AddColumnToTable(const QString& table, const QString& column, const QString& type);
    bool VacuumDB();
    bool SetFieldForTable(const QString& table, const QString& field, const QString& keyColumn, const QString& keyValue,
                          const QVariant& value);

    // One write that undoes only its own work when it fails: a savepoint inside
    // the current transaction, released by Finish(true) and rolled back by
    // Finish(false) or when it goes out of scope unfinished.
    class Operation {
    public:
        explicit Operation(cDB& db, CodePlace place = CodePlace::Here());
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        bool Started() const { return started_; }
        // Answers ok.
        bool Finish(bool ok);

    private:
        cDB& db_;
        QString name_;
        bool started_ = false;
        bool ownsTransaction_ = false;
        bool done_ = false;
    };

protected:
    // A file of another program, opened read-only, read as one snapshot across
    // turns of the event loop (a companion's listing in parts): its read
    // transaction, which holds no write lock, may stay open while the program
    // rests. Only for a connection that never writes.
    bool readsAtRest_ = false;
    // Events, raised to the subclass.
    virtual void CreateTables() {}
    virtual void VersionUpdated() {}
    virtual void SetFileType() {}
    virtual void DBOpened() {}
    // A subclass that owns its file format answers true: a file written by a
    // newer version is then opened read-only, with a message, not upgraded.
    virtual bool RefusesNewerVersions() const { return false; }

    // Shows a failure through OnFailure and keeps it as LastFailure.
    void Report(const QString& message, const QString& explanation);

private:
    void OpenExisting();
    void CreateNew();
    bool WriteOptionRows();
    void BeginCollecting();
    bool EndCollecting(); // true when no statement failed meanwhile
    void ReportCollected(const QString& heading);
    void Log(const QString& text) const;
    void ReopenReadOnly();
    // Commits without reporting; false (rolled back, LastErrorCode set) on failure.
    bool CommitPending();
    void ReportWriteFailure();
    // The plain words for a write the disk refused: the cause and its place
    // (the database's disk, the temporary folder).
    QString WriteFailureWhy(int code, const WriteFailure::Fault& fault) const;
    // What a failure means to the user, for the message box: this program's
    // own reason (`message`, empty for SQLite's words) or what the code
    // means, never SQLite's code, its words or the statement (the log keeps
    // those).
    QString PlainWords(int code, const QString& message, bool writing, const WriteFailure::Fault& fault) const;
    // DisplayError for a statement that writes (`writing`) or may only read.
    void ShowError(bool writing);
    // Logs and reports the failure LastErrorCode names, with SQLite's message
    // and, for a refused write, what the system refused.
    void Explain(const QString& message, bool writing, const WriteFailure::Fault& fault, bool fromSQLite);
    void WaitWhileWritersHeld();
    // Whether another context than the running one has an operation or a
    // transaction of its own open on this object.
    bool OthersWorkOpen() const;
    // On a cooperative thread, waits in turns until OthersWorkOpen is false.
    void WaitForOthersWork();
    // The running context's open operation or transaction, in words for the
    // loop guard ("" for none).
    QString HeldHere() const;
    // What a main context that cannot wait for another context's open work
    // answers: nothing done, LastErrorCode busy, reported as busy.
    void RefuseOthersWork(const char* what);
    // A transaction of the caller's own begins (BeginTransaction,
    // TakeWriteLock) or the open one ends.
    void OwnTransaction(const CodePlace& place);
    void TransactionEnded();
    static QString Place(const CodePlace& place);

    QMap<QString, QString> siteOptions_;
    bool hasOptions_ = false;
    bool optionsDirty_ = false;
    QString openedVersion_;
    int operationDepth_ = 0;
    // The context (Thread::Current(), nullptr for the main context) whose
    // outermost operation is open, and where it was opened.
    const void* operationOwner_ = nullptr;
    QString operationPlace_;
    // A transaction begun by BeginTransaction or TakeWriteLock: whose, and
    // where, while it is open.
    bool ownedTransaction_ = false;
    const void* transactionOwner_ = nullptr;
    QString transactionPlace_;
    // The thread the object was made on: only there is the main context's
    // hold told to the loop guard.
    const void* madeOn_ = nullptr;
    QString pendingHeading_;
    QString pendingReport_;
    // While a new file is made or an old one upgraded, failures are collected
    // and reported once at the end.
    bool collecting_ = false;
    int collectedCode_ = 0;
    QString collectedMessage_;
    QString collectedSQL_;
    bool quietHeld_ = false;
    const void* quietHolder_ = nullptr;
    // The holds (holder, the cooperative thread that set it) on this object.
    QList<QPair<const void*, const void*>> writersHeld_;
    // Called once as a wait for the write lock begins (TakeWriteLock).
    std::function<void()> waiting_;
    void Waiting();
    // Waiting for the write lock another connection holds: a cooperative
    // thread sleeps one turn; the main context waits as db/DatabaseWait.h
    // says, trying `retry`.
    SQLiteDatabase::LockTurn LockTurn(qint64 waitedMs, const std::function<bool()>& retry);
    // What is open on the connection while the program is at rest, in words
    // for the guard ("" for nothing).
    QString OpenAtRest() const;
    // A statement or an operation that may have begun the connection's
    // transaction (Begins() was beginsBefore) notes where.
    void NoteBegin(quint64 beginsBefore, const CodePlace& place);
    // Where the transaction counted `first` among the connection's begins
    // began.
    QPair<quint64, QString> begunAt_;
    // What AfterCommit holds until the commit: the transaction (Begins) and
    // the depth of operations it was asked at.
    struct AfterCommitted {
        std::function<void()> told;
        QString once;
        quint64 transaction = 0;
        int depth = 0;
    };
    std::vector<AfterCommitted> afterCommit_;
    // The transaction has ended: committed (what waited is told, those of
    // this transaction) or undone (dropped).
    void TransactionOutcome(bool committed);
    void InstallLockTurn();
    Failures::Failure lastFailure_;
};
