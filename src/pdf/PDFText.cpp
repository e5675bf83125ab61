/*
 * Finds the fonts for text, breaks a single-style text box into lines and writes it as PDF
 * operators. A font comes either from fonts shared for measuring or, once a page registers its
 * resources, from the page; PDFTextFont holds whichever is current. The box wraps its text against
 * that font and keeps the lines with the inputs that produced them, so repeated size and point
 * requests reuse the wrap. Writing code reads the kept lines without renewing them, which is why
 * AddObjects has to run first: it registers the page font and brings the wrap up to date.
 */
#include "pdf/PDFText.h"

#include "pdf/PDFCIDFont.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFFont.h"
#include "pdf/PDFGraphicsState.h"
#include "pdf/PDFUtil.h"
#include "runtime/RuntimeException.h"

#include <cmath>

using PDFUtil::FStr;
using PDFUtil::kLF;

namespace {

// Fonts that measure text outside a write. Writes keep fonts of their own and
// let go of their data at the end; these stay loaded, one per face and style.
// Used only from the thread that renders reports.
PDFFontCache& MeasuringFonts() {
    // Built on first use and kept until the program ends.
    static PDFFontCache cache;
    return cache;
}

// The latest request made of the measuring fonts and the font it found: the
// boxes of a report mostly ask for the same few fonts one after another.
struct MeasuringRequest {
    QString name;
    bool bold = false;
    bool italic = false;
    std::shared_ptr<PDFFont> font;
};

// Holds the font by shared pointer, so the remembered one stays alive between boxes.
MeasuringRequest& LatestMeasuringRequest() {
    static MeasuringRequest latest;
    return latest;
}

} // namespace

// ---------------------------------------------------------------------------

PDFFont& PDFTextFont::Verify(const QString& name, bool bold, bool italic) {
    // Two ways to keep the current font, both needed. If bold was asked for and only a regular
    // face exists, a caller still asking for bold matches the recorded request, while a box that
    // has switched its Bold off matches the font's real style. A font whose CIDFont is gone cannot
    // measure and is looked up again.
    if (mFont && mFont->CIDFont) {
        const bool sameRequest = mName.compare(name, Qt::CaseInsensitive) == 0 && mBold == bold && mItalic == italic;
        const bool sameStyle = mFont->FontName().compare(name, Qt::CaseInsensitive) == 0 && mFont->Bold() == bold &&
                               mFont->Italic() == italic;
        if (sameRequest || sameStyle) {
            return *mFont;
        }
    }
    // Dropped first, so that a failure below leaves no font rather than a stale one.
    mFont.reset();
    MeasuringRequest& latest = LatestMeasuringRequest();
    // The name is compared exactly here; a spelling that differs only in case merely takes the
    // longer way through the cache.
    if (latest.font && latest.font->CIDFont && latest.name == name && latest.bold == bold && latest.italic == italic) {
        mFont = latest.font;
    } else {
        PDFFontCache& fonts = MeasuringFonts();
        const PDFFontCache::Resolved& found = fonts.Resolve(name, bold, italic);
        // The key uses the style that was found, not the one asked for, so a bold request without
        // a bold face shares the entry of the regular font.
        const QString key = PDFUtil::GenerateLongFontName(name, found.bold, found.italic);
        mFont = fonts.Find(key);
        if (!mFont) {
            mFont =
                fonts.CreateOrGetCachedFont(std::make_shared<PDFFont>(found.face, name, found.bold, found.italic), key);
        }
        latest = MeasuringRequest{name, bold, italic, mFont};
    }
    // Records the request as made, for the comparison at the top, and only after the lookup has
    // succeeded.
    mName = name;
    mBold = bold;
    mItalic = italic;
    return *mFont;
}

// Replaces the current font without comparing. The recorded request makes the next Verify with the
// same name and style keep this page font instead of going back to a measuring one.
PDFFont& PDFTextFont::Register(PDFResourcesDictionary& resources, PDFObjectArray& objects, const QString& name,
                               bool bold, bool italic, bool embed, const QString& text) {
    mFont = PDFUtil::CreateOrGetFont(resources, objects, name, bold, italic, embed, text);
    mName = name;
    mBold = bold;
    mItalic = italic;
    return *mFont;
}

