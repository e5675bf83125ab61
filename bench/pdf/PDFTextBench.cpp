// Speed of laying out and writing report tables of text: 20 pages, each a
// table of 30 rows by 6 columns with a background rectangle and a wrapped text
// box per cell, every box measured once as the report rendering does, written
// to memory. The anchor is Qt's own QTextLayout laying out the same texts at
// the same width and font in the same run; the figure is the ratio.

#include "pdf/PDFDocument.h"
#include "pdf/PDFDocumentWriter.h"
#include "pdf/PDFGroup.h"
#include "pdf/PDFShapes.h"
#include "pdf/PDFText.h"

#include <QFile>
#include <QFont>
#include <QTextLayout>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace {

constexpr int kPages = 20, kRows = 30, kColumns = 6, kWidth = 90;

// Keyword-like cell texts, as a rank report shows them.
std::vector<QString> CellTexts() {
    static const char* const words[] = {"seo",    "tools",   "rank",     "tracker", "best",
                                        "cheap",  "small",   "business", "website", "google",
                                        "search", "keyword", "report",   "online",  "free"};
    std::mt19937 rng(7);
    std::vector<QString> texts;
    for (int i = 0; i < kPages * kRows * kColumns; ++i) {
        QString text;
        const int n = 1 + int(rng() % 6);
        for (int w = 0; w < n; ++w) {
            text += (w ? QStringLiteral(" ") : QString()) + QLatin1String(words[rng() % 15]);
        }
        texts.push_back(text);
    }
    return texts;
}

// The anchor: Qt's QTextLayout laying out the same texts at the same width.
double LayOutWithQt(const std::vector<QString>& texts) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    const auto start = std::chrono::steady_clock::now();
    double lines = 0;
    for (const QString& text : texts) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(kWidth);
            ++lines;
        }
        layout.endLayout();
    }
    benchmark::DoNotOptimize(lines);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_QtTextLayoutAnchor(benchmark::State& state) {
    const auto texts = CellTexts();
    for (auto _ : state) {
        LayOutWithQt(texts);
    }
}
BENCHMARK(BM_QtTextLayoutAnchor)->Unit(benchmark::kMillisecond);

// Every iteration lays the texts out with Qt and then builds and writes the
// report, so that the ratio compares runs under the same load and does not
// depend on the number of iterations; the first iteration (fonts found and
// loaded, as in a user's first report) is counted.
void BM_TableTextReport(benchmark::State& state) {
    const auto texts = CellTexts();
    size_t bytes = 0;
    double seconds = 0;
    double anchor = 0;
    for (auto _ : state) {
        anchor += LayOutWithQt(texts);
        const auto start = std::chrono::steady_clock::now();
        PDFDocument doc;
        size_t next = 0;
        for (int p = 0; p < kPages; ++p) {
            auto page = std::make_shared<PDFPage>(612, 792, 20, 20, 20, 20);
            auto table = std::make_shared<PDFTable>(0, 0, kRows, kColumns);
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kColumns; ++c) {
                    table->SetColumnWidth(c, kWidth);
                    auto cell = table->Cell(r, c);
                    auto background = std::make_shared<PDFRectangle>(0, 0, kWidth, 60);
                    background->SetFill(true);
                    background->SetStroke(false);
                    background->SetFillColor(r % 2 ? 0xEEEEEE : 0xFFFFFF);
                    cell->Append(background);
                    auto text = std::make_shared<PDFText>(texts[next++], QStringLiteral("Helvetica"), 9, 2, 10);
                    text->Width = kWidth - 4;
                    text->Clip = true;
                    table->SetRowHeight(r, std::max(table->RowHeight(r), int(text->CalculateHeight()) + 4));
                    cell->Append(text);
                }
            }
            page->Append(table);
            doc.AppendPage(page);
        }
        PDFDocumentWriter writer;
        writer.SourceDocument = &doc;
        QByteArray out;
        if (!writer.WriteToString(out)) {
            state.SkipWithError("write failed");
            return;
        }
        bytes += size_t(out.size());
        if (const QByteArray path = qgetenv("QV_BENCH_PDF_OUT"); !path.isEmpty()) {
            // The document itself, to compare the bytes of two builds.
            QFile file(QString::fromLocal8Bit(path));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(out);
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["boxes"] = double(texts.size());
    state.counters["report_ms"] = seconds / double(state.iterations()) * 1000;
    state.counters["QTextLayout_ms"] = anchor / double(state.iterations()) * 1000;
    state.counters["ratio_to_QTextLayout"] = seconds / anchor;
}
BENCHMARK(BM_TableTextReport)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
