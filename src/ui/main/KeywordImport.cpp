#include "ui/main/KeywordImport.h"

#include "runtime/TextEncoding.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace KeywordImport {

QString DecodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return QString::fromUtf8(bytes.mid(3));
    }
    if (bytes.startsWith("\xFF\xFE")) {
        return Encodings::Decode(bytes.mid(2), TextEncoding::UTF16LE);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return Encodings::Decode(bytes.mid(2), TextEncoding::UTF16BE);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    return Encodings::Decode(bytes, TextEncoding::Windows1252);
}

namespace {
QStringList Clean(const QStringList& pieces) {
    QStringList keywords;
    QSet<QString> seen;
    for (const QString& piece : pieces) {
        const QString keyword = piece.trimmed();
        if (keyword.isEmpty()) {
            continue;
        }
        const QString key = Key(keyword);
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        keywords << keyword;
    }
    return keywords;
}

const QRegularExpression& LineEnds() {
    static const QRegularExpression re(QStringLiteral("\r\n|\r|\n"));
    return re;
}
} // namespace

QStringList SplitFileText(const QString& text) {
    const QStringList lines = text.split(LineEnds());
    const QString first = lines.value(0);
    QChar separator;
    if (first.contains(QLatin1Char(','))) {
        separator = QLatin1Char(',');
    } else if (first.contains(QLatin1Char('\t'))) {
        separator = QLatin1Char('\t');
    }
    QStringList pieces;
    for (const QString& line : lines) {
        if (separator.isNull()) {
            pieces << line;
        } else {
            pieces << line.split(separator);
        }
    }
    return Clean(pieces);
}

QStringList SplitLines(const QString& text) {
    return Clean(text.split(LineEnds()));
}

} // namespace KeywordImport