// Throws until Verify or Register has succeeded once; the measuring functions below all pass
// through here.
PDFFont& PDFTextFont::Font() const {
    if (!mFont) {
        throw NilObjectException(QStringLiteral("The text has no font yet."));
    }
    return *mFont;
}

// Normalized widths are in thousandths of the font size: 500 at size 12 is 6 points.
double PDFTextFont::StringWidth(QStringView text, double size) const {
    return Font().GetNormalizedStringWidth(text) * (size * 0.001);
}

double PDFTextFont::Ascent(double size) const {
    return size * (Font().GetFontMetrics().Ascent * 0.001);
}

// The font gives its descent as a negative number below the baseline; the sign is turned so that
// it can be added to the ascent. -212 at size 10 becomes 2.12.
double PDFTextFont::Descent(double size) const {
    return -(size * (Font().GetFontMetrics().Descent * 0.001));
}

QStringList PDFTextLayout::Paragraphs(const QString& text) {
    QStringList paragraphs;
    ForEachParagraph(text, [&paragraphs](QStringView paragraph) { paragraphs << paragraph.toString(); });
    return paragraphs;
}

// Cuts after the last break character that still fits, which stays at the end of its piece. With
// characters 10 wide and width 50, "ab/cdef" overflows at "e" and yields "ab/" and "cdef".
// `inside` also permits cuts between ordinary characters; without it a piece may exceed the width.
// There is at least one piece, and the last is empty only for an empty word.
QStringList PDFTextLayout::BreakWord(const QString& word, double width, bool inside,
                                     const std::function<double(const QString&)>& advance) {
    auto isBreak = [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('&') || c == QLatin1Char('-');
    };
    QStringList pieces;
    qsizetype start = 0;     // of the piece being filled
    double used = 0;         // its width
    qsizetype lastBreak = 0; // just after its last break character; 0 for none
    double afterBreak = 0;   // the width from there to its end
    // `rest` is the width already measured beyond the cut, which now belongs to the new piece; in
    // the example above "cd" carries over 20.
    const auto cut = [&](qsizetype end, double rest) {
        pieces << word.mid(start, end - start);
        start = end;
        used = rest;
        lastBreak = 0;
        afterBreak = rest;
    };
    for (qsizetype i = 0; i < word.size();) {
        // A surrogate pair is measured and moved as one character, so no cut can split it.
        const qsizetype len = word[i].isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
        const double w = advance(word.mid(i, len));
        // The i > start test keeps a piece from being cut off empty, even when one character alone
        // is wider than the width.
        if (i > start && used + w > width && lastBreak > start) {
            cut(lastBreak, afterBreak);
        }
        // Tested again because the text left after a cut at a break may itself still be too wide.
        if (i > start && used + w > width && inside) {
            cut(i, 0);
        }
        used += w;
        i += len;
        if (!isBreak(word[i - 1])) {
            // The end test avoids an empty last piece when the break character is also the word's
            // last.
            afterBreak += w;
        } else if (used > width && i < word.size()) {
            // A piece that could not be cut in time ends at its first chance.
            cut(i, 0);
        } else {
            lastBreak = i;
            afterBreak = 0;
        }
    }
    pieces << word.mid(start);
    return pieces;
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
double PDFTextLayout::Whole(double value) {
    return std::round(value);
}

// ---------------------------------------------------------------------------

PDFText::PDFText(QString text, QString font, double size, double left, double top)
    : Text(std::move(text)), Font(std::move(font)), Size(size), Left(left), Top(top) {
    mFillColor = 0x000000;
    mStrokeColor = 0x000000;
    mFill = true;
    mStroke = false;
}

void PDFText::VerifyFont() {
    const bool hadFont = mFont.IsSet();
    PDFFont& font = mFont.Verify(Font, Bold, Italic);
    // Only the first font a box gets corrects its flags. A style set later stays as requested, and
    // Verify keeps matching it by the recorded request.
    if (!hadFont) {
        // A style the installed faces cannot give is switched off in the box.
        Bold = font.Bold();
        Italic = font.Italic();
    }
}

double PDFText::GetStringWidth(QStringView text, double scale) {
    return mFont.StringWidth(text, scale * 1000);
}

double PDFText::Ascent() {
    VerifyFont();
    return mFont.Ascent(Size);
}

double PDFText::Descent() {
    VerifyFont();
    return mFont.Descent(Size);
}

double PDFText::LineHeight() {
    return Ascent() + Descent();
}

// The distance from one baseline to the next: spacing 1.2 and a line height of 15 give 18.
double PDFText::LineStep() {
    return LineSpacing * LineHeight();
}

double PDFText::CalculateVisibleTop() {
    return Top - Ascent();
}

double PDFText::CalculateHeight() {
    CacheWrappedLines();
    return LineSpacing * (static_cast<double>(mCachedWrappedLines.size()) * LineHeight());
}

// Rounded to whole points, so the result can be slightly less than the widest line: 80.4 becomes
// 80.
int PDFText::CalculateActualWidth() {
    CacheWrappedLines();
    return static_cast<int>(PDFTextLayout::Whole(PDFUtil::MaxD(mCachedWrappedLineWidths)));
}

void PDFText::CacheWrappedLines() {
    // The font is settled before the comparison, since a changed name or style may lead to another
    // face and so to other widths.
    VerifyFont();
    const FontFace& face = mFont.Font().Face();
    // Compares the face, not the font object: passing from the measuring font to the page's font
    // of the same face keeps the wrap. Line spacing is absent because it moves lines but does not
    // change where they break.
    if (mWrapped && mWrapped->text == Text && mWrapped->size == Size && mWrapped->width == Width &&
        mWrapped->wrap == Wrap && mWrapped->faceFile == face.file && mWrapped->faceIndex == face.index &&
        mWrapped->facePostScriptName == face.postScriptName) {
        return;
    }
    mWrapped.reset(); // a failure below leaves no wrap standing
    const double scale = Size * 0.001;
    mCachedWrappedLines.clear();
    mCachedWrappedLineWidths.clear();
    PDFTextLayout::ForEachParagraph(Text, [this, scale](QStringView paragraph) { WrapLine(paragraph, scale); });
    mWrapped = WrapInputs{Text, Size, Width, Wrap, face.file, face.index, face.postScriptName};
}

void PDFText::WrapLine(QStringView paragraph, double scale) {
    // A line that is the whole text shares its characters.
    const auto lineText = [this](QStringView line) {
        return line.data() == Text.constData() && line.size() == Text.size() ? Text : line.toString();
    };
    if (Width <= 0 || !Wrap) {
        mCachedWrappedLines.push_back(lineText(paragraph));
        mCachedWrappedLineWidths.push_back(GetStringWidth(paragraph, scale));
        return;
    }
    // The running width counts one space before every word of a line, the
    // first included; the recorded width leaves that first space out. Words
    // stand one space apart, so a line is the stretch of the paragraph from its
    // first word to its last.
    const double space = mFont.Font().SpaceWidth() * scale;
    // lineStart and lineEnd delimit the line being filled as offsets into the paragraph; running
    // is its width with one space per word.
    qsizetype lineStart = 0;
    qsizetype lineEnd = 0;
    int words = 0;
    double running = 0;
    const auto finish = [&] {
        mCachedWrappedLines.push_back(lineText(paragraph.sliced(lineStart, lineEnd - lineStart)));
        mCachedWrappedLineWidths.push_back(running - space);
    };
    const auto advance = [&](const QString& ch) { return GetStringWidth(ch, scale); };
    // Runs at least once, so an empty paragraph still gives one empty line of width 0.
    // Neighbouring spaces produce empty words between them, which keeps the extra spaces in the
    // line.
    for (qsizetype wordStart = 0;;) {
        qsizetype wordEnd = paragraph.indexOf(QLatin1Char(' '), wordStart);
        if (wordEnd < 0) {
            wordEnd = paragraph.size();
        }
        const QStringView word = paragraph.sliced(wordStart, wordEnd - wordStart);
        double width = GetStringWidth(word, scale);
        qsizetype restStart = wordStart;
        if (width > Width) {
            // Too wide for any line: whole lines of its pieces, cut at its
            // address characters (never inside a run of letters), the last
            // piece going on like a word.
            if (words > 0) {
                finish();
                words = 0;
                running = 0;
            }
            // The last piece is a suffix of the word, so its length alone tells where it begins in
            // the paragraph, and it can share its line with the words after it. The other pieces
            // are recorded directly, without a leading space to take off.
            QStringList pieces = PDFTextLayout::BreakWord(word.toString(), Width, false, advance);
            const QString rest = pieces.takeLast();
            for (const QString& piece : pieces) {
                mCachedWrappedLines.push_back(piece);
                mCachedWrappedLineWidths.push_back(GetStringWidth(piece, scale));
            }
            restStart = wordEnd - rest.size();
            width = GetStringWidth(rest, scale);
        }
        const double next = running + space + width;
        // The first word of a line is accepted whatever its width. With width 100 and space 3, a
        // word of 98 makes 101 but gets a line to itself instead of leaving an empty one before
        // it.
        if (next > Width && words > 0) {
            finish();
            lineStart = restStart;
            words = 1;
            running = space + width;
        } else {
            if (words == 0) {
                lineStart = restStart;
            }
            ++words;
            running = next;
        }
        // Moved only after a possible finish above, which must still see the end of the previous
        // word.
        lineEnd = wordEnd;
        if (wordEnd == paragraph.size()) {
            break;
        }
        wordStart = wordEnd + 1;
    }
    finish();
}

// A wrapping box is as wide as its setting even if its lines are shorter; otherwise the text
// decides.
double PDFText::BoxWidth() {
    return Wrap && Width > 0 ? Width : CalculateActualWidth();
}

PDFVectorPtr PDFText::GetPointTopLeft() {
    return Point(Left, CalculateVisibleTop());
}

PDFVectorPtr PDFText::GetPointTopRight() {
    return Point(Left + BoxWidth(), CalculateVisibleTop());
}

// The box reaches from one ascent above the first baseline down over all line steps.
PDFVectorPtr PDFText::GetPointBottomLeft() {
    return Point(Left, CalculateVisibleTop() + CalculateHeight());
}

PDFVectorPtr PDFText::GetPointBottomRight() {
    return Point(Left + BoxWidth(), CalculateVisibleTop() + CalculateHeight());
}

PDFVectorPtr PDFText::GetPointCenter() {
    return Point(Left + BoxWidth() / 2, CalculateVisibleTop() + CalculateHeight() / 2);
}

void PDFText::AddObjects(PDFObjectArray& objects, PDFResourcesDictionary& resources, bool embedFonts) {
    // Registration precedes the wrap so that the lines are measured with the font they will be
    // written in.
    mFont.Register(resources, objects, Font, Bold, Italic, embedFonts, Text);
    CacheWrappedLines();
}

// Alignment divides the free space: 1 puts the line at the right edge, 2 in the middle. Width 200
// and a line of 80.5 with alignment 2 give 59.75, rounded to 60.
double PDFText::LineShift(size_t i) const {
    if (Alignment == 0 || i >= mCachedWrappedLineWidths.size()) {
        return 0;
    }
    return PDFTextLayout::Whole((Width - mCachedWrappedLineWidths[i]) / Alignment);
}

QByteArray PDFText::GetPDFCode(const std::vector<std::shared_ptr<PDFXObject>>& xobjects, double pageHeight,
                               PDFGraphicsState& state) {
    return AppendedCode(xobjects, pageHeight, state);
}

void PDFText::AppendPDFCode(QByteArray& out, const std::vector<std::shared_ptr<PDFXObject>>&, double pageHeight,
                            PDFGraphicsState& state) {
    // All early returns come before state.Push, which keeps it paired with the Pop at the end.
    if (Text.isEmpty() || Font.isEmpty()) {
        return;
    }
    const int mode = Fill() && Stroke() ? 2 : Fill() ? 0 : Stroke() ? 1 : -1;
    if (mode < 0) {
        return;
    }
    PDFFont& font = mFont.Font();
    PDFUtil::Append(out, state.Push(), kLF);
    AppendPlacementCode(out, PDFVector(Left, Top), pageHeight);
    out += kLF;
    if (Clip && Width > 0) {
        // The clip rectangle starts one ascent above the first baseline and extends down by one
        // step per line.
        const double height = LineStep() * static_cast<double>(mCachedWrappedLines.size());
        PDFUtil::Append(out, "0 ", Ascent(), ' ', Width, ' ', -height, " re W n", kLF);
    }
    PDFUtil::Append(out, "BT", kLF);
    // Builds an operator in the state's buffer and hands it over under its key, so each setting
    // passes through the graphics state.
    const auto setting = [&state, &out](int key, const auto&... parts) {
        QByteArray& code = state.CodeBuffer();
        PDFUtil::Append(code, parts...);
        state.Process(out, code, key);
    };
    setting(PDFGraphicsState::kFont, '/', font.ResourceName(), ' ', Size, " Tf");
    setting(PDFGraphicsState::kCharacterSpacing, CharacterSpacing - 1, " Tc");
    setting(PDFGraphicsState::kWordSpacing, WordSpacing - 1, " Tw");
    // Set once for the whole box, since all its lines are equally far apart; the ' and T*
    // operators below depend on it.
    setting(PDFGraphicsState::kLeading, LineStep(), " TL");
    setting(PDFGraphicsState::kTextRenderingMode, mode, " Tr");
    AppendCommonPDFCode(out, state);
    AppendTextCode(out, 0);
    PDFUtil::Append(out, "ET", kLF);
    AppendUnderlineCode(out, state);
    PDFUtil::Append(out, state.Pop(), kLF);
}

void PDFText::AppendTextCode(QByteArray& out, int x) {
    PDFFont& font = mFont.Font();
    const double step = LineStep();
    double shift = 0;
    if (Alignment != 0) {
        shift = LineShift(0);
        // Tm places the first line absolutely, even when that line is empty, because the following
        // Td moves count from it.
        PDFUtil::Append(out, "1 0 0 1 ", x + shift, " 0 Tm", kLF);
    }
    for (size_t i = 0; i < mCachedWrappedLines.size(); ++i) {
        const QString& line = mCachedWrappedLines[i];
        if (i == 0) {
            // The first line stands on the box's origin; an empty one needs no move.
            if (!line.isEmpty()) {
                font.AppendEncodedText(out, line);
                PDFUtil::Append(out, "Tj", kLF);
            }
            continue;
        }
        if (Alignment != 0) {
            const double next = LineShift(i);
            // Td is relative to the previous line's start, hence the difference of the two shifts:
            // 60 followed by 50 with a step of 18 gives "-10 -18 Td". The step is written out
            // here, so aligned text does not use the leading.
            PDFUtil::Append(out, next - shift, ' ', -step, " Td", kLF);
            shift = next;
            if (!line.isEmpty()) {
                font.AppendEncodedText(out, line);
                PDFUtil::Append(out, "Tj", kLF);
            }
        } else if (!line.isEmpty()) {
            font.AppendEncodedText(out, line);
            // The ' operator moves down by the leading and shows the text in one go; an empty line
            // takes the bare move T*.
            PDFUtil::Append(out, '\'', kLF);
        } else {
            PDFUtil::Append(out, "T*", kLF);
        }
    }
}

void PDFText::AppendUnderlineCode(QByteArray& out, PDFGraphicsState& state) {
    if (!Underline && !StrikeThrough) {
        return;
    }
    const PDFFontMetrics& metrics = mFont.Font().GetFontMetrics();
    const double step = LineStep();
    // Uses the same shifts and steps as the text, so the strokes stay under their lines. At size
    // 10, position -100 and step 12, the third line's stroke lies at -1 - 24 = -25. All segments
    // form one path, painted by a single S.
    const auto strokes = [&](double position, double thickness) {
        QByteArray& width = state.CodeBuffer();
        PDFUtil::Append(width, Size * (thickness * 0.001), " w");
        state.Process(out, width, PDFGraphicsState::kLineWidth);
        for (size_t i = 0; i < mCachedWrappedLines.size(); ++i) {
            const double z = LineShift(i);
            const double y = Size * (position * 0.001) - step * static_cast<double>(i);
            const double end = z + mCachedWrappedLineWidths[i];
            PDFUtil::Append(out, z, ' ', y, " m ", end, ' ', y, " l", kLF);
        }
        PDFUtil::Append(out, "S", kLF);
    };
    if (Underline) {
        strokes(metrics.UnderlinePosition, metrics.UnderlineThickness);
    }
    if (StrikeThrough) {
        strokes(metrics.StrikeoutPosition, metrics.StrikeoutThickness);
    }
}
