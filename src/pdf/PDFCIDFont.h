#pragma once
// The objects behind a system TrueType font: its metrics, font descriptor, CID
// descendant font with glyph widths, the /Widths array of the referenced kind,
// and the ToUnicode map of the embedded kind.

#include "pdf/PDFObject.h"

#include <QByteArray>
#include <memory>
#include <vector>

class PDFFont;
class PDFFontFile;
class PDFTrueTypeCMap;
class PDFTrueTypeCMapSubtable;
class PDFTrueTypeFontTable;

// Font-wide numbers in thousandths of the em (the italic angle in degrees).
class PDFFontMetrics {
public:
    explicit PDFFontMetrics(PDFFont& font);

    float Ascent = 0, Descent = 0, Leading = 0, AvgAdvanceWidth = 0, MaxAdvanceWidth = 0;
    float MinLeftSideBearing = 0, MinRightSideBearing = 0, CapHeight = 0, xHeight = 0, ItalicAngle = 0;
    float UnderlinePosition = 0, UnderlineThickness = 0, StemV = 0, StemH = 0;
    float StrikeoutPosition = 0, StrikeoutThickness = 0;
    // The face's bounding box from its head table.
    float BBoxLeft = 0, BBoxBottom = 0, BBoxRight = 0, BBoxTop = 0;
    bool FixedPitch = false;
    bool Serif = false;
    bool Italic = false;
};

class PDFFontDescriptor : public PDFNumberedObject {
public:
    // Finds, reads and parses the font's file.
    explicit PDFFontDescriptor(PDFFont* font);

    const PDFTrueTypeFontTable* GetTable(const QByteArray& tag) const;
    const PDFTrueTypeCMap& GetCMap() const;
    void GetFontMetrics();
    std::shared_ptr<PDFFontMetrics> Metrics;

    // Adds the font program first when the font is embedded.
    void _AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage*) override;
    QByteArray _GetPDFCode(qint64 byteOffset) override;
    void _ClearReferences() override;

private:
    PDFFont* mFont = nullptr;
    std::shared_ptr<PDFFontFile> mFontFile;
};

class PDFCIDFont : public PDFNumberedObject {
public:
    // Raises PDFDocumentException 5 when hhea, head, hmtx or post is missing or
    // too short, when unitsPerEm is 0, or when no character map is usable.
    explicit PDFCIDFont(PDFFont* font);

    const PDFTrueTypeFontTable* GetTable(const QByteArray& tag) const;
    const PDFTrueTypeCMap& GetCMap() const;
    // 0 outside the font's glyphs; glyphs beyond the horizontal metrics take the last advance.
    double GlyphWidth(int glyph) const;
    const PDFTrueTypeCMapSubtable* DefaultEncodingTable() const { return mDefaultEncodingTable.get(); }
    void GetFontMetrics();
    const PDFFontMetrics* FontMetrics() const;

    std::shared_ptr<PDFFontDescriptor> FontDescriptor;
    std::vector<double> mGlyphWidths;
    int UnitsPerEM = 0;

    void _AddObjects(PDFObjectArray& objects, const PDFDocumentInfoForPDFPage*) override;
    QByteArray _GetPDFCode(qint64 byteOffset) override;
    void _ClearReferences() override;

protected:
    void FillWidthsArray();
    QByteArray GetWidthsArray() const;

    PDFFont* mFont = nullptr;
    std::shared_ptr<PDFTrueTypeCMapSubtable> mDefaultEncodingTable;
};

// The /Widths array (codes 0 to 255 in WinAnsi) of a referenced TrueType font.
class PDFFontGlyphMetricsArray : public PDFNumberedObject {
public:
    explicit PDFFontGlyphMetricsArray(PDFFont* font) : mFont(font) {}
    QByteArray _GetPDFCode(qint64 byteOffset) override;
    void _ClearReferences() override { mFont = nullptr; }

private:
    PDFFont* mFont = nullptr;
};

// Maps the glyph ids an embedded font's text uses back to their characters.
class PDFToUnicodeCMap : public PDFNumberedObject {
public:
    explicit PDFToUnicodeCMap(PDFFont* font) : mFont(font) {}
    QByteArray _GetPDFCode(qint64 byteOffset) override;
    void _ClearReferences() override { mFont = nullptr; }
    // The CMap program alone.
    QByteArray CMapText() const;

private:
    PDFFont* mFont = nullptr;
};
