#include "ui/results/ResultsTable.h"

#include "runtime/SQLiteDatabase.h"
#include "runtime/gui/ListBox.h"

#include <algorithm>
#include <vector>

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

namespace {

// The rows of one rebuild, read from the query's records while they are
// shown: the list keeps a place per row, the texts of the rows on screen are
// made when they are drawn. Records are the model's rows 0 to n - 1, the group
// rows follow them.
class Rows : public ListBoxModel {
public:
    Rows(std::unique_ptr<RecordSet> records, QList<int> cellAt, int foundAt)
        : records_(std::move(records)), cellAt_(std::move(cellAt)), foundAt_(foundAt),
          recordCount_(records_->RecordCount()) {}

    qsizetype AddGroup(const QString& value) {
        groups_.push_back(value);
        return recordCount_ + qsizetype(groups_.size()) - 1;
    }

    QString CellText(qsizetype row, int column) const override {
        if (!records_) {
            return QString();
        }
        if (row >= recordCount_) {
            return column == 0 ? Group(row) : QString();
        }
        const int at = column >= 0 && column < cellAt_.size() ? cellAt_[column] : 0;
        return at > 0 ? records_->TextAt(row, at) : QString();
    }

    QVariant CellTag(qsizetype row, int column) const override {
        if (!records_) {
            return QVariant();
        }
        if (row >= recordCount_) {
            return column == 0 ? QVariant(kGroupTag) : QVariant();
        }
        if (foundAt_ > 0 && column >= 0 && column < cellAt_.size() && records_->Int64At(row, foundAt_) == 1) {
            return QVariant(kOwnTag);
        }
        return QVariant();
    }

    int CellAlignmentOffset(qsizetype row, int column) const override {
        return row < recordCount_ && column == 0 ? kMemberIndent : 0;
    }

    // The records, for the next query to reuse; the model shows nothing after.
    std::unique_ptr<RecordSet> TakeRecords() {
        recordCount_ = 0;
        groups_.clear();
        return std::move(records_);
    }

private:
    QString Group(qsizetype row) const {
        const size_t i = size_t(row - recordCount_);
        return i < groups_.size() ? groups_[i] : QString();
    }

    std::unique_ptr<RecordSet> records_;
    QList<int> cellAt_;
    int foundAt_;
    qsizetype recordCount_;
    std::vector<QString> groups_;
};

} // namespace

std::unique_ptr<RecordSet> Clear(ListBox& list) {
    list.DeleteAllRows();
    std::unique_ptr<RecordSet> records;
    if (auto* rows = dynamic_cast<Rows*>(list.Model())) {
        records = rows->TakeRecords();
    }
    list.SetModel(nullptr);
    return records;
}

void Fill(ListBox& list, std::unique_ptr<RecordSet> records, const ResultsPlan::Plan& plan) {
    if (!records) {
        return;
    }
    const ListBox::LayoutHold hold(list);
    // Record positions (1-based) of the group column, of each table column
    // (0 for a column that was not selected) and of found.
    const QStringList names = records->ColumnNames();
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
    const qsizetype count = records->RecordCount();
    const RecordSet& set = *records;
    auto rows = std::make_shared<Rows>(std::move(records), std::move(cellAt), foundAt);

    // A group row opens each new value of the group column, letter case
    // ignored. A record holding the same value as the one before stays in its
    // group without its text being made.
    struct Group {
        qsizetype modelRow;
        qsizetype firstRecord;
    };
    std::vector<Group> opened;
    QString previousGroup;
    for (qsizetype r = 0; r < count; ++r) {
        if (groupAt <= 0 || (r > 0 && set.SameValue(r - 1, r, groupAt))) {
            continue;
        }
        const QString group = set.TextAt(r, groupAt);
        if (group.compare(previousGroup, Qt::CaseInsensitive) != 0) {
            opened.push_back({rows->AddGroup(group), r});
            previousGroup = group;
        }
    }

    list.SetModel(rows);
    list.ReserveRows(count + qsizetype(opened.size()));
    qsizetype next = 0;
    for (const Group& g : opened) {
        list.AddModelRows(next, g.firstRecord);
        list.AddModelRows(g.modelRow, g.modelRow + 1);
        next = g.firstRecord;
    }
    list.AddModelRows(next, count);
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
