/*
 * Keeps text as bytes with an optional encoding in a block that may be larger than its content;
 * length_ marks where the content ends, and the bytes beyond it are spare. Inserting, removing and
 * searching count positions from 1, and a search answers 0 for no hit, while Mid counts its offset
 * from 0. The public overloads bring their argument into the buffer's encoding and pass it to
 * shared byte routines. Those make room through Resize, which picks a capacity with CapacityFor
 * and applies it with SetBufferSize.
 */
#include "common/StringBuffer.h"

#include "runtime/RuntimeException.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

QString EncodedText::ToString() const {
    // Without an encoding the bytes are read as Latin-1, which maps each byte to one character and
    // so cannot fail.
    return encoding ? Encodings::Decode(bytes, *encoding) : QString::fromLatin1(bytes);
}

namespace {
qsizetype ToSize(size_t n) {
    // qsizetype is signed, so a larger count would turn negative in the cast.
    if (n > static_cast<size_t>(std::numeric_limits<qsizetype>::max())) {
        throw OutOfBoundsException(QStringLiteral("A string buffer cannot hold %1 bytes.").arg(n));
    }
    return static_cast<qsizetype>(n);
}

// Horspool search: compare the window's last byte first and skip ahead by the
// table of the pattern's bytes. The table is made once per pattern.
class Horspool {
public:
    // Only a pointer to the pattern's bytes is kept, so the pattern must outlive the search object
    // and stay unchanged.
    explicit Horspool(const QByteArray& pattern)
        : p_(reinterpret_cast<const unsigned char*>(pattern.constData())), m_(static_cast<size_t>(pattern.size())) {
        // last_[c] is 1 + the last index of c among the pattern's bytes before
        // its last one (0 when absent), so the skip for c is m - last_[c]. A
        // zeroed table is cheap to make for every search.
        for (size_t i = 0; i + 1 < m_; ++i) {
            // Later positions overwrite earlier ones. For "abcab" the table holds a = 4, b = 2, c
            // = 3; a window ending in b that does not match moves on by 5 - 2 = 3, and one ending
            // in a byte not in the pattern by all 5.
            last_[p_[i]] = static_cast<uint32_t>(i + 1);
        }
    }
    // The position (from 1) of the first occurrence at or after start in the
    // first n bytes of text; 0 when none.
    size_t Find(const char* text, size_t n, size_t start) const {
        start = std::max<size_t>(start, 1);
        // The order of the tests matters: once start is known to be at most n, the subtraction
        // cannot wrap below zero.
        if (m_ == 0 || start > n || m_ > n - (start - 1)) {
            return 0;
        }
        const auto* s = reinterpret_cast<const unsigned char*>(text);
        const unsigned char last = p_[m_ - 1];
        size_t e = (start - 1) + (m_ - 1);
        while (e < n) {
            const unsigned char c = s[e];
            if (c == last && std::memcmp(s + e - (m_ - 1), p_, m_ - 1) == 0) {
                // e is the index of the window's last byte, from 0. With m = 3 and e = 6 the match
                // starts at index 4, which is position 5. For a hit at the very front e - m wraps
                // around, and adding 2 brings it back to 1.
                return e - m_ + 2;
            }
            // The table leaves out the pattern's last byte, so last_[c] is at most m - 1 and the
            // window moves by at least 1, which ends the loop.
            e += m_ - last_[c];
        }
        return 0;
    }

private:
    const unsigned char* p_;
    size_t m_;
    std::array<uint32_t, 256> last_{};
};
} // namespace

// ---- construction ---------------------------------------------------------

StringBuffer::StringBuffer() : data_(static_cast<qsizetype>(kMinimumCapacity), '\0') {}

StringBuffer::StringBuffer(const QString& text) : StringBuffer(EncodedText::FromString(text)) {}

StringBuffer::StringBuffer(const char* utf8Text) : StringBuffer(QString::fromUtf8(utf8Text)) {}

