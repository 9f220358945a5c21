// The field-by-field comparison of two campaigns that differ in every field:
// the raw differences, their count, and the readable rows of the change list.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "fixtures/SaveBuilder.h"
#include "save/SaveDiff.h"
#include "save/SaveFile.h"

namespace {

struct Pair {
    std::unique_ptr<SaveImage> a = std::make_unique<SaveImage>();
    std::unique_ptr<SaveImage> b = std::make_unique<SaveImage>();
    Pair() {
        const std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
        LoadImageFromBytes(bytes.data(), *a);
        *b = *a;
        auto* p = reinterpret_cast<std::uint8_t*>(b.get());
        for (std::size_t i = 0; i < sizeof(SaveImage); ++i) p[i] = std::uint8_t(~p[i]);
        b->SpyFlag = true;
    }
};

const Pair& pair() {
    static const Pair p;
    return p;
}

void BM_CountDifferences(benchmark::State& state) {
    const Pair& p = pair();
    for (auto _ : state) benchmark::DoNotOptimize(CountDifferences(*p.a, *p.b));
}
BENCHMARK(BM_CountDifferences)->Unit(benchmark::kMillisecond);

void BM_DiffImages(benchmark::State& state) {
    const Pair& p = pair();
    for (auto _ : state) benchmark::DoNotOptimize(DiffImages(*p.a, *p.b));
}
BENCHMARK(BM_DiffImages)->Unit(benchmark::kMillisecond);

// What the change list and velmedit-cli diff do: every row with its texts.
void BM_DescribeAllDifferences(benchmark::State& state) {
    const Pair& p = pair();
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto texts = DescribeDifferences(*p.a, *p.b);
        rows = texts.size();
        benchmark::DoNotOptimize(texts.data());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_DescribeAllDifferences)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
