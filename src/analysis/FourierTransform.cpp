#include "analysis/FourierTransform.h"

#include "analysis/AnalysisHost.h"
#include "analysis/DerivedDataSet.h"
#include "analysis/SampleValues.h"
#include "data/DataSeries.h"
#include "format/NumberFormat.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct FftwFree {
    void operator()(void* p) const { fftw_free(p); }
};
struct PlanDestroy {
    void operator()(fftw_plan_s* plan) const { fftw_destroy_plan(plan); }
};

} // namespace

std::vector<double> DftMagnitudes(std::span<const float> signal) {
    const auto n = static_cast<int>(signal.size());
    if (n == 0) {
        return {};
    }
    const std::unique_ptr<double, FftwFree> in(fftw_alloc_real(signal.size()));
    const std::unique_ptr<fftw_complex, FftwFree> out(fftw_alloc_complex(signal.size() / 2 + 1));
    if (!in || !out) {
        return {};
    }
    // Planned before the input is written: planning may use the arrays. FFTW_ESTIMATE plans in
    // microseconds without trial runs, for any length.
    const std::unique_ptr<fftw_plan_s, PlanDestroy> plan(fftw_plan_dft_r2c_1d(n, in.get(), out.get(), FFTW_ESTIMATE));
    if (!plan) {
        return {};
    }
    std::copy(signal.begin(), signal.end(), in.get());
    fftw_execute(plan.get());

    std::vector<double> magnitudes(static_cast<std::size_t>((n - 1) / 2 + 1));
    const double scale = 1.0 / n;
    for (std::size_t k = 0; k < magnitudes.size(); ++k) {
        magnitudes[k] = std::hypot(out.get()[k][0], out.get()[k][1]) * scale;
    }
    return magnitudes;
}

CDataSeries* CalcFnDft(IAnalysisHost& host, const CDataSet* source, std::int32_t from, std::int32_t to,
                       const std::string& name, const std::string& unit, CDataSeries*& frequencyOut) {
    frequencyOut = nullptr;
    if (source == nullptr || host.GetDerivedFolder() == nullptr) {
        return nullptr;
    }
    ClampIndexRange(from, to, source->GetYCount());
    const std::int32_t n = to - from + 1;
    const double dt = SampleInterval(*source, host.GetLoggerKind());
    if (n < 3 || source->GetXCount() < n || !(dt > 0.0) || !std::isfinite(dt)) {
        return nullptr;
    }
    const std::span<const float> signal = source->YValues().subspan(static_cast<std::size_t>(from),
                                                                   static_cast<std::size_t>(n));
    // A gap has no value to transform; -9999999 would swamp every frequency.
    if (!std::all_of(signal.begin(), signal.end(), IsSample)) {
        return nullptr;
    }
    const std::vector<double> magnitudes = DftMagnitudes(signal);
    if (magnitudes.size() < 2) {
        return nullptr;
    }

    const std::span<const float> x = source->XValues();
    const double df = 1.0 / (n * dt);
    const double fmax = 1.0 / (2.0 * dt);
    DerivedPoints frequencies;
    frequencies.Reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        frequencies.Append(x[static_cast<std::size_t>(i)], i * df);
    }
    DerivedPoints spectrum;
    spectrum.Reserve(magnitudes.size());
    for (std::size_t k = 0; k < magnitudes.size(); ++k) {
        spectrum.Append(x[k], magnitudes[k]);
    }
    const std::string frequencyName =
        "Frequency(0 - " + FormatNumber(static_cast<float>(fmax), 3, false, false) + "Hz) for " + name;
    frequencyOut = frequencies.MakeSeries(host, *source, frequencyName, "Hz", 0);
    if (frequencyOut == nullptr) {
        return nullptr;
    }
    return spectrum.MakeSeries(host, *source, name, unit, source->m_unitPrefix);
}
