#pragma once
// One line of text made of runs, each with its own font, size, colour, bold,
// italic and underline, each optionally raised (superscript) or lowered
// (subscript), composed side by side on one baseline into a picture.
//
// StyleArray is 1-based: element 0 stays empty, runs sit at 1..n and n is
// NumberOfStyles. Runs are only appended. AddStyle stores the caller's run
// itself (a later change to it shows in the next picture); the other Add
// operations continue the style of the last run. Failures go to the chart
// error sink with their fixed texts.

#include "charts/ChartErrors.h"
#include "runtime/Picture.h"

#include <QString>
#include <memory>
#include <vector>

class cStyleRun {
public:
    // The defaults: "System" 12, black, plain; raised and lowered runs in
    // "System" 10, 7 pixels off the baseline.
    cStyleRun();

    bool Bold = false;
    bool Underline = false;
    QString TextFont;
    int TextSize = 0;
    Charts::Color TextColour = 0x000000;
    QString Text;
    bool Italic = false;
    bool Superscript = false;
    bool Subscript = false;
    int SuperscriptTextSize = 0;
    QString SuperscriptTextFont;
    int SubScriptOffset = 0;
    int SuperScriptOffset = 0;
    QString SubscriptTextFont;
    int SubscriptTextSize = 0;
};

using cStyleRunPtr = std::shared_ptr<cStyleRun>;

class cStyledText {
public:
    cStyledText();
    virtual ~cStyledText();

    // The runs composed into a new picture with white see-through: ascent +
    // descent pixels tall and as wide as the pen after the last run (one blank
    // column first). At 270 degrees the band is turned a quarter turn
    // anticlockwise (reading upward); at other angles it is turned by that
    // angle. The scratch picture (scratchWidth x scratchHeight) bounds the
    // text; nullptr when a picture cannot be made.
    virtual PicturePtr ReturnStyleTextPicture(int scratchWidth, int scratchHeight, int depth, int angle);
    virtual void ClearTextStyle();
    // A new run with the last run's style and no text (the defaults when there
    // are no runs); nullptr (and a report) when the last entry is empty.
    virtual cStyleRunPtr CopyPrevStyle();
    virtual void AddString(const QString& text);
    virtual void AddStyle(const cStyleRunPtr& run);
    virtual void AddSubString(const QString& text);
    virtual void AddSuperString(const QString& text);
    virtual void AddSuperString(const QString& font, const QString& text);
    virtual void AddSubString(const QString& font, const QString& text);
    virtual int NumberOfStyles() const;

    std::vector<cStyleRunPtr> StyleArray;

private:
    // CopyPrevStyle for the Add operations: raises NilObjectException when no
    // run can be had, so nothing is appended.
    cStyleRunPtr NextRun();
    // Appends a run continuing the last style, raised and/or lowered, with
    // the raised or lowered font when one is given.
    void Append(const QString& text, bool raise, bool lower, const QString* font);
};

using cStyledTextPtr = std::shared_ptr<cStyledText>;
