// Two works writing the rank database at once, each on the connection the
// program gives it: a rank check storing what a local engine on 127.0.0.1
// serves, while another work holds the file at a chosen step (the engine's
// first page): another program's connection, a keyword import's move, a long
// deletion, Optimize Database, the main window's own edits and the
// preferences' profile store, a reader holding an old snapshot (the start's
// background check). The collision is made by construction: the other work
// takes the file before the page is sent and lets it go only once the check
// has said that it waits. Then every row of the check is stored as the engine
// served it, the other work did what it does, and no message or log line holds
// SQLite's own text.
//
// The file holds about a million stored results, as a user's file does after a
// few years (the case): made once with one statement and copied for
// each case, so every case meets a file whose indexes and log are of that size.

#include "../check/FakeEngine.h"
#include "OrphanRows.h"
#include "Session.h"
#include "TestSupport.h"

#include "check/RankCheck.h"
#include "db/DBGlobals.h"
#include "db/DatabaseOptimizer.h"
#include "db/DatabaseWait.h"
#include "db/DatabaseWorker.h"
#include "db/KeywordImporter.h"
#include "db/RankDB.h"
#include "runtime/Dialogs.h"
#include "runtime/SQLiteDatabase.h"
#include "runtime/Thread.h"
#include "ui/windows/WNDOptimizeDatabase.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace {

constexpr int kBulkRows = 1000000;
const char* const kPreviousDate = "2026-01-05 09:00:00";

// The template: the checked website "alpha" with two keywords, a previous
// check of them, two engines; the website "gamma" to delete; and a million
// results of the website "bulk" over a thousand dates.
struct Template {
    QString file;
    qint64 alpha = 0, gamma = 0, bulk = 0;
};
Template MakeTemplate(FakeEngine& engine) {
    const QString folder = QDir(qvtest::Home()).filePath(QStringLiteral("writers-template"));
    QDir().mkpath(folder);
    RankDB db;
    db.NewDB(QStringLiteral("Ostrelle"), folder);
    EXPECT_EQ(db.LastErrorCode, 0);
    for (const QString& name : {QStringLiteral("engineA"), QStringLiteral("engineB")}) {
        EXPECT_TRUE(
            db.SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES(?,?,?,?)"),
                          {name, engine.Template(name), QStringLiteral("Test"), FakeEngine::Expression()}));
    }
    const qint64 alpha = db.AddURL(QStringLiteral("http://www.alpha.test"));
    db.AddKeywordForURL(QStringLiteral("red shoes"), alpha);
    db.AddKeywordForURL(QStringLiteral("blue hats"), alpha);
    const qint64 gamma = db.AddURL(QStringLiteral("http://gamma.test"));
    db.AddKeywordForURL(QStringLiteral("gamma one"), gamma);
    const qint64 bulk = db.AddURL(QStringLiteral("http://bulk.test"));
    const qint64 bulkKeyword = db.AddKeywordForURL(QStringLiteral("bulk keyword"), bulk);
    EXPECT_TRUE(db.CommitDB());
    // The previous check of alpha: positions 1 to 3 of each pair one lower
    // than the engine serves them now, so the check reads each one back.
    EXPECT_TRUE(db.SQLExecute(
        QStringLiteral("WITH RECURSIVE p(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM p WHERE i<3) "
                       "INSERT INTO checks (urlId,keywordId,seId,rank,title,foundurl,found,dateChecked) "
                       "SELECT k.urlId, k.id, s.id, p.i+1, 'Old', "
                       "'http://other'||p.i||'.example/'||replace(k.keyword,' ','-'), 0, ? "
                       "FROM keywords k, searchengines s, p WHERE k.urlId=? AND s.name IN ('engineA','engineB')"),
        {QString::fromLatin1(kPreviousDate), alpha}));
    EXPECT_TRUE(db.SQLExecute(
        QStringLiteral("INSERT INTO checks (urlId,keywordId,seId,rank,title,foundurl,found,dateChecked) SELECT urlId, "
                       "id, (SELECT min(id) FROM searchengines), 4, 'Gamma', 'http://gamma.test/', 1, ? FROM keywords "
                       "WHERE urlId=?"),
        {QString::fromLatin1(kPreviousDate), gamma}));
    EXPECT_TRUE(db.SQLExecute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<?) "
                       "INSERT INTO checks (urlId,keywordId,seId,rank,title,foundurl,found,dateChecked) "
                       "SELECT ?, ?, (SELECT min(id) FROM searchengines), 1+i%50, 'Bulk '||i, "
                       "'http://b'||(i%50)||'.example/', i%50=7, datetime('2020-01-01', '+'||(i/1000)||' days') "
                       "FROM n"),
        {kBulkRows - 1, bulk, bulkKeyword}));
    EXPECT_TRUE(db.CommitDB());
    db.CloseDB();
    return {QDir(folder).filePath(QStringLiteral("Ostrelle")), alpha, gamma, bulk};
}

