#include "runtime/SQLiteDatabase.h"

#include "runtime/Folders.h"
#include "runtime/Localization.h"
#include "runtime/ProcessorTime.h"
#include "runtime/ReadingOrder.h"
#include "runtime/SQLiteCheckpoints.h"
#include "runtime/SQLiteOpen.h"
#include "runtime/Thread.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The reasons a failed step gives in ErrorMessage() when the failure is found
// here rather than by SQLite; the windows that report a failed save show them.
QV_LOCALIZED(kNotOpen, "SQLiteDatabase", "The database is not open.")
QV_LOCALIZED(kFileExists, "SQLiteDatabase", "The file exists already.")
QV_LOCALIZED(kCannotOpenFile, "SQLiteDatabase", "unable to open database file")
QV_LOCALIZED(kEmptyStatement, "SQLiteDatabase", "The statement is empty.")
QV_LOCALIZED(kOneStatement, "SQLiteDatabase", "Only one statement may be run at a time.")
//: A database error; %1: how many values the statement takes, %2: how many were given.
QV_LOCALIZED(kValueCount, "SQLiteDatabase", "The statement takes %1 values, %2 were given.")
//: A database error; %1: the table's name as given.
QV_LOCALIZED(kInvalidTableName, "SQLiteDatabase", "Invalid table name: %1")
//: A database error; %1: the column's name as given.
QV_LOCALIZED(kInvalidColumnName, "SQLiteDatabase", "Invalid column name: %1")
//: A database error; %1: the savepoint's name as given.
QV_LOCALIZED(kInvalidSavepointName, "SQLiteDatabase", "Invalid savepoint name: %1")

// Statements that must not start the implicit write transaction: VACUUM cannot
// run inside one, and a few PRAGMAs only work outside one.
bool RunsOutsideTransaction(const QString& sql) {
    const QString head = sql.trimmed().left(8).toUpper();
    return head.startsWith(QLatin1String("VACUUM")) || head.startsWith(QLatin1String("PRAGMA"));
}

constexpr int kMaxCachedStatements = 96;

// folded_contains(text, part): 1 when text holds part once both are case
// folded as QString::toCaseFolded does (every script, not ASCII alone), else
// 0; NULL when either is NULL. The part is matched literally: no character in
// it is a wildcard. The folded part is kept for the statement's other rows.
struct FoldedPart {
    QString folded;
    // The part in lower case when it is all ASCII, else empty: an ASCII text
    // folds as its ASCII letters do, so it is searched for without a copy.
    QByteArray ascii;
    bool isAscii = false;
};

bool IsAscii(const char* text, int size) {
    for (int i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool ContainsAsciiLower(const char* text, int size, const QByteArray& part) {
    const int n = int(part.size());
    for (int start = 0; start + n <= size; ++start) {
        int i = 0;
        while (i < n && AsciiLower(text[start + i]) == part[i]) {
            ++i;
        }
        if (i == n) {
            return true;
        }
    }
    return false;
}

// The collation "reading": texts in the order people read them, by the
// connection's own collator (a connection is used by one thread at a time).
int ReadingCompare(void* collator, int sizeA, const void* a, int sizeB, const void* b) {
    return ReadingOrder::CompareUtf8(*static_cast<const QCollator*>(collator),
                                     std::string_view(static_cast<const char*>(a), size_t(sizeA)),
                                     std::string_view(static_cast<const char*>(b), size_t(sizeB)));
}

void FoldedContains(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    auto* part = static_cast<FoldedPart*>(sqlite3_get_auxdata(context, 1));
    if (!part) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
        const int size = sqlite3_value_bytes(args[1]);
        auto made = std::make_unique<FoldedPart>();
        made->folded = QString::fromUtf8(text, size).toCaseFolded();
        made->isAscii = IsAscii(text, size);
        if (made->isAscii) {
            made->ascii = QByteArray(text, size).toLower();
        }
        sqlite3_set_auxdata(context, 1, made.release(), [](void* p) { delete static_cast<FoldedPart*>(p); });
        // SQLite may drop the value at once; read it back before use.
        part = static_cast<FoldedPart*>(sqlite3_get_auxdata(context, 1));
        if (!part) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const int size = sqlite3_value_bytes(args[0]);
    if (part->isAscii && IsAscii(text, size)) {
        sqlite3_result_int(context, ContainsAsciiLower(text, size, part->ascii) ? 1 : 0);
        return;
    }
    const QString folded = QString::fromUtf8(text, size).toCaseFolded();
    sqlite3_result_int(context, folded.contains(part->folded) ? 1 : 0);
}

// The open connections, for the check that no cooperative thread yields inside
// a transaction or savepoint it opened: the connections in a transaction as a
// thread is resumed are not its own; one in a transaction as it yields that was
// not is. Never destroyed, like the checkpoints' list: a connection a global
// holds closes after main has returned, whatever the order of the statics.
QList<sqlite3*>& OpenConnections() {
    static auto* open = new QList<sqlite3*>;
    return *open;
}

void WatchConnection(sqlite3* db) {
    if (!Thread::SwitchChecksEnabled()) {
        return;
    }
    static bool installed = false;
    static auto* busyAtResume = new QList<sqlite3*>;
    if (!installed) {
        installed = true;
        Thread::SwitchCheck check;
        check.resumed = [] {
            busyAtResume->clear();
            for (sqlite3* c : OpenConnections()) {
                if (!sqlite3_get_autocommit(c)) {
                    *busyAtResume << c;
                }
            }
        };
        check.yielding = []() -> QString {
            for (sqlite3* c : OpenConnections()) {
                if (!sqlite3_get_autocommit(c) && !busyAtResume->contains(c)) {
                    const char* file = sqlite3_db_filename(c, "main");
                    return QStringLiteral("a transaction or savepoint it opened on %1 is still open")
                        .arg(QString::fromUtf8(file && *file ? file : ":memory:"));
                }
            }
            return QString();
        };
        Thread::AddSwitchCheck(std::move(check));
    }
    OpenConnections() << db;
}

} // namespace

void SQLiteDatabase::RestrictToOwner(const QString& file) {
    const QByteArray name = QFile::encodeName(file);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) {
        ::chmod(name.constData(), st.st_mode & 0700);
    }
}

