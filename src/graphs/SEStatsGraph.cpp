#include "graphs/SEStatsGraph.h"

#include "common/MGlobals.h"
#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/Localization.h"
#include "runtime/Thread.h"
#include "runtime/mGraphics.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace {

QV_LOCALIZED(kDefaultTitleText, "SEStatsGraph", "No Website Selected")
QV_LOCALIZED(kCompareTitle, "SEStatsGraph", "Compare Keywords")
//: Label of a rank chart's horizontal axis.
QV_LOCALIZED(kDateAxisLabel, "SEStatsGraph", "Date")
//: Label of a rank chart's vertical axis (the position in the search results).
QV_LOCALIZED(kRankAxisLabel, "SEStatsGraph", "Rank")

const char* const kDateForm = "yyyy-MM-dd HH:mm:ss";

// The columns every fill reads, in the order the rows are read by (kColumn…).
const char* const kSelect =
    "SELECT checks.foundurl AS foundurl, checks.keywordId AS keywordId, keywords.keyword AS keyword, "
    "checks.rank AS rank, checks.dateChecked AS dateChecked FROM checks JOIN searchengines ON "
    "checks.seId=searchengines.id JOIN keywords ON checks.keywordId=keywords.id WHERE checks.seId=?";
constexpr int kColumnFoundUrl = 1;
constexpr int kColumnKeywordId = 2;
constexpr int kColumnKeyword = 3;
constexpr int kColumnRank = 4;
constexpr int kColumnDateChecked = 5;

// With one curve per keyword the rows of one check follow each other, best
// rank first; otherwise each address's rows follow each other in date order.
QString OrderBy(bool oneResult) {
    return oneResult ? QStringLiteral(" ORDER BY checks.keywordId,checks.dateChecked,checks.rank,checks.foundurl")
                     : QStringLiteral(" ORDER BY checks.keywordId,checks.foundurl,checks.dateChecked");
}

// " AND checks.keywordId IN (?,?)" with the ids appended to params; "" for none.
QString KeywordCondition(const QList<qint64>& ids, QVariantList& params) {
    if (ids.isEmpty()) {
        return QString();
    }
    QStringList marks;
    for (qint64 id : ids) {
        marks << QStringLiteral("?");
        params << id;
    }
    return QStringLiteral(" AND checks.keywordId IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString RankCondition(int highestRank, QVariantList& params) {
    if (highestRank <= 0) {
        return QString();
    }
    params << highestRank;
    return QStringLiteral(" AND checks.rank<=?");
}

std::optional<QList<qint64>> ClauseIds(const QString& clause) {
    std::optional<QList<qint64>> ids = SEStatsGraph::ParseKeywordClause(clause);
    if (!ids) {
        ChartErrors::Report(QStringLiteral("SEStatsGraph: a keyword clause of an unknown form was refused"));
    }
    return ids;
}

} // namespace

SEStatsGraph::SEStatsGraph() {
    OnOpen = [this] { SetUp(); };
    // Each point is named after the address its own check found.
    OnMouseOverNode = [](int, int, const cCurvePtr&, int, const cNodePtr& node, int) {
        return node && !node->Text.isEmpty() ? KeywordTipText(node->Text, *node) : QString();
    };
    OnDrawTitle = [this](Graphics& g, const QString& text) { return DrawTitle(g, text); };
}

SEStatsGraph::~SEStatsGraph() = default;

QString SEStatsGraph::kDefaultTitle() {
    return kDefaultTitleText();
}

void SEStatsGraph::SetUp() {
    TitleChange(kDefaultTitle());
    Xaxis->Visible = true;
    Yaxis->Visible = true;
    RegionGraphInsetDistanceLeft = 60;
    RegionGraphInsetDistanceTop = 60;
    RegionGraphInsetDistanceRight = 60;
    RegionGraphInsetDistanceBottom = 60;
    GraphRegion->HasGradient = true;
    GraphRegion->goForeColor = 0xDDDDDD;
    GraphRegion->GradientEndColor = 0xFFFFFF;
    GraphRegion->GradientHeightAddition = RegionGraphInsetDistanceBottom + RegionGraphInsetDistanceTop;
    for (const cAxisPtr& axis : {Xaxis, Yaxis}) {
        axis->AXISLabelText->TextSize = 12;
        axis->AXISLabelText->TextColour = 0x000000;
    }
    Yaxis->HideAxisLine = true;
    Yaxis->GridColour = 0xABABAB;
    Yaxis->AxisColour = 0x000000;
    AXISChangeLabelText(QStringLiteral("X"), kDateAxisLabel());
    AXISChangeLabelText(QStringLiteral("Y"), kRankAxisLabel());
    Xaxis->CentreAxisText();
    Xaxis->Top += 25;
    Xaxis->AXISLabelText->Top += 30;
    title->Visible = true;
    title->TextSize = 0;
    title->IsDraggable = false;
    DrawOutline = false;
    Legend->Visible = false;
    Legend->TextSize = 0;
    ShowHorizontalGrid = true;
    Yaxis->AutoSizeMax = false;
    ChartResized();
}

