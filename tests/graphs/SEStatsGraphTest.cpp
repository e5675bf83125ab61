// The rank graph filled from a database written by the sqlite3 tool: which
// checks become curves, their names, colours and points, the curve limit, the
// one-curve-per-keyword option, the date and rank bounds, the axes, the
// competitor form, refused keyword clauses, the period start dates and the
// title badge.

#include "graphs/SEStatsGraph.h"
#include "GraphFixture.h"
#include "PaintedTexts.h"
#include "charts/ChartErrors.h"

#include <QColor>
#include <QLocale>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

using graphtest::Curve;
using graphtest::CurvesOf;
using graphtest::kEngine;
using graphtest::kOtherEngine;

namespace {

// Draws rank graphs from known check rows and reads back curves, axes, colours, tips and painted
// labels. The database tests write rows through the sqlite3 tool, call renderGraph or
// renderCompetitorsGraph, and compare what CurvesOf collects from the graph's one-based curves and
// nodes. Sql releases and reopens the shared handle, so rows must be written before the render
// that should see them. A test that calls renderGraph again clears the nodes first. The plain TEST
// cases at the end need no database: they check static helpers with fixed numbers and one picture
// of a hand-made curve.
quint32 ListColour(int i) {
    return MGlobals::GraphColors.at(i).rgb() & 0xFFFFFF;
}

// Keyword 1 has two addresses that share the first day: /a at ranks 3 and 5, /b at 8 and 2.
// Keyword 2 has one address at ranks 11 and 9. The exact ranks, dates and names expected below
// come from these rows, so a changed row changes several tests.
class SEStatsGraphTest : public graphtest::GraphDatabase {
protected:
    // The base class must run first: it creates the file, empties its sample rows and adds the two
    // engines that the checks refer to.
    void SetUp() override {
        GraphDatabase::SetUp();
        // The reports are shared by the whole process, so those of an earlier test would otherwise
        // still be there.
        ChartErrors::Clear();
        QString s = QStringLiteral("INSERT INTO urls (id, url) VALUES (1, 'http://www.example.com/'), "
                                   "(2, 'http://rival.example/');\n"
                                   "INSERT INTO keywords (id, urlId, keyword) VALUES (1, 1, 'alpha'), "
                                   "(2, 1, 'beta'), (3, 2, 'gamma');\n");
        const QString a = QStringLiteral("http://www.example.com/a");
        const QString b = QStringLiteral("http://www.example.com/b");
        s += Check(1, 1, kEngine, 3, a, QStringLiteral("2012-03-01 10:00:00"));
        s += Check(1, 1, kEngine, 5, a, QStringLiteral("2012-03-08 10:00:00"));
        s += Check(1, 1, kEngine, 8, b, QStringLiteral("2012-03-01 10:00:00"));
        s += Check(1, 1, kEngine, 2, b, QStringLiteral("2012-03-15 10:00:00"));
        s += Check(1, 2, kEngine, 11, QStringLiteral("http://www.example.com/"), QStringLiteral("2012-03-01 10:00:00"));
        s += Check(1, 2, kEngine, 9, QStringLiteral("http://www.example.com/"), QStringLiteral("2012-03-08 10:00:00"));
        // Not the website's own position, another engine, another website.
        s += Check(1, 1, kEngine, 1, QStringLiteral("http://other.example/"), QStringLiteral("2012-03-01 10:00:00"),
                   false);
        s += Check(1, 1, kOtherEngine, 4, a, QStringLiteral("2012-03-01 10:00:00"));
        s += Check(2, 3, kEngine, 6, QStringLiteral("http://rival.example/"), QStringLiteral("2012-03-01 10:00:00"));
        Sql(s);
        graph.Open(600, 400);
    }

    // The option is a preference and not an argument of renderGraph, so it has to be set before
    // the render it is meant for.
    void OneResult(bool on) { Preferences::SetBooleanValue(QStringLiteral("One_Result"), on); }

