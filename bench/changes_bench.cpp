// Opening the changes list when every field of every record has changed
// (some 90 000 rows): the diff, the texts, the rows and the dialog shown.
#include <QApplication>
#include <QHeaderView>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/ChangesDialog.h"
#include "TwoCampaigns.h"
#include "save/SaveFile.h"
#include "widgets/ReportList.h"
#include "WidgetBenchMain.h"

namespace {

using benchfixtures::Pair;
using benchfixtures::pair;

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

// The first click on a column, when the column's sort keys are made.
void BM_FirstSortByColumn(benchmark::State& state) {
    const Pair& p = pair();
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<TForm_Changes>(*p.a, *p.b, TForm_Changes::Mode::View);
        auto* list = dialog->findChild<ReportList*>(QStringLiteral("ListView_Changes"));
        state.ResumeTiming();
        emit list->header()->sectionClicked(int(state.range(0)));
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSortByColumn)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