// --- DatabaseField ---------------------------------------------------------------

QString DatabaseField::StringValue() const {
    if (value_.isNull()) {
        return QString();
    }
    if (value_.typeId() == QMetaType::Double) {
        return QString::number(value_.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    if (value_.typeId() == QMetaType::QByteArray) {
        return QString::fromUtf8(value_.toByteArray());
    }
    return value_.toString();
}

qint64 DatabaseField::Int64Value() const {
    if (value_.isNull()) {
        return 0;
    }
    switch (value_.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value_.toLongLong();
    case QMetaType::Double:
        return static_cast<qint64>(value_.toDouble());
    default: {
        // Text: its leading number, as SQLite reads it.
        static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+(\\.\\d*)?([eE][-+]?\\d+)?"));
        const QRegularExpressionMatch m = number.match(value_.toString());
        if (!m.hasMatch()) {
            return 0;
        }
        bool ok = false;
        const qint64 v = m.captured(0).trimmed().toLongLong(&ok);
        return ok ? v : static_cast<qint64>(m.captured(0).trimmed().toDouble());
    }
    }
}

int DatabaseField::IntegerValue() const {
    return static_cast<int>(Int64Value());
}

double DatabaseField::DoubleValue() const {
    if (value_.isNull()) {
        return 0;
    }
    bool ok = false;
    const double d = value_.toDouble(&ok);
    return ok ? d : static_cast<double>(Int64Value());
}

bool DatabaseField::DateValue(Date& out) const {
    if (value_.isNull()) {
        return false;
    }
    const QString text = StringValue();
    // The stored form "YYYY-MM-DD HH:MM:SS" is read directly (lists of check
    // dates read many); anything else goes through the general parser.
    if (text.size() == 19 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-') &&
        text[10] == QLatin1Char(' ') && text[13] == QLatin1Char(':') && text[16] == QLatin1Char(':')) {
        auto number = [&](int from, int length) {
            int v = 0;
            for (int i = from; i < from + length; ++i) {
                const int digit = text[i].unicode() - '0';
                if (digit < 0 || digit > 9) {
                    return -1;
                }
                v = v * 10 + digit;
            }
            return v;
        };
        const QDate day(number(0, 4), number(5, 2), number(8, 2));
        const int h = number(11, 2), m = number(14, 2), sec = number(17, 2);
        if (day.isValid() && h >= 0 && h < 24 && m >= 0 && m < 60 && sec >= 0 && sec < 60) {
            static const qint64 epoch = QDate(1904, 1, 1).toJulianDay();
            out = Date::FromTotalSeconds(
                static_cast<double>((day.toJulianDay() - epoch) * 86400 + h * 3600 + m * 60 + sec));
            return true;
        }
    }
    return Date::ParseSQL(text.trimmed(), out);
}

// --- RecordSet ---------------------------------------------------------------------

const RecordSet::Cell* RecordSet::CellOf(qsizetype record, int index) const {
    const int n = FieldCount();
    if (record < 0 || record >= RecordCount() || index < 1 || index > n) {
        return nullptr;
    }
    return &cells_[size_t(record) * static_cast<size_t>(n) + static_cast<size_t>(index - 1)];
}

DatabaseField RecordSet::FieldOf(const Cell& c) const {
    switch (c.kind) {
    case Kind::Integer:
        return DatabaseField(QVariant(static_cast<qlonglong>(c.integer)));
    case Kind::Real:
        return DatabaseField(QVariant(c.real));
    case Kind::Text:
        return DatabaseField(QVariant(QString::fromUtf8(bytes_.constData() + c.offset, c.length)));
    case Kind::Blob:
        return DatabaseField(QVariant(QByteArray(bytes_.constData() + c.offset, c.length)));
    default:
        return DatabaseField();
    }
}

QString RecordSet::TextOf(const Cell* c) const {
    if (!c || c->kind == Kind::Null) {
        return QString();
    }
    if (c->kind == Kind::Text) {
        return QString::fromUtf8(bytes_.constData() + c->offset, c->length);
    }
    if (c->kind == Kind::Integer) {
        return QString::number(c->integer);
    }
    return FieldOf(*c).StringValue();
}

qint64 RecordSet::Int64Of(const Cell* c) const {
    if (!c || c->kind == Kind::Null) {
        return 0;
    }
    if (c->kind == Kind::Integer) {
        return c->integer;
    }
    return FieldOf(*c).Int64Value();
}

QString RecordSet::TextAt(int index) const {
    return TextOf(CurrentCell(index));
}

qint64 RecordSet::Int64At(int index) const {
    return Int64Of(CurrentCell(index));
}

QString RecordSet::TextAt(qsizetype record, int index) const {
    return TextOf(CellOf(record, index));
}

qint64 RecordSet::Int64At(qsizetype record, int index) const {
    return Int64Of(CellOf(record, index));
}

bool RecordSet::SameValue(qsizetype a, qsizetype b, int index) const {
    const Cell* x = CellOf(a, index);
    const Cell* y = CellOf(b, index);
    if (!x || !y || x->kind != y->kind) {
        return false;
    }
    switch (x->kind) {
    case Kind::Null:
        return true;
    case Kind::Integer:
        return x->integer == y->integer;
    case Kind::Real:
        return x->real == y->real;
    default:
        return x->length == y->length &&
               std::memcmp(bytes_.constData() + x->offset, bytes_.constData() + y->offset, size_t(x->length)) == 0;
    }
}

DatabaseField RecordSet::IdxField(int index) const {
    const Cell* cell = CurrentCell(index);
    return cell ? FieldOf(*cell) : DatabaseField();
}

void RecordSet::Reuse(QStringList columns) {
    columns_ = std::move(columns);
    cells_.clear();
    bytes_.resize(0);
    pos_ = 0;
}

void RecordSet::Squeeze() {
    if (cells_.capacity() > 2 * cells_.size() + 4096) {
        cells_.shrink_to_fit();
    }
    if (bytes_.capacity() > 2 * bytes_.size() + 65536) {
        bytes_.squeeze();
    }
}

RowReader::RowReader(sqlite3_stmt* stmt) : stmt_(stmt), columns_(sqlite3_column_count(stmt)) {}

int RowReader::FieldCount() const {
    return columns_;
}

DatabaseField RowReader::IdxField(int index) const {
    const int i = index - 1;
    if (i < 0 || i >= columns_) {
        return DatabaseField();
    }
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
        return DatabaseField(QVariant(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return DatabaseField(QVariant(sqlite3_column_double(stmt_, i)));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return DatabaseField(QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt_, i))));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
        return DatabaseField(QVariant(QByteArray(bytes, sqlite3_column_bytes(stmt_, i))));
    }
    default:
        return DatabaseField();
    }
}

