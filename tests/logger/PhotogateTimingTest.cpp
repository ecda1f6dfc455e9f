/*
 * Checks the photogate calculation against worked values for each timing method. A case's method
 * number, three times, width and distance go through CalcTimingValue, and the result is compared
 * with the expected time, speed or acceleration. Times are returned as measured, zero included,
 * while a zero divisor must give the missing value.
 */
#include "logger/PhotogateTiming.h"

#include "format/MissingValue.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct TimingCase {
    const char* name;
    int method;
    PhotogateTimes times;
    std::uint8_t width;
    std::uint8_t distance;
    // For the same inputs the handheld's speeds and accelerations are ten times the desktop's: 30
    // mm in 0.05 s is 0.6 on the desktop, and the same width gives 6.0 on the handheld.
    bool onHandheld;
    double expected;
};

// This has to be an ordinary number, because EXPECT_DOUBLE_EQ does not match NaN even with itself.
constexpr double kMissing = MissingValue;

// Worked values: width 30 (3 cm on the handheld, 30 mm on the desktop), distance 50 (5 m, 50 cm).
const TimingCase kCases[] = {
    {"time_at_one_gate_is_t1", 0, {0.05, 0.5, 0.04}, 30, 50, false, 0.05},
    {"speed_at_one_gate_on_the_handheld", 1, {0.05, 0, 0}, 30, 0, true, 6.0},
    {"speed_at_one_gate_on_the_desktop", 1, {0.05, 0, 0}, 30, 0, false, 0.6},
    {"time_between_gates_is_t2", 10, {0.05, 0.5, 0.04}, 30, 50, false, 0.5},
    {"speed_between_gates_on_the_handheld", 11, {0, 0.5, 0}, 0, 50, true, 10.0},
    {"speed_between_gates_on_the_desktop", 11, {0, 0.5, 0}, 0, 50, false, 1.0},
    // Speeds 0.2 and 0.4 m/s, 0.475 s between the middles of the passages.
    {"acceleration_on_the_desktop", 12, {0.1, 0.5, 0.05}, 20, 0, false, 0.4210526315789473},
    {"acceleration_on_the_handheld", 12, {0.1, 0.5, 0.05}, 20, 0, true, 4.210526315789473},
    {"an_unknown_method_gives_0", 5, {0.1, 0.5, 0.05}, 20, 50, false, 0.0},
    {"a_zero_blocking_time_gives_a_gap_in_speed", 1, {0.0, 0.5, 0.05}, 30, 50, false, kMissing},
    {"a_zero_time_between_gates_gives_a_gap_in_speed", 11, {0.1, 0.0, 0.05}, 30, 50, false, kMissing},
    {"a_zero_second_blocking_gives_a_gap_in_acceleration", 12, {0.1, 0.5, 0.0}, 20, 0, false, kMissing},
    // 2 t2 + t3 - t1 = 0: the passages' middles coincide.
    {"coinciding_middles_give_a_gap_in_acceleration", 12, {0.2, 0.05, 0.1}, 20, 0, false, kMissing},
    {"a_zero_time_at_one_gate_is_still_a_time", 0, {0.0, 0.0, 0.0}, 30, 50, false, 0.0},
};

class PhotogateTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(PhotogateTiming, GivesTheMethodsResultInBaseUnits) {
    const TimingCase& c = GetParam();
    const double value = CalcTimingValue(c.method, c.times, {c.width, c.distance, c.onHandheld});
    // The comparison allows a few units in the last place, which quotients such as 0.2 / 0.475
    // need.
    EXPECT_DOUBLE_EQ(value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(WorkedCases, PhotogateTiming, testing::ValuesIn(kCases), CaseName());

} // namespace
