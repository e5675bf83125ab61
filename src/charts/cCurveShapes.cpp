// The column, pie and polar renderers of a series.

#include "charts/RotateModules.h"
#include "charts/cCurve.h"
#include "charts/cPlotmark.h"
#include "runtime/RuntimeException.h"

#include <cmath>
#include <numbers>

using Charts::toPixel;

namespace {

// A text centred on x, turned by rotation radians (anticlockwise on screen);
// unturned its baseline is y, turned its middle is.
void DrawTurnedText(Graphics& g, const QString& text, const QString& font, int size, double rotation, int x, int y) {
    // Font and size go in before anything is measured, because StringWidth answers for the font
    // the context holds at that moment.
    g.SetTextFont(font);
    g.SetTextSize(size);
    if (rotation == 0) {
        g.DrawString(text, toPixel(x - g.StringWidth(text) / 2.0), y);
        return;
    }
    // RotateString gets whole degrees with the sign turned round: a rotation of pi / 2 is passed
    // as -90.
    const int degrees = toPixel(std::round(-rotation * 180.0 / std::numbers::pi));
    PicturePtr pic = RotateModules::RotateString(text, 1, degrees, 0x000000, font, size, &g, true, 0xFFFFFF);
    // A missing picture skips the text instead of failing the whole chart. Half the picture's own
    // size is taken off so that its middle lands on (x, y), whatever size the turned text came out
    // at.
    if (pic) {
        g.DrawPicture(pic, x - pic->Width() / 2, y - pic->Height() / 2);
    }
}

// A column's fill (its gradient or its colour) and its outline, one pixel
// wider and taller than the fill.
void FillColumn(Graphics& g, cNode& node, const QString& direction) {
    if (node.HasGradient) {
        node.DrawBackGroundGradient(&g, direction, 2);
    } else {
        g.FillRect(node.Left, node.Top, node.Width, node.Height);
    }
    if (node.DrawOutline) {
        g.SetForeColor(node.DrawOutlineColour);
        g.DrawRect(node.Left, node.Top, node.Width + 1, node.Height + 1);
    }
    // The pen goes back to black because the outline or the gradient may have changed it, and the
    // column renderers draw their labels next without choosing a colour.
    g.SetForeColor(0x000000);
}

} // namespace

// Returns the distance from one column's start to the next, not the blank space between two
// columns. It is worked out once and kept in barGraphGap, where a negative value means not known
// yet. The caller must have checked BaseGP.
int cCurve::ColumnGap(bool vertical) {
    if (barGraphGap < 0) {
        const cGraphObject& r = *BaseGP->GraphRegion;
        const int position = vertical ? MaxXNodePos : MaxYNodePos;
        // Node counts from 1, so position 0 is no node. This test also rejects an empty series,
        // which keeps the division by NodeCount below from dividing by zero.
        if (position < 1 || position > NodeCount() || !Node[size_t(position)]) {
            throw OutOfBoundsException(QStringLiteral("no extent for the column gap"));
        }
        const cNode& largest = *Node[size_t(position)];
        // One column's extent is taken off first, so that the last column still has room. A region
        // 500 wide, a largest node 20 wide and 10 nodes give (500 - 20) / 10 = 48.
        barGraphGap = vertical ? toPixel(double(r.Width - largest.Width) / NodeCount())
                               : toPixel(double(r.Height - largest.Height) / NodeCount());
    }
    return barGraphGap;
}