QString RowReader::TextAt(int index) const {
    const int i = index - 1;
    if (i >= 0 && i < columns_ && sqlite3_column_type(stmt_, i) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, i));
    }
    return IdxField(index).StringValue();
}

std::string_view RowReader::Utf8At(int index) const {
    const int i = index - 1;
    if (i < 0 || i >= columns_) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(stmt_, i))) : std::string_view();
}

qint64 RowReader::Int64At(int index) const {
    const int i = index - 1;
    if (i >= 0 && i < columns_ && sqlite3_column_type(stmt_, i) == SQLITE_INTEGER) {
        return sqlite3_column_int64(stmt_, i);
    }
    return IdxField(index).Int64Value();
}

void RecordSet::AppendInteger(qint64 value) {
    Cell c;
    c.kind = Kind::Integer;
    c.integer = value;
    cells_.push_back(c);
}

void RecordSet::AppendReal(double value) {
    Cell c;
    c.kind = Kind::Real;
    c.real = value;
    cells_.push_back(c);
}

void RecordSet::AppendText(const char* utf8, int length) {
    Cell c;
    c.kind = Kind::Text;
    c.offset = bytes_.size();
    c.length = length;
    bytes_.append(utf8, length);
    cells_.push_back(c);
}

void RecordSet::AppendBlob(const void* data, int length) {
    AppendText(static_cast<const char*>(data), length);
    cells_.back().kind = Kind::Blob;
}

