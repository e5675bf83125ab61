#pragma once
// A system TrueType font file held as tables, and the font program built from
// it for embedding (the FontFile2 stream).

#include "pdf/PDFObject.h"
#include "pdf/PDFTrueTypeCMap.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class PDFFont;

// Bytes shared by readers, with their byte order.
struct PDFByteBuffer {
    QByteArray data;
    bool littleEndian = false;
};

// Reads typed values one after another from bytes in memory. A read that does
// not lie wholly inside the bytes answers 0 (or empty) and does not move.
class PDFReadOnlyRAMStream {
public:
    explicit PDFReadOnlyRAMStream(std::shared_ptr<PDFByteBuffer> data);

    int Position = 0;

    int ReadByte();
    int ReadShort();
    int ReadUShort();
    int32_t ReadLong();
    float ReadSingle();
    // Eight bytes of a double, answered as a whole number (the fraction is dropped).
    int32_t ReadDouble();
    QByteArray Read(int count);
    std::shared_ptr<PDFByteBuffer> ReadMemoryblock(int count);

    bool IsEOF() const;
    bool ReadError() const { return false; }
    int Length() const;
    // The byte order is a property of the shared bytes.
    bool LittleEndian() const;
    void SetLittleEndian(bool value);

private:
    bool Take(int count, QByteArray& out);
    uint64_t Value(int count, bool& ok);
    std::shared_ptr<PDFByteBuffer> mData;
};

class PDFTrueTypeFontTable {
public:
    QByteArray Tag;
    int32_t Checksum = 0;
    QByteArray Data;
    // The length the directory gives; Data is empty when the table does not lie
    // wholly inside the file.
    int32_t DeclaredLength = 0;

    // Reads a directory entry (and the table's bytes) where the reader stands;
    // leaves the reader at the next entry.
    void ReadDirectoryEntryAndLoadData(PDFReadOnlyRAMStream& reader);
    // The wrapping sum of the big-endian 32-bit words, the last one padded with zeros.
    int32_t CalculateChecksum() const;
    static int32_t CalculateChecksum(const QByteArray& data);
};

class PDFFontFile : public PDFNumberedObject {
public:
    // Finds, reads and parses the font's file (when `parse`). Raises
    // PDFDocumentException 1 (no file), 10 (not a TrueType file), 3 (unreadable),
    // 2 (not a TrueType font program).
    PDFFontFile(PDFFont* font, bool parse);

    // The table with this tag, or none.
    const PDFTrueTypeFontTable* GetTable(const QByteArray& tag) const;
    std::shared_ptr<PDFTrueTypeCMap> CMap;

    // The font program: the tables a TrueType rasteriser needs ("cvt ", "fpgm" and
    // "prep" when the font has them), with recomputed checksums and
    // head.checkSumAdjustment. Raises 5 when a required table is missing.
    QByteArray GetFontFileDataForPDF() const;

    QByteArray _GetPDFCode(qint64 byteOffset) override;
    void _ClearReferences() override;

    // Table directory entries past this many are not read.
    static constexpr int kMaxTables = 64;

    // The sfnt image of one face: a .ttf whole, or a face of a .ttc (its table
    // offsets stay relative to the file).
    void ParseFontFileData(const QByteArray& data, qint64 directoryOffset = 0);
    // Where the table directory of face `index` begins: 0 for a single-face
    // file; in a collection ("ttcf"), the offset its header gives. Raises 10
    // when the collection has no such face.
    qint64 FaceDirectory(const QByteArray& data, int index) const;

    static int LargestSmallerOrEqualPowerOf2(int n);

protected:
    void ParseFontFile();
    QString FontName() const;

    PDFFont* mFont = nullptr;
    std::map<QByteArray, PDFTrueTypeFontTable> mFontTables;
};
