#pragma once
// The plan of one rebuild of the main window's results table: from the
// window's choices (website, keywords, check date, search, saved filter,
// sorted column, view) to the table's columns and headings, the column whose
// values open group rows, and the query that fills it.
//
// Every name that reaches the SQL text comes from the result columns
// (DBGlobals); the search text, dates and ids are bound values; a saved
// filter's condition is used only after FilterCondition::Parse accepted it.
// A column of a filter that is not a result column gets an empty heading and
// stays empty; it is never selected.
//
// Widget-free; the results pane makes a plan on every rebuild.

#include "db/RankDB.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ResultsPlan {

// The columns shown when no filter names others.
inline constexpr const char* kDefaultColumns = "foundurl,rank,change,localSETraffic,keyword,title";

struct Choices {
    qint64 urlId = -1;
    // Every selected keyword, in list order; empty for all of the website's.
    QList<qint64> keywordIds;
    // The check moment as stored ("2011-03-02 10:15:00").
    QString date;
    // The search: only while the field holds the focus and has text.
    bool searching = false;
    QString searchHeading; // the heading ticked in the search menu
    QString searchText;
    // The chosen saved filter; all empty for none.
    bool hasFilter = false;
    QString filterColumns;
    QString filterWhere;
    QString filterGroupBy;
    // The heading of the table's sorted column ("" for none) and the
    // direction its heading shows (ListBox::SortAscending or SortDescending).
    QString sortedHeading;
    int sortDirection = 1;
    // True for every stored result of the check, false for the website's own.
    bool allResults = false;
};

struct Plan {
    // The table's columns: database column (may be a name outside the result
    // columns, shown empty) and heading ("" for such a name).
    QStringList columns;
    QStringList headings;
    QString groupColumn;
    // True when the rows are grouped by another column than the engine and
    // no column shows it: the query selects "name" as well, so that each
    // result row can show its engine.
    bool engineOnRows = false;
    // True when a heading's column orders the rows: the whole check is sorted
    // before its first row comes.
    bool sorted = false;
    ResultsQuery query;
    // Why the saved filter's condition was refused ("" when it was not); the
    // query is then not run.
    QString refusedFilter;
};

Plan Make(const Choices& choices);

} // namespace ResultsPlan