DatabaseField RecordSet::Field(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) {
            return IdxField(i + 1);
        }
    }
    return DatabaseField();
}

// --- DatabaseRecord ----------------------------------------------------------------

void DatabaseRecord::Set(const QString& name, const QVariant& value) {
    for (auto& c : columns_) {
        if (c.first.compare(name, Qt::CaseInsensitive) == 0) {
            c.second = value;
            return;
        }
    }
    columns_.emplace_back(name, value);
}

// --- SQLiteDatabase ----------------------------------------------------------------

// While a statement runs under a time limit, SQLite asks every few thousand
// steps whether to go on: the limit counts the processor time the statement
// has taken (a statement never yields), not a busy machine's delays.
class SQLiteDatabase::Deadline {
public:
    explicit Deadline(SQLiteDatabase& db) : db_(db.db_), limitMs_(db.timeLimitMs_) {
        if (limitMs_ > 0 && db_) {
            startNs_ = ProcessorTime::ThreadNs();
            sqlite3_progress_handler(db_, 4000, &Deadline::Check, this);
        }
    }
    ~Deadline() {
        if (limitMs_ > 0 && db_) {
            sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        }
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    static int Check(void* self) {
        const auto* d = static_cast<Deadline*>(self);
        return ProcessorTime::ThreadNs() - d->startNs_ > qint64(d->limitMs_) * 1000000 ? 1 : 0;
    }
    sqlite3* db_;
    int limitMs_;
    qint64 startNs_ = 0;
};

SQLiteDatabase::~SQLiteDatabase() {
    Close();
    SQLiteCheckpoints::Forget(*this);
}

bool SQLiteDatabase::IsPlainIdentifier(const QString& name) {
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return ident.match(name).hasMatch();
}

void SQLiteDatabase::SetError(int code, const QString& message, const WriteFailure::Fault& fault) {
    errorCode_ = code;
    errorMessage_ = message;
    errorFault_ = fault;
    errorFromSQLite_ = false;
}

void SQLiteDatabase::SetSQLiteError(int code, const QString& message, const WriteFailure::Fault& fault) {
    SetError(code, message, fault);
    errorFromSQLite_ = true;
}

void SQLiteDatabase::TakeError() {
    if (!db_) {
        SetError(SQLITE_MISUSE, kNotOpen());
        return;
    }
    errorCode_ = sqlite3_errcode(db_) & 0xff;
    errorMessage_ = QString::fromUtf8(sqlite3_errmsg(db_));
    errorFromSQLite_ = true;
    if (errorCode_ == SQLITE_OK || errorCode_ == SQLITE_ROW || errorCode_ == SQLITE_DONE) {
        // The failing call reported something the connection no longer holds.
        errorCode_ = SQLITE_ERROR;
    }
    // What the system refused, when this failure is a refused write; taken in
    // any case, so no earlier refusal is mistaken for a later one's.
    WriteFailure::Fault fault = SQLiteOpen::TakeWriteFault();
    const bool refusedWrite = errorCode_ == SQLITE_FULL || errorCode_ == SQLITE_IOERR ||
                              errorCode_ == SQLITE_READONLY || errorCode_ == SQLITE_CANTOPEN;
    errorFault_ = refusedWrite ? std::move(fault) : WriteFailure::Fault{};
}

namespace {
QString WorkingCopy(const QString& file) {
    return file + QStringLiteral("-new");
}

void RemoveWithCompanions(const QString& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        QFile::remove(file + QLatin1String(suffix));
    }
}

// Waits until the file's (or the folder's) contents are on the disk.
bool SyncToDisk(const QString& path, bool folder) {
    QString kind;
    const int fd = Folders::OpenOwnFile(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDWR,
                                        0, &kind, folder);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fdatasync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}
} // namespace

