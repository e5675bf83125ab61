#include "companions/TermquarryDB.h"

#include "db/KeywordStore.h"
#include "runtime/Localization.h"
#include "runtime/Thread.h"

#include <sqlite3.h>
#include <string>
#include <vector>

namespace {
//: What Termquarry's file should be, in "The file is not %1: …".
QV_LOCALIZED(kATermquarryFile, "TermquarryDB", "a Termquarry keyword file")
} // namespace

TermquarryDB::TermquarryDB() {
    SetShape(kATermquarryFile(),
             {{QStringLiteral("urls"), {QStringLiteral("url"), QStringLiteral("id")}},
              {QStringLiteral("suggested"),
               {QStringLiteral("id"), QStringLiteral("urlid"), QStringLiteral("keyword"), QStringLiteral("export")}}});
}

void TermquarryDB::GetUrls(QStringList& urls, QList<qint64>& ids) {
    std::unique_ptr<RecordSet> rs = Query(QStringLiteral("SELECT url,id FROM urls"));
    for (; rs && !rs->EndOfFile(); rs->MoveNext()) {
        urls << rs->IdxField(1).StringValue();
        ids << rs->IdxField(2).Int64Value();
    }
}

namespace {

// The rows of every part as one answer under the answer bound: what each row
// kept is summed, and once the sum is over the bound the row answers it, so
// that its part goes over the bound too.
class WholeAnswer {
public:
    qint64 Keep(qint64 bytes) {
        kept_ += bytes;
        return kept_ > CompanionDB::kAnswerLimitBytes ? kept_ : CompanionDB::kSteppedRowBytes;
    }

private:
    qint64 kept_ = 0;
};

// A website's exported keyword, its text or an empty one; NULL for every other row.
const QString kExportedKeyword = QStringLiteral("CASE WHEN export=1 AND urlid=?1 THEN coalesce(keyword, '') END");

} // namespace

void TermquarryDB::GetSelectedKeywordsForUrlID(qint64 urlId, QStringList& keywords, QList<qint64>& ids) {
    QStringList found;
    QList<qint64> foundIds;
    WholeAnswer answer;
    const bool ok = EachSuggested(kExportedKeyword + QStringLiteral(", id"), {urlId}, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 1) == SQLITE_NULL) {
            return answer.Keep(0);
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const int bytes = sqlite3_column_bytes(s, 1);
        found << QString::fromUtf8(text, bytes);
        foundIds << sqlite3_column_int64(s, 2);
        return answer.Keep(qint64(bytes) + 2 * kKeptValueBytes);
    });
    if (!ok) {
        ReportFailure(currentSQL);
        return;
    }
    keywords << found;
    ids << foundIds;
}

qint64 TermquarryDB::GetKeywordCountForURL(qint64 urlId) {
    qint64 count = 0;
    const bool ok =
        EachSuggested(QStringLiteral("export=1 AND urlid=?1 AND id IS NOT NULL"), {urlId}, [&](sqlite3_stmt* s) {
            count += sqlite3_column_int(s, 1) != 0 ? 1 : 0;
            return kSteppedRowBytes;
        });
    if (!ok) {
        ReportFailure(currentSQL);
        return 0;
    }
    return count;
}

bool TermquarryDB::EachSuggested(const QString& columns, const QVariantList& params,
                                 const std::function<qint64(sqlite3_stmt*)>& row,
                                 const std::function<bool()>& betweenParts) {
    // The part's row number and limit follow the caller's parameters.
    const qsizetype n = params.size();
    const QString parts = QStringLiteral("SELECT rowid, %1 FROM suggested WHERE rowid>?%2 ORDER BY rowid LIMIT ?%3")
                              .arg(columns)
                              .arg(n + 1)
                              .arg(n + 2);
    switch (EachPart(QStringLiteral("suggested"), parts, params, row, betweenParts, kKeywordPart)) {
    case Walk::Done:
        return true;
    case Walk::Failed:
        return false;
    case Walk::Unnumbered:
        break;
    }
    return EachRow(QStringLiteral("SELECT NULL, %1 FROM suggested").arg(columns), params, row);
}

