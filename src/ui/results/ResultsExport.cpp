/*
 * Turns the list into export text or XML nodes without changing it. CSV and TabDelimited share one
 * path: DataRowsOf picks the rows, TableOf wraps them in callbacks that read the list on demand,
 * and a writer pulls headings and cells through these. AddRowToXML works apart from that, one row
 * per call, and remembers the open group only in the element its caller passes back in.
 */
#include "ui/results/ResultsExport.h"

#include "common/MegaListboxExport.h"
#include "common/mURLs.h"
#include "ui/results/ResultsTable.h"
#include "widgets/base/ListBox.h"

#include <memory>
#include <vector>

namespace ResultsExport {

namespace {
// The data rows of the list, each with the group row it sits under (-1 for
// rows before the first group row).
struct DataRows {
    std::vector<int> rows;
    std::vector<int> groups;
};

// One pass from top to bottom, so the last group row met is the one a data row belongs to. With
// group rows at 0 and 3 in a five-row list, rows becomes {1, 2, 4} and groups {0, 0, 3}.
DataRows DataRowsOf(const ListBox& list) {
    DataRows data;
    int group = -1;
    for (int row = 0; row < list.ListCount(); ++row) {
        if (ResultsTable::IsGroupRow(list, row)) {
            group = row;
            continue;
        }
        data.rows.push_back(row);
        data.groups.push_back(group);
    }
    return data;
}

// The table the exports write: data rows only, the group's value first when
// a heading is given for it. The rows are those of the moment it is made.
MegaListboxExport::Table TableOf(const ListBox& list, const QString& groupHeading) {
    auto data = std::make_shared<const DataRows>(DataRowsOf(list));
    const int extra = groupHeading.isEmpty() ? 0 : 1;
    MegaListboxExport::Table table;
    table.rows = static_cast<int>(data->rows.size());
    table.columns = list.ColumnCount() + extra;
    // With the extra column, table column 0 is the group heading and table column 1 is list column
    // 0.
    table.heading = [&list, groupHeading, extra](int column) {
        return column < extra ? groupHeading : list.Heading(column - extra);
    };
    table.cell = [&list, data, extra](int row, int column) {
        const std::size_t at = static_cast<std::size_t>(row);
        if (column < extra) {
            const int group = data->groups[at];
            return group < 0 ? QString() : SafeCell(list.Cell(group, 0));
        }
        return SafeCell(list.Cell(data->rows[at], column - extra));
    };
    return table;
}
} // namespace

QString SafeCell(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    const QChar first = text.front();
    if (first != QLatin1Char('=') && first != QLatin1Char('+') && first != QLatin1Char('-') &&
        first != QLatin1Char('@')) {
        return text;
    }
    // A signed number such as "-3" or "+1" parses and stays as it is; "-abc" or "=1+2" does not
    // and gets the quote.
    bool number = false;
    text.toDouble(&number);
    return number ? text : QLatin1Char('\'') + text;
}

QString CSV(const ListBox& list, const QString& groupHeading) {
    return MegaListboxExport::CSV(TableOf(list, groupHeading));
}

QString TabDelimited(const ListBox& list, const QString& groupHeading) {
    const MegaListboxExport::Table table = TableOf(list, groupHeading);
    QString out;
    QStringList fields;
    for (int c = 0; c < table.columns; ++c) {
        fields << MegaListboxExport::TabField(table.heading(c));
    }
    out += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int r = 0; r < table.rows; ++r) {
        fields.clear();
        for (int c = 0; c < table.columns; ++c) {
            fields << MegaListboxExport::TabField(table.cell(r, c));
        }
        out += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

// Rows must come in list order with the same current each time, null before the first.
bool AddRowToXML(const ListBox& list, int row, QDomElement& root, QDomDocument& doc, QDomElement& current) {
    using MegaListboxExport::XmlName;
    using MegaListboxExport::XmlText;
    if (ResultsTable::IsGroupRow(list, row)) {
        QDomElement group = doc.createElement(QStringLiteral("group"));
        root.appendChild(group);
        QDomElement name = doc.createElement(QStringLiteral("name"));
        group.appendChild(name);
        name.appendChild(doc.createTextNode(XmlText(list.Cell(row, 0))));
        // A QDomElement is a handle to its node, so results appended to current later land in this
        // group.
        current = group;
        return true;
    }
    // No group row has come yet: this row and those after it go directly under the root until one
    // does.
    if (current.isNull()) {
        current = root;
    }
    QDomElement result = doc.createElement(QStringLiteral("result"));
    current.appendChild(result);
    for (int c = 0; c < list.ColumnCount(); ++c) {
        QDomElement cell = doc.createElement(XmlName(list.Heading(c).toLower().remove(QLatin1Char(' '))));
        result.appendChild(cell);
        cell.appendChild(doc.createTextNode(XmlText(list.Cell(row, c))));
    }
    return true;
}

QString SuggestedName(const QString& websiteURL, const QString& suffix) {
    QString domain = mURLs::GetDomainName(websiteURL);
    // The name must stay one file name inside the folder the user chose.
    domain.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    domain.remove(QChar(0));
    return domain + suffix;
}

} // namespace ResultsExport
