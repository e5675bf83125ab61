#pragma once
// Query plans of the statements a connection runs: the texts are taken from
// the connection's trace and explained by the sqlite3 tool on the same file,
// so a test sees the plans SQLite chooses for the statements as run.

#include "TestSupport.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <sqlite3.h>

namespace qvtest {

// The texts of the statements run on the connection while it is traced.
class StatementTrace {
public:
    explicit StatementTrace(sqlite3* db) : db_(db) { sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &Callback, this); }
    ~StatementTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;
    const QStringList& Statements() const { return statements_; }
    // How many times the statement of that text ran.
    int Runs(const QString& sql) const { return runs_.value(sql); }

private:
    static int Callback(unsigned, void* self, void* stmt, void*) {
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).trimmed();
        auto* trace = static_cast<StatementTrace*>(self);
        // Transaction control and the lookups of the schema are not queries.
        static const QStringList skipped = {"BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE", "PRAGMA"};
        for (const QString& s : skipped) {
            if (sql.startsWith(s, Qt::CaseInsensitive)) {
                return 0;
            }
        }
        if (!sql.contains(QLatin1String("sqlite_master")) && !trace->statements_.contains(sql)) {
            trace->statements_ << sql;
        }
        ++trace->runs_[sql];
        return 0;
    }
    sqlite3* db_;
    QStringList statements_;
    QHash<QString, int> runs_;
};

// The sqlite3 tool's plan of the statement, one step per line, tree marks removed.
inline QStringList PlanOf(const QString& file, const QString& sql) {
    QByteArray out, err;
    // The sqlite3 tool does not know the program's own SQL functions; a
    // built-in one of the same arity stands in, which plans alike (a function
    // of a column never picks an index).
    // Nor its collation: NOCASE stands in, which no index of ours has either
    // (an order by it is sorted, never read from an index), so it plans alike.
    QString planned = sql;
    planned.replace(QStringLiteral("folded_contains("), QStringLiteral("instr("));
    planned.replace(QStringLiteral("COLLATE reading"), QStringLiteral("COLLATE NOCASE"));
    RunProgram(RequireTool(QStringLiteral("sqlite3")),
               {QStringLiteral("-readonly"), file, QStringLiteral("EXPLAIN QUERY PLAN ") + planned}, &out, &err);
    QStringList steps;
    for (QString line : QString::fromUtf8(out).split(QLatin1Char('\n'))) {
        line.remove(QRegularExpression(QStringLiteral("^[|`\\- ]+")));
        if (!line.trimmed().isEmpty() && line.trimmed() != QLatin1String("QUERY PLAN")) {
            steps << line.trimmed();
        }
    }
    return steps;
}

} // namespace qvtest
