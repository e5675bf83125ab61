#include "db/DatabaseOptimizer.h"

#include "db/BackgroundCheck.h"
#include "db/DatabaseCheck.h"
#include "db/DatabaseWorker.h"
#include "db/DiskSync.h"
#include "db/LongDeletes.h"
#include "db/RankDB.h"
#include "db/ResultsStream.h"
#include "runtime/Localization.h"
#include "runtime/SQLiteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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
//: Why the database could not be compacted: its compacted copy did not pass the check.
QV_LOCALIZED(kTheCopyIsNotSound, "DatabaseOptimizer",
             "The compacted copy did not read back whole; the database was left as it was.")
//: Why the database could not be compacted: its compacted copy was moved or replaced by something else.
QV_LOCALIZED(kTheCopyWentAway, "DatabaseOptimizer",
             "The compacted copy beside the database was moved or replaced; the database was left as it was.")

// The copy's name beside the file: the first of "<name>.compacting",
// "<name>.compacting-2", ... that nothing has, made empty here (VACUUM INTO
// writes into an empty file), readable by its owner only. False with errno
// set when none could be made.
bool MakeCopy(const QString& file, DatabaseOptimizer::Copy* copy) {
    for (int n = 1; n < 100; ++n) {
        const QString path = file + QStringLiteral(".compacting") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        struct stat made {};
        const bool known = ::fstat(fd, &made) == 0;
        const int error = errno;
        ::close(fd);
        if (!known) {
            ::unlink(QFile::encodeName(path).constData());
            errno = error;
            return false;
        }
        copy->path = path;
        copy->device = quint64(made.st_dev);
        copy->inode = quint64(made.st_ino);
        return true;
    }
    errno = EEXIST;
    return false;
}

// The full check of a file on this thread, answering the stop at each page
// it reads; the hook, when given, is called at each page.
DatabaseCheck::Result CheckWhole(const QString& file, const std::atomic<bool>& stop,
                                 const std::function<void(const std::atomic<bool>&)>& checking) {
    BackgroundCheck::Counts counts;
    counts.stop = &stop;
    if (checking) {
        counts.pageRead = [&checking, &stop](qint64) { checking(stop); };
    }
    return BackgroundCheck::ExamineCounted(file, counts);
}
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

bool Copy::StillOurs() const {
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           quint64(st.st_dev) == device && quint64(st.st_ino) == inode;
}

void Copy::Remove() {
    if (StillOurs()) {
        ::unlink(QFile::encodeName(path).constData());
    }
    path.clear();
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
    const DatabaseCheck::Result check = CheckWhole(databaseFile, stop, control.checking);
    if (stop.load()) {
        return out;
    }
    if (check.state == DatabaseCheck::State::Damaged || check.state == DatabaseCheck::State::Unusable) {
        out.damaged = true;
        // Told as the start tells it: the count and the first fault, the list
        // in the details.
        out.error = kDamagedNothingChanged().arg(DatabaseCheck::DetailsParagraph(check.detail, &out.details));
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

    report(Stage::Compacting, 0, 0);
    if (stop.load()) {
        return out;
    }
    Copy copy;
    if (!MakeCopy(databaseFile, &copy)) {
        const int error = errno;
        out.error = kTheOldResultsWereRemoved().arg(
            PlainReason(SQLITE_CANTOPEN, QString(), databaseFile, WriteFailure::Fault{error, databaseFile}));
        return out;
    }
    bool copied = false;
    {
        // The copy goes to the disk as it is written (a stop then waits for
        // no flush of the whole copy, nor does its removal).
        DiskSync::Follower follower(copy.path, copy.device, copy.inode);
        const StopAnswered answered(db.Handle(), &stop, [&](const std::atomic<bool>& asked) {
            if (control.compacting) {
                control.compacting(asked);
            }
            follower.Step(asked);
        });
        copied = db.Execute(QStringLiteral("VACUUM INTO ?"), {copy.path});
    }
    // What the removal left in the log (a checkpoint a refused write cut
    // short) goes back now; a failure here loses nothing.
    GiveLogBack(db.Handle(), &stop);
    QString why;
    if (!copied) {
        why = PlainReason(db.ErrorCode(), db.ErrorMessage(), databaseFile, db.ErrorFault());
    } else if (!stop.load() && CheckWhole(copy.path, stop, control.checking).state != DatabaseCheck::State::Sound) {
        copied = false;
        why = kTheCopyIsNotSound();
    } else if (!stop.load() && !DiskSync::InParts(copy.path, stop, copy.device, copy.inode)) {
        copied = false;
        const int error = errno;
        why = PlainReason(SQLITE_IOERR, QString(), databaseFile, WriteFailure::Fault{error, copy.path});
    }
    if (stop.load() || !copied) {
        copy.Remove();
        if (!stop.load()) {
            out.error = kTheOldResultsWereRemoved().arg(why);
        }
        return out;
    }
    out.copy = copy;
    if (!control.putInPlaceLater) {
        // This connection is the file's only one here.
        listed.reset();
        PutInPlace(
            databaseFile, out, [] { return true; }, [] {});
    }
    return out;
}

void PutInPlace(const QString& databaseFile, Outcome& out, const std::function<bool()>& closeAll,
                const std::function<void()>& reopen) {
    if (out.copy.path.isEmpty()) {
        return;
    }
    if (!out.copy.StillOurs()) {
        out.copy.path.clear();
        out.error = kTheOldResultsWereRemoved().arg(kTheCopyWentAway());
        return;
    }
    if (!closeAll()) {
        out.copy.Remove();
        out.error = kTheOldResultsWereRemoved().arg(kTheDatabaseIsInUse());
        reopen();
        return;
    }
    // The last connection to close takes the log and its index with it: one
    // left means a connection still reads the old file, and would mix it
    // with the new.
    const bool held = QFileInfo::exists(databaseFile + QStringLiteral("-wal")) ||
                      QFileInfo::exists(databaseFile + QStringLiteral("-shm"));
    int error = 0;
    const bool moved = !held && std::rename(QFile::encodeName(out.copy.path).constData(),
                                            QFile::encodeName(databaseFile).constData()) == 0;
    if (!held && !moved) {
        error = errno;
    }
    if (moved) {
        DiskSync::Folder(QFileInfo(databaseFile).absolutePath());
        out.copy.path.clear();
        out.compacted = true;
    } else {
        out.copy.Remove();
        out.error = kTheOldResultsWereRemoved().arg(
            held ? kTheDatabaseIsInUse()
                 : PlainReason(SQLITE_IOERR, QString(), databaseFile, WriteFailure::Fault{error, databaseFile}));
    }
    reopen();
}

void PutInPlace(RankDB& db, Outcome& out) {
    SQLiteDatabase* connection = db.LinksDb.get();
    if (!connection) {
        out.copy.Remove();
        return;
    }
    PutInPlace(
        db.DataBaseFile, out,
        [&db, connection] {
            if (DatabaseWorker::OpenConnections() > 0 || !ResultsStream::StopAll()) {
                return false;
            }
            db.CommitDB();
            if (connection->Handle() && !sqlite3_get_autocommit(connection->Handle())) {
                return false;
            }
            return connection->Close();
        },
        [connection] {
            if (!connection->Handle()) {
                connection->Connect();
            }
        });
}

} // namespace DatabaseOptimizer
