// Timings of the person pages over a full roster: rebuilding the list,
// sorting a column, a search, filling the person page and a whole refresh.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include "pages/PersonPage.h"
#include "pages/PersonSearchPage.h"
#include "persons_fixture.h"
#include "WidgetBenchMain.h"

namespace {

std::unique_ptr<TForm_Main> gWindow;  // made on first use, gone before the application

// Builds the campaign window on the first call only; every benchmark then works on this one
// window, so the flags, sort order and current person one leaves behind are what the next one
// starts from.
TForm_Main& Window() {
    if (!gWindow) gWindow = persons_fixture::CampaignWindow();
    return *gWindow;
}

void BM_RebuildPersonList(benchmark::State& state) {
    TForm_Main& w = Window();
    // Sets every match flag, so the rebuilt list holds the full roster whatever an earlier
    // benchmark on the shared window left in the flags.
    w.state().MatchFlags.fill(1);
    for (auto _ : state) w.searchPage()->RebuildPersonList();
}
BENCHMARK(BM_RebuildPersonList)->Unit(benchmark::kMillisecond);

void BM_SortNumberColumn(benchmark::State& state) {
    TForm_Main& w = Window();
    w.state().MatchFlags.fill(1);
    // Rebuilt once before the loop, so only the header clicks are timed.
    w.searchPage()->RebuildPersonList();
    ReportList* list = w.searchPage()->list();
    for (auto _ : state) emit list->header()->sectionClicked(3);  // 统率, flipping each time
}
BENCHMARK(BM_SortNumberColumn)->Unit(benchmark::kMillisecond);

void BM_SortTextColumn(benchmark::State& state) {
    TForm_Main& w = Window();
    w.state().MatchFlags.fill(1);
    w.searchPage()->RebuildPersonList();
    ReportList* list = w.searchPage()->list();
    for (auto _ : state) emit list->header()->sectionClicked(1);  // 姓名, GBK order
}
BENCHMARK(BM_SortTextColumn)->Unit(benchmark::kMillisecond);

void BM_SearchPageShown(benchmark::State& state) {
    TForm_Main& w = Window();
    w.state().MatchFlags.fill(1);
    w.searchPage()->RebuildPersonList();
    for (auto _ : state) w.searchPage()->pageShown();  // refreshes all 832 rows' cells
}
BENCHMARK(BM_SearchPageShown)->Unit(benchmark::kMillisecond);

void BM_RunPersonSearch(benchmark::State& state) {
    TForm_Main& w = Window();
    auto* name = w.findChild<QLineEdit*>("Edit_SName");
    auto* wuli = w.findChild<QLineEdit*>("Edit_SWuli");
    for (auto _ : state) {
        name->setText(QStringLiteral("新"));
        wuli->setText(QString());
        w.searchPage()->RunPersonSearch();  // 110 rows
        name->clear();
        w.searchPage()->RunPersonSearch();  // all 832 again
    }
    // Each iteration runs two searches, so the items rate counts searches rather than iterations.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RunPersonSearch)->Unit(benchmark::kMillisecond);

void BM_FillPersonPage(benchmark::State& state) {
    TForm_Main& w = Window();
    int p = 0;
    for (auto _ : state) {
        w.state().CurrentPerson = p;
        w.personPage()->FillPersonPage();
        // A stride of 97 over 832 persons: the two share no factor, so p runs 0, 97, 194, ...
        // through every person once before it comes back to 0, and no two fills in a row show the
        // same person.
        p = (p + 97) % 832;
    }
}
BENCHMARK(BM_FillPersonPage)->Unit(benchmark::kMicrosecond);

void BM_RefreshAllPages(benchmark::State& state) {
    TForm_Main& w = Window();
    for (auto _ : state) {
        // Reset before each refresh, so every refresh starts from the state the reset gives rather
        // than from what the previous iteration left.
        w.ResetEditorState();
        w.RefreshAllPages();
    }
}
BENCHMARK(BM_RefreshAllPages)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The callback empties gWindow, so the window is destroyed through that reset rather than by
    // static destruction after main returns.
    return RunWidgetBenchmarks(argc, argv, [] { gWindow.reset(); });
}
