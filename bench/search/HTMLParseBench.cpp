// The tag scanner on one tag with a long attribute value, and on a tag with a
// long run of blanks before its first "=": the time per byte must stay flat as
// the tag grows (linear, not quadratic).
#include "search/HTMLParse.h"

#include <benchmark/benchmark.h>

static void BM_LongQuotedValue(benchmark::State& state) {
    const QString tag = QStringLiteral("<input name=\"a\" value=\"") + QString(int(state.range(0)), u'x') +
                        QStringLiteral("\" type=hidden>");
    for (auto _ : state) {
        HTMLParse p;
        benchmark::DoNotOptimize(p.ParseTag(tag));
    }
    state.SetBytesProcessed(state.iterations() * tag.size());
}
BENCHMARK(BM_LongQuotedValue)->RangeMultiplier(4)->Range(1 << 16, 1 << 22);

static void BM_ManyBlanks(benchmark::State& state) {
    const QString tag = QStringLiteral("<a") + QString(int(state.range(0)), u' ') + QStringLiteral("id=1>");
    for (auto _ : state) {
        HTMLParse p;
        benchmark::DoNotOptimize(p.ParseTag(tag));
    }
    state.SetBytesProcessed(state.iterations() * tag.size());
}
BENCHMARK(BM_ManyBlanks)->RangeMultiplier(4)->Range(1 << 16, 1 << 22);

BENCHMARK_MAIN();
