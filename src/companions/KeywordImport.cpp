#include "companions/KeywordImport.h"

#include "companions/TermquarryDB.h"
#include "db/KeywordImporter.h"
#include "db/KeywordStore.h"
#include "db/RankDB.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// A tracked website with the Termquarry websites assigned to it.
struct Assigned {
    qint64 siteId = 0;
    QString siteUrl;
    QList<qint64> sources;
};

QList<Assigned> BySite(const QList<KeywordAssignment>& rows) {
    QList<Assigned> sites;
    for (const KeywordAssignment& row : rows) {
        if (row.siteId <= 0) {
            continue;
        }
        auto it = std::find_if(sites.begin(), sites.end(), [&](const Assigned& s) { return s.siteId == row.siteId; });
        if (it == sites.end()) {
            sites << Assigned{row.siteId, row.siteUrl, {}};
            it = sites.end() - 1;
        }
        if (!it->sources.contains(row.termquarryId)) {
            it->sources << row.termquarryId;
        }
    }
    return sites;
}

// The words of the failure the database held back, without its codes (the
// plain words of a failed write when it kept none since `before`).
QString WhyRefused(const RankDB& target, const QString& before) {
    const QString explanation = target.LastFailure().explanation;
    const QString cause = explanation == before ? QString() : explanation.section(QStringLiteral("\n\n"), 0, 0);
    return cause.trimmed().isEmpty() ? cDBStrings::kWriteFailedMSG() : cause.trimmed();
}

WebsiteImport::Kind ImportWebsite(TermquarryDB& source, RankDB& target, const Assigned& site, WebsiteImport& told,
                                  const KeywordImportStaging& staging) {
    // Looked at first so that nothing is read for a website that is gone;
    // the write itself looks again, in its transaction.
    if (!target.WebsiteStillIs(site.siteId, site.siteUrl)) {
        return WebsiteImport::Gone;
    }
    KeywordStore keywords;
    for (const qint64 termquarryId : site.sources) {
        switch (source.ReadExportedKeywords(termquarryId, keywords)) {
        case TermquarryDB::KeywordsRead::Read:
            break;
        case TermquarryDB::KeywordsRead::Failed:
            told.why = source.ErrorMessage();
            return WebsiteImport::Unread;
        case TermquarryDB::KeywordsRead::TooMany:
            return WebsiteImport::TooMany;
        }
    }
    KeywordImporter importer(target);
    std::vector<quint32> fresh;
    {
        std::vector<quint32> all(size_t(keywords.Count()));
        std::iota(all.begin(), all.end(), 0u);
        fresh = importer.FreshKeywords(keywords, all, site.siteId, KeywordStore::Letters::Exact);
    }
    told.already = keywords.Count() - qint64(fresh.size());
    if (fresh.empty()) {
        return WebsiteImport::Imported;
    }
    const QString failedBefore = target.LastFailure().explanation;
    const KeywordImporter::Outcome stored = importer.Store(
        keywords, fresh, site.siteId,
        [&](KeywordImporter::Step step, qint64 done, qint64 total) {
            if (step == KeywordImporter::Step::Staging && staging) {
                staging(site.siteId, done, total);
            }
            return true;
        },
        [&] { return target.WebsiteStillIs(site.siteId, site.siteUrl); });
    switch (stored.kind) {
    case KeywordImporter::Outcome::Stored:
        told.added = qint64(fresh.size());
        Q_EMIT target.Changes().KeywordsChanged(site.siteId);
        return WebsiteImport::Imported;
    case KeywordImporter::Outcome::Withdrawn:
        told.already = 0;
        return WebsiteImport::Gone;
    case KeywordImporter::Outcome::Cancelled:
    case KeywordImporter::Outcome::Failed:
        break;
    }
    told.why = WhyRefused(target, failedBefore);
    return WebsiteImport::Refused;
}

} // namespace

bool KeywordImportOutcome::Whole() const {
    return std::all_of(websites.cbegin(), websites.cend(),
                       [](const WebsiteImport& w) { return w.kind == WebsiteImport::Imported; });
}

KeywordImportOutcome ImportKeywords(TermquarryDB& source, RankDB& target, const QList<KeywordAssignment>& rows,
                                    const KeywordImportProgress& progress, const KeywordImportStaging& staging) {
    KeywordImportOutcome outcome;
    const QList<Assigned> sites = BySite(rows);
    outcome.anyAssigned = !sites.isEmpty();
    for (const Assigned& site : sites) {
        WebsiteImport told;
        told.siteId = site.siteId;
        told.siteUrl = site.siteUrl;
        outcome.websites << told;
    }
    // What fails here is told by the outcome, once; the other windows' own
    // failures meanwhile are shown as ever.
    const cDB::QuietHere quietTarget(target);
    const cDB::QuietHere quietSource(source);
    const int total = int(sites.size());
    for (int i = 0; i < total; ++i) {
        WebsiteImport& told = outcome.websites[i];
        told.kind = ImportWebsite(source, target, sites.at(i), told, staging);
        if (progress) {
            progress(i + 1, total);
        }
        if (told.kind == WebsiteImport::Refused) {
            break; // every further write would be refused as well
        }
    }
    return outcome;
}
