#include "common/XmlEscape.h"

#include "common/MegaListboxExport.h"

namespace XmlEscape {

QString Text(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : MegaListboxExport::XmlText(text)) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString Attribute(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : MegaListboxExport::XmlText(text)) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\t':
            out += QLatin1String("&#9;");
            break;
        case '\n':
            out += QLatin1String("&#10;");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace XmlEscape
