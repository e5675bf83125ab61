/*
 * Finds the installed face for a font name and style, loads its data, measures and encodes text
 * with it and writes it as a PDF font object. CreateOrGetFont ties this together: it resolves the
 * request through the font cache, loads the font on its first use and adds it to the object array.
 * A font must be loaded before it can measure or be added, and it must be added before it encodes
 * text, because _AddObjects decides on embedding and that decides the form of the text.
 * _ClearReferences takes the font back to the unloaded state.
 */
#include "pdf/PDFFont.h"

#include "pdf/PDFCIDFont.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentException.h"
#include "pdf/PDFFontFile.h"
#include "pdf/PDFStrings.h"
#include "pdf/PDFTrueTypeCMap.h"
#include "pdf/PDFUtil.h"
#include "runtime/RuntimeException.h"
#include "runtime/TextEncoding.h"

using namespace PDFBytes;
using PDFUtil::FStr;

namespace {

bool SameName(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

PDFFont::PDFFont(const QString& name, bool bold, bool italic) : mBold(bold), mFontName(name), mItalic(italic) {
    FindATSFontHandle();
}

// Takes a face that was resolved before, so no lookup runs and a missing font cannot raise here.
// The flags should be those the lookup ended with, since names and matching are built from them.
PDFFont::PDFFont(const FontFace& face, const QString& name, bool bold, bool italic)
    : mBold(bold), mFontName(name), mItalic(italic), mFace(face) {}

PDFFont::~PDFFont() = default;

// Tries the asked name first and then its aliases, and within one family goes from the asked style
// down to plain. A plain face of the asked name therefore wins over a bold face of an alias.
// Raises code 7 when no family yields a face.
void PDFFont::FindATSFontHandle() {
    const bool askedBold = mBold;
    const bool askedItalic = mItalic;
    QStringList families{mFontName};
    families += FontLocator::Aliases(mFontName);
    for (const QString& family : families) {
        // Each family starts again from the style asked for, because the fallbacks below change
        // these two flags.
        bool bold = askedBold;
        bool italic = askedItalic;
        std::optional<FontFace> face;
        auto tryNames = [&](std::initializer_list<const char*> suffixes) {
            for (const char* suffix : suffixes) {
                // The first hit stays; once a face is found the remaining suffixes are passed
                // over.
                if (!face) {
                    face = FontLocator::FindByFullName(family + QLatin1String(suffix));
                }
            }
        };
        if (bold && italic) {
            tryNames({" Bold Italic", " Bold Oblique", " Italic", " Oblique"});
            if (!face) {
                italic = false;
                tryNames({" Bold"});
            }
        }
        if (!face) {
            if (bold) {
                tryNames({" Bold"});
            } else if (italic) {
                tryNames({" Italic", " Oblique"});
            }
        }
        if (!face) {
            // Falling back to a plain face clears both flags, and they are stored with it. Asked
            // for bold where just "X Regular" exists, the font ends with mBold false, so it is not
            // named or matched as bold.
            bold = italic = false;
            tryNames({"", " Regular", " Roman", " Book"});
        }
        if (face) {
            mFace = *face;
            mBold = bold;
            mItalic = italic;
            return;
        }
    }
    throw PDFDocumentException(PDFStrings::kCouldNotFindFont().arg(mFontName), 7);
}

bool PDFFont::Matches(const PDFFont& other) const {
    return mFontName.compare(other.mFontName, Qt::CaseInsensitive) == 0 && mBold == other.mBold &&
           mItalic == other.mItalic;
}

// Compares the whole name without regard to case, so "helvetica" is standard and "Times New Roman"
// is not. Standard fonts that are not embedded are written without widths or a descriptor.
bool PDFFont::IsStandardFont() const {
    for (const char* name : {"Times", "Helvetica", "Courier", "Symbol", "Zapf Dingbats"}) {
        if (SameName(mFontName, name)) {
            return true;
        }
    }
    return false;
}

// Drops spaces and adds the style the family uses: "Zapf Dingbats" gives ZapfDingbats, plain Times
// gives Times-Roman and italic Helvetica gives Helvetica-Oblique. Symbol and Zapf Dingbats take no
// style suffix, whatever the flags say.
QByteArray PDFFont::MakeStandardFontPostScriptName() const {
    QString base = mFontName;
    base.remove(QLatin1Char(' '));
    QString style;
    if (SameName(mFontName, "Times")) {
        style = mBold && mItalic ? "BoldItalic" : mBold ? "Bold" : mItalic ? "Italic" : "Roman";
    } else if (SameName(mFontName, "Helvetica") || SameName(mFontName, "Courier")) {
        style = mBold && mItalic ? "BoldOblique" : mBold ? "Bold" : mItalic ? "Oblique" : "";
    }
    return (style.isEmpty() ? base : base + QLatin1Char('-') + style).toLatin1();
}

bool PDFFont::CanLegallyEmbed() const {
    const PDFTrueTypeFontTable* os2 = GetTable("OS/2");
    // A font without this table states no restriction, which counts as permission.
    if (!os2) {
        return true;
    }
    // The permission bits are read together, so the restricted bit refuses just when it stands
    // alone: 0x0002 is refused, while 0x0006 masks to 6 and is allowed.
    const uint32_t fsType = U16(os2->Data, 8);
    // Restricted licence, or only bitmaps may be embedded.
    return (fsType & 0x000E) != 0x0002 && (fsType & 0x0200) == 0;
}

// The order matters: CIDFont must be set before the width, name and table calls, since these raise
// without it, and the old widths are dropped before the space is measured so that no earlier value
// is used.
void PDFFont::LoadFontData() {
    auto cid = std::make_shared<PDFCIDFont>(this);
    CIDFont = cid;
    mCachedCharacterWidths.clear();
    mLatinWidthKnown.reset();
    mSpaceWidth = GetCharacterWidth(U' ');
    CIDFont->GetFontMetrics();
    FindPostScriptName();
    ToUnicode = std::make_shared<PDFToUnicodeCMap>(this);
    mLoaded = true;
}

void PDFFont::FindPostScriptName() {
    const PDFTrueTypeFontTable* table = GetTable("name");
    QString name;
    if (table) {
        const QByteArray& d = table->Data;
        const uint32_t count = U16(d, 2);
        const uint32_t strings = U16(d, 4);
        for (uint32_t i = 0; i < count; ++i) {
            // Name records are 12 bytes each after a 6-byte header: platform at +0, name ID at +6,
            // length at +8 and string offset at +10, counted from the string storage. The third
            // record (i = 2) starts at 30, so its name ID is at 36.
            const qint64 r = 6 + 12 * qint64(i);
            // Name ID 6 is the PostScript name. The first such record is used, whatever its
            // platform, and the platform then decides how its bytes are decoded.
            if (U16(d, r + 6) != 6) {
                continue;
            }
            const QByteArray bytes = d.mid(strings + U16(d, r + 10), U16(d, r + 8));
            const uint32_t platform = U16(d, r);
            if (platform == 0 || platform == 3) {
                name = Encodings::Decode(bytes, TextEncoding::UTF16BE);
            } else if (platform == 1) {
                name = Encodings::Decode(bytes, TextEncoding::MacRoman);
            } else {
                name = QString::fromUtf8(bytes);
            }
            break;
        }
    }
    QByteArray ps = PDFUtil::PDFName(name.toUtf8());
    // When the table gives no usable name, the face's own PostScript name stands in, and after
    // that its family name.
    if (ps.isEmpty()) {
        ps = PDFUtil::PDFName(mFace.postScriptName.toUtf8());
    }
    if (ps.isEmpty()) {
        ps = PDFUtil::PDFName(mFace.family.toUtf8());
    }
    mPostScriptFontName = ps;
}

void PDFFont::RequireLoaded() const {
    // Tests CIDFont rather than mLoaded, so a font that was cleared after a write is refused as
    // well as one never loaded.
    if (!CIDFont) {
        throw NilObjectException(QStringLiteral("The font \"%1\" is not loaded.").arg(mFontName));
    }
}

// Gives the glyph of a character, or 0 when a platform 1 map cannot express it. Such a map is
// keyed by Mac Roman bytes, so U+00E9 is looked up as 0x8E; other maps take the code point itself.
int PDFFont::GlyphForCharacter(char32_t unicode) const {
    const PDFTrueTypeCMapSubtable* table = GetDefaultEncodingTable();
    if (table->PlatformID == 1) {
        // Without this check the cast below would cut the value: U+1F600 would be looked up as
        // U+F600.
        if (unicode > 0xFFFF) {
            return 0;
        }
        const int byte = Encodings::UnicodeToByte(static_cast<char16_t>(unicode), TextEncoding::MacRoman);
        return byte < 0 ? 0 : table->GetGlyphIndex(byte);
    }
    return table->GetGlyphIndex(unicode);
}

double PDFFont::GetCharacterWidth(char32_t unicode) {
    RequireLoaded();
    // Low code points use a flat table and the rest a map. A separate bit marks a slot as filled,
    // so a width of 0 is remembered too instead of being measured again.
    if (unicode < mLatinWidths.size()) {
        if (!mLatinWidthKnown.test(unicode)) {
            mLatinWidths[unicode] = CIDFont->GlyphWidth(GlyphForCharacter(unicode));
            mLatinWidthKnown.set(unicode);
        }
        return mLatinWidths[unicode];
    }
    const auto it = mCachedCharacterWidths.find(unicode);
    if (it != mCachedCharacterWidths.end()) {
        return it->second;
    }
    const double w = CIDFont->GlyphWidth(GlyphForCharacter(unicode));
    mCachedCharacterWidths.emplace(unicode, w);
    return w;
}

double PDFFont::GetGlyphWidth(int glyph) const {
    RequireLoaded();
    return CIDFont->GlyphWidth(glyph);
}

// Sums the widths of the characters without applying a font size or kerning; empty text gives 0. A
// surrogate pair counts as one character, so D83D DE00 is measured once as U+1F600, and a lone
// surrogate is measured as U+FFFD.
double PDFFont::GetNormalizedStringWidth(QStringView text) {
    double sum = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        char32_t c = u;
        if (QChar::isSurrogate(u)) {
            if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(u, text[++i].unicode());
            } else {
                c = QChar::ReplacementCharacter;
            }
        }
        sum += GetCharacterWidth(c);
    }
    return sum;
}

