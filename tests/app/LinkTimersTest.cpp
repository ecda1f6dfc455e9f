/*
 * Checks the timers that drive the logger link, first by their settings and then by running them
 * against a simulated logger until it is found. The desktop and handheld rows differ in when the
 * search starts and at what line speed. The settings are read before DriveTimers, and the run then
 * goes on past the answer to show that the search does not start again.
 */
#include "support/CaseName.h"
#include "support/ui/WindowLinkRig.h"

#include <gtest/gtest.h>

namespace {

struct WindowSearchCase {
    std::string name;
    std::optional<std::string> handheldModel;
    int searchStartMs;       // the period of the timer that starts the search
    std::uint32_t baud;      // the speed the search opens the line at
    // Steps come every 100 ms. A desktop search starts at 500 and steps at 600 and 700; a handheld
    // one starts at 250 and steps at 300 and 400.
    std::uint64_t readyAtMs; // the search's second step after its start sees the answer

    // GoogleTest finds this by argument lookup and prints the name instead of the object's raw
    // bytes.
    friend void PrintTo(const WindowSearchCase& c, std::ostream* os) { *os << c.name; }
};

class LinkTimers : public testing::TestWithParam<WindowSearchCase> {};

TEST_P(LinkTimers, TheWindowsTimersRunAtTheirPeriodsAndFindTheSimulatedLogger) {
    const WindowSearchCase& c = GetParam();
    WindowLinkRig rig(c.handheldModel);
    rig.StartTimers();
    const CLinkTimers* timers = rig.frame.GetLinkTimers();
    ASSERT_NE(timers, nullptr);
    const struct {
        ViewTimer timer;
        int periodMs;
    } periods[] = {
        {ViewTimer::ResetAndSearch, 100},
        {ViewTimer::RequestQueue, 300},
        {ViewTimer::SearchStart, c.searchStartMs},
        {ViewTimer::Receive, 20},
    };
    for (const auto& p : periods) {
        const QTimer* timer = timers->Timer(p.timer);
        ASSERT_NE(timer, nullptr) << static_cast<int>(p.timer);
        EXPECT_TRUE(timer->isActive()) << static_cast<int>(p.timer);
        EXPECT_EQ(timer->interval(), p.periodMs) << static_cast<int>(p.timer);
        // Qt's default coarse timers may drift by about 5 percent.
        EXPECT_EQ(timer->timerType(), Qt::PreciseTimer) << static_cast<int>(p.timer);
    }
    EXPECT_EQ(timers->Timer(ViewTimer::PendingOperation), nullptr) << "not a timer of the link";

    rig.DriveTimers();
    EXPECT_EQ(rig.RunUntil([&] { return rig.frame.StatusText(0) == "Logger ready."; }), c.readyAtMs);
    EXPECT_EQ(rig.searchStarted, 1);
    EXPECT_EQ(rig.logger.LineSpeed(), c.baud);

    // The condition is never true, so this runs the full 2000 ms, four more desktop search
    // periods, in which a second search would raise the count below.
    rig.RunUntil([] { return false; }, 2000);
    EXPECT_EQ(rig.logger.IdentifyCount(), 1) << "one search, stopped by the answer";
    EXPECT_EQ(rig.host.texts, std::vector<std::string>{"Logger ready."});
}

INSTANTIATE_TEST_SUITE_P(, LinkTimers,
                         testing::Values(WindowSearchCase{"desktop", std::nullopt, 500, 19200, 700},
                                         WindowSearchCase{"handheld", "7", 250, 57600, 400}),
                         CaseName());

} // namespace
