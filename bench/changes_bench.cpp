// Opening the changes list when every field of every record has changed
// (some 90 000 rows): the diff, the texts, the rows and the dialog shown.
#include <QApplication>
#include <QHeaderView>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/ChangesDialog.h"
#include "fixtures/SaveBuilder.h"
#include "save/SaveFile.h"
#include "widgets/ReportList.h"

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

void BM_OpenChangesEverythingChanged(benchmark::State& state) {
    const Pair& p = pair();
    int rows = 0;
    for (auto _ : state) {
        TForm_Changes dialog(*p.a, *p.b, TForm_Changes::Mode::View);
        dialog.show();
        QApplication::processEvents();  // laid out and painted once
        rows = dialog.changeCount();
        dialog.hide();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenChangesEverythingChanged)->Unit(benchmark::kMillisecond);

void BM_SortChangesByValue(benchmark::State& state) {
    const Pair& p = pair();
    TForm_Changes dialog(*p.a, *p.b, TForm_Changes::Mode::View);
    auto* list = dialog.findChild<ReportList*>(QStringLiteral("ListView_Changes"));
    for (auto _ : state) emit list->header()->sectionClicked(2);
}
BENCHMARK(BM_SortChangesByValue)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
