/*
 * Turns stored values into XML text and XML text back into values. On the way out, Save asks an
 * item for its element tree, whose nodes come from one shared document, and Write prints that
 * tree. On the way in, Parse builds a separate document without layout text, and
 * DecodeTransportableItem picks a decoder by element name; container decoders call it again for
 * their members. Built-in decoders are tried before those kept in AppRegistry, so a registered
 * decoder must be in place before a document using its name is decoded.
 */
#include "prefs/TransportManager.h"

#include "common/XmlEscape.h"
#include "prefs/FilterDetails.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "runtime/AppRegistry.h"
#include "runtime/Localization.h"
#include "runtime/RuntimeException.h"

#include <QList>
#include <QPair>
#include <QXmlStreamReader>

namespace TransportManager {

namespace {

// Why a stored document cannot be read; the notice about damaged preferences
// names it.
//: Why preferences could not be read; %1: a number of megabytes.
QV_LOCALIZED(kDocumentTooLarge, "TransportManager", "The document is larger than %1 MB.")
//: Why preferences could not be read; %1: the deepest nesting allowed, %2: the line number.
QV_LOCALIZED(kNestedTooDeep, "TransportManager", "The elements are nested more than %1 deep (line %2).")
//: Why preferences could not be read; %1: the XML reader's error, %2: the line number, %3: the column number.
QV_LOCALIZED(kXmlErrorAt, "TransportManager", "%1 (line %2, column %3)")
QV_LOCALIZED(kNoRootElement, "TransportManager", "The document has no root element.")
QV_LOCALIZED(kStoredItemEmpty, "TransportManager", "The stored item is empty.")

QDomDocument& SharedDocument() {
    static QDomDocument doc;
    return doc;
}

// The list lives in AppRegistry and comes back by reference, so RegisterDecoder edits the registry
// itself.
QList<QPair<QString, Decoder>>& Registered() {
    return AppRegistry::Get().storedObjectDecoders;
}

template <typename T> TransportableItemPtr Make(const QDomNode& node) {
    return std::make_shared<T>(node);
}

// The decoders in the order names are tried.
const QList<QPair<QString, Decoder>>& BuiltIn() {
    static const QList<QPair<QString, Decoder>> table = {
        {QStringLiteral("string"), Make<TransportableString>},
        {QStringLiteral("binary"), Make<TransportableBinary>},
        {QStringLiteral("integer"), Make<TransportableInteger>},
        {QStringLiteral("int64"), Make<TransportableInt64>},
        {QStringLiteral("double"), Make<TransportableDouble>},
        {QStringLiteral("boolean"), Make<TransportableBoolean>},
        {QStringLiteral("color"), Make<TransportableColor>},
        {QStringLiteral("array"), Make<TransportableArray>},
        {QStringLiteral("dictionary"), Make<TransportableDictionary>},
        {QStringLiteral("file"), Make<TransportableFolderItem>},
        {QStringLiteral("FilterDetails"), Make<FilterDetails>},
    };
    return table;
}

// Adds no whitespace of its own, since blank text in a leaf would count as part of the value.
// Attributes and nodes other than elements and text are left out, so a value must keep its content
// in child nodes. Names go out unescaped and must be valid XML names.
void Write(QString& out, const QDomNode& node) {
    if (node.isText() || node.isCDATASection()) {
        out += XmlEscape::Text(node.nodeValue());
        return;
    }
    if (!node.isElement()) {
        return;
    }
    const QString name = node.nodeName();
    if (!node.hasChildNodes()) {
        out += QLatin1Char('<') + name + QLatin1String("/>");
        return;
    }
    out += QLatin1Char('<') + name + QLatin1Char('>');
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        Write(out, child);
    }
    out += QLatin1String("</") + name + QLatin1Char('>');
}

bool IsBlank(const QString& text) {
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) {
            return false;
        }
    }
    return true;
}

// Between elements, blank text is layout; in a leaf it is the value.
void DropLayoutText(QDomNode element) {
    // A leaf holding two spaces has no element child, so it is left alone and its value stays two
    // spaces.
    bool hasElements = false;
    for (QDomNode c = element.firstChild(); !c.isNull(); c = c.nextSibling()) {
        hasElements = hasElements || c.isElement();
    }
    if (!hasElements) {
        return;
    }
    QDomNode c = element.firstChild();
    while (!c.isNull()) {
        // Taken before the removal, because a removed node no longer leads to its sibling.
        QDomNode next = c.nextSibling();
        if (c.isText() && IsBlank(c.nodeValue())) {
            element.removeChild(c);
        }
        c = next;
    }
}

} // namespace

QDomElement NewXMLElement(const QString& name) {
    return SharedDocument().createElement(name);
}

QDomText NewXMLText(const QString& text) {
    return SharedDocument().createTextNode(text);
}

QByteArray Save(const TransportableItemPtr& item) {
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    out += QLatin1String("<TransportableItem>");
    if (item) {
        QDomElement e = item->AsXMLElement();
        // A null element means the value writes nothing. The root is then empty: Parse accepts
        // such text, but DecodeTransportableItem raises NilObjectException for it.
        if (!e.isNull()) {
            Write(out, e);
        }
    }
    out += QLatin1String("</TransportableItem>");
    return out.toUtf8();
}

