#pragma once
// Quoting of text for SQL statements and CSV cells.

#include <QString>

namespace StringUtils {

// Every double quote doubled and every NUL removed (an identifier or a value
// between double quotes).
QString SQLify(const QString& text);
// Every single quote doubled and every NUL removed; the result goes between
// single quotes in SQL text.
QString EscapeSingleQuotes(const QString& text);
// A cell for a CSV file: every double quote doubled, as CSV readers expect.
// The caller adds the surrounding quotes and its own separator.
QString CSVify(const QString& text);

} // namespace StringUtils