// A case's rank database, installed as the program's own in a folder of its
// own: a copy of `from`, or a new file; nullptr when it could not be opened.
RankDB* OpenCase(qvtest::Session& session, const QString& name, const QString& from = {}) {
    session.AnswerModals(nullptr);
    Dialogs::ClearMessageLog();
    const QString folder = QDir(qvtest::Home()).filePath(name);
    QDir().mkpath(folder);
    if (!from.isEmpty() && !QFile::copy(from, QDir(folder).filePath(QStringLiteral("Ostrelle")))) {
        return nullptr;
    }
    DBGlobals::SetColumns();
    RankDB* db = session.UseRankDB(std::make_unique<RankDB>());
    db->NewDB(QStringLiteral("Ostrelle"), folder);
    return db->LastErrorCode == 0 ? db : nullptr;
}

// What the check must store for alpha, as the engine serves it: keyword |
// engine | rank | address | found | last rank, ordered.
QString Expected(const FakeEngine& engine, int depth, int kept) {
    QStringList rows;
    for (const QString& e : {QStringLiteral("engineA"), QStringLiteral("engineB")}) {
        for (const QString& k : {QStringLiteral("blue hats"), QStringLiteral("red shoes")}) {
            const int own = engine.positions.value(e).value(k, -1);
            for (int p = 1; p <= depth; ++p) {
                if (p != own && p > kept) {
                    continue;
                }
                const QString url =
                    p == own ? engine.siteUrl
                             : QStringLiteral("http://other%1.example/%2").arg(p).arg(QString(k).replace(' ', '-'));
                const QString last = p != own && p <= 3 ? QString::number(p + 1) : QString();
                rows << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(k, e).arg(p).arg(url).arg(p == own ? 1 : 0).arg(last);
            }
        }
    }
    rows.sort();
    return rows.join(QLatin1Char('\n'));
}

// SQLite's own words, which no message or log line of the check may hold.
bool HoldsRawText(const QString& text) {
    for (const char* raw : {"database is locked", "Error: ", "SELECT ", "INSERT ", "BEGIN", "SQLITE", "sqlite"}) {
        if (text.contains(QLatin1String(raw))) {
            return true;
        }
    }
    return false;
}

enum class Other { Program, KeywordImport, LongDelete, OptimizeDatabase, OwnEdits, Reader };
enum class Answer { Waits, Refused, NoCollision };

struct Case {
    const char* name;
    Other other;
    Answer answer;
};

// A cooperative thread's work that holds the other writers.
struct HeldWork {
    Thread thread;
    bool holding = false;
    bool released = false;
    bool ok = false;
};

