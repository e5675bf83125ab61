#include "companions/CompanionDB.h"

#include "runtime/Folders.h"
#include "runtime/Localization.h"
#include "runtime/ProcessorTime.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

namespace {
//: Message; %1: the companion program's file name.
QV_LOCALIZED(kCompanionFileNotRead, "CompanionDB", "\"%1\" could not be read.")
//: Why a companion program's file was not read; %1: a number of millions.
QV_LOCALIZED(kCompanionNoProgress, "CompanionDB",
             "Reading the file went through more than %1 million steps without finding a row and was stopped.")
//: Why a companion program's file was not read; %1: a number of millions.
QV_LOCALIZED(kCompanionStepsForOneRow, "CompanionDB",
             "Reading the file went through more than %1 million steps, in which it found one row, and was stopped.")
//: Why a companion program's file was not read; %1: a number of millions, %2: a number of rows (2 or more).
QV_LOCALIZED(kCompanionStepsForRows, "CompanionDB",
             "Reading the file went through more than %1 million steps, in which it found %2 rows, and was stopped.")
//: Why a companion program's file was not read; %1: a number of seconds.
QV_LOCALIZED(kCompanionTooMuchWork, "CompanionDB",
             "Reading the file took more than %1 seconds of processor time and was stopped.")
//: Why a companion program's file was not read; %1: a number of megabytes.
QV_LOCALIZED(kCompanionTooMuchMemory, "CompanionDB",
             "Reading the file needed more than %1 MB of memory and was stopped.")
//: Why a companion program's file was not read; %1: a number of megabytes.
QV_LOCALIZED(kCompanionValueTooLarge, "CompanionDB", "The file holds a value larger than %1 MB, which is not read.")
//: Why a companion program's file was not read; %1: a number of megabytes.
QV_LOCALIZED(kCompanionAnswerTooLarge, "CompanionDB", "The file's answer is larger than %1 MB and was not read.")
//: Why a companion program's file was not read.
QV_LOCALIZED(kCompanionDamaged, "CompanionDB",
             "Part of the file could not be read: it is damaged, or it was cut short or changed while it was read.")
QV_LOCALIZED(kCompanionNotOpen, "CompanionDB", "The file is not open.")
//: Why a companion program's file was not read.
QV_LOCALIZED(kCompanionGone, "CompanionDB", "The file could not be found.")
//: Why a companion program's file was not read.
QV_LOCALIZED(kCompanionNotOpened, "CompanionDB", "The file could not be opened for reading.")
//: Why a companion program's file was not read; %1: what it should be ("a Termquarry keyword file").
QV_LOCALIZED(kCompanionNotADatabase, "CompanionDB", "The file is not %1: it is not a database.")
//: Why a companion program's file was not read; %1: what it should be, %2: a table's name.
QV_LOCALIZED(kCompanionNoTable, "CompanionDB", "The file is not %1: it has no table “%2”.")
//: Why a companion program's file was not read; %1: what it should be, %2: a table's name, %3: a column's name.
QV_LOCALIZED(kCompanionNoColumn, "CompanionDB", "The file is not %1: its table “%2” has no column “%3”.")
//: Why a companion program's file was not read; %1: what it should be, %2: a table's name.
QV_LOCALIZED(kCompanionTableUnreadable, "CompanionDB", "The file is not %1: its table “%2” cannot be read.")
//: Why a companion program's file was not read; %1: what it should be.
QV_LOCALIZED(kCompanionUnlike, "CompanionDB", "The file is not %1: its tables are not the ones read of it.")
//: What a companion program's file should be, when no program is named.
QV_LOCALIZED(kCompanionFile, "CompanionDB", "a companion program's file")
QV_LOCALIZED(kCompanionStopped, "CompanionDB", "Reading the file was stopped.")

// How many of SQLite's steps pass between two looks at the steps and the
// memory (few: a step may make a large value), and how many looks between two
// at the processor time (which costs more to read).
constexpr int kStepsBetweenChecks = 100;
constexpr int kChecksBetweenClockLooks = 64;

std::atomic<qint64> stepLimitOfNew{CompanionDB::kStepLimit};

// What SQLite says of a file it cannot read whole: damaged, cut short, gone.
bool Damaged(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FORMAT:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

constexpr int Megabytes(qint64 bytes) {
    return int(bytes / (1024 * 1024));
}

// Whether the statement names the word (a table's or a column's name).
bool Names(const QString& sql, const QString& word) {
    const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)),
                                   QRegularExpression::CaseInsensitiveOption);
    return named.match(sql).hasMatch();
}

