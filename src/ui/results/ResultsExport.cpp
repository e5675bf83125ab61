#include "ui/results/ResultsExport.h"

#include "common/mURLs.h"
#include "runtime/gui/ListBox.h"
#include "ui/results/ResultsTable.h"
#include "widgets/lists/MegaListboxExport.h"

namespace ResultsExport {

namespace {
MegaListboxExport::Table TableOf(const ListBox& list) {
    MegaListboxExport::Table table;
    table.rows = list.ListCount();
    table.columns = list.ColumnCount();
    table.heading = [&list](int column) { return list.Heading(column); };
    table.cell = [&list](int row, int column) { return SafeCell(list.Cell(row, column)); };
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
    bool number = false;
    text.toDouble(&number);
    return number ? text : QLatin1Char('\'') + text;
}

QString CSV(const ListBox& list) {
    return MegaListboxExport::CSV(TableOf(list));
}

QString TabDelimited(const ListBox& list) {
    const MegaListboxExport::Table table = TableOf(list);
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

bool AddRowToXML(const ListBox& list, int row, QDomElement& root, QDomDocument& doc, QDomElement& current) {
    using MegaListboxExport::XmlName;
    using MegaListboxExport::XmlText;
    if (ResultsTable::IsGroupRow(list, row)) {
        QDomElement group = doc.createElement(QStringLiteral("group"));
        root.appendChild(group);
        QDomElement name = doc.createElement(QStringLiteral("name"));
        group.appendChild(name);
        name.appendChild(doc.createTextNode(XmlText(list.Cell(row, 0))));
        current = group;
        return true;
    }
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