// Lays out and paints upright columns in one pass: each node's box is rewritten from the region,
// the gap and the axis scale, then filled, then labelled. The labels read the finished box, so
// they must stay after the last change to Top and Height.
void cCurve::DrawColumn2D(Graphics& g) {
    const int n = NodeCount();
    if (n == 0 || !BaseGP) {
        return;
    }
    const cGraphObject& r = *BaseGP->GraphRegion;
    const int gap = ColumnGap(true);
    int plane = 0;
    if (UseInflectionPlaneY) {
        // The row where the value zero lies, counted down from the region's top. With Top 20,
        // MaxValue 50 and 2 pixels per unit it is 20 + 100 + 1 = 121, and the line itself is
        // painted on row 120.
        plane = toPixel(r.Top + VerticalAxis->MaxValue * VerticalAxis->PixelsPerUnit + 1.0);
        if (DrawInflectionPlaneY) {
            g.SetForeColor(0x000000);
            g.FillRect(r.Left, plane - 1, r.Width, 1);
            g.SetForeColor(goForeColor);
        }
    }
    for (int i = 1; i <= n; ++i) {
        const cNodePtr& nodePtr = Node.at(size_t(i));
        if (!nodePtr) {
            throw NilObjectException(QStringLiteral("empty node slot"));
        }
        cNode& node = *nodePtr;
        node.Shape = QStringLiteral("Bar");
        // Half a gap comes before the first column. With a region at 40, no offset and a gap of 48
        // the columns start at 64, 112, 160 and so on; gap / 2 drops the fraction of an odd gap.
        node.Move(r.Left + BarGraphOffset + (i - 1) * gap + gap / 2, node.Top);
        // The column runs from the node's top down to the region's floor. A node at 10 over a
        // region at 20 that is 300 high would get 310, so the height is cut to 300 and the top
        // pulled down to 20.
        node.Height = r.Top + r.Height - node.Top;
        if (r.Height < node.Height) {
            node.Height = r.Height;
        }
        if (node.Top < r.Top) {
            node.Top = r.Top;
        }
        g.SetForeColor(node.goForeColor);
        g.SetTextFont(node.TextFont);
        g.SetTextSize(node.TextSize);
        node.Move(node.Left, node.Top);
        // With a zero line the height no longer reaches the floor but follows the size of the
        // value. At 2 pixels per unit a value of -15 hangs 30 pixels down from plane, while a
        // positive one keeps its own top.
        if (UseInflectionPlaneY) {
            if (node.YValue < 0) {
                node.Top = plane;
            }
            node.Height = toPixel(std::fabs(node.YValue) * VerticalAxis->PixelsPerUnit);
        }
        FillColumn(g, node, QStringLiteral("up"));
        const int cx = toPixel(node.Left + node.Width / 2.0);
        // Turned text is centred on its y, so half its vertical reach is added to keep it off the
        // column. The sign of the sine and the choice of up cancel out: between minus and plus
        // half a turn, labels move up and column text moves down. Text 80 pixels wide at pi / 2
        // gives -40 for a label and 40 for column text.
        auto shift = [&](const QString& text, double rotation, bool columnText) {
            if (rotation == 0) {
                return 0;
            }
            g.SetTextFont(node.TextFont);
            g.SetTextSize(node.TextSize);
            const double half = g.StringWidth(text) / 2.0;
            const double s = std::sin(rotation) * half;
            const bool up = (rotation > 0) != columnText;
            return up ? toPixel(-s) : toPixel(s);
        };
        const bool negative = UseInflectionPlaneY && node.YValue < 0;
        if (ShowNodeLabels || ShowNodeValue) {
            // The label wins over the value when one of them is shown; with both on they are
            // joined by a space, as in "North 12".
            QString text = ShowNodeLabels ? node.Text : Charts::Str(node.YValue);
            if (ShowNodeLabels && ShowNodeValue) {
                text += QLatin1Char(' ') + Charts::Str(node.YValue);
            }
            const int s = shift(text, ShowNodeRotationRadians, false);
            // A label on a negative column goes under its lower end, since its top edge lies on
            // the zero line. A value shown without the label stays above the column.
            const int y = ShowNodeLabels && negative ? node.Top + node.Height + node.TextSize + s
                                                     : toPixel(node.Top - node.TextSize / 2.0 + s);
            DrawTurnedText(g, text, node.TextFont, node.TextSize, ShowNodeRotationRadians, cx, y);
        }
        if (ShowColumnTextBelow) {
            const int s = shift(node.Text, ShowColumnTextRotationRadians, true);
            const int y = UseInflectionPlaneY && node.YValue > 0 ? node.Top - node.TextSize + s
                                                                 : node.Top + node.Height + node.TextSize + s;
            DrawTurnedText(g, node.Text, node.TextFont, node.TextSize, ShowColumnTextRotationRadians, cx, y);
        }
        // Gives way to other threads after each column, so a long series does not hold them up
        // until it is finished.
        Thread::Yield();
    }
}

