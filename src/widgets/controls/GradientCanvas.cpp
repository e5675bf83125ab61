/*
 * Lays out, paints and hit-tests a row of segments. The mouse handlers turn a point into an index
 * with IsOnButton, keep it in ButtonOver or ButtonDown, and ask for a repaint. RedrawBar works out
 * the positions afresh from the segment widths and stores none of them, while IsOnButton does its
 * own walk over the same widths, so a change of spacing concerns both. MouseUp acts on the segment
 * that MouseDown remembered.
 */
#include "widgets/controls/GradientCanvas.h"

#include "runtime/mGraphics.h"

GradientCanvas::GradientCanvas(QWidget* parent) : DoubleBufferCanvas(parent) {}

GradientCanvas::~GradientCanvas() = default;

void GradientCanvas::Open() {
    // Open writes the bar's colours itself, so an owner's own colours have to be set after it.
    StartColor = 0xCBD2DD;
    EndColor = 0xB8C1D0;
    TopColor = 0x9D9D9D;
    GradientButtonModule::LoadPictures();
    DoubleBufferCanvas::Open();
}

void GradientCanvas::Paint(Graphics& g) {
    RedrawBar(g);
}

void GradientCanvas::ButtonAction(GradientButton* button, int index) {
    if (OnButtonAction) {
        OnButtonAction(button, index);
    }
}

void GradientCanvas::ShowPopup(GradientButton* button) {
    if (OnShowPopup) {
        OnShowPopup(button);
    }
}

void GradientCanvas::AddButton(GradientButtonPtr button) {
    if (!button) {
        return;
    }
    Buttons.append(std::move(button));
    Redraw();
}

int GradientCanvas::GetTotalWidthOfButtonsFromButton(int first) const {
    int total = 15;
    for (int i = qMax(0, first); i < Buttons.size(); ++i) {
        total += Buttons[i]->ButtonWidth;
    }
    return total;
}

void GradientCanvas::RedrawBar(Graphics& g) {
    // The background is kept between repaints and rebuilt for a new width. The comparison uses the
    // same lower bound of 1 as the creation, so a bar of width 0 does not rebuild it on each
    // paint.
    if (!backpic || backpic->Width() != qMax(1, Width())) {
        backpic = Picture::Create(qMax(1, Width()), qMax(1, Height()), 32);
        if (backpic) {
            Graphics* bg = backpic->Graphics();
            mGraphics::gradient(*bg, -1, bg->Width(), 0, bg->Height(), StartColor, EndColor);
            bg->SetForeColor(TopColor);
            bg->DrawLine(0, Height() - 1, Width(), Height() - 1);
        }
    }
    if (backpic) {
        g.DrawPicture(backpic, 0, 0);
    }
    // Every button takes the bar's text first: a flexible space places the
    // buttons after it by their widths, which the text sets.
    for (const GradientButtonPtr& b : Buttons) {
        b->SetTextSizeAndFont(TextSize, TextFont);
    }
    int x = 10;
    for (int j = 0; j < Buttons.size(); ++j) {
        GradientButton& b = *Buttons[j];
        if (b.isText) {
            b.Image(g, x);
            // A label's width holds 18 pixels of padding, of which 5 are taken back: a 40-pixel
            // caption ends at x + 52 and the next segment starts at x + 53.
            x += b.ButtonWidth - 5;
        } else if (b.IsFlexSpace) {
            // In a bar 400 wide, segments of 60 and 50 after the gap total 125, so they start at
            // 275. The second one runs from 340 to 390, which leaves a margin of 10.
            int n = Width() - GetTotalWidthOfButtonsFromButton(j + 1);
            // Without enough room the gap shrinks to 5 pixels, so the following segments run off
            // the right end instead of moving back over those already drawn.
            if (n <= x) {
                n = x + 5;
            }
            x = n;
        } else {
            if (b.Pressed()) {
                b.Image(g, x);
            } else if (j == ButtonOver) {
                // The hover look is lent for this one drawing. Putting State back keeps hovering
                // out of Value and of the press rules, which would treat State 1 differently from
                // 0.
                const int saved = b.State;
                b.State = 1;
                b.Image(g, x);
                b.State = saved;
            } else {
                b.Image(g, x);
            }
            x += b.ButtonWidth + 5;
        }
    }
}

