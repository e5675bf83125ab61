/*
 * Builds TrueType tables byte by byte in memory and checks what the font parsers read out of them.
 * A shared writer emits big-endian numbers, and helpers on top of it assemble a cmap directory and
 * a format 4 body, which then go through ParseData and are queried by platform, encoding and
 * character code. The remaining tests cover the byte stream that reads such data, the table
 * checksum and power-of-two arithmetic, and the caps on how many entries a font file may make the
 * parser read. Expected values follow from the bytes written, so a change to a builder also
 * changes what the assertions mean.
 */
#include "pdf/PDFFontFile.h"
#include "pdf/PDFTrueTypeCMap.h"

#include <gtest/gtest.h>

namespace {

// Big-endian pieces of a test table.
struct Bytes {
    QByteArray data;
    // Writes the high byte first and keeps the low 16 bits: 0x12345 goes out as 0x23 0x45.
    // Returning the object lets a whole header be written as one chain.
    Bytes& u16(uint32_t v) {
        data.append(char(v >> 8)).append(char(v));
        return *this;
    }
    Bytes& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Bytes& raw(const QByteArray& b) {
        data += b;
        return *this;
    }
};

// A cmap table with the given subtables, each under (platform, encoding).
QByteArray CMapTable(const std::vector<std::tuple<int, int, QByteArray>>& subtables) {
    Bytes head;
    head.u16(0).u16(static_cast<uint32_t>(subtables.size()));
    // Offsets count from the start of the table, so the bodies begin after the 4-byte header and 8
    // bytes per record: with two subtables the first body is at 20.
    uint32_t offset = 4 + 8 * static_cast<uint32_t>(subtables.size());
    QByteArray bodies;
    for (const auto& [platform, encoding, body] : subtables) {
        // The offset must be taken before the body is appended, while the size of bodies is still
        // the start of this one.
        head.u16(platform).u16(encoding).u32(offset + static_cast<uint32_t>(bodies.size()));
        bodies += body;
    }
    return head.data + bodies;
}

// Each segment is {first code, last code, delta, range offset}. The format stores these as four
// parallel arrays, hence one loop per column, and the glyph array has to follow directly after the
// range offsets because those offsets reach into it.
QByteArray Format4(const std::vector<std::array<int, 4>>& segments, const std::vector<int>& glyphs) {
    Bytes b;
    const int n = static_cast<int>(segments.size());
    // Seven words: format, length, language, twice the segment count and three search hints left
    // at zero. The length is filled in at the end, when the size is known.
    b.u16(4).u16(0).u16(0).u16(2 * n).u16(0).u16(0).u16(0);
    for (const auto& s : segments) {
        b.u16(s[1]); // end
    }
    // The format puts a reserved word between the end codes and the start codes.
    b.u16(0);
    for (const auto& s : segments) {
        b.u16(s[0]); // start
    }
    for (const auto& s : segments) {
        // Deltas are added modulo 65536, so a negative one is stored as its 16-bit pattern: -29
        // becomes 0xFFE3.
        b.u16(static_cast<uint32_t>(s[2]) & 0xFFFF); // delta
    }
    for (const auto& s : segments) {
        b.u16(s[3]); // range offset
    }
    for (int g : glyphs) {
        b.u16(g);
    }
    QByteArray out = b.data;
    // The length sits in bytes 2 and 3. Two segments without glyphs give 14 + 4 + 2 + 12 = 32
    // bytes, stored as 0x00 0x20.
    out[2] = char(out.size() >> 8);
    out[3] = char(out.size());
    return out;
}

// Parses a new table holding the body under (3, 1) on each call, so one lookup cannot influence
// the next.
int GlyphOf(const QByteArray& body, int64_t code) {
    PDFTrueTypeCMap cmap;
    cmap.ParseData(CMapTable({{3, 1, body}}));
    return cmap.GetEncodingTable(3, 1)->GetGlyphIndex(code);
}

} // namespace

