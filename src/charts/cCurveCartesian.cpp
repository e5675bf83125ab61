// The cartesian renderer: straight segments between consecutive nodes, then
// each node inside the axes' ranges and the plot region with its area fill,
// mark, value label and error bars, then the curve label and the best-fit
// line. Node positions come from SyncWithAxis.

#include "charts/DotLine.h"
#include "charts/cCurve.h"
#include "charts/cPlotmark.h"
#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"

#include <cmath>

using Charts::toPixel;

namespace {

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing of it
// lies inside. The kept part has the segment's own slope.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right, double bottom) {
    // The segment is treated as start + t * (dx, dy), and t0 to t1 is the part still inside. Each
    // of the four sides can only shrink that span.
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    // Entries go left, right, top, bottom. A negative p means the segment runs inwards across that
    // side and may raise t0; a positive one means it runs outwards and may lower t1.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int k = 0; k < 4; ++k) {
        // The segment is parallel to this side, so there is no crossing to divide for: it is
        // either wholly beyond the side (negative q) or unaffected by it.
        if (p[k] == 0) {
            if (q[k] < 0) {
                return false;
            }
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0) {
            if (r > t1) {
                return false;
            }
            t0 = std::max(t0, r);
        } else {
            if (r < t0) {
                return false;
            }
            t1 = std::min(t1, r);
        }
    }
    // All four results are worked out before any is stored, because each needs the original start.
    // A segment from (0, 0) to (10, 20) cut at a right edge of 5 has t1 = 0.5 and ends at (5, 10).
    const double nx1 = x1 + t0 * dx;
    const double ny1 = y1 + t0 * dy;
    const double nx2 = x1 + t1 * dx;
    const double ny2 = y1 + t1 * dy;
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    return true;
}

} // namespace

