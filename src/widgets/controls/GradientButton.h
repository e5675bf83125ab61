#pragma once
// One segment of the gradient button bar (GradientCanvas): a push button,
// toggle, sticky button, popup button, text label, separator ("-") or flexible
// gap. It keeps its caption, flags and press state, measures its own width and
// draws itself at the position the bar gives it.
//
// State: 0 normal, 1 hovered, 2 pressed; any other value draws only the popup
// arrow. Press rules: Pressed = true presses a released segment and releases
// a pressed one that is not sticky; only Value (or State) releases a sticky
// one; MouseUp releases unless Toggle or Sticky.

#include "runtime/Picture.h"

#include <QString>
#include <QVariant>

namespace GradientButtonModule {
// The gray segment look, shared by every bar; loaded once in each run of the
// program (runtime/AppContext.h).
extern PicturePtr PicAquaDownLeft;
extern PicturePtr PicAquaDownRight;
extern PicturePtr PicAquaDownMid;
extern PicturePtr PicAquaNormLeft;
extern PicturePtr PicAquaNormRight;
extern PicturePtr PicAquaNormMid;
// Loads the six pictures unless they are loaded already in this run.
void LoadPictures();
// Forgets the six pictures when they were loaded in another run than this one.
void ForgetPicturesOfAnotherRun();
} // namespace GradientButtonModule

class GradientButton {
public:
    explicit GradientButton(const QString& caption = QString());

    QString Caption;
    quint32 TextColorNormal = 0x4D4D4D;
    quint32 TextColorDisabled = 0x000000;
    quint32 TextColorOver = 0x000000;
    quint32 TextColorDown = 0x000000;
    int ButtonWidth = 0;
    bool Toggle = false;
    int State = 0;
    QVariant Tag;
    bool Disabled = false;
    bool Sticky = false;
    bool isText = false;
    bool IsFlexSpace = false;
    bool IsAquaButton = false;
    bool Popup = false;

    // Draws the segment into g with its left edge at x.
    void Image(Graphics& g, int x);
    // Sets Caption and measures CaptionWidth and ButtonWidth again.
    void SetCaption(const QString& text);
    QString GetCaption() const { return Caption; }
    void SetPressed(bool on);
    bool Pressed() const { return State == 2; }
    void MouseUp();
    bool Value() const { return State == 2; }
    void SetValue(int state) { State = state; }
    // Measures again when the size or font (ignoring case) differs.
    void SetTextSizeAndFont(int size, const QString& font);

    int CaptionWidth() const { return captionWidth_; }
    int TextSize() const { return textSize_; }
    QString TextFont() const { return textFont_; }

private:
    void DrawCaps(Graphics& g, int x, int top, const PicturePtr& left, const PicturePtr& mid, const PicturePtr& right);

    int captionWidth_ = 0;
    int textSize_ = 0;
    QString textFont_ = QStringLiteral("System");
};
