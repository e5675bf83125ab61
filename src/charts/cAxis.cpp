/*
 * Sets up one axis of a chart, works out its tick values and labels, and draws it. The
 * constructors go through Construct, which places the axis title but leaves the value range at 0
 * to 0, so the range has to be set before computed labels appear. Draw asks IntervalCount for the
 * number of intervals, and for a date axis that count depends on label texts and widths measured
 * on the chart's own Graphics. Computed values are counted from MaxValue downwards, while
 * MajorTickStrings run from the left end. Measuring and drawing share ValueLabel and
 * ValueLabelLeft, so a change to either affects both.
 */
#include "charts/cAxis.h"

#include "charts/DotLine.h"
#include "charts/cPlotmark.h"
#include "runtime/RuntimeException.h"

#include <algorithm>

using Charts::toPixel;

cAxis::cAxis(cPlotmark* owner, bool isVertical, const QString& name, const QString& placement, int left, int top,
             int width, int height, int majorTicks, int minorTicks, Charts::Color axisColour, Charts::Color labelColour,
             const PicturePtr& picture) {
    Construct(owner, isVertical, name, placement, left, top, width, height, majorTicks, minorTicks, axisColour,
              labelColour, picture);
}

cAxis::cAxis(cPlotmark* owner) {
    Construct(owner, false, QStringLiteral("Untitled"), QStringLiteral("left"), 0, 0, 0, 0, 2, 0, 0x000000, 0x000000,
              nullptr);
}

// For owners whose measuring Graphics should not be asked for yet: the title is stored unmeasured.
// The owner itself must still be non-null.
cAxis::cAxis(cPlotmark* owner, LabelWhenDrawn) {
    Construct(owner, false, QStringLiteral("Untitled"), QStringLiteral("left"), 0, 0, 0, 0, 2, 0, 0x000000, 0x000000,
              nullptr, false);
}

cAxis::~cAxis() {
    AXISLabelText.reset();
}

void cAxis::Construct(cPlotmark* owner, bool isVertical, const QString& name, const QString& placement, int left,
                      int top, int width, int height, int majorTicks, int minorTicks, Charts::Color axisColour,
                      Charts::Color labelColour, const PicturePtr& picture, bool measureLabel) {
    cGraphObject::goInit();
    BaseGP = owner;
    Height = height;
    Width = width;
    Left = left;
    Top = top;
    MajorTickFormatSpec = QStringLiteral("-#");
    ShowTicks = true;
    NumberMajorTicks = majorTicks;
    NumberMinorTicks = minorTicks;
    Angle = 90;
    AxisColour = axisColour;
    Text = name;
    AXISLabelText = std::make_shared<cText>();
    AXISLabelText->IsDraggable = true;
    AXISLabelText->TextColour = labelColour;
    AXISTextPlacement = placement;
    AXISPict = picture;
    ShowHairLine = false;
    HairLineValue = 0.0;
    // Placement is compared without regard to case here, but stored as given, so later readers of
    // AXISTextPlacement lower it again.
    const QString p = placement.toLower();
    if (p == QLatin1String("left")) {
        AXISLabelText->Top = Top;
        AXISLabelText->Left = Left - 20;
        // At 270 degrees the title reads from bottom to top beside the axis.
        AXISLabelText->TextAngle = 270;
    } else if (p == QLatin1String("right")) {
        AXISLabelText->Top = Top;
        AXISLabelText->Left = Left + 20;
        AXISLabelText->TextAngle = 270;
    } else if (p == QLatin1String("below")) {
        AXISLabelText->Top = Top + Height;
        AXISLabelText->Left = Left;
    } else if (p == QLatin1String("above")) {
        AXISLabelText->Top = Top;
        AXISLabelText->Left = Left;
    } else {
        // An unknown placement is only reported; construction goes on without positioning the
        // title.
        ChartErrors::Report(QStringLiteral("Unknown TextPlacement style"));
    }
    if (!owner) {
        // Thrown out of the constructor, so no axis exists without an owner. It has to come before
        // the owner is used for measuring.
        throw NilObjectException(QStringLiteral("an axis needs its chart"));
    }
    if (measureLabel) {
        AXISLabelText->ChangeText(Text, owner->MeasureGraphics());
    } else {
        AXISLabelText->SetTextUnmeasured(Text);
    }
    vertical = isVertical;
    AXISLabelText->CanDragVertical = true;
    AXISLabelText->CanDragHorizontal = true;
    // Equal limits make WritesValues answer false, so no computed labels are written until a real
    // range is set.
    MaxValue = 0.0;
    MinValue = 0.0;
    AutoSizeMax = true;
    AutoSizeMin = true;
}

