#pragma once
// A growable buffer of bytes that carries a text encoding, in which a long text
// is assembled piece by piece without building a new text for every change.
// No code of the program uses it at present (the PDF writer builds its streams
// in QByteArray); its tests and its benchmark keep it in working order.
//
// Lengths, positions and counts are bytes. Positions given to Insert, Remove,
// Find, FindOne, Instr and Replace, and positions answered by the searches,
// count from 1; Mid alone takes an offset from 0. A search that finds nothing
// answers 0.
//
// Texts come in three forms:
//  - QString (and const char* literals, read as UTF-8): Unicode text, converted
//    to the buffer's encoding; a buffer without encoding takes its UTF-8 bytes.
//  - QByteArray: bytes without an encoding, always taken as they are.
//  - EncodedText: bytes in a known encoding (or none), converted when both it
//    and the buffer have an encoding and the two differ.
//
// Capacity: never below 16; it doubles when an append or insert needs more and
// shrinks by quarters when a removal leaves less than a quarter of it in use.

#include "runtime/TextEncoding.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>

// Bytes with the encoding they are in (none: raw bytes).
struct EncodedText {
    QByteArray bytes;
    std::optional<TextEncoding> encoding;

    EncodedText() = default;
    EncodedText(QByteArray b, std::optional<TextEncoding> e) : bytes(std::move(b)), encoding(e) {}
    // Unicode text as UTF-8 bytes.
    static EncodedText FromString(const QString& text) { return {text.toUtf8(), TextEncoding::UTF8}; }
    // The bytes decoded with their encoding; bytes without encoding are read as
    // Latin-1, which keeps every byte value.
    QString ToString() const;
    bool operator==(const EncodedText& o) const { return bytes == o.bytes && encoding == o.encoding; }
};

class StringBuffer {
public:
    static constexpr size_t kMinimumCapacity = 16;

    // Empty, capacity 16, UTF-8.
    StringBuffer();
    // The text's bytes, capacity max(16, byte length), the text's encoding.
    StringBuffer(const QString& text);
    StringBuffer(const char* utf8Text);
    StringBuffer(const EncodedText& text);
    // Raw bytes: a buffer without encoding.
    explicit StringBuffer(const QByteArray& bytes);
    // An independent copy: capacity max(16, other's capacity), same encoding and bytes.
    StringBuffer(const StringBuffer& other);
    StringBuffer& operator=(const StringBuffer& other);
    StringBuffer(StringBuffer&&) noexcept = default;
    StringBuffer& operator=(StringBuffer&&) noexcept = default;

    // Reading.
    size_t ByteLength() const { return length_; }
    size_t BufferSize() const { return static_cast<size_t>(data_.size()); }
    // The content bytes (a copy).
    QByteArray Bytes() const { return QByteArray(data_.constData(), static_cast<qsizetype>(length_)); }
    // The content with the buffer's encoding.
    EncodedText ToText() const { return {Bytes(), encoding_}; }
    // The content decoded with the buffer's encoding (Latin-1 when it has none).
    QString ToString() const { return ToText().ToString(); }
    // At most `count` bytes from `offset` (from 0); empty at or past the end.
    EncodedText Mid(size_t offset, size_t count) const;
    std::optional<TextEncoding> Encoding() const { return encoding_; }
    // Same encoding (or both none), same length, same bytes.
    bool Equals(const StringBuffer& other) const;
    bool operator==(const StringBuffer& other) const { return Equals(other); }

    // Changing the content.
    void Append(const QString& text);
    void Append(const char* utf8Text) { Append(QString::fromUtf8(utf8Text)); }
    void Append(const QByteArray& bytes);
    void Append(const EncodedText& text);
    // A buffer appended to itself doubles its content.
    void Append(const StringBuffer& other);
    // Position 1 … length inserts so that the text's first byte stands there;
    // length + 1 appends. Any other position throws OutOfBoundsException and
    // changes nothing.
    void Insert(size_t position, const QString& text);
    void Insert(size_t position, const char* utf8Text) { Insert(position, QString::fromUtf8(utf8Text)); }
    void Insert(size_t position, const QByteArray& bytes);
    void Insert(size_t position, const EncodedText& text);
    void Insert(size_t position, const StringBuffer& other);
    // Removes up to `count` bytes from `position`; a position outside 1 … length
    // or a count of 0 does nothing. The capacity may shrink afterwards.
    void Remove(size_t position, size_t count);

    // Setting an encoding converts the content to it (content without an
    // encoding is taken as it is); nullopt only forgets the encoding.
    void SetEncoding(std::optional<TextEncoding> encoding);
    // Resizes the block to max(size, 16) bytes, keeping the content. A size
    // below ByteLength would cut the content: it throws OutOfBoundsException.
    void SetBufferSize(size_t size);

    // Searching (exact bytes; case matters). A start below 1 counts as 1. A text
    // of one byte is searched as that byte value; longer texts are converted to
    // the buffer's encoding first.
    size_t Find(const QString& text, size_t start = 0) const {
        return FindConverted(EncodedText::FromString(text), start);
    }
    size_t Find(const char* utf8Text, size_t start = 0) const { return Find(QString::fromUtf8(utf8Text), start); }
    size_t Find(const QByteArray& bytes, size_t start = 0) const { return FindBytes(bytes, start); }
    size_t Find(const EncodedText& text, size_t start = 0) const { return FindConverted(text, start); }
    size_t Instr(size_t start, const QString& text) const { return Find(text, start); }
    size_t Instr(size_t start, const QByteArray& bytes) const { return Find(bytes, start); }

    // Replaces the first occurrence at or after start.
    void Replace(const QString& find, const QString& replacement, size_t start = 0);
    void Replace(const QByteArray& find, const QByteArray& replacement, size_t start = 0);
    // Replaces every occurrence; a replacement is never searched again. Runs in
    // time linear in the content. An empty find replaces nothing.
    void ReplaceAll(const QString& find, const QString& replacement);
    void ReplaceAll(const QByteArray& find, const QByteArray& replacement);

protected:
    // Grows the capacity by doubling until `needed` fits, or shrinks it by
    // quarters while `needed` uses less than a quarter of it.
    void Resize(size_t needed);
    static size_t CapacityFor(size_t current, size_t needed);
    // The first byte at or after start that equals the text's first byte.
    size_t FindOne(const QByteArray& text, size_t start) const;

private:
    // A text's bytes in this buffer's encoding.
    QByteArray Convert(const QString& text) const;
    QByteArray Convert(const EncodedText& text) const;
    size_t FindConverted(const EncodedText& text, size_t start) const;
    size_t FindBytes(const QByteArray& bytes, size_t start) const;
    void AppendBytes(const char* bytes, size_t n);
    void InsertBytes(size_t position, const QByteArray& bytes);
    void ReplaceBytes(const QByteArray& find, const QByteArray& replacement, size_t start);
    void ReplaceAllBytes(const QByteArray& find, const QByteArray& replacement);
    // The other buffer's content in this buffer's encoding.
    QByteArray ConvertBuffer(const StringBuffer& other) const;

    QByteArray data_; // its size is the capacity
    size_t length_ = 0;
    std::optional<TextEncoding> encoding_ = TextEncoding::UTF8;
};
