/*
 * Tests functions that apply one formula, such as A ln(vB), sample by sample over a range and
 * store the outcome as a new series. InputOf turns a source series into a FunctionInput, a test
 * may adjust its range or flags, and the call returns either a series, which the host then lists,
 * or null with nothing listed. The first table covers the formulas and their domains; the
 * OneFormulaFrame tests cover range handling, refusals, copied fields and the time flag, mostly
 * through Linear.
 */
#include "analysis/OneFormulaFunctions.h"

#include "data/DataSeries.h"
#include "format/MissingValue.h"
#include "support/CaseName.h"
#include "support/FakeAnalysisHost.h"
#include "support/MakeSeries.h"
#include "support/NearValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Marks a missing sample in the float input; G is the same marker among the expected doubles.
constexpr float M = MissingValue;
constexpr double G = MissingValue; // an expected gap
// kPi / 2 is only close to the true pole of the tangent, as pi has no exact double. std::tan
// returns about 1.6E16 there, a finite number that a check for infinity would let through, so the
// Tan cases test the poles on both sides of zero.
constexpr double kPi = std::numbers::pi;

using Computation = std::function<CDataSeries*(IAnalysisHost&, const FunctionInput&)>;

// Leaves from, to and g1IsTime at their defaults, which the tests rely on to mean the whole array
// and no time flag. The result holds a pointer to g1 and views of its arrays, so g1 must stay
// alive while it is used.
FunctionInput InputOf(const CDataSet& g1) {
    FunctionInput in;
    in.g1 = &g1;
    in.x = g1.XValues();
    in.values = g1.YValues();
    in.name = "f";
    in.unit = "u";
    return in;
}

// Samples outside a formula's domain are left out before the first point and after the last: the
// square root of {-1, 4, 9, -1} keeps samples 1 and 2, so wantX is {1, 2}. Between two points such
// a sample makes the whole result none, as in {4, -1, 9}. Ln alone departs from this in the table.
struct FormulaCase {
    const char* name;
    // Ln steps over one run of undefined samples after its first point, but not over a second: {1,
    // -1, -2, 2, 3} gives samples 0, 3 and 4, while {1, -1, 2, -1, 3} gives none. A missing sample
    // between two undefined ones does not end the run, because it is no point.
    Computation run;
    std::vector<float> values;
    std::vector<float> wantX; // empty: the result is none
    // A missing sample, unlike an undefined one, keeps its place in wantX and stands as G here:
    // Linear turns {1, M, 3} into {3, G, 7}. A result beyond the float range is stored the same
    // way, so e^1000 becomes G.
    std::vector<double> wantY;
};

class OneFormula : public testing::TestWithParam<FormulaCase> {};

TEST_P(OneFormula, GivesTheFormulaAtEverySampleOrNone) {
    const FormulaCase& c = GetParam();
    FakeAnalysisHost host;
    const auto g1 = MakeTimeSeries(c.values);
    EXPECT_TRUE(IsSeries(c.run(host, InputOf(*g1)), c.wantX, c.wantY, 1e-6));
    // The count shows that a refused computation leaves no partly filled series in the host.
    EXPECT_EQ(host.Results().size(), c.wantX.empty() ? 0u : 1u);
}

