/*
 * Runs the analysis calculations on input that has no sensible answer: empty and one-sample
 * ranges, identical X values, non-positive values under logarithms, overflow and NaN. Each table
 * row wraps one calculation in a lambda with a common signature, so a single parameterised test
 * can run them all against a fake host. That test compares the returned pointer with the expected
 * outcome and then looks through what the host holds, which also catches a series left behind by a
 * calculation that returned null. Range statistics produce text instead of a series and so have
 * their own test.
 */
#include "analysis/CurveFits.h"
#include "analysis/EnvelopeFrequency.h"
#include "analysis/FourierTransform.h"
#include "analysis/IntegralDerivative.h"
#include "analysis/OneFormulaFunctions.h"
#include "analysis/RangeStatistics.h"
#include "analysis/TwoInputFunctions.h"

#include "data/DataSeries.h"
#include "format/MissingValue.h"
#include "support/CaseName.h"
#include "support/FakeAnalysisHost.h"
#include "support/MakeSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Every computation on input it cannot make sense of: it makes no series (or the one its rule
// gives), never crashes, and never stores an infinity or a NaN.

FunctionInput Whole(const CDataSet& g1, std::int32_t from = -1, std::int32_t to = -1) {
    // The result keeps a pointer to g1, so the series must outlive it. The callers here build it
    // inside the call that uses it.
    return {&g1, false, g1.XValues(), g1.YValues(), from, to, "n", "u"};
}

FitInput Pairs(const CDataSet& source, const CDataSet& xAxis, const std::vector<float>& numbers) {
    // The fit's X values are the Y values of xAxis, because in XY mode a second series supplies
    // the horizontal axis. A temporary list given as numbers lives until the end of the full
    // expression, so it is still there while the fit runs.
    return {&source, &xAxis, numbers, xAxis.YValues(), source.YValues(), -1, -1, "n"};
}

// kNone demands a null pointer and an empty host. kSeries demands a pointer and finite values, but
// says nothing about which values they are.
enum Outcome { kNone, kSeries };

struct DegenerateCase {
    const char* name;
    std::vector<float> y;
    std::vector<float> x; // the X-axis values for XY-mode cases; empty: none
    // Takes the host, the data series and the X-axis series, in that order; rows that are not in
    // XY mode ignore the third. It has to pass on the calculation's own pointer, since the test
    // judges the outcome by it.
    std::function<CDataSeries*(IAnalysisHost&, const CDataSet&, const CDataSet&)> run;
    Outcome outcome;
};

class DegenerateInput : public testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateInput, GivesNoSeriesOrOnlyFiniteValues) {
    const DegenerateCase& c = GetParam();
    FakeAnalysisHost host;
    const auto series = MakeTimeSeries(c.y);
    series->m_rateCode = 4;
    // A row without X values gets its Y values again as the axis, so both series have the same
    // length. When both lists are empty, a fit receives no pairs at all.
    const auto xAxis = MakeTimeSeries(c.x.empty() ? c.y : c.x);
    CDataSeries* result = c.run(host, *series, *xAxis);
    // Comparing two booleans fails the case in both directions: a series where none is due, and
    // none where one is due.
    EXPECT_EQ(result != nullptr, c.outcome == kSeries);
    // Walks all the host's results and not just the returned one, because a calculation can hand
    // out more than one series, as the spectrum does through its last argument.
    for (const CDataSeries* made : host.Results()) {
        for (const float y : made->YValues()) {
            EXPECT_TRUE(std::isfinite(y)) << made->m_name;
        }
    }
    // A null return alone is not enough: a series that was filed first and then given up would
    // still be in the host.
    if (c.outcome == kNone) {
        EXPECT_TRUE(host.Results().empty());
    }
}

// Sample numbers for the rows with four samples; the one-sample fits pass {0} so that the lengths
// still agree.
const std::vector<float> kNumbers{0, 1, 2, 3};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Finite as a float, whose limit is about 3.4e38, while its square of 1e60 is not. A row can thus
// start from valid input and overflow only in the result.
constexpr float kHuge = 1e30f;

