#include "db/cDB.h"

#include "common/LocalizedStrings.h"
#include "db/DatabaseCheck.h"
#include "db/DatabaseWait.h"
#include "runtime/AppRegistry.h"
#include "runtime/Failures.h"
#include "runtime/Folders.h"
#include "runtime/LoopGuard.h"
#include "runtime/SQLiteCheckpoints.h"
#include "runtime/Thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcDatabase, "quorvane.db")

namespace {

const QString kLineEnds = QStringLiteral("\n\n");

// The details of the database messages: what SQLite did not say itself.
//: Label before the version of the database file, in "File: 2.1, Application: 2.2".
QV_LOCALIZED(kFileLabel, "cDB", "File")
//: Label before the version of the program, in "File: 2.1, Application: 2.2".
QV_LOCALIZED(kApplicationLabel, "cDB", "Application")
QV_LOCALIZED(kFileDoesNotExist, "cDB", "The file does not exist.")
QV_LOCALIZED(kUnableToWrite, "cDB", "Unable to write to database")
QV_LOCALIZED(kCouldNotBeOpened, "cDB", "The database could not be opened.")
QV_LOCALIZED(kNotTheCorrectFormat, "cDB", "The Project File Could not be opened because it is not the correct format")
//: Last paragraph of a message; %1: the folder's path.
QV_LOCALIZED(kFolderNotCreated, "cDB", "The folder %1 could not be created.")
//: Last line of a database message; %1: the error number, %2: the database's error text.
QV_LOCALIZED(kErrorCode, "cDB", "Error: %1 %2")
QV_LOCALIZED(kBadTableDefinition, "cDB", "The table or a column has an invalid name or type.")
QV_LOCALIZED(kBadColumnDefinition, "cDB", "The table or column has an invalid name or type.")
QV_LOCALIZED(kBadTableOrColumnName, "cDB", "Invalid table or column name.")
QV_LOCALIZED(kValueNotStorable, "cDB", "This kind of value cannot be stored.")
QV_LOCALIZED(kNoSuchTable, "cDB", "The table does not exist in the database")
//: Explanation of a message; %1: the table's name.
QV_LOCALIZED(kNoSuchTableMSG, "cDB", "The table %1 does not exist in the database.")
QV_LOCALIZED(kVacuumInTransaction, "cDB", "cannot VACUUM from within a transaction")
QV_LOCALIZED(kCouldNotCarryOut, "cDB", "The database could not carry out the operation.")

// A cooperative thread's wait for the write lock, between two tries.
constexpr int kLockTurnMs = 10;

// Declared column types: words and an optional size, nothing that could end the
// definition early.
bool IsColumnType(const QString& type) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z ]*(\\(\\s*\\d+\\s*(,\\s*\\d+\\s*)?\\))?$"));
    return re.match(type.trimmed()).hasMatch();
}

} // namespace

// --- version --------------------------------------------------------------------

void cDB::SetApplicationVersion(const QString& version) {
    AppRegistry::Get().applicationVersion = version;
}

QString cDB::ApplicationVersion() {
    const QString& version = AppRegistry::Get().applicationVersion;
    return version.isEmpty() ? QString::fromLatin1(kDefaultApplicationVersion) : version;
}

int cDB::CompareVersions(const QString& a, const QString& b) {
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        // A part reads as its leading digits ("0b3" → 0, "2rc" → 2).
        auto part = [](const QStringList& l, qsizetype at) -> qint64 {
            if (at >= l.size()) {
                return 0;
            }
            static const QRegularExpression digits(QStringLiteral("^\\d+"));
            const QRegularExpressionMatch m = digits.match(l[at].trimmed());
            return m.hasMatch() ? m.captured(0).left(18).toLongLong() : 0;
        };
        const qint64 x = part(pa, i);
        const qint64 y = part(pb, i);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

// --- life -----------------------------------------------------------------------

namespace {

// Every object, for the fibers' switch check (builds with debug checks): a
// cooperative thread never gives up its turn inside an operation or a
// transaction of its own, even one it opened inside pending work of another.
struct Objects {
    std::mutex lock;
    QList<const cDB*> all;
};
Objects& AllObjects() {
    static auto* objects = new Objects; // never destroyed, as the checks
    return *objects;
}

} // namespace

cDB::cDB() : madeOn_(QThread::currentThread()) {
    LoopGuard::AddHolder(this, [this] { return madeOn_ == QThread::currentThread() ? HeldHere() : QString(); });
    LoopGuard::AddOpenAtRest(this, [this] { return madeOn_ == QThread::currentThread() ? OpenAtRest() : QString(); });
    if (!Thread::SwitchChecksEnabled()) {
        return;
    }
    static std::once_flag installed;
    std::call_once(installed, [] {
        Thread::SwitchCheck check;
        check.yielding = []() -> QString {
            Objects& objects = AllObjects();
            std::lock_guard<std::mutex> hold(objects.lock);
            for (const cDB* db : std::as_const(objects.all)) {
                const void* self = Thread::Current();
                if (db->operationDepth_ > 0 && db->operationOwner_ == self) {
                    return QStringLiteral("the operation it opened at %1 on %2 is still open")
                        .arg(db->operationPlace_, db->DataBaseFile);
                }
                if (db->ownedTransaction_ && db->transactionOwner_ == self && db->LinksDb &&
                    db->LinksDb->InTransaction()) {
                    return QStringLiteral("the transaction it began at %1 on %2 is still open")
                        .arg(db->transactionPlace_, db->DataBaseFile);
                }
            }
            return QString();
        };
        Thread::AddSwitchCheck(std::move(check));
    });
    Objects& objects = AllObjects();
    std::lock_guard<std::mutex> hold(objects.lock);
    objects.all << this;
}

cDB::~cDB() {
    // What a subclass would tell has gone with it.
    afterCommit_.clear();
    WriteOptionsToDB();
    CloseDB();
    LoopGuard::RemoveHolder(this);
    Objects& objects = AllObjects();
    std::lock_guard<std::mutex> hold(objects.lock);
    objects.all.removeOne(this);
}

// --- options --------------------------------------------------------------------

void cDB::AddOption(const QString& key, const QString& value) {
    hasOptions_ = true;
    if (!key.isEmpty() && !value.isEmpty() && siteOptions_.value(key) != value) {
        siteOptions_.insert(key, value);
        optionsDirty_ = true;
    }
}

QString cDB::GetOption(const QString& key) const {
    return siteOptions_.value(key);
}

void cDB::ReadOptionsFromDB() {
    if (!LinksDb || !LinksDb->IsConnected()) {
        return;
    }
    // A file without an options table simply has no options yet.
    const QStringList tables = LinksDb->TableNames();
    if (!tables.contains(QStringLiteral("options"), Qt::CaseInsensitive)) {
        LastErrorCode = LinksDb->ErrorCode();
        return;
    }
    std::unique_ptr<RecordSet> rs = LinksDb->Select(QStringLiteral("SELECT key,keyvalue FROM options"));
    if (!rs) {
        DisplayError();
        return;
    }
    hasOptions_ = true;
    for (; !rs->EndOfFile(); rs->MoveNext()) {
        siteOptions_.insert(rs->IdxField(1).StringValue(), rs->IdxField(2).StringValue());
    }
    optionsDirty_ = false;
    LastErrorCode = 0;
}

bool cDB::WriteOptionRows() {
    if (!LinksDb->Execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar)"))) {
        return false;
    }
    if (!LinksDb->Execute(QStringLiteral("DELETE FROM options"))) {
        return false;
    }
    for (auto it = siteOptions_.cbegin(); it != siteOptions_.cend(); ++it) {
        if (it.key().isEmpty()) {
            continue;
        }
        QString value = it.value();
        value.remove(QChar(0));
        if (!LinksDb->Execute(QStringLiteral("INSERT INTO options (key, keyvalue) VALUES (?,?)"), {it.key(), value})) {
            return false;
        }
    }
    optionsDirty_ = false;
    return true;
}