TEST(PDFTrueTypeCMap, Format4Lookups) {
    // Code 0x41 is 65, and 65 - 29 gives glyph 36. The closing segment maps 0xFFFF with delta 1,
    // which wraps round to glyph 0.
    const QByteArray ascii = Format4({{0x20, 0x7E, -29, 0}, {0xFFFF, 0xFFFF, 1, 0}}, {});
    struct Case {
        int64_t code;
        int glyph;
    } cases[] = {{0x20, 3}, {0x41, 36}, {0x7E, 0x7E - 29}, {0x1F, 0}, {0x7F, 0}, {0xFFFF, 0}, {0x10000, 0}, {-1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GlyphOf(ascii, c.code), c.glyph) << c.code;
    }
    // Range offsets into the glyph array, with and without a delta.
    const QByteArray ranged = Format4({{0x41, 0x43, 0, 4}, {0xFFFF, 0xFFFF, 1, 0}}, {10, 0, 12});
    EXPECT_EQ(GlyphOf(ranged, 0x41), 10);
    EXPECT_EQ(GlyphOf(ranged, 0x42), 0);
    EXPECT_EQ(GlyphOf(ranged, 0x43), 12);
    // The delta is added to a glyph found in the array unless that glyph is 0: 10 becomes 15, but
    // the 0 for code 0x42 stays 0 and does not turn into 5.
    const QByteArray delta = Format4({{0x41, 0x43, 5, 4}, {0xFFFF, 0xFFFF, 1, 0}}, {10, 0, 12});
    EXPECT_EQ(GlyphOf(delta, 0x41), 15);
    EXPECT_EQ(GlyphOf(delta, 0x42), 0);
    EXPECT_EQ(GlyphOf(delta, 0x43), 17);
    // An offset past the array.
    EXPECT_EQ(GlyphOf(Format4({{0x41, 0x43, 0, 40}, {0xFFFF, 0xFFFF, 1, 0}}, {10}), 0x42), 0);
    EXPECT_EQ(GlyphOf(Format4({}, {}), 0x41), 0);

    PDFTrueTypeCMap cmap;
    cmap.ParseData(CMapTable({{3, 1, ascii}}));
    auto* f4 = dynamic_cast<PDFTrueTypeCMapSubtableType4*>(cmap.GetEncodingTable(3, 1).get());
    ASSERT_NE(f4, nullptr);
    // The sum of the segment lengths: 95 codes from 0x20 to 0x7E and one for 0xFFFF.
    EXPECT_EQ(f4->GetGlyphCount(), 96);
}

TEST(PDFTrueTypeCMap, OtherFormatsAndRecords) {
    Bytes f0;
    // The length 262 is a 6-byte header plus one glyph byte for each of 256 codes. The map is
    // reversed, code i giving 255 - i, so a lookup that returned the code itself would show.
    f0.u16(0).u16(262).u16(0);
    for (int i = 0; i < 256; ++i) {
        f0.raw(QByteArray(1, char(255 - i)));
    }
    Bytes f6;
    // Ten glyphs from code 32 on: codes 32 to 41 map to 100 to 109.
    f6.u16(6).u16(30).u16(0).u16(32).u16(10);
    for (int i = 0; i < 10; ++i) {
        f6.u16(100 + i);
    }
    Bytes f12;
    // Two groups of first code, last code and first glyph. Code 0x5A is 25 past 0x41 and gives 5 +
    // 25 = 30; the second group lies above 16 bits.
    f12.u16(12).u16(0).u32(40).u32(0).u32(2).u32(0x41).u32(0x5A).u32(5).u32(0x10300).u32(0x10305).u32(900);
    Bytes f14;
    f14.u16(14).u32(10).u32(0);
    Bytes f2;
    f2.u16(2).u16(6).u16(0);

    // A variation-sequence subtable ahead of the others does not spoil the table.
    PDFTrueTypeCMap cmap;
    cmap.ParseData(CMapTable(
        {{0, 5, f14.data}, {1, 0, f0.data}, {3, 1, f6.data}, {3, 10, f12.data}, {3, 1, f0.data}, {1, 1, f2.data}}));
    ASSERT_EQ(cmap.EncodingTables().size(), 6u);
    EXPECT_EQ(cmap.GetEncodingTable(0, 5)->GetGlyphIndex(0x41), 0);
    EXPECT_FALSE(cmap.GetEncodingTable(0, 5)->TranslatesCodes());
    EXPECT_EQ(cmap.GetEncodingTable(0, 5)->Format, 14.0f);
    const auto mac = cmap.GetEncodingTable(1, 0);
    EXPECT_EQ(mac->GetGlyphIndex(255), 0);
    EXPECT_EQ(mac->GetGlyphIndex(0), 255);
    EXPECT_EQ(mac->GetGlyphIndex(256), 0);
    EXPECT_EQ(mac->GetGlyphIndex(-1), 0);
    // The first of two records with one platform and encoding wins.
    const auto f6t = cmap.GetEncodingTable(3, 1);
    // The later (3, 1) record is the reversed byte map, which would give 223 for code 32.
    EXPECT_EQ(f6t->Format, 6.0f);
    EXPECT_EQ(f6t->GetGlyphIndex(32), 100);
    EXPECT_EQ(f6t->GetGlyphIndex(41), 109);
    EXPECT_EQ(f6t->GetGlyphIndex(31), 0);
    EXPECT_EQ(f6t->GetGlyphIndex(42), 0);
    const auto f12t = cmap.GetEncodingTable(3, 10);
    EXPECT_EQ(f12t->GetGlyphIndex(0x41), 5);
    EXPECT_EQ(f12t->GetGlyphIndex(0x5A), 30);
    EXPECT_EQ(f12t->GetGlyphIndex(0x5B), 0);
    EXPECT_EQ(f12t->GetGlyphIndex(0x10302), 902);
    EXPECT_EQ(f12t->GetGlyphIndex(0x40), 0);
    EXPECT_EQ(cmap.GetEncodingTable(1, 1)->GetGlyphIndex(0x41), 0);
    // A pair that is not listed gives null, whereas a listed subtable that maps nothing still
    // gives an object answering 0.
    EXPECT_EQ(cmap.GetEncodingTable(7, 7), nullptr);

    PDFTrueTypeCMap empty;
    empty.ParseData(CMapTable({}));
    EXPECT_TRUE(empty.EncodingTables().empty());
    // A record pointing outside the table reads as nothing.
    PDFTrueTypeCMap broken;
    broken.ParseData(Bytes().u16(0).u16(1).u16(3).u16(1).u32(5000).data);
    EXPECT_EQ(broken.GetEncodingTable(3, 1)->GetGlyphIndex(0x41), 0);
}

