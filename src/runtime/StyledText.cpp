/*
 * Keeps styled text in a QTextDocument and converts it to and from a list of style runs and RTF.
 * The document is the one store: the runs are a cache built from it on demand and dropped by
 * Changed() after an edit. FormatOf and RunOf translate between a run's style and Qt's character
 * format, and the other conversions go through them. RtfReader parses RTF into a separate
 * document, which SetRTFData copies over once the reading has succeeded; RTFData walks the
 * paragraphs and writes what that reader understands.
 */
#include "runtime/StyledText.h"

#include "runtime/RuntimeException.h"
#include "runtime/TextEncoding.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace {

const QString kDefaultFont = QStringLiteral("Helvetica");
constexpr float kDefaultSize = 12;

// Carries the style only; the run's Text is inserted by the caller. The mask leaves the 24 bits of
// 0xRRGGBB, and fromRgb makes the colour opaque.
QTextCharFormat FormatOf(const StyleRun& run) {
    QTextCharFormat f;
    f.setFontFamilies(QStringList{run.Font});
    f.setFontPointSize(run.Size);
    f.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(run.Italic);
    f.setFontUnderline(run.Underline);
    f.setForeground(QColor::fromRgb(run.TextColor & 0xFFFFFF));
    return f;
}

// The reverse of FormatOf, with Text left empty for the caller. A format that sets no size or
// colour reads as 12 points and black, and weights from DemiBold up count as bold, so such a
// weight comes back as Bold after a round trip.
StyleRun RunOf(const QTextCharFormat& f) {
    StyleRun run;
    const QStringList families = f.fontFamilies().toStringList();
    run.Font = families.isEmpty() ? QString() : families.first();
    run.Size = f.hasProperty(QTextFormat::FontPointSize) ? static_cast<float>(f.fontPointSize()) : kDefaultSize;
    run.Bold = f.fontWeight() >= QFont::DemiBold;
    run.Italic = f.fontItalic();
    run.Underline = f.fontUnderline();
    run.TextColor = f.hasProperty(QTextFormat::ForegroundBrush) ? (f.foreground().color().rgb() & 0xFFFFFF) : 0;
    return run;
}

Qt::Alignment QtAlignment(int alignment) {
    switch (alignment) {
    case StyledText::kCenter:
        return Qt::AlignHCenter;
    case StyledText::kRight:
        return Qt::AlignRight;
    case StyledText::kJustify:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

// Qt's alignment is a set of flags that can hold a vertical part as well, so single bits are
// tested. Without any of these three the paragraph counts as left-aligned.
int AlignmentOf(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) {
        return StyledText::kCenter;
    }
    if (a & Qt::AlignRight) {
        return StyledText::kRight;
    }
    if (a & Qt::AlignJustify) {
        return StyledText::kJustify;
    }
    return StyledText::kLeft;
}

QString NormalLineEnds(QString text) {
    // The pairs go first: replacing lone "\r" before them would turn "a\r\nb" into "a\n\nb", with
    // an empty paragraph in between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// ---------------------------------------------------------------------------
// RTF writing

void AppendEscaped(QByteArray& out, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // These three would start a control word or open and close a group, so they get a
        // backslash.
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            // The space ends the control word and is swallowed by the reader. Without it, a tab
            // followed by "x" would read as the unknown word \tabx.
            out += "\\tab ";
        } else if (c == 0x2028 || c == '\n') {
            // A line break inside a paragraph, unlike the \par that RTFData writes between
            // paragraphs.
            out += "\\line ";
        } else if (c < 0x20) {
            // other control characters have no place in RTF text
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const int b = Encodings::UnicodeToByte(c, TextEncoding::Windows1252); b >= 0x80) {
            // Characters of Windows-1252 take the short form with two hex digits: "é" (U+00E9)
            // becomes \'e9.
            out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            // \uN takes a signed 16-bit number; "?" is what readers without
            // Unicode show. Surrogate pairs are written as two units.
            out += "\\u" + QByteArray::number(static_cast<int16_t>(c)) + '?';
        }
    }
}

