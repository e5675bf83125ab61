/*
 * Turns the tables of a TrueType font into the PDF objects that describe it: the descriptor, the
 * CID font with its widths, the simple /Widths array and the ToUnicode map. Constructing the CID
 * font loads the file through the descriptor, checks the required tables, computes glyph widths
 * and picks a character map. GetFontMetrics is a separate, later step, and the descriptor cannot
 * be written without it. When writing, _AddObjects has to come before _GetPDFCode, because the
 * code refers to object numbers assigned there. After _ClearReferences, the calls that need the
 * font throw NilObjectException.
 */
#include "pdf/PDFCIDFont.h"

#include "pdf/PDFDocumentException.h"
#include "pdf/PDFFont.h"
#include "pdf/PDFFontFile.h"
#include "pdf/PDFStrings.h"
#include "pdf/PDFTrueTypeCMap.h"
#include "pdf/PDFUtil.h"
#include "runtime/RuntimeException.h"
#include "runtime/TextEncoding.h"

#include <cmath>

using namespace PDFBytes;
using PDFUtil::FStr;

namespace {

// A missing table yields a static empty array, so the returned reference stays valid. The post,
// hhea and head tables read by the metrics were already checked for length in FillWidthsArray.
const QByteArray& TableData(const PDFFont& font, const char* tag) {
    static const QByteArray empty;
    const PDFTrueTypeFontTable* t = font.GetTable(tag);
    return t ? t->Data : empty;
}

} // namespace

// ---------------------------------------------------------------------------

PDFFontMetrics::PDFFontMetrics(PDFFont& font) {
    // Reads through font.CIDFont, which must therefore be set already; this is why the metrics
    // cannot be built inside the PDFCIDFont constructor. UnitsPerEM is not 0 once that constructor
    // has succeeded.
    const double upm = font.CIDFont->UnitsPerEM;
    auto scaled = [upm](double v) { return static_cast<float>(v / upm * 1000); };
    const QByteArray& post = TableData(font, "post");
    // The angle is a signed 16.16 fixed-point number: -786432 / 65536 gives -12 degrees.
    ItalicAngle = static_cast<float>(S32(post, 4) / 65536.0);
    UnderlinePosition = scaled(S16(post, 8));
    UnderlineThickness = scaled(std::abs(S16(post, 10)));
    FixedPitch = U32(post, 12) != 0;

    const QByteArray& hhea = TableData(font, "hhea");
    Ascent = scaled(S16(hhea, 4));
    Descent = scaled(S16(hhea, 6));
    Leading = scaled(S16(hhea, 8));
    MaxAdvanceWidth = scaled(U16(hhea, 10));
    MinLeftSideBearing = scaled(S16(hhea, 12));
    MinRightSideBearing = scaled(S16(hhea, 14));

    // The advance of "l" is already in thousandths of the em.
    StemV = static_cast<float>(font.GetCharacterWidth(U'l'));

    if (const PDFTrueTypeFontTable* os2 = font.GetTable("OS/2")) {
        StrikeoutThickness = scaled(S16(os2->Data, 26));
        StrikeoutPosition = scaled(S16(os2->Data, 28));
        const uint32_t familyType = U8(os2->Data, 32);
        const uint32_t serifStyle = U8(os2->Data, 33);
        // These are the first two PANOSE bytes. Family type 2 is Latin text, and only there do
        // serif styles 2 to 10 mean serifs; style 11, for example, leaves Serif false.
        Serif = familyType == 2 && serifStyle >= 2 && serifStyle <= 10;
    } else {
        // Without an OS/2 table the strikeout is estimated: an underline thickness of 50 gives
        // 37.5, and an ascent of 900 puts the line at 270.
        StrikeoutThickness = UnderlineThickness * 0.75f;
        StrikeoutPosition = Ascent * 0.3f;
    }

    const QByteArray& head = TableData(font, "head");
    BBoxLeft = scaled(S16(head, 36));
    BBoxBottom = scaled(S16(head, 38));
    BBoxRight = scaled(S16(head, 40));
    BBoxTop = scaled(S16(head, 42));
    // Either sign is enough: a slanted angle in post or the italic bit of macStyle in head.
    Italic = ItalicAngle != 0 || (U16(head, 44) & 0x2) != 0;
}

