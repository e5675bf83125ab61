#pragma once
// Reading one result page: the engine's expression picks each result's link
// (capture 1) and title (capture 2) out of the page, in page order.

#include <QList>
#include <QString>

namespace ResultPage {

struct Result {
    QString url;
    QString title;
};

// The results of a page. An expression that does not compile, or has fewer than
// two captures, gives no results and an error text.
QList<Result> Parse(const QString& page, const QString& expression, QString* error = nullptr);

// A link as stored: entities decoded, surrounding blanks gone, tracking
// variables removed.
QString CleanLink(const QString& link);
// A title as shown: tags removed, entities decoded, blanks folded.
QString CleanTitle(const QString& title);

// The site pattern of a website address: the address without its scheme and
// trailing "/", as literal text, letter case ignored, with the host's "www."
// optional when treatWww is true.
QString SitePattern(const QString& websiteAddress, bool treatWww);

} // namespace ResultPage