bool SQLiteDatabase::Open(int flags) {
    Close();
    const QString path = making_ ? WorkingCopy(path_) : path_;
    const QByteArray file = path.toUtf8();
    sqlite3* db = nullptr;
    SQLiteOpen::Install();
    SQLiteOpen::TakeRefusal();
    const int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // Something other than a file where one is kept is named, by what it is.
        const SQLiteOpen::Refusal refused = SQLiteOpen::TakeRefusal();
        SetError(rc & 0xff, !refused.kind.isEmpty() ? Folders::kNotAFile().arg(refused.path, refused.kind)
                            : db                    ? QString::fromUtf8(sqlite3_errmsg(db))
                                                    : QString::fromUtf8(sqlite3_errstr(rc)));
        errorFromSQLite_ = refused.kind.isEmpty();
        sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
    WatchConnection(db_);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_create_function_v2(db_, "folded_contains", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, FoldedContains, nullptr, nullptr, nullptr);
    auto collator = std::make_unique<QCollator>(ReadingOrder::Make());
    if (sqlite3_create_collation_v2(db_, ReadingOrder::kSqlCollation, SQLITE_UTF8, collator.get(), ReadingCompare,
                                    [](void* c) { delete static_cast<QCollator*>(c); }) == SQLITE_OK) {
        collator.release(); // the connection's now
    }
    if (!readOnly_) {
        // The check history is the user's own: the file is readable by its owner
        // only (SQLite gives the -wal and -shm files the same mode).
        RestrictToOwner(path);
    }
    // A page cache of 32 MB keeps the indexes of a large results table in
    // memory while a rank check inserts into them.
    Simple("PRAGMA cache_size=-32768");
    if (readOnly_ && !Simple("PRAGMA query_only=1")) {
        Close();
        return false;
    }
    if (making_) {
        // Nothing of a file being made waits for the disk: FinishNewFile puts
        // it there once, whole.
        Simple("PRAGMA journal_mode=MEMORY");
        Simple("PRAGMA synchronous=OFF");
    } else if (!readOnly_) {
        // Write-ahead logging with normal syncing: a commit appends to the log
        // without waiting for the disk, so a rank check that commits every
        // page never stalls the event loop on a flush. A crash or power loss can
        // lose the last commits but never corrupts the file.
        Simple("PRAGMA journal_mode=WAL");
        Simple("PRAGMA synchronous=NORMAL");
        // Files left by an earlier run keep their mode: tighten them too.
        for (const char* suffix : {"-wal", "-shm"}) {
            RestrictToOwner(path_ + QLatin1String(suffix));
        }
    }
    // SQLite reads the header only at the first statement: a file that is not
    // a database fails here (code 26), not at opening.
    if (!Simple("SELECT count(*) FROM sqlite_master")) {
        const int code = errorCode_;
        const QString message = errorMessage_;
        const WriteFailure::Fault fault = errorFault_;
        const bool fromSQLite = errorFromSQLite_;
        Close();
        SetError(code, message, fault);
        errorFromSQLite_ = fromSQLite;
        return false;
    }
    if (!readOnly_ && !making_) {
        SQLiteCheckpoints::Opened(*this);
    }
    ClearError();
    return true;
}

bool SQLiteDatabase::CreateDatabaseFile() {
    return Create(false);
}

bool SQLiteDatabase::BeginNewFile() {
    return Create(true);
}

bool SQLiteDatabase::Create(bool workingCopy) {
    if (QFileInfo::exists(path_)) {
        SetError(SQLITE_CANTOPEN, kFileExists());
        return false;
    }
    Close();
    const bool savedReadOnly = readOnly_;
    readOnly_ = false;
    making_ = workingCopy;
    const QString made = making_ ? WorkingCopy(path_) : path_;
    if (making_) {
        RemoveWithCompanions(made);
    }
    const bool ok = Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    readOnly_ = savedReadOnly;
    if (!ok) {
        // Nothing of a file that could not be made stays behind (SQLite makes
        // it at opening, before a page is written).
        making_ = false;
        RemoveWithCompanions(made);
    }
    return ok;
}

bool SQLiteDatabase::FinishNewFile() {
    if (!making_ || !db_) {
        return IsConnected();
    }
    const QString working = WorkingCopy(path_);
    // The log mode is the file's own: set now, it is written with the last
    // pages, and closing writes the log back into the file.
    bool ok = Commit() && Simple("PRAGMA journal_mode=WAL");
    making_ = false;
    ok = Close() && ok;
    if (ok && !(SyncToDisk(working, false) &&
                ::rename(QFile::encodeName(working).constData(), QFile::encodeName(path_).constData()) == 0 &&
                SyncToDisk(QFileInfo(path_).absolutePath(), true))) {
        const int error = errno;
        SetError(SQLITE_IOERR, QString::fromLocal8Bit(std::strerror(error)), {error, working});
        ok = false;
    }
    if (!ok) {
        RemoveWithCompanions(working);
        return false;
    }
    return Connect();
}

