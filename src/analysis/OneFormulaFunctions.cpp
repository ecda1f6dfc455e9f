/*
 * Maps each sample of a range through a formula in double precision. The public functions differ
 * only in what they hand to ApplyFormula: the formula, whether the time flag counts, and for some
 * a domain test with its rule. ApplyFormula runs the loop, and a DomainMarker made afresh for each
 * call decides whether samples outside the domain are skipped or end the computation with null.
 */
#include "analysis/OneFormulaFunctions.h"

#include "analysis/AnalysisHost.h"
#include "analysis/DerivedDataSet.h"
#include "analysis/FunctionFrame.h"
#include "analysis/SampleValues.h"
#include "data/DataSet.h"

#include <cmath>

namespace {

// ContiguousRun lets the points form one unbroken run, with undefined samples before and after it.
// OneGap tolerates a single run of undefined samples once points exist. Everywhere goes with a
// test that is always true.
enum class Domain { Everywhere, ContiguousRun, OneGap };

// What may follow an undefined sample: the count of points with a value when the first undefined
// sample after a point came (0 while there was none).
class DomainMarker {
public:
    explicit DomainMarker(Domain domain) : m_domain(domain) {}

    // An undefined sample; false when it ends the computation.
    [[nodiscard]] bool Undefined(std::int32_t points) {
        // Leading undefined samples come with 0 points and leave the marker at 0, so they cost
        // nothing. After 3 points the marker becomes 3. Under OneGap more undefined samples are
        // accepted while the count is still 3, but one that comes at 5 points starts a second run
        // and returns false.
        if (m_marker == 0) {
            m_marker = points;
            return true;
        }
        return m_domain != Domain::OneGap || m_marker == points;
    }
    // A defined sample; false when it ends the computation.
    [[nodiscard]] bool Defined() const { return m_domain == Domain::OneGap || m_marker == 0; }

private:
    Domain m_domain;
    std::int32_t m_marker = 0;
};

struct Everywhere {
    bool operator()(double) const { return true; }
};

template <class Formula, class IsDefined = Everywhere>
CDataSeries* ApplyFormula(IAnalysisHost& host, const FunctionInput& in, bool takesTime, Formula formula,
                          Domain domain = Domain::Everywhere, IsDefined isDefined = {}) {
    FunctionFrame frame(host, in, takesTime);
    if (!frame.Valid()) {
        return nullptr;
    }
    DomainMarker marker(domain);
    DerivedPoints points;
    points.Reserve(frame.Count());
    for (std::int32_t i = frame.From(); i <= frame.To(); ++i) {
        const float x = in.x[static_cast<std::size_t>(i)];
        const float v = frame.Value(i);
        // Missing samples are handled before the domain test, so they never reach the marker and
        // cannot end a run.
        if (!IsSample(v)) {
            points.AppendGap(x);
            continue;
        }
        const double value = v;
        // The test comes before the formula, which therefore sees only arguments inside its
        // domain. A rejected sample leaves neither a point nor a gap.
        if (!isDefined(value)) {
            if (!marker.Undefined(points.ValueCount())) {
                return nullptr;
            }
            continue;
        }
        // Under ContiguousRun a defined sample after an interruption would start a second run; the
        // points collected so far are dropped.
        if (!marker.Defined()) {
            return nullptr;
        }
        points.Append(x, formula(value));
    }
    return frame.MakeSeries(points);
}

} // namespace

CDataSeries* CalcFnAbsolute(IAnalysisHost& host, const FunctionInput& in, double a, double b) {
    // A stays outside the absolute value, so a negative A gives results at or below zero, while
    // the sign of B has no effect.
    return ApplyFormula(host, in, false, [=](double v) { return a * std::fabs(v * b); });
}

// The domain is tested on the same product that the formula uses, and both ends, -1 and 1, belong
// to it.
CDataSeries* CalcFnArccosine(IAnalysisHost& host, const FunctionInput& in, double a, double b) {
    return ApplyFormula(
        host, in, false, [=](double v) { return a * std::acos(v * b); }, Domain::ContiguousRun,
        [=](double v) { return v * b >= -1.0 && v * b <= 1.0; });
}

