#include "zip/ZipConfig.h"

#include <cstring>

namespace ZipConfig {

bool EmulateOSXRenaming = false;
bool EnableZipIt2_2_2_UnicodeSupport = true;

namespace {
void Swap16(uint16_t& v) { v = uint16_t(v << 8 | v >> 8); }
void Swap32(uint32_t& v) { v = __builtin_bswap32(v); }
} // namespace

ShortFileHeader& ShortFileHeader::EndianSwap() {
    Swap32(signature);
    Swap16(versionNeeded), Swap16(flags), Swap16(compressionMethod), Swap16(lastModTime), Swap16(lastModDate);
    Swap32(crc32), Swap32(compressedSize), Swap32(uncompressedSize);
    Swap16(fileNameLength), Swap16(extraFieldLength);
    return *this;
}

void ShortFileHeader::SetStringValue(bool littleEndian, const QByteArray& bytes) {
    char raw[30] = {};
    memcpy(raw, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), 30)));
    memcpy(static_cast<void*>(this), raw, 30);
    if (!littleEndian) {
        EndianSwap();
    }
}

QByteArray ShortFileHeader::StringValue(bool littleEndian) const {
    ShortFileHeader copy = *this;
    if (!littleEndian) {
        copy.EndianSwap();
    }
    return QByteArray(reinterpret_cast<const char*>(&copy), 30);
}

LongFileHeader& LongFileHeader::EndianSwap() {
    Swap32(signature);
    Swap16(versionMadeBy), Swap16(versionNeeded), Swap16(flags), Swap16(compressionMethod), Swap16(lastModTime),
        Swap16(lastModDate);
    Swap32(crc32), Swap32(compressedSize), Swap32(uncompressedSize);
    Swap16(fileNameLength), Swap16(extraFieldLength), Swap16(fileCommentLength), Swap16(diskNumberStart),
        Swap16(internalAttributes);
    Swap32(externalAttributes), Swap32(localHeaderOffset);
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
    memcpy(static_cast<void*>(this), raw, 46);
    if (!littleEndian) {
        EndianSwap();
    }
}

} // namespace ZipConfig
