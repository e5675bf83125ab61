/*
 * Keeps the saved analyses in the list that Preferences holds in memory; writing the file is left
 * to the caller. Adding, deleting, putting back and loading go through StoredList, which tells the
 * user about a value that is no list, while TakeBack, IndexOfTemplate and ForgetDeleted look at
 * the value themselves and stay silent. An analysis is identified by its object, not by its name,
 * so an undo reaches the very dictionary that was added. Make writes the dictionary format and
 * Read checks it, so the two have to change together.
 */
#include "ui/competitors/CompetitorAnalyses.h"

#include "common/MGlobals.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableValues.h"
#include "reports/StoredIds.h"
#include "runtime/Localization.h"
#include "ui/competitors/WNDCompareGraph.h"

namespace mCompetitorAnalysis {

PerRun<bool> CompetitorWindowOpened;

namespace {
QV_LOCALIZED(kAnalysesUnreadable, "mCompetitorAnalysis",
             "The saved competitor analyses cannot be read.\n\nThe stored value is not a "
             "list; it is left as it is and no analysis can be saved or deleted.")
QV_LOCALIZED(kDeleteMissingTemplate, "mCompetitorAnalysis", "Error: Tried to delete a non-existent template.")

// Whether this run of the program told that the stored value is no list.
PerRun<bool> toldNotAList;

// The stored item under the key: the list, a new empty one when nothing is
// stored, or none (told once) when something else is stored.
TransportableArrayPtr StoredList(bool* stored) {
    TransportableItemPtr item = Preferences::ObjectValue(TemplatesKey());
    *stored = item != nullptr;
    if (!item) {
        // This list is not in the preferences yet: a caller that fills it must pass it to
        // SetObjectValue, or the addition is lost.
        return std::make_shared<TransportableArray>();
    }
    if (auto list = std::dynamic_pointer_cast<TransportableArray>(item)) {
        return list;
    }
    if (!toldNotAList.Get()) {
        // Set before the notice is shown, so that a call arriving while it is up does not raise a
        // second one.
        toldNotAList.Get() = true;
        MGlobals::ShowNotice(kAnalysesUnreadable());
    }
    return nullptr;
}

// False when the key holds a value of another kind; a missing key (or one
// without a value) leaves *out empty.
template <class T, class V> bool Holds(const TransportableDictionary& d, const char* key, std::optional<V>* out) {
    TransportableItemPtr item = d.Value(QLatin1String(key));
    if (!item) {
        return true;
    }
    // The kind of the value has to match as well as the key: a text under "MaxRank" fails the cast
    // and makes the answer false.
    if (auto* v = dynamic_cast<T*>(item.get())) {
        *out = v->Value;
        return true;
    }
    return false;
}

} // namespace

QString TemplatesKey() {
    return QStringLiteral("Competitor_Analysis_Templates");
}

bool AddTemplate(const TransportableDictionaryPtr& analysis) {
    bool stored = false;
    TransportableArrayPtr list = StoredList(&stored);
    if (!list || !analysis) {
        return false;
    }
    list->Append(analysis);
    // Needed above all for the first analysis, when the list was only just created by StoredList.
    Preferences::SetObjectValue(TemplatesKey(), list);
    // The window's save compares its menu's row count from before and after this call, and adds
    // the row itself when none was added here.
    if (WNDCompareGraph* window = WNDCompareGraph::Peek()) {
        window->AddTemplate(analysis);
    }
    return true;
}

bool RemoveTemplate(int index) {
    bool stored = false;
    TransportableArrayPtr list = StoredList(&stored);
    // The -1 that IndexOfTemplate gives for an unknown analysis is refused here, and so is every
    // index when nothing is stored.
    if (!list || !stored || index < 0 || index >= list->Count()) {
        MGlobals::ShowNotice(kDeleteMissingTemplate());
        return false;
    }
    list->Remove(index);
    Preferences::SetObjectValue(TemplatesKey(), list);
    return true;
}

void TakeBack(const TransportableDictionary* analysis) {
    // Searched for by object instead of assuming the last place, so another analysis with the same
    // name is never removed in its stead.
    const int index = IndexOfTemplate(analysis);
    TransportableItemPtr item = Preferences::ObjectValue(TemplatesKey());
    if (auto* list = dynamic_cast<TransportableArray*>(item.get()); list && index >= 0) {
        list->Remove(index);
    }
}

void PutBack(int index, const TransportableDictionaryPtr& analysis) {
    bool stored = false;
    TransportableArrayPtr list = StoredList(&stored);
    if (!list || !analysis) {
        return;
    }
    // Taken before the Append below, so Count() is still the old length. With two elements, index
    // 1 stays 1, while -1 or 5 becomes 2, the end.
    const int at = index >= 0 && index < list->Count() ? index : list->Count();
    list->Append(analysis);
    // Shifts from the end downwards, as going upwards would copy one element over all that follow.
    // Putting B back at 1 in A, C: the append gives A, C, B, the loop gives A, C, C, and the last
    // SetItem gives A, B, C.
    for (int i = list->Count() - 1; i > at; --i) {
        list->SetItem(i, list->Item(i - 1));
    }
    list->SetItem(at, analysis);
    Preferences::SetObjectValue(TemplatesKey(), list);
}

TransportableArrayPtr LoadTemplates() {
    bool stored = false;
    TransportableArrayPtr list = StoredList(&stored);
    return list ? list : std::make_shared<TransportableArray>();
}

int IndexOfTemplate(const TransportableDictionary* analysis) {
    if (!analysis) {
        return -1;
    }
    TransportableItemPtr item = Preferences::ObjectValue(TemplatesKey());
    auto* list = dynamic_cast<TransportableArray*>(item.get());
    if (!list) {
        return -1;
    }
    for (int i = 0; i < list->Count(); ++i) {
        // Compares addresses, not contents. The rows of the window's menu carry the same pointers
        // as the list, so its delete finds the right element; an equal dictionary built anew by
        // Make would not match.
        if (list->Item(i).get() == analysis) {
            return i;
        }
    }
    return -1;
}

std::optional<Analysis> Read(const TransportableDictionary& d) {
    Analysis a;
    std::optional<QString> name, title, websites, keywords;
    std::optional<int64_t> engine;
    std::optional<int32_t> rank;
    using S = TransportableString;
    if (!Holds<S>(d, "MyName", &name) || !Holds<S>(d, "Title", &title) || !Holds<S>(d, "websiteIDs", &websites) ||
        !Holds<S>(d, "keywordIDs", &keywords) || !Holds<TransportableInt64>(d, "searchEngineID", &engine) ||
        !Holds<TransportableInteger>(d, "MaxRank", &rank) || !name) {
        return std::nullopt;
    }
    a.name = *name;
    a.title = title.value_or(QString());
    a.websiteIDs = websites.value_or(QString());
    a.keywordIDs = keywords.value_or(QString());
    // The two numbers stay optional instead of falling back to 0, since a stored maxRank of 0
    // selects the first row of the window's rank menu, while a missing one leaves that menu as it
    // is.
    if (engine) {
        a.searchEngineID = *engine;
    }
    if (rank) {
        a.maxRank = *rank;
    }
    return a;
}

bool ForgetDeleted(RankDB& db) {
    TransportableItemPtr item = Preferences::ObjectValue(TemplatesKey());
    auto* list = dynamic_cast<TransportableArray*>(item.get());
    if (!list) {
        return false;
    }
    const auto website = StoredIds::WebsiteExists(db);
    const auto keyword = StoredIds::KeywordExists(db);
    bool changed = false;
    for (int i = 0; i < list->Count(); ++i) {
        auto* analysis = dynamic_cast<TransportableDictionary*>(list->Item(i).get());
        const std::optional<Analysis> a = analysis ? Read(*analysis) : std::nullopt;
        if (!a) {
            continue; // a damaged analysis is left as it is
        }
        // An empty result means there is nothing to replace, so changed stays false and the
        // preference is not set again. The new text goes into the stored dictionary itself; the
        // copy in a is only read.
        if (const std::optional<QString> ids = StoredIds::WithoutGone(a->websiteIDs, website)) {
            analysis->SetValue(QStringLiteral("websiteIDs"), std::make_shared<TransportableString>(*ids));
            changed = true;
        }
        if (const std::optional<QString> ids = StoredIds::WithoutGone(a->keywordIDs, keyword)) {
            analysis->SetValue(QStringLiteral("keywordIDs"), std::make_shared<TransportableString>(*ids));
            changed = true;
        }
    }
    if (changed) {
        Preferences::SetObjectValue(TemplatesKey(), item);
    }
    return changed;
}

TransportableDictionaryPtr Make(const QString& name, qint64 engineId, const QString& keywordIds,
                                const QString& websiteIds, const QString& title, int maxRank) {
    auto d = std::make_shared<TransportableDictionary>();
    d->SetValue(QStringLiteral("MyName"), std::make_shared<TransportableString>(name));
    // The value classes must be the ones Read casts to, 64-bit for the engine and plain integer
    // for "MaxRank"; otherwise a new analysis would be read as damaged.
    d->SetValue(QStringLiteral("searchEngineID"), std::make_shared<TransportableInt64>(engineId));
    d->SetValue(QStringLiteral("keywordIDs"), std::make_shared<TransportableString>(keywordIds));
    d->SetValue(QStringLiteral("websiteIDs"), std::make_shared<TransportableString>(websiteIds));
    d->SetValue(QStringLiteral("Title"), std::make_shared<TransportableString>(title));
    d->SetValue(QStringLiteral("MaxRank"), std::make_shared<TransportableInteger>(maxRank));
    return d;
}

qint64 LeadingNumber(const QString& text) {
    return StoredIds::LeadingNumber(text);
}

QList<qint64> ParseIds(const QString& text) {
    QList<qint64> ids;
    // Order and duplicates are kept. For "12,,x,-3,7b" the empty piece is skipped, the others give
    // 12, 0, -3 and 7, and the result is 12, 7.
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qint64 id = LeadingNumber(piece);
        if (id > 0) {
            ids << id;
        }
    }
    return ids;
}

} // namespace mCompetitorAnalysis
