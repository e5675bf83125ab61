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
#include "runtime/SQLiteOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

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

//: Why the database could not be compacted: another program committed to it in the instant before the move.
QV_LOCALIZED(kTheFileChangedMeanwhile, "DatabaseOptimizer",
             "Another program wrote to the database while it was being compacted. Everything it wrote is kept; "
             "optimize again to compact the file.")
//: Why the database could not be compacted: another connection had the file open as the copy was to take its place.
QV_LOCALIZED(kTheFileIsOpenElsewhere, "DatabaseOptimizer",
             "Another program or task has the database open, so the compacted copy could not take its place; the "
             "database was left as it was. Close it and optimize again.")
//: Why the database could not be compacted: the file was moved, or its link changed, during the compaction.
QV_LOCALIZED(kTheFileWasMoved, "DatabaseOptimizer",
             "The database file was moved or replaced while it was being compacted; it was left as it was.")
//: Why the database could not be compacted; %1: the last of the names tried for the copy.
QV_LOCALIZED(kNoNameForTheCopy, "DatabaseOptimizer",
             "No compacted copy could be made beside the database: %1 and every name before it are taken by other "
             "files.")
//: Why the database could not be compacted: the copy could not take the file's owner, group or permissions.
QV_LOCALIZED(kTheOwnerCannotBeKept, "DatabaseOptimizer",
             "The compacted copy could not be given the database file's owner, group and permissions; the database "
             "was left as it was.")
//: Said after an optimisation; %1: the copies an earlier optimisation left (one per line).
QV_LOCALIZED(kCopiesLeft, "DatabaseOptimizer",
             "Copies an earlier optimisation made could not be removed. Remove them yourself:\n%1")

//: Said after an optimisation; %1: the name the unreadable record of copies was given (a path).
QV_LOCALIZED(kRecordSetAside, "DatabaseOptimizer",
             "The list of compacted copies beside the database was not a file this program writes, so it was not "
             "read; it was kept as %1.")

// The record of the copies beside the file.
QString RecordOf(const QString& real) {
    return real + QStringLiteral(".compacting-record");
}

// What stands at the record's name and cannot be the program's record (not
// a regular file, or longer than any record is) goes aside, unread and
// unopened, to the first free "<record>.set-aside", "<record>.set-aside-2",
// ...: the program starts and optimises with a record of its own. Answers
// the name it took; empty when nothing was set aside (or could not be, said
// in the log).
QString SetAsideUnreadableRecord(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || (S_ISREG(st.st_mode) && st.st_size <= DatabaseOptimizer::kRecordBound)) {
        return {};
    }
    for (int n = 1; n < 100; ++n) {
        const QString aside = path + QStringLiteral(".set-aside") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        // Never over anything: renameat2 refuses a name that is taken.
        if (::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, QFile::encodeName(aside).constData(), RENAME_NOREPLACE) ==
            0) {
            qCWarning(lcDatabase).noquote() << "The record of compacted copies" << path
                                            << "was not one this program writes; it was kept as" << aside;
            return aside;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    qCWarning(lcDatabase).noquote() << "The record of compacted copies" << path
                                    << "is not one this program writes and could not be set aside:"
                                    << std::strerror(errno);
    return {};
}

// The time a file was made, in nanoseconds, when the file system keeps it
// (0 otherwise): with the device and inode, it tells a copy apart from a
// later file that took the same inode.
qint64 BirthOf(int fd) {
    struct statx made {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &made) != 0 || !(made.stx_mask & STATX_BTIME)) {
        return 0;
    }
    return made.stx_btime.tv_sec * 1000000000 + made.stx_btime.tv_nsec;
}

