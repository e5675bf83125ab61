// The graph sections of a report: the section's rank graph, drawn at the
// report graph size, followed by its legend.

#include "reports/ReportRender.h"

#include "common/StringFunctions.h"
#include "graphs/SEStatsGraph.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFPictureImage.h"
#include "pdf/PDFShapes.h"
#include "pdf/PDFText.h"
#include "runtime/Thread.h"

#include <cmath>

namespace ReportRendering {

namespace {

constexpr int kLegendRow = 30;
constexpr int kLegendColumn = 175;

} // namespace

void RenderGraph(SEStatsGraph& graph, const ReportSection& section, const ReportInput& input) {
    if (!graph.IsOpen()) {
        graph.Open(kGraphWidth, kGraphHeight);
    }
    graph.ClearAllNodes();
    graph.BackGroundColour = 0xFFFFFF;
    if (graph.GraphRegion) {
        graph.GraphRegion->HasBackgroundColor = false;
        graph.GraphRegion->DrawOutline = false;
    }
    if (graph.title) {
        graph.title->Visible = false;
    }
    graph.BevelledOutline = false;
    if (!section.details) {
        return;
    }
    FilterDetails& d = *section.details;
    const QString clause =
        SEStatsGraph::KeywordClause(StringFunctions::SplitInt64(d.selectedGraphKeywords, QStringLiteral(",")));
    // A section without an engine takes the one chosen in the window, and keeps it.
    if (d.GraphSearchEngineId == 0) {
        d.GraphSearchEngineId = input.defaultEngineId;
    }
    if (!d.GraphWebsiteIds.isEmpty()) {
        graph.renderCompetitorsGraph(d.GraphSearchEngineId, clause, -1);
        return;
    }
    if (input.dates.isEmpty()) {
        return;
    }
    const int index = section.dateIndex >= 0 && section.dateIndex < input.dates.size() ? section.dateIndex : 0;
    const QString upper = input.dates[index].SQLDateTime();
    const QString lower = SEStatsGraph::StartDateForPeriod(int(SEStatsGraph::PeriodRows().indexOf(d.GraphFirstDate)),
                                                           Clock::NowDateTime());
    graph.renderGraph(input.urlId, clause, lower, upper, d.GraphSearchEngineId, -1);
}

std::shared_ptr<PDFPage> GetLegendPic(cPlotmark& graph, std::shared_ptr<PDFPage> page, int top, int width, int bottom,
                                      const std::function<std::shared_ptr<PDFPage>(int& top)>& newPage) {
    // Entries stand 30 apart down a column; a column after the first starts 5
    // lower and then keeps to the same 30 grid. A new column begins once the
    // next entry's dot would not fit above the bottom (an entry whose name
    // wraps beyond two lines takes as many rows as it needs); when the page is
    // full across, the legend goes on at the top of a new page.
    int x = 0;
    int y = 0;
    int row = -1;
    int span = 1; // rows of the grid the entry before takes
    for (int i = 1; i <= graph.NumberOfCurves(); ++i) {
        const cCurvePtr curve = graph.Curve[size_t(i)];
        if (!curve || !curve->Visible) {
            continue;
        }
        QString name = curve->Text;
        const qsizetype dash = name.indexOf(QStringLiteral(" - "));
        if (dash >= 0) {
            name.replace(dash, 3, QStringLiteral("\r"));
        }
        auto label = std::make_shared<PDFText>(name, QStringLiteral("Arial"), 12, 0, 0);
        // Each line stays inside its column: a long address wraps at its '/',
        // '?', '&' or '-', every line beyond the two an entry is made for
        // takes more rows of the grid, and only a run without any is cut at
        // the edge.
        label->Width = kLegendColumn - 25;
        label->Wrap = true;
        label->Clip = true;
        label->CalculateHeight();
        const int extraLines = std::max(0, int(label->WrappedLines().size()) - 2);
        const int rows = 1 + int(std::ceil(extraLines * label->LineHeight() / kLegendRow));
        if (bottom - top - 10 < y + span * kLegendRow + (rows - 1) * kLegendRow) {
            x += kLegendColumn;
            y = 5;
            row = 0;
            if (x + kLegendColumn > width && newPage) {
                page = newPage(top);
                x = 0;
                y = 0;
            }
        } else {
            row += span;
            y = row * kLegendRow;
        }
        span = rows;
        auto dot = std::make_shared<PDFOval>(x + 5, top + y, 10, 10);
        dot->SetFill(true);
        dot->SetFillColor(curve->goForeColor & 0xFFFFFF);
        page->Append(dot);
        label->Left = x + 20;
        label->Top = top + y + 7;
        page->Append(label);
        Thread::Yield();
    }
    return page;
}

} // namespace ReportRendering