StringBuffer::StringBuffer(const EncodedText& text) : encoding_(text.encoding) {
    const size_t n = static_cast<size_t>(text.bytes.size());
    data_ = QByteArray(static_cast<qsizetype>(std::max(n, kMinimumCapacity)), '\0');
    std::memcpy(data_.data(), text.bytes.constData(), n);
    length_ = n;
}

StringBuffer::StringBuffer(const QByteArray& bytes) : StringBuffer(EncodedText(bytes, std::nullopt)) {}

StringBuffer::StringBuffer(const StringBuffer& other)
    : data_(other.data_.size(), '\0'), length_(other.length_), encoding_(other.encoding_) {
    // The copy owns its own block (no shared data with the original).
    std::memcpy(data_.data(), other.data_.constData(), length_);
}

StringBuffer& StringBuffer::operator=(const StringBuffer& other) {
    if (this != &other) {
        // The copy is complete before this object changes, so a failed allocation leaves the old
        // content in place.
        StringBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// ---- reading --------------------------------------------------------------

EncodedText StringBuffer::Mid(size_t offset, size_t count) const {
    if (offset >= length_) {
        return {QByteArray(), encoding_};
    }
    // Comparing with the remaining length avoids adding offset and count, which could overflow.
    // With 5 bytes, offset 3 and count 10 give the last 2.
    const size_t n = std::min(count, length_ - offset);
    return {QByteArray(data_.constData() + offset, static_cast<qsizetype>(n)), encoding_};
}

bool StringBuffer::Equals(const StringBuffer& other) const {
    // Equal bytes under different encodings are not equal. Capacity and spare bytes play no part.
    return encoding_ == other.encoding_ && length_ == other.length_ &&
           std::memcmp(data_.constData(), other.data_.constData(), length_) == 0;
}

// ---- conversion -----------------------------------------------------------

QByteArray StringBuffer::Convert(const QString& text) const {
    // A buffer without an encoding takes strings as UTF-8.
    if (encoding_ && *encoding_ != TextEncoding::UTF8) {
        return Encodings::Encode(text, *encoding_);
    }
    return text.toUtf8();
}

QByteArray StringBuffer::Convert(const EncodedText& text) const {
    // Bytes are recoded only when both encodings are known and differ; otherwise they go in
    // unchanged.
    if (text.encoding && encoding_ && *text.encoding != *encoding_) {
        return Encodings::Encode(Encodings::Decode(text.bytes, *text.encoding), *encoding_);
    }
    return text.bytes;
}

QByteArray StringBuffer::ConvertBuffer(const StringBuffer& other) const {
    if (!encoding_ || !other.encoding_ || *encoding_ == *other.encoding_) {
        return other.Bytes();
    }
    return Convert(other.ToText());
}

// ---- capacity -------------------------------------------------------------

size_t StringBuffer::CapacityFor(size_t current, size_t needed) {
    size_t b = current;
    while (b < needed) {
        // Another doubling would overflow, so the exact size is taken.
        if (b > std::numeric_limits<size_t>::max() / 2) {
            b = needed;
            break;
        }
        b *= 2;
    }
    // The block shrinks by quarters while more than four times the need, and grows by doubling, so
    // small changes around one size do not reallocate each time. From 1024 with 100 needed, 400 <
    // 1024 gives 256 and the loop stops; from 64 with 100 needed the result is 128. The minimum
    // capacity still applies to both. The first test keeps 4 * needed from overflowing.
    while (needed <= std::numeric_limits<size_t>::max() / 4 && 4 * needed < b) {
        b /= 4;
    }
    return std::max(b, kMinimumCapacity);
}

void StringBuffer::Resize(size_t needed) {
    const size_t b = CapacityFor(BufferSize(), needed);
    if (b != BufferSize()) {
        SetBufferSize(b);
    }
}

void StringBuffer::SetBufferSize(size_t size) {
    // Content is never cut off here; a caller that wants a smaller block must lower length_ first.
    if (size < length_) {
        throw OutOfBoundsException(
            QStringLiteral("A string buffer of %1 bytes cannot be given a size of %2 bytes.").arg(length_).arg(size));
    }
    data_.resize(ToSize(std::max(size, kMinimumCapacity)));
}

// ---- changing the content --------------------------------------------------

void StringBuffer::AppendBytes(const char* bytes, size_t n) {
    if (n == 0) {
        return;
    }
    if (BufferSize() < length_ + n) {
        Resize(length_ + n);
    }
    std::memmove(data_.data() + length_, bytes, n);
    length_ += n;
}

void StringBuffer::Append(const QString& text) {
    const QByteArray b = Convert(text);
    AppendBytes(b.constData(), static_cast<size_t>(b.size()));
}

void StringBuffer::Append(const QByteArray& bytes) {
    AppendBytes(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void StringBuffer::Append(const EncodedText& text) {
    const QByteArray b = Convert(text);
    AppendBytes(b.constData(), static_cast<size_t>(b.size()));
}

void StringBuffer::Append(const StringBuffer& other) {
    // Taking the bytes first also covers appending a buffer to itself.
    const QByteArray b = ConvertBuffer(other);
    AppendBytes(b.constData(), static_cast<size_t>(b.size()));
}

void StringBuffer::InsertBytes(size_t position, const QByteArray& bytes) {
    // Position length_ + 1 is allowed and appends. The range is checked before the empty case, so
    // a bad position throws even when there is nothing to insert.
    if (position < 1 || position > length_ + 1) {
        throw OutOfBoundsException(
            QStringLiteral("Insert position %1 lies outside the %2 bytes of the buffer.").arg(position).arg(length_));
    }
    const size_t n = static_cast<size_t>(bytes.size());
    if (n == 0) {
        return;
    }
    if (BufferSize() < length_ + n) {
        Resize(length_ + n);
    }
    // The pointer is taken after Resize, which may have moved the block.
    char* base = data_.data();
    const size_t at = position - 1;
    // The tail must move before the new bytes are written, or they would overwrite it. Inserting
    // "cd" at position 3 of "abef" first moves "ef" from index 2 to 4. The regions can overlap,
    // hence memmove.
    std::memmove(base + at + n, base + at, length_ - at);
    std::memmove(base + at, bytes.constData(), n);
    length_ += n;
}

void StringBuffer::Insert(size_t position, const QString& text) {
    InsertBytes(position, Convert(text));
}

void StringBuffer::Insert(size_t position, const QByteArray& bytes) {
    InsertBytes(position, bytes);
}

void StringBuffer::Insert(size_t position, const EncodedText& text) {
    InsertBytes(position, Convert(text));
}

void StringBuffer::Insert(size_t position, const StringBuffer& other) {
    InsertBytes(position, ConvertBuffer(other));
}

void StringBuffer::Remove(size_t position, size_t count) {
    // Unlike an insert, a position outside the content is ignored without an exception.
    if (position < 1 || position > length_ || count == 0) {
        return;
    }
    // A count that reaches past the end removes up to the end: with 5 bytes, position 4 and count
    // 10 remove 2.
    count = std::min(count, length_ - position + 1);
    const size_t at = position - 1;
    const size_t tail = length_ - at - count;
    if (tail > 0) {
        char* base = data_.data();
        std::memmove(base + at, base + at + count, tail);
    }
    // The length drops before Resize, because SetBufferSize refuses any size below length_.
    length_ -= count;
    Resize(length_);
}

void StringBuffer::SetEncoding(std::optional<TextEncoding> encoding) {
    if (!encoding) {
        // Taking the encoding away changes only the label; the bytes stay.
        encoding_.reset();
        return;
    }
    if (encoding_ == encoding) {
        return;
    }
    QByteArray converted = Bytes();
    // Bytes that had no encoding are not recoded and simply take the new label.
    if (encoding_) {
        converted = Encodings::Encode(Encodings::Decode(converted, *encoding_), *encoding);
    }
    // The converted text may be shorter than the old, so the length is cleared first to let
    // SetBufferSize shrink the block.
    length_ = 0;
    SetBufferSize(static_cast<size_t>(converted.size()));
    std::memcpy(data_.data(), converted.constData(), static_cast<size_t>(converted.size()));
    length_ = static_cast<size_t>(converted.size());
    encoding_ = encoding;
}

// ---- searching ------------------------------------------------------------

size_t StringBuffer::FindOne(const QByteArray& text, size_t start) const {
    if (text.isEmpty()) {
        return 0;
    }
    start = std::max<size_t>(start, 1);
    // Leaving here keeps the length passed to memchr from wrapping below zero.
    if (start > length_) {
        return 0;
    }
    const void* hit =
        std::memchr(data_.constData() + (start - 1), static_cast<unsigned char>(text[0]), length_ - (start - 1));
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - data_.constData()) + 1 : 0;
}

size_t StringBuffer::FindBytes(const QByteArray& pattern, size_t start) const {
    // A single byte goes to memchr, which needs no table. An empty pattern goes on to Horspool,
    // which answers 0.
    if (pattern.size() == 1) {
        return FindOne(pattern, start);
    }
    return Horspool(pattern).Find(data_.constData(), length_, start);
}

size_t StringBuffer::FindConverted(const EncodedText& text, size_t start) const {
    if (text.bytes.size() == 1) {
        return FindOne(text.bytes, start);
    }
    return FindBytes(Convert(text), start);
}

// ---- replacing ------------------------------------------------------------

void StringBuffer::ReplaceBytes(const QByteArray& find, const QByteArray& replacement, size_t start) {
    const size_t p = FindBytes(find, start);
    if (p == 0) {
        return;
    }
    Remove(p, static_cast<size_t>(find.size()));
    if (!replacement.isEmpty()) {
        // Position p is still valid after the removal: replacing "c" in "abc" leaves 2 bytes and p
        // = 3, which is length_ + 1.
        InsertBytes(p, replacement);
    }
}

void StringBuffer::Replace(const QString& find, const QString& replacement, size_t start) {
    ReplaceBytes(Convert(find), Convert(replacement), start);
}

void StringBuffer::Replace(const QByteArray& find, const QByteArray& replacement, size_t start) {
    ReplaceBytes(find, replacement, start);
}

void StringBuffer::ReplaceAllBytes(const QByteArray& find, const QByteArray& replacement) {
    if (find.isEmpty()) {
        return;
    }
    // Find every hit first, then copy the stretches between them and the
    // replacements once into a block of the final size: the work grows with the
    // content, never with hits x content.
    const size_t m = static_cast<size_t>(find.size());
    const Horspool search(find);
    std::vector<size_t> hits; // positions from 0
    for (size_t p = search.Find(data_.constData(), length_, 1); p != 0;
         p = search.Find(data_.constData(), length_, p + m)) {
        hits.push_back(p - 1);
    }
    if (hits.empty()) {
        return;
    }
    const size_t r = static_cast<size_t>(replacement.size());
    // Subtracting first cannot wrap, since the hits do not overlap and lie within the content.
    // Replacing "X" by "--" in "aXbXc" gives 5 - 2 + 4 = 7.
    const size_t newLength = length_ - hits.size() * m + hits.size() * r;
    // The same capacity as a run of removals and insertions would leave.
    QByteArray out(ToSize(CapacityFor(BufferSize(), newLength)), Qt::Uninitialized);
    char* to = out.data();
    const char* from = data_.constData();
    size_t copied = 0;
    // copied is the index of the first source byte not yet handled; each round copies the stretch
    // before the hit, writes the replacement and steps over the pattern.
    for (const size_t hit : hits) {
        std::memcpy(to, from + copied, hit - copied);
        to += hit - copied;
        std::memcpy(to, replacement.constData(), r);
        to += r;
        copied = hit + m;
    }
    // The rest after the last hit; without it the content would end at the last replacement.
    std::memcpy(to, from + copied, length_ - copied);
    data_ = std::move(out);
    length_ = newLength;
}

void StringBuffer::ReplaceAll(const QString& find, const QString& replacement) {
    ReplaceAllBytes(Convert(find), Convert(replacement));
}

void StringBuffer::ReplaceAll(const QByteArray& find, const QByteArray& replacement) {
    ReplaceAllBytes(find, replacement);
}
