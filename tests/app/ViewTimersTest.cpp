#include "support/CaseName.h"
#include "support/ui/AppRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

struct WindowSearchCase {
    std::string name;
    std::optional<std::string> handheldModel;
    int searchStartMs;       // the period of the timer that starts the search
    std::uint32_t baud;      // the speed the search opens the line at
    std::uint64_t readyAtMs; // the search's second step after its start sees the answer
    const char* lastText;    // the status text once the found logger has been served

    friend void PrintTo(const WindowSearchCase& c, std::ostream* os) { *os << c.name; }
};

class ViewTimers : public testing::TestWithParam<WindowSearchCase> {};

TEST_P(ViewTimers, TheMainViewsTimersRunAtTheirPeriodsAndFindTheSimulatedLogger) {
    const WindowSearchCase& c = GetParam();
    AppRig rig(c.handheldModel);
    ASSERT_TRUE(rig.Start());
    const struct {
        ViewTimer timer;
        int periodMs;
        bool running; // from the first update on
    } periods[] = {
        {ViewTimer::DownloadWatchdog, 500, true}, {ViewTimer::ResetAndSearch, 100, true},
        {ViewTimer::RequestQueue, 300, true},     {ViewTimer::SearchStart, c.searchStartMs, true},
        {ViewTimer::Receive, 20, true},           {ViewTimer::PendingOperation, 500, true},
        {ViewTimer::LiveValues, 200, true},       {ViewTimer::Redraw, 100, true},
        {ViewTimer::KeepDisplayLit, 60000, true}, {ViewTimer::SensorDetection, 1000, false},
    };
    for (const auto& p : periods) {
        const QTimer* timer = rig.View().Timer(p.timer);
        ASSERT_NE(timer, nullptr) << static_cast<int>(p.timer);
        EXPECT_EQ(timer->isActive(), p.running) << static_cast<int>(p.timer);
        if (p.running) {
            EXPECT_EQ(timer->interval(), p.periodMs) << static_cast<int>(p.timer);
        }
        EXPECT_EQ(timer->timerType(), Qt::PreciseTimer) << static_cast<int>(p.timer);
    }

    rig.DriveTimers();
    std::set<QString> shown;
    const auto ready = rig.RunUntil([&] {
        shown.insert(rig.Frame().StatusText(0));
        return rig.Frame().StatusText(0) == "Logger ready.";
    });
    EXPECT_EQ(ready, c.readyAtMs);
    EXPECT_EQ(rig.Doc().m_bSearchStarted, 1);
    EXPECT_EQ(rig.logger.LineSpeed(), c.baud);

    rig.RunUntil(
        [&] {
            shown.insert(rig.Frame().StatusText(0));
            return false;
        },
        2000);
    EXPECT_EQ(rig.logger.IdentifyCount(), 1) << "one search, stopped by the answer";
    // The built-in logger is sent its live set-up as soon as it is found, and the request queue
    // leaves the set-up's text in the status bar.
    std::set<QString> expected{"", "Logger ready."};
    expected.insert(c.lastText);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(rig.Frame().StatusText(0), c.lastText);
}

INSTANTIATE_TEST_SUITE_P(, ViewTimers,
                         testing::Values(WindowSearchCase{"desktop", std::nullopt, 500, 19200, 700,
                                                          "Logger ready."},
                                         WindowSearchCase{"handheld", "7", 250, 57600, 400, "Setup Logger"}),
                         CaseName());

TEST(RequestQueueTimer, TheMainViewsTimerSendsAQueuedSetupAndShowsItsTextInTheStatusBar) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    const std::uint64_t start = rig.clock.NowMs();
    rig.DriveTimers();
    CLoggerLink& link = rig.Doc().m_session;
    ASSERT_TRUE(rig.RunUntil([&] { return link.IsConnected(); }));

    ExperimentSetup setup;
    setup.inputCount = 8;
    setup.sensorNumbers = {5, 0, 9, 0, 0, 0, 0, 0};
    setup.rateCode = 4;
    setup.samplesIndex = 3;
    link.QueueSetup(setup);
    link.StartRequestQueue();
    ASSERT_TRUE(rig.RunUntil([&] { return !link.GetRequestQueue().IsActive(); }));
    // The queue ticks every 300 ms from the first update: found at 700 ms, the set-up goes out at 900
    // and the tick at 1200 finds it confirmed.
    EXPECT_EQ(rig.clock.NowMs() - start, 1200u);

    EXPECT_EQ(rig.Frame().StatusText(0), "Setup Logger");
    EXPECT_FALSE(link.GetRequestQueue().TimedOut());
    EXPECT_EQ(rig.logger.Status().sensors, (std::array<std::uint8_t, 8>{5, 0, 9, 0, 0, 0, 0, 0}));
    const auto setups =
        std::ranges::count_if(rig.logger.Commands(), [](const Bytes& c) { return c[2] == 0x0F; });
    EXPECT_EQ(setups, 1) << "answered at once, so sent once";
}

TEST(KeepDisplayLitTimer, KeepsTheDisplayLitEachMinuteOfARunAndLetsItGoAfter) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    rig.DriveTimers();
    rig.loop.RunFor(60000);
    EXPECT_EQ(rig.display.calls, std::vector<std::string>{"off"}) << "nothing to keep lit before a run";

    rig.Doc().m_bRunning = 1;
    rig.loop.RunFor(120000);
    rig.Doc().m_bRunning = 0;
    rig.loop.RunFor(60000);
    EXPECT_EQ(rig.display.calls, (std::vector<std::string>{"off", "lit", "lit", "off"}));
}

TEST(RedrawTimer, AllowsTheViewsOneRedrawEachTenthOfASecond) {
    AppRig rig;
    ASSERT_TRUE(rig.Start());
    rig.DriveTimers();
    int allowances = 0;
    for (int step = 0; step < 100; ++step) {
        rig.loop.RunFor(10);
        if (rig.Doc().m_bRefreshDue != 0) {
            ++allowances;
            rig.Doc().m_bRefreshDue = 0; // as the views' refresh takes it
        }
    }
    EXPECT_EQ(allowances, 10);
}

} // namespace
