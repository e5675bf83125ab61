/*
 * Doubles the double quotes in a copy of the text.
 */
#include "common/StringUtils.h"

namespace StringUtils {

QString CSVify(const QString& text) {
    QString result = text;
    return result.replace(QLatin1String("\""), QLatin1String("\"\""));
}

} // namespace StringUtils
