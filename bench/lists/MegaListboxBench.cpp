// What a MegaListbox costs where users feel it: painting a full viewport of a
// long list while scrolling (one frame each), and type-ahead on a long list
// (the first key of a burst builds the index, the following keys search it).

#include "BenchKeywords.h"
#include "runtime/Date.h"
#include "ui/lists/MegaListbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

namespace {

// A list set up like the main window's keywords list.
std::unique_ptr<MegaListbox> MakeList(int rows) {
    auto l = std::make_unique<MegaListbox>();
    l->SetColumnCount(4);
    l->SetColumnWidths(QStringLiteral("45%,15%,20%,*"));
    l->SetHasHeading(true);
    l->SetDefaultRowHeight(24);
    l->UseGradient = true;
    l->UseAlternateRows = true;
    l->SetSelectionType(ListBox::SelectionMultiple);
    auto button = std::make_shared<cListButton>();
    l->AddButton(button);
    l->OnGetButtonCaption = [](int row) { return QString::number(row % 1000); };
    l->SetColumnOptions(2, std::make_shared<MegaListOptions>(QStringList{"Daily", "Weekly"}));
    const QStringList keywords = BenchKeywords::Make(rows, 42, 100000);
    for (int r = 0; r < rows; ++r) {
        l->AddRow(QStringList{keywords[r], QString::number(r % 100), QStringLiteral("Weekly"), QStringLiteral("+3")});
    }
    for (int r = 0; r < rows; r += 7) {
        l->SetSelected(r, true);
    }
    l->resize(800, 900);
    l->show();
    QApplication::sendPostedEvents();
    return l;
}

void BM_PaintViewportWhileScrolling(benchmark::State& state) {
    auto l = MakeList(int(state.range(0)));
    const int visible = l->VisibleRowCount();
    int position = 0;
    for (auto _ : state) {
        position = (position + visible / 3 + 1) % (l->ListCount() - visible);
        l->SetScrollPosition(position);
        QImage frame = l->RenderViewport();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["rows_per_frame"] = visible;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintViewportWhileScrolling)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TypeAheadFirstKey(benchmark::State& state) {
    auto l = MakeList(int(state.range(0)));
    l->EnableTypeSelection = true;
    qint64 ticks = 1000;
    Clock::SetTicksForTesting([&ticks] { return ticks; });
    QKeyEvent key(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"));
    for (auto _ : state) {
        ticks += 100; // a new burst: the index is built afresh
        QApplication::sendEvent(l.get(), &key);
    }
    Clock::SetTicksForTesting(nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeAheadFirstKey)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_TypeAheadFollowingKey(benchmark::State& state) {
    auto l = MakeList(int(state.range(0)));
    l->EnableTypeSelection = true;
    qint64 ticks = 1000;
    Clock::SetTicksForTesting([&ticks] { return ticks; });
    QKeyEvent first(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
    QKeyEvent next(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(l.get(), &first);
    for (auto _ : state) {
        ticks += 1; // within the burst: only the index is searched
        QApplication::sendEvent(l.get(), &next);
    }
    Clock::SetTicksForTesting(nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeAheadFollowingKey)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace
