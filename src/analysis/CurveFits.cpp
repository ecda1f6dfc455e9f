#include "analysis/CurveFits.h"

#include "analysis/AnalysisHost.h"
#include "analysis/DerivedDataSet.h"
#include "analysis/FitSupport.h"
#include "analysis/LeastSquares.h"
#include "analysis/SampleValues.h"
#include "data/DataSeries.h"
#include "format/NumberFormat.h"
#include "format/Units.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr std::int16_t kRateCountedFromStart = 200;

// The range, the two modes and the result of every fit.
class FitFrame {
public:
    // countFromStart: the model's X and the result's X count from the range's first sample.
    FitFrame(IAnalysisHost& host, const FitInput& in, bool countFromStart = false) : m_host(host), m_in(in) {
        if (in.source == nullptr || host.GetDerivedFolder() == nullptr) {
            return;
        }
        m_from = in.from;
        m_to = in.to;
        ClampIndexRange(m_from, m_to, static_cast<std::int32_t>(in.y.size()));
        if (XYMode()) {
            ClampIndexRange(m_from, m_to, static_cast<std::int32_t>(in.x.size()));
        }
        const auto covers = [this](std::span<const float> values) {
            return values.size() > static_cast<std::size_t>(m_to);
        };
        if (m_to < m_from || !covers(in.x) || !covers(in.y) || (XYMode() && !covers(in.sampleNumbers))) {
            return;
        }
        m_interval = SampleInterval(*in.source, host.GetLoggerKind());
        if (countFromStart && !XYMode()) {
            for (std::int32_t i = m_from; i <= m_to; ++i) {
                if (IsSample(X(i))) {
                    m_origin = X(i);
                    break;
                }
            }
        }
        m_valid = true;
    }

    [[nodiscard]] bool Valid() const { return m_valid; }
    [[nodiscard]] std::int32_t From() const { return m_from; }
    [[nodiscard]] std::int32_t To() const { return m_to; }
    [[nodiscard]] std::size_t Count() const { return static_cast<std::size_t>(m_to - m_from + 1); }
    [[nodiscard]] bool XYMode() const { return m_in.xAxis != nullptr; }
    [[nodiscard]] bool HasX(std::int32_t i) const { return IsSample(X(i)); }
    // Both coordinates hold a value.
    [[nodiscard]] bool Usable(std::int32_t i) const { return HasX(i) && IsSample(Y(i)); }
    [[nodiscard]] double ModelX(std::int32_t i) const {
        if (XYMode()) {
            return X(i);
        }
        return static_cast<double>(X(i) - m_origin) * m_interval;
    }
    [[nodiscard]] float ResultX(std::int32_t i) const {
        return XYMode() ? m_in.sampleNumbers[static_cast<std::size_t>(i)] : X(i) - m_origin;
    }
    [[nodiscard]] double Y(std::int32_t i) const { return m_in.y[static_cast<std::size_t>(i)]; }
    [[nodiscard]] const CDataSet& Source() const { return *m_in.source; }
    // Coefficients in the source's display unit.
    [[nodiscard]] double DisplayFactor() const { return UnitFactor(0, m_in.source->m_displayPrefix); }

    // Appends the fitted value at sample i; false when it is not finite as a float. With fitted
    // data (the sample took part in the fit) the pair enters R².
    [[nodiscard]] bool AppendFitted(std::int32_t i, double value, bool fittedData) {
        const float stored = ToStoredValue(value);
        if (stored == MissingValue) {
            return false;
        }
        m_points.Append(ResultX(i), stored);
        if (fittedData) {
            m_determination.Add(Y(i), stored);
        }
        return true;
    }
    [[nodiscard]] std::int32_t FittedCount() const { return m_points.Count(); }
    [[nodiscard]] double RSquared() const { return m_determination.Value(); }

    // The result with its fit text, or null with fewer than 2 fitted values.
    CDataSeries* MakeResult(std::string name, const std::string& formula, const std::string& rSquaredText) {
        const CDataSet& source = Source();
        CDataSeries* result = m_points.MakeSeries(m_host, source, std::move(name), source.m_unit, source.m_unitPrefix);
        if (result != nullptr) {
            result->m_displayPrefix = source.m_displayPrefix;
            result->m_fitText = "f(x) = " + formula + " ,  R\u00B2 = " + rSquaredText;
        }
        return result;
    }

