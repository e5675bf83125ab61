#pragma once
// One query of a rank check: one keyword, on one search engine, for one website,
// at one result offset. The rank check makes it and hands it, unchanged, to a
// search socket; the page that answers it comes back as a value of its own
// (SearchPage), so the record is read, never written, once it is queued.

#include <QString>
#include <QtGlobal>
#include <memory>

struct QKeywords {
    qint64 keywordId = 0;    // the keyword's row
    qint64 urlId = 0;        // the website's row
    qint64 seId = 0;         // the search engine's row
    QString URL;             // the address of the website being checked
    qint32 Position = 0;     // results of this keyword and engine read before this page
    QString SearchEngineURL; // the engine's URL template, with its placeholders
    QString Keyword;         // the keyword text as stored
};

using QKeywordsPtr = std::shared_ptr<const QKeywords>;
