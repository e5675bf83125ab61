// What the floating panel costs per frame: a repaint that reuses the cached
// look (what every paint does while the size stays), against one that
// rebuilds it (a resize or a forced refresh), at the size of the check-history
// panel with its text fields.

#include "widgets/platform/WNDOSXFloatingWindow.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<WNDOSXFloatingWindow> MakePanel(int width, int height) {
    auto panel = std::make_unique<WNDOSXFloatingWindow>();
    panel->SetTitle(QStringLiteral("Check History"));
    panel->SetBounds(100, 100, width, height);
    for (int i = 0; i < 4; ++i) {
        panel->Place(new QLineEdit, 20, 40 + 40 * i, width - 40, 22);
    }
    panel->ShowWindow();
    return panel;
}

void BM_PaintCachedLook(benchmark::State& state) {
    auto panel = MakePanel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QImage frame(panel->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::transparent);
        panel->render(&frame, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PaintCachedLook)->Args({300, 400})->Args({600, 800})->Unit(benchmark::kMicrosecond);

void BM_PaintRebuiltLook(benchmark::State& state) {
    auto panel = MakePanel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QImage frame(panel->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        panel->DoRefresh(true);
        frame.fill(Qt::transparent);
        panel->render(&frame, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PaintRebuiltLook)->Args({300, 400})->Args({600, 800})->Unit(benchmark::kMicrosecond);

} // namespace