// ---------------------------------------------------------------------------

PDFFontDescriptor::PDFFontDescriptor(PDFFont* font) : mFont(font) {
    mFontFile = std::make_shared<PDFFontFile>(font, true);
}

const PDFTrueTypeFontTable* PDFFontDescriptor::GetTable(const QByteArray& tag) const {
    if (!mFontFile) {
        throw NilObjectException(QStringLiteral("The font descriptor was cleared."));
    }
    return mFontFile->GetTable(tag);
}

const PDFTrueTypeCMap& PDFFontDescriptor::GetCMap() const {
    if (!mFontFile || !mFontFile->CMap) {
        throw NilObjectException(QStringLiteral("The font descriptor was cleared."));
    }
    return *mFontFile->CMap;
}

// Each call replaces the metrics object, so a pointer taken from FontMetrics() earlier must not be
// kept across it.
void PDFFontDescriptor::GetFontMetrics() {
    if (!mFont) {
        throw NilObjectException(QStringLiteral("The font descriptor was cleared."));
    }
    Metrics = std::make_shared<PDFFontMetrics>(*mFont);
}

void PDFFontDescriptor::_AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage*) {
    if (!mFont || !mFontFile) {
        throw NilObjectException(QStringLiteral("The font descriptor was cleared."));
    }
    // The font program needs its object number before the descriptor is written, since /FontFile2
    // refers to it. ShouldEmbed has to keep its value until _GetPDFCode, which tests it again.
    if (mFont->ShouldEmbed) {
        mFontFile->_AddObjects(objects, nullptr);
    }
    mObjectIndex = AppendSelf(objects);
}

QByteArray PDFFontDescriptor::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    if (!mFont || !mFontFile || !Metrics) {
        throw NilObjectException(QStringLiteral("The font descriptor was cleared."));
    }
    const PDFFontMetrics& m = *Metrics;
    // Text fonts: Nonsymbolic (32), with FixedPitch (1), Serif (2) and Italic (64).
    int flags = 32;
    // A fixed-pitch italic font with serifs gets 32 + 1 + 2 + 64 = 99.
    flags |= m.FixedPitch ? 1 : 0;
    flags |= m.Serif ? 2 : 0;
    flags |= m.Italic ? 64 : 0;
    QByteArray out = FStr(mObjectIndex) + " 0 obj << /Type /FontDescriptor /FontName /" + mFont->PostScriptName() +
                     " /Flags " + FStr(flags) + " /FontBBox [ " + FStr(m.BBoxLeft, 0) + ' ' + FStr(m.BBoxBottom, 0) +
                     ' ' + FStr(m.BBoxRight, 0) + ' ' + FStr(m.BBoxTop, 0) + " ]" + " /ItalicAngle " +
                     FStr(m.ItalicAngle) + " /Ascent " + FStr(m.Ascent) + " /Descent " + FStr(m.Descent) +
                     " /Leading " + FStr(m.Leading) + " /CapHeight " + FStr(m.CapHeight) + " /XHeight " +
                     FStr(m.xHeight) + " /StemV " + FStr(m.StemV) + " /AvgWidth " + FStr(m.AvgAdvanceWidth) +
                     " /MaxWidth " + FStr(m.MaxAdvanceWidth) + " /MissingWidth " + FStr(m.AvgAdvanceWidth);
    if (mFont->ShouldEmbed) {
        out += " /FontFile2 " + FStr(mFontFile->_GetObjectIndex()) + " 0 R";
    }
    out += " >> endobj\n";
    return out;
}

void PDFFontDescriptor::_ClearReferences() {
    mFont = nullptr;
    mFontFile.reset();
    Metrics.reset();
}