    void Reserve() { m_points.Reserve(Count()); }

private:
    [[nodiscard]] float X(std::int32_t i) const { return m_in.x[static_cast<std::size_t>(i)]; }

    IAnalysisHost& m_host;
    const FitInput& m_in;
    bool m_valid = false;
    std::int32_t m_from = -1;
    std::int32_t m_to = -1;
    double m_interval = 1.0;
    float m_origin = 0.0f;
    DerivedPoints m_points;
    DeterminationSums m_determination;
};

// A coefficient as the formula texts show it: at the float precision of the data, which turns
// 2.0000000000001 into the whole 2.
double Shown(double value) {
    return static_cast<float>(value);
}

// An exponent fitted to float data within this of a whole number is that whole number: float data
// cannot tell them apart, and only the whole one is defined for negative X.
constexpr double kWholeTolerance = 1e-9;

double SnappedToWhole(double value) {
    const double whole = std::round(value);
    return std::fabs(value - whole) <= kWholeTolerance * std::fmax(1.0, std::fabs(value)) ? whole : value;
}

bool IsWhole(double value) {
    return std::trunc(value) == value;
}

// Below this fraction of the values summed, a polynomial's digits are rounding residue.
constexpr double kResidue = 1e-9;

// ShiftPolynomial(c, degree, s), each new coefficient rounded to a decimal step no larger than
// kResidue times the largest term that its sum took.
void ReexpandForFormula(std::vector<double>& c, double s) {
    const auto degree = static_cast<std::int32_t>(c.size()) - 1;
    std::vector<double> largestTerm(c.size(), 0.0);
    for (std::int32_t i = 0; i <= degree; ++i) {
        for (std::int32_t j = i; j <= degree; ++j) {
            const double term = c[static_cast<std::size_t>(j)] * static_cast<double>(Binomial(j, i)) * std::pow(s, j - i);
            largestTerm[static_cast<std::size_t>(i)] = std::max(largestTerm[static_cast<std::size_t>(i)], std::fabs(term));
        }
    }
    ShiftPolynomial(c, static_cast<std::int16_t>(degree), s);
    for (std::size_t i = 0; i < c.size(); ++i) {
        const double quantum = kResidue * largestTerm[i];
        if (quantum > 0.0 && std::isfinite(quantum)) {
            const double step = std::pow(10.0, std::floor(std::log10(quantum)));
            c[i] = std::round(c[i] / step) * step;
        }
    }
}

} // namespace

CDataSeries* FitLinear(IAnalysisHost& host, const FitInput& in) {
    FitFrame frame(host, in);
    if (!frame.Valid() || frame.Count() < 2) {
        return nullptr;
    }
    PairSums sums;
    for (std::int32_t i = frame.From(); i <= frame.To(); ++i) {
        if (frame.Usable(i)) {
            sums.Add(frame.ModelX(i), frame.Y(i));
        }
    }
    if (sums.Count() < 2 || sums.Spread() == 0.0) {
        return nullptr;
    }
    const double a = sums.Slope();
    const double b = sums.Intercept(a);

    frame.Reserve();
    for (std::int32_t i = frame.From(); i <= frame.To(); ++i) {
        if (frame.HasX(i) && !frame.AppendFitted(i, a * frame.ModelX(i) + b, frame.Usable(i))) {
            return nullptr;
        }
    }

    const double f = frame.DisplayFactor();
    const auto shownA = static_cast<float>(f * a);
    const auto shownB = static_cast<float>(f * b);
    const auto small = [](float v) { return v != 0.0f && std::fabs(v) < 0.01f; };
    const std::int16_t decimals = frame.Source().m_decimals;
    const std::string slope = FormatNumber(shownA, decimals, false, small(shownA));
    const std::string intercept = FormatNumber(shownB, 2, false, small(shownB));
    std::string formula;
    if (shownA == 0.0f && shownB == 0.0f) {
        formula = "0, ";
    } else if (shownA == 0.0f) {
        formula = FormatNumber(shownB, decimals, false, small(shownB));
    } else if (shownB == 0.0f) {
        formula = slope + "X";
    } else if (shownB > 0.0f) {
        formula = slope + "X + " + intercept;
    } else {
        formula = slope + "X" + intercept;
    }

    std::string name = in.name;
    if (name.empty()) {
        const CDataNode* parent = frame.Source().GetParent();
        name = "Linear(" + (parent != nullptr ? parent->m_name : std::string()) + " - " + frame.Source().m_name + ")";
    }
    return frame.MakeResult(std::move(name), formula, FormatFixed(frame.RSquared(), 2));
}

