// What a list or chart paint costs in the drawing layer: a row's vertical
// gradient (one line per pixel row), a cell's text, a masked picture, and a
// polyline of a chart series.

#include "runtime/Picture.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Each line starts one pixel left of the picture and ends past its right edge, and y runs to 20 on
// a picture 20 pixels high, so the last of the 21 lines falls outside. The colours stay in range:
// y = 20 gives 175, 195, 215.
void BM_GradientRow(benchmark::State& state) {
    const int width = int(state.range(0));
    PicturePtr pic = Picture::Create(width, 20);
    Graphics* g = pic->Graphics();
    for (auto _ : state) {
        for (int y = 0; y <= 20; ++y) {
            g->SetForeColor(QColor(255 - y * 4, 255 - y * 3, 255 - y * 2));
            g->DrawLine(-1, y, width + 5, y);
        }
        // Flushed inside the timed loop, so its cost counts towards every row.
        g->Flush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GradientRow)->Arg(200)->Arg(1000);

void BM_CellText(benchmark::State& state) {
    PicturePtr pic = Picture::Create(300, 20);
    Graphics* g = pic->Graphics();
    g->SetTextFont(QStringLiteral("SmallSystem"));
    int i = 0;
    for (auto _ : state) {
        std::unique_ptr<Graphics> cell = g->Clip(10, 0, 200, 20);
        // The counter makes a new text for each cell, so no result kept for an earlier string can
        // answer for it.
        const QString text = QStringLiteral("keyword number %1 and its ranking").arg(i++);
        // Centres the text and moves down to the baseline: a height of 14 with an ascent of 11
        // gives 3 + 11 = 14.
        cell->DrawString(text, 2, (20 - cell->TextHeight()) / 2 + cell->TextAscent(), 190, true);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CellText);

void BM_StringWidth(benchmark::State& state) {
    PicturePtr pic = Picture::Create(1, 1);
    Graphics* g = pic->Graphics();
    g->SetBold(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(g->StringWidth(QStringLiteral("Search Engine")));
    }
}
BENCHMARK(BM_StringWidth);

void BM_MaskedPicture(benchmark::State& state) {
    PicturePtr icon = Picture::Create(32, 32);
    icon->Graphics()->SetForeColor(0x3366CC);
    icon->Graphics()->FillOval(0, 0, 32, 32);
    icon->Mask(true)->Graphics()->SetForeColor(0xFFFFFF);
    icon->Mask(true)->Graphics()->FillRect(0, 0, 32, 4);
    PicturePtr target = Picture::Create(400, 40);
    Graphics* g = target->Graphics();
    int x = 0;
    for (auto _ : state) {
        g->DrawPicture(icon, x, 4);
        // x stays below 360, so the 32-pixel picture always fits within the 400-pixel target.
        x = (x + 7) % 360;
    }
    g->Flush();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MaskedPicture);

void BM_ChartPolyline(benchmark::State& state) {
    const int points = int(state.range(0));
    PicturePtr target = Picture::Create(800, 400);
    Graphics* g = target->Graphics();
    g->SetPenWidth(2);
    g->SetPenHeight(2);
    for (auto _ : state) {
        int px = 0, py = 200;
        for (int i = 1; i < points; ++i) {
            // With 100 points the steps are 8 pixels wide, with 800 they are one pixel; y stays
            // between 50 and 350.
            const int x = i * 800 / points;
            const int y = 200 + int(150 * std::sin(i * 0.2));
            g->DrawLine(px, py, x, y);
            px = x;
            py = y;
        }
        g->Flush();
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_ChartPolyline)->Arg(100)->Arg(800);

} // namespace
