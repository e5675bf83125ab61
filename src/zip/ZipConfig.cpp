/*
 * Turns the two fixed-size header records into their archive bytes and back. SetStringValue and
 * StringValue copy the packed struct as one block and leave byte order to EndianSwap, which runs
 * only when the caller asks for big-endian bytes. The plain copy gives little-endian bytes only on
 * a little-endian host.
 */
#include "zip/ZipConfig.h"

#include <cstring>

namespace ZipConfig {

bool EmulateOSXRenaming = false;
bool EnableZipIt2_2_2_UnicodeSupport = true;

namespace {
// The records are packed as on disk, so their fields may sit at any address:
// they are read and written by value, never through a reference.
uint16_t Swapped16(uint16_t v) {
    // The operands widen to int, so the cast must cut off the upper part: 0x1234 gives 0x123412,
    // then 0x3412.
    return uint16_t(v << 8 | v >> 8);
}
uint32_t Swapped32(uint32_t v) {
    return __builtin_bswap32(v);
}
} // namespace

// Each field is reversed within its own width and keeps its place, so a signature of 0x04034b50
// becomes 0x504b0304. A field left out here would keep the wrong order in big-endian records.
ShortFileHeader& ShortFileHeader::EndianSwap() {
    signature = Swapped32(signature);
    versionNeeded = Swapped16(versionNeeded);
    flags = Swapped16(flags);
    compressionMethod = Swapped16(compressionMethod);
    lastModTime = Swapped16(lastModTime);
    lastModDate = Swapped16(lastModDate);
    crc32 = Swapped32(crc32);
    compressedSize = Swapped32(compressedSize);
    uncompressedSize = Swapped32(uncompressedSize);
    fileNameLength = Swapped16(fileNameLength);
    extraFieldLength = Swapped16(extraFieldLength);
    return *this;
}

void ShortFileHeader::SetStringValue(bool littleEndian, const QByteArray& bytes) {
    // The zeroed buffer lets short input overwrite the whole record, so no field keeps a value
    // from an earlier use.
    char raw[30] = {};
    memcpy(raw, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), 30)));
    memcpy(static_cast<void*>(this), raw, 30);
    if (!littleEndian) {
        EndianSwap();
    }
}

QByteArray ShortFileHeader::StringValue(bool littleEndian) const {
    // The swap works in place, so it is done on a copy and the record itself keeps its order.
    ShortFileHeader copy = *this;
    if (!littleEndian) {
        copy.EndianSwap();
    }
    return QByteArray(reinterpret_cast<const char*>(&copy), 30);
}

LongFileHeader& LongFileHeader::EndianSwap() {
    signature = Swapped32(signature);
    versionMadeBy = Swapped16(versionMadeBy);
    versionNeeded = Swapped16(versionNeeded);
    flags = Swapped16(flags);
    compressionMethod = Swapped16(compressionMethod);
    lastModTime = Swapped16(lastModTime), lastModDate = Swapped16(lastModDate);
    crc32 = Swapped32(crc32);
    compressedSize = Swapped32(compressedSize);
    uncompressedSize = Swapped32(uncompressedSize);
    fileNameLength = Swapped16(fileNameLength);
    extraFieldLength = Swapped16(extraFieldLength);
    fileCommentLength = Swapped16(fileCommentLength);
    diskNumberStart = Swapped16(diskNumberStart), internalAttributes = Swapped16(internalAttributes);
    externalAttributes = Swapped32(externalAttributes);
    localHeaderOffset = Swapped32(localHeaderOffset);
    return *this;
}

QByteArray LongFileHeader::StringValue(bool littleEndian) const {
    LongFileHeader copy = *this;
    if (!littleEndian) {
        copy.EndianSwap();
    }
    return QByteArray(reinterpret_cast<const char*>(&copy), 46);
}

void LongFileHeader::SetStringValue(bool littleEndian, const QByteArray& bytes) {
    char raw[46] = {};
    memcpy(raw, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), 46)));
    // The swap below must follow this copy, as it works on the fields just filled.
    memcpy(static_cast<void*>(this), raw, 46);
    if (!littleEndian) {
        EndianSwap();
    }
}

} // namespace ZipConfig