// Moves the title along the axis only and keeps its distance from it. It uses the title's present
// size, so it needs calling again when the text, font or axis size changes. Example: Top 10,
// Height 200 and a title 40 high give 10 + 100 - 20 = 90.
void cAxis::CentreAxisText() {
    if (!AXISLabelText) {
        return;
    }
    if (vertical) {
        const int t = toPixel(Top + Height / 2.0 - AXISLabelText->Height / 2.0);
        AXISLabelText->Move(AXISLabelText->Left, t);
    } else {
        const int l = toPixel(Left + Width / 2.0 - AXISLabelText->Width / 2.0);
        AXISLabelText->Move(l, AXISLabelText->Top);
    }
}

int cAxis::IntervalCount() const {
    // n intervals have n + 1 ticks, so the strings, one per tick, fix the count and override
    // NumberMajorTicks.
    const int u = int(MajorTickStrings.size()) - 1;
    if (u >= 1) {
        return u;
    }
    if (MajorTickDateFormatSpec.isEmpty() || NumberMajorTicks < 2) {
        return NumberMajorTicks;
    }
    // A date axis labels each tick with its day: fewer ticks rather than one
    // day written twice, or labels that run into each other.
    for (int n = NumberMajorTicks; n > 1; --n) {
        // Suppose the range covers three days from midnight to midnight and 6 intervals are asked
        // for. Half-day steps name a day twice, and so do 5 and 4 intervals; 3 gives four
        // different days and is taken if the labels also keep apart.
        QStringList labels;
        bool apart = true;
        for (int i = 0; i <= n && apart; ++i) {
            const QString label = ValueLabel(TickValueOf(i, n));
            apart = !labels.contains(label);
            labels << label;
        }
        if (apart && DateLabelsKeepApart(n)) {
            return n;
        }
    }
    // One interval is the floor even if its two labels collide; Draw then leaves one of them out.
    return 1;
}

bool cAxis::LabelsAlongTheAxis() const {
    const QString p = AXISTextPlacement.toLower();
    return p == QLatin1String("below") || p == QLatin1String("above");
}

// Centres the label on tick i, counted from the right end where MaxValue stands; n must be at
// least 1. With Left 50, Width 300, n = 3 and a text 40 wide, label 1 starts at 350 - 100 - 20 =
// 230.
int cAxis::ValueLabelLeft(int i, int n, double textWidth) const {
    const double s = double(Width) / n;
    return toPixel(Left + Width - s * i - toPixel(textWidth) / 2);
}

bool cAxis::DateLabelsKeepApart(int n) const {
    // Labels beside a vertical axis are stacked and cannot collide sideways, and without something
    // to measure with the count is accepted as it is.
    if (!LabelsAlongTheAxis() || !AXISLabelText || !BaseGP || n < 1) {
        return true;
    }
    Graphics* g = BaseGP->MeasureGraphics();
    if (!g) {
        return true;
    }
    // Measured as Draw writes them: in the label's font and size, plain.
    const QString font = g->TextFont();
    const double size = g->TextSize();
    const bool bold = g->Bold();
    const bool italic = g->Italic();
    g->SetTextFont(AXISLabelText->TextFont);
    g->SetTextSize(AXISLabelText->TextSize);
    g->SetBold(false);
    g->SetItalic(false);
    // An em between two labels, so that they read as two.
    const double gap = g->StringWidth(QStringLiteral("M"));
    bool apart = true;
    // Label i stands right of label i + 1 (values run from the right end).
    int rightLabelLeft = 0;
    for (int i = 0; i <= n && apart; ++i) {
        const double w = g->StringWidth(ValueLabel(TickValueOf(i, n)));
        const int left = ValueLabelLeft(i, n, w);
        // Label 0 has no neighbour on its right. For the others, the space between this label's
        // right end and the previous label's left must be at least the gap: starts at 330 and 230
        // with a width of 40 leave 60.
        apart = i == 0 || rightLabelLeft - (left + w) >= gap;
        rightLabelLeft = left;
    }
    g->SetTextFont(font);
    g->SetTextSize(size);
    g->SetBold(bold);
    g->SetItalic(italic);
    return apart;
}

