#include "common/XmlEscape.h"

#include "common/MegaListboxExport.h"

namespace XmlEscape {

namespace {
// Escapes what both places need, and what only an attribute value needs when
// `attribute` is set, or only text content when it is not.
QString Escape(const QString& text, bool attribute) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : MegaListboxExport::XmlText(text)) {
        const char16_t u = c.unicode();
        if (u == '&') {
            out += QLatin1String("&amp;");
        } else if (u == '<') {
            out += QLatin1String("&lt;");
        } else if (u == '\r') {
            out += QLatin1String("&#13;");
        } else if (!attribute && u == '>') {
            out += QLatin1String("&gt;");
        } else if (attribute && u == '"') {
            out += QLatin1String("&quot;");
        } else if (attribute && u == '\t') {
            out += QLatin1String("&#9;");
        } else if (attribute && u == '\n') {
            out += QLatin1String("&#10;");
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

QString Text(const QString& text) {
    return Escape(text, false);
}

QString Attribute(const QString& text) {
    return Escape(text, true);
}

} // namespace XmlEscape
