#pragma once
// Texts in the order people read them in the user's language, never by code
// point: capitals among their letters ("blue" before "Straße" and "STRASSE"),
// accented letters where a reader of that language expects them ("Éclair"
// among the E's), numbers within a text by their value ("Engine 2" before
// "Engine 10"). Texts that differ only in letter case are equal (a stable sort
// keeps their order). The "C" locale, a programmer's setting rather than a
// language, reads as English.
//
// One collator per thread, made again only when the default locale changes;
// a comparison constructs nothing. Sorting many texts goes through their sort
// keys (each text's key is made once). The lists, the history details, the
// competitor window and, through the SQL collation below, every query that
// sorts words use this one order.

#include <QCollator>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace ReadingOrder {

// A new collator for the default locale, for an owner that keeps it (a
// database connection's collation).
QCollator Make();
// This thread's collator for the default locale.
const QCollator& Collator();

// Negative, 0 or positive as a reads before, the same as or after b.
int Compare(QStringView a, QStringView b);
// The same for UTF-8 texts (an ASCII text is compared without a copy on the heap).
int CompareUtf8(std::string_view a, std::string_view b);
// The same with a collator of Make() that the caller keeps.
int CompareUtf8(const QCollator& collator, std::string_view a, std::string_view b);
// The text's sort key: keys compare as their texts do.
QCollatorSortKey Key(const QString& text);

// Sorts the texts in reading order, equal texts in the order given.
void Sort(QStringList& texts);

// Sorts [begin, end) by the text `textOf` gives for each element, stably:
// each element's text and key are made once.
template <class It, class TextOf> void SortBy(It begin, It end, TextOf textOf) {
    const auto n = std::distance(begin, end);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(n));
    const QCollator& collator = Collator();
    for (It i = begin; i != end; ++i) {
        keys.push_back(collator.sortKey(textOf(*i)));
    }
    std::vector<size_t> order;
    order.resize(size_t(n));
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a].compare(keys[b]) < 0; });
    using Value = typename std::iterator_traits<It>::value_type;
    std::vector<Value> sorted;
    sorted.reserve(size_t(n));
    for (size_t i : order) {
        sorted.push_back(std::move(*(begin + std::ptrdiff_t(i))));
    }
    std::move(sorted.begin(), sorted.end(), begin);
}

// The name of the SQL collation that sorts as this order does ("ORDER BY
// keyword COLLATE reading"); every SQLiteDatabase connection has it.
inline constexpr const char* kSqlCollation = "reading";

} // namespace ReadingOrder