CDataSeries* FitExponential(IAnalysisHost& host, const FitInput& in) {
    FitFrame frame(host, in);
    if (!frame.Valid() || frame.Count() < 2) {
        return nullptr;
    }
    // ln y against X over the positive values; a non-positive value may only stand in a run at
    // either end of the range.
    PairSums sums;
    bool nonPositiveAfterPositive = false;
    for (std::int32_t i = frame.From(); i <= frame.To(); ++i) {
        if (!frame.Usable(i)) {
            continue;
        }
        if (frame.Y(i) <= 0.0) {
            nonPositiveAfterPositive = sums.Count() > 0;
        } else if (nonPositiveAfterPositive) {
            return nullptr;
        } else {
            sums.Add(frame.ModelX(i), std::log(frame.Y(i)));
        }
    }
    if (sums.Count() == 0) {
        return nullptr;
    }
    const double b = sums.Slope();
    const double a = std::exp(sums.Intercept(b));

    frame.Reserve();
    for (std::int32_t i = frame.From(); i <= frame.To(); ++i) {
        if (!frame.HasX(i)) {
            continue;
        }
        // The points left out of the fit get fitted values but take no part in R².
        const bool positive = frame.Usable(i) && frame.Y(i) > 0.0;
        if (!frame.AppendFitted(i, a * std::exp(b * frame.ModelX(i)), positive)) {
            return nullptr;
        }
    }

    const std::int16_t decimals = frame.Source().m_decimals;
    const std::string shownA = FormatValue(Shown(frame.DisplayFactor() * a), false, decimals);
    const std::string formula = b == 0.0 ? shownA : shownA + "e^(" + FormatValue(Shown(b), false, decimals) + "X)";
    return frame.MakeResult(in.name, formula, FormatValue(Shown(frame.RSquared()), false, decimals));
}

CDataSeries* FitPower(IAnalysisHost& host, const FitInput& in, std::uint8_t& flag) {
    flag = kPowerFitOther;
    const bool countFromStart = in.source != nullptr && in.source->m_rateCode == kRateCountedFromStart;
    FitFrame frame(host, in, countFromStart);
    if (!frame.Valid() || frame.Count() < 2) {
        return nullptr;
    }
    PairSums sums; // ln y against ln X
    for (std::int32_t i = frame.From(); i <= frame.To(); ++i) {
        if (!frame.Usable(i)) {
            continue;
        }
        const double y = frame.Y(i);
        if (y <= 0.0) {
            flag = y == 0.0 ? kPowerFitZero : kPowerFitNegative;
            return nullptr;
        }
        const double x = frame.ModelX(i);
        if (x > 0.0) {
            sums.Add(std::log(x), std::log(y));
        }
    }
    if (sums.Count() == 0 || sums.Spread() == 0.0) {
        return nullptr;
    }
    const double b = SnappedToWhole(sums.Slope());
    if (b == 0.0) {
        return nullptr;
    }
    const double a = std::exp(sums.Intercept(b));
    const bool whole = IsWhole(b);
    flag = whole ? kPowerFitZero : kPowerFitNegative;

    frame.Reserve();
    bool singularRun = false;       // a singular point came
    bool regularAfterSingular = false;
    for (std::int32_t i = frame.From(); i <= frame.To(); ++i) {
        if (!frame.HasX(i)) {
            continue;
        }
        const double x = frame.ModelX(i);
        if ((x == 0.0 && b < 0.0) || (x < 0.0 && !whole)) {
            if (regularAfterSingular) {
                return nullptr;
            }
            singularRun = true;
            continue;
        }
        regularAfterSingular = regularAfterSingular || singularRun;
        const bool fittedData = frame.Usable(i) && x > 0.0;
        if (!frame.AppendFitted(i, a * std::pow(x, b), fittedData)) {
            return nullptr;
        }
    }

    const double shownA = Shown(frame.DisplayFactor() * a);
    const std::int16_t decimals = frame.Source().m_decimals;
    const std::string formula = shownA == 0.0 ? std::string("0 , ")
                                              : FormatValue(shownA, false, decimals) + "X^(" +
                                                    FormatValue(Shown(b), false, 2) + ")";
    return frame.MakeResult(in.name, formula, FormatValue(Shown(frame.RSquared()), false, 2));
}

