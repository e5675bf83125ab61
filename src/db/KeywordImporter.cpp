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
#include <unordered_set>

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
    // Known from the start for keywords chosen by the caller; a feed's once
    // it has given them all (-1 until then).
    std::atomic<qint64> total{-1};
    std::atomic<qint64> moved{0};

    // The outcome, once Done.
    bool stored = false;
    bool unfed = false; // the feed failed
    qint64 first = -1;
    qint64 given = 0;
    qint64 added = 0;
    FirstFailure failure; // none when cancelled
};

// The worker's own connection to the rank database's file, with the table the
// keywords are staged in.
class ImportConnection {
public:
    ImportConnection(DatabaseWorker& worker, const QString& file) : db_(worker, file, KeywordImporter::kCacheKiB) {
        // The staged keywords go to the connection's temporary file, whatever
        // the library's default: in memory they would cost their whole text.
        // Its commit syncs as the program's own connection's does (the log is
        // written back and synced before the import returns, GiveLogBack).
        ok_ = db_.Ok() && db_.Exec("PRAGMA temp_store=FILE") && db_.Exec("PRAGMA synchronous=NORMAL") &&
              db_.Exec("CREATE TEMP TABLE import_keywords (seq INTEGER PRIMARY KEY, keyword TEXT)");
    }
    ~ImportConnection() {
        for (sqlite3_stmt* s : {stage_, move_, moveLacking_}) {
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
    // Stages one keyword (without NUL characters: the caller takes them out).
    bool Stage(std::string_view keyword) {
        static const char* const kSql = "INSERT INTO temp.import_keywords (keyword) VALUES(?)";
        if (!stage_ && sqlite3_prepare_v2(db_.Handle(), kSql, -1, &stage_, nullptr) != SQLITE_OK) {
            return db_.Fail(kSql);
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
    // Moves the staged keywords numbered (from, to] that the website lacks, in
    // their order; adds those stored to `added`. The part holds no repeats
    // (the staging leaves them out, a part at a time); the website's keywords
    // are looked up by the keyword index, and those moved by an earlier part
    // are the website's by now, so a repeat from another part is left out too.
    bool MoveLacking(qint64 urlId, qint64 from, qint64 to, qint64& added) {
        static const char* const kSql =
            "INSERT INTO keywords (urlid,keyword) "
            "SELECT ?1, s.keyword FROM temp.import_keywords s WHERE s.seq>?2 AND s.seq<=?3 "
            "AND NOT EXISTS (SELECT 1 FROM keywords k WHERE k.keyword=s.keyword AND k.urlid=?1) "
            "ORDER BY s.seq";
        if (!moveLacking_ && sqlite3_prepare_v2(db_.Handle(), kSql, -1, &moveLacking_, nullptr) != SQLITE_OK) {
            return db_.Fail(kSql);
        }
        sqlite3_bind_int64(moveLacking_, 1, urlId);
        sqlite3_bind_int64(moveLacking_, 2, from);
        sqlite3_bind_int64(moveLacking_, 3, to);
        const int rc = sqlite3_step(moveLacking_);
        sqlite3_reset(moveLacking_);
        if (rc != SQLITE_DONE) {
            return db_.Fail(kSql);
        }
        added += sqlite3_changes64(db_.Handle());
        return true;
    }
    void RollBack() { db_.RollBack(); }

private:
    WorkerConnection db_;
    sqlite3_stmt* stage_ = nullptr;
    sqlite3_stmt* move_ = nullptr;
    sqlite3_stmt* moveLacking_ = nullptr;
    bool ok_ = false;
};

// The worker: stages every keyword the feed gives, waits for the caller's go,
// moves them in one transaction. `chosen`: the caller chose the keywords (the
// website's new ones, in its own letter rule), each stored as given, so that
// their ids follow from the first; otherwise the move leaves out what the
// website has and repeats, and a feed that gives nothing stores nothing.
void RunImportWorker(DatabaseWorker& worker, ImportShared& shared, const QString& file,
                     const KeywordImporter::Feed& feed, qint64 urlId, bool guarded, bool chosen) {
    bool ok = false;
    bool withdrawn = false;
    bool unfed = false;
    qint64 first = -1;
    qint64 given = 0, staged = 0, added = 0;
    FirstFailure failure;
    {
        ImportConnection db(worker, file);
        ok = db.Ok() && db.Run("BEGIN");
        if (ok) {
            bool stageFailed = false;
            std::string clean;
            // The keywords staged for the move's part under way, to leave out
            // their repeats: at most a part's, whatever the size.
            std::unordered_set<std::string> inPart;
            const KeywordImporter::Take take = [&](std::string_view keyword) {
                if (stageFailed || worker.stop.load()) {
                    return false;
                }
                ++given;
                if (keyword.find('\0') != std::string_view::npos) {
                    clean.assign(keyword);
                    clean.erase(std::remove(clean.begin(), clean.end(), '\0'), clean.end());
                    keyword = clean;
                }
                if (!chosen && (keyword.empty() || !inPart.emplace(keyword).second)) {
                    return true;
                }
                if (!db.Stage(keyword)) {
                    stageFailed = true;
                    return false;
                }
                ++staged;
                if (staged % KeywordImporter::kMovePart == 0) {
                    inPart.clear();
                }
                if (staged % KeywordImporter::kStagePart == 0) {
                    shared.staged.store(staged);
                    worker.Tell();
                }
                return true;
            };
            const bool fed = feed(take, worker.stop);
            const bool stopped = worker.stop.load();
            unfed = !fed && !stageFailed && !stopped;
            ok = fed && !stageFailed && !stopped;
        }
        ok = ok && db.Run("COMMIT");
        const bool nothing = ok && !chosen && staged == 0;
        if (ok && !nothing) {
            std::unique_lock<std::mutex> hold(worker.lock);
            shared.staged.store(staged);
            shared.total.store(staged);
            shared.phase = ImportShared::Phase::Staged;
            worker.Tell();
            worker.changed.wait(hold, [&] { return shared.go || worker.stop.load(); });
            ok = !worker.stop.load();
            if (ok) {
                shared.phase = ImportShared::Phase::Storing;
            }
        }
        if (!nothing) {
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
            for (qint64 from = 0; ok && from < staged; from += KeywordImporter::kMovePart) {
                const qint64 to = std::min<qint64>(staged, from + KeywordImporter::kMovePart);
                ok = !db.Stopped() && (chosen ? db.Move(urlId, from, to) : db.MoveLacking(urlId, from, to, added));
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
        }
        if (chosen) {
            added = staged;
        }
        failure = db.Failure();
        // Closing lets go of the staged keywords, which takes a while for many:
        // the caller is told the outcome only then, so it never waits for it.
    }
    {
        std::lock_guard<std::mutex> hold(worker.lock);
        shared.stored = ok;
        shared.unfed = unfed;
        shared.withdrawn = withdrawn;
        shared.first = ok && added > 0 ? first : -1;
        shared.given = given;
        shared.added = ok ? added : 0;
        if (ok) {
            shared.total.store(staged);
        }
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
    if (fresh.empty()) {
        return Outcome();
    }
    const Feed feed = [&keywords, &fresh](const Take& take, const std::atomic<bool>&) {
        for (const quint32 i : fresh) {
            if (!take(keywords.Utf8At(i))) {
                return true; // stopped, or refused by the file: the worker knows
            }
        }
        return true;
    };
    return Run(feed, qint64(fresh.size()), urlId, progress, guard);
}

KeywordImporter::Outcome KeywordImporter::Store(const Feed& feed, qint64 urlId, const Progress& progress,
                                                const Guard& guard) {
    return Run(feed, -1, urlId, progress, guard);
}

KeywordImporter::Outcome KeywordImporter::Run(const Feed& feed, qint64 chosen, qint64 urlId, const Progress& progress,
                                              const Guard& guard) {
    Outcome outcome;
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
    // Outlives the worker, which the caller's leaving stops and joins.
    ImportShared shared;
    shared.total.store(chosen);
    DatabaseWorker worker(db_);
    worker.Start([&worker, &shared, file = db_.DataBaseFile, &feed, urlId, guarded = bool(guard), chosen] {
        RunImportWorker(worker, shared, file, feed, urlId, guarded, chosen >= 0);
    });
    qint64 toldStaged = 0, toldTotal = chosen, toldMoved = -1, total = chosen;
    bool told = false, answered = false, cancelled = false;
    for (;;) {
        ImportShared::Phase phase;
        bool asked = false;
        qint64 staged = 0;
        {
            std::lock_guard<std::mutex> hold(worker.lock);
            phase = shared.phase;
            asked = shared.asked && !shared.answered;
            staged = shared.staged.load();
            total = shared.total.load(); // a feed's, once everything is staged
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
        const bool allStaged = phase != ImportShared::Phase::Staging;
        // Each count is told once: the last one may already have been told
        // while the worker was still marking the staging done.
        if (!answered && (staged > toldStaged || total != toldTotal || (allStaged && !told))) {
            toldStaged = staged;
            toldTotal = total;
            told = true;
            if (progress && !progress(Step::Staging, staged, total)) {
                cancelled = answered = true;
                worker.Stop();
            }
        }
        if (!answered && allStaged) {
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
    outcome.given = shared.given;
    outcome.added = shared.added;
    if (shared.stored) {
        outcome.kind = Outcome::Stored;
        outcome.first = shared.first;
        total = shared.total.load();
        if (progress && total >= 0 && toldMoved < total) {
            progress(Step::Storing, total, total);
        }
        return outcome;
    }
    const FirstFailure& failure = shared.failure;
    if (shared.unfed && failure.code == 0) {
        outcome.kind = Outcome::Unfed;
        return outcome;
    }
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