void cDB::WriteOptionsToDB() {
    // Unchanged options are not written again, so merely opening and closing a
    // file leaves it as it was.
    if (PreventDBWriting || !LinksDb || LinksDb->ReadOnly() || !optionsDirty_) {
        return;
    }
    if (!LinksDb->IsConnected()) {
        DBConnect();
        if (LastErrorCode != 0) {
            return;
        }
    }
    CommitDB();
    Operation op(*this);
    const bool ok = op.Started() && WriteOptionRows();
    if (!ok) {
        const int code = LinksDb->ErrorCode();
        const QString message = LinksDb->ErrorMessage();
        const bool fromSQLite = LinksDb->ErrorFromSQLite();
        op.Finish(false);
        fromSQLite ? LinksDb->SetSQLiteError(code, message) : LinksDb->SetError(code, message);
        DisplayError();
        return;
    }
    op.Finish(true);
    WriteDB();
}

// --- opening --------------------------------------------------------------------

void cDB::NewDB(const QString& name, const QString& folder) {
    LinksDb = std::make_unique<SQLiteDatabase>(QDir(folder).filePath(name));
    LinksDb->SetReadOnly(OpenReadOnly);
    InstallLockTurn();
    SQLiteCheckpoints::Enable(*LinksDb, true);
    DataBaseFile = LinksDb->DatabaseFile();
    if (QFileInfo::exists(DataBaseFile)) {
        OpenExisting();
    } else {
        CreateNew();
    }
}

void cDB::NewDB(const QString& file) {
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        return;
    }
    LinksDb = std::make_unique<SQLiteDatabase>(file);
    LinksDb->SetReadOnly(OpenReadOnly);
    InstallLockTurn();
    SQLiteCheckpoints::Enable(*LinksDb, true);
    DataBaseFile = file;
    OpenExisting();
}

void cDB::OpenExisting() {
    DBConnect();
    if (LastErrorCode != 0) {
        return;
    }
    ReadOptionsFromDB();
    openedVersion_ = GetOption(QStringLiteral("version"));
    const QString running = ApplicationVersion();
    if (LinksDb->ReadOnly() || openedVersion_.compare(running, Qt::CaseInsensitive) == 0) {
        DBOpened();
        return;
    }
    if (RefusesNewerVersions() && !openedVersion_.isEmpty() && CompareVersions(openedVersion_, running) > 0) {
        // Downgrading would lose what the newer version knows about the file.
        Report(cDBStrings::kNewerDatabase(),
               cDBStrings::kNewerDatabaseMSG() + kLineEnds +
                   QStringLiteral("%1: %2, %3: %4").arg(kFileLabel(), openedVersion_, kApplicationLabel(), running));
        ReopenReadOnly();
        DBOpened();
        return;
    }
    // The upgrade and the new version's record are one transaction: a failure
    // leaves the file exactly as it was.
    CommitDB();
    Operation op(*this);
    BeginCollecting();
    if (op.Started()) {
        VersionUpdated();
        AddOption(QStringLiteral("version"), running);
        if (!PreventDBWriting && !WriteOptionRows()) {
            DisplayError();
        }
    }
    bool ok = EndCollecting() && op.Started();
    if (ok) {
        op.Finish(true);
        // A commit that cannot be written has been rolled back: the file is
        // as it was, which is what a failed upgrade leaves too.
        ok = CommitPending();
        if (!ok) {
            collectedCode_ = LinksDb->ErrorCode();
            collectedMessage_ = LinksDb->ErrorMessage();
            collectedSQL_.clear();
        } else {
            SetFileType();
            LastErrorCode = LinksDb->ErrorCode();
        }
    } else {
        op.Finish(false);
    }
    if (!ok) {
        siteOptions_.insert(QStringLiteral("version"), openedVersion_);
        if (openedVersion_.isEmpty()) {
            siteOptions_.remove(QStringLiteral("version"));
        }
        // Nothing may write the old file as if it had been upgraded.
        PreventDBWriting = true;
        ReportCollected(cDBStrings::kUpgradeFailed());
    }
    DBOpened();
}

