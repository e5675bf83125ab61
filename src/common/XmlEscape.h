#pragma once
// The one escaping of text written into XML by hand (the preferences file, the
// indented results export). Characters XML 1.0 cannot carry are left out first
// (MegaListboxExport::XmlText); then "&" and "<" become references, and so does
// a carriage return, which a reader would otherwise turn into a line feed.
// Text content also escapes ">" (so "]]>" never appears); a double-quoted
// attribute value escapes '"' and keeps tabs and line feeds as references,
// since a reader turns them into blanks. Any thread.

#include <QString>

namespace XmlEscape {

QString Text(const QString& text);
QString Attribute(const QString& text);

} // namespace XmlEscape