// Works in three passes: joining lines, then the nodes with what belongs to each, then the curve
// label and best-fit line. Later passes paint over earlier ones. An exception in one pass ends the
// drawing, so what follows is left out.
void cCurve::DrawCartesian(Graphics& g) {
    if (!BaseGP || !VerticalAxis || !HorizontalAxis) {
        return;
    }
    try {
        const cGraphObject& region = *BaseGP->GraphRegion;
        const int rl = region.Left;
        const int rt = region.Top;
        const int rw = region.Width;
        const int rh = region.Height;
        const double xScale = BaseGP->Xaxis->PixelsPerUnit;
        const double yScale = BaseGP->Yaxis->PixelsPerUnit;
        const cAxis& hAxis = *HorizontalAxis;
        const cAxis& vAxis = *VerticalAxis;
        const int n = NodeCount();

        if (Join) {
            // Line ends are shifted left and up by half the pen width, rounded up: 1 pixel for a
            // width of 1, 2 pixels for a width of 3.
            const int h = toPixel(std::ceil(JoinLineWidth / 2.0));
            // Nothing in this pass changes the colour or the pen.
            g.SetForeColor(goForeColor);
            g.SetPenWidth(JoinLineWidth);
            g.SetPenHeight(JoinLineWidth);
            // Segments that meet end to start go to the context as one
            // polyline: the same pixels as a line each, at a fraction of the
            // cost for a long series.
            QVector<QPoint> run;
            auto flushRun = [&] {
                g.DrawPolyline(run);
                run.clear();
            };
            for (int i = 2; i <= n; ++i) {
                const cNodePtr& a = Node[size_t(i - 1)];
                const cNodePtr& b = Node[size_t(i)];
                if (!a || !b) {
                    continue;
                }
                double x1 = a->Left, y1 = a->Top, x2 = b->Left, y2 = b->Top;
                if (!ClipSegment(x1, y1, x2, y2, rl, rt, double(rl) + rw, double(rt) + rh)) {
                    Thread::Yield();
                    continue;
                }
                // A segment lying upright on the region's left or right edge is left out.
                if (x1 == x2 && (x1 == rl || x1 == double(rl) + rw)) {
                    continue;
                }
                const QPoint from(toPixel(x1 - h), toPixel(y1 - h));
                const QPoint to(toPixel(x2 - h), toPixel(y2 - h));
                // Patterned lines are drawn segment by segment, so the run stays empty when a
                // pattern is set.
                if (!LinePattern.isEmpty()) {
                    DotLine::DotLine(&g, from.x(), from.y(), to.x(), to.y(), LinePattern);
                } else if (!run.isEmpty() && run.constLast() == from) {
                    run.append(to);
                } else {
                    // A gap, or a start moved by clipping, breaks the chain: the collected run is
                    // drawn and a new one begins with this segment.
                    flushRun();
                    run = {from, to};
                }
                Thread::Yield();
            }
            flushRun();
        }

        auto inRegion = [&](const cNode& node) {
            // The sums are made in 64 bits so that a large position or size cannot overflow an
            // int. Nodes exactly on an edge count as inside.
            return rl <= node.Left && qint64(node.Left) <= qint64(rl) + rw && rt <= node.Top &&
                   qint64(node.Top) <= qint64(rt) + rh;
        };
        const int bottom = rt + rh;
        // Plain marks go down in runs; anything else drawn in between waits
        // for the marks before it.
        cNodeMarks marks(g);
        for (int i = 1; i <= n; ++i) {
            const cNodePtr& nodePtr = Node[size_t(i)];
            if (!nodePtr) {
                Thread::Yield();
                continue;
            }
            cNode& node = *nodePtr;
            // The node's font serves only its label; the tail sets the
            // series' font whatever the nodes had.
            if (ShowNodeLabels) {
                g.SetTextFont(node.TextFont);
                g.SetTextSize(node.TextSize);
            }
            g.SetPenWidth(1);
            g.SetPenHeight(1);
            // Both tests are needed: the values are checked against the present axis ranges, while
            // the stored pixels follow those ranges only once SyncWithAxis has run.
            if (node.YValue < vAxis.MinValue || node.YValue > vAxis.MaxValue || node.XValue < hAxis.MinValue ||
                node.XValue > hAxis.MaxValue || !inRegion(node)) {
                Thread::Yield();
                continue;
            }
            // The last node has no successor to fill towards.
            if (FillAreaUnderCurve && i < n) {
                const cNodePtr& next = Node[size_t(i + 1)];
                if (!next) {
                    throw NilObjectException(QStringLiteral("empty node slot"));
                }
                if (inRegion(*next)) {
                    // Earlier marks must be painted before this strip, and the node's own mark
                    // follows it, so that the mark stays on top.
                    marks.Flush();
                    g.SetForeColor(goForeColor);
                    // Keeps the strip at least one pixel wide when both nodes share a column: with
                    // both at 40 it runs from 40 to 41.
                    const int r = std::max(node.Left + 1, next->Left);
                    g.FillPolygon({QPoint(node.Left, node.Top - 1), QPoint(r, next->Top - 1), QPoint(r, bottom),
                                   QPoint(node.Left, bottom)});
                }
            }
            marks.Draw(node);
            if (ShowNodeLabels) {
                marks.Flush();
                g.DrawString(Charts::Str(node.XValue) + QLatin1Char(',') + Charts::Str(node.YValue),
                             toPixel(node.Left + node.TextSize / 2.0), toPixel(node.Top + node.TextSize / 2.0));
            }
            if (node.ShowErrorBars) {
                marks.Flush();
                // A negative cap width means "use half the node's width". The value is the reach
                // to each side of the bar, so a node 9 wide gets caps reaching 4 pixels either
                // way.
                const int c = node.ErrorBarCapWidth < 0 ? node.Width / 2 : node.ErrorBarCapWidth;
                g.SetForeColor(node.goForeColor);
                const int L = node.Left;
                const int T = node.Top;
                const int J = JoinLineWidth;
                if (node.YErrorLowerLimit > 0) {
                    // Limits are in value units and need the axis scale: 2.5 units at 4 pixels per
                    // unit make a bar of 10 pixels. The lower limit is added, as smaller values
                    // lie further down.
                    const double ey = node.YErrorLowerLimit * yScale;
                    g.DrawLine(L - J, T - J, L - J, toPixel(T - J + ey));
                    g.DrawLine(L - J - c, toPixel(T + ey), L - J + c, toPixel(T + ey));
                }
                if (node.YErrorUpperLimit > 0) {
                    const double ey = node.YErrorUpperLimit * yScale;
                    g.DrawLine(L - J, toPixel(T - 1 - ey), L - J, T - J);
                    g.DrawLine(L - J - c, toPixel(T - J - ey), L - J + c, toPixel(T - J - ey));
                }
                if (node.XErrorLowerLimit > 0) {
                    const double ex = node.XErrorLowerLimit * xScale;
                    g.DrawLine(toPixel(L - ex), T - J, L, T - J);
                    g.DrawLine(toPixel(L - ex), T - J - c, toPixel(L - ex), T - J + c);
                }
                if (node.XErrorUpperLimit > 0) {
                    const double ex = node.XErrorUpperLimit * xScale;
                    g.DrawLine(L - J, T - J, toPixel(L - J + ex), T - J);
                    g.DrawLine(toPixel(L + ex), T - J - c, toPixel(L + ex), T - J + c);
                }
            }
            Thread::Yield();
        }
        // Marks still waiting must be painted before the label and the best-fit line.
        marks.Flush();

        g.SetPenWidth(1);
        g.SetPenHeight(1);
        g.SetTextSize(TextSize);
        g.SetTextFont(TextFont);
        if (ShowCurveLabel) {
            auto at = [this](int pos) -> const cNode& {
                // Catches positions of -1 or 0, left when no extent was worked out or the series
                // was empty, and positions past the end of a shortened list.
                if (pos < 1 || pos > NodeCount() || !Node[size_t(pos)]) {
                    throw OutOfBoundsException(QStringLiteral("no such node"));
                }
                return *Node[size_t(pos)];
            };
            const cNode& a = at(MinXNodePos);
            const cNode& b = at(MaxXNodePos);
            const cNode& c = at(MaxYNodePos);
            // Centres the text between the nodes with the smallest and largest X: nodes at 100 and
            // 300 and a text 40 wide give 100 + 100 - 20 = 180.
            const double x1 = a.Left + (b.Left - a.Left) / 2.0 - g.StringWidth(Text) / 2.0;
            const int y1 = c.Top - 2 * TextSize;
            // Only the text's left edge is tested, so a long label may run past the right side.
            if (rl < x1 && x1 < double(rl) + rw) {
                g.DrawString(Text, toPixel(x1), y1);
            }
        }
        if (ShowLineBestFit) {
            // Must come before Slope and Intercept are read, since adding nodes leaves the
            // statistics out of date.
            UpdateStats();
            if (Slope != 0.0) {
                // Finds where the line meets the four sides of the value range. With slope 2,
                // intercept 10, Y from 0 to 50 and X from 0 to 30, it meets the Y bounds at X = -5
                // and 20, and the X bounds at Y = 10 and 70.
                const double x1r = cPlotmark::removeINFnNAN((vAxis.MinValue - Intercept) / Slope);
                const double x2r = cPlotmark::removeINFnNAN((vAxis.MaxValue - Intercept) / Slope);
                const double y1r = cPlotmark::removeINFnNAN(Slope * hAxis.MinValue + Intercept);
                const double y2r = cPlotmark::removeINFnNAN(Slope * hAxis.MaxValue + Intercept);
                // Meeting points beyond the axis are held at the region's edge. In that example X
                // = -5 becomes the left edge and Y = 70 the top, so the line runs from (0, 10) to
                // (20, 50).
                auto mapX = [&](double v) {
                    if (v < hAxis.MinValue) {
                        return double(rl);
                    }
                    if (v > hAxis.MaxValue) {
                        return double(rl) + rw;
                    }
                    return rl + (v - hAxis.MinValue) * xScale - 1.0;
                };
                auto mapY = [&](double v) {
                    if (v < vAxis.MinValue) {
                        return double(rt) + rh - 1;
                    }
                    if (v > vAxis.MaxValue) {
                        return double(rt) - 1;
                    }
                    return rt + (vAxis.MaxValue - v) * yScale - 1.0;
                };
                const double x1 = mapX(x1r), x2 = mapX(x2r), y1 = mapY(y1r), y2 = mapY(y2r);
                g.SetForeColor(LinearRegressionLineColour);
                // A falling line meets the Y minimum at its right end, so x1 pairs with y2, the
                // height at the X maximum. With slope -2, intercept 50 and the same ranges, it
                // runs from (25, 0) to (0, 50).
                if (Slope < 0.0) {
                    g.DrawLine(toPixel(x1), toPixel(y2), toPixel(x2), toPixel(y1));
                } else {
                    g.DrawLine(toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2));
                }
            }
        }
    }
    QV_CHART_CATCH(QStringLiteral("An exception has occurred in the Plotmark::DrawCartesian"))
}