    SEStatsGraph graph;
};

TEST_F(SEStatsGraphTest, EachKeywordAndAddressIsOneCurveWithListColours) {
    OneResult(false);
    // An empty start date and a highest rank of -1 set no bound. The end date is the very moment
    // of the newest check, which still has to be drawn.
    graph.renderGraph(1, QString(), QString(), QStringLiteral("2012-03-15 10:00:00"), kEngine, -1);
    const QList<Curve> curves = CurvesOf(graph);
    ASSERT_EQ(curves.size(), 3);
    EXPECT_EQ(curves[0].name, "alpha - http://www.example.com/a");
    // Ranks are plotted as negative numbers, so that rank 1 lies near the top of an axis that ends
    // at 0.
    EXPECT_EQ(curves[0].ys, (QList<double>{-3, -5}));
    EXPECT_EQ(curves[1].name, "alpha - http://www.example.com/b");
    EXPECT_EQ(curves[1].ys, (QList<double>{-8, -2}));
    EXPECT_EQ(curves[2].name, "beta - http://www.example.com/");
    EXPECT_EQ(curves[2].ys, (QList<double>{-11, -9}));
    for (int i = 1; i <= 3; ++i) {
        const cCurvePtr& c = graph.Curve[size_t(i)];
        // Curves count from 1 and the colour list from 0. ListColour masks off the alpha byte,
        // which goForeColor does not carry.
        EXPECT_EQ(c->goForeColor, ListColour(i - 1));
        EXPECT_EQ(c->JoinLineWidth, 4);
        for (int n = 1; n <= c->NodeCount(); ++n) {
            EXPECT_EQ(c->Node[size_t(n)]->Width, 14);
            EXPECT_EQ(c->Node[size_t(n)]->goForeColor, c->goForeColor);
            // Stops the test here, because the date checks further down dereference DateX.
            ASSERT_TRUE(c->Node[size_t(n)]->DateX);
        }
    }
    // Points lie at their check dates, in date order.
    const cCurvePtr& first = graph.Curve[1];
    EXPECT_EQ(first->Node[1]->DateX->SQLDateTime(), "2012-03-01 10:00:00");
    EXPECT_EQ(first->Node[2]->DateX->SQLDateTime(), "2012-03-08 10:00:00");
    // The worst rank 11 gives an axis 20 deep in 10 ticks; three dates, three ticks.
    EXPECT_EQ(graph.Yaxis->MinValue, -20);
    EXPECT_EQ(graph.Yaxis->MaxValue, 0);
    EXPECT_EQ(graph.Yaxis->NumberMajorTicks, 10);
    EXPECT_EQ(graph.Xaxis->NumberMajorTicks, 3);
    EXPECT_FALSE(graph.Xaxis->MajorTickDateFormatSpec.isEmpty());
}

TEST_F(SEStatsGraphTest, OneResultDrawsTheBestPositionOfEveryCheck) {
    OneResult(true);
    graph.renderGraph(1, QString(), QString(), QStringLiteral("2012-03-15 10:00:00"), kEngine, -1);
    const QList<Curve> curves = CurvesOf(graph);
    ASSERT_EQ(curves.size(), 2);
    // No check of the keyword is lost: the best of /a (3) and /b (8) on the
    // first day, /a alone on the second, /b alone on the third. The curve
    // holds two addresses and names the one of its newest check.
    EXPECT_EQ(curves[0].name, "alpha - http://www.example.com/b");
    EXPECT_EQ(curves[0].ys, (QList<double>{-3, -5, -2}));
    EXPECT_EQ(curves[1].name, "beta - http://www.example.com/");
    EXPECT_EQ(curves[1].ys, (QList<double>{-11, -9}));
    // The colour follows the curve's place in the graph, not its keyword: beta is the third curve
    // with the option off and the second one here.
    EXPECT_EQ(graph.Curve[2]->goForeColor, ListColour(1));
}

// With one curve per keyword, a curve can mix addresses while its legend names just one. The first
// case shows it: the legend says /b, yet the tips of the first two points must say /a.
TEST_F(SEStatsGraphTest, EachPointsTipNamesTheAddressOfItsOwnCheck) {
    const QString a = QStringLiteral("http://www.example.com/a");
    const QString b = QStringLiteral("http://www.example.com/b");
    struct Case {
        bool oneResult;
        QString from;
        QStringList names;
        QList<QStringList> tipAddresses; // per curve, per point
    };
    const QList<Case> cases = {
        {true,
         {},
         {"alpha - " + b, "beta - http://www.example.com/"},
         {{a, a, b}, {"http://www.example.com/", "http://www.example.com/"}}},
        // The last week holds /b's check alone: the legend names it.
        {true, QStringLiteral("2012-03-09 00:00:00"), {"alpha - http://www.example.com/b"}, {{b}}},
        {false,
         {},
         {"alpha - " + a, "alpha - " + b, "beta - http://www.example.com/"},
         {{a, a}, {b, b}, {"http://www.example.com/", "http://www.example.com/"}}},
    };
    for (const Case& c : cases) {
        OneResult(c.oneResult);
        // Without this the curves of the case before would be counted with the new ones.
        graph.ClearAllNodes();
        graph.renderGraph(1, QString(), c.from, QStringLiteral("2012-03-15 10:00:00"), kEngine, -1);
        QStringList names;
        for (const Curve& curve : CurvesOf(graph)) {
            names << curve.name;
        }
        EXPECT_EQ(names, c.names) << c.oneResult << c.from.toStdString();
        // A wrong number of curves is reported above but does not end the test, so the loop also
        // stops at the end of the expected list.
        for (int i = 1; i <= std::min<int>(graph.NumberOfCurves(), int(c.tipAddresses.size())); ++i) {
            const cCurvePtr& curve = graph.Curve[size_t(i)];
            const QStringList& addresses = c.tipAddresses[i - 1];
            // Has to hold before the loop, which uses the point number to index the expected
            // addresses.
            ASSERT_EQ(curve->NodeCount(), addresses.size());
            for (int n = 1; n <= curve->NodeCount(); ++n) {
                const cNodePtr& node = curve->Node[size_t(n)];
                const QString keyword = c.names[i - 1].section(QStringLiteral(" - "), 0, 0);
                const QString tip = graph.NodeTipText(0, 0, curve, i, node, n);
                // The tip shows the rank as a positive number, hence the absolute value: a point
                // at -3 reads "Rank: 3". Its lines are parted by a carriage return alone.
                EXPECT_EQ(tip, QStringLiteral("Keyword: '%1 - %2'\rRank: %3\rDate: %4")
                                   .arg(keyword, addresses[n - 1])
                                   .arg(std::fabs(node->YValue))
                                   .arg(node->DateX->LongDate()))
                    << c.oneResult << " curve " << i << " point " << n;
            }
        }
    }
    // The tip's address is the one the database holds for that check.
    const cCurvePtr& alpha = graph.Curve[1];
    for (int n = 1; n <= alpha->NodeCount(); ++n) {
        const cNodePtr& node = alpha->Node[size_t(n)];
        // Keyword, engine, rank and date together pick one row. For the first point that is rank 3
        // on 2012-03-01, whose address is /a.
        const QString stored =
            Count(QStringLiteral("SELECT foundurl FROM checks WHERE keywordId=1 AND seId=900 AND found=1 AND rank=%1 "
                                 "AND dateChecked='%2'")
                      .arg(std::fabs(node->YValue))
                      .arg(node->DateX->SQLDateTime()));
        // The closing quote is part of the text looked for, so a longer address that merely begins
        // with the stored one does not pass.
        EXPECT_TRUE(graph.NodeTipText(0, 0, alpha, 1, node, n).contains(QStringLiteral(" - ") + stored + "'"));
    }
}

// The extra check at rank 47 makes the first view 50 ranks deep, since the depth is rounded up to
// the next ten. Zooms then have to land on whole ranks, and undoing them must restore both axes
// exactly.
TEST_F(SEStatsGraphTest, ZoomThenUndoGivesTheFirstAxesBack) {
    OneResult(true);
    Sql(Check(1, 2, kEngine, 47, QStringLiteral("http://www.example.com/"), QStringLiteral("2012-03-15 10:00:00")));
    graph.renderGraph(1, QString(), QString(), QStringLiteral("2012-03-15 10:00:00"), kEngine, -1);
    // A reference to the graph's own axis, so each later read shows the state after the latest
    // zoom or undo.
    cAxis& y = *graph.Yaxis;
    // There is one label more than there are intervals, as both ends of the axis have one.
    auto labels = [&] {
        QStringList out;
        for (int i = 0; i <= y.IntervalCount(); ++i) {
            out << y.ValueLabel(y.TickValue(i));
        }
        return out;
    };
    ASSERT_EQ(y.MinValue, -50);
    ASSERT_EQ(y.MaxValue, 0);
    ASSERT_EQ(y.NumberMajorTicks, 10);
    const QStringList first = labels();
    const double xMin = graph.Xaxis->MinValue, xMax = graph.Xaxis->MaxValue;
    const cGraphObject& region = *graph.GraphRegion;
    // Each band is an offset inside the plotting region; the region's own corner is added below,
    // because ZoomTo takes chart coordinates.
    for (const QRect& band : {QRect(10, 23, 120, 97), QRect(40, 5, 60, 41), QRect(2, 61, 200, 13)}) {
        cGraphObject rubber;
        rubber.Left = region.Left + band.left();
        rubber.Top = region.Top + band.top();
        rubber.Width = band.width();
        rubber.Height = band.height();
        graph.ZoomTo(rubber);
        graph.ChartResized();
        // Every zoomed label is the whole value of its grid line, in even steps.
        const int n = y.IntervalCount();
        // Guards the division in the next step against an axis without intervals.
        ASSERT_GE(n, 1);
        const double step = (y.MaxValue - y.MinValue) / n;
        // The comparison can be exact, because whole numbers of this size have no rounding error
        // in a double.
        EXPECT_EQ(step, std::round(step)) << band.top();
        EXPECT_GE(step, 1);
        for (int i = 0; i <= n; ++i) {
            EXPECT_EQ(y.TickValue(i), std::round(y.TickValue(i))) << band.top() << " tick " << i;
            if (i > 0) {
                // Tick 0 is the top of the axis and values fall from there, so the earlier tick
                // minus the later one is positive. With ten steps over -50 to 0 they would read 0,
                // -5, -10 and so on.
                EXPECT_EQ(y.TickValue(i - 1) - y.TickValue(i), step);
            }
        }
        // The axes are compared straight after the undo, with no ChartResized call in between: the
        // undo itself has to restore them.
        graph.UndoLastZoom();
        EXPECT_EQ(y.MinValue, -50);
        EXPECT_EQ(y.MaxValue, 0);
        EXPECT_EQ(y.NumberMajorTicks, 10);
        EXPECT_EQ(labels(), first);
        EXPECT_EQ(graph.Xaxis->MinValue, xMin);
        EXPECT_EQ(graph.Xaxis->MaxValue, xMax);
    }
    // Two zooms, two undos: the first view again.
    cGraphObject rubber;
    rubber.Left = region.Left + 20;
    rubber.Top = region.Top + 30;
    rubber.Width = 100;
    rubber.Height = 100;
    graph.ZoomTo(rubber);
    graph.ChartResized();
    // The same band again, now measured in the zoomed view. The two undos must step back through
    // both views, so remembering just the latest one would not be enough.
    graph.ZoomTo(rubber);
    graph.ChartResized();
    graph.UndoLastZoom();
    graph.UndoLastZoom();
    EXPECT_EQ(labels(), first);
    EXPECT_EQ(y.MinValue, -50);
}

// Both dates are inclusive and the rank limit also sets the axis. With a limit of 5, /b keeps its
// rank 2 but loses its rank 8, and the axis is 5 deep. Without a limit, the worst rank left
// decides: 9 gives 10, 11 gives 20, and no check at all gives 10.
TEST_F(SEStatsGraphTest, DatesRanksAndKeywordsBoundTheChecks) {
    OneResult(false);
    struct Case {
        const char* what;
        QString clause;
        QString from;
        QString to;
        int highestRank;
        QStringList names;
        double depth;
    };
    const QString mid = QStringLiteral("2012-03-08 10:00:00");
    const QString last = QStringLiteral("2012-03-15 10:00:00");
    const QList<Case> cases = {
        {"both bounds included",
         {},
         mid,
         mid,
         -1,
         {"alpha - http://www.example.com/a", "beta - http://www.example.com/"},
         10},
        {"up to a second before the first check", {}, {}, QStringLiteral("2012-03-01 09:59:59"), -1, {}, 10},
        {"ranks up to 5", {}, {}, last, 5, {"alpha - http://www.example.com/a", "alpha - http://www.example.com/b"}, 5},
        {"one keyword", SEStatsGraph::KeywordClause({2}), {}, last, -1, {"beta - http://www.example.com/"}, 20},
        {"another website's keyword", SEStatsGraph::KeywordClause({3}), {}, last, -1, {}, 10},
    };
    for (const Case& c : cases) {
        graph.ClearAllNodes();
        graph.renderGraph(1, c.clause, c.from, c.to, kEngine, c.highestRank);
        QStringList names;
        for (const Curve& curve : CurvesOf(graph)) {
            names << curve.name;
        }
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(graph.Yaxis->MinValue, -c.depth) << c.what;
    }
}

// An empty end date makes the call do nothing, unlike an end date before the first check, which
// draws no curve but still resets the axis to 10 deep. The value -77 is a marker that shows
// whether the axis was touched.
TEST_F(SEStatsGraphTest, NoEndDateDrawsNothingAndKeepsTheAxes) {
    graph.Yaxis->MinValue = -77;
    graph.renderGraph(1, QString(), QString(), QString(), kEngine, -1);
    EXPECT_EQ(graph.NumberOfCurves(), 0);
    EXPECT_EQ(graph.Yaxis->MinValue, -77);
}

// There are 32 candidates: alpha, then kw0 to kw30 at ranks 1 to 31. Alpha and kw0 to kw27 fill
// the 29 places. The axis must follow the drawn curves alone: kw27 at rank 28 gives 30, while the
// dropped kw30 at rank 31 would have given 40.
TEST_F(SEStatsGraphTest, AtMostTwentyNineCurvesInQueryOrder) {
    OneResult(false);
    QString s;
    for (int k = 0; k < 31; ++k) {
        s += QStringLiteral("INSERT INTO keywords (id, urlId, keyword) VALUES (%1, 1, 'kw%2');\n").arg(100 + k).arg(k);
        s += Check(1, 100 + k, kOtherEngine, 1 + k, QStringLiteral("http://www.example.com/"),
                   QStringLiteral("2013-01-01 00:00:00"));
    }
    Sql(s);
    graph.renderGraph(1, QString(), QString(), QStringLiteral("2013-01-01 00:00:00"), kOtherEngine, -1);
    // Keyword 1's check in this engine comes first (lowest keyword id).
    ASSERT_EQ(graph.NumberOfCurves(), SEStatsGraph::kMaxCurves);
    EXPECT_EQ(graph.Curve[1]->Text, "alpha - http://www.example.com/a");
    for (int i = 2; i <= 29; ++i) {
        // Curve 1 is alpha, so kw0 is curve 2 and the keyword's number lies two behind the
        // curve's.
        EXPECT_EQ(graph.Curve[size_t(i)]->Text, QStringLiteral("kw%1 - http://www.example.com/").arg(i - 2));
    }
    for (int i = 1; i <= 13; ++i) {
        EXPECT_EQ(graph.Curve[size_t(i)]->goForeColor, ListColour(i - 1)) << i;
    }
    // Past the 13 list colours a curve still gets a colour of its own kind.
    for (int i = 14; i <= 29; ++i) {
        // The three channels are read out of the packed colour one at a time. The exact shade is
        // left open here.
        const quint32 c = graph.Curve[size_t(i)]->goForeColor;
        EXPECT_LT((c >> 16) & 0xFF, 255u);
        EXPECT_LT((c >> 8) & 0xFF, 255u);
        EXPECT_LT(c & 0xFF, 255u);
    }
    // The 29th curve is kw27 at rank 28: depth 30 in 10 ticks.
    EXPECT_EQ(graph.Yaxis->MinValue, -30);
}

// The number of ticks is the number of distinct days, up to five: seven days give 5, two give 2
// and none give 0. With no day left, the rank axis falls back to 10 deep with 10 ticks.
TEST_F(SEStatsGraphTest, DateTicksFollowTheDistinctDays) {
    QString s = QStringLiteral("INSERT INTO keywords (id, urlId, keyword) VALUES (50, 1, 'days');\n");
    for (int day = 1; day <= 7; ++day) {
        s += Check(1, 50, kOtherEngine, 2, QStringLiteral("http://www.example.com/"),
                   QStringLiteral("2014-05-0%1 08:00:00").arg(day));
    }
    Sql(s);
    graph.renderGraph(1, SEStatsGraph::KeywordClause({50}), QString(), QStringLiteral("2014-05-07 08:00:00"),
                      kOtherEngine, -1);
    EXPECT_EQ(graph.Xaxis->NumberMajorTicks, 5);
    graph.ClearAllNodes();
    graph.renderGraph(1, SEStatsGraph::KeywordClause({50}), QString(), QStringLiteral("2014-05-02 08:00:00"),
                      kOtherEngine, -1);
    EXPECT_EQ(graph.Xaxis->NumberMajorTicks, 2);
    graph.ClearAllNodes();
    graph.renderGraph(1, SEStatsGraph::KeywordClause({50}), QString(), QStringLiteral("2000-01-01 00:00:00"),
                      kOtherEngine, -1);
    EXPECT_EQ(graph.Xaxis->NumberMajorTicks, 0);
    EXPECT_EQ(graph.Yaxis->MinValue, -10);
    EXPECT_EQ(graph.Yaxis->NumberMajorTicks, 10);
    // A chart without points still draws.
    EXPECT_TRUE(graph.RenderPicture());
}

TEST_F(SEStatsGraphTest, DateLabelsKeepApartAtEveryWidth) {
    // Checks over nine months, as the day-month-year form writes them
    // ("26 Oct 2025"): six labels where there is room, fewer where six would
    // run together, never two touching.
    const QLocale before;
    // Month names come from the default locale, and their widths decide how many labels fit. The C
    // locale keeps them the same on every machine.
    QLocale::setDefault(QLocale::c());
    // The guard puts the old locale back even when an ASSERT leaves the test early; otherwise
    // later tests would run with the changed one.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QString s = QStringLiteral("INSERT INTO keywords (id, urlId, keyword) VALUES (60, 1, 'months');\n");
    const QStringList days = {"2025-10-26", "2025-11-30", "2026-01-20", "2026-03-08", "2026-04-16", "2026-07-10"};
    for (const QString& day : days) {
        s += Check(1, 60, kEngine, 4, QStringLiteral("http://www.example.com/"), day + QStringLiteral(" 09:00:00"));
    }
    Sql(s);
    graph.renderGraph(1, SEStatsGraph::KeywordClause({60}), QString(), QStringLiteral("2026-07-10 09:00:00"), kEngine,
                      -1);
    // Five ticks part the axis into five steps, which makes six labels with both ends.
    ASSERT_EQ(graph.Xaxis->NumberMajorTicks, 5);
    // The labels painted under the axis at a width: their boxes left to
    // right, and what they read.
    auto paintedAt = [&](int width, QStringList& texts) {
        graph.SetSize(width, 400);
        // The layout must be worked out for the new width before anything is painted.
        graph.ChartResized();
        qvtest::PaintedTexts painted;
        {
            Graphics vector(&painted, graph.Width(), graph.Height());
            graph.DrawGraph(vector);
        }
        // Date labels are recognised by the height of their baseline, which sets them apart from
        // the title, the rank labels and the axis names. One pixel of difference is allowed for
        // rounding.
        const int baseline = graph.Xaxis->Top + graph.Xaxis->AXISLabelText->TextSize + 6;
        QList<QRectF> boxes;
        for (const qvtest::PaintedTexts::Line& line : painted.lines) {
            if (std::abs(line.baseline.y() - baseline) <= 1) {
                boxes << line.box;
                texts << line.text;
            }
        }
        // Sorting makes neighbours in the list neighbours on the chart, as the gap check needs.
        // The texts stay in the order they were painted.
        std::sort(boxes.begin(), boxes.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
        return boxes;
    };
    for (int width : {380, 520, 900}) {
        SCOPED_TRACE(width);
        QStringList texts;
        const QList<QRectF> boxes = paintedAt(width, texts);
        const std::string read = texts.join(QStringLiteral(" | ")).toStdString();
        // With fewer than two labels the gap loop would have nothing to compare and would pass
        // unseen.
        ASSERT_GE(boxes.size(), 2) << read;
        if (width == 900) {
            EXPECT_EQ(boxes.size(), 6) << "room for every label: " << read;
        }
        for (qsizetype i = 1; i < boxes.size(); ++i) {
            EXPECT_GE(boxes[i].left() - boxes[i - 1].right(), 8) << "labels " << i << " and " << i + 1 << ": " << read;
        }
    }
    // Too narrow for even the two ends: the newest date alone.
    QStringList texts;
    EXPECT_EQ(paintedAt(170, texts).size(), 1) << texts.join(QStringLiteral(" | ")).toStdString();
    // Asking by value gives an empty string when no label was painted, so the comparison fails
    // without reading past the list.
    EXPECT_EQ(texts.value(0), graph.Xaxis->ValueLabel(graph.Xaxis->MaxValue));
}

// Keywords 1 and 3 belong to different websites, and this form takes no website id to hold them
// apart. The title is replaced when it is the default text in either letter case; a title of the
// user's own stays.
TEST_F(SEStatsGraphTest, CompetitorGraphCrossesWebsitesAndRetitlesOnlyTheDefault) {
    OneResult(false);
    struct Case {
        QString before;
        QString after;
    };
    for (const Case& c : QList<Case>{{SEStatsGraph::kDefaultTitle(), "Compare Keywords"},
                                     {"no website selected", "Compare Keywords"},
                                     {"My Analysis", "My Analysis"}}) {
        graph.TitleChange(c.before);
        graph.renderCompetitorsGraph(kEngine, SEStatsGraph::KeywordClause({1, 3}), 0);
        EXPECT_EQ(graph.title->Text, c.after);
        QStringList names;
        for (const Curve& curve : CurvesOf(graph)) {
            names << curve.name;
        }
        EXPECT_EQ(names, (QStringList{"alpha - http://www.example.com/a", "alpha - http://www.example.com/b",
                                      "gamma - http://rival.example/"}));
    }
    // Called again it replaces the curves; an empty clause leaves none.
    graph.renderCompetitorsGraph(kEngine, SEStatsGraph::KeywordClause({3}), 0);
    EXPECT_EQ(graph.NumberOfCurves(), 1);
    // Here an empty clause means no keywords, whereas for renderGraph it means every keyword of
    // the website.
    graph.renderCompetitorsGraph(kEngine, QString(), 0);
    EXPECT_EQ(graph.NumberOfCurves(), 0);
}

// The accepted form is a list of keyword ids joined by OR inside one pair of brackets. Each text
// here leaves it in one way: no bracket at all, a condition after the bracket, another column, a
// second statement, a quoted number.
TEST_F(SEStatsGraphTest, ClausesOfAnotherFormAreRefusedAndChangeNothing) {
    const QString before = Count(QStringLiteral("SELECT count(*) FROM checks"));
    for (const char* clause :
         {"; DROP TABLE checks", " AND (checks.keywordid=1) OR 1=1", " AND (checks.keywordid=1 OR found=0)",
          " AND (checks.keywordid=1); DELETE FROM checks", " AND (checks.keywordid='1')"}) {
        // Cleared for each clause, so a report left by the one before cannot count for this one.
        ChartErrors::Clear();
        graph.ClearAllNodes();
        graph.renderGraph(1, QString::fromLatin1(clause), QString(), QStringLiteral("2012-03-15 10:00:00"), kEngine,
                          -1);
        EXPECT_EQ(graph.NumberOfCurves(), 0) << clause;
        graph.renderCompetitorsGraph(kEngine, QString::fromLatin1(clause), 0);
        EXPECT_EQ(graph.NumberOfCurves(), 0) << clause;
        EXPECT_FALSE(ChartErrors::Reports().isEmpty()) << clause;
    }
    // An unchanged count shows that no part of a refused clause reached the table.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM checks")), before);
}

// Keyword 60 has two checks with unreadable dates and one with a rank of two thousand million,
// which still fits an int. The update also takes the address from alpha's single check on this
// engine, so that its curve is named "alpha - " with nothing after it.
TEST_F(SEStatsGraphTest, DamagedRowsDoNotBreakTheGraph) {
    OneResult(false);
    QString s = QStringLiteral("INSERT INTO keywords (id, urlId, keyword) VALUES (60, 1, 'odd');\n");
    s += Check(1, 60, kOtherEngine, 7, QStringLiteral("http://www.example.com/"), QStringLiteral("not a date"));
    s +=
        Check(1, 60, kOtherEngine, 7, QStringLiteral("http://www.example.com/"), QStringLiteral("2012-13-45 99:99:99"));
    s += Check(1, 60, kOtherEngine, 2000000000, QStringLiteral("http://www.example.com/x"),
               QStringLiteral("2012-03-01 10:00:00"));
    Sql(s + QStringLiteral("UPDATE checks SET foundurl=NULL WHERE keywordId=1 AND seId=901;"));
    graph.renderGraph(1, SEStatsGraph::KeywordClause({1, 60}), QString(), QStringLiteral("2099-01-01 00:00:00"),
                      kOtherEngine, -1);
    // The row without an address still has its keyword's curve; rows whose
    // dates cannot be read have no place; a huge rank keeps the axis finite.
    const QList<Curve> curves = CurvesOf(graph);
    ASSERT_EQ(curves.size(), 2);
    EXPECT_EQ(curves[0].name, "alpha - ");
    EXPECT_EQ(curves[1].name, "odd - http://www.example.com/x");
    EXPECT_EQ(curves[1].ys, (QList<double>{-2000000000.0}));
    EXPECT_TRUE(std::isfinite(graph.Yaxis->MinValue));
    // The depth has to reach the rank but is not fixed further, as rounding may take it a little
    // deeper.
    EXPECT_LE(graph.Yaxis->MinValue, -2000000000.0);
    EXPECT_TRUE(graph.RenderPicture());
}

// KeywordClause and ParseKeywordClause must agree, since the graph accepts just what the parser
// can read back. Forty ids are cut to 29, the curve limit, unless the caller gives a smaller one
// such as 9.
TEST(SEStatsGraphClause, WrittenAndReadBack) {
    EXPECT_EQ(SEStatsGraph::KeywordClause({}), "");
    EXPECT_EQ(SEStatsGraph::KeywordClause({4, 17}), " AND (checks.keywordid=4 OR checks.keywordid=17)");
    QList<qint64> many;
    for (int i = 1; i <= 40; ++i) {
        many << i;
    }
    EXPECT_EQ(SEStatsGraph::ParseKeywordClause(SEStatsGraph::KeywordClause(many))->size(), 29);
    EXPECT_EQ(SEStatsGraph::KeywordClause(many, 9).count(QStringLiteral("keywordid")), 9);
    // The column name is matched without regard to case, so "keywordId" and "keywordid" may even
    // stand in one clause.
    EXPECT_EQ(*SEStatsGraph::ParseKeywordClause(QStringLiteral(" AND (checks.keywordId=4 OR checks.keywordid=17)")),
              (QList<qint64>{4, 17}));
    // An empty clause is not a refusal: it reads back as a list with no ids.
    EXPECT_EQ(*SEStatsGraph::ParseKeywordClause(QString()), QList<qint64>());
}

TEST(SEStatsGraphAxis, DepthAndTicks) {
    struct Case {
        int given;
        int worst;
        int depth;
        int ticks;
    };
    // A given limit above 0 is the depth itself, whatever the worst rank: 51 stays 51 although a
    // rank of 60 exists. With -1 or 0 the worst rank is rounded up to a full ten, and at least to
    // 10: 21 gives 30, 30 stays 30 and 0 gives 10.
    const Case cases[] = {
        {-1, 11, 20, 10}, {-1, 21, 30, 10},  {-1, 0, 10, 10},   {-1, 30, 30, 10},    {-1, 31, 40, 10},
        {0, 7, 10, 10},   {51, 60, 51, 10},  {500, 3, 500, 10}, {1000, 3, 1000, 10}, {50, 1, 50, 10},
        {52, 1, 52, 8},   {100, 1, 100, 10}, {101, 1, 101, 2},  {5, 99, 5, 5},       {-1, 1000000, 1000000, 10000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SEStatsGraph::AxisDepth(c.given, c.worst), c.depth) << c.given << " " << c.worst;
        // Takes the expected depth and not the one just computed, so an error in AxisDepth does
        // not show up here as well.
        EXPECT_EQ(SEStatsGraph::RankTicks(c.depth), c.ticks) << c.depth;
    }
}

TEST(SEStatsGraphPeriod, StartDatesCountBackFromNow) {
    // A fixed moment at the end of a 31-day month, which makes the shorter months matter: one
    // month back is 29 February and nine months back is 30 June. The time of day is kept.
    const QDateTime now(QDate(2024, 3, 31), QTime(12, 30, 45));
    const char* expected[] = {"",
                              "",
                              "2021-03-31 12:30:45",
                              "2023-03-31 12:30:45",
                              "2023-06-30 12:30:45",
                              "2023-09-30 12:30:45",
                              "2023-12-31 12:30:45",
                              "2024-02-29 12:30:45",
                              "2024-03-17 12:30:45",
                              "2024-03-24 12:30:45",
                              "2024-03-28 12:30:45"};
    // The loop indexes the row names up to 10 for its messages, so the count is settled first.
    ASSERT_EQ(SEStatsGraph::PeriodRows().size(), 11);
    for (int row = 0; row < 11; ++row) {
        EXPECT_EQ(SEStatsGraph::StartDateForPeriod(row, now), QString::fromLatin1(expected[row]))
            << SEStatsGraph::PeriodRows()[row].toStdString();
    }
    // Rows outside the list count as having no start date, just like rows 0 and 1.
    EXPECT_EQ(SEStatsGraph::StartDateForPeriod(-1, now), "");
    EXPECT_EQ(SEStatsGraph::StartDateForPeriod(11, now), "");
    // A year before 29 February has no such day, so the date moves back to the 28th.
    EXPECT_EQ(SEStatsGraph::StartDateForPeriod(3, QDateTime(QDate(2024, 2, 29), QTime(0, 0))), "2023-02-28 00:00:00");
}

TEST(SEStatsGraphDrawing, TitleIsARoundedBadgeAndCurvesAreDrawn) {
    // This test does not use the database fixture, which otherwise prepares the preferences.
    Preferences::TestSetup();
    SEStatsGraph graph;
    graph.Open(500, 300);
    EXPECT_EQ(graph.title->Text, "No Website Selected");
    EXPECT_EQ(graph.Xaxis->AXISLabelText->Text, "Date");
    EXPECT_EQ(graph.Yaxis->AXISLabelText->Text, "Rank");
    graph.TitleChange(QStringLiteral("www.example.com"));
    // Read after the title change, so the place belongs to the text that is painted.
    const int left = graph.title->Left;
    const int top = graph.title->Top;
    auto curve = std::make_shared<cCurve>(&graph, QStringLiteral("k - u"), 0x00C000);
    curve->JoinLineWidth = 4;
    // AddNode names no curve, so the curve has to be in the graph before its points.
    graph.AddCurve(curve);
    graph.AddNode(std::make_shared<Date>(2012, 1, 1), -2);
    graph.AddNode(std::make_shared<Date>(2012, 2, 1), -8);
    // No render call sets the axis here, so it is given a range that holds both points, -2 and -8,
    // before the layout is worked out.
    graph.Yaxis->MinValue = -10;
    graph.ChartResized();
    const PicturePtr pic = graph.RenderPicture();
    ASSERT_TRUE(pic);
    const QImage image = pic->Image();
    // Drops the alpha byte, so that pixels compare as plain colours.
    auto rgb = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    // The badge's corner is cut away (the chart's own background shows, as
    // just left of it); its middle holds the grey band.
    EXPECT_EQ(rgb(left, top), rgb(left - 1, top));
    EXPECT_EQ(rgb(left + 1, top + 19), rgb(left - 1, top + 19));
    const QColor mid(rgb(left + 6, top + 10));
    // The band's shade may vary within a range, so the test takes limits, 190 to 221, and equal
    // red and blue as the sign of grey.
    EXPECT_GE(mid.red(), 0xBE);
    EXPECT_LE(mid.red(), 0xDD);
    EXPECT_EQ(mid.red(), mid.blue());
    int curvePixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Adds 1 for each pixel of exactly the curve's green. Pixels blended at the line's
            // edges do not count, which is why the test asks for a low minimum and not an exact
            // number.
            curvePixels += rgb(x, y) == 0x00C000;
        }
    }
    EXPECT_GT(curvePixels, 50);
}

} // namespace
