#include "ui/main/StoredIdsUpkeep.h"

#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "reports/StoredIds.h"
#include "runtime/Dialogs.h"
#include "runtime/Failures.h"
#include "runtime/Localization.h"
#include "ui/competitors/CompetitorAnalyses.h"

#include <QStringList>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace {
QV_LOCALIZED(kDropNotSaved, "StoredIdsUpkeep",
             "Your saved analyses and report templates could not be saved without the deleted websites and "
             "keywords.")
QV_LOCALIZED(kEmptiedInNewDatabase, "StoredIdsUpkeep",
             "Some saved analyses and report templates name nothing in the new database.")
QV_LOCALIZED(kEmptiedInNewDatabaseExpl, "StoredIdsUpkeep",
             "The new database holds none of the websites and keywords they named. Choose their websites and "
             "keywords again, or delete them.")
//: A paragraph of a message at start-up; %1: the analyses' names, each in quotes, separated by commas.
QV_LOCALIZED(kEmptiedAnalyses, "StoredIdsUpkeep", "These analyses now name no website or keyword: %1.")
//: A paragraph of a message at start-up; %1: the templates' names, each in quotes, separated by commas.
QV_LOCALIZED(kEmptiedTemplates, "StoredIdsUpkeep", "These report templates now name no website or keyword: %1.")

QString Quoted(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names) {
        quoted << QStringLiteral("\u201C") + name + QStringLiteral("\u201D");
    }
    return quoted.join(QStringLiteral(", "));
}

const QString kGenerationKey = QStringLiteral("Kept_Ids_Generation");
const QString kGenerationOption = QStringLiteral("kept_ids_generation");

// The options of the database's own mark, by table.
QString FloorOption(const QString& table) {
    return QStringLiteral("kept_ids_floor_") + table;
}

qint64 OptionNumber(const RankDB& db, const QString& key) {
    return db.GetOption(key).toLongLong();
}

// The preferences keep the count they took as a 32-bit number: a count is
// below this.
constexpr qint64 kCountCeiling = std::numeric_limits<qint32>::max();

// The database's count of deletes (0 before the first); none when its options
// hold what no preferences file could have taken (another program wrote a
// number too large, a negative one, or no number).
std::optional<qint64> RecordedCount(const RankDB& db) {
    const QString text = db.GetOption(kGenerationOption);
    if (text.isEmpty()) {
        return 0;
    }
    bool ok = false;
    const qint64 count = text.toLongLong(&ok);
    if (ok && count >= 0 && count < kCountCeiling) {
        return count;
    }
    return std::nullopt;
}

// The count after `count`, one the preferences can hold; a count out of
// their range starts again at 1.
qint64 NextCount(qint64 count) {
    return count >= 0 && count < kCountCeiling ? count + 1 : 1;
}

// The id after the highest one the table holds: the next one it hands out;
// none when the query fails.
std::optional<qint64> NextId(RankDB& db, const QString& table) {
    const std::unique_ptr<RecordSet> rs = db.SQLSelect(QStringLiteral("SELECT coalesce(max(id),0) FROM ") + table);
    if (!rs || rs->EndOfFile()) {
        return std::nullopt;
    }
    return rs->IdxField(1).Int64Value() + 1;
}

// The test that an id still names what the preferences meant by it: the
// database holds it, and it is below the floor of a drop the preferences file
// never took (0: none).
std::function<bool(qint64)> Kept(std::function<bool(qint64)> exists, qint64 floor) {
    return [exists = std::move(exists), floor](qint64 id) { return (floor <= 0 || id < floor) && exists(id); };
}

// Drops from every stored analysis the ids the tests deny, as the competitor
// window's own clean-up does; with `names`, adds the name of each that
// changed. A damaged analysis, or a value under the key that is no list, is
// left as it is.
bool ForgetInAnalyses(const std::function<bool(qint64)>& website, const std::function<bool(qint64)>& keyword,
                      QStringList* names) {
    TransportableItemPtr item = Preferences::ObjectValue(mCompetitorAnalysis::TemplatesKey());
    auto* list = dynamic_cast<TransportableArray*>(item.get());
    if (!list) {
        return false;
    }
    bool changed = false;
    for (int i = 0; i < list->Count(); ++i) {
        auto* analysis = dynamic_cast<TransportableDictionary*>(list->Item(i).get());
        const std::optional<mCompetitorAnalysis::Analysis> a =
            analysis ? mCompetitorAnalysis::Read(*analysis) : std::nullopt;
        if (!a) {
            continue;
        }
        bool went = false;
        if (const std::optional<QString> ids = StoredIds::WithoutGone(a->websiteIDs, website)) {
            analysis->SetValue(QStringLiteral("websiteIDs"), std::make_shared<TransportableString>(*ids));
            went = true;
        }
        if (const std::optional<QString> ids = StoredIds::WithoutGone(a->keywordIDs, keyword)) {
            analysis->SetValue(QStringLiteral("keywordIDs"), std::make_shared<TransportableString>(*ids));
            went = true;
        }
        if (went && names) {
            *names << a->name;
        }
        changed = changed || went;
    }
    if (changed) {
        Preferences::SetObjectValue(mCompetitorAnalysis::TemplatesKey(), item);
    }
    return changed;
}

