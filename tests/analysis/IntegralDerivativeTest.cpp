/*
 * Tests a running integral, a central-difference derivative and the difference from a base sample
 * against results worked by hand. In the table tests Compute picks the function by Kind, and the
 * result is compared with the expected X and Y values. The paired tests add an X-axis series and
 * sample numbers: steps then follow the X-axis values, and the sample numbers become the X of the
 * result. FunctionInput only views the arrays, so the series and vectors must outlive the call.
 */
#include "analysis/IntegralDerivative.h"

#include "data/DataSeries.h"
#include "format/MissingValue.h"
#include "support/CaseName.h"
#include "support/FakeAnalysisHost.h"
#include "support/MakeSeries.h"
#include "support/NearValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr float M = MissingValue;
constexpr double G = MissingValue;

enum class Kind { Integral, Derivative, DeltaY };

struct Case {
    const char* name;
    Kind kind;
    std::int16_t rateCode;
    std::vector<float> values;
    // The integral starts at a, and b multiplies its sum; Compute passes them on for Integral
    // only.
    double a = 0, b = 1;
    std::int32_t from = -1, to = -1;
    std::vector<float> wantX; // empty: none
    std::vector<double> wantY;
    bool timeFlag = false;
};

// The samples of t^2 and t^3 at 10 samples per second, t = sample number / 10.
std::vector<float> PowerOfTime(int power, int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        const double t = i / 10.0;
        // Any power but 2 gives the cube. Sample 3 is t = 0.3, so 0.09 or 0.027.
        values.push_back(static_cast<float>(power == 2 ? t * t : t * t * t));
    }
    return values;
}

// A null X-axis series and empty sample numbers select time mode, where the step is the time
// between two samples.
CDataSeries* Compute(const Case& c, IAnalysisHost& host, const FunctionInput& in) {
    switch (c.kind) {
    // Each sample after the first adds its value times one step: {2, 2, 2} at 0.1 s gives 0, 0.2,
    // 0.4. A gap adds nothing, and the sample after it still adds a single step: {1, M, 1, 1} at 1
    // s gives 0, gap, 1, 2.
    case Kind::Integral: return CalcFnIntegral(host, in, nullptr, {}, c.a, c.b);
    // The slope is the difference of the two neighbours over two steps, so the end samples get no
    // point and a gap hits its neighbours rather than itself: in {0, 1, 4, M, 16, 25, 36} sample 3
    // still gets (16 - 4) / 2 = 6, while samples 2 and 4 become gaps.
    case Kind::Derivative: return CalcFnDerivative(host, in, nullptr, {});
    // The base is the first value present in the range: {M, 5, 4} gives gap, 0, -1.
    case Kind::DeltaY: return CalcFnDeltaY(host, in);
    }
    return nullptr;
}

class TimeModeCases : public testing::TestWithParam<Case> {};

TEST_P(TimeModeCases, MatchTheExactResult) {
    const Case& c = GetParam();
    FakeAnalysisHost host;
    auto g1 = MakeTimeSeries(c.values);
    g1->m_rateCode = c.rateCode;
    FunctionInput in;
    in.g1 = g1.get();
    // Under the time flag the values are ignored: four 9s one second apart integrate the times 0,
    // 1, 2, 3 into 0, 1, 3, 6.
    in.g1IsTime = c.timeFlag;
    in.x = g1->XValues();
    in.values = g1->YValues();
    in.from = c.from;
    in.to = c.to;
    in.name = "n";
    EXPECT_TRUE(IsSeries(Compute(c, host, in), c.wantX, c.wantY, 1e-6));
    // A refused computation must leave nothing behind in the host either.
    EXPECT_EQ(host.Results().size(), c.wantX.empty() ? 0u : 1u);
}