void cDB::CreateNew() {
    if (OpenReadOnly || !LinksDb->BeginNewFile()) {
        const QString why = OpenReadOnly ? kFileDoesNotExist() : LinksDb->ErrorMessage();
        Report(cDBStrings::kCreateFailed(), why);
        Log(cDBStrings::kCreateFailed() + kLineEnds + why + kLineEnds + DataBaseFile);
        LastErrorCode = -1;
        LinksDb.reset();
        return;
    }
    openedVersion_ = ApplicationVersion();
    // The whole file is made in one transaction; on failure it is removed.
    bool ok = false;
    {
        Operation op(*this);
        BeginCollecting();
        if (op.Started()) {
            CreateTables();
            ok = collectedCode_ == 0 && LastErrorCode == 0;
        }
        if (ok) {
            if (!LinksDb->Execute(QStringLiteral(
                    "CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar)"))) {
                DisplayError();
            }
            LastErrorCode = LinksDb->ErrorCode();
            ok = LastErrorCode == 0;
        }
        if (ok) {
            AddOption(QStringLiteral("version"), ApplicationVersion());
            DBOpened();
            VersionUpdated();
            // The version is recorded with the tables, so a file never exists
            // without knowing which version made it.
            if (!WriteOptionRows()) {
                DisplayError();
            }
        }
        ok = EndCollecting() && ok && op.Started();
        if (!collectedCode_ && !ok) {
            collectedCode_ =
                LinksDb->ErrorCode() ? LinksDb->ErrorCode() : (LastErrorCode ? LastErrorCode : SQLITE_ERROR);
            collectedMessage_ = LinksDb->ErrorMessage();
        }
        op.Finish(ok);
    }
    if (ok) {
        // Made beside its name and given it once complete and on the disk
        // (SQLiteDatabase::FinishNewFile): a start that ends on the way leaves
        // no file, and the next start makes it again.
        if (CommitPending() && LinksDb->FinishNewFile()) {
            SetFileType();
            LastErrorCode = LinksDb->ErrorCode();
            if (LastErrorCode == 0) {
                return;
            }
        }
        collectedCode_ = LinksDb->ErrorCode();
        collectedMessage_ = LinksDb->ErrorMessage();
    }
    const int code = collectedCode_;
    LinksDb->Rollback();
    LinksDb->Close();
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        QFile::remove(DataBaseFile + QString::fromLatin1(suffix));
    }
    ReportCollected(cDBStrings::kCreateFailed());
    LinksDb.reset();
    LastErrorCode = code;
}

void cDB::ReopenReadOnly() {
    LinksDb->Close();
    LinksDb->SetReadOnly(true);
    DBConnect();
    PreventDBWriting = true;
}

void cDB::DBConnect() {
    if (!LinksDb) {
        Report(kUnableToWrite(), kCouldNotBeOpened());
        return;
    }
    if (LinksDb->Connect()) {
        LastErrorCode = 0;
        return;
    }
    LastErrorCode = LinksDb->ErrorCode();
    if (LastErrorCode == SQLITE_NOTADB) {
        const QString explanation = kNotTheCorrectFormat();
        Log(cDBStrings::kDBError() + kLineEnds + explanation + kLineEnds + DataBaseFile);
        if (!Quiet()) {
            Report(cDBStrings::kDBError(), explanation);
        }
        return;
    }
    DisplayError();
}

bool cDB::CreateDBinApplicationSupport(const QString& folderName, const QString& fileName) {
    const QString support = Folders::ApplicationSupportFolder();
    if (support.isEmpty() || !QFileInfo(support).isDir()) {
        return false;
    }
    const QString folder = QDir(support).filePath(folderName);
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        return false;
    }
    NewDB(fileName, folder);
    return LastErrorCode == 0 && LinksDb != nullptr;
}

bool cDB::CreateSupportDB(const QString& name) {
    const QString support = Folders::ApplicationSupportFolder();
    const QString explanation = kCommonStrings::kUnableToMakeDatabaseMSG();
    if (support.isEmpty() || (!QFileInfo(support).isDir() && !QDir().mkpath(support))) {
        Report(kCommonStrings::kUnableToCreateDatabase(), explanation);
        return false;
    }
    const QString folder = QDir(support).filePath(name);
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        Report(kCommonStrings::kUnableToCreateDatabase(), explanation + kLineEnds + kFolderNotCreated().arg(folder));
        return false;
    }
    if (!QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable()) {
        Report(kCommonStrings::kUnableToCreateDatabase(), explanation);
        return false;
    }
    NewDB(name, folder);
    return LinksDb != nullptr && LastErrorCode == 0;
}

// --- statements -----------------------------------------------------------------

cDB::QuietHere::QuietHere(cDB& db) : db_(db), held_(db.quietHeld_), holder_(db.quietHolder_) {
    db_.quietHeld_ = true;
    db_.quietHolder_ = Thread::Current();
}

cDB::QuietHere::~QuietHere() {
    db_.quietHeld_ = held_;
    db_.quietHolder_ = holder_;
}

bool cDB::Quiet() const {
    return inHibitMsgBox || (quietHeld_ && Thread::Current() == quietHolder_);
}

void cDB::HoldWriters(const void* holder, bool on) {
    if (on) {
        writersHeld_.append({holder, Thread::Current()});
        return;
    }
    for (qsizetype i = 0; i < writersHeld_.size(); ++i) {
        if (writersHeld_[i].first == holder) {
            writersHeld_.removeAt(i);
            return;
        }
    }
}

void cDB::WaitWhileWritersHeld() {
    if (Thread::InMainContext()) {
        return;
    }
    const void* self = Thread::Current();
    auto held = [this, self] {
        return std::any_of(writersHeld_.cbegin(), writersHeld_.cend(),
                           [self](const QPair<const void*, const void*>& h) { return h.second != self; });
    };
    for (;;) {
        WaitForOthersWork();
        // A connection inside a transaction holds the write lock already: the
        // held writer could not write meanwhile, and a cooperative thread
        // never gives up its turn inside a transaction of its own.
        if ((LinksDb && LinksDb->InTransaction()) || !held()) {
            return;
        }
        Waiting();
        Thread::Sleep(kLockTurnMs);
    }
}

bool cDB::OthersWorkOpen() const {
    const void* self = Thread::Current();
    if (operationDepth_ > 0 && operationOwner_ != self) {
        return true;
    }
    return ownedTransaction_ && transactionOwner_ != self && LinksDb && LinksDb->InTransaction();
}

