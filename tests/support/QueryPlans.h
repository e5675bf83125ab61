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
    explicit StatementTrace(sqlite3* db) : db_(db) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, &Callback, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;
    const QStringList& Statements() const { return statements_; }
    // How many times the statement of that text ran.
    int Runs(const QString& sql) const { return runs_.value(sql); }
    // How many rows the runs of the statement of that text gave.
    int Rows(const QString& sql) const { return rows_.value(sql); }
    // Each run of that statement with its values in place, in the order run.
    QStringList WithValues(const QString& sql) const { return withValues_.value(sql); }

private:
    static int Callback(unsigned type, void* self, void* stmt, void*) {
        auto* statement = static_cast<sqlite3_stmt*>(stmt);
        const QString sql = QString::fromUtf8(sqlite3_sql(statement)).trimmed();
        auto* trace = static_cast<StatementTrace*>(self);
        if (type == SQLITE_TRACE_ROW) {
            ++trace->rows_[sql];
            return 0;
        }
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
        if (char* expanded = sqlite3_expanded_sql(statement)) {
            trace->withValues_[sql] << QString::fromUtf8(expanded).trimmed();
            sqlite3_free(expanded);
        }
        return 0;
    }
    sqlite3* db_;
    QStringList statements_;
    QHash<QString, int> runs_;
    QHash<QString, int> rows_;
    QHash<QString, QStringList> withValues_;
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