// Rows with gaps turn on how many finite values remain: the square of {1, 1e30, 2} keeps 1 and 4
// and expects a series, while the product row keeps only 1 and expects none. The flat exponential
// fit of {1, 2, 4, 8} has the geometric mean 64^(1/4), about 2.83. In the overflowing exponential
// fit the first points follow e^x, which at X = 100 is about 2.7e43. The power fit's points are 1,
// 2^30 and 3^30, so x^30 reaches 1e60 at X = 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, DegenerateInput,
    testing::Values(
        // An empty series, and a range of one sample.
        DegenerateCase{"linear of nothing", {}, {}, [](auto& h, auto& s, auto&) { return CalcFnLinear(h, Whole(s), 1, 0); }, kNone},
        DegenerateCase{"integral of nothing", {}, {}, [](auto& h, auto& s, auto&) { return CalcFnIntegral(h, Whole(s), nullptr, {}, 0, 1); }, kNone},
        DegenerateCase{"derivative of nothing", {}, {}, [](auto& h, auto& s, auto&) { return CalcFnDerivative(h, Whole(s), nullptr, {}); }, kNone},
        DegenerateCase{"delta Y of nothing", {}, {}, [](auto& h, auto& s, auto&) { return CalcFnDeltaY(h, Whole(s)); }, kNone},
        DegenerateCase{"envelope of nothing", {}, {}, [](auto& h, auto& s, auto&) { return CalcFnEnvelope(h, &s, 0, -1, -1, true, "n", ""); }, kNone},
        DegenerateCase{"frequency of nothing", {}, {}, [](auto& h, auto& s, auto&) { return CalcFnFrequency(h, &s, 0, -1, -1, "n", ""); }, kNone},
        DegenerateCase{"sum of nothing", {}, {}, [](auto& h, auto& s, auto&) { return CalcFnAdd(h, &s, false, &s, false, 1, 1, 0, 9, "n", ""); }, kNone},
        DegenerateCase{"spectrum of nothing", {}, {}, [](auto& h, auto& s, auto&) { CDataSeries* f; return CalcFnDft(h, &s, -1, -1, "n", "", f); }, kNone},
        DegenerateCase{"linear fit of nothing", {}, {}, [](auto& h, auto& s, auto& x) { return FitLinear(h, Pairs(s, x, {})); }, kNone},
        DegenerateCase{"quadratic fit of nothing", {}, {}, [](auto& h, auto& s, auto& x) { return FitPolynomial(h, Pairs(s, x, {}), 3); }, kNone},
        DegenerateCase{"linear of one sample", {1, 2, 3}, {}, [](auto& h, auto& s, auto&) { return CalcFnLinear(h, Whole(s, 1, 1), 1, 0); }, kNone},
        DegenerateCase{"integral of one sample", {1, 2, 3}, {}, [](auto& h, auto& s, auto&) { return CalcFnIntegral(h, Whole(s, 2, 2), nullptr, {}, 0, 1); }, kNone},
        DegenerateCase{"exponential fit of one sample", {1}, {1}, [](auto& h, auto& s, auto& x) { return FitExponential(h, Pairs(s, x, {0})); }, kNone},
        DegenerateCase{"quadratic fit of one sample", {1}, {1}, [](auto& h, auto& s, auto& x) { return FitPolynomial(h, Pairs(s, x, {0}), 3); }, kNone},
        // Every X the same.
        DegenerateCase{"linear fit with one X", {1, 2, 3, 4}, {5, 5, 5, 5}, [](auto& h, auto& s, auto& x) { return FitLinear(h, Pairs(s, x, kNumbers)); }, kNone},
        DegenerateCase{"power fit with one X", {1, 2, 3, 4}, {5, 5, 5, 5}, [](auto& h, auto& s, auto& x) { std::uint8_t f; return FitPower(h, Pairs(s, x, kNumbers), f); }, kNone},
        DegenerateCase{"quadratic fit with one X", {1, 2, 3, 4}, {5, 5, 5, 5}, [](auto& h, auto& s, auto& x) { return FitPolynomial(h, Pairs(s, x, kNumbers), 3); }, kNone},
        DegenerateCase{"exponential fit with one X is the flat geometric mean", {1, 2, 4, 8}, {5, 5, 5, 5}, [](auto& h, auto& s, auto& x) { return FitExponential(h, Pairs(s, x, kNumbers)); }, kSeries},
        DegenerateCase{"derivative against one X has no step", {1, 2, 3, 4}, {5, 5, 5, 5}, [](auto& h, auto& s, auto& x) {
             // Whole would pass the series' own X values, so the input is built by hand with the
             // axis values. They are all 5, each step in X is zero, and no quotient can be formed.
             return CalcFnDerivative(h, {&s, false, x.YValues(), s.YValues(), -1, -1, "n", "u"}, &x, kNumbers); }, kNone},
        DegenerateCase{"integral against one X stays at A", {1, 2, 3, 4}, {5, 5, 5, 5}, [](auto& h, auto& s, auto& x) {
             // The same zero steps are harmless here: each adds an area of zero, so the running
             // total keeps its finite start value and a series is still due.
             return CalcFnIntegral(h, {&s, false, x.YValues(), s.YValues(), -1, -1, "n", "u"}, &x, kNumbers, 0, 1); }, kSeries},
        // Zero or negative values under a logarithm or a power fit.
        DegenerateCase{"ln of non-positive values", {0, -1, -2}, {}, [](auto& h, auto& s, auto&) { return CalcFnLn(h, Whole(s), 1, 1); }, kNone},
        DegenerateCase{"log10 of non-positive values", {0, -1, -2}, {}, [](auto& h, auto& s, auto&) { return CalcFnLog10(h, Whole(s), 1, 1); }, kNone},
        DegenerateCase{"power fit of a zero value", {1, 0, 3, 4}, {1, 2, 3, 4}, [](auto& h, auto& s, auto& x) { std::uint8_t f; return FitPower(h, Pairs(s, x, kNumbers), f); }, kNone},
        DegenerateCase{"power fit of negative values", {-1, -2, -3, -4}, {1, 2, 3, 4}, [](auto& h, auto& s, auto& x) { std::uint8_t f; return FitPower(h, Pairs(s, x, kNumbers), f); }, kNone},
        DegenerateCase{"exponential fit of non-positive values", {0, -1, -2, 0}, {1, 2, 3, 4}, [](auto& h, auto& s, auto& x) { return FitExponential(h, Pairs(s, x, kNumbers)); }, kNone},
        // Overflow.
        DegenerateCase{"exp beyond the float range leaves gaps", {1, 100, 1000, 2}, {}, [](auto& h, auto& s, auto&) { return CalcFnExp(h, Whole(s), 1, 1, 0); }, kSeries},
        DegenerateCase{"the square of a huge value leaves a gap", {1, kHuge, 2}, {}, [](auto& h, auto& s, auto&) { return CalcFnSquare(h, Whole(s), 1, 1); }, kSeries},
        DegenerateCase{"kinetic energy of huge values only", {kHuge, kHuge}, {}, [](auto& h, auto& s, auto&) { return CalcFnKineticEnergy(h, Whole(s), 1); }, kNone},
        DegenerateCase{"a product beyond the float range", {kHuge, kHuge, 1}, {}, [](auto& h, auto& s, auto&) { return CalcFnMultiply(h, &s, false, &s, false, 1, 1, 0, 9, "n", ""); }, kNone},
        DegenerateCase{"exponential fit whose curve overflows", {1, 2.7f, 7.4f, 0}, {0, 1, 2, 100}, [](auto& h, auto& s, auto& x) { return FitExponential(h, Pairs(s, x, kNumbers)); }, kNone},
        DegenerateCase{"power fit whose curve overflows at a gap", {1, 1073741824.0f, 205891132094649.0f, MissingValue}, {1, 2, 3, 100}, [](auto& h, auto& s, auto& x) { std::uint8_t f; return FitPower(h, Pairs(s, x, kNumbers), f); }, kNone},
        DegenerateCase{"integral beyond the float range", {kHuge, kHuge, kHuge, kHuge}, {}, [](auto& h, auto& s, auto&) { return CalcFnIntegral(h, Whole(s), nullptr, {}, 0, 1e10); }, kNone},
        // Values that are no numbers at all.
        DegenerateCase{"linear steps over NaN", {1, kNaN, 3}, {}, [](auto& h, auto& s, auto&) { return CalcFnLinear(h, Whole(s), 1, 0); }, kSeries},
        DegenerateCase{"derivative steps over NaN", {1, 2, kNaN, 4, 5, 6}, {}, [](auto& h, auto& s, auto&) { return CalcFnDerivative(h, Whole(s), nullptr, {}); }, kSeries},
        DegenerateCase{"spectrum of a range with NaN", {1, 2, kNaN, 4, 5, 6}, {}, [](auto& h, auto& s, auto&) { CDataSeries* f; return CalcFnDft(h, &s, -1, -1, "n", "", f); }, kNone},
        DegenerateCase{"frequency of NaN only", {kNaN, kNaN, kNaN}, {}, [](auto& h, auto& s, auto&) { return CalcFnFrequency(h, &s, 0, -1, -1, "n", ""); }, kNone},
        DegenerateCase{"linear fit over NaN", {1, kNaN, 5, 7}, {0, 1, 2, 3}, [](auto& h, auto& s, auto& x) { return FitLinear(h, Pairs(s, x, kNumbers)); }, kSeries}),
    CaseName{});

// GoogleTest registers the parameterised cases under Cases/DegenerateInput, so a plain TEST can
// share the suite name without a clash.
TEST(DegenerateInput, StatisticsOfNaNOnlyReadNotANumber) {
    const auto series = MakeTimeSeries({kNaN, kNaN});
    std::string first, second;
    // Having no usable sample still counts as success, and the answer is the N/A text. The
    // assertion stops the test here because the string means nothing after a failure.
    ASSERT_TRUE(ComputeRangeStatistics(series.get(), -1, -1, nullptr, LoggerKind::External, first, second));
    EXPECT_EQ(first, "Average = N/A\rMedian = N/A\rMode = N/A\rStDev = N/A\rMin = N/A\rMax = N/A");
}

} // namespace
