#pragma once
// TermquarryDB: the keyword file of the Termquarry companion program, read in
// place (see CompanionDB): its websites and the keywords its user marked for
// export (export = 1).

#include "companions/CompanionDB.h"

#include <QHash>
#include <QList>
#include <QStringList>

class TermquarryDB : public CompanionDB {
public:
    // Append the websites' addresses and ids pairwise.
    virtual void GetUrls(QStringList& urls, QList<qint64>& ids);
    // Appends the exported keywords of one website and their ids pairwise.
    virtual void GetSelectedKeywordsForUrlID(qint64 urlId, QStringList& keywords, QList<qint64>& ids);
    // The number of exported keywords of one website (0 when the query fails).
    virtual qint64 GetKeywordCountForURL(qint64 urlId);
    // Every website's number of exported keywords in one query (a website
    // without any is absent); false when the query failed.
    bool GetKeywordCounts(QHash<qint64, qint64>& counts);
};
