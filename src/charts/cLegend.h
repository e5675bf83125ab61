#pragma once
// The chart's legend box: one row per visible series of its chart, each row a
// symbol (a copy of the series' last node, or a colour swatch for pies, empty
// series and when ShowNode is off) followed by the series' name. The box sizes
// itself at every draw. The chart's DrawLegend handler may draw it instead;
// a legend with its own Text shows that text and no rows.

#include "charts/cText.h"

class cLegend : public cText {
public:
    // A nil owner is reported ("Error building Legend") and leaves the legend
    // invisible.
    explicit cLegend(cPlotmark* owner);

    bool ShowNode = true;

protected:
    void TextDraw(Graphics& g) override;
};

using cLegendPtr = std::shared_ptr<cLegend>;
