#include "db/DatabaseCheck.h"

#include "runtime/AppRegistry.h"
#include "runtime/Folders.h"
#include "runtime/SQLiteDatabase.h"
#include "runtime/SQLiteOpen.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>

namespace DatabaseCheck {

namespace {
//: Detail of the database check; %1: the table's name.
QV_LOCALIZED(kTableMissing, "DatabaseCheck", "The table \"%1\" is missing.")

// One connection of the check's own, on the C API (the check runs on any
// thread, and needs the system's error number behind a failure).
class Connection {
public:
    Connection(const QString& file, int flags, const ExamineHooks* hooks = nullptr) : hooks_(hooks) {
        SQLiteOpen::Install();
        SQLiteOpen::TakeRefusal();
        rc_ = sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, flags | SQLITE_OPEN_NOMUTEX,
                              hooks ? hooks->vfs : nullptr);
        announced_ = rc_ == SQLITE_OK && hooks_ && hooks_->opened;
        if (announced_) {
            hooks_->opened(db_);
        }
    }
    ~Connection() {
        if (announced_ && hooks_->closing) {
            hooks_->closing();
        }
        sqlite3_close_v2(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Opened() const { return rc_ == SQLITE_OK; }
    sqlite3* Handle() const { return db_; }

    // Runs the statement, handing each row's first column to `row`.
    bool Run(const char* sql, const std::function<void(const QString&)>& row = nullptr) {
        sqlite3_stmt* stmt = nullptr;
        rc_ = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc_ == SQLITE_OK) {
            while ((rc_ = sqlite3_step(stmt)) == SQLITE_ROW) {
                if (row) {
                    row(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
                }
            }
            if (rc_ == SQLITE_DONE) {
                rc_ = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return rc_ == SQLITE_OK;
    }

    // The failure as a result: damage or not. A file SQLite's open refused
    // for what it is (something put in place of the file or a companion since
    // the look before the open) is named.
    Result Failure() const {
        Result r;
        r.code = rc_ & 0xff;
        r.systemError = db_ ? sqlite3_system_errno(db_) : 0;
        r.detail = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc_));
        r.state = MeansDamage(r.code) ? State::Unusable : State::Unavailable;
        if (const SQLiteOpen::Refusal refused = SQLiteOpen::TakeRefusal(); !refused.kind.isEmpty()) {
            r.state = State::Unavailable;
            r.notAFile = refused.path;
            r.kind = refused.kind;
        }
        return r;
    }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_OK;
    const ExamineHooks* hooks_ = nullptr;
    bool announced_ = false;
};

// A look that fails leaves no empty -wal or -shm of its own making behind (a
// full disk lets SQLite make them but not give them their first page).
class Companions {
public:
    explicit Companions(const QString& file) : file_(file) {
        for (const char* suffix : kSuffixes) {
            existed_ << QFileInfo::exists(file + QLatin1String(suffix));
        }
    }
    ~Companions() {
        for (int i = 0; i < 2; ++i) {
            const QFileInfo made(file_ + QLatin1String(kSuffixes[i]));
            if (!existed_[i] && made.exists() && !made.isSymLink() && made.size() == 0) {
                QFile::remove(made.filePath());
            }
        }
    }
    Companions(const Companions&) = delete;
    Companions& operator=(const Companions&) = delete;

private:
    static constexpr const char* kSuffixes[2] = {"-wal", "-shm"};
    QString file_;
    QList<bool> existed_;
};

// Unavailable when the file or a companion SQLite would open is not a regular
// file (opening a named pipe would wait for ever). A link the user made to the
// file is followed; its companions SQLite opens only as files of their own.
bool NotAFile(const QString& file, Result* r) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString path = file + QLatin1String(suffix);
        struct stat info {};
        const QString kind = *suffix && ::lstat(QFile::encodeName(path).constData(), &info) == 0
                                 ? Folders::KindOf(info.st_mode)
                                 : Folders::NotAFileKind(path);
        if (!kind.isEmpty()) {
            r->state = State::Unavailable;
            r->code = SQLITE_CANTOPEN;
            r->notAFile = path;
            r->kind = kind;
            return true;
        }
    }
    return false;
}

} // namespace

const QStringList& RequiredTables() {
    static const QStringList tables = {QStringLiteral("urls"), QStringLiteral("keywords"), QStringLiteral("checks"),
                                       QStringLiteral("searchengines")};
    return tables;
}

