// The rank database's hot queries keep their plans on a file that holds no
// statistics (a user's file before the first optimisation, or one whose
// statistics were dropped): every statement that an operation runs is taken
// from the connection's trace and explained by the sqlite3 CLI on the same
// file. No statement may read checks or keywords from end to end, and the
// statements that matter at scale use the index named for them.

#include "DbTestSupport.h"
#include "FileSizeLimit.h"
#include "QueryPlans.h"
#include "db/LongDeletes.h"
#include "db/SiteMatch.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

using qvtest::PlanOf;

// The statements run on the database's connection while it is traced.
class StatementTrace : public qvtest::StatementTrace {
public:
    explicit StatementTrace(RankDB& db) : qvtest::StatementTrace(db.LinksDb->Handle()) {}
};

struct Fixture {
    std::unique_ptr<RankDB> db;
    qint64 site = 0;
    qint64 other = 0;
    qint64 keyword = 0;
    qint64 engine = 0;
};

// Two websites sharing a keyword, checked on two dates; no statistics.
Fixture MakeFixture() {
    Fixture f;
    f.db = dbtest::OpenRankDB();
    RankDB& db = *f.db;
    f.site = db.AddURL(QStringLiteral("http://one.example/"));
    f.other = db.AddURL(QStringLiteral("http://two.example/"));
    f.keyword = db.AddKeywordForURL(QStringLiteral("shared words"), f.site);
    const qint64 otherKeyword = db.AddKeywordForURL(QStringLiteral("shared words"), f.other);
    f.engine = db.GetSearchEngineIDForName(QStringLiteral("Google US"));
    for (int day : {1, 8}) {
        const Date when(2012, 3, day, 10, 0, 0);
        for (int pos = 1; pos <= 3; ++pos) {
            const QString url = QStringLiteral("http://r%1.example/").arg(pos);
            db.AddSearchResult(QueryIds(f.keyword, f.site, f.engine), url, QStringLiteral("T"), pos, when, false, 0,
                               QString());
            db.AddSearchResult(QueryIds(otherKeyword, f.other, f.engine), url, QStringLiteral("T"), pos, when, false, 0,
                               QString());
        }
    }
    // A consultant's shape around them: 400 more keywords of the website,
    // checked weekly on five engines, its own result and two others each.
    EXPECT_TRUE(
        db.SQLExecute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<400) "
                                     "INSERT INTO keywords (urlId, keyword) SELECT ?, 'keyword '||i FROM k"),
                      {f.site}));
    EXPECT_TRUE(db.SQLExecute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<400*5*6*3-1) "
            "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
            "SELECT (SELECT min(id) FROM keywords WHERE keyword='keyword 1')+i/90, i%3=0, ?, 1+(i/3)%5, 1+i%3, 'T', "
            "'http://r'||(i%3)||'.example/', datetime('2012-01-05 10:00:00', '+'||(7*((i/15)%6))||' days') FROM n"),
        {f.site}));
    db.CommitDB();
    EXPECT_EQ(dbtest::Sqlite3(db.DataBaseFile, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE "
                                                              "name='sqlite_stat1'")),
              QStringLiteral("0"));
    return f;
}

// A statement that joins the engine by its id lets SQLite take the all-rows
// index (partial on a named engine) by its website-and-date prefix: for the
// lookups of one check (its keywords, its engines, its removal) it serves as
// well. A results statement over the whole date must not take it: it reads
// the rows in engine and keyword order, each from a page of its own.
QString WithWebsiteDateIndex(QString step) {
    step.replace(QLatin1String("USING INDEX checks_urlId_dateChecked_seId_keywordId (urlId=? AND dateChecked=?)"),
                 QLatin1String("USING INDEX checks_urlId_dateChecked (urlId=? AND dateChecked=?)"));
    return step;
}

bool DropStatistics(const QString& file) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, "DROP TABLE sqlite_stat1", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

