/*
 * Paints the faces ahead of time: SetCaption runs the three Draw methods, each hands its colours
 * to PaintFace, and the base class receives the finished pictures.
 */
#include "ui/competitors/PBGradientButton.h"

#include "common/StringFunctions.h"
#include "runtime/Graphics.h"
#include "runtime/mGraphics.h"

PBGradientButton::PBGradientButton(QWidget* parent) : canvasbutton(parent) {}

void PBGradientButton::SetCaption(const QString& caption) {
    mCaption = caption;
    setAccessibleName(caption);
    DrawDown();
    DrawNormal();
    DrawDisabled();
    // Comes last, when all three pictures already carry the new caption.
    RefreshState(false);
}

void PBGradientButton::ButtonOpen() {
    SetEnablePress(true);
    canvasbutton::ButtonOpen();
}

PicturePtr PBGradientButton::PaintFace(int width, int height, quint32 top, quint32 bottom, const QString& caption,
                                       const QString& font, int size) {
    PicturePtr p = Picture::Create(width, height, 32);
    if (!p) {
        return nullptr;
    }
    const int w = p->Width();
    const int h = p->Height();
    Graphics* g = p->Graphics();
    mGraphics::gradient(*g, 0, h, top, bottom);
    g->SetForeColor(kBorder);
    g->SetPenWidth(1);
    g->DrawRoundRect(0, 0, w, h, kCorner, kCorner);

    // The gradient fills the whole rectangle; the mask gives it its rounded shape. After both
    // fills, white is left only outside the corners, which use the same kCorner as the border so
    // that the two edges meet.
    Graphics* m = p->Mask(true)->Graphics();
    m->SetForeColor(0xFFFFFFu);
    m->FillRect(0, 0, w, h);
    m->SetForeColor(0x111111u);
    m->FillRoundRect(0, 0, w, h, kCorner, kCorner);

    g->SetTextFont(font);
    g->SetTextSize(size);
    g->SetForeColor(0x000000u);
    // Font and size are set on the graphics first, because the measuring below depends on them. A
    // face 100 wide leaves 92 for the caption.
    const QString shown = StringFunctions::TruncString(caption, w - 8, true, font, size);
    const int x = (w - int(g->StringWidth(shown))) / 2 + 1;
    // The ascent turns the top of the text into its baseline: height 20, text height 13 and ascent
    // 10 give 3 + 10 = 13.
    const int y = (h - g->TextHeight()) / 2 + g->TextAscent();
    g->DrawString(shown, x, y);
    return p;
}

void PBGradientButton::DrawNormal() {
    PicturePtr p = PaintFace(width(), height(), kNormalTop, kNormalBottom, mCaption, TextFont, TextSize);
    SetStandbyPicture(p);
    SetVStandbyPicture(p);
}

void PBGradientButton::DrawDown() {
    PicturePtr p = PaintFace(width(), height(), kPressedTop, kPressedBottom, mCaption, TextFont, TextSize);
    SetPressedPicture(p);
    SetVPressedPicture(p);
}

void PBGradientButton::DrawDisabled() {
    SetDisabledPicture(PaintFace(width(), height(), kDisabledTop, kDisabledBottom, mCaption, TextFont, TextSize));
}
