// What a rank graph costs: filling series through the chart as the rank
// graph does (a date and a rank per check), drawing a chart of realistic size
// (29 keywords x 1,000 checks at 900 x 450), and the tool-tip search on a
// pointer move over all of its points. The drawing and search figures are
// also given as a ratio to an anchor measured in the same run: the same
// polylines and marks drawn with a plain QPainter, and the same hit boxes
// tested in a plain loop.

#include "charts/cPlotmark.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace {

constexpr int kCurves = 29;
constexpr int kPoints = 1000;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A chart as the rank graph builds it: one series per keyword, a node per
// check date, the negated rank as Y.
std::unique_ptr<cPlotmark> RankGraph(int width, int height, int curves, int points) {
    auto chart = std::make_unique<cPlotmark>();
    chart->Open(width, height);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-3, 3);
    const Date first(2020, 1, 1);
    for (int c = 0; c < curves; ++c) {
        auto curve = std::make_shared<cCurve>(chart.get(), QStringLiteral("keyword %1").arg(c),
                                              Charts::Color(0x101010 * (c % 14) + 0x2040A0));
        curve->JoinLineWidth = 4;
        chart->AddCurve(curve);
        int rank = 1 + c % 50;
        for (int p = 0; p < points; ++p) {
            rank = std::clamp(rank + step(random), 1, 100);
            chart->AddNode(c + 1, std::make_shared<Date>(Date::FromTotalSeconds(first.TotalSeconds() + p * 86400.0)),
                           -double(rank));
        }
    }
    chart->Legend->Visible = true;
    chart->ChartResized();
    return chart;
}

void BM_FillSeries(benchmark::State& state) {
    const int points = int(state.range(0));
    for (auto _ : state) {
        auto chart = RankGraph(900, 450, 1, points);
        chart->Curve[1]->UpdateStats();
        benchmark::DoNotOptimize(chart->Curve[1]->MeanY);
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_FillSeries)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The anchor: the same lines and marks with a plain QPainter.
double PlainDrawSeconds(const cPlotmark& chart, int repeats) {
    QImage image(chart.Width(), chart.Height(), QImage::Format_RGB32);
    double best = 1e9;
    for (int r = 0; r < repeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        for (int c = 1; c <= chart.NumberOfCurves(); ++c) {
            const cCurve& curve = *chart.Curve[size_t(c)];
            QPolygon line;
            line.reserve(curve.NodeCount());
            for (int i = 1; i <= curve.NodeCount(); ++i) {
                line << QPoint(curve.Node[size_t(i)]->Left, curve.Node[size_t(i)]->Top);
            }
            p.setPen(QPen(QColor::fromRgb(curve.goForeColor), 4));
            p.drawPolyline(line);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            for (const QPoint& pt : line) {
                p.drawEllipse(pt, 2, 2);
            }
        }
        p.end();
        best = std::min(best, Seconds(start));
    }
    return best;
}

void BM_DrawGraph(benchmark::State& state) {
    auto chart = RankGraph(900, 450, kCurves, kPoints);
    PicturePtr target = Picture::Create(900, 450, 32);
    const double anchor = PlainDrawSeconds(*chart, 5);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        chart->DrawGraph(*target->Graphics());
        target->Graphics()->Flush();
        total += Seconds(start);
    }
    const double mean = total / double(state.iterations());
    state.counters["nodes"] = double(kCurves * kPoints);
    state.counters["plain_QPainter_ms"] = anchor * 1000;
    state.counters["ratio_to_plain"] = mean / anchor;
}
BENCHMARK(BM_DrawGraph)->Unit(benchmark::kMillisecond);

void BM_TipSearch(benchmark::State& state) {
    auto chart = RankGraph(900, 450, kCurves, kPoints);
    PicturePtr target = Picture::Create(900, 450, 32);
    int shown = 0;
    EventScope receiver; // the canvas
    chart->OnShowTip.Connect(receiver, [&shown](const QString&, int, int) { ++shown; });
    // A point inside the plot region that no node covers: the whole search.
    const cGraphObject& r = *chart->GraphRegion;
    const int x = r.Left + 1;
    const int y = r.Top + 1;

    std::vector<QRect> boxes;
    for (int c = 1; c <= chart->NumberOfCurves(); ++c) {
        for (int i = 1; i <= chart->CurveNodeCount(c); ++i) {
            const cNode& n = *chart->GetNode(c, i);
            boxes.emplace_back(n.Left - n.Width / 2, n.Top - n.Height / 2, n.Width + 1, n.Height + 1);
        }
    }
    const auto plainLoop = [&] {
        int hits = 0;
        for (const QRect& b : boxes) {
            hits += b.contains(x, y) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    };
    // The first move after a drawing pays for gathering the boxes: measured
    // over 20 drawings, each against a plain loop run right before it.
    double firstTotal = 0;
    double firstAnchor = 0;
    for (int rep = 0; rep < 20; ++rep) {
        chart->DrawGraph(*target->Graphics());
        auto start = std::chrono::steady_clock::now();
        plainLoop();
        firstAnchor += Seconds(start);
        start = std::chrono::steady_clock::now();
        chart->MouseMove(x, y);
        firstTotal += Seconds(start);
    }
    // Every further move, each against a plain loop in the same iteration,
    // so that the ratio does not depend on the number of iterations.
    double total = 0;
    double anchor = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        plainLoop();
        anchor += Seconds(start);
        start = std::chrono::steady_clock::now();
        chart->MouseMove(x, y);
        total += Seconds(start);
    }
    state.counters["nodes"] = double(boxes.size());
    state.counters["plain_loop_us"] = anchor / double(state.iterations()) * 1e6;
    state.counters["ratio_to_plain"] = total / anchor;
    state.counters["first_move_us"] = firstTotal / 20 * 1e6;
    state.counters["first_ratio_to_plain"] = firstTotal / firstAnchor;
    benchmark::DoNotOptimize(shown);
}
BENCHMARK(BM_TipSearch)->Unit(benchmark::kMicrosecond);

} // namespace