// Rate codes: 4 every second, 5 ten samples per second.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeModeCases,
    testing::Values(
        Case{"integral of a constant: the first sample adds nothing", Kind::Integral, 5, {2, 2, 2, 2, 2}, 0, 1, -1, -1,
             {0, 1, 2, 3, 4}, {0, 0.2, 0.4, 0.6, 0.8}},
        Case{"integral starts at A whatever the first sample", Kind::Integral, 5, {100, 1, 1}, 5, 1, -1, -1, {0, 1, 2},
             {5, 5.1, 5.2}},
        Case{"integral of t is the right-endpoint sum dt^2 k(k+1)/2", Kind::Integral, 5, {0, 0.1f, 0.2f, 0.3f}, 0, 2, -1,
             -1, {0, 1, 2, 3}, {0, 2 * 0.01 * 1, 2 * 0.01 * 3, 2 * 0.01 * 6}},
        Case{"integral of the time itself under the time flag", Kind::Integral, 4, {9, 9, 9, 9}, 0, 1, -1, -1,
             {0, 1, 2, 3}, {0, 1, 3, 6}, true},
        Case{"integral steps over a gap, which adds nothing", Kind::Integral, 4, {1, M, 1, 1}, 0, 1, -1, -1,
             {0, 1, 2, 3}, {0, G, 1, 2}},
        Case{"integral over a subrange starts at that range", Kind::Integral, 4, {5, 5, 1, 1}, 0, 1, 2, 3, {2, 3}, {0, 1}},
        Case{"integral of one sample gives none", Kind::Integral, 4, {1, 2}, 0, 1, 1, 1, {}, {}},
        Case{"integral of an empty array gives none", Kind::Integral, 4, {}, 0, 1, -1, -1, {}, {}},
        Case{"derivative skips the first and last sample", Kind::Derivative, 4, {0, 1, 4, 9}, 0, 1, -1, -1, {1, 2}, {2, 4}},
        Case{"derivative of t^2 is 2t exactly", Kind::Derivative, 5, PowerOfTime(2, 6), 0, 1, -1, -1, {1, 2, 3, 4},
             {0.2, 0.4, 0.6, 0.8}},
        Case{"derivative of t^3 is 3t^2 + dt^2 by central differences", Kind::Derivative, 5, PowerOfTime(3, 5), 0, 1, -1,
             -1, {1, 2, 3}, {0.03 + 0.01, 0.12 + 0.01, 0.27 + 0.01}},
        Case{"derivative leaves a gap where a neighbour is missing", Kind::Derivative, 4, {0, 1, 4, M, 16, 25, 36}, 0, 1,
             -1, -1, {1, 2, 3, 4, 5}, {2, G, 6, G, 10}},
        Case{"derivative of three samples gives none", Kind::Derivative, 4, {0, 1, 4}, 0, 1, -1, -1, {}, {}},
        Case{"delta Y from sample 0", Kind::DeltaY, 4, {3, 5, 4}, 0, 1, -1, -1, {0, 1, 2}, {0, 2, 1}},
        Case{"delta Y from sample 1", Kind::DeltaY, 4, {3, 5, 4}, 0, 1, 1, 2, {1, 2}, {0, -1}},
        Case{"delta Y of t^2 is t^2 - t0^2", Kind::DeltaY, 5, PowerOfTime(2, 4), 0, 1, 1, 3, {1, 2, 3},
             {0, 0.04 - 0.01, 0.09 - 0.01}},
        Case{"delta Y takes its base from the first sample that holds a value", Kind::DeltaY, 4, {M, 5, 4}, 0, 1, -1, -1,
             {0, 1, 2}, {G, 0, -1}}),
    CaseName{});

TEST(CalcFnIntegral, KeepsItsDigitsOverALongRun) {
    // 1000 s at 100 samples per second: adding each step to a stored float would end near 1000.665.
    FakeAnalysisHost host;
    // 100001 samples make 100000 steps of 0.01 s, as the first sample adds nothing.
    auto g1 = MakeTimeSeries(std::vector<float>(100001, 1.0f));
    g1->m_rateCode = 7;
    FunctionInput in{g1.get(), false, g1->XValues(), g1->YValues(), -1, -1, "n", "u"};
    CDataSeries* result = CalcFnIntegral(host, in, nullptr, {}, 0, 1);
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(result->YValues().back(), 1000.0, 1e-3);
}

