#include "companions/KeywordImport.h"

#include "companions/TermquarryDB.h"
#include "db/KeywordImporter.h"
#include "db/RankDB.h"

#include <QSet>

namespace {

// The text as the rank database stores it (NUL characters are never stored).
QString Stored(QString keyword) {
    keyword.remove(QChar(0));
    return keyword;
}

// The keywords of the list that the website does not have yet, each once, in
// the list's order; the others are counted in `skipped`.
QStringList NewKeywords(RankDB& target, qint64 siteId, const QStringList& keywords, int& skipped) {
    QStringList existing;
    QList<qint64> ids;
    target.GetkeywordsForURL(siteId, existing, ids);
    QSet<QString> known(existing.cbegin(), existing.cend());
    known.reserve(existing.size() + keywords.size());
    QStringList fresh;
    for (const QString& keyword : keywords) {
        const QString key = Stored(keyword);
        if (known.contains(key)) {
            ++skipped;
            continue;
        }
        known.insert(key);
        fresh << keyword;
    }
    return fresh;
}

// Adds the keywords all at once through the rank database's importer; false,
// with nothing stored and nothing shown, when that failed.
bool AddAllAtOnce(RankDB& target, qint64 siteId, const QStringList& keywords) {
    const bool quiet = target.inHibitMsgBox;
    target.inHibitMsgBox = true;
    const bool ok = KeywordImporter(target).Store(keywords, siteId).Ok();
    target.inHibitMsgBox = quiet;
    return ok;
}

} // namespace

KeywordImportOutcome ImportKeywords(TermquarryDB& source, RankDB& target, const QList<KeywordAssignment>& rows,
                                    const KeywordImportProgress& progress) {
    KeywordImportOutcome outcome;
    int total = 0;
    for (const KeywordAssignment& row : rows) {
        total += row.siteId > 0 ? 1 : 0;
    }
    int done = 0;
    for (const KeywordAssignment& row : rows) {
        if (row.siteId <= 0) {
            continue;
        }
        outcome.anyAssigned = true;
        QStringList keywords;
        QList<qint64> ids;
        source.GetSelectedKeywordsForUrlID(row.termquarryId, keywords, ids);
        // Read after the rows before it were stored: a keyword that two rows
        // give the same website is added once.
        const QStringList fresh = NewKeywords(target, row.siteId, keywords, outcome.skipped);
        if (fresh.isEmpty() || AddAllAtOnce(target, row.siteId, fresh)) {
            outcome.added += int(fresh.size());
        } else {
            // Something refused the row: add its keywords one by one up to the
            // one refused (reported), as each would have been added on its own.
            for (const QString& keyword : fresh) {
                if (target.AddKeywordForURL(keyword, row.siteId) < 1) {
                    ++outcome.failedRows;
                    break;
                }
                ++outcome.added;
            }
        }
        if (progress) {
            progress(++done, total);
        }
    }
    return outcome;
}