// The expected values are worked by hand or written as the formula itself in double precision.
INSTANTIATE_TEST_SUITE_P(
    Functions, OneFormula,
    testing::Values(
        FormulaCase{"Absolute is A times the magnitude of v times B",
                    [](auto& h, auto& in) { return CalcFnAbsolute(h, in, 2, -1); },
                    {-2, 0.5f, 3},
                    {0, 1, 2},
                    {4, 1, 6}},
        FormulaCase{"Arccosine accepts both ends of its domain",
                    [](auto& h, auto& in) { return CalcFnArccosine(h, in, 1, 1); },
                    {-1, 0, 1},
                    {0, 1, 2},
                    {kPi, kPi / 2, 0}},
        FormulaCase{"Arccosine skips undefined samples at both ends",
                    [](auto& h, auto& in) { return CalcFnArccosine(h, in, 2, 0.5); },
                    {3, 1, 0, -4},
                    {1, 2},
                    {2 * std::acos(0.5), 2 * std::acos(0.0)}},
        FormulaCase{"Arcsine accepts both ends of its domain",
                    [](auto& h, auto& in) { return CalcFnArcsine(h, in, 2, 1); },
                    {1, -1},
                    {0, 1},
                    {kPi, -kPi}},
        FormulaCase{"Arcsine gives none for an undefined sample between two points",
                    [](auto& h, auto& in) { return CalcFnArcsine(h, in, 1, 1); },
                    {0.5f, 2, 0.5f},
                    {},
                    {}},
        FormulaCase{"Cosine is A cos(vB + C)",
                    [](auto& h, auto& in) { return CalcFnCosine(h, in, 3, 0.5, 0.25); },
                    {0, 1, 2},
                    {0, 1, 2},
                    {3 * std::cos(0.25), 3 * std::cos(0.75), 3 * std::cos(1.25)}},
        FormulaCase{"Exp is A e^(vB) + C",
                    [](auto& h, auto& in) { return CalcFnExp(h, in, 2, 0.5, 1); },
                    {0, 1, 2},
                    {0, 1, 2},
                    {3, 2 * std::exp(0.5) + 1, 2 * std::exp(1.0) + 1}},
        FormulaCase{"Exp beyond the float range stores a gap, never an infinity",
                    [](auto& h, auto& in) { return CalcFnExp(h, in, 1, 1, 0); },
                    {0, 1, 1000},
                    {0, 1, 2},
                    {1, std::exp(1.0), G}},
        FormulaCase{"Kinetic energy is half A v squared",
                    [](auto& h, auto& in) { return CalcFnKineticEnergy(h, in, 4); },
                    {2, -3},
                    {0, 1},
                    {8, 18}},
        FormulaCase{"Linear is vA + B", [](auto& h, auto& in) { return CalcFnLinear(h, in, 2, 1); },
                    {0, 1, 2.5f},
                    {0, 1, 2},
                    {1, 3, 6}},
        FormulaCase{"Linear leaves a gap where a sample is missing, instead of computing -9999999 A + B",
                    [](auto& h, auto& in) { return CalcFnLinear(h, in, 2, 1); },
                    {1, M, 3},
                    {0, 1, 2},
                    {3, G, 7}},
        FormulaCase{"Ln is A ln(vB)",
                    [](auto& h, auto& in) { return CalcFnLn(h, in, 2, 1); },
                    {1, 2, 4},
                    {0, 1, 2},
                    {0, 2 * std::log(2.0), 2 * std::log(4.0)}},
        FormulaCase{"Ln skips one run of undefined samples after its first point",
                    [](auto& h, auto& in) { return CalcFnLn(h, in, 1, 1); },
                    {1, -1, -2, 2, 3},
                    {0, 3, 4},
                    {0, std::log(2.0), std::log(3.0)}},
        FormulaCase{"Ln gives none for a second run of undefined samples",
                    [](auto& h, auto& in) { return CalcFnLn(h, in, 1, 1); },
                    {1, -1, 2, -1, 3},
                    {},
                    {}},
        FormulaCase{"Ln skips undefined samples before its first point",
                    [](auto& h, auto& in) { return CalcFnLn(h, in, 1, -1); },
                    {1, 0, -1, -2},
                    {2, 3},
                    {0, std::log(2.0)}},
        FormulaCase{"A gap between two undefined runs of Ln is no point: they count as one run",
                    [](auto& h, auto& in) { return CalcFnLn(h, in, 1, 1); },
                    {1, -1, M, -1, 3},
                    {0, 2, 4},
                    {0, G, std::log(3.0)}},
        FormulaCase{"Log10 is A log10(vB)",
                    [](auto& h, auto& in) { return CalcFnLog10(h, in, 3, 10); },
                    {0.1f, 1, 10},
                    {0, 1, 2},
                    {3 * std::log10(10 * static_cast<double>(0.1f)), 3, 6}},
        FormulaCase{"Log10 keeps the points before trailing undefined samples",
                    [](auto& h, auto& in) { return CalcFnLog10(h, in, 1, 1); },
                    {1, 10, 0, -5},
                    {0, 1},
                    {0, 1}},
        FormulaCase{"Log10 gives none for an undefined sample between two points",
                    [](auto& h, auto& in) { return CalcFnLog10(h, in, 1, 1); },
                    {1, 0, 10},
                    {},
                    {}},
        FormulaCase{"Quadratic is (vA + B)v + C",
                    [](auto& h, auto& in) { return CalcFnQuadratic(h, in, 1, 2, 3); },
                    {1, 2, -1},
                    {0, 1, 2},
                    {6, 11, 2}},
        FormulaCase{"Reciprocal is A / (v + B) + C",
                    [](auto& h, auto& in) { return CalcFnReciprocal(h, in, 2, 1, 0.5); },
                    {0, 1, 3},
                    {0, 1, 2},
                    {2.5, 1.5, 1}},
        FormulaCase{"Reciprocal skips v = -B before the first point and after the last",
                    [](auto& h, auto& in) { return CalcFnReciprocal(h, in, 1, 1, 0); },
                    {-1, 1, 3, -1},
                    {1, 2},
                    {0.5, 0.25}},
        FormulaCase{"Reciprocal gives none for v = -B between two points",
                    [](auto& h, auto& in) { return CalcFnReciprocal(h, in, 1, 1, 0); },
                    {1, -1, 3},
                    {},
                    {}},
        FormulaCase{"Sine is A sin(vB + C)",
                    [](auto& h, auto& in) { return CalcFnSine(h, in, 2, 3, -1); },
                    {0, 1, 2},
                    {0, 1, 2},
                    {2 * std::sin(-1.0), 2 * std::sin(2.0), 2 * std::sin(5.0)}},
        FormulaCase{"Square squares vB and then multiplies by A",
                    [](auto& h, auto& in) { return CalcFnSquare(h, in, 3, 2); },
                    {1, -2},
                    {0, 1},
                    {12, 48}},
        FormulaCase{"Square root skips negative arguments at both ends",
                    [](auto& h, auto& in) { return CalcFnSquareRoot(h, in, 1.5, 1, 0); },
                    {-1, 4, 9, -1},
                    {1, 2},
                    {3, 4.5}},
        FormulaCase{"Square root gives none for a negative argument between two points",
                    [](auto& h, auto& in) { return CalcFnSquareRoot(h, in, 1, 1, 0); },
                    {4, -1, 9},
                    {},
                    {}},
        FormulaCase{"Square root takes C inside the root",
                    [](auto& h, auto& in) { return CalcFnSquareRoot(h, in, 1, 2, 1); },
                    {0, 4},
                    {0, 1},
                    {1, 3}},
        FormulaCase{"Tan is A tan(vB + C)",
                    [](auto& h, auto& in) { return CalcFnTan(h, in, 2, 1, 0.5); },
                    {0, 0.25f},
                    {0, 1},
                    {2 * std::tan(0.5), 2 * std::tan(0.75)}},
        FormulaCase{"Tan skips the pole at +pi/2 before its first point",
                    [](auto& h, auto& in) { return CalcFnTan(h, in, 1, 1, kPi / 2); },
                    {0, 1, 2},
                    {1, 2},
                    {std::tan(kPi / 2 + 1), std::tan(kPi / 2 + 2)}},
        FormulaCase{"Tan skips the pole at -pi/2 as well, instead of storing -1.6E16",
                    [](auto& h, auto& in) { return CalcFnTan(h, in, 1, 1, -kPi / 2); },
                    {0, 1, 2},
                    {1, 2},
                    {std::tan(1 - kPi / 2), std::tan(2 - kPi / 2)}},
        FormulaCase{"Tan gives none for a pole at -pi/2 between two points",
                    [](auto& h, auto& in) { return CalcFnTan(h, in, 1, 1, -kPi / 2); },
                    {1, 0, 1},
                    {},
                    {}}),
    CaseName{});

