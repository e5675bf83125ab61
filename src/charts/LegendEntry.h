#pragma once
// How a legend writes a curve's name. The rank graph names a curve
// "keyword - address"; both legends (the floating panel and a report's) set
// the part before the first " - " on a line of its own and the rest, the
// address (which may hold " - " itself), on the next. The address is the part
// that tells two entries of one keyword apart, so it keeps its end in view:
// a legend breaks it only where a line is full, and one that cuts it for room
// takes out its middle (AddressElision), never the page at its end.

#include <QString>
#include <QtCore/qnamespace.h>

namespace LegendEntry {

// The two lines as one text, the first " - " made a carriage return (a name
// without one is one line).
QString Joined(const QString& curveName);

// Where a line cut for room loses its text.
constexpr Qt::TextElideMode KeywordElision = Qt::ElideRight;
constexpr Qt::TextElideMode AddressElision = Qt::ElideMiddle;

} // namespace LegendEntry