CDataSeries* CalcFnArcsine(IAnalysisHost& host, const FunctionInput& in, double a, double b) {
    return ApplyFormula(
        host, in, false, [=](double v) { return a * std::asin(v * b); }, Domain::ContiguousRun,
        [=](double v) { return v * b >= -1.0 && v * b <= 1.0; });
}

CDataSeries* CalcFnCosine(IAnalysisHost& host, const FunctionInput& in, double a, double b, double c) {
    return ApplyFormula(host, in, true, [=](double v) { return a * std::cos(v * b + c); });
}

CDataSeries* CalcFnExp(IAnalysisHost& host, const FunctionInput& in, double a, double b, double c) {
    return ApplyFormula(host, in, true, [=](double v) { return a * std::exp(v * b) + c; });
}

CDataSeries* CalcFnKineticEnergy(IAnalysisHost& host, const FunctionInput& in, double a) {
    // A mass of 2 and a speed of 3 give 9.
    return ApplyFormula(host, in, false, [=](double v) { return v * v * a * 0.5; });
}

CDataSeries* CalcFnLinear(IAnalysisHost& host, const FunctionInput& in, double a, double b) {
    return ApplyFormula(host, in, true, [=](double v) { return v * a + b; });
}

// The product is tested, not the sample, so a negative B admits negative samples. With B = 1 the
// samples 1, -1, 10 give two points here, but null in CalcFnLog10, whose rule allows no
// interruption.
CDataSeries* CalcFnLn(IAnalysisHost& host, const FunctionInput& in, double a, double b) {
    return ApplyFormula(
        host, in, true, [=](double v) { return a * std::log(v * b); }, Domain::OneGap,
        [=](double v) { return v * b > 0.0; });
}

CDataSeries* CalcFnLog10(IAnalysisHost& host, const FunctionInput& in, double a, double b) {
    return ApplyFormula(
        host, in, true, [=](double v) { return a * std::log10(v * b); }, Domain::ContiguousRun,
        [=](double v) { return v * b > 0.0; });
}

CDataSeries* CalcFnQuadratic(IAnalysisHost& host, const FunctionInput& in, double a, double b, double c) {
    // Nested multiplication: v = 2 with coefficients 3, 4, 5 gives (6 + 4) * 2 + 5 = 25.
    return ApplyFormula(host, in, true, [=](double v) { return (v * a + b) * v + c; });
}

// Only a sum of exactly zero is undefined; a divisor close to zero still goes through the formula.
CDataSeries* CalcFnReciprocal(IAnalysisHost& host, const FunctionInput& in, double a, double b, double c) {
    return ApplyFormula(
        host, in, true, [=](double v) { return a / (v + b) + c; }, Domain::ContiguousRun,
        [=](double v) { return v + b != 0.0; });
}

CDataSeries* CalcFnSine(IAnalysisHost& host, const FunctionInput& in, double a, double b, double c) {
    return ApplyFormula(host, in, true, [=](double v) { return a * std::sin(v * b + c); });
}

CDataSeries* CalcFnSquare(IAnalysisHost& host, const FunctionInput& in, double a, double b) {
    return ApplyFormula(host, in, true, [=](double v) {
        // B is squared along with the sample: v = 3, B = 2, A = 5 gives 5 * 36 = 180.
        const double product = v * b;
        return a * (product * product);
    });
}

// C shifts the edge of the domain, and a radicand of exactly zero is inside it: v = -4 with B = 1
// and C = 4 gives a point at 0.
CDataSeries* CalcFnSquareRoot(IAnalysisHost& host, const FunctionInput& in, double a, double b, double c) {
    return ApplyFormula(
        host, in, true, [=](double v) { return a * std::sqrt(v * b + c); }, Domain::ContiguousRun,
        [=](double v) { return v * b + c >= 0.0; });
}

// The sine is compared after rounding to double, so angles within roughly 1e-8 of a pole also
// count as undefined. As the rule is ContiguousRun, such a sample between two points makes the
// result null.
CDataSeries* CalcFnTan(IAnalysisHost& host, const FunctionInput& in, double a, double b, double c) {
    // Both poles are undefined: at +pi/2 and at -pi/2 (modulo 2 pi) alike the tangent is no number.
    return ApplyFormula(
        host, in, true, [=](double v) { return a * std::tan(v * b + c); }, Domain::ContiguousRun,
        [=](double v) { return std::fabs(std::sin(v * b + c)) != 1.0; });
}
