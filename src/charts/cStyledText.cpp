/*
 * Collects styled runs of text in order and draws them into one picture, turned if asked. The
 * methods that add strings go through Append, which copies the previous run's style before putting
 * in the new text, so the order of calls decides how later runs look. AddStyle bypasses that copy
 * and stores the given run directly. ReturnStyleTextPicture draws the runs on a scratch picture
 * while measuring the height they need, then cuts out that band and turns it.
 */
#include "charts/cStyledText.h"

#include "charts/RotateModules.h"
#include "runtime/RuntimeException.h"

cStyleRun::cStyleRun() {
    Bold = false;
    Underline = false;
    TextFont = QStringLiteral("System");
    TextSize = 12;
    TextColour = 0x000000;
    Italic = false;
    Superscript = false;
    Subscript = false;
    // Derived once from the TextSize and TextFont set above, so those must come first. Changing
    // TextSize later leaves these sizes and offsets as they are.
    SuperscriptTextSize = TextSize - 2;
    SuperscriptTextFont = TextFont;
    SubScriptOffset = TextSize / 2 + 1;
    SuperScriptOffset = TextSize / 2 + 1;
    SubscriptTextFont = TextFont;
    SubscriptTextSize = TextSize - 2;
}

cStyledText::cStyledText() : StyleArray(1) {}

cStyledText::~cStyledText() {
    ClearTextStyle();
}

void cStyledText::ClearTextStyle() {
    // Shrinks to 1 rather than 0 to keep the blank slot that NumberOfStyles subtracts.
    StyleArray.resize(1);
}

int cStyledText::NumberOfStyles() const {
    return int(StyleArray.size()) - 1;
}

cStyleRunPtr cStyledText::CopyPrevStyle() {
    auto run = std::make_shared<cStyleRun>();
    if (NumberOfStyles() == 0) {
        return run;
    }
    const cStyleRunPtr& last = StyleArray.back();
    if (!last) {
        ChartErrors::Report(QStringLiteral("Error.  Exception in CopyPrevStyle"));
        return nullptr;
    }
    *run = *last;
    // The copy carries over the whole style, raised and lowered flags included; just the text is
    // emptied.
    run->Text.clear();
    return run;
}

cStyleRunPtr cStyledText::NextRun() {
    cStyleRunPtr run = CopyPrevStyle();
    if (!run) {
        throw NilObjectException(QStringLiteral("no style to continue"));
    }
    return run;
}

// A null font keeps the raised or lowered font inherited from the previous run. The run is stored
// last, so an exception from NextRun leaves StyleArray as it was.
void cStyledText::Append(const QString& text, bool raise, bool lower, const QString* font) {
    cStyleRunPtr run = NextRun();
    run->Text = text;
    if (raise) {
        run->Superscript = true;
        if (font) {
            run->SuperscriptTextFont = *font;
        }
    }
    if (lower) {
        run->Subscript = true;
        if (font) {
            run->SubscriptTextFont = *font;
        }
    }
    StyleArray.push_back(run);
}

void cStyledText::AddString(const QString& text) {
    Append(text, false, false, nullptr);
}

void cStyledText::AddSuperString(const QString& text) {
    Append(text, true, false, nullptr);
}

void cStyledText::AddSubString(const QString& text) {
    Append(text, false, true, nullptr);
}

void cStyledText::AddSuperString(const QString& font, const QString& text) {
    Append(text, true, false, &font);
}

void cStyledText::AddSubString(const QString& font, const QString& text) {
    Append(text, false, true, &font);
}

void cStyledText::AddStyle(const cStyleRunPtr& run) {
    StyleArray.push_back(run);
}

