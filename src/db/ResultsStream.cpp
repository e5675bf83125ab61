#include "db/ResultsStream.h"

#include "runtime/Localization.h"
#include "runtime/ProcessorTime.h"
#include "runtime/SQLiteDatabase.h"

#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sqlite3.h>

namespace {
// Enough for the pages of a large check's rows read engine after engine
// (each engine's rows lie among the others').
constexpr int kCacheKiB = 65536;
// Rows handed over together; the first few sooner, for the first screen.
constexpr size_t kBatch = 256;
constexpr size_t kFirstBatch = 32;
// A check that hands over more rows than this is counted (a bound): the
// table of a smaller one grows at little cost.
constexpr size_t kBoundAfter = 65536;
// SQLite's virtual machine instructions between two calls of the progress handler.
constexpr int kProgressSteps = 1000;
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

struct ResultsStream::Reader {
    ~Reader() { Close(); }

    bool Prepare(const QString& file, int cacheKiB);
    sqlite3_stmt* PrepareOne(const BoundSQL& query);
    void Read();
    // Steps the statement to its end, handing the rows over; false when it
    // failed or was stopped.
    bool ReadAll(sqlite3_stmt* stmt);
    void Hand(std::vector<Row>& batch);
    // Runs the bound's statement (once, after the first rows).
    void CountBound();
    void Finish(bool ok, const QString& why);
    // Makes the `ready` call, unless the stream is gone.
    void CallReady();
    // Asks the reader to stop and forgets the `ready` call.
    void Stop();
    // Interrupts the statement running (the list of open readers locked, so
    // that the connection does not close meanwhile).
    void Interrupt();
    static int Progress(void* self);
    // Finalizes the statements, closes the connection and takes the reader
    // off the list of open ones: on the reader's thread once the reading
    // ends, or with the reader.
    void Close();

    std::unique_ptr<SQLiteDatabase> connection;
    sqlite3_stmt* single = nullptr;
    sqlite3_stmt* engines = nullptr;
    sqlite3_stmt* one = nullptr;
    sqlite3_stmt* several = nullptr;
    BoundSQL query;
    bool byEngine = false;
    bool valid = false;
    int limitMs = 0;
    // The reader thread's processor time in finished steps, and at the start
    // of the step under way.
    qint64 ranNs = 0;
    qint64 stepStartNs = 0;
    std::function<void()> progressHook;
    BoundSQL boundQuery;
    std::atomic<qint64> bound{-1};
    bool boundAsked = false;