void cDB::WaitForOthersWork() {
    // The main context cannot wait; a cooperative thread never meets its
    // open work, since the main context never runs the event loop inside it.
    if (Thread::InMainContext()) {
        return;
    }
    while (OthersWorkOpen()) {
        Waiting();
        Thread::Sleep(kLockTurnMs);
    }
}

QString cDB::Place(const CodePlace& place) {
    return QStringLiteral("%1:%2 (%3)")
        .arg(QFileInfo(QString::fromUtf8(place.file)).fileName())
        .arg(place.line)
        .arg(QString::fromUtf8(place.function));
}

QString cDB::HeldHere() const {
    const void* self = Thread::Current();
    if (operationDepth_ > 0 && operationOwner_ == self) {
        return QStringLiteral("the database operation opened at %1 on %2").arg(operationPlace_, DataBaseFile);
    }
    if (ownedTransaction_ && transactionOwner_ == self && LinksDb && LinksDb->InTransaction()) {
        return QStringLiteral("the transaction begun at %1 on %2").arg(transactionPlace_, DataBaseFile);
    }
    return QString();
}

void cDB::NoteBegin(quint64 beginsBefore, const CodePlace& place) {
    if (LinksDb && LinksDb->Begins() != beginsBefore && LinksDb->InTransaction()) {
        begunAt_ = {LinksDb->Begins(), Place(place)};
    }
}

QString cDB::OpenAtRest() const {
    if (!LinksDb || !LinksDb->InTransaction()) {
        return QString();
    }
    if (readsAtRest_) {
        return QString(); // opened read-only: whatever it holds is a read, which holds no lock
    }
    // A change waiting for the busy database is an action under way, not rest:
    // the loop turns for the wait (the checkpoint thread's cut of the log, say).
    if (DatabaseWait::Waiting()) {
        return QString();
    }
    if (ownedTransaction_) {
        return QStringLiteral("the transaction begun at %1 on %2").arg(transactionPlace_, DataBaseFile);
    }
    const QString statement = LinksDb->TransactionBegunBy();
    const QString where = begunAt_.first == LinksDb->Begins() ? QStringLiteral("begun at %1").arg(begunAt_.second)
                                                              : QStringLiteral("begun on the connection itself");
    return QStringLiteral("a transaction %1 by \"%2\" on %3 (nothing committed or rolled it back)")
        .arg(where, statement, DataBaseFile);
}

void cDB::RefuseOthersWork(const char* what) {
    Log(QStringLiteral("%1 refused in the main context: another task's change is open on the database (%2)")
            .arg(QString::fromUtf8(what), ownedTransaction_ ? transactionPlace_ : operationPlace_));
    if (LinksDb) {
        LinksDb->SetError(SQLITE_BUSY, QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)));
    }
    LastErrorCode = SQLITE_BUSY;
    if (!Quiet()) {
        Report(cDBStrings::kWriteFailed(), cDBStrings::kInUse());
    }
}

void cDB::OwnTransaction(const CodePlace& place) {
    ownedTransaction_ = true;
    transactionOwner_ = Thread::Current();
    transactionPlace_ = Place(place);
}

void cDB::TransactionEnded() {
    ownedTransaction_ = false;
    transactionOwner_ = nullptr;
    transactionPlace_.clear();
}

void cDB::Waiting() {
    if (waiting_) {
        const std::function<void()> told = std::exchange(waiting_, nullptr);
        told();
    }
}

void cDB::SetMainLockWaitMs(int ms) {
    DatabaseWait::SetLimitMs(ms);
}

SQLiteDatabase::LockTurn cDB::LockTurn(qint64 waitedMs, const std::function<bool()>& retry) {
    Q_UNUSED(waitedMs);
    using Turn = SQLiteDatabase::LockTurn;
    if (!Thread::InMainContext()) {
        Waiting();
        Thread::Sleep(kLockTurnMs);
        // Another context's work begun meanwhile is waited for, never joined.
        WaitForOthersWork();
        return Turn::Again;
    }
    // The main context waits only on the GUI thread (where the windows are),
    // and not at all once the application is going.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread() || madeOn_ != QThread::currentThread()) {
        return Turn::BusyTimeout;
    }
    if (QCoreApplication::closingDown()) {
        return Turn::Refused;
    }
    const auto tell = [this](const Failures::Failure& refusal) {
        Log(refusal.message + kLineEnds + refusal.explanation + kLineEnds + DataBaseFile);
        if (Quiet()) {
            lastFailure_ = refusal;
        } else {
            Report(refusal.message, refusal.explanation);
        }
    };
    return DatabaseWait::Wait(DataBaseFile, retry, tell) == DatabaseWait::Outcome::Taken ? Turn::Done : Turn::Refused;
}

cDB::LockWaited cDB::WaitForLockOf(const std::function<bool()>& tryOnce) {
    LockWaited waited = LockWaited::Unwaited;
    Thread::CallOnMain([&] {
        switch (LockTurn(0, tryOnce)) {
        case SQLiteDatabase::LockTurn::Done:
            waited = LockWaited::Taken;
            break;
        case SQLiteDatabase::LockTurn::Refused:
            waited = LockWaited::Refused;
            break;
        default:
            break;
        }
    });
    return waited;
}

void cDB::InstallLockTurn() {
    LinksDb->SetLockTurn(
        [this](qint64 waitedMs, const std::function<bool()>& retry) { return LockTurn(waitedMs, retry); });
}

bool cDB::TakeWriteLock(const std::function<void()>& waiting, CodePlace place) {
    if (!LinksDb || !LinksDb->IsConnected()) {
        LastErrorCode = SQLITE_MISUSE;
        return false;
    }
    waiting_ = waiting;
    const auto told = qScopeGuard([this] { waiting_ = nullptr; });
    WaitForOthersWork();
    if (LinksDb->ReadOnly() || LinksDb->InTransaction()) {
        // Read-only, the write itself is refused and reported; in a
        // transaction, the lock is held.
        LastErrorCode = 0;
        return true;
    }
    WaitWhileWritersHeld();
    if (LinksDb->InTransaction()) {
        LastErrorCode = 0;
        return true;
    }
    currentSQL = QStringLiteral("BEGIN IMMEDIATE");
    bool joined = false;
    LinksDb->Begin(&joined);
    ShowError(true);
    if (LastErrorCode == 0 && !joined) {
        OwnTransaction(place);
    }
    return LastErrorCode == 0;
}