void SEStatsGraph::OpenIfNeeded() {
    if (!IsOpen()) {
        Open(Width(), Height());
    }
}

bool SEStatsGraph::DrawTitle(Graphics& g, const QString& text) {
    g.SetBold(true);
    g.SetTextSize(12);
    const double w = g.StringWidth(text);
    PicturePtr badge = Picture::Create(int(std::lround(w)) + 60, 20, 32);
    if (badge) {
        Graphics& p = *badge->Graphics();
        mGraphics::gradient(p, 0, badge->Height(), 0xDDDDDD, 0xBEBEBE);
        p.SetBold(true);
        p.SetTextSize(12);
        p.SetForeColor(quint32(0xEEEEEE));
        const int x = (badge->Width() - int(p.StringWidth(text))) / 2;
        const int y = (badge->Height() - p.TextHeight()) / 2 + p.TextAscent();
        p.DrawString(text, x, y + 1);
        p.SetForeColor(quint32(0x111111));
        p.DrawString(text, x, y);
        if (PicturePtr mask = badge->Mask(true)) {
            Graphics& m = *mask->Graphics();
            m.SetForeColor(quint32(0xFFFFFF));
            m.FillRect(0, 0, mask->Width(), mask->Height());
            m.SetForeColor(quint32(0x000000));
            m.FillRoundRect(0, 0, badge->Width(), badge->Height(), badge->Height(), badge->Height());
        }
        g.DrawPicture(badge, title->Left, title->Top);
    }
    g.SetBold(false);
    return true;
}

void SEStatsGraph::renderGraph(qint64 websiteId, const QString& keywordClause, const QString& fromDate,
                               const QString& toDate, qint64 engineId, int highestRank) {
    if (toDate.isEmpty()) {
        return;
    }
    const std::optional<QList<qint64>> clauseIds = ClauseIds(keywordClause);
    RankDB* db = DBGlobals::MyDB();
    if (!clauseIds || !db) {
        return;
    }
    OpenIfNeeded();
    Xaxis->ShowTicks = true;
    Yaxis->ShowTicks = true;
    // The checks drawn: the website's found ones in the engine and period.
    // Chosen keywords are read by the keyword index, whatever the file's
    // statistics: the unary plus keeps the website's term out of the choice.
    QVariantList checkParams{websiteId};
    QString checks = QStringLiteral(" AND +checks.urlId=?");
    checks += RankCondition(highestRank, checkParams);
    checks += QStringLiteral(" AND found=1 AND checks.dateChecked<=?");
    checkParams << toDate;
    if (!fromDate.isEmpty()) {
        checks += QStringLiteral(" AND checks.dateChecked>=?");
        checkParams << fromDate;
    }
    QList<qint64> ids = *clauseIds;
    if (ids.isEmpty()) {
        // No keyword chosen: the curves are those of the website's first
        // keywords, in the order of the rows below, that have a check to draw.
        // They are found one keyword at a time and only their rows are read,
        // never every row of a website of many keywords.
        QVariantList params{websiteId, engineId};
        params << checkParams << kMaxCurves;
        std::unique_ptr<RecordSet> first =
            db->SQLSelect(QStringLiteral("SELECT keywords.id FROM keywords WHERE keywords.urlId=? AND EXISTS (SELECT 1 "
                                         "FROM checks WHERE checks.keywordId=keywords.id AND checks.seId=?") +
                              checks + QStringLiteral(") ORDER BY keywords.id LIMIT ?"),
                          params);
        if (!first) {
            return;
        }
        for (; !first->EndOfFile(); first->MoveNext()) {
            ids << first->Int64At(1);
        }
        if (ids.isEmpty()) {
            RecordSet none{QStringList()};
            DoGraphUpdateFromRecordSet(&none, highestRank, false);
            return;
        }
    }
    const bool oneResult = Preferences::BooleanValue(QStringLiteral("One_Result"), true);
    QVariantList params{engineId};
    params << checkParams;
    QString sql = QString::fromLatin1(kSelect) + checks + KeywordCondition(ids, params) + OrderBy(oneResult);
    std::unique_ptr<RecordSet> rs = db->SQLSelect(sql, params);
    DoGraphUpdateFromRecordSet(rs.get(), highestRank, oneResult);
}

