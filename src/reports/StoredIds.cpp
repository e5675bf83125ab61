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

std::optional<QString> WithoutGone(const QString& text, const std::function<bool(qint64)>& exists) {
    QStringList kept;
    bool dropped = false;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        const qint64 id = LeadingNumber(piece);
        if (id > 0 && !exists(id)) {
            dropped = true;
        } else {
            kept << piece;
        }
    }
    if (!dropped) {
        return std::nullopt;
    }
    return kept.join(QLatin1Char(','));
}

bool ForgetDeletedInGraph(FilterDetails& section, const std::function<bool(qint64)>& website,
                          const std::function<bool(qint64)>& keyword) {
    bool changed = false;
    if (const std::optional<QString> ids = WithoutGone(section.GraphWebsiteIds, website)) {
        section.GraphWebsiteIds = *ids;
        changed = true;
    }
    if (const std::optional<QString> ids = WithoutGone(section.selectedGraphKeywords, keyword)) {
        section.selectedGraphKeywords = *ids;
        changed = true;
    }
    return changed;
}

void ForgetDeletedInReportTemplates(RankDB& db) {
    const auto list =
        std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("ReportTemplates")));
    if (!list) {
        return;
    }
    const auto website = WebsiteExists(db);
    const auto keyword = KeywordExists(db);
    for (int i = 0; i < list->Count(); ++i) {
        const auto t = std::dynamic_pointer_cast<ReportTemplate>(list->Item(i));
        for (int s = 0; t && s < t->filterCount(); ++s) {
            const FilterDetailsPtr section = t->GetFilter(s);
            if (!section || !section->ShowAsGraph) {
                continue;
            }
            ForgetDeletedInGraph(*section, website, keyword);
        }
    }
}

} // namespace StoredIds
