/*
 * Removes stored misses ranked beyond a limit from the checks table and then shrinks the database
 * file. Run commits the delete before it compacts, because SQLite refuses VACUUM inside a
 * transaction, and its Outcome records how far the work got. PlainReason words each failure for
 * the user.
 */
#include "ui/windows/DatabaseOptimizer.h"

#include "runtime/SQLiteDatabase.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace DatabaseOptimizer {

// Gives 0 for refused text: "07" gives 7, while "100", "-5" and an empty text give 0. A typed "0"
// gives 0 as well, so the result alone does not tell the two apart.
int KeepCount(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    if (!digits.match(text).hasMatch()) {
        return 0;
    }
    return text.toInt();
}

QString PlainReason(int sqliteCode, const QString& sqliteMessage) {
    // The low byte of an extended SQLite code is its primary code: 778, a failed write, masks to
    // 10, SQLITE_IOERR. The default branch still reports the full code.
    switch (sqliteCode & 0xFF) {
    case SQLITE_FULL:
        return QStringLiteral("The disk is full. Free some space on it and try again.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("The database is in use by another task (a rank check, perhaps). Try again when it "
                              "has finished.");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("The database file cannot be changed: it is read-only.");
    case SQLITE_IOERR:
        return QStringLiteral("The database file could not be written. The disk may be full or damaged.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("The database file is damaged.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("The database file could not be opened.");
    default:
        return sqliteMessage.isEmpty() ? QStringLiteral("The database reported error %1.").arg(sqliteCode)
                                       : QStringLiteral("The database reported: %1").arg(sqliteMessage);
    }
}

Outcome Run(const QString& databaseFile, int keep, qint64 urlId, const std::function<void(Stage)>& progress) {
    Outcome out;
    auto report = [&](Stage s) {
        if (progress) {
            progress(s);
        }
    };
    SQLiteDatabase db(databaseFile);
    if (!db.Connect()) {
        out.error = QStringLiteral("Nothing was removed. ") + PlainReason(db.ErrorCode(), db.ErrorMessage());
        return out;
    }
    report(Stage::Removing);
    auto fail = [&](const QString& lead) {
        // The reason is read before the rollback, which is a database call of its own and could
        // replace the error. SQLite ends the transaction itself on some errors, hence the
        // InTransaction test.
        const QString reason = PlainReason(db.ErrorCode(), db.ErrorMessage());
        if (db.InTransaction()) {
            db.Rollback();
        }
        out.error = lead + reason;
    };
    if (!db.Begin()) {
        fail(QStringLiteral("Nothing was removed. "));
        return out;
    }
    // A negative urlId covers all websites. With keep 10, a row with found=0 and rank 11 goes,
    // while rank 10 stays.
    const bool deleted = urlId >= 0 ? db.Execute(QStringLiteral("DELETE FROM checks WHERE found=0 AND urlid=? AND rank>?"),
                                                 {urlId, keep})
                                    : db.Execute(QStringLiteral("DELETE FROM checks WHERE found=0 AND rank>?"), {keep});
    if (!deleted) {
        fail(QStringLiteral("Nothing was removed. "));
        return out;
    }
    out.rowsRemoved = db.Changes();
    if (!db.Commit()) {
        fail(QStringLiteral("Nothing was removed. "));
        return out;
    }
    out.removed = true;

    report(Stage::Compacting);
    // From here on a failure leaves removed true and compacted false, since the delete is already
    // committed.
    if (!db.Execute(QStringLiteral("VACUUM"))) {
        out.error = QStringLiteral("The old results were removed, but the database could not be compacted. ") +
                    PlainReason(db.ErrorCode(), db.ErrorMessage());
        return out;
    }
    out.compacted = true;
    // Hands the freed space back to the disk now rather than at the next
    // checkpoint; a failure here loses nothing.
    db.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return out;
}

} // namespace DatabaseOptimizer
