#include "support/ui/WindowLinkRig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(RequestQueueTimer, TheWindowsTimerSendsAQueuedSetupAndShowsItsTextInTheStatusBar) {
    WindowLinkRig rig;
    rig.StartTimers();
    rig.DriveTimers();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.link->IsConnected(); }));

    ExperimentSetup setup;
    setup.inputCount = 8;
    setup.sensorNumbers = {5, 0, 9, 0, 0, 0, 0, 0};
    setup.rateCode = 4;
    setup.samplesIndex = 3;
    rig.link->QueueSetup(setup);
    rig.link->StartRequestQueue();
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.link->GetRequestQueue().IsActive(); }));
    // The queue ticks every 300 ms from the start: found at 700 ms, the set-up goes out at 900 and the
    // tick at 1200 finds it confirmed.
    EXPECT_EQ(rig.clock.NowMs(), 1200u);

    EXPECT_EQ(rig.frame.StatusText(0), "Setup Logger");
    EXPECT_FALSE(rig.link->GetRequestQueue().TimedOut());
    EXPECT_EQ(rig.logger.Status().sensors, (std::array<std::uint8_t, 8>{5, 0, 9, 0, 0, 0, 0, 0}));
    const auto setups =
        std::ranges::count_if(rig.logger.Commands(), [](const Bytes& c) { return c[2] == 0x0F; });
    EXPECT_EQ(setups, 1) << "answered at once, so sent once";
}

} // namespace
