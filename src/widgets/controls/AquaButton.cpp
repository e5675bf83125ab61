/*
 * Keeps the look of the button in pState and draws the face from it in layers. The setters and
 * pointer handlers change the state and ask for a repaint through Redraw, while Paint only reads
 * it. State 2 blocks the pointer handlers, and a release inside runs Action before the button
 * returns to normal.
 */
#include "widgets/controls/AquaButton.h"

namespace {
// The colour with amount taken from each component, not below 0.
QColor Darker(const QColor& c, int amount) {
    // With amount 100, a component of 235 becomes 135 and one of 34 becomes 0.
    return QColor(qMax(0, c.red() - amount), qMax(0, c.green() - amount), qMax(0, c.blue() - amount));
}
} // namespace

AquaButton::AquaButton(QWidget* parent) : DoubleBufferCanvas(parent) {}

void AquaButton::SetCaption(const QString& caption) {
    if (caption != pCaption) {
        pCaption = caption;
        Redraw();
    }
}

void AquaButton::SetBackgroundColor(const QColor& colour) {
    // rgb() leaves out the alpha value, so a colour that differs only in transparency is not taken
    // over.
    if (colour.rgb() != pBGColor.rgb()) {
        pBGColor = colour;
        Redraw();
    }
}

void AquaButton::SetState(int state) {
    if (state != pState) {
        pState = state;
        Redraw();
    }
}

void AquaButton::SetIsEnabled(bool enabled) {
    // Enabling goes to 0 even from pressed, so doing it during a press drops the pressed look
    // until the next drag inside.
    pState = enabled ? 0 : 2;
    Redraw();
}

void AquaButton::Push() {
    Action();
}

void AquaButton::Action() {
    if (OnAction) {
        OnAction();
    }
}

bool AquaButton::Inside(int x, int y) const {
    return x > 0 && x < Width() && y > 0 && y < Height();
}

bool AquaButton::MouseDown(int x, int y) {
    if (!Inside(x, y) || pState == 2) {
        return false;
    }
    SetState(1);
    return true;
}

void AquaButton::MouseDrag(int x, int y) {
    // A button disabled during the press stays disabled.
    if (pState == 2) {
        return;
    }
    SetState(Inside(x, y) ? 1 : 0);
}

void AquaButton::MouseUp(int x, int y) {
    if (pState == 2) {
        return;
    }
    if (Inside(x, y)) {
        Action();
        // The handler may have disabled the button; putting 0 back without this test would enable
        // it again. Until the handler returns, the state is still 1.
        if (pState != 2) {
            SetState(0);
        }
    }
}

PicturePtr AquaButton::CreateGradient(int width, int height, const QColor& start, const QColor& end) {
    PicturePtr p = Picture::Create(width, height, 32);
    if (!p) {
        return nullptr;
    }
    Graphics* g = p->Graphics();
    for (int i = 0; i <= height; ++i) {
        // t runs from 0 at the top towards 1. For height 10 and red 80 to 50, row 5 has t = 0.5
        // and red 65. Row i = height falls just below the picture, so the exact end colour is not
        // seen.
        const double t = double(i) / height;
        g->SetForeColor(QColor(int((1 - t) * start.red() + t * end.red()),
                               int((1 - t) * start.green() + t * end.green()),
                               int((1 - t) * start.blue() + t * end.blue())));
        g->DrawLine(-1, i, width + 1, i);
    }
    return p;
}

void AquaButton::Paint(Graphics& g) {
    const int w = Width();
    const int h = Height();
    const int half = h / 2;
    const bool enabled = pState != 2;
    g.SetForeColor(pBGColor);
    g.FillRect(0, 0, w, h);

    // Gloss: white through a grey gradient mask over the upper half.
    if (PicturePtr gradient = CreateGradient(w, half, QColor(80, 80, 80), QColor(50, 50, 50))) {
        PicturePtr gloss = Picture::Create(w, half, 32);
        gloss->SetMask(gradient);
        g.DrawPicture(gloss, 0, 0);
    }

    g.SetTextFont(TextFont.isEmpty() ? QStringLiteral("System") : TextFont);
    g.SetTextSize(TextSize);
    const int cw = int(g.StringWidth(pCaption));
    const int x = (w - cw) / 2;
    // The text block is centred first, then the ascent leads down to the baseline. With h = 20,
    // text height 14 and ascent 11, y is 3 + 11 = 14.
    const int y = (h - g.TextHeight()) / 2 + g.TextAscent();
    g.SetForeColor(QColor(255, 255, 255));
    // The shadow goes first, one pixel lower, so that the caption covers all but its lower edge.
    g.DrawString(pCaption, x, y + 1);
    g.SetForeColor(enabled ? QColor(34, 34, 34) : Darker(pBGColor, 100));
    g.DrawString(pCaption, x, y);

    g.SetForeColor(enabled ? Darker(pBGColor, 100) : QColor(177, 177, 177));
    g.DrawRect(0, 0, w, h);

    // Drawn last so that it darkens face, caption and frame alike. The mask's grey of 128 lets
    // about half of what lies beneath show through.
    if (pState == 1) {
        if (PicturePtr veil = Picture::Create(w, h, 32)) {
            veil->Graphics()->SetForeColor(QColor(0, 0, 0));
            veil->Graphics()->FillRect(0, 0, w, h);
            PicturePtr mask = veil->Mask(true);
            mask->Graphics()->SetForeColor(QColor(128, 128, 128));
            mask->Graphics()->FillRect(0, 0, w, h);
            g.DrawPicture(veil, 0, 0);
        }
    }
}