// The child of CloseLater: it keeps only the descriptor and its two pipes
// (every other one of the program's closes, so it holds no lock of the
// program's), says so on `ready`, waits on `go` until the program has closed
// its own copy of the descriptor (the pipe's end), and closes it: the last
// reference, whose blocks go back here. Only system calls: it is a copy of a
// process with threads.
[[noreturn]] void GiveBackInChild(int fd, int ready, int go) {
    unsigned kept[3] = {unsigned(fd), unsigned(ready), unsigned(go)};
    std::sort(std::begin(kept), std::end(kept));
    const auto closeRange = [](unsigned from, unsigned to) {
        if (from > to) {
            return;
        }
        if (::syscall(SYS_close_range, from, to, 0U) != 0) {
            for (unsigned d = from; d <= to && d < 65536; ++d) {
                ::syscall(SYS_close, d);
            }
        }
    };
    unsigned from = 0;
    for (const unsigned k : kept) {
        if (k > from) {
            closeRange(from, k - 1);
        }
        from = k + 1;
    }
    closeRange(from, ~0U);
    const char byte = 1;
    ::syscall(SYS_write, ready, &byte, 1);
    ::syscall(SYS_close, ready);
    char seen = 0;
    while (::syscall(SYS_read, go, &seen, 1) < 0 && errno == EINTR) {
    }
    ::syscall(SYS_close, fd);
    ::syscall(SYS_exit_group, 0);
    __builtin_unreachable();
}

// Closes the descriptor elsewhere: the last descriptor of a removed file of
// gigabytes gives its blocks back as it closes, which may take the disk
// seconds. That is done by a child process, which the program waits for in
// nothing: not in a window, and not at its end (a thread of the program
// would hold the process's end until the disk was done). The child has let
// go of the program's other descriptors before this returns, and closes
// the descriptor only once the program's own copy is closed, so the last
// reference is the child's. Should no child be made, a thread of the
// program's closes it.
void CloseLater(int fd) {
    if (fd < 0) {
        return;
    }
    int ready[2] = {-1, -1};
    int go[2] = {-1, -1};
    if (::pipe2(ready, O_CLOEXEC) == 0 && ::pipe2(go, O_CLOEXEC) == 0) {
        // A copy of the process, as fork makes it, without the handlers a
        // library may have registered for fork.
        const long pid = ::syscall(SYS_clone, long(SIGCHLD), 0L, 0L, 0L, 0L);
        if (pid == 0) {
            GiveBackInChild(fd, ready[1], go[0]);
        }
        ::close(ready[1]);
        ::close(go[0]);
        if (pid > 0) {
            char byte = 0;
            while (::read(ready[0], &byte, 1) < 0 && errno == EINTR) {
            }
            ::close(ready[0]);
            ::close(fd);
            ::close(go[1]);
            std::thread([pid] { ::waitpid(pid_t(pid), nullptr, 0); }).detach();
            return;
        }
        ::close(ready[0]);
        ::close(go[1]);
    } else {
        for (const int end : {ready[0], ready[1]}) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }
    std::thread([fd] { ::close(fd); }).detach();
}

// One copy in the record: its name beside the file and what it is.
struct RecordedCopy {
    QString name;
    quint64 device = 0;
    quint64 inode = 0; // 0: listed before it was made, never made
    qint64 birth = 0;
};

// The record, opened and locked: only one optimisation of a file at a time,
// and a start leaves the copies of one under way alone.
class Record {
public:
    // Locked, or not open (Ok false) when another holds it or it cannot be
    // made (errno set).
    explicit Record(const QString& real) : path_(RecordOf(real)), folder_(QFileInfo(real).absolutePath()) {
        setAside = SetAsideUnreadableRecord(path_);
        fd_ =
            ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd_, LOCK_EX | LOCK_NB) != 0)) {
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            errno = S_ISREG(st.st_mode) ? error : EEXIST;
        }
        if (fd_ >= 0) {
            Read();
        }
    }
    // An empty record goes, while it is still locked.
    ~Record() {
        if (fd_ < 0) {
            return;
        }
        struct stat mine {};
        struct stat named {};
        if (entries.isEmpty() && ::fstat(fd_, &mine) == 0 &&
            ::lstat(QFile::encodeName(path_).constData(), &named) == 0 && mine.st_dev == named.st_dev &&
            mine.st_ino == named.st_ino) {
            ::unlink(QFile::encodeName(path_).constData());
        }
        ::close(fd_);
    }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    bool Ok() const { return fd_ >= 0; }

    QList<RecordedCopy> entries;
    // What stood at the record's name and went aside unread (a path), or empty.
    QString setAside;

    // Writes the entries; false with errno set when the disk refused. An
    // entry added is on the disk before this returns (its copy gets a name
    // only then); with `durable` false (entries only taken away) it is not
    // waited onto the disk: a record that still lists a copy gone names a
    // file that is not that copy, which the next look drops.
    bool Write(bool durable = true) {
        QByteArray text;
        for (const RecordedCopy& e : std::as_const(entries)) {
            text += QByteArray::number(e.device) + ' ' + QByteArray::number(e.inode) + ' ' +
                    QByteArray::number(e.birth) + ' ' + QFile::encodeName(e.name) + '\n';
        }
        return ::ftruncate(fd_, 0) == 0 &&
               (text.isEmpty() || ::pwrite(fd_, text.constData(), size_t(text.size()), 0) == text.size()) &&
               (!durable || ::fdatasync(fd_) == 0);
    }
    QString PathOf(const RecordedCopy& e) const { return QDir(folder_).filePath(e.name); }

