#include "db/DatabaseOptimizer.h"

#include "db/DatabaseCheck.h"
#include "db/DatabaseWorker.h"
#include "db/LongDeletes.h"
#include "runtime/Localization.h"
#include "runtime/SQLiteDatabase.h"

#include <QRegularExpression>
#include <atomic>
#include <optional>
#include <sqlite3.h>

namespace {
QV_LOCALIZED(kTheDiskIsFullFree, "DatabaseOptimizer", "The disk is full. Free some space on it and try again.")
QV_LOCALIZED(kTheDatabaseIsInUse, "DatabaseOptimizer",
             "The database is in use by another task (a rank check, perhaps). Try again when it "
             "has finished.")
QV_LOCALIZED(kTheDatabaseFileCannotBe, "DatabaseOptimizer", "The database file cannot be changed: it is read-only.")
QV_LOCALIZED(kTheDatabaseFileCouldNot, "DatabaseOptimizer",
             "The database file could not be written. The disk may be full or damaged.")
QV_LOCALIZED(kTheDatabaseFileIsDamaged, "DatabaseOptimizer", "The database file is damaged.")
QV_LOCALIZED(kTheDatabaseFileCouldNot2, "DatabaseOptimizer", "The database file could not be opened.")
//: Why the database could not be optimized; %1: the error number.
QV_LOCALIZED(kTheDatabaseReportedError, "DatabaseOptimizer", "The database reported error %1.")
//: Why the database could not be optimized; %1: the database's error text.
QV_LOCALIZED(kTheDatabaseReported, "DatabaseOptimizer", "The database reported: %1")
//: Message of the optimize window; %1: why (a sentence).
QV_LOCALIZED(kNothingWasRemoved, "DatabaseOptimizer", "Nothing was removed. %1")
//: Message of the optimize window; %1: what the check found.
QV_LOCALIZED(kDamagedNothingChanged, "DatabaseOptimizer",
             "The database is damaged, so nothing was removed or compacted. Quit Quorvane: when it next starts, it "
             "checks the file again and offers to set it aside. (%1)")
//: Message of the optimize window; %1: why (a sentence).
QV_LOCALIZED(kTheOldResultsWereRemoved, "DatabaseOptimizer",
             "The old results were removed, but the database could not be compacted. %1")
} // namespace

namespace DatabaseOptimizer {

int KeepCount(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    if (!digits.match(text).hasMatch()) {
        return 0;
    }
    return text.toInt();
}

QString PlainReason(int sqliteCode, const QString& sqliteMessage, const QString& databaseFile,
                    const WriteFailure::Fault& fault) {
    if (!databaseFile.isEmpty()) {
        if (const QString cause = WriteFailure::ForDatabase(sqliteCode & 0xFF, fault, databaseFile); !cause.isEmpty()) {
            return cause;
        }
    }
    switch (sqliteCode & 0xFF) {
    case SQLITE_FULL:
        return kTheDiskIsFullFree();
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return kTheDatabaseIsInUse();
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return kTheDatabaseFileCannotBe();
    case SQLITE_IOERR:
        return kTheDatabaseFileCouldNot();
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return kTheDatabaseFileIsDamaged();
    case SQLITE_CANTOPEN:
        return kTheDatabaseFileCouldNot2();
    default:
        return sqliteMessage.isEmpty() ? kTheDatabaseReportedError().arg(sqliteCode)
                                       : kTheDatabaseReported().arg(sqliteMessage);
    }
}

Outcome Run(const QString& databaseFile, int keep, qint64 urlId, const Progress& progress, const Control& control) {
    Outcome out;
    auto report = [&](Stage s, qint64 done, qint64 total) {
        if (progress) {
            progress(s, done, total);
        }
    };
    std::atomic<bool> ownStop{false};
    std::atomic<bool>& stop = control.stop ? *control.stop : ownStop;
    // Open and listed from the start, the check included: the end of the
    // session stops the work wherever it is, and waits for it.
    SQLiteDatabase db(databaseFile);
    const bool connected = db.Connect();
    std::optional<ListedConnection> listed;
    if (connected) {
        listed.emplace(db, stop);
    }
    // The whole file is read first: removing from or compacting a damaged file
    // could lose more of it.
    report(Stage::Checking, 0, 0);
    std::optional<StopAnswered> checkStops;
    DatabaseCheck::ExamineHooks hooks;
    hooks.opened = [&](void* connection) { checkStops.emplace(static_cast<sqlite3*>(connection), &stop); };
    hooks.closing = [&] { checkStops.reset(); };
    const DatabaseCheck::Result check = DatabaseCheck::Examine(databaseFile, true, hooks);
    if (stop.load()) {
        return out;
    }
    if (check.state == DatabaseCheck::State::Damaged || check.state == DatabaseCheck::State::Unusable) {
        out.damaged = true;
        out.error = kDamagedNothingChanged().arg(check.detail);
        return out;
    }
    if (check.state == DatabaseCheck::State::Unavailable) {
        out.error = kNothingWasRemoved().arg(PlainReason(check.code, check.detail, databaseFile));
        return out;
    }
    if (!connected) {
        out.error =
            kNothingWasRemoved().arg(PlainReason(db.ErrorCode(), db.ErrorMessage(), databaseFile, db.ErrorFault()));
        return out;
    }
    report(Stage::Removing, 0, 0);
    // In parts, all in one transaction, the parts told as they go.
    LongDeletes::Request removal;
    removal.kind = LongDeletes::Request::Kind::ResultsBelow;
    removal.urlId = urlId;
    removal.keep = keep;
    const LongDeletes::Outcome removed = LongDeletes::Run(
        db.Handle(), removal, [&](qint64 done, qint64 total) { report(Stage::Removing, done, total); }, &stop);
    if (!removed.ok) {
        if (!stop.load()) {
            out.error =
                kNothingWasRemoved().arg(PlainReason(removed.code, removed.message, databaseFile, removed.fault));
        }
        return out;
    }
    out.rowsRemoved = removed.rows;
    out.removed = true;
    // The removal's pages go back into the file before VACUUM begins, so that
    // VACUUM writes its copy from the log's beginning instead of after them.
    db.Execute(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));

    report(Stage::Compacting, 0, 0);
    bool vacuumed = false;
    if (!stop.load()) {
        const StopAnswered answered(db.Handle(), &stop, control.compacting);
        vacuumed = db.Execute(QStringLiteral("VACUUM"));
    }
    if (!vacuumed && !stop.load()) {
        out.error = kTheOldResultsWereRemoved().arg(
            PlainReason(db.ErrorCode(), db.ErrorMessage(), databaseFile, db.ErrorFault()));
    }
    out.compacted = vacuumed;
    // Compacted or refused (a full disk), the copy's pages go back to the disk
    // now rather than at the next checkpoint (waiting out the checkpoint
    // thread's pass over the copy); a failure here loses nothing.
    GiveLogBack(db.Handle(), &stop);
    return out;
}

} // namespace DatabaseOptimizer
