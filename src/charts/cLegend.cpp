/*
 * Sets up the legend box of a chart and paints its rows. The constructor stores the owning chart
 * in BaseGP. Each TextDraw then offers the job to the chart's handler and, if that declines and
 * the legend has no text of its own, walks the chart's curves and writes one row for each visible
 * one. Drawing also updates Width and Height, so the box fits its rows only after a draw.
 */
#include "charts/cLegend.h"

#include "charts/cCurve.h"
#include "charts/cPlotmark.h"
#include "runtime/RuntimeException.h"

using Charts::toPixel;

cLegend::cLegend(cPlotmark* owner) : cText(NoStyledText{}) {
    if (!owner) {
        ChartErrors::Report(QStringLiteral("Error building Legend"));
        Visible = false;
        return;
    }
    cGraphObject::goInit();
    Text.clear();
    centreTextVertically = true;
    centreTextHorizontally = true;
    TextFont = QStringLiteral("smallSystem");
    TextSize = 0;
    TextColour = 0x000000;
    TextUnderLine = false;
    Height = 30;
    Width = 30;
    DrawOutline = true;
    ShowNode = true;
    BaseGP = owner;
}

void cLegend::TextDraw(Graphics& g) {
    if (!BaseGP) {
        return;
    }
    try {
        if (BaseGP->FIreLegendDrawEvent(g, *this)) {
            return;
        }
        if (!Text.isEmpty()) {
            return;
        }
        const int th = g.TextHeight();
        int y = Top;
        int n = 0;
        const auto& curves = BaseGP->Curve;
        // The loop starts at 1 because slot 0 holds no curve. n counts visible curves only, so
        // hidden ones leave no gap: with Top 100 and th 12, two visible rows stand at y 112 and
        // 124, and Height ends as 26.
        for (size_t i = 1; i < curves.size(); ++i) {
            const cCurvePtr& curve = curves.at(i);
            if (!curve || !curve->Visible) {
                continue;
            }
            const QString name = curve->Text;
            ++n;
            y = Top + n * th;
            const bool nodeSymbol = ShowNode && curve->CurveType != BaseGP->k2DPie && curve->NodeCount() >= 1;
            if (nodeSymbol) {
                cNodePtr node = curve->CloneLastNode();
                if (!node) {
                    throw NilObjectException(QStringLiteral("no node copy"));
                }
                node->Move(Left + 6, y - 3);
                node->resized(6, 6);
                if (node->NodePict) {
                    node->Move(node->Left - node->Width / 2, node->Top - node->Height / 2);
                }
                node->goDraw(&g);
                g.SetForeColor(0x000000);
                g.DrawString(name, node->Width + Left + 12, y);
                const int v = toPixel(g.StringWidth(name) + node->Width + 5);
                // Width only grows in this loop: a box 30 wide with v 51 becomes 63, and the next
                // draw with the same names leaves it at 63.
                if (Width < v) {
                    Width = v + 12;
                }
            } else {
                g.SetForeColor(curve->goForeColor);
                const int side = th / 2;
                g.FillRect(Left, y - th + 6, side, side);
                g.SetForeColor(0x000000);
                g.DrawString(name, toPixel(Left + th / 2.0 + 2), y);
                const int u = toPixel(g.StringWidth(name));
                if (Width < u) {
                    Width = u + 12;
                }
            }
        }
        Height = y - Top + 2;
    } catch (const ThreadKilled&) {
        throw;
    } catch (...) {
        ChartErrors::Report(QStringLiteral("An exception has occurred"));
    }
}