private:
    // Up to the bound: a record that grew past it since it was looked at
    // is read no further (a line cut there is weighed as every line is: its
    // copy is removed only when it is that very file).
    void Read() {
        QByteArray text;
        char buffer[4096];
        for (off_t at = 0; at < DatabaseOptimizer::kRecordBound;) {
            const ssize_t n =
                ::pread(fd_, buffer, size_t(std::min<off_t>(sizeof buffer, DatabaseOptimizer::kRecordBound - at)), at);
            if (n <= 0) {
                break;
            }
            text.append(buffer, n);
            at += n;
        }
        for (const QByteArray& line : text.split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 4 || parts.at(3).contains('/') || parts.at(3).isEmpty()) {
                continue;
            }
            entries << RecordedCopy{QFile::decodeName(parts.at(3)), parts.at(0).toULongLong(),
                                    parts.at(1).toULongLong(), parts.at(2).toLongLong()};
        }
    }

    QString path_;
    QString folder_;
    int fd_ = -1;
};

// Whether the open descriptor is the listed copy.
bool IsListed(int fd, const RecordedCopy& e) {
    struct stat st {};
    return e.inode != 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && quint64(st.st_dev) == e.device &&
           quint64(st.st_ino) == e.inode && BirthOf(fd) == e.birth;
}

// Removes SQLite's journal of a copy of ours (a file SQLite made for it).
void RemoveJournalOf(const QString& copy) {
    const QByteArray journal = QFile::encodeName(copy + QStringLiteral("-journal"));
    struct stat st {};
    if (::lstat(journal.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        ::unlink(journal.constData());
    }
}

// Removes the record's copies that are still ours, their journals with them;
// those that cannot be removed stay listed and are answered. Entries that
// name something else (or nothing) go from the record, the file untouched.
QStringList RemoveListed(Record& record) {
    QStringList left;
    QList<RecordedCopy> kept;
    for (const RecordedCopy& e : std::as_const(record.entries)) {
        const QString path = record.PathOf(e);
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        if (!IsListed(fd, e)) {
            ::close(fd);
            continue;
        }
        RemoveJournalOf(path);
        if (::unlink(name.constData()) == 0) {
            CloseLater(fd);
            qCInfo(lcDatabase).noquote() << "Removed the compacted copy left by an earlier optimisation:" << path;
        } else {
            qCWarning(lcDatabase).noquote()
                << "The compacted copy" << path << "could not be removed:" << std::strerror(errno);
            ::close(fd);
            kept << e;
            left << QDir::toNativeSeparators(path);
        }
    }
    record.entries = kept;
    record.Write(false);
    return left;
}

} // namespace

namespace DatabaseOptimizer {

// The copy's open descriptor and its record, locked while it lives.
struct CopyFile {
    std::unique_ptr<Record> record;
    int fd = -1;
    ~CopyFile() { CloseLater(fd); }
    // Takes the copy from the record.
    void Unlist(quint64 inode) {
        if (record && record->Ok()) {
            record->entries.removeIf([inode](const RecordedCopy& e) { return e.inode == inode; });
            record->Write(false);
        }
    }
    // The copy has become the file: its descriptor closes now (closed later,
    // it would drop the locks the connections opened on the file then take),
    // and it leaves the record.
    void Placed(quint64 inode) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        Unlist(inode);
    }
};

