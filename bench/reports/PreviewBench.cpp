// What a repaint of the report preview costs, on reports of 10 and 500 pages
// (a results table on every page, as the rendering writes them): the preview
// rasterises only the page at the top and the one after it, so the cost must
// not grow with the report. The anchor is Qt Pdf rendering the same two pages
// at the same size in the same run ("ratio_to_render").
//
// The first print of a run loads the printing module and Qt Print Support
// (ReportPrinter.h): BM_PrinterFirstUse times the first printer made
// ("first_ms", outside the timing) apart from those after it, which find the
// module loaded ("later_ms"); the difference is what the first print pays.

#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentWriter.h"
#include "pdf/PDFShapes.h"
#include "ui/reports/ReportPrinter.h"
#include "ui/reports/cPDFViewers.h"
#include "widgets/controls/DoubleBufferCanvas.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPdfDocument>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A letter page with a table of 30 rows × 6 cells: row backgrounds, cell
// borders and a coloured bar in each rank cell.
QString WriteReport(const QString& folder, int pages) {
    PDFDocument doc;
    for (int p = 0; p < pages; ++p) {
        auto page = std::make_shared<PDFPage>(612, 792);
        for (int row = 0; row < 30; ++row) {
            const double top = 60 + row * 22;
            auto band = std::make_shared<PDFRectangle>(36, top, 540, 22);
            band->SetFill(true);
            band->SetStroke(false);
            band->SetFillColor(row % 2 ? 0xE8EFFA : 0xFFFFFF);
            page->Append(band);
            for (int cell = 0; cell < 6; ++cell) {
                auto border = std::make_shared<PDFRectangle>(36 + cell * 90, top, 90, 22);
                border->SetFill(false);
                border->SetStroke(true);
                page->Append(border);
            }
            auto bar = std::make_shared<PDFRectangle>(130, top + 6, 10 + (row * 7 + p) % 70, 10);
            bar->SetFill(true);
            bar->SetStroke(false);
            bar->SetFillColor(0x159AF1);
            page->Append(bar);
        }
        doc.AppendPage(page);
    }
    PDFDocumentWriter writer;
    writer.SourceDocument = &doc;
    const QString path = folder + QStringLiteral("/report-%1.pdf").arg(pages);
    writer.WriteToFile(path);
    return path;
}

void BM_PreviewRepaint(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = WriteReport(dir.path(), int(state.range(0)));
    cPDFViewers viewer;
    viewer.resize(700, 900);
    viewer.show();
    viewer.OpenPDF(path);
    // Half-way down the report, between two pages.
    viewer.verticalScroll->setValue(int(viewer.DocumentHeight / 2 + viewer.PageHeight / 3));
    QPdfDocument anchor;
    anchor.load(path);
    const int first = viewer.GetPageFromY(viewer.verticalScroll->value()) - 1;
    const QSize size(viewer.PageWidth, int(viewer.PageHeight));
    qint64 paintNs = 0;
    qint64 anchorNs = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        viewer.pictureCanvas->grab();
        paintNs += t.nsecsElapsed();
        state.PauseTiming();
        t.start();
        for (int page : {first, first + 1}) {
            benchmark::DoNotOptimize(anchor.render(page, size).constBits());
        }
        anchorNs += t.nsecsElapsed();
        state.ResumeTiming();
    }
    state.counters["ratio_to_render"] = anchorNs > 0 ? double(paintNs) / double(anchorNs) : 0.0;
    state.counters["pages"] = double(state.range(0));
}
BENCHMARK(BM_PreviewRepaint)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

// Whether Qt Print Support is in the process yet.
bool PrintSupportMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6PrintSupport");
}

void BM_PrinterFirstUse(benchmark::State& state) {
    // The process's first printer, once however often the benchmark runs.
    static const bool loadedBefore = PrintSupportMapped();
    static const double firstMs = [] {
        QElapsedTimer t;
        t.start();
        return MakeReportPrinter() ? double(t.nsecsElapsed()) / 1e6 : -1.0;
    }();
    if (firstMs < 0) {
        state.SkipWithError("the printing module could not be loaded");
        return;
    }
    QElapsedTimer t;
    qint64 laterNs = 0;
    for (auto _ : state) {
        t.start();
        const Result<std::unique_ptr<ReportPrinter>> printer = MakeReportPrinter();
        benchmark::DoNotOptimize(&printer);
        laterNs += t.nsecsElapsed();
    }
    const double laterMs = double(laterNs) / 1e6 / double(state.iterations());
    state.counters["first_ms"] = firstMs;
    state.counters["later_ms"] = laterMs;
    state.counters["load_ms"] = firstMs - laterMs;
    // 1 would mean the first use was paid before it (the program or this
    // benchmark linking Qt Print Support): the figure would flatter.
    state.counters["loaded_before"] = loadedBefore ? 1 : 0;
}
BENCHMARK(BM_PrinterFirstUse)->Unit(benchmark::kMillisecond);

} // namespace
