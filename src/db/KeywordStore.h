#pragma once
// Many keywords held compactly: their UTF-8 texts one after another in one
// buffer and the end of each, so a million keywords cost little more than their
// text (no string object per keyword). A store made `unique` refuses a keyword
// it holds already, letter case ignored (two keywords are the same when their
// case-folded texts are), through a table of indexes rather than a set of keys,
// which grows a few slots per keyword added (never all at once). One made to
// match exact letters refuses only a keyword of the very same text.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>
#include <vector>

class KeywordStore {
public:
    // How a unique store tells two keywords apart.
    enum class Letters { IgnoreCase, Exact };
    explicit KeywordStore(bool unique = false, Letters letters = Letters::IgnoreCase)
        : unique_(unique), noRepeats_(unique), exact_(letters == Letters::Exact) {}

    // True for a store made unique, also after ForgetRepeats, until a keyword
    // is added without the check.
    bool HoldsNoRepeats() const { return noRepeats_; }
    qsizetype Count() const { return qsizetype(ends_.size()); }
    qsizetype TextBytes() const { return qsizetype(text_.size()); }
    bool IsEmpty() const { return ends_.empty(); }
    QString At(qsizetype index) const;
    // The keyword's UTF-8 bytes, valid until the store changes.
    std::string_view Utf8At(qsizetype index) const;

    // Adds the keyword at the end. False, and nothing added, when a unique
    // store holds it already or the store's text would pass 4 GB.
    bool Add(QStringView keyword);
    bool AddUtf8(std::string_view keyword);
    // The index of a keyword the same as this one; -1 when none is (a unique
    // store looks it up, any other compares every keyword).
    qsizetype IndexOf(QStringView keyword) const;
    qsizetype IndexOfUtf8(std::string_view keyword) const;
    bool Contains(QStringView keyword) const { return IndexOf(keyword) >= 0; }
    // Negative, 0 or positive as keyword a's case-folded text sorts before, the
    // same as or after b's (UTF-16 order, as the lists compare texts).
    int CompareFolded(qsizetype a, qsizetype b) const { return CompareFolded(Utf8At(a), Utf8At(b)); }
    // The same for two UTF-8 texts.
    static int CompareFolded(std::string_view a, std::string_view b);

    // Room for this many keywords and bytes of text, so that adding them does
    // not grow the buffers (nor a store without repeats its table of them) by
    // doubling.
    void Reserve(qsizetype keywords, qsizetype textBytes);
    // Lets go of the table of indexes (the store stops refusing repeats).
    void ForgetRepeats();
    void Clear();
    // The bytes the store holds on the heap.
    qsizetype MemoryBytes() const;

    // Slots of the table before a growth moved over with each keyword added.
    static constexpr size_t kMovedPerKeyword = 8;

private:
    quint32 HashOf(std::string_view utf8) const;
    bool SameKeyword(std::string_view a, std::string_view b) const;
    // A table of `slots` now, every keyword in it.
    void Rehash(size_t slots);
    // A table twice as large; the old one's keywords move over later.
    void Grow();
    void MoveOver(size_t slots);
    void Place(quint32 entry);
    qsizetype Find(std::string_view utf8, quint32 hash, size_t* freeSlot) const;
    qsizetype FindIn(const std::vector<quint32>& slots, std::string_view utf8, quint32 hash, size_t* freeSlot) const;

    bool unique_ = false;
    bool noRepeats_ = false;
    bool exact_ = false;
    std::string text_;
    std::vector<quint32> ends_;
    std::vector<quint32> slots_; // index + 1 of a keyword, 0 for an empty slot
    // The table before the last growth while its keywords move over (those
    // before moved_ have), so that no growth rehashes every keyword at once.
    std::vector<quint32> oldSlots_;
    size_t moved_ = 0;
};
