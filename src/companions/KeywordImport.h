#pragma once
// Takes the keywords a Termquarry user exported over into tracked websites of
// the rank database: each tracked website gets the exported keywords of every
// Termquarry website assigned to it that it does not have yet (exact text:
// another letter case is another keyword), all of them or none, through the
// rank database's importer (db/KeywordImporter), which also stores them in one
// transaction. Termquarry's file is read on the importer's worker a part at a
// time and nothing of it is kept: the calling (cooperative) thread only waits,
// so an import of millions holds the event loop no longer than one of ten. A website that is no longer the one chosen
// (deleted, its id taken by another) gets nothing; a write the database refuses (a full disk) stores nothing of that
// website and ends the import there, since every further write would fail as well. What became of each website is
// answered, for the window to tell: the import's own failures are held back from the database's messages
// (cDB::QuietHere), never another window's.

#include <QList>
#include <QString>
#include <functional>

class RankDB;
class TermquarryDB;

struct KeywordAssignment {
    qint64 termquarryId = 0; // the website's id in Termquarry's file
    qint64 siteId = 0;       // the tracked website's id (not > 0: unassigned)
    QString siteUrl;         // its address, as the user chose it
};

// What became of one tracked website.
struct WebsiteImport {
    enum Kind {
        Imported,  // its new keywords stored, all of them (perhaps none were new)
        Gone,      // deleted, or its id names another website now: nothing stored
        Refused,   // the database refused the write: nothing stored, the import ended
        TooMany,   // more keywords than this version imports at once: nothing stored
        Unread,    // Termquarry's file did not give its keywords: nothing stored
        NotReached // the import ended at a website before
    };
    qint64 siteId = 0;
    QString siteUrl;
    Kind kind = NotReached;
    qint64 added = 0;
    qint64 already = 0; // exported keywords it had already (or that were given twice)
    QString why;        // Refused, Unread: the cause, in the user's words
};

struct KeywordImportOutcome {
    bool anyAssigned = false; // at least one row had a tracked website
    // Each tracked website once, in the order of the rows first assigned to it.
    QList<WebsiteImport> websites;
    // Whether every website was imported.
    bool Whole() const;
};

// Called after each tracked website with the websites done and the total.
using KeywordImportProgress = std::function<void(int done, int total)>;
// Called while a website's exported keywords are staged: the website, and the
// keywords staged of the total, which is -1 until every one is read (then
// told once, staged == total).
using KeywordImportStaging = std::function<void(qint64 siteId, qint64 staged, qint64 total)>;

KeywordImportOutcome ImportKeywords(TermquarryDB& source, RankDB& target, const QList<KeywordAssignment>& rows,
                                    const KeywordImportProgress& progress = {},
                                    const KeywordImportStaging& staging = {});
