/*
 * Measures and draws one segment of the bar. SetCaption derives ButtonWidth from the caption's
 * bold width, and Image later draws into that width, choosing the look from the caption, the flags
 * and State. The width takes in isText and Popup only while SetCaption runs, so a flag changed
 * afterwards needs a new measurement. The gray pictures are shared by the segments and belong to
 * one run of the program.
 */
#include "widgets/controls/GradientButton.h"

#include "common/Resources.h"
#include "runtime/AppContext.h"
#include "runtime/BundlePictures.h"

#include <cmath>

namespace GradientButtonModule {
PicturePtr PicAquaDownLeft;
PicturePtr PicAquaDownRight;
PicturePtr PicAquaDownMid;
PicturePtr PicAquaNormLeft;
PicturePtr PicAquaNormRight;
PicturePtr PicAquaNormMid;

void ForgetPicturesOfAnotherRun() {
    // The static mark outlives the call, which is how pictures from an earlier run are told from
    // those of this one.
    static RunMark run;
    run.StartOver([] {
        for (PicturePtr* picture : {&PicAquaDownLeft, &PicAquaDownRight, &PicAquaDownMid, &PicAquaNormLeft,
                                    &PicAquaNormRight, &PicAquaNormMid}) {
            picture->reset();
        }
    });
}

void LoadPictures() {
    ForgetPicturesOfAnotherRun();
    // The first picture stands for the whole set; while it is null, each call tries to load all of
    // them again.
    if (PicAquaDownLeft) {
        return;
    }
    PicAquaDownLeft = Resources::GetPNGPicture(QStringLiteral("gray-press-left.png"));
    PicAquaDownRight = Resources::GetPNGPicture(QStringLiteral("gray-press-right.png"));
    PicAquaDownMid = Resources::GetPNGPicture(QStringLiteral("gray-press-mid.png"));
    PicAquaNormLeft = Resources::GetPNGPicture(QStringLiteral("gray-norm-left.png"));
    PicAquaNormRight = Resources::GetPNGPicture(QStringLiteral("gray-norm-right.png"));
    PicAquaNormMid = Resources::GetPNGPicture(QStringLiteral("gray-norm-mid.png"));
}

} // namespace GradientButtonModule

namespace {
constexpr quint32 kSeparatorColour = 0x848A94;
constexpr quint32 kDisabledText = 0x81858C;
constexpr int kCap = 12;
constexpr int kPictureHeight = 17;
} // namespace

GradientButton::GradientButton(const QString& caption) {
    SetCaption(caption);
    TextColorNormal = 0x4D4D4D;
}

void GradientButton::SetCaption(const QString& text) {
    Caption = text;
    // Serves only to obtain a Graphics for measuring; nothing is drawn into it.
    PicturePtr scratch = Picture::Create(1, 1, 8);
    Graphics* g = scratch->Graphics();
    g->SetTextSize(textSize_);
    g->SetBold(true);
    g->SetTextFont(textFont_);
    captionWidth_ = int(std::ceil(g->StringWidth(text)));
    // A caption 40 pixels wide gives a label of 58 and a button of 64, which is one kCap of 12 on
    // each side. A popup button gets 70, the extra 6 making room for its arrow.
    if (text == QLatin1String("-")) {
        ButtonWidth = captionWidth_;
    } else if (isText) {
        ButtonWidth = captionWidth_ + 18;
    } else {
        ButtonWidth = captionWidth_ + 24;
    }
    if (Popup) {
        ButtonWidth += 6;
    }
}

void GradientButton::SetTextSizeAndFont(int size, const QString& font) {
    // The bar calls this for each segment on every repaint, so an unchanged font must not cost a
    // new measurement.
    if (size != textSize_ || font.compare(textFont_, Qt::CaseInsensitive) != 0) {
        textFont_ = font;
        textSize_ = size;
        SetCaption(Caption);
    }
}

// From State 2 the argument is not looked at: true releases as well, which lets a toggle flip on
// each press. From a State other than 0 and 2, true changes nothing and false releases unless
// Sticky.
void GradientButton::SetPressed(bool on) {
    if (State == 0) {
        State = on ? 2 : 0;
    } else if (State == 2) {
        if (!Sticky) {
            State = 0;
        }
    } else if (!on && !Sticky) {
        State = 0;
    }
}