void SEStatsGraph::renderCompetitorsGraph(qint64 engineId, const QString& keywordClause, int highestRank) {
    OpenIfNeeded();
    if (title && title->Text.compare(kDefaultTitle(), Qt::CaseInsensitive) == 0) {
        TitleChange(kCompareTitle());
    }
    ClearAllNodes();
    // Axes with nothing drawn against them span nothing: their ticks are left
    // without labels rather than each reading the same value.
    const auto labels = qScopeGuard([this] {
        const bool drawn = NumberOfCurves() > 0;
        Xaxis->ShowTicks = drawn;
        Yaxis->ShowTicks = drawn;
    });
    if (keywordClause.isEmpty()) {
        return;
    }
    const std::optional<QList<qint64>> ids = ClauseIds(keywordClause);
    RankDB* db = DBGlobals::MyDB();
    if (!ids || ids->isEmpty() || !db) {
        return;
    }
    const bool oneResult = Preferences::BooleanValue(QStringLiteral("One_Result"), true);
    QVariantList params{engineId};
    QString sql = QString::fromLatin1(kSelect);
    sql += RankCondition(highestRank, params);
    sql += QStringLiteral(" AND found=1");
    sql += KeywordCondition(*ids, params);
    sql += OrderBy(oneResult);
    std::unique_ptr<RecordSet> rs = db->SQLSelect(sql, params);
    DoGraphUpdateFromRecordSet(rs.get(), highestRank, oneResult);
}

Charts::Color SEStatsGraph::CurveColour(int index) const {
    if (index >= 0 && index < MGlobals::GraphColors.size()) {
        return MGlobals::GraphColors.at(index).rgb() & 0xFFFFFF;
    }
    QRandomGenerator* random = QRandomGenerator::global();
    const quint32 r = random->bounded(255u);
    const quint32 g = random->bounded(255u);
    const quint32 b = random->bounded(255u);
    return (r << 16) | (g << 8) | b;
}

void SEStatsGraph::DoGraphUpdateFromRecordSet(RecordSet* rs, int highestRank, bool oneResult) {
    if (!rs) {
        return;
    }
    cCurvePtr current;
    qint64 currentKeyword = 0;
    QString currentKeywordText;
    QString currentURL;
    QString newestURL; // the address of the curve's newest point
    QString lastDateOfKeyword;
    int curvesMade = 0;
    qint64 worstRank = 0;
    QStringList shortDates;
    auto finish = [&] {
        if (current) {
            current->ChangeSizeAllNodes(14, 14);
            current->ChangeColourAllNodes(current->goForeColor);
            // Every curve is named by its keyword and an address, so a reader
            // of the legend tells one website's curve from another's. A curve
            // of the best position at each check may have met several of the
            // website's addresses: it names the one its newest check found,
            // the page that ranks at the end of the period drawn (each
            // point's tip names its own).
            current->Text = currentKeywordText + QStringLiteral(" - ") + newestURL;
        }
    };
    for (; !rs->EndOfFile(); rs->MoveNext(), Thread::Yield()) {
        const QString url = rs->IdxField(kColumnFoundUrl).StringValue();
        const qint64 keywordId = rs->IdxField(kColumnKeywordId).Int64Value();
        const DatabaseField dateField = rs->IdxField(kColumnDateChecked);
        const QString dateText = dateField.StringValue();
        // Made from a number, not the clock: DateValue sets it.
        auto date = std::make_shared<Date>(Date::FromTotalSeconds(0));
        if (!dateField.DateValue(*date)) {
            continue; // a row without a readable date has no place on the graph
        }
        const bool sameKeyword = current && keywordId == currentKeyword;
        bool newCurve = false;
        if (oneResult) {
            // One curve per keyword: the website's best position at each check.
            if (sameKeyword && dateText == lastDateOfKeyword) {
                continue;
            }
            newCurve = !sameKeyword;
        } else {
            newCurve = !sameKeyword || url.compare(currentURL, Qt::CaseInsensitive) != 0;
        }
        if (newCurve) {
            const QString keyword = rs->IdxField(kColumnKeyword).StringValue();
            if (curvesMade == kMaxCurves) {
                break;
            }
            finish();
            const Charts::Color colour = CurveColour(NumberOfCurves());
            current = std::make_shared<cCurve>(this, keyword + QStringLiteral(" - ") + url, colour);
            current->JoinLineWidth = 4;
            current->Visible = true;
            AddCurve(current);
            currentKeyword = keywordId;
            currentKeywordText = keyword;
            currentURL = url;
            ++curvesMade;
        }
        newestURL = url;
        lastDateOfKeyword = dateText;
        const int rank = rs->IdxField(kColumnRank).IntegerValue();
        worstRank = std::max<qint64>(worstRank, rank);
        AddNode(date, -double(rank));
        if (current->NodeCount() > 0 && current->Node.back()) {
            current->Node.back()->Text = currentKeywordText + QStringLiteral(" - ") + url;
        }
        if (shortDates.size() < 6) {
            const QString shortDate = date->ShortDate();
            if (!shortDates.contains(shortDate)) {
                shortDates << shortDate;
            }
        }
    }
    finish();

    Xaxis->MinValue = 0;
    Xaxis->MaxValue = double(std::min<qint64>(worstRank, 5));
    Xaxis->MajorTickDateFormatSpec = QStringLiteral("1");
    // Checks of one day stand in the middle of an axis of three days, the
    // day of the checks labelled under them.
    Xaxis->NumberMajorTicks = shortDates.size() == 1 ? 2 : std::min(5, int(shortDates.size()));

    IgnoreChange = true;
    if (cAxisPtr y = GetAXIS(QStringLiteral("Y"))) {
        y->AutoSizeMax = false;
    }
    IgnoreChange = false;
    Yaxis->MaxValue = 0;
    Yaxis->MajorTickFormatSpec = QStringLiteral("0");
    const int depth = AxisDepth(highestRank, int(std::min<qint64>(worstRank, kLargestRank)));
    Yaxis->MinValue = -double(depth);
    Yaxis->NumberMajorTicks = RankTicks(depth);
    ChartResized();
}

