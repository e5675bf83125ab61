#include "db/KeywordImporter.h"

#include "db/RankDB.h"
#include "runtime/Thread.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <numeric>
#include <sqlite3.h>
#include <string>
#include <thread>

namespace {

// What the worker and the waiting caller share. The counts are read without
// the lock; the phase, the answers and the outcome under it.
struct ImportShared {
    enum class Phase { Staging, Staged, Storing, Done };

    std::mutex lock;
    std::condition_variable changed;
    Phase phase = Phase::Staging;
    bool go = false;     // the caller says: move the staged keywords
    bool cancel = false; // the caller says: stop, store nothing
    std::atomic<qint64> staged{0};
    std::atomic<qint64> moved{0};

    // The outcome, once Done.
    bool stored = false;
    qint64 first = -1;
    int code = 0; // SQLite's result code of the failure; 0 when cancelled
    std::string message;
    std::string sql;

    void Set(Phase p) {
        {
            std::lock_guard<std::mutex> hold(lock);
            phase = p;
        }
        changed.notify_all();
    }
};

// The worker's own connection to the rank database's file, and the failures
// it meets.
class ImportConnection {
public:
    ImportConnection(ImportShared& shared, const QString& file) : shared_(shared) {
        const QByteArray name = QFile::encodeName(file);
        if (sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            Fail("open");
            return;
        }
        sqlite3_busy_timeout(db_, 3000);
        ok_ = Run("PRAGMA cache_size=-32768") && Run("CREATE TEMP TABLE import_keywords "
                                                     "(seq INTEGER PRIMARY KEY, keyword TEXT)");
    }
    ~ImportConnection() {
        for (sqlite3_stmt* s : {stage_, move_}) {
            sqlite3_finalize(s);
        }
        sqlite3_close_v2(db_);
    }
    ImportConnection(const ImportConnection&) = delete;
    ImportConnection& operator=(const ImportConnection&) = delete;

    bool Ok() const { return ok_; }

