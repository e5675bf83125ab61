#include "companions/TermquarryDB.h"

void TermquarryDB::GetUrls(QStringList& urls, QList<qint64>& ids) {
    std::unique_ptr<RecordSet> rs = Query(QStringLiteral("SELECT url,id FROM urls"));
    for (; rs && !rs->EndOfFile(); rs->MoveNext()) {
        urls << rs->IdxField(1).StringValue();
        ids << rs->IdxField(2).Int64Value();
    }
}

void TermquarryDB::GetSelectedKeywordsForUrlID(qint64 urlId, QStringList& keywords, QList<qint64>& ids) {
    std::unique_ptr<RecordSet> rs =
        Query(QStringLiteral("SELECT keyword,id FROM suggested WHERE export=1 AND urlid=?"), {urlId});
    for (; rs && !rs->EndOfFile(); rs->MoveNext()) {
        keywords << rs->IdxField(1).StringValue();
        ids << rs->IdxField(2).Int64Value();
    }
}

qint64 TermquarryDB::GetKeywordCountForURL(qint64 urlId) {
    std::unique_ptr<RecordSet> rs =
        Query(QStringLiteral("SELECT Count(id) FROM suggested WHERE export=1 AND urlid=?"), {urlId});
    return rs && !rs->EndOfFile() ? rs->IdxField(1).Int64Value() : 0;
}

bool TermquarryDB::GetKeywordCounts(QHash<qint64, qint64>& counts) {
    std::unique_ptr<RecordSet> rs =
        Query(QStringLiteral("SELECT urlid, Count(id) FROM suggested WHERE export=1 GROUP BY urlid"));
    if (!rs) {
        return false;
    }
    for (; !rs->EndOfFile(); rs->MoveNext()) {
        counts.insert(rs->IdxField(1).Int64Value(), rs->IdxField(2).Int64Value());
    }
    return true;
}
