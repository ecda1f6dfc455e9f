/*
 * Runs the logger's power cycle on a fake clock and compares the recorded line changes and their
 * times. BeginPowerCycle switches the first lines at once; ContinuePowerCycle, called from a tick,
 * makes the next change when its wait is over and returns false when the cycle ends.
 */
#include "logger/LoggerPower.h"

#include "support/CaseName.h"
#include "support/FakeClock.h"
#include "support/RecordingGpo.h"

#include <gtest/gtest.h>

namespace {

struct CycleCase {
    const char* name;
    bool builtIn;
    std::vector<std::string> changes; // line=value@ms from the start of the cycle
    std::uint64_t durationMs;
};

class PowerCycle : public testing::TestWithParam<CycleCase> {};

TEST_P(PowerCycle, SwitchesTheLinesInOrderWithItsWaitsDrivenByTheTick) {
    const CycleCase& c = GetParam();
    FakeClock clock(0);
    RecordingGpo gpo(clock);
    CLoggerPower power(gpo, clock);

    power.BeginPowerCycle(c.builtIn);
    std::uint64_t finishedAt = 0;
    // The 20000 ms limit stops a cycle that never ends. finishedAt then stays 0 and the duration
    // check fails.
    while (power.IsCycling() && clock.NowMs() < 20000) {
        clock.Advance(100);
        if (!power.ContinuePowerCycle()) {
            finishedAt = clock.NowMs();
        }
    }
    EXPECT_EQ(gpo.changes, c.changes);
    EXPECT_EQ(finishedAt, c.durationMs);
}

// The external cycle waits another 4000 ms after its last change; the built-in one ends with its
// last change.
INSTANTIATE_TEST_SUITE_P(
    , PowerCycle,
    testing::Values(CycleCase{"external", false, {"1=0@0", "1=1@4000"}, 8000},
                    CycleCase{"built_in", true, {"1=0@0", "8=1@0", "9=0@0", "1=1@2000", "8=0@4000"}, 4000}),
    CaseName());

TEST(PowerCycleRestart, AStartDuringACycleDoesNotRestartItAndALateTickLengthensTheWait) {
    FakeClock clock(0);
    RecordingGpo gpo(clock);
    CLoggerPower power(gpo, clock);
    power.BeginPowerCycle(false);
    clock.Advance(3000);
    power.BeginPowerCycle(false);
    power.BeginPowerCycle(true);
    EXPECT_EQ(gpo.changes.size(), 1u);

    clock.Advance(1500); // the tick came late: power on at 4500
    EXPECT_TRUE(power.ContinuePowerCycle());
    // Counted from 4500, the second wait ends at 8500: at 8400 the cycle still runs.
    clock.Advance(3900);
    EXPECT_TRUE(power.ContinuePowerCycle()) << "the second wait counts from 4500";
    clock.Advance(100);
    EXPECT_FALSE(power.ContinuePowerCycle());
    EXPECT_EQ(gpo.changes, (std::vector<std::string>{"1=0@0", "1=1@4500"}));
}

} // namespace