TEST(CalcFnIntegral, PairedModeStepsAlongTheXAxisValues) {
    FakeAnalysisHost host;
    auto g1 = MakeTimeSeries({1, 1, 1});
    auto force = MakeTimeSeries({0, 1, 3});
    const std::vector<float> xAxisValues{0, 1, 3};
    // Numbers from 4 on differ from both the positions and the X-axis values, so the check below
    // shows which of them the result took as its X.
    const std::vector<float> sampleNumbers{4, 5, 6};
    FunctionInput in{g1.get(), false, xAxisValues, g1->YValues(), -1, -1, "n", "u"};
    CDataSeries* result = CalcFnIntegral(host, in, force.get(), sampleNumbers, 0, 1);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Values(result->XValues()), sampleNumbers);
    // Steps of 1 and 2 along X under a constant 1 add up to 0, 1, 3. Small whole numbers are exact
    // in a float, hence the zero tolerance.
    EXPECT_TRUE(NearValues(result->YValues(), {0, 1, 3}, 0));

    // Sample numbers that do not cover the range give none.
    EXPECT_EQ(CalcFnIntegral(host, in, force.get(), std::span(sampleNumbers).first(2), 0, 1), nullptr);
}

TEST(CalcFnDerivative, PairedModeGivesNoPointWhereTheXAxisStandsStill) {
    FakeAnalysisHost host;
    auto g1 = MakeTimeSeries({0, 2, 4, 6, 8});
    auto force = MakeTimeSeries({0, 1, 2, 1, 4});
    // Both neighbours of sample 2 have X = 1, so its slope would divide by zero; the sample is
    // left out, not stored as a gap. Samples 1 and 3 give (4 - 0) / (2 - 0) = 2 and (8 - 4) / (4 -
    // 2) = 2.
    const std::vector<float> xAxisValues{0, 1, 2, 1, 4};
    const std::vector<float> sampleNumbers{0, 1, 2, 3, 4};
    FunctionInput in{g1.get(), false, xAxisValues, g1->YValues(), -1, -1, "n", "u"};
    CDataSeries* result = CalcFnDerivative(host, in, force.get(), sampleNumbers);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Values(result->XValues()), (std::vector<float>{1, 3}));
    EXPECT_TRUE(NearValues(result->YValues(), {2, 2}, 0));
}

// A given name switches off both derived texts: "Area" with an empty unit keeps that empty unit.
struct NameCase {
    const char* name;
    bool derivative;
    bool paired;
    std::string givenName, givenUnit;
    std::string wantName, wantUnit;
};

class NamesAndUnits : public testing::TestWithParam<NameCase> {};

TEST_P(NamesAndUnits, FollowTheInputsWhenNoNameIsGiven) {
    const NameCase& c = GetParam();
    FakeAnalysisHost host;
    // Four samples, because the derivative gives none for three.
    auto g1 = MakeTimeSeries({0, 1, 4, 9});
    g1->m_name = c.derivative ? "Position" : "Temp";
    g1->m_unit = c.derivative ? "m" : "m/s";
    auto force = MakeTimeSeries({0, 1, 2, 3});
    force->m_name = "Force";
    force->m_unit = "N";
    const std::vector<float> xAxisValues{0, 1, 2, 3};
    FunctionInput in{g1.get(), false, c.paired ? std::span<const float>(xAxisValues) : g1->XValues(), g1->YValues(),
                     -1, -1, c.givenName, c.givenUnit};
    // The axis and the sample numbers go together: both set for paired mode, null and empty for
    // time mode.
    const CDataSet* xAxis = c.paired ? force.get() : nullptr;
    const std::span<const float> sampleNumbers = c.paired ? g1->XValues() : std::span<const float>();
    CDataSeries* result = c.derivative ? CalcFnDerivative(host, in, xAxis, sampleNumbers)
                                       : CalcFnIntegral(host, in, xAxis, sampleNumbers, 0, 1);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->m_name, c.wantName);
    EXPECT_EQ(result->m_unit, c.wantUnit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamesAndUnits,
    testing::Values(NameCase{"integral in time mode", false, false, "", "", "Integral(Temp)", "m/s*s"},
                    NameCase{"integral against an X-axis series", false, true, "", "", "Integral(Temp)", "m/s*N"},
                    NameCase{"integral with a given name keeps name and unit", false, false, "Area", "", "Area", ""},
                    NameCase{"derivative in time mode", true, false, "", "", "d(Position) / dt", "m/s"},
                    NameCase{"derivative against an X-axis series", true, true, "", "", "d(Position) / d(Force)", "m/N"},
                    NameCase{"derivative with a given name keeps name and unit", true, false, "v", "km", "v", "km"}),
    CaseName{});

} // namespace