TEST(Writers, EveryPairOfWritersStoresEveryRowOfTheCheck) {
    ResetCheckPreferencesWithoutPauses();
    FakeEngine engine;
    engine.positions[QStringLiteral("engineA")][QStringLiteral("red shoes")] = 12;
    engine.positions[QStringLiteral("engineA")][QStringLiteral("blue hats")] = 4;
    engine.positions[QStringLiteral("engineB")][QStringLiteral("red shoes")] = 27;
    engine.siteUrl = QStringLiteral("http://www.alpha.test/landing");
    const Template made = MakeTemplate(engine);
    const QString bulkRows = QStringLiteral("SELECT count(*) FROM checks WHERE urlId=%1").arg(made.bulk);
    ASSERT_EQ(qvtest::SqliteQuery(made.file, bulkRows).toStdString(), std::to_string(kBulkRows));

    const Case cases[] = {
        {"another program holds the file", Other::Program, Answer::Waits},
        {"a keyword import moves its keywords", Other::KeywordImport, Answer::Waits},
        {"a website is deleted", Other::LongDelete, Answer::Waits},
        {"Optimize Database is asked for", Other::OptimizeDatabase, Answer::Refused},
        {"the main window's edits and the profile store", Other::OwnEdits, Answer::NoCollision},
        {"a reader holds an old snapshot", Other::Reader, Answer::NoCollision},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::Session session;
        RankDB* db = OpenCase(session, QStringLiteral("writers-%1").arg(++index), made.file);
        ASSERT_TRUE(db);
        const QString file = db->DataBaseFile;
        const qint64 alpha = made.alpha, gamma = made.gamma;
        const QList<qint64> engines = {db->GetSearchEngineIDForName(QStringLiteral("engineA")),
                                       db->GetSearchEngineIDForName(QStringLiteral("engineB"))};

        RankCheck run;
        run.SetRandom([] { return 0.5; });
        run.SocketTimeoutMs = qvtest::kHangMs;
        QStringList log;
        bool waited = false;
        int finished = 0;
        // The other work, started as the engine serves the first page.
        sqlite3* other = nullptr;
        // Another work of the program's own that has the file (as the
        // optimisation's connection has it while it removes): listed, so the
        // import's or the deletion's worker waits for it to let go.
        SQLiteDatabase listed(file);
        std::atomic<bool> listedStop{false};
        std::optional<ListedConnection> listing;
        HeldWork work;
        bool started = false;
        auto release = [&] {
            work.released = true;
            if (other) {
                EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            }
            if (listing) {
                EXPECT_TRUE(listed.Commit());
                listing.reset();
            }
        };
        auto holdListed = [&] {
            ASSERT_TRUE(listed.Connect());
            listing.emplace(listed, listedStop);
            ASSERT_TRUE(listed.Begin());
        };
        run.OnLog = [&](const QString& line) {
            log << line;
            if (line.startsWith(QStringLiteral("Waiting for another task"))) {
                // Let go from the event loop: it turns while the check waits.
                waited = true;
                QTimer::singleShot(0, &run, release);
            }
        };
        run.OnFinished = [&] { ++finished; };
        engine.layout = [&](const QList<QByteArray>& lines) {
            QByteArray body = "<html><body>" + lines.join() + "</body></html>";
            if (started) {
                return body;
            }
            started = true;
            switch (c.other) {
            case Other::Program:
            case Other::Reader:
                EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
                sqlite3_busy_timeout(other, qvtest::kHangMs);
                if (c.other == Other::Program) {
                    EXPECT_EQ(sqlite3_exec(other,
                                           "BEGIN IMMEDIATE; INSERT INTO urls (url) VALUES ('http://other.test')",
                                           nullptr, nullptr, nullptr),
                              SQLITE_OK);
                } else {
                    EXPECT_EQ(sqlite3_exec(other, "BEGIN; SELECT count(*) FROM checks", nullptr, nullptr, nullptr),
                              SQLITE_OK);
                }
                break;
            case Other::KeywordImport:
                // Told that the move begins, the import holds the other
                // writers before its thread next gives up its turn; its
                // worker then waits for the listed connection.
                holdListed();
                work.thread.OnRun = [&] {
                    QStringList keywords;
                    for (int i = 0; i < 500; ++i) {
                        keywords << QStringLiteral("imported %1").arg(i);
                    }
                    work.ok = KeywordImporter(*db)
                                  .Store(keywords, gamma,
                                         [&](KeywordImporter::Step step, qint64, qint64) {
                                             work.holding = work.holding || step == KeywordImporter::Step::Storing;
                                             return true;
                                         })
                                  .Ok();
                };
                work.thread.Start();
                EXPECT_TRUE(qvtest::WaitUntil([&] { return work.holding; }));
                break;
            case Other::LongDelete:
                // The deletion holds the other writers before its thread
                // first gives up its turn; its worker waits for the listed
                // connection.
                holdListed();
                work.thread.OnRun = [&] {
                    work.holding = true;
                    work.ok = db->DeleteURL(gamma);
                };
                work.thread.Start();
                EXPECT_TRUE(qvtest::WaitUntil([&] { return work.holding; }));
                break;
            case Other::OptimizeDatabase: {
                // Through the window, as the menu command opens it: refused
                // before it shows. (Shown, it is cancelled at once.)
                QTimer::singleShot(0, &run, [] {
                    if (WNDOptimizeDatabase::Exists() && WNDOptimizeDatabase::Get()->isVisible()) {
                        ADD_FAILURE() << "Optimize Database opened during the check";
                        WNDOptimizeDatabase::Get()->PushButton2->click();
                    }
                });
                WNDOptimizeDatabase::Get()->ShowModal();
                EXPECT_FALSE(WNDOptimizeDatabase::Exists());
                break;
            }
            case Other::OwnEdits:
                work.ok = db->AddURL(QStringLiteral("http://delta.test")) > 0 &&
                          db->AddKeywordForURL(QStringLiteral("delta"), gamma) > 0 &&
                          db->SetgaTableIdForURLId(alpha, QStringLiteral("ga:1234")) && db->CommitDB();
                break;
            }
            return body;
        };

        RankCheckPacing::Settings pacing;
        pacing.maxResults = 30;
        pacing.storeResults = 3;
        pacing.maxConnections = 1; // one page at a time: the first is the one the other work meets
        pacing.connectionDelay = 0.002;
        pacing.urlMinConnectionDelay = 0.001;
        pacing.urlConnectionDelay = 0.002;
        ASSERT_TRUE(run.Start({alpha}, engines, pacing));
        ASSERT_TRUE(qvtest::WaitUntil([&] { return finished == 1; })) << log.join('\n').toStdString();
        if (c.other == Other::Reader) {
            release();
        }
        if (c.other == Other::KeywordImport || c.other == Other::LongDelete) {
            ASSERT_TRUE(qvtest::WaitUntil([&] { return !work.thread.IsRunning(); }));
        }
        if (other) {
            sqlite3_close(other);
        }

        // Every row, as served.
        db->CommitDB();
        const QString moment = run.CheckDate().SQLDateTime();
        EXPECT_EQ(qvtest::SqliteQuery(
                      file, QStringLiteral("SELECT k.keyword||'|'||s.name||'|'||c.rank||'|'||c.foundurl||'|'||c.found||"
                                           "'|'||ifnull(c.lastRank,'') FROM checks c JOIN keywords k ON "
                                           "c.keywordId=k.id JOIN searchengines s ON c.seId=s.id WHERE c.urlId=%1 AND "
                                           "c.dateChecked='%2' ORDER BY 1")
                                .arg(alpha)
                                .arg(moment))
                      .toStdString(),
                  Expected(engine, pacing.maxResults, pacing.storeResults).toStdString());
        EXPECT_EQ(run.GetTally().done, 4);
        EXPECT_EQ(run.GetTally().failed, 0) << log.join('\n').toStdString();
        const QHash<QString, RankDB::CheckRun> runs = db->GetCheckRuns(alpha);
        ASSERT_FALSE(runs.isEmpty());
        EXPECT_TRUE(runs.value(moment).Complete()) << runs.value(moment).done << " of " << runs.value(moment).planned;

        // The user is told where the check waits, or where the other work is
        // refused; in plain words.
        EXPECT_EQ(waited, c.answer == Answer::Waits) << log.join('\n').toStdString();
        if (c.answer == Answer::Refused) {
            ASSERT_EQ(Dialogs::MessageLog().size(), 1);
            EXPECT_EQ(Dialogs::MessageLog().first().message, cDBStrings::kCheckUnderWay());
            EXPECT_EQ(Dialogs::MessageLog().first().explanation, cDBStrings::kCheckUnderWayMSG());
        } else {
            EXPECT_TRUE(Dialogs::MessageLog().isEmpty()) << Dialogs::MessageLog().first().explanation.toStdString();
        }
        for (const Dialogs::MessageRequest& shown : Dialogs::MessageLog()) {
            EXPECT_FALSE(HoldsRawText(shown.message + shown.explanation)) << shown.explanation.toStdString();
        }
        for (const QString& line : std::as_const(log)) {
            EXPECT_FALSE(HoldsRawText(line)) << line.toStdString();
        }

        // And the other work did its own.
        const auto count = [&](const QString& sql) { return qvtest::SqliteQuery(file, sql); };
        switch (c.other) {
        case Other::Program:
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM urls WHERE url='http://other.test'")),
                      QStringLiteral("1"));
            break;
        case Other::KeywordImport:
            EXPECT_TRUE(work.ok);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=%1").arg(gamma)),
                      QStringLiteral("501"));
            break;
        case Other::LongDelete:
            EXPECT_TRUE(work.ok);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM urls WHERE id=%1").arg(gamma)), QStringLiteral("0"));
            EXPECT_EQ(qvtest::OrphanRows(file), QStringList());
            break;
        case Other::OptimizeDatabase:
        case Other::Reader:
            break;
        case Other::OwnEdits:
            EXPECT_TRUE(work.ok);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM keywords WHERE keyword='delta'")),
                      QStringLiteral("1"));
            EXPECT_EQ(db->GetgaTableIdForURLId(alpha), QStringLiteral("ga:1234"));
            break;
        }
        // Nothing removed from the file but what the other work removes.
        EXPECT_EQ(count(bulkRows).toStdString(), std::to_string(kBulkRows));
        engine.layout = nullptr;
        session.End();
        QFile::remove(file);
    }
}

