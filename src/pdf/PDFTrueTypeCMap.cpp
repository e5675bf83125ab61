/*
 * Turns the bytes of a font's cmap table into objects that map character codes to glyph numbers.
 * PDFTrueTypeCMap::ParseData walks the encoding records and hands each to ParseEncodingSubtable,
 * which picks a class by format number and calls Parse. Parse copies the subtable's bytes into
 * RawData, then the class's own ParseData unpacks them into the arrays that GetGlyphIndex
 * searches. Bytes are read through the bounds-checked PDFBytes helpers, so truncated data becomes
 * zeros or shorter lists, not errors.
 */
#include "pdf/PDFTrueTypeCMap.h"

#include <algorithm>

namespace PDFBytes {

bool Has(const QByteArray& data, qint64 offset, qint64 length) {
    return offset >= 0 && length >= 0 && offset + length <= data.size();
}

uint32_t U8(const QByteArray& data, qint64 offset) {
    return Has(data, offset, 1) ? static_cast<uint8_t>(data[offset]) : 0;
}

uint32_t U16(const QByteArray& data, qint64 offset) {
    if (!Has(data, offset, 2)) {
        return 0;
    }
    return (uint32_t(uint8_t(data[offset])) << 8) | uint8_t(data[offset + 1]);
}

// The 16-bit cast brings back the sign: 0xFFFE reads as -2.
int32_t S16(const QByteArray& data, qint64 offset) {
    return static_cast<int16_t>(U16(data, offset));
}

uint32_t U32(const QByteArray& data, qint64 offset) {
    if (!Has(data, offset, 4)) {
        return 0;
    }
    return (uint32_t(uint8_t(data[offset])) << 24) | (uint32_t(uint8_t(data[offset + 1])) << 16) |
           (uint32_t(uint8_t(data[offset + 2])) << 8) | uint8_t(data[offset + 3]);
}

int32_t S32(const QByteArray& data, qint64 offset) {
    return static_cast<int32_t>(U32(data, offset));
}

} // namespace PDFBytes

using namespace PDFBytes;

int PDFTrueTypeCMapSubtable::GetGlyphIndex(int64_t) const {
    return 0;
}

void PDFTrueTypeCMapSubtable::Parse(const QByteArray& table, qint64 r) {
    PlatformID = static_cast<int>(U16(table, r));
    PlatformSpecificID = static_cast<int>(U16(table, r + 2));
    const qint64 offset = S32(table, r + 4);
    qint64 length = 0;
    // Format must be set before this call, since it selects the header layout: format 12 keeps a
    // 32-bit length and language at 4 and 8, formats 0, 4 and 6 keep 16-bit ones at 2 and 4.
    if (Format > 6) {
        length = U32(table, offset + 4);
        Language = U32(table, offset + 8);
    } else {
        length = U16(table, offset + 2);
        Language = U16(table, offset + 4);
    }
    // An offset outside the table leaves RawData empty, and a length running past the end is cut
    // there.
    if (offset >= 0 && offset < table.size()) {
        RawData = table.mid(offset, std::min<qint64>(length, table.size() - offset));
    }
    // Has to come last, as the overrides read only RawData.
    ParseData();
}

void PDFTrueTypeCMapSubtableType0::ParseData() {
    Characters.resize(256);
    for (int i = 0; i < 256; ++i) {
        // Glyph bytes start after the six-byte header. There are 256 entries even when the data is
        // short; the absent ones are glyph 0.
        Characters[static_cast<size_t>(i)] = static_cast<int>(U8(RawData, 6 + i));
    }
}

int PDFTrueTypeCMapSubtableType0::GetGlyphIndex(int64_t code) const {
    return code < 0 || code >= static_cast<int64_t>(Characters.size()) ? 0 : Characters[static_cast<size_t>(code)];
}

