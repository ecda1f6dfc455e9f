/*
 * Drives a chain of steps and pauses with a clock that the tests move by hand. The chain is built
 * with Then and Pause; Start runs what is due at once, and later calls to Poll run what has become
 * due since. Poll returns true when nothing is left to wait for. The fixture's steps write their
 * letter and the current time into a log, and the wake requests are collected beside it, so a test
 * can compare both order and timing.
 */
#include "platform/TimedSequence.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TimedSequenceTest : public ::testing::Test {
protected:
    TimedSequenceTest() : sequence(clock) {
        sequence.Then([this] { Log("a"); }).Pause(100).Then([this] { Log("b"); }).Pause(3000).Then([this] {
            Log("c");
        });
        sequence.SetWakeRequest([this](std::uint64_t ms) { wakes.push_back(ms); });
    }
    void Log(const std::string& step) { log.push_back(step + "@" + std::to_string(clock.NowMs())); }

    // Stands before sequence because members are built in order and destroyed in reverse: the
    // sequence is constructed with this clock and must not outlive it.
    FakeClock clock{0};
    CTimedSequence sequence;
    std::vector<std::string> log;
    std::vector<std::uint64_t> wakes;
};

TEST_F(TimedSequenceTest, RunsStepsInOrderAndNeverBeforeTheirPauseHasRunOut) {
    sequence.Start();
    EXPECT_EQ(log, (std::vector<std::string>{"a@0"}));
    EXPECT_EQ(sequence.MsUntilDue(), 100u);

    // One millisecond short of the pause, nothing may run. At 100 step b runs, yet Poll still
    // returns false because c is waiting until 100 + 3000 = 3100.
    clock.Advance(99);
    EXPECT_FALSE(sequence.Poll());
    EXPECT_EQ(log.size(), 1u);

    clock.Advance(1);
    EXPECT_FALSE(sequence.Poll());
    clock.Advance(2999);
    EXPECT_FALSE(sequence.Poll());
    clock.Advance(1);
    EXPECT_TRUE(sequence.Poll());

    EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@100", "c@3100"}));
    // A wake request carries the length of the wait, not a point in time: the second is 3000, not
    // 3100.
    EXPECT_EQ(wakes, (std::vector<std::uint64_t>{100, 3000}));
    EXPECT_FALSE(sequence.IsRunning());
    EXPECT_EQ(sequence.MsUntilDue(), std::nullopt);
}

TEST_F(TimedSequenceTest, ALatePollDoesNotShortenTheNextPause) {
    sequence.Start();
    // Step b was due at 100 but is polled at 700. The next pause counts from the moment b ran, so
    // c is due at 3700 and at 3699 is still waiting.
    clock.Advance(700);
    sequence.Poll();
    clock.Advance(2999);
    sequence.Poll();
    EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@700"}));
    clock.Advance(1);
    sequence.Poll();
    EXPECT_EQ(log.back(), "c@3700");
}

TEST_F(TimedSequenceTest, StartingARunningSequenceDoesNotRepeatItsSteps) {
    sequence.Start();
    // Step b is still pending here, so the second Start finds a running sequence and must leave it
    // alone; a restart would log a twice.
    sequence.Start();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TimedSequenceTest, FinishRunsTheRestAtOnce) {
    sequence.Start();
    sequence.Finish();
    // The clock has not moved, so the stamps of 0 show that Finish skips the pauses but keeps the
    // order.
    EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@0", "c@0"}));
    EXPECT_FALSE(sequence.IsRunning());
}

TEST(TimedSequenceStop, AStepThatStopsItsSequenceIsTheLastToRun) {
    FakeClock clock{0};
    CTimedSequence sequence(clock);
    std::vector<int> ran;
    // There is no pause between these steps, so one Start would run all three. The stop arrives
    // from inside the second step and has to end that same pass.
    sequence.Then([&] { ran.push_back(1); }).Then([&] {
        ran.push_back(2);
        sequence.Stop();
    });
    sequence.Then([&] { ran.push_back(3); });
    sequence.Start();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(sequence.IsRunning());
    // True means that nothing is pending, not that every step ran: the third never did.
    EXPECT_TRUE(sequence.Poll());
}

} // namespace
