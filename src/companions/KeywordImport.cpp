#include "companions/KeywordImport.h"

#include "companions/TermquarryDB.h"
#include "db/KeywordImporter.h"
#include "db/RankDB.h"
#include "runtime/Thread.h"

#include <QScopeGuard>
#include <algorithm>
#include <atomic>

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
    // Termquarry's file is read on the importer's worker, a part at a time,
    // each keyword staged as it comes: nothing of the website's keywords is
    // kept here, and this thread only waits. Meanwhile the window leaves the
    // file alone; the end of the session stops its query.
    WebsiteImport::Kind unfed = WebsiteImport::Unread;
    const KeywordImporter::Feed feed = [&](const KeywordImporter::Take& take, const std::atomic<bool>& stop) {
        source.SetStopFlag(&stop);
        const auto unset = qScopeGuard([&] { source.SetStopFlag(nullptr); });
        for (const qint64 termquarryId : site.sources) {
            switch (source.EachExportedKeyword(termquarryId, take)) {
            case TermquarryDB::ExportRead::Read:
                break;
            case TermquarryDB::ExportRead::Stopped:
                return true; // the importer knows why
            case TermquarryDB::ExportRead::Failed:
                if (stop.load()) {
                    return true;
                }
                unfed = WebsiteImport::Unread;
                return false;
            case TermquarryDB::ExportRead::TooMany:
                unfed = WebsiteImport::TooMany;
                return false;
            }
        }
        return true;
    };
    const QString failedBefore = target.LastFailure().explanation;
    // Its failures are the outcome's, told by the window; the worker's thread
    // is no cooperative thread that a cDB::QuietHere could name.
    const bool inhibited = source.inHibitMsgBox;
    source.inHibitMsgBox = true;
    const auto restore = qScopeGuard([&] { source.inHibitMsgBox = inhibited; });
    const KeywordImporter::Outcome stored = KeywordImporter(target).Store(
        feed, site.siteId,
        [&](KeywordImporter::Step step, qint64 done, qint64 total) {
            if (step == KeywordImporter::Step::Staging && staging) {
                staging(site.siteId, done, total);
            }
            return true;
        },
        [&] { return target.WebsiteStillIs(site.siteId, site.siteUrl); });
    switch (stored.kind) {
    case KeywordImporter::Outcome::Stored:
        told.added = stored.added;
        told.already = stored.given - stored.added;
        if (stored.added > 0) {
            // Counted here in parts, with the event loop's turns between
            // them, so that the lists that show the website's count read it
            // kept, not counting millions in one turn.
            target.RecountKeywordsForURL(site.siteId, [] { Thread::Yield(); });
            Q_EMIT target.Changes().KeywordsChanged(site.siteId);
        }
        return WebsiteImport::Imported;
    case KeywordImporter::Outcome::Withdrawn:
        return WebsiteImport::Gone;
    case KeywordImporter::Outcome::Unfed:
        if (unfed == WebsiteImport::Unread) {
            told.why = source.ErrorMessage();
        }
        return unfed;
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