void PDFTrueTypeCMapSubtableType4::ParseData() {
    SegCountX2 = static_cast<int>(U16(RawData, 6));
    SearchRange = static_cast<int>(U16(RawData, 8));
    EntrySelector = static_cast<int>(U16(RawData, 10));
    RangeShift = static_cast<int>(U16(RawData, 12));
    // The four arrays of segments must lie inside the subtable; a count that
    // overruns it belongs to a damaged table, which then maps nothing (read
    // as zeros, its segments would only make every lookup walk them).
    const int n = 16 + 4 * qint64(SegCountX2) <= RawData.size() ? SegCountX2 / 2 : 0;
    qint64 pos = 14;
    // Each call moves the shared pos on, so the calls below must keep the order in which the
    // arrays are stored, with the two-byte pad after EndCode.
    auto readList = [&](std::vector<int>& list) {
        list.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i, pos += 2) {
            list[static_cast<size_t>(i)] = static_cast<int>(U16(RawData, pos));
        }
    };
    readList(EndCode);
    ReservedPad = static_cast<int>(U16(RawData, pos));
    pos += 2;
    readList(StartCode);
    // Read unsigned; the modulo in GetGlyphIndex makes this equal to a signed delta. A delta of
    // -29 is stored as 65507, and code 65 gives 65572 % 65536 = 36.
    readList(IDDelta);
    readList(IDRangeOffset);
    // The rest of the subtable is the glyph array; a single odd byte at the end is ignored.
    while (pos <= RawData.size() - 2) {
        GlyphIndexArray.push_back(static_cast<int>(U16(RawData, pos)));
        pos += 2;
    }
}

int PDFTrueTypeCMapSubtableType4::GetGlyphIndex(int64_t code) const {
    const size_t n = EndCode.size();
    // Relies on segments being in ascending order: a code below the first start is taken as
    // unmapped. Negative codes end here too.
    if (n == 0 || code < StartCode[0] || code > 0xFFFF) {
        return 0;
    }
    for (size_t i = 0; i < n; ++i) {
        if (code <= EndCode[i] && StartCode[i] <= code) {
            if (IDRangeOffset[i] == 0) {
                return static_cast<int>((code + IDDelta[i]) % 65536);
            }
            // IDRangeOffset counts bytes from its own slot, and slot i lies n - i words before
            // GlyphIndexArray. With n = 3, i = 1, an offset of 4 and the code 5 past the segment's
            // start, j = 2 + 5 - 2 = 5.
            const int64_t j = IDRangeOffset[i] / 2 + (code - StartCode[i]) - static_cast<int64_t>(n - i);
            if (j < 0 || j >= static_cast<int64_t>(GlyphIndexArray.size())) {
                return 0;
            }
            const int g = GlyphIndexArray[static_cast<size_t>(j)];
            // A stored 0 means no glyph, so the delta must not be added to it.
            return g == 0 ? 0 : (g + IDDelta[i]) % 65536;
        }
    }
    return 0;
}

int64_t PDFTrueTypeCMapSubtableType4::GetGlyphCount() const {
    int64_t count = 0;
    for (size_t i = 0; i < EndCode.size(); ++i) {
        // Both ends are included: 65 to 90 counts 26. Codes that map to glyph 0 count as well.
        count += EndCode[i] - StartCode[i] + 1;
    }
    return count;
}

void PDFTrueTypeCMapSubtableType6::ParseData() {
    FirstChar = static_cast<int>(U16(RawData, 6));
    const int count = static_cast<int>(U16(RawData, 8));
    // Stops at the end of the data even if the count promises more; codes beyond that map to 0.
    for (int i = 0; i < count && Has(RawData, 10 + 2 * i, 2); ++i) {
        mCharacters.push_back(static_cast<int>(U16(RawData, 10 + 2 * i)));
    }
}

int PDFTrueTypeCMapSubtableType6::GetGlyphIndex(int64_t code) const {
    const int64_t c = code - FirstChar;
    return c < 0 || c >= static_cast<int64_t>(mCharacters.size()) ? 0 : mCharacters[static_cast<size_t>(c)];
}