// ---- shared helpers -------------------------------------------------------------

QString SEStatsGraph::KeywordClause(const QList<qint64>& keywordIds, int maxKeywords) {
    QStringList items;
    for (qint64 id : keywordIds) {
        if (items.size() >= maxKeywords) {
            break;
        }
        items << QStringLiteral("checks.keywordid=") + QString::number(id);
    }
    if (items.isEmpty()) {
        return QString();
    }
    return QStringLiteral(" AND (") + items.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

std::optional<QList<qint64>> SEStatsGraph::ParseKeywordClause(const QString& clause) {
    if (clause.isEmpty()) {
        return QList<qint64>();
    }
    static const QRegularExpression form(
        QStringLiteral(
            "^\\s*AND\\s*\\(\\s*(checks\\.keywordid\\s*=\\s*-?\\d{1,18}(\\s+OR\\s+checks\\.keywordid\\s*=\\s*-?"
            "\\d{1,18})*)\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(clause);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    QList<qint64> ids;
    for (auto it = number.globalMatch(match.captured(1)); it.hasNext();) {
        const qint64 id = it.next().captured(0).toLongLong();
        if (!ids.contains(id)) {
            ids << id;
        }
    }
    return ids;
}

const QStringList& SEStatsGraph::PeriodRows() {
    static const QStringList rows = {
        QStringLiteral("Max Results"), QStringLiteral("-"),        QStringLiteral("Three Years"),
        QStringLiteral("One Year"),    QStringLiteral("9 Months"), QStringLiteral("6 months"),
        QStringLiteral("3 months"),    QStringLiteral("1 month"),  QStringLiteral("2 weeks"),
        QStringLiteral("1 week"),      QStringLiteral("3 days")};
    return rows;
}

QString SEStatsGraph::StartDateForPeriod(int row, const QDateTime& now) {
    QDateTime from;
    switch (row) {
    case 2:
        from = now.addYears(-3);
        break;
    case 3:
        from = now.addYears(-1);
        break;
    case 4:
        from = now.addMonths(-9);
        break;
    case 5:
        from = now.addMonths(-6);
        break;
    case 6:
        from = now.addMonths(-3);
        break;
    case 7:
        from = now.addMonths(-1);
        break;
    case 8:
        from = now.addDays(-14);
        break;
    case 9:
        from = now.addDays(-7);
        break;
    case 10:
        from = now.addDays(-3);
        break;
    default:
        return QString();
    }
    return from.toString(QString::fromLatin1(kDateForm));
}

int SEStatsGraph::AxisDepth(int highestRankGiven, int worstRankSeen) {
    if (highestRankGiven >= 1) {
        return highestRankGiven;
    }
    const qint64 seen = std::max(0, worstRankSeen);
    return int(std::max<qint64>(10, (seen + 9) / 10 * 10));
}

int SEStatsGraph::RankTicks(int depth) {
    struct Step {
        int upTo;
        int divisor;
    };
    static const Step steps[] = {{10, 1}, {20, 2}, {30, 3}, {40, 4},   {51, 5},  {60, 6},
                                 {70, 7}, {80, 8}, {90, 9}, {100, 10}, {500, 50}};
    for (const Step& s : steps) {
        if (depth <= s.upTo) {
            return depth / s.divisor;
        }
    }
    return depth / 100;
}
