/*
 * Tests a moving average at a single index against a table of small arrays. Besides full windows
 * the table covers windows cut off at either end, and input that leaves nothing to average, for
 * which the result is 0.
 */
#include "analysis/MovingAverage.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct AverageCase {
    const char* name;
    std::vector<float> values;
    std::int64_t index;
    // A window w takes (w - 1) / 2 values before the index and w / 2 after it, in whole numbers: 4
    // gives one before and two after. Places outside the array drop out of the divisor too.
    std::int32_t window;
    double expected;
};

const AverageCase kCases[] = {
    // Window 5: two values before the index and three from it on.
    {"window_5_in_the_middle", {1, 2, 3, 4, 5, 6, 7}, 3, 5, (2 + 3 + 4 + 5 + 6) / 5.0},
    {"window_5_at_the_start_takes_none_before_element_0", {1, 2, 3, 4, 5}, 0, 5, (1 + 2 + 3) / 3.0},
    {"window_5_near_the_end_takes_none_past_the_last", {1, 2, 3, 4, 5}, 4, 5, (3 + 4 + 5) / 3.0},
    {"window_3_takes_one_before_and_two_from_the_index", {10, 20, 30, 40}, 1, 3, 20.0},
    {"an_even_window_takes_one_more_ahead", {1, 2, 3, 4, 5}, 2, 4, (2 + 3 + 4 + 5) / 4.0},
    {"window_1_is_the_value_itself", {4, 8, 15}, 1, 1, 8.0},
    {"an_empty_array_gives_0", {}, 0, 5, 0.0},
    {"an_index_well_past_the_end_gives_0", {1, 2, 3}, 9, 3, 0.0},
    {"a_window_below_1_gives_0", {1, 2, 3}, 1, 0, 0.0},
    {"a_negative_index_gives_0", {1, 2, 3}, -1, 3, 0.0},
};

class MovingAverage : public testing::TestWithParam<AverageCase> {};

TEST_P(MovingAverage, IsTheMeanOfTheValuesAroundTheIndex) {
    const AverageCase& c = GetParam();
    EXPECT_DOUBLE_EQ(MovingAverageAt(c.values, c.index, c.window), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MovingAverage, testing::ValuesIn(kCases), CaseName());

} // namespace