const PDFFontMetrics& PDFFont::GetFontMetrics() const {
    RequireLoaded();
    const PDFFontMetrics* m = CIDFont->FontMetrics();
    if (!m) {
        throw NilObjectException(QStringLiteral("The font \"%1\" has no metrics.").arg(mFontName));
    }
    return *m;
}

const PDFTrueTypeFontTable* PDFFont::GetTable(const QByteArray& tag) const {
    RequireLoaded();
    return CIDFont->GetTable(tag);
}

const PDFTrueTypeCMap& PDFFont::GetCMap() const {
    RequireLoaded();
    return CIDFont->GetCMap();
}

const PDFTrueTypeCMapSubtable* PDFFont::GetDefaultEncodingTable() const {
    RequireLoaded();
    const PDFTrueTypeCMapSubtable* table = CIDFont->DefaultEncodingTable();
    // Raising here lets GlyphForCharacter use the table without a null check.
    if (!table) {
        throw NilObjectException(QStringLiteral("The font \"%1\" has no character map.").arg(mFontName));
    }
    return table;
}

QByteArray PDFFont::EncodeText(const QString& text) {
    QByteArray out;
    AppendEncodedText(out, text);
    return out;
}

// Appends the text as a PDF string operand, and nothing at all, not even delimiters, when it is
// empty. The font must have been added to the write first, or ShouldEmbed does not yet hold this
// write's choice.
void PDFFont::AppendEncodedText(QByteArray& out, const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    if (ShouldEmbed) {
        out += '<';
        for (const char32_t c : text.toUcs4()) {
            const int glyph = GlyphForCharacter(c);
            // Glyph 0 means the font lacks the character, so it is not recorded as used. Its code
            // is still written below, which keeps one code per character.
            if (glyph != 0) {
                mUsedGlyphs.emplace(glyph, QString::fromUcs4(&c, 1));
            }
            // Four hex digits make the two-byte codes that /Identity-H expects: glyph 36 becomes
            // 0024.
            out += PDFUtil::FHex(glyph, 4);
        }
        out += '>';
        return;
    }
    // Matches the /WinAnsiEncoding named in the font object; a character outside that set is
    // written as '?'.
    const QByteArray bytes = Encodings::Encode(text, TextEncoding::Windows1252, '?');
    out += '(';
    // Runs without a byte to escape are copied whole.
    qsizetype run = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        if (b == '\\' || b == '(' || b == ')') {
            out.append(bytes.constData() + run, i - run);
            out += '\\';
            // The new run starts at the escaped byte itself, which is then copied after its
            // backslash. For a(b the first run is a, then comes the backslash, then the run (b.
            run = i;
        }
    }
    out.append(bytes.constData() + run, bytes.size() - run);
    out += ')';
}

