// What a MegaListbox costs where users feel it: painting a full viewport of a
// long list while scrolling (one frame each), and type-ahead on a long list
// (the first key of a burst builds the index, the following keys search it).

#include "BenchKeywords.h"
#include "runtime/AppContext.h"
#include "widgets/accessibility/Accessibility.h"
#include "widgets/lists/MegaListbox.h"
#include "widgets/lists/MegaListboxTypeAhead.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

// A list set up like the main window's keywords list.
std::unique_ptr<MegaListbox> MakeList(int rows) {
    Accessibility::Install(); // as the program does at start: no screen reader listens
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
    AppContext fake;
    fake.ticks = [&ticks] { return ticks; };
    const AppContext::Use clock(std::move(fake));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"));
    for (auto _ : state) {
        ticks += 100; // a new burst: the index is built afresh
        QApplication::sendEvent(l.get(), &key);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeAheadFirstKey)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_TypeAheadFollowingKey(benchmark::State& state) {
    auto l = MakeList(int(state.range(0)));
    l->EnableTypeSelection = true;
    qint64 ticks = 1000;
    AppContext fake;
    fake.ticks = [&ticks] { return ticks; };
    const AppContext::Use clock(std::move(fake));
    QKeyEvent first(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
    QKeyEvent next(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(l.get(), &first);
    for (auto _ : state) {
        ticks += 1; // within the burst: only the index is searched
        QApplication::sendEvent(l.get(), &next);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeAheadFollowingKey)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The memory a type-ahead index holds for a million keywords, in text order
// (in_order 1) and out of it (0), against the anchor of the same run: the
// texts case-folded into a plain list of strings, which is what an index of
// copied texts holds. The texts come from UTF-8, as the keywords list's model
// gives them. Measured as the heap's bytes in use.
void BM_TypeAheadIndexMemory(benchmark::State& state) {
    const bool inOrder = state.range(0) == 1;
    QStringList made = BenchKeywords::Make(int(state.range(1)), 7, 1000000);
    if (inOrder) {
        std::sort(made.begin(), made.end(),
                  [](const QString& a, const QString& b) { return a.toCaseFolded().compare(b.toCaseFolded()) < 0; });
    }
    std::vector<QByteArray> utf8;
    utf8.reserve(size_t(made.size()));
    for (const QString& t : made) {
        utf8.push_back(t.toUtf8());
    }
    made.clear();
    auto textOf = [&](int i) { return QString::fromUtf8(utf8[size_t(i)]); };
    auto inUse = [] {
        const struct mallinfo2 m = mallinfo2();
        return double(m.uordblks + m.hblkhd);
    };
    double indexBytes = 0;
    double anchorBytes = 0;
    for (auto _ : state) {
        {
            const double before = inUse();
            QStringList folded;
            folded.reserve(qsizetype(utf8.size()));
            for (size_t i = 0; i < utf8.size(); ++i) {
                folded << textOf(int(i)).toCaseFolded();
            }
            anchorBytes = inUse() - before;
        }
        const double before = inUse();
        MegaListboxTypeAhead index;
        int row = -1;
        index.Key(QStringLiteral("p"), false, 0, int(utf8.size()), textOf, &row);
        indexBytes = inUse() - before;
        benchmark::DoNotOptimize(row);
    }
    state.counters["index_MB"] = indexBytes / 1e6;
    state.counters["texts_MB"] = anchorBytes / 1e6;
    state.counters["ratio"] = anchorBytes > 0 ? indexBytes / anchorBytes : 0;
}
BENCHMARK(BM_TypeAheadIndexMemory)
    ->Args({1, 1000000})
    ->Args({0, 1000000})
    ->ArgNames({"in_order", "rows"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
