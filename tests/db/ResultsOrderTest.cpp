// The results table's rows come from a reader on a thread of its own, by the
// check's engines one name after the other where the table is ordered by the
// engine: whichever way they are read, the rows are exactly those the sqlite3
// tool reads from the same file as it was before the reading indexes were
// added, in the table's order: engine names and keywords as people read them
// (those that read the same by their stored text), numbers by value, then the
// order the rows were stored in. The check is shaped to catch a wrong part:
// engines sharing a name, names differing in letter case only, an engine
// without a name, rows of unknown engines and keywords, ties on every sort
// column, keywords whose numbers sort by value, and rows stored in an order
// unrelated to keyword or rank.

#include "DbTestSupport.h"
#include "ReaderHold.h"
#include "db/DBGlobals.h"
#include "db/ResultsStream.h"
#include "runtime/ReadingOrder.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr const char* kOrderLatest = "2012-03-08 10:00:00";
constexpr const char* kOrderOlder = "2012-03-01 10:00:00";
constexpr int kOrderKeywords = 700;

struct OrderFixture {
    std::unique_ptr<RankDB> db;
    // The same file as it was before the reading indexes, for the sqlite3
    // tool's answer.
    QString before;
};

OrderFixture MakeOrderFixture() {
    OrderFixture f;
    f.db = dbtest::EmptyRankDB();
    RankDB& db = *f.db;
    const QString make[] = {
        QStringLiteral("INSERT INTO urls (id, url) VALUES (1, 'http://ours.example/'), (2, 'http://theirs.example/')"),
        QStringLiteral("INSERT INTO searchengines (id, name, url) VALUES (9001, 'Zeta', 'z'), (9002, 'Zeta', 'z2'),"
                       " (9003, 'alpha', 'a'), (9004, 'Alpha', 'A'), (9005, NULL, 'n'), (9006, 'Mid', 'm')"),
        QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<%1)"
                       " INSERT INTO keywords (id, urlId, keyword) SELECT i, 1 + (i % 50 = 0), 'keyword '||i FROM k")
            .arg(kOrderKeywords),
        // Every keyword on every engine of ours (and one no table knows), an
        // own row or two and results of others, ranks with many ties and a few
        // missing, stored in a scrambled order; the keyword 99999 is unknown.
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%1*7*4-1),"
                       " r(i, k, e, slot) AS (SELECT i, 1 + (i/28) % %1, 9001 + (i/4) % 7, i % 4 FROM n)"
                       " INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked)"
                       " SELECT CASE WHEN k = 77 AND slot = 0 THEN 99999 ELSE k END, slot < 1 + (k % 3 = 0),"
                       " CASE WHEN k % 50 = 0 THEN 2 ELSE 1 END, e,"
                       " CASE WHEN (k + slot) % 37 = 0 THEN NULL ELSE 1 + (k * 7 + slot * 3) % 9 END,"
                       " 'Page '||k||' of '||slot, 'http://site'||slot||'.example/'||k, d"
                       " FROM r, (SELECT '%2' AS d UNION ALL SELECT '%3')"
                       " ORDER BY (i * 7919 + length(d)) % 9973, i")
            .arg(kOrderKeywords)
            .arg(QString::fromLatin1(kOrderLatest), QString::fromLatin1(kOrderOlder)),
    };
    for (const QString& sql : make) {
        EXPECT_TRUE(db.SQLExecute(sql));
    }
    EXPECT_TRUE(db.CommitDB());
    f.before = dbtest::PathOf(QStringLiteral("before.db"));
    QFile::remove(f.before);
    dbtest::Sqlite3(db.DataBaseFile, QStringLiteral("VACUUM INTO '%1'").arg(f.before));
    qvtest::SqliteQuery(f.before, QStringLiteral("DROP INDEX %1; DROP INDEX %2;")
                                      .arg(QString::fromLatin1(RankDB::kOwnResultsIndex),
                                           QString::fromLatin1(RankDB::kAllResultsIndex)));
    return f;
}

} // namespace