TEST(PDFReadOnlyRAMStream, ReadsAndBounds) {
    auto buffer = std::make_shared<PDFByteBuffer>();
    buffer->data = QByteArray("\xFF\xFE", 2);
    PDFReadOnlyRAMStream r(buffer);
    // The same two bytes 0xFFFE read as -2 signed and 65534 unsigned. Reads advance Position, so
    // it is set back before each repeat.
    EXPECT_EQ(r.ReadShort(), -2);
    r.Position = 0;
    EXPECT_EQ(r.ReadUShort(), 65534);
    r.Position = 0;
    PDFReadOnlyRAMStream other(buffer);
    other.SetLittleEndian(true); // the byte order belongs to the shared bytes
    EXPECT_EQ(r.ReadShort(), -257);
    r.Position = 0;
    EXPECT_EQ(r.ReadUShort(), 65279);
    EXPECT_TRUE(r.IsEOF());
    EXPECT_EQ(r.ReadByte(), 0);
    EXPECT_EQ(r.Position, 2);

    auto three = std::make_shared<PDFByteBuffer>();
    three->data = QByteArray("\x01\x02\x03", 3);
    PDFReadOnlyRAMStream t(three);
    // A read that needs more bytes than remain returns zero or an empty block and leaves Position
    // where it was; nothing is consumed in part.
    EXPECT_EQ(t.ReadLong(), 0);
    EXPECT_EQ(t.Position, 0);
    EXPECT_EQ(t.ReadByte(), 1);
    EXPECT_EQ(t.Position, 1);
    EXPECT_TRUE(t.ReadMemoryblock(10)->data.isEmpty());
    EXPECT_EQ(t.Position, 1);
    EXPECT_TRUE(t.Read(0).isEmpty());
    t.Position = 10;
    // IsEOF holds with Position at the length, as above, but not with Position beyond it; reads
    // there still return 0.
    EXPECT_FALSE(t.IsEOF());
    EXPECT_EQ(t.ReadUShort(), 0);

    auto words = std::make_shared<PDFByteBuffer>();
    words->data = QByteArray("\x00\x01\x00\x00\x80\x00\x00\x00true", 12);
    PDFReadOnlyRAMStream w(words);
    EXPECT_EQ(w.ReadLong(), 65536);
    // Written as a subtraction because 2147483648 does not fit in an int literal.
    EXPECT_EQ(w.ReadLong(), -2147483647 - 1);
    const auto block = w.ReadMemoryblock(4);
    EXPECT_EQ(block->data, QByteArray("true"));
    EXPECT_EQ(PDFBytes::U32(block->data, 0), 1953658213u);

    auto dbl = std::make_shared<PDFByteBuffer>();
    dbl->data = QByteArray("\x40\x06\x00\x00\x00\x00\x00\x00", 8); // 2.75
    PDFReadOnlyRAMStream d(dbl);
    // The fraction is dropped, not rounded: 2.75 gives 2, with all eight bytes consumed.
    EXPECT_EQ(d.ReadDouble(), 2);
    EXPECT_EQ(d.Position, 8);
}