// A range as the caller gives it, and the samples it should cover once normalised. A start past
// the array becomes 0 and an end past it the last index, so 9 to 99 over three samples covers 0 to
// 2. Reversed ends 2 and 1 cover samples 1 and 2.
struct FrameCase {
    const char* name;
    std::vector<float> values;
    std::int32_t from, to;
    std::vector<float> wantX; // empty: none
};

class OneFormulaFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(OneFormulaFrame, ComputesOverTheNormalisedRange) {
    const FrameCase& c = GetParam();
    FakeAnalysisHost host;
    const auto g1 = MakeTimeSeries(c.values);
    FunctionInput in = InputOf(*g1);
    in.from = c.from;
    in.to = c.to;
    // With A = 1 and B = 0 Linear returns its input. In the cases that give a result each value
    // equals its own index, so wantX serves as the expected Y values too; a new case with a result
    // has to keep to that.
    EXPECT_TRUE(IsSeries(CalcFnLinear(host, in, 1, 0), c.wantX, std::vector<double>(c.wantX.begin(), c.wantX.end()),
                         0));
}

// A result needs at least two samples that hold a value: {5, 6, 7} from 1 to 1 has one sample, {M,
// 6, M} has three samples but one value, and both give none.
INSTANTIATE_TEST_SUITE_P(Ranges, OneFormulaFrame,
                         testing::Values(FrameCase{"minus one for both is the whole array", {0, 1, 2, 3}, -1, -1, {0, 1, 2, 3}},
                                         FrameCase{"reversed ends are swapped", {0, 1, 2, 3}, 2, 1, {1, 2}},
                                         FrameCase{"ends past the array become 0 and the last index", {0, 1, 2}, 9, 99, {0, 1, 2}},
                                         FrameCase{"a range of one sample gives none", {5, 6, 7}, 1, 1, {}},
                                         FrameCase{"an empty array gives none", {}, -1, -1, {}},
                                         FrameCase{"a range of gaps but one value gives none", {M, 6, M}, -1, -1, {}}),
                         CaseName{});

