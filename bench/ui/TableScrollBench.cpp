#include "../TableBenchRun.h"

#include "views/ui/GridCtrl.h"
#include "views/ui/TableView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <cstdlib>

// Scrolling the table pane through a run of 8 series of 1,000,000 samples: the grid is laid out at
// a position (top, middle, end) and one screen of it is painted offscreen, 800 by 600 pixels. The
// aim is the same time at every position, well inside a frame of 16 ms.

namespace {

struct Pane {
    Pane() : view(run.host) {
        view.resize(800, 600);
        view.show();
        run.ShowIn(view);
        QApplication::processEvents();
    }
    BenchRun run;
    CTableView view;
};

Pane& SharedPane() {
    static Pane pane;
    return pane;
}

void BM_TableLayOutAndPaintOneScreen(benchmark::State& state) {
    Pane& pane = SharedPane();
    CGridCtrl& grid = *pane.view.GetGrid();
    QWidget& viewport = *grid.viewport();
    QImage picture(viewport.size(), QImage::Format_ARGB32_Premultiplied);
    const int top = FirstScreenRow(state.range(0)) - 1;
    int step = 0;
    for (auto _ : state) {
        // A screen one row on or back each time, so that every paint draws new rows.
        const int row = top + (step++ % 2 == 0 ? 0 : (state.range(0) == 2 ? -1 : 1));
        grid.ScrollToTopRow(row, row);
        QPainter painter(&picture);
        viewport.render(&painter);
    }
    state.SetLabel(PositionName(state.range(0)));
}
BENCHMARK(BM_TableLayOutAndPaintOneScreen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One refresh while a run records at a million samples: 10 new samples, the grid follows them
// (rows in reserve, scrolled to the newest) and paints the screen.
void BM_TableFollowsARunAtAMillionSamples(benchmark::State& state) {
    Pane& pane = SharedPane();
    QWidget& viewport = *pane.view.GetGrid()->viewport();
    QImage picture(viewport.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        pane.run.AppendToFirst(10);
        pane.view.UpdateRowCount();
        QPainter painter(&picture);
        viewport.render(&painter);
    }
}
BENCHMARK(BM_TableFollowsARunAtAMillionSamples)->Iterations(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