TEST(ResultsOrder, EveryRowInTheOrderOfThePlainSortedStatement) {
    OrderFixture f = MakeOrderFixture();
    RankDB& db = *f.db;
    QList<qint64> many;
    for (qint64 id = 5; id <= 300; ++id) {
        many << id;
    }
    struct Case {
        const char* name;
        std::function<void(ResultsQuery&)> choose;
        // The statement's condition in the sqlite3 tool's own words (for the
        // search and the chosen keywords).
        const char* where;
        bool byEngine;
    };
    const Case cases[] = {
        {"the website's own, by engine", [](ResultsQuery&) {}, "checks.urlId=1 AND Found=1", true},
        {"the website's own, engines descending", [](ResultsQuery& q) { q.direction = QStringLiteral("DESC"); },
         "checks.urlId=1 AND Found=1", true},
        {"every result, by engine",
         [](ResultsQuery& q) {
             q.allResults = true;
             q.orderSuffix = QStringLiteral(",keywordid");
         },
         "checks.urlId=1", true},
        {"every result, engines descending",
         [](ResultsQuery& q) {
             q.allResults = true;
             q.direction = QStringLiteral("DESC");
             q.orderSuffix = QStringLiteral(",keywordid");
         },
         "checks.urlId=1", true},
        {"many keywords chosen",
         [&](ResultsQuery& q) {
             q.allResults = true;
             q.orderSuffix = QStringLiteral(",keywordid");
             q.keywordIds = many;
         },
         "checks.urlId=1 AND +checks.keywordId BETWEEN 5 AND 300", true},
        {"a search",
         [](ResultsQuery& q) {
             q.searchColumn = QStringLiteral("title");
             q.searchText = QStringLiteral("PAGE 1");
         },
         "checks.urlId=1 AND instr(lower(title), 'page 1') AND Found=1", false},
        {"a saved filter's condition", [](ResultsQuery& q) { q.filterCondition = QStringLiteral("rank<5"); },
         "checks.urlId=1 AND (rank<5) AND Found=1", false},
        {"the older check", [](ResultsQuery& q) { q.date = QString::fromLatin1(kOrderOlder); },
         "checks.urlId=1 AND Found=1", true},
        {"sorted by keyword: the whole check sorted",
         [](ResultsQuery& q) {
             q.orderColumn = QStringLiteral("keyword");
             q.allResults = true;
             q.orderSuffix = QStringLiteral(",keywordid");
         },
         "checks.urlId=1", false},
        {"sorted by rank, descending",
         [](ResultsQuery& q) {
             q.orderColumn = QStringLiteral("rank");
             q.direction = QStringLiteral("DESC");
         },
         "checks.urlId=1 AND Found=1", false},
        {"a few keywords, by their own index", [&](ResultsQuery& q) { q.keywordIds = many.mid(0, 10); },
         "+checks.urlId=1 AND checks.keywordId BETWEEN 5 AND 14 AND Found=1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsQuery q;
        q.urlId = 1;
        q.date = QString::fromLatin1(kOrderLatest);
        q.orderColumn = QStringLiteral("name");
        q.orderSuffix = QStringLiteral(",rank");
        c.choose(q);
        const QString groupColumn = q.orderColumn;
        q.columns = QStringLiteral("checks.id,") + groupColumn;

        // The rows as the sqlite3 tool reads them, unsorted, with what they
        // sort by: the group column (engine names and keywords as people
        // read them, then by their stored text), the tail column, then the
        // order they were stored in.
        const QString tail = q.orderSuffix.mid(1);
        const QString statement =
            QStringLiteral("SELECT checks.id, %1, %1 IS NULL, %2, %2 IS NULL FROM checks JOIN searchengines ON "
                           "checks.seId=searchengines.id JOIN keywords ON checks.keywordId=keywords.id WHERE %3 AND "
                           "dateChecked='%4'")
                .arg(groupColumn, tail, QString::fromLatin1(c.where), q.date);
        struct Sorted {
            QString group;
            bool groupNull = false;
            qint64 tail = 0;
            bool tailNull = false;
        };
        QHash<QString, Sorted> by;
        QStringList expected;
        for (const QString& line : dbtest::Sqlite3(f.before, statement).split(QLatin1Char('\n'))) {
            const QStringList v = line.split(QLatin1Char('|'));
            ASSERT_EQ(v.size(), 5) << line.toStdString();
            by.insert(v[0], {v[1], v[2] == QLatin1String("1"), v[3].toLongLong(), v[4] == QLatin1String("1")});
            expected << v[0] + QLatin1Char('|') + v[1];
        }
        ASSERT_GT(expected.size(), 20);
        const bool words = groupColumn != QLatin1String("rank");
        const int sign = q.direction == QLatin1String("DESC") ? -1 : 1;
        // A few chosen keywords are read by their own index: rows equal in
        // every sort column come in no promised order.
        const bool idBreaksTies = q.keywordIds.isEmpty() || q.keywordIds.size() > 10;
        const auto three = [](qint64 a, qint64 b) { return a < b ? -1 : (a > b ? 1 : 0); };
        const auto compare = [&](const QString& a, const QString& b) {
            const QString ida = a.section(QLatin1Char('|'), 0, 0);
            const QString idb = b.section(QLatin1Char('|'), 0, 0);
            const Sorted x = by.value(ida);
            const Sorted y = by.value(idb);
            int order = 0;
            if (x.groupNull != y.groupNull) {
                order = x.groupNull ? -1 : 1; // NULL first
            } else if (words) {
                order = ReadingOrder::Compare(x.group, y.group);
                if (order == 0) {
                    order = x.group.compare(y.group);
                }
            } else {
                order = three(x.group.toLongLong(), y.group.toLongLong());
            }
            if (order != 0) {
                return sign * order;
            }
            if (x.tailNull != y.tailNull) {
                return x.tailNull ? -1 : 1;
            }
            if (x.tail != y.tail) {
                return three(x.tail, y.tail);
            }
            return idBreaksTies ? three(ida.toLongLong(), idb.toLongLong()) : 0;
        };
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const QString& a, const QString& b) { return compare(a, b) < 0; });
        // Rows the order leaves tied may come either way, the rest exactly.
        const auto same = [&](const QStringList& got) {
            if (got.size() != expected.size()) {
                return ::testing::AssertionFailure() << got.size() << " rows, not " << expected.size();
            }
            QStringList a = got;
            QStringList b = expected;
            a.sort();
            b.sort();
            if (a != b) {
                return ::testing::AssertionFailure() << "other rows";
            }
            for (qsizetype i = 0; i < got.size(); ++i) {
                if (got[i] != expected[i] && compare(got[i], expected[i]) != 0) {
                    return ::testing::AssertionFailure()
                           << "row " << i << ": " << got[i].toStdString() << " for " << expected[i].toStdString();
                }
            }
            return ::testing::AssertionSuccess();
        };

        const std::optional<RankDB::ResultsByEngine> parts = db.GetSQLToDisplayResultsByEngine(q);
        EXPECT_EQ(parts.has_value(), c.byEngine);
        std::unique_ptr<ResultsStream> stream =
            parts ? std::make_unique<ResultsStream>(db.DataBaseFile, *parts)
                  : std::make_unique<ResultsStream>(db.DataBaseFile, db.GetSQLToDisplayResults(q));
        EXPECT_TRUE(same(dbtest::StreamedRows(*stream)));
        // The one statement, read at once on the database's connection, agrees.
        std::unique_ptr<RecordSet> rs = db.SQLSelect(db.GetSQLToDisplayResults(q));
        ASSERT_TRUE(rs);
        QStringList atOnce;
        for (qsizetype i = 0; i < rs->RecordCount(); ++i) {
            atOnce << QString::number(rs->Int64At(i, 1)) + QLatin1Char('|') + rs->TextAt(i, 2);
        }
        EXPECT_TRUE(same(atOnce));
    }
}