bool SQLiteDatabase::Connect() {
    if (!QFileInfo::exists(path_)) {
        Close();
        SetError(SQLITE_CANTOPEN, kCannotOpenFile());
        return false;
    }
    return Open((readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX);
}

void SQLiteDatabase::DropCache() {
    for (sqlite3_stmt* s : std::as_const(cache_)) {
        sqlite3_finalize(s);
    }
    cache_.clear();
    sqlite3_finalize(dataVersion_);
    dataVersion_ = nullptr;
}

qint64 SQLiteDatabase::DataVersion() {
    if (!db_) {
        return -1;
    }
    if (!dataVersion_ && sqlite3_prepare_v3(db_, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT, &dataVersion_,
                                            nullptr) != SQLITE_OK) {
        sqlite3_finalize(dataVersion_);
        dataVersion_ = nullptr;
        return -1;
    }
    const qint64 version = sqlite3_step(dataVersion_) == SQLITE_ROW ? sqlite3_column_int64(dataVersion_, 0) : -1;
    sqlite3_reset(dataVersion_);
    return version;
}

bool SQLiteDatabase::Close() {
    if (!db_) {
        return true;
    }
    bool committed = true;
    if (!sqlite3_get_autocommit(db_)) {
        if (readOnly_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            committed = Commit();
        }
    }
    DropCache();
    // The thread's connection closes first, so that the last one to close
    // writes the log back and removes it.
    SQLiteCheckpoints::Closing(*this);
    OpenConnections().removeAll(db_);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    if (making_) {
        // A new file never finished.
        making_ = false;
        RemoveWithCompanions(WorkingCopy(path_));
    }
    return committed;
}

bool SQLiteDatabase::Simple(const char* sql) {
    if (!db_) {
        TakeError();
        return false;
    }
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        TakeError();
        return false;
    }
    ClearError();
    return true;
}

sqlite3_stmt* SQLiteDatabase::Prepare(const QString& sql, bool* cached) {
    *cached = false;
    if (!db_) {
        TakeError();
        return nullptr;
    }
    if (sqlite3_stmt* s = cache_.value(sql, nullptr)) {
        *cached = true;
        return s;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(db_, text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           &tail) != SQLITE_OK) {
        TakeError();
        sqlite3_finalize(stmt);
        return nullptr;
    }
    if (!stmt) {
        SetError(SQLITE_MISUSE, kEmptyStatement());
        return nullptr;
    }
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
        // One statement per call: text after the first one is refused rather
        // than silently ignored.
        sqlite3_finalize(stmt);
        SetError(SQLITE_ERROR, kOneStatement());
        return nullptr;
    }
    if (cache_.size() >= kMaxCachedStatements) {
        DropCache();
    }
    cache_.insert(sql, stmt);
    *cached = true;
    return stmt;
}

void SQLiteDatabase::Finish(sqlite3_stmt* stmt, bool cached) {
    if (cached) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    } else {
        sqlite3_finalize(stmt);
    }
}

bool SQLiteDatabase::BindAll(sqlite3_stmt* stmt, const QVariantList& params) {
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size()) {
        SetError(SQLITE_RANGE, kValueCount().arg(expected).arg(params.size()));
        return false;
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int idx = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, idx);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt, idx, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, idx, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(stmt, idx, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text64(stmt, idx, t.constData(), static_cast<sqlite3_uint64>(t.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            TakeError();
            return false;
        }
    }
    return true;
}

bool SQLiteDatabase::NeedsWriteTransaction(sqlite3_stmt* stmt) const {
    return !readOnly_ && !sqlite3_stmt_readonly(stmt) && sqlite3_get_autocommit(db_) &&
           !RunsOutsideTransaction(QString::fromUtf8(sqlite3_sql(stmt)));
}

sqlite3_stmt* SQLiteDatabase::PrepareToRun(const QString& sql, bool* cached) {
    sqlite3_stmt* stmt = Prepare(sql, cached);
    if (stmt && !readOnly_ && !sqlite3_stmt_readonly(stmt)) {
        writes_ = true;
    }
    if (!stmt || !NeedsWriteTransaction(stmt)) {
        return stmt;
    }
    // Waiting for the write lock may give other cooperative threads turns, in
    // which they may use (or the cache may drop) this statement: it is let go
    // meanwhile and looked up again once the lock is had.
    Finish(stmt, *cached);
    bool joined = false;
    if (!Begin(&joined)) {
        return nullptr;
    }
    if (!joined) {
        begunBy_ = sql;
    }
    return Prepare(sql, cached);
}

