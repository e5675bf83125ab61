// The rank graph's statements keep their plans on a file without statistics
// (a user's file until it is closed cleanly): the chosen keywords, and with
// none chosen the website's keywords the graph draws, are read by the keyword
// index, never the website's rows of a whole year of checks.

#include "GraphFixture.h"
#include "QueryPlans.h"
#include "graphs/SEStatsGraph.h"

namespace {

// Captures the SQL that SEStatsGraph runs while it draws and asks SQLite for the plan of each
// statement. The test fills the fixture's file with 6000 checks, draws four kinds of graph under a
// StatementTrace, then looks through the plan steps for the keyword index and for a full scan of
// checks. The file must not have been analysed, since the planner would then choose by measured
// row counts instead of its built-in guesses.
class GraphPlansTest : public graphtest::GraphDatabase {};

// The row number i, from 0 to 5999, places each check: i%300 picks the keyword, (i/300)%2 the
// engine and i/600 the week. Row 601 is keyword 2 on engine 900 at rank 2, dated 2012-01-12.
TEST_F(GraphPlansTest, ChosenKeywordsAreReadByTheKeywordIndexWithoutStatistics) {
    // A website of 300 keywords checked weekly on both engines.
    Sql(QStringLiteral("INSERT INTO urls (id, url) VALUES (1, 'http://www.example.com/');"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<300) "
                       "INSERT INTO keywords (id, urlId, keyword) SELECT i, 1, 'keyword '||i FROM k;"
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<300*2*10-1) "
                       "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
                       "SELECT 1+i%300, 1, 1, 900+(i/300)%2, 1+i%40, 't', 'http://www.example.com/'||i%7, "
                       "datetime('2012-01-05 10:00:00', '+'||(7*(i/600))||' days') FROM n;"));
    ASSERT_EQ(Count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='sqlite_stat1'")), "0");
    // Taken after Sql, which gives up the old handle and opens a new one.
    RankDB& db = *DBGlobals::MyDB();
    SEStatsGraph graph;
    const QString clause = SEStatsGraph::KeywordClause({3, 30, 300});
    struct Case {
        const char* name;
        std::function<void()> draw;
        QString step;
    };
    // The text stops after the first column, so a plan that also narrows by engine or date still
    // matches.
    const QString byKeyword =
        QStringLiteral("SEARCH checks USING INDEX checks_keywordId_seId_dateChecked (keywordId=?");
    const Case cases[] = {
        {"a period of chosen keywords",
         [&] {
             graph.renderGraph(1, clause, QStringLiteral("2012-01-01 00:00:00"), QStringLiteral("2012-03-15 10:00:00"),
                               graphtest::kEngine, -1);
         },
         byKeyword},
        {"every check of chosen keywords",
         [&] {
             graph.renderGraph(1, clause, QString(), QStringLiteral("2012-03-15 10:00:00"), graphtest::kEngine, 10);
         },
         byKeyword},
        {"the competitors' form", [&] { graph.renderCompetitorsGraph(graphtest::kEngine, clause, 0); }, byKeyword},
        {"every keyword of the website",
         [&] {
             graph.renderGraph(1, QString(), QString(), QStringLiteral("2012-03-15 10:00:00"), graphtest::kEngine, -1);
         },
         byKeyword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList statements;
        {
            // The trace covers the draw alone; its statements are copied out before the block ends
            // it.
            qvtest::StatementTrace trace(db.LinksDb->Handle());
            c.draw();
            statements = trace.Statements();
        }
        ASSERT_FALSE(statements.isEmpty());
        QStringList steps;
        for (const QString& sql : statements) {
            steps << qvtest::PlanOf(db.DataBaseFile, sql);
        }
        EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [&](const QString& s) { return s.startsWith(c.step); }))
            << steps.join(" / ").toStdString();
        for (const QString& step : steps) {
            EXPECT_FALSE(step.startsWith(QLatin1String("SCAN checks"))) << step.toStdString();
        }
    }
    // A plan can be right for a statement that finds nothing, so the draws must also have left
    // curves.
    EXPECT_GT(graph.NumberOfCurves(), 0);
}

} // namespace
