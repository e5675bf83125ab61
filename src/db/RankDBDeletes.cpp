// The rank database's long deletes (LongDeletes), and RankDB's deletes of a
// website and of a check date, which run them on a worker thread.

#include "db/LongDeletes.h"

#include "db/DatabaseWorker.h"
#include "db/RankDB.h"
#include "runtime/SQLiteDatabase.h"

#include <optional>
#include <sqlite3.h>
#include <variant>
#include <vector>

namespace {

using Value = std::variant<qint64, QByteArray>;

const char* const kWebsiteCount = "SELECT (SELECT count(*) FROM checks WHERE urlId=?1)+(SELECT count(*) FROM keywords "
                                  "WHERE urlId=?1)+(SELECT count(*) FROM urls WHERE id=?1)";
const char* const kWebsiteChecks =
    "DELETE FROM checks WHERE rowid IN (SELECT rowid FROM checks WHERE urlId=?1 LIMIT ?2)";
const char* const kWebsiteKeywords =
    "DELETE FROM keywords WHERE rowid IN (SELECT rowid FROM keywords WHERE urlId=?1 LIMIT ?2)";
const char* const kWebsiteRow = "DELETE FROM urls WHERE id=?1";
const char* const kDateCount = "SELECT count(*) FROM checks WHERE urlId=?1 AND dateChecked=?2";
const char* const kDateChecks =
    "DELETE FROM checks WHERE rowid IN (SELECT rowid FROM checks WHERE urlId=?1 AND dateChecked=?2 LIMIT ?3)";
// Other sites' results are not together in any index: the table is read in
// rowid order, a part at a time, and the rows of each part that go are
// deleted (the website's term kept out of the plan by a unary plus, so that
// the rowid range is what SQLite reads).
const char* const kBelowRangeOne =
    "SELECT (SELECT min(rowid) FROM checks WHERE urlId=?1), (SELECT max(rowid) FROM checks WHERE urlId=?1)";
const char* const kBelowRangeAll = "SELECT (SELECT min(rowid) FROM checks), (SELECT max(rowid) FROM checks)";
const char* const kBelowStep =
    "SELECT max(rowid) FROM (SELECT rowid FROM checks WHERE rowid>?1 ORDER BY rowid LIMIT ?2)";
const char* const kBelowOne = "DELETE FROM checks WHERE rowid>?1 AND rowid<=?2 AND found=0 AND rank>?3 AND +urlId=?4";
const char* const kBelowAll = "DELETE FROM checks WHERE rowid>?1 AND rowid<=?2 AND found=0 AND rank>?3";
// The file's other tables that hold rows under a website (the record of each
// check, "checkRuns", and any a later version adds), read from its own schema:
// a website or check that goes leaves none of its rows behind, so a website
// that takes its id starts empty. Their rows are few per website (one per
// check), so each goes in one statement.
const char* const kOtherWebsiteTables =
    "SELECT m.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p WHERE m.type='table' AND "
    "lower(p.name)='urlid' AND m.name NOT IN ('urls','keywords','checks') ORDER BY m.name";
const char* const kOtherDateTables =
    "SELECT m.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p WHERE m.type='table' AND "
    "lower(p.name)='urlid' AND m.name NOT IN ('urls','keywords','checks') AND EXISTS (SELECT 1 FROM "
    "pragma_table_info(m.name) AS d WHERE lower(d.name)='datechecked') ORDER BY m.name";

// A table's name as an SQL identifier.
QByteArray Quoted(const QByteArray& name) {
    QByteArray quoted = name;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

// One delete's statements on the connection, and its first failure.
class DeleteRun {
public:
    DeleteRun(sqlite3* db, const std::atomic<bool>* stop) : db_(db), stop_(stop) {}
    ~DeleteRun() {
        for (sqlite3_stmt* s : statements_) {
            sqlite3_finalize(s);
        }
    }
    DeleteRun(const DeleteRun&) = delete;
    DeleteRun& operator=(const DeleteRun&) = delete;

    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail(sql); }
    // Runs a statement; the first column of its row (0 when NULL or none) goes
    // to `first`, the second to `second`, the rows it changed to `changed`.
    bool Step(const char* sql, const std::vector<Value>& values, qint64* first = nullptr, qint64* second = nullptr,
              qint64* changed = nullptr) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) {
            return Fail(sql);
        }
        statements_.push_back(s);
        for (size_t i = 0; i < values.size(); ++i) {
            const int at = int(i) + 1;
            if (const qint64* n = std::get_if<qint64>(&values[i])) {
                sqlite3_bind_int64(s, at, *n);
            } else {
                const QByteArray& text = std::get<QByteArray>(values[i]);
                sqlite3_bind_text(s, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            return Fail(sql);
        }
        if (first) {
            *first = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        }
        if (second) {
            *second = rc == SQLITE_ROW ? sqlite3_column_int64(s, 1) : 0;
        }
        if (changed) {
            *changed = sqlite3_changes64(db_);
        }
        statements_.pop_back();
        sqlite3_finalize(s);
        return true;
    }
    // Runs a query with no parameters; the first column of every row goes to `out`.
    bool Column(const char* sql, std::vector<QByteArray>& out) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) {
            return Fail(sql);
        }
        statements_.push_back(s);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
        }
        if (rc != SQLITE_DONE) {
            return Fail(sql);
        }
        statements_.pop_back();
        sqlite3_finalize(s);
        return true;
    }
    bool Fail(const char* sql) { return failure.Keep(db_, sql, stop_); }
    bool Stopped(const std::atomic<bool>* stop) {
        if (!stop || !stop->load()) {
            return false;
        }
        failure.KeepStop();
        return true;
    }

    FirstFailure failure;
    LongDeletes::Outcome outcome;

