#include "db/KeywordStore.h"

#include <algorithm>
#include <limits>

namespace {

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char16_t LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char16_t(c - 'A' + 'a') : char16_t(static_cast<unsigned char>(c));
}

QString Folded(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size())).toCaseFolded();
}

std::u16string_view View(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())};
}

// FNV-1a over UTF-16 units, so that an ASCII keyword (whose folded units are
// its lowered bytes) hashes as the same keyword in other letters would.
struct Fnv {
    quint32 h = 2166136261u;
    void Add(char16_t unit) {
        h = (h ^ (unit & 0xFF)) * 16777619u;
        h = (h ^ (unit >> 8)) * 16777619u;
    }
};

} // namespace

QString KeywordStore::At(qsizetype index) const {
    const std::string_view s = Utf8At(index);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string_view KeywordStore::Utf8At(qsizetype index) const {
    const quint32 begin = index == 0 ? 0 : ends_[size_t(index - 1)];
    return std::string_view(text_).substr(begin, ends_[size_t(index)] - begin);
}

quint32 KeywordStore::HashOf(std::string_view utf8) const {
    Fnv f;
    if (exact_) {
        for (char c : utf8) {
            f.Add(char16_t(static_cast<unsigned char>(c)));
        }
    } else if (IsAscii(utf8)) {
        for (char c : utf8) {
            f.Add(LowerAscii(c));
        }
    } else {
        // The folded text must outlive the loop: a view of a temporary
        // would point at freed memory once the range is set up.
        const QString folded = Folded(utf8);
        for (char16_t unit : View(folded)) {
            f.Add(unit);
        }
    }
    return f.h;
}

bool KeywordStore::SameKeyword(std::string_view a, std::string_view b) const {
    if (exact_) {
        return a == b;
    }
    if (IsAscii(a) && IsAscii(b)) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
    }
    return Folded(a) == Folded(b);
}

int KeywordStore::CompareFolded(std::string_view x, std::string_view y) {
    // Over a common ASCII start the folded texts are the lowered bytes, unit
    // for unit, so the first difference there decides; only a text that
    // reaches other characters before one is folded whole.
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i) {
        if ((static_cast<unsigned char>(x[i]) | static_cast<unsigned char>(y[i])) >= 0x80) {
            return View(Folded(x)).compare(View(Folded(y)));
        }
        const char16_t cx = LowerAscii(x[i]), cy = LowerAscii(y[i]);
        if (cx != cy) {
            return cx < cy ? -1 : 1;
        }
    }
    if (x.size() == y.size()) {
        return 0;
    }
    // One is the start of the other: folding never empties a character, so
    // the longer one follows whatever its remainder holds.
    return x.size() < y.size() ? -1 : 1;
}

qsizetype KeywordStore::Find(std::string_view utf8, quint32 hash, size_t* freeSlot) const {
    const qsizetype found = FindIn(slots_, utf8, hash, freeSlot);
    // A keyword not moved over yet is still in the table before.
    return found >= 0 || oldSlots_.empty() ? found : FindIn(oldSlots_, utf8, hash, nullptr);
}

qsizetype KeywordStore::FindIn(const std::vector<quint32>& slots, std::string_view utf8, quint32 hash,
                               size_t* freeSlot) const {
    if (slots.empty()) {
        return -1;
    }
    const size_t mask = slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 entry = slots[i];
        if (entry == 0) {
            if (freeSlot) {
                *freeSlot = i;
            }
            return -1;
        }
        if (SameKeyword(Utf8At(entry - 1), utf8)) {
            return entry - 1;
        }
    }
}

void KeywordStore::Place(quint32 entry) {
    const size_t mask = slots_.size() - 1;
    size_t i = HashOf(Utf8At(entry - 1)) & mask;
    while (slots_[i] != 0) {
        i = (i + 1) & mask;
    }
    slots_[i] = entry;
}