void PDFTrueTypeCMapSubtableType12::ParseData() {
    const uint32_t count = U32(RawData, 12);
    // Groups take 12 bytes each after a 16-byte header. The bounds check, not the stored count,
    // limits how many are kept.
    for (uint32_t i = 0; i < count && Has(RawData, 16 + 12 * qint64(i), 12); ++i) {
        const qint64 at = 16 + 12 * qint64(i);
        Groups.push_back({U32(RawData, at), U32(RawData, at + 4), U32(RawData, at + 8)});
    }
    // The binary search in GetGlyphIndex needs ascending starts, which the data itself may not
    // provide.
    std::sort(Groups.begin(), Groups.end(), [](const Group& a, const Group& b) { return a.start < b.start; });
}

int PDFTrueTypeCMapSubtableType12::GetGlyphIndex(int64_t code) const {
    // The range check precedes the cast to 32 bits, which would wrap a negative code to a large
    // one.
    if (code < 0 || code > 0x10FFFF) {
        return 0;
    }
    const auto it = std::upper_bound(Groups.begin(), Groups.end(), static_cast<uint32_t>(code),
                                     [](uint32_t c, const Group& g) { return c < g.start; });
    if (it == Groups.begin()) {
        return 0;
    }
    // The last group starting at or before the code is the only candidate. With starts 32, 160 and
    // 8192, code 200 tests the group at 160, then its end.
    const Group& g = *(it - 1);
    if (code > g.end) {
        return 0;
    }
    const int64_t glyph = int64_t(g.glyph) + (code - g.start);
    return glyph > 0xFFFF ? 0 : static_cast<int>(glyph);
}

void PDFTrueTypeCMap::ParseData(const QByteArray& table) {
    // Fonts hold a handful of subtables; a damaged table may list thousands,
    // each parsed into arrays as large as the table, which would exhaust memory.
    const int count = std::min(static_cast<int>(U16(table, 2)), kMaxEncodingTables);
    for (int k = 0; k < count; ++k) {
        // Records are 8 bytes each, after a 4-byte table header. The result is never null, which
        // GetEncodingTable depends on.
        mEncodingTables.push_back(PDFUtil::ParseEncodingSubtable(table, 4 + 8 * k));
    }
}

// The subtable found may be of an inert format; TranslatesCodes tells.
std::shared_ptr<PDFTrueTypeCMapSubtable> PDFTrueTypeCMap::GetEncodingTable(int platformID, int encodingID) const {
    for (const auto& t : mEncodingTables) {
        if (t->PlatformID == platformID && t->PlatformSpecificID == encodingID) {
            return t;
        }
    }
    return {};
}

namespace PDFUtil {

std::shared_ptr<PDFTrueTypeCMapSubtable> ParseEncodingSubtable(const QByteArray& table, qint64 recordOffset) {
    const qint64 offset = S32(table, recordOffset + 4);
    const int format = static_cast<int>(U16(table, offset));
    std::shared_ptr<PDFTrueTypeCMapSubtable> sub;
    switch (format) {
    case 0:
        sub = std::make_shared<PDFTrueTypeCMapSubtableType0>();
        break;
    case 4:
        sub = std::make_shared<PDFTrueTypeCMapSubtableType4>();
        break;
    case 6:
        sub = std::make_shared<PDFTrueTypeCMapSubtableType6>();
        break;
    case 12:
        sub = std::make_shared<PDFTrueTypeCMapSubtableType12>();
        break;
    default:
        // Formats 2, 8, 10, 13, 14 and unknown ones: listed, but they map nothing.
        sub = std::make_shared<PDFTrueTypeCMapSubtable>();
        break;
    }
    sub->Format = static_cast<float>(format);
    sub->Parse(table, recordOffset);
    return sub;
}

} // namespace PDFUtil