bool SQLiteDatabase::Execute(const QString& sql, const QVariantList& params) {
    // A statement run for its effect: any rows it answers are stepped past.
    return ForEachRow(sql, params, [](const RowReader&) {});
}

std::unique_ptr<RecordSet> SQLiteDatabase::Select(const QString& sql, const QVariantList& params,
                                                  std::unique_ptr<RecordSet> reuse) {
    bool cached = false;
    sqlite3_stmt* stmt = PrepareToRun(sql, &cached);
    if (!stmt) {
        return nullptr;
    }
    if (!BindAll(stmt, params)) {
        Finish(stmt, cached);
        return nullptr;
    }
    const int n = sqlite3_column_count(stmt);
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i) {
        names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    }
    std::unique_ptr<RecordSet> rs = std::move(reuse);
    if (rs) {
        rs->Reuse(std::move(names));
    } else {
        rs = std::make_unique<RecordSet>(std::move(names));
    }
    int rc;
    const Deadline deadline(*this);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                rs->AppendInteger(sqlite3_column_int64(stmt, i));
                break;
            case SQLITE_FLOAT:
                rs->AppendReal(sqlite3_column_double(stmt, i));
                break;
            case SQLITE_TEXT:
                rs->AppendText(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                               sqlite3_column_bytes(stmt, i));
                break;
            case SQLITE_BLOB:
                rs->AppendBlob(sqlite3_column_blob(stmt, i), sqlite3_column_bytes(stmt, i));
                break;
            default:
                rs->AppendNull();
                break;
            }
        }
    }
    if (rc != SQLITE_DONE) {
        TakeError();
        Finish(stmt, cached);
        return nullptr;
    }
    Finish(stmt, cached);
    ClearError();
    rs->Squeeze();
    return rs;
}

bool SQLiteDatabase::ForEachRow(const QString& sql, const QVariantList& params,
                                const std::function<void(const RowReader&)>& row) {
    bool cached = false;
    sqlite3_stmt* stmt = PrepareToRun(sql, &cached);
    if (!stmt) {
        return false;
    }
    if (!BindAll(stmt, params)) {
        Finish(stmt, cached);
        return false;
    }
    const RowReader reader(stmt);
    int rc;
    {
        const Deadline deadline(*this);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            row(reader);
        }
    }
    if (rc != SQLITE_DONE) {
        TakeError();
        Finish(stmt, cached);
        return false;
    }
    Finish(stmt, cached);
    ClearError();
    return true;
}

bool SQLiteDatabase::InsertRecord(const QString& table, const DatabaseRecord& record) {
    if (!IsPlainIdentifier(table)) {
        SetError(SQLITE_ERROR, kInvalidTableName().arg(table));
        return false;
    }
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto& c : record.Columns()) {
        if (!IsPlainIdentifier(c.first)) {
            SetError(SQLITE_ERROR, kInvalidColumnName().arg(c.first));
            return false;
        }
        names << c.first;
        marks << QStringLiteral("?");
        values << c.second;
    }
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    return Execute(sql, values);
}

qint64 SQLiteDatabase::LastRowID() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

int SQLiteDatabase::Changes() const {
    return db_ ? sqlite3_changes(db_) : 0;
}

bool SQLiteDatabase::InTransaction() const {
    return db_ && !sqlite3_get_autocommit(db_);
}

bool SQLiteDatabase::Begin(bool* joined) {
    bool others = false;
    const bool begun = BeginWaiting(&others);
    if (joined) {
        *joined = others;
    }
    if (begun && !others) {
        ++begins_;
        begunBy_ = readOnly_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
    }
    return begun;
}

