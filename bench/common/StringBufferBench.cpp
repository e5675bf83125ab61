// ReplaceAll and Append on buffers of growing size. The time per byte should stay
// flat as the buffer grows (linear work), with one hit every 10 bytes.

#include "common/StringBuffer.h"

#include <benchmark/benchmark.h>

namespace {
// n bytes of filler with the five-byte pattern "<hit>" every 10 bytes.
QByteArray MakeContent(size_t n) {
    QByteArray content;
    content.reserve(static_cast<qsizetype>(n));
    const char filler[] = "abcde";
    // A filler and hit pair goes in only while all ten bytes still fit: n = 4096 gives 409 pairs,
    // or 4090 bytes.
    while (static_cast<size_t>(content.size()) + 10 <= n) {
        content.append(filler, 5);
        content.append("<hit>", 5);
    }
    // The remainder, six bytes for n = 4096, is padded so that the content is exactly n bytes, the
    // figure the benchmarks report as processed.
    content.append(QByteArray(static_cast<qsizetype>(n - static_cast<size_t>(content.size())), 'z'));
    return content;
}

void BM_ReplaceAll(benchmark::State& state) {
    const QByteArray content = MakeContent(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // ReplaceAll changes the buffer, so each iteration needs a new one; it is built while the
        // clock stands still. Each hit grows from 5 to 10 bytes, so 4096 bytes end up as 6141.
        StringBuffer b(content);
        state.ResumeTiming();
        b.ReplaceAll(QByteArray("<hit>"), QByteArray("[replaced]"));
        benchmark::DoNotOptimize(b.ByteLength());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReplaceAll)->RangeMultiplier(4)->Range(1 << 12, 1 << 22)->Complexity(benchmark::oN);

void BM_FindAll(benchmark::State& state) {
    const StringBuffer b(MakeContent(static_cast<size_t>(state.range(0))));
    const QByteArray pattern("<hit>");
    for (auto _ : state) {
        size_t hits = 0;
        // Find's 0 means no further hit. Searching on from p + 1 steps past the hit just counted,
        // without which the loop would never end.
        for (size_t p = b.Find(pattern); p != 0; p = b.Find(pattern, p + 1)) {
            ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindAll)->RangeMultiplier(4)->Range(1 << 12, 1 << 22)->Complexity(benchmark::oN);

void BM_AppendSmallPieces(benchmark::State& state) {
    const QByteArray piece("0 0 m 10 10 l S\n");
    for (auto _ : state) {
        StringBuffer b;
        b.SetEncoding(std::nullopt);
        // The piece is 16 bytes, which divides every size in the range: 4096 bytes are 256
        // appends, with no remainder to falsify the byte count.
        for (int64_t i = 0; i < state.range(0) / piece.size(); ++i) {
            b.Append(piece);
        }
        benchmark::DoNotOptimize(b.ByteLength());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AppendSmallPieces)->RangeMultiplier(4)->Range(1 << 12, 1 << 22)->Complexity(benchmark::oN);
} // namespace

BENCHMARK_MAIN();
