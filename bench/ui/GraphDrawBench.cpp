// Drawing the graph's plots: eight plots of a million points each redrawn into an 800 x 480 image
// the way a full redraw paints them (each plot cut to its pixel columns, then painted), beside a
// plain min/max scan over the same floats; the same redraw segment by segment; and one tick of a
// run at the fastest rate (20800 samples a second, 2080 new samples every 100 ms) drawn onto a
// recording of one and of ten million samples.

#include "graph/PlotPath.h"
#include "graph/ui/PlotPainter.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kPlots = 8;
constexpr int kPoints = 1'000'000;
constexpr int kTickSamples = 2080;
constexpr std::uint32_t kColour = 0x0000FF;

// A noisy signal at X = 0, 1, 2 ..., different for each seed.
struct Recording {
    std::vector<float> x, y;
};

Recording MakeRecording(int n, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, 0.3f);
    Recording r{std::vector<float>(static_cast<std::size_t>(n)),
                std::vector<float>(static_cast<std::size_t>(n))};
    for (int i = 0; i < n; ++i) {
        r.x[static_cast<std::size_t>(i)] = static_cast<float>(i);
        r.y[static_cast<std::size_t>(i)] =
            5.0f + 3.0f * std::sin(static_cast<float>(i) * 2e-5f) + noise(random);
    }
    return r;
}

const std::vector<Recording>& EightPlots() {
    static const std::vector<Recording> plots = [] {
        std::vector<Recording> made;
        for (int p = 0; p < kPlots; ++p)
            made.push_back(MakeRecording(kPoints, static_cast<std::uint32_t>(p + 1)));
        return made;
    }();
    return plots;
}

// The plot area of an 800 x 480 graph: the strips around it taken off.
PlotGeometry Geometry(float xMax) {
    return {{50, 10, 795, 420}, 0.0f, xMax, -2.0f, 12.0f, false};
}

PlotValues Values(const Recording& r) {
    PlotValues v;
    v.x = r.x;
    v.y = r.y;
    v.sampleCount = static_cast<std::int32_t>(r.x.size());
    return v;
}

void Redraw(benchmark::State& state, bool reduce) {
    const std::vector<Recording>& plots = EightPlots();
    QImage image(800, 480, QImage::Format_RGB888);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (const Recording& r : plots) {
            const PlotPath path =
                PlanPlotPath(Geometry(static_cast<float>(kPoints)), Values(r), PlotStyle{}, 0, -1, reduce);
            PaintPlotPath(painter, path, kColour, 0);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPlots * kPoints);
}

void BM_RedrawEightPlotsCutToPixelColumns(benchmark::State& state) {
    Redraw(state, true);
}
BENCHMARK(BM_RedrawEightPlotsCutToPixelColumns)->Unit(benchmark::kMillisecond);

void BM_RedrawEightPlotsEverySegment(benchmark::State& state) {
    Redraw(state, false);
}
BENCHMARK(BM_RedrawEightPlotsEverySegment)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: the smallest and largest of the same eight million floats, the plain loop.
void BM_MinMaxScanBaseline(benchmark::State& state) {
    const std::vector<Recording>& plots = EightPlots();
    for (auto _ : state) {
        for (const Recording& r : plots) {
            float lo = r.y[0];
            float hi = r.y[0];
            for (const float v : r.y) {
                if (v < lo)
                    lo = v;
                if (v > hi)
                    hi = v;
            }
            benchmark::DoNotOptimize(lo);
            benchmark::DoNotOptimize(hi);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPlots * kPoints);
}
BENCHMARK(BM_MinMaxScanBaseline)->Unit(benchmark::kMillisecond);

// One refresh of a run: the 2080 samples since the last one, drawn from the last drawn sample on,
// with the X axis at seven times the last X as the live autoscale leaves it.
void BM_IncrementalTick(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    const Recording r = MakeRecording(n, 9);
    QImage image(800, 480, QImage::Format_RGB888);
    image.fill(Qt::white);
    const PlotGeometry geometry = Geometry(7.0f * static_cast<float>(n));
    const std::int32_t lastDrawn = n - kTickSamples - 1;
    for (auto _ : state) {
        QPainter painter(&image);
        const PlotPath path = PlanPlotPath(geometry, Values(r), PlotStyle{}, lastDrawn, -1, true);
        PaintPlotPath(painter, path, kColour, 0);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kTickSamples);
}
BENCHMARK(BM_IncrementalTick)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);

} // namespace