// The works beside each other that the check is not part of: a worker (a
// keyword import, a deletion) or the optimisation meeting another work of the
// program's own that has the file (a listed connection, as the optimisation's
// and every worker's are) waits for it past the busy timeout, however long it
// writes, and then does all of its work; the main context, which cannot wait
// in turns, meets another program's lock for no longer than the one wait's
// limit (db/DatabaseWait.h, short here) and is refused in plain words that
// name another program, nothing kept. The hold outlasts the busy timeout by
// construction: it is let go only once a second more has passed.
TEST(Writers, AWorkWaitsForAnotherWorkOfTheProgramPastTheBusyTimeout) {
    enum class Work { KeywordImport, LongDelete, Optimization, MainContextEdit };
    struct WorkCase {
        const char* name;
        Work work;
    };
    const WorkCase cases[] = {
        {"a keyword import", Work::KeywordImport},
        {"a website's deletion", Work::LongDelete},
        {"Optimize Database", Work::Optimization},
        {"an edit in the main context, behind another program", Work::MainContextEdit},
    };
    int index = 0;
    for (const WorkCase& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::Session session;
        RankDB* db = OpenCase(session, QStringLiteral("works-%1").arg(++index));
        ASSERT_TRUE(db);
        const QString file = db->DataBaseFile;
        const qint64 site = db->AddURL(QStringLiteral("http://site.test"));
        const qint64 keyword = db->AddKeywordForURL(QStringLiteral("kept keyword"), site);
        ASSERT_TRUE(db->SQLExecute(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<40) INSERT INTO checks "
                "(urlId,keywordId,seId,rank,title,foundurl,found,dateChecked) SELECT ?, ?, 1, i, 'Other', "
                "'http://other'||i||'.test/', 0, '2026-02-01 10:00:00' FROM n"),
            {site, keyword}));
        ASSERT_TRUE(db->CommitDB());

        // The other work that has the file.
        SQLiteDatabase holder(file);
        ASSERT_TRUE(holder.Connect());
        std::atomic<bool> holderStop{false};
        std::optional<ListedConnection> listing;
        if (c.work != Work::MainContextEdit) {
            listing.emplace(holder, holderStop);
        }
        ASSERT_TRUE(holder.Begin());
        ASSERT_TRUE(holder.Execute(QStringLiteral("INSERT INTO urls (url) VALUES ('http://holder.test')")));

        bool ended = false;
        bool ok = false;
        DatabaseOptimizer::Outcome optimized;
        Thread thread;
        std::thread optimizer;
        switch (c.work) {
        case Work::KeywordImport:
            thread.OnRun = [&] {
                ok = KeywordImporter(*db).Store({QStringLiteral("one"), QStringLiteral("two")}, site).Ok();
                ended = true;
            };
            thread.Start();
            break;
        case Work::LongDelete:
            thread.OnRun = [&] {
                ok = db->DeleteURL(site);
                ended = true;
            };
            thread.Start();
            break;
        case Work::Optimization:
            // The copy is put in place as the window does, on the thread of
            // the program's own connection, once the work has ended.
            optimizer = std::thread([&] {
                DatabaseOptimizer::Control control;
                control.putInPlaceLater = true;
                optimized = DatabaseOptimizer::Run(file, 5, -1, nullptr, control);
                ended = true;
            });
            break;
        case Work::MainContextEdit:
            // Refused once the wait's limit has passed.
            cDB::SetMainLockWaitMs(500);
            EXPECT_LE(db->AddURL(QStringLiteral("http://edit.test")), 0);
            cDB::SetMainLockWaitMs(0);
            ended = true;
            break;
        }
        if (c.work != Work::MainContextEdit) {
            qvtest::Pump(SQLiteDatabase::kBusyTimeoutMs + 1000);
            EXPECT_FALSE(ended) << "the work waits for as long as the other holds the file";
        }
        EXPECT_TRUE(holder.Commit());
        listing.reset();
        holder.Close();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return ended; }));
        if (optimizer.joinable()) {
            optimizer.join();
            DatabaseOptimizer::PutInPlace(*db, optimized);
        }
        db->CommitDB();

        const auto sql = [&](const QString& text) { return qvtest::SqliteQuery(file, text); };
        EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM urls WHERE url='http://holder.test'")), QStringLiteral("1"));
        switch (c.work) {
        case Work::KeywordImport:
            EXPECT_TRUE(ok);
            EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=%1").arg(site)),
                      QStringLiteral("3"));
            break;
        case Work::LongDelete:
            EXPECT_TRUE(ok);
            EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM urls WHERE id=%1").arg(site)), QStringLiteral("0"));
            EXPECT_EQ(qvtest::OrphanRows(file), QStringList());
            break;
        case Work::Optimization:
            EXPECT_TRUE(optimized.removed) << optimized.error.toStdString();
            EXPECT_TRUE(optimized.compacted) << optimized.error.toStdString();
            EXPECT_EQ(optimized.rowsRemoved, 35);
            EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM checks")), QStringLiteral("5"));
            break;
        case Work::MainContextEdit:
            EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM urls WHERE url='http://edit.test'")),
                      QStringLiteral("0"));
            ASSERT_EQ(Dialogs::MessageLog().size(), 1);
            EXPECT_EQ(Dialogs::MessageLog().first().explanation, DatabaseWaitStrings::kOtherProgramTooLongMs(500));
            break;
        }
        if (c.work != Work::MainContextEdit) {
            EXPECT_TRUE(Dialogs::MessageLog().isEmpty()) << Dialogs::MessageLog().first().explanation.toStdString();
        }
        for (const Dialogs::MessageRequest& shown : Dialogs::MessageLog()) {
            EXPECT_FALSE(HoldsRawText(shown.message + shown.explanation)) << shown.explanation.toStdString();
        }
        session.End();
    }
}

