#pragma once
// The single-style text box: one text in one font, size, style and colour,
// cut into paragraphs at line ends, wrapped at spaces to the box's width (a
// word wider than the box also after its '/', '?', '&' and '-'),
// measured with the font's metrics and written as one text object, followed by
// its underline and strike-through strokes.
//
// Top is the baseline of the first line (the visible top edge lies higher by
// the ascent). Lines stand LineSpacing × LineHeight apart whatever the
// alignment, so the written text covers exactly CalculateHeight.
//
// A box measures itself before any document is written: it makes its font
// from the process-wide measuring fonts the first time it needs one. When the
// page is written it takes the page's font (registered in the page resources)
// and wraps again with it. A family that is not installed raises
// PDFDocumentException 7 from whatever needed the font.

#include "pdf/PDFContentBase.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PDFFont;

// The font a text measures and writes with, and the request it was made for.
class PDFTextFont {
public:
    // The font held when it was made for this family and style (or is of this
    // style) and still holds its data; otherwise a font from the process-wide
    // measuring fonts, whose found style the caller may read from the font.
    PDFFont& Verify(const QString& name, bool bold, bool italic);
    // The page's font for the request, listed in its resources and added to
    // the write (embedded when asked, or when `text` needs more than WinAnsi).
    PDFFont& Register(PDFResourcesDictionary& resources, PDFObjectArray& objects, const QString& name, bool bold,
                      bool italic, bool embed, const QString& text);
    void Reset() { mFont.reset(); }
    bool IsSet() const { return mFont != nullptr; }
    const std::shared_ptr<PDFFont>& Shared() const { return mFont; }
    // The font in use; NilObjectException when there is none.
    PDFFont& Font() const;
    // Measures of the font in use at a size, in points: the text's advance
    // widths (no kerning, no spacing), the ascent, and the descent (positive
    // below the baseline).
    double StringWidth(QStringView text, double size) const;
    double Ascent(double size) const;
    double Descent(double size) const;

private:
    std::shared_ptr<PDFFont> mFont;
    QString mName;
    bool mBold = false;
    bool mItalic = false;
};

namespace PDFTextLayout {
// The paragraphs of a text: cut at every line end (CR, LF or CR LF); an empty
// text is one empty paragraph.
QStringList Paragraphs(const QString& text);
// The same paragraphs handed to `each` in order, as views into the text.
template <typename Each> void ForEachParagraph(QStringView text, Each&& each) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            each(text.sliced(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            start = i + 1;
        }
    }
    each(text.sliced(start));
}
// A fraction made a whole number of points (halves away from zero).
double Whole(double value);
// A word (no blanks) cut into pieces no wider than `width`, each as long as
// fits: a piece ends after the last '/', '?', '&' or '-' that keeps it within
// the width (the parts of an address). Where none does, with `inside` the
// piece ends between two characters (never inside a surrogate pair; at least
// one character a piece), without it the piece runs on to its next break
// character. `advance` gives a character's width; widths add up (no
// kerning). A word that fits is one piece.
QStringList BreakWord(const QString& word, double width, bool inside,
                      const std::function<double(const QString&)>& advance);
} // namespace PDFTextLayout

class PDFText : public PDFVectorShapeBase {
public:
    PDFText(QString text, QString font, double size, double left, double top);

    QString Text;
    QString Font;
    double Size = 12;
    double Left = 0;
    double Top = 0;
    // Wrapping, clipping and alignment width; 0 or less: none.
    double Width = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeThrough = false;
    bool Wrap = true;
    bool Clip = false;
    // 0 left; 1 right; 2 centred; n: each line shifted by (Width - line width) / n.
    int Alignment = 0;
    // Factors around 1: the extra space is the factor less 1 point.
    double CharacterSpacing = 1.0;
    double WordSpacing = 1.0;
    double LineSpacing = 1.0;

    double CalculateHeight();
    int CalculateActualWidth();
    double CalculateVisibleTop();
    double Ascent();
    // Positive below the baseline.
    double Descent();
    double LineHeight();

    // The lines and widths of the latest wrap.
    const std::vector<QString>& WrappedLines() const { return mCachedWrappedLines; }
    const std::vector<double>& WrappedLineWidths() const { return mCachedWrappedLineWidths; }

protected:
    void AdjustLeftEvent(double delta) override { Left += delta; }
    void AdjustTopEvent(double delta) override { Top += delta; }
    PDFVectorPtr GetPointBottomLeft() override;
    PDFVectorPtr GetPointBottomRight() override;
    PDFVectorPtr GetPointCenter() override;
    PDFVectorPtr GetPointTopLeft() override;
    PDFVectorPtr GetPointTopRight() override;
    QByteArray GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                          PDFGraphicsState& state) override;
    void AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                       PDFGraphicsState& state) override;
    void AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) override;

    double GetStringWidth(QStringView text, double scale);
    void VerifyFont();
    void CacheWrappedLines();
    void WrapLine(QStringView paragraph, double scale);
    void AppendTextCode(QByteArray& out, int x);
    void AppendUnderlineCode(QByteArray& out, PDFGraphicsState& state);

    // The box's width for its corner points.
    double BoxWidth();
    // The distance between baselines.
    double LineStep();
    // Where line i starts, relative to the left edge.
    double LineShift(size_t i) const;

    PDFTextFont mFont;
    std::vector<QString> mCachedWrappedLines;
    std::vector<double> mCachedWrappedLineWidths;

private:
    // What the latest wrap was made from: it stands until one of them changes.
    struct WrapInputs {
        QString text;
        double size = 0;
        double width = 0;
        bool wrap = false;
        // The face measured with (a page's font and the measuring font of one
        // face give the same widths).
        QString faceFile;
        int faceIndex = 0;
        QString facePostScriptName;
    };
    std::optional<WrapInputs> mWrapped;
};