struct Finalizer {
    sqlite3_stmt* stmt;
    ~Finalizer() { sqlite3_finalize(stmt); }
};

} // namespace

// Watches one statement through SQLite's progress handler and stops it once it
// has taken more steps than its rows earned, too much of the thread's
// processor time or too much memory. Steps and processor time, not the time
// on the clock: the same file stops at the same place however busy the
// machine is.
class CompanionDB::Budget {
public:
    enum class Stop { None, Steps, Processor, Memory, Asked };
    Budget(sqlite3* db, qint64 stepLimit, int processorLimitMs, const std::atomic<bool>* asked)
        : db_(db), checksLeft_(stepLimit / kStepsBetweenChecks),
          processorUntilMs_(ProcessorTime::ThreadMs() + processorLimitMs), asked_(asked),
          memoryAtStart_(sqlite3_memory_used()) {
        sqlite3_progress_handler(db_, kStepsBetweenChecks, &Budget::Check, this);
    }
    ~Budget() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }
    Budget(const Budget&) = delete;
    Budget& operator=(const Budget&) = delete;

    Stop Stopped() const { return stop_; }
    // A row returned earns its steps.
    void Row() {
        rowSteps_ += kStepsPerRow;
        ++rows_;
    }
    qint64 Rows() const { return rows_; }
    // SQLite's steps taken so far (to the nearest look).
    qint64 Steps() const { return looks_ * kStepsBetweenChecks; }

private:
    static int Check(void* self) {
        auto* b = static_cast<Budget*>(self);
        ++b->looks_;
        if (b->rowSteps_ >= kStepsBetweenChecks) {
            b->checksLeft_ += b->rowSteps_ / kStepsBetweenChecks;
            b->rowSteps_ %= kStepsBetweenChecks;
        }
        if (b->asked_ && b->asked_->load()) {
            b->stop_ = Stop::Asked;
        } else if (--b->checksLeft_ < 0) {
            b->stop_ = Stop::Steps;
        } else if (++b->checks_ % kChecksBetweenClockLooks == 0 && ProcessorTime::ThreadMs() > b->processorUntilMs_) {
            b->stop_ = Stop::Processor;
        } else if (sqlite3_memory_used() - b->memoryAtStart_ > kMemoryLimitBytes) {
            b->stop_ = Stop::Memory;
        }
        return b->stop_ == Stop::None ? 0 : 1;
    }
    sqlite3* db_;
    qint64 checksLeft_;
    qint64 rowSteps_ = 0;
    qint64 rows_ = 0;
    qint64 looks_ = 0;
    qint64 checks_ = 0;
    qint64 processorUntilMs_;
    const std::atomic<bool>* asked_;
    sqlite3_int64 memoryAtStart_;
    Stop stop_ = Stop::None;
};

void CompanionDB::SetStepLimitOfNew(qint64 steps) {
    stepLimitOfNew.store(steps);
}

CompanionDB::CompanionDB() : stepLimit_(stepLimitOfNew.load()) {
    // A listing reads the library as it was when it began, over many turns.
    readsAtRest_ = true;
    PreventDBWriting = true;
    OpenReadOnly = true;
    SetShape(kCompanionFile(), {});
}

void CompanionDB::SetShape(const QString& kind, const QList<Table>& tables) {
    kind_ = kind;
    tables_ = tables;
    tables_.prepend(Table{QStringLiteral("options"), {QStringLiteral("key"), QStringLiteral("keyvalue")}});
}