void Write(const QString& notSaved, const Failures::Sink& tell = Dialogs::ShowFailure) {
    Preferences::SaveNow(notSaved, tell);
}

} // namespace

namespace StoredIdsUpkeep {

void AfterDelete(RankDB& db) {
    // The database's mark first: should the preferences file not take the
    // drop, the next start still knows which ids it may hold in vain. The
    // floor starts afresh once the file took every drop before (the last
    // write succeeded); else it is the lowest of the unsettled drops.
    const qint64 taken = Preferences::IntegerValue(kGenerationKey, 0);
    const std::optional<qint64> recorded = RecordedCount(db);
    const bool settled = Preferences::LastError() == 0 && recorded == taken;
    const qint64 generation = NextCount(recorded.value_or(taken));
    for (const QString& table : {QStringLiteral("urls"), QStringLiteral("keywords")}) {
        const qint64 before = OptionNumber(db, FloorOption(table));
        // A table that cannot be read keeps the floor it had.
        if (const std::optional<qint64> next = NextId(db, table)) {
            db.AddOption(FloorOption(table), QString::number(settled || before <= 0 ? *next : std::min(before, *next)));
        }
    }
    db.AddOption(kGenerationOption, QString::number(generation));
    db.WriteOptionsToDB();
    ForgetInAnalyses(StoredIds::WebsiteExists(db), StoredIds::KeywordExists(db), nullptr);
    StoredIds::ForgetDeletedInReportTemplates(db);
    Preferences::SetIntegerValue(kGenerationKey, int(generation));
    // Written even when nothing went here: the file may still hold an id the
    // session dropped before (an analysis deleted since the last write).
    Write(kDropNotSaved());
}

void AtStart(RankDB& db, bool newDatabase) {
    const qint64 taken = Preferences::IntegerValue(kGenerationKey, 0);
    const std::optional<qint64> recorded = RecordedCount(db);
    // A file that missed a drop the database recorded: every id at or above
    // the floor may name what took it since. A count no file could have taken
    // says nothing of what this one took: the floor holds once, and the count
    // starts again after the file's, written before the file takes it, so
    // that it stays above the file's should that write fail.
    const bool missed = !recorded || *recorded > taken;
    const qint64 generation = recorded ? *recorded : NextCount(taken);
    if (!recorded) {
        db.AddOption(kGenerationOption, QString::number(generation));
        db.WriteOptionsToDB();
    }
    const auto website =
        Kept(StoredIds::WebsiteExists(db), missed ? OptionNumber(db, FloorOption(QStringLiteral("urls"))) : 0);
    const auto keyword =
        Kept(StoredIds::KeywordExists(db), missed ? OptionNumber(db, FloorOption(QStringLiteral("keywords"))) : 0);
    QStringList analyses;
    QStringList templates;
    const bool analysesChanged = ForgetInAnalyses(website, keyword, &analyses);
    const bool templatesChanged = StoredIds::ForgetDeletedInReportTemplates(website, keyword, &templates);
    const bool changed = analysesChanged || templatesChanged || generation != taken;
    if (generation != taken) {
        Preferences::SetIntegerValue(kGenerationKey, int(generation));
    }
    if (newDatabase && (analysesChanged || templatesChanged)) {
        Dialogs::MessageRequest r;
        r.icon = Dialogs::Icon::Caution;
        r.message = kEmptiedInNewDatabase();
        r.explanation = kEmptiedInNewDatabaseExpl();
        if (!analyses.isEmpty()) {
            r.explanation += QStringLiteral("\n\n") + kEmptiedAnalyses().arg(Quoted(analyses));
        }
        if (!templates.isEmpty()) {
            r.explanation += QStringLiteral("\n\n") + kEmptiedTemplates().arg(Quoted(templates));
        }
        Dialogs::ShowMessage(r);
    }
    if (analysesChanged || templatesChanged) {
        Write(kDropNotSaved());
    } else if (changed) {
        // The count alone holds nothing the user saved, and the user deleted
        // nothing: a failed write is logged (a file that could not be read,
        // a full disk), and the next start drops the same again.
        Write(kDropNotSaved(), nullptr);
    }
}

} // namespace StoredIdsUpkeep
