/*
 * Lays out a flow of differently styled runs and turns it into PDF text operators. The box seeds
 * three parallel per-line vectors with one open line and hands them to its runs in order; each run
 * appends its pieces and remembers the index of its first line, so that piece i belongs to line
 * first + i. Code is then written in two passes over the runs, text first and strokes second. Both
 * need the finished vectors, because a line's height and aligned start are settled only once the
 * last run on it is laid out.
 */
#include "pdf/PDFStyledText.h"

#include "pdf/PDFCIDFont.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFFont.h"
#include "pdf/PDFGraphicsState.h"
#include "pdf/PDFUtil.h"
#include "runtime/RuntimeException.h"
#include "runtime/StyledText.h"

#include <algorithm>
#include <cmath>

using PDFUtil::FStr;
using PDFUtil::kLF;

// ---------------------------------------------------------------------------
// Style run

PDFStyleRun::PDFStyleRun(QString text, QString font, double size)
    : Text(std::move(text)), Font(std::move(font)), Size(size) {}

// Delegates with placeholder values that CopyStyleRun overwrites at once.
PDFStyleRun::PDFStyleRun(const ::StyleRun& run) : PDFStyleRun(QString(), QString(), 12) {
    CopyStyleRun(run, true);
}

// Changes only the fields assigned here: spacing, the fill and stroke switches, the stroke colour
// and strike-through keep the values they had.
void PDFStyleRun::CopyStyleRun(const ::StyleRun& run, bool copyText) {
    if (copyText) {
        Text = run.Text;
    }
    Font = run.Font;
    Size = run.Size;
    Bold = run.Bold;
    Italic = run.Italic;
    Underline = run.Underline;
    FillColor = run.TextColor;
    if (Font.isEmpty()) {
        Font = QStringLiteral("Helvetica");
    }
}

// Leaves out _colorspace, which the box sets anew before each code request.
void PDFStyleRun::CopyPDFText(const PDFText& text, bool copyText) {
    Bold = text.Bold;
    CharacterSpacing = text.CharacterSpacing;
    Fill = text.Fill();
    FillColor = text.FillColor();
    Font = text.Font;
    Italic = text.Italic;
    Stroke = text.Stroke();
    StrokeColor = text.StrokeColor();
    Size = text.Size;
    Underline = text.Underline;
    StrikeThrough = text.StrikeThrough;
    WordSpacing = text.WordSpacing;
    if (copyText) {
        Text = text.Text;
    }
}

// A colour counts only while its paint is switched on: two runs with Fill off match even if their
// fill colours differ. Text is not compared, and sizes must be exactly equal.
bool PDFStyleRun::_StyleMatches(const PDFStyleRun& o) const {
    return Bold == o.Bold && CharacterSpacing == o.CharacterSpacing && Fill == o.Fill &&
           (FillColor == o.FillColor || !Fill) && Font.compare(o.Font, Qt::CaseInsensitive) == 0 &&
           Italic == o.Italic && Size == o.Size && StrikeThrough == o.StrikeThrough && Stroke == o.Stroke &&
           (StrokeColor == o.StrokeColor || !Stroke) && Underline == o.Underline && WordSpacing == o.WordSpacing &&
           _colorspace == o._colorspace;
}

void PDFStyleRun::VerifyFont() {
    mFont.Verify(Font, Bold, Italic);
}

// Callers pass Size * 0.001 as the scale; multiplying by 1000 gives the point size back, so 12
// arrives as 0.012 and is measured as 12.
double PDFStyleRun::GetStringWidth(const QString& text, double scale) {
    return mFont.StringWidth(text, scale * 1000);
}

double PDFStyleRun::Ascent() {
    VerifyFont();
    return mFont.Ascent(Size);
}

double PDFStyleRun::Descent() {
    if (!mFont.IsSet()) {
        VerifyFont();
    }
    return mFont.Descent(Size);
}

// Ascent goes first because it verifies the font; Descent then reads the same one.
double PDFStyleRun::LineHeight() {
    return Ascent() + Descent();
}

int PDFStyleRun::_GetHeight() const {
    return static_cast<int>(PDFTextLayout::Whole(static_cast<double>(mCachedWrappedLines.size()) * Size));
}

// Replaces a measuring font by the page's own. The later layout keeps it, since Verify recognises
// the name and style recorded here.
void PDFStyleRun::_AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) {
    mFont.Register(resources, objects, Font, Bold, Italic, embedFonts, Text);
}