class WriteHold {
public:
    WriteHold() = default;
    ~WriteHold() { Release(); }
    WriteHold(const WriteHold&) = delete;
    WriteHold& operator=(const WriteHold&) = delete;

    // Called between the lock's end and the file taken alone (tests).
    std::function<void()> between;
    // Called once the file is taken alone, before the rename (tests).
    std::function<void()> alone;
    int code = 0;
    QString message;

    // Opens a connection of its own to the file and takes its write lock,
    // waiting for another as a work of this program waits (LockWait), until
    // `stop`; false (the reason kept) when it could not.
    bool Take(const QString& file, const std::atomic<bool>* stop) {
        SQLiteOpen::Install();
        if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            Keep();
            return false;
        }
        {
            LockWait wait;
            wait.Install(db_, stop);
            const bool locked = Exec("BEGIN IMMEDIATE");
            // Nothing waits once the work has let its flag go.
            sqlite3_busy_handler(db_, nullptr, nullptr);
            if (!locked) {
                return false;
            }
        }
        version_ = DataVersion();
        struct stat st {};
        if (version_ < 0 || ::stat(QFile::encodeName(file).constData(), &st) != 0) {
            Keep();
            return false;
        }
        device_ = quint64(st.st_dev);
        inode_ = quint64(st.st_ino);
        return true;
    }

    enum class Alone { Yes, InUse, Changed };
    // Lets the lock go and takes the file to itself: the whole file locked
    // while it is still in write-ahead logging (refused while another
    // connection has it open), then the logging left. Changed when another
    // connection committed in the instant between: that is told only while
    // the file is in write-ahead logging, by the log's index (once it is left,
    // a commit made in the log leaves no mark in the file that the connection
    // would see, and it reads its own pages from before the commit). The lock
    // of the exclusive locking mode is kept from the look to the rename.
    // Never waits.
    Alone TakeAlone() {
        Exec("ROLLBACK");
        if (between) {
            between();
        }
        if (!Exec("PRAGMA locking_mode=EXCLUSIVE") || !Exec("BEGIN EXCLUSIVE")) {
            return Alone::InUse;
        }
        const bool changed = DataVersion() != version_;
        if (!Exec("COMMIT")) {
            return Alone::InUse;
        }
        if (changed) {
            return Alone::Changed;
        }
        sqlite3_stmt* st = nullptr;
        bool left = false;
        if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=DELETE", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            left = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "delete") == 0;
        }
        sqlite3_finalize(st);
        if (!left) {
            return Alone::InUse;
        }
        switched_ = true;
        if (!Exec("BEGIN EXCLUSIVE")) {
            return Alone::InUse;
        }
        if (alone) {
            alone();
        }
        return Alone::Yes;
    }
    // Whether the path still names the file whose lock is held.
    bool StillTheFile(const QString& file) const {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 && quint64(st.st_dev) == device_ &&
               quint64(st.st_ino) == inode_;
    }
    // The copy took the file's place: the connection, on the old file now,
    // leaves it as it is.
    void Moved() { moved_ = true; }
    void Release() {
        if (!db_) {
            return;
        }
        Exec("ROLLBACK");
        if (switched_ && !moved_) {
            Exec("PRAGMA journal_mode=WAL");
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

private:
    bool Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            Keep();
            return false;
        }
        return true;
    }
    void Keep() {
        code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
        message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
    }
    qint64 DataVersion() {
        sqlite3_stmt* st = nullptr;
        qint64 version = -1;
        if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            version = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
        return version;
    }

    sqlite3* db_ = nullptr;
    qint64 version_ = -1;
    quint64 device_ = 0;
    quint64 inode_ = 0;
    bool switched_ = false;
    bool moved_ = false;
};

} // namespace DatabaseOptimizer

