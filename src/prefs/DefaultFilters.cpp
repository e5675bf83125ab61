#include "prefs/DefaultFilters.h"

#include "prefs/FilterDetails.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"

namespace DefaultFilters {

void CreateDefaultFilters() {
    const QString key = QStringLiteral("Filters");
    TransportableItemPtr stored = Preferences::ObjectValue(key);
    if (stored && stored->Type() == TransportableType::Array &&
        static_cast<TransportableArray*>(stored.get())->Count() > 0) {
        return;
    }
    struct Row {
        const char* name;
        const char* where;
        const char* columns;
        const char* groupBy;
    };
    // The double blanks before the operators are as the filter editor writes them.
    static const Row rows[] = {
        {"My Top Ranking Keywords", "rank  < 5", "keyword,rank,change,lastrank,foundurl", "name"},
        {"Only Show US Search Engine Results", "name  LIKE '%US'", "keyword,foundurl,rank,title", "name"},
        {"Group By Keyword", "foundurl  LIKE 'http%'", "foundurl,rank,change,name", "keyword"},
        {"5 Place Improvement", "change < 6 AND change > 0", "foundurl,rank,change,lastRank,keyword", "name"},
    };
    auto filters = std::make_shared<TransportableArray>();
    for (const Row& row : rows) {
        auto f = std::make_shared<FilterDetails>();
        f->Where = QString::fromUtf8(row.where);
        f->Columns = QString::fromUtf8(row.columns);
        f->GroupBy = QString::fromUtf8(row.groupBy);
        f->FIltername = QString::fromUtf8(row.name);
        filters->Append(f);
    }
    Preferences::SetObjectValue(key, filters);
}

} // namespace DefaultFilters
