/*
 * Checks over sensors 0 to 60 that HasSetZeroPage accepts exactly the thirteen listed numbers and
 * those from 49 up, so 48 is refused.
 */
#include "sensors/SensorDialogs.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(SetZeroPage, OfferedForTheZeroableSensorsAndEveryNumberFrom49On) {
    const std::set<int> listed{5, 6, 9, 23, 25, 31, 38, 39, 41, 42, 43, 44, 47};
    for (int sensor = 0; sensor <= 60; ++sensor) {
        EXPECT_EQ(HasSetZeroPage(sensor), listed.count(sensor) == 1 || sensor >= 49) << sensor;
    }
}

} // namespace
