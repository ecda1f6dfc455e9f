/*
 * Checks ComputeRangeStatistics, which describes a range of a series in two texts whose lines are
 * parted by carriage returns. The first suite compares both texts whole, so a change of label,
 * order, rounding or separator fails it. The second suite passes an X-axis array, which changes
 * both the samples that belong to the range and the widths behind the area. Between them stands a
 * test for input with no values, where the call returns false and must not touch the texts.
 */
#include "analysis/RangeStatistics.h"

#include "data/DataSeries.h"
#include "format/MissingValue.h"
#include "support/CaseName.h"
#include "support/MakeSeries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gap marker for the value lists. A gap counts in no figure: {1, M, 3} gives Samples = 2 and Sum =
// 4.
constexpr float M = MissingValue;

// from and to are sample indexes counted from 0 with both ends included, so 0, 0 is a range of one
// sample. In these rows -1, -1 takes the whole series.
struct StatisticsCase {
    const char* name;
    std::vector<float> values;
    // Sets the width of the area's rectangles. Code 5 makes each 0.1 s wide, so {1, 1, 1} has two
    // of them and an area of 0.2.
    std::int16_t rateCode;
    // With 1 the area is divided by 1000 twice: rectangles of 2000 and 3000 make 5000, then 0.005,
    // which the text rounds to 0.01.
    std::int16_t displayPrefix;
    std::int32_t from, to;
    // For {1, 2, 2} at one sample a second the area is 2 + 2 = 4: each rectangle takes the value
    // at its right end, so the first sample adds none and a single sample has area 0. The
    // deviation divides by the count, not the count less one: sqrt((0.444 + 0.111 + 0.111) / 3) =
    // 0.47.
    std::string wantFirst, wantSecond;
};

class RangeStatistics : public testing::TestWithParam<StatisticsCase> {};

TEST_P(RangeStatistics, DescribeTheRangeInTwoTexts) {
    const StatisticsCase& c = GetParam();
    auto series = MakeTimeSeries(c.values);
    series->m_rateCode = c.rateCode;
    series->m_displayPrefix = c.displayPrefix;
    std::string first, second;
    // The nullptr is the X-axis array; without one the range goes by sample index.
    ASSERT_TRUE(ComputeRangeStatistics(series.get(), c.from, c.to, nullptr, LoggerKind::External, first, second));
    EXPECT_EQ(first, c.wantFirst);
    EXPECT_EQ(second, c.wantSecond);
}

// Rate codes: 4 every second, 5 ten samples per second.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeStatistics,
    testing::Values(
        StatisticsCase{"a known sample", {1, 2, 2}, 4, 0, -1, -1,
                       "Average = 1.67\rMedian = 2\rMode = 2\rStDev = 0.47\rMin = 1\rMax = 2",
                       "Sum = 5\rArea = 4\rRate = Every second\rSamples = 3"},
        StatisticsCase{"an even count takes the mean of the middle two, all different the smallest mode",
                       {3, 1, 2, 4}, 4, 0, -1, -1,
                       "Average = 2.5\rMedian = 2.5\rMode = 1\rStDev = 1.12\rMin = 1\rMax = 4",
                       "Sum = 10\rArea = 7\rRate = Every second\rSamples = 4"},
        StatisticsCase{"the median of two values is their mean", {5, 9}, 4, 0, -1, -1,
                       "Average = 7\rMedian = 7\rMode = 5\rStDev = 2\rMin = 5\rMax = 9",
                       "Sum = 14\rArea = 9\rRate = Every second\rSamples = 2"},
        StatisticsCase{"a single sample", {4, 8}, 4, 0, 0, 0,
                       "Average = 4\rMedian = 4\rMode = 4\rStDev = 0\rMin = 4\rMax = 4",
                       "Sum = 4\rArea = 0\rRate = Every second\rSamples = 1"},
        StatisticsCase{"rectangles of a tenth of a second", {1, 1, 1}, 5, 0, -1, -1,
                       "Average = 1\rMedian = 1\rMode = 1\rStDev = 0\rMin = 1\rMax = 1",
                       "Sum = 3\rArea = 0.2\rRate = 10 samples per second\rSamples = 3"},
        StatisticsCase{"the kilo display prefix divides by 1000 and the area twice", {1000, 2000, 3000}, 4, 1, -1, -1,
                       "Average = 2\rMedian = 2\rMode = 1\rStDev = 0.82\rMin = 1\rMax = 3",
                       "Sum = 6\rArea = 0.01\rRate = Every second\rSamples = 3"},
        StatisticsCase{"values above 9999999 are their own minimum and maximum", {12e6f, 13e6f}, 4, 0, -1, -1,
                       "Average = 12500000\rMedian = 12500000\rMode = 12000000\rStDev = 500000\rMin = 12000000\rMax = 13000000",
                       "Sum = 25000000.00\rArea = 13000000\rRate = Every second\rSamples = 2"},
        StatisticsCase{"a reversed subrange is swapped", {9, 1, 2, 3, 9}, 4, 0, 3, 1,
                       "Average = 2\rMedian = 2\rMode = 1\rStDev = 0.82\rMin = 1\rMax = 3",
                       "Sum = 6\rArea = 5\rRate = Every second\rSamples = 3"},
        StatisticsCase{"missing values are left out of everything", {1, M, 3}, 4, 0, -1, -1,
                       "Average = 2\rMedian = 2\rMode = 1\rStDev = 1\rMin = 1\rMax = 3",
                       "Sum = 4\rArea = 3\rRate = Every second\rSamples = 2"},
        StatisticsCase{"a range of gaps only has no statistics", {M, M}, 4, 0, -1, -1,
                       "Average = N/A\rMedian = N/A\rMode = N/A\rStDev = N/A\rMin = N/A\rMax = N/A",
                       "Sum = 0\rArea = 0\rRate = Every second\rSamples = 0"}),
    CaseName{});

