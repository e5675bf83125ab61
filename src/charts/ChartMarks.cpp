/*
 * Sets up the marquee's outline, stores zoom ranges for undo and draws the separator between two
 * curves. At angles 0 and 90 the separator works out its position from the curves' extreme nodes
 * at each draw, writes it to its own fields and paints from those, so the fields can change even
 * when nothing is drawn.
 */
#include "charts/ChartMarks.h"

#include "charts/DotLine.h"
#include "charts/cCurve.h"
#include "charts/cPlotmark.h"

using Charts::toPixel;

void cMarchingAntsMarquee::Draw(Graphics&) {
    OutLinePatternString = QStringLiteral("1100");
    DrawOutline = true;
}

cUndoSizeChange::cUndoSizeChange(double xMin, double yMax, double xMax, double yMin)
    : XMin(xMin), YMax(yMax), XMax(xMax), YMin(yMin) {
    // The whole-pixel bounds show the same state for callers that read them.
    Left = toPixel(xMin);
    Top = toPixel(yMax);
    // Width and Height hold the two remaining limits here, not extents: an xMax of 12.7 is stored
    // as Width 12.
    Width = toPixel(xMax);
    Height = toPixel(yMin);
}

cCurveSeparator::~cCurveSeparator() {
    Curve1.reset();
    Curve2.reset();
}

void cCurveSeparator::Draw(Graphics& g) {
    if (!Curve1 || !Curve2) {
        return;
    }
    auto nodeAt = [](const cCurve& c, int pos) -> cNodePtr {
        // Node positions count from 1, so position 0 and positions past the end yield null and the
        // separator is skipped.
        if (pos < 1 || pos >= int(c.Node.size())) {
            return nullptr;
        }
        return c.Node.at(size_t(pos));
    };
    if (VerticalAngle == 0) {
        const cNodePtr s = nodeAt(*Curve1, Curve1->MaxXNodePos);
        const cNodePtr u = nodeAt(*Curve2, Curve2->MinXNodePos);
        if (!s || !u || !Curve1->VerticalAxis) {
            return;
        }
        Top = Curve1->VerticalAxis->Top;
        Height = Curve1->VerticalAxis->Height;
        // Nodes at 100 and 131 give 115.5, cut to 115; working in double keeps the difference from
        // overflowing.
        Left = toPixel(s->Left + (double(u->Left) - s->Left) / 2.0);
        if (BaseGP && Left < BaseGP->GraphRegion->Left) {
            return;
        }
        Width = 1;
    } else if (VerticalAngle == 90) {
        const cNodePtr s = nodeAt(*Curve1, Curve1->MinYNodePos);
        const cNodePtr u = nodeAt(*Curve2, Curve2->MaxYNodePos);
        if (!s || !u || !Curve1->HorizontalAxis) {
            return;
        }
        Left = Curve1->HorizontalAxis->Left;
        Width = Curve1->HorizontalAxis->Width;
        Top = toPixel(s->Top + (double(u->Top) - s->Top) / 2.0);
        if (BaseGP && Top < BaseGP->ControlTop) {
            return;
        }
    }
    goForeColor = 0x000000;
    g.SetForeColor(0x000000);
    if (!OutLinePatternString.isEmpty()) {
        DotLine::DotLine(&g, Left, Top, Left + Width, Top + Height, OutLinePatternString);
    } else {
        g.FillRect(Left, Top, Width, Height);
    }
    if (!Text.isEmpty()) {
        const int baseline = Top - g.TextHeight();
        if (VerticalAngle == 90) {
            // Ends the caption 5 pixels before the line's right end: with Left 0 and Width 200, a
            // 40-pixel text starts at 155.
            g.DrawString(Text, toPixel(Left + Width - g.StringWidth(Text) - 5), baseline);
        } else if (VerticalAngle == 0) {
            g.DrawString(Text, toPixel(Left + Width / 2.0 - g.StringWidth(Text) / 2.0), baseline);
        }
    }
}
