/*
 * Moves archive data in blocks between a BinaryStream and its users and computes the checksums
 * that go with it. The reader counts down three parts, prefix, stream window and suffix, so Read
 * can clip a request to what is left before fetch joins the pieces. The writer takes a block
 * through checksum, dropping and output in that order. Both keep a plain pointer to the stream,
 * which must outlive them.
 */
#include "zip/ZipBinaryStream.h"

#include "runtime/RuntimeException.h"

#include <zlib.h>

namespace ZipCrc {

uint32_t Crc32(const char* data, int64_t size, uint32_t crc) {
    auto* p = reinterpret_cast<const Bytef*>(data);
    uLong c = crc;
    while (size > 0) {
        // zlib takes the length as an unsigned int, so larger data goes in steps of at most 1 GiB
        // with c carried along: 2.5 GiB takes three calls. Size 0 returns crc unchanged.
        uInt n = uInt(std::min<int64_t>(size, 1 << 30));
        c = crc32(c, p, n);
        p += n;
        size -= n;
    }
    return uint32_t(c);
}

uint32_t Crc32(const QByteArray& data, uint32_t crc) {
    return Crc32(data.constData(), data.size(), crc);
}

uint16_t Crc16(const char* data, int64_t size, uint16_t crc) {
    for (int64_t i = 0; i < size; ++i) {
        // Bits enter from the top: with crc 0 the byte 0x01 gives 0x0100, seven shifts make it
        // 0x8000, and the eighth drops that bit and leaves 0x1021.
        crc ^= uint16_t(uint8_t(data[i])) << 8;
        for (int b = 0; b < 8; ++b) {
            crc = (crc & 0x8000) ? uint16_t(crc << 1 ^ 0x1021) : uint16_t(crc << 1);
        }
    }
    return crc;
}

} // namespace ZipCrc

// --- reader

ZipBinaryStreamReader::ZipBinaryStreamReader(BinaryStream* stream, int64_t windowLength, QByteArray prefix,
                                             QByteArray suffix)
    : prefixLen(uint32_t(prefix.size())), prefixStr(std::move(prefix)), streamLen(std::max<int64_t>(0, windowLength)),
      suffixLen(uint32_t(suffix.size())), suffixStr(std::move(suffix)), theStream(stream) {
    // The lengths were taken before the arrays were moved from, which holds only while each length
    // is declared ahead of its array in the class.
    leftToRead = int64_t(prefixLen) + streamLen + int64_t(suffixLen);
}

QByteArray ZipBinaryStreamReader::Read(int64_t count) {
    try {
        if (leftToRead < count) {
            count = leftToRead;
            if (count == 0) {
                errCode = -39;
            }
        }
        if (count > 0) {
            leftToRead -= count;
            return fetch(count);
        }
    } catch (const RuntimeException&) {
        errCode = -1;
    }
    return {};
}

// One call may cross parts: with prefix 10, window 100 and suffix 8, a first Read(64) joins 10
// prefix and 54 stream bytes, and a second is clipped to 54, 46 from the stream and the suffix.
QByteArray ZipBinaryStreamReader::fetch(int64_t count) {
    QByteArray out;
    while (count > 0) {
        if (prefixLen > 0) {
            uint32_t n = uint32_t(std::min<int64_t>(prefixLen, count));
            prefixLen -= n;
            out.append(prefixStr.left(n));
            prefixStr = prefixStr.mid(n);
            count -= n;
        } else if (streamLen > 0) {
            int64_t m = std::min(streamLen, count);
            streamLen -= m;
            if (!theStream) {
                throw NilObjectException();
            }
            out.append(theStream->Read(m));
            count -= m;
        } else if (suffixLen > 0) {
            uint32_t n = uint32_t(std::min<int64_t>(suffixLen, count));
            suffixLen -= n;
            out.append(suffixStr.left(n));
            suffixStr = suffixStr.mid(n);
            count -= n;
        } else {
            break;
        }
    }
    return out;
}

// --- writer

ZipBinaryStreamWriter::ZipBinaryStreamWriter(BinaryStream* stream, int32_t bytesToDrop)
    : binstream(stream), discardLeadingBytes(bytesToDrop) {}

bool ZipBinaryStreamWriter::Write(const QByteArray& data) {
    const int64_t len = data.size();
    if (calcCRC) {
        crc_ = ZipCrc::Crc32(data, crc_);
    }
    const char* from = data.constData();
    int64_t n = len;
    if (discardLeadingBytes > 0) {
        // The drop may span blocks: with 2 to drop, a 1-byte block is swallowed whole and the next
        // block loses only its first byte.
        if (len < discardLeadingBytes) {
            discardLeadingBytes -= int32_t(len);
            return true;
        }
        from += discardLeadingBytes;
        n -= discardLeadingBytes;
        discardLeadingBytes = 0;
    }
    if (n == 0) {
        return true;
    }
    if (!binstream) {
        throw NilObjectException();
    }
    if (!binstream->Write(from, n)) {
        failed = true;
    }
    written += n;
    return !failed;
}

bool ZipBinaryStreamWriter::WriteFromZLib(const char* data, uint32_t length) {
    // Both header bytes must come in the first block, since Write lowers the drop count and this
    // test then no longer applies.
    if (written == 0 && discardLeadingBytes == 2 &&
        (length < 2 || uint8_t(data[0]) != 0x78 || uint8_t(data[1]) != 0x9C)) {
        throw UnsupportedFormatException();
    }
    Write(QByteArray(data, qsizetype(length)));
    return true;
}