bool CompanionDB::Open(const QString& file) {
    PreventDBWriting = true;
    OpenReadOnly = true;
    overBudget_ = false;
    opened_ = false;
    openError_.clear();
    LinksDb.reset();
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        LastErrorCode = -1;
        openError_ = kCompanionGone();
        return false;
    }
    LinksDb = std::make_unique<SQLiteDatabase>(file);
    LinksDb->SetReadOnly(true);
    DataBaseFile = file;
    // A folder, a pipe or a device where the file is kept is named by what it
    // is (SQLite would open a folder read-only and fail at the first read).
    if (const QString kind = Folders::NotAFileKind(file); !kind.isEmpty()) {
        currentSQL.clear();
        Fail(SQLITE_CANTOPEN, Folders::kNotAFile().arg(QFileInfo(file).fileName(), kind), Why::Failed);
        ReportFailure(QString());
        return false;
    }
    // Connected here, not through the wrapper, whose report would give a
    // project file's words.
    currentSQL.clear();
    if (!LinksDb->Connect()) {
        if (LinksDb->ErrorFromSQLite()) {
            FailWith(LinksDb->ErrorCode(), kCompanionNotOpened());
        } else {
            // This program's own words: something other than a file is named.
            Fail(LinksDb->ErrorCode() == 0 ? SQLITE_CANTOPEN : LinksDb->ErrorCode(), LinksDb->ErrorMessage(),
                 Why::Failed);
        }
        ReportFailure(QString());
        return false;
    }
    LastErrorCode = 0;
    sqlite3* db = LinksDb->Handle();
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kValueLimitBytes);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, kStatementLimitBytes);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    // Sorts and temporary tables stay in memory, where the memory limit holds
    // them, instead of filling the disk.
    LinksDb->Execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
    // The options (the companion's "version"), read under the bounds.
    const QString hasOptions =
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'options' COLLATE NOCASE");
    std::unique_ptr<RecordSet> found = RunQuery(hasOptions, {});
    if (found && found->IdxField(1).Int64Value() > 0) {
        const QString options = QStringLiteral("SELECT key, keyvalue FROM options");
        std::unique_ptr<RecordSet> rs = RunQuery(options, {});
        if (!rs) {
            ReportFailure(options);
            return false;
        }
        for (; !rs->EndOfFile(); rs->MoveNext()) {
            AddOption(rs->TextAt(1), rs->TextAt(2));
        }
    } else if (!found) {
        ReportFailure(hasOptions);
        return false;
    }
    opened_ = LastErrorCode == 0;
    return IsOpen();
}

QString CompanionDB::ErrorMessage() const {
    return LinksDb ? LinksDb->ErrorMessage() : openError_;
}

bool CompanionDB::Fail(int code, const QString& message, Why why) {
    overBudget_ = why == Why::Bound;
    LastErrorCode = code;
    if (LinksDb) {
        LinksDb->SetError(code, message);
    }
    return false;
}

void CompanionDB::Bind(sqlite3_stmt* stmt, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            sqlite3_bind_blob64(stmt, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            if (v.isNull()) {
                sqlite3_bind_null(stmt, i + 1);
            } else {
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text64(stmt, i + 1, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                    SQLITE_UTF8);
            }
        }
    }
}

bool CompanionDB::StepAll(sqlite3_stmt* stmt, const std::function<qint64(sqlite3_stmt*)>& row, const QString& otherwise,
                          qint64 parts) {
    overBudget_ = false;
    stopped_ = false;
    sqlite3* db = LinksDb->Handle();
    parts = std::max<qint64>(parts, 1);
    // Saturated: a test's step limit may be out of reach already.
    auto times = [parts](qint64 bound) {
        return bound > std::numeric_limits<qint64>::max() / parts ? std::numeric_limits<qint64>::max() : bound * parts;
    };
    // The processor time a part adds is what its rows take many times over,
    // far less than a query's own backstop: a statement that spends long on
    // each row stops long before its steps would.
    const int processorLimitMs =
        int(std::min<qint64>(processorLimitMs_ + (parts - 1) * kProcessorPerPartMs, std::numeric_limits<int>::max()));
    Budget budget(db, times(stepLimit_), processorLimitMs, stop_);
    const qint64 answerLimit = times(kAnswerLimitBytes);
    qint64 kept = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        budget.Row();
        kept += row(stmt);
        if (kept > answerLimit) {
            return Fail(SQLITE_TOOBIG, kCompanionAnswerTooLarge().arg(Megabytes(answerLimit)), Why::Bound);
        }
    }
    if (rc == SQLITE_DONE) {
        LastErrorCode = 0;
        LinksDb->SetError(0, QString());
        return true;
    }
    switch (budget.Stopped()) {
    case Budget::Stop::Asked:
        stopped_ = true;
        return Fail(SQLITE_INTERRUPT, kCompanionStopped(), Why::Failed);
    case Budget::Stop::Steps: {
        // What the statement did, as it was: the rows it found earned it
        // more steps, and they are told.
        const qint64 millions = budget.Steps() / 1000000;
        const qint64 rows = budget.Rows();
        const QString why = rows == 0   ? kCompanionNoProgress().arg(millions)
                            : rows == 1 ? kCompanionStepsForOneRow().arg(millions)
                                        : kCompanionStepsForRows().arg(millions).arg(rows);
        return Fail(SQLITE_INTERRUPT, why, Why::Bound);
    }
    case Budget::Stop::Processor:
        return Fail(SQLITE_INTERRUPT, kCompanionTooMuchWork().arg(processorLimitMs / 1000), Why::Bound);
    case Budget::Stop::Memory:
        return Fail(SQLITE_INTERRUPT, kCompanionTooMuchMemory().arg(Megabytes(kMemoryLimitBytes)), Why::Bound);
    case Budget::Stop::None:
        break;
    }
    return FailWith(rc, otherwise);
}