// The sideways twin of DrawColumn2D: bars grow to the right from the region's left edge, and
// XValue sets their length. The thickness is the Height the node already has, which
// ColumnGap(false) relies on as well.
void cCurve::DrawColumn2DHorizontal(Graphics& g) {
    const int n = NodeCount();
    if (n == 0 || !BaseGP) {
        return;
    }
    const cGraphObject& r = *BaseGP->GraphRegion;
    const int gap = ColumnGap(false);
    for (int i = 1; i <= n; ++i) {
        const cNodePtr& nodePtr = Node.at(size_t(i));
        if (!nodePtr) {
            throw NilObjectException(QStringLiteral("empty node slot"));
        }
        cNode& node = *nodePtr;
        node.Shape = QStringLiteral("Bar");
        g.SetForeColor(node.goForeColor);
        g.SetTextFont(node.TextFont);
        g.SetTextSize(node.TextSize);
        node.Width = toPixel(node.XValue * HorizontalAxis->PixelsPerUnit);
        node.Move(r.Left, r.Top + BarGraphOffset + (i - 1) * gap + gap / 2);
        FillColumn(g, node, QStringLiteral("down"));
        const int cy = toPixel(node.Top + node.Height / 2.0);
        // DrawTurnedText centres on x, so the text has to move by half its horizontal reach to
        // clear the bar. Text 60 pixels wide moves 30 when level and 15 when turned by pi / 3.
        auto shift = [&](const QString& text, double rotation) {
            g.SetTextFont(node.TextFont);
            g.SetTextSize(node.TextSize);
            const double half = g.StringWidth(text) / 2.0;
            return rotation == 0 ? toPixel(half) : toPixel(std::cos(rotation) * half);
        };
        if (ShowNodeLabels || ShowNodeValue) {
            QString text = ShowNodeLabels ? node.Text : Charts::Str(node.XValue);
            if (ShowNodeLabels && ShowNodeValue) {
                text += QLatin1Char(' ') + Charts::Str(node.XValue);
            }
            // Leaves 5 pixels between the bar's end and the start of the text; the column text
            // further down mirrors this and ends 5 pixels left of the region.
            const int x = node.Left + node.Width + 5 + shift(text, ShowNodeRotationRadians);
            DrawTurnedText(g, text, node.TextFont, node.TextSize, ShowNodeRotationRadians, x, cy);
        }
        if (ShowColumnTextBelow) {
            const int x = r.Left - shift(node.Text, ShowColumnTextRotationRadians) - 5;
            DrawTurnedText(g, node.Text, node.TextFont, node.TextSize, ShowColumnTextRotationRadians, x, cy);
        }
        Thread::Yield();
    }
}