// Cooperative threads that wait for the lock at once, each in its own turns:
// a statement bound only once its thread has the lock keeps its own values
// (the statement is shared by the connection's cache), and a write that
// begins while another thread's transaction is open joins it.
TEST(Writers, ThreadsWaitingForTheLockTogetherKeepTheirOwnWrites) {
    qvtest::Session session;
    RankDB* db = OpenCase(session, QStringLiteral("together"));
    ASSERT_TRUE(db);
    const QString file = db->DataBaseFile;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const QStringList urls = {QStringLiteral("http://a.test"), QStringLiteral("http://b.test"),
                              QStringLiteral("http://c.test")};
    std::vector<std::unique_ptr<Thread>> threads;
    int started = 0;
    int stored = 0;
    for (qsizetype i = 0; i < urls.size(); ++i) {
        auto thread = std::make_unique<Thread>();
        thread->OnRun = [&, i] {
            ++started;
            // The first two by the same statement, the third in an operation.
            const bool ok = i < 2 ? db->SQLExecute(QStringLiteral("INSERT INTO urls (url) VALUES(?)"), {urls[i]})
                                  : db->AddURL(urls[i]) > 0;
            stored += ok ? 1 : 0;
        };
        thread->Start();
        threads.push_back(std::move(thread));
    }
    // Each thread gives up its turn only where it waits for the lock.
    ASSERT_TRUE(qvtest::WaitUntil([&] { return started == 3; }));
    EXPECT_EQ(stored, 0);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    ASSERT_TRUE(qvtest::WaitUntil(
        [&] { return std::none_of(threads.begin(), threads.end(), [](const auto& t) { return t->IsRunning(); }); }));
    EXPECT_EQ(stored, 3);
    EXPECT_TRUE(db->CommitDB());
    EXPECT_EQ(qvtest::SqliteQuery(file, QStringLiteral("SELECT group_concat(url) FROM (SELECT url FROM urls WHERE "
                                                       "url LIKE '%.test' ORDER BY url)")),
              urls.join(QLatin1Char(',')));
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
}

} // namespace