// Needs vectors of equal length with at least one entry, the last being the open line. The index
// and offset of that line are stored before wrapping, as WrapLine overwrites its width; a run that
// follows 30 points of text gets 30 as its first offset.
void PDFStyleRun::_CacheWrappedLines(double width, bool wrap, std::vector<double>& lineWidths,
                                     std::vector<double>& lineHeights, std::vector<double>& lineDescents) {
    VerifyFont();
    mCachedWrappedLines.clear();
    mFirstLineMetricsIndex = static_cast<int>(lineWidths.size()) - 1;
    mFirstLineXOffset = lineWidths.back();
    const double scale = Size * 0.001;
    for (const QString& paragraph : PDFTextLayout::Paragraphs(Text)) {
        WrapLine(paragraph, scale, wrap ? width : 0, lineWidths, lineHeights, lineDescents);
    }
    // The line the last paragraph opened goes again: the run's last line stays
    // open for the next run.
    lineWidths.pop_back();
    lineHeights.pop_back();
    lineDescents.pop_back();
}

// Puts one paragraph on the line that is open on entry, then leaves a new empty line open behind
// it. One piece is cached for each line touched, even when it is empty, which keeps pieces and
// line indexes in step.
void PDFStyleRun::WrapLine(const QString& paragraph, double scale, double width, std::vector<double>& lineWidths,
                           std::vector<double>& lineHeights, std::vector<double>& lineDescents) {
    size_t c = lineWidths.size() - 1;
    const double lineHeight = LineHeight();
    const double descent = Descent();
    // Runs sharing a line each raise its height and descent to their own if larger: 14 after 21
    // leaves 21. The width is replaced instead, because lineWidth already includes what earlier
    // runs put there.
    const auto close = [&](double lineWidth) {
        lineWidths[c] = lineWidth;
        lineHeights[c] = std::max(lineHeights[c], lineHeight);
        lineDescents[c] = std::max(lineDescents[c], descent);
    };
    const auto open = [&] {
        lineWidths.push_back(0);
        lineHeights.push_back(0);
        lineDescents.push_back(0);
    };
    if (width <= 0) {
        mCachedWrappedLines.push_back(paragraph);
        close(lineWidths[c] + GetStringWidth(paragraph, scale));
        open();
        return;
    }
    // The space is counted before every word and taken off again on closing. With width 100, space
    // 3 and words of 40, 50 and 30, pos runs 43, 96, and 129 would be too much: the line closes at
    // 93 and the next one starts at 33.
    const double space = mFont.Font().SpaceWidth() * scale;
    double pos = lineWidths[c];
    QString acc; // the text for line c, each word preceded by one space
    for (const QString& word : paragraph.split(QLatin1Char(' '))) {
        const double wordWidth = GetStringWidth(word, scale);
        const double next = pos + space + wordWidth;
        if (next > width) {
            // With nothing of this run on the line, its width and height stay as earlier runs left
            // them. The empty piece cached below still stands for that line.
            if (!acc.isEmpty()) {
                close(pos - space);
            }
            open();
            ++c;
            mCachedWrappedLines.push_back(acc.mid(1));
            acc = QLatin1Char(' ') + word;
            pos = space + wordWidth;
        } else {
            acc += QLatin1Char(' ') + word;
            pos = next;
        }
    }
    close(pos - space);
    open();
    mCachedWrappedLines.push_back(acc.mid(1));
}

// Only the first piece carries the offset left by earlier runs; later pieces begin at the line's
// own start. For width 200, a line of 80 and alignment 2 the shift is 60, so a run beginning 30
// points into that line starts at 90.
double PDFStyleRun::LineStart(size_t i, double width, int alignment, const std::vector<double>& lineWidths) const {
    const size_t j = static_cast<size_t>(mFirstLineMetricsIndex) + i;
    const double shift = alignment != 0 && j < lineWidths.size() ? (width - lineWidths[j]) / alignment : 0;
    return (i == 0 ? mFirstLineXOffset : 0) + shift;
}

QByteArray PDFStyleRun::_GetPDFCode(double width, int alignment, const std::vector<double>& lineWidths,
                                    const std::vector<double>& lineHeights, PDFGraphicsState& state, double& x) {
    // PDF text rendering modes: 2 fills and strokes, 0 fills, 1 strokes. With neither paint the
    // run writes nothing and x stays as it was.
    const int mode = Fill && Stroke ? 2 : Fill ? 0 : Stroke ? 1 : -1;
    if (mode < 0) {
        return {};
    }
    PDFFont& font = mFont.Font();
    QByteArray out = state.Process('/' + font.ResourceName() + ' ' + FStr(Size) + " Tf", PDFGraphicsState::kFont);
    // The spacing properties count from 1, whereas PDF's Tc and Tw take the extra amount, so the
    // default 1 is written as 0.
    out += state.Process(FStr(CharacterSpacing - 1) + " Tc", PDFGraphicsState::kCharacterSpacing);
    out += state.Process(FStr(WordSpacing - 1) + " Tw", PDFGraphicsState::kWordSpacing);
    out += state.Process(FStr(mode) + " Tr", PDFGraphicsState::kTextRenderingMode);
    out += PDFUtil::GetPDFColorCode(Fill, FillColor, Stroke, StrokeColor, _colorspace, state);
    return out + GetTextCode(width, alignment, lineWidths, lineHeights, state, x);
}

