#pragma once
// TransportManager turns a tree of stored values into the text of an XML
// document and back.
//
// The format: one root "TransportableItem" holding exactly one value element;
// value elements are "string", "integer", "int64", "double", "boolean",
// "color", "binary", "file", "array", "dictionary" and the stored objects
// ("FilterDetails", "ReportTemplate", "Accounts", "AccountItem"). No whitespace
// stands between elements; names are matched without regard to letter case.
//
// Every element and text node of a value is made by one shared document that
// is never given a root (NewXMLElement, NewXMLText); Save takes a deep copy.

#include "prefs/TransportableItem.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <functional>

namespace TransportManager {

// Node factories of the shared document. The nodes are attached nowhere.
QDomElement NewXMLElement(const QString& name);
QDomText NewXMLText(const QString& text);

// The document text (UTF-8, with an XML declaration) that stores the item.
QByteArray Save(const TransportableItemPtr& item);

// The item a node stores: a whole document, its "TransportableItem" root, or a
// value element. None (nullptr) for a null node, a text node, or an element
// whose name no decoder knows. Raises NilObjectException for a document or
// root without content, and lets the value constructors' failures through.
TransportableItemPtr DecodeTransportableItem(const QDomNode& node);

// Parses document text. Whitespace-only text between elements (a file
// indented by hand) is dropped; the texts of value elements are kept exactly.
// Raises XmlException with the parser's message, line and column, and for a
// text over kMaxDocumentBytes or elements nested over kMaxDepth deep (stored
// values nest a dozen deep; a logo makes a file a few MB).
constexpr int kMaxDepth = 256;
constexpr qsizetype kMaxDocumentBytes = qsizetype(64) << 20;
QDomDocument Parse(const QByteArray& text);

// The decoders of stored objects that other areas define (report templates,
// FTP accounts) register here by element name when they are linked in. A
// registered name that matches a built-in one is ignored.
using Decoder = std::function<TransportableItemPtr(const QDomNode&)>;
void RegisterDecoder(const QString& elementName, Decoder decoder);

// Shared text helpers of the stored form.
// Base64 (RFC 2045 alphabet with padding) in lines of 76 characters.
QString EncodeBase64Lines(const QByteArray& bytes);
// Decodes Base64, skipping line ends and other whitespace.
QByteArray DecodeBase64(const QString& text);
// The text of a node's first child node ("" when it has none).
QString FirstChildText(const QDomNode& node);
// A new element named name holding one text node.
QDomElement NewTextElement(const QString& name, const QString& text);
// Case-insensitive name comparison, as the format asks.
bool SameName(const QString& a, const QString& b);

} // namespace TransportManager
