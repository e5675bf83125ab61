// The TrueType reader a report's fonts go through. The input is a font file
// (a .ttf, or a .ttc whose face the input's last byte picks)
// read as the PDF writer reads a system font: its table directory, every
// subtable of its character map looked up, and the font program built for
// embedding, which must read back as a font with the same tables.

#include "pdf/PDFDocumentException.h"
#include "pdf/PDFFontFile.h"
#include "pdf/PDFTrueTypeCMap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Codes every subtable is asked for (the writer asks for code points): a
// stride through the first page, the ends of the ranges, and the edges of the
// subtable's own segments and groups. A format 4 lookup walks up to 32,767
// segments, so the count of codes is what keeps one input quick.
void LookUp(const PDFTrueTypeCMapSubtable& subtable) {
    const auto check = [&](int64_t code) {
        const int glyph = subtable.GetGlyphIndex(code);
        if (glyph < 0 || glyph > 0xFFFF) {
            std::abort(); // a glyph index is 16 bits
        }
    };
    for (int64_t code = -1; code <= 0x100; code += 7) {
        check(code);
    }
    for (const int64_t code : {int64_t(0x41), int64_t(0xFF), int64_t(0xFFFE), int64_t(0xFFFF), int64_t(0x10000),
                               int64_t(0x10FFFF), int64_t(0x110000), int64_t(INT32_MAX)}) {
        check(code);
    }
    constexpr size_t kEdges = 8;
    if (const auto* type4 = dynamic_cast<const PDFTrueTypeCMapSubtableType4*>(&subtable)) {
        (void)type4->GetGlyphCount();
        for (size_t i = 0; i < std::min(type4->EndCode.size(), kEdges); ++i) {
            for (const int64_t code : {int64_t(type4->StartCode[i]), int64_t(type4->EndCode[i])}) {
                check(code - 1);
                check(code);
                check(code + 1);
            }
        }
    } else if (const auto* type12 = dynamic_cast<const PDFTrueTypeCMapSubtableType12*>(&subtable)) {
        for (size_t i = 0; i < std::min(type12->Groups.size(), kEdges); ++i) {
            for (const int64_t code : {int64_t(type12->Groups[i].start), int64_t(type12->Groups[i].end)}) {
                check(code - 1);
                check(code);
                check(code + 1);
            }
        }
    }
}

// A real font holds a few subtables; a made-up one may list thousands, each
// then parsed but only the first ones asked for every code.
void LookUpEach(const PDFTrueTypeCMap& cmap) {
    constexpr size_t kSubtables = 4;
    const auto& subtables = cmap.EncodingTables();
    for (size_t i = 0; i < std::min(subtables.size(), kSubtables); ++i) {
        LookUp(*subtables[i]);
    }
}

void ReadFont(const QByteArray& data) {
    PDFFontFile font(nullptr, false);
    try {
        font.ParseFontFileData(data, font.FaceDirectory(data, data.isEmpty() ? 0 : static_cast<uint8_t>(data.back())));
    } catch (const PDFDocumentException&) {
        return; // not a font, or no such face: refused with its reason
    }
    if (!font.CMap) {
        std::abort();
    }
    LookUpEach(*font.CMap);
    (void)font.CMap->GetEncodingTable(3, 1);
    QByteArray program;
    try {
        program = font.GetFontFileDataForPDF();
    } catch (const PDFDocumentException&) {
        return; // a table the program needs is missing
    }
    // The embedded program is a font of its own: read back, it holds each
    // table it was made of, and its whole sums to the fixed value.
    PDFFontFile embedded(nullptr, false);
    try {
        embedded.ParseFontFileData(program);
    } catch (const PDFDocumentException&) {
        std::abort();
    }
    for (const char* tag : {"cmap", "glyf", "loca", "hmtx", "hhea", "maxp"}) {
        const PDFTrueTypeFontTable* original = font.GetTable(tag);
        const PDFTrueTypeFontTable* copy = embedded.GetTable(tag);
        if (!original || !copy || copy->Data != original->Data) {
            std::abort();
        }
    }
    if (font.GetTable("head")->Data.size() >= 12 &&
        static_cast<uint32_t>(PDFTrueTypeFontTable::CalculateChecksum(program)) != 0xB1B0AFBAu) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadFont(bytes);
    // The character map alone, as if it were a font's "cmap" table.
    PDFTrueTypeCMap cmap;
    cmap.ParseData(bytes);
    LookUpEach(cmap);
    return 0;
}
