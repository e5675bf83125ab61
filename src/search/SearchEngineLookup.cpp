#include "search/SearchEngineLookup.h"

#include "db/DBGlobals.h"
#include "db/RankDB.h"

namespace SearchEngineLookup {
QString Name(qint64 seId) {
    RankDB* db = DBGlobals::MyDB();
    if (!db || !db->DatabaseExists()) {
        return QString();
    }
    return db
        ->GetFieldFromTable(QStringLiteral("searchengines"), QStringLiteral("name"), QStringLiteral("id"),
                            QString::number(seId))
        .toString();
}
} // namespace SearchEngineLookup
