/*
 * Removes ids that no longer exist from comma-joined id texts, from one text up to all stored
 * report templates. The database or the caller supplies the existence tests; WithoutGone applies
 * one to each piece of a text, and the ForgetDeleted functions carry the result into sections,
 * templates and the stored list. Each level reports whether anything changed, and a text with
 * nothing to drop is not reassigned.
 */
#include "reports/StoredIds.h"

#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "reports/ReportTemplate.h"

#include <QStringList>
#include <memory>

namespace StoredIds {

namespace {
// The returned test keeps a reference to the database, so it must not outlive it, but has its own
// copy of the query. A missing record set counts as "exists", so a failed query can't cause an id
// to be dropped.
std::function<bool(qint64)> Holds(RankDB& db, const QString& sql) {
    return [&db, sql](qint64 id) {
        const std::unique_ptr<RecordSet> rs = db.SQLSelect(sql, {id});
        return !rs || !rs->EndOfFile();
    };
}

} // namespace

qint64 LeadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
    const qsizetype digits = end;
    // isDigit also accepts digits of other scripts, hence the ASCII limit. " +12abc" gives 12.
    while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128) {
        ++end;
    }
    bool ok = false;
    const qint64 value = end > digits ? t.left(end).toLongLong(&ok) : 0;
    // A lone sign or a number too large for 64 bits gives 0, which callers treat as no id.
    return ok ? value : 0;
}

std::function<bool(qint64)> WebsiteExists(RankDB& db) {
    return Holds(db, QStringLiteral("SELECT 1 FROM urls WHERE id=?"));
}

std::function<bool(qint64)> KeywordExists(RankDB& db) {
    return Holds(db, QStringLiteral("SELECT 1 FROM keywords WHERE id=?"));
}

std::optional<QString> WithoutGone(const QString& text, const std::function<bool(qint64)>& exists, int* dropped) {
    QStringList kept;
    int gone = 0;
    bool named = false;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        const qint64 id = LeadingNumber(piece);
        // Only positive ids are tested; pieces reading as zero or below are kept without asking.
        // With 5 gone, "5,x,7" becomes "x,7", but "5,x" becomes "0", since no id is left.
        if (id > 0 && !exists(id)) {
            ++gone;
        } else {
            kept << piece;
            named = named || id > 0;
        }
    }
    if (gone == 0) {
        // No value tells the caller to leave its text alone, so even odd spacing survives when
        // nothing is dropped.
        return std::nullopt;
    }
    if (dropped) {
        *dropped += gone;
    }
    // Left with no id, the text reads "0", which names nothing: an empty one
    // means something else to its readers (a section: the report's own
    // website, or every keyword; an old analysis file: the same).
    return named ? kept.join(QLatin1Char(',')) : QStringLiteral("0");
}

bool NamesNone(const QString& text) {
    // An empty text splits into one empty piece, which reads as 0, so the answer is true.
    for (const QString& piece : text.split(QLatin1Char(','))) {
        if (LeadingNumber(piece) > 0) {
            return false;
        }
    }
    return true;
}

bool ForgetDeletedInGraph(FilterDetails& section, const std::function<bool(qint64)>& website,
                          const std::function<bool(qint64)>& keyword, Dropped* dropped) {
    // WithoutGone leaves "0" for a text without an id, so the section stays
    // the graph it was.
    bool changed = false;
    if (const std::optional<QString> ids =
            WithoutGone(section.GraphWebsiteIds, website, dropped ? &dropped->websites : nullptr)) {
        section.GraphWebsiteIds = *ids;
        changed = true;
    }
    if (const std::optional<QString> ids =
            WithoutGone(section.selectedGraphKeywords, keyword, dropped ? &dropped->keywords : nullptr)) {
        section.selectedGraphKeywords = *ids;
        changed = true;
    }
    return changed;
}

bool ForgetDeletedInTemplate(ReportTemplate& t, const std::function<bool(qint64)>& website,
                             const std::function<bool(qint64)>& keyword) {
    bool changed = false;
    for (int s = 0; s < t.filterCount(); ++s) {
        if (const FilterDetailsPtr section = t.GetFilter(s)) {
            // The call stands before the "||" on purpose: the other way round, the first changed
            // section would stop later ones from being handled.
            changed = ForgetDeletedInGraph(*section, website, keyword) || changed;
        }
    }
    return changed;
}

bool ForgetDeletedInReportTemplates(RankDB& db) {
    return ForgetDeletedInReportTemplates(WebsiteExists(db), KeywordExists(db), nullptr);
}

bool ForgetDeletedInReportTemplates(const std::function<bool(qint64)>& website,
                                    const std::function<bool(qint64)>& keyword, QStringList* changedNames) {
    // The cast gives null both when nothing is stored and when the stored object is no array.
    const auto list =
        std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("ReportTemplates")));
    if (!list) {
        return false;
    }
    bool changed = false;
    for (int i = 0; i < list->Count(); ++i) {
        if (const auto t = std::dynamic_pointer_cast<ReportTemplate>(list->Item(i))) {
            if (ForgetDeletedInTemplate(*t, website, keyword)) {
                changed = true;
                if (changedNames) {
                    *changedNames << t->ReportName;
                }
            }
        }
    }
    return changed;
}

} // namespace StoredIds
