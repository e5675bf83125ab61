/*
 * Turns the bytes of a keyword list into text, and text into distinct keywords. DecodeText settles
 * the encoding; SplitFileText and SplitLines cut decoded text into pieces, and both pass them
 * through Clean, so the same rules for blanks and repeats hold for either source. The keywords
 * keep the order in which they first appear. Calls share no state but the compiled line-end
 * expression.
 */
#include "ui/main/KeywordImport.h"

#include "runtime/TextEncoding.h"

#include <QRegularExpression>

namespace KeywordImport {

namespace {

// The length of the valid UTF-8 sequence at p (1 for ASCII), or 0 when the
// bytes there are no valid sequence (stray continuation bytes, overlong forms,
// surrogates, values past U+10FFFF, a cut-off sequence).
int Utf8SequenceLength(const unsigned char* p, qsizetype left) {
    const unsigned char c = p[0];
    if (c < 0x80) {
        return 1;
    }
    int n = 0;
    char32_t min = 0, value = 0;
    if ((c & 0xE0) == 0xC0) {
        n = 2, min = 0x80, value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, min = 0x800, value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, min = 0x10000, value = c & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, so that p[i] stays inside the buffer when the text ends in
    // mid-sequence.
    if (left < n) {
        return 0;
    }
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (p[i] & 0x3F);
    }
    // The minimum catches overlong forms: C0 AF decodes to 0x2F, below the 0x80 that two bytes
    // must reach.
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    return n;
}

} // namespace

QString DecodeText(const QByteArray& bytes, int* invalidLines) {
    if (invalidLines) {
        *invalidLines = 0;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return QString::fromUtf8(bytes.mid(3));
    }
    if (bytes.startsWith("\xFF\xFE")) {
        return Encodings::Decode(bytes.mid(2), TextEncoding::UTF16LE);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return Encodings::Decode(bytes.mid(2), TextEncoding::UTF16BE);
    }
    // One pass: good multi-byte sequences, bad bytes, and the lines holding them.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype good = 0, bad = 0;
    int badLines = 0;
    bool lineIsBad = false;
    for (qsizetype i = 0; i < size;) {
        if (p[i] == '\n' || p[i] == '\r') {
            lineIsBad = false;
            ++i;
            continue;
        }
        const int n = Utf8SequenceLength(p + i, size - i);
        if (n == 0) {
            ++bad;
            if (!lineIsBad) {
                lineIsBad = true;
                ++badLines;
            }
            // Moves on by one byte only, to find the next good sequence. E2 82 before a line end
            // thus counts as two bad bytes but one bad line.
            ++i;
            continue;
        }
        good += n > 1 ? 1 : 0;
        i += n;
    }
    if (bad == 0) {
        return QString::fromUtf8(bytes);
    }
    // A lone E9 (bad 1, good 0) selects Windows-1252; a tie, such as 1 and 1, stays UTF-8. The
    // line count remains 0 here, since no line is damaged in this reading.
    if (good == 0 || bad > good) {
        return Encodings::Decode(bytes, TextEncoding::Windows1252);
    }
    if (invalidLines) {
        *invalidLines = badLines;
    }
    return QString::fromUtf8(bytes); // each bad byte reads as U+FFFD
}

QString CleanKeyword(const QString& piece) {
    QString keyword = piece;
    // Taken out before trimming, since a NUL at the edge would shield the blanks behind it.
    keyword.remove(QChar(0));
    return keyword.trimmed();
}

namespace {
QStringList Clean(const QStringList& pieces) {
    QStringList keywords;
    QSet<QString> seen;
    for (const QString& piece : pieces) {
        const QString keyword = CleanKeyword(piece);
        if (keyword.isEmpty()) {
            continue;
        }
        // The folded key serves only the comparison: "Shoes" then "shoes" leaves "Shoes".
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
    // CR LF stands first, so that the pair is one break and not two.
    static const QRegularExpression re(QStringLiteral("\r\n|\r|\n"));
    return re;
}
} // namespace

QStringList SplitFileText(const QString& text) {
    const QStringList lines = text.split(LineEnds());
    const QString first = lines.value(0);
    // Stays null when the first line has neither character; a comma wins over a tab. The choice
    // holds for the whole text: after "a,b", a line "c<tab>d" remains one keyword.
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
