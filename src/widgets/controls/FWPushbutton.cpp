/*
 * Renders the button's pictures and hands them to canvasbutton. Everything goes through
 * SetCaption, which stores the text, has each Draw method pass its Look to Render, and then
 * refreshes the state. Render reads the size and font at that moment, so a new TextFont or
 * TextSize shows only after the next rendering.
 */
#include "widgets/controls/FWPushbutton.h"

#include "runtime/mGraphics.h"

#include <QResizeEvent>

namespace {
constexpr int kBorderPen = 2;

// The caption cut in the middle to less than maxWidth, measured as it is
// drawn (bold): the same candidates as StringFunctions::TruncString, whose
// measure is not bold and would let a bold caption run past the limit.
QString TruncBold(const Graphics& g, const QString& text, int maxWidth) {
    if (g.StringWidth(text) <= maxWidth) {
        return text;
    }
    const qsizetype n = text.size();
    // k is the number of characters kept at each end: for ten characters, i = 2 keeps 4 and 4, i =
    // 3 and i = 4 keep 3 and 3, and the last step leaves the dots alone.
    for (qsizetype i = 2; i <= n; ++i) {
        const qsizetype k = (n - i) / 2;
        const QString candidate = text.left(k) + QStringLiteral("...") + text.right(k);
        if (g.StringWidth(candidate) < maxWidth) {
            return candidate;
        }
    }
    // Reached when even the bare dots are too wide, or when a single character does not fit.
    return QString();
}
} // namespace

FWPushbutton::FWPushbutton(QWidget* parent) : canvasbutton(parent) {}

FWPushbutton::~FWPushbutton() = default;

void FWPushbutton::ButtonOpen() {
    SetEnablePress(true);
}

PicturePtr FWPushbutton::Render(const Look& look) const {
    const int w = Width();
    const int h = Height();
    PicturePtr p = Picture::Create(w, h, 32);
    if (!p) {
        return nullptr;
    }
    Graphics& g = *p->Graphics();
    Graphics& m = *p->Mask(true)->Graphics();

    mGraphics::gradient(g, 0, h, look.start, look.end);
    g.SetForeColor(look.border);
    g.SetPenWidth(kBorderPen);
    g.DrawRoundRect(0, 0, w, h, h, h);
    g.SetPenWidth(1);

    // White in the mask is transparent and black opaque, so the corners outside the capsule
    // vanish. The grey sets the opacity: 0x999999 is 153 of 255, which leaves 40 %.
    m.SetForeColor(quint32(0xFFFFFF));
    m.FillRect(0, 0, w, h);
    m.SetForeColor(look.maskGrey);
    m.FillRoundRect(0, 0, w, h, h, h);

    g.SetForeColor(quint32(0xFFFFFF));
    // Font, size and bold are set before TruncBold, because it measures with whatever g holds.
    g.SetTextFont(TextFont);
    g.SetTextSize(TextSize);
    g.SetBold(true);
    const QString s = TruncBold(g, mCaption, w - look.widthLess);
    const int x = (w - int(g.StringWidth(s))) / 2;
    const int y = (h - g.TextHeight()) / 2 + g.TextAscent();
    g.DrawString(s, x, y);
    return p;
}

void FWPushbutton::DrawNormal() {
    if (PicturePtr p = Render({0x3D3D3D, 0x1B1B1B, 0xB8BBC1, 0x111111, 8})) {
        SetStandbyPicture(p);
        SetVStandbyPicture(p);
    }
}

void FWPushbutton::DrawDown() {
    if (PicturePtr p = Render({0xA1A3A7, 0x6C6E71, 0xBBBCC5, 0x000000, 0})) {
        SetPressedPicture(p);
        SetVPressedPicture(p);
    }
}

void FWPushbutton::DrawDisabled() {
    if (PicturePtr p = Render({0xA1A3A7, 0x6C6E71, 0xBBBCC5, 0x999999, 0})) {
        SetDisabledPicture(p);
    }
}

void FWPushbutton::resizeEvent(QResizeEvent* e) {
    canvasbutton::resizeEvent(e);
    if (!mCaption.isEmpty()) {
        SetCaption(mCaption);
    }
}

void FWPushbutton::SetCaption(const QString& caption) {
    mCaption = caption;
    DrawDown();
    DrawNormal();
    DrawDisabled();
    // Comes last, so the state is refreshed with the new pictures already in place.
    RefreshState(false);
}
