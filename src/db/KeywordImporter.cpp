#include "db/KeywordImporter.h"

#include "db/DatabaseWorker.h"
#include "db/RankDB.h"
#include "runtime/Thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <optional>
#include <sqlite3.h>
#include <string>

namespace {

// What the worker and the waiting caller share: the counts, read without the
// lock; the phase, the go and the outcome, under the worker's lock. The
// caller's Cancel, and its leaving, is the worker's stop.
struct ImportShared {
    enum class Phase { Staging, Staged, Storing, Done };

    Phase phase = Phase::Staging;
    bool go = false; // the caller says: move the staged keywords
    // With a guard: the worker holds the file (asked), the caller answered.
    bool asked = false;
    bool answered = false;
    bool allowed = false;
    bool withdrawn = false; // the outcome: the guard said no
    std::atomic<qint64> staged{0};
    std::atomic<qint64> moved{0};

    // The outcome, once Done.
    bool stored = false;
    qint64 first = -1;
    FirstFailure failure; // none when cancelled
};

// The worker's own connection to the rank database's file, with the table the
// keywords are staged in.
class ImportConnection {
public:
    ImportConnection(DatabaseWorker& worker, const QString& file) : db_(worker, file, 32768) {
        ok_ = db_.Ok() && db_.Exec("CREATE TEMP TABLE import_keywords (seq INTEGER PRIMARY KEY, keyword TEXT)");
    }
    ~ImportConnection() {
        for (sqlite3_stmt* s : {stage_, move_}) {
            sqlite3_finalize(s);
        }
    }
    ImportConnection(const ImportConnection&) = delete;
    ImportConnection& operator=(const ImportConnection&) = delete;

    bool Ok() const { return ok_; }
    sqlite3* Handle() const { return db_.Handle(); }
    const FirstFailure& Failure() const { return db_.Failure(); }

