// The graph sections of a report: the section's rank graph, drawn at the
// report graph size, followed by its legend.

#include "reports/ReportRender.h"

#include "charts/LegendEntry.h"
#include "common/StringFunctions.h"
#include "graphs/SEStatsGraph.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFPictureImage.h"
#include "pdf/PDFShapes.h"
#include "pdf/PDFText.h"
#include "runtime/Thread.h"

#include <algorithm>
#include <cmath>

namespace ReportRendering {

namespace {

constexpr int kLegendRow = 30;
constexpr int kLegendColumn = 175;
// From an entry's left to where its text may go no further, less the text's width.
constexpr int kLegendIndent = 25;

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
    // Each entry is made first: the keyword over its address, each on a line
    // of its own as wide as the page lets it be, so an address breaks (after a
    // '/', '?', '&' or '-' where it must, else at the edge) only when it is
    // wider than the page. An entry beyond two lines takes more rows.
    struct Entry {
        cCurvePtr curve;
        std::shared_ptr<PDFText> label;
        int rows = 1;      // rows of the 30 grid it takes
        double column = 0; // the column width it needs
    };
    const double widest = std::max(double(kLegendColumn), double(width));
    std::vector<Entry> entries;
    for (int i = 1; i <= graph.NumberOfCurves(); ++i) {
        const cCurvePtr curve = graph.Curve[size_t(i)];
        if (!curve || !curve->Visible) {
            continue;
        }
        auto label = std::make_shared<PDFText>(LegendEntry::Joined(curve->Text), QStringLiteral("Arial"), 12, 0, 0);
        label->Width = widest - kLegendIndent;
        label->Wrap = true;
        label->Clip = true;
        label->CalculateHeight();
        const std::vector<double>& lineWidths = label->WrappedLineWidths();
        const double longest = lineWidths.empty() ? 0 : *std::max_element(lineWidths.begin(), lineWidths.end());
        const int extraLines = std::max(0, int(label->WrappedLines().size()) - 2);
        Entry e{curve, label, 1 + int(std::ceil(extraLines * label->LineHeight() / kLegendRow)), 0};
        e.column = std::min(widest, std::max(double(kLegendColumn), std::ceil(longest) + kLegendIndent));
        entries.push_back(std::move(e));
    }

    // Entries stand 30 apart down a column; a column after the first starts 5
    // lower and then keeps to the same 30 grid. A new column begins once the
    // next entry's dot would not fit above the bottom; a column is 175 wide or
    // as wide as its widest entry needs. When the page is full across, the
    // legend goes on at the top of a new page.
    auto opens = [&](int y, int span, const Entry& next) {
        return bottom - top - 10 < y + span * kLegendRow + (next.rows - 1) * kLegendRow;
    };
    // The width of the column whose first entry is entries[first], at y.
    auto columnWidth = [&](size_t first, int y) {
        double w = entries[first].column;
        int row = 0;
        for (size_t j = first + 1; j < entries.size() && !opens(y, entries[j - 1].rows, entries[j]); ++j) {
            row += entries[j - 1].rows;
            y = row * kLegendRow;
            w = std::max(w, entries[j].column);
        }
        return w;
    };
    int x = 0;
    int y = 0;
    int row = -1;
    int span = 1; // rows of the grid the entry before takes
    double column = kLegendColumn;
    for (size_t j = 0; j < entries.size(); ++j) {
        const Entry& e = entries[j];
        if (opens(y, span, e)) {
            x += int(column);
            y = 5;
            row = 0;
            column = columnWidth(j, y);
            if (x + column > width && newPage) {
                page = newPage(top);
                x = 0;
                y = 0;
                column = columnWidth(j, y);
            }
        } else {
            if (row < 0) {
                column = columnWidth(j, 0);
            }
            row += span;
            y = row * kLegendRow;
        }
        span = e.rows;
        auto dot = std::make_shared<PDFOval>(x + 5, top + y, 10, 10);
        dot->SetFill(true);
        dot->SetFillColor(e.curve->goForeColor & 0xFFFFFF);
        page->Append(dot);
        e.label->Left = x + 20;
        e.label->Top = top + y + 7;
        e.label->Width = column - kLegendIndent;
        page->Append(e.label);
        Thread::Yield();
    }
    return page;
}

} // namespace ReportRendering