TEST(PDFFontFile, ChecksumsAndPowers) {
    // The sum of big-endian 32-bit words, with the last one padded by zeros: 1 + 2 + 0x03000000.
    EXPECT_EQ(static_cast<uint32_t>(PDFTrueTypeFontTable::CalculateChecksum(QByteArray("\0\0\0\1\0\0\0\2\3", 9))),
              0x03000003u);
    for (const auto& [n, p] : std::vector<std::pair<int, int>>{{10, 8}, {16, 16}, {1, 1}, {0, 0}, {-3, 0}}) {
        EXPECT_EQ(PDFFontFile::LargestSmallerOrEqualPowerOf2(n), p) << n;
    }
}

// A damaged font may list tens of thousands of directory entries or encoding
// records, each naming a table as large as the file: read whole, every one is
// copied or parsed into arrays of its own, gigabytes for a file of a megabyte.
// Only the first ones are read, and what they hold still reads.
TEST(PDFFontFile, EntriesADamagedFileListsPastTheFirstOnesAreNotRead) {
    // 65,535 records of one 64 KB format 4 subtable whose glyph array fills it.
    const QByteArray subtable = Format4({{0x41, 0x5A, 0, 4}, {0xFFFF, 0xFFFF, 1, 0}}, std::vector<int>(32700, 7));
    Bytes records;
    records.u16(0).u16(0xFFFF);
    const uint32_t bodyAt = 4 + 8 * 0xFFFF;
    for (int k = 0; k < 0xFFFF; ++k) {
        // Only the first record is (3, 1), so finding that pair below shows that reading starts at
        // the front of the list.
        records.u16(3).u16(k == 0 ? 1 : 10).u32(bodyAt);
    }
    PDFTrueTypeCMap cmap;
    cmap.ParseData(records.data + subtable);
    ASSERT_EQ(cmap.EncodingTables().size(), size_t(PDFTrueTypeCMap::kMaxEncodingTables));
    EXPECT_EQ(cmap.GetEncodingTable(3, 1)->GetGlyphIndex(0x42), 7);

    // A format 4 subtable of 10 bytes that claims 32,669 segments maps nothing.
    PDFTrueTypeCMap overrun;
    // 0xFF3A is 65,338, twice the claimed 32,669 segments, while a single word follows it.
    overrun.ParseData(Bytes().u16(0).u16(1).u16(3).u16(1).u32(12).u16(4).u16(10).u16(0).u16(0xFF3A).u16(0).data);
    const auto* segments = dynamic_cast<PDFTrueTypeCMapSubtableType4*>(overrun.GetEncodingTable(3, 1).get());
    ASSERT_NE(segments, nullptr);
    EXPECT_TRUE(segments->EndCode.empty());
    EXPECT_EQ(segments->GetGlyphIndex(0), 0);

    // A face whose directory lists 32,767 tables, each the whole 1 MB file.
    constexpr int kListed = 0x7FFF;
    const int size = 1 << 20;
    Bytes face;
    face.u32(0x00010000).u16(kListed).u16(0).u16(0).u16(0);
    for (int k = 0; k < kListed; ++k) {
        // The index k forms the last two bytes of the tag, which keeps the tags distinct. Offset 0
        // with the full size makes each entry cover the whole file.
        face.u32(0x41410000u + uint32_t(k)).u32(0).u32(0).u32(size);
    }
    face.data.resize(size);
    face.data.replace(12, 4, "cmap"); // the first entry
    PDFFontFile font(nullptr, false);
    font.ParseFontFileData(face.data);
    ASSERT_NE(font.GetTable("cmap"), nullptr);
    EXPECT_EQ(font.GetTable("cmap")->Data.size(), size);
    // The tag carries the entry's index, so these two lookups fall on either side of the limit:
    // the last entry read and the first one skipped.
    EXPECT_NE(font.GetTable(QByteArray("AA") + char(0) + char(PDFFontFile::kMaxTables - 1)), nullptr);
    EXPECT_EQ(font.GetTable(QByteArray("AA") + char(0) + char(PDFFontFile::kMaxTables)), nullptr);
}
