#pragma once
// Process-wide switches of the ZIP classes and the two fixed-size header records
// of the format: the 30-byte local file header and the 46-byte central directory
// file header, byte for byte as they stand in an archive (little-endian).

#include <QByteArray>
#include <cstdint>

namespace ZipConfig {

// true: "/" in a name going into an archive becomes ":" and ":" in an archived
// element becomes "/" on the way out; false: both become "-" ("\" too going in).
extern bool EmulateOSXRenaming;
// true: the item writer gives new entries whose stored name is UTF-8 external
// attributes 1 before any mode is merged in.
extern bool EnableZipIt2_2_2_UnicodeSupport;

#pragma pack(push, 1)
struct ShortFileHeader {
    uint32_t signature = 0;
    uint16_t versionNeeded = 0;
    uint16_t flags = 0;
    uint16_t compressionMethod = 0;
    uint16_t lastModTime = 0;
    uint16_t lastModDate = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t fileNameLength = 0;
    uint16_t extraFieldLength = 0;

    // Reverses every field's byte order; applied twice it restores the record.
    ShortFileHeader& EndianSwap();
    // Fills the record from the first 30 bytes (missing bytes count as zero).
    void SetStringValue(bool littleEndian, const QByteArray& bytes);
    QByteArray StringValue(bool littleEndian) const;
};

struct LongFileHeader {
    uint32_t signature = 0;
    uint16_t versionMadeBy = 0;
    uint16_t versionNeeded = 0;
    uint16_t flags = 0;
    uint16_t compressionMethod = 0;
    uint16_t lastModTime = 0;
    uint16_t lastModDate = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t fileNameLength = 0;
    uint16_t extraFieldLength = 0;
    uint16_t fileCommentLength = 0;
    uint16_t diskNumberStart = 0;
    uint16_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    uint32_t localHeaderOffset = 0;

    LongFileHeader& EndianSwap();
    QByteArray StringValue(bool littleEndian) const;
    void SetStringValue(bool littleEndian, const QByteArray& bytes);
};
#pragma pack(pop)

static_assert(sizeof(ShortFileHeader) == 30);
static_assert(sizeof(LongFileHeader) == 46);

} // namespace ZipConfig

// Signatures and record sizes of the format.
namespace ZipFormat {
constexpr uint32_t kLocalSig = 0x04034b50;
constexpr uint32_t kCentralSig = 0x02014b50;
constexpr uint32_t kEndSig = 0x06054b50;
constexpr uint32_t kDescriptorSig = 0x08074b50;
constexpr int kLocalSize = 30;
constexpr int kCentralSize = 46;
constexpr int kEndSize = 22;

// Little-endian field access on a record held as bytes.
inline uint16_t Get16(const QByteArray& b, int off) {
    if (off < 0 || off + 2 > b.size()) {
        return 0;
    }
    auto* p = reinterpret_cast<const uint8_t*>(b.constData()) + off;
    return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t Get32(const QByteArray& b, int off) {
    if (off < 0 || off + 4 > b.size()) {
        return 0;
    }
    auto* p = reinterpret_cast<const uint8_t*>(b.constData()) + off;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void Put16(QByteArray& b, int off, uint16_t v) {
    if (off >= 0 && off + 2 <= b.size()) {
        b[off] = char(v & 0xFF);
        b[off + 1] = char(v >> 8);
    }
}
inline void Put32(QByteArray& b, int off, uint32_t v) {
    if (off >= 0 && off + 4 <= b.size()) {
        for (int i = 0; i < 4; ++i) {
            b[off + i] = char((v >> (8 * i)) & 0xFF);
        }
    }
}
// Big-endian fields, as a MacBinary header holds them.
inline uint16_t GetBE16(const QByteArray& b, int off) {
    if (off < 0 || off + 2 > b.size()) {
        return 0;
    }
    auto* p = reinterpret_cast<const uint8_t*>(b.constData()) + off;
    return uint16_t(p[0] << 8 | p[1]);
}
inline uint32_t GetBE32(const QByteArray& b, int off) {
    if (off < 0 || off + 4 > b.size()) {
        return 0;
    }
    auto* p = reinterpret_cast<const uint8_t*>(b.constData()) + off;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline void PutBE32(QByteArray& b, int off, uint32_t v) {
    if (off >= 0 && off + 4 <= b.size()) {
        for (int i = 0; i < 4; ++i) {
            b[off + i] = char((v >> (24 - 8 * i)) & 0xFF);
        }
    }
}
inline QByteArray LE16(uint16_t v) {
    QByteArray b(2, 0);
    Put16(b, 0, v);
    return b;
}
inline QByteArray LE32(uint32_t v) {
    QByteArray b(4, 0);
    Put32(b, 0, v);
    return b;
}
} // namespace ZipFormat
