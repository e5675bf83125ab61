/*
 * Keeps one owned database handle and two parallel string lists in function-local statics, and
 * translates between column names and headings by shared position. Both lists are empty until
 * SetColumns runs, so earlier lookups answer an empty string; ResultColumns builds its own list
 * and does not need that call.
 */
#include "db/DBGlobals.h"

#include "db/RankDB.h"

namespace DBGlobals {

namespace {
std::unique_ptr<RankDB>& Handle() {
    static std::unique_ptr<RankDB> db;
    return db;
}
QStringList& DBCols() {
    static QStringList l;
    return l;
}
QStringList& HeaderCols() {
    static QStringList l;
    return l;
}
// Paired by position with kHeaderColumns: name, at index 6, shows as Search Engine. Insert or
// reorder in both strings together.
const char* const kDBColumns =
    "keyword,foundurl,title,rank,lastRank,change,name,localSETraffic,trafficChange,lastTraffic";
const char* const kHeaderColumns =
    "Keyword,Found URL,Title,Rank,Last Rank,Change,Search Engine,Visitors,Visitors Change,Last Visitors";
} // namespace

RankDB* MyDB() {
    return Handle().get();
}

void SetMyDB(std::unique_ptr<RankDB> db) {
    // The new pointer is stored before the old object is deleted, so MyDB called from that
    // destructor already answers the new value, or null.
    Handle() = std::move(db);
}

void SetColumns() {
    DBCols() = QString::fromLatin1(kDBColumns).split(QLatin1Char(','));
    HeaderCols() = QString::fromLatin1(kHeaderColumns).split(QLatin1Char(','));
}

const QStringList& DBColumns() {
    return DBCols();
}
const QStringList& HeaderColumns() {
    return HeaderCols();
}

QString GetDBColumnForHeader(const QString& heading) {
    // The match is exact and case-sensitive; indexOf answers -1 for an unknown heading.
    const qsizetype i = HeaderCols().indexOf(heading);
    return i >= 0 && i < DBCols().size() ? DBCols()[i] : QString();
}

QString GetHeaderForDBColumn(const QString& column) {
    const qsizetype i = DBCols().indexOf(column);
    return i >= 0 && i < HeaderCols().size() ? HeaderCols()[i] : QString();
}

const QStringList& ResultColumns() {
    static const QStringList l = QString::fromLatin1(kDBColumns).split(QLatin1Char(','));
    return l;
}

} // namespace DBGlobals