private:
    sqlite3* db_;
    const std::atomic<bool>* stop_;
    std::vector<sqlite3_stmt*> statements_;
};

} // namespace

namespace LongDeletes {

QStringList Statements(Request::Kind kind, bool oneWebsite) {
    QStringList out;
    auto add = [&out](std::initializer_list<const char*> list) {
        for (const char* s : list) {
            out << QString::fromLatin1(s);
        }
    };
    switch (kind) {
    case Request::Kind::Website:
        add({kWebsiteCount, kWebsiteChecks, kWebsiteKeywords, kWebsiteRow});
        break;
    case Request::Kind::CheckDate:
        add({kDateCount, kDateChecks});
        break;
    case Request::Kind::ResultsBelow:
        if (oneWebsite) {
            add({kBelowRangeOne, kBelowStep, kBelowOne});
        } else {
            add({kBelowRangeAll, kBelowStep, kBelowAll});
        }
        break;
    }
    return out;
}

Outcome Run(sqlite3* db, const Request& request, const Progress& progress, const std::atomic<bool>* stop) {
    DeleteRun run(db, stop);
    qint64 done = 0, total = 0;
    auto tell = [&] {
        if (progress) {
            progress(done, total);
        }
    };
    // Deletes the statement's parts until one deletes fewer than a part.
    auto inParts = [&](const char* sql, std::vector<Value> values) {
        values.push_back(kPart);
        for (;;) {
            if (run.Stopped(stop)) {
                return false;
            }
            qint64 changed = 0;
            if (!run.Step(sql, values, nullptr, nullptr, &changed)) {
                return false;
            }
            run.outcome.rows += changed;
            done = std::min(total, done + changed);
            tell();
            if (changed < kPart) {
                return true;
            }
        }
    };
    // The rows of the other tables (kOtherWebsiteTables) under the website,
    // `condition` narrowing them: counted into the total, and deleted.
    auto countOthers = [&](const std::vector<QByteArray>& tables, const char* condition,
                           const std::vector<Value>& values) {
        for (const QByteArray& table : tables) {
            qint64 rows = 0;
            const QByteArray sql = "SELECT count(*) FROM " + Quoted(table) + " WHERE urlId=?1" + condition;
            if (!run.Step(sql.constData(), values, &rows)) {
                return false;
            }
            total += rows;
        }
        return true;
    };
    auto deleteOthers = [&](const std::vector<QByteArray>& tables, const char* condition,
                            const std::vector<Value>& values) {
        for (const QByteArray& table : tables) {
            if (run.Stopped(stop)) {
                return false;
            }
            qint64 changed = 0;
            const QByteArray sql = "DELETE FROM " + Quoted(table) + " WHERE urlId=?1" + condition;
            if (!run.Step(sql.constData(), values, nullptr, nullptr, &changed)) {
                return false;
            }
            run.outcome.rows += changed;
            done = std::min(total, done + changed);
            tell();
        }
        return true;
    };
    std::optional<StopAnswered> answered(std::in_place, db, stop);
    // The caller's transaction, begun with the write lock (a delete whose
    // lock was waited for first), or one of its own.
    bool ok = !sqlite3_get_autocommit(db) || run.Exec("BEGIN IMMEDIATE");
    switch (request.kind) {
    case Request::Kind::Website: {
        const std::vector<Value> site{request.urlId};
        std::vector<QByteArray> others;
        ok = ok && run.Step(kWebsiteCount, site, &total) && run.Column(kOtherWebsiteTables, others) &&
             countOthers(others, "", site);
        if (ok) {
            tell();
        }
        ok = ok && inParts(kWebsiteChecks, site) && inParts(kWebsiteKeywords, site) && deleteOthers(others, "", site);
        qint64 changed = 0;
        ok = ok && run.Step(kWebsiteRow, site, nullptr, nullptr, &changed);
        run.outcome.rows += changed;
        break;
    }
    case Request::Kind::CheckDate: {
        const std::vector<Value> date{request.urlId, request.date.toUtf8()};
        const char* const ofDate = " AND dateChecked=?2";
        std::vector<QByteArray> others;
        ok = ok && run.Step(kDateCount, date, &total) && run.Column(kOtherDateTables, others) &&
             countOthers(others, ofDate, date);
        if (ok) {
            tell();
        }
        ok = ok && inParts(kDateChecks, date) && deleteOthers(others, ofDate, date);
        break;
    }
    case Request::Kind::ResultsBelow: {
        const bool one = request.urlId >= 0;
        qint64 low = 0, high = 0;
        ok = ok &&
             (one ? run.Step(kBelowRangeOne, {request.urlId}, &low, &high) : run.Step(kBelowRangeAll, {}, &low, &high));
        // Places low-1 .. high are looked at; done counts those behind.
        const qint64 start = low - 1;
        total = high > start ? high - start : 0;
        if (ok) {
            tell();
        }
        for (qint64 last = start; ok && last < high;) {
            if (run.Stopped(stop)) {
                ok = false;
                break;
            }
            qint64 upper = 0, changed = 0;
            ok = run.Step(kBelowStep, {last, kPart}, &upper);
            upper = std::min(upper, high);
            if (!ok || upper <= last) {
                break;
            }
            ok = one ? run.Step(kBelowOne, {last, upper, qint64(request.keep), request.urlId}, nullptr, nullptr,
                                &changed)
                     : run.Step(kBelowAll, {last, upper, qint64(request.keep)}, nullptr, nullptr, &changed);
            run.outcome.rows += changed;
            last = upper;
            done = last - start;
            tell();
        }
        break;
    }
    }
    ok = ok && run.Exec("COMMIT");
    answered.reset(); // the rollback and the log's return run whatever the flag says
    if (!ok) {
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        run.outcome.rows = 0;
        run.outcome.code = run.failure.code;
        run.outcome.message = run.failure.message;
        run.outcome.fault = run.failure.fault;
        run.outcome.sql = run.failure.sql;
    }
    GiveLogBack(db, stop);
    if (ok && done < total) {
        done = total;
        tell();
    }
    run.outcome.ok = ok;
    return run.outcome;
}

} // namespace LongDeletes

