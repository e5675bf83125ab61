#pragma once
// SEStatsGraph: the rank-over-time graph. A chart (cPlotmark) set up for
// positions over check dates, with its title drawn as a rounded badge, filled
// from the stored checks with one line curve per keyword and found address
// ("keyword - address"). A position is plotted as its negative, so position 1
// is at the top.
//
// Who calls it: the main window's graph page (renderGraph), the report
// rendering (renderGraph, renderCompetitorsGraph; off screen, drawn with
// RenderPicture) and the competitor window (renderCompetitorsGraph). The
// set-up runs in the chart's Open event, so an owner opens the chart (the
// canvas does when it shows, an off-screen owner with Open(width, height))
// before it fills it; a fill of a chart not yet opened opens it at its
// current size first.
//
// Keyword clauses keep the form the callers have always passed
// (" AND (checks.keywordid=1 OR checks.keywordid=2)", "" for all keywords),
// built by KeywordClause. The clause is read back into ids and every value is
// bound; a clause of any other form draws nothing and is reported to the
// chart error sink. Dates are the database's date-time texts
// ("2012-03-01 11:15:39").
//
// The database is the shared handle (DBGlobals::MyDB); a failed query is
// reported by the database layer and leaves the chart as the caller left it.
// Runs on the calling thread or fiber and yields between rows.

#include "charts/cPlotmark.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class RecordSet;

class SEStatsGraph : public cPlotmark {
public:
    SEStatsGraph();
    ~SEStatsGraph() override;

    // "No Website Selected", the title until a caller sets another.
    static QString kDefaultTitle();

    // Adds the curves of one website's found checks in one engine from
    // fromDate ("" for no lower bound) up to and including toDate ("" draws
    // nothing), for the keywords of the clause, ranks up to highestRank (0 or
    // less: no limit). An empty clause stands for the website's keywords: the
    // first kMaxCurves of them by id that have such a check, found first, so
    // that only their rows are read. Neither clears the chart nor changes the
    // title.
    void renderGraph(qint64 websiteId, const QString& keywordClause, const QString& fromDate, const QString& toDate,
                     qint64 engineId, int highestRank);
    // Replaces the curves by those of the found checks of the clause's
    // keywords in one engine over all dates, whatever website each keyword
    // belongs to. The default title becomes "Compare Keywords"; an empty
    // clause leaves the chart empty.
    void renderCompetitorsGraph(qint64 engineId, const QString& keywordClause, int highestRank);

    // The title badge; answers true (the chart draws no title of its own).
    bool DrawTitle(Graphics& g, const QString& text);

    // ---- shared by the graph's callers ----------------------------------------
    // The keyword clause of the ids, at most maxKeywords of them ("" for none).
    static QString KeywordClause(const QList<qint64>& keywordIds, int maxKeywords = kMaxCurves);
    // The ids of a clause KeywordClause wrote (an empty list for ""); nullopt
    // for any other text.
    static std::optional<QList<qint64>> ParseKeywordClause(const QString& clause);
    // The period choices, in the order of the period popups (row 1 is a
    // separator and never a choice).
    static const QStringList& PeriodRows();
    // The first moment of the period at that row, counted back from now, as
    // the database's date-time text; "" for "Max Results", the separator, no
    // choice (-1) and rows outside the list.
    static QString StartDateForPeriod(int row, const QDateTime& now);
    // The depth of the rank axis: the highest rank given when it is 1 or
    // more, else the worst rank seen raised to a multiple of 10, at least 10.
    static int AxisDepth(int highestRankGiven, int worstRankSeen);
    // The number of major ticks of the rank axis for a depth.
    static int RankTicks(int depth);

    // At most this many curves are drawn.
    static constexpr int kMaxCurves = 29;

private:
    // Ranks beyond this count as this for the axis (a damaged file).
    static constexpr int kLargestRank = 1000000;
    void SetUp();
    void OpenIfNeeded();
    // Builds the curves from the rows and sets both axes; nothing for a
    // missing record set. oneResult: the rows are ordered keyword, date, rank.
    void DoGraphUpdateFromRecordSet(RecordSet* rs, int highestRank, bool oneResult);
    Charts::Color CurveColour(int index) const;
};
