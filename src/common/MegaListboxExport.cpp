/*
 * Turns a table, read through its heading and cell callbacks, into CSV or tab-separated text, and
 * cleans strings for use in XML. Both table writers put out the heading record first and then the
 * rows in order, passing each value through their own field function. With one or more columns the
 * heading callback must be set, and with rows as well the cell callback too, because calling an
 * empty std::function throws.
 */
#include "common/MegaListboxExport.h"

#include <QRegularExpression>

namespace MegaListboxExport {

namespace {
const QString kCRLF = QStringLiteral("\r\n");
const QChar kCR(0x0D);

bool NameStartChar(QChar c) {
    const ushort u = c.unicode();
    return c == QLatin1Char('_') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0xC0 && u <= 0xD6) ||
           (u >= 0xD8 && u <= 0xF6) || (u >= 0xF8 && u <= 0x2FF) || (u >= 0x370 && u <= 0x37D) ||
           (u >= 0x37F && u <= 0x1FFF) || (u >= 0x200C && u <= 0x200D) || (u >= 0x2070 && u <= 0x218F) ||
           (u >= 0x2C00 && u <= 0x2FEF) || (u >= 0x3001 && u <= 0xD7FF) || (u >= 0xF900 && u <= 0xFDCF) ||
           (u >= 0xFDF0 && u <= 0xFFFD);
}

// A surrogate half lies in none of these ranges, so XmlName turns a character outside the basic
// plane into two underscores.
bool NameChar(QChar c) {
    const ushort u = c.unicode();
    return NameStartChar(c) || c == QLatin1Char('-') || c == QLatin1Char('.') || (u >= '0' && u <= '9') || u == 0xB7 ||
           (u >= 0x300 && u <= 0x36F) || (u >= 0x203F && u <= 0x2040);
}
} // namespace

QString CSVField(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString TabField(const QString& text) {
    // CR LF stands first in the pattern so that the pair becomes one blank; two tabs in a row
    // still become two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\t]"));
    QString t = text;
    return t.replace(breaks, QStringLiteral(" "));
}

QString CSV(const Table& table) {
    QString out;
    QStringList fields;
    for (int c = 0; c < table.columns; ++c) {
        fields << CSVField(table.heading(c));
    }
    out += fields.join(QLatin1Char(',')) + kCRLF;
    for (int r = 0; r < table.rows; ++r) {
        fields.clear();
        for (int c = 0; c < table.columns; ++c) {
            fields << CSVField(table.cell(r, c));
        }
        out += fields.join(QLatin1Char(',')) + kCRLF;
    }
    return out;
}

QString TabDelimited(const Table& table) {
    QStringList lines;
    QStringList fields;
    for (int c = 0; c < table.columns; ++c) {
        fields << TabField(table.heading(c));
    }
    lines << fields.join(QLatin1Char('\t'));
    for (int r = 0; r < table.rows; ++r) {
        fields.clear();
        for (int c = 0; c < table.columns; ++c) {
            fields << TabField(table.cell(r, c));
        }
        lines << fields.join(QLatin1Char('\t'));
    }
    // The join puts a CR between the lines and the added one ends the last row, so a table without
    // rows is the heading line and one CR.
    return lines.join(kCR) + kCR;
}

QString XmlName(const QString& text) {
    QString name;
    name.reserve(text.size() + 1);
    for (QChar c : text) {
        name += NameChar(c) ? c : QLatin1Char('_');
    }
    // This check comes after the replacement, on the finished first character: "2 x" becomes "2_x"
    // and then "_2_x".
    if (name.isEmpty() || !NameStartChar(name[0])) {
        name.prepend(QLatin1Char('_'));
    }
    return name;
}

QString XmlText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const ushort u = c.unicode();
        // A valid pair is copied whole and its second half skipped by the increment; a half that
        // gets past this test is unpaired and is dropped below. Markup characters such as & and <
        // pass unchanged.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)) {
            continue;
        }
        out += c;
    }
    return out;
}

QStringList SplitLines(const QString& text) {
    static const QRegularExpression ends(QStringLiteral("\r\n|\r|\n"));
    return text.split(ends);
}

} // namespace MegaListboxExport
