#include "db/ResultsStream.h"

#include "runtime/Localization.h"
#include "runtime/SQLiteDatabase.h"

#include <sqlite3.h>

namespace {
constexpr int kCacheKiB = 2048;
QV_LOCALIZED(kResultsTookTooLong, "ResultsStream", "The results took longer than %1 seconds to read and were stopped.")
} // namespace

ResultsStream::ResultsStream(const QString& file, const BoundSQL& query)
    : connection_(std::make_unique<SQLiteDatabase>(file)), limitMs_(query.timeLimitMs) {
    if (!query.IsValid()) {
        error_ = query.error;
        return;
    }
    connection_->SetReadOnly(true);
    if (!connection_->Connect()) {
        error_ = connection_->ErrorMessage();
        return;
    }
    // A small cache: SQLite sorts a large answer in chunks of its size, each
    // in one step that cannot pause, so a chunk must sort in a few ms.
    connection_->Execute(QStringLiteral("PRAGMA cache_size=-%1").arg(kCacheKiB));
    sqlite3* db = connection_->Handle();
    const QByteArray sql = query.sql.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        error_ = QString::fromUtf8(sqlite3_errmsg(db));
        return;
    }
    // A results query binds ids and texts only.
    for (int i = 0; i < query.params.size(); ++i) {
        const QVariant& v = query.params[i];
        const bool number = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
        const QByteArray text = number ? QByteArray() : v.toString().toUtf8();
        const int rc = number ? sqlite3_bind_int64(stmt_, i + 1, v.toLongLong())
                              : sqlite3_bind_text64(stmt_, i + 1, text.constData(), sqlite3_uint64(text.size()),
                                                    SQLITE_TRANSIENT, SQLITE_UTF8);
        if (rc != SQLITE_OK) {
            error_ = QString::fromUtf8(sqlite3_errmsg(db));
            return;
        }
    }
    sqlite3_progress_handler(db, 2000, &ResultsStream::Progress, this);
    clock_.start();
}

ResultsStream::~ResultsStream() {
    if (stmt_) {
        sqlite3_finalize(stmt_);
    }
    if (connection_->IsConnected()) {
        sqlite3_progress_handler(connection_->Handle(), 0, nullptr, nullptr);
    }
}

int ResultsStream::Progress(void* self) {
    auto* s = static_cast<ResultsStream*>(self);
    const qint64 now = s->clock_.elapsed();
    s->ranMs_ += now - s->lastMs_;
    if (s->limitMs_ > 0 && s->ranMs_ > s->limitMs_) {
        s->overTime_ = true;
        return 1;
    }
    if (s->pause_ && *s->pause_ && !(*s->pause_)()) {
        s->stopped_ = true;
        return 1;
    }
    s->lastMs_ = s->clock_.elapsed();
    return 0;
}

ResultsStream::Step ResultsStream::Next(const std::function<bool()>& pause) {
    if (!IsValid()) {
        return Step::Failed;
    }
    if (restart_) {
        sqlite3_reset(stmt_);
        restart_ = false;
    }
    pause_ = &pause;
    stopped_ = false;
    lastMs_ = clock_.elapsed();
    const int rc = sqlite3_step(stmt_);
    pause_ = nullptr;
    if (rc == SQLITE_ROW) {
        return Step::Row;
    }
    if (rc == SQLITE_DONE) {
        return Step::Done;
    }
    if (stopped_) {
        restart_ = true;
        return Step::Stopped;
    }
    error_ = overTime_ ? kResultsTookTooLong().arg(limitMs_ / 1000)
                       : QString::fromUtf8(sqlite3_errmsg(connection_->Handle()));
    return Step::Failed;
}

qint64 ResultsStream::Int64At(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string_view ResultsStream::Utf8At(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(stmt_, column))) : std::string_view();
}
