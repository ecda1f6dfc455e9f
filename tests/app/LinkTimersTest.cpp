#include "support/ui/WindowLinkRig.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkTimers, TheWindowsTimersFindTheSimulatedLoggerAndShowLoggerReady) {
    WindowLinkRig rig;
    rig.StartTimers();
    ASSERT_NE(rig.frame.GetLinkTimers(), nullptr);
    EXPECT_EQ(rig.frame.GetLinkTimers()->ResetTimerInterval(), 100);
    EXPECT_EQ(rig.frame.GetLinkTimers()->RequestQueueTimerInterval(), 300);
    EXPECT_EQ(rig.frame.GetLinkTimers()->SearchTimerInterval(), 500);
    EXPECT_EQ(rig.frame.GetLinkTimers()->ReceiveTimerInterval(), 20);

    WindowLinkRig::WaitFor([&] { return rig.frame.StatusText(0) == "Logger ready."; });
    EXPECT_EQ(rig.frame.StatusText(0), "Logger ready.");
    EXPECT_EQ(rig.searchStarted, 1);
    EXPECT_EQ(rig.logger.IdentifyCount(), 1);
}

} // namespace