// ---------------------------------------------------------------------------

PDFCIDFont::PDFCIDFont(PDFFont* font) : mFont(font) {
    // The descriptor comes first: GetTable and GetCMap, used by the next steps, both go through
    // it.
    FontDescriptor = std::make_shared<PDFFontDescriptor>(font);
    FillWidthsArray();
    // Platform and encoding pairs in order of preference: the full Unicode maps, then those for
    // the Basic Multilingual Plane and older Unicode versions, and Mac Roman last. A font with (3,
    // 1) and (1, 0) uses (3, 1).
    static const int candidates[][2] = {{3, 10}, {0, 6}, {0, 4}, {3, 1}, {0, 3}, {0, 2}, {0, 1}, {0, 0}, {1, 0}};
    for (const auto& c : candidates) {
        auto table = GetCMap().GetEncodingTable(c[0], c[1]);
        // A table that is present but cannot translate codes is passed over, so a less preferred
        // one can still serve.
        if (table && table->TranslatesCodes()) {
            mDefaultEncodingTable = table;
            break;
        }
    }
    if (!mDefaultEncodingTable) {
        throw PDFDocumentException(PDFStrings::kNoUsableEncodingTable().arg(mFont->FontName()), 5);
    }
}

const PDFTrueTypeFontTable* PDFCIDFont::GetTable(const QByteArray& tag) const {
    if (!FontDescriptor) {
        throw NilObjectException(QStringLiteral("The CID font was cleared."));
    }
    return FontDescriptor->GetTable(tag);
}

const PDFTrueTypeCMap& PDFCIDFont::GetCMap() const {
    if (!FontDescriptor) {
        throw NilObjectException(QStringLiteral("The CID font was cleared."));
    }
    return FontDescriptor->GetCMap();
}

void PDFCIDFont::FillWidthsArray() {
    const QString name = mFont->FontName();
    // Returns the table's bytes by reference, valid while the descriptor holds the font file;
    // throws when the table is absent or shorter than the caller is going to read.
    auto require = [&](const char* tag, qint64 minimum) -> const QByteArray& {
        const PDFTrueTypeFontTable* t = GetTable(tag);
        if (!t) {
            throw PDFDocumentException(PDFStrings::kTableMissing().arg(QString::fromLatin1(tag), name), 5);
        }
        if (t->Data.size() < minimum) {
            throw PDFDocumentException(PDFStrings::kTableTooShort().arg(QString::fromLatin1(tag), name), 5);
        }
        return t->Data;
    };
    // The metric count is the last field, two bytes at offset 34, hence the minimum of 36.
    const QByteArray& hhea = require("hhea", 36);
    const int numberOfHMetrics = static_cast<int>(U16(hhea, 34));
    const QByteArray& head = require("head", 54);
    UnitsPerEM = static_cast<int>(U16(head, 18));
    // Every later scaling divides by this value, here, in PDFFontMetrics and for /DW.
    if (UnitsPerEM <= 0) {
        throw PDFDocumentException(PDFStrings::kZeroUnitsPerEm().arg(name), 5);
    }
    // Each entry is four bytes, an advance and a left side bearing, so three metrics need 12
    // bytes.
    const QByteArray& hmtx = require("hmtx", 4 * qint64(numberOfHMetrics));
    // Nothing is read from post here; the check covers PDFFontMetrics, which reads four bytes at
    // offset 12.
    require("post", 16);
    int numGlyphs = numberOfHMetrics;
    if (const PDFTrueTypeFontTable* maxp = GetTable("maxp")) {
        // Taking the larger count keeps a width for every metric even when maxp names fewer
        // glyphs.
        numGlyphs = std::max(numGlyphs, static_cast<int>(U16(maxp->Data, 4)));
    }
    mGlyphWidths.assign(static_cast<size_t>(numGlyphs), 0.0);
    double last = 0;
    for (int i = 0; i < numGlyphs; ++i) {
        // Past the last metric the previous advance is carried on. With 2048 units per em,
        // advances 1024 and 2048 and four glyphs, the widths are 500, 1000, 1000, 1000.
        if (i < numberOfHMetrics) {
            last = U16(hmtx, 4 * qint64(i)) / static_cast<double>(UnitsPerEM) * 1000;
        }
        mGlyphWidths[static_cast<size_t>(i)] = last;
    }
}