namespace {
DatabaseWait::Holder HolderFor(cDB::WorkKind kind) {
    return kind == cDB::WorkKind::RankCheck ? DatabaseWait::Holder::RankCheck : DatabaseWait::Holder::Worker;
}
} // namespace

cDB::Work::Work(QString file, WorkKind kind) : file_(std::move(file)), kind_(kind) {
    DatabaseWait::AddWork(file_, HolderFor(kind_));
}

cDB::Work::~Work() {
    DatabaseWait::RemoveWork(file_, HolderFor(kind_));
}

Failures::Failure cDB::Busy(const QString& file) {
    switch (DatabaseWait::HolderOf(file)) {
    case DatabaseWait::Holder::RankCheck:
        return {cDBStrings::kCheckUnderWay(), cDBStrings::kCheckUnderWayMSG()};
    case DatabaseWait::Holder::Worker:
        return {cDBStrings::kWorkUnderWay(), cDBStrings::kWorkUnderWayMSG()};
    case DatabaseWait::Holder::AnotherProgram:
        break;
    }
    return {};
}

bool cDB::SQLExecute(const QString& sql, const QVariantList& params, CodePlace place) {
    WaitWhileWritersHeld();
    currentSQL = sql;
    if (!LinksDb) {
        LastErrorCode = SQLITE_MISUSE;
        return false;
    }
    const quint64 begins = LinksDb->Begins();
    LinksDb->Execute(sql, params);
    NoteBegin(begins, place);
    ShowError(true);
    return LastErrorCode == 0;
}

std::unique_ptr<RecordSet> cDB::SQLSelect(const QString& sql, const QVariantList& params) {
    currentSQL = sql;
    if (!LinksDb) {
        LastErrorCode = SQLITE_MISUSE;
        return nullptr;
    }
    std::unique_ptr<RecordSet> rs = LinksDb->Select(sql, params);
    DisplayError();
    return rs;
}

bool cDB::SQLForEachRow(const QString& sql, const QVariantList& params,
                        const std::function<void(const RowReader&)>& row) {
    currentSQL = sql;
    if (!LinksDb) {
        LastErrorCode = SQLITE_MISUSE;
        return false;
    }
    const bool ok = LinksDb->ForEachRow(sql, params, row);
    DisplayError();
    return ok;
}

std::unique_ptr<RecordSet> cDB::SQLSelect(const BoundSQL& query, std::unique_ptr<RecordSet> reuse) {
    if (!query.error.isEmpty()) {
        currentSQL = query.sql;
        if (LinksDb) {
            LinksDb->SetError(SQLITE_ERROR, query.error);
            DisplayError();
        } else {
            LastErrorCode = SQLITE_ERROR;
        }
        return nullptr;
    }
    if (!LinksDb) {
        return SQLSelect(query.sql, query.params); // reports the missing connection
    }
    currentSQL = query.sql;
    if (query.timeLimitMs <= 0) {
        std::unique_ptr<RecordSet> rs = LinksDb->Select(query.sql, query.params, std::move(reuse));
        DisplayError();
        return rs;
    }
    LinksDb->SetTimeLimit(query.timeLimitMs);
    std::unique_ptr<RecordSet> rs = LinksDb->Select(query.sql, query.params, std::move(reuse));
    LinksDb->SetTimeLimit(0);
    if (LinksDb->ErrorCode() == SQLITE_INTERRUPT) {
        LinksDb->SetError(SQLITE_INTERRUPT, cDBStrings::kTooSlow().arg(query.timeLimitMs / 1000));
    }
    DisplayError();
    return rs;
}

bool cDB::InsertRecord(const QString& table, const DatabaseRecord& record, CodePlace place) {
    WaitWhileWritersHeld();
    if (!LinksDb) {
        LastErrorCode = SQLITE_MISUSE;
        return false;
    }
    const quint64 begins = LinksDb->Begins();
    LinksDb->InsertRecord(table, record);
    NoteBegin(begins, place);
    ShowError(true);
    return LastErrorCode == 0;
}

qint64 cDB::LastRowID() const {
    return LinksDb ? LinksDb->LastRowID() : 0;
}

// --- transactions ---------------------------------------------------------------

void cDB::BeginTransaction(CodePlace place) {
    if (!LinksDb || !LinksDb->IsConnected()) {
        LastErrorCode = SQLITE_MISUSE;
        return;
    }
    LastErrorCode = 0;
    if (operationDepth_ > 0 && operationOwner_ == Thread::Current()) {
        return; // the caller's own operation holds its work
    }
    // Until the write lock is this connection's in a transaction of the
    // caller's own: the turns of waiting for it may let another thread begin
    // one, whose work is then committed first, never joined.
    for (;;) {
        WaitWhileWritersHeld();
        if (OthersWorkOpen()) {
            RefuseOthersWork("A transaction's beginning");
            return;
        }
        if (LinksDb->InTransaction() && !CommitDB()) {
            return;
        }
        currentSQL = QStringLiteral("BEGIN IMMEDIATE");
        bool joined = false;
        LinksDb->Begin(&joined);
        if (LinksDb->ErrorCode() != 0) {
            ShowError(true);
            return;
        }
        if (!joined) {
            LastErrorCode = 0;
            OwnTransaction(place);
            return;
        }
    }
}

bool cDB::CommitPending() {
    if (!LinksDb || !LinksDb->IsConnected() || operationDepth_ > 0) {
        return true;
    }
    const bool ok = LinksDb->Commit();
    TransactionEnded();
    if (ok) {
        TransactionOutcome(true);
        return true;
    }
    LastErrorCode = LinksDb->ErrorCode();
    TransactionOutcome(false);
    return false;
}

