#include "support/ui/WindowLinkRig.h"

#include <gtest/gtest.h>

namespace {

TEST(RequestQueueTimer, TheWindowsTimerSendsAQueuedSetupAndShowsItsTextInTheStatusBar) {
    WindowLinkRig rig;
    rig.StartTimers();
    ASSERT_TRUE(WindowLinkRig::WaitFor([&] { return rig.link.IsConnected(); }));

    ExperimentSetup setup;
    setup.inputCount = 8;
    setup.sensorNumbers = {5, 0, 9, 0, 0, 0, 0, 0};
    setup.rateCode = 4;
    setup.samplesIndex = 3;
    rig.link.QueueSetup(setup);
    rig.link.StartRequestQueue();
    ASSERT_TRUE(WindowLinkRig::WaitFor([&] { return !rig.link.GetRequestQueue().IsActive(); }));

    EXPECT_EQ(rig.frame.StatusText(0), "Setup Logger");
    EXPECT_FALSE(rig.link.GetRequestQueue().TimedOut());
    EXPECT_EQ(rig.logger.Status().sensors, (std::array<std::uint8_t, 8>{5, 0, 9, 0, 0, 0, 0, 0}));
}

} // namespace