bool MeansDamage(int code) {
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

Result Examine(const QString& file, bool fullCheck) {
    return Examine(file, fullCheck, ExamineHooks());
}

Result Examine(const QString& file, bool fullCheck, const ExamineHooks& hooks) {
    Result r;
    if (NotAFile(file, &r) || !QFileInfo::exists(file)) {
        return r;
    }
    const Companions companions(file);
    Connection db(file, SQLITE_OPEN_READONLY, &hooks);
    if (!db.Opened()) {
        return db.Failure();
    }
    sqlite3_busy_timeout(db.Handle(), 500);
    QStringList tables;
    if (!db.Run("SELECT name FROM sqlite_master WHERE type='table'", [&](const QString& t) { tables << t; })) {
        return db.Failure();
    }
    for (const QString& table : RequiredTables()) {
        if (!tables.contains(table, Qt::CaseInsensitive)) {
            r.state = State::Unusable;
            r.detail = kTableMissing().arg(table);
            return r;
        }
        // The table's own tree at both ends (an index that covers a read
        // would be read instead of it): its root page and the ways down to
        // its first and its last leaf are sound, as the start reads them.
        for (const char* read : {"SELECT 1 FROM %1 NOT INDEXED LIMIT 1", "SELECT max(rowid) FROM %1"}) {
            const QByteArray sql = QString::fromLatin1(read).arg(table).toLatin1();
            if (!db.Run(sql.constData())) {
                return db.Failure();
            }
        }
    }
    r.state = State::Sound;
    if (!fullCheck) {
        return r;
    }
    QStringList faults;
    if (!db.Run("PRAGMA quick_check", [&](const QString& line) {
            if (line != QLatin1String("ok")) {
                faults << line;
            }
        })) {
        Result failed = db.Failure();
        // The tables read above: damage found by the full check leaves the file
        // usable, as quick_check's own report of faults does.
        if (failed.state == State::Unusable) {
            failed.state = State::Damaged;
        }
        return failed;
    }
    if (!faults.isEmpty()) {
        r.state = State::Damaged;
        r.code = SQLITE_CORRUPT;
        r.detail = faults.mid(0, 5).join(QLatin1Char('\n'));
    }
    return r;
}

Result ProbeWrite(const QString& file, int waitMs) {
    Result r;
    if (NotAFile(file, &r) || !QFileInfo::exists(file)) {
        return r;
    }
    const Companions companions(file);
    Connection db(file, SQLITE_OPEN_READWRITE);
    if (!db.Opened()) {
        return db.Failure();
    }
    if (sqlite3_db_readonly(db.Handle(), "main") == 1) {
        r.state = State::Unavailable;
        r.code = SQLITE_READONLY;
        r.detail = QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY));
        return r;
    }
    sqlite3_busy_timeout(db.Handle(), waitMs);
    // The write lock, taken and given back: nothing is written.
    if (!db.Run("BEGIN IMMEDIATE")) {
        return db.Failure();
    }
    db.Run("ROLLBACK");
    r.state = State::Sound;
    return r;
}

QString PlainReason(const Result& result) {
    if (!result.notAFile.isEmpty()) {
        return DatabaseCheckStrings::kNotAFileMSG().arg(result.notAFile, result.kind);
    }
    switch (result.systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DatabaseCheckStrings::kDiskFull();
    case EACCES:
    case EPERM:
    case EROFS:
        return DatabaseCheckStrings::kReadOnly();
    default:
        break;
    }
    switch (result.code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseCheckStrings::kInUse();
    case SQLITE_FULL:
        return DatabaseCheckStrings::kDiskFull();
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return DatabaseCheckStrings::kReadOnly();
    default:
        return DatabaseCheckStrings::kCannotBeRead();
    }
}

QString DetailsParagraph(const QString& detail, QString* list) {
    QStringList lines = detail.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // quick_check heads its faults with the database they were found in
    // ("*** in database main ***"): a heading, not a fault.
    static const QRegularExpression heading(QStringLiteral("^\\*\\*\\* in database \\S+ \\*\\*\\*$"));
    lines.removeIf([](const QString& line) { return heading.match(line).hasMatch(); });
    if (lines.size() <= 1) {
        list->clear();
        return DatabaseCheckStrings::kDetails().arg(lines.isEmpty() ? detail : lines.first());
    }
    *list = lines.join(QLatin1Char('\n'));
    return DatabaseCheckStrings::kFaults().arg(lines.size()).arg(lines.first());
}

namespace {
DamageHandler& TheDamageHandler() {
    return AppRegistry::Get().damageFound;
}
} // namespace

void SetDamageHandler(DamageHandler handler) {
    TheDamageHandler() = std::move(handler);
}

void ReportDamage(const QString& file, bool confirmed) {
    if (TheDamageHandler()) {
        // A copy: the handler may replace itself while it runs.
        const DamageHandler handler = TheDamageHandler();
        handler(file, confirmed);
    }
}

::Result<QString> SetAside(const QString& file, const QDateTime& when) {
    QString target = file + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Never over an earlier copy.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n) {
        target = file + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                 QStringLiteral("-%1").arg(n);
    }
    // The file's own name first: once it has moved, the start-up goes on with a
    // new database even if a companion stays behind.
    const QByteArray from = QFile::encodeName(file);
    const QByteArray to = QFile::encodeName(target);
    if (std::rename(from.constData(), to.constData()) != 0) {
        return Failures::Caution(QString::fromLocal8Bit(std::strerror(errno)))
            .Through(QStringLiteral("DatabaseCheck.SetAside"));
    }
    SQLiteDatabase::RestrictToOwner(target);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QString companion = file + QLatin1String(suffix);
        if (QFileInfo::exists(companion)) {
            const QString moved = target + QLatin1String(suffix);
            std::rename(QFile::encodeName(companion).constData(), QFile::encodeName(moved).constData());
            SQLiteDatabase::RestrictToOwner(moved);
        }
    }
    return target;
}

} // namespace DatabaseCheck