    bool Run(const char* sql) { return db_.Exec(sql); }
    bool Stopped() { return db_.Stopped(); }
    // The first column of the statement's one row.
    bool Number(const char* sql, qint64& out) {
        sqlite3_stmt* s = nullptr;
        bool ok = sqlite3_prepare_v2(db_.Handle(), sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW;
        if (ok) {
            out = sqlite3_column_int64(s, 0);
        }
        sqlite3_finalize(s);
        return ok || db_.Fail(sql);
    }
    // Stages one keyword (its NUL characters are never stored).
    bool Stage(std::string_view keyword) {
        static const char* const kSql = "INSERT INTO temp.import_keywords (keyword) VALUES(?)";
        if (!stage_ && sqlite3_prepare_v2(db_.Handle(), kSql, -1, &stage_, nullptr) != SQLITE_OK) {
            return db_.Fail(kSql);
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
        return rc == SQLITE_DONE || db_.Fail(kSql);
    }
    // Moves the staged keywords numbered (from, to] to the website.
    bool Move(qint64 urlId, qint64 from, qint64 to) {
        static const char* const kSql = "INSERT INTO keywords (urlid,keyword) "
                                        "SELECT ?, keyword FROM temp.import_keywords WHERE seq>? AND seq<=? "
                                        "ORDER BY seq";
        if (!move_ && sqlite3_prepare_v2(db_.Handle(), kSql, -1, &move_, nullptr) != SQLITE_OK) {
            return db_.Fail(kSql);
        }
        sqlite3_bind_int64(move_, 1, urlId);
        sqlite3_bind_int64(move_, 2, from);
        sqlite3_bind_int64(move_, 3, to);
        const int rc = sqlite3_step(move_);
        sqlite3_reset(move_);
        return rc == SQLITE_DONE || db_.Fail(kSql);
    }
    void RollBack() { db_.RollBack(); }

private:
    WorkerConnection db_;
    sqlite3_stmt* stage_ = nullptr;
    sqlite3_stmt* move_ = nullptr;
    bool ok_ = false;
};

// The worker: stages every keyword, waits for the caller's go, moves them in
// one transaction.
void RunImportWorker(DatabaseWorker& worker, ImportShared& shared, const QString& file, const KeywordStore& keywords,
                     const std::vector<quint32>& fresh, qint64 urlId, bool guarded) {
    const qsizetype total = qsizetype(fresh.size());
    bool ok = false;
    bool withdrawn = false;
    qint64 first = -1;
    FirstFailure failure;
    {
        ImportConnection db(worker, file);
        ok = db.Ok() && db.Run("BEGIN");
        for (qsizetype from = 0; ok && from < total; from += KeywordImporter::kStagePart) {
            if (worker.stop.load()) {
                ok = false;
                break;
            }
            const qsizetype to = std::min(total, from + KeywordImporter::kStagePart);
            for (qsizetype i = from; ok && i < to; ++i) {
                ok = db.Stage(keywords.Utf8At(fresh[size_t(i)]));
            }
            if (ok) {
                shared.staged.store(to);
                worker.Tell();
            }
        }
        ok = ok && db.Run("COMMIT");
        if (ok) {
            std::unique_lock<std::mutex> hold(worker.lock);
            shared.phase = ImportShared::Phase::Staged;
            worker.Tell();
            worker.changed.wait(hold, [&] { return shared.go || worker.stop.load(); });
            ok = !worker.stop.load();
            if (ok) {
                shared.phase = ImportShared::Phase::Storing;
            }
        }
        // All of the import, or nothing of it; once begun only the caller's
        // leaving (the end of the session) stops it, even inside a statement.
        std::optional<StopAnswered> answered(std::in_place, db.Handle(), &worker.stop);
        ok = ok && db.Run("BEGIN IMMEDIATE") && db.Number("SELECT coalesce(max(id),0)+1 FROM keywords", first);
        if (ok && guarded) {
            // Nothing else can change the file now: the caller looks whether
            // the website is still the one the keywords are for.
            std::unique_lock<std::mutex> hold(worker.lock);
            shared.asked = true;
            worker.Tell();
            worker.changed.wait(hold, [&] { return shared.answered || worker.stop.load(); });
            withdrawn = shared.answered && !shared.allowed;
            ok = !worker.stop.load() && shared.allowed;
        }
        for (qint64 from = 0; ok && from < total; from += KeywordImporter::kMovePart) {
            const qint64 to = std::min<qint64>(total, from + KeywordImporter::kMovePart);
            ok = !db.Stopped() && db.Move(urlId, from, to);
            if (ok) {
                shared.moved.store(to);
                worker.Tell();
            }
        }
        ok = ok && !db.Stopped() && db.Run("COMMIT");
        answered.reset(); // the rollback and the log's return run whatever the flag says
        if (!ok) {
            db.RollBack();
        }
        GiveLogBack(db.Handle(), &worker.stop);
        failure = db.Failure();
        // Closing lets go of the staged keywords, which takes a while for many:
        // the caller is told the outcome only then, so it never waits for it.
    }
    {
        std::lock_guard<std::mutex> hold(worker.lock);
        shared.stored = ok;
        shared.withdrawn = withdrawn;
        shared.first = ok ? first : -1;
        shared.failure = failure;
        shared.phase = ImportShared::Phase::Done;
    }
    worker.Tell();
}

} // namespace

KeywordImporter::KeywordImporter(RankDB& db) : db_(db) {}

std::vector<quint32> KeywordImporter::FreshKeywords(const KeywordStore& keywords, const std::vector<quint32>& indexes,
                                                    qint64 urlId, KeywordStore::Letters letters) {
    std::vector<quint32> fresh;
    fresh.reserve(indexes.size());
    KeywordStore known(true, letters);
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
                                                qint64 urlId, const Progress& progress, const Guard& guard) {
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
    // Outlives the worker, which the caller's leaving stops and joins.
    ImportShared shared;
    DatabaseWorker worker(db_);
    worker.Start([&worker, &shared, file = db_.DataBaseFile, &keywords, &fresh, urlId, guarded = bool(guard)] {
        RunImportWorker(worker, shared, file, keywords, fresh, urlId, guarded);
    });
    qint64 toldStaged = 0, toldMoved = -1;
    bool answered = false, cancelled = false;
    for (;;) {
        ImportShared::Phase phase;
        bool asked = false;
        {
            std::lock_guard<std::mutex> hold(worker.lock);
            phase = shared.phase;
            asked = shared.asked && !shared.answered;
        }
        if (phase == ImportShared::Phase::Done) {
            break;
        }
        if (asked) {
            // Asked on this thread, whose writes the move holds back: the
            // answer reads the file as the worker holds it.
            const bool allowed = guard();
            {
                std::lock_guard<std::mutex> hold(worker.lock);
                shared.answered = true;
                shared.allowed = allowed;
            }
            worker.Tell();
        }
        const qint64 staged = shared.staged.load();
        if (!answered && staged > toldStaged) {
            toldStaged = staged;
            if (progress && !progress(Step::Staging, staged, total)) {
                cancelled = answered = true;
                worker.Stop();
            }
        }
        if (!answered && phase == ImportShared::Phase::Staged && toldStaged == total) {
            answered = true;
            if (progress) {
                progress(Step::Storing, 0, total);
                toldMoved = 0;
            }
            // From now on all of it is stored, or (the caller leaving) none.
            worker.HoldWriters();
            {
                std::lock_guard<std::mutex> hold(worker.lock);
                shared.go = true;
            }
            worker.Tell();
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
    const FirstFailure& failure = shared.failure;
    if (shared.withdrawn && failure.code == 0) {
        outcome.kind = Outcome::Withdrawn;
        return outcome;
    }
    if (cancelled && failure.code == 0) {
        outcome.kind = Outcome::Cancelled;
        return outcome;
    }
    db_.ReportFailure(failure.code != 0 ? failure.code : SQLITE_ERROR, failure.message, failure.sql, true,
                      failure.fault);
    return outcome;
}