PicturePtr cStyledText::ReturnStyleTextPicture(int scratchWidth, int scratchHeight, int depth, int angle) {
    PicturePtr scratch = Picture::Create(scratchWidth, scratchHeight, depth);
    if (!scratch) {
        return nullptr;
    }
    try {
        scratch->SetTransparent(1);
        Graphics* g = scratch->Graphics();
        int x = 1;
        // The last run's style, or the defaults when there are no runs, supplies the starting line
        // metrics. An empty last entry therefore ends in a report and nullptr.
        cStyleRunPtr base = CopyPrevStyle();
        if (!base) {
            throw NilObjectException(QStringLiteral("no base style"));
        }
        auto apply = [g](const cStyleRun& r) {
            g->SetBold(r.Bold);
            g->SetItalic(r.Italic);
            g->SetUnderline(r.Underline);
            g->SetForeColor(r.TextColour);
            g->SetTextSize(r.TextSize);
            g->SetTextFont(r.TextFont);
        };
        apply(*base);
        const int h = g->TextHeight();
        const int a0 = g->TextAscent();
        // Leaves half a line of extra room above for raised runs. With h 16 and a0 12 the baseline
        // is 24; a raised run with offset 7 and ascent 9 needs 16, so ascent becomes 16 and the
        // band starts at row 8.
        const int baseline = h + h / 2;
        int ascent = a0;
        int descent = h - a0;
        for (int i = 1; i <= NumberOfStyles(); ++i) {
            const cStyleRunPtr& run = StyleArray.at(size_t(i));
            if (!run) {
                continue;
            }
            // Sets all six attributes again, so the smaller size and font of a raised or lowered
            // run do not leak into the next one.
            apply(*run);
            // Tested first, so a run with both flags set is drawn raised.
            if (run->Superscript) {
                g->SetTextSize(run->SuperscriptTextSize);
                g->SetTextFont(run->SuperscriptTextFont);
                ascent = std::max(ascent, run->SuperScriptOffset + g->TextAscent());
                g->DrawString(run->Text, x, baseline - run->SuperScriptOffset);
            } else if (run->Subscript) {
                g->SetTextSize(run->SubscriptTextSize);
                g->SetTextFont(run->SubscriptTextFont);
                descent = std::max(descent, run->SubScriptOffset + g->TextAscent());
                g->DrawString(run->Text, x, baseline + run->SubScriptOffset);
            } else {
                ascent = std::max(ascent, g->TextAscent());
                g->DrawString(run->Text, x, baseline);
            }
            x = Charts::toPixel(x + g->StringWidth(run->Text));
        }
        const int band = ascent + descent;
        const int top = baseline - ascent;
        const QImage src = scratch->Image();
        // Brings negative and large angles into 0 to 359: -90 becomes 270, and 450 becomes 90.
        const int turn = ((angle % 360) + 360) % 360;
        PicturePtr out;
        if (turn == 270) {
            out = Picture::Create(band, x, depth);
            if (!out) {
                ChartErrors::Report(QStringLiteral("Error creating scratch drawing picture"));
                return nullptr;
            }
            QImage& dst = out->RawImage();
            // Row r is filled from text column x - 1 - r. With x 50, column 49 lands in the top
            // row and column 0 in the bottom one, so the text starts at the bottom. Positions
            // outside the scratch picture are filled with white.
            for (int r = 0; r < x; ++r) {
                for (int c = 0; c < band; ++c) {
                    const int sx = x - 1 - r;
                    const int sy = top + c;
                    const QRgb v = (sx >= 0 && sy >= 0 && sx < src.width() && sy < src.height()) ? src.pixel(sx, sy)
                                                                                                 : qRgb(255, 255, 255);
                    dst.setPixel(c, r, v);
                }
            }
        } else {
            // The band as it reads, turned by the angle.
            out = RotateModules::TurnImage(src.copy(0, top, x, band), turn, 1.0, 0xFFFFFF);
            if (!out) {
                ChartErrors::Report(QStringLiteral("Error creating scratch drawing picture"));
                return nullptr;
            }
        }
        out->SetTransparent(1);
        return out;
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error.  Exception in ReturnStyleTextPicture"));
        return nullptr;
    }
}