CDataSeries* FitPolynomial(IAnalysisHost& host, const FitInput& in, std::int16_t m) {
    FitFrame frame(host, in);
    if (!frame.Valid() || m < 1) {
        return nullptr;
    }
    // The fit runs in t = X - X(first point), scaled by a power of two into -1..1, where the normal
    // equations are well conditioned; the coefficients are scaled back exactly.
    std::vector<double> t;
    std::vector<double> y;
    t.reserve(frame.Count());
    y.reserve(frame.Count());
    double origin = 0.0;
    double largestT = 0.0;
    double largestY = 0.0;
    for (std::int32_t i = frame.From(); i <= frame.To(); ++i) {
        if (!frame.Usable(i)) {
            continue;
        }
        if (t.empty()) {
            origin = frame.ModelX(i);
        }
        t.push_back(frame.ModelX(i) - origin);
        y.push_back(frame.Y(i));
        largestT = std::max(largestT, std::fabs(t.back()));
        largestY = std::max(largestY, std::fabs(y.back()));
    }
    const double scale = largestT > 0.0 ? std::exp2(std::ceil(std::log2(largestT))) : 1.0;
    for (double& value : t) {
        value /= scale;
    }
    std::vector<double> c(static_cast<std::size_t>(m), 0.0);
    const std::vector<std::int32_t> fitAll(static_cast<std::size_t>(m), 1);
    FitMatrix covariance(m, m);
    if (LinearLeastSquaresFit(t, y, {}, c, fitAll, covariance, nullptr, PolynomialBasis) != 0) {
        return nullptr;
    }
    for (std::size_t j = 0; j < c.size(); ++j) {
        c[j] /= std::pow(scale, static_cast<double>(j));
    }

    frame.Reserve();
    double largestX = 0.0;
    for (std::int32_t i = frame.From(); i <= frame.To(); ++i) {
        if (!frame.HasX(i)) {
            continue;
        }
        const double x = frame.ModelX(i);
        largestX = std::max(largestX, std::fabs(x));
        double value = 0.0;
        for (auto j = c.size(); j-- > 0;) {
            value = value * (x - origin) + c[j];
        }
        if (!frame.AppendFitted(i, value, frame.Usable(i))) {
            return nullptr;
        }
    }
    if (frame.FittedCount() < 2) {
        return nullptr;
    }

    // The formula in the model's X, highest power first. Re-expanding around a distant origin sums
    // terms much larger than their result, so each coefficient is rounded to a billionth of its
    // largest term; and a term that stays below a billionth of the data over the whole range is
    // rounding residue of the fit. Both lie far below the float precision of the data.
    ReexpandForFormula(c, -origin);
    const std::int16_t decimals = frame.Source().m_decimals;
    std::string formula;
    for (std::size_t j = 0; j < c.size(); ++j) {
        const double shown = Shown(c[j]);
        if (shown == 0.0 || std::fabs(c[j]) * std::pow(largestX, static_cast<double>(j)) <= kResidue * largestY) {
            continue;
        }
        std::string term = FormatValue(shown, true, decimals);
        if (j >= 1) {
            term.push_back('X');
        }
        if (j >= 2) {
            term.push_back('^');
            term.append(std::to_string(j));
        }
        formula.insert(0, term);
    }
    if (formula.empty()) {
        formula.push_back('0');
    }
    return frame.MakeResult(in.name, formula, FormatValue(Shown(frame.RSquared()), false, decimals));
}
