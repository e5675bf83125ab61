#include "ui/results/ResultsTable.h"

#include "runtime/SQLiteDatabase.h"
#include "runtime/gui/ListBox.h"

#include <algorithm>

namespace ResultsTable {

void RememberWidths(const ListBox& list, QHash<QString, int>& widths) {
    for (int c = 0; c < list.ColumnCount(); ++c) {
        widths.insert(list.Heading(c), list.WidthActual(c));
    }
}

void LayOut(ListBox& list, const QStringList& headings, const QHash<QString, int>& widths) {
    list.SetColumnCount(std::max<int>(1, int(headings.size())));
    QStringList columnWidths;
    for (int c = 0; c < headings.size(); ++c) {
        list.SetHeading(c, headings[c]);
        columnWidths << QString::number(std::max(kMinimumColumnWidth, widths.value(headings[c], kNewColumnWidth)));
    }
    list.SetColumnWidths(columnWidths.join(QLatin1Char(',')));
}

void Fill(ListBox& list, RecordSet& records, const ResultsPlan::Plan& plan) {
    const ListBox::LayoutHold hold(list);
    // Record positions (1-based) of the group column, of each table column
    // (0 for a column that was not selected) and of found.
    const QStringList names = records.ColumnNames();
    auto position = [&](const QString& name) {
        if (name.isEmpty()) {
            return 0;
        }
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
                return i + 1;
            }
        }
        return 0;
    };
    const int groupAt = position(plan.groupColumn);
    const int foundAt = plan.query.allResults ? position(QStringLiteral("found")) : 0;
    QList<int> cellAt;
    for (int c = 0; c < plan.columns.size(); ++c) {
        cellAt << (plan.headings[c].isEmpty() ? 0 : position(plan.columns[c]));
    }
    const int columns = int(plan.columns.size());
    const QVariant groupTag(kGroupTag);
    const QVariant ownTag(kOwnTag);
    QString previousGroup;
    QStringList cells;
    for (records.MoveFirst(); !records.EndOfFile(); records.MoveNext()) {
        const QString group = groupAt > 0 ? records.IdxField(groupAt).StringValue() : QString();
        if (group.compare(previousGroup, Qt::CaseInsensitive) != 0) {
            list.AddRow(group);
            list.SetCellTag(list.LastIndex(), 0, groupTag);
            previousGroup = group;
        }
        cells.clear();
        for (int c = 0; c < columns; ++c) {
            cells << (cellAt[c] > 0 ? records.IdxField(cellAt[c]).StringValue() : QString());
        }
        list.AddRow(cells);
        const int row = list.LastIndex();
        list.SetCellAlignmentOffset(row, 0, kMemberIndent);
        if (foundAt > 0 && records.IdxField(foundAt).Int64Value() == 1) {
            for (int c = 0; c < columns; ++c) {
                list.SetCellTag(row, c, ownTag);
            }
        }
    }
}

bool IsGroupRow(const ListBox& list, int row) {
    return row >= 0 && row < list.ListCount() &&
           list.CellTag(row, 0).toString().compare(kGroupTag, Qt::CaseInsensitive) == 0;
}

bool IsMemberRow(const ListBox& list, int row) {
    return row >= 0 && row < list.ListCount() && list.CellAlignmentOffset(row, 0) > 5;
}

int GetHeaderForRow(const ListBox& list, int row) {
    // The row itself is never looked at: a group row answers the group above.
    for (int r = std::min(row, list.ListCount()) - 1; r >= 0; --r) {
        if (IsGroupRow(list, r)) {
            return r;
        }
    }
    return -1;
}

} // namespace ResultsTable
