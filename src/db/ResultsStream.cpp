#include "db/ResultsStream.h"

#include "runtime/Localization.h"
#include "runtime/SQLiteDatabase.h"

#include <sqlite3.h>

namespace {
// Enough for the pages of a large check's rows read engine after engine
// (each engine's rows lie among the others'), and for the chunks of a sort.
constexpr int kCacheKiB = 65536;
// Rows handed over together; the first few sooner, for the first screen.
constexpr size_t kBatch = 256;
constexpr size_t kFirstBatch = 32;
// A check that hands over more rows than this is counted (a bound): the
// table of a smaller one grows at little cost.
constexpr size_t kBoundAfter = 65536;
//: Why the results list stopped; %1: a number of seconds.
QV_LOCALIZED(kResultsTookTooLong, "ResultsStream", "The results took longer than %1 seconds to read and were stopped.")

// A results query binds ids and texts only.
int Bind(sqlite3_stmt* stmt, int at, const QVariant& v) {
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        return sqlite3_bind_int64(stmt, at, v.toLongLong());
    }
    const QByteArray text = v.toString().toUtf8();
    return sqlite3_bind_text64(stmt, at, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}
} // namespace

ResultsStream::ResultsStream(const QString& file, const BoundSQL& query) : query_(query) {
    if (!query.IsValid()) {
        error_ = query.error;
        return;
    }
    Prepare(file);
    single_ = valid_ ? PrepareOne(query) : nullptr;
    valid_ = single_ != nullptr;
}

ResultsStream::ResultsStream(const QString& file, const RankDB::ResultsByEngine& parts)
    : query_(parts.one), byEngine_(true) {
    if (!parts.one.IsValid() || !parts.several.IsValid()) {
        error_ = parts.one.IsValid() ? parts.several.error : parts.one.error;
        return;
    }
    Prepare(file);
    if (!valid_) {
        return;
    }
    one_ = PrepareOne(parts.one);
    several_ = one_ ? PrepareOne(parts.several) : nullptr;
    engines_ = several_ ? PrepareOne(BoundSQL{parts.engines, {}, {}, 0}) : nullptr;
    valid_ = engines_ != nullptr;
}

void ResultsStream::Prepare(const QString& file) {
    connection_ = std::make_unique<SQLiteDatabase>(file);
    connection_->SetReadOnly(true);
    if (!connection_->Connect()) {
        error_ = connection_->ErrorMessage();
        return;
    }
    connection_->Execute(QStringLiteral("PRAGMA cache_size=-%1").arg(kCacheKiB));
    limitMs_ = query_.timeLimitMs;
    valid_ = true;
}

sqlite3_stmt* ResultsStream::PrepareOne(const BoundSQL& query) {
    sqlite3* db = connection_->Handle();
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = query.sql.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        error_ = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    for (int i = 0; i < query.params.size(); ++i) {
        if (Bind(stmt, i + 1, query.params[i]) != SQLITE_OK) {
            error_ = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(stmt);
            return nullptr;
        }
    }
    return stmt;
}

ResultsStream::~ResultsStream() {
    if (thread_.joinable()) {
        stop_ = true;
        {
            // Under the lock: the connection is not closed before the reader ends.
            std::lock_guard<std::mutex> hold(lock_);
            sqlite3_interrupt(connection_->Handle());
        }
        changed_.notify_all();
        thread_.join();
    }
    for (sqlite3_stmt* stmt : {single_, engines_, one_, several_}) {
        sqlite3_finalize(stmt);
    }
}

QString ResultsStream::Error() const {
    std::lock_guard<std::mutex> hold(lock_);
    return error_;
}

void ResultsStream::Start(std::function<void()> ready) {
    if (!valid_ || thread_.joinable()) {
        return;
    }
    ready_ = std::move(ready);
    sqlite3_progress_handler(connection_->Handle(), 1000, &ResultsStream::Progress, this);
    thread_ = std::thread([this] { Read(); });
}

int ResultsStream::Progress(void* self) {
    auto* s = static_cast<ResultsStream*>(self);
    if (s->stop_) {
        return 1;
    }
    if (s->limitMs_ > 0 && s->ranNs_ + s->stepClock_.nsecsElapsed() > qint64(s->limitMs_) * 1000000) {
        s->overTime_ = true;
        return 1;
    }
    return 0;
}

