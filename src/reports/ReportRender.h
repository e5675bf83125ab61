#pragma once
// Report rendering: a report (title page, sections, header, footer, page
// numbers) built as a PDFDocument from the rank database and written to a file.
//
// The report window hands the renderer a ReportInput, a snapshot of what it
// shows (template, sections in list order, header and footer, variables,
// website, check dates). The renderer keeps no reference to the window and
// shares no working object with another rendering, so a preview on the
// cooperative ReportUpdater thread and an export on the main thread never
// need a lock: each has its own job, its own stop flag and its own objects.
//
// Page geometry: every page is 612 x 792 points with top and left margins of
// 20, so the visible area is 592 x 772 (printing fits it to the paper); positions are in points from the top
// left of the visible area, y downwards. Text is set in "Arial" (the PDF
// layer's font table maps it to an installed family).
//
// Runs on the main thread or on a cooperative Thread; it yields between
// description pieces, tables, records, sections and stamped pages.

#include "pdf/PDFObject.h"
#include "prefs/FilterDetails.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportVariables.h"
#include "runtime/Date.h"
#include "runtime/Picture.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PDFDocument;
class PDFPage;
class PDFStyledText;
class PDFTable;
class PDFWriteEventListener;
class StyledText;
class SEStatsGraph;
class cPlotmark;

// One row of the report window's section list.
struct ReportSection {
    QString title;            // the row's title text (variables not yet replaced)
    QString dateText;         // the check date shown under the section's table
    int dateIndex = 0;        // index of that check date in ReportInput::dates
    FilterDetailsPtr details; // none: the row adds nothing to the report
};

// What a rendering reads: a snapshot of the report window taken when it starts.
struct ReportInput {
    std::shared_ptr<ReportTemplate> reportTemplate; // appearance settings (may be none: defaults)
    QList<ReportSection> sections;
    qint64 urlId = 0;
    QList<Date> dates; // the website's check dates, newest first
    VariableDictionary variables;
    std::shared_ptr<StyledText> header; // none: no header
    std::shared_ptr<StyledText> footer; // none: no footer
    bool useHeader = false;
    bool useFooter = false;
    PicturePtr defaultPic;      // the logo used when neither template nor preferences name one
    qint64 defaultEngineId = 0; // engine for a graph section that has none yet
};

