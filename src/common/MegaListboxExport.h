#pragma once
// A list's content in exchange formats: comma-separated text (RFC 4180: every
// field quoted, inner quotes doubled, records ended by CR LF), tab-separated
// text (tabs and line ends inside a cell become a blank; rows end with a
// carriage return) and the names the XML export gives its elements.

#include <QString>
#include <QStringList>
#include <functional>

namespace MegaListboxExport {

struct Table {
    int rows = 0;
    int columns = 0;
    std::function<QString(int column)> heading;
    std::function<QString(int row, int column)> cell;
};

QString CSV(const Table& table);
QString TabDelimited(const Table& table);

// One CSV field: the text in double quotes, its double quotes doubled.
QString CSVField(const QString& text);
// One tab-separated field: tabs and line ends (CR, LF, CR LF) become one blank.
QString TabField(const QString& text);

// A valid XML element name made from a text: characters that a name may not
// hold become "_", and a name that would start with a digit, "-" or "." (or is
// empty) gets a leading "_".
QString XmlName(const QString& text);
// The text without the characters XML 1.0 cannot carry (control characters
// other than tab and line ends, unpaired surrogates, U+FFFE and U+FFFF).
QString XmlText(const QString& text);

// Splits a text into lines at CR LF, CR and LF; n line ends give n + 1 lines.
QStringList SplitLines(const QString& text);

} // namespace MegaListboxExport
