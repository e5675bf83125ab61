#pragma once
// The indented form of an exported XML document: an XML declaration naming
// UTF-8, then the tree with each element on a line of its own, indented by
// two blanks a level; an element holding only text keeps it on its line, one
// holding nothing is written empty ("<name/>"). This is byte for byte what
// an XSLT identity transform with indentation on gives for the documents the
// results table builds, without an XSLT processor.
//
// Characters that XML 1.0 cannot carry (control characters other than tab
// and line ends, unpaired surrogates, U+FFFE, U+FFFF) are left out, so the
// file is always well-formed. UTF-8 without a byte-order mark. Any thread.

#include <QByteArray>
#include <QDomDocument>

namespace XSLsamples {

QByteArray xmlclean(const QDomDocument& document);

} // namespace XSLsamples
