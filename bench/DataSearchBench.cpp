// The linear scans of a data series over a long recording: RangeMinMax (autoscaling) and the
// nearest-point searches (the graph's cursors), each beside a plain std::minmax_element over the
// same floats; and appending samples one at a time, beside a plain vector.

#include "data/DataSeries.h"
#include "format/MissingValue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr std::int32_t kPoints = 10'000'000;

// A recording of kPoints samples at X = 0, 1, 2 ... with one missing value in a hundred, or none.
std::unique_ptr<CDataSeries> MakeRecording(bool withMissing) {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    auto x = std::make_shared<FloatArray>(kPoints);
    auto y = std::make_shared<FloatArray>(kPoints);
    for (std::int32_t i = 0; i < kPoints; ++i) {
        (*x)[static_cast<std::size_t>(i)] = static_cast<float>(i);
        (*y)[static_cast<std::size_t>(i)] = withMissing && random() % 100 == 0 ? MissingValue : value(random);
    }
    auto made = std::make_unique<CDataSeries>();
    made->SetArrays(std::move(x), std::move(y));
    return made;
}

const CDataSeries& Recording() {
    static const std::unique_ptr<CDataSeries> series = MakeRecording(true);
    return *series;
}

// The XY search stops at the first missing X coordinate, so it scans a recording without any.
const CDataSeries& CompleteRecording() {
    static const std::unique_ptr<CDataSeries> series = MakeRecording(false);
    return *series;
}

void SetPoints(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPoints);
}

void BM_MinMaxElementBaseline(benchmark::State& state) {
    const std::span<const float> ys = Recording().YValues();
    for (auto _ : state) {
        const auto [lo, hi] = std::minmax_element(ys.begin(), ys.end());
        benchmark::DoNotOptimize(*lo);
        benchmark::DoNotOptimize(*hi);
    }
    SetPoints(state);
}
BENCHMARK(BM_MinMaxElementBaseline)->Unit(benchmark::kMillisecond);

void BM_RangeMinMax(benchmark::State& state) {
    const std::span<const float> ys = Recording().YValues();
    for (auto _ : state) {
        float min = 9999999.0f;
        float max = -9999999.0f;
        RangeMinMax(ys, 0, kPoints, min, max, 1.0f);
        benchmark::DoNotOptimize(min);
        benchmark::DoNotOptimize(max);
    }
    SetPoints(state);
}
BENCHMARK(BM_RangeMinMax)->Unit(benchmark::kMillisecond);

void BM_FindNearestY(benchmark::State& state) {
    const CDataSeries& series = Recording();
    for (auto _ : state) {
        std::int32_t index = 0;
        benchmark::DoNotOptimize(series.FindNearestY(12.345f, index));
        benchmark::DoNotOptimize(index);
    }
    SetPoints(state);
}
BENCHMARK(BM_FindNearestY)->Unit(benchmark::kMillisecond);

void BM_FindXOfNearestY(benchmark::State& state) {
    const CDataSeries& series = Recording();
    for (auto _ : state) {
        std::int32_t index = 0;
        benchmark::DoNotOptimize(series.FindXOfNearestY(12.345f, 0, index));
        benchmark::DoNotOptimize(index);
    }
    SetPoints(state);
}
BENCHMARK(BM_FindXOfNearestY)->Unit(benchmark::kMillisecond);

// X coordinates from the complete recording, Y coordinates from the one with missing values.
void BM_FindNearestXYPoint(benchmark::State& state) {
    const CDataSeries& xs = CompleteRecording();
    const CDataSeries& ys = Recording();
    for (auto _ : state) {
        std::int32_t index = 0;
        benchmark::DoNotOptimize(xs.FindNearestXYPoint(12.0f, 12.0f, ys, index));
        benchmark::DoNotOptimize(index);
    }
    SetPoints(state);
}
BENCHMARK(BM_FindNearestXYPoint)->Unit(benchmark::kMillisecond);

// Worst case: no X within tolerance, so the whole array is scanned.
void BM_FindFirstYNearX(benchmark::State& state) {
    const CDataSeries& series = Recording();
    for (auto _ : state) {
        std::int32_t index = 0;
        benchmark::DoNotOptimize(series.FindFirstYNearX(-5.0f, 0.5f, 1.0f, 0, index));
        benchmark::DoNotOptimize(index);
    }
    SetPoints(state);
}
BENCHMARK(BM_FindFirstYNearX)->Unit(benchmark::kMillisecond);

// Worst case: x beyond the last sample with hint 0.
void BM_GetYAtX(benchmark::State& state) {
    const CDataSeries& series = Recording();
    for (auto _ : state) {
        std::int32_t index = 0;
        benchmark::DoNotOptimize(series.GetYAtX(static_cast<float>(kPoints) + 1.0f, 0, index));
        benchmark::DoNotOptimize(index);
    }
    SetPoints(state);
}
BENCHMARK(BM_GetYAtX)->Unit(benchmark::kMillisecond);

void BM_PushBackBaseline(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<float> x;
        std::vector<float> y;
        for (std::int32_t i = 0; i < kPoints; ++i) {
            x.push_back(static_cast<float>(i));
            y.push_back(1.0f);
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(y.data());
    }
    SetPoints(state);
}
BENCHMARK(BM_PushBackBaseline)->Unit(benchmark::kMillisecond);

// Live data: one sample at a time into arrays shared with the series.
void BM_AppendPoint(benchmark::State& state) {
    for (auto _ : state) {
        CDataSeries series;
        series.SetArrays(MakeFloatArray(), MakeFloatArray());
        for (std::int32_t i = 0; i < kPoints; ++i) {
            series.AppendPoint(static_cast<float>(i), 1.0f);
        }
        benchmark::DoNotOptimize(series.GetYCount());
    }
    SetPoints(state);
}
BENCHMARK(BM_AppendPoint)->Unit(benchmark::kMillisecond);

} // namespace
