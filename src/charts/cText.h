#pragma once
// The chart's single-line text: the title, every axis label, and the base of
// the legend. A text is placed by its top-left corner and measures itself:
// after ChangeText, Width and Height hold the extent of what it will draw.
//
// A plain text (TextPict nullptr) is measured and drawn through the Graphics
// it is painted on; a turned text (TextAngle not 0) or one rendered from
// styled runs is drawn from the cached TextPict. ChangeText and RefreshText
// always drop the picture and build a new one only for a turned text.

#include "charts/cGraphObject.h"
#include "charts/cStyledText.h"

class cText : public cGraphObject {
public:
    // Base defaults, then "System" 9, black, centred, not bold, angle 0, and
    // an empty styled text.
    cText();
    ~cText() override;

    // Stores s, clears the styled runs, measures with g in the text's font
    // (g's settings are restored) and renders a turned text. Nothing when g
    // is nullptr.
    virtual void ChangeText(const QString& s, Graphics* g);
    // ChangeText with the current text.
    virtual void RefreshText(Graphics* g);
    // Stores s, clears the styled runs and drops the picture, leaving the
    // measuring (and a turned text's rendering) to the first Draw or the next
    // ChangeText: for a text that may never be shown. Width and Height are 0
    // until then.
    void SetTextUnmeasured(const QString& s);
    bool IsMeasured() const { return !measurePending_; }
    // TextPict from the styled runs (a 1000 x 1000 scratch) at TextAngle; the
    // size follows the picture when there is one.
    virtual void RenderStyledText();

    QString TextPlacement;
    Charts::Color TextColour = 0x000000;
    bool centreTextHorizontally = true;
    bool centreTextVertically = true;
    bool TextUnderLine = false;
    PicturePtr TextPict;
    int TextAngle = 0;
    bool TextBold = false;
    cStyledTextPtr StyledText;

protected:
    struct NoStyledText {};
    // For the legend, which sets its own defaults and has no styled text.
    explicit cText(NoStyledText) {}

    void Draw(Graphics& g) override;
    // Raised after a plain text was drawn (also an empty one); subclasses
    // draw more here.
    virtual void TextDraw(Graphics& g);

private:
    bool measurePending_ = false;
};

using cTextPtr = std::shared_ptr<cText>;