bool SQLiteDatabase::BeginWaiting(bool* joined) {
    *joined = false;
    // A writing connection takes the write lock as the transaction begins,
    // where a connection that holds it (the checkpoint thread restarting the
    // log, another program) is waited for as the busy timeout allows. Taken
    // later, by a write after a read in the same transaction, SQLite fails at
    // once (SQLITE_BUSY) rather than wait.
    if (readOnly_ || !lockTurn_ || !db_) {
        return Simple(readOnly_ ? "BEGIN" : "BEGIN IMMEDIATE");
    }
    // Tried at once, and again as the owner's wait says, for as long as the
    // other connection holds the lock. Only the try itself gives up at once:
    // what else runs on the connection while the owner waits (a list's
    // repaint reads) keeps the busy timeout.
    const auto tryNow = [this] {
        if (!db_) {
            TakeError();
            return false;
        }
        sqlite3_busy_timeout(db_, 0);
        const bool begun = Simple("BEGIN IMMEDIATE");
        if (db_) {
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        }
        return begun;
    };
    bool othersBegun = false;
    // One try: true when the lock is had (or another cooperative thread's
    // transaction holds it), or when the try failed otherwise than busy.
    const std::function<bool()> retry = [this, &othersBegun, &tryNow] {
        if (!db_) {
            TakeError();
            return true;
        }
        if (InTransaction()) {
            // Another cooperative thread on this connection took the lock
            // meanwhile: its transaction holds it for this write too.
            othersBegun = true;
            ClearError();
            return true;
        }
        return tryNow() || errorCode_ != SQLITE_BUSY;
    };
    const auto joinedOthers = [&] {
        *joined = othersBegun;
        return othersBegun || !Error();
    };
    QElapsedTimer waited;
    for (;;) {
        if (tryNow()) {
            return true;
        }
        if (errorCode_ != SQLITE_BUSY) {
            return false;
        }
        if (!waited.isValid()) {
            waited.start();
        }
        switch (lockTurn_(waited.elapsed(), retry)) {
        case LockTurn::Done:
            return joinedOthers();
        case LockTurn::Refused:
            if (!db_) {
                TakeError();
                return false;
            }
            SetSQLiteError(SQLITE_BUSY, QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)));
            return false;
        case LockTurn::GiveUp:
            return tryNow();
        case LockTurn::BusyTimeout:
            return Simple("BEGIN IMMEDIATE");
        case LockTurn::Again:
            break;
        }
        if (!db_) {
            TakeError();
            return false;
        }
        if (InTransaction()) {
            othersBegun = true;
            ClearError();
            return joinedOthers();
        }
    }
}

bool SQLiteDatabase::EndTransaction(const char* sql) {
    if (!InTransaction()) {
        if (db_) {
            ClearError();
        }
        return db_ != nullptr;
    }
    return Simple(sql);
}

bool SQLiteDatabase::Commit() {
    // A transaction that holds the write lock but wrote nothing (begun to
    // read with the lock held) writes nothing as it ends.
    const bool wrote = std::exchange(writes_, false);
    if (InTransaction() && wrote && sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE &&
        !SQLiteCheckpoints::RoomToCommit(*this)) {
        // The disk is all but full: the log must not take the room the file
        // needs to take what the log holds. Refused as a full disk refuses it.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        SetSQLiteError(SQLITE_FULL, QString::fromUtf8(sqlite3_errstr(SQLITE_FULL)));
        return false;
    }
    if (EndTransaction("COMMIT")) {
        return true;
    }
    // A commit that could not be written (a full disk, an I/O error) is undone
    // as a whole, so the connection never goes on with half of it; the failure
    // stays the outcome.
    if (InTransaction()) {
        const int code = errorCode_;
        const QString message = errorMessage_;
        const WriteFailure::Fault fault = errorFault_;
        const bool fromSQLite = errorFromSQLite_;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        SetError(code, message, fault);
        errorFromSQLite_ = fromSQLite;
    }
    return false;
}

bool SQLiteDatabase::Rollback() {
    writes_ = false;
    return EndTransaction("ROLLBACK");
}

bool SQLiteDatabase::Savepoint(const QString& name) {
    if (!IsPlainIdentifier(name)) {
        SetError(SQLITE_ERROR, kInvalidSavepointName().arg(name));
        return false;
    }
    if (!db_) {
        TakeError();
        return false;
    }
    if (!readOnly_ && !InTransaction() && !Begin()) {
        return false;
    }
    return Simple(QStringLiteral("SAVEPOINT %1").arg(name).toUtf8().constData());
}

bool SQLiteDatabase::ReleaseSavepoint(const QString& name) {
    if (!IsPlainIdentifier(name)) {
        return false;
    }
    return Simple(QStringLiteral("RELEASE %1").arg(name).toUtf8().constData());
}

bool SQLiteDatabase::RollbackToSavepoint(const QString& name) {
    if (!IsPlainIdentifier(name)) {
        return false;
    }
    // Keep the failing step's error: the caller reports that one.
    const int code = errorCode_;
    const QString message = errorMessage_;
    const QByteArray sql = QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(name).toUtf8();
    const bool ok = db_ && sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    errorCode_ = code;
    errorMessage_ = message;
    return ok;
}

QStringList SQLiteDatabase::FirstColumn(const QString& sql, const QVariantList& params) {
    QStringList names;
    if (auto rs = Select(sql, params)) {
        for (; !rs->EndOfFile(); rs->MoveNext()) {
            names << rs->IdxField(1).StringValue();
        }
    }
    return names;
}

QStringList SQLiteDatabase::TableNames() {
    return FirstColumn(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"), {});
}

QStringList SQLiteDatabase::ColumnNames(const QString& table) {
    return FirstColumn(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
}
