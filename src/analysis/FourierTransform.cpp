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

// The plan and buffers of the last length transformed. Making a plan computes its twiddle factors,
// which costs as much as a transform; a run transformed again, or one of the same length, reuses
// them.
class TransformPlan {
public:
    // The plan for n samples, n > 0; false when FFTW could make none.
    bool Prepare(int n) {
        if (n == m_n && m_plan) {
            return true;
        }
        m_plan.reset();
        m_in.reset(fftw_alloc_real(static_cast<std::size_t>(n)));
        m_out.reset(fftw_alloc_complex(static_cast<std::size_t>(n) / 2 + 1));
        m_n = 0;
        if (!m_in || !m_out) {
            return false;
        }
        // FFTW_ESTIMATE plans without trial runs, for any length; planning may write the arrays,
        // so the input is copied in after it.
        m_plan.reset(fftw_plan_dft_r2c_1d(n, m_in.get(), m_out.get(), FFTW_ESTIMATE));
        m_n = m_plan ? n : 0;
        return m_plan != nullptr;
    }
    [[nodiscard]] double* In() const { return m_in.get(); }
    [[nodiscard]] const fftw_complex* Out() const { return m_out.get(); }
    void Execute() const { fftw_execute(m_plan.get()); }

private:
    int m_n = 0;
    std::unique_ptr<double, FftwFree> m_in;
    std::unique_ptr<fftw_complex, FftwFree> m_out;
    std::unique_ptr<fftw_plan_s, PlanDestroy> m_plan;
};

} // namespace

std::vector<double> DftMagnitudes(std::span<const float> signal) {
    static TransformPlan plan;
    const auto n = static_cast<int>(signal.size());
    if (n == 0 || !plan.Prepare(n)) {
        return {};
    }
    std::copy(signal.begin(), signal.end(), plan.In());
    plan.Execute();

    std::vector<double> magnitudes(static_cast<std::size_t>((n - 1) / 2 + 1));
    const double scale = 1.0 / n;
    for (std::size_t k = 0; k < magnitudes.size(); ++k) {
        const double re = plan.Out()[k][0];
        const double im = plan.Out()[k][1];
        magnitudes[k] = std::sqrt(re * re + im * im) * scale;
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
    const std::span<const float> signal =
        source->YValues().subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(n));
    // A gap has no value to transform; -9999999 would swamp every frequency.
    if (!std::all_of(signal.begin(), signal.end(), [](float v) { return IsSample(v); })) {
        return nullptr;
    }
    const std::vector<double> magnitudes = DftMagnitudes(signal);
    if (magnitudes.size() < 2) {
        return nullptr;
    }

    // Every value here is finite: the samples are, and so are their frequencies and magnitudes.
    const std::span<const float> x = source->XValues();
    const double df = 1.0 / (n * dt);
    const double fmax = 1.0 / (2.0 * dt);
    DerivedSeriesParams frequencies = DerivedFrom(
        *source,
        "Frequency(0 - " + FormatNumber(static_cast<float>(fmax), 3, false, false) + "Hz) for " + name, "Hz",
        0);
    frequencies.x = std::make_shared<FloatArray>(x.begin(), x.begin() + n);
    frequencies.y = std::make_shared<FloatArray>(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        (*frequencies.y)[static_cast<std::size_t>(i)] = static_cast<float>(i * df);
    }
    DerivedSeriesParams spectrum = DerivedFrom(*source, name, unit, source->m_unitPrefix);
    spectrum.x =
        std::make_shared<FloatArray>(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(magnitudes.size()));
    spectrum.y = std::make_shared<FloatArray>(magnitudes.begin(), magnitudes.end());

    frequencyOut = CreateDerivedDataSet(host, std::move(frequencies));
    if (frequencyOut == nullptr) {
        return nullptr;
    }
    return CreateDerivedDataSet(host, std::move(spectrum));
}