double PDFCIDFont::GlyphWidth(int glyph) const {
    return glyph >= 0 && glyph < static_cast<int>(mGlyphWidths.size()) ? mGlyphWidths[static_cast<size_t>(glyph)] : 0;
}

void PDFCIDFont::GetFontMetrics() {
    if (!FontDescriptor) {
        throw NilObjectException(QStringLiteral("The CID font was cleared."));
    }
    FontDescriptor->GetFontMetrics();
}

// Null until GetFontMetrics has run, and again after the references are cleared.
const PDFFontMetrics* PDFCIDFont::FontMetrics() const {
    return FontDescriptor ? FontDescriptor->Metrics.get() : nullptr;
}

void PDFCIDFont::_AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage*) {
    if (!FontDescriptor) {
        throw NilObjectException(QStringLiteral("The CID font was cleared."));
    }
    // The descriptor gets its object number first, because this font's code refers to it.
    FontDescriptor->_AddObjects(objects, nullptr);
    mObjectIndex = AppendSelf(objects);
}

// Uses the form of /W that gives a first CID and then consecutive widths. CIDs equal glyph ids
// under the Identity map, so the list starts at 0 and needs no gaps: widths 500 and 1000 give "0 [
// 500 1000 ]".
QByteArray PDFCIDFont::GetWidthsArray() const {
    QByteArray out = "0 [ ";
    for (const double w : mGlyphWidths) {
        out += FStr(w, 0) + ' ';
    }
    out += ']';
    return out;
}

QByteArray PDFCIDFont::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    if (!mFont || !FontDescriptor) {
        throw NilObjectException(QStringLiteral("The CID font was cleared."));
    }
    // The default width is the largest advance, cut to a whole number: 2500 of 2048 units gives
    // 1220.7, written as 1220. Both tables are known to exist, since the constructor fails without
    // them.
    const double dw =
        std::trunc(U16(GetTable("hhea")->Data, 10) / static_cast<double>(U16(GetTable("head")->Data, 18)) * 1000);
    QByteArray out =
        FStr(mObjectIndex) + " 0 obj << /Type /Font /Subtype /CIDFontType2 /BaseFont /" + mFont->PostScriptName() +
        ' ' + "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> " + "/FontDescriptor " +
        FStr(FontDescriptor->_GetObjectIndex()) + " 0 R " + "/CIDToGIDMap /Identity " + "/DW " + FStr(dw) + ' ';
    const PDFTrueTypeFontTable* post = GetTable("post");
    // A nonzero value marks a fixed-pitch font; its /W array is left out and its glyphs take the
    // width in /DW.
    if (!post || S32(post->Data, 12) == 0) {
        out += "/W [ " + GetWidthsArray() + " ] ";
    }
    out += ">> endobj\n";
    return out;
}

// The glyph widths are kept, so GlyphWidth still answers afterwards.
void PDFCIDFont::_ClearReferences() {
    FontDescriptor.reset();
    mDefaultEncodingTable.reset();
    mFont = nullptr;
}

// ---------------------------------------------------------------------------

QByteArray PDFFontGlyphMetricsArray::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    if (!mFont) {
        throw NilObjectException(QStringLiteral("The widths array was cleared."));
    }
    QByteArray out = FStr(mObjectIndex) + " 0 obj [ ";
    for (int code = 0; code < 256; ++code) {
        // The widths of the WinAnsi characters the codes stand for.
        const char16_t ch = Encodings::ByteToUnicode(static_cast<unsigned char>(code), TextEncoding::Windows1252);
        // A code without a character still writes an entry, with the width of glyph 0, because the
        // position in the array is the code; skipping one would shift all that follow.
        const double w = ch == 0xFFFD ? mFont->GetGlyphWidth(0) : mFont->GetCharacterWidth(ch);
        out += FStr(w, 0) + ' ';
    }
    out += "] endobj\n";
    return out;
}