namespace {

// What the delete's worker and its caller tell each other: the counts, read
// without the lock; the rest under it.
struct DeleteProgress {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> counted{false};
    // Asked of the worker before the delete: try the file's write lock once
    // (First: and while another work of this program holds it, wait for that
    // as LockWait says, however long it writes), wait for it as its
    // connection's busy timeout allows, or begin the delete under it. A stop
    // instead lets the lock go, nothing deleted.
    enum class Ask { Nothing, First, Try, TryWaiting, Go };
    Ask ask = Ask::Nothing;
    // The answer to the last try (nullopt until it is given).
    std::optional<WorkerConnection::Lock> lock;
    bool finished = false;
    LongDeletes::Outcome outcome;
};

using Lock = WorkerConnection::Lock;
using Ask = DeleteProgress::Ask;

// The worker's part before the delete: tries the lock as its caller asks
// until it is told to go (true), or to stop, or a try failed (false).
bool AwaitGo(DatabaseWorker& worker, DeleteProgress& shared, WorkerConnection& db) {
    std::unique_lock<std::mutex> hold(worker.lock);
    for (;;) {
        worker.changed.wait(hold, [&] { return shared.ask != Ask::Nothing || worker.stop.load(); });
        if (worker.stop.load()) {
            return false;
        }
        const Ask ask = std::exchange(shared.ask, Ask::Nothing);
        if (ask == Ask::Go) {
            return true;
        }
        hold.unlock();
        Lock got = ask == Ask::TryWaiting ? db.TakeWriteLock() : db.TryWriteLock();
        if (got == Lock::Busy && ask == Ask::First && DatabaseWorker::AnotherListed(db.Handle())) {
            // Another work of this program (an import, the optimisation)
            // ends by itself, or with this one at the end of the session.
            got = db.TakeWriteLock();
        }
        hold.lock();
        shared.lock = got;
        worker.Tell();
        if (got == Lock::Failed) {
            return false;
        }
    }
}

void RunDeleteWorker(DatabaseWorker& worker, DeleteProgress& shared, const QString& file,
                     const LongDeletes::Request& request) {
    LongDeletes::Outcome outcome;
    {
        // The indexes of a large website's checks in memory while they shrink.
        WorkerConnection db(worker, file, 65536);
        if (!db.Ok()) {
            std::lock_guard<std::mutex> hold(worker.lock);
            shared.lock = Lock::Failed;
        } else if (AwaitGo(worker, shared, db)) {
            outcome = LongDeletes::Run(
                db.Handle(), request,
                [&worker, &shared](qint64 done, qint64 total) {
                    shared.total.store(total);
                    shared.done.store(done);
                    shared.counted.store(true);
                    worker.Tell();
                },
                &worker.stop);
        } else {
            // Refused, or stopped: the lock let go, nothing written.
            db.Stopped();
            db.RollBack();
        }
        if (!outcome.ok && outcome.code == 0) {
            outcome.code = db.Failure().code;
            outcome.message = db.Failure().message;
            outcome.fault = db.Failure().fault;
            outcome.sql = db.Failure().sql;
        }
    }
    {
        std::lock_guard<std::mutex> hold(worker.lock);
        shared.outcome = std::move(outcome);
        shared.finished = true;
    }
    worker.Tell();
}

// The caller's side: asks and waits for the worker's answer (or its end), in
// turns (a cooperative thread sleeps between them) or, `blocking`, at once
// (a try answers at once: the main context's wait asks every few
// milliseconds).
std::optional<Lock> Asked(DatabaseWorker& worker, DeleteProgress& shared, Ask ask, bool blocking) {
    std::unique_lock<std::mutex> hold(worker.lock);
    shared.lock.reset();
    shared.ask = ask;
    worker.changed.notify_all();
    const auto answered = [&] { return shared.lock.has_value() || shared.finished; };
    if (blocking) {
        worker.changed.wait(hold, answered);
    } else {
        while (!answered()) {
            hold.unlock();
            worker.Wait();
            hold.lock();
        }
    }
    return shared.finished && !shared.lock ? std::nullopt : shared.lock;
}

} // namespace

