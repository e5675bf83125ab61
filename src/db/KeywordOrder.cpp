/*
 * Only builds statement texts with their bound ids; running them is left to the caller.
 */
#include "db/KeywordOrder.h"

namespace KeywordOrder {

// Preparing this fails on a connection where no collation `reading` is registered.
BoundSQL OfWebsite(qint64 urlId) {
    return BoundSQL{
        QStringLiteral("SELECT id, keyword FROM keywords WHERE urlId=? ORDER BY keyword COLLATE reading, id"),
        {urlId},
        {},
        0};
}

// A website without keywords still gives one row, holding 0.
BoundSQL CountOfWebsite(qint64 urlId) {
    return BoundSQL{QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=?"), {urlId}, {}, 0};
}

BoundSQL TextInWebsite(qint64 keywordId, qint64 urlId) {
    return BoundSQL{
        QStringLiteral("SELECT keyword FROM keywords WHERE id=? AND urlId=? LIMIT 1"), {keywordId, urlId}, {}, 0};
}

} // namespace KeywordOrder
