#include "search/SearchEngineLookup.h"

#include "db/DBGlobals.h"
#include "db/RankDB.h"

namespace SearchEngineLookup {
namespace {
QString Field(qint64 seId, const QString& column) {
    RankDB* db = DBGlobals::MyDB();
    if (!db || !db->DatabaseExists()) {
        return QString();
    }
    return db->GetFieldFromTable(QStringLiteral("searchengines"), column, QStringLiteral("id"), QString::number(seId))
        .toString();
}
} // namespace

QString Name(qint64 seId) {
    return Field(seId, QStringLiteral("name"));
}

QString CaptchaAddress(qint64 seId) {
    return Field(seId, QStringLiteral("captcha"));
}
} // namespace SearchEngineLookup
