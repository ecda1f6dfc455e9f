/*
 * Runs the add, subtract, multiply and divide calculations on two series against a fake host. One
 * table drives all four through a function pointer, and the single tests after it cover the
 * display range, the time flag and the calls that must make nothing. A result is both returned and
 * listed by the host, so a refusal has to show in both places. The tests read results through
 * plain pointers and do not delete them.
 */
#include "analysis/TwoInputFunctions.h"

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
// The gap marker as a double, for wantY.
constexpr double G = MissingValue;

using TwoInput = CDataSeries* (*)(IAnalysisHost&, const CDataSet*, bool, const CDataSet*, bool, double, double,
                                  double, double, const std::string&, const std::string&);

// a multiplies the first series and b the second. xFrom and xTo bound the sample numbers used,
// both ends included.
struct TwoInputCase {
    const char* name;
    TwoInput run;
    std::vector<float> x1, v1, x2, v2;
    double a, b, xFrom, xTo;
    std::vector<float> wantX; // empty: none
    std::vector<double> wantY;
};

class TwoInputFunctions : public testing::TestWithParam<TwoInputCase> {};

TEST_P(TwoInputFunctions, CombineTheSamplesThatShareASampleNumber) {
    const TwoInputCase& c = GetParam();
    FakeAnalysisHost host;
    const auto g1 = MakeSeries(c.x1, c.v1);
    const auto g2 = MakeSeries(c.x2, c.v2);
    EXPECT_TRUE(IsSeries(c.run(host, g1.get(), false, g2.get(), false, c.a, c.b, c.xFrom, c.xTo, "n", "u"), c.wantX,
                         c.wantY, 1e-7));
    // A row that expects no result must also leave none with the host.
    EXPECT_EQ(host.Results().size(), c.wantX.empty() ? 0u : 1u);
}