void PDFFont::_AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage* settings) {
    if (!settings) {
        throw NilObjectException(QStringLiteral("A font needs the settings of the write."));
    }
    // A number means an earlier page already added this font, so its objects are not listed twice
    // and the embedding choice stays as made.
    if (mObjectIndex >= 1) {
        return;
    }
    RequireLoaded();
    // Asking for embedding is not enough; where the font's permission refuses it, the font falls
    // back to the single-byte form.
    ShouldEmbed = settings->EmbedFonts && CanLegallyEmbed();
    if (ShouldEmbed) {
        CIDFont->_AddObjects(objects, nullptr);
        ToUnicode->_AddObjects(objects, nullptr);
    } else if (!IsStandardFont()) {
        CIDFont->FontDescriptor->_AddObjects(objects, nullptr);
        mWidthsForSimpleFont = std::make_shared<PDFFontGlyphMetricsArray>(this);
        mWidthsForSimpleFont->_AddObjects(objects, nullptr);
    }
    mObjectIndex = AppendSelf(objects);
}

// The three branches mirror those of _AddObjects, so each refers just to objects that were added
// for that case. A change to one method needs the same change in the other.
QByteArray PDFFont::_GetPDFCode(qint64 byteOffset) {
    mByteOffset = byteOffset;
    QByteArray out = FStr(mObjectIndex) + " 0 obj << /Type /Font ";
    if (ShouldEmbed) {
        if (!CIDFont || !ToUnicode) {
            throw NilObjectException(QStringLiteral("The font \"%1\" was cleared.").arg(mFontName));
        }
        out += "/Subtype /Type0 /BaseFont /" + PostScriptName() + " /Encoding /Identity-H /DescendantFonts [ " +
               FStr(CIDFont->_GetObjectIndex()) + " 0 R ] /ToUnicode " + FStr(ToUnicode->_GetObjectIndex()) + " 0 R ";
    } else if (IsStandardFont()) {
        // A Type1 font without widths must carry one of the standard names.
        out += "/Subtype /Type1 /BaseFont /" + MakeStandardFontPostScriptName() + " /Encoding /WinAnsiEncoding ";
    } else {
        if (!CIDFont || !mWidthsForSimpleFont) {
            throw NilObjectException(QStringLiteral("The font \"%1\" was cleared.").arg(mFontName));
        }
        // The range 0 to 255 means the widths array must hold 256 entries.
        out += "/Subtype /TrueType /BaseFont /" + PostScriptName() +
               " /Encoding /WinAnsiEncoding /FirstChar 0 /LastChar 255 /Widths " +
               FStr(mWidthsForSimpleFont->_GetObjectIndex()) + " 0 R /FontDescriptor " +
               FStr(CIDFont->FontDescriptor->_GetObjectIndex()) + " 0 R ";
    }
    out += ">> endobj\n";
    return out;
}

