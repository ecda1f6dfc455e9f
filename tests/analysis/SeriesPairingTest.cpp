/*
 * Tests the steps that turn samples into X/Y pairs: scaling sample numbers to times, looking up X
 * values by sample number, sorting by X and intersecting two series. Samples are matched by sample
 * number, while the order of the result comes from the X-axis value. Several output arrays start
 * with stale content, so a routine that appended to its output would fail.
 */
#include "analysis/SeriesPairing.h"

#include "data/DataSeries.h"
#include "format/MissingValue.h"
#include "support/CaseName.h"
#include "support/NearValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float M = MissingValue;

// Rate code 5 means 0.1 s between samples, so sample number 2.5 becomes 0.25. The 99 already in
// the output has to go.
TEST(MakeTimeValues, MultipliesSampleNumbersByTheIntervalAndKeepsGaps) {
    CDataSeries g1;
    g1.m_rateCode = 5; // 10 samples per second
    FloatArray out{99};
    MakeTimeValues(g1, LoggerKind::External, std::vector<float>{0, 1, 2.5f, M}, out);
    EXPECT_TRUE(NearValues(out, {0, 0.1, 0.25, M}, 1e-7));
}

// x holds sample numbers, used as positions in xAxis; wantIndex gives the position in values that
// each sorted pair came from. In the first row sample number 5 lies past the three X values and
// ends the pairing. The pairs left, (3, 10), (1, 20) and (2, 30), sort to index 1, 2, 0.
struct PairsCase {
    const char* name;
    std::vector<float> values, x, xAxis;
    std::vector<float> wantIndex, wantX, wantY;
};

class BuildXYPairs : public testing::TestWithParam<PairsCase> {};

TEST_P(BuildXYPairs, PairsBySampleNumberAndSortsByTheXAxisValue) {
    const PairsCase& c = GetParam();
    FloatArray index{7}, x{7}, y{7};
    const std::int32_t count = BuildXYPairsByIndex(c.values, c.x, c.xAxis, index, x, y);
    EXPECT_EQ(count, static_cast<std::int32_t>(c.wantX.size()));
    EXPECT_EQ(index, c.wantIndex);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildXYPairs,
    testing::Values(
        PairsCase{"stops at the first sample number past the X-axis series",
                  {10, 20, 30, 40}, {0, 1, 2, 5}, {3, 1, 2}, {1, 2, 0}, {1, 2, 3}, {20, 30, 10}},
        PairsCase{"equal X-axis values keep their order", {10, 20, 30}, {0, 1, 2}, {5, 5, 1}, {2, 0, 1}, {1, 5, 5}, {30, 10, 20}},
        PairsCase{"a missing X-axis value gives no pair", {10, 20, 30}, {0, 1, 2}, {3, M, 2}, {2, 0}, {2, 3}, {30, 10}},
        PairsCase{"a missing sample number ends the pairs", {10, 20}, {0, M}, {4, 5}, {0}, {4}, {10}},
        PairsCase{"nothing to pair gives 0", {}, {}, {1, 2}, {}, {}, {}}),
    CaseName{});

// The two X values of 1 carry 10 and 11, which shows whether ties keep their order. y is one
// longer than x, and its fifth value must stay where it is.
TEST(SortByX, IsStableAndLeavesYBeyondXAlone) {
    FloatArray x{3, 1, 2, 1};
    FloatArray y{30, 10, 20, 11, 99};
    SortByX(x, y);
    // The outer parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(x, (FloatArray{1, 1, 2, 3}));
    EXPECT_EQ(y, (FloatArray{10, 11, 20, 30, 99}));
}

// The second series supplies the X-axis values. Sample numbers 0, 2 and 4 are common, with X
// values 5, 3 and 4, so the order becomes 2, 4, 0. The x output holds sample numbers, not X-axis
// values.
TEST(IntersectSeriesOnX, KeepsTheCommonSampleNumbersSortedByTheXAxisValue) {
    FloatArray x, values2, values1;
    const std::int32_t count = IntersectSeriesOnX(std::vector<float>{10, 11, 12, 13, 14}, std::vector<float>{0, 1, 2, 3, 4},
                                                  std::vector<float>{5, 3, 4}, std::vector<float>{0, 2, 4}, x,
                                                  values2, values1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(x, (FloatArray{2, 4, 0}));
    EXPECT_EQ(values2, (FloatArray{3, 4, 5}));
    EXPECT_EQ(values1, (FloatArray{12, 14, 10}));
}

// Sample number 1 is in both series, but its X-axis value is a gap, so the pair drops out and the
// count is 2.
TEST(IntersectSeriesOnX, LeavesOutPairsWithoutAnXAxisValue) {
    FloatArray x, values2, values1;
    EXPECT_EQ(IntersectSeriesOnX(std::vector<float>{10, 11, 12}, std::vector<float>{0, 1, 2}, std::vector<float>{5, M, 4},
                                 std::vector<float>{0, 1, 2}, x, values2, values1),
              2);
    EXPECT_EQ(x, (FloatArray{2, 0}));
    EXPECT_EQ(values1, (FloatArray{12, 10}));
}

TEST(IntersectSeriesOnX, SeriesWithoutACommonSampleNumberGiveNothing) {
    FloatArray x{1}, values2{1}, values1{1};
    EXPECT_EQ(IntersectSeriesOnX(std::vector<float>{1, 2}, std::vector<float>{0, 2}, std::vector<float>{3, 4},
                                 std::vector<float>{1, 3}, x, values2, values1),
              0);
    EXPECT_TRUE(x.empty());
    EXPECT_TRUE(values2.empty());
    EXPECT_TRUE(values1.empty());
}

} // namespace