// A zero denominator is treated by its place. Denominators {0, 2, 4} drop the first sample and
// give 8 / 2 = 4 and 8 / 4 = 2 at X 1 and 2; {2, 4, 0} keep the two points before the zero; {2, 0,
// 4} give no series, as the zero lies between points. A missing denominator only leaves a gap.
// Where G1 has sample number 1 twice, both samples use the same G2 value: 2 + 20 = 22 and 3 + 20 =
// 23.
INSTANTIATE_TEST_SUITE_P(
    Functions, TwoInputFunctions,
    testing::Values(
        TwoInputCase{"Add is V1 A + V2 B", CalcFnAdd, {0, 1, 2}, {1, 2, 3}, {0, 1, 2}, {10, 20, 30}, 2, 1, 0, 2, {0, 1, 2}, {12, 24, 36}},
        TwoInputCase{"Subtract is V1 A - V2 B", CalcFnSubtract, {0, 1, 2}, {1, 2, 3}, {0, 1, 2}, {10, 20, 30}, 2, 1, 0, 2, {0, 1, 2}, {-8, -16, -24}},
        TwoInputCase{"Multiply is V1 V2 A B", CalcFnMultiply, {0, 1, 2}, {1, 2, 3}, {0, 1, 2}, {10, 20, 30}, 2, 3, 0, 2, {0, 1, 2}, {60, 240, 540}},
        TwoInputCase{"Divide is V1 A over V2 B", CalcFnDivide, {0, 1, 2}, {1, 2, 3}, {0, 1, 2}, {10, 20, 30}, 1, 2, 0, 2, {0, 1, 2}, {0.05, 0.05, 0.05}},
        TwoInputCase{"a series with every other sample pairs on the common sample numbers", CalcFnAdd,
                     {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, {0, 2, 4}, {10, 30, 50}, 1, 1, 0, 4, {0, 2, 4}, {11, 33, 55}},
        TwoInputCase{"samples exactly at both ends of the X range are used", CalcFnAdd,
                     {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, 1, 1, 1, 3, {1, 2, 3}, {2, 3, 4}},
        TwoInputCase{"an X range above every sample gives none", CalcFnAdd, {0, 1}, {1, 2}, {0, 1}, {1, 2}, 1, 1, 5, 9, {}, {}},
        TwoInputCase{"an X range below every sample gives none", CalcFnAdd, {3, 4}, {1, 2}, {3, 4}, {1, 2}, 1, 1, 0, 2, {}, {}},
        TwoInputCase{"equal sample numbers in G1 pair with the same G2 sample", CalcFnAdd,
                     {0, 1, 1, 2}, {1, 2, 3, 4}, {0, 1, 2}, {10, 20, 30}, 1, 1, 0, 2, {0, 1, 1, 2}, {11, 22, 23, 34}},
        TwoInputCase{"a missing sample gives a gap", CalcFnAdd, {0, 1, 2}, {1, 2, 3}, {0, 1, 2}, {10, M, 30}, 1, 1, 0, 2, {0, 1, 2}, {11, G, 33}},
        TwoInputCase{"Divide skips a zero denominator before the first point", CalcFnDivide,
                     {0, 1, 2}, {8, 8, 8}, {0, 1, 2}, {0, 2, 4}, 1, 1, 0, 2, {1, 2}, {4, 2}},
        TwoInputCase{"Divide gives none for a zero denominator between two points", CalcFnDivide,
                     {0, 1, 2}, {8, 8, 8}, {0, 1, 2}, {2, 0, 4}, 1, 1, 0, 2, {}, {}},
        TwoInputCase{"Divide keeps the points before a zero denominator at the end", CalcFnDivide,
                     {0, 1, 2}, {8, 8, 8}, {0, 1, 2}, {2, 4, 0}, 1, 1, 0, 2, {0, 1}, {4, 2}},
        TwoInputCase{"Divide with B = 0 has no defined pair and gives none", CalcFnDivide,
                     {0, 1, 2}, {8, 8, 8}, {0, 1, 2}, {2, 4, 8}, 1, 0, 0, 2, {}, {}},
        TwoInputCase{"Divide takes a missing denominator as a gap, not as a zero", CalcFnDivide,
                     {0, 1, 2}, {8, 8, 8}, {0, 1, 2}, {2, M, 4}, 1, 1, 0, 2, {0, 1, 2}, {4, G, 2}}),
    CaseName{});

// The display range spans both input ranges after scaling. With A = 2, G1's 0 to 10 becomes 0 to
// 20; G2 stays at -5 to 5. The lowest end is -5 and the highest 20, whereas adding the ends would
// have given 25.
TEST(TwoInputFunctions, SumDifferenceAndProductTakeTheirDisplayRangeFromTheInputs) {
    FakeAnalysisHost host;
    auto g1 = MakeTimeSeries({1, 2});
    auto g2 = MakeTimeSeries({3, 4});
    g1->m_rangeMin = 0;
    g1->m_rangeMax = 10;
    g2->m_rangeMin = -5;
    g2->m_rangeMax = 5;
    CDataSeries* sum = CalcFnAdd(host, g1.get(), false, g2.get(), false, 2, 1, 0, 1, "n", "u");
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->m_rangeMin, -5);
    EXPECT_EQ(sum->m_rangeMax, 20);

    CDataSeries* quotient = CalcFnDivide(host, g1.get(), false, g2.get(), false, 2, 1, 0, 1, "n", "u");
    ASSERT_NE(quotient, nullptr);
    // A quotient takes no range from its inputs: the minimum stays above the maximum.
    EXPECT_EQ(quotient->m_rangeMin, 9999999.0f);
    EXPECT_EQ(quotient->m_rangeMax, -9999999.0f);
}

TEST(TwoInputFunctions, TheTimeFlagAddsTheTimeAndKeepsG1sUnitPrefix) {
    FakeAnalysisHost host;
    auto g1 = MakeTimeSeries({100, 100, 100}, 2);
    g1->m_rateCode = 5; // 10 samples per second
    auto g2 = MakeTimeSeries({1, 2, 3});
    CDataSeries* sum = CalcFnAdd(host, g1.get(), true, g2.get(), false, 2, 1, 0, 2, "n", "u");
    ASSERT_NE(sum, nullptr);
    EXPECT_TRUE(NearValues(sum->YValues(), {1, 2.2, 3.4}, 1e-7));
    EXPECT_EQ(sum->m_unitPrefix, 2);
}

TEST(TwoInputFunctions, MakeNothingWithoutFolderOrEitherInput) {
    FakeAnalysisHost host;
    auto g = MakeTimeSeries({1, 2});
    EXPECT_EQ(CalcFnAdd(host, nullptr, false, g.get(), false, 1, 1, 0, 1, "n", "u"), nullptr);
    EXPECT_EQ(CalcFnAdd(host, g.get(), false, nullptr, false, 1, 1, 0, 1, "n", "u"), nullptr);
    // Taken away last, so that the two calls above can fail only for their null input. The call
    // below has both inputs and lacks just the folder.
    host.hasFolder = false;
    EXPECT_EQ(CalcFnAdd(host, g.get(), false, g.get(), false, 1, 1, 0, 1, "n", "u"), nullptr);
    EXPECT_TRUE(host.Results().empty());
}

} // namespace