// The parameterised tests above register as Ranges/OneFormulaFrame, so plain tests can share the
// suite name without a clash of fixture classes.
TEST(OneFormulaFrame, MakesNothingWithoutFolderOrInputOrCoveringXArray) {
    FakeAnalysisHost host;
    const auto g1 = MakeTimeSeries({1, 2, 3});
    FunctionInput in = InputOf(*g1);

    host.hasFolder = false;
    EXPECT_EQ(CalcFnLinear(host, in, 1, 0), nullptr);
    // Turned back on so that the refusals below can come only from the input they change.
    host.hasFolder = true;

    FunctionInput noG1 = in;
    noG1.g1 = nullptr;
    EXPECT_EQ(CalcFnLinear(host, noG1, 1, 0), nullptr);

    FunctionInput shortX = in;
    // Two X values for three samples: without a third the last result would have no position.
    shortX.x = shortX.x.first(2);
    EXPECT_EQ(CalcFnLinear(host, shortX, 1, 0), nullptr);
    // Checked once at the end, this covers all three refusals.
    EXPECT_TRUE(host.Results().empty());
}

TEST(OneFormulaFrame, ResultCarriesNameUnitAndTheSourcesRecordingFields) {
    FakeAnalysisHost host;
    auto g1 = MakeTimeSeries({1, 2}, 2);
    g1->m_rateCode = 7;
    g1->m_inputCount = 2;
    g1->m_loggerModel = 9;
    CDataSeries* result = CalcFnLinear(host, InputOf(*g1), 1, 0);
    ASSERT_NE(result, nullptr);
    // Name and unit come from the FunctionInput, while the prefix, rate code, input count and
    // logger model follow the source series.
    EXPECT_EQ(result->m_name, "f");
    EXPECT_EQ(result->m_unit, "u");
    EXPECT_EQ(result->m_unitPrefix, 2);
    EXPECT_EQ(result->m_rateCode, 7);
    EXPECT_EQ(result->m_inputCount, 2);
    EXPECT_EQ(result->m_loggerModel, 9);
    EXPECT_EQ(result->m_isAnalysisResult, 1);
}

TEST(OneFormulaFrame, TheTimeFlagComputesOnSecondsAndDropsTheUnitPrefix) {
    FakeAnalysisHost host;
    // The values 40, 50 and 60 are far from the times 0, 0.1 and 0.2, so a result computed on the
    // wrong ones can't pass.
    auto g1 = MakeTimeSeries({40, 50, 60}, 2);
    g1->m_rateCode = 5; // 10 samples per second
    FunctionInput in = InputOf(*g1);
    in.g1IsTime = true;

    CDataSeries* linear = CalcFnLinear(host, in, 1, 0);
    ASSERT_NE(linear, nullptr);
    // X stays the sample number; only the argument of the formula turns into seconds, here sample
    // number / 10.
    EXPECT_EQ(Values(linear->XValues()), (std::vector<float>{0, 1, 2}));
    EXPECT_TRUE(NearValues(linear->YValues(), {0, 0.1, 0.2}, 1e-7));
    // The source's prefix belongs to its values, and seconds have taken their place in the
    // formula.
    EXPECT_EQ(linear->m_unitPrefix, 0);

    // Absolute takes no time: it computes on the values and keeps G1's prefix.
    CDataSeries* absolute = CalcFnAbsolute(host, in, 1, 1);
    ASSERT_NE(absolute, nullptr);
    EXPECT_TRUE(NearValues(absolute->YValues(), {40, 50, 60}, 0));
    EXPECT_EQ(absolute->m_unitPrefix, 2);
}

TEST(OneFormulaFrame, TheTimeFlagOverASubrangeUsesThatRangesSampleNumbers) {
    FakeAnalysisHost host;
    auto g1 = MakeTimeSeries({1, 1, 1, 1, 1});
    g1->m_rateCode = 4; // every second
    FunctionInput in = InputOf(*g1);
    in.g1IsTime = true;
    // Time counts from the start of the series, not of the range: samples 2, 3 and 4 lie at 2, 3
    // and 4 s, with squares 4, 9 and 16. Counting from the start of the range would give 0, 1 and
    // 4, and using the values would give 1 throughout.
    in.from = 2;
    in.to = 4;
    CDataSeries* result = CalcFnSquare(host, in, 1, 1);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Values(result->XValues()), (std::vector<float>{2, 3, 4}));
    EXPECT_TRUE(NearValues(result->YValues(), {4, 9, 16}, 0));
}

} // namespace
