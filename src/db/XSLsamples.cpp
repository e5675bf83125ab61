/*
 * Turns a DOM tree into indented XML text by walking it once. xmlclean writes the declaration and
 * passes each top-level node to WriteNode, which appends to one shared string and calls itself a
 * level deeper for children. TextOnly tells it whether an element can stay on one line. The text
 * is built as a QString and encoded as UTF-8 only at the end.
 */
#include "db/XSLsamples.h"

#include "common/MegaListboxExport.h"
#include "common/XmlEscape.h"

namespace XSLsamples {

namespace {

// The element's own text when it holds text only (empty for nothing);
// sets hasElements when it holds anything else.
QString TextOnly(const QDomElement& e, bool& hasOther) {
    QString text;
    hasOther = false;
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isText() || n.isCDATASection()) {
            text += n.toCharacterData().data();
        } else {
            // A comment or processing instruction counts here as well as an element. The text is
            // still gathered, so the caller can recognise mixed content.
            hasOther = true;
        }
    }
    return text;
}

// Without indent both pad and end are empty, whatever the depth; with it, depth 2 gives four
// blanks. Node kinds that have no branch here, such as a document type, write nothing.
void WriteNode(QString& out, const QDomNode& node, int depth, bool indent) {
    const QString pad = indent ? QString(depth * 2, QLatin1Char(' ')) : QString();
    const QString end = indent ? QStringLiteral("\n") : QString();
    if (node.isElement()) {
        const QDomElement e = node.toElement();
        out += pad + QLatin1Char('<') + e.tagName();
        const QDomNamedNodeMap attributes = e.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr a = attributes.item(i).toAttr();
            out += QLatin1Char(' ') + a.name() + QStringLiteral("=\"") + XmlEscape::Attribute(a.value()) +
                   QLatin1Char('"');
        }
        bool hasOther = false;
        const QString text = XmlEscape::Text(TextOnly(e, hasOther));
        if (!hasOther) {
            out += text.isEmpty() ? QStringLiteral("/>")
                                  : QLatin1Char('>') + text + QStringLiteral("</") + e.tagName() + QLatin1Char('>');
            out += end;
            return;
        }
        // Mixed content keeps its own spacing: nothing is added inside it.
        const bool mixed = !text.isEmpty();
        out += QLatin1Char('>');
        if (!mixed && indent) {
            out += QLatin1Char('\n');
        }
        for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
            // Once off, indentation stays off for the whole subtree, so <p>Hi <b>x</b></p> remains
            // on one line.
            WriteNode(out, n, depth + 1, indent && !mixed);
        }
        out += (mixed || !indent ? QString() : pad) + QStringLiteral("</") + e.tagName() + QLatin1Char('>') + end;
    } else if (node.isText() || node.isCDATASection()) {
        // A CDATA section comes out as ordinary escaped text.
        out += XmlEscape::Text(node.toCharacterData().data());
    } else if (node.isComment()) {
        out += pad + QStringLiteral("<!--") + MegaListboxExport::XmlText(node.toComment().data()) +
               QStringLiteral("-->") + end;
    } else if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        // The tree may hold its own XML declaration under the target "xml". It is skipped because
        // xmlclean has already written one, and a second would make the document ill-formed.
        if (pi.target().compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0) {
            out += pad + QStringLiteral("<?") + pi.target() + QLatin1Char(' ') + pi.data() + QStringLiteral("?>") + end;
        }
    }
}

} // namespace

QByteArray xmlclean(const QDomDocument& document) {
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    for (QDomNode n = document.firstChild(); !n.isNull(); n = n.nextSibling()) {
        WriteNode(out, n, 0, true);
    }
    return out.toUtf8();
}

} // namespace XSLsamples