void cDB::AfterCommit(std::function<void()> told, const QString& once) {
    if (!told) {
        return;
    }
    if (!LinksDb || !LinksDb->InTransaction()) {
        told();
        return;
    }
    const quint64 transaction = LinksDb->Begins();
    if (!once.isEmpty() && std::any_of(afterCommit_.begin(), afterCommit_.end(), [&](const AfterCommitted& a) {
            return a.once == once && a.transaction == transaction;
        })) {
        // The one waiting lasts as long as this would: its operation is this
        // one or one around it.
        return;
    }
    afterCommit_.push_back({std::move(told), once, transaction, operationDepth_});
}

void cDB::TransactionOutcome(bool committed) {
    std::vector<AfterCommitted> waiting = std::exchange(afterCommit_, {});
    if (!committed || !LinksDb) {
        return;
    }
    // Only what this transaction held: one SQLite undid by itself (a full
    // disk mid-statement) and a later one committed says nothing of it.
    const quint64 transaction = LinksDb->Begins();
    for (AfterCommitted& a : waiting) {
        if (a.transaction == transaction) {
            a.told();
        }
    }
}

bool cDB::CommitDB() {
    WaitForOthersWork();
    if (OthersWorkOpen()) {
        RefuseOthersWork("A commit");
        return false;
    }
    if (CommitPending()) {
        return true;
    }
    ReportWriteFailure();
    return false;
}

bool cDB::IsWriteFailure(int code) {
    return code == SQLITE_FULL || code == SQLITE_IOERR;
}

QString cDB::WriteFailureWhy(int code, const WriteFailure::Fault& fault) const {
    const QString cause = WriteFailure::ForDatabase(code, fault, DataBaseFile);
    return cause.isEmpty() ? cDBStrings::kWriteFailedMSG() : cDBStrings::kRefusedWrite().arg(cause);
}

QString cDB::PlainWords(int code, const QString& message, bool writing, const WriteFailure::Fault& fault) const {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return cDBStrings::kInUse();
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return cDBStrings::kDamaged();
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return DatabaseCheckStrings::kReadOnly();
    case SQLITE_NOMEM:
        return cDBStrings::kOutOfMemory();
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return writing ? WriteFailureWhy(code & 0xff, fault) : DatabaseCheckStrings::kCannotBeRead();
    default:
        break;
    }
    // SQLite's words for the code alone tell the user nothing; a reason of
    // this program's own (a refused filter, a query stopped for its time) is
    // said as it stands.
    if (message.isEmpty() || message == QString::fromUtf8(sqlite3_errstr(code & 0xff))) {
        return (code & 0xff) == SQLITE_CANTOPEN ? cDBStrings::kNotOpened() : kCouldNotCarryOut();
    }
    return message;
}

void cDB::ReportWriteFailure() {
    const int code = LinksDb ? LinksDb->ErrorCode() : LastErrorCode;
    const QString message = LinksDb ? LinksDb->ErrorMessage() : QString();
    const QString why = PlainWords(code, QString(), true, LinksDb ? LinksDb->ErrorFault() : WriteFailure::Fault{});
    Log(cDBStrings::kWriteFailed() + kLineEnds + why + kLineEnds + kErrorCode().arg(code).arg(message) + kLineEnds +
        DataBaseFile);
    if (!Quiet()) {
        Report(cDBStrings::kWriteFailed(), why);
    }
}

void cDB::RollBackDB() {
    WaitForOthersWork();
    if (!LinksDb || !LinksDb->IsConnected() || operationDepth_ > 0) {
        return;
    }
    if (OthersWorkOpen()) {
        Log(QStringLiteral("A rollback was refused in the main context: the transaction begun at %1 is another "
                           "task's")
                .arg(transactionPlace_));
        return;
    }
    LinksDb->Rollback();
    TransactionEnded();
    TransactionOutcome(false);
}

bool cDB::WriteDB() {
    if (!CommitDB()) {
        return false;
    }
    SetFileType();
    return true;
}

void cDB::Optimize() {
    if (!LinksDb || !LinksDb->IsConnected() || LinksDb->ReadOnly() || PreventDBWriting) {
        return;
    }
    // The statistics it writes never fall inside another context's change.
    WaitForOthersWork();
    if (OthersWorkOpen()) {
        return;
    }
    // analysis_limit keeps the statistics of a table of millions of rows to a
    // sample, so this takes milliseconds, not seconds.
    if (!LinksDb->Execute(QStringLiteral("PRAGMA analysis_limit=400")) ||
        !LinksDb->Execute(QStringLiteral("PRAGMA optimize"))) {
        Log(QStringLiteral("The query statistics could not be updated: %1").arg(LinksDb->ErrorMessage()));
    }
}

bool cDB::CloseDB() {
    if (!LinksDb || !LinksDb->IsConnected()) {
        return true;
    }
    Optimize();
    TransactionEnded();
    const bool pending = LinksDb->InTransaction();
    if (!LinksDb->Close()) {
        LastErrorCode = LinksDb->ErrorCode();
        TransactionOutcome(false);
        ReportWriteFailure();
        return false;
    }
    TransactionOutcome(pending);
    return true;
}

void cDB::SaveDB() {
    WriteOptionsToDB();
    WriteDB();
    CloseDB();
}

cDB::Operation::Operation(cDB& db, CodePlace place) : db_(db) {
    if (!db_.LinksDb || !db_.LinksDb->IsConnected()) {
        return;
    }
    // A writer held back by a move, or meeting another context's open work,
    // waits before it opens anything: a cooperative thread must never give
    // up its turn inside its own savepoint, nor open one inside another's.
    db_.WaitWhileWritersHeld();
    ownsTransaction_ = !db_.LinksDb->InTransaction();
    if (ownsTransaction_ && !db_.LinksDb->ReadOnly()) {
        // The write lock first: a cooperative thread may wait for it in turns,
        // in which another may begin the transaction this one then joins.
        bool joined = false;
        const quint64 begins = db_.LinksDb->Begins();
        if (!db_.LinksDb->Begin(&joined)) {
            return;
        }
        ownsTransaction_ = !joined;
        db_.NoteBegin(begins, place);
    }
    name_ = QStringLiteral("qv_op%1").arg(db_.operationDepth_ + 1);
    started_ = db_.LinksDb->Savepoint(name_);
    if (started_) {
        if (db_.operationDepth_++ == 0) {
            db_.operationOwner_ = Thread::Current();
            db_.operationPlace_ = Place(place);
        }
    }
}