bool CompanionDB::FailDamaged() {
    return Fail(SQLITE_CORRUPT, kCompanionDamaged(), Why::Failed);
}

bool CompanionDB::FailWith(int rc, const QString& otherwise) {
    const int code = (rc & 0xff) == SQLITE_OK ? SQLITE_ERROR : rc & 0xff;
    // SQLite's own words are for the log: the connection's, or those of the
    // failed connecting.
    sqlite3* db = LinksDb ? LinksDb->Handle() : nullptr;
    const QString words = db                                      ? QString::fromUtf8(sqlite3_errmsg(db))
                          : LinksDb && LinksDb->ErrorFromSQLite() ? LinksDb->ErrorMessage()
                                                                  : QString::fromUtf8(sqlite3_errstr(code));
    if (!describing_) {
        qCWarning(lcDatabase).noquote() << QFileInfo(DataBaseFile).fileName() << "Error:" << code << words
                                        << currentSQL;
    }
    if (code == SQLITE_TOOBIG || code == SQLITE_NOMEM) {
        return Fail(SQLITE_TOOBIG, kCompanionValueTooLarge().arg(Megabytes(kValueLimitBytes)), Why::Bound);
    }
    if (code == SQLITE_NOTADB) {
        return Fail(code, kCompanionNotADatabase().arg(kind_), Why::Failed);
    }
    if (Damaged(code) && !(code == SQLITE_CANTOPEN && db == nullptr)) {
        return Fail(code, kCompanionDamaged(), Why::Failed);
    }
    if (db == nullptr || describing_) {
        return Fail(code, otherwise.isEmpty() ? kCompanionUnlike().arg(kind_) : otherwise, Why::Failed);
    }
    return Fail(code, Lacking(otherwise), Why::Failed);
}

QString CompanionDB::Lacking(const QString& otherwise) {
    const QString sql = currentSQL;
    describing_ = true;
    QString lacking;
    for (const Table& table : std::as_const(tables_)) {
        if (!Names(sql, table.name)) {
            continue;
        }
        QStringList columns;
        const bool read =
            EachRow(QStringLiteral("SELECT name FROM pragma_table_info(?1)"), {table.name}, [&](sqlite3_stmt* s) {
                const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                columns << QString::fromUtf8(name ? name : "");
                return qint64(sqlite3_column_bytes(s, 0)) + kKeptValueBytes;
            });
        if (!read) {
            lacking = kCompanionTableUnreadable().arg(kind_, table.name);
        } else if (columns.isEmpty()) {
            lacking = kCompanionNoTable().arg(kind_, table.name);
        } else {
            for (const QString& column : table.columns) {
                if (!columns.contains(column, Qt::CaseInsensitive) && Names(sql, column)) {
                    lacking = kCompanionNoColumn().arg(kind_, table.name, column);
                    break;
                }
            }
        }
        if (!lacking.isEmpty()) {
            break;
        }
    }
    describing_ = false;
    currentSQL = sql;
    if (lacking.isEmpty()) {
        lacking = otherwise.isEmpty() ? kCompanionUnlike().arg(kind_) : otherwise;
    }
    return lacking;
}

bool CompanionDB::EachRow(const QString& sql, const QVariantList& params,
                          const std::function<qint64(sqlite3_stmt*)>& row,
                          const std::function<void(sqlite3_stmt*)>& prepared) {
    overBudget_ = false;
    currentSQL = sql;
    if (!LinksDb || !LinksDb->IsConnected()) {
        return Fail(SQLITE_MISUSE, kCompanionNotOpen(), Why::Failed);
    }
    sqlite3* db = LinksDb->Handle();
    const QByteArray text = sql.toUtf8();
    Finalizer statement{nullptr};
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement.stmt, nullptr) != SQLITE_OK ||
        statement.stmt == nullptr) {
        return FailWith(sqlite3_errcode(db));
    }
    Bind(statement.stmt, params);
    if (prepared) {
        prepared(statement.stmt);
    }
    return StepAll(statement.stmt, row);
}

