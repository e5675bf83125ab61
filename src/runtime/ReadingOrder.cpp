/*
 * Every comparison, key and sort here goes through Collator(), which hands out one collator per
 * thread built by Make(), so all of them follow the same rules. CompareUtf8 also accepts a
 * collator the caller keeps.
 */
#include "runtime/ReadingOrder.h"

#include <QLocale>
#include <memory>

namespace ReadingOrder {

namespace {

QLocale ReadingLocale() {
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

struct ThreadCollator {
    QLocale locale;
    std::optional<QCollator> collator;
};

bool IsAscii(std::string_view text) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // the test without the cast.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// An ASCII text widened into a buffer kept for the next comparison.
QStringView Widened(std::string_view text, std::u16string& buffer) {
    // Right only for ASCII: each byte becomes one UTF-16 unit, so "é" (two bytes) would become two
    // wrong units.
    buffer.assign(text.begin(), text.end());
    return QStringView(buffer.data(), qsizetype(buffer.size()));
}

} // namespace

QCollator Make() {
    QCollator collator(ReadingLocale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

const QCollator& Collator() {
    thread_local ThreadCollator held;
    const QLocale now;
    if (!held.collator || held.locale != now) {
        held.locale = now;
        held.collator = Make();
    }
    return *held.collator;
}

int Compare(QStringView a, QStringView b) {
    return Collator().compare(a, b);
}

int CompareUtf8(std::string_view a, std::string_view b) {
    return CompareUtf8(Collator(), a, b);
}

int CompareUtf8(const QCollator& collator, std::string_view a, std::string_view b) {
    if (IsAscii(a) && IsAscii(b)) {
        // Two buffers, since both views must stay valid during the one compare.
        thread_local std::u16string x, y;
        return collator.compare(Widened(a, x), Widened(b, y));
    }
    return collator.compare(QString::fromUtf8(a.data(), qsizetype(a.size())),
                            QString::fromUtf8(b.data(), qsizetype(b.size())));
}

// Compare only keys made under the same default locale; a locale change makes earlier keys stale.
QCollatorSortKey Key(const QString& text) {
    return Collator().sortKey(text);
}

void Sort(QStringList& texts) {
    SortBy(texts.begin(), texts.end(), [](const QString& t) -> const QString& { return t; });
}

} // namespace ReadingOrder