// Governs computed labels only; tick marks, grid lines and MajorTickStrings are drawn regardless.
bool cAxis::WritesValues() const {
    if (MaxValue == MinValue) {
        return false; // every tick would read the same
    }
    if (MajorTickDateFormatSpec.isEmpty() || !BaseGP) {
        return true;
    }
    // Dates are those of the chart's points: without one, none is written.
    return std::any_of(BaseGP->Curve.begin(), BaseGP->Curve.end(),
                       [](const cCurvePtr& curve) { return curve && curve->Visible && curve->NodeCount() > 0; });
}

// Tick 0 is MaxValue and tick n is MinValue: for 0 to 100 with n = 4, tick 1 is 75. An n below 1
// gives MaxValue for every i instead of dividing by zero.
double cAxis::TickValueOf(int i, int n) const {
    const double step = n >= 1 ? (MaxValue - MinValue) / n : 0.0;
    return MaxValue - step * i;
}

double cAxis::TickValue(int i) const {
    return TickValueOf(i, IntervalCount());
}

QString cAxis::ValueLabel(double v) const {
    // A non-empty date format only switches to dates; its content is not used here. v is then
    // taken as total seconds.
    if (!MajorTickDateFormatSpec.isEmpty()) {
        return Date::FromTotalSeconds(v).ShortDate();
    }
    return Charts::FormatNumber(v, MajorTickFormatSpec);
}