// Name, face and style stay, but measuring and encoding through the character map raise until
// LoadFontData runs again.
void PDFFont::_ClearReferences() {
    CIDFont.reset();
    mCachedCharacterWidths.clear();
    mLatinWidthKnown.reset();
    mWidthsForSimpleFont.reset();
    ToUnicode.reset();
}

// ---------------------------------------------------------------------------

std::shared_ptr<PDFFont> PDFFontCache::CreateOrGetCachedFont(const std::shared_ptr<PDFFont>& font, const QString& key) {
    if (!font) {
        throw NilObjectException(QStringLiteral("No font to cache."));
    }
    // On a hit the cached font is returned and the one passed in is left unloaded.
    const auto it = mFonts.find(key);
    if (it != mFonts.end()) {
        return it->second;
    }
    font->LoadFontData(); // a font that fails to load is not cached; a later request tries again
    QByteArray name = font->PostScriptName();
    // Resource names must differ within the cache, yet one face can be cached both embedded and
    // not, under the same PostScript name. The second such font becomes Name_2, the next Name_3.
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const auto& [k, other] : mFonts) {
            taken = taken || other->ResourceName() == name;
        }
        if (!taken) {
            break;
        }
        name = font->PostScriptName() + '_' + QByteArray::number(n);
    }
    font->SetResourceName(name);
    mFonts.emplace(key, font);
    return font;
}

