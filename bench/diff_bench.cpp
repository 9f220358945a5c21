// The field-by-field comparison of two campaigns that differ in every field:
// the raw differences, their count, and the readable rows of the change list.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "TwoCampaigns.h"
#include "report/SaveDiff.h"
#include "save/SaveFile.h"

namespace {

using benchfixtures::Pair;
using benchfixtures::pair;

void BM_CountDifferences(benchmark::State& state) {
    const Pair& p = pair();
    for (auto _ : state) benchmark::DoNotOptimize(countDifferences(*p.a, *p.b));
}
BENCHMARK(BM_CountDifferences)->Unit(benchmark::kMillisecond);

void BM_DiffImages(benchmark::State& state) {
    const Pair& p = pair();
    for (auto _ : state) benchmark::DoNotOptimize(diffImages(*p.a, *p.b));
}
BENCHMARK(BM_DiffImages)->Unit(benchmark::kMillisecond);

// What the change list and velmedit-cli diff do: every row with its texts.
void BM_DescribeAllDifferences(benchmark::State& state) {
    const Pair& p = pair();
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto texts = describeDifferences(*p.a, *p.b);
        rows = texts.size();
        benchmark::DoNotOptimize(texts.data());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_DescribeAllDifferences)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
