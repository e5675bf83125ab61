// The graph page of a website with more keywords than the graph draws, none
// of them chosen: the curves are those of the website's first keywords that
// have a check in the engine, period and ranks chosen, and the statements the
// page runs read the rows of those keywords alone, however many the website
// has. Checks are written by the sqlite3 tool.

#include "MainFixture.h"

#include "Context.h"
#include "QueryPlans.h"

#include "graphs/SEStatsGraph.h"
#include "ui/main/MainWidgets.h"
#include "widgets/controls/TigerButton.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QString kFoundUrl = QStringLiteral("http://www.alpha.test/");

class GraphOfManyKeywords : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        Seed();
        engineA = db()->GetSearchEngineIDForName(QStringLiteral("Google NL"));
        engineB = db()->GetSearchEngineIDForName(QStringLiteral("Bing NL"));
        ASSERT_GT(engineA, 0);
        ASSERT_GT(engineB, 0);
        // red shoes checked three times in engine A, blue hats only in engine
        // B, green socks never.
        QString s = CheckRow(alpha, kw["red shoes"], engineA, 4, "2024-01-01 09:00:00") +
                    CheckRow(alpha, kw["red shoes"], engineA, 2, "2024-01-08 09:00:00") +
                    CheckRow(alpha, kw["red shoes"], engineA, 1, "2024-01-15 09:00:00") +
                    CheckRow(alpha, kw["blue hats"], engineB, 3, "2024-01-15 09:00:00");
        // Forty more keywords, found in the last two checks at the rank of
        // their number, but "kw 02" only in engine B, "kw 05" beyond rank 100
        // and "kw 07" only in the first check; every fourth is followed by a
        // keyword of the other website, found in engine A too.
        for (int k = 1; k <= 40; ++k) {
            const QString name = Name(k);
            const qint64 id = kw[name] = db()->AddKeywordForURL(name, alpha);
            const qint64 engine = k == 2 ? engineB : engineA;
            const int rank = k == 5 ? 150 : k;
            if (k == 7) {
                s += CheckRow(alpha, id, engine, rank, "2024-01-01 09:00:00");
            } else {
                s += CheckRow(alpha, id, engine, rank, "2024-01-08 09:00:00");
                s += CheckRow(alpha, id, engine, rank, "2024-01-15 09:00:00");
            }
            if (k % 4 == 0) {
                const qint64 other = db()->AddKeywordForURL(QStringLiteral("beta %1").arg(k), beta);
                s += CheckRow(beta, other, engineA, 1, "2024-01-15 09:00:00");
            }
        }
        Sql(s);
        ASSERT_EQ(Sql(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='sqlite_stat1'")), "0");
        context.Change(
            [&](AppContext& c) { c.now = [] { return QDateTime(QDate(2024, 1, 16), QTime(12, 0), Qt::LocalTime); }; });
        w = Open();
        Select(w, alpha);
        w->GetRidOfAnyTipsWindows();
        w->PopSearchEngines->SetListIndex(w->PopSearchEngines->GetRowByRowTag(QVariant::fromValue(engineA)));
        ASSERT_EQ(w->LSTKeyWORDS->SelCount(), 0);
    }

    static QString Name(int k) { return QStringLiteral("kw %1").arg(k, 2, 10, QLatin1Char('0')); }

    // "name (points)" of every curve drawn.
    QStringList Curves() {
        QStringList names;
        SEStatsGraph& g = w->GraphWords();
        for (int i = 1; i <= g.NumberOfCurves(); ++i) {
            names << QStringLiteral("%1 (%2)").arg(g.Curve[size_t(i)]->Text).arg(g.Curve[size_t(i)]->NodeCount());
        }
        return names;
    }

    qvtest::Context context;
    WNDMain* w = nullptr;
    qint64 engineA = 0;
    qint64 engineB = 0;
};