// Covers no series, a default-built series and a series of zero values. The texts start as "a" and
// "b" so that clearing them would fail the test as surely as writing to them.
TEST(RangeStatistics, LeaveTheTextsAloneWithoutValues) {
    std::string first = "a", second = "b";
    EXPECT_FALSE(ComputeRangeStatistics(nullptr, -1, -1, nullptr, LoggerKind::External, first, second));
    CDataSeries noArrays;
    EXPECT_FALSE(ComputeRangeStatistics(&noArrays, -1, -1, nullptr, LoggerKind::External, first, second));
    auto empty = MakeTimeSeries({});
    EXPECT_FALSE(ComputeRangeStatistics(empty.get(), -1, -1, nullptr, LoggerKind::External, first, second));
    EXPECT_EQ(first, "a");
    EXPECT_EQ(second, "b");
}

struct XYCase {
    const char* name;
    std::vector<float> xAxis;
    std::int32_t from, to;
    bool computed;
    std::string wantAverage; // the first line
    std::string wantArea;    // the second line
};

class XYStatistics : public testing::TestWithParam<XYCase> {};

// from and to pick samples, and the X values of those samples bound the range. For X 3, 1, 2, 0
// the ends 0 and 1 give bounds 3 and 1, swapped to 1 to 3. That takes 20, 30 and 10, so the
// average is 20 and the area 30 + 10 = 40.
TEST_P(XYStatistics, TakeThePairsBetweenTheEndsXAxisValues) {
    const XYCase& c = GetParam();
    auto series = MakeTimeSeries({10, 20, 30, 40});
    series->m_rateCode = 4;
    const FloatArray xAxis = c.xAxis;
    std::string first, second;
    // The failing row ends at sample 3 while its X axis has only two values, so that end has no
    // bound and nothing is computed.
    ASSERT_EQ(ComputeRangeStatistics(series.get(), c.from, c.to, &xAxis, LoggerKind::External, first, second),
              c.computed);
    if (c.computed) {
        EXPECT_EQ(first.substr(0, first.find('\r')), c.wantAverage);
        // Cuts out the text between the first two carriage returns. If it begins "Sum = 100", they
        // stand at 9 and 19, so 19 - 9 - 1 = 9 characters are taken from position 10.
        EXPECT_EQ(second.substr(second.find('\r') + 1, second.find('\r', second.find('\r') + 1) - second.find('\r') - 1),
                  c.wantArea);
    } else {
        EXPECT_TRUE(first.empty());
    }
}

// Sample i pairs with X-axis value xAxis[i]; sorted by X the values read 40, 20, 30, 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, XYStatistics,
    testing::Values(XYCase{"the whole series", {3, 1, 2, 0}, -1, -1, true, "Average = 25", "Area = 60"},
                    XYCase{"a narrowed range", {3, 1, 2, 0}, 1, 2, true, "Average = 25", "Area = 30"},
                    XYCase{"ends in descending X order are swapped", {3, 1, 2, 0}, 0, 1, true, "Average = 20", "Area = 40"},
                    XYCase{"an end without a pair computes nothing", {3, 1}, 1, 3, false, "", ""}),
    CaseName{});

} // namespace