// A reader stopped while it works (a new rebuild) ends at once, and a
// statement that fails, a file that cannot be opened and a time limit are
// told, never taken for an empty check.
TEST(ResultsOrder, StoppedFailedAndOverTimeReadings) {
    OrderFixture f = MakeOrderFixture();
    RankDB& db = *f.db;
    ResultsQuery q;
    q.urlId = 1;
    q.date = QString::fromLatin1(kOrderLatest);
    q.columns = QStringLiteral("checks.id,keyword");
    q.orderColumn = QStringLiteral("keyword");
    q.allResults = true;
    {
        ResultsStream stream(db.DataBaseFile, db.GetSQLToDisplayResults(q));
        stream.Start([] {});
        std::vector<ResultsStream::Row> batch;
        stream.Take(batch, 10, 200);
    } // destroyed while it reads or waits for the taker

    ResultsStream missing(dbtest::PathOf(QStringLiteral("no-such.db")), db.GetSQLToDisplayResults(q));
    EXPECT_FALSE(missing.IsValid());
    EXPECT_FALSE(missing.Error().isEmpty());

    BoundSQL wrong = db.GetSQLToDisplayResults(q);
    wrong.sql.replace(QStringLiteral("keyword"), QStringLiteral("nosuchcolumn"));
    ResultsStream refused(db.DataBaseFile, wrong);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_TRUE(refused.Error().contains(QStringLiteral("nosuchcolumn")));

    // A statement that runs past its limit: a cross join of the check with itself.
    BoundSQL slow;
    slow.sql = QStringLiteral("SELECT a.id, a.title FROM checks a, checks b ORDER BY a.title||b.title");
    slow.timeLimitMs = 300;
    ResultsStream overTime(db.DataBaseFile, slow);
    ASSERT_TRUE(overTime.IsValid());
    overTime.Start([] {});
    std::vector<ResultsStream::Row> batch;
    ResultsStream::State state;
    while ((state = overTime.Take(batch, 1000, 100)) == ResultsStream::State::More) {
        batch.clear();
    }
    EXPECT_EQ(state, ResultsStream::State::Failed);
    EXPECT_TRUE(overTime.Error().contains(QStringLiteral("0 seconds"))) << overTime.Error().toStdString();

    // The limit counts the reader's processor time, not the time the machine
    // takes from it: a reader that waits inside its statement (its hook
    // sleeps, as a thread waits for a processor on a busy machine) reads to
    // the end however long that takes on the clock.
    BoundSQL waited;
    waited.sql = QStringLiteral("SELECT x, 'row' FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c "
                                "LIMIT 10000) SELECT x FROM c)");
    waited.timeLimitMs = 300;
    ResultsStream slowMachine(db.DataBaseFile, waited);
    ASSERT_TRUE(slowMachine.IsValid());
    slowMachine.SetProgressHook([] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
    slowMachine.Start([] {});
    size_t rows = 0;
    while ((state = slowMachine.Take(batch, 1000, 100)) == ResultsStream::State::More) {
        rows += batch.size();
        batch.clear();
    }
    rows += batch.size();
    EXPECT_EQ(state, ResultsStream::State::Done) << slowMachine.Error().toStdString();
    EXPECT_EQ(rows, 10000u);
}

// Stopping a reader never waits for it: destroyed while its statement sorts
// (held there by its hook), the stream is gone before the reader moves again;
// once let go the reader ends by itself, its statements and connection freed
// (the last copy of its hook with them), and the taker is never called after
// the stream was destroyed. The end of the session waits for its connection.
TEST(ResultsOrder, AStoppedReaderIsLetGoWithoutBeingWaitedFor) {
    OrderFixture f = MakeOrderFixture();
    // A sort that would run for hours: the check joined with itself.
    BoundSQL endless;
    endless.sql = QStringLiteral("SELECT a.id, a.title FROM checks a, checks b ORDER BY a.title||b.title");
    const std::shared_ptr<qvtest::ReaderHold> hold = qvtest::ReaderHold::Make();
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> hookAlive = token;
    auto calls = std::make_shared<std::atomic<int>>(0);
    {
        ResultsStream stream(f.db->DataBaseFile, endless);
        ASSERT_TRUE(stream.IsValid());
        stream.SetProgressHook([hold, token] { hold->Progress(); });
        token.reset();
        hold->Arm();
        stream.Start([calls] { ++*calls; });
        ASSERT_TRUE(hold->WaitHeld());
        std::vector<ResultsStream::Row> batch;
        EXPECT_EQ(stream.Take(batch, 10), ResultsStream::State::More); // asks to be called
        EXPECT_TRUE(batch.empty());
    }
    hold->Note(QStringLiteral("stream destroyed"));
    EXPECT_FALSE(hookAlive.expired()) << "the reader was waited for";
    // The end of the session finds its connection open while it is held...
    EXPECT_FALSE(ResultsStream::StopAll(20));
    hold->Release();
    // ...and closed once it moves again.
    EXPECT_TRUE(ResultsStream::StopAll(qvtest::kHangMs));
    EXPECT_TRUE(qvtest::WaitUntil([&] { return hookAlive.expired(); })) << "the reader did not end";
    EXPECT_EQ(hold->Events().join(QStringLiteral(", ")).toStdString(),
              "reader held, stream destroyed, reader released");
    EXPECT_EQ(*calls, 0);

    // A stream still held at the end is stopped too: its reading ends, as a
    // failure without a reason (nothing to tell the user).
    ResultsStream live(f.db->DataBaseFile, endless);
    live.SetProgressHook([hold] { hold->Progress(); });
    hold->Arm();
    live.Start([] {});
    ASSERT_TRUE(hold->WaitHeld());
    hold->Release();
    EXPECT_TRUE(ResultsStream::StopAll(qvtest::kHangMs));
    std::vector<ResultsStream::Row> batch;
    EXPECT_EQ(live.Take(batch, 10, qvtest::kHangMs), ResultsStream::State::Failed);
    EXPECT_TRUE(live.Error().isEmpty()) << live.Error().toStdString();
}
