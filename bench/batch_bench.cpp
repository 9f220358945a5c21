// 批量修改 over every person (the terms read, the records chosen, the changes
// made, the preview's differences and rows), and velmedit-cli apply of a
// whole dump of another campaign as a process, writing as the editor saves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "TwoCampaigns.h"
#include "batch/BatchTerms.h"
#include "batch/SavePatch.h"
#include "fixtures/SaveBuilder.h"
#include "report/SaveDiff.h"
#include "report/SaveDump.h"
#include "save/SaveFile.h"

namespace {

using benchfixtures::Pair;
using benchfixtures::pair;

// Every person is chosen and five fields of each change.
constexpr const char* kWhere = "序号>=0";
constexpr const char* kSet = "忠诚=100 统率+10 武力-5 私兵·兵种=无 特技·突击=是";

void BM_BatchAllPersons(benchmark::State& state) {
    const Pair& p = pair();
    auto after = std::make_unique<SaveImage>(*p.a);
    std::size_t diffs = 0;
    for (auto _ : state) {
        BatchTerms terms;
        std::string error;
        if (!parseBatchTerms(RecordKind::Person, kWhere, kSet, *p.a, terms, error)) state.SkipWithError(error.c_str());
        *after = *p.a;
        applyBatch(terms, matchRecords(terms, *p.a), *after);
        diffs = diffImages(*p.a, *after).size();
        benchmark::DoNotOptimize(diffs);
    }
    state.counters["fields"] = double(diffs);
}
BENCHMARK(BM_BatchAllPersons)->Unit(benchmark::kMillisecond);

// The preview's rows with their texts (what the dialog lists).
void BM_BatchPreviewRows(benchmark::State& state) {
    const Pair& p = pair();
    BatchTerms terms;
    std::string error;
    parseBatchTerms(RecordKind::Person, kWhere, kSet, *p.a, terms, error);
    auto after = std::make_unique<SaveImage>(*p.a);
    applyBatch(terms, matchRecords(terms, *p.a), *after);
    for (auto _ : state) benchmark::DoNotOptimize(describeDifferences(*p.a, *after).size());
}
BENCHMARK(BM_BatchPreviewRows)->Unit(benchmark::kMillisecond);

// The patch alone: a whole dump of a campaign that differs everywhere,
// read as it streams by and stored into a campaign, in the process.
void BM_ApplyWholeDump(benchmark::State& state) {
    const Pair& p = pair();
    std::ostringstream dump;
    dumpJson(*p.b, dump);
    const std::string json = dump.str();
    auto img = std::make_unique<SaveImage>(*p.a);
    for (auto _ : state) {
        *img = *p.a;
        std::string error;
        if (!applyJsonPatch(json, *img, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(img->Tongshuai[17]);
    }
    state.counters["bytes"] = double(json.size());
}
BENCHMARK(BM_ApplyWholeDump)->Unit(benchmark::kMillisecond);

// The whole process: start, read the patch (a whole dump of a campaign that
// differs everywhere), apply, .bak, history copy, write, sync, read back.
void BM_ApplyWholeDumpProcess(benchmark::State& state) {
    const Pair& p = pair();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "velmedit-apply-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
    storeImageToBytes(*p.b, bytes.data());
    {
        std::ofstream json(dir / "b.json", std::ios::binary);
        dumpJson(*p.b, json);
    }
    const std::vector<std::uint8_t> demo = fixtures::BuildDemoSave();
    const std::string command = std::string(VELMEDIT_CLI) + " apply " + (dir / "Save001.tnh").string() + " " +
                                (dir / "b.json").string() + " >/dev/null";
    for (auto _ : state) {
        state.PauseTiming();
        fixtures::WriteBytes(dir / "Save001.tnh", demo);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("apply failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ApplyWholeDumpProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
