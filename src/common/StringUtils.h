#pragma once
// Quoting of text for CSV cells. SQL never quotes text: values are bound.

#include <QString>

namespace StringUtils {

// A cell for a CSV file: every double quote doubled, as CSV readers expect.
// The caller adds the surrounding quotes and its own separator.
QString CSVify(const QString& text);

} // namespace StringUtils