    // The `ready` call, under its own lock: the stream's destructor takes it
    // away, and no call is under way once it did.
    std::mutex readyLock;
    std::function<void()> ready;

    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<Row> rows;
    std::atomic<bool> stop{false};
    bool finished = false;
    bool failed = false;
    bool overTime = false;
    bool wanted = false; // a Take found no row: call ready when some come
    QString error;
};

namespace {
// The readers whose connection is open. Never destroyed: a reader let go may
// close its connection after main has returned. Its lock is taken before a
// reader's own.
struct OpenReaders {
    std::mutex lock;
    std::condition_variable closed;
    std::vector<ResultsStream::Reader*> open;
};

OpenReaders& Open() {
    static auto* list = new OpenReaders;
    return *list;
}
} // namespace

ResultsStream::ResultsStream(const QString& file, const BoundSQL& query) : reader_(std::make_shared<Reader>()) {
    Reader& r = *reader_;
    r.query = query;
    if (!query.IsValid()) {
        r.error = query.error;
        return;
    }
    // A single statement reads the check in stored order (or a few keywords'
    // rows): a small cache serves it, and its sort is made in chunks as small.
    r.single = r.Prepare(file, kSortChunkKiB) ? r.PrepareOne(query) : nullptr;
    r.valid = r.single != nullptr;
}

ResultsStream::ResultsStream(const QString& file, const RankDB::ResultsByEngine& parts)
    : reader_(std::make_shared<Reader>()) {
    Reader& r = *reader_;
    r.query = parts.one;
    r.byEngine = true;
    if (!parts.one.IsValid() || !parts.several.IsValid()) {
        r.error = parts.one.IsValid() ? parts.several.error : parts.one.error;
        return;
    }
    if (!r.Prepare(file, kCacheKiB)) {
        return;
    }
    r.one = r.PrepareOne(parts.one);
    r.several = r.one ? r.PrepareOne(parts.several) : nullptr;
    r.engines = r.several ? r.PrepareOne(BoundSQL{parts.engines, {}, {}, 0}) : nullptr;
    r.valid = r.engines != nullptr;
}

bool ResultsStream::Reader::Prepare(const QString& file, int cacheKiB) {
    {
        const std::lock_guard<std::mutex> hold(Open().lock);
        connection = std::make_unique<SQLiteDatabase>(file);
        Open().open.push_back(this);
    }
    connection->SetReadOnly(true);
    if (!connection->Connect()) {
        error = connection->ErrorMessage();
        return false;
    }
    // The cache bounds the chunks SQLite's sorter sorts at once, too.
    connection->Execute(QStringLiteral("PRAGMA cache_size=-%1").arg(cacheKiB));
    limitMs = query.timeLimitMs;
    return true;
}

sqlite3_stmt* ResultsStream::Reader::PrepareOne(const BoundSQL& q) {
    sqlite3* db = connection->Handle();
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = q.sql.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    for (int i = 0; i < q.params.size(); ++i) {
        if (Bind(stmt, i + 1, q.params[i]) != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(stmt);
            return nullptr;
        }
    }
    return stmt;
}

ResultsStream::~ResultsStream() {
    reader_->Stop();
    {
        const std::lock_guard<std::mutex> hold(Open().lock);
        reader_->Interrupt();
    }
    if (!thread_.joinable()) {
        return;
    }
    // The reader may be inside SQLite's sorter, which looks for the stop only
    // between its chunks: its thread is joined, and the reader (its statements
    // and connection) let go, on a worker.
    auto thread = std::make_shared<std::thread>(std::move(thread_));
    QThreadPool::globalInstance()->start([thread, reader = std::move(reader_)]() mutable {
        thread->join();
        reader.reset();
    });
}

void ResultsStream::Reader::Stop() {
    {
        const std::lock_guard<std::mutex> hold(readyLock);
        ready = nullptr;
    }
    {
        const std::lock_guard<std::mutex> hold(lock);
        stop = true;
    }
    changed.notify_all();
}

void ResultsStream::Reader::Interrupt() {
    if (connection && connection->Handle()) {
        sqlite3_interrupt(connection->Handle());
    }
}

void ResultsStream::Reader::Close() {
    for (sqlite3_stmt** stmt : {&single, &engines, &one, &several}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    OpenReaders& list = Open();
    {
        const std::lock_guard<std::mutex> hold(list.lock);
        connection.reset();
        std::erase(list.open, this);
    }
    list.closed.notify_all();
}

bool ResultsStream::StopAll(int maxMs) {
    OpenReaders& list = Open();
    std::unique_lock<std::mutex> hold(list.lock);
    for (Reader* r : list.open) {
        r->Stop();
        r->Interrupt();
    }
    return list.closed.wait_for(hold, std::chrono::milliseconds(maxMs), [&list] { return list.open.empty(); });
}

bool ResultsStream::IsValid() const {
    return reader_->valid;
}

QString ResultsStream::Error() const {
    const std::lock_guard<std::mutex> hold(reader_->lock);
    return reader_->error;
}

void ResultsStream::SetBound(const BoundSQL& bound) {
    reader_->boundQuery = bound;
}

qint64 ResultsStream::Bound() const {
    return reader_->bound;
}

void ResultsStream::SetProgressHook(std::function<void()> hook) {
    reader_->progressHook = std::move(hook);
}

void ResultsStream::Start(std::function<void()> ready) {
    Reader& r = *reader_;
    if (!r.valid || thread_.joinable()) {
        return;
    }
    r.ready = std::move(ready);
    sqlite3_progress_handler(r.connection->Handle(), kProgressSteps, &Reader::Progress, &r);
    thread_ = std::thread([reader = reader_] { reader->Read(); });
}

int ResultsStream::Reader::Progress(void* self) {
    auto* r = static_cast<Reader*>(self);
    if (r->progressHook) {
        r->progressHook();
    }
    if (r->stop) {
        return 1;
    }
    if (r->limitMs > 0 && r->ranNs + (ProcessorTime::ThreadNs() - r->stepStartNs) > qint64(r->limitMs) * 1000000) {
        r->overTime = true;
        return 1;
    }
    return 0;
}

bool ResultsStream::Reader::ReadAll(sqlite3_stmt* stmt) {
    std::vector<Row> batch;
    size_t handed = 0;
    for (;;) {
        stepStartNs = ProcessorTime::ThreadNs();
        const int rc = stop ? SQLITE_INTERRUPT : sqlite3_step(stmt);
        ranNs += ProcessorTime::ThreadNs() - stepStartNs;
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
            if (stop) {
                return false;
            }
            if (handed >= kBoundAfter) {
                CountBound();
            }
        }
    }
}

void ResultsStream::Reader::CountBound() {
    if (boundAsked || !boundQuery.IsValid()) {
        return;
    }
    boundAsked = true;
    // A second statement of the same connection, stepped once; without an
    // answer the table grows as the rows come.
    sqlite3_stmt* count = nullptr;
    const QByteArray sql = boundQuery.sql.toUtf8();
    bool ok = sqlite3_prepare_v2(connection->Handle(), sql.constData(), int(sql.size()), &count, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < boundQuery.params.size(); ++i) {
        ok = Bind(count, i + 1, boundQuery.params[i]) == SQLITE_OK;
    }
    if (ok && sqlite3_step(count) == SQLITE_ROW) {
        bound = sqlite3_column_int64(count, 0);
    }
    sqlite3_finalize(count);
}

void ResultsStream::Reader::Hand(std::vector<Row>& batch) {
    if (batch.empty()) {
        return;
    }
    bool call = false;
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [this] { return stop || rows.size() < kAhead; });
        if (!stop) {
            for (Row& row : batch) {
                rows.push_back(std::move(row));
            }
        }
        call = std::exchange(wanted, false);
    }
    batch.clear();
    changed.notify_all();
    if (call) {
        CallReady();
    }
}