namespace {

// The copy's name beside the real file: the first of "<name>.compacting",
// "<name>.compacting-2", ... that nothing has, made empty here (VACUUM INTO
// writes into an empty file), readable by its owner only, and listed in the
// record before it has its name (made without one, then named; where the
// file system cannot, listed by name first). Copies left by an earlier
// optimisation go first (`left`: those that could not). False with errno set
// when none could be made; `lastTried` names the last name tried.
bool MakeCopy(const QString& real, DatabaseOptimizer::Copy* copy, QString* lastTried, QStringList* left,
              QString* recordSetAside) {
    auto made = std::make_shared<DatabaseOptimizer::CopyFile>();
    made->record = std::make_unique<Record>(real);
    *recordSetAside = made->record->setAside;
    if (!made->record->Ok()) {
        return false;
    }
    Record& record = *made->record;
    *left = RemoveListed(record);
    const QByteArray folder = QFile::encodeName(QFileInfo(real).absolutePath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    const bool unnamed = fd >= 0;
    const auto fail = [&](int error) {
        if (fd >= 0) {
            ::close(fd);
        }
        errno = error;
        return false;
    };
    for (int n = 1; n < 100; ++n) {
        const QString path = real + QStringLiteral(".compacting") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        *lastTried = path;
        const QByteArray name = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0) {
            continue;
        }
        RecordedCopy listed{QFileInfo(path).fileName()};
        if (unnamed && ::fstat(fd, &st) == 0) {
            listed.device = quint64(st.st_dev);
            listed.inode = quint64(st.st_ino);
            listed.birth = BirthOf(fd);
        }
        record.entries << listed;
        if (!record.Write()) {
            const int error = errno;
            record.entries.removeLast();
            return fail(error);
        }
        if (unnamed) {
            char proc[64];
            std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
            if (::linkat(AT_FDCWD, proc, AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0) {
                const int error = errno;
                record.entries.removeLast();
                record.Write();
                if (error == EEXIST) {
                    continue;
                }
                return fail(error);
            }
        } else {
            fd = ::open(name.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0 || ::fstat(fd, &st) != 0) {
                const int error = errno;
                if (fd >= 0) {
                    ::unlink(name.constData());
                }
                record.entries.removeLast();
                record.Write();
                if (error == EEXIST) {
                    fd = -1;
                    continue;
                }
                return fail(error);
            }
            record.entries.last().device = quint64(st.st_dev);
            record.entries.last().inode = quint64(st.st_ino);
            record.entries.last().birth = BirthOf(fd);
            if (!record.Write()) {
                const int error = errno;
                ::unlink(name.constData());
                record.entries.removeLast();
                return fail(error);
            }
        }
        if (::fstat(fd, &st) != 0) {
            return fail(errno);
        }
        made->fd = fd;
        copy->path = path;
        copy->file = real;
        copy->device = quint64(st.st_dev);
        copy->inode = quint64(st.st_ino);
        copy->handle = made;
        return true;
    }
    return fail(EEXIST);
}

// Gives the copy the file's mode, owner and group; false when it could not.
bool KeepOwnerAndMode(int fd, const QString& real) {
    struct stat file {};
    struct stat made {};
    if (fd < 0 || ::stat(QFile::encodeName(real).constData(), &file) != 0 || ::fstat(fd, &made) != 0) {
        return false;
    }
    if (made.st_uid != file.st_uid || made.st_gid != file.st_gid) {
        if (::fchown(fd, file.st_uid, file.st_gid) != 0) {
            // Not the owner's to give: the group, as its owner may.
            ::fchown(fd, uid_t(-1), file.st_gid);
        }
    }
    if ((made.st_mode & 07777) != (file.st_mode & 07777) || made.st_uid != file.st_uid) {
        ::fchmod(fd, file.st_mode & 07777);
    }
    return ::fstat(fd, &made) == 0 && made.st_uid == file.st_uid && made.st_gid == file.st_gid &&
           (made.st_mode & 07777) == (file.st_mode & 07777);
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

bool Copy::Remove() {
    bool gone = true;
    if (StillOurs()) {
        RemoveJournalOf(path);
        // Held open, its blocks go back when the descriptor closes, on a
        // thread of its own.
        gone = ::unlink(QFile::encodeName(path).constData()) == 0;
        if (!gone) {
            qCWarning(lcDatabase).noquote()
                << "The compacted copy" << path << "could not be removed:" << std::strerror(errno);
        }
    }
    if (handle && gone) {
        handle->Unlist(inode);
    }
    handle.reset();
    path.clear();
    return gone;
}

QString RealFile(const QString& databaseFile) {
    return QFileInfo(databaseFile).canonicalFilePath();
}

QStringList RemoveLeftCopies(const QString& databaseFile) {
    const QString real = RealFile(databaseFile);
    struct stat st {};
    if (real.isEmpty() || ::lstat(QFile::encodeName(RecordOf(real)).constData(), &st) != 0) {
        return {};
    }
    Record record(real);
    return record.Ok() ? RemoveListed(record) : QStringList();
}

QString LeftCopiesNotice(const Outcome& out) {
    QStringList told;
    if (!out.recordSetAside.isEmpty()) {
        told << kRecordSetAside().arg(QDir::toNativeSeparators(out.recordSetAside));
    }
    if (!out.left.isEmpty()) {
        told << kCopiesLeft().arg(out.left.join(QLatin1Char('\n')));
    }
    return told.join(QStringLiteral("\n\n"));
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
    // What the removal left in the log (a checkpoint a refused write cut
    // short) goes back now, before the write lock is held (the checkpoint
    // would wait for it); a failure here loses nothing.
    GiveLogBack(db.Handle(), &stop);
    // From now until the copy is in place no other connection commits: the
    // copy's snapshot holds every write committed before the rename.
    const QString real = RealFile(databaseFile);
    auto hold = std::make_shared<WriteHold>();
    hold->between = control.beforeTakingAlone;
    hold->alone = control.afterTakingAlone;
    if (real.isEmpty() || !hold->Take(real, &stop)) {
        if (!stop.load()) {
            out.error = kTheOldResultsWereRemoved().arg(PlainReason(hold->code, hold->message, databaseFile));
        }
        return out;
    }
    Copy copy;
    QString lastTried;
    if (!MakeCopy(real, &copy, &lastTried, &out.left, &out.recordSetAside)) {
        const int error = errno;
        out.error = kTheOldResultsWereRemoved().arg(
            error == EEXIST && !lastTried.isEmpty() ? kNoNameForTheCopy().arg(QDir::toNativeSeparators(lastTried))
            : error == EWOULDBLOCK
                ? kTheDatabaseIsInUse()
                : PlainReason(SQLITE_CANTOPEN, QString(), databaseFile,
                              WriteFailure::Fault{error, lastTried.isEmpty() ? RecordOf(real) : lastTried}));
        return out;
    }
    bool copied = false;
    QString why;
    {
        // The copy goes to the disk as it is written (a stop then waits for
        // no flush of the whole copy, nor does its removal).
        DiskSync::Follower follower(copy.path, copy.device, copy.inode);
        // Once the work is stopped, the copy is not cut back to nothing by
        // the statement's rollback (page by page, seconds for gigabytes,
        // which the stop, the end of the program among them, would wait
        // for): it is removed whole, its blocks given back as its last
        // descriptor closes (CloseLater).
        const SQLiteOpen::UntruncatedOnStop whole(copy.device, copy.inode, &stop);
        const StopAnswered answered(db.Handle(), &stop, [&](const std::atomic<bool>& asked) {
            if (control.compacting) {
                control.compacting(asked);
            }
            follower.Step(asked);
        });
        // The copy takes the connection's syncing: it is put on the disk by
        // the follower and then in parts (DiskSync::InParts), each part
        // answering the stop, so its statement neither waits for the disk at
        // its end nor, stopped, in its rollback.
        db.Execute(QStringLiteral("PRAGMA synchronous=OFF"));
        copied = db.Execute(QStringLiteral("VACUUM INTO ?"), {copy.path});
        if (!copied) {
            why = PlainReason(db.ErrorCode(), db.ErrorMessage(), databaseFile, db.ErrorFault());
        }
        db.Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    // Made, the copy is checked, marked and synced (not made, it was told).
    if (copied && !stop.load()) {
        if (CheckWhole(copy.path, stop, control.checking).state != DatabaseCheck::State::Sound) {
            copied = false;
            why = kTheCopyIsNotSound();
        } else if (!stop.load() && ::pwrite(copy.handle->fd, "\2\2", 2, 18) != 2) {
            // The copy is made with a rollback journal; the file's write-ahead
            // logging is written into its header (the write and read versions)
            // before it goes to the disk, so the file keeps it from the rename on.
            copied = false;
            const int error = errno;
            why = PlainReason(SQLITE_IOERR, QString(), databaseFile, WriteFailure::Fault{error, copy.path});
        } else if (!stop.load() && !DiskSync::InParts(copy.path, stop, copy.device, copy.inode)) {
            copied = false;
            const int error = errno;
            why = PlainReason(SQLITE_IOERR, QString(), databaseFile, WriteFailure::Fault{error, copy.path});
        } else if (!stop.load() && !KeepOwnerAndMode(copy.handle->fd, real)) {
            copied = false;
            why = kTheOwnerCannotBeKept();
        }
    }
    if (stop.load() || !copied) {
        const QString path = copy.path;
        if (!copy.Remove()) {
            out.left << QDir::toNativeSeparators(path);
        }
        if (!stop.load()) {
            out.error = kTheOldResultsWereRemoved().arg(why);
        }
        return out;
    }
    out.copy = copy;
    out.hold = hold;
    if (!control.putInPlaceLater) {
        // This connection is the file's only one of this program here.
        listed.reset();
        PutInPlace(
            databaseFile, out, [] { return true; }, [] {});
    }
    return out;
}

void PutInPlace(const QString& databaseFile, Outcome& out, const std::function<bool()>& closeAll,
                const std::function<void()>& reopen) {
    if (out.copy.path.isEmpty()) {
        out.hold.reset();
        return;
    }
    // Not moved: the copy removed (or listed for the next start), the lock
    // let go, the reason told.
    const auto refuse = [&out](const QString& why) {
        const QString path = out.copy.path;
        if (!out.copy.Remove()) {
            out.left << QDir::toNativeSeparators(path);
        }
        out.hold.reset();
        out.error = kTheOldResultsWereRemoved().arg(why);
    };
    if (!out.copy.StillOurs()) {
        out.copy.path.clear();
        out.copy.handle.reset();
        out.hold.reset();
        out.error = kTheOldResultsWereRemoved().arg(kTheCopyWentAway());
        return;
    }
    // The real file, looked up again: a link changed meanwhile names another.
    const QString real = RealFile(databaseFile);
    if (!out.hold || real != out.copy.file) {
        refuse(kTheFileWasMoved());
        return;
    }
    if (!closeAll()) {
        refuse(kTheDatabaseIsInUse());
        reopen();
        return;
    }
    QString why;
    switch (out.hold->TakeAlone()) {
    case WriteHold::Alone::InUse:
        why = kTheFileIsOpenElsewhere();
        break;
    case WriteHold::Alone::Changed:
        why = kTheFileChangedMeanwhile();
        break;
    case WriteHold::Alone::Yes:
        if (!out.hold->StillTheFile(real)) {
            why = kTheFileWasMoved();
        } else if (!KeepOwnerAndMode(out.copy.handle->fd, real)) {
            why = kTheOwnerCannotBeKept();
        }
        break;
    }
    const QByteArray realName = QFile::encodeName(real);
    // Held open through the rename, the old file gives its blocks back only
    // when this descriptor closes, on a thread of its own, not in the rename.
    const int old = why.isEmpty() ? ::open(realName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK) : -1;
    if (why.isEmpty() && std::rename(QFile::encodeName(out.copy.path).constData(), realName.constData()) != 0) {
        const int error = errno;
        why = PlainReason(SQLITE_IOERR, QString(), databaseFile, WriteFailure::Fault{error, real});
    }
    if (!why.isEmpty()) {
        // The lock goes first: closing a descriptor of the file drops every
        // lock this process holds on it.
        refuse(why);
        if (old >= 0) {
            ::close(old);
        }
        reopen();
        return;
    }
    out.hold->Moved();
    DiskSync::Folder(QFileInfo(real).absolutePath());
    out.copy.handle->Placed(out.copy.inode);
    out.copy = Copy{};
    out.hold.reset();
    CloseLater(old);
    out.compacted = true;
    reopen();
}

void PutInPlace(RankDB& db, Outcome& out) {
    SQLiteDatabase* connection = db.LinksDb.get();
    if (!connection) {
        out.copy.Remove();
        out.hold.reset();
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