// ---------------------------------------------------------------------------
// RTF reading

class RtfReader {
public:
    // Reads in one pass: Read splits the bytes, Word changes mState, Character gathers text in
    // mPending, and Flush and Paragraph write it to doc. The data is held by reference and has to
    // outlive the reader.
    RtfReader(const QByteArray& data, QTextDocument& doc) : mData(data), mCursor(&doc) {}

    // False when the data does not start with {\rtf after white space, or when groups nest too
    // deeply; doc may then already hold part of the text. Data that ends before its closing braces
    // is accepted with what was read.
    bool Read() {
        qsizetype start = 0;
        while (start < mData.size() && std::isspace(static_cast<unsigned char>(mData[start]))) {
            ++start;
        }
        if (!mData.mid(start, 5).startsWith("{\\rtf")) {
            return false;
        }
        // Back on the opening brace, so the loop pushes a state for the document's own group. That
        // is why one entry left on the stack means the outermost group is closing.
        mPos = start;
        while (mPos < mData.size()) {
            const char c = mData[mPos++];
            if (c == '{') {
                if (static_cast<int>(mStack.size()) >= StyledText::kMaxGroupDepth) {
                    return false;
                }
                // The group starts with a copy of the outer settings, and whatever it changes ends
                // at its closing brace.
                mStack.push_back(mState);
            } else if (c == '}') {
                // Has to come before the outer state returns, because it looks at the destination
                // of the group that is closing.
                EndGroup();
                if (mStack.size() <= 1) {
                    break; // the end of the document's group: its last paragraph keeps its settings
                }
                mState = mStack.back();
                mStack.pop_back();
            } else if (c == '\\') {
                ControlWord();
            } else if (c == '\r' || c == '\n') {
                // line breaks of the file carry no meaning
            } else {
                Character(Encodings::ByteToUnicode(static_cast<unsigned char>(c), TextEncoding::Windows1252));
            }
        }
        // Text after the last \par is still pending, and its paragraph has not been given its
        // alignment yet.
        Flush();
        ApplyParagraph();
        return true;
    }

private:
    enum class Destination { Text, FontTable, ColorTable, Skip };
    struct State {
        Destination dest = Destination::Text;
        int font = -1;
        int halfPoints = 24;
        bool bold = false, italic = false, underline = false;
        int color = 0;
        int ucSkip = 1;
        int alignment = StyledText::kLeft;
    };

    // Files may leave out the ";" after a font's name, as in {\f0 Arial}; the name is then stored
    // when its group ends. After a ";" the name is already empty, and nothing is stored twice.
    void EndGroup() {
        if (mState.dest == Destination::FontTable && !mFontName.isEmpty()) {
            StoreFont();
        }
    }

    void StoreFont() {
        QString name = mFontName.trimmed();
        if (name.endsWith(QLatin1Char(';'))) {
            name.chop(1);
        }
        mFonts[mFontId] = name.trimmed();
        mFontName.clear();
    }