void ResultsStream::Reader::CallReady() {
    const std::lock_guard<std::mutex> hold(readyLock);
    if (ready) {
        ready();
    }
}

void ResultsStream::Reader::Finish(bool ok, const QString& why) {
    bool call = false;
    {
        const std::lock_guard<std::mutex> hold(lock);
        finished = true;
        failed = !ok;
        error = why;
        call = std::exchange(wanted, false);
    }
    changed.notify_all();
    if (call) {
        CallReady();
    }
}

void ResultsStream::Reader::Read() {
    sqlite3* db = connection->Handle();
    bool ok = true;
    if (byEngine) {
        // One snapshot for the engines and every part.
        ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        struct Name {
            qint64 engines = 0;
            qint64 firstId = 0;
            QByteArray ids;
        };
        std::vector<Name> names;
        while (ok && sqlite3_step(engines) == SQLITE_ROW) {
            const auto* ids = reinterpret_cast<const char*>(sqlite3_column_text(engines, 2));
            names.push_back(
                Name{sqlite3_column_int64(engines, 0), sqlite3_column_int64(engines, 1), QByteArray(ids ? ids : "[]")});
        }
        ok = ok && sqlite3_reset(engines) == SQLITE_OK;
        for (const Name& name : names) {
            if (!ok || stop) {
                break;
            }
            sqlite3_stmt* part = name.engines == 1 ? one : several;
            const int at = RankDB::kEngineParam + 1;
            ok = (name.engines == 1
                      ? sqlite3_bind_int64(part, at, name.firstId)
                      : sqlite3_bind_text64(part, at, name.ids.constData(), sqlite3_uint64(name.ids.size()),
                                            SQLITE_TRANSIENT, SQLITE_UTF8)) == SQLITE_OK &&
                 ReadAll(part);
        }
    } else {
        ok = ReadAll(single);
    }
    QString why;
    if (!ok && !stop) {
        why = overTime ? kResultsTookTooLong().arg(limitMs / 1000) : QString::fromUtf8(sqlite3_errmsg(db));
    }
    if (byEngine) {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // The rows wait in memory: the connection is not needed any more.
    Close();
    Finish(ok, why);
}

ResultsStream::State ResultsStream::Take(std::vector<Row>& out, size_t max, int waitMs) {
    Reader& r = *reader_;
    std::unique_lock<std::mutex> hold(r.lock);
    if (r.rows.empty() && !r.finished && waitMs > 0) {
        r.changed.wait_for(hold, std::chrono::milliseconds(waitMs), [&r] { return !r.rows.empty() || r.finished; });
    }
    const size_t n = std::min(max, r.rows.size());
    for (size_t i = 0; i < n; ++i) {
        out.push_back(std::move(r.rows.front()));
        r.rows.pop_front();
    }
    if (n > 0) {
        r.changed.notify_all();
    }
    if (!r.rows.empty() || !r.finished) {
        r.wanted = r.rows.empty();
        return State::More;
    }
    return r.failed ? State::Failed : State::Done;
}
