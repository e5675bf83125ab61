#pragma once
// The results table as the files the user exports: comma-separated text
// (RFC 4180: every field quoted, quotes doubled, records ended by CR LF) and
// tab-separated text (tabs and line ends inside a cell become a blank, one
// line per row). Both start with the headings and hold the data rows in the
// columns and order shown; tags are not exported. A group row is a title, not
// a row of data: it is left out, and when no column shows the value the rows
// are grouped by (the engine, unless a filter or a sorted column groups them),
// each row starts with its group's value under the group column's heading, so
// the file keeps what the titles said.
//
// A cell that does not hold a number but starts with "=", "+", "-" or "@"
// gets a "'" in front, so a spreadsheet shows the text a search engine sent
// instead of running it as a formula.
//
// The XML row rule puts each result row into the group of the nearest group
// row above it. Main thread.

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class ListBox;

namespace ResultsExport {

// The cell as an exported field's text (before the format's own quoting).
QString SafeCell(const QString& text);

// groupHeading: the heading of the group column when no column of the table
// shows it ("" when one does: no column is added).
QString CSV(const ListBox& list, const QString& groupHeading = QString());
QString TabDelimited(const ListBox& list, const QString& groupHeading = QString());

// The list's AddRowToXML: appends the row to the document; always true.
bool AddRowToXML(const ListBox& list, int row, QDomElement& root, QDomDocument& doc, QDomElement& current);

// The suggested file name: the website's domain name and the suffix
// ("-ranking.csv", "-ranking.txt", "-ranking.xml").
QString SuggestedName(const QString& websiteURL, const QString& suffix);

} // namespace ResultsExport
