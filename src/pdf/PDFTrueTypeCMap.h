#pragma once
// The character-to-glyph table ("cmap") of a TrueType font. Formats 0, 4, 6 and
// 12 translate codes; every other format (2, 8, 10, 14 and formats this code
// does not know) is kept inert: it is listed but maps every code to glyph 0.
// Reads never leave the table's bytes; what lies outside reads as 0. Only the
// first kMaxEncodingTables encoding records are read.

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>

namespace PDFBytes {
// Big-endian values at a byte offset; 0 when the value does not lie wholly inside.
uint32_t U8(const QByteArray& data, qint64 offset);
uint32_t U16(const QByteArray& data, qint64 offset);
int32_t S16(const QByteArray& data, qint64 offset);
uint32_t U32(const QByteArray& data, qint64 offset);
int32_t S32(const QByteArray& data, qint64 offset);
bool Has(const QByteArray& data, qint64 offset, qint64 length);
} // namespace PDFBytes

class PDFTrueTypeCMapSubtable {
public:
    virtual ~PDFTrueTypeCMapSubtable() = default;

    int PlatformID = 0;
    int PlatformSpecificID = 0;
    float Format = 0;
    int64_t Language = 0;
    QByteArray RawData; // from the format field on, `length` bytes (fewer when the table ends first)

    // The glyph for a character code; 0 (the missing glyph) when unmapped.
    virtual int GetGlyphIndex(int64_t code) const;
    // Whether this format translates codes at all.
    virtual bool TranslatesCodes() const { return false; }

    // Reads the record at `recordOffset` of the table and the subtable it points to.
    void Parse(const QByteArray& table, qint64 recordOffset);

protected:
    virtual void ParseData() {}
};

class PDFTrueTypeCMapSubtableType0 : public PDFTrueTypeCMapSubtable {
public:
    std::vector<int> Characters;
    int GetGlyphIndex(int64_t code) const override;
    bool TranslatesCodes() const override { return true; }

protected:
    void ParseData() override;
};

class PDFTrueTypeCMapSubtableType4 : public PDFTrueTypeCMapSubtable {
public:
    int SegCountX2 = 0, SearchRange = 0, EntrySelector = 0, RangeShift = 0, ReservedPad = 0;
    std::vector<int> EndCode, StartCode, IDDelta, IDRangeOffset, GlyphIndexArray;
    int GetGlyphIndex(int64_t code) const override;
    bool TranslatesCodes() const override { return true; }
    // Character codes the segments cover.
    int64_t GetGlyphCount() const;

protected:
    void ParseData() override;
};

class PDFTrueTypeCMapSubtableType6 : public PDFTrueTypeCMapSubtable {
public:
    int GetGlyphIndex(int64_t code) const override;
    bool TranslatesCodes() const override { return true; }

protected:
    void ParseData() override;
    std::vector<int> mCharacters;
    int FirstChar = 0;
};

// Sequential groups over the whole Unicode range.
class PDFTrueTypeCMapSubtableType12 : public PDFTrueTypeCMapSubtable {
public:
    struct Group {
        uint32_t start, end, glyph;
    };
    std::vector<Group> Groups;
    int GetGlyphIndex(int64_t code) const override;
    bool TranslatesCodes() const override { return true; }

protected:
    void ParseData() override;
};

class PDFTrueTypeCMap {
public:
    // Encoding records past this many are not read.
    static constexpr int kMaxEncodingTables = 64;

    void ParseData(const QByteArray& table);
    // The first subtable for the platform and encoding, or none.
    std::shared_ptr<PDFTrueTypeCMapSubtable> GetEncodingTable(int platformID, int encodingID) const;
    const std::vector<std::shared_ptr<PDFTrueTypeCMapSubtable>>& EncodingTables() const { return mEncodingTables; }

private:
    std::vector<std::shared_ptr<PDFTrueTypeCMapSubtable>> mEncodingTables;
};

namespace PDFUtil {
// The subtable object for the encoding record at `recordOffset`.
std::shared_ptr<PDFTrueTypeCMapSubtable> ParseEncodingSubtable(const QByteArray& table, qint64 recordOffset);
} // namespace PDFUtil
