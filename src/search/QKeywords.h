#pragma once
// One query of a rank check: one keyword, on one search engine, for one website,
// at one result offset; and, once the page has come, the page text. The record
// is shared, not copied: the rank-check window's queue, a search socket and the
// parse queue hold the same object one after the other.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

struct QKeywords {
    qint64 keywordId = 0;    // the keyword's row
    qint64 urlId = 0;        // the website's row
    qint64 seId = 0;         // the search engine's row
    QString Content;         // the result page, decoded; empty until the socket stores it
    QByteArray RawContent;   // a large page as received, left for its reader to decode (Content stays empty)
    QString Charset;         // the charset RawContent is in ("" for UTF-8)
    QString URL;             // the address of the website being checked
    qint32 Position = 0;     // results of this keyword and engine read before this page
    QString SearchEngineURL; // the engine's URL template, with its placeholders
    QString Keyword;         // the keyword text as stored
};

using QKeywordsPtr = std::shared_ptr<QKeywords>;
