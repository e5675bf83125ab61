#pragma once
// The styled text box: text whose font, size, colour and flags change along
// the way, kept as style runs in reading order, laid out as one flow of lines
// and written as one text object followed by the runs' underline and
// strike-through strokes.
//
// The runs build the lines together: each continues the line where the one
// before stopped, and records per line of the box the width, height and
// descent that line has reached. A line's baseline lies lower than the one
// before by its own height; Top is the baseline of the first line.
//
// Layout is done afresh for every size, point and code request. Fonts come
// from the measuring fonts while the box is measured and from the page's
// resources when it is written, as for PDFText.

#include "pdf/PDFText.h"

#include <QString>
#include <memory>
#include <vector>

class StyledText;
struct StyleRun;

class PDFStyleRun {
public:
    PDFStyleRun(QString text, QString font, double size);
    // The run's text, font, size, bold, italic, underline and colour; an empty
    // font name becomes "Helvetica".
    explicit PDFStyleRun(const StyleRun& run);
    virtual ~PDFStyleRun() = default;

    QString Text;
    QString Font;
    double Size = 12;
    uint32_t FillColor = 0x000000;
    bool Bold = false;
    bool Italic = false;
    double CharacterSpacing = 1.0;
    double WordSpacing = 1.0;
    bool Fill = true;
    bool Stroke = false;
    uint32_t StrokeColor = 0x000000;
    bool Underline = false;
    bool StrikeThrough = false;
    // The colour space the box hands down before asking for code.
    int _colorspace = 0;

    void CopyStyleRun(const StyleRun& run, bool copyText);
    void CopyPDFText(const PDFText& text, bool copyText);
    // True when the two may be merged into one run.
    bool _StyleMatches(const PDFStyleRun& other) const;

    double Ascent();
    // Positive below the baseline; uses the current font.
    double Descent();
    double LineHeight();
    // Lines × Size, in whole points.
    int _GetHeight() const;

    // Lays the run out on the box's lines, continuing the last (open) one.
    void _CacheWrappedLines(double width, bool wrap, std::vector<double>& lineWidths, std::vector<double>& lineHeights,
                            std::vector<double>& lineDescents);
    // The run's part of the box's text object; x is the shared start of the
    // current text line, carried from run to run.
    QByteArray _GetPDFCode(double width, int alignment, const std::vector<double>& lineWidths,
                           const std::vector<double>& lineHeights, PDFGraphicsState& state, double& x);
    QByteArray _GetUnderlineCode(double width, int alignment, const std::vector<double>& lineWidths,
                                 const std::vector<double>& lineHeights, PDFGraphicsState& state);
    void _AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts);

    // The layout of the last _CacheWrappedLines.
    const std::vector<QString>& WrappedLines() const { return mCachedWrappedLines; }
    int FirstLineMetricsIndex() const { return mFirstLineMetricsIndex; }
    double FirstLineXOffset() const { return mFirstLineXOffset; }

protected:
    double GetStringWidth(const QString& text, double scale);
    void WrapLine(const QString& paragraph, double scale, double width, std::vector<double>& lineWidths,
                  std::vector<double>& lineHeights, std::vector<double>& lineDescents);
    QByteArray GetTextCode(double width, int alignment, const std::vector<double>& lineWidths,
                           const std::vector<double>& lineHeights, PDFGraphicsState& state, double& x);
    void VerifyFont();
    // Where element i starts, from the box's left edge.
    double LineStart(size_t i, double width, int alignment, const std::vector<double>& lineWidths) const;

    PDFTextFont mFont;
    std::vector<QString> mCachedWrappedLines;
    double mFirstLineXOffset = 0;
    int mFirstLineMetricsIndex = 0;
};

class PDFStyledText : public PDFVectorShapeBase {
public:
    PDFStyledText(int left, int top);

    int Left = 0;
    int Top = 0;
    // Wrapping width; 0 or less: no wrapping and no clipping.
    int Width = 0;
    // 0 left; n: each line shifted by (Width - line width) / n.
    int Alignment = 0;
    bool Wrap = true;
    bool Clip = false;

    // Appends the text's runs, merging each with the box's last run when their
    // styles match (the first run of a load is never merged).
    void LoadStyledText(const StyledText& text, bool clear);
    void AppendStyleRun(std::shared_ptr<PDFStyleRun> run);
    void RemoveStyleRun(int index); // OutOfBoundsException outside
    void RemoveStyleRun(const std::shared_ptr<PDFStyleRun>& run);
    int StyleRunCount() const { return static_cast<int>(mRuns.size()); }
    std::shared_ptr<PDFStyleRun> StyleRun(int index) const; // OutOfBoundsException outside

    double CalculateVisibleTop();
    // The lines of the latest layout.
    const std::vector<double>& LineWidths() const { return mLineWidths; }
    const std::vector<double>& LineHeights() const { return mLineHeights; }

protected:
    void AdjustLeftEvent(double delta) override;
    void AdjustTopEvent(double delta) override;
    PDFVectorPtr GetPointTopLeft() override;
    PDFVectorPtr GetPointBottomLeft() override;
    PDFVectorPtr GetPointBottomRight() override;
    PDFVectorPtr GetPointCenter() override;
    PDFVectorPtr GetPointTopRight() override;
    QByteArray GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                          PDFGraphicsState& state) override;
    void AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) override;
    double GetObjectWidth() override;
    double GetObjectHeight() override;
    double GetObjectLeft() override { return Left; }
    double GetObjectTop() override { return Top; }

    void CacheWrappedLines();

    std::vector<std::shared_ptr<PDFStyleRun>> mRuns;
    std::vector<double> mLineWidths;
    std::vector<double> mLineHeights;
    std::vector<double> mLineDescents;
    double mCachedWidth = 0;
    double mCachedHeight = 0;
    double mCachedFirstLineHeight = 0;
    double mLastLineDescent = 0;
};