namespace ReportRendering {

// Page geometry.
constexpr int kPageWidth = 612;
constexpr int kPageHeight = 792;
constexpr int kMargin = 20;
constexpr int kGraphWidth = 585;
constexpr int kGraphHeight = 380;

// A new report page: 612 x 792 with top and left margins of 20.
std::shared_ptr<PDFPage> NewPage();

// --- variables and styled text ---------------------------------------------

// Replaces the variables in one left-to-right pass: at each place the earliest
// key that matches (letter case ignored; of keys matching at the same place the
// longest) is replaced by its value, and the search goes on after the inserted
// value, so a value is never searched again, whatever order the keys have.
QString ReplaceVariables(const QString& text, const VariableDictionary& variables);
// The same over a styled text: each inserted value takes the style of the
// first character it replaces. An empty text comes back as it is.
StyledText ReplaceVariables(const StyledText& text, const VariableDictionary& variables);
// Every style run without a font, or with one that is not installed, gets
// "Arial"; every run below size 1 gets 11.
PDFStyledText& FixStyleRuns(PDFStyledText& text);

// --- section query -----------------------------------------------------------

struct SectionQuery {
    bool hasQuery = false; // false: a text section, an empty condition or no check date
    QString sql;
    QVariantList params;
    int timeLimitMs = 0;
    QString groupBy;     // the section's group column (may be empty)
    QStringList columns; // the section's columns, as stored between the commas
    QString error;       // why a section with a condition cannot be queried
};

// The results query of a table section: the website's results at the
// section's check date, narrowed by its condition (which must pass the filter
// grammar) and its keyword subset, sorted by group column then rank (or
// keyword id when all results are shown). Columns and the group column come
// from the result column list; dates and ids are bound.
SectionQuery GetSQLForFilter(const ReportSection& section, const ReportInput& input);

// --- result tables -----------------------------------------------------------

// The column widths of a section's table: stored widths where they are not 0;
// the six fixed-width columns (rank 40, change 60, last rank 70, visitors 70,
// visitors change 100, last visitors 85) at most their width; the others
// share what is left of 550 points.
QList<int> ColumnWidths(const QStringList& columns, const QString& storedWidths);

// Inserts blanks so that no run without a blank reaches the width in the
// font, after an address's '/', '?', '&' or '-' where one fits, else between
// two characters (linear in the text's length).
QString PreWrap(const QString& text, double width, const QString& font, double size, bool bold);

struct ResultTables {
    bool noQuery = false;                          // the section has no results query
    bool stopped = false;                          // the stop flag was raised while the table was built
    QString error;                                 // the query could not run (already reported by the database layer)
    std::vector<std::shared_ptr<PDFTable>> tables; // one per page, in page order
};

// Builds a table section's table, cut into pieces that fit a page:
// startTop is where the first piece goes, pageHeight the usable page height.
ResultTables GetPDFDataForFilter(const ReportSection& section, const ReportInput& input, int startTop, int pageHeight,
                                 const std::function<bool()>& stopRequested = {});

// --- graph and legend --------------------------------------------------------

// Fills the chart with the section's rank graph (website, keywords, engine and
// period of the section; every found rank of the keywords for a competitor
// section); a section without an engine takes the input's and keeps it.
void RenderGraph(SEStatsGraph& graph, const ReportSection& section, const ReportInput& input);

// Writes the legend of the chart's visible curves below a graph: columns of
// entries 30 points apart (more for a name that wraps beyond two lines), each
// column 175 points wide or as wide as its widest entry needs up to the page
// width (an address wraps only where it is wider than that), continuing on new
// pages (made by newPage) when the page width is used up. Entries stay within
// [top, bottom). Answers the page the legend ended on.
std::shared_ptr<PDFPage> GetLegendPic(cPlotmark& graph, std::shared_ptr<PDFPage> page, int top, int width, int bottom,
                                      const std::function<std::shared_ptr<PDFPage>(int& top)>& newPage);

// --- whole report ----------------------------------------------------------

struct RenderResult {
    enum Outcome { Written, Stopped, Failed };
    Outcome outcome = Failed;
    QString path;    // the file written (Written)
    QString message; // why it failed (Failed): the message, a blank line, the explanation
    int pageCount = 0;
};

// Renders and writes one report. Stop requests are read after every section,
// inside long tables and before the write; a stopped rendering writes
// nothing. A failed write, or a failure inside the rendering, is answered as
// Failed with its message; the window that asked shows it. (A section whose
// query the database refuses is reported by the database wrapper's sink, and
// the report is still made.)
class ReportRenderer {
public:
    explicit ReportRenderer(ReportInput input);
    ~ReportRenderer();

    std::function<bool()> StopRequested;            // none: never stops
    PDFWriteEventListener* WriteListener = nullptr; // the write's progress
    std::optional<PDFSheet> Sheet;                  // the paper it is printed on; none: its own pages

    // Builds the document without writing it; nullptr when stopped.
    std::unique_ptr<PDFDocument> BuildDocument();
    RenderResult RenderTo(const QString& path);

    // The usable page height the last build computed.
    int VisiblePageHeight() const { return visiblePageHeight_; }

private:
    struct State;
    void BuildTitlePage(State& s);
    void PrepareFurniture(State& s);
    void RenderSection(State& s, const ReportSection& section);
    void PlaceDescription(State& s, const ReportSection& section, const QString& description);
    void RenderGraphSection(State& s, const ReportSection& section);
    void RenderTableSection(State& s, const ReportSection& section);
    void StampPages(State& s);
    bool Stopping() const;

    ReportInput input_;
    int visiblePageHeight_ = 0;
};

} // namespace ReportRendering
