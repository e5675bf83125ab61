#pragma once
// The statements that read one website's keywords in the order the competitor
// window lists them: reading order (the collation "reading", so the collator
// of the connection that runs them), equal texts by id. They are made for a
// reader of their own (db/ResultsStream: the id and the text are the first two
// columns), so that the sort of a website of millions runs on that reader's
// thread, in chunks, and never on the event loop. Values are bound.

#include "db/cDB.h"

namespace KeywordOrder {

// id, keyword of the website's keywords, in reading order.
BoundSQL OfWebsite(qint64 urlId);
// How many keywords the website holds (one row, one column).
BoundSQL CountOfWebsite(qint64 urlId);
// The keyword's text when it is the website's (one row, one column; none
// otherwise), to find it among the website's keywords in that order.
BoundSQL TextInWebsite(qint64 keywordId, qint64 urlId);

} // namespace KeywordOrder