cDB::Operation::~Operation() {
    if (started_ && !done_) {
        Finish(false);
    }
}

bool cDB::Operation::Finish(bool ok) {
    if (!started_ || done_) {
        return ok;
    }
    done_ = true;
    if (--db_.operationDepth_ == 0) {
        db_.operationOwner_ = nullptr;
        db_.operationPlace_.clear();
    }
    struct ShowPending {
        cDB& db;
        ~ShowPending() {
            if (db.operationDepth_ == 0 && !db.pendingReport_.isEmpty()) {
                const QString heading = db.pendingHeading_;
                const QString text = db.pendingReport_;
                db.pendingHeading_.clear();
                db.pendingReport_.clear();
                db.Report(heading, text);
            }
        }
    } showPending{db_};
    // What waits for the commit (AfterCommit) from inside this operation
    // now belongs to the one around it, or goes with its work.
    const int depth = db_.operationDepth_;
    const auto undone = [&] {
        std::erase_if(db_.afterCommit_, [depth](const AfterCommitted& a) { return a.depth > depth; });
    };
    if (ok) {
        if (!db_.LinksDb->ReleaseSavepoint(name_)) {
            undone();
            db_.DisplayError();
            return false;
        }
        for (AfterCommitted& a : db_.afterCommit_) {
            a.depth = std::min(a.depth, depth);
        }
    } else {
        undone();
        db_.LinksDb->RollbackToSavepoint(name_);
        if (ownsTransaction_) {
            // Nothing else was pending: end the transaction, so that not even
            // an unchanged page is written back.
            const int code = db_.LinksDb->ErrorCode();
            const QString message = db_.LinksDb->ErrorMessage();
            const WriteFailure::Fault fault = db_.LinksDb->ErrorFault();
            const bool fromSQLite = db_.LinksDb->ErrorFromSQLite();
            db_.LinksDb->Rollback();
            db_.TransactionEnded();
            db_.TransactionOutcome(false);
            fromSQLite ? db_.LinksDb->SetSQLiteError(code, message, fault)
                       : db_.LinksDb->SetError(code, message, fault);
        }
    }
    return ok;
}

// --- errors ---------------------------------------------------------------------

void cDB::Log(const QString& text) const {
    qCWarning(lcDatabase).noquote() << text;
}

void cDB::Report(const QString& message, const QString& explanation) {
    lastFailure_ = Failures::Failure{message, explanation, Failures::Severity::Caution};
    if (OnFailure) {
        OnFailure(lastFailure_);
    } else {
        Failures::HandUp(lastFailure_);
    }
}

void cDB::DisplayError() {
    ShowError(false);
}

void cDB::ShowError(bool writing) {
    if (!LinksDb) {
        return;
    }
    LastErrorCode = LinksDb->ErrorCode();
    if (LastErrorCode == 0) {
        return;
    }
    Explain(LinksDb->ErrorMessage(), writing, LinksDb->ErrorFault(), LinksDb->ErrorFromSQLite());
}

void cDB::ReportFailure(int code, const QString& message, const QString& sql, bool writing,
                        const WriteFailure::Fault& fault) {
    currentSQL = sql;
    LastErrorCode = code;
    if (code != 0) {
        Explain(message, writing, fault, true);
    }
}

void cDB::Explain(const QString& message, bool writing, const WriteFailure::Fault& fault, bool fromSQLite) {
    if (DatabaseCheck::MeansDamage(LastErrorCode)) {
        DatabaseCheck::ReportDamage(DataBaseFile, false);
    }
    // A write the disk refused (full, or failing) is said in the words of a
    // failed commit: the user can act on it, and a statement means nothing to
    // the user. The statement goes to the log only.
    const bool refusedWrite = writing && IsWriteFailure(LastErrorCode);
    const QString heading = refusedWrite ? cDBStrings::kWriteFailed() : cDBStrings::kDBError();
    // The user reads what the failure means; SQLite's code, its words and
    // the statement go to the log only.
    const QString explanation = PlainWords(LastErrorCode, fromSQLite ? QString() : message, writing, fault);
    Log(heading + kLineEnds + explanation + kLineEnds + kErrorCode().arg(LastErrorCode).arg(message) + kLineEnds +
        currentSQL);
    if (collecting_) {
        if (collectedCode_ == 0) {
            collectedCode_ = LastErrorCode;
            collectedMessage_ = message;
            collectedSQL_ = currentSQL;
        }
        return;
    }
    if ((LastErrorCode & 0xff) == SQLITE_BUSY) {
        if (const std::optional<Failures::Failure> refusal = DatabaseWait::Refusal()) {
            // A write of an action whose wait was refused: the wait said what
            // there was to say (the limit), or the user chose it (Cancel, the
            // end); nothing more is told of it.
            lastFailure_ = *refusal;
            return;
        }
    }
    if (Quiet()) {
        // Held back; its caller tells it (the words are kept for it).
        if (!inHibitMsgBox) {
            lastFailure_ = Failures::Failure{heading, explanation, Failures::Severity::Caution};
        }
        return;
    }
    if (operationDepth_ > 0) {
        // Not while a savepoint is open: showing waits for the user, and other
        // code may use the database meanwhile. The operation shows it when it ends.
        if (pendingReport_.isEmpty()) {
            pendingHeading_ = heading;
            pendingReport_ = explanation;
        }
        return;
    }
    Report(heading, explanation);
}

void cDB::BeginCollecting() {
    collecting_ = true;
    collectedCode_ = 0;
    collectedMessage_.clear();
    collectedSQL_.clear();
}

bool cDB::EndCollecting() {
    collecting_ = false;
    return collectedCode_ == 0;
}

void cDB::ReportCollected(const QString& heading) {
    const QString why = PlainWords(collectedCode_, QString(), true, {});
    Log(heading + kLineEnds + why + kLineEnds + kErrorCode().arg(collectedCode_).arg(collectedMessage_) + kLineEnds +
        collectedSQL_ + kLineEnds + DataBaseFile);
    if (!Quiet()) {
        Report(heading, why);
    }
    LastErrorCode = collectedCode_;
}