// The first piece is shown with Tj, on the line where the previous run stopped; each later one
// uses the ' operator, which drops by the leading and then shows. The leading is therefore set
// before the piece, to the height of the line being moved to.
QByteArray PDFStyleRun::GetTextCode(double width, int alignment, const std::vector<double>& lineWidths,
                                    const std::vector<double>& lineHeights, PDFGraphicsState& state, double& x) {
    PDFFont& font = mFont.Font();
    QByteArray out;
    QByteArray op = "Tj";
    for (size_t i = 0; i < mCachedWrappedLines.size(); ++i) {
        const size_t j = static_cast<size_t>(mFirstLineMetricsIndex) + i;
        if (j < lineHeights.size()) {
            out += state.Process(FStr(lineHeights[j]) + " TL", PDFGraphicsState::kLeading);
        }
        const QByteArray operand = PDFUtil::EncodeTextForPDFWithFont(mCachedWrappedLines[i], font);
        if (!operand.isEmpty()) {
            // Td counts from the start of the current text line, not from the end of the last
            // glyphs, so only the difference is written and x must follow it. If the previous run
            // started at 60 and this one belongs at 90, "30 0 Td" results. Left-aligned text needs
            // no move, as Tj carries on where the last one ended.
            if (alignment != 0) {
                const double target = LineStart(i, width, alignment, lineWidths);
                out += FStr(target - x) + " 0 Td" + kLF;
                x = target;
            }
            // The move down happens inside the ' operator, after the sideways Td above.
            out += operand + op + kLF;
        } else if (i > 0) {
            // An empty piece shows nothing but must still step down, or the following lines would
            // sit one line too high.
            out += QByteArray("T*") + kLF;
        }
        // Set even if the first piece was empty, because the next piece is on a new line either
        // way.
        op = "'";
    }
    return out;
}