void KeywordStore::MoveOver(size_t slots) {
    const size_t end = std::min(oldSlots_.size(), moved_ + slots);
    for (; moved_ < end; ++moved_) {
        if (const quint32 entry = oldSlots_[moved_]) {
            Place(entry);
        }
    }
    if (moved_ == oldSlots_.size()) {
        std::vector<quint32>().swap(oldSlots_);
        moved_ = 0;
    }
}

void KeywordStore::Rehash(size_t slots) {
    MoveOver(oldSlots_.size());
    std::vector<quint32> old;
    old.swap(slots_);
    slots_.assign(slots, 0);
    for (const quint32 entry : old) {
        if (entry != 0) {
            Place(entry);
        }
    }
}

void KeywordStore::Grow() {
    // The table before a growth is moved over a few slots with each keyword
    // added afterwards, not all at once: a million keywords hashed again in
    // one go held the event loop for most of a second.
    MoveOver(oldSlots_.size());
    oldSlots_.swap(slots_);
    moved_ = 0;
    slots_.assign(std::max<size_t>(1024, oldSlots_.size() * 2), 0);
}

bool KeywordStore::Add(QStringView keyword) {
    const QByteArray utf8 = keyword.toUtf8();
    return AddUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
}

bool KeywordStore::AddUtf8(std::string_view bytes) {
    noRepeats_ = noRepeats_ && unique_;
    if (text_.size() + bytes.size() > std::numeric_limits<quint32>::max() ||
        ends_.size() + 1 >= std::numeric_limits<quint32>::max()) {
        return false;
    }
    if (unique_) {
        // At most half the slots in use, so that a probe ends soon. The
        // table before a growth holds at most half as many slots as keywords
        // can come before the next one: moving kMovedPerKeyword of them with
        // each keyword empties it long before.
        if ((ends_.size() + 1) * 2 > slots_.size()) {
            Grow();
        }
        if (!oldSlots_.empty()) {
            MoveOver(kMovedPerKeyword);
        }
        size_t slot = 0;
        if (Find(bytes, HashOf(bytes), &slot) >= 0) {
            return false;
        }
        slots_[slot] = quint32(ends_.size() + 1);
    }
    text_.append(bytes);
    ends_.push_back(quint32(text_.size()));
    return true;
}

qsizetype KeywordStore::IndexOf(QStringView keyword) const {
    const QByteArray utf8 = keyword.toUtf8();
    return IndexOfUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
}

qsizetype KeywordStore::IndexOfUtf8(std::string_view bytes) const {
    if (unique_) {
        return Find(bytes, HashOf(bytes), nullptr);
    }
    for (qsizetype k = 0; k < Count(); ++k) {
        if (SameKeyword(Utf8At(k), bytes)) {
            return k;
        }
    }
    return -1;
}

void KeywordStore::Reserve(qsizetype keywords, qsizetype textBytes) {
    const size_t count = size_t(std::max<qsizetype>(keywords, 0));
    ends_.reserve(count);
    // The table of repeats too: at most half its slots in use, as AddUtf8 keeps it.
    if (unique_ && count > 0) {
        size_t slots = std::max<size_t>(slots_.size(), 1024);
        while (count * 2 > slots) {
            slots *= 2;
        }
        if (slots > slots_.size()) {
            Rehash(slots);
        }
    }
    text_.reserve(size_t(std::clamp<qsizetype>(textBytes, 0, std::numeric_limits<quint32>::max())));
}

void KeywordStore::ForgetRepeats() {
    unique_ = false;
    std::vector<quint32>().swap(slots_);
    std::vector<quint32>().swap(oldSlots_);
    moved_ = 0;
}

void KeywordStore::Clear() {
    std::string().swap(text_);
    std::vector<quint32>().swap(ends_);
    std::vector<quint32>().swap(slots_);
    std::vector<quint32>().swap(oldSlots_);
    moved_ = 0;
}

qsizetype KeywordStore::MemoryBytes() const {
    return qsizetype(text_.capacity() + ends_.capacity() * sizeof(quint32) +
                     (slots_.capacity() + oldSlots_.capacity()) * sizeof(quint32));
}
