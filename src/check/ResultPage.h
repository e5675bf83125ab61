#pragma once
// Reading one result page: the engine's expression picks each result's link
// (capture 1) and title (capture 2) out of the page, in page order. Some
// definitions capture the title first: a result whose first capture is not an
// http(s) address while its second is, is read the other way round.

#include "runtime/Result.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

namespace ResultPage {

struct Result {
    QString url;
    QString title;
};

// The results of a page, or why it gave none: an expression that does not
// compile or has fewer than two captures, or a page that takes the expression
// longer than its budget (see PageMatcher; IsOverBudget tells that one apart).
// With a limit (0 or more) the page is read only until that many results are
// found. The reading yields between matches (see Thread::Yield), so a huge
// page read on a cooperative thread keeps the event loop running.
::Result<QList<Result>> Parse(const QString& page, const QString& expression, qsizetype limit = -1);
// The same with the expression made once (see Expression) for many pages.
::Result<QList<Result>> Parse(const QString& page, const QRegularExpression& expression, qsizetype limit = -1);
// Whether a failure of Parse is the page's time budget running out: that page
// only, the engine's next page may read fine.
bool IsOverBudget(const Failures::Failure& failure);
// An engine's expression as the parser applies it ("." also matches line ends).
QRegularExpression Expression(const QString& text);

// A link as stored: markup around it removed, entities decoded, surrounding
// blanks gone, tracking variables removed.
QString CleanLink(const QString& link);
// A title as shown: tags removed, entities decoded, blanks folded.
QString CleanTitle(const QString& title);
// Whether a cleaned link is an http or https address.
bool IsWebAddress(const QString& link);

} // namespace ResultPage
