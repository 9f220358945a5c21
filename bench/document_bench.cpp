// The document on the demo save: an undo or a redo including the refill of
// every page (the visible one among them), the modified check after a
// confirm, one confirm as a step, and the memory 500 confirms add.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/Saveeditor.h"
#include "pages/PersonPage.h"
#include "support/TestSupport.h"
#include "WidgetBenchMain.h"

namespace {

std::unique_ptr<TForm_Main> gWindow;

TForm_Main& Window() {
    if (!gWindow) {
        gWindow = testing_support::OpenDemo();
        gWindow->setAttribute(Qt::WA_DontShowOnScreen);
    }
    return *gWindow;
}

// One confirm of the person page that changes a byte: person p's 统率.
void confirmPerson(TForm_Main& w, int p) {
    w.state().CurrentPerson = p;
    w.personPage()->FillPersonPage();
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("Edit_MTongshuai"));
    box->setText(QString::number((box->text().toInt() + 1) % 256));
    w.findChild<QPushButton*>(QStringLiteral("Btn_MConfirm"))->click();
}

void undoRedo(benchmark::State& state, int page) {
    TForm_Main& w = Window();
    w.ShowPage(page);
    confirmPerson(w, 17);
    for (auto _ : state) {
        w.Menu_UndoClick();
        w.Menu_RedoClick();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["per_step"] =
        benchmark::Counter(double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The search page (832 rows) and the person page in view.
void BM_UndoRedoSearchPageShown(benchmark::State& state) { undoRedo(state, TForm_Main::SearchTab); }
BENCHMARK(BM_UndoRedoSearchPageShown)->Unit(benchmark::kMillisecond);
void BM_UndoRedoPersonPageShown(benchmark::State& state) { undoRedo(state, TForm_Main::PersonTab); }
BENCHMARK(BM_UndoRedoPersonPageShown)->Unit(benchmark::kMillisecond);

void BM_ModifiedCheck(benchmark::State& state) {
    TForm_Main& w = Window();
    confirmPerson(w, 18);
    bool modified = false;
    for (auto _ : state) benchmark::DoNotOptimize(modified = w.document().isModified());
    state.counters["modified"] = modified;
}
BENCHMARK(BM_ModifiedCheck)->Unit(benchmark::kMicrosecond);

// The document's part of a confirm: snapshot, store, delta, push.
void BM_EditStep(benchmark::State& state) {
    TForm_Main& w = Window();
    SaveDocument& doc = w.document();
    int i = 0;
    for (auto _ : state) {
        doc.edit(QStringLiteral("确认修改"), QStringLiteral("武将 17"), [&](SaveImage& img) {
            img.Tongshuai[17] = std::uint8_t(++i);
            return true;
        });
    }
}
BENCHMARK(BM_EditStep)->Unit(benchmark::kMicrosecond);

#ifdef __GLIBC__
// What 500 confirms (whole page confirms of different persons) add to the heap.
void BM_MemoryOf500Confirms(benchmark::State& state) {
    TForm_Main& w = Window();
    QUndoStack* history = w.document().undoStack();
    double added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        history->clear();
        malloc_trim(0);
        const auto before = mallinfo2().uordblks;
        state.ResumeTiming();
        for (int i = 0; i < 500; ++i) confirmPerson(w, (i * 37) % 760);
        state.PauseTiming();
        added = double(mallinfo2().uordblks) - double(before);
        state.ResumeTiming();
    }
    state.counters["steps"] = double(history->count());
    state.counters["heap_MB"] = added / (1024.0 * 1024.0);
}
BENCHMARK(BM_MemoryOf500Confirms)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv, [] { gWindow.reset(); });
}