void cDB::MSGError(const QString& message, const QString& detail) {
    if (LastErrorCode == 0) {
        return;
    }
    if (!detail.isEmpty() || !LinksDb) {
        Report(message, detail);
        return;
    }
    // The connection's failure, in the words the wrapper shows for it.
    Report(message, PlainWords(LinksDb->ErrorCode(), LinksDb->ErrorFromSQLite() ? QString() : LinksDb->ErrorMessage(),
                               false, LinksDb->ErrorFault()));
}

// --- table operations -----------------------------------------------------------

bool cDB::CreateTable(const QString& table, const QList<QPair<QString, QString>>& columns) {
    if (table.isEmpty() || columns.isEmpty()) {
        return false;
    }
    QStringList defs;
    bool valid = SQLiteDatabase::IsPlainIdentifier(table);
    for (const auto& c : columns) {
        valid = valid && SQLiteDatabase::IsPlainIdentifier(c.first) && IsColumnType(c.second);
        defs << c.first + QLatin1Char(' ') + c.second.trimmed();
    }
    const QString sql =
        QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + defs.join(QLatin1Char(',')) + QLatin1Char(')');
    if (!valid) {
        currentSQL = sql;
        if (LinksDb) {
            LinksDb->SetError(SQLITE_ERROR, kBadTableDefinition());
            DisplayError();
        }
        return false;
    }
    return SQLExecute(sql);
}

bool cDB::HasTable(const QString& table) {
    if (!LinksDb) {
        return false;
    }
    const QStringList names = LinksDb->TableNames();
    return names.contains(table, Qt::CaseInsensitive);
}

bool cDB::HasColumnForTable(const QString& table, const QString& column) {
    if (!HasTable(table)) {
        return false;
    }
    return LinksDb->ColumnNames(table).contains(column, Qt::CaseInsensitive);
}

void cDB::AddColumnToTable(const QString& table, const QString& column, const QString& type) {
    const QString sql =
        QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + column + QLatin1Char(' ') + type;
    if (!SQLiteDatabase::IsPlainIdentifier(table) || !SQLiteDatabase::IsPlainIdentifier(column) ||
        !IsColumnType(type)) {
        currentSQL = sql;
        if (LinksDb) {
            LinksDb->SetError(SQLITE_ERROR, kBadColumnDefinition());
            DisplayError();
        }
        return;
    }
    SQLExecute(sql);
}

QVariant cDB::GetFieldFromTable(const QString& table, const QString& field, const QString& keyColumn,
                                const QString& keyValue) {
    if (!LinksDb || !SQLiteDatabase::IsPlainIdentifier(table) || !SQLiteDatabase::IsPlainIdentifier(field) ||
        !SQLiteDatabase::IsPlainIdentifier(keyColumn)) {
        return QVariant();
    }
    const int savedCode = LinksDb->ErrorCode();
    const QString savedMessage = LinksDb->ErrorMessage();
    const bool savedFromSQLite = LinksDb->ErrorFromSQLite();
    QString key = keyValue;
    key.remove(QChar(0));
    std::unique_ptr<RecordSet> rs =
        LinksDb->Select(QStringLiteral("SELECT %1 FROM %2 WHERE %3=? LIMIT 1").arg(field, table, keyColumn), {key});
    savedFromSQLite ? LinksDb->SetSQLiteError(savedCode, savedMessage) : LinksDb->SetError(savedCode, savedMessage);
    if (!rs) {
        return QVariant();
    }
    if (rs->EndOfFile()) {
        return QVariant(QString());
    }
    return rs->IdxField(1).Value();
}

bool cDB::SetFieldForTable(const QString& table, const QString& field, const QString& keyColumn,
                           const QString& keyValue, const QVariant& value) {
    const QString sql = QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?").arg(table, field, keyColumn);
    QString key = keyValue;
    key.remove(QChar(0));
    QVariant bound;
    switch (value.typeId()) {
    case QMetaType::QString: {
        QString text = value.toString();
        text.remove(QChar(0));
        bound = text;
        break;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        bound = value.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        bound = value.toDouble();
        break;
    default:
        break;
    }
    if (!SQLiteDatabase::IsPlainIdentifier(table) || !SQLiteDatabase::IsPlainIdentifier(field) ||
        !SQLiteDatabase::IsPlainIdentifier(keyColumn) || !bound.isValid()) {
        currentSQL = sql;
        if (LinksDb) {
            LinksDb->SetError(SQLITE_ERROR, bound.isValid() ? kBadTableOrColumnName() : kValueNotStorable());
            DisplayError();
        }
        return false;
    }
    return SQLExecute(sql, {bound, key});
}

QString cDB::GetTableAsCSV(const QString& table) {
    if (!HasTable(table)) {
        Report(kNoSuchTable(), kNoSuchTableMSG().arg(table));
        return QString();
    }
    const QStringList columns = LinksDb->ColumnNames(table);
    if (columns.isEmpty() || !SQLiteDatabase::IsPlainIdentifier(table)) {
        return QString();
    }
    QStringList lines;
    lines << columns.join(QLatin1Char(';'));
    if (std::unique_ptr<RecordSet> rs = SQLSelect(QStringLiteral("SELECT * FROM ") + table)) {
        for (; !rs->EndOfFile(); rs->MoveNext()) {
            QStringList values;
            for (int i = 1; i <= rs->FieldCount(); ++i) {
                values << rs->IdxField(i).StringValue();
            }
            lines << values.join(QLatin1Char(';'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

bool cDB::VacuumDB() {
    if (!LinksDb || !LinksDb->IsConnected()) {
        return false;
    }
    // VACUUM cannot run inside a transaction: pending work is committed first.
    CommitDB();
    if (LinksDb->InTransaction() || !LinksDb->Execute(QStringLiteral("VACUUM"))) {
        if (!LinksDb->Error()) {
            LinksDb->SetError(SQLITE_ERROR, kVacuumInTransaction());
        }
        const QString saved = currentSQL;
        currentSQL = QStringLiteral("VACUUM");
        DisplayError();
        currentSQL = saved;
        return false;
    }
    LastErrorCode = 0;
    return true;
}
