/*
 * Checks the arithmetic behind graph axes: tick steps and tick counts, label width, decimals, and
 * whole decades for a logarithmic scale. Most tests loop over small tables, while the decade range
 * uses a parameterized test with named cases. Besides ordinary values they fix the results for
 * zero, negative, infinite and NaN input, where a division, a logarithm or a cast to integer would
 * otherwise go wrong.
 */
#include "graph/AxisSteps.h"

#include "format/MissingValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(AxisSteps, NextStepOutMovesAwayFromZeroToTheNextMultiple) {
    struct Case {
        float x, step, expected;
    };
    // The expected value is the whole number of steps in x, plus one more away from zero, times
    // the step: 0.25 with step 0.1 holds two steps, so the result is 3 * 0.1. Zero has no
    // direction and stays put, and a zero step gives 0 instead of dividing by it.
    for (const Case& c : std::vector<Case>{{2.5f, 1.0f, 3.0f},
                                           {-2.5f, 1.0f, -3.0f},
                                           {3.0f, 1.0f, 4.0f}, // an exact multiple moves one step further
                                           {-3.0f, 1.0f, -4.0f},
                                           {0.0f, 1.0f, 0.0f},
                                           {0.25f, 0.1f, 0.3f},
                                           {7.0f, 0.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(NextStepOut(c.x, c.step), c.expected) << c.x << " step " << c.step;
    }
}

TEST(AxisSteps, MaxTickCountGivesOneTickPerFifteenPixelsAndNeverNone) {
    EXPECT_EQ(MaxTickCount(0.0f, 150.0f, 5, 0.0f), 10);
    // The height is 159 - 10 = 149 pixels, and 149 / 15 = 9.93 is cut to 9. In the next check a
    // last argument of 20 replaces the spacing of 15: 100 / 20 = 5.
    EXPECT_EQ(MaxTickCount(10.0f, 159.0f, 5, 0.0f), 9);
    EXPECT_EQ(MaxTickCount(0.0f, 100.0f, 5, 20.0f), 5);
    // A plot area under 15 pixels high still gets one tick, so that thinning the ticks ends.
    EXPECT_EQ(MaxTickCount(0.0f, 14.0f, 5, 0.0f), 1);
    // Here the bounds are reversed and the height is negative, yet the result must still be 1.
    EXPECT_EQ(MaxTickCount(50.0f, 0.0f, 5, 0.0f), 1);
}

TEST(AxisSteps, WidestLabelValueIsAllEightsOneDigitLonger) {
    // log10 of 37 is 1.57, cut to 1, and one more digit gives 8.888889 * 10^2. The sign plays no
    // part, and zero and NaN, which have no usable logarithm, give 0.
    EXPECT_FLOAT_EQ(WidestLabelValue(37.0f), 888.8889f);
    EXPECT_FLOAT_EQ(WidestLabelValue(5.0f), 88.88889f);
    EXPECT_FLOAT_EQ(WidestLabelValue(-5.0f), 88.88889f);
    EXPECT_FLOAT_EQ(WidestLabelValue(0.5f), 88.88889f); // trunc(log10 0.5) is 0
    EXPECT_EQ(WidestLabelValue(0.0f), 0.0f);
    EXPECT_EQ(WidestLabelValue(kNaN), 0.0f);
}

TEST(AxisSteps, DecimalsForScaleFollowTheIntervalAndTheSpanShown) {
    struct Case {
        float interval, xMin, xMax;
        std::int32_t decimals;
    };
    // Either a short interval or a short span raises the decimals. The same figure counts for more
    // as a span: 0.005 gives 4 decimals as a span but 3 as an interval. The span is xMax - xMin,
    // so 10 to 20 counts as 10.
    for (const Case& c : std::vector<Case>{{0.0005f, 0.0f, 100000.0f, 4}, // fast rate
                                           {1.0f, 0.0f, 0.005f, 4},       // zoomed in to 5 ms
                                           {0.005f, 0.0f, 1000.0f, 3},
                                           {1.0f, 0.0f, 0.05f, 3},
                                           {0.05f, 0.0f, 1000.0f, 2},
                                           {1.0f, 0.0f, 0.5f, 2},
                                           {1.0f, 0.0f, 100.0f, 1},
                                           {60.0f, 10.0f, 20.0f, 1},
                                           // 0.01f lies just below 0.01 in double precision.
                                           {0.01f, 0.0f, 1000.0f, 3}}) {
        EXPECT_EQ(GetDecimalsForScale(c.interval, c.xMin, c.xMax), c.decimals)
            << c.interval << " over " << c.xMin << ".." << c.xMax;
    }
}

TEST(AxisSteps, DecadeStepIsATenthOfTheRangesDecade) {
    struct Case {
        float range, step;
    };
    // Ranges above and below 1 need rows of their own: 50 gets a step of 10, five steps in all,
    // but 0.5 gets 0.01, which makes fifty.
    for (const Case& c : std::vector<Case>{{10.0f, 1.0f},
                                           {20.0f, 1.0f},
                                           {50.0f, 10.0f},
                                           {0.5f, 0.01f},
                                           {1.0f, 0.1f},
                                           {1e6f, 100000.0f},
                                           {0.0078f, 0.0001f}}) {
        EXPECT_FLOAT_EQ(DecadeStep(c.range), c.step) << c.range;
    }
    // These ranges have no usable decade. The 0 returned can be passed on to NextStepOut, which
    // answers a zero step with 0.
    for (const float nothing : {0.0f, -5.0f, kInf, kNaN})
        EXPECT_EQ(DecadeStep(nothing), 0.0f) << nothing;
}

TEST(AxisSteps, TruncationToIntSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(TruncateToInt32(2.9), 2);
    EXPECT_EQ(TruncateToInt32(-2.9), -2);
    // Casting a double outside the integer's range is undefined behaviour in C++, so the limits
    // have to be applied before the cast. NaN compares false with both limits and needs a result
    // of its own, 0.
    EXPECT_EQ(TruncateToInt32(1e20), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(TruncateToInt32(-1e20), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(TruncateToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
}

// One case for LogDecadeRange. Here lo and hi are exponents of ten, not axis values: 0 and 3 mean
// an axis from 1 to 1000.
struct DecadeCase {
    const char* name;
    std::vector<float> values;
    float factor, upper;
    float lo, hi;
};

class LogDecadeRangeTest : public testing::TestWithParam<DecadeCase> {};

TEST_P(LogDecadeRangeTest, CoversThePositiveValuesWithWholeDecades) {
    const DecadeCase& c = GetParam();
    // The lower exponent is log10 of the smallest positive value rounded down; the upper one is
    // the next whole exponent above the largest, so 100 gives 2 and 3. Scaling comes first: 5 *
    // 1000 = 5000 gives 3 and 4. An upper value of 2000 lifts the top to 4, but without a positive
    // value it is ignored and the range is 0 to 1.
    const DecadeRange r = LogDecadeRange(c.values, c.factor, c.upper);
    EXPECT_FLOAT_EQ(r.lo, c.lo) << c.name;
    EXPECT_FLOAT_EQ(r.hi, c.hi) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogDecadeRangeTest,
    testing::Values(
        DecadeCase{"values from 5 to 500", {5.0f, 50.0f, 500.0f}, 1.0f, 0.0f, 0.0f, 3.0f},
        DecadeCase{"an exact power of ten gets a decade above it", {100.0f}, 1.0f, 0.0f, 2.0f, 3.0f},
        DecadeCase{"values below 1 are covered too", {0.02f, 0.5f}, 1.0f, 0.0f, -2.0f, 0.0f},
        DecadeCase{"the plot's Y maximum raises the top", {3.0f, 4.0f}, 1.0f, 2000.0f, 0.0f, 4.0f},
        DecadeCase{"values are scaled first", {5.0f}, 1000.0f, 0.0f, 3.0f, 4.0f},
        DecadeCase{"zero, negative and missing values are left out",
                   {0.0f, -4.0f, MissingValue, 20.0f, kNaN},
                   1.0f,
                   0.0f,
                   1.0f,
                   2.0f},
        DecadeCase{"no positive value gives one decade", {0.0f, -1.0f}, 1.0f, 50.0f, 0.0f, 1.0f},
        DecadeCase{"no value at all", {}, 1.0f, 0.0f, 0.0f, 1.0f}));

} // namespace
