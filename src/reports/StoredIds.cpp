#include "reports/StoredIds.h"

#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "reports/ReportTemplate.h"

#include <QStringList>
#include <memory>

namespace StoredIds {

namespace {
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
    while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128) {
        ++end;
    }
    bool ok = false;
    const qint64 value = end > digits ? t.left(end).toLongLong(&ok) : 0;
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
    for (const QString& piece : text.split(QLatin1Char(','))) {
        const qint64 id = LeadingNumber(piece);
        if (id > 0 && !exists(id)) {
            ++gone;
        } else {
            kept << piece;
        }
    }
    if (gone == 0) {
        return std::nullopt;
    }
    if (dropped) {
        *dropped += gone;
    }
    return kept.join(QLatin1Char(','));
}

bool ForgetDeletedInGraph(FilterDetails& section, const std::function<bool(qint64)>& website,
                          const std::function<bool(qint64)>& keyword, Dropped* dropped) {
    // A text left with no id reads "0", which names nothing: an empty one
    // would change what the section is (no websites: a graph of the report's
    // own website; no keywords: a graph of every keyword, a new one's too).
    auto kept = [](const QString& ids) {
        for (const QString& piece : ids.split(QLatin1Char(','))) {
            if (LeadingNumber(piece) > 0) {
                return ids;
            }
        }
        return QStringLiteral("0");
    };
    bool changed = false;
    if (const std::optional<QString> ids =
            WithoutGone(section.GraphWebsiteIds, website, dropped ? &dropped->websites : nullptr)) {
        section.GraphWebsiteIds = kept(*ids);
        changed = true;
    }
    if (const std::optional<QString> ids =
            WithoutGone(section.selectedGraphKeywords, keyword, dropped ? &dropped->keywords : nullptr)) {
        section.selectedGraphKeywords = kept(*ids);
        changed = true;
    }
    return changed;
}

bool ForgetDeletedInTemplate(ReportTemplate& t, const std::function<bool(qint64)>& website,
                             const std::function<bool(qint64)>& keyword) {
    bool changed = false;
    for (int s = 0; s < t.filterCount(); ++s) {
        if (const FilterDetailsPtr section = t.GetFilter(s)) {
            changed = ForgetDeletedInGraph(*section, website, keyword) || changed;
        }
    }
    return changed;
}

bool ForgetDeletedInReportTemplates(RankDB& db) {
    const auto list =
        std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("ReportTemplates")));
    if (!list) {
        return false;
    }
    const auto website = WebsiteExists(db);
    const auto keyword = KeywordExists(db);
    bool changed = false;
    for (int i = 0; i < list->Count(); ++i) {
        if (const auto t = std::dynamic_pointer_cast<ReportTemplate>(list->Item(i))) {
            changed = ForgetDeletedInTemplate(*t, website, keyword) || changed;
        }
    }
    return changed;
}

} // namespace StoredIds
