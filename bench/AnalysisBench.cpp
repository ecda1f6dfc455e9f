// The analyses on long runs: the Fourier transform of 65,536 samples and the linear and quadratic
// fits of 1,000,000 samples, each as the whole analysis (with its result series) and beside a plain
// baseline: the direct-sum transform on shorter runs, and the bare sums of the fits.
// compare_with_numpy.py runs these and times numpy on the same data.

#include "analysis/AnalysisHost.h"
#include "analysis/CurveFits.h"
#include "analysis/FourierTransform.h"
#include "data/DataSeries.h"
#include "data/DataSetRegistry.h"
#include "support/DirectSumDft.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A document reduced to what the analyses need; each benchmark empties its folder between runs.
class BenchHost final : public IAnalysisHost {
public:
    BenchHost() : m_registry({}, {}), m_folder(std::make_unique<CDataSet>()) {}
    [[nodiscard]] CDataSet* GetDerivedFolder() const override { return m_folder.get(); }
    CDataSeries* CreateDataSet(DataSeriesParams params, std::int16_t) override {
        std::unique_ptr<CDataSeries> series = m_registry.CreateDataSeries(std::move(params));
        CDataSeries* made = series.get();
        m_folder->AddChild(std::move(series));
        return made;
    }
    [[nodiscard]] LoggerKind GetLoggerKind() const override { return LoggerKind::External; }
    void Clear() { (void)m_folder->DeleteChildren(); }

private:
    CDataSetRegistry m_registry;
    std::unique_ptr<CDataSet> m_folder;
};

// The same integer noise as compare_with_numpy.py, in -0.1 .. 0.1.
double Noise(std::int64_t i) {
    return static_cast<double>((i * 7919) % 201 - 100) / 1000.0;
}

// A square wave of period 64 with noise, at 100 samples per second.
std::unique_ptr<CDataSeries> Signal(std::int64_t n) {
    auto x = std::make_shared<FloatArray>();
    auto y = std::make_shared<FloatArray>();
    for (std::int64_t i = 0; i < n; ++i) {
        x->push_back(static_cast<float>(i));
        y->push_back(static_cast<float>(10 * Noise(i) + ((i % 64) < 32 ? 1.0 : -1.0)));
    }
    auto series = std::make_unique<CDataSeries>();
    series->SetArrays(std::move(x), std::move(y));
    series->m_rateCode = 7;
    return series;
}

// 3 + 0.2 t + 0.01 t² with noise, t = i / 100 s.
std::unique_ptr<CDataSeries> Parabola(std::int64_t n) {
    auto x = std::make_shared<FloatArray>();
    auto y = std::make_shared<FloatArray>();
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * 0.01;
        x->push_back(static_cast<float>(i));
        y->push_back(static_cast<float>(3 + 0.2 * t + 0.01 * t * t + Noise(i)));
    }
    auto series = std::make_unique<CDataSeries>();
    series->SetArrays(std::move(x), std::move(y));
    series->m_rateCode = 7;
    series->m_decimals = 2;
    return series;
}

void BM_CalcFnDft(benchmark::State& state) {
    BenchHost host;
    const auto source = Signal(state.range(0));
    for (auto _ : state) {
        CDataSeries* frequency = nullptr;
        benchmark::DoNotOptimize(CalcFnDft(host, source.get(), -1, -1, "FFT", "V", frequency));
        state.PauseTiming();
        host.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CalcFnDft)->Arg(65536)->Arg(65521)->Arg(104729)->Unit(benchmark::kMillisecond);

// The same with a new plan for every run, as the first transform of a length has to make one.
void BM_CalcFnDftNewPlan(benchmark::State& state) {
    BenchHost host;
    const auto source = Signal(state.range(0));
    const std::vector<float> other(3, 1.0f);
    for (auto _ : state) {
        CDataSeries* frequency = nullptr;
        benchmark::DoNotOptimize(CalcFnDft(host, source.get(), -1, -1, "FFT", "V", frequency));
        state.PauseTiming();
        host.Clear();
        benchmark::DoNotOptimize(DftMagnitudes(other));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CalcFnDftNewPlan)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_DftMagnitudes(benchmark::State& state) {
    const auto source = Signal(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DftMagnitudes(source->YValues()));
    }
}
BENCHMARK(BM_DftMagnitudes)->Arg(4096)->Arg(16384)->Arg(65536)->Unit(benchmark::kMillisecond);

// The transform as its definition gives it (the tests' reference).
void BM_DirectSumBaseline(benchmark::State& state) {
    const auto source = Signal(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DirectSumDftMagnitudes(source->YValues()));
    }
}
BENCHMARK(BM_DirectSumBaseline)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);

void RunFit(benchmark::State& state, std::int16_t coefficients) {
    BenchHost host;
    const auto source = Parabola(state.range(0));
    FitInput in;
    in.source = source.get();
    in.x = source->XValues();
    in.y = source->YValues();
    in.name = "fit";
    for (auto _ : state) {
        benchmark::DoNotOptimize(coefficients == 2 ? FitLinear(host, in) : FitPolynomial(host, in, coefficients));
        state.PauseTiming();
        host.Clear();
        state.ResumeTiming();
    }
}

void BM_FitLinear(benchmark::State& state) {
    RunFit(state, 2);
}
BENCHMARK(BM_FitLinear)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_FitQuadratic(benchmark::State& state) {
    RunFit(state, 3);
}
BENCHMARK(BM_FitQuadratic)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The least work a quadratic fit can do: one pass of its nine sums, nothing else.
void BM_QuadraticSumsBaseline(benchmark::State& state) {
    const auto source = Parabola(state.range(0));
    const std::span<const float> x = source->XValues();
    const std::span<const float> y = source->YValues();
    for (auto _ : state) {
        double s[5] = {0, 0, 0, 0, 0}, r[3] = {0, 0, 0};
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double t = x[i] * 0.01;
            const double t2 = t * t;
            s[0] += 1;
            s[1] += t;
            s[2] += t2;
            s[3] += t2 * t;
            s[4] += t2 * t2;
            r[0] += y[i];
            r[1] += y[i] * t;
            r[2] += y[i] * t2;
        }
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_QuadraticSumsBaseline)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