QDomDocument Parse(const QByteArray& text) {
    // A text of exactly the limit passes. The shift turns bytes into megabytes for the message:
    // 67108864 >> 20 is 64.
    if (text.size() > kMaxDocumentBytes) {
        throw XmlException(kDocumentTooLarge().arg(kMaxDocumentBytes >> 20));
    }
    QDomDocument doc;
    QXmlStreamReader reader(text);
    QList<QDomNode> open; // the elements started and not yet ended
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Decoding and freeing the tree recurse once per level.
            if (open.size() >= kMaxDepth) {
                // The elements already open are counted, so level 256 is still accepted and level
                // 257 is refused.
                throw XmlException(kNestedTooDeep().arg(kMaxDepth).arg(reader.lineNumber()));
            }
            QDomElement e = doc.createElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                e.setAttribute(a.qualifiedName().toString(), a.value().toString());
            }
            if (open.isEmpty()) {
                doc.appendChild(e); // (a default document has no body before its first node)
            } else {
                open.last().appendChild(e);
            }
            open.append(e);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.isEmpty()) {
                // All children are known only at the end tag: blank text met before the first
                // child element could still have been a leaf's value.
                DropLayoutText(open.last());
                open.removeLast();
            }
            break;
        case QXmlStreamReader::Characters: {
            if (open.isEmpty()) {
                break; // outside the root element
            }
            QDomNode parent = open.last();
            QDomNode last = parent.lastChild();
            // The reader may hand over one text in pieces, for example around a comment: "ab", a
            // comment and "cd" become one node "abcd". FirstChildText looks at the first child
            // alone and would lose the rest.
            if (last.isText()) {
                last.toText().appendData(reader.text().toString());
            } else {
                parent.appendChild(doc.createTextNode(reader.text().toString()));
            }
            break;
        }
        default:
            break; // declaration, comments, processing instructions, DTD
        }
    }
    if (reader.hasError()) {
        throw XmlException(kXmlErrorAt().arg(reader.errorString()).arg(reader.lineNumber()).arg(reader.columnNumber()));
    }
    if (doc.documentElement().isNull()) {
        throw XmlException(kNoRootElement());
    }
    return doc;
}

TransportableItemPtr DecodeTransportableItem(const QDomNode& given) {
    QDomNode node = given;
    if (node.isNull()) {
        return nullptr;
    }
    if (node.isDocument()) {
        node = node.toDocument().documentElement();
        if (node.isNull()) {
            throw NilObjectException(kNoRootElement());
        }
    }
    if (node.isElement() && SameName(node.nodeName(), QStringLiteral("TransportableItem"))) {
        // Only the first child is looked at. For an indented file this relies on Parse having
        // dropped the line break before the value element; a text node here would decode to none.
        node = node.firstChild();
        if (node.isNull()) {
            throw NilObjectException(kStoredItemEmpty());
        }
    }
    if (!node.isElement()) {
        return nullptr;
    }
    const QString name = node.nodeName();
    const QList<QPair<QString, Decoder>>* tables[] = {&BuiltIn(), &Registered()};
    for (const auto* table : tables) {
        for (const auto& [known, decode] : *table) {
            if (SameName(name, known)) {
                try {
                    // Containers decode their members through this same function, so a bad number
                    // in a dictionary is caught by the call for that number: its entry becomes
                    // none and the other entries stay.
                    return decode(node);
                } catch (BadStoredValueException&) {
                    // One unreadable number: that value is none, and whoever
                    // reads it gets their default.
                    return nullptr;
                }
            }
        }
    }
    return nullptr;
}

void RegisterDecoder(const QString& elementName, Decoder decoder) {
    // Decoding finds the built-in name first, so an entry under it would never be reached.
    for (const auto& [known, d] : BuiltIn()) {
        if (SameName(known, elementName)) {
            return;
        }
    }
    for (auto& entry : Registered()) {
        if (SameName(entry.first, elementName)) {
            // A later registration of a name replaces the earlier one, which keeps one entry per
            // name.
            entry.second = std::move(decoder);
            return;
        }
    }
    Registered().append({elementName, std::move(decoder)});
}

QString EncodeBase64Lines(const QByteArray& bytes) {
    const QByteArray b64 = bytes.toBase64();
    QString out;
    out.reserve(b64.size() + b64.size() / 76);
    // 57 bytes make 76 characters, one line without a line end; 58 bytes make 80, a line of 76 and
    // one of 4. The line end goes before each line but the first, so none trails.
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        if (i > 0) {
            out += QLatin1Char('\n');
        }
        out += QLatin1String(b64.mid(i, 76));
    }
    return out;
}

QByteArray DecodeBase64(const QString& text) {
    QByteArray clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        if (!c.isSpace()) {
            // Cutting a wide character to 8 bits could turn it into a valid letter: U+0141 would
            // become "A". The question mark is outside the alphabet, and fromBase64 skips it.
            clean += char(c.unicode() < 128 ? c.unicode() : '?');
        }
    }
    return QByteArray::fromBase64(clean);
}

QString FirstChildText(const QDomNode& node) {
    const QDomNode c = node.firstChild();
    if (c.isNull()) {
        return QString();
    }
    if (c.isText() || c.isCDATASection()) {
        return c.nodeValue();
    }
    // An element as first child gives all the text inside it; other kinds, such as a comment,
    // convert to a null element and give empty text.
    return c.toElement().text();
}

QDomElement NewTextElement(const QString& name, const QString& text) {
    QDomElement e = NewXMLElement(name);
    e.appendChild(NewXMLText(text));
    return e;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace TransportManager
