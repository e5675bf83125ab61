#pragma once
// NamescoutDB: the domain library of the Namescout companion program, read in
// place (see CompanionDB). It lists the library's groups, the domains of the
// library, of a folder group or of a smart group, and one domain's figures.
//
// A smart group's query is text from the companion's file: it runs as one
// statement that must only read (a single statement, read-only by SQLite's own
// judgement, under an authorizer that refuses ATTACH, PRAGMA, every write and
// recursive queries) and must yield the column domainName. Every query runs
// under CompanionDB's bounds.
//
// The library and its folder groups are read in parts of kDomainPart rows of
// the table that holds them ("domains", "groupRelations"; CompanionDB::
// EachPart), so that a library of any size is listed, all in one read
// transaction, so that they are the library as it was when the listing
// began whatever Namescout writes meanwhile; a table without row numbers (a
// view) is read in one query. A smart group's query is one
// statement, run as the library stores it: its bounds are those of as many
// part queries as the library has parts (LibraryParts), so that a sound
// query over a large library ends, and one whose work grows faster than the
// library still stops. The domains come to the caller a part at a time.

#include "companions/CompanionDB.h"
#include "runtime/Result.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class KeywordStore;

struct DomainGroup {
    DomainGroup() = default;
    DomainGroup(const QString& name, bool isSmart, const QString& sql) : Name(name), Type(isSmart ? 1 : 0), SQL(sql) {}

    QString Name;
    int Type = 0;
    QString SQL;
    int ID = 0;
    int SortOrder = 0;

    // A group with a query of its own; the others are folders.
    bool IsSmart() const { return !SQL.isEmpty(); }
};

class NamescoutDB : public CompanionDB {
public:
    NamescoutDB();
    // The longest picture (its Base64 text) read with a domain's figures; a
    // longer one reads as none.
    static constexpr int kMaxThumbnailBytes = 8 * 1024 * 1024;

    // Appends the library's groups, in the library's order. The failure, with
    // its plain reason and the list left as it was, when they could not be read.
    virtual Result<void> GetGroupNames(QList<DomainGroup>& groups);
    // The figures of the website's domain (its first sub-domain dropped), the
    // name compared without regard to case; no record set for an empty domain
    // or a failed query (reported as CompanionDB::Query does), an empty one for
    // an unknown domain. A picture longer than kMaxThumbnailBytes is left out.
    virtual std::unique_ptr<RecordSet> GetDetailsForDomain(const QString& domainOrURL);

    // How many domains are handed over at a time.
    static constexpr int kDomainPart = 10000;
    // Takes a part of a listing's domains (at most kDomainPart), in their
    // order; what it leaves in the store is dropped.
    using TakePart = std::function<void(KeywordStore& part)>;

    // The domains of the whole library (group nullptr), of a folder group or
    // of a smart group, in the order SQLite returns them, handed to `take` a
    // part at a time as they are read (on the reading thread). The failure,
    // with its plain reason, when the query could not run or was refused or
    // a part failed: the parts handed over before it are not the whole
    // listing.
    Result<void> ListDomains(const DomainGroup* group, const TakePart& take);
    // The same, all of them appended to the list, or none when it failed.
    Result<void> ListDomains(const DomainGroup* group, QStringList& domains);

    // Runs a query from the companion's file under the read-only rules above
    // (groupsOwn; else one of this program's own), handing the column
    // domainName of each row to `take`, under the bounds of `parts` part
    // queries (CompanionDB::StepAll). Its failure is told in plain words:
    // what the library lacks of what the query names, or that the group's
    // query is at fault.
    Result<void> RunDomainQuery(const QString& sql, const QVariantList& params, const TakePart& take,
                                bool groupsOwn = true, qint64 parts = 1);
    // The same, the domains appended to the list, or none when it failed.
    Result<void> RunDomainQuery(const QString& sql, const QVariantList& params, QStringList& domains,
                                bool groupsOwn = true);
    // The parts of kDomainPart rows that the library's tables of domains and
    // of folder relations hold (1 at least; a view counts for none).
    qint64 LibraryParts();
};