// Paints slices in node order. The total and percentages are cached on the series and the slice
// outlines on the nodes, so a repaint mostly fills polygons that already exist. Highlights come
// last, in a pass of their own.
void cCurve::DrawPie(Graphics& g) {
    if (!BaseGP) {
        return;
    }
    const cGraphObject& region = *BaseGP->GraphRegion;
    // A negative PieCentreX or PieCentreY means that no centre was chosen, and the chart's own
    // centre is used. Zero is a valid position.
    const int cx = PieCentreX >= 0 ? PieCentreX : BaseGP->CentreX;
    const int cy = PieCentreY >= 0 ? PieCentreY : BaseGP->CentreY;
    // The shorter side decides, so the circle fits the region for a PieScale up to 1. A region of
    // 400 by 300 at 0.8 gives a diameter of 240 and a radius of 120.
    const int d = toPixel(std::min(region.Width, region.Height) * PieScale);
    const int r = toPixel(d / 2.0);
    const int n = NodeCount();
    if (n <= 0) {
        return;
    }
    // The shares are kept between paints until the flag is cleared, which ComputeStats does after
    // it has gone through the nodes again.
    if (!piePercentagesCalculated) {
        // The slices share the pie by the size of each value, so the total is
        // the sum of the sizes: negative values never push a pie past a turn.
        pieYTotal = 0;
        for (int i = 1; i <= n; ++i) {
            if (Node[size_t(i)]) {
                pieYTotal += std::fabs(Node[size_t(i)]->YValue);
            }
        }
        for (int i = 1; i <= n; ++i) {
            if (Node[size_t(i)]) {
                // Values of -30, 50 and 20 total 100 and become 30, 50 and 20 percent. The total
                // must be complete before this loop, hence the two passes.
                Node[size_t(i)]->piePercentage = std::fabs(Node[size_t(i)]->YValue / pieYTotal) * 100;
            }
        }
        piePercentagesCalculated = true;
    }
    // The angles below divide by the total, so a pie whose values are all zero, or whose total is
    // infinite or not a number, is not drawn.
    if (pieYTotal == 0 || !std::isfinite(pieYTotal)) {
        return;
    }
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    // Screen rows grow downwards, so growing angles run clockwise from the right-hand side: pi / 2
    // is the bottom of the pie.
    auto rim = [&](double angle) {
        return QPoint(toPixel(cx + std::cos(angle) * r), toPixel(cy + std::sin(angle) * r));
    };
    double before = 0;
    for (int i = 1; i <= n; ++i) {
        const cNodePtr& nodePtr = Node[size_t(i)];
        if (!nodePtr) {
            break;
        }
        cNode& node = *nodePtr;
        node.Shape = QStringLiteral("pie");
        const double size = std::fabs(node.YValue);
        const double start = before * totalRadians / pieYTotal;
        const double end = (before + size) * totalRadians / pieYTotal;
        const QPoint closing = i == n ? QPoint(cx, cy) : rim(end);
        // A polygon already on the node is used as it is. Code that changes the centre, the radius
        // or the values has to clear thePolygon, or the old outline is painted again.
        if (!node.thePolygon) {
            auto slice = std::make_shared<goPolygon>();
            slice->AddPoint(cx, cy);
            // About one rim point per pixel of arc: smooth at any size, and
            // never more points than the rim has pixels.
            const int steps = std::max(2, toPixel(std::ceil((end - start) * r)));
            // Both ends are included, so the arc starts and stops exactly on the slice's edges. A
            // quarter turn at radius 120 is 188.5 pixels long, which makes 189 steps and 190
            // points.
            for (int s = 0; s <= steps; ++s) {
                const QPoint p = rim(start + (end - start) * s / steps);
                slice->AddPoint(p.x(), p.y());
            }
            slice->AddPoint(closing.x(), closing.y());
            node.thePolygon = slice;
        }
        g.SetForeColor(node.goForeColor);
        g.FillPolygon(node.thePolygon->ToPoints());
        g.SetPenWidth(1);
        g.SetPenHeight(1);
        g.SetForeColor(0x000000);
        if (drawSliceOutLines) {
            g.DrawLine(cx, cy, closing.x(), closing.y());
        }
        if (ShowNodeLabels) {
            g.SetTextFont(node.TextFont);
            g.SetTextSize(node.TextSize);
            // The angle of the slice's middle. With 50 before it and a size of 50 in a total of
            // 200 it lies at 75 / 200 of the turn, and the label sits a tenth of the radius
            // outside the rim.
            const double m = (size / 2 + before) * totalRadians / pieYTotal;
            int x = toPixel(cx + std::cos(m) * r * 1.1);
            const int y = toPixel(cy + std::sin(m) * r * 1.1 + g.TextHeight() / 3.0);
            const QString percent = Charts::FormatNumber(node.piePercentage, QStringLiteral("#"));
            QString text;
            // On the left half the text is moved back by its own width so that it ends at the pie,
            // and the percentage goes last; on the right it goes first. Either way the percentage
            // is next to the slice.
            if (x < cx) {
                text = node.Text;
                if (PieShowPercentages) {
                    text += QStringLiteral(" - ") + percent + QLatin1Char('%');
                }
                x = toPixel(x - g.StringWidth(text));
            } else {
                text = PieShowPercentages ? percent + QStringLiteral("% - ") + node.Text : node.Text;
            }
            g.DrawString(text, x, y);
        }
        before += size;
    }
    if (PieDrawOutlineCircle) {
        g.SetForeColor(goForeColor);
        g.DrawOval(cx - r, cy - r, d, d);
        g.SetForeColor(0x000000);
    }
    // Runs after all slices are filled, because a neighbour filled later would cover part of the
    // thicker outline.
    for (int i = 1; i <= n; ++i) {
        const cNodePtr& node = Node[size_t(i)];
        if (!node) {
            break;
        }
        if (node->Highlight && node->thePolygon) {
            g.SetForeColor(0x000000);
            g.SetPenWidth(2);
            g.SetPenHeight(2);
            g.DrawPolygon(node->thePolygon->ToPoints());
        }
    }
}

