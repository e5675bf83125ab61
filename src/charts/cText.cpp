/*
 * Measures, turns and paints one line of chart text. ChangeText borrows a Graphics to work out the
 * extent and, at an angle, builds TextPict; SetTextUnmeasured only raises a flag that makes Draw
 * run that work first. Draw then takes one of three routes: a turned string on a vector surface,
 * the cached picture, or a string measured afresh.
 */
#include "charts/cText.h"

#include "charts/RotateModules.h"

cText::cText() {
    cGraphObject::goInit();
    Text.clear();
    centreTextVertically = true;
    centreTextHorizontally = true;
    TextFont = QStringLiteral("System");
    TextSize = 9;
    TextColour = 0x000000;
    TextUnderLine = false;
    TextAngle = 0;
    DrawOutline = false;
    TextPict.reset();
    TextBold = false;
    StyledText = std::make_shared<cStyledText>();
}

cText::~cText() {
    StyledText.reset();
}

void cText::ChangeText(const QString& s, Graphics* g) {
    if (!g) {
        return;
    }
    const QString savedFont = g->TextFont();
    const int savedSize = Charts::toPixel(g->TextSize());
    const QColor savedColour = g->ForeColor();
    const bool savedBold = g->Bold();
    const bool savedUnderline = g->Underline();

    g->SetTextFont(TextFont);
    g->SetTextSize(TextSize);
    g->SetForeColor(TextColour);
    g->SetBold(TextBold);
    g->SetUnderline(TextUnderLine);
    // RefreshText passes Text itself as s; assigning a QString to itself leaves it intact, so s
    // can still be measured below.
    Text = s;
    measurePending_ = false;
    if (StyledText) {
        StyledText->ClearTextStyle();
    }
    TextPict.reset();
    // The level extent, kept for angle 0 or when no picture comes back; otherwise the picture's
    // size replaces it.
    Height = g->TextHeight();
    Width = Charts::toPixel(g->StringWidth(s));
    if (TextAngle != 0) {
        if (TextAngle == 270) {
            PicturePtr plain = RotateModules::ReturnPictFromScientificNotation(Text, QString(), g);
            TextPict = RotateModules::RotatePicture(plain, 270);
        } else {
            TextPict =
                RotateModules::RotateString(Text, 1, TextAngle, TextColour, TextFont, TextSize, g, true, 0xFFFFFF);
        }
        if (TextPict) {
            Height = TextPict->Height();
            Width = TextPict->Width();
        }
    }
    g->SetTextFont(savedFont);
    g->SetTextSize(savedSize);
    g->SetForeColor(savedColour);
    g->SetBold(savedBold);
    g->SetUnderline(savedUnderline);
}

void cText::RefreshText(Graphics* g) {
    ChangeText(Text, g);
}

void cText::SetTextUnmeasured(const QString& s) {
    Text = s;
    if (StyledText) {
        StyledText->ClearTextStyle();
    }
    TextPict.reset();
    Width = 0;
    Height = 0;
    measurePending_ = true;
}

void cText::RenderStyledText() {
    if (StyledText) {
        TextPict = StyledText->ReturnStyleTextPicture(1000, 1000, 32, TextAngle);
    }
    // Without a styled text, a picture cached earlier stays and just its size is read again.
    if (TextPict) {
        Height = TextPict->Height();
        Width = TextPict->Width();
    }
}

void cText::Draw(Graphics& g) {
    // Has to come before the settings below: ChangeText puts g's own font, size and colour back
    // when it ends.
    if (measurePending_) {
        ChangeText(Text, &g);
    }
    g.SetTextFont(TextFont);
    g.SetTextSize(TextSize);
    g.SetForeColor(TextColour);
    g.SetUnderline(TextUnderLine);
    const bool plain = !StyledText || StyledText->NumberOfStyles() == 0;
    // Here the picture merely supplies the box. Styled runs or any other angle fall through to the
    // picture itself.
    if (TextPict && g.IsVector() && plain && (TextAngle == 270 || TextAngle == 90)) {
        // A turned plain text stays text: its baseline runs up the left
        // side of the turned box (270) or down its right side (90).
        const bool bold = g.Bold();
        g.SetBold(TextBold);
        if (TextAngle == 270) {
            // With Left 10, Top 20, Height 80 and an ascent of 9, the string starts at (19, 100).
            g.DrawTurnedString(Text, Left + g.TextAscent(), Top + Height, 270);
        } else {
            g.DrawTurnedString(Text, Left + Width - g.TextAscent(), Top, 90);
        }
        g.SetBold(bold);
        return;
    }
    if (TextPict) {
        g.DrawPicture(TextPict, Left, Top);
        return;
    }
    Height = g.TextHeight();
    Width = Charts::toPixel(g.StringWidth(Text));
    if (!Text.isEmpty()) {
        int x = Left;
        if (centreTextHorizontally) {
            const int w = Charts::toPixel(g.StringWidth(Text));
            x = Width / 2 + Left - w / 2;
        }
        int y;
        if (centreTextVertically) {
            // With Top 100 and a text height of 12, y is 6 + 100 + 6 - 3 = 109, 3 above the box's
            // bottom.
            y = Height / 2 + Top + g.TextHeight() / 2 - 3;
        } else {
            y = Top + Height + g.TextAscent() - 3;
        }
        g.DrawString(Text, x, y);
    }
    TextDraw(g);
}

void cText::TextDraw(Graphics&) {}
