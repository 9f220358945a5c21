// The whole window: a full open (load, refresh of every page, player page)
// on the demo save, and start-up of the main window to its first paint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include "app/Saveeditor.h"
#include "fixtures/SaveBuilder.h"
#include "support/TestSupport.h"
#include "WidgetBenchMain.h"

namespace {

QString demoPath() {
    static QString path = testing_support::WriteDemoSave();
    return path;
}

void BM_FullOpen(benchmark::State& state) {
    auto w = testing_support::MakeMainWindow();
    const QString path = demoPath();
    for (auto _ : state) {
        w->OpenSaveFile(path);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullOpen)->Unit(benchmark::kMillisecond);

// Construction, show and the first paint of the window (without the about
// box, which waits for the player).
void BM_StartupToFirstPaint(benchmark::State& state) {
    testing_support::PrepareGameFolder();
    for (auto _ : state) {
        TForm_Main w;
        w.setAttribute(Qt::WA_DontShowOnScreen);
        QImage target(w.size(), QImage::Format_ARGB32);
        QPainter p(&target);
        w.render(&p);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
