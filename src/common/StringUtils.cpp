#include "common/StringUtils.h"

namespace StringUtils {

namespace {
QString DoubleAndDropNul(const QString& text, QChar quote) {
    QString result = text;
    result.replace(quote, QString(2, quote));
    if (result.contains(QChar(0))) {
        result.remove(QChar(0));
    }
    return result;
}
} // namespace

QString SQLify(const QString& text) {
    return DoubleAndDropNul(text, QLatin1Char('"'));
}

QString EscapeSingleQuotes(const QString& text) {
    return DoubleAndDropNul(text, QLatin1Char('\''));
}

QString CSVify(const QString& text) {
    QString result = text;
    return result.replace(QLatin1String("\""), QLatin1String("\"\""));
}

} // namespace StringUtils
