#pragma once
// Text with style runs, as a styled text editor holds it, and its RTF form.
//
// The text lives in a QTextDocument (an editor can show and edit it directly);
// the runs are read from it in order: each run is a stretch of one font, size,
// bold, italic, underline and text colour, and a paragraph's end is a line end
// ("\n") at the end of the run before it. Paragraphs carry an alignment.
//
// The RTF writer and reader cover what the program keeps: fonts, sizes, bold,
// italic, underline, text colours, paragraph alignment, tabs, line breaks and
// any Unicode text. The reader skips what it does not know (pictures, style
// sheets, document information) and refuses data that is not RTF or nests
// groups deeper than kMaxGroupDepth, leaving the text unchanged.
// GUI thread only (QTextDocument is not thread-safe); no widgets.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QTextDocument;

struct StyleRun {
    QString Text;
    QString Font;
    float Size = 12;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    uint32_t TextColor = 0x000000; // 0xRRGGBB

    // Everything but the text is equal.
    bool SameStyle(const StyleRun& other) const;
};

class StyledText {
public:
    enum Alignment { kLeft = 0, kCenter = 1, kRight = 2, kJustify = 3 };
    static constexpr int kMaxGroupDepth = 100;

    StyledText();
    ~StyledText();
    StyledText(const StyledText& other);
    StyledText& operator=(const StyledText& other);

    // The plain text; paragraphs end with "\n".
    QString Text() const;
    // Replaces everything with one run of the given text in the default style
    // (Helvetica, 12 points, black).
    void SetText(const QString& text);
    void Clear();

    int StyleRunCount() const;
    // OutOfBoundsException outside 0 … StyleRunCount - 1.
    StyleRun GetStyleRun(int index) const;
    const std::vector<StyleRun>& StyleRuns() const;
    // Adds a run at the end; its line ends (CR, LF or CR LF) start paragraphs.
    void AppendStyleRun(const StyleRun& run);

    int ParagraphCount() const;
    // OutOfBoundsException outside the paragraphs; an unknown value reads as left.
    int ParagraphAlignment(int paragraph) const;
    void SetParagraphAlignment(int paragraph, int alignment);

    QByteArray RTFData() const;
    // False (and the text unchanged) for data that is not RTF or nests too deep.
    bool SetRTFData(const QByteArray& rtf);

    QTextDocument& Document();
    const QTextDocument& Document() const;

private:
    void Changed();

    std::unique_ptr<QTextDocument> mDocument;
    mutable std::vector<StyleRun> mRuns;
    mutable bool mRunsValid = false;
};