// Paints from back to front: axis, disc with grid and degree labels, filled area, then the nodes.
// The first node loop only places the nodes, since the area needs every position before it can be
// filled under them.
void cCurve::DrawPolar(Graphics& g) {
    if (!BaseGP) {
        return;
    }
    try {
        const cGraphObject& region = *BaseGP->GraphRegion;
        const int cx = PieCentreX >= 0 ? PieCentreX : BaseGP->CentreX;
        const int cy = PieCentreY >= 0 ? PieCentreY : BaseGP->CentreY;
        diameter = std::min(region.Width, region.Height);
        const int R = toPixel(diameter / 2);
        const int D = toPixel(diameter);
        const int n = NodeCount();
        if (n <= 0) {
            return;
        }
        g.SetPenWidth(1);
        g.SetPenHeight(1);
        g.SetTextFont(QStringLiteral("System"));
        g.SetTextSize(10);
        if (ShowPolarAxis && PolarAxis) {
            // The axis stands 40 pixels left of the circle and covers its upper half, from the rim
            // down to the centre, which matches the way rho is scaled below.
            PolarAxis->Position(cx - R - 40, cy - R, 1, R);
            PolarAxis->vertical = true;
            PolarAxis->AXISLabelText->ChangeText(Text, &g);
            PolarAxis->CentreAxisText();
            PolarAxis->goDraw(&g);
        }
        if (PieDrawOutlineCircle) {
            g.SetForeColor(region.goForeColor);
            g.FillOval(cx - R, cy - R, D, D);
            g.SetForeColor(goForeColor);
            g.DrawOval(cx - R, cy - R, D, D);
            if (BaseGP->ShowVerticalGrid) {
                g.DrawLine(cx, cy - R - 5, cx, cy + R + 6);
            }
            if (BaseGP->ShowHorizontalGrid) {
                g.DrawLine(cx - R - 4, cy, cx + R + 6, cy);
            }
            g.SetTextSize(10);
            // The ascent belongs to the size set just before it. Both are measured because the
            // labels under the circle are placed by baseline and must drop by their own height.
            const int a10 = g.TextAscent();
            g.SetTextSize(9);
            const int a9 = g.TextAscent();
            struct Label {
                const char* text;
                int size, x, y;
            };
            // Degrees run clockwise from the top. The small raised "o" beside each number serves
            // as its degree sign.
            const Label labels[] = {
                {"0", 10, cx - 3, cy - R - 10},        {"o", 9, cx + 4, cy - R - 15},
                {"270", 10, cx - R - 25, cy + 5},      {"o", 9, cx - R - 7, cy - 1},
                {"180", 10, cx - 8, cy + R + a10 + 7}, {"o", 9, cx + 12, cy + R + a9 + 4},
                {"90", 10, cx + R + 8, cy + 5},        {"o", 9, cx + R + 20, cy + 1},
            };
            for (const Label& l : labels) {
                g.SetTextSize(l.size);
                g.DrawString(QString::fromLatin1(l.text), l.x, l.y);
            }
            for (double f : {0.25, 0.50, 0.75}) {
                g.SetForeColor(0xECECEC);
                const int side = toPixel(diameter * f);
                const int corner = toPixel(cx + 2 - diameter * f / 2);
                const int cornerY = toPixel(cy + 2 - diameter * f / 2);
                g.DrawOval(corner, cornerY, side, side);
                g.SetForeColor(goForeColor);
            }
        }
        // The drawing above can do without an axis, but the radius of every point is scaled by its
        // MaxValue.
        if (!PolarAxis) {
            throw NilObjectException(QStringLiteral("no polar axis"));
        }
        goPolygon area;
        for (int i = 1; i <= n; ++i) {
            const cNodePtr& node = Node[size_t(i)];
            if (!node) {
                break;
            }
            node->Shape = QStringLiteral("Pie");
            // MaxXValue stands for a full turn, and the quarter turn taken off below puts zero at
            // the top. An XValue of 90 with a maximum of 360 gives pi / 2, which ends up pointing
            // right, where the 90 label is.
            const double theta = MaxXValue != 0 ? node->XValue / MaxXValue * 2 * std::numbers::pi : 0.0;
            // The axis maximum lies on the rim: a YValue of 5 on an axis up to 10 with a radius of
            // 200 is 100 pixels from the centre.
            const double rho = PolarAxis->MaxValue != 0 ? node->YValue / PolarAxis->MaxValue * R : 0.0;
            const int x = toPixel(cx + rho * std::cos(theta - 1.5707963267948966));
            const int y = toPixel(cy + rho * std::sin(theta - 1.5707963267948966));
            node->Move(x, y);
            // Reads the position back from the node, so the area follows the place where Move put
            // it.
            area.AddPoint(node->Left, node->Top);
        }
        if (FillAreaUnderCurve) {
            g.SetForeColor(goForeColor);
            g.FillPolygon(area.ToPoints());
        }
        for (int i = 1; i <= n; ++i) {
            const cNodePtr& node = Node[size_t(i)];
            if (!node) {
                throw NilObjectException(QStringLiteral("empty node slot"));
            }
            node->goDraw(&g);
        }
    }
    QV_CHART_CATCH(QStringLiteral("Exception error in DrawPolar"))
}
