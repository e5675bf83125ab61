#pragma once
// A font of a PDF document, asked for by family name and style. The system face
// is found through fontconfig (FontLocator), its file parsed by our own code; it
// then measures text and is written in one of three kinds:
//  - embedded: Type0 with Identity-H, a CIDFontType2 descendant, the font
//    program and a ToUnicode map of the glyphs the document uses;
//  - standard: a Type1 font named by its standard name ("Helvetica-Bold"),
//    WinAnsi encoded, for the families Times, Helvetica, Courier, Symbol and
//    Zapf Dingbats;
//  - referenced TrueType: WinAnsi encoded with /Widths and a descriptor.
// Widths are in thousandths of the em.

#include "pdf/FontLocator.h"
#include "pdf/PDFObject.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <unordered_map>

class PDFCIDFont;
class PDFFontGlyphMetricsArray;
class PDFToUnicodeCMap;
class PDFTrueTypeCMap;
class PDFTrueTypeCMapSubtable;
class PDFTrueTypeFontTable;
class PDFFontMetrics;

class PDFFont : public PDFNumberedObject {
public:
    // Finds the system face for the name and style (the style reported afterwards
    // is the one found). Raises PDFDocumentException 7 when neither the family
    // nor a family with its metrics is installed.
    PDFFont(const QString& name, bool bold, bool italic);
    // A font for a face that is already known (its file and index).
    PDFFont(const FontFace& face, const QString& name, bool bold, bool italic);
    ~PDFFont() override;

    const QString& FontName() const { return mFontName; }
    bool Bold() const { return mBold; }
    bool Italic() const { return mItalic; }
    const FontFace& Face() const { return mFace; }
    // Family names compare without regard to case.
    bool Matches(const PDFFont& other) const;
    // From the face's name table (empty until loaded).
    QByteArray PostScriptName() const { return mPostScriptFontName; }
    // The name the page resources list the font under and text selects it by;
    // unique among the fonts of one write.
    QByteArray ResourceName() const { return mResourceName.isEmpty() ? mPostScriptFontName : mResourceName; }
    void SetResourceName(const QByteArray& name) { mResourceName = name; }

    bool IsStandardFont() const;
    QByteArray MakeStandardFontPostScriptName() const;
    // False when the face's OS/2 fsType forbids embedding (restricted licence or
    // bitmap embedding only).
    bool CanLegallyEmbed() const;

    // Reads the face's file and tables. Raises PDFDocumentException 1, 2, 3, 5 or 10.
    void LoadFontData();

    // Measuring (needs loaded data).
    double GetCharacterWidth(char32_t unicode);
    double GetGlyphWidth(int glyph) const;
    // The widths of the text's characters added up (an unpaired surrogate
    // counts as U+FFFD).
    double GetNormalizedStringWidth(QStringView text);
    double SpaceWidth() const { return mSpaceWidth; }
    const PDFFontMetrics& GetFontMetrics() const;
    const PDFTrueTypeFontTable* GetTable(const QByteArray& tag) const;
    const PDFTrueTypeCMap& GetCMap() const;
    const PDFTrueTypeCMapSubtable* GetDefaultEncodingTable() const;
    // The glyph for a character: through a Unicode subtable by code point, through
    // a Macintosh Roman subtable by its Mac Roman byte.
    int GlyphForCharacter(char32_t unicode) const;

    // The operand of a text-showing operator: "<glyph ids>" for an embedded font
    // (the glyphs are remembered for the ToUnicode map), else "(WinAnsi bytes)".
    QByteArray EncodeText(const QString& text);
    void AppendEncodedText(QByteArray& out, const QString& text);
    // Glyphs written so far and the text each stands for.
    const std::map<int, QString>& UsedGlyphs() const { return mUsedGlyphs; }

    bool ShouldEmbed = false;
    std::shared_ptr<PDFCIDFont> CIDFont;

    void _AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage* settings) override;
    QByteArray _GetPDFCode(qint64 byteOffset) override;
    void _ClearReferences() override;

protected:
    void FindATSFontHandle();
    void FindPostScriptName();
    void RequireLoaded() const;

    bool mBold = false;
    QString mFontName;
    bool mItalic = false;
    FontFace mFace;
    QByteArray mPostScriptFontName;
    QByteArray mResourceName;
    double mSpaceWidth = 0;
    std::unordered_map<char32_t, double> mCachedCharacterWidths;
    // The widths of the first 256 characters, most text's, once looked up.
    std::array<double, 256> mLatinWidths{};
    std::bitset<256> mLatinWidthKnown;
    std::shared_ptr<PDFFontGlyphMetricsArray> mWidthsForSimpleFont;
    std::shared_ptr<PDFToUnicodeCMap> ToUnicode;
    std::map<int, QString> mUsedGlyphs;
    bool mLoaded = false;
};

// The fonts of one write (or of one measuring session): one loaded font per
// resolved face and kind, with resource names unique among them.
class PDFFontCache {
public:
    // The font cached under the key, or `font`, which is then loaded and cached.
    std::shared_ptr<PDFFont> CreateOrGetCachedFont(const std::shared_ptr<PDFFont>& font, const QString& key);
    // The font cached under the key; nullptr when there is none.
    std::shared_ptr<PDFFont> Find(const QString& key) const;
    // A font for measuring: made, looked up by its face, loaded once.
    std::shared_ptr<PDFFont> CreateOrGetCachedFont(const QString& name, bool bold, bool italic);
    // What the system gives for a family and style (the face and the style
    // found), looked up once per request; PDFDocumentException 7 as PDFFont.
    struct Resolved {
        FontFace face;
        bool bold = false;
        bool italic = false;
    };
    const Resolved& Resolve(const QString& name, bool bold, bool italic);
    void Clear();

private:
    std::map<QString, std::shared_ptr<PDFFont>> mFonts;
    std::map<QString, Resolved> mResolved;
};

class PDFResourcesDictionary;

namespace PDFUtil {

// "Name", "Name Bold", "Name Italic", "Name Bold Italic".
QString GenerateLongFontName(const QString& name, bool bold, bool italic);
// The font registered in the page's resources for the family and style, made,
// loaded and added to the write when the page does not have it yet. The first
// registration decides the font's kind: embedded when `embed` (and the face
// allows it); text that WinAnsi cannot hold (`text`, when given) always asks
// for an embedded font, so that it comes out right.
std::shared_ptr<PDFFont> CreateOrGetFont(PDFResourcesDictionary& resources, PDFObjectArray& objects,
                                         const QString& name, bool bold, bool italic, bool embed,
                                         const QString& text = {});
// The encoded operand for the font (empty for an empty text).
QByteArray EncodeTextForPDFWithFont(const QString& text, PDFFont& font);

} // namespace PDFUtil