void cAxis::Draw(Graphics& g) {
    if (!Visible || !BaseGP) {
        return;
    }
    try {
        const cGraphObject& r = *BaseGP->GraphRegion;
        if (ShowHairLine) {
            g.SetForeColor(kDarkBevelColour);
            // Strict limits here and on the pixel below keep the hair line off the edges of the
            // graph region.
            if (MinValue < HairLineValue && HairLineValue < MaxValue) {
                if (vertical) {
                    // Values grow upwards while y grows downwards, so the distance is taken from
                    // MaxValue: with r.Top 20, 2 pixels per unit, a maximum of 100 and a value of
                    // 70, y is 80.
                    const int y = toPixel(r.Top + PixelsPerUnit * (MaxValue - HairLineValue));
                    if (r.Top < y && y < r.Top + r.Height) {
                        g.DrawLine(r.Left, y, r.Left + r.Width, y);
                    }
                } else {
                    const int x = toPixel(r.Left - PixelsPerUnit * (MinValue - HairLineValue));
                    if (r.Left < x && x < r.Left + r.Width) {
                        g.DrawLine(x, r.Top, x, r.Top + r.Height);
                    }
                }
            }
        }
        if (!AXISLabelText) {
            return;
        }
        cText& label = *AXISLabelText;
        g.SetTextFont(label.TextFont);
        g.SetTextSize(label.TextSize);
        g.SetForeColor(label.TextColour);
        label.goDraw(&g);
        // Set again because the value labels below use the title's font and size, whatever goDraw
        // leaves set.
        g.SetTextFont(label.TextFont);
        g.SetTextSize(label.TextSize);

        if (NumberMajorTicks > 0) {
            // At least 1 here, since NumberMajorTicks is positive, so the divisions by n below are
            // sound.
            const int n = IntervalCount();
            // True exactly when IntervalCount took its count from the strings, which also keeps
            // the index i within the list.
            const bool strings = int(MajorTickStrings.size()) - 1 >= n && n >= 1;
            const QString p = AXISTextPlacement.toLower();
            const bool horizontalGrid = BaseGP->ShowHorizontalGrid;
            const bool verticalGrid = BaseGP->ShowVerticalGrid;
            auto half = [&g](const QString& s) { return toPixel(g.StringWidth(s)) / 2; };
            const bool values = WritesValues();
            if (p == QLatin1String("left") || p == QLatin1String("right")) {
                const double s = double(Height) / n;
                for (int i = 0; i <= n; ++i) {
                    // Lines are placed from the bottom up and labels from the top down. With Top
                    // 0, Height 100 and n = 4, pass 1 draws its line at 75 but writes its label,
                    // the second highest value, at 29. After all passes each row has both.
                    const int y = toPixel(Top + Height - s * i);
                    const QString text = ValueLabel(TickValueOf(i, n));
                    if (p == QLatin1String("left")) {
                        if (ShowTicks && values) {
                            g.SetForeColor(label.TextColour);
                            g.DrawString(text, toPixel(Left - g.StringWidth(text) - 4), toPixel(Top + s * i + 4));
                        }
                        g.SetForeColor(GridColour);
                        g.DrawLine(Left + Width - 4, y, Left + Width - 1, y);
                        // Pass 0 lies on the bottom edge of the axis and gets no grid line.
                        if (horizontalGrid && i > 0) {
                            g.DrawLine(r.Left, y, r.Left + r.Width - 1, y);
                            g.SetForeColor(AxisColour);
                        }
                    } else {
                        g.SetForeColor(AxisColour);
                        if (ShowTicks) {
                            g.DrawLine(Left, y, Left + 4, y);
                            g.SetForeColor(label.TextColour);
                            if (values) {
                                g.DrawString(text, Left + Width + 6, toPixel(Top + s * i + 6));
                            }
                        }
                    }
                }
                if (p == QLatin1String("left")) {
                    g.SetForeColor(AxisColour);
                }
            } else if (p == QLatin1String("below") || p == QLatin1String("above")) {
                const bool below = p == QLatin1String("below");
                const double s = double(Width) / n;
                // Two dates that touch even at the axis's two ends: the newest
                // alone is written.
                const bool onlyNewest = !strings && !MajorTickDateFormatSpec.isEmpty() && !DateLabelsKeepApart(n);
                for (int i = 0; i <= n; ++i) {
                    if (ShowTicks) {
                        const int x = below ? toPixel(Left + s * i) : toPixel(Left - 1 + s * i);
                        g.SetForeColor(AxisColour);
                        if (below) {
                            g.DrawLine(x, Top, x, Top + 4);
                        } else {
                            g.DrawLine(x, Top + Height - 4, x, Top + Height - 1);
                        }
                        g.SetForeColor(label.TextColour);
                        const int baseline = below ? Top + label.TextSize + 6 : Top - Height - 6;
                        // String i belongs to the tick i steps from the left, whereas computed
                        // label i belongs to the tick i steps from the right. The two kinds are
                        // never mixed on one axis.
                        if (strings) {
                            const QString& text = MajorTickStrings.at(i);
                            g.DrawString(text, toPixel(Left + s * i - half(text)), baseline);
                        } else if (values && (i == 0 || !onlyNewest)) {
                            const QString text = ValueLabel(TickValueOf(i, n));
                            g.DrawString(text, ValueLabelLeft(i, n, g.StringWidth(text)), baseline);
                        }
                    }
                    // Grid lines do not depend on ShowTicks, so they remain when marks and labels
                    // are switched off.
                    if (below && verticalGrid) {
                        const int x = toPixel(Left + s * i);
                        g.SetForeColor(GridColour);
                        DotLine::DotLine(&g, x, r.Top, x, r.Top + r.Height - 1, QStringLiteral("1100"));
                    }
                }
            } else {
                ChartErrors::Report(QStringLiteral("Unknown AXIS TextPlacement style"));
            }
        }
        // The loops leave a text or grid colour set, so the axis colour is chosen again before the
        // axis line, which is drawn last and lies over the ticks.
        g.SetForeColor(AxisColour);
        if (!HideAxisLine) {
            if (AXISPict) {
                g.DrawPicture(AXISPict, Left, Top);
            } else if (vertical) {
                g.DrawLine(Left, Top, Left, Top + Height);
            } else {
                g.DrawLine(Left, Top, Left + Width, Top);
            }
        }
    } catch (const ThreadKilled&) {
        // Passed on to the caller; the handler below would otherwise swallow it as a drawing
        // error.
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Exception in axis drawing"));
    }
}
