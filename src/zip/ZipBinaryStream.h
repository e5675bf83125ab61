#pragma once
// Adapters between an archive's BinaryStream and the compressor.
//
// ZipBinaryStreamReader gives one sequential source made of an optional prefix,
// a window of a stream (count bytes from its position) and an optional suffix,
// e.g. a member's deflate data framed as a gzip member. It never reads more of
// the stream than the window.
//
// ZipBinaryStreamWriter passes output on to a stream, dropping a number of
// leading bytes, counting what it passes and, on request, keeping a CRC-32 of all
// it is given. Neither opens, positions or closes the stream.

#include "zip/BinaryStream.h"

#include <QByteArray>
#include <cstdint>

namespace ZipCrc {
// CRC-32 (ISO 3309) continued from crc; 0 starts a new one.
uint32_t Crc32(const QByteArray& data, uint32_t crc = 0);
uint32_t Crc32(const char* data, int64_t size, uint32_t crc = 0);
// CRC-16/XMODEM (polynomial 0x1021, initial 0), as MacBinary II prescribes.
uint16_t Crc16(const char* data, int64_t size, uint16_t crc = 0);
} // namespace ZipCrc

class ZipBinaryStreamReader {
public:
    ZipBinaryStreamReader(BinaryStream* stream, int64_t windowLength, QByteArray prefix = {}, QByteArray suffix = {});

    // The next bytes, at most count; empty at the end (LastError then -39).
    QByteArray Read(int64_t count);
    int32_t LastError() const { return errCode; }
    int32_t ErrorValue() const { return LastError(); }
    int64_t Remaining() const { return leftToRead; }
    bool IsEOF() const { return leftToRead <= 0; }
    bool ReadError() const { return false; }

protected:
    QByteArray fetch(int64_t count);
    int32_t errCode = 0;
    int64_t leftToRead = 0;
    uint32_t prefixLen = 0;
    QByteArray prefixStr;
    int64_t streamLen = 0;
    uint32_t suffixLen = 0;
    QByteArray suffixStr;
    BinaryStream* theStream = nullptr;
};

class ZipBinaryStreamWriter {
public:
    ZipBinaryStreamWriter(BinaryStream* stream, int32_t bytesToDrop);

    // Takes the next block of output; false when the stream refused it.
    bool Write(const QByteArray& data);
    // A block from a zlib-format compressor: when exactly two bytes are to be
    // dropped and nothing was written yet they must be the header 78 9C.
    bool WriteFromZLib(const char* data, uint32_t length);
    void EnableCRCCalculation() { calcCRC = true; }
    uint32_t CRC() const { return crc_; }
    int64_t BytesWritten() const { return written; }
    int32_t LastError() const { return 0; }
    int32_t ErrorValue() const { return LastError(); }
    void Close() {}
    // Whether a write to the stream failed.
    bool Failed() const { return failed; }

protected:
    BinaryStream* binstream = nullptr;
    bool calcCRC = false;
    uint32_t crc_ = 0;
    int32_t discardLeadingBytes = 0;
    int64_t written = 0;
    bool failed = false;
};