bool TermquarryDB::GetKeywordCounts(QHash<qint64, qint64>& counts) {
    // Counted here, part by part, so that no query of a large file holds more
    // than a part's rows: every row says its website and whether it counts.
    // Read on a worker: no turns for the event loop between the parts.
    // Each website counted keeps its id and its number.
    WholeAnswer answer;
    const bool ok = EachSuggested(QStringLiteral("urlid, export=1 AND id IS NOT NULL"), {}, [&](sqlite3_stmt* s) {
        qint64 bytes = 0;
        if (sqlite3_column_int(s, 2) != 0) {
            const qsizetype before = counts.size();
            ++counts[sqlite3_column_int64(s, 1)];
            bytes = counts.size() != before ? 2 * kKeptValueBytes : 0;
        }
        return answer.Keep(bytes);
    });
    if (!ok) {
        ReportFailure(currentSQL);
        counts.clear();
    }
    return ok;
}

TermquarryDB::KeywordsRead TermquarryDB::ReadExportedKeywords(qint64 urlId, KeywordStore& keywords) {
    bool tooMany = false;
    qint64 read = 0;
    // Every row of the part is stepped over; only the website's exported
    // keywords have a text here (its text, or an empty one).
    const bool ok = EachSuggested(
        kExportedKeyword, {urlId},
        [&](sqlite3_stmt* s) -> qint64 {
            if (sqlite3_column_type(s, 1) == SQLITE_NULL) {
                return kSteppedRowBytes;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            const int bytes = sqlite3_column_bytes(s, 1);
            if (tooMany || ++read > mostKeywords ||
                !keywords.AddUtf8(std::string_view(text ? text : "", size_t(bytes)))) {
                tooMany = true;
            }
            // Nothing is kept but the text: the store's bytes per keyword.
            return qint64(bytes) + kSteppedRowBytes;
        },
        // Read on a cooperative thread of the GUI thread.
        [] {
            Thread::Yield();
            return true;
        });
    if (!ok) {
        ReportFailure(currentSQL);
        return KeywordsRead::Failed;
    }
    return tooMany ? KeywordsRead::TooMany : KeywordsRead::Read;
}

TermquarryDB::ExportRead TermquarryDB::EachExportedKeyword(qint64 urlId,
                                                           const std::function<bool(std::string_view)>& take) {
    // One part's texts, one after another, and where each ends.
    std::string texts;
    std::vector<size_t> ends;
    qint64 read = 0;
    bool tooMany = false, stopped = false;
    const auto handOver = [&] {
        size_t begin = 0;
        for (const size_t end : ends) {
            if (!take(std::string_view(texts).substr(begin, end - begin))) {
                stopped = true;
                break;
            }
            begin = end;
        }
        texts.clear();
        ends.clear();
        return !stopped;
    };
    const bool ok = EachSuggested(
        kExportedKeyword, {urlId},
        [&](sqlite3_stmt* s) -> qint64 {
            if (sqlite3_column_type(s, 1) == SQLITE_NULL || tooMany) {
                return kSteppedRowBytes;
            }
            if (++read > mostKeywords) {
                tooMany = true;
                return kSteppedRowBytes;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            const int bytes = sqlite3_column_bytes(s, 1);
            texts.append(text ? text : "", size_t(bytes));
            ends.push_back(texts.size());
            return qint64(bytes) + kSteppedRowBytes;
        },
        [&] { return !tooMany && handOver(); });
    if (!ok) {
        ReportFailure(currentSQL);
        return ExportRead::Failed;
    }
    if (tooMany) {
        return ExportRead::TooMany;
    }
    // The last part (or a view's rows, read in one query under its bounds).
    if (!stopped) {
        handOver();
    }
    return stopped ? ExportRead::Stopped : ExportRead::Read;
}