CompanionDB::Walk CompanionDB::EachPart(const QString& table, const QString& partSql, const QVariantList& params,
                                        const std::function<qint64(sqlite3_stmt*)>& row,
                                        const std::function<bool()>& betweenParts, qint64 partRows, Numbers numbers) {
    // A table's rows are numbered; a view's are not (no number, or none to ask for).
    bool numbered = false;
    const QString probe = QStringLiteral("SELECT typeof(rowid)='integer' FROM %1 LIMIT 1").arg(table);
    const bool probed = EachRow(probe, {}, [&](sqlite3_stmt* s) {
        numbered = sqlite3_column_int(s, 0) != 0;
        return qint64(8);
    });
    // Failed for another reason than there being no number to ask for.
    if (!probed && LastErrorCode != SQLITE_ERROR) {
        return Walk::Failed;
    }
    if (numbered) {
        // A column named "rowid" hides the row numbers: it may hold anything
        // (rows whose value is NULL no part would hold, repeats no part could
        // tell from a join's), so a table that has it is read whole, as a
        // view is.
        bool shadowed = false;
        const bool looked = EachRow(
            QStringLiteral("SELECT count(*) FROM pragma_table_info(?1) WHERE name IN ('rowid', 'oid', '_rowid_') "
                           "COLLATE NOCASE"),
            {table}, [&](sqlite3_stmt* s) {
                shadowed = sqlite3_column_int64(s, 0) > 0;
                return qint64(8);
            });
        if (!looked) {
            return Walk::Failed;
        }
        numbered = !shadowed;
    }
    if (!numbered) {
        return Walk::Unnumbered;
    }
    // The first part starts below every row number, the least (-2^63)
    // too: SQLite compares a real number with an integer exactly.
    QVariant after = -1e19;
    bool any = false; // a row read, whose number is `last`
    qint64 last = 0;
    for (;;) {
        qint64 inPart = 0;
        // Row numbers rise, so every part starts past the one before. A
        // damaged file may answer otherwise: a number that does not rise ends
        // the read, or it would never end.
        bool disorder = false;
        QVariantList bound = params;
        bound << after << partRows;
        const bool ok = EachRow(partSql, bound, [&](sqlite3_stmt* s) {
            const qint64 number = sqlite3_column_int64(s, 0);
            const bool repeat = numbers == Numbers::RiseOrRepeat && inPart > 0 && number == last;
            const bool rises = !any || number > last;
            if (sqlite3_column_type(s, 0) != SQLITE_INTEGER || (!rises && !repeat)) {
                disorder = true;
                return kAnswerLimitBytes + 1; // stops the part
            }
            if (!repeat) {
                ++inPart;
            }
            any = true;
            last = number;
            return row(s);
        });
        if (disorder) {
            FailDamaged();
            return Walk::Failed;
        }
        if (!ok) {
            return Walk::Failed;
        }
        if (inPart < partRows) {
            return Walk::Done;
        }
        after = last;
        if (betweenParts && !betweenParts()) {
            return Walk::Done;
        }
    }
}

std::unique_ptr<RecordSet> CompanionDB::RunQuery(const QString& sql, const QVariantList& params) {
    std::unique_ptr<RecordSet> rs;
    int columns = 0;
    const bool ok = EachRow(
        sql, params,
        [&](sqlite3_stmt* s) {
            qint64 bytes = 0;
            for (int i = 0; i < columns; ++i) {
                switch (sqlite3_column_type(s, i)) {
                case SQLITE_INTEGER:
                    rs->AppendInteger(sqlite3_column_int64(s, i));
                    break;
                case SQLITE_FLOAT:
                    rs->AppendReal(sqlite3_column_double(s, i));
                    break;
                case SQLITE_TEXT: {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                    const int n = sqlite3_column_bytes(s, i);
                    rs->AppendText(t, n);
                    bytes += n;
                    break;
                }
                case SQLITE_BLOB: {
                    const void* b = sqlite3_column_blob(s, i);
                    const int n = sqlite3_column_bytes(s, i);
                    rs->AppendBlob(b, n);
                    bytes += n;
                    break;
                }
                default:
                    rs->AppendNull();
                }
                bytes += kKeptValueBytes;
            }
            return bytes;
        },
        [&](sqlite3_stmt* s) {
            columns = sqlite3_column_count(s);
            QStringList names;
            for (int i = 0; i < columns; ++i) {
                names << QString::fromUtf8(sqlite3_column_name(s, i));
            }
            rs = std::make_unique<RecordSet>(names);
        });
    return ok ? std::move(rs) : nullptr;
}

void CompanionDB::ReportFailure(const QString& sql) {
    currentSQL = sql;
    const QString heading = kCompanionFileNotRead().arg(QFileInfo(DataBaseFile).fileName());
    qCWarning(lcDatabase).noquote() << heading << ErrorMessage() << sql;
    if (Quiet()) {
        return;
    }
    Report(heading, ErrorMessage());
}

std::unique_ptr<RecordSet> CompanionDB::Query(const QString& sql, const QVariantList& params) {
    std::unique_ptr<RecordSet> rs = RunQuery(sql, params);
    if (!rs) {
        ReportFailure(sql);
    }
    return rs;
}