QByteArray PDFStyleRun::_GetUnderlineCode(double width, int alignment, const std::vector<double>& lineWidths,
                                          const std::vector<double>& lineHeights, PDFGraphicsState& state) {
    if (!Underline && !StrikeThrough) {
        return {};
    }
    QByteArray out = PDFUtil::GetPDFColorCode(false, 0x000000, true, StrokeColor, _colorspace, state);
    const PDFFontMetrics& metrics = mFont.Font().GetFontMetrics();
    const double s = Size * 0.001;
    // Position and thickness are in thousandths of the font size: a thickness of 50 at size 12
    // gives "0.6 w".
    const auto strokes = [&](double position, double thickness) {
        out += FStr(Size * (thickness * 0.001)) + " w ";
        for (size_t i = 0; i < mCachedWrappedLines.size(); ++i) {
            const size_t j = static_cast<size_t>(mFirstLineMetricsIndex) + i;
            double baseline = 0;
            for (size_t k = 1; k <= j && k < lineHeights.size(); ++k) {
                baseline -= lineHeights[k];
            }
            const double y = baseline + Size * (position * 0.001);
            const double xs = LineStart(i, width, alignment, lineWidths);
            const double len = GetStringWidth(mCachedWrappedLines[i], s);
            out += FStr(xs) + ' ' + FStr(y) + " m " + FStr(xs + len) + ' ' + FStr(y) + " l ";
        }
        out += QByteArray("S") + kLF;
    };
    if (Underline) {
        strokes(metrics.UnderlinePosition, metrics.UnderlineThickness);
    }
    if (StrikeThrough) {
        strokes(metrics.StrikeoutPosition, metrics.StrikeoutThickness);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Styled text box

PDFStyledText::PDFStyledText(int left, int top) : Left(left), Top(top) {}

void PDFStyledText::LoadStyledText(const StyledText& text, bool clear) {
    if (clear) {
        mRuns.clear();
    }
    const auto& runs = text.StyleRuns();
    for (size_t i = 0; i < runs.size(); ++i) {
        auto run = std::make_shared<PDFStyleRun>(runs[i]);
        // Past the first run the last element is always one this load added or extended, so
        // merging never touches runs that were in the box before.
        if (i > 0 && !mRuns.empty() && mRuns.back()->_StyleMatches(*run)) {
            mRuns.back()->Text += run->Text;
        } else {
            mRuns.push_back(std::move(run));
        }
    }
}

// The box shares the run with the caller; later changes to it show up in the next layout.
void PDFStyledText::AppendStyleRun(std::shared_ptr<PDFStyleRun> run) {
    mRuns.push_back(std::move(run));
}

void PDFStyledText::RemoveStyleRun(int index) {
    // Called only for its bounds check, which throws before the erase can use a bad index.
    StyleRun(index);
    mRuns.erase(mRuns.begin() + index);
}

// Compares pointers, not contents, and does nothing when the run is not in the box.
void PDFStyledText::RemoveStyleRun(const std::shared_ptr<PDFStyleRun>& run) {
    const auto it = std::find(mRuns.begin(), mRuns.end(), run);
    if (it != mRuns.end()) {
        mRuns.erase(it);
    }
}

std::shared_ptr<PDFStyleRun> PDFStyledText::StyleRun(int index) const {
    if (index < 0 || index >= StyleRunCount()) {
        throw OutOfBoundsException(QStringLiteral("Style run %1 of %2.").arg(index).arg(StyleRunCount()));
    }
    return mRuns[static_cast<size_t>(index)];
}

// Starts from a single line of zeros, so back() and front() are valid even for a box without runs,
// whose height is then 0.
void PDFStyledText::CacheWrappedLines() {
    mLineWidths.assign(1, 0);
    mLineHeights.assign(1, 0);
    mLineDescents.assign(1, 0);
    for (const auto& run : mRuns) {
        run->_CacheWrappedLines(Width, Wrap, mLineWidths, mLineHeights, mLineDescents);
    }
    mLastLineDescent = mLineDescents.back();
    // Each line counts with its full height and the last one's descent is added once more: heights
    // 14 and 14 with a last descent of 3 give 31.
    mCachedHeight = mLastLineDescent;
    for (const double h : mLineHeights) {
        mCachedHeight += h;
    }
    mCachedFirstLineHeight = mLineHeights.front();
    mCachedWidth = PDFUtil::MaxD(mLineWidths);
}

double PDFStyledText::CalculateVisibleTop() {
    CacheWrappedLines();
    return Top - mCachedFirstLineHeight;
}

void PDFStyledText::AdjustLeftEvent(double delta) {
    // Left is an integer, so the sum is rounded: 10 moved by 0.6 becomes 11.
    Left = static_cast<int>(PDFTextLayout::Whole(Left + delta));
}

void PDFStyledText::AdjustTopEvent(double delta) {
    Top = static_cast<int>(PDFTextLayout::Whole(Top + delta));
}

double PDFStyledText::GetObjectWidth() {
    CacheWrappedLines();
    return mCachedWidth;
}

double PDFStyledText::GetObjectHeight() {
    CacheWrappedLines();
    return mCachedHeight;
}

PDFVectorPtr PDFStyledText::GetPointTopLeft() {
    return Point(Left, Top);
}

PDFVectorPtr PDFStyledText::GetPointTopRight() {
    CacheWrappedLines();
    return Point(Left + mCachedWidth, Top);
}

PDFVectorPtr PDFStyledText::GetPointBottomLeft() {
    CacheWrappedLines();
    return Point(Left, Top + mCachedHeight);
}

PDFVectorPtr PDFStyledText::GetPointBottomRight() {
    CacheWrappedLines();
    return Point(Left + mCachedWidth, Top + mCachedHeight);
}

PDFVectorPtr PDFStyledText::GetPointCenter() {
    CacheWrappedLines();
    return Point(Left + mCachedWidth / 2, Top + mCachedHeight / 2);
}

void PDFStyledText::AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) {
    for (const auto& run : mRuns) {
        run->_AddObjects(objects, resources, embedFonts);
    }
}

QByteArray PDFStyledText::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>&, double pageHeight,
                                     PDFGraphicsState& state) {
    // Layout must come first: the clip rectangle and both passes over the runs read its results.
    CacheWrappedLines();
    QByteArray out = state.Push() + ' ' + PlacementCode(PDFVector(Left, Top), pageHeight);
    // The origin is the first baseline. The rectangle starts one first-line height above it and,
    // through the negative height, extends downwards.
    if (Clip && Width > 0) {
        out += "0 " + FStr(mCachedFirstLineHeight) + ' ' + FStr(Width) + ' ' + FStr(-mCachedHeight) + " re W n" + kLF;
    }
    out += QByteArray("BT") + kLF;
    // Shared by all runs, because they write into one text object and Td moves are relative to
    // wherever the previous run left the line start.
    double x = 0;
    for (const auto& run : mRuns) {
        run->_colorspace = ColorSpace();
        out += run->_GetPDFCode(Width, Alignment, mLineWidths, mLineHeights, state, x);
    }
    out += QByteArray("ET") + kLF;
    // Strokes wait until after ET, as PDF allows no path operators inside a text object.
    for (const auto& run : mRuns) {
        out += run->_GetUnderlineCode(Width, Alignment, mLineWidths, mLineHeights, state);
    }
    return out + state.Pop() + kLF;
}
