#include "companions/TermquarryDB.h"

#include "db/KeywordStore.h"
#include "runtime/Thread.h"

#include <limits>
#include <sqlite3.h>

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

TermquarryDB::KeywordsRead TermquarryDB::ReadExportedKeywords(qint64 urlId, KeywordStore& keywords) {
    bool tooMany = false;
    qint64 read = 0;
    qint64 after = std::numeric_limits<qint64>::min();
    qint64 inPart = 0;
    auto take = [&](sqlite3_stmt* s) -> qint64 {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const int bytes = sqlite3_column_bytes(s, 0);
        if (sqlite3_column_count(s) > 1) {
            after = sqlite3_column_int64(s, 1);
        }
        ++inPart;
        if (tooMany || ++read > mostKeywords || !keywords.AddUtf8(std::string_view(text ? text : "", size_t(bytes)))) {
            tooMany = true;
        }
        // Nothing is kept but the text: the store's bytes per keyword.
        return qint64(bytes) + 8;
    };
    // A table's rows are numbered; a view's are not (no number, or none to ask for).
    bool numbered = false;
    const QString probe = QStringLiteral("SELECT typeof(rowid)='integer' FROM suggested LIMIT 1");
    const bool probed = EachRow(probe, {}, [&](sqlite3_stmt* s) {
        numbered = sqlite3_column_int(s, 0) != 0;
        return qint64(8);
    });
    if (!probed && (OverBudget() || Stopped())) {
        ReportFailure(probe);
        return KeywordsRead::Failed;
    }
    if (!numbered) {
        const QString whole = QStringLiteral("SELECT keyword FROM suggested WHERE export=1 AND urlid=?");
        if (!EachRow(whole, {urlId}, take)) {
            ReportFailure(whole);
            return KeywordsRead::Failed;
        }
        return tooMany ? KeywordsRead::TooMany : KeywordsRead::Read;
    }
    const QString parts = QStringLiteral("SELECT keyword, rowid FROM suggested WHERE export=1 AND urlid=? AND rowid>? "
                                         "ORDER BY rowid LIMIT ?");
    for (;;) {
        inPart = 0;
        if (!EachRow(parts, {urlId, after, kKeywordPart}, take)) {
            ReportFailure(parts);
            return KeywordsRead::Failed;
        }
        if (tooMany || inPart < kKeywordPart) {
            break;
        }
        Thread::Yield();
    }
    return tooMany ? KeywordsRead::TooMany : KeywordsRead::Read;
}