    bool Run(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return Fail(sql);
        }
        return true;
    }
    // The first column of the statement's one row.
    bool Number(const char* sql, qint64& out) {
        sqlite3_stmt* s = nullptr;
        bool ok = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW;
        if (ok) {
            out = sqlite3_column_int64(s, 0);
        }
        sqlite3_finalize(s);
        return ok || Fail(sql);
    }
    // Stages one keyword (its NUL characters are never stored).
    bool Stage(std::string_view keyword) {
        static const char* const kSql = "INSERT INTO temp.import_keywords (keyword) VALUES(?)";
        if (!stage_ && sqlite3_prepare_v2(db_, kSql, -1, &stage_, nullptr) != SQLITE_OK) {
            return Fail(kSql);
        }
        std::string clean;
        if (keyword.find('\0') != std::string_view::npos) {
            clean.assign(keyword);
            clean.erase(std::remove(clean.begin(), clean.end(), '\0'), clean.end());
            keyword = clean;
        }
        sqlite3_bind_text(stage_, 1, keyword.data(), int(keyword.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(stage_);
        sqlite3_reset(stage_);
        return rc == SQLITE_DONE || Fail(kSql);
    }
    // Moves the staged keywords numbered (from, to] to the website.
    bool Move(qint64 urlId, qint64 from, qint64 to) {
        static const char* const kSql = "INSERT INTO keywords (urlid,keyword) "
                                        "SELECT ?, keyword FROM temp.import_keywords WHERE seq>? AND seq<=? "
                                        "ORDER BY seq";
        if (!move_ && sqlite3_prepare_v2(db_, kSql, -1, &move_, nullptr) != SQLITE_OK) {
            return Fail(kSql);
        }
        sqlite3_bind_int64(move_, 1, urlId);
        sqlite3_bind_int64(move_, 2, from);
        sqlite3_bind_int64(move_, 3, to);
        const int rc = sqlite3_step(move_);
        sqlite3_reset(move_);
        return rc == SQLITE_DONE || Fail(kSql);
    }
    void RollBack() {
        if (db_ && !sqlite3_get_autocommit(db_)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }

private:
    // Keeps the first failure; always false.
    bool Fail(const char* sql) {
        std::lock_guard<std::mutex> hold(shared_.lock);
        if (shared_.code == 0) {
            shared_.code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_CANTOPEN;
            if (shared_.code == SQLITE_OK || shared_.code == SQLITE_ROW || shared_.code == SQLITE_DONE) {
                shared_.code = SQLITE_ERROR;
            }
            shared_.message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(shared_.code);
            shared_.sql = sql;
        }
        return false;
    }

    ImportShared& shared_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stage_ = nullptr;
    sqlite3_stmt* move_ = nullptr;
    bool ok_ = false;
};

// The worker: stages every keyword, waits for the caller's go, moves them in
// one transaction.
void RunImportWorker(ImportShared& shared, const QString& file, const KeywordStore& keywords,
                     const std::vector<quint32>& fresh, qint64 urlId) {
    const qsizetype total = qsizetype(fresh.size());
    auto cancelled = [&shared] {
        std::lock_guard<std::mutex> hold(shared.lock);
        return shared.cancel;
    };
    bool ok = false;
    qint64 first = -1;
    {
        ImportConnection db(shared, file);
        ok = db.Ok() && db.Run("BEGIN");
        for (qsizetype from = 0; ok && from < total; from += KeywordImporter::kStagePart) {
            if (cancelled()) {
                ok = false;
                break;
            }
            const qsizetype to = std::min(total, from + KeywordImporter::kStagePart);
            for (qsizetype i = from; ok && i < to; ++i) {
                ok = db.Stage(keywords.Utf8At(fresh[size_t(i)]));
            }
            if (ok) {
                shared.staged.store(to);
                shared.changed.notify_all();
            }
        }
        ok = ok && db.Run("COMMIT");
        if (ok) {
            std::unique_lock<std::mutex> hold(shared.lock);
            shared.phase = ImportShared::Phase::Staged;
            shared.changed.notify_all();
            shared.changed.wait(hold, [&shared] { return shared.go || shared.cancel; });
            ok = !shared.cancel;
            if (ok) {
                shared.phase = ImportShared::Phase::Storing;
            }
        }
        // All of the import, or nothing of it.
        ok = ok && db.Run("BEGIN IMMEDIATE") && db.Number("SELECT coalesce(max(id),0)+1 FROM keywords", first);
        for (qint64 from = 0; ok && from < total; from += KeywordImporter::kMovePart) {
            const qint64 to = std::min<qint64>(total, from + KeywordImporter::kMovePart);
            ok = db.Move(urlId, from, to);
            if (ok) {
                shared.moved.store(to);
                shared.changed.notify_all();
            }
        }
        ok = ok && db.Run("COMMIT");
        if (!ok) {
            db.RollBack();
        }
        // Closing lets go of the staged keywords, which takes a while for many:
        // the caller is told the outcome only then, so it never waits for it.
    }
    std::lock_guard<std::mutex> hold(shared.lock);
    shared.stored = ok;
    shared.first = ok ? first : -1;
    shared.phase = ImportShared::Phase::Done;
    shared.changed.notify_all();
}

// The worker thread, ended and joined however the caller leaves (a cooperative
// thread may be killed while it waits), and the hold on the rank database's
// writers, let go then.
class ImportWorker {
public:
    ImportWorker(RankDB& db, ImportShared& shared) : db_(db), shared_(shared) {}
    ~ImportWorker() {
        if (thread_.joinable()) {
            {
                std::lock_guard<std::mutex> hold(shared_.lock);
                shared_.cancel = !shared_.go;
            }
            shared_.changed.notify_all();
            thread_.join();
        }
        if (holding_) {
            db_.HoldWriters(false);
        }
    }
    ImportWorker(const ImportWorker&) = delete;
    ImportWorker& operator=(const ImportWorker&) = delete;

    template <class F> void Start(F&& work) { thread_ = std::thread(std::forward<F>(work)); }
    void Answer(bool go) {
        if (go) {
            db_.HoldWriters(true);
            holding_ = true;
        }
        {
            std::lock_guard<std::mutex> hold(shared_.lock);
            (go ? shared_.go : shared_.cancel) = true;
        }
        shared_.changed.notify_all();
    }
    // One turn of waiting for the worker: the event loop runs meanwhile when
    // the caller is a cooperative thread.
    void Wait() {
        if (Thread::InMainContext()) {
            std::unique_lock<std::mutex> hold(shared_.lock);
            shared_.changed.wait_for(hold, std::chrono::milliseconds(20));
        } else {
            Thread::Sleep(15);
        }
    }
    void Join() {
        thread_.join();
        if (holding_) {
            db_.HoldWriters(false);
            holding_ = false;
        }
    }

private:
    RankDB& db_;
    ImportShared& shared_;
    std::thread thread_;
    bool holding_ = false;
};

} // namespace

KeywordImporter::KeywordImporter(RankDB& db) : db_(db) {}

std::vector<quint32> KeywordImporter::FreshKeywords(const KeywordStore& keywords, const std::vector<quint32>& indexes,
                                                    qint64 urlId) {
    std::vector<quint32> fresh;
    fresh.reserve(indexes.size());
    KeywordStore known(true);
    constexpr qsizetype kPart = 20000;
    for (qint64 after = 0;;) {
        const qsizetype read =
            db_.ReadKeywordsForURL(urlId, QString(), after, kPart, [&](qint64 id, const QString& keyword, int) {
                known.Add(keyword);
                after = id;
            });
        if (read < kPart) {
            break;
        }
        Thread::Yield();
    }
    const bool checkRepeats = !keywords.HoldsNoRepeats();
    for (size_t k = 0; k < indexes.size(); ++k) {
        if ((k & 0x3FFF) == 0x3FFF) {
            Thread::Yield();
        }
        const quint32 i = indexes[k];
        const std::string_view keyword = keywords.Utf8At(i);
        if (keyword.empty() || (checkRepeats ? !known.AddUtf8(keyword) : known.IndexOfUtf8(keyword) >= 0)) {
            continue;
        }
        fresh.push_back(i);
    }
    return fresh;
}

KeywordImporter::Outcome KeywordImporter::Store(const QStringList& keywords, qint64 urlId, const Progress& progress) {
    KeywordStore store;
    for (const QString& keyword : keywords) {
        store.Add(keyword);
    }
    std::vector<quint32> all(size_t(store.Count()));
    std::iota(all.begin(), all.end(), 0u);
    return Store(store, all, urlId, progress);
}

KeywordImporter::Outcome KeywordImporter::Store(const KeywordStore& keywords, const std::vector<quint32>& fresh,
                                                qint64 urlId, const Progress& progress) {
    Outcome outcome;
    if (fresh.empty()) {
        return outcome;
    }
    outcome.kind = Outcome::Failed;
    if (!db_.DatabaseExists()) {
        db_.ReportFailure(SQLITE_MISUSE, QString(), QString(), true);
        return outcome;
    }
    if (db_.IsReadOnly()) {
        db_.ReportFailure(SQLITE_READONLY, QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)), QString(), true);
        return outcome;
    }
    // The worker's connection sees only what is committed, and must find the
    // file free to write.
    if (!db_.CommitDB()) {
        return outcome;
    }
    const qint64 total = qint64(fresh.size());
    ImportShared shared;
    ImportWorker worker(db_, shared);
    worker.Start([&shared, file = db_.DataBaseFile, &keywords, &fresh, urlId] {
        RunImportWorker(shared, file, keywords, fresh, urlId);
    });
    qint64 toldStaged = 0, toldMoved = -1;
    bool answered = false, cancelled = false;
    for (;;) {
        ImportShared::Phase phase;
        {
            std::lock_guard<std::mutex> hold(shared.lock);
            phase = shared.phase;
        }
        if (phase == ImportShared::Phase::Done) {
            break;
        }
        const qint64 staged = shared.staged.load();
        if (!answered && staged > toldStaged) {
            toldStaged = staged;
            if (progress && !progress(Step::Staging, staged, total)) {
                cancelled = answered = true;
                worker.Answer(false);
            }
        }
        if (!answered && phase == ImportShared::Phase::Staged && toldStaged == total) {
            answered = true;
            if (progress) {
                progress(Step::Storing, 0, total);
                toldMoved = 0;
            }
            worker.Answer(true);
        }
        const qint64 moved = shared.moved.load();
        if (answered && !cancelled && moved > toldMoved && progress) {
            toldMoved = moved;
            progress(Step::Storing, moved, total);
        }
        worker.Wait();
    }
    worker.Join();
    if (shared.stored) {
        outcome.kind = Outcome::Stored;
        outcome.first = shared.first;
        if (progress && toldMoved < total) {
            progress(Step::Storing, total, total);
        }
        return outcome;
    }
    if (cancelled && shared.code == 0) {
        outcome.kind = Outcome::Cancelled;
        return outcome;
    }
    db_.ReportFailure(shared.code != 0 ? shared.code : SQLITE_ERROR, QString::fromStdString(shared.message),
                      QString::fromStdString(shared.sql), true);
    return outcome;
}
