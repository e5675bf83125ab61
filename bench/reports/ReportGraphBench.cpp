// What a report's rank graph costs as page content: a graph at the report
// graph size (585 x 380) of 10 keywords over a year of daily checks (3,650
// nodes) drawn through the PDF drawing context and written (one page, into
// memory), against the same graph drawn as a picture and placed on the page as
// an image, in the same run ("ratio_to_picture"), with the bytes each writes.

#include "charts/cPlotmark.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentWriter.h"
#include "pdf/PDFGraphics.h"
#include "pdf/PDFPictureImage.h"
#include "reports/ReportRender.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

using namespace ReportRendering;

namespace {

constexpr int kKeywords = 10;
constexpr int kDays = 365;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A chart as the rank graph builds it: a series per keyword, a node per check
// date, the negated rank as Y.
std::unique_ptr<cPlotmark> RankGraph() {
    auto chart = std::make_unique<cPlotmark>();
    chart->Open(kGraphWidth, kGraphHeight);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> step(-2, 2);
    const Date first(2025, 1, 1);
    for (int c = 0; c < kKeywords; ++c) {
        auto curve =
            std::make_shared<cCurve>(chart.get(), QStringLiteral("keyword %1 - http://www.example.com/").arg(c),
                                     Charts::Color(0x101010 * (c % 14) + 0x2040A0));
        curve->JoinLineWidth = 4;
        chart->AddCurve(curve);
        int rank = 1 + c * 7;
        for (int d = 0; d < kDays; ++d) {
            rank = std::clamp(rank + step(random), 1, 100);
            chart->AddNode(c + 1, std::make_shared<Date>(Date::FromTotalSeconds(first.TotalSeconds() + d * 86400.0)),
                           -double(rank));
        }
    }
    chart->ChartResized();
    return chart;
}

qint64 WritePage(const std::shared_ptr<PDFPageContentObject>& content) {
    PDFDocument document;
    auto page = NewPage();
    page->Append(content);
    document.AppendPage(page);
    PDFDocumentWriter writer;
    writer.SourceDocument = &document;
    writer.EmbedFonts = true;
    QByteArray out;
    if (!writer.WriteToString(out)) {
        return -1;
    }
    return out.size();
}

// The graph drawn into the page as paths and text.
qint64 VectorGraph(cPlotmark& chart) {
    auto drawing = std::make_shared<PDFGraphics>(10, 10, kGraphWidth, kGraphHeight);
    chart.DrawGraph(drawing->Context());
    return WritePage(drawing);
}

// The anchor: the same graph as a picture on the page.
qint64 PictureGraph(cPlotmark& chart) {
    const PicturePtr picture = chart.RenderPicture();
    return WritePage(std::make_shared<PDFPictureImage>(picture, 10, 10, picture->Width(), picture->Height()));
}

void BM_VectorGraph(benchmark::State& state) {
    auto chart = RankGraph();
    // Fonts and the first layout are loaded before either is timed.
    VectorGraph(*chart);
    PictureGraph(*chart);
    double vector = 0;
    double picture = 0;
    qint64 vectorBytes = 0;
    qint64 pictureBytes = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        vectorBytes = VectorGraph(*chart);
        vector += Seconds(start);
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        pictureBytes = PictureGraph(*chart);
        picture += Seconds(start);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["nodes"] = kKeywords * kDays;
    state.counters["vector_ms"] = vector / n * 1000;
    state.counters["picture_ms"] = picture / n * 1000;
    state.counters["ratio_to_picture"] = vector / picture;
    state.counters["vector_bytes"] = double(vectorBytes);
    state.counters["picture_bytes"] = double(pictureBytes);
}
BENCHMARK(BM_VectorGraph)->Unit(benchmark::kMillisecond);

} // namespace