std::shared_ptr<PDFFont> PDFFontCache::CreateOrGetCachedFont(const QString& name, bool bold, bool italic) {
    const Resolved& found = Resolve(name, bold, italic);
    // This suffix differs from the endings used by CreateOrGetFont, so a font made for measuring
    // is a separate instance from the ones numbered in a write.
    const QString key = found.face.Key() + QStringLiteral("|measure");
    if (auto cached = Find(key)) {
        return cached;
    }
    return CreateOrGetCachedFont(std::make_shared<PDFFont>(found.face, name, found.bold, found.italic), key);
}

std::shared_ptr<PDFFont> PDFFontCache::Find(const QString& key) const {
    const auto it = mFonts.find(key);
    return it != mFonts.end() ? it->second : nullptr;
}

// Remembers the outcome of a face lookup per name and style, with the style as two closing
// characters: bold Times is kept as "TimesB-". The returned reference points into mResolved and
// ends with Clear.
const PDFFontCache::Resolved& PDFFontCache::Resolve(const QString& name, bool bold, bool italic) {
    QString request = name;
    request += QLatin1Char(bold ? 'B' : '-');
    request += QLatin1Char(italic ? 'I' : '-');
    const auto it = mResolved.find(request);
    if (it != mResolved.end()) {
        return it->second;
    }
    // Built just for its lookup and not loaded. When nothing is found its exception leaves before
    // anything is stored, so the next request searches again.
    const PDFFont found(name, bold, italic);
    return mResolved.emplace(request, Resolved{found.Face(), found.Bold(), found.Italic()}).first->second;
}

void PDFFontCache::Clear() {
    mFonts.clear();
    mResolved.clear();
}

// ---------------------------------------------------------------------------

namespace PDFUtil {

QString GenerateLongFontName(const QString& name, bool bold, bool italic) {
    return name + (bold ? QStringLiteral(" Bold") : QString()) + (italic ? QStringLiteral(" Italic") : QString());
}

std::shared_ptr<PDFFont> CreateOrGetFont(PDFResourcesDictionary& resources, PDFObjectArray& objects,
                                         const QString& name, bool bold, bool italic, bool embed, const QString& text) {
    // A dictionary without a cache gets its own, and its fonts are then shared no further than
    // that cache reaches.
    if (!resources.FontCache) {
        resources.FontCache = std::make_shared<PDFFontCache>();
    }
    const PDFFontCache::Resolved& found = resources.FontCache->Resolve(name, bold, italic);
    // Text outside Windows-1252 cannot be written in the single-byte form, so embedding is
    // requested for it even when the write does not ask for any.
    const bool needsUnicode = !text.isEmpty() && !Encodings::CanEncode(text, TextEncoding::Windows1252);
    const bool wantEmbed = embed || needsUnicode;
    // The mark keeps both forms apart on one page: "Helvetica Bold" for plain text and "Helvetica
    // Bold [Unicode]" for the rest. With embedding on, both use the same form and need no mark.
    const QString key = GenerateLongFontName(name, found.bold, found.italic) +
                        (wantEmbed && !embed ? QStringLiteral(" [Unicode]") : QString());
    if (auto existing = resources.FindFont(key)) {
        return existing;
    }
    auto font = std::make_shared<PDFFont>(found.face, name, found.bold, found.italic);
    // The standard name is part of the key because one face can be reached by a standard name and
    // by another name, and the two are written as different kinds of font object.
    const QString cacheKey =
        font->Face().Key() + QLatin1Char('|') +
        (font->IsStandardFont() ? QString::fromLatin1(font->MakeStandardFontPostScriptName()) : QString()) +
        (wantEmbed ? QStringLiteral("|E") : QStringLiteral("|N"));
    auto cached = resources.FontCache->CreateOrGetCachedFont(font, cacheKey);
    resources.Fonts.emplace_back(key, cached);
    PDFDocumentInfoForPDFPage settings;
    settings.EmbedFonts = wantEmbed;
    // Called for a cached font too; one already numbered by an earlier page returns at once.
    cached->_AddObjects(objects, &settings);
    return cached;
}

QByteArray EncodeTextForPDFWithFont(const QString& text, PDFFont& font) {
    return font.EncodeText(text);
}

} // namespace PDFUtil