    void Character(char16_t c) {
        if (mSkipChars > 0) {
            --mSkipChars;
            return;
        }
        switch (mState.dest) {
        case Destination::Text:
            if (c < 0x20 && c != '\t') {
                // Control characters (from \'0e, \u14 or the raw byte) have no
                // place in the text; the writer leaves them out too.
                return;
            }
            // Characters of one style are gathered and inserted together. The key starts out
            // empty, so the first character also comes through Flush, which then inserts nothing
            // and only takes over the style.
            if (mPendingFormatKey != FormatKey()) {
                Flush();
            }
            mPending += QChar(c);
            break;
        case Destination::FontTable:
            if (c == ';') {
                StoreFont();
            } else {
                mFontName += QChar(c);
            }
            break;
        case Destination::ColorTable:
            if (c == ';') {
                // An entry without any colour word is the automatic colour, stored as 0. So
                // {\colortbl;\red255\green0\blue0;} gives the entries 0 and 0xFF0000, and \cf1 is
                // red.
                mColors.push_back(mColorComplete ? mColor : 0);
                mColor = 0;
                mColorComplete = false;
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    // Holds just what shapes a character's format; alignment, destination and ucSkip are left out
    // because they need no new piece of text. Bold 12-point text in font 0 and colour 2 has the
    // key "0|24|100|2".
    QString FormatKey() const {
        return QStringLiteral("%1|%2|%3%4%5|%6")
            .arg(mState.font)
            .arg(mState.halfPoints)
            .arg(mState.bold)
            .arg(mState.italic)
            .arg(mState.underline)
            .arg(mState.color);
    }

    // A font number missing from the table falls back to the \deff font, and to an empty name when
    // that is missing too. Sizes are halved as floats, so 25 half-points give 12.5.
    StyleRun RunOfState(const State& state) {
        StyleRun run;
        const auto font = mFonts.find(state.font);
        run.Font =
            font != mFonts.end() ? font->second : (mFonts.count(mDefaultFont) ? mFonts[mDefaultFont] : QString());
        run.Size = state.halfPoints / 2.0f;
        run.Bold = state.bold;
        run.Italic = state.italic;
        run.Underline = state.underline;
        // Entry 0 of the colour table is the automatic colour.
        run.TextColor = state.color > 0 && state.color < static_cast<int>(mColors.size())
                            ? mColors[static_cast<size_t>(state.color)]
                            : 0;
        return run;
    }

    void Flush() {
        if (!mPending.isEmpty()) {
            // Uses the state the text was gathered under, since mState already holds the style of
            // what comes next. Only then does the current state become that of the next text.
            mCursor.insertText(mPending, FormatOf(RunOfState(mPendingState)));
            mPending.clear();
        }
        mPendingState = mState;
        mPendingFormatKey = FormatKey();
    }

    // Takes the alignment in force when the paragraph ends, so a \qc anywhere before \par centres
    // the whole paragraph.
    void ApplyParagraph() {
        QTextBlockFormat block = mCursor.blockFormat();
        block.setAlignment(QtAlignment(mState.alignment));
        mCursor.setBlockFormat(block);
    }

    // Called with mPos just behind the backslash. What follows is either one non-letter, handled
    // in the switch, or a word of letters with an optional number and one closing space.
    void ControlWord() {
        if (mPos >= mData.size()) {
            return;
        }
        const char c = mData[mPos];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++mPos;
            switch (c) {
            case '\\':
            case '{':
            case '}':
                Character(static_cast<char16_t>(c));
                break;
            case '~':
                Character(0x00A0);
                break;
            case '_':
                Character(0x2011);
                break;
            case '*':
                // \* marks a group that readers may pass over. No word sets the destination back
                // to Text; the closing brace does so by restoring the outer state.
                mState.dest = Destination::Skip;
                break;
            case '\'': {
                // At the end of the data there may be fewer than two digits, so mPos moves by what
                // was really there. Digits that are not hex are passed over without adding a
                // character.
                const QByteArray hex = mData.mid(mPos, 2);
                mPos += hex.size();
                bool ok = false;
                const int b = hex.toInt(&ok, 16);
                if (ok) {
                    Character(Encodings::ByteToUnicode(static_cast<unsigned char>(b), TextEncoding::Windows1252));
                }
                break;
            }
            case '\r':
            case '\n':
                // A backslash before a line break means the same as \par.
                Paragraph();
                break;
            default:
                break; // \- optional hyphen and the like
            }
            return;
        }
        const qsizetype start = mPos;
        while (mPos < mData.size() && std::isalpha(static_cast<unsigned char>(mData[mPos]))) {
            ++mPos;
        }
        const QByteArray word = mData.mid(start, mPos - start);
        bool hasParam = false;
        long long param = 0;
        if (mPos < mData.size() && (mData[mPos] == '-' || std::isdigit(static_cast<unsigned char>(mData[mPos])))) {
            const qsizetype numStart = mPos++;
            // Stops after 12 characters, sign included, which always fit a long long. A lone "-"
            // fails to convert and counts as no number.
            while (mPos < mData.size() && std::isdigit(static_cast<unsigned char>(mData[mPos])) &&
                   mPos - numStart < 12) {
                ++mPos;
            }
            param = mData.mid(numStart, mPos - numStart).toLongLong(&hasParam);
        }
        // Exactly one space belongs to the control word; a second one is text.
        if (mPos < mData.size() && mData[mPos] == ' ') {
            ++mPos;
        }
        const int p = static_cast<int>(std::clamp<long long>(param, -100000, 100000));
        Word(word, hasParam, p);
    }

    void Word(const QByteArray& w, bool hasParam, int p) {
        // A switch such as \b is on without a number or with any but 0; \b0 turns it off.
        const bool on = !hasParam || p != 0;
        // The tables come first because words mean something else there: \f names the entry being
        // defined instead of choosing a font. Other words in the font table, such as \fnil, are
        // ignored.
        if (mState.dest == Destination::FontTable) {
            if (w == "f") {
                mFontId = p;
                mFontName.clear();
            }
            return;
        }
        if (mState.dest == Destination::ColorTable) {
            if (w == "red") {
                // Clears the old bits of this component and clamps the new value, so \red300 gives
                // 255 and does not spill into its neighbours.
                mColor = (mColor & 0x00FFFF) | (uint32_t(std::clamp(p, 0, 255)) << 16);
            } else if (w == "green") {
                mColor = (mColor & 0xFF00FF) | (uint32_t(std::clamp(p, 0, 255)) << 8);
            } else if (w == "blue") {
                mColor = (mColor & 0xFFFF00) | uint32_t(std::clamp(p, 0, 255));
            }
            mColorComplete = true;
            return;
        }
        if (w == "fonttbl") {
            mState.dest = Destination::FontTable;
        } else if (w == "colortbl") {
            mState.dest = Destination::ColorTable;
        } else if (w == "info" || w == "stylesheet" || w == "pict" || w == "header" || w == "footer" ||
                   w == "footnote" || w == "object" || w == "fldinst" || w == "listtable" || w == "listoverridetable" ||
                   w == "filetbl" || w == "revtbl" || w == "themedata" || w == "datastore" || w == "latentstyles" ||
                   w == "xmlnstbl" || w == "rsidtbl") {
            // The text in these groups is not part of the document's body, so it is dropped up to
            // the closing brace.
            mState.dest = Destination::Skip;
        } else if (w == "deff") {
            mDefaultFont = p;
        } else if (w == "f") {
            mState.font = p;
        } else if (w == "fs") {
            // A missing, zero or negative size gives 24 half-points, and the largest is 3276, or
            // 1638 points.
            mState.halfPoints = hasParam && p > 0 ? std::min(p, 3276) : 24;
        } else if (w == "b") {
            mState.bold = on;
        } else if (w == "i") {
            mState.italic = on;
        } else if (w == "ul") {
            mState.underline = on;
        } else if (w == "ulnone") {
            mState.underline = false;
        } else if (w == "cf") {
            mState.color = p;
        } else if (w == "plain") {
            // \plain resets the character style and leaves the alignment alone; \pard does the
            // opposite.
            mState.font = mDefaultFont;
            mState.halfPoints = 24;
            mState.bold = mState.italic = mState.underline = false;
            mState.color = 0;
        } else if (w == "pard") {
            mState.alignment = StyledText::kLeft;
        } else if (w == "ql") {
            mState.alignment = StyledText::kLeft;
        } else if (w == "qc") {
            mState.alignment = StyledText::kCenter;
        } else if (w == "qr") {
            mState.alignment = StyledText::kRight;
        } else if (w == "qj") {
            mState.alignment = StyledText::kJustify;
        } else if (w == "par") {
            Paragraph();
        } else if (w == "line") {
            Character(0x2028);
        } else if (w == "tab") {
            Character('\t');
        } else if (w == "uc") {
            mState.ucSkip = std::clamp(p, 0, 10);
        } else if (w == "u") {
            // The 16-bit cast takes signed and unsigned writers alike: -10179 and 55357 both give
            // D83D. The skip count is set afterwards, or this character itself would be skipped.
            Character(static_cast<char16_t>(static_cast<int16_t>(p)));
            mSkipChars = mState.ucSkip;
        } else if (const char16_t symbol = Symbol(w)) {
            Character(symbol);
        }
    }

    // The character a symbol word stands for; 0 for other words.
    static char16_t Symbol(const QByteArray& w) {
        static const std::map<QByteArray, char16_t> symbols = {
            {"emdash", 0x2014}, {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
            {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
        };
        const auto it = symbols.find(w);
        return it == symbols.end() ? 0 : it->second;
    }

    void Paragraph() {
        if (mState.dest != Destination::Text) {
            return;
        }
        // The pending text has to be in the block before its alignment is set and its length is
        // looked at; a length of 1 is just the paragraph separator.
        Flush();
        ApplyParagraph();
        if (mCursor.block().length() == 1) {
            // An empty paragraph keeps the style of its line end.
            mCursor.setBlockCharFormat(FormatOf(RunOfState(mState)));
        }
        mCursor.insertBlock();
    }

    const QByteArray& mData;
    QTextCursor mCursor;
    qsizetype mPos = 0;
    State mState;
    std::vector<State> mStack;
    std::map<int, QString> mFonts;
    int mDefaultFont = 0;
    int mFontId = 0;
    QString mFontName;
    std::vector<uint32_t> mColors;
    uint32_t mColor = 0;
    bool mColorComplete = false;
    QString mPending;
    State mPendingState;
    QString mPendingFormatKey;
    int mSkipChars = 0;
};

} // namespace

// Text is left out on purpose: StyleRuns uses this to decide whether neighbouring pieces can be
// joined.
bool StyleRun::SameStyle(const StyleRun& o) const {
    return Font == o.Font && Size == o.Size && Bold == o.Bold && Italic == o.Italic && Underline == o.Underline &&
           TextColor == o.TextColor;
}

StyledText::StyledText() : mDocument(std::make_unique<QTextDocument>()) {
    // Edits made directly through Document() also drop the cached runs this way. The document is
    // the connection's context, so the connection ends with it.
    QObject::connect(mDocument.get(), &QTextDocument::contentsChanged, mDocument.get(), [this] { Changed(); });
}

StyledText::~StyledText() = default;

// Starts from the default constructor, so the copy has a document and a connection of its own, and
// then assigns the contents.
StyledText::StyledText(const StyledText& other) : StyledText() {
    *this = other;
}

StyledText& StyledText::operator=(const StyledText& other) {
    // Assigning to itself would clear the document before it is copied.
    if (this != &other) {
        mDocument->clear();
        QTextCursor(mDocument.get()).insertFragment(QTextDocumentFragment(other.mDocument.get()));
        // insertFragment merges the first block's format; copy alignments exactly.
        for (int i = 0; i < ParagraphCount() && i < other.ParagraphCount(); ++i) {
            SetParagraphAlignment(i, other.ParagraphAlignment(i));
        }
        Changed();
    }
    return *this;
}

void StyledText::Changed() {
    mRunsValid = false;
}

QTextDocument& StyledText::Document() {
    return *mDocument;
}

const QTextDocument& StyledText::Document() const {
    return *mDocument;
}

QString StyledText::Text() const {
    QString text;
    for (const StyleRun& run : StyleRuns()) {
        text += run.Text;
    }
    return text;
}

void StyledText::Clear() {
    mDocument->clear();
    Changed();
}

void StyledText::SetText(const QString& text) {
    Clear();
    StyleRun run;
    run.Text = text;
    run.Font = kDefaultFont;
    AppendStyleRun(run);
}

// Goes on in the last paragraph; each line break in the run starts a new one, which takes over the
// previous paragraph's alignment. "a\nb" adds "a" to the last paragraph and "b" to a new one.
void StyledText::AppendStyleRun(const StyleRun& run) {
    QTextCursor cursor(mDocument.get());
    cursor.movePosition(QTextCursor::End);
    const QTextCharFormat format = FormatOf(run);
    const QStringList paragraphs = NormalLineEnds(run.Text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) {
            cursor.insertBlock(cursor.blockFormat(), format);
        }
        if (!paragraphs[i].isEmpty()) {
            cursor.insertText(paragraphs[i], format);
        } else if (cursor.block().length() == 1) {
            // An empty paragraph keeps the run's style for the line end it carries.
            cursor.setBlockCharFormat(format);
        }
    }
    Changed();
}

// Returns the cache itself, which is filled anew after a change, so do not hold on to the
// reference across edits.
const std::vector<StyleRun>& StyledText::StyleRuns() const {
    if (mRunsValid) {
        return mRuns;
    }
    mRuns.clear();
    const auto add = [this](StyleRun run) {
        // Qt may split text of one style into several fragments or blocks; joining equal
        // neighbours keeps the runs as long as possible.
        if (!mRuns.empty() && mRuns.back().SameStyle(run)) {
            mRuns.back().Text += run.Text;
        } else {
            mRuns.push_back(std::move(run));
        }
    };
    for (QTextBlock block = mDocument->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            StyleRun run = RunOf(fragment.charFormat());
            run.Text = fragment.text();
            run.Text.replace(QChar(0x2028), QLatin1Char('\n'));
            add(std::move(run));
        }
        // The last paragraph has no line end, so three paragraphs give two "\n".
        if (block.next().isValid()) {
            if (block.length() == 1) {
                StyleRun run = RunOf(block.charFormat());
                run.Text = QStringLiteral("\n");
                add(std::move(run));
            } else {
                // A block longer than its separator has just added a fragment, so a last run
                // exists and its style covers the line end.
                mRuns.back().Text += QLatin1Char('\n');
            }
        }
    }
    mRunsValid = true;
    return mRuns;
}

int StyledText::StyleRunCount() const {
    return static_cast<int>(StyleRuns().size());
}

StyleRun StyledText::GetStyleRun(int index) const {
    const auto& runs = StyleRuns();
    if (index < 0 || index >= static_cast<int>(runs.size())) {
        throw OutOfBoundsException(QStringLiteral("Style run %1 of %2.").arg(index).arg(runs.size()));
    }
    return runs[static_cast<size_t>(index)];
}

int StyledText::ParagraphCount() const {
    return mDocument->blockCount();
}

int StyledText::ParagraphAlignment(int paragraph) const {
    const QTextBlock block = mDocument->findBlockByNumber(paragraph);
    if (paragraph < 0 || !block.isValid()) {
        throw OutOfBoundsException(QStringLiteral("Paragraph %1 of %2.").arg(paragraph).arg(ParagraphCount()));
    }
    return AlignmentOf(block.blockFormat().alignment());
}

void StyledText::SetParagraphAlignment(int paragraph, int alignment) {
    const QTextBlock block = mDocument->findBlockByNumber(paragraph);
    if (paragraph < 0 || !block.isValid()) {
        throw OutOfBoundsException(QStringLiteral("Paragraph %1 of %2.").arg(paragraph).arg(ParagraphCount()));
    }
    QTextCursor cursor(block);
    // Starts from the block's present format, so that only the alignment changes.
    QTextBlockFormat format = block.blockFormat();
    format.setAlignment(QtAlignment(alignment));
    cursor.setBlockFormat(format);
}

// Works in two passes: the font and colour tables stand before the text in RTF, so the pieces are
// gathered first and written once the tables are known.
QByteArray StyledText::RTFData() const {
    // Tables of the fonts and colours used, in order of first use.
    QStringList fonts;
    std::vector<uint32_t> colors;
    struct Piece {
        StyleRun style;
        QString text;
        bool paragraphEnd;
        int alignment;
    };
    std::vector<Piece> pieces;
    for (QTextBlock block = mDocument->begin(); block.isValid(); block = block.next()) {
        const int alignment = AlignmentOf(block.blockFormat().alignment());
        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            pieces.push_back({RunOf(it.fragment().charFormat()), it.fragment().text(), false, alignment});
            any = true;
        }
        if (!any) {
            // An empty paragraph still gets a piece, which carries its style and its \par. Without
            // it, pieces.back() below would be the previous paragraph's piece, or none at all.
            pieces.push_back({RunOf(block.charFormat()), QString(), false, alignment});
        }
        pieces.back().paragraphEnd = block.next().isValid();
    }
    for (const Piece& piece : pieces) {
        const QString font = piece.style.Font.isEmpty() ? kDefaultFont : piece.style.Font;
        if (!fonts.contains(font)) {
            fonts.append(font);
        }
        if (std::find(colors.begin(), colors.end(), piece.style.TextColor) == colors.end()) {
            colors.push_back(piece.style.TextColor);
        }
    }
    if (fonts.isEmpty()) {
        fonts.append(kDefaultFont);
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil ";
        QString font = fonts.at(i);
        // A ";" ends an entry of the font table, so it is taken out of the name, on a copy; the
        // list keeps the full name for the lookup below.
        AppendEscaped(out, font.remove(QLatin1Char(';')));
        out += ";}";
    }
    // The first ";" makes entry 0, the automatic colour. The colours used therefore start at 1,
    // and \cf is written with the list index plus one.
    out += "}\n{\\colortbl;";
    for (const uint32_t c : colors) {
        out += "\\red" + QByteArray::number((c >> 16) & 0xFF) + "\\green" + QByteArray::number((c >> 8) & 0xFF) +
               "\\blue" + QByteArray::number(c & 0xFF) + ';';
    }
    out += "}\n";
    static const char* const kAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    bool paragraphStart = true;
    for (const Piece& piece : pieces) {
        if (paragraphStart) {
            // \pard clears the previous paragraph's alignment before the new one is set. The
            // alignment is the index into kAlign, so that array has to keep the order of the
            // alignment constants.
            out += QByteArray("\\pard") + kAlign[std::clamp(piece.alignment, 0, 3)] + ' ';
            paragraphStart = false;
        }
        const StyleRun& s = piece.style;
        const QString font = s.Font.isEmpty() ? kDefaultFont : s.Font;
        // Each piece is a group of its own, so its style ends with it and nothing has to be
        // switched off. Bold 12-point "Hi" in the first font and colour becomes {\f0\fs24\b\cf1
        // Hi}.
        out += "{\\f" + QByteArray::number(fonts.indexOf(font)) + "\\fs" +
               QByteArray::number(static_cast<int>(std::lround(s.Size * 2))) + (s.Bold ? "\\b" : "") +
               (s.Italic ? "\\i" : "") + (s.Underline ? "\\ul" : "") + "\\cf" +
               QByteArray::number(std::find(colors.begin(), colors.end(), s.TextColor) - colors.begin() + 1) + ' ';
        AppendEscaped(out, piece.text);
        if (piece.paragraphEnd) {
            // Inside the group, so that an empty paragraph keeps the run's style.
            out += "\\par";
            paragraphStart = true;
        }
        out += piece.paragraphEnd ? "}\n" : "}";
    }
    return out + "}\n";
}

bool StyledText::SetRTFData(const QByteArray& rtf) {
    // Parsed into a document of its own, so data that is refused leaves the present text as it
    // was.
    QTextDocument parsed;
    RtfReader reader(rtf, parsed);
    if (!reader.Read()) {
        return false;
    }
    mDocument->clear();
    QTextCursor cursor(mDocument.get());
    cursor.insertFragment(QTextDocumentFragment(&parsed));
    // insertFragment may merge the first block's format; copy alignments exactly.
    int i = 0;
    for (QTextBlock block = parsed.begin(); block.isValid() && i < ParagraphCount(); block = block.next(), ++i) {
        SetParagraphAlignment(i, AlignmentOf(block.blockFormat().alignment()));
    }
    Changed();
    return true;
}
