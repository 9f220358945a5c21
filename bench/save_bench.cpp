// Load of a whole save into the image and save of the image into the file,
// against a plain read of the same bytes as the floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/SaveBuilder.h"
#include "save/BackupHistory.h"
#include "save/SaveFile.h"

namespace {

// The demo save in a temporary folder, made once.
const std::filesystem::path& demoPath() {
    static const std::filesystem::path path = [] {
        const auto dir = std::filesystem::temp_directory_path() / "velmedit_bench";
        std::filesystem::create_directories(dir);
        const auto p = dir / "Save001.tnh";
        fixtures::WriteBytes(p, fixtures::BuildDemoSave());
        return p;
    }();
    return path;
}

void BM_PlainRead(benchmark::State& state) {
    const auto& path = demoPath();
    std::vector<unsigned char> buffer(static_cast<std::size_t>(std::filesystem::file_size(path)));
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.string().c_str(), "rb");
        const std::size_t n = f ? std::fread(buffer.data(), 1, buffer.size(), f) : 0;
        if (f) std::fclose(f);
        if (n != buffer.size()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(buffer.size()));
}
BENCHMARK(BM_PlainRead);

void BM_Load(benchmark::State& state) {
    const auto& path = demoPath();
    auto img = std::make_unique<SaveImage>();
    for (auto _ : state) {
        if (loadSaveImage(path, *img) != SaveIoStatus::Ok) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(img.get());
    }
    state.SetBytesProcessed(state.iterations() * kSaveMinSize);
}
BENCHMARK(BM_Load);

// The demo save as loaded; null (and the benchmark skipped) when it cannot be.
std::unique_ptr<SaveImage> loadedDemo(benchmark::State& state) {
    auto img = std::make_unique<SaveImage>();
    if (loadSaveImage(demoPath(), *img) == SaveIoStatus::Ok) return img;
    state.SkipWithError("load failed");
    return nullptr;
}

void BM_Save(benchmark::State& state) {
    const auto img = loadedDemo(state);
    if (!img) return;
    for (auto _ : state) {
        if (writeSaveImage(demoPath(), *img, false) != SaveIoStatus::Ok) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * kSaveMinSize);
}
BENCHMARK(BM_Save);

// What the save command does: read, backup through a synced temporary file
// and a rename, folder sync, patch, sync, read back; with argument 1 also the
// history copy the editor adds before the save (one more synced write and
// rename, and the trimming to the newest 20 once full).
void BM_SaveAsTheEditorDoes(benchmark::State& state) {
    const auto img = loadedDemo(state);
    if (!img) return;
    const bool history = state.range(0) != 0;
    const auto& path = demoPath();
    std::time_t when = 1800000000;
    for (auto _ : state) {
        SaveWriter writer(path);
        if (writer.open() != SaveIoStatus::Ok || !writer.writeBackup() ||
            (history && addToHistory(path, writer.original().data(), writer.original().size(), ++when).empty()) ||
            writer.commit(*img, true) != SaveIoStatus::Ok)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * kSaveMinSize);
}
BENCHMARK(BM_SaveAsTheEditorDoes)->ArgName("history")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