void GradientButton::MouseUp() {
    // A toggle keeps what the press gave it, so a press that released it is not undone here.
    if (!Toggle && !Sticky) {
        State = 0;
    }
}

void GradientButton::DrawCaps(Graphics& g, int x, int top, const PicturePtr& left, const PicturePtr& mid,
                              const PicturePtr& right) {
    // A look whose picture is missing draws without that piece.
    if (left) {
        g.DrawPicture(left, x, top);
    }
    if (mid) {
        // Steps pixel by pixel up to and including the right cap's first column: x = 10 and width
        // 64 fill 22 to 62. The right cap, drawn afterwards from 62, covers the overlap.
        for (int c = x + kCap; c <= x + ButtonWidth - kCap; ++c) {
            g.DrawPicture(mid, c, top);
        }
    }
    if (right) {
        g.DrawPicture(right, x + ButtonWidth - kCap, top);
    }
}

void GradientButton::Image(Graphics& g, int x) {
    if (Caption.isEmpty()) {
        return;
    }
    g.SetTextSize(textSize_);
    g.SetTextFont(textFont_);
    const int y = (g.Height() - g.TextHeight()) / 2 + g.TextAscent();
    // In a bar 25 pixels high this is 4 + 1 = 5. GradientCanvas::IsOnButton repeats the formula
    // for its click band, so the two must change together.
    const int top = (g.Height() - kPictureHeight) / 2 + 1;

    if (Caption == QLatin1String("-")) {
        g.SetForeColor(kSeparatorColour);
        g.DrawLine(x, 6, x, g.Height() - 6);
        return;
    }
    if (isText) {
        g.SetBold(true);
        if (!Disabled) {
            // The white copy one pixel lower makes the caption look engraved; a disabled one goes
            // without.
            g.SetForeColor(quint32(0xFFFFFF));
            g.DrawString(Caption, x + kCap, y + 1);
        }
        g.SetForeColor(Disabled ? kDisabledText : TextColorNormal);
        g.DrawString(Caption, x + kCap, y);
        return;
    }

    using namespace GradientButtonModule;
    // Image never loads the pictures: until LoadPictures has run, an Aqua segment shows its
    // caption without caps.
    ForgetPicturesOfAnotherRun();
    const bool known = State == 0 || State == 1 || State == 2;
    if (IsAquaButton) {
        if (State == 2) {
            DrawCaps(g, x, top, PicAquaDownLeft, PicAquaDownMid, PicAquaDownRight);
        } else if (known) {
            // An Aqua segment has no hover look of its own; State 1 shares the normal pictures.
            DrawCaps(g, x, top, PicAquaNormLeft, PicAquaNormMid, PicAquaNormRight);
        }
        if (known) {
            g.SetForeColor(quint32(0x000000));
        }
    } else if (State == 0) {
        g.SetBold(true);
        if (!Disabled) {
            g.SetForeColor(quint32(0xFFFFFF));
            g.DrawString(Caption, x + kCap, y + 1);
        }
        g.SetForeColor(Disabled ? kDisabledText : TextColorNormal);
    } else if (State == 1 || State == 2) {
        if (State == 1) {
            DrawCaps(g, x, top, SearchTypeButtonRolloverL(), SearchTypeButtonRolloverFill(),
                     SearchTypeButtonRolloverR());
        } else {
            DrawCaps(g, x, top, SearchTypeButtonPressedL(), SearchTypeButtonPressedFill(), SearchTypeButtonPressedR());
        }
        g.SetBold(true);
        g.SetForeColor(Disabled ? kDisabledText : quint32(0xFFFFFF));
    }
    // The branches above have only prepared the colour and, for State 0, the shadow; the caption
    // itself is drawn here, after the caps, so they cannot cover it.
    if (known) {
        g.DrawString(Caption, x + kCap, y);
    }
    // The arrow points down, 6 pixels wide, with its tip on the caption's baseline and 9 pixels
    // from the right edge. It takes the colour last set for the caption.
    if (Popup) {
        const int r = x + ButtonWidth;
        g.FillPolygon({QPoint(r - 12, y - 6), QPoint(r - 6, y - 6), QPoint(r - 9, y)});
    }
}
