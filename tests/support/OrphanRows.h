#pragma once
// The rows a rank database holds under a website or keyword that no longer
// exists: every table with a urlId or keywordId column (found in the file's own
// schema, so a table added later is counted too) is read with the sqlite3 tool.
// Each entry names the table, the column and how many rows; empty when none.
// A website that takes a deleted one's id must start empty.

#include "TestSupport.h"

#include <QString>
#include <QStringList>

namespace qvtest {

inline QStringList OrphanRows(const QString& databaseFile) {
    const QString columns =
        SqliteQuery(databaseFile,
                    QStringLiteral("SELECT m.name || '|' || p.name FROM sqlite_master AS m, pragma_table_info(m.name) "
                                   "AS p WHERE m.type='table' AND lower(p.name) IN ('urlid','keywordid') "
                                   "ORDER BY m.name, p.name"));
    QStringList orphans;
    for (const QString& line : columns.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString table = line.section(QLatin1Char('|'), 0, 0);
        const QString column = line.section(QLatin1Char('|'), 1, 1);
        const QString parent = column.compare(QLatin1String("urlId"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("urls")
                                   : QStringLiteral("keywords");
        const QString count =
            SqliteQuery(databaseFile, QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" IS NOT NULL "
                                                     "AND \"%2\" NOT IN (SELECT id FROM %3)")
                                          .arg(table, column, parent));
        if (count != QLatin1String("0")) {
            orphans << QStringLiteral("%1.%2: %3").arg(table, column, count);
        }
    }
    return orphans;
}

} // namespace qvtest
