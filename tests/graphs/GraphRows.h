#pragma once
// What the rank-graph tests write and read back, shared by the graph tests and
// the competitor window's: one check row as the sqlite3 tool's INSERT, and a
// graph's curves as names and plotted values.

#include "graphs/SEStatsGraph.h"

#include <QList>
#include <QString>

namespace graphtest {

// One check row as an INSERT statement.
inline QString CheckRow(qint64 url, qint64 keyword, qint64 engine, int rank, const QString& foundUrl,
                        const QString& date, bool found = true) {
    return QStringLiteral("INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
                          "VALUES (%1, %2, %3, %4, %5, 't', '%6', '%7');\n")
        .arg(keyword)
        .arg(found ? 1 : 0)
        .arg(url)
        .arg(engine)
        .arg(rank)
        .arg(foundUrl, date);
}

// A curve of a graph: its name and the Y value of each node in order.
struct Curve {
    QString name;
    QList<double> ys;
    bool operator==(const Curve&) const = default;
};

inline QList<Curve> CurvesOf(const SEStatsGraph& g) {
    QList<Curve> out;
    for (int i = 1; i <= g.NumberOfCurves(); ++i) {
        Curve c{g.Curve[size_t(i)]->Text, {}};
        for (int n = 1; n <= g.Curve[size_t(i)]->NodeCount(); ++n) {
            c.ys << g.Curve[size_t(i)]->Node[size_t(n)]->YValue;
        }
        out << c;
    }
    return out;
}

} // namespace graphtest
