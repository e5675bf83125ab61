/*
 * Turns the window's choices into a plan in one pass without running any SQL. The column list is
 * settled first, then the grouping column, because the select list and the engine check depend on
 * both. Search and filter conditions come last and are left out of the query when their heading or
 * condition is not accepted.
 */
#include "db/ResultsPlan.h"

#include "db/DBGlobals.h"
#include "db/FilterCondition.h"
#include "runtime/Localization.h"

namespace ResultsPlan {

namespace {
QV_LOCALIZED(kTheConditionIsNotValid, "ResultsPlan", "The condition is not valid.")

// The result column's own spelling; "" for any other name.
QString ResultColumn(const QString& name) {
    return DBGlobals::GetHeaderForDBColumn(name.trimmed()).isEmpty() ? QString()
                                                                     : FilterCondition::CanonicalColumn(name);
}
} // namespace

Plan Make(const Choices& c) {
    Plan plan;
    QString columnList = c.hasFilter ? c.filterColumns : QString();
    // A list of blanks counts as none, but "," does not: it splits into two empty names.
    if (columnList.trimmed().isEmpty()) {
        columnList = QString::fromLatin1(kDefaultColumns);
    }
    QStringList selected;
    for (const QString& field : columnList.split(QLatin1Char(','))) {
        const QString column = ResultColumn(field);
        plan.columns << (column.isEmpty() ? field.trimmed() : column);
        plan.headings << DBGlobals::GetHeaderForDBColumn(field.trimmed());
        // Columns and headings stay parallel and keep repeats, while the query selects a result
        // column once: "rank,RANK" shows two columns but adds one to the select list.
        if (!column.isEmpty() && !selected.contains(column, Qt::CaseInsensitive)) {
            selected << column;
        }
    }

    // A sorted column groups the rows; otherwise the filter's grouping, else
    // the search engine.
    QString group = c.hasFilter ? ResultColumn(c.filterGroupBy) : QString();
    if (!c.sortedHeading.isEmpty()) {
        group = DBGlobals::GetDBColumnForHeader(c.sortedHeading);
        plan.sorted = true;
    }
    // Also reached when the sorted heading has no database column; the filter's grouping was
    // already replaced by then.
    if (group.isEmpty()) {
        group = QStringLiteral("name");
    }
    plan.groupColumn = group;

    ResultsQuery& q = plan.query;
    q.urlId = c.urlId;
    q.keywordIds = c.keywordIds;
    q.date = c.date;
    q.allResults = c.allResults;
    q.orderColumn = group;
    q.direction = c.sortDirection == -1 ? QStringLiteral("DESC") : QStringLiteral("ASC");
    q.orderSuffix = c.allResults ? QStringLiteral(",keywordid") : QStringLiteral(",rank");
    // The group column comes first and may recur: sorting by rank with the default columns gives
    // "rank,foundurl,rank,change,...,title,name".
    QStringList selectList{group};
    selectList << selected;
    if (c.allResults) {
        selectList << QStringLiteral("found");
    }
    // Rows of one group may come from several engines.
    const QString engine = QStringLiteral("name");
    if (group.compare(engine, Qt::CaseInsensitive) != 0 && !selected.contains(engine, Qt::CaseInsensitive)) {
        plan.engineOnRows = true;
        selectList << engine;
    }
    q.columns = selectList.join(QLatin1Char(','));

    if (c.searching && !c.searchText.isEmpty()) {
        const QString column = DBGlobals::GetDBColumnForHeader(c.searchHeading);
        if (!column.isEmpty()) {
            q.searchColumn = column;
            q.searchText = c.searchText;
        }
    }
    if (c.hasFilter && !c.filterWhere.trimmed().isEmpty()) {
        if (const Result<void> valid = FilterCondition::IsValid(c.filterWhere)) {
            q.filterCondition = c.filterWhere;
        } else {
            const QString why = valid.failure().message;
            // The fallback text keeps refusedFilter non-empty, since an empty one means nothing
            // was refused.
            plan.refusedFilter = why.isEmpty() ? kTheConditionIsNotValid() : why;
        }
    }
    return plan;
}

} // namespace ResultsPlan