int GradientCanvas::IsOnButton(int x, int y) const {
    const int bandTop = (Height() - 17) / 2 + 1;
    const bool inBand = y >= bandTop && y <= bandTop + 17;
    int e = 0;
    for (int i = 0; i < Buttons.size(); ++i) {
        if (Buttons[i]->IsFlexSpace) {
            e = Width() - GetTotalWidthOfButtonsFromButton(i);
        }
        e += Buttons[i]->ButtonWidth + 5;
        // Testing the right edge is enough: the walk goes from left to right and the first match
        // wins, so the space before a segment counts as part of it.
        if (inBand && x < e) {
            return i;
        }
    }
    return -1;
}

GradientButton* GradientCanvas::Button(int index) const {
    return index >= 0 && index < Buttons.size() ? Buttons[index].get() : nullptr;
}

void GradientCanvas::SetValue(int index, bool on) {
    if (GradientButton* b = Button(index)) {
        // Writes State directly, past the rules of SetPressed, so it can release a sticky segment
        // too.
        b->SetValue(on ? 2 : 0);
        Redraw();
    }
}

void GradientCanvas::Pressbutton(int index) {
    if (index < 0 || index >= Buttons.size()) {
        return;
    }
    // The copied shared pointer holds the segment for the length of the handler call.
    GradientButtonPtr keep = Buttons[index];
    SetValue(index, true);
    ButtonAction(keep.get(), index);
    Redraw();
}

GradientButton* GradientCanvas::GetButtonByTag(const QString& tag) const {
    const int i = GetButtonIndexByTag(tag);
    return i >= 0 ? Buttons[i].get() : nullptr;
}

int GradientCanvas::GetButtonIndexByTag(const QString& tag) const {
    for (int i = 0; i < Buttons.size(); ++i) {
        // A segment without a Tag converts to an empty string, so an empty tag finds the first of
        // those.
        if (Buttons[i]->Tag.toString().compare(tag, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QString GradientCanvas::GetSelectedButtonCaption() const {
    for (const GradientButtonPtr& b : Buttons) {
        if (b->Value()) {
            return b->Caption;
        }
    }
    return QString();
}

void GradientCanvas::MouseMove(int x, int y) {
    ButtonOver = IsOnButton(x, y);
    Redraw();
}

void GradientCanvas::MouseExit() {
    // Leaving while no segment was hovered changes nothing on screen, so the repaint is spared.
    if (ButtonOver >= 0) {
        ButtonOver = -1;
        Redraw();
    }
}

bool GradientCanvas::MouseDown(int x, int y) {
    ButtonDown = IsOnButton(x, y);
    if (GradientButton* b = Button(ButtonDown)) {
        if (b->Caption != QLatin1String("-") && !b->IsFlexSpace && !b->Disabled) {
            // Passing true also releases a toggle that is already pressed, so its second click
            // ends at State 0.
            b->SetPressed(true);
        }
    }
    Redraw();
    return true;
}

void GradientCanvas::MouseUp(int x, int y) {
    if (ButtonDown >= 0 && ButtonDown < Buttons.size()) {
        GradientButtonPtr b = Buttons[ButtonDown]; // a handler may not drop it under us
        // Releasing the mouse over another segment or outside raises no event, but the release
        // below still runs, so a plain segment does not stay pressed.
        if (!b->Disabled && IsOnButton(x, y) == ButtonDown) {
            if (b->Popup) {
                ShowPopup(b.get());
            } else {
                ButtonAction(b.get(), ButtonDown);
            }
        }
        // Comes after the handler, so during ButtonAction a plain segment still reads as pressed
        // and GetSelectedButtonCaption can find it.
        b->MouseUp();
    }
    Redraw();
}