TEST(RankDBPlans, HotQueriesUseTheirIndexesWithoutStatistics) {
    Fixture f = MakeFixture();
    RankDB& db = *f.db;
    const Date checkMoment(2012, 3, 15, 10, 0, 0);
    const QString day = Date(2012, 3, 8, 10, 0, 0).SQLDateTime();

    struct Case {
        const char* name;
        std::function<void()> run;
        // Each must appear as a step of the plan of some statement run.
        QStringList steps;
        // Whether the all-rows index may stand in for the website-and-date one.
        bool anyWebsiteDateIndex = false;
    };
    ResultsQuery results;
    results.columns = QStringLiteral("name,foundurl,rank,change,localSETraffic,keyword,title");
    results.urlId = f.site;
    results.date = day;
    results.orderColumn = QStringLiteral("name");
    results.orderSuffix = QStringLiteral(",rank");
    ResultsQuery allResults = results;
    allResults.allResults = true;
    allResults.orderSuffix = QStringLiteral(",keywordid");
    // A keyword clicked; many chosen (Select All on a large website).
    ResultsQuery clicked = results;
    clicked.keywordIds = {f.keyword};
    ResultsQuery chosen = allResults;
    for (qint64 id = f.keyword; chosen.keywordIds.size() <= RankDB::kFewKeywords; ++id) {
        chosen.keywordIds << id;
    }
    ResultsQuery fewChosen = allResults;
    fewChosen.keywordIds = chosen.keywordIds.mid(0, RankDB::kFewKeywords);
    // A search narrows the website's rows (or every row) of the date; so
    // does a saved filter's condition; another sorted column reads them all.
    ResultsQuery searched = results;
    searched.searchColumn = QStringLiteral("keyword");
    searched.searchText = QStringLiteral("word");
    ResultsQuery searchedAll = allResults;
    searchedAll.searchColumn = QStringLiteral("title");
    searchedAll.searchText = QStringLiteral("t");
    ResultsQuery filtered = allResults;
    filtered.filterCondition = QStringLiteral("rank < 3 OR title = 'plain'");
    ResultsQuery byRank = results;
    byRank.orderColumn = QStringLiteral("rank");
    byRank.orderSuffix = QStringLiteral(",keyword DESC");

    const QString byWebsiteAndDate =
        QStringLiteral("SEARCH checks USING INDEX checks_urlId_dateChecked (urlId=? AND dateChecked=?)");
    // Its engines and dates may be used as well.
    const QString byKeyword =
        QStringLiteral("SEARCH checks USING INDEX checks_keywordId_seId_dateChecked (keywordId=?");
    const Case cases[] = {
        {"results of a website and date",
         [&] { db.SQLSelect(db.GetSQLToDisplayResults(results)); },
         {byWebsiteAndDate, "SEARCH searchengines USING INTEGER PRIMARY KEY (rowid=?)",
          "SEARCH keywords USING INTEGER PRIMARY KEY (rowid=?)"}},
        {"all results of a website and date",
         [&] { db.SQLSelect(db.GetSQLToDisplayResults(allResults)); },
         {byWebsiteAndDate}},
        {"one keyword clicked", [&] { db.SQLSelect(db.GetSQLToDisplayResults(clicked)); }, {byKeyword}},
        {"a few keywords chosen", [&] { db.SQLSelect(db.GetSQLToDisplayResults(fewChosen)); }, {byKeyword}},
        {"many keywords chosen", [&] { db.SQLSelect(db.GetSQLToDisplayResults(chosen)); }, {byWebsiteAndDate}},
        {"a search of the website's results",
         [&] { db.SQLSelect(db.GetSQLToDisplayResults(searched)); },
         {byWebsiteAndDate}},
        {"a search of all results", [&] { db.SQLSelect(db.GetSQLToDisplayResults(searchedAll)); }, {byWebsiteAndDate}},
        {"a saved filter's condition", [&] { db.SQLSelect(db.GetSQLToDisplayResults(filtered)); }, {byWebsiteAndDate}},
        {"results sorted by another column",
         [&] { db.SQLSelect(db.GetSQLToDisplayResults(byRank)); },
         {byWebsiteAndDate}},
        {"shown rows read by their ids",
         [&] {
             db.SQLSelect(db.GetSQLToReadResultRows(results.columns, {1, 2, 3}));
         },
         {"SEARCH checks USING INTEGER PRIMARY KEY (rowid=?)"}},
        {"keywords listed in parts (website selection, competitor tick)",
         [&] {
             db.ReadKeywordsForURL(f.site, QString(), 0, 100, [](qint64, const QString&, int) {});
             db.ReadKeywordsForURL(f.site, QStringLiteral("word"), std::numeric_limits<qint64>::min(), 100,
                                   [](qint64, const QString&, int) {});
         },
         {"SEARCH keywords USING INDEX keywords_urlId (urlId=? AND rowid>?)"}},
        {"check dates",
         [&] { db.GetAllDates(f.site); },
         {"SEARCH checks USING COVERING INDEX checks_urlId_dateChecked (urlId=?)",
          "SEARCH checks USING COVERING INDEX checks_urlId_dateChecked (urlId=? AND dateChecked<?)"}},
        {"latest check",
         [&] { db.GetMaxDateForUrl(f.site); },
         {"SEARCH checks USING COVERING INDEX checks_urlId_dateChecked (urlId=?)"}},
        {"last rank and change",
         [&] {
             db.AddSearchResult(QueryIds(f.keyword, f.site, f.engine), QStringLiteral("http://r1.example/"),
                                QStringLiteral("T"), 2, checkMoment, true, 5, day);
         },
         {"SEARCH checks USING INDEX checks_keywordId_seId_dateChecked (keywordId=? AND seId=? AND dateChecked=?)"}},
        {"reuse of another website's answer",
         [&] {
             db.HasKeywordBeenCheckedInSEForDate(QStringLiteral("shared words"), QStringLiteral("one\\.example"),
                                                 f.engine, Date(2012, 3, 8, 10, 0, 0), f.site + 100);
             db.HasKeywordBeenCheckedInSEForDate(QStringLiteral("shared words"), QStringLiteral("one\\.example"),
                                                 f.engine, checkMoment, f.site);
         },
         {"SEARCH keywords USING COVERING INDEX keywords_keyword_urlId (keyword=?)"}},
        {"answers of a check reused set-wise",
         [&] {
             db.CopyAnswersOfCheck(f.site, {QStringLiteral("shared words"), QStringLiteral("other words")}, {f.engine},
                                   {f.other}, SiteMatch::ForWebsite(QStringLiteral("http://one.example/")),
                                   Date(2012, 3, 8, 10, 0, 0));
         },
         {"SEARCH checks USING INDEX checks_keywordId_seId_dateChecked (keywordId=? AND seId=? AND dateChecked=?)"}},
        {"keywords and dates of one check",
         [&] {
             db.GetKeywordsForDate(day, f.site);
             db.GetSearchEnginesForDate(day, f.site);
         },
         {byWebsiteAndDate},
         true},
        {"keyword list",
         [&] {
             QStringList k;
             QList<qint64> ids;
             db.GetkeywordsForURL(f.site, k, ids);
             db.GetkeywordsForURL(f.site, k, ids, QStringLiteral("words"));
         },
         {"SEARCH keywords USING INDEX keywords_urlId (urlId=?)"}},
        {"website list",
         [&] {
             QStringList u;
             QList<qint64> ids;
             db.GetURLS(u, ids);
         },
         {"SCAN urls"}},
        {"engines of a website (graph popup at website selection)",
         [&] {
             QStringList names;
             QList<qint64> ids;
             db.GetSearchEnginesForSite(f.site, names, ids);
             EXPECT_GE(ids.size(), 5);
             EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
         },
         {"SEARCH checks USING COVERING INDEX checks_urlId_seId (urlId=? AND seId>?)"}},
        {"keyword count in parts (after an import)",
         [&] { db.RecountKeywordsForURL(f.other, [] {}); },
         {"SEARCH keywords USING COVERING INDEX keywords_urlId (urlId=? AND rowid>?)"}},
        {"keyword count",
         [&] { db.GetKeywordsCountForURL(f.site); },
         {"SEARCH keywords USING COVERING INDEX keywords_urlId (urlId=?)"}},
        {"keyword texts of a website (competitor keyword list)",
         [&] {
             qsizetype texts = 0;
             EXPECT_EQ(
                 db.ReadKeywordTextsForURL(f.site, [&](qint64, std::string_view utf8) { texts += !utf8.empty(); }),
                 401);
             EXPECT_EQ(texts, 401);
         },
         {"SEARCH keywords USING INDEX keywords_urlId (urlId=?)"}},
        {"keyword of a website by its text",
         [&] {
             db.URLHasKeyword(f.site, QStringLiteral("shared words"));
             db.updateKeywordVisitorCountforKeywordandURLid(QStringLiteral("shared words"), f.site, 3);
         },
         {"SEARCH keywords USING COVERING INDEX keywords_keyword_urlId (keyword=? AND urlId=?)",
          "SEARCH keywords USING INDEX keywords_keyword_urlId (keyword=? AND urlId=?)"}},
        {"keyword checked at all",
         [&] { db.HasKeywordBeenChecked(f.keyword); },
         {"SEARCH checks USING COVERING INDEX checks_keywordId_seId_dateChecked (keywordId=?)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList statements;
        {
            StatementTrace trace(db);
            c.run();
            statements = trace.Statements();
        }
        db.RollBackDB();
        ASSERT_FALSE(statements.isEmpty());
        QStringList steps;
        for (const QString& sql : statements) {
            const QStringList plan = PlanOf(db.DataBaseFile, sql);
            // A plain INSERT reads nothing and has no plan.
            ASSERT_TRUE(!plan.isEmpty() || sql.startsWith(QLatin1String("INSERT"))) << sql.toStdString();
            for (const QString& step : plan) {
                EXPECT_FALSE(step.startsWith(QLatin1String("SCAN checks")) ||
                             step.startsWith(QLatin1String("SCAN keywords")))
                    << step.toStdString() << "\n  in " << sql.toStdString();
            }
            for (const QString& step : plan) {
                steps << (c.anyWebsiteDateIndex ? WithWebsiteDateIndex(step) : step);
            }
        }
        for (const QString& expected : c.steps) {
            EXPECT_TRUE(
                std::any_of(steps.begin(), steps.end(), [&](const QString& step) { return step.startsWith(expected); }))
                << "missing: " << expected.toStdString() << "\n  plans: " << steps.join(" / ").toStdString();
        }
    }
    // The long deletes run on a worker's connection of their own, a part at a
    // time: every part is read by an index or by a range of the table's
    // rowids, never by reading a table from its start.
    using Kind = LongDeletes::Request::Kind;
    const struct {
        const char* name;
        Kind kind;
        bool oneWebsite;
        const char* step; // must appear in some plan
    } deletes[] = {
        {"a website deleted", Kind::Website, true, "checks_urlId_"},
        {"a check date deleted", Kind::CheckDate, true, "checks_urlId_dateChecked (urlId=? AND dateChecked=?)"},
        {"one website's old results", Kind::ResultsBelow, true, "INTEGER PRIMARY KEY (rowid>? AND rowid<?)"},
        {"every website's old results", Kind::ResultsBelow, false, "INTEGER PRIMARY KEY (rowid>? AND rowid<?)"},
    };
    for (const auto& d : deletes) {
        SCOPED_TRACE(d.name);
        QStringList steps;
        for (const QString& sql : LongDeletes::Statements(d.kind, d.oneWebsite)) {
            const QStringList plan = PlanOf(db.DataBaseFile, sql);
            ASSERT_FALSE(plan.isEmpty()) << sql.toStdString();
            for (const QString& step : plan) {
                EXPECT_FALSE(step.startsWith(QLatin1String("SCAN checks")) ||
                             step.startsWith(QLatin1String("SCAN keywords")))
                    << step.toStdString() << "\n  in " << sql.toStdString();
            }
            steps << plan;
        }
        EXPECT_TRUE(std::any_of(steps.begin(), steps.end(),
                                [&](const QString& step) { return step.contains(QLatin1String(d.step)); }))
            << "missing: " << d.step << "\n  plans: " << steps.join(" / ").toStdString();
    }
    // The keyword list comes in id order straight from the index.
    EXPECT_FALSE(PlanOf(db.DataBaseFile, QStringLiteral("SELECT id,keyword FROM keywords WHERE urlid=1 ORDER BY id"))
                     .contains(QStringLiteral("USE TEMP B-TREE FOR ORDER BY")));
}

// The check dates come from stepping down the index: the same dates, in the
// same order, as the plain DISTINCT over every row, whatever the column holds.
TEST(RankDBPlans, CheckDatesEqualTheDistinctDatesOfEveryRow) {
    Fixture f = MakeFixture();
    RankDB& db = *f.db;
    const char* const odd[] = {"'2012-03-08 10:00:00'",  "'2012-03-08 09:59:59'", "NULL", "''", "'garbage'", "20120301",
                               "'2012-03-08 10:00:00 '", "'1999-12-31 23:59:59'"};
    for (const char* value : odd) {
        ASSERT_TRUE(db.SQLExecute(
            QStringLiteral("INSERT INTO checks (urlId, keywordId, seId, dateChecked) VALUES (?, ?, 1, %1)").arg(value),
            {f.site, f.keyword}));
    }
    db.CommitDB();
    const QString distinct = dbtest::Sqlite3(
        db.DataBaseFile,
        QStringLiteral("SELECT DISTINCT dateChecked FROM checks WHERE urlId=%1 ORDER BY dateChecked DESC").arg(f.site));
    QStringList expected;
    for (const QString& text : distinct.split(QLatin1Char('\n'))) {
        Date d = Date::FromTotalSeconds(0);
        if (DatabaseField(QVariant(text)).DateValue(d)) {
            expected << d.SQLDateTime();
        }
    }
    const std::optional<QList<Date>> dates = db.GetAllDates(f.site);
    ASSERT_TRUE(dates);
    QStringList got;
    for (const Date& d : *dates) {
        got << d.SQLDateTime();
    }
    EXPECT_EQ(got, expected);
    EXPECT_GE(got.size(), 4);
    EXPECT_EQ(db.GetAllDates(f.other).value().size(), 2);
}

// The rows of a check engine by engine, as the results table reads them,
// come from the view's index in the table's order: no sort, however large the
// check, on a file without statistics.
TEST(RankDBPlans, ChecksReadEngineByEngineComeInIndexOrder) {
    Fixture f = MakeFixture();
    RankDB& db = *f.db;
    ResultsQuery own;
    own.columns = QStringLiteral("checks.id,name");
    own.urlId = f.site;
    own.date = Date(2012, 3, 8, 10, 0, 0).SQLDateTime();
    own.orderColumn = QStringLiteral("name");
    own.orderSuffix = QStringLiteral(",rank");
    ResultsQuery all = own;
    all.allResults = true;
    all.orderSuffix = QStringLiteral(",keywordid");
    ResultsQuery chosen = all;
    for (qint64 id = f.keyword; chosen.keywordIds.size() <= RankDB::kFewKeywords; ++id) {
        chosen.keywordIds << id;
    }
    ResultsQuery searched = own;
    searched.searchColumn = QStringLiteral("title");
    searched.searchText = QStringLiteral("t");
    struct Case {
        const char* name;
        ResultsQuery query;
        const char* index;
    };
    const Case cases[] = {
        {"the website's own rows", own, RankDB::kOwnResultsIndex},
        {"every row", all, RankDB::kAllResultsIndex},
        {"many keywords chosen", chosen, RankDB::kAllResultsIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RankDB::ResultsByEngine> parts = db.GetSQLToDisplayResultsByEngine(c.query);
        ASSERT_TRUE(parts);
        QStringList statements;
        {
            StatementTrace trace(db);
            db.SQLSelect(parts->one);
            db.SQLSelect(parts->engines);
            statements = trace.Statements();
        }
        ASSERT_EQ(statements.size(), 2);
        const QStringList plan = PlanOf(db.DataBaseFile, statements[0]);
        const QString search = QStringLiteral("INDEX %1 (urlId=? AND dateChecked=? AND seId=?)").arg(c.index);
        EXPECT_TRUE(std::any_of(plan.begin(), plan.end(), [&](const QString& step) {
            return step.startsWith(QLatin1String("SEARCH checks USING")) && step.endsWith(search);
        })) << plan.join(" / ").toStdString();
        EXPECT_FALSE(plan.join(QLatin1Char('\n')).contains(QLatin1String("TEMP B-TREE")))
            << plan.join(" / ").toStdString();
        EXPECT_FALSE(
            PlanOf(db.DataBaseFile, parts->several.sql).join(QLatin1Char('\n')).contains(QLatin1String("SCAN checks")));
    }
    // Ordered by anything but the engine, a few keywords, a search: one statement.
    ResultsQuery byKeyword = all;
    byKeyword.orderColumn = QStringLiteral("keyword");
    ResultsQuery clicked = own;
    clicked.keywordIds = {f.keyword};
    EXPECT_FALSE(db.GetSQLToDisplayResultsByEngine(byKeyword));
    EXPECT_FALSE(db.GetSQLToDisplayResultsByEngine(clicked));
    EXPECT_FALSE(db.GetSQLToDisplayResultsByEngine(searched));
}

// A file that this version wrote before an index was added gains it when it is
// next opened for writing; a read-only file is left as it is.
TEST(RankDBPlans, MissingIndexIsAddedWhenTheFileOpens) {
    QString file;
    {
        auto db = dbtest::OpenRankDB();
        file = db->DataBaseFile;
        ASSERT_TRUE(db->SQLExecute(QStringLiteral("DROP INDEX keywords_keyword_urlId")));
        db->CommitDB();
    }
    const QString countIndex =
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name='keywords_keyword_urlId'");
    ASSERT_EQ(dbtest::Sqlite3(file, countIndex), QStringLiteral("0"));
    {
        cDB::SetApplicationVersion(QStringLiteral("2.2"));
        RankDB readOnly;
        readOnly.OpenReadOnly = true;
        readOnly.NewDB(file);
        EXPECT_EQ(readOnly.LastErrorCode, 0);
    }
    EXPECT_EQ(dbtest::Sqlite3(file, countIndex), QStringLiteral("0"));
    { auto db = dbtest::OpenRankDB(); }
    EXPECT_EQ(dbtest::Sqlite3(file, countIndex), QStringLiteral("1"));
}

// The indexes that read every check row: a small file of an earlier version
// gains them as it opens; a large one opens at once without them (its results
// read as before) and gains them, all or none, from AddLongIndexes, which a
// full disk leaves the file unchanged by. The rows shown are the same before
// and after.
TEST(RankDBPlans, LongIndexesOfAnEarlierFile) {
    const QString countLong =
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name IN "
                       "('%1','%2')")
            .arg(QString::fromLatin1(RankDB::kOwnResultsIndex), QString::fromLatin1(RankDB::kAllResultsIndex));
    ResultsQuery q;
    q.columns = QStringLiteral("checks.id,name");
    q.urlId = 1;
    q.date = QStringLiteral("2012-03-08 10:00:00");
    q.orderColumn = QStringLiteral("name");
    q.orderSuffix = QStringLiteral(",rank");
    const QString shown = QStringLiteral(
        "SELECT checks.id, name FROM checks JOIN searchengines ON checks.seId=searchengines.id JOIN keywords ON "
        "checks.keywordId=keywords.id WHERE checks.urlId=1 AND found=1 AND dateChecked='2012-03-08 10:00:00' "
        "ORDER BY name, rank");
    // The rows the results table is given, as it reads them.
    auto read = [&q](RankDB& db) {
        const std::optional<RankDB::ResultsByEngine> parts = db.GetSQLToDisplayResultsByEngine(q);
        std::unique_ptr<ResultsStream> stream =
            parts ? std::make_unique<ResultsStream>(db.DataBaseFile, *parts)
                  : std::make_unique<ResultsStream>(db.DataBaseFile, db.GetSQLToDisplayResults(q));
        return dbtest::StreamedRows(*stream).join(QLatin1Char('\n'));
    };
    struct Case {
        const char* name;
        qint64 rows;
        bool madeAtOpen;
    };
    const Case cases[] = {
        {"a small file", 2000, true},
        {"a large file", RankDB::kManyChecks + 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString file;
        {
            auto db = dbtest::EmptyRankDB();
            file = db->DataBaseFile;
            ASSERT_TRUE(db->SQLExecute(QStringLiteral("DROP INDEX %1").arg(RankDB::kOwnResultsIndex)));
            ASSERT_TRUE(db->SQLExecute(QStringLiteral("DROP INDEX %1").arg(RankDB::kAllResultsIndex)));
            ASSERT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO urls (id, url) VALUES (1, 'http://one.example/')")));
            ASSERT_TRUE(db->SQLExecute(
                QStringLiteral("INSERT INTO keywords (id, urlId, keyword) VALUES (1, 1, 'one'), (2, 1, 'two')")));
            ASSERT_TRUE(
                db->SQLExecute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<?) "
                                              "INSERT INTO checks (keywordId, found, urlId, seId, rank, dateChecked) "
                                              "SELECT 1 + i % 2, i % 3 = 0, "
                                              "1, 1 + i % 4, i % 50, CASE WHEN i % 5 = 0 THEN '2012-03-08 10:00:00' "
                                              "ELSE '2012-03-01 10:00:00' END "
                                              "FROM n"),
                               {c.rows}));
            ASSERT_TRUE(db->CommitDB());
        }
        const QString before = dbtest::Sqlite3(file, shown);
        ASSERT_FALSE(before.isEmpty());
        EXPECT_TRUE(RankDB::IndexesMissing(file));
        {
            auto db = dbtest::OpenRankDB();
            EXPECT_EQ(dbtest::Sqlite3(file, countLong), c.madeAtOpen ? QStringLiteral("2") : QStringLiteral("0"));
            // Without them the results are one sorted statement.
            EXPECT_EQ(db->GetSQLToDisplayResultsByEngine(q).has_value(), c.madeAtOpen);
            EXPECT_EQ(read(*db), before);
        }
        if (!c.madeAtOpen) {
            const QByteArray unchanged = dbtest::Sha256(file);
            {
                qvtest::FileSizeLimit full(1 << 20); // the file is larger: nothing may grow
                const Result<void> made = RankDB::AddIndexes(file);
                ASSERT_FALSE(made);
                EXPECT_FALSE(made.failure().message.isEmpty());
            }
            EXPECT_EQ(dbtest::Sqlite3(file, countLong), QStringLiteral("0"));
            EXPECT_EQ(dbtest::Sqlite3(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
            EXPECT_EQ(dbtest::Sha256(file), unchanged);
            EXPECT_TRUE(RankDB::AddIndexes(file));
        }
        EXPECT_EQ(dbtest::Sqlite3(file, countLong), QStringLiteral("2"));
        EXPECT_FALSE(RankDB::IndexesMissing(file));
        EXPECT_TRUE(RankDB::AddIndexes(file)); // nothing left to make
        {
            auto db = dbtest::OpenRankDB();
            EXPECT_TRUE(db->GetSQLToDisplayResultsByEngine(q).has_value());
            EXPECT_EQ(read(*db), before);
        }
    }
}

// Statistics are gathered when asked after a check or an import, and when the
// file closes; a read-only file gets none.
TEST(RankDBPlans, OptimizeKeepsStatistics) {
    const QString hasStats = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='sqlite_stat1'");
    QString file;
    {
        Fixture f = MakeFixture();
        file = f.db->DataBaseFile;
        f.db->GetAllDates(f.site);
        f.db->GetKeywordsCountForURL(f.site);
        // The caller's work still open is not committed by it.
        ASSERT_TRUE(f.db->SQLExecute(QStringLiteral("UPDATE keywords SET traffic=7 WHERE id=?"), {f.keyword}));
        f.db->Optimize();
        f.db->RollBackDB();
        EXPECT_EQ(f.db->GetTrafficForKeyword(f.keyword), 0);
        f.db->CommitDB();
        // What the connection has queried since is what SQLite analyzes.
        f.db->GetAllDates(f.site);
        f.db->Optimize();
        EXPECT_EQ(dbtest::Sqlite3(file, hasStats), QStringLiteral("1"));
        ASSERT_TRUE(f.db->SQLExecute(QStringLiteral("DROP TABLE sqlite_stat1")));
        f.db->CommitDB();
        f.db->GetAllDates(f.site);
        f.db->GetKeywordsCountForURL(f.site);
    }
    // Closed: optimized on the way out.
    EXPECT_EQ(dbtest::Sqlite3(file, hasStats), QStringLiteral("1"));
    ASSERT_TRUE(DropStatistics(file));
    const QByteArray before = dbtest::Sha256(file);
    {
        RankDB readOnly;
        readOnly.OpenReadOnly = true;
        readOnly.NewDB(file);
        readOnly.GetAllDates(2);
        readOnly.Optimize();
    }
    EXPECT_EQ(dbtest::Sha256(file), before);
}

// Any number of chosen keywords reaches SQL as one value: Select All on a
// website of 300,000 keywords gets every row (one bound value per keyword
// stopped at SQLite's limit of variables), and so does a click, by either
// form of the query.
TEST(RankDBPlans, AnyNumberOfChosenKeywordsGetsEveryRow) {
    auto db = dbtest::EmptyRankDB();
    const qint64 site = db->AddURL(QStringLiteral("http://big.example/"));
    const qint64 other = db->AddURL(QStringLiteral("http://other.example/"));
    constexpr int kKeywords = 300000;
    ASSERT_TRUE(db->SQLExecute(
        QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<?) "
                       "INSERT INTO keywords (id, urlId, keyword) SELECT i, CASE WHEN i%1000=0 THEN ? ELSE ? END, "
                       "'keyword '||i FROM k"),
        {kKeywords + 1000, other, site}));
    // One own result per keyword on the date, and one of the day before.
    ASSERT_TRUE(
        db->SQLExecute(QStringLiteral("INSERT INTO checks (keywordId, found, urlId, seId, rank, foundurl, dateChecked) "
                                      "SELECT id, 1, urlId, 1, 1+id%50, 'http://big.example/'||id, d FROM keywords, "
                                      "(SELECT '2012-03-08 10:00:00' AS d UNION ALL SELECT '2012-03-07 10:00:00')")));
    ASSERT_TRUE(db->CommitDB());
    QList<qint64> all;
    for (qint64 id = 1; all.size() < kKeywords; ++id) {
        if (id % 1000 != 0) {
            all << id;
        }
    }
    ResultsQuery q;
    q.columns = QStringLiteral("keyword,rank");
    q.urlId = site;
    q.date = QStringLiteral("2012-03-08 10:00:00");
    q.orderColumn = QStringLiteral("keywordid");
    struct Case {
        const char* name;
        QList<qint64> ids;
        qsizetype rows;
    };
    const Case cases[] = {
        {"every keyword of the website", all, kKeywords},
        {"every keyword but the first", all.mid(1), kKeywords - 1},
        {"one keyword", {all[12345]}, 1},
        {"a few, one of another website", {all[0], all[1], 1000}, 2},
        {"an id no keyword has", {kKeywords * 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        q.keywordIds = c.ids;
        const BoundSQL bound = db->GetSQLToDisplayResults(q);
        EXPECT_LE(bound.params.size(), 3);
        std::unique_ptr<RecordSet> rs = db->SQLSelect(bound);
        ASSERT_TRUE(rs) << db->LastErrorCode;
        EXPECT_EQ(db->LastErrorCode, 0);
        ASSERT_EQ(rs->RecordCount(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(rs->TextAt(0, 1), QStringLiteral("keyword %1").arg(c.ids[0]));
            EXPECT_EQ(rs->TextAt(c.rows - 1, 1), QStringLiteral("keyword %1").arg(c.ids[c.rows - 1]));
        }
    }
    // The rows of the table read back by their check ids, whatever their number.
    std::unique_ptr<RecordSet> ids =
        db->SQLSelect(QStringLiteral("SELECT id FROM checks WHERE urlId=? ORDER BY id DESC"), {site});
    QList<qint64> checkIds;
    for (; !ids->EndOfFile(); ids->MoveNext()) {
        checkIds << ids->Int64At(1);
    }
    std::unique_ptr<RecordSet> rows =
        db->SQLSelect(db->GetSQLToReadResultRows(QStringLiteral("keyword,rank"), checkIds));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->RecordCount(), checkIds.size());
    EXPECT_FALSE(db->GetSQLToReadResultRows(QStringLiteral("keyword,1;DROP TABLE checks"), {1}).IsValid());
}