bool ResultsStream::ReadAll(sqlite3_stmt* stmt) {
    std::vector<Row> batch;
    size_t handed = 0;
    for (;;) {
        stepClock_.start();
        const int rc = sqlite3_step(stmt);
        ranNs_ += stepClock_.nsecsElapsed();
        if (rc != SQLITE_ROW) {
            Hand(batch);
            sqlite3_reset(stmt);
            return rc == SQLITE_DONE;
        }
        const auto* group = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        batch.push_back(Row{sqlite3_column_int64(stmt, 0),
                            group ? std::string(group, size_t(sqlite3_column_bytes(stmt, 1))) : std::string()});
        if (batch.size() >= (handed == 0 ? kFirstBatch : kBatch)) {
            handed += batch.size();
            Hand(batch);
            if (stop_) {
                return false;
            }
            if (handed >= kBoundAfter) {
                CountBound();
            }
        }
    }
}

void ResultsStream::CountBound() {
    if (boundAsked_ || !boundQuery_.IsValid()) {
        return;
    }
    boundAsked_ = true;
    // A second statement of the same connection, stepped once; without an
    // answer the table grows as the rows come.
    sqlite3_stmt* count = nullptr;
    const QByteArray sql = boundQuery_.sql.toUtf8();
    bool ok = sqlite3_prepare_v2(connection_->Handle(), sql.constData(), int(sql.size()), &count, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < boundQuery_.params.size(); ++i) {
        ok = Bind(count, i + 1, boundQuery_.params[i]) == SQLITE_OK;
    }
    if (ok && sqlite3_step(count) == SQLITE_ROW) {
        bound_ = sqlite3_column_int64(count, 0);
    }
    sqlite3_finalize(count);
}

void ResultsStream::Hand(std::vector<Row>& batch) {
    if (batch.empty()) {
        return;
    }
    bool call = false;
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return stop_ || rows_.size() < kAhead; });
        for (Row& r : batch) {
            rows_.push_back(std::move(r));
        }
        call = std::exchange(wanted_, false);
    }
    batch.clear();
    changed_.notify_all();
    if (call && ready_) {
        ready_();
    }
}

void ResultsStream::Finish(bool ok, const QString& error) {
    bool call = false;
    {
        std::lock_guard<std::mutex> hold(lock_);
        finished_ = true;
        failed_ = !ok;
        error_ = error;
        call = std::exchange(wanted_, false);
    }
    changed_.notify_all();
    if (call && ready_) {
        ready_();
    }
}

void ResultsStream::Read() {
    sqlite3* db = connection_->Handle();
    bool ok = true;
    if (byEngine_) {
        // One snapshot for the engines and every part.
        ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        struct Name {
            qint64 engines = 0;
            qint64 firstId = 0;
            QByteArray ids;
        };
        std::vector<Name> names;
        while (ok && sqlite3_step(engines_) == SQLITE_ROW) {
            const auto* ids = reinterpret_cast<const char*>(sqlite3_column_text(engines_, 2));
            names.push_back(Name{sqlite3_column_int64(engines_, 0), sqlite3_column_int64(engines_, 1),
                                 QByteArray(ids ? ids : "[]")});
        }
        ok = ok && sqlite3_reset(engines_) == SQLITE_OK;
        for (const Name& name : names) {
            if (!ok || stop_) {
                break;
            }
            sqlite3_stmt* part = name.engines == 1 ? one_ : several_;
            const int at = RankDB::kEngineParam + 1;
            ok = (name.engines == 1
                      ? sqlite3_bind_int64(part, at, name.firstId)
                      : sqlite3_bind_text64(part, at, name.ids.constData(), sqlite3_uint64(name.ids.size()),
                                            SQLITE_TRANSIENT, SQLITE_UTF8)) == SQLITE_OK &&
                 ReadAll(part);
        }
    } else {
        ok = ReadAll(single_);
    }
    QString error;
    if (!ok && !stop_) {
        error = overTime_ ? kResultsTookTooLong().arg(limitMs_ / 1000) : QString::fromUtf8(sqlite3_errmsg(db));
    }
    if (byEngine_) {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    Finish(ok, error);
}

ResultsStream::State ResultsStream::Take(std::vector<Row>& rows, size_t max, int waitMs) {
    std::unique_lock<std::mutex> hold(lock_);
    if (rows_.empty() && !finished_ && waitMs > 0) {
        changed_.wait_for(hold, std::chrono::milliseconds(waitMs), [this] { return !rows_.empty() || finished_; });
    }
    const size_t n = std::min(max, rows_.size());
    for (size_t i = 0; i < n; ++i) {
        rows.push_back(std::move(rows_.front()));
        rows_.pop_front();
    }
    if (n > 0) {
        changed_.notify_all();
    }
    if (!rows_.empty() || !finished_) {
        wanted_ = rows_.empty();
        return State::More;
    }
    return failed_ ? State::Failed : State::Done;
}