TEST_F(GraphOfManyKeywords, DrawsTheFirstKeywordsWithChecksAndReadsOnlyTheirRows) {
    struct Case {
        const char* what;
        std::function<void()> choose; // the user's choice, the graph redrawn
        int redShoesPoints;
        QSet<int> without; // the numbered keywords without a check to draw
        int points;        // each numbered keyword's but kw 07's (one check)
    };
    const QList<Case> cases = {
        {"the graph page shown", [&] { w->_ViewShowGraph_Action(); }, 3, {2}, 2},
        {"ranks up to 100",
         [&] {
             w->popRank->SetListIndex(11);
             w->popRank->OnUserChange();
         },
         3,
         {2, 5},
         2},
        {"one week back, ranks up to 100",
         [&] {
             w->popMonths->SetListIndex(9);
             w->popMonths->OnUserChange();
         },
         1,
         {2, 5, 7},
         1},
    };
    RankDB& database = *db();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The curves: red shoes, then the numbered keywords in their order,
        // 29 in all; none of another engine or website.
        QStringList expected{QStringLiteral("red shoes - %1 (%2)").arg(kFoundUrl).arg(c.redShoesPoints)};
        QSet<qint64> drawnIds{kw["red shoes"]};
        for (int k = 1; expected.size() < SEStatsGraph::kMaxCurves; ++k) {
            if (!c.without.contains(k)) {
                expected << QStringLiteral("%1 - %2 (%3)").arg(Name(k), kFoundUrl).arg(k == 7 ? 1 : c.points);
                drawnIds << kw[Name(k)];
            }
        }
        qvtest::StatementTrace trace(database.LinksDb->Handle());
        c.choose();
        ASSERT_EQ(w->PagePanel1->Value(), 1);
        EXPECT_EQ(Curves().join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
        int pointsDrawn = 0;
        for (int i = 1; i <= w->GraphWords().NumberOfCurves(); ++i) {
            pointsDrawn += w->GraphWords().Curve[size_t(i)]->NodeCount();
        }

        // Which keywords are drawn is found by the keyword list of the
        // website in id order, each probed by the keyword index: with no sort
        // before it, its limit ends the walk at the last keyword drawn.
        QString choice, rows;
        for (const QString& sql : trace.Statements()) {
            const QStringList steps = qvtest::PlanOf(dbFile(), sql);
            for (const QString& step : steps) {
                EXPECT_FALSE(step.startsWith(QLatin1String("SCAN ")))
                    << sql.toStdString() << ": " << step.toStdString();
            }
            if (sql.contains(QLatin1String("EXISTS"))) {
                choice = sql;
                EXPECT_TRUE(
                    steps.contains(QStringLiteral("SEARCH keywords USING COVERING INDEX keywords_urlId (urlId=?)")))
                    << steps.join(" / ").toStdString();
                EXPECT_FALSE(std::any_of(steps.begin(), steps.end(), [](const QString& s) {
                    return s.contains(QLatin1String("TEMP B-TREE"));
                })) << steps.join(" / ").toStdString();
            }
            if (sql.contains(QLatin1String("keywordId IN ("))) {
                rows = sql;
            }
            // Apart from the newest check's date (one step into the website's
            // date index), checks are reached by keyword alone.
            const bool newestDate = sql.startsWith(QLatin1String("SELECT Max(dateChecked)"), Qt::CaseInsensitive);
            for (const QString& step : steps) {
                if (step.startsWith(QLatin1String("SEARCH checks")) && !newestDate) {
                    EXPECT_TRUE(step.startsWith(
                        QLatin1String("SEARCH checks USING INDEX checks_keywordId_seId_dateChecked (keywordId=? AND "
                                      "seId=?")))
                        << sql.toStdString() << ": " << step.toStdString();
                }
            }
        }
        ASSERT_FALSE(choice.isEmpty()) << trace.Statements().join(" / ").toStdString();
        ASSERT_FALSE(rows.isEmpty()) << trace.Statements().join(" / ").toStdString();
        EXPECT_EQ(trace.Runs(choice), 1);
        EXPECT_EQ(trace.Rows(choice), SEStatsGraph::kMaxCurves);
        // The rows are read for the keywords drawn and no other, and every
        // row read is a point drawn.
        ASSERT_EQ(trace.WithValues(rows).size(), 1);
        const QRegularExpressionMatch in =
            QRegularExpression(QStringLiteral("keywordId IN \\(([^)]*)\\)")).match(trace.WithValues(rows).first());
        ASSERT_TRUE(in.hasMatch());
        QSet<qint64> readIds;
        for (const QString& id : in.captured(1).split(QLatin1Char(','))) {
            readIds << id.trimmed().toLongLong();
        }
        EXPECT_EQ(readIds, drawnIds);
        EXPECT_EQ(trace.Rows(rows), pointsDrawn);
    }
}

} // namespace