// ---------------------------------------------------------------------------

QByteArray PDFToUnicodeCMap::CMapText() const {
    if (!mFont) {
        throw NilObjectException(QStringLiteral("The ToUnicode map was cleared."));
    }
    auto hex = [](int glyph) { return '<' + PDFUtil::FHex(glyph, 4) + '>'; };
    auto text = [](const QString& s) {
        QByteArray out = "<";
        // Goes by UTF-16 units, so a glyph standing for "fi" becomes <00660069>, and U+1F600
        // becomes the surrogate pair <D83DDE00>.
        for (const QChar c : s) {
            out += PDFUtil::FHex(c.unicode(), 4);
        }
        return out + '>';
    };
    QByteArray blocks, chars, ranges;
    int charCount = 0, rangeCount = 0;
    // A block states its entry count ahead of its entries, so they are collected first. Blocks are
    // closed at 100 entries, the limit of the CMap format, and an empty block is not written.
    auto flushChars = [&] {
        if (charCount) {
            blocks += FStr(charCount) + " beginbfchar\n" + chars + "endbfchar\n";
            chars.clear();
            charCount = 0;
        }
    };
    auto flushRanges = [&] {
        if (rangeCount) {
            blocks += FStr(rangeCount) + " beginbfrange\n" + ranges + "endbfrange\n";
            ranges.clear();
            rangeCount = 0;
        }
    };
    const auto& used = mFont->UsedGlyphs();
    for (auto it = used.begin(); it != used.end();) {
        // A run of consecutive glyph ids that stays within one high byte.
        auto end = std::next(it);
        int last = it->first;
        // Within a bfrange only the last byte of the code may vary, so glyphs 0x00FF and 0x0100
        // are split although they are neighbours.
        while (end != used.end() && end->first == last + 1 && (end->first >> 8) == (it->first >> 8)) {
            last = end->first;
            ++end;
        }
        if (last == it->first) {
            chars += hex(it->first) + text(it->second) + '\n';
            if (++charCount == 100) {
                flushChars();
            }
        } else {
            // The array form names a text for each glyph, as neighbouring glyphs need not stand
            // for neighbouring characters.
            ranges += hex(it->first) + hex(last) + " [";
            for (auto r = it; r != end; ++r) {
                ranges += text(r->second);
            }
            ranges += "]\n";
            if (++rangeCount == 100) {
                flushRanges();
            }
        }
        it = end;
    }
    // Writes what remains below the limit of 100; with no glyphs used, both calls do nothing and
    // the map has no entries.
    flushChars();
    flushRanges();
    // The two-byte code space matches the four hex digits written for each glyph id.
    return QByteArrayLiteral("/CIDInit /ProcSet findresource begin\n"
                             "12 dict begin\n"
                             "begincmap\n"
                             "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                             "/CMapName /Adobe-Identity-UCS def\n"
                             "/CMapType 2 def\n"
                             "1 begincodespacerange\n"
                             "<0000> <FFFF>\n"
                             "endcodespacerange\n") +
           blocks +
           QByteArrayLiteral("endcmap\n"
                             "CMapName currentdict /CMap defineresource pop\n"
                             "end\n"
                             "end\n");
}

QByteArray PDFToUnicodeCMap::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    // The text is built before the header because /Length, which precedes the stream, has to give
    // its size in bytes. It ends in a line break, so endstream starts on a line of its own.
    const QByteArray cmap = CMapText();
    return FStr(mObjectIndex) + " 0 obj\n<< /Length " + FStr(static_cast<double>(cmap.size())) + " >>\nstream\n" +
           cmap + "endstream\nendobj\n";
}
