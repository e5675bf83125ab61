#pragma once
// TermquarryDB: the keyword file of the Termquarry companion program, read in
// place (see CompanionDB): its websites and the keywords its user marked for
// export (export = 1).

#include "companions/CompanionDB.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <string_view>

class KeywordStore;

class TermquarryDB : public CompanionDB {
public:
    TermquarryDB();
    // Append the websites' addresses and ids pairwise.
    virtual void GetUrls(QStringList& urls, QList<qint64>& ids);
    // The keywords are read from the rows in parts (see EachSuggested), each
    // a query under the bounds; a failed part is reported as every query's
    // failure is, and nothing is answered.
    // Appends the exported keywords of one website and their ids pairwise
    // (all of them under the answer bound, or none).
    virtual void GetSelectedKeywordsForUrlID(qint64 urlId, QStringList& keywords, QList<qint64>& ids);
    // The number of exported keywords of one website (0 when a part failed).
    virtual qint64 GetKeywordCountForURL(qint64 urlId);
    // Every website's number of exported keywords (a website without any is
    // absent); false (and no counts) when a part failed.
    bool GetKeywordCounts(QHash<qint64, qint64>& counts);

    // Appends every exported keyword of one website to the store, however
    // many there are, each keyword's text straight into the store, in the
    // order of the table's rows (see EachSuggested). Failed: reported as
    // every query's failure is, ErrorMessage() says why; TooMany: more than
    // mostKeywords, or more text than the store holds.
    enum class KeywordsRead { Read, Failed, TooMany };
    KeywordsRead ReadExportedKeywords(qint64 urlId, KeywordStore& keywords);
    // The same, handed to `take` one by one on the calling thread (a worker's:
    // the importer stages them as they come, so that none is kept). A part's
    // keywords are read by one query and handed over after it, so that the
    // query's bounds count only the reading and memory holds one part. `take`
    // answering false ends the read: Stopped.
    enum class ExportRead { Read, Failed, TooMany, Stopped };
    ExportRead EachExportedKeyword(qint64 urlId, const std::function<bool(std::string_view keyword)>& take);
    static constexpr int kKeywordPart = 10000;
    static constexpr qint64 kMostKeywords = 10000000;
    // The most ReadExportedKeywords takes (kMostKeywords unless lowered).
    qint64 mostKeywords = kMostKeywords;

private:
    // Steps over every row of "suggested" with the given columns after its row
    // number (column 0; NULL for a view): a table in parts of kKeywordPart
    // rows, whatever they hold, each part one query under the bounds, so that
    // none grows with the file, `betweenParts` called between them; a table
    // without row numbers (a view) in one query. `params` are numbered from ?1
    // in `columns`; `row` as EachRow's. False when a query failed. A
    // `betweenParts` that answers false ends the read there (true answered).
    bool EachSuggested(const QString& columns, const QVariantList& params,
                       const std::function<qint64(sqlite3_stmt*)>& row, const std::function<bool()>& betweenParts = {});
};