bool RankDB::RunLongDelete(const LongDeletes::Request& request, const LongDeletes::Progress& progress,
                           const std::function<bool()>& confirm) {
    if (!DatabaseExists()) {
        ReportFailure(SQLITE_MISUSE, QString(), QString(), true);
        return false;
    }
    if (IsReadOnly()) {
        ReportFailure(SQLITE_READONLY, QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)), QString(), true);
        return false;
    }
    // The worker's connection sees only what is committed and must find the
    // file free to write; inside an Operation the commit waits for its end.
    if (!CommitDB()) {
        return false;
    }
    if (LinksDb->InTransaction()) {
        ReportFailure(SQLITE_BUSY, QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)), QString(), true);
        return false;
    }
    DeleteProgress shared;
    // Said already (the wait at its limit), the user's own (Cancel, the
    // end), or the caller's to say (`confirm` declined).
    bool quiet = false;
    {
        // Not under way while it waits: the wait names what holds the file.
        DatabaseWorker worker(*this, false);
        worker.Start(
            [&worker, &shared, file = DataBaseFile, request] { RunDeleteWorker(worker, shared, file, request); });
        // The worker's connection takes the lock first; what holds it is
        // waited for as every change waits, the worker trying at each turn.
        std::optional<Lock> lock = Asked(worker, shared, Ask::First, false);
        if (lock == Lock::Busy) {
            switch (WaitForLockOf([&] {
                lock = Asked(worker, shared, Ask::Try, true);
                return lock != Lock::Busy;
            })) {
            case LockWaited::Taken:
                break;
            case LockWaited::Refused:
                quiet = true;
                lock.reset();
                break;
            case LockWaited::Unwaited:
                lock = Asked(worker, shared, Ask::TryWaiting, false);
                break;
            }
        }
        if (lock == Lock::Taken && confirm && !confirm()) {
            quiet = true;
            lock.reset();
        }
        if (lock == Lock::Taken) {
            worker.UnderWay();
            worker.HoldWriters();
            std::lock_guard<std::mutex> hold(worker.lock);
            shared.ask = Ask::Go;
            worker.changed.notify_all();
        } else {
            worker.Stop();
        }
        // Told from the worker's first word on (the total counted), then as
        // the parts go.
        qint64 toldDone = -1, toldTotal = -1;
        for (;;) {
            bool finished = false;
            {
                std::lock_guard<std::mutex> hold(worker.lock);
                finished = shared.finished;
            }
            const qint64 total = shared.total.load();
            const qint64 done = shared.done.load();
            if (progress && shared.counted.load() && (done != toldDone || total != toldTotal)) {
                toldDone = done;
                toldTotal = total;
                progress(done, total);
            }
            if (finished) {
                break;
            }
            worker.Wait();
        }
        worker.Join();
    }
    const LongDeletes::Outcome& outcome = shared.outcome;
    if (!outcome.ok) {
        if (quiet) {
            LastErrorCode = SQLITE_BUSY;
            return false;
        }
        ReportFailure(outcome.code != 0 ? outcome.code : SQLITE_ERROR, outcome.message, outcome.sql, true,
                      outcome.fault);
        return false;
    }
    LastErrorCode = 0;
    return true;
}

bool RankDB::DeleteURL(qint64 urlId, const LongDeletes::Progress& progress, const std::function<bool()>& confirm) {
    LongDeletes::Request request;
    request.kind = LongDeletes::Request::Kind::Website;
    request.urlId = urlId;
    if (!RunLongDelete(request, progress, confirm)) {
        return false;
    }
    Q_EMIT changes_.WebsiteDeleted(urlId);
    return true;
}

bool RankDB::RemoveAllForDate(const QString& date, qint64 urlId, const LongDeletes::Progress& progress,
                              const std::function<bool()>& confirm) {
    LongDeletes::Request request;
    request.kind = LongDeletes::Request::Kind::CheckDate;
    request.urlId = urlId;
    QString stored = date;
    stored.remove(QChar(0));
    request.date = stored;
    if (!RunLongDelete(request, progress, confirm)) {
        return false;
    }
    Q_EMIT changes_.CheckDeleted(urlId, stored);
    return true;
}
